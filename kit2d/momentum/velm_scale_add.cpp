// Module 41: 1 + counter x the block vector.
#include "kit2d/momentum/velm_scale_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Scales a leaf by a factor that changes linearly with the counter. The window start just
// activates the module. ExecCallingNow rebuilds _vScale from the block and counter, and Exec
// applies it.
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velkMomBase* _velmScaleAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleAdd(t, b, l);
}

_velmScaleAdd::_velmScaleAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleAdd::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmScaleAdd::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  const KfVector d = VelmScaled(VelmBlockVector(_pMomParam, 0), c);
  // Component -0.5 gives 1 at counter 0 and 0 at counter 2; beyond that the factor is negative and
  // mirrors the axis.
  _vScale = KfVector{1.0f + d.x, 1.0f + d.y, 1.0f + d.z, 0.0f};
}

void _velmScaleAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleAdd::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
