// The placeholder root sequence: its debug-text lines are the game time, the pause state, the
// pending error, the frame rate with the last frame's CPU and GPU times, and the credit text;
// the credit handler draws the credit line and the coin prompt.
#include "game/sequence/SeqStartup.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/devtests/DeveloperEntry.h"
#include "game/testmode/SeqTestmode.h"
#include "cabinet/ArcadeManager.h"
#include "game/app/Sequence.h"
#include "game/util/Backup.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "kit2d/velk_trunk.h"

namespace {

cCredit* credit() {
  const cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

}  // namespace

seqStartup::seqStartup() = default;

seqStartup::~seqStartup() {
  endAttract();
  releaseKitDemo();
  releaseTestModel();
}

void seqStartup::releaseTestModel() {
  // The model draws from the storage's database: it goes first.
  pModel.reset();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
  bFailed = false;
}

void seqStartup::requestTestModel() {
  if (pModel != nullptr || pStorage != nullptr || bFailed) return;
  cResourceList list;
  list.addFile(kTestModelPath, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage = std::make_unique<cResourceStorage>();
  pStorage->initialize(&list);
}

bool seqStartup::finishTestModel() {
  _sSerial::_sSceneDatabase* database = pStorage->getSceneDatabase(kTestModelPath);
  if (database == nullptr) {
    pStorage->destroy();
    pStorage.reset();
    bFailed = true;
    return false;
  }
  // The storage keeps the database; the object draws its own copies of it.
  pModel = std::make_unique<cModelObject>();
  pModel->ulSceneManagerID = static_cast<uint32_t>(kTestModelPass);
  pModel->load(database, nullptr);
  pModel->getOwnWorldMatrix() = m3World;
  return true;
}

bool seqStartup::stepTestModel(bool block, unsigned long ms) {
  if (pModel != nullptr) return true;
  requestTestModel();
  if (pStorage == nullptr) return false;
  if (block) {
    pStorage->load(true);
  } else {
    pStorage->updateLoadingState(ms);
  }
  return pStorage->isCompletedLoad() && finishTestModel();
}

bool seqStartup::updateTestModel(unsigned long ms) { return stepTestModel(false, ms); }

bool seqStartup::loadTestModel() { return stepTestModel(true, kLoadBudgetMs); }

bool seqStartup::queueTestModel() {
  _sSceneManager* pass = _sSceneManager::get(kTestModelPass);
  if (pModel == nullptr || pass == nullptr || !pass->isBeginPacketList()) return false;
  // A metre ahead of the camera, turned to it: the view's rotation undone.
  if (const _sCamera* camera = pass->getAttachedCamera()) {
    const _sSerial::_sMatrix34& v = camera->mtxView;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m3World.m[i][j] = v.m[j][i];
    const _sSerial::_sVector3d ahead = {-v.m[2][0], -v.m[2][1], -v.m[2][2]};
    m3World.m[0][3] = camera->vPosition.x + ahead.x;
    m3World.m[1][3] = camera->vPosition.y + ahead.y;
    m3World.m[2][3] = camera->vPosition.z + ahead.z;
  }
  pModel->getOwnWorldMatrix() = m3World;
  pModel->draw();
  return true;
}

void seqStartup::onCreate(void*) {
  const cApplication* app = cApplication::pInst;
  if (app != nullptr && app->bTestFlag) {
    bTestMode = true;
    if (cSequenceManager* sequences = cSequenceManager::_pInstance) sequences->regist(new seqTestmode, slHandle, false);
    return;
  }
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_START;
  // The start-up chain ends here for now. In a developer run the developer menu (or the tool
  // the entry names) takes the place of the first attract loop, which follows when it ends.
  if (startDeveloperPhase()) return;
  startAfterChain();
}

void seqStartup::startAfterChain() {
  requestTestModel();
  requestKitDemo();
  startAttract();
}

bool seqStartup::startDeveloperPhase() {
  cSequenceManager* sequences = cSequenceManager::_pInstance;
  if (sequences == nullptr) return false;
  cSequence* developer = developer_entry::makeSequence();
  if (developer == nullptr) return false;
  developer->slPriority = kDeveloperPriority;
  slDeveloperChild = sequences->regist(developer, slHandle, false);
  if (slDeveloperChild < 0) return false;
  setPhase(kPHASE_DEVELOPER);
  return true;
}

void seqStartup::startAttract() {
  if (cVostPackManager::g_pVostPackManager == nullptr || cVostManager::g_pVostManager == nullptr) return;
  cVostPackManager::resetCurrent();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ADV);
  if (cVostAdvPack* pack = cVostPackManager::getAdvPack()) {
    pack->initialize();
    pack->startTorvLogo(0);
  }
  pVersion = std::make_unique<cVostAdvVersion>(kVersionText);
}

void seqStartup::endAttract() {
  pVersion.reset();
  if (cVostPackManager::getAdvPack() != nullptr) cVostPackManager::resetCurrent();
}

void seqStartup::childTerminationHandler(long child, long) {
  if (slPhase == kPHASE_DEVELOPER || slNextPhase == kPHASE_DEVELOPER) {
    if (child != slDeveloperChild) return;
    slDeveloperChild = kNoHandle;
    setPhase(kPHASE_AFTER_CHAIN);
    startAfterChain();
    return;
  }
  if (!bTestMode) return;
  slResult = 1;
  kill();
}

void seqStartup::onExit(void*) {
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_NONE;
  endAttract();
  releaseKitDemo();
  releaseTestModel();
  if (bEnteringTestMode) {
    const int32_t w = static_cast<int32_t>(_sSystem::ulWindowSizeX / 16);
    const int32_t h = static_cast<int32_t>(_sSystem::ulWindowSizeY / 32);
    _sFix::put(w - 8, h, "Entering Testmode");
    _sFix::put(w - 7, h + 2, "Please Wait...");
  }
}

// In the update pass, which runs while the game is paused too: the exit then follows at the
// next tick.
void seqStartup::onUpdate(void*) {
  if (bTestMode) return;
  // The test switch held for more than 60 ms hands the cabinet over to its own test mode.
  const cUi* ui = cUi::pInstance;
  const uint32_t now = cTimer::_pInstance != nullptr ? static_cast<uint32_t>(cTimer::getGameTime()) : 0;
  if (ui == nullptr || (ui->ulSts & cUi::kBTN_TEST) == 0) {
    bTestSwitchDown = false;
  } else if (!bTestSwitchDown) {
    bTestSwitchDown = true;
    ulTestSwitchDownAt = now;
  } else if (!bEnteringTestMode && now - ulTestSwitchDownAt > kTestSwitchHoldMs) {
    bEnteringTestMode = true;
    if (cSystem* system = cSystem::_pInstance) system->Backup.update();
    arcade::_sArcadeManager::prepareJumpToTestMode();
    kill();
    return;
  }
  if (!bFadeStarted && cVostManager::g_pVostManager != nullptr) {
    cVostManager::g_pVostManager->FadeIn(kOpeningFadeFrames);
    bFadeStarted = true;
  }
  // The developer phase's child owns the keys and the overlay.
  if (isInDeveloperPhase()) return;
  updateTestModel();
  if (pVersion != nullptr) pVersion->calc(1);
  if (updateKitDemo()) execKitDemo();
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) kill();
}

