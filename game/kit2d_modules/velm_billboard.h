// The billboard modules (both filed, exec side only, no draw):
//
//   _velmBillBoardMatrix (2082): while its block's switch (0, the game's) is on, the leaf
//     matrix loses its rotation and scale (the leaf is square to the screen at its position),
//     on the applying pattern.
//   _velmRotateBillboard (2048): every frame inside its window turns the leaf toward the
//     render layer's current camera by its mode (0) and moves it toward the camera by a
//     distance (4): mode 0 keeps the leaf's scale and leaves a leaf behind the camera
//     untouched; mode 1 turns to unit axes; mode 2 turns about the local axis (8: 0 X, 1 Y, 2
//     Z). Without a camera it does nothing.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmBillBoardMatrix : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2082;
  static constexpr uint32_t kLayoutBytes = 4;

  _velmBillBoardMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmBillBoardMatrix>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
};

class _velmRotateBillboard : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2048;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmRotateBillboard(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmRotateBillboard>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix*, float) override {}
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix*, float) override {}

  void _TurnRotateOnly(QetMatrix* m);
  void _TurnSameUpVec(QetMatrix* m);
  void _TurnFixAxis(QetMatrix* m);
};
