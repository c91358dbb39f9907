// _velmRotateAdd (module 21): the Add law summed frame by frame in integer angles: the window's
// first frame turns by rate x counter, every later frame adds one truncated step x rate. The
// first-call mark (bit 0) survives restarts, so a restarted window adds a step at once.
//
// Block (16 bytes): x, y, z rates in degrees per counter unit (f32), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 21;
  static constexpr uint32_t kBlockBytes = 16;

  _velmRotateAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
};
