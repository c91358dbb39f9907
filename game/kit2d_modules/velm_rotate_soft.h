// The value-driven and stepped rotate modules.
//
//   _velmRotateSoft (2013, filed): turns the leaf to the angles that the value the game writes
//     maps to, linearly between two authored angle triples: the angle is (end - start) /
//     range x value + start (the value is not offset by the range's low end; a range narrower
//     than the epsilon divides by nothing). Block: 0..8 angles at value 0, 12..20 angles at the
//     range's end (degrees, X Y Z), 24 low end, 28 high end, 32 the value. Applying pattern.
//   _velmRotateStep (2002, unfiled): every time its timer passes the interval, adds a step
//     (fixed, random once, or random at every jump) to an accumulated rotation, which wraps as
//     32-bit words. Block: 0 step mode (1 random once, 2 random each jump, other fixed), 4
//     interval (frames), 8..16 step angles (degrees, X Y Z). Once started it keeps applying:
//     its ExecCallingAfter does nothing.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmRotateSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2013;
  static constexpr uint32_t kLayoutBytes = 36;

  _velmRotateSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmRotateSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation rotation{0, 0, 0};
  // The turns of the last rotation applied: the same angle every frame is evaluated once.
  QetRotationTurns turns;
};

class _velmRotateStep : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2002;
  static constexpr uint32_t kLayoutBytes = 20;

  _velmRotateStep(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmRotateStep>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix*, float) override {}
  void Exec(QetMatrix* m, float step) override;

  // The increment of one axis for a step angle in degrees, by mode: fixed, or a random whole
  // number of steps between 0 and 360 / step (a step whose 16-bit bound is 0 gives 0).
  static int32_t fixedIncrement(float degrees);
  static int32_t randomIncrement(float degrees);

  float fTimer = 0.0f;
  QetRotation rotation{0, 0, 0};
  QetRotation increment{0, 0, 0};
  bool bChosen = false;

private:
  void _choose();
};
