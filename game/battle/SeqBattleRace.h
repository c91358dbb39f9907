// seqBattleRace: what the in-store race (seqVSRace) and the network race (seqNetRace) of a
// battle share: a synchronised start (both cabinets give the green light at the same race-clock
// moment, 12 s after the start time the match interface agreed plus 5 s), the supervision of
// the link while racing, the goal arbitration (both cabinets send a goal record and store the
// mean), and the ends on a broken link. The variants differ in deadlines, dialogs, the HUD set-up,
// the link rule and the battle records (the virtual hooks below).
//
// Phases: 0 initialise, 1 sync wait, 2 sync start, 3 sync error, 4 before start, 5 standing,
// 6 racing, 7 race abort, 8 goal wait, 9 goal, 10 the base's finalize. Times are race-clock ms
// (game time less the race's start base) unless said otherwise. Result: 0 normal end, -1 the
// start synchronisation failed, -2 the race was aborted.
//
// Main thread only; the goal notifier is filled on the UDP client's receive job.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/battle/BattleHud.h"
#include "game/battle/GoalArbiter.h"
#include "game/sequence/race/SeqRace.h"

class cMatchInterface;
class cPlayerData;
struct caPlayAudio;
class cUDPNotifier;
class cUDPTraceWatcher;
class cUDPVecicleKelmWatcher;
struct sDialogMsg;

class seqBattleRace : public seqRace {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_SYNC_WAIT = 1,
    kPHASE_SYNC_START = 2,
    kPHASE_SYNC_ERROR = 3,
    kPHASE_BEFORE_START = 4,
    kPHASE_STANDING = 5,
    kPHASE_RACE = 6,
    kPHASE_RACE_ABORT = 7,
    kPHASE_GOAL_WAIT = 8,
    kPHASE_GOAL = 9,
    kPHASE_FINALIZE = 10,
  };
  static constexpr int32_t kGoalWaitMs = 3000;
  static constexpr int32_t kGoalShowMs = 6000;
  static constexpr int32_t kStandingLeadMs = 5000;
  static constexpr int32_t kLampLeadMs = 3000;
  static constexpr int32_t kStraightWinCap = 9999;
  static constexpr uint32_t kLAMP_START_PATTERN = 64;

  ~seqBattleRace() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  void tickInitialize() override;
  void tickSyncWait();
  void tickSyncStart();
  void tickSyncError();
  void tickBeforeStart();
  void tickStanding();
  void tickRace();
  void tickRaceAbort();
  void tickGoalWait();
  void tickGoal();
  void goalArbitration();
  void drawRace();

  // The race clock now: game time less the race's start base.
  int32_t raceClock() const;
  // The opponent car's message watcher (null without one).
  cUDPVecicleKelmWatcher* opponentWatcher() const;
  // Race clock now less the stamp of the opponent's last accepted car message.
  virtual int32_t receptionLag() const;
  // The opponent's car messages received so far.
  virtual uint32_t opponentMessageCount() const;
  // The share of the race the leading car has covered (car 0 when it ranks first, else car 1).
  virtual float leaderProgress() const;
  // A car's total of its timed sections (0 when one is 0).
  int32_t carTotal(int32_t slot) const;
  int32_t timedSectionCount() const;
  // One goal record to the peer through the UDP client.
  void sendGoalRecord(const uint8_t* bytes, int32_t length);
  // The two drivers' player data: the own car's and the other car's (null when that driver is
  // not a player; the session's player and opponent stand in for missing actors).
  const cPlayerData* ownData() const;
  const cPlayerData* rivalData() const;
  // The race display's driver texts: the right block at the synchronised start, the start
  // panel once the presentation has started (phase 4), the avatars while standing (phase 5).
  void fillRightBlock();
  void fillStartPanel();
  void showAvatars();

  // ---- State ----
  int32_t slDeadline = 0;
  int32_t slStartTime = -1;  // the agreed start + 5000, -1 until reported
  int32_t slFadeDeadline = -1;
  bool bLampsRestarted = false;
  bool bPhaseEntered = false;
  bool bStartPanelFilled = false;
  battle::cGoalArbiter arbiter;
  // The start's aura cue and its volume (0-255; -1 none), faded out during the standing phase.
  caPlayAudio* pAuraCue = nullptr;
  int32_t slAuraVolume = -1;
  static constexpr int32_t kAuraStep = 8;
  static constexpr int32_t kMusicFadeMs = 1000;
  cUDPNotifier* pGoalNotifier = nullptr;  // owned
  cUDPTraceWatcher* pTraceWatcher = nullptr;  // owned

private:
  // Takes both watchers off the UDP client and deletes them: at exit, or when the sequence
  // table is torn down without running the exit.
  void releaseWatchers();

protected:
  // ---- The variants' differences ----
  virtual bool isNetwork() const = 0;
  virtual int32_t syncWaitMs() const = 0;
  virtual int32_t syncErrorMs() const = 0;
  virtual int32_t abortWaitMs() const = 0;
  virtual const sDialogMsg& syncErrorDialog() const = 0;
  // The dialog of an early end with that abort reason (null: none).
  virtual const sDialogMsg* abortDialog(int32_t reason) const = 0;
  // Phase 0 after the cameras and the watchers: the variant's own set-up.
  virtual void initializeVariant() = 0;
  // The card job of the penalty counter is done (always, without one).
  virtual bool isCardJobDone() const { return true; }
  // Entering phases 3, 7, 9.
  virtual void onOrderlyEnd() {}
  // The link supervision of one racing tick; true when it ended the race (phase changed).
  virtual bool superviseLink() = 0;
  // The stop of the loading screen, font caches and force feedback at the synchronised start.
  virtual void onSyncStart() = 0;
  // The battle records of the cars after the goal wait (won: the own car won).
  virtual void countBattle(bool ownWon) = 0;
  // The rival's area line on the right block.
  virtual void rivalArea(char* out, size_t size) const = 0;
  // What the start panel shows.
  virtual battle::sStartPanel startPanel() const = 0;
  // The player's straight wins the HUD shows (capped at kStraightWinCap).
  void showStraightWins(uint32_t wins) const;
  virtual void onSyncFailed();

  cMatchInterface* match() const;
  // The course choice in the bookkeeping (a random pick, or the course with its night, rain
  // and reverse fields), and the backup written.
  void countCourseChoice() const;
  void enter(int32_t phase);
  void endRace(int32_t result, bool takePhoto);
  // At the synchronised start: the aura cue when either car has an aura.
  void startAuraCue();
  // Phase 4: the song's volume falls to nothing over a second.
  void fadeMusic();
  // Phase 5: the aura cue's volume drops 8 a frame; the cue goes below 0.
  void fadeAuraCue();
};
