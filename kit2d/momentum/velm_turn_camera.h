// _velmTurnCamera (module 150): turns the leaf's matrix toward the current camera's eye, then
// may move it along the line to the eye. Type 0 turns the leaf's +Z to the eye by the
// shortest rotation; type 1 sets the leaf's axes from the camera's up axis and the direction
// to the eye (any scale goes); type 2 turns about one of the leaf's own axes only. Any other
// type does nothing, not even the move. Without a current camera nothing happens.
//
// Block (12 bytes): turn type, approach distance (f32; negative moves away), axis of type 2
// (0 X, 1 Y, 2 Z; any other turns nothing).
#pragma once

#include "kit2d/render/xol_env.h"
#include "kit2d/velk_mom_base.h"

class _velmTurnCamera : public _velkMomBase {
public:
  static constexpr unsigned long kId = 150;
  static constexpr uint32_t kBlockBytes = 12;

  _velmTurnCamera(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;

  void _TurnCamera(QetMatrix* m);
  void _TurnRotateOnly(QetMatrix* m);
  void _TurnSameUpVec(QetMatrix* m);
  void _TurnFixAxis(QetMatrix* m);
  // The shortest rotation from unit vector a to unit vector b: 1, or 0 (out the identity) when
  // they are nearly opposite.
  static int _RotationArc(QetMatrix* out, const KfVector* a, const KfVector* b);

private:
  // The approach step: t + distance x unit(d) becomes the translation.
  void approach(QetMatrix* m, const KfVector& t, const KfVector& d) const;
  XolCamera* _camera = nullptr;  // the camera of the current call
};
