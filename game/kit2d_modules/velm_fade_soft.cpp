// The soft fade module.
#include "game/kit2d_modules/velm_fade_soft.h"

#include <cmath>

#include "game/kit2d_modules/VelmMatrixMath.h"

namespace {

// Fades a leaf by moving fProgress, counted in step units, up towards the in duration or down to
// 0, and easing it into an alpha. ExecCalling1st takes over the leaf's colour and loads the block,
// ExecCallingNow counts the delay down, moves the progress and transforms the matrix, and Exec
// writes the colour to the leaf. FadeReset serves both the start and a restart on a change of
// direction; it reads fOutDuration, so the durations have to be set before it.
_sSerial::_sVector3d triple(const cVostBlock& b, uint32_t at, float factor = 1.0f) {
  return _sSerial::_sVector3d{b.f32(at) * factor, b.f32(at + 4) * factor, b.f32(at + 8) * factor};
}

_sSerial::_sVector3d between(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b, float t) {
  return _sSerial::_sVector3d{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A duration near zero becomes 1, because FadeTransit divides by it.
float durationOf(float d) { return std::fabs(d) < kVelmEpsilon ? 1.0f : d; }

}  // namespace

_velmFadeSoft::_velmFadeSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

// At progress 5 of 10 the linear curve gives 0.5, curve 1 gives 0.25 and curve 2 gives 1 - 0.5 x
// 0.5 = 0.75.
float _velmFadeSoft::FadeTransit(float progress, float duration) const {
  switch (block().s32(20)) {
    case 1: {
      const float t = progress / duration;
      return t * t;
    }
    case 2: {
      const float r = (duration - progress) / duration;
      return 1.0f - r * r;
    }
    default:
      return progress / duration;
  }
}

void _velmFadeSoft::FadeReset() {
  const cVostBlock b = block();
  fInDelay = b.f32(12);
  fOutDelay = b.f32(16);
  vInScale0 = triple(b, 28);
  vInScale1 = triple(b, 40);
  vInAngle0 = triple(b, 52, kVelmDegreeToRadian);
  vInAngle1 = triple(b, 64, kVelmDegreeToRadian);
  vOutScale1 = triple(b, 80);
  vOutScale0 = triple(b, 92);
  vOutAngle1 = triple(b, 104, kVelmDegreeToRadian);
  vOutAngle0 = triple(b, 116, kVelmDegreeToRadian);
  if (b.u32(0) != 0) {
    fProgress = fOutDuration;
  } else {
    fProgress = 0.0f;
    // Keeps the leaf at alpha 0 while the in delay is still running.
    color.a = 0.0f;
  }
}

void _velmFadeSoft::ExecCalling1st(QetMatrix*, float) {
  setStarted();
  if (isInert()) return;
  if (_pLeafStatus != nullptr) color = _pLeafStatus->color;
  const cVostBlock b = block();
  fInDelay = b.f32(12);
  fOutDelay = b.f32(16);
  fInDuration = durationOf(b.f32(4));
  fOutDuration = durationOf(b.f32(8));
  ulPrevDirection = b.u32(0);
  FadeReset();
}

void _velmFadeSoft::ExecCallingNow(QetMatrix* m, float step) {
  if (isInert()) return;
  const cVostBlock b = block();
  const uint32_t direction = b.u32(0);
  // Without the restart flag the delays are not loaded again, so a delay that has run out stays at
  // 0 when the fade turns back.
  if (direction != ulPrevDirection && b.u32(128) != 0) FadeReset();
  _sSerial::_sVector3d scale{1.0f, 1.0f, 1.0f};
  _sSerial::_sVector3d angle{0.0f, 0.0f, 0.0f};
  if (direction == 0) {
    fInDelay -= step;
    // The frame that ends the delay also advances by its whole step: with delay 2 and step 1, the
    // second frame already has progress 1.
    if (!(fInDelay > 0.0f)) {
      fInDelay = 0.0f;
      fProgress = std::fmin(fProgress + step, fInDuration);
      const float e = FadeTransit(fProgress, fInDuration);
      color.a = e;
      if (b.u32(24) != 0) {
        scale = between(vInScale0, vInScale1, e);
        angle = between(vInAngle0, vInAngle1, e);
      }
    }
  } else {
    fOutDelay -= step;
    if (!(fOutDelay > 0.0f)) {
      fOutDelay = 0.0f;
      fProgress = std::fmax(fProgress - step, 0.0f);
      const float e = FadeTransit(fProgress, fOutDuration);
      color.a = e;
      if (b.u32(76) != 0) {
        // The out triples run from alpha 1 to alpha 0, so the weight is the reverse of the alpha:
        // e = 0.25 goes three quarters of the way to the alpha 0 values.
        const float w = 1.0f - e;
        scale = between(vOutScale1, vOutScale0, w);
        angle = between(vOutAngle1, vOutAngle0, w);
      }
    }
  }
  if (m != nullptr) {
    velmPostScale(m, scale.x, scale.y, scale.z);
    velmPostRotateY(m, angle.y);
    velmPostRotateX(m, angle.x);
    velmPostRotateZ(m, angle.z);
  }
  ulPrevDirection = direction;
}

void _velmFadeSoft::Exec(QetMatrix*, float) {
  if (!isApplying() || _pLeafStatus == nullptr) return;
  _pLeafStatus->color = color;
}
