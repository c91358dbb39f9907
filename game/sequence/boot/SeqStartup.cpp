// The root sequence: the choice of test mode or start-up chain, the attract / play alternation
// and the per-frame watches.
#include "game/sequence/boot/SeqStartup.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/Dipsw.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/devtests/DeveloperEntry.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/sequence/FlowSteps.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/boot/SeqErrorDisp.h"
#include "game/sequence/boot/SeqGame.h"
#include "game/sequence/boot/SeqInitialize.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/testmode/SeqTestmode.h"
#include "game/util/BookKeeping.h"

seqStartup::seqStartup() = default;
seqStartup::~seqStartup() = default;

void seqStartup::makeName() { setName("Startup"); }

// The bounds are inclusive: 17241 gives 3, 17242 gives 2, and 35715 gives 0.
uint8_t seqStartup::ledPattern(uint32_t cpuUs) {
  if (cpuUs <= kLedBoundsUs[0]) return 3;
  if (cpuUs <= kLedBoundsUs[1]) return 2;
  if (cpuUs <= kLedBoundsUs[2]) return 1;
  return 0;
}

// Keeps the handle so that childTerminationHandler can tell the current child's end from
// another's.
void seqStartup::registerChild(cSequence* child, bool restart) { slChild = boot::startChild(*this, child, restart); }

void seqStartup::onCreate(void*) {
  slTestSwitchDownTime = 0;
  bTestSwitchArmed = false;
  slSwapCollectResult = 0;
  slSwapCollectDeadline = boot::gameTime() + kSwapCollectFirstMs;
  if (cBookKeeping* book = boot::bookKeeping()) book->updateMonthlyStatistics();
  const cApplication* app = cApplication::pInst;
  if (app != nullptr && app->bTestFlag) {
    setPhase(kPHASE_TESTMODE);
    registerChild(new seqTestmode, false);
  } else {
    setPhase(kPHASE_INITIALIZE);
    registerChild(_pMakeInitialize != nullptr ? _pMakeInitialize() : new seqInitialize, false);
  }
}

// The feedback is switched off, the time totals and backup are written and the test-mode marker is
// set before the children are terminated; the result is stored before kill() because onExit
// chooses its message by it.
void seqStartup::endTree(int32_t result) {
  if (cFeedback* f = boot::feedback()) f->servoOff();
  if (cBookKeeping* book = boot::bookKeeping()) book->syncTimeTotal();
  boot::backupUpdate();
  arcade::_sArcadeManager::prepareJumpToTestMode();
  if (cSequenceManager* m = boot::sequences()) m->forceTerminate(slHandle);
  // With no current child recorded, a late termination report no longer matches and cannot start
  // another phase.
  slChild = kNoHandle;
  slResult = result;
  kill();
}

// Arms when the switch is first seen on with no blocking button held, then measures the hold on
// later ticks. Armed at 1000, it does nothing at 1060 and ends the tree from 1061 on.
bool seqStartup::watchTestSwitch() {
  const cUi* ui = cUi::pInstance;
  // Without the input object the switch counts as off, so the watch cannot arm.
  const uint32_t held = ui != nullptr ? ui->ulSts : 0;
  const bool testOn = ui != nullptr && (ui->ucSystemSw & cUi::kSYSTEM_TEST) != 0;
  const uint32_t blocking = slPhase == kPHASE_INITIALIZE ? kBlockInChain : kBlockAlways;
  const bool blocked = (held & blocking) != 0;
  const int32_t now = boot::gameTime();
  if (!bTestSwitchArmed) {
    if (!blocked && testOn) {
      slTestSwitchDownTime = now;
      bTestSwitchArmed = true;
    }
    return false;
  }
  // Releasing the switch or pressing a blocking button disarms the watch, so the hold has to start
  // again from zero.
  if (blocked || !testOn) {
    bTestSwitchArmed = false;
    return false;
  }
  if (now - slTestSwitchDownTime <= kTestSwitchHoldMs) return false;
  // The lamps off and the players silenced before the tree goes.
  seqcommon::lampsOff();
  boot::silenceApplication();
  endTree(kRESULT_TEST_SWITCH);
  return true;
}

