// The application's build order (create) and its scene set-up (initScene, termScene).
#include <cstdlib>
#include <ctime>

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/app/AppModules.h"
#include "game/app/AppUiHost.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/util/Credit.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/JobThread.h"
#include "game/util/Primitive.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kJobWorkers = 8;
constexpr uint32_t kFileWorkers = 3;  // used only without the engine's pool
const char kDefaultVolume[] = "ISO";
// DIP switch 3 of the base board: the Chinese edition.
constexpr uint32_t kDipChinese = 0x100000;
constexpr unsigned long kDefaultSceneManager = 1;
constexpr unsigned long kLightSlot = 1;

template <class Seam>
void build(tAppModule<Seam>& entry, cApplication& app) {
  // An entry with no create function is skipped, so the order in create holds whichever modules
  // are installed.
  if (entry.create != nullptr) entry.create(app);
}

}  // namespace

// Builds everything in one fixed order, which destroy undoes largely in reverse. The command line
// has to be read first, because setUpSound decides from bTestFlag whether to make more than the
// sound manager.
void cApplication::create() {
  cAppModules& modules = *pModules;
  tStartTime = static_cast<uint32_t>(std::time(nullptr));
  // The input drivers ask the application for its test flag and error while they start.
  pUiHost = new cAppUiHost(this);
  cUiHost::set(pUiHost);

  auto* system = new cSystem;
  // Published before initialize, so a lookup through _pInstance made while it runs already finds
  // the object.
  cSystem::_pInstance = system;
  system->initialize();

  auto* jobs = new cJobThread;
  cJobThread::_pInstance = jobs;
  jobs->initialize(kJobWorkers);

  build(modules.socket, *this);

  // The clock publishes itself and registers its first timer.
  new cTimer;

  bPause = false;
  bStep = false;

  pUi = pfnMakeUi();
  pFeedback = pfnMakeFeedback();
  // Both drivers are published before either one is initialised, so each can find the other
  // through its global pointer.
  cUi::pInstance = pUi;
  cFeedback::pInstance = pFeedback;
  pUi->initialize();
  pFeedback->initialize();
  // Without exactly one node the driver started no exchange: one cycle reads the base board.
  if (_sInterfaceJvsManager::_nDetectNodes != 1) _sInterfaceJvsManager::executeReq();
  // One input cycle is run by hand here, so that ulSts holds the DIP switches before the first
  // frame. The edition must be settled this early because VOST_LOCALE_PATH picks the CH or JP
  // directory from bChinese. The switch can only turn the flag on: a flag already true in the
  // configuration stays true.
  pUi->execute();
  if ((pUi->ulSts & kDipChinese) != 0) system->Config.bChinese = true;

  system->initCredit();
  if (system->pCredit != nullptr) system->pCredit->setCreditParam();

  build(modules.card, *this);
  initScene();
  build(modules.gameServerClients, *this);
  build(modules.storeMonitor, *this);
  build(modules.onlineService, *this);
  build(modules.events, *this);
  build(modules.networkStatus, *this);
  setUpSound();

  gorlan::FileManager* files = gorlan::FileManager::create(_sSystem::pThreadPool, kFileWorkers, nullptr);
  if (files != nullptr) files->setDefaultVolume(kDefaultVolume);

  build(modules.resources, *this);
  build(modules.renderer, *this);
  build(modules.cameras, *this);

  auto* sequences = new cSequenceManager(pModules);
  cSequenceManager::_pInstance = sequences;
  // Registering the root sequence does not start the frame loop: the tree is ticked from run,
  // after the modules further down have been built.
  slStartupSequence = sequences->regist(pfnMakeStartup(), -1, false);

  build(modules.tables, *this);
  build(modules.requests, *this);
  build(modules.eventDB, *this);
  build(modules.rivals, *this);
  build(modules.ghost, *this);

  cGameDB* settings = new cGameDB_Dynamic;
  settings->prepare();
  // Published only after prepare, so readers of _pInstance find the settings ready.
  cGameDB::_pInstance = settings;

  build(modules.rivalScenes, *this);
  build(modules.layer2D, *this);

  cDelayCallbackManager::_pInstance = new cDelayCallbackManager;

  // Code that needs the time-based seed has to draw from rand after this call.
  std::srand(_sSystem::getTime());

  build(modules.demoDatabase, *this);

  // Backup memory comes last here and first in destroy, which updates it before anything is torn
  // down.
  system->Backup.create();
}

cFeedback* cApplication::replaceFeedback() {
  if (pFeedback != nullptr) pFeedback->terminate();
  // The global is cleared before the delete, so it does not keep pointing at a deleted driver, and
  // only if it still refers to this application's own one.
  if (cFeedback::pInstance == pFeedback) cFeedback::pInstance = nullptr;
  delete pFeedback;
  // With no maker set, the application is left without a driver: the member, the global and the
  // return value are then all null.
  pFeedback = pfnMakeFeedback != nullptr ? pfnMakeFeedback() : nullptr;
  cFeedback::pInstance = pFeedback;
  if (pFeedback != nullptr) pFeedback->initialize();
  return pFeedback;
}

void cApplication::initScene() {
  cPrimitive::initialize();
  _sPrimitive::initializeWorkBuffer(kPrimitiveWorkBytes, kPrimitiveAttributes);

  pSceneManager1 = new _sSceneManager;
  pSceneManager1->initialize(kDefaultSceneManager);

  pCamera = new _sCamera;
  const float width = static_cast<float>(_sSystem::ulWindowSizeX);
  const float height = static_cast<float>(_sSystem::ulWindowSizeY);
  // The angle is a quarter of pi, 45 degrees. A window height of 0 would divide by zero, so the
  // aspect falls back to 1; 1280 by 720 gives about 1.78.
  pCamera->setPerspective(0.7853982f, height > 0.0f ? width / height : 1.0f, 0.2f, 30000.0f);
  pSceneManager1->attachCamera(pCamera);

  pLight = new _sLight;
  pLight->initialize(_sLight::kKIND_DIRECTIONAL, kLightSlot);
  for (int i = 0; i < 4; ++i) {
    // The first three components become 1 and the fourth 0, which makes the light white.
    const float v = i < 3 ? 1.0f : 0.0f;
    pLight->vAmbient[i] = v;
    pLight->vDiffuse[i] = v;
    pLight->vSpecular[i] = v;
  }
  pLight->vPosition = {0.0f, 10000.0f, 0.0f};
  pLight->vDirection = {0.0f, -1.0f, 0.0f};
  pLight->enable(true);
}

// Undoes initScene. The light and the scene manager are skipped when absent, but the work buffer,
// cPrimitive and the animation entry are ended on each call.
void cApplication::termScene() {
  if (pLight != nullptr) {
    pLight->terminate();
    delete pLight;
    pLight = nullptr;
  }
  if (pSceneManager1 != nullptr) {
    // The camera shares the manager's check because initScene makes the two together.
    delete pCamera;
    pCamera = nullptr;
    pSceneManager1->terminate();
    delete pSceneManager1;
    pSceneManager1 = nullptr;
  }
  _sPrimitive::terminateWorkBuffer();
  cPrimitive::terminate();
  // create has no build call for the animation entry; only its destroy is called, once the scene
  // objects are gone.
  if (pModules->animation.destroy != nullptr) pModules->animation.destroy(*this);
}
