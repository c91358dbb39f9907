// _velmSendParamSpline (module 710): sends x of a Kochanek-Bartels spline through the block's
// keys at the time of the block's counter; the spline is built at every window start. Fewer
// than two keys make the module inert.
//
// Block (12 bytes): receiver list, key list (28-byte keys: time to the next key, value,
// tension, continuity, bias, two easing values), counter kind.
#pragma once

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamSpline : public _velmSendParamFused<_velmSendParamSpline> {
public:
  static constexpr unsigned long kId = 710;
  static constexpr uint32_t kBlockBytes = 12;

  _velmSendParamSpline(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;

  QetInterpolationKBSpline _spline;
};
