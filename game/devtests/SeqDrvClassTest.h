// seqDrvClassTest ("DrvClassTest"): the driver-class productions of the result screens on
// their own, with the classes, points and production pattern chosen on a debug panel
// (cDrvClassTestController), so that every way a class can move is seen and heard without a
// race. Phases: 1 the panel, 0 the loads requested, 2 / 3 wait for the normal / class-change
// screens, 4 the gauge, 5 the pattern screen after it, 6 the pride count, 7 the pattern
// screen after it, 8 the class change, 9 the final wait, 10 the end. The leave key ends it in
// every phase. Without a renderer debug interface the panel is never shown and the test stays
// in phase 1 until the leave key.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/battle/DrvClassScreens.h"

class cDrvClassTestController;

class seqDrvClassTest : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_SET_DATA = 1,
    kPHASE_LOAD_NORMAL = 2,
    kPHASE_LOAD_CHANGE = 3,
    kPHASE_GAUGE = 4,
    kPHASE_GAUGE_PATTERN = 5,
    kPHASE_PRIDE = 6,
    kPHASE_PRIDE_PATTERN = 7,
    kPHASE_CLASS_CHANGE = 8,
    kPHASE_WAIT_AND_KILL = 9,
    kPHASE_KILL = 10,
  };

  seqDrvClassTest();
  ~seqDrvClassTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  bool requestLoadClassNormal();
  bool requestLoadClassChange();
  bool isClassResultAvaiable() const;
  void updateLoadClassResult();
  void tickWaitAndKill();

  // The class result's jingles (drvclass), as the delayed-callback manager calls them.
  static void callRankUp(void* arg, int32_t type, const char* name);
  static void callRankUpSS(void* arg, int32_t type, const char* name);
  static void callRankDown(void* arg, int32_t type, const char* name);
  static void callRankDownSS(void* arg, int32_t type, const char* name);

  // ---- Fields, in order ----
  int32_t slTimer = 0;
  int32_t slGaugeDelay = 1200;
  int32_t slSoundClock = 0;
  int32_t slPattern = 0;
  int32_t slPointsBefore = 0;
  int32_t slPointsAfter = 0;
  int32_t slGaugeSoundMark = 0;
  int32_t slClassBefore = 1;
  int32_t slClassAfter = 1;
  int32_t slShownPride = 0;
  // The class result's screens and their storage.
  drvclass::cClassScreens screens;
  cDrvClassTestController* pController = nullptr;

private:
  void tickSetData();
  void tickInitialize();
  void tickLoadNormal();
  void tickLoadChange();
  void tickGauge();
  void tickPattern(bool afterPride);
  void tickPride();
  void tickClassChange();
  bool waited(int32_t ms) const;
  bool isLeaveKey() const;
};
