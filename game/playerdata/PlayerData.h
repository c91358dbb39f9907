// cPlayerData: the decoded, in-memory record of one player: identity and card ids, names, home
// area, team, driver class, avatar, battle records, story progress, time-attack records, rival
// status, garage and event progress. The local player embeds one (cPlayer), the player data
// manager keeps a second as the copy the online player database sent, and the race and rival
// code build others for opponents. The card record (CardRecord.h) is its compact stored form;
// the manager alone translates between the two.
//
// It is a memory record, not a wire form: copies go member by member through copySpans, in the
// five groups the manager copies (everything up to the avatar and team sticker, the battle
// records, the story fields with the time-attack records and rival status, the garage, the
// event progress), and never copy the avatar's textures and print image, which have one owner
// at a time (moveAvatarImages hands them over), nor the team sticker's texture.
//
// It answers as the player's record (iPlayerRecord) to the race core and the event code.
#pragma once

#include <cstdint>

#include "game/app/EventInfo.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/TeamSticker.h"

// One battle record (online battles, in-store battles, event battles); noContest counts the
// battles whose link was cut.
struct sBattleRecord {
  uint32_t games = 0;
  uint32_t wins = 0;
  uint32_t noContest = 0;
  uint16_t maxStreak = 0;
  uint16_t curStreak = 0;
  uint8_t curStreakIsLoss = 0;  // the current run is a run of losses

  void clear() { *this = sBattleRecord(); }
};

// The online win rate the server keeps: 24 pairs of 16-bit counters.
class cNetBattleWinRate {
public:
  static constexpr int32_t kPairs = 24;

  virtual ~cNetBattleWinRate() = default;
  void clear();

  uint16_t counters[kPairs][2] = {};
};

// The player's event record: the personal result's event bytes, the award word (bit 12: the
// sticker award), the award sticker (255 none), the stamp word (bits 0-14 the stamps given so
// far, bit 15 set when no stamp is due) and the byte set once this play's stamp step has run.
struct sPlayerEventRecord {
  static constexpr uint32_t kAWARD_STICKER = 1u << 12;
  static constexpr uint16_t kSTAMP_COUNT = 0x7FFF;
  uint8_t aucEventID[4] = {};
  uint32_t ulAwardWord = 0;
  uint8_t ucAwardSticker = 255;
  uint16_t usStampWord = 0;
  uint8_t ucStampHandled = 0;
};

class cPlayerData : public iPlayerRecord {
public:
  static constexpr int32_t kNameSize = 32;
  static constexpr int32_t kStoreNameSize = 64;
  static constexpr int32_t kRecordCount = 48;
  static constexpr int32_t kDrvPointMax = 999999999;
  static constexpr int32_t kStoryRoundsMax = 99;
  static constexpr uint8_t kCheatLevelMask = 0x7F;
  static constexpr uint8_t kCheatNoticeBit = 0x80;

  // The copy groups, in record order.
  enum COPY_SPAN : uint32_t {
    kSPAN_HEAD = 1u << 0,     // ids and names to the avatar and team sticker
    kSPAN_BATTLES = 1u << 1,  // the battle records
    kSPAN_STORY = 1u << 2,    // story fields, time-attack records, rival status
    kSPAN_GARAGE = 1u << 3,
    kSPAN_EVENT = 1u << 4,  // event progress (and the last event's copy)
    kSPAN_ALL = 0x1F,
  };

  cPlayerData();
  ~cPlayerData() override;
  cPlayerData(const cPlayerData&) = delete;
  cPlayerData& operator=(const cPlayerData&) = delete;

  // Every field to its default; the avatar's textures and image released.
  void init() override;

  // Copies the groups of src; the avatar's texture and image pointers and the sticker's texture
  // stay this record's. The win rate is a group of its own (withWinRate).
  void copySpans(const cPlayerData& src, uint32_t spans, bool withWinRate);
  // Takes src's avatar textures and print image: this record's own are released first, src's
  // pointers are cleared.
  void moveAvatarImages(cPlayerData& src);

  // The driver name, the team name and the store name are cut to their fields.
  void setDriverName(const char* text);
  void setTeamName(const char* text) override;
  void setStoreName(const char* text);

