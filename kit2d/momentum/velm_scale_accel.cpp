// Module 42: 1 + 0.5 x counter^2 x the block vector.
#include "kit2d/momentum/velm_scale_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Scales a leaf by a factor that changes with the square of the counter. ExecCallingNow works it
// out anew from the block and counter, so nothing is summed over frames. Exec applies the result.
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velkMomBase* _velmScaleAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleAccel(t, b, l);
}

_velmScaleAccel::_velmScaleAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleAccel::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmScaleAccel::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  const KfVector d = VelmScaled(VelmBlockVector(_pMomParam, 0), 0.5f * (c * c));
  // The 1 keeps the leaf's size at counter 0; counter 4 and component 0.25 give 1 + 0.5 x 16 x
  // 0.25 = 3.
  _vScale = KfVector{1.0f + d.x, 1.0f + d.y, 1.0f + d.z, 0.0f};
}

void _velmScaleAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleAccel::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
