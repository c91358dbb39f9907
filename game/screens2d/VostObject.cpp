/*
 * Runs one kit trunk for a 2D screen part: starts it on a data instance, advances it, draws it and
 * passes control calls on to it. initialize makes the trunk and destroy deletes it; the defaulted
 * destructor does not, so destroy must come first. Each update applies the queued list swaps and
 * then steps the trunk, while swapMomlist acts at once. Soft-control calls kept elsewhere are
 * keyed by the address of the trunk's status, so they are erased or moved whenever a trunk is
 * replaced or deleted. Most control calls do nothing until initialize has run.
 */
#include "game/screens2d/VostObject.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostSoftCtrlStack.h"
#include "game/util/FileUtil.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"

namespace {

// Widens the 3 x 4 matrix to 4 x 4, row after row, with 0 0 0 1 as the last row: element [1][3]
// lands at index 7.
void toTrunkMatrix(QetMatrix* out, const _sSerial::_sMatrix34& m) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) out->m[r * 4 + c] = m.m[r][c];
  }
  out->m[12] = 0.0f;
  out->m[13] = 0.0f;
  out->m[14] = 0.0f;
  out->m[15] = 1.0f;
}

}  // namespace

cVostObject::cVostObject() = default;

cVostObject::~cVostObject() = default;

bool cVostObject::startTrunk(VelkDataInst* inst, long trunkNo, float frameStep) {
  // A restart (a start without a destroy before it) hands the calls kept for the old trunk to
  // the new one before its modules are made, so they replay there; left under the deleted
  // trunk they would outlive this object and replay through it into a later trunk made at the
  // same address. The old address is only compared.
  const _velkTrunkStatus* previous = pTrunk != nullptr ? &pTrunk->_status : nullptr;
  delete pTrunk;
  pTrunk = new VelkTrunk(frameStep);
  // Set before Start, so an id given to setSceneManager before the object was initialized already
  // holds for the new trunk.
  pTrunk->_sceneManagerId = slSceneManager;
  if (previous != nullptr) {
    if (cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack()) stack->moveTrunk(previous, &pTrunk->_status);
  }
  return pTrunk->Start(inst, static_cast<unsigned long>(trunkNo), nullptr, nullptr, nullptr) != 0;
}

void cVostObject::resetAfterStart(long trunkNo) {
  slTrunkNo = static_cast<int32_t>(trunkNo);
  // A start without a destroy before it puts the object back at the identity.
  if (bStarted) {
    matrix = _sSerial::_sMatrix34::unit;
    if (pTrunk != nullptr) toTrunkMatrix(&pTrunk->_status.matrix, matrix);
  }
  fSpeed = 1.0f;
  ulSwapSecond = 0;
  ulSwapBranch = 0;
  ulSwapFirst = 0;
  swapQueue.clear();
  swapHistory.clear();
}

void cVostObject::initialize(cVostData* data, long trunkNo) {
  pData = data;
  startTrunk(data != nullptr ? data->getDataInst() : nullptr, trunkNo, 1.0f);
  // Must run before bStarted is set: the flag still tells whether an earlier start was left
  // without a destroy.
  resetAfterStart(trunkNo);
  // Set even when the kit refuses the start, so the flag means initialized, not running; drawTrunk
  // looks at the trunk's own started flag.
  bStarted = true;
}

void cVostObject::dropKeptCalls() const {
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  if (stack != nullptr && pTrunk != nullptr) stack->erase(&pTrunk->_status);
}

void cVostObject::destroy() {
  if (!bStarted) return;
  // Has to precede the delete, because the calls are found by the address of the trunk's status.
  dropKeptCalls();
  delete pTrunk;
  pTrunk = nullptr;
  bStarted = false;
}

