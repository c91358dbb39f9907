// _velmCounterDraw2 (2067): a signed number at a leaf, one quad per digit position cut from a
// texture grid of the leaf's resource, with a sign cell, three leading-zero modes, fixed cells,
// a special state, shadows, a row anchor and masking. The screen objects write its value,
// colours and special state into the parameter block while it runs; it reads the block every
// frame, so a change shows on the next one. Filed in the global space under its authored key
// (no kept calls are replayed onto it).
//
// Parameter block (little-endian words): 0 resource (index into the leaf's resource list,
// whose scene database holds the texture), 4 texture number, 8 texture mode (0 cells row by
// row in rows of 0x18 cells, 1 the same in rows of 0x1C cells, 2 every cell a texture of its
// own at 4 + cell, other: the texture coordinates stay), 12 queue order (nonzero first to
// last), 16 cell width, 20 cell height (f32: texels for the grid, drawing units for the quad
// and the pen), 24 cells per row, 28 cells per column (0: the texture's size over the cell's,
// truncated), 32 leading-zero mode (0 shown, 1 blank, 2 removed; other values shown), 36 sign,
// 40 plus cell, 44 minus cell, 48 special state, 52 special cell, 56 shadow (1: on), 60 and 64
// shadow offset (f32, after the leaf matrix), 68..83 shadow colour factors (f32), 84 anchor
// type 0 to 8, 88 value, 92 mask, 96 digit table (VostCounter.h).
//
// Cells, digit values and the special and sign cells are held as signed 8-bit values.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vostmodules/VostCounter.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"

class _velmCounterDraw2 : public _velmCounterBase {
public:
  static constexpr uint32_t kId = 2067;
  static constexpr uint32_t kLayoutBytes = 100;
  static constexpr uint32_t kTableAt = 0x60;

  _velmCounterDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCounterDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void DrawCallingNow(QetMatrix* m, float step) override;

  // The value into the cell and digit-value tables.
  void calcCounter();
  // The current texture coordinates := those of the cell. False, leaving them, when the grid
  // has no cells (a cell size below 1 or 0 cells to a row) or the texture is missing; true in a
  // mode outside 0 to 2 (the coordinates stay).
  bool calcUV(long cell);
  // One vertex: the first three rows of m applied to (x, y, z, 1), the colour, (u, v).
  static void _setVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                         const QetMatrix* m, _sSerial::_sVertexPCT& out);

  // The texture the quads of a cell show (texture mode 2: the texture number plus the cell),
  // or null: a resource outside the leaf's list or a number outside its database.
  _sSerial::_sTexture* textureOf(int32_t cell) const;

  int8_t scCell[kVostCounterPositions] = {};
  int8_t scDigit[kVostCounterPositions] = {};
  float fU0 = 0.0f;
  float fU1 = 0.0f;
  float fV0 = 0.0f;
  float fV1 = 0.0f;
  std::vector<PrimitiveDrawCallbackDataTex2*> vecDigitMask;
  std::vector<PrimitiveDrawCallbackDataTex2*> vecShadowMask;

private:
  // Counting over the records as read this frame.
  void _count(const sVostDigitRecord* digits, uint32_t n);
  // The grid of this frame: the texture mode, the row length (below 1: no cells), the cell
  // size and the texture's texel size as reciprocals.
  struct Grid {
    int32_t mode = -1;
    int32_t rowLength = 0;
    float cw = 0.0f, ch = 0.0f, invW = 0.0f, invH = 0.0f;
  };
  Grid _grid(const _sSerial::_sTexture* sheet) const;
  bool _calcUV(int32_t cell, const Grid& grid);
  // A position's quad written into its batch (masked when asked); false when skipped.
  bool _buildQuad(cMomPrimitive* batch, PrimitiveDrawCallbackDataTex2* mask, const QetMatrix& m, float w, float h,
                  _sSerial::_sTexture* texture, uint32_t colour, uint16_t group, bool masked, float sx, float sy);
};