  // The garage's current car; null when the garage has no valid current slot.
  cCarSpec* getGarageCurrentCar();

  // ---- iPlayerRecord ----
  const char* getName() const override { return driverName; }
  uint8_t getArea() const override { return homeAreaID; }
  uint16_t getCurrentCarId() const override;
  int32_t getSecondID() const override { return teamID; }
  uint16_t getRecordValue16() const override { return teamFlag; }
  uint8_t getShopUseCount() const override { return shopExecDisparity; }
  void setShopUseCount(uint8_t count) override { shopExecDisparity = count; }
  // The game session's player data manager writes the garage into the card image, when this
  // is the record it works on.
  void syncCardGarageData() override;
  int32_t getRacerClass() const override { return driverClass.classIndex; }
  uint32_t getStatusWord() const override { return drvFlags; }
  uint32_t getPlayerId() const override { return static_cast<uint32_t>(userID); }
  const cCarSpec* getCurrentCar() const override;
  cEventProgress* getEventProgress() override { return &eventProgress; }
  const cEventProgress* getEventProgress() const override { return &eventProgress; }
  void setLastEvent(const sPlayerLastEvent& last) override { lastEvent = last; }
  // The races played, which the tips go by (at most the largest signed 32-bit count).
  int32_t getTipsCount() const override {
    return totalRace > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(totalRace);
  }
  // Every group and the win rate of another player record; nothing from a record of another
  // kind. The avatar's textures and image stay this record's.
  void copyFrom(const iPlayerRecord& other) override;
  uint32_t getGenderWord() const override { return drvFlags; }
  int16_t getStoryCounter() const override { return storyRounds; }
  void setStoryCounter(int16_t counter) override { storyRounds = counter; }
  cRivalBattleStatus* getRivalBattleStatus() override { return &rivalStatus; }
  const cRivalBattleStatus* getRivalBattleStatus() const override { return &rivalStatus; }
  uint8_t getRecoverDueCount() const override { return recoverCount; }
  void setName(const char* text) override { setDriverName(text); }
  const char* getTeamName() const override { return teamName; }
  void setSecondID(int32_t id) override { teamID = id; }
  void setRecordValue16(uint16_t value) override { teamFlag = value; }
  void setArea(uint8_t area) override { homeAreaID = area; }
  void initGarage() override { garage.init(); }
  bool addGarageCar(const cCarSpec& car, bool withStock) override { return garage.add(&car, withStock) >= 0; }

  int32_t userID;
  int32_t cardID;
  int32_t prevCardID;
  uint8_t homeAreaID;
  uint8_t storeAreaID;
  int32_t teamID;
  int32_t firstCardID;
  int32_t issuedStore;
  uint8_t powerOffCount;
  uint8_t netCutCount;
  uint8_t recoverCount;
  uint8_t cheatPenalty;
  char driverName[kNameSize];
  char teamName[kNameSize];
  char storeName[kStoreNameSize];
  char battleComment[kNameSize];
  uint32_t drvFlags;
  uint16_t teamFlag;
  uint32_t totalRace;
  int32_t param150;
  int32_t drvPoint;
  uint8_t shopExecDisparity;
  uint8_t prevShopExecMode;
  uint16_t avatarPoint;
  cDriverClass driverClass;
  cAvatarData avatar;
  cUserTeamStickerData teamSticker;
  sBattleRecord netBattle;
  sBattleRecord storeBattle;
  // The network event battles' record (kept in memory for the play).
  sBattleRecord eventBattle;
  uint32_t storyFlag;
  int16_t storyRounds;
  uint8_t rivalChallengeCtr;
  sTimeAttackRecord taRecords[kRecordCount];
  cRivalBattleStatus rivalStatus;
  cGarage garage;
  cEventProgress eventProgress;
  sPlayerLastEvent lastEvent;
  cNetBattleWinRate winRate;
  sPlayerEventRecord eventRecord;
  // The leader of the player's team, as the start menu shows it.
  char teamLeaderName[kNameSize] = {};
};

// Copies a text into a field of size bytes: at most size - 1 bytes, NUL-terminated, the rest
// of the field zeroed. A null text empties the field.
void copyTextField(char* field, int32_t size, const char* text);
