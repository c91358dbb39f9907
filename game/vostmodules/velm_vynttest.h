// _velmVynttest (2000): a test module that spins the leaf's current 3D object and draws it.
// The spin starts at the angle a counter's elapsed frames give and grows by the frame step
// from the second exec call on; Exec turns the leaf's matrix by it.
//
// Parameter block: 0, 4, 8 spin speed about x, y, z (f32, degrees a frame), 12 the counter kind
// (_velkMomBase::GT_COUNTER).
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class _velmVynttest : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2000;
  static constexpr uint32_t kLayoutBytes = 16;
  // The module's own mark: set by its first ExecCallingNow.
  static constexpr uint32_t kRunning = 0x1;

  _velmVynttest(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Marks the module destroyed.
  ~_velmVynttest() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetID() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ExecCallingFinished(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // Angles in 1/65536 of a turn, and a fourth word 0.
  QetRotation rotation = {0, 0, 0};
  int32_t slRotationW = 0;
};
