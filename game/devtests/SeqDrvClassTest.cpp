// seqDrvClassTest: the class screens' productions driven from the debug panel's values.
#include "game/devtests/SeqDrvClassTest.h"

#include <cstring>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/battle/SeqDrvClassResult.h"
#include "game/devtests/DrvClassTestController.h"
#include "game/input/Ui.h"
#include "game/playerdata/DriverClass.h"
#include "game/race_screens/VostClassNormal.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"

namespace {

// A driver already in this class gets the pride display instead of the gauge; see tickLoadNormal.
constexpr int32_t kTopClass = cDriverClass::kClassMax;
// The volume table's byte of the songs and jingles (48, the first extra byte); the notices'
// cues are the class result's own (drvclass::openNotice).
constexpr int32_t kSongVolumeByte = 0;

// Zero when there is no application. The index is not checked, so it must lie within
// ucVolumeExtra.
int32_t volumeByte(int32_t i) {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[i] : 0;
}
void jingle(const char* cue) { seqcommon::playSong(seqcommon::kSONG_SECOND, cue, volumeByte(kSongVolumeByte)); }

void stopPlayer(caPlayADX* player) {
  iAppSound* sound = iAppSound::get();
  if (sound != nullptr && player != nullptr) sound->stop(player);
}

}  // namespace

// The controller lives only until its values are taken: tickSetData deletes it and clears the
// pointer, and the destructor handles the case where the test ends before that.
seqDrvClassTest::seqDrvClassTest() {
  pController = new cDrvClassTestController();
  pController->initialize();
}

seqDrvClassTest::~seqDrvClassTest() {
  if (pController != nullptr) {
    pController->destroy();
    delete pController;
  }
}

void seqDrvClassTest::makeName() {
  setName("DrvClassTest");
}

// The class result's own jingles.
void seqDrvClassTest::callRankUp(void* user, int32_t type, const char* name) { drvclass::RankUp(user, type, name); }
void seqDrvClassTest::callRankUpSS(void* user, int32_t type, const char* name) { drvclass::RankUpSS(user, type, name); }
void seqDrvClassTest::callRankDown(void* user, int32_t type, const char* name) { drvclass::RankDown(user, type, name); }
void seqDrvClassTest::callRankDownSS(void* user, int32_t type, const char* name) { drvclass::RankDownSS(user, type, name); }

namespace {

// The test's own callbacks, in the ceremony's order.
const drvclass::cClassScreens::sJingles kJingles = {seqDrvClassTest::callRankUpSS, seqDrvClassTest::callRankUp,
                                                    seqDrvClassTest::callRankDownSS, seqDrvClassTest::callRankDown};

}  // namespace

// True once ms milliseconds have passed since slTimer. The sum is made on unsigned values because
// signed overflow is undefined: 2147483600 + 500 wraps to -2147483196.
bool seqDrvClassTest::waited(int32_t ms) const {
  return seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slTimer) + static_cast<uint32_t>(ms)));
}

bool seqDrvClassTest::isLeaveKey() const {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

void seqDrvClassTest::onCreate(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->createMessageDialog();
    if (cVostBackGround* b = m->getBackGround()) b->setColorBlue();
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->start();
      bar->setTopBar_DispSystemWait();
      bar->setTopBar_PlayerParam();
      bar->setHeadLineColorNone();
      bar->setHeadLineString(0);
    }
  }
  if (const cApplication* app = cApplication::pInst) stopPlayer(app->pMusicADX);
  setPhase(kPHASE_SET_DATA);
}

// Runs one phase per tick. The phases that count in slStep do their setup in case 0, so they rely
// on slStep being 0 when they are entered.
void seqDrvClassTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_SET_DATA: tickSetData(); break;
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_LOAD_NORMAL: tickLoadNormal(); break;
    case kPHASE_LOAD_CHANGE: tickLoadChange(); break;
    case kPHASE_GAUGE: tickGauge(); break;
    case kPHASE_GAUGE_PATTERN: tickPattern(false); break;
    case kPHASE_PRIDE: tickPride(); break;
    case kPHASE_PRIDE_PATTERN: tickPattern(true); break;
    case kPHASE_CLASS_CHANGE: tickClassChange(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  // Tested after the phase has run, whichever it is, so the test can be left at any point, even
  // during a load.
  if (isLeaveKey()) kill();
}

// Stays here until the panel's button is on, then copies the five values. Later phases read only
// these copies, which is why the controller can be deleted at once.
void seqDrvClassTest::tickSetData() {
  if (pController == nullptr) return;
  pController->update();
  if (!pController->isOnButton()) return;
  slPattern = pController->getPattern();
  slClassBefore = pController->getClassBefore();
  slClassAfter = pController->getClassAfter();
  slPointsBefore = pController->getPointsBefore();
  slPointsAfter = pController->getPointsAfter();
  setPhase(kPHASE_INITIALIZE);
  pController->destroy();
  delete pController;
  pController = nullptr;
}