// Not a pure test: it records the swap and returns whether it changes anything. For one branch and
// first id, second id 3 gives true, 3 again false, then 4 true; another first id has its own
// record.
bool cVostObject::IsSwap(const sMomSwap& swap) {
  for (sSwapHistory& record : swapHistory) {
    if (record.slBranchId != swap.slBranchId) continue;
    for (auto& pair : record.pairs) {
      if (pair.first != swap.ulFirst) continue;
      if (pair.second == swap.ulSecond) return false;
      pair.second = swap.ulSecond;
      return true;
    }
    record.pairs.emplace_back(swap.ulFirst, swap.ulSecond);
    return true;
  }
  swapHistory.push_back(sSwapHistory{swap.slBranchId, {{swap.ulFirst, swap.ulSecond}}});
  return true;
}

void cVostObject::ExecuteSwap() {
  while (!swapQueue.empty()) {
    const sMomSwap swap = swapQueue.front();
    swapQueue.pop_front();
    if (!IsSwap(swap) || pTrunk == nullptr) continue;
    // Erased before the new list is set, so no call kept under the old list is replayed on the new
    // one.
    dropKeptCalls();
    pTrunk->SetCurrentMomlistId(swap.slBranchId, swap.ulFirst, swap.ulSecond);
  }
}

void cVostObject::onUpdate(float step) {
  // Swaps come first, so this step already advances the new list.
  ExecuteSwap();
  if (pTrunk != nullptr) pTrunk->ServerExec(step * fSpeed);
}

bool cVostObject::drawTrunk(long target) {
  // A trunk the kit refused to start (no data instance) draws nothing and needs no post step.
  if (pTrunk == nullptr || (pTrunk->_flags & kVelkFlagStarted) == 0) return false;
  // Targets 0 and 1 are drawn directly. Other ids name a scene manager, which must exist and have
  // its packet list open; otherwise nothing is drawn and the result is false.
  if (target == 0 || target == 1) {
    pTrunk->ServerDraw();
    return true;
  }
  _sSceneManager* manager = _sSceneManager::get(static_cast<unsigned long>(target));
  if (manager == nullptr || !manager->isBeginPacketList()) return false;
  cRenderPass* pass = dynamic_cast<cRenderPass*>(manager);
  if (pass != nullptr) pass->beginEntryVelostraPrimitive();
  pTrunk->ServerDraw();
  if (pass != nullptr) pass->endEntryVelostraPrimitive();
  return true;
}

void cVostObject::onDraw() {
  bDrawn = false;
  bDrawn = drawTrunk(getValidSceneManagerID());
}

void cVostObject::onDrawBackMirror() {
  if (pTrunk == nullptr) return;
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  if (manager == nullptr || !manager->isBeginPacketList()) return;
  cRenderPass* pass = dynamic_cast<cRenderPass*>(manager);
  if (pass != nullptr) pass->beginEntryVelostraPrimitive();
  pTrunk->ServerDraw();
  // The mirror pass runs the post step itself and leaves bDrawn as the main draw set it.
  pTrunk->ServerPostExec();
  if (pass != nullptr) pass->endEntryVelostraPrimitive();
}

void cVostObject::switchResource(long resourceId, const char* path) {
  VelkDataInst* inst = pData != nullptr ? pData->getDataInst() : nullptr;
  if (inst == nullptr || path == nullptr) return;
  _sSerial::_sSceneDatabase* database = cFileUtil::createSceneDatabaseFromFile(path);
  if (database == nullptr) return;
  if (inst->OverwriteResourceInstance(database, resourceId, true, false) == 0) return;  // deleted by the kit
  // A started trunk's leaves keep the textures they resolved when they were made, and the
  // overwrite has let those go: the trunk is made again on the new resources.
  if (bStarted && pTrunk != nullptr) {
    // Erasing first leaves startTrunk nothing to move to the new trunk.
    dropKeptCalls();
    startTrunk(inst, slTrunkNo, 1.0f);
    // The new trunk does not know the position set earlier, so it is copied again from the kept
    // matrix. resetAfterStart is not called here, so speed and swap history stay.
    toTrunkMatrix(&pTrunk->_status.matrix, matrix);
    pTrunk->ServerExec(0.0f);
  }
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  const cRenderer::cUploadBatch batch;
  for (int32_t i = 0; i < database->texture.getSize(); ++i) renderer->cacheTexture(database->texture[i]);
}

