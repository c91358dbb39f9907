// The soft transform module: one eased move between two authored goals.
#include <cmath>

#include "game/kit2d_modules/VelmMatrixMath.h"
#include "game/kit2d_modules/velm_translate_soft.h"

// Blends translation, rotation and scale separately between two goals, then multiplies the
// composed matrix into the leaf's. The constructor loads both goals, and setTarget can redirect
// the move later. ExecCallingNow has to update current before composeLocal, which reads it.
_velmTranslateSoft2::_velmTranslateSoft2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  if (isInert()) return;
  const cVostBlock b = block();
  Transform from;
  if (goalValues(b.s32(16), &from)) start = current = from;
  slTarget = b.s32(20);
  // If the list does not hold this goal, target keeps its defaults: no translation, no rotation
  // and scale 1.
  goalValues(slTarget, &target);
}

bool _velmTranslateSoft2::goalValues(int32_t i, Transform* out) const {
  // Rejected before the unsigned cast below, which would turn -1 into 4294967295.
  if (i < 0) return false;
  const cVostBlock v = block().item(24, static_cast<uint32_t>(i), 36);
  if (!v) return false;
  out->t = _sSerial::_sVector3d{v.f32(0), v.f32(4), v.f32(8)};
  out->r = _sSerial::_sVector3d{v.f32(12), v.f32(16), v.f32(20)};
  out->s = _sSerial::_sVector3d{v.f32(24), v.f32(28), v.f32(32)};
  return true;
}

void _velmTranslateSoft2::InterpolateVector(_sSerial::_sVector3d* out, const _sSerial::_sVector3d* from,
                                            const _sSerial::_sVector3d* to, float t) {
  *out = _sSerial::_sVector3d{from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t,
                              from->z + (to->z - from->z) * t};
}

void _velmTranslateSoft2::setTarget(long goal) {
  Transform values;
  if (!goalValues(static_cast<int32_t>(goal), &values)) return;
  slTarget = static_cast<int32_t>(goal);
  fElapsed = 0.0f;
  // Starting from the transform composed last keeps the leaf from jumping when a move is
  // redirected midway.
  start = current;
  target = values;
}

void _velmTranslateSoft2::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmTranslateSoft2::composeLocal(QetMatrix* out) const {
  QetMatrixInit(out);
  const auto translate = [&] { velmPostTranslate(out, current.t.x, current.t.y, current.t.z); };
  const auto rotate = [&] {
    velmPostRotateZ(out, current.r.z * kVelmDegreeToRadian);
    velmPostRotateY(out, current.r.y * kVelmDegreeToRadian);
    velmPostRotateX(out, current.r.x * kVelmDegreeToRadian);
  };
  const auto scale = [&] { velmPostScale(out, current.s.x, current.s.y, current.s.z); };
  // The calls do not commute. With post-multiplication, a scale of 2 followed by a translation of
  // 3 moves the origin by 6, while the reverse order moves it by 3.
  switch (block().s32(4)) {
    case 0: translate(); rotate(); scale(); break;
    case 1: translate(); scale(); rotate(); break;
    case 2: rotate(); translate(); scale(); break;
    case 3: rotate(); scale(); translate(); break;
    case 4: scale(); translate(); rotate(); break;
    case 5: scale(); rotate(); translate(); break;
    default: break;
  }
}

void _velmTranslateSoft2::ExecCallingNow(QetMatrix* m, float step) {
  if (isInert() || m == nullptr) return;
  const cVostBlock b = block();
  // The clock advances before the easing, so the first frame already shows progress: a linear move
  // of duration 10 with step 1 begins at 0.1. Once a clamped curve reaches 1, the leaf stays on
  // the target.
  fElapsed += step;
  const float e = Trangit(b.s32(0), fElapsed, b.f32(12), b.f32(8));
  InterpolateVector(&current.t, &start.t, &target.t, e);
  InterpolateVector(&current.r, &start.r, &target.r, e);
  InterpolateVector(&current.s, &start.s, &target.s, e);
  QetMatrix local;
  composeLocal(&local);
  QetMatrixMul(m, &local);
}
