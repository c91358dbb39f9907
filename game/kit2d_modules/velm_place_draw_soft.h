// _velmPlaceDrawSoft (2039, filed): draws the leaf's texture as a grid of equal quads, columns
// by rows, quad i showing texture cell i, laid out about the leaf by one of nine alignments,
// through the game's quad batch. A shadow draw module made before it on the same leaf leaves
// its shadow to this module, which then draws the grid once more through the shadow module's
// batch, moved by its offset, tinted, one sort group behind. Its draw flag is set at
// construction (and survives a state reset); it never sets the started flag.
//
// Block (signed 32-bit): 0 cell width, 4 cell height, 8 horizontal gap, 12 vertical gap, 16
// columns, 20 rows, 24 texture cell order for the batch (non-zero down the columns), 28 and 32
// not read, 36 the batch's pivot type of each quad (0 to 8, passed unchanged), 40 alignment 0
// to 8 (other: 0). Alignment 3 x column + row: column 0 the grid's left edge at the leaf, 1 its
// middle, 2 its right edge; row 0 its top row at the leaf, 1 its middle, 2 its bottom.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class cMomPrimitive;
class _velmShadowDraw;

class _velmPlaceDrawSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2039;
  static constexpr uint32_t kLayoutBytes = 44;

  _velmPlaceDrawSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Its batch released (when it made one).
  ~_velmPlaceDrawSoft() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmPlaceDrawSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix*, float) override {}
  void ExecCallingAfter(QetMatrix*, float) override {}
  void Exec(QetMatrix*, float) override {}
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The offset of cell (column, row) from the leaf by the block's alignment.
  void cellOffset(int32_t column, int32_t row, float* x, float* y) const;

  cMomPrimitive* pBatch = nullptr;
  _velmShadowDraw* pShadow = nullptr;
};
