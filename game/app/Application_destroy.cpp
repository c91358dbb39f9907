// The application's teardown, in the reverse spirit of its build order: the store monitor's job and
// the sequence tree first.
#include "files/FileManager.h"
#include "game/app/AppModules.h"
#include "game/app/AppUiHost.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/app/seam/GhostResource.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

namespace {

template <class Seam>
void tearDown(tAppModule<Seam>& entry, cApplication& app) {
  if (entry.destroy != nullptr) entry.destroy(app);
}

}  // namespace

void cApplication::destroy() {
  cAppModules& modules = *pModules;
  cSystem* system = cSystem::_pInstance;
  if (system != nullptr) {
    system->Backup.update();
    system->Backup.getBookKeeping().log();
  }

  // The store monitor's job reads the sequence tree, the mode word, the online service's place
  // and the network status on a pool worker: it ends before any of them goes.
  tearDown(modules.storeMonitor, *this);

  // Deletes every sequence still registered, without its exit: first, since the sequences'
  // screens and objects live on the 2D layer, the tables and the renderer torn down below.
  delete cSequenceManager::_pInstance;
  cSequenceManager::_pInstance = nullptr;
  slStartupSequence = -1;

  tearDown(modules.demoDatabase, *this);
  if (modules.resources.pSeam != nullptr) modules.resources.pSeam->terminateStorage();
  if (ghost != nullptr) ghost->reset();
  tearDown(modules.ghost, *this);
  tearDown(modules.layer2D, *this);

  tearDown(modules.rivalScenes, *this);
  delete cGameDB::_pInstance;
  cGameDB::_pInstance = nullptr;
  tearDown(modules.rivals, *this);
  tearDown(modules.eventDB, *this);
  tearDown(modules.requests, *this);
  tearDown(modules.tables, *this);
  tearDown(modules.cameras, *this);

  tearDown(modules.renderer, *this);
  tearDown(modules.resources, *this);

  gorlan::FileManager::destroy();
  tearDownSound();

  tearDown(modules.networkStatus, *this);
  tearDown(modules.events, *this);
  tearDown(modules.onlineService, *this);
  tearDown(modules.gameServerClients, *this);

  termScene();

  if (pUi != nullptr) pUi->terminate();
  if (pFeedback != nullptr) pFeedback->terminate();
  if (modules.card.pSeam != nullptr) modules.card.pSeam->terminate();
  cUi::pInstance = nullptr;
  cFeedback::pInstance = nullptr;
  delete pUi;
  pUi = nullptr;
  delete pFeedback;
  pFeedback = nullptr;
  tearDown(modules.card, *this);

  delete cTimer::_pInstance;
  delete cJobThread::_pInstance;
  cJobThread::_pInstance = nullptr;

  cSystem::_pInstance = nullptr;
  delete system;

  delete cDelayCallbackManager::_pInstance;
  cDelayCallbackManager::_pInstance = nullptr;

  if (pUiHost != nullptr) {
    cUiHost::set(nullptr);
    delete pUiHost;
    pUiHost = nullptr;
  }
}