void cVostObject::swapMomlist(unsigned long branchId, unsigned long first, unsigned long second, long run) {
  if (pTrunk == nullptr) return;
  // Going through int32_t keeps a negative branch whatever the width of long: 0xFFFFFFFF arrives
  // as -1. The call bypasses swapQueue and swapHistory, so a repeated swap is carried out again.
  pTrunk->SetCurrentMomlistId(static_cast<long>(static_cast<int32_t>(branchId)), first, second);
  ulSwapBranch = static_cast<uint32_t>(branchId);
  ulSwapFirst = static_cast<uint32_t>(first);
  ulSwapSecond = static_cast<uint32_t>(second);
  if (bStarted) dropKeptCalls();
  // A step of zero length runs the trunk on the new list without advancing time.
  if (run > 0) pTrunk->ServerExec(0.0f);
}

void cVostObject::swapMomlist(long packed, long run) {
  const uint32_t word = static_cast<uint32_t>(packed);
  // One byte each: 0x00010203 means branch 1, first 2, second 3. The top byte is ignored, and a
  // branch of 0xFF arrives as 255, not -1.
  swapMomlist((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF, run);
}

void cVostObject::setMatrix(const _sSerial::_sMatrix34& m) {
  if (!bStarted || pTrunk == nullptr) return;
  matrix = m;
  toTrunkMatrix(&pTrunk->_status.matrix, m);
}

void cVostObject::setSceneManager(long id) {
  slSceneManager = static_cast<int32_t>(id);
  if (pTrunk != nullptr) pTrunk->_sceneManagerId = slSceneManager;
}

void cVostObject::Restart() {
  if (bStarted && pTrunk != nullptr) pTrunk->Restart();
}

void cVostObject::setFrame(float frame) {
  if (bStarted && pTrunk != nullptr) pTrunk->setFrame(frame);
}

void cVostObject::StartBranch(unsigned short id) {
  if (bStarted && pTrunk != nullptr) pTrunk->StartBranch(id, 1);
}

void cVostObject::SleepBranch(unsigned short id) {
  if (bStarted && pTrunk != nullptr) pTrunk->SleepBranch(id);
}

bool cVostObject::StopCreation(long n) { return bStarted && pTrunk != nullptr && pTrunk->StopCreation(n) != 0; }

bool cVostObject::ResumeCreation(long n) { return bStarted && pTrunk != nullptr && pTrunk->ResumeCreation(n) != 0; }

// False also before the start and after destroy, so it does not prove that the trunk is running.
bool cVostObject::CheckFinish() const {
  return bStarted && pTrunk != nullptr && (pTrunk->_flags & kVelkFlagEnded) != 0;
}

bool cVostObject::IsEnd() const { return bStarted && pTrunk != nullptr && pTrunk->IsEnd() != 0; }

bool cVostObject::isBegun() const {
  return bStarted && pTrunk != nullptr && (pTrunk->_flags & kVelkFlagBegun) != 0;
}

// Points into the trunk itself: destroy, a restart through initialize and switchResource make it
// invalid, so fetch it again after them.
_velkTrunkStatus* cVostObject::getStatus() const {
  return bStarted && pTrunk != nullptr ? &pTrunk->_status : nullptr;
}

// The trunk's own id wins; if it is 0, the trunk's camera selects one from the table. A camera
// outside the table gives 0, which drawTrunk draws directly.
long cVostObject::getValidSceneManagerID() const {
  if (pTrunk == nullptr) return slSceneManager;
  if (pTrunk->_sceneManagerId != 0) return pTrunk->_sceneManagerId;
  const uint32_t camera = pTrunk->_status.cameraId;
  return camera < XolEnv::kCameraIdCount ? static_cast<long>(XolEnv::_cameraID2SceneManIDTable[camera]) : 0;
}
