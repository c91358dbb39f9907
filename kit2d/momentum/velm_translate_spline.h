// _velmTranslateSpline (module 9): moves its leaf along a Kochanek-Bartels spline through the
// block's keys, at the time of the block's counter kind, by the block's translate type (as
// authored: 0 sets the translation, -1 moves in the leaf's axes). The spline is built at every
// window start; with the trunk's debug display and the record's debug flag the module also
// draws the curve.
//
// Block (16 bytes): key list (record list of 36-byte keys), counter kind, translate type as
// authored, a word only the draw side receives. Key: time from the previous key, x, y, z,
// tension, continuity, bias, ease in, ease out (f32).
#pragma once

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/velk_mom_base.h"

class _velmTranslateSpline : public _velkMomBase {
public:
  static constexpr unsigned long kId = 9;
  static constexpr uint32_t kBlockBytes = 16;
  static constexpr uint32_t kKeyBytes = 36;
  static constexpr unsigned long kDebugPoints = 100;

  _velmTranslateSpline(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  // The authored type: 0 sets (2), -1 moves in the leaf's axes (0), others as they are.
  static int32_t EffectiveType(int32_t authored);

  QetInterpolationKBSpline _spline;
  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  QetMatrix _debugMatrix = {};
  int32_t _type = 0;

private:
  // The sum of the keys' time increments.
  float duration() const;
};
