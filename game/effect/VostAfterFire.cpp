#include "game/effect/VostAfterFire.h"

#include <cmath>
#include <cstring>

#include "game/screens2d/VostData.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "kit2d/velk_data_format.h"

namespace {

// A branch record's sort group below this is raised by it.
constexpr int32_t kSortGroupRaise = 0x2000;
constexpr uint32_t kBranchSortGroupAt = 56;
constexpr uint32_t kTrunkEndTimeAt = 24;

uint32_t bitsOf(float f) {
  uint32_t u;
  static_assert(sizeof u == sizeof f);
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

cVostAfterFire::cVostAfterFire() : cVostEffect(VOST_PATH(kFolder, kName)) {}

// The flame owns its trunk and its entry in the layer's database: the emitters delete their
// after-fires without a separate release.
cVostAfterFire::~cVostAfterFire() {
  destroy();
  pWorldMatrix = nullptr;
}

void cVostAfterFire::initialize() {
  cVostEffect::initialize(0L);
  StartBranch(1);
  fLife = kAutoReleaseLevel;
  bTimed = true;
  bFinished = false;
  if (pData == nullptr) return;
  if (VelkDataInst* inst = pData->getDataInst()) patchTrunkData(inst->_pHeader);
}

void cVostAfterFire::emit() {
  bUpdating = true;
  bVisible = true;
  if (isBegun()) Restart();
}

_sSerial::_sMatrix34 cVostAfterFire::placementOf(const _sSerial::_sMatrix34& m) {
  const float c = std::cos(3.1415927f);
  const float s = std::sin(3.1415927f);
  _sSerial::_sMatrix34 out = m;
  for (int r = 0; r < 3; ++r) {
    const float x = m.m[r][0];
    const float z = m.m[r][2];
    out.m[r][0] = (c * x - s * z) * kScale;
    out.m[r][1] = m.m[r][1] * kScale;
    out.m[r][2] = (s * x + c * z) * kScale;
  }
  return out;
}

void cVostAfterFire::onUpdate(float dt) {
  bFinished = false;
  if (!bUpdating || pWorldMatrix == nullptr) return;
  setMatrix(placementOf(*pWorldMatrix));
  ExecuteSwap();
  // The trunk step; its time before the step plus the step tells the burst's end. The base
  // update is not used: the auto-release level is not counted down.
  const float t = dt * fSpeed;
  _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
  if (pTrunk != nullptr) {
    const float before = pTrunk->_trunkTime;
    pTrunk->ServerExec(t);
    if (before + t >= kBurstEnd) bFinished = true;
  }
  tick(dt);
}

void cVostAfterFire::onDraw() {
  if (bUpdating) cVostEffect::onDraw();
  if (bFinished) {
    bUpdating = false;
    bFinished = false;
  }
}

uint32_t cVostAfterFire::patchTrunkData(const _velqHeader& image) {
  uint32_t changed = 0;
  const uint32_t trunks = VelkGetTrunkNum(&image);
  for (uint32_t n = 0; n < trunks; ++n) {
    const _velqTrunkControl trunk = VelkGetTrunkData(&image, n);
    if (!trunk) continue;
    if (trunk.endTime() != -1.0f) {
      QetStoreU32(trunk.bytes() + kTrunkEndTimeAt, bitsOf(-1.0f));
      ++changed;
    }
    for (uint32_t b = 0; b < trunk.branchNum(); ++b) {
      const _velqBranchControl branch = trunk.branch(b);
      if (!branch) continue;
      const int32_t group = branch.sortGroup();
      if (group > kSortGroupRaise - 1) continue;
      QetStoreU32(branch.bytes() + kBranchSortGroupAt, static_cast<uint32_t>(group + kSortGroupRaise));
      ++changed;
    }
  }
  return changed;
}
