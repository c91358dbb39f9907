// The wheel's kickback and the steering centre of the start-up chain.
#include "game/sequence/boot/SeqInitWheel.h"

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/Fix.h"
#include "game/app/Timer.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/input/UiJVS.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Config.h"

// onExit leaves the screen alone, so the centre and confirmation screen stays up until it is
// released here.
seqInitWheel::~seqInitWheel() { releaseScreen(); }

void seqInitWheel::makeName() { setName("InitWheel"); }

void seqInitWheel::releaseScreen() {
  if (pScreen == nullptr) return;
  pScreen->destroy();
  delete pScreen;
  pScreen = nullptr;
}

// The old screen goes first, so the sequence owns at most one at a time.
void seqInitWheel::makeScreen(const char* path) {
  releaseScreen();
  pScreen = new cVostEffect(path);
  pScreen->initialize(0L);
}

void seqInitWheel::onCreate(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->makeVostBackGround();
    if (cVostBackGround* b = m->getBackGround()) b->setColorGray();
  }
  // onTick has no case for kInitialPhase, so without this call the sequence would stay idle and
  // the chain would stop here.
  setPhase(kPHASE_START);
}

void seqInitWheel::onTick(void*) {
  switch (slPhase) {
    case kPHASE_START: {
      if (cTimer* t = cTimer::_pInstance) slTimer = t->createTimer();
      // Without a free timer slot the elapsed time is counted from here.
      slStoredTime = boot::gameTime();
      const cConfig* c = boot::config();
      // Decided once at the start: only after a reset of the EEPROM settings does the kickback
      // lead on to the centre phase.
      bSteerAdjust = c != nullptr && c->bEepromReset;
      setPhase(kPHASE_KICKBACK);
      return;
    }
    case kPHASE_KICKBACK: {
      if (bPhaseChanged) {
        boot::closeDialog();
        makeScreen(VOST_GAMEPATH_JP(kKickbackScreen));
        pScreen->swapMomlist(0, 0, 0, 1);
      }
      const sTimerData* timer = cTimer::_pInstance != nullptr ? cTimer::_pInstance->getTimer(slTimer) : nullptr;
      // The timer is looked up again by its slot each tick; if there is none, the time stored in
      // the start phase serves as the origin.
      slElapsed = boot::gameTime() - (timer != nullptr ? timer->start : slStoredTime);
      cFeedback* f = boot::feedback();
      // The driver is stepped with the elapsed time once per tick and holds the phase until it
      // returns true. Without a feedback object the phase passes at once.
      if (f != nullptr && !f->initPolling(slElapsed)) return;
      releaseScreen();
      if (bSteerAdjust) {
        setPhase(kPHASE_CENTRE);
      } else {
        boot::showDialog(boot::initializingMessage());
        setPhase(kPHASE_END);
      }
      return;
    }
    case kPHASE_CENTRE: {
      if (bPhaseChanged) makeScreen(VOST_GAMEPATH_JP(kCentreScreen));
      if (!seqcommon::isStartPressed()) return;
      if (g_pBackup_eeprom != nullptr) {
        // With no JVS node detected the reading defaults to 0x80, which gives a centre byte of 0,
        // no correction.
        const uint8_t raw = _sInterfaceJvsManager::_nDetectNodes > 0
                                ? _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0)->getAnalog8(0)
                                : 0x80;
        // A reading of 0x90 gives 0x80 - 0x90 = 0xF0, which is stored as that byte and becomes -16
        // in nSteerAdj through the signed cast.
        const uint8_t centre = centreByte(raw);
        g_pBackup_eeprom->getRecord()[orvo::cBackup_eeprom::kOFS_ADJ_STEER] = centre;
        cUiJVS::nSteerAdj = static_cast<int8_t>(centre);
        // The record must hold the new byte before update() is called; nSteerAdj is set as well so
        // the running input code has the same value.
        g_pBackup_eeprom->update();
      }
      setPhase(kPHASE_CONFIRM);
      return;
    }
    case kPHASE_CONFIRM:
      if (bPhaseChanged) {
        if (pScreen != nullptr) pScreen->swapMomlist(0, 0, 1, 1);
        // The field is free for reuse as the confirmation's start time, since the kickback that
        // used it as a fallback is over.
        slStoredTime = boot::gameTime();
      }
      if (boot::gameTime() - slStoredTime < kConfirmMs) return;
      boot::showDialog(boot::initializingMessage());
      setPhase(kPHASE_END);
      return;
    case kPHASE_END:
      slResult = 0;
      kill();
      return;
    default:
      return;
  }
}

void seqInitWheel::onDraw(void*) {
  if (slPhase != kPHASE_KICKBACK && slPhase != 2) return;
  // 0x600 covers the 512 and 1024 bits, so in each 2048 ms the text is hidden for the first 512 ms
  // and shown for the other 1536.
  if ((static_cast<uint32_t>(slElapsed) & 0x600u) == 0) return;
  _sFix::put(boot::fixColumns() - 13, boot::fixRows() - 12, _sFix::kFIX_COLOR_WHITE, "Initializing Kickback...");
}

void seqInitWheel::onExit(void*) {
  // A slot of -1 means none was obtained, so there is nothing to give back.
  if (cTimer* t = cTimer::_pInstance; t != nullptr && slTimer >= 0) t->deleteTimer(slTimer);
  slTimer = -1;
  // Counterpart of makeVostBackGround in onCreate.
  if (cVostManager* m = cVostManager::g_pVostManager) m->releaseVostBackGround();
}
