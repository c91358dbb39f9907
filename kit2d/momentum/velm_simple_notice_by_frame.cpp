// Module 606: notices at authored counter times.
#include "kit2d/momentum/velm_simple_notice_by_frame.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_trunk.h"

// Watches a counter and reports each notice as the counter reaches its due time. ExecCalling1st
// sets the first due time and counter reading; ExecCallingNow compares the last and current
// readings with the due time, then moves to the next notice.
_velkMomBase* _velmSimpleNoticeByFrame::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSimpleNoticeByFrame(t, b, l);
}

namespace {

constexpr uint32_t kListAt = 4;
constexpr uint32_t kNoticeBytes = 16;

}  // namespace

_velmSimpleNoticeByFrame::_velmSimpleNoticeByFrame(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  // Cleared before the checks, which would otherwise lose their bad-data mark.
  _flags = 0;
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  _repeat = _pMomParam.wordS32(0);
  _count = static_cast<int32_t>(VelkRecordList(_pMomParam, kListAt).count());
  if (_count == 0) VelmMarkBadData(*this);
}

bool _velmSimpleNoticeByFrame::silent() const {
  return (_flags & (kVelmFlagBadData | kVelmFlagInvalid | kVelkFlagEnded)) != 0;
}

void _velmSimpleNoticeByFrame::ExecCalling1st(QetMatrix*, float) {
  if (silent()) return;
  const _velqMomParam first = VelkRecordList(_pMomParam, kListAt).record(0, kNoticeBytes);
  _nextDue = first.wordF32(0);
  _previous = GetGTCounter(static_cast<GT_COUNTER>(first.wordS32(12)));
}

void _velmSimpleNoticeByFrame::ExecCallingNow(QetMatrix*, float) {
  if (silent() || _repeat < -1) return;
  const VelkRecordList list(_pMomParam, kListAt);
  const _velqMomParam r = list.record(static_cast<uint32_t>(_index), kNoticeBytes);
  _current = GetGTCounter(static_cast<GT_COUNTER>(r.wordS32(12)));
  // Both ends count: due 5 is met by readings 4 and 5.
  if (_previous <= _nextDue && _nextDue <= _current) {
    if (_pTrunkStatus != nullptr && _pTrunkStatus->pMessageCallBack != nullptr) {
      _pTrunkStatus->pMessageCallBack(3, r.wordF32(0), QetTruncToInt32(r.wordF32(4)), QetTruncToInt32(r.wordF32(8)));
    }
    if (++_index >= _count) {
      // Repeat 2 plays the list three times, counting 1, 0, -1. The ended flag does the stopping,
      // since -1 alone would read as endless.
      if (_repeat != -1 && --_repeat < 0) _flags |= kVelkFlagEnded;
      _index = 0;
    }
    // Uses the index just advanced; times 5 and 3 fall due at 5, 8, 13 and 16.
    _nextDue += list.record(static_cast<uint32_t>(_index), kNoticeBytes).wordF32(0);
  }
  _previous = _current;
}
