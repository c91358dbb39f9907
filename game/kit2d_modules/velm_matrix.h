// The whole-matrix modules (all filed, none draws):
//
//   _velmMatrix (2075): records the matrix each of its ten phases is handed (in slot order:
//     ExecCalling1st, ExecCallingNow, ExecCallingFinished, ExecCallingAfter, Exec and the five
//     draw twins), each the identity until its phase runs, so that the game reads where a 2D
//     element is. It changes nothing; the draw records stay the identity (it never draws).
//   _velmSaveMatrix (2080): stores the leaf matrix in one of ten slots shared by every screen
//     (_aMatrixExec, all zeros at program start). Block: 0 enabled, 4 slot (unsigned; past 9
//     disables).
//   _velmLoadMatrix (2081): the leaf matrix from a slot: 8 mode 0 the whole matrix, 1 its
//     translation only, 2 all but the translation (other: nothing). Block: 0 enabled, 4 slot,
//     8 mode. A slot never saved holds zeros.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmMatrix : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2075;
  static constexpr uint32_t kLayoutBytes = 0;
  enum Phase : uint32_t {
    kExecCalling1st, kExecCallingNow, kExecCallingFinished, kExecCallingAfter, kExec,
    kDrawCalling1st, kDrawCallingNow, kDrawCallingFinished, kDrawCallingAfter, kDraw, kPhaseCount
  };

  _velmMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMatrix>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float) override { _record(kExecCalling1st, m); }
  void ExecCallingNow(QetMatrix* m, float) override { _record(kExecCallingNow, m); }
  void ExecCallingFinished(QetMatrix* m, float) override { _record(kExecCallingFinished, m); }
  void ExecCallingAfter(QetMatrix* m, float) override { _record(kExecCallingAfter, m); }
  void Exec(QetMatrix* m, float) override { _record(kExec, m); }
  void DrawCalling1st(QetMatrix* m, float) override { _record(kDrawCalling1st, m); }
  void DrawCallingNow(QetMatrix* m, float) override { _record(kDrawCallingNow, m); }
  void DrawCallingFinished(QetMatrix* m, float) override { _record(kDrawCallingFinished, m); }
  void DrawCallingAfter(QetMatrix* m, float) override { _record(kDrawCallingAfter, m); }
  void Draw(QetMatrix* m, float) override { _record(kDraw, m); }

  const QetMatrix& getMatrix(Phase phase) const { return aMatrix[phase]; }

  QetMatrix aMatrix[kPhaseCount];

private:
  void _record(Phase phase, const QetMatrix* m) {
    if (m != nullptr) aMatrix[phase] = *m;
  }
};

class _velmSaveMatrix : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2080;
  static constexpr uint32_t kLayoutBytes = 8;
  static constexpr uint32_t kSlots = 10;

  _velmSaveMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmSaveMatrix>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;

  // Every slot back to zeros (what the program starts with).
  static void resetSlots();

  static QetMatrix _aMatrixExec[kSlots];
};

class _velmLoadMatrix : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2081;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmLoadMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmLoadMatrix>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
};
