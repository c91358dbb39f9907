// Module 61: the line.
#include "kit2d/momentum/velm_place_line_shaped.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Fixes the leaf's point on a segment when the window opens and keeps it in _vOffset, which
// ExecCallingNow applies to the matrix on every frame of the window.
_velkMomBase* _velmPlaceLineShaped::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmPlaceLineShaped(t, b, l);
}

_velmPlaceLineShaped::_velmPlaceLineShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmPlaceLineShaped::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || _pLeafStatus == nullptr) return;
  const uint32_t n = _pLeafStatus->madeCount;
  // This also keeps the division by n - 1 below away from zero.
  if (n <= 1) {
    _vOffset = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  // Both ends are used: with n = 5, leaf 0 gets 0, leaf 1 gets 0.25 and leaf 4 gets 1.
  const float f = static_cast<float>(_pLeafStatus->madeIndex) / static_cast<float>(n - 1);
  _vOffset = VelmBlend(VelmBlockVector(_pMomParam, 0), VelmBlockVector(_pMomParam, 12), f);
}

void _velmPlaceLineShaped::ExecCallingNow(QetMatrix* m, float) {
  if (!VelmBadData(*this) && m != nullptr) QetMatrixTranslate(m, &_vOffset);
}