void seqStartup::onDraw(void*) {
  if (bTestMode || isInDeveloperPhase()) return;
  queueTestModel();
  drawKitDemo();
  const cApplication* app = cApplication::pInst;
  const int32_t time = cTimer::_pInstance != nullptr ? cTimer::getGameTime() : 0;
  _sFix::put(0, 0, _sFix::kFIX_COLOR_WHITE, "game time %d.%03d s", time / 1000, time % 1000);
  _sFix::put(0, 1, _sFix::kFIX_COLOR_WHITE, "%s", app != nullptr && app->bPause ? "paused" : "running");
  _sFix::put(0, 2, app != nullptr && app->slErrorCode != 0 ? _sFix::kFIX_COLOR_RED : _sFix::kFIX_COLOR_WHITE,
             "error %d", app != nullptr ? app->slErrorCode : 0);
  _sFix::put(0, 3, _sFix::kFIX_COLOR_GREY, "FPS %.1f CPU %u GPU %u", static_cast<double>(_sSystem::getFPS()),
             _sSystem::ulPrevCPUTime, _sSystem::ulPrevGPUTime);
  if (pKitTrunk != nullptr) _sFix::put(0, 5, _sFix::kFIX_COLOR_GREY, "kit notices: %u", ulKitNotices);
  cCredit* c = credit();
  if (c == nullptr) return;
  _sFix::putPlain(0, 4, _sFix::kFIX_COLOR_WHITE, c->getCreditString(0));
  c->displayCreditInfo(static_cast<uint32_t>(time), true);
}
