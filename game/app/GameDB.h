// cGameDB: the game's balance values from "./data/GAME/GAME_SETTING_EXP.ini", read once at
// start-up by cGameDB_Dynamic::prepare into one record (cGameSetting) that every part reads
// directly: points and bonuses per mode, the avatar points, the race time table of every
// course and variant, the driver-class point tables with the pride and promotion rules, the
// cheat penalty tables and the event-battle tables. cGameConfig is the player's four option
// bytes that the game session owns.
//
// The file is outside data: every value is read within its own text, and a list with fewer
// values than its member holds leaves the rest at their defaults.
#pragma once

#include <cstdint>

#include "game/util/SingletonSupport.h"

class cSettingFile;
class iCourseTable;

// One race time entry of a course variant.
struct cCourseTimeSetting {
  int32_t TimeTable[4];   // seconds: the start, then the extensions at checkpoints 1 to 3
  int32_t DiffAdjust[4];  // seconds added to the start for difficulty levels 0, 1, 3 and 4
  float SlowCarBoost;
};

struct cCheatPenalty {
  uint32_t PridePenaltyThreshold;
  uint32_t PridePenaltyTargetPoint;
  uint32_t ClassDrainRange;
  uint32_t BattleCountAddition;
};

struct cEventModePointTable {
  static constexpr int32_t kRow = 16;
  int32_t VSEventWinBonus[kRow];
  int32_t VSEventLoseBonus[kRow];
  int32_t VSEventLoseBonusBeginner[kRow];
  int32_t VSEventLoseBonusFirst[kRow];
  int32_t VSEventMatchingClassTbl[kRow];
  uint32_t VSEventBeginnerPlayCount;
  uint32_t VSEventMatchClassMin;
  uint32_t VSEventMatchClassMax;
  uint32_t VSEventMatchClassWin;
  uint32_t VSEventMatchClassLose;
  float VSEventContWinBonusRate[3];
  uint32_t VSEventCPLeadBonusBase;
  float VSEventCPLeadBonusRate;
  uint32_t VSEventCPLeadBonusMax;
};

// The setting record; each member is named after its key.
struct cGameSetting {
  static constexpr int32_t kClasses = 5;  // "DCBAS": index 0 class D to 4 class S
  static constexpr int32_t kClassColumns = 7;
  static constexpr int32_t kPenaltyLevels = 4;
  static constexpr int32_t kVariants = 4;  // Dry_Forward, Rain_Forward, Dry_Backward, Rain_Backward

  uint32_t StoryBattlePoint;
  uint32_t Story2ndWinBonus;
  float Story3rdBonusRate;
  uint32_t RaceBonus;
  uint32_t TAFinishBonus;
  uint32_t TARecordBonus;
  uint32_t VSWinnerBonus;
  uint32_t VSStrWinBonusBase;
  uint32_t VSStrWinBonusMax;
  uint32_t NetWinnerBonus;
  uint32_t NetStrWinBonusBase;
  uint32_t NetStrWinBonusMax;
  uint32_t NetStrWinLimitBonus;
  uint32_t RivalChallengeClearBonus;
  float VSAdvantageBonusRate;
  float VSAdvantageBonusMax;
  float StoryAdvantageBonusMax;
  cCourseTimeSetting* pCourseTime;  // kVariants entries per course
  int32_t slCourseCount;            // courses the time table was made for
  int32_t WinnerAddition[kClasses][kClassColumns];
  int32_t WinnerAdditionCnt[kClasses][kClassColumns];
  int32_t LoserAddition[kClasses][kClassColumns];
  int32_t LoserAdditionCnt[kClasses][kClassColumns];
  int32_t ComWinAddition[kClasses][kClassColumns];
  uint32_t Pride_StartPoint;
  uint32_t Pride_WinnerAddition;
  uint32_t Pride_Loseraddition;
  uint32_t Pride_NoContestAddition;
  uint32_t WinsToPromote;
  uint32_t LosesToDroppedDown;
  uint32_t PromotionSuccessPointBegin;
  uint32_t PromotionFailedPointBegin;
  uint32_t DroppedDownPointBegin;
  uint32_t AvatarPointWin;
  uint32_t AvatarPointLose;
  uint32_t AvatarPointRetire;
  uint32_t AvatarPointRivalChallengeBonus;
  cCheatPenalty CheatPenalty[kPenaltyLevels];  // entry 0 stays zero
  cEventModePointTable EventMode;
  int32_t RecoverPerPlayCount;
  uint32_t PowerOffCounterRecover;
  uint32_t WanDisconnectCounterRecover;
};

class cGameDB : public tSingletonSupport<cGameDB> {
public:
  static constexpr const char* kFileName = "./data/GAME/GAME_SETTING_EXP.ini";

  cGameDB() = default;
  // Frees the course time table and the record.
  virtual ~cGameDB();
  virtual void prepare() = 0;

  // The entry of a course key's course, weather (bits 24-27, 1 rain) and direction (bits
  // 28-31, 1 backward); null without a record or time table, or for a course outside it.
  const cCourseTimeSetting* getCourseTimeSetting(unsigned long courseKey) const;

  cGameSetting* pSetting = nullptr;
};

class cGameDB_Dynamic : public cGameDB {
public:
  // Loads kFileName and reads it; without the file no record is made.
  void prepare() override;
  // Reads a loaded settings object into a new record with the course table given (null: no
  // courses). The record replaces any earlier one.
  void prepare(const cSettingFile& file, const iCourseTable* courses);
};

// The player's option bytes, kept on the card.
struct cGameConfig {
  uint8_t ucData[4] = {0, 0, 0, 0};

  // The defaults, the view mode from the cabinet's default-view setting.
  void init();
  void init(int32_t defaultView);
};
