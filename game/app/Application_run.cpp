// The application's frame (run) and the developer keys.
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/util/System.h"

// Runs one frame in a fixed order: input, cabinet services and module seams first, then the clock,
// and only then the sequence tree, so that sequences work with this frame's input and time.
// Drawing, developer keys, sound and file work follow. The order count is read after the tree has
// run, so a tree that empties in this frame ends the loop at once and the rest of the frame is
// left out.
bool cApplication::run() {
  const cAppModules& modules = *pModules;
  if (modules.renderer.pSeam != nullptr) modules.renderer.pSeam->tickGPUTimer();
  if (pUi != nullptr) pUi->execute();
  if (cSystem::_pInstance != nullptr) cSystem::_pInstance->execute();
  if (modules.card.pSeam != nullptr) modules.card.pSeam->execute();
  if (modules.onlineService.pSeam != nullptr) modules.onlineService.pSeam->execute();
  if (modules.networkStatus.pSeam != nullptr) modules.networkStatus.pSeam->execute();
  cTimer::advanceFrame();

  cSequenceManager* sequences = cSequenceManager::_pInstance;
  if (sequences != nullptr) sequences->routine(bPause);
  if (sequences == nullptr || sequences->slOrderCount == 0) return false;

  if (modules.resources.pSeam != nullptr) {
    modules.resources.pSeam->draw();
    modules.resources.pSeam->update();
  }
  developerKeys();
  if (pSoundManager != nullptr && modules.sound.pSeam != nullptr) modules.sound.pSeam->exec(pSoundManager);
  if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
  if (pUi != nullptr) pUi->postExecute();

  // No I/O board: error 11, unless in test mode, tolerated, or another error is pending.
  const cConfig* config = cSystem::getConfig();
  const bool tolerated = config != nullptr && config->bTolerateMissingIoNodes;
  if (!bTestFlag && !tolerated && slErrorCode == kERROR_NONE && _sInterfaceJvsManager::_nDetectNodes == 0) {
    slErrorCode = kERROR_JVS_NO_NODE;
  }
  return true;
}

// The flag holds back the sequence tree and cTimer is paused with it; the two must change
// together, here and in resumeGame.
void cApplication::pauseGame() {
  bPause = true;
  cTimer::pause();
}

void cApplication::resumeGame() {
  bPause = false;
  cTimer::resume();
}

void cApplication::developerKeys() {
  const auto port = _sInterface::kPORT_1;
  // Ctrl is tested as held and Home as newly pressed, so a long press toggles only once.
  if (_sInterface::checkStsOn(port, kKEY_CTRL) && _sInterface::checkTrgOn(port, kKEY_HOME)) {
    if (bPause) {
      resumeGame();
    } else {
      pauseGame();
    }
  }
  // A step resumes for one frame; the frame after it pauses again.
  if (bPause) {
    if (_sInterface::checkStsOn(port, kKEY_SHIFT) && _sInterface::checkTrgOn(port, kKEY_HOME)) {
      // The branch below is not taken in this same call, so the resume lasts through the next
      // frame's routine. Shift+Home in frame 10 lets the tree run in frame 11, and the end of
      // frame 11 pauses again.
      bStep = true;
      resumeGame();
    }
  } else if (bStep) {
    bStep = false;
    pauseGame();
  }
  if (_sInterface::checkStsOn(port, kKEY_ALT) && _sInterface::checkTrgOn(port, kKEY_DELETE)) {
    g_useFix = !g_useFix;
    if (g_useFix) {
      _sSystem::ulFlags |= _sSystem::kFLAG_FIX_ENABLE;
    } else {
      _sSystem::ulFlags &= ~_sSystem::kFLAG_FIX_ENABLE;
    }
  }
}
