// _velmSortGroupOffset (2026, unfiled): shifts the sort group in which the render layer files
// what is drawn next by the block's signed offset (0), every frame inside its window, so that
// a leaf draws in front of or behind its neighbours. Complete, but the 2D layer does not
// register it, so authored data cannot make it.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmSortGroupOffset : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2026;
  static constexpr uint32_t kLayoutBytes = 4;

  _velmSortGroupOffset(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmSortGroupOffset>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix*, float) override {}
  void ExecCallingNow(QetMatrix*, float) override {}
  void DrawCallingNow(QetMatrix* m, float step) override;
};
