// The fixed transform modules, second version: each frame a translation, rotation or scale
// read from the parameter block (the game's setters rewrite it at any time) is applied to the
// leaf matrix on the applying pattern (velm frame, VelmModule.h). All three are filed.
//
//   _velmTranslateNormal2 (2078): 0, 4, 8 x, y, z per frame (times the step); 12 translate
//     type (_velkMomBase::TRANS_VEC_TYPE; 5 and 6 are draw-side types, which move nothing);
//     16 the draw-side helper's extra argument.
//   _velmRotateNormal2 (2079): 0, 4, 8 degrees per frame about X, Y, Z (times the step).
//   _velmScaleNormal2 (2077): 0, 4, 8 scale factors along X, Y, Z.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmTranslateNormal2 : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2078;
  static constexpr uint32_t kLayoutBytes = 20;
  // The draw-only mark of the flags word (types 5 and 6).
  static constexpr uint32_t kDrawOnly = 0x1;

  _velmTranslateNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmTranslateNormal2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;
};

class _velmRotateNormal2 : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2079;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmRotateNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmRotateNormal2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation rotation{0, 0, 0};
  // The turns of the last rotation applied: the same angle every frame is evaluated once.
  QetRotationTurns turns;
};

class _velmScaleNormal2 : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2077;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmScaleNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmScaleNormal2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector scale{1.0f, 1.0f, 1.0f, 0.0f};
};
