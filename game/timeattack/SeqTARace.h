// seqTARace: one time-attack run. One car alone on the course against the clock, compared live
// with reference times: the nationwide and in-store bests, the player's personal best and, in
// an event, the event's borders and the player's event best. Over the race base it adds the
// time-attack display and its targets, the start presentation with the player's data, the fade
// of the menu music, the car-aura start sound, goal and time-up, the hand-over to an incoming
// online challenger, the give-up input, and after a finished run with a card the storing of the
// time (the car's slot, the cabinet's in-store tables) and the two ranking queries.
//
// Phases: 0 initialise, 1 before the start (intro), 2 standing, 3 racing, 4 end of the race,
// 5 incoming challenger, 6 report of the time, 7 result handed over, 8 fade and photo.
//
// Result: -1 when a challenger ended the run; the nationwide rank (0-based) of a new personal
// best the nationwide query ranked; else 0.
//
// "Race time" here is game time minus the race's clock base; the race starts its countdown when
// it reaches the race's clock offset, which this sequence sets to its start deadline.
//
// Main thread only; the ranking jobs run on the job pool and write the race's record.
#pragma once

#include <cstdint>

#include "game/sequence/race/SeqRace.h"
#include "game/util/JobDesc.h"

class cBackup;
class cPlayerData;
class cRecordData;
class iPlayerRecord;
struct caPlayAudio;

class seqTARace : public seqRace {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_BEFORE_START = 1,
    kPHASE_STANDING = 2,
    kPHASE_RACE = 3,
    kPHASE_END_RACE = 4,
    kPHASE_INCOMING = 5,
    kPHASE_REPORT_TIME = 6,
    kPHASE_RESULT = 7,
    kPHASE_FINALIZE = 8,
  };
  static constexpr int32_t kNoTime = 10000000;
  // The personal-best stand-in when the player has no time yet.
  static constexpr int32_t kNoPersonalBest = 6000000;
  static constexpr int32_t kReadyMs = 200000;
  static constexpr int32_t kStandingMs = 3000;
  static constexpr int32_t kEndMs = 6000;
  static constexpr int32_t kReportMs = 3000;
  static constexpr int32_t kIncomingMs = 4000;
  static constexpr int32_t kMusicFadeMs = 1000;
  static constexpr float kGiveUpProgress = 0.99f;
  // Record flags.
  static constexpr uint8_t kRECORD_NIGHT = 1u << 0;
  static constexpr uint8_t kRECORD_CAR_BIT = 1u << 1;
  static constexpr uint8_t kRECORD_TIME_ATTACK = 1u << 3;
  // Award word bit of a nationwide rank up to 99.
  static constexpr uint32_t kAWARD_TOP100 = 1u << 20;
  static constexpr uint32_t kTopRankLimit = 99;
  // The query's success result.
  static constexpr int32_t kQUERY_RANKED = 12;
  static constexpr int32_t kNetErrorClass = 5;
  // Lamp words.
  static constexpr uint32_t kLAMP_ONLINE = 0xC040;
  static constexpr uint32_t kLAMP_OFFLINE = 0x0040;
  // The selection inputs that switch the shown target.
  static constexpr uint32_t kBTN_LEFT = 0x200;
  static constexpr uint32_t kBTN_RIGHT = 0x400;
  // The game configuration's third byte: navigation map (low two bits == 1), give-up allowed.
  static constexpr uint8_t kCONFIG_GIVE_UP = 0x10;
  // The in-store tables.
  static constexpr int32_t kMODE_ONLINE = 0;
  static constexpr int32_t kMODE_STORE = 1;
  static constexpr int32_t kTenBest = 10;
  // Event group entries.
  static constexpr int32_t kEventGroups = 54;

  seqTARace();
  ~seqTARace() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  void tickInitialize() override;
  void tickBeforeStart();
  void tickStanding();
  void tickRace();
  void tickEndRace();
  void tickIncoming();
  void tickReportTime();
  void initRecordTime_Normal();
  void initRecordTime_Event();
  // The cabinet's in-store car best and ten best after a new personal best (main thread).
  void checkCabinetRecordTime();

  // The ten-best update on its own: the player's earlier entry (0..8) taken out, the record put
  // before the first entry with a longer time. The index it took, or -1 when none was longer.
  static int32_t insertTenBest(cBackup& backup, uint32_t courseKey, const iPlayerRecord* player, uint32_t playerId,
                               const cRecordData& record, uint32_t now);
  // The number of timed sections of the race's course: checkpoints - 1, times the laps on a
  // lap course.
  static int32_t sectionCount(const cRace* race);
  // The first target shown in an event from the first border (word 4), the second (word 8) and
  // the event best.
  static int32_t firstEventTarget(uint32_t border1, uint32_t border2, uint32_t eventBest);
  // The menu music's volume while it fades: volume x (end - now) / 1000, kept in 0..255.
  static int32_t fadeVolume(int32_t volume, int32_t fadeEnd, int32_t now);

  // ---- Fields, in order ----
  int32_t slDeadline = 0;  // race ms
  int32_t slRankingResult = 0;
  int32_t slFadeEnd = -1;  // game ms
  uint8_t ucRecordUpdated = 0;
  uint8_t ucEventRecord = 0;
  caPlayAudio* pAuraSound = nullptr;
  int32_t slAuraVolume = -1;
  cJobDesc onlineJob;
  cJobDesc storeJob;
  bool bStandingArmed = false;

private:
  int32_t raceTime() const;
  uint32_t courseKey() const;
  void fillStartPresentation();
  void fillRightBlock();
  void stopAuraSound();
  bool wantsPhoto() const;
  void reportTime();
  static cPlayerData* playerData();
};
