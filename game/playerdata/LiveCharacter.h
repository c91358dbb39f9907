// cLiveCharacter: the opponent of a race cast live from the pair cabinet, answering as a race
// character from the driver record it was sent (cLiveCharaInfo). Every text getter reads the
// received record, whose texts always end in a NUL inside their fields; the avatar texture and
// the sticker object are built from it on demand and released by the destructor.
#pragma once

#include <cstdint>

#include "game/network/LiveRaceInfo.h"
#include "game/playerdata/Characters.h"
#include "game/playerdata/TeamSticker.h"

class cLiveCharacter : public cReplayCharacterBase {
public:
  static constexpr int32_t kKIND_LIVE = 5;
  // A live driver is nobody's record: no character id.
  static constexpr int32_t kLiveCharaID = -1;
  // The record's flags word: bit 0 one of the game's own characters, bit 1 a network battle.
  static constexpr uint32_t kFLAG_OWN_CHARACTER = 1u << 0;
  static constexpr uint32_t kFLAG_NET_BATTLE = 1u << 1;
  // Home areas: none, and the last table entry (the unknown area) for every code past it.
  static constexpr uint8_t kNoHomeArea = 0xFF;
  static constexpr uint8_t kLastHomeArea = 53;

  explicit cLiveCharacter(const cLiveCharaInfo& info);
  ~cLiveCharacter() override;

  int32_t getCharaID() const override { return kLiveCharaID; }
  cCarSpec* getCurrentCar() override { return &fields.car; }
  const char* getName() const override { return fields.driverName; }
  const char* getTeamName() const override { return fields.teamName; }
  _sSerial::_sTexture* getTeamStickerTexture() override;
  // The home area's prefecture: none for 0xFF, the unknown area's for codes above 53.
  const char* getPrefName() const override;
  const char* getStoreName() const override { return fields.thirdText; }
  const char* getDriverClassName() const override;
  const char* getBattleComment() const override { return fields.fourthText; }
  bool isVantorCharacter() const override { return (fields.computer & kFLAG_OWN_CHARACTER) != 0; }
  bool isOstravBattle() const override { return (fields.computer & kFLAG_NET_BATTLE) != 0; }
  int32_t getNetContinuousWinningCount() override { return fields.netWinRun; }
  int32_t getVSContinuousWinningCount() override { return fields.storeWinRun; }
  _sSerial::_sTexture* getAvatarTexture() override { return pAvatarTexture; }

  // The avatar texture from the received avatar, when its first item id is nonzero.
  void createAvatarTexture();
  void destroyAvatarTexture();
  // The sticker object from the received sticker, when its has-sticker word is set.
  void createUserTeamSticker();
  void destoryUserTeamSticker();

  const cLiveCharaInfo& getInfo() const { return info; }
  const sLiveCharaFields& getFields() const { return fields; }

private:
  cLiveCharaInfo info;
  sLiveCharaFields fields;
  cUserTeamStickerData stickerData;
  _sSerial::_sTexture* pAvatarTexture = nullptr;
  cUserTeamSticker* pUserTeamSticker = nullptr;
};
