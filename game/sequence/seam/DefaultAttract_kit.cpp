// The default attract loop's 2D kit demo: the binding made when none exists, the demo's data loaded
// through a resource storage, its trunk run on the 2D pass.
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/ResourceStorage.h"
#include "game/sequence/seam/DefaultAttract.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"

namespace {

// The deletion list the game gives the kit.
constexpr unsigned long kKitDeleteListSize = 4096;

}  // namespace

uint32_t seqDefaultAttract::ulKitNotices = 0;

void seqDefaultAttract::countKitNotice(unsigned long code, float, long, long) {
  if (code == 3) ++ulKitNotices;
}

ZuvoVelostraSystem* seqDefaultAttract::getKit() const { return ZuvoVelostraSystem::_pInstance; }

void seqDefaultAttract::requestKitDemo() {
  if (bKitRequested || bKitFailed) return;
  _sSceneManager* main = _sSceneManager::get(kKitDefaultManager);
  _sSceneManager* pass2D = _sSceneManager::get(kKitManager);
  if (main == nullptr || pass2D == nullptr) return;
  bKitRequested = true;
  if (ZuvoVelostraSystem::_pInstance == nullptr) {
    pOwnKit = ZuvoVelostraSystem::initialize(1, main, nullptr, kKitDeleteListSize);
    if (pOwnKit == nullptr || pOwnKit->addSceneManager(pass2D, nullptr, false, kKitCameraId) == 0) {
      bKitFailed = true;
      return;
    }
  }
  // The demo's camera takes the 2D pass when its pack is attached.
  p2DCamera = pass2D->getAttachedCamera();
  cResourceList list;
  list.addFile(kKitDemoPath, cResourceList::kTYPE_VELOSTRA);
  pKitStorage = std::make_unique<cResourceStorage>();
  pKitStorage->initialize(&list);
}

bool seqDefaultAttract::startKitDemo() {
  VelkDataInst* inst = pKitStorage->getVelkDataInst(kKitDemoPath);
  auto trunk = std::make_unique<VelkTrunk>(1.0f);
  trunk->_sceneManagerId = static_cast<int32_t>(kKitManager);
  if (inst == nullptr || trunk->Start(inst, 0, nullptr, nullptr, nullptr) == 0) {
    bKitFailed = true;
    return false;
  }
  ulKitNotices = 0;
  trunk->SetMessageCallBack(&seqDefaultAttract::countKitNotice);
  pKitTrunk = std::move(trunk);
  return true;
}

bool seqDefaultAttract::stepKitDemo(bool block, unsigned long ms) {
  if (pKitTrunk != nullptr) return true;
  requestKitDemo();
  if (pKitStorage == nullptr || bKitFailed) return false;
  if (block) {
    pKitStorage->load(true);
  } else {
    pKitStorage->updateLoadingState(ms);
  }
  return pKitStorage->isCompletedLoad() && startKitDemo();
}

bool seqDefaultAttract::updateKitDemo(unsigned long ms) { return stepKitDemo(false, ms); }

bool seqDefaultAttract::loadKitDemo() { return stepKitDemo(true, kLoadBudgetMs); }

bool seqDefaultAttract::execKitDemo() {
  if (pKitTrunk == nullptr) return false;
  pKitTrunk->ServerExec(1.0f);
  return true;
}

bool seqDefaultAttract::drawKitDemo() {
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::_pInstance;
  if (pKitTrunk == nullptr || kit == nullptr) return false;
  kit->preTrunkDraw();
  pKitTrunk->ServerDraw();
  kit->postTrunkDraw();
  pKitTrunk->ServerPostExec();
  return true;
}

void seqDefaultAttract::releaseKitDemo() {
  // The trunk runs on the instance, the instance's camera on the 2D pass: in that order.
  pKitTrunk.reset();
  if (pKitStorage != nullptr) pKitStorage->destroy();
  pKitStorage.reset();
  if (_sSceneManager* pass2D = _sSceneManager::get(kKitManager); pass2D != nullptr && bKitRequested) {
    pass2D->attachCamera(p2DCamera);
  }
  p2DCamera = nullptr;
  if (pOwnKit != nullptr) {
    delete pOwnKit;
    if (ZuvoVelostraSystem::_pInstance == pOwnKit) ZuvoVelostraSystem::_pInstance = nullptr;
    pOwnKit = nullptr;
  }
  bKitRequested = false;
  bKitFailed = false;
}