void seqStartup::onTick(void*) {
  cApplication* app = cApplication::pInst;
  const bool testFlag = app != nullptr && app->bTestFlag;
  // Under the test flag the switch is not watched. A true result means the tree is already ending,
  // so the rest of the tick must not run.
  if (!testFlag && watchTestSwitch()) return;
  // Keeps the still-set error code from registering another error display on every tick; the test
  // switch above stays active during the display.
  if (slPhase == kPHASE_ERROR) return;
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  if (wrapper != nullptr && wrapper->_bShutdownAccepted) {
    endTree(kRESULT_SHUTDOWN);
    return;
  }
  if (app == nullptr) return;
  if (slPhase == kPHASE_GAME) {
    const cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
    // Loss of the carrier counts only in the game phase, on the server box and with the store
    // confirmed. An error already set is kept, and the check below acts on the new one in the same
    // tick.
    if (boot::useServerBox() && monitor != nullptr && !monitor->bStoreUnconfirmed && !monitor->bEth0Carrier &&
        app->slErrorCode == cApplication::kERROR_NONE) {
      app->slErrorCode = cApplication::kERROR_ETHERNET_DOWN;
    }
  }
  if (!testFlag && app->slErrorCode != cApplication::kERROR_NONE) {
    // The running children are terminated before the error display is registered, so it does not
    // run beside them.
    if (cSequenceManager* m = boot::sequences()) m->forceTerminate(slHandle);
    slDeveloperChild = kNoHandle;
    setPhase(kPHASE_ERROR);
    registerChild(new seqErrorDisp, false);
    return;
  }
  if (const cGameSession* session = cGameSession::_pInstance) {
    // The upper 16 bits stay and the lower 16 come from the session: 0x00FF0000 with mode word
    // 0x12 becomes 0x00FF0012.
    app->ulGameMode = (app->ulGameMode & 0xFFFF0000u) | (session->ulModeWord & 0xFFFFu);
  }
}

// In the update pass, which runs while the game is paused too.
void seqStartup::onUpdate(void*) {
  const int32_t now = boot::gameTime();
  if (now - slSwapCollectDeadline <= 0) return;
  slSwapCollectResult = arcade::_sArcadeManager::kswap_collect(kSwapCollectAmount);
  // The deadline moves on by a fixed step from its old value, not from now, so after a delay the
  // missed calls are made up one per update.
  slSwapCollectDeadline += kSwapCollectStepMs;
}

void seqStartup::onDraw(void*) {
  _sSystem::getFPS();
  if (!g_useFix) _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_FIX_ENABLE);
  amDipswSetLed(ledPattern(_sSystem::ulPrevCPUTime));
}

void seqStartup::onExit(void*) {
  const int32_t w = boot::fixColumns();
  const int32_t h = boot::fixRows();
  if (slResult == kRESULT_TEST_SWITCH) _sFix::put(w - 8, h, "Entering Testmode");
  _sFix::put(w - 7, h + 2, "Please Wait...");
}

void seqStartup::startAdvertise() {
  setPhase(kPHASE_ADVERTISE);
  registerChild(flow_sequences::makeAdvertise(), true);
}

void seqStartup::startGame() {
  setPhase(kPHASE_GAME);
  registerChild(new seqGame, true);
}

// Returns false both when no sequence is made and when it cannot be registered; the caller then
// starts the attract loop instead.
bool seqStartup::startDeveloperPhase() {
  cSequence* developer = developer_entry::makeSequence();
  if (developer == nullptr) return false;
  developer->slPriority = kDeveloperPriority;
  slDeveloperChild = boot::startChild(*this, developer, false);
  if (slDeveloperChild < 0) return false;
  // The developer child is also the current child, otherwise its end would be ignored by
  // childTerminationHandler.
  slChild = slDeveloperChild;
  setPhase(kPHASE_DEVELOPER);
  return true;
}

void seqStartup::childTerminationHandler(long childSlot, long result) {
  // Only the current child's end moves the phases on; reports from any other slot are dropped.
  if (childSlot != slChild) return;
  slChild = kNoHandle;
  cFeedback* f = boot::feedback();
  // The phase set last (a phase set in this frame takes effect at the next tick).
  switch (slNextPhase) {
    case kPHASE_INITIALIZE:
      if (f != nullptr) f->servoOff();
      // When the developer phase starts, the attract loop waits until that child ends.
      if (startDeveloperPhase()) return;
      startAdvertise();
      return;
    case kPHASE_DEVELOPER:
      slDeveloperChild = kNoHandle;
      startAdvertise();
      return;
    case kPHASE_ADVERTISE:
      if (result == flow_sequences::kADVERTISE_GAME_START) {
        if (f != nullptr) f->servoOn();
        startGame();
        return;
      }
      if (result == flow_sequences::kADVERTISE_INTERIM_CARD) {
        // The phase stays kPHASE_ADVERTISE, so the end of the interim card sequence comes back to
        // this same case.
        if (cSequence* interim = flow_steps::makeIssueInterimCard()) {
          registerChild(interim, false);
          return;
        }
        // No sequence made: handled as the end of an attract cycle without a start.
      }
      startAdvertise();
      if (f != nullptr) f->servoOn();
      return;
    case kPHASE_GAME:
      if (f != nullptr) f->servoOff();
      startAdvertise();
      return;
    case kPHASE_TESTMODE:
    case kPHASE_ERROR:
      if (f != nullptr) f->servoOff();
      // The end of the test mode or error display ends the root as well, without going through
      // endTree.
      slResult = kRESULT_CHILD_ENDED;
      kill();
      return;
    default:
      return;
  }
}
