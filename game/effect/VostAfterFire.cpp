#include "game/effect/VostAfterFire.h"

#include <cmath>
#include <cstring>

#include "kit2d/math/qet_chunk_adr.h"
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

cVostAfterFire::~cVostAfterFire() { pWorldMatrix = nullptr; }

void cVostAfterFire::initialize() {
  // Branch 0 started, branch 1 shown.
  bTrunkBegun = false;
  fTrunkTime = 0.0f;
  bBranchShown = true;
  fAutoReleaseLevel = kAutoReleaseLevel;
  bAutoRelease = true;
  bFinished = false;
}

void cVostAfterFire::emit() {
  bLive = true;
  bVisible = true;
  if (bTrunkBegun) {
    fTrunkTime = 0.0f;
    ++ulRestarts;
  }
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
  if (!bLive || pWorldMatrix == nullptr) return;
  mtxPlacement = placementOf(*pWorldMatrix);
  // The trunk step; its time before the step plus the step tells the burst's end.
  const float t = dt * fSpeed;
  const float before = fTrunkTime;
  fTrunkTime += t;
  bTrunkBegun = true;
  if (before + t >= kBurstEnd) bFinished = true;
  fTicked += dt;
}

void cVostAfterFire::onDraw() {
  if (bLive) ++ulDraws;
  if (bFinished) {
    bLive = false;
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
