// The brightness modules with a fixed, a random and a sine value.
#include "game/kit2d_modules/velm_material_value.h"

#include <cmath>

// Turns one brightness value per module into a grey colour and applies it to the leaf. The start
// and per-frame functions of the four modules only fill the shared color member, from the block, a
// random draw or a sine wave. The base's Exec then hands that colour on with the target and blend
// mode, as long as isApplying holds. Each start function ends with setStarted, even where it drew
// nothing. The targetAt offset differs by module (4, 12, 20 or 40) and must match its block
// layout, because the blend mode is read 4 bytes after it.
_velmMaterialValueBase::_velmMaterialValueBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                               _velkLeafStatus* leaf, uint32_t layoutBytes, Filing filing,
                                               uint32_t targetAt)
    : _velmMotionModule(trunk, branch, leaf, layoutBytes, filing), _targetAt(targetAt) {}

void _velmMaterialValueBase::Exec(QetMatrix*, float) {
  if (!isApplying()) return;
  const cVostBlock b = block();
  velmApplyMaterialColour(this, b.s32(_targetAt), b.s32(_targetAt + 4), color);
}

// The sine runs from -1 to 1, so adding 1 and scaling by half covers bottom to bottom + 2 x half.
// With speed 6, phase 0, bottom 0.5 and half 0.5, t = 15 gives 90 degrees and about 1.5, and t =
// 45 gives about 0.5.
float velmMaterialSine(float t, float speed, float phase, float bottom, float half) {
  const int32_t a = QetTruncToInt32((t * speed + phase) * kQetDegreeToAngle);
  const float s = std::sin(static_cast<float>(a) * kQetAngleToRadian);
  return bottom + (s + 1.0f) * half;
}

// ---- 2007 ----

_velmMaterialValueNormal::_velmMaterialValueNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                   _velkLeafStatus* leaf)
    : _velmMaterialValueBase(trunk, branch, leaf, kLayoutBytes, Filing::kFiled, 4) {}

void _velmMaterialValueNormal::ExecCalling1st(QetMatrix*, float) {
  setValue(block().f32(0));
  setStarted();
}

// Both writes are needed: Exec reads only the module colour, while the next start reloads it from
// the block.
void _velmMaterialValueNormal::setBrightness(float v) {
  block().setF32(0, v);
  setValue(v);
}

// ---- 2008 ----

_velmMaterialValueRandomNormal::_velmMaterialValueRandomNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                               _velkLeafStatus* leaf)
    : _velmMaterialValueBase(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled, 12) {}

float _velmMaterialValueRandomNormal::_GetValueRandom(float minimum, float maximum, unsigned long seed) const {
  return velmMaterialDraw(this, block().s32(8), minimum, maximum, static_cast<uint32_t>(seed));
}

void _velmMaterialValueRandomNormal::_SetRandomParam() {
  const cVostBlock b = block();
  setValue(_GetValueRandom(b.f32(0), b.f32(4), 0));
}

void _velmMaterialValueRandomNormal::ExecCalling1st(QetMatrix*, float) {
  // Kind 3 is left to ExecCallingNow; until its first draw the colour stays as it was, white after
  // construction.
  if (!isInert() && block().s32(8) != 3) _SetRandomParam();
  setStarted();
}

void _velmMaterialValueRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  // A zero step keeps the last value, so kind 3 redraws only on frames that advance.
  if (isInert() || block().s32(8) != 3 || step == 0.0f) return;
  _SetRandomParam();
}

// ---- 2009 ----

_velmMaterialValueSin::_velmMaterialValueSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                             _velkLeafStatus* leaf)
    : _velmMaterialValueBase(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled, 20) {}

void _velmMaterialValueSin::ExecCalling1st(QetMatrix*, float) {
  const cVostBlock b = block();
  // A period of 60 frames gives 6 degrees per frame.
  fSpeed = 360.0f / b.f32(0);
  // Half the distance from bottom to top: 1.5 and 0.5 give 0.5. A top below the bottom makes it
  // negative, which turns the wave over.
  const float h = (b.f32(4) - b.f32(8)) * 0.5f;
  fHalf[0] = fHalf[1] = fHalf[2] = h;
  setStarted();
}

void _velmMaterialValueSin::ExecCallingNow(QetMatrix*, float) {
  if (isInert()) return;
  const cVostBlock b = block();
  const float t = velmMaterialCounter(this, b.s32(16));
  const float bottom = b.f32(8);
  const float phase = b.f32(12);
  color.r = velmMaterialSine(t, fSpeed, phase, bottom, fHalf[0]);
  color.g = velmMaterialSine(t, fSpeed, phase, bottom, fHalf[1]);
  color.b = velmMaterialSine(t, fSpeed, phase, bottom, fHalf[2]);
  color.a = 1.0f;
}

// ---- 2010 ----

_velmMaterialValueRandomSin::_velmMaterialValueRandomSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                         _velkLeafStatus* leaf)
    : _velmMaterialValueBase(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled, 40) {}

float _velmMaterialValueRandomSin::_GetValueRandom(float minimum, float maximum, unsigned long seed) const {
  return velmMaterialDraw(this, block().s32(32), minimum, maximum, static_cast<uint32_t>(seed));
}

void _velmMaterialValueRandomSin::_SetValueRandomVector() {
  const cVostBlock b = block();
  fSpeed = 360.0f / _GetValueRandom(b.f32(0), b.f32(4), 0);
  // The bottom has to be drawn before the loop below, which measures each half amplitude from it.
  const float bottom = _GetValueRandom(b.f32(16), b.f32(20), 1);
  fBottom[0] = fBottom[1] = fBottom[2] = bottom;
  const float top = _GetValueRandom(b.f32(8), b.f32(12), 5);
  for (int c = 0; c < 3; ++c) fHalf[c] = (top - fBottom[c]) * 0.5f;
  fPhase = _GetValueRandom(b.f32(24), b.f32(28), 9);
}

void _velmMaterialValueRandomSin::_SetResult() {
  const float t = velmMaterialCounter(this, block().s32(36));
  color.r = velmMaterialSine(t, fSpeed, fPhase, fBottom[0], fHalf[0]);
  color.g = velmMaterialSine(t, fSpeed, fPhase, fBottom[1], fHalf[1]);
  color.b = velmMaterialSine(t, fSpeed, fPhase, fBottom[2], fHalf[2]);
  color.a = 1.0f;
}

void _velmMaterialValueRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (!isInert()) {
    _SetValueRandomVector();
    // Fills the colour at once, so that it already holds the new wave before ExecCallingNow first
    // runs.
    _SetResult();
  }
  setStarted();
}

void _velmMaterialValueRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (isInert()) return;
  // bHasRun lets the first frame show the wave drawn at the start; kind 3 draws again from the
  // second call on.
  if (block().s32(32) == 3 && step != 0.0f && bHasRun) _SetValueRandomVector();
  _SetResult();
  bHasRun = true;
}
