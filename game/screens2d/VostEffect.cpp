// cVostEffect's life cycle, the manager's done rule and the handle.
#include "game/screens2d/VostEffect.h"

#include <cstdio>

#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"

namespace {

constexpr float kLifeEpsilon = 1.1920929e-7f;

}  // namespace

cVostEffect::cVostEffect() : cVostEffect(nullptr) {}

cVostEffect::cVostEffect(const char* path) {
  std::snprintf(szPath, sizeof szPath, "%s", path != nullptr ? path : "");
  bVisible = false;
  bUpdating = false;
}

cVostEffect::~cVostEffect() { unregisterHandle(); }

// Does nothing while a handle is held, so an effect is not entered twice.
void cVostEffect::registerHandle() {
  if (slHandle >= 0) return;
  cVostEffectManager* table = cVostEffectManager::get();
  if (table == nullptr) return;
  const int32_t handle = table->addEffect(this);
  if (handle < 0) return;
  if (cVostManager* manager = cVostManager::g_pVostManager) manager->addExecHandle(handle);
}

// The handle leaves the exec list before the table frees it. Resetting it to -1 lets destroy() and
// the destructor both call this.
void cVostEffect::unregisterHandle() {
  if (slHandle < 0) return;
  if (cVostManager* manager = cVostManager::g_pVostManager) manager->eraseHandle(slHandle);
  if (cVostEffectManager* table = cVostEffectManager::get()) table->deleteEffect(slHandle);
  slHandle = -1;
}

void cVostEffect::load() {
  cVostManager* manager = cVostManager::g_pVostManager;
  cVostObject::initialize(manager != nullptr ? manager->getData(this) : nullptr, slEffectTrunkNo);
}

void cVostEffect::initialize(long trunkNo) {
  slEffectTrunkNo = static_cast<int32_t>(trunkNo);
  bFinished = false;
  bVisible = true;
  bUpdating = true;
  load();
  registerHandle();
  bInitialized = true;
  if (pTrunk != nullptr) {
    pTrunk->_sceneManagerId = slSceneManager;
    // The mask state is static and shared by all effects, so it is switched off before this trunk
    // runs, lest it inherit another's mask.
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    // This run with step 0 lets the trunk execute once before the first frame, without advancing
    // time.
    pTrunk->ServerExec(0.0f);
  }
}

void cVostEffect::tick(float) {}

// A negative life is not counted. Otherwise it stops at exactly 0: 0.5 with steps of 0.3 goes to
// 0.2 and then 0.
void cVostEffect::countLife(float step) {
  if (fLife < 0.0f) return;
  fLife -= step;
  if (fLife < 0.0f) fLife = 0.0f;
}

// tick() comes first, so what the screen sets there is in place when the trunk runs. While
// bUpdating is false the life stands still too.
void cVostEffect::onUpdate(float step) {
  if (!bStarted || !bUpdating) return;
  tick(step);
  _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
  cVostObject::onUpdate(step);
  countLife(step);
}

void cVostEffect::onDraw() {
  if (!bStarted || !bVisible || pData == nullptr || !pData->isInitialized()) return;
  cVostObject::onDraw();
}

void cVostEffect::onDrawBackMirror() {
  if (!bStarted || !bVisible || pData == nullptr || !pData->isInitialized()) return;
  cVostObject::onDrawBackMirror();
}

// The trunk is destroyed before the database entry is given back, since erase() may free the data
// it runs on. The bInitialized test keeps a second call from dropping another user's count.
void cVostEffect::destroy() {
  if (!bInitialized) return;
  unregisterHandle();
  cVostObject::destroy();
  cVostManager* manager = cVostManager::g_pVostManager;
  if (manager != nullptr && manager->getDatabase() != nullptr) manager->getDatabase()->erase(pData);
  pData = nullptr;
  bInitialized = false;
}

// The timer counts only when bTimed is set, and only near 0: a life of -1 is not done by it.
bool cVostEffect::isDone() const {
  if (bFinished || CheckFinish()) return true;
  return bTimed && (fLife < 0.0f ? -fLife : fLife) < kLifeEpsilon;
}

// ---- cRawVostEffect ----

cRawVostEffect::cRawVostEffect() : cVostEffect("INVALID_FILE_NAME") {}

cRawVostEffect::~cRawVostEffect() { unregisterHandle(); }

// pData stays null because the instance belongs to the owner, who must keep it alive while the
// trunk runs. On refusal the kept calls and the trunk are dropped and no handle is taken.
bool cRawVostEffect::initialize(VelkDataInst* inst, unsigned long trunkNo, float speed) {
  pData = nullptr;
  pOwnerInst = inst;
  if (!startTrunk(inst, static_cast<long>(trunkNo), speed)) {
    dropKeptCalls();
    delete pTrunk;
    pTrunk = nullptr;
    bStarted = false;
    bInitialized = false;
    return false;
  }
  resetAfterStart(static_cast<long>(trunkNo));
  slEffectTrunkNo = static_cast<int32_t>(trunkNo);
  bFinished = false;
  bVisible = true;
  bUpdating = true;
  registerHandle();
  bStarted = true;
  bInitialized = true;
  return true;
}

bool cRawVostEffect::replaceResource(long resourceId, _sSerial::_sSceneDatabase* database) {
  if (pOwnerInst == nullptr || database == nullptr) return false;
  return pOwnerInst->OverwriteResourceInstance(database, resourceId, false, false) != 0;
}

// The owner's instance is only forgotten, not freed, and no database entry is given back.
void cRawVostEffect::destroy() {
  unregisterHandle();
  cVostObject::destroy();
  bInitialized = false;
  pOwnerInst = nullptr;
}

// The base version refuses to draw without pData, which is null here, so only the marks are
// tested.
void cRawVostEffect::onDraw() {
  if (bStarted && bVisible) cVostObject::onDraw();
}

void cRawVostEffect::onDrawBackMirror() {
  if (bStarted && bVisible) cVostObject::onDrawBackMirror();
}
