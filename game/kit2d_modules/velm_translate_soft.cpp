// The soft translate module.
#include "game/kit2d_modules/velm_translate_soft.h"

#include <algorithm>
#include <cmath>

// Eases the leaf toward a goal and overwrites the matrix's translation with the result.
// ExecCalling1st takes the starting point from the matrix; ExecCallingNow then gets its progress
// from Trangit and blends from vStart.
_velmTranslateSoft::_velmTranslateSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

float _velmTranslateSoft::Trangit(long kind, float elapsed, float duration, float power) {
  if (std::fabs(duration) < kVelmEpsilon) return 1.0f;
  const float t = elapsed / duration;
  switch (static_cast<int32_t>(kind)) {
    case 0:
      return std::clamp(t, 0.0f, 1.0f);
    case 1:
      // The max matters once elapsed passes duration, since pow of a negative base with a
      // fractional power is NaN. Halfway with power 2 this gives 1 - 0.25 = 0.75.
      return std::clamp(1.0f - std::pow(std::max(0.0f, (duration - elapsed) / duration), power), 0.0f, 1.0f);
    case 2:
      return std::clamp(std::pow(t, power), 0.0f, 1.0f);
    default:
      return t;
  }
}

_sSerial::_sVector3d _velmTranslateSoft::InterpolateVector(const _sSerial::_sVector3d* to,
                                                           const _sSerial::_sVector3d* from, float t) {
  return _sSerial::_sVector3d{from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t,
                              from->z + (to->z - from->z) * t};
}

void _velmTranslateSoft::ExecCalling1st(QetMatrix* m, float) {
  setStarted();
  if (m == nullptr) return;
  vStart = _sSerial::_sVector3d{m->m[3], m->m[7], m->m[11]};
  vShown = vStart;
}

void _velmTranslateSoft::ExecCallingNow(QetMatrix* m, float step) {
  if (isInert() || m == nullptr) return;
  const cVostBlock b = block();
  const int32_t goal = b.s32(12);
  // Only the clock restarts; vStart stays at the last arrival. slGoal begins at -1, so the first
  // valid goal counts as a change too.
  if (goal != slGoal) fElapsed = 0.0f;
  slGoal = goal;
  const cVostBlock values = goal < 0 ? cVostBlock() : b.item(16, static_cast<uint32_t>(goal), 12);
  if (!values) {
    // No such goal: the leaf stays where the module put it last.
    m->m[3] = vShown.x;
    m->m[7] = vShown.y;
    m->m[11] = vShown.z;
    return;
  }
  const float x = values.f32(0);
  const float y = values.f32(4);
  const float z = values.f32(8);
  // The full matrix maps the goal out of the leaf's frame: under a plain translation of 10 along
  // X, goal (5, 0, 0) lands at x = 15.
  const _sSerial::_sVector3d target{m->m[0] * x + m->m[1] * y + m->m[2] * z + m->m[3],
                                    m->m[4] * x + m->m[5] * y + m->m[6] * z + m->m[7],
                                    m->m[8] * x + m->m[9] * y + m->m[10] * z + m->m[11]};
  const float e = Trangit(b.s32(0), fElapsed, b.f32(8), b.f32(4));
  // Copied before vStart may become the target, because an unclamped curve can pass 1: from 0 to
  // 10 with e = 1.2 must show 12, not 10.
  const _sSerial::_sVector3d from = vStart;
  if (e >= 1.0f) vStart = target;
  vShown = InterpolateVector(&target, &from, e);
  m->m[3] = vShown.x;
  m->m[7] = vShown.y;
  m->m[11] = vShown.z;
  fElapsed += step;
}