void seqDrvClassTest::tickInitialize() {
  // Pattern 5 is a promotion and 6 the other class change; both use the ceremony screens and their
  // own jingles. The remaining patterns use the normal result screen with the result song.
  if (slPattern == 5 || slPattern == 6) {
    requestLoadClassChange();
    setPhase(kPHASE_LOAD_CHANGE);
  } else {
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", volumeByte(kSongVolumeByte));
    requestLoadClassNormal();
    setPhase(kPHASE_LOAD_NORMAL);
  }
  slTimer = seqcommon::now();
}

// tickInitialize does not look at the result of either request; the load phases find out by
// polling isClassResultAvaiable.
bool seqDrvClassTest::requestLoadClassNormal() { return screens.requestNormal(slPattern); }

bool seqDrvClassTest::requestLoadClassChange() { return screens.requestChange(slPattern == 5, slClassBefore, slClassAfter); }

// Must pass the same flag as updateLoadClassResult, so that the set being asked about is the set
// being loaded.
bool seqDrvClassTest::isClassResultAvaiable() const { return screens.isLoaded(slPattern == 6); }

void seqDrvClassTest::updateLoadClassResult() { screens.updateLoad(slPattern == 6); }

void seqDrvClassTest::tickLoadNormal() {
  if (!isClassResultAvaiable()) {
    updateLoadClassResult();
    return;
  }
  // Reached only once the load is through. The gauge, pride and pattern phases use screens.pNormal
  // without a null test, so they must not begin before this.
  screens.makeNormal(slPattern, slClassBefore, slPointsBefore);
  setPhase(slClassBefore == kTopClass ? kPHASE_PRIDE : kPHASE_GAUGE);
}

void seqDrvClassTest::tickLoadChange() {
  if (!isClassResultAvaiable()) {
    updateLoadClassResult();
    return;
  }
  screens.makeChange(slPattern == 5, slClassBefore, slClassAfter, slPointsBefore);
  setPhase(kPHASE_CLASS_CHANGE);
}

// Step 0 starts the clocks, step 1 runs the gauge, step 2 holds the result for 500 ms, and the
// last step waits for start or 1000 ms.
void seqDrvClassTest::tickGauge() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = slSoundClock = t;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      return;
    case 1: {
      // The run takes two seconds after the delay: with a delay of 500 it ends at e = 2500.
      const int32_t end = slGaugeDelay + 2000;
      int32_t e = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slTimer));
      // Start counts only once the delay is over. It moves e to the end, so a skipped run goes
      // through the same finishing code below as a full one.
      if (e > slGaugeDelay) {
        screens.pNormal->setGauge(static_cast<float>(drvclass::gaugeAt(slPointsBefore, slPointsAfter, e, slGaugeDelay)));
        if (start) e = end;
      }
      if (drvclass::gaugeSoundStep(t, e, slPointsBefore, slPointsAfter, slGaugeDelay, slSoundClock, slGaugeSoundMark)) e = end;
      if (e < end) return;
      seqcommon::lampsOff();
      if (slPointsBefore != slPointsAfter) seqcommon::playCue("class_gauge_stop");
      screens.pNormal->blinkGauge();
      // Sets the exact final value, because a run that was cut short has left the gauge somewhere
      // in between.
      screens.pNormal->setGauge(static_cast<float>(slPointsAfter));
      screens.pNormal->setClass(slClassBefore);
      switch (slPattern) {
        // These patterns have a notice to show, so tickPattern takes over and also closes the
        // gauge. The others stay here for steps 2 and 3.
        case 1: case 2: case 3: case 4: case 11: case 12: setPhase(kPHASE_GAUGE_PATTERN); return;
        default:
          slTimer = t;
          slStep = 2;
          return;
      }
    }
    case 2:
      if (!waited(500)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 3;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        // Start skips the closing of the gauge and the wait after it; the timeout below goes
        // through both.
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(1000)) return;
      seqcommon::lampsOff();
      screens.pNormal->closeGauge();
      screens.pNormal->setGauge(static_cast<float>(slPointsAfter));
      screens.pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

