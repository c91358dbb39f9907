// Module 6: a sine between two extremes per axis.
#include "kit2d/momentum/velm_translate_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Swings a leaf along a sine with fixed, authored parameters. ExecCalling1st derives speed, centre
// and amplitude from the block, ExecCallingNow evaluates the sine into _vValue, and Exec and Draw
// pass that value to the shared translate helpers with the block's type.
constexpr uint32_t kPhaseAt = 28;
constexpr uint32_t kCounterAt = 32;
constexpr uint32_t kTypeAt = 36;

}  // namespace

_velmTranslateSin::_velmTranslateSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  VelmMarkDrawType(*this, _pMomParam.wordS32(kTypeAt), kVelmFlagBit0);
}

_velkMomBase* _velmTranslateSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateSin(t, b, l);
}

void _velmTranslateSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const VelmSinShape shape = VelmBlockSinShape(_pMomParam);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vAmplitude = shape.amplitude;
  VelmSetActive(*this);
}

void _velmTranslateSin::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  // The value is computed afresh from the counter, not accumulated. With a period of 60 the speed
  // is 6, so counter 15 and phase 0 give 90 degrees: s is 1 and each axis sits at centre plus
  // amplitude.
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _pMomParam.wordF32(kPhaseAt));
  _vValue =
      KfVector{_vCentre.x + s * _vAmplitude.x, _vCentre.y + s * _vAmplitude.y, _vCentre.z + s * _vAmplitude.z, 0.0f};
}

void _velmTranslateSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateSin::Exec(QetMatrix* m, float) { VelmTranslateExec(*this, m, _vValue, kTypeAt, kVelmFlagBit0); }

void _velmTranslateSin::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, kTypeAt); }
