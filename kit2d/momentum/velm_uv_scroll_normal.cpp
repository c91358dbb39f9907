// Module 301: a steady scroll.
#include "kit2d/momentum/velm_uv_scroll_normal.h"

#include <new>

#include <cmath>
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/momentum/velm_uv_laws.h"

// Scrolls a texture at constant speed. ExecCallingNow derives _fU and _fV from the block's
// counter, and Exec adds them to the leaf's texture coordinates once ExecCalling1st has made the
// module active.
_velkMomBase* _velmUvScrollNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmUvScrollNormal(t, b, l);
}


namespace {

constexpr uint32_t kLayerAt = 8;
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velmUvScrollNormal::_velmUvScrollNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmUvScrollNormal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmUvScrollNormal::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  // The shift comes from the whole counter, so no rounding error builds up from frame to frame.
  // fmod keeps the sign: counter 5 at speed -0.25 gives -1.25, stored as -0.25.
  _fU = std::fmod(c * _pMomParam.wordF32(0), 1.0f);
  _fV = std::fmod(c * _pMomParam.wordF32(4), 1.0f);
}

void _velmUvScrollNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmUvScrollNormal::Exec(QetMatrix*, float) {
  if (VelmActive(*this) && !VelmBadData(*this)) VelmUvShift(*this, _pMomParam.wordS32(kLayerAt), _fU, _fV);
}
