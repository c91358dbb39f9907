// Module 603: notices at animation frames.
#include "kit2d/momentum/velm_simple_notice_by_motion.h"

#include <new>

#include "kit2d/momentum/velm_notice_laws.h"

// Reports each record of a notice list through VelmNotice once the object's animation frame
// reaches it. The constructor gets the flag array and the count together from VelmNoticeFlags, and
// ExecCallingNow compares the object's frame with the one saved by the call before. A drop in the
// frame means a new pass, so the flags are cleared before the normal scan.
_velkMomBase* _velmSimpleNoticeByMotion::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSimpleNoticeByMotion(t, b, l);
}

namespace {

constexpr uint32_t kNoticeBytes = 12;

}  // namespace

_velmSimpleNoticeByMotion::_velmSimpleNoticeByMotion(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  _pFired = VelmNoticeFlags(*this, kBlockBytes, &_count);
}

_velmSimpleNoticeByMotion::~_velmSimpleNoticeByMotion() { delete[] _pFired; }

void _velmSimpleNoticeByMotion::ExecCallingNow(QetMatrix*, float) {
  XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  if (VelmInert(*this) || _pFired == nullptr || object == nullptr) return;
  _frame = object->_frame;
  const VelkRecordList list(_pMomParam, 0);
  const auto n = static_cast<uint32_t>(_count);
  auto deliver = [this](const _velqMomParam& r) {
    VelmNotice(*this, r.wordF32(0), QetTruncToInt32(r.wordF32(4)), QetTruncToInt32(r.wordF32(8)));
  };
  // With frames 28 then 2, a notice at 30 is still undelivered and goes out here, then a notice at
  // 1 goes out in the loop below.
  if (_previousFrame > _frame) {
    for (uint32_t i = 0; i < n; ++i) {
      if (_pFired[i] == 0) deliver(list.record(i, kNoticeBytes));
      _pFired[i] = 0;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam r = list.record(i, kNoticeBytes);
    // Using <= catches frames that were jumped over: a move from 4 to 7 delivers a notice at 5.
    if (_pFired[i] == 0 && r.wordF32(0) <= _frame) {
      deliver(r);
      _pFired[i] = 1;
    }
  }
  _previousFrame = _frame;
}
