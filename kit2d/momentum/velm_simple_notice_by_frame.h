// _velmSimpleNoticeByFrame (module 606): tells the trunk's message callback (code 3) when a
// counter crosses each notice's time: the first notice falls due at its time, each later one
// its time after the one before, and after the last the list starts again the first notice's
// time later, played `repeat count` more times (-1 endless; below -1 never). At most one
// notice falls due a frame. A finished list marks the module deleted; the position is kept
// over restarts. With no callback set, notices still count as delivered.
//
// Block (8 bytes): repeat count, notice list (16-byte notices: time (f32), value a and b (f32,
// passed truncated), counter kind).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmSimpleNoticeByFrame : public _velkMomBase {
public:
  static constexpr unsigned long kId = 606;
  static constexpr uint32_t kBlockBytes = 8;

  _velmSimpleNoticeByFrame(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  int32_t _repeat = 0;
  int32_t _index = 0;
  int32_t _count = 0;
  float _nextDue = 0.0f;
  float _current = 0.0f;
  float _previous = 0.0f;

private:
  bool silent() const;
};
