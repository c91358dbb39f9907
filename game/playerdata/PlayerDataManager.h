// cPlayerDataManager: the card record of the entering player and its translation to and from
// the player's record. It reads and writes the card through the card interface (Card()), checks
// the record, converts older versions, merges the card with the player database's copy by
// update stamps, prepares the card face and applies the end-of-play bookkeeping. The game
// session owns one; the entry, update and exit sequences drive it step by step, each step
// usually starting one card or database job and returning at once. The card image and the
// server copy belong to the job until it is done.
//
// Where an operation takes a record, null means player, the record being worked on (the local
// player's). The card layout is the card-record unit's (CardRecord.h).
#pragma once

#include <cstdint>

#include "game/playerdata/CardRecord.h"
#include "game/playerdata/PlayerData.h"

class cJobDesc;

class cPlayerDataManager {
public:
  static constexpr uint32_t kCardSize = cCardRecord::kSize;
  static constexpr uint32_t kPlevoSize = cCardRecord::kPlevoSize;

  // checkCardData's answers.
  enum CHECK_RESULT : int32_t {
    kCHECK_ONLINE = 0,
    kCHECK_NEW = 1,
    kCHECK_ONLINE_NO_PRINTS = 2,
    kCHECK_OFFLINE = 3,
    kCHECK_OFFLINE_NO_PRINTS = 4,
    kCHECK_INTERIM = 5,
    kCHECK_USED_UP = 6,
    kCHECK_UNFINISHED = 8,
    kCHECK_NOT_OURS = 9,
    kCHECK_PREVIOUS_VERSION = 11,
    kCHECK_REGION = 12,
  };

  // Bits of printFlags.
  enum PRINT_FLAG : uint32_t {
    kPRINT_EXTRA = 0x002,
    kPRINT_HOME_AREA = 0x004,
    kPRINT_ISSUER = 0x008,
    kPRINT_CLASS = 0x020,
    kPRINT_OCCUPIED = 0x080,
    kPRINT_LAPS = 0x100,
    kPRINT_AVATAR = 0x200,
    kPRINT_EXPIRY = 0x400,
    kPRINT_WHOLE_FACE = 0x3FE,
  };

  // Session flag-word bits the manager raises.
  static constexpr uint32_t kSessionPenaltyNotice = 1u << 26;
  static constexpr uint32_t kSessionPenaltyApplied = 1u << 28;

  cPlayerDataManager() = default;
  virtual ~cPlayerDataManager() = default;
  cPlayerDataManager(const cPlayerDataManager&) = delete;
  cPlayerDataManager& operator=(const cPlayerDataManager&) = delete;

  // ---- Record and image housekeeping ----
  void initialize();
  void setDifferentVerCardData();
  void setR8VerCardData();
  void copyBasicCardDataToPlevo();
  void copyBasicCardDataFromPlevo();
  void setInvalidUserIDCardData();
  bool isOfflineCard() const;
  bool checkSucceedError() const;
  bool checkVerUp5ExpError() const;
  // player into dst, group by group without the win rate; dst's avatar keeps no texture or
  // image (its own are released).
  void copyPlayerData(cPlayerData* dst) const;
  // src into player, win rate included; the avatar's textures and image move from src (the
  // player's own released first); the player's region bit is kept.
  void reloadPlayerData(cPlayerData* src);
  void copyUserNameFromDB();
  void setupNobodysAvatar();
  void initUserTeamSticker();

  // ---- Card jobs ----
  void readBasicCardData(cJobDesc* job, bool retry);
  void readProgressExtraCardData(cJobDesc* job);
  void readBasicCardDataPlevo(cJobDesc* job, bool retry);
  void readProgressExtraCardDataPlevo(cJobDesc* job);
  void writeCardData(cJobDesc* job, uint32_t mode);
  // The OR of the bits of the card image's damaged CRC blocks (0 when all hold).
  int32_t checkCRC() const;
  void sendBufferCard(cJobDesc* job);
  void printCard(cJobDesc* job);
  void printCardSucceed(cJobDesc* job);
  void printCardVerUp5Exp(cJobDesc* job);

  // ---- Player database jobs (a job of a database that is not there ends at once with the
  // refusal) ----
  void checkUserVersionUpStart(cJobDesc* job);
  void updateUserVersion(cJobDesc* job);
  void garageUpdate(cJobDesc* job, cPlayerData* data);
  void createServerData(cJobDesc* job);
  void updateServerData(cJobDesc* job, bool withCard);
  void getServerData(cJobDesc* job);

  // ---- Translation ----
  void applyCardDataBasicOnly(cPlayerData* data);
  void applyCardDataBasic(cPlayerData* data);
  void applyCardData(cPlayerData* data);
  void applyCardDataEx(cPlayerData* data);
  void applyCardDataSucceed();
  void applyPrevCardID(cPlayerData* data);
  void syncCardData(uint32_t flags);
  void syncCardGarageData();
  bool mergePlayerData(int32_t mode, bool takeServerGarage, bool clearRecordMarks);
  int32_t checkIssuedCard();
  int32_t checkInterimCard();
  int32_t checkCardData();
  void convertOfflineToOnlineCard();
  // True when the record was of 0x5200 or 0x4109 and is now current; others are left alone.
  bool updateCardVersion();
  // 0 done, -1 for a level outside 1 to 3 (nothing changed).
  int32_t applyCheatPenalty(int32_t level);
  void applyGameTermination();

  // The images as views of the card-record unit.
  cCardRecord card() { return cCardRecord(cardImage, kCardSize); }
  const cCardRecord card() const { return cCardRecord(const_cast<uint8_t*>(cardImage), kCardSize); }
  cCardRecord plevo() { return cCardRecord(plevoImage, kPlevoSize); }
  const cCardRecord plevo() const { return cCardRecord(const_cast<uint8_t*>(plevoImage), kPlevoSize); }

  cPlayerData* player = nullptr;
  cPlayerData serverData;
  uint8_t cardImage[kCardSize] = {};
  // The predecessor edition's whole record: its body is read at 0x0B0 and runs to 1,808 bytes.
  uint8_t plevoImage[kPlevoSize] = {};
  int32_t slTempPassword = -1;
  uint8_t ucTempPasswordFlag = 0;
  // Values the player database jobs keep here.
  uint8_t ucDBValue = 0;
  uint32_t aulDBValue[3] = {};
  uint32_t cardUpdateStamp = 0;
  uint32_t serverUpdateStamp = 0;
  uint32_t printFlags = 0;
  // The player took part in the last event (its result may be waiting); cleared by initialize.
  uint8_t ucEventEntry = 0;

private:
  cPlayerData* target(cPlayerData* data) const { return data != nullptr ? data : player; }
  // The conquered-rival words the card holds: one per course without negative course type, at
  // most twelve.
  static int32_t rivalWordCount();
  void applyCardCars(cPlayerData& data);
  void writeGarage(cPlayerData& data);
  void fillCardFace();
};
