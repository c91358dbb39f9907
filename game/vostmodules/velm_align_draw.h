// _velmAlignDraw (2040): a row or column of n quads showing texture cells 0 to n - 1 (icons,
// the characters of a strip), stepped (with an alignment) or spread over a length, each with a
// shadow of its own when the leaf's shadow draw module was made before it: it links that
// module, which stops drawing itself, and draws its shadows through the shadow module's
// element batch.
//
// Parameter block (32-bit signed words): 0 cell width, 4 cell height, 8 layout (0 spread,
// else stepped), 12 gap (spread along x: the length to fill), 16 element count n, 20 cells
// numbered down the columns, 24 direction (1 vertical, each element below the one before;
// else horizontal, each to the right), 28 alignment when stepped (1 centre, 2 end on x, 3 end
// on y, others none), 32 not read, 36 pivot type of every element, 40 steps leave the cell
// size out (elements placed gap by gap).
//
// Filed in the global space under its key. Its quads take the leaf's draw-parameter sort group
// when one applies.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class cMomPrimitive;
class _velmShadowDraw;

class _velmAlignDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2040;
  static constexpr uint32_t kLayoutBytes = 44;

  _velmAlignDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmAlignDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // Makes the batch afresh from the block (a batch of an earlier run destroyed first).
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The local offset of element i of n with step sizes (cw, ch) along the block's layout.
  void getElementOffset(int32_t i, int32_t n, int32_t cw, int32_t ch, float* x, float* y) const;

  cMomPrimitive* pBatch = nullptr;
  _velmShadowDraw* pShadow = nullptr;
};
