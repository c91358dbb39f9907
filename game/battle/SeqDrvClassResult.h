// seqVSDrvClassResult and seqNetDrvClassResult: the driver-class result after a battle. The
// battle's outcome moves the player's driver class (cDriverClass::updateClass), then the class
// screens show what happened: the gauge filling or draining, the pride points of the top class
// rolling, a notice (promotion challenge reached or failed, demotion danger reached or
// survived, a judgement carried over), or the promotion or demotion ceremony with its jingle.
// Both classes run one body (seqDrvClassResult); they differ only in the battle record that
// gives the streak: the in-store or the network one. Result 0.
//
// Phases: 0 the class update, 1 / 2 wait for the normal / class-change resources, 3 the gauge,
// 4 the notice after it, 5 the pride points, 6 the notice after them, 7 the ceremony, 8 hold,
// 9 kill.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/battle/DrvClassScreens.h"

class cDriverClass;
class cVostClassPrePromote;
class cVostClassPreDemote;
class cVostClassRemainFail;
class cVostClassRemainSuccess;
struct sBattleRecord;
class cPlayerData;

namespace drvclass {

// The gauge shown e ms into the animation: before + (after - before) x (e - delay) / 2000 in
// integers, truncated toward zero; before until the delay has passed.
int32_t gaugeAt(int32_t before, int32_t after, int32_t e, int32_t delay);
// One step of the pride roll: (roll + 11111) mod 99999, once more when its ten-thousands digit
// is then 0.
int32_t prideRollStep(int32_t roll);
// The gauge's sound at t, e ms into the gauge: once the sound clock is delay ms behind, a cue
// when the gauge's value has moved since the last one ("class_levelgauge_start" the first
// time, "class_levelgauge_updown" after) and the clock 100 ms on. True when the clock was due
// and the points do not move (the gauge has nothing to run).
bool gaugeSoundStep(int32_t t, int32_t e, int32_t before, int32_t after, int32_t delay, int32_t& soundClock, int32_t& lastSounded);
// The pride count's tick at t: unmoved points put the step's start a second back (the count
// ends at once); otherwise the shown count rolls one step and, every 60 ms of the sound clock,
// the count cue up or down.
void prideRollTick(int32_t t, int32_t before, int32_t after, int32_t& stepStart, int32_t& soundClock, int32_t& shown);
// The outcome of a battle for the class update: -1 lost (an early end or not first), 1 won,
// 0 won against the computer (the opponent's link was lost).
int32_t outcome(int32_t endReason, int32_t rank, bool linkLost);
// The streak argument from the battle record the race has just updated.
int32_t streakOf(const sBattleRecord& record);

// The four jingles, each on the application's second streamed player at the BGM volume.
void RankUpSS(void* user, int32_t type, const char* name);
void RankUp(void* user, int32_t type, const char* name);
void RankDownSS(void* user, int32_t type, const char* name);
void RankDown(void* user, int32_t type, const char* name);

// The notice screens of the result codes 1 to 4 (the promotion challenge reached, failed, the
// demotion danger reached, survived); the one of the code is made, the others stay null.
struct sNotices {
  cVostClassPrePromote* pPrePromote = nullptr;
  cVostClassRemainFail* pRemainFail = nullptr;
  cVostClassPreDemote* pPreDemote = nullptr;
  cVostClassRemainSuccess* pRemainSuccess = nullptr;
};
// The notice of the code opens (with its cue on the second streamed player) or closes; after
// the pride points the kept-survived notice opens and closes its remain message too. Codes 11
// and 12 open and close the judgement-carried-over dialogs; others do nothing.
void openNotice(int32_t code, int32_t levelAfter, bool afterPride, const sNotices& notices);
void closeNotice(int32_t code, int32_t levelAfter, bool afterPride, const sNotices& notices);

}  // namespace drvclass

class seqDrvClassResult : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_UPDATE = 0,
    kPHASE_LOAD_NORMAL = 1,
    kPHASE_LOAD_CHANGE = 2,
    kPHASE_GAUGE = 3,
    kPHASE_GAUGE_NOTICE = 4,
    kPHASE_PRIDE = 5,
    kPHASE_PRIDE_NOTICE = 6,
    kPHASE_CEREMONY = 7,
    kPHASE_HOLD = 8,
    kPHASE_KILL = 9,
  };
  static constexpr int32_t kGaugeRunMs = 2000;
  static constexpr int32_t kSoundStepMs = 100;
  static constexpr int32_t kPrideSoundStepMs = 60;
  static constexpr uint32_t kAwardPromoted = 0x40000000u;
  static constexpr int32_t kLoadBudget = 10;

  ~seqDrvClassResult() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

  // ---- Fields ----
  cDriverClass* pClass = nullptr;  // borrowed from the session player's data
  int32_t slCode = 0;
  int32_t slGaugeBefore = 0;
  int32_t slGaugeAfter = 0;
  int32_t slLevelBefore = 0;
  int32_t slLevelAfter = 0;
  int32_t slStepStart = 0;
  int32_t slSoundClock = 0;
  int32_t slGaugeDelay = 1200;
  int32_t slLastSounded = 0;
  int32_t slRoll = 0;
  int32_t slShownGauge = 0;  // the value the gauge or the pride counter shows now
  drvclass::cClassScreens screens;

protected:
  explicit seqDrvClassResult(bool network) : bNetwork(network) {}

private:
  void tickUpdate();
  bool loaded();
  void tickLoadNormal();
  void tickLoadChange();
  void tickGauge();
  void tickNotice(bool afterPride);
  void tickPride();
  void tickCeremony();
  void tickHold();
  void showNames();
  void showAfter(bool pride);
  cPlayerData* player() const;
  bool elapsed(int32_t ms) const;

  const bool bNetwork;
};

class seqVSDrvClassResult : public seqDrvClassResult {
public:
  seqVSDrvClassResult() : seqDrvClassResult(false) {}
  void makeName() override;
};

class seqNetDrvClassResult : public seqDrvClassResult {
public:
  seqNetDrvClassResult() : seqDrvClassResult(true) {}
  void makeName() override;
};
