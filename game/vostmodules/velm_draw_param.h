// _velmDrawParam (2053): per-leaf draw parameters. It gives its leaf a sort group that the
// game's quad-drawing modules use instead of the drawing environment's (when it is not 0), and
// it can hide the modules after it on its leaf (neither run nor drawn while hidden). The game
// changes both through the module's key; what it writes goes into the block, which is the
// loaded data itself, so it stands for the rest of the data's life.
//
// Parameter block (32-bit signed): 0 visible (0 hides the modules after this one), 4 sort group.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class _velmDrawParam : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2053;
  static constexpr uint32_t kLayoutBytes = 8;

  _velmDrawParam(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // The leaf's draw-parameter entry erased, the module's entries removed.
  ~_velmDrawParam() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // The leaf's entry := {enabled, the block's sort group}.
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;
  // The block's visible word is not 0 (an inert module hides nothing).
  int _isVisible() override;

  // What the game's setters do: the visible word := 1 or 0; the sort group word := group and
  // the leaf's entry {enabled, group} at once; the sort group word.
  void setVisible(bool visible);
  void setSortGroup(int32_t group);
  int32_t getSortGroup() const { return block().s32(4); }
};