// Shared by the gauge and pride paths. afterPride picks the notice, drops the trailer jingle and
// decides which display is closed at the end. Left alone, it takes 500 + 2000 + 2000 = 4500 ms,
// and start is read only in the last stretch, when its lamp is lit.
void seqDrvClassTest::tickPattern(bool afterPride) {
  const int32_t t = seqcommon::now();
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = t;
      if (!afterPride) jingle("SE:CLASS_UP_TRAILER");
      return;
    case 1:
      if (!waited(500)) return;
      drvclass::openNotice(slPattern, slClassAfter, afterPride, screens.notices());
      slTimer = t;
      slStep = 2;
      return;
    case 2:
      if (!waited(2000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 3;
      return;
    default:
      if (seqcommon::isStartPressed()) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(2000)) return;
      seqcommon::lampsOff();
      if (afterPride) {
        screens.pNormal->closePride();
        screens.pNormal->setPride(slPointsAfter);
      }
      // Takes the same pattern, class and flag as openNotice, so that the notice opened in step 1
      // is the one closed.
      drvclass::closeNotice(slPattern, slClassAfter, afterPride, screens.notices());
      if (!afterPride) {
        screens.pNormal->closeGauge();
        screens.pNormal->setGauge(static_cast<float>(slPointsAfter));
      }
      screens.pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

// The pride counterpart of tickGauge, for a driver in the top class: a one-second lead-in, the
// roll from the old to the new value, then a pause and the close.
void seqDrvClassTest::tickPride() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slStep = 1;
      slShownPride = slPointsBefore;
      slTimer = t;
      return;
    case 1:
      if (!waited(1000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = slSoundClock = t;
      slStep = 2;
      return;
    case 2:
      drvclass::prideRollTick(t, slPointsBefore, slPointsAfter, slTimer, slSoundClock, slShownPride);
      // While the roll lasts, the value from prideRollTick is shown. Start or the end of the time
      // falls through to the exact final value.
      if (!start && !waited(1000)) {
        screens.pNormal->setPride(slShownPride);
        return;
      }
      seqcommon::lampsOff();
      screens.pNormal->setPride(slPointsAfter);
      slTimer = t;
      // A shorter list than in tickGauge: patterns 1, 2 and 11 show a notice after the gauge but
      // none after the pride roll.
      if (slPattern == 3 || slPattern == 4 || slPattern == 12) {
        setPhase(kPHASE_PRIDE_PATTERN);
      } else {
        slStep = 3;
      }
      return;
    case 3:
      if (!waited(500)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 4;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(2000)) return;
      seqcommon::lampsOff();
      screens.pNormal->closePride();
      screens.pNormal->setPride(slPointsAfter);
      screens.pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

// Without start, the panel opens at 2000 ms, lights up at 4000, the ceremony opens at 5000, the
// start lamp returns at 8000 and the ceremony closes at 11000. Each step stamps slTimer afresh, so
// a late tick shifts what follows instead of shortening it.
void seqDrvClassTest::tickClassChange() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  const bool promotion = slPattern == 5;
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = t;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      return;
    case 1:
      // Start can cut this first wait. Steps 2 to 4 ignore it, so the jingle, panel and ceremony
      // keep their spacing.
      if (!start && !waited(2000)) return;
      seqcommon::lampsOff();
      screens.openPanel(slClassBefore, slPointsBefore);
      drvclass::cClassScreens::requestJingle(promotion, slClassBefore, slClassAfter, kJingles, nullptr);
      slTimer = t;
      slStep = 2;
      return;
    case 2:
      if (!waited(2000)) return;
      screens.lightPanel(promotion, slClassBefore, slClassAfter);
      slTimer = t;
      slStep = 3;
      return;
    case 3:
      if (!waited(1000)) return;
      screens.openCeremony(promotion, slClassBefore, slClassAfter);
      slTimer = t;
      slStep = 4;
      return;
    case 4:
      if (!waited(3000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 5;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(3000)) return;
      seqcommon::lampsOff();
      screens.closeCeremony(promotion, slClassBefore, slClassAfter);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

// Gives the displays closed by the phase before up to a second on screen; start ends it early. The
// first tick only stamps the clock.
void seqDrvClassTest::tickWaitAndKill() {
  if (slStep == 0) {
    slStep = 1;
    slTimer = seqcommon::now();
    return;
  }
  if (seqcommon::isStartPressed() || waited(1000)) setPhase(kPHASE_KILL);
}

// A kill can come in the middle of any phase, so lamps and players are stopped here regardless of
// what the phase had already switched off. The three manager calls undo the ones made in onCreate.
void seqDrvClassTest::onExit(void*) {
  seqcommon::lampsOff();
  if (const cApplication* app = cApplication::pInst) {
    stopPlayer(app->pMusicADX);
    stopPlayer(app->pADXPair[0]);
    stopPlayer(app->pADXPair[1]);
  }
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->disposeMessageDialog();
  }
  screens.release();
}
