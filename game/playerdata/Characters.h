// The race characters that come with a driver record of their own: cReplayCharacterBase, the
// base of opponents shown with their prefecture, store, class, comment, runs and avatar, and
// cGhostCharacter, a replayed ghost (kind 4) that reads the ghost's driver record (PLAYERINFO,
// owned by the sequence that made the ghost) and owns the avatar texture and sticker object it
// builds from it. A ghost without a record answers with null texts, no runs and no flags.
#pragma once

#include <cstdint>

#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"

struct PLAYERINFO;
class cUserTeamSticker;
class cUserTeamStickerData;

class cReplayCharacterBase : public cCharacter {
public:
  explicit cReplayCharacterBase(int32_t kind) : cCharacter(kind) {}

  virtual const char* getPrefName() const = 0;
  virtual const char* getStoreName() const = 0;
  virtual const char* getDriverClassName() const = 0;
  virtual const char* getBattleComment() const = 0;
  // A story character of the game; a driver of an online battle.
  virtual bool isVantorCharacter() const = 0;
  virtual bool isOstravBattle() const = 0;
  virtual int32_t getNetContinuousWinningCount() = 0;
  virtual int32_t getVSContinuousWinningCount() = 0;
  virtual _sSerial::_sTexture* getAvatarTexture() = 0;
};

class cGhostCharacter : public cReplayCharacterBase {
public:
  static constexpr int32_t kGhostCharaID = static_cast<int32_t>(0xFEFFFFFFu);

  // The ghost of a driver record (null: none); its car is the record's.
  explicit cGhostCharacter(const PLAYERINFO* info = nullptr);
  ~cGhostCharacter() override;

  int32_t getCharaID() const override { return kGhostCharaID; }
  cCarSpec* getCurrentCar() override { return &car; }
  const char* getName() const override;
  const char* getTeamName() const override;
  // The texture of the sticker object, when there is one holding a texture.
  _sSerial::_sTexture* getTeamStickerTexture() override;
  const char* getPrefName() const override;
  const char* getStoreName() const override;
  const char* getDriverClassName() const override;
  const char* getBattleComment() const override;
  bool isVantorCharacter() const override;
  bool isOstravBattle() const override;
  int32_t getNetContinuousWinningCount() override { return 0; }
  // The record's in-store run; -1 without a record.
  int32_t getVSContinuousWinningCount() override;
  _sSerial::_sTexture* getAvatarTexture() override { return pAvatarTexture; }

  // The avatar texture made again from the record, when it has an avatar.
  void createAvatarTexture();
  void destroyAvatarTexture();
  // A sticker object from the data when its has-sticker word is set (the old one goes).
  void createUserTeamSticker(cUserTeamStickerData* data);
  void destoryUserTeamSticker();

  cCarSpec car;
  const PLAYERINFO* pInfo;
  _sSerial::_sTexture* pAvatarTexture = nullptr;
  cUserTeamSticker* pUserTeamSticker = nullptr;
};
