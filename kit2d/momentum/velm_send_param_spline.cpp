// Module 710: a spline through keys.
#include "kit2d/momentum/velm_send_param_spline.h"

#include <new>

#include <memory>

// Builds a spline from the block's keys at each window start, samples it at the block's counter in
// ExecCallingNow and sends the sample in Exec. A failed build leaves the module invalid and
// without its active bit, so nothing is sent.
_velkMomBase* _velmSendParamSpline::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamSpline(t, b, l);
}

namespace {

constexpr uint32_t kKeysAt = 4;
constexpr uint32_t kCounterAt = 8;
constexpr uint32_t kKeyBytes = 28;

}  // namespace

_velmSendParamSpline::_velmSendParamSpline(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {
  // The bad-data test comes first, so the key list is not read from a block that failed its check.
  if (!VelmBadData(*this) && VelkRecordList(_pMomParam, kKeysAt).count() < 2) VelmMarkBadData(*this);
}

void _velmSendParamSpline::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  const VelkRecordList keys(_pMomParam, kKeysAt);
  const uint32_t n = keys.count();
  // The array serves only this build; the unique_ptr frees it on every way out.
  std::unique_ptr<QetInterpolationKBSpline::Key[]> array(new (std::nothrow) QetInterpolationKBSpline::Key[n]());
  if (array == nullptr) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  float time = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam k = keys.record(i, kKeyBytes);
    QetInterpolationKBSpline::SetKey(array[i], time, k.wordF32(4), 0.0f, 0.0f, k.wordF32(8), k.wordF32(12),
                                     k.wordF32(16), k.wordF32(20), k.wordF32(24));
    // Each key stores the time to its successor: 10, 20 and 5 place the keys at 0, 10 and 30, and
    // the last key's time places nothing.
    time += k.wordF32(0);
  }
  if (_spline.Create(array.get(), n) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  VelmSetActive(*this);
}

void _velmSendParamSpline::ExecCallingNow(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  KfVector p = {0.0f, 0.0f, 0.0f, 0.0f};
  _spline.GetPosition(p, VelmBlockCounter(*this, kCounterAt));
  _fValue = p.x;
}

void _velmSendParamSpline::Exec(QetMatrix*, float) { send(_fValue); }
