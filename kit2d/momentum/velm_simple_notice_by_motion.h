// _velmSimpleNoticeByMotion (module 603): tells the trunk's message callback (code 3) when the
// animation of the branch's 3D object reaches each notice's frame, once per pass: a notice not
// yet delivered when the animation starts a new pass is delivered then. Without a 3D object a
// call does nothing. With no callback set, notices still count as delivered.
//
// Block (4 bytes): notice list (12-byte notices: frame, value a, value b (f32; a and b passed
// truncated)).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmSimpleNoticeByMotion : public _velkMomBase {
public:
  static constexpr unsigned long kId = 603;
  static constexpr uint32_t kBlockBytes = 4;

  _velmSimpleNoticeByMotion(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  ~_velmSimpleNoticeByMotion() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;

  int32_t _count = 0;
  float _frame = 0.0f;
  float _previousFrame = 0.0f;
  int32_t* _pFired = nullptr;  // one flag per notice, owned
};
