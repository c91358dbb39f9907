// _velmCounterDraw (2025): a signed number at a leaf, one quad per digit position cut from a
// grid of the leaf's own texture (a sprite's, or a quad leaf's texture object at the leaf's
// texture number), with a sign cell, the three leading-zero modes, fixed cells, a fill state,
// shadows and ascending sort groups. Digits beyond the positions are dropped (1234 in three
// shows 234); a position counts as a leading zero while its cell index is 0. Filed in the
// global space under its authored key (no kept calls are replayed onto it).
//
// Parameter block (little-endian words): 0 cell width, 4 cell height (f32), 8 cells per row,
// 12 cells per column (0: as many as per row), 16 leading-zero mode, 20 sign, 24 plus cell,
// 28 minus cell, 32 fill, 36 fill cell, 40 shadow mode (0 none, 1 shadow quads, 2 none and
// the digits in ascending sort groups), 44 and 48 shadow offset, 52..67 shadow colour factors
// (times the digit's colour), 68 anchor type, 72 value, 76 digit table (VostCounter.h).
//
// The cell grid is made once, at construction: with 8 zero from texture 0 of the leaf's
// texture (its width over the truncated cell width, its height over the truncated cell
// height, integer divisions), the cells then exact texel cells from the texture's origin. A
// grid without cells draws nothing.
//
// Sort groups, from the environment's group g: the digit quad of position i takes g + n - i +
// 1 (g + 1 + i in shadow mode 2), shadows g; each digit is queued before its shadow.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostCounter.h"

class _velmCounterDraw : public _velmCounterBase {
public:
  static constexpr uint32_t kId = 2025;
  static constexpr uint32_t kLayoutBytes = 80;

  _velmCounterDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCounterDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void DrawCallingNow(QetMatrix* m, float step) override;

  // The value into the cell table.
  void calcCounter();
  // The current texture coordinates := those of the cell, which becomes the last cell; false,
  // leaving them, for a grid without cells.
  bool calcUV(long cell);
  static void _setVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                         const QetMatrix* m, _sSerial::_sVertexPCT& out);

  int32_t slCellsPerRow = 0;
  int32_t slCellsPerColumn = 0;
  int32_t slLastCell = 0;
  int32_t slCellCount = 0;
  int32_t slCell[kVostCounterPositions] = {};
  float fU0 = 0.0f;
  float fU1 = 0.0f;
  float fV0 = 0.0f;
  float fV1 = 0.0f;

protected:
  // The table field, and whether the grid always comes from the texture (2049).
  _velmCounterDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes,
                   uint32_t tableAt, bool exGrid);
  // The sign cell placed into the cell table as the three leading-zero modes ask.
  void _placeSign(uint32_t n, int32_t signCell);
  // The row built from the cell table and queued: shadows for shadowOn, the digits in the
  // groups of the ascending mode or all in base + 1 (flatGroups).
  void _drawRow(const QetMatrix& leafMatrix, bool shadowOn, bool ascending, bool flatGroups);

  // Texel-cell scale of the derived grid (1 otherwise).
  float _fScaleU = 1.0f;
  float _fScaleV = 1.0f;
};
