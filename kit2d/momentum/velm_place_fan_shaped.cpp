// Module 60: the fan.
#include "kit2d/momentum/velm_place_fan_shaped.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Fixes one angle per leaf when the window opens, then pushes the leaf out from the centre at that
// angle on every frame of the window. ExecCalling1st stores the angle in _fanAngle and
// ExecCallingNow reads it, so the first has to run before the second.
_velkMomBase* _velmPlaceFanShaped::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmPlaceFanShaped(t, b, l);
}

_velmPlaceFanShaped::_velmPlaceFanShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmPlaceFanShaped::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || _pLeafStatus == nullptr) return;
  const uint32_t n = _pLeafStatus->madeCount;
  const uint32_t i = _pLeafStatus->madeIndex;
  // A lone leaf keeps the angle it already has, 0 from construction, and the start angle is not
  // applied to it.
  if (n <= 1) return;
  const int32_t start = _pMomParam.wordS32(4);
  const int32_t end = _pMomParam.wordS32(8);
  int32_t span;
  int32_t d;
  if (start == end) {
    // Dividing a full turn by n keeps the last leaf off the first: with n = 4 and start 0, leaf 1
    // gets 16384 and leaf 3 gets 49152.
    span = 65536;
    d = static_cast<int32_t>(n);
  } else {
    // The unsigned subtraction wraps where a signed one could overflow. An end below the start
    // gives a negative span, so the angles run backwards.
    span = static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(start));
    d = static_cast<int32_t>(n - 1);
  }
  // The product is a 32-bit word on the cabinet: it wraps for large emissions.
  const auto product =
      static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(span) * static_cast<int64_t>(i)));
  // At span 65536 the product first wraps at i = 32768, where it turns negative before the
  // division.
  _fanAngle = VelmAngleAdd(start, product / d);
}

void _velmPlaceFanShaped::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmBadData(*this) || m == nullptr) return;
  const float r = step * _pMomParam.wordF32(12);
  const int32_t axis = _pMomParam.wordS32(0);
  if (_pMomParam.word(16) != 0) {
    switch (axis) {
      case 0:
        QetMatrixRotateX(m, _fanAngle);
        QetMatrixTranslateZ(m, r);
        break;
      case 1:
        QetMatrixRotateY(m, _fanAngle);
        QetMatrixTranslateZ(m, r);
        break;
      case 2:
        QetMatrixRotateZ(m, _fanAngle);
        QetMatrixTranslateX(m, r);
        break;
      default:
        break;
    }
    return;
  }
  const float sn = VelmAngleSin(_fanAngle) * r;
  const float cs = VelmAngleCos(_fanAngle) * r;
  switch (axis) {
    case 0:
      QetMatrixTranslateXYZ(m, 0.0f, sn, cs);
      break;
    case 1:
      QetMatrixTranslateXYZ(m, sn, 0.0f, cs);
      break;
    case 2:
      QetMatrixTranslateXYZ(m, cs, sn, 0.0f);
      break;
    default:
      break;
  }
}
