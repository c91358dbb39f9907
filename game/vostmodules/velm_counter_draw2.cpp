// The counter draw module, second version.
#include "game/vostmodules/velm_counter_draw2.h"

#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "game/util/Utility.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// Block fields.
constexpr uint32_t kResource = 0x00;
constexpr uint32_t kTextureNo = 0x04;
constexpr uint32_t kTextureMode = 0x08;
constexpr uint32_t kQueueOrder = 0x0C;
constexpr uint32_t kCellWidth = 0x10;
constexpr uint32_t kCellHeight = 0x14;
constexpr uint32_t kCellsPerRow = 0x18;
constexpr uint32_t kCellsPerColumn = 0x1C;
constexpr uint32_t kZeroMode = 0x20;
constexpr uint32_t kSign = 0x24;
constexpr uint32_t kPlusCell = 0x28;
constexpr uint32_t kMinusCell = 0x2C;
constexpr uint32_t kSpecialState = 0x30;
constexpr uint32_t kSpecialCell = 0x34;
constexpr uint32_t kShadow = 0x38;
constexpr uint32_t kShadowX = 0x3C;
constexpr uint32_t kShadowY = 0x40;
constexpr uint32_t kShadowColour = 0x44;
constexpr uint32_t kAnchor = 0x54;
constexpr uint32_t kValue = 0x58;
constexpr uint32_t kMask = 0x5C;

// A grid length derived from the texture: texels over the cell size, truncated; 0 for a cell
// below 1 (no grid).
int32_t derivedCells(int32_t texels, float cell) {
  // The test is negated so that a NaN cell size also ends here, before the division. A 256-texel
  // side with 24-texel cells gives 10, the partial eleventh cell being dropped.
  if (!(cell >= 1.0f)) return 0;
  return QetTruncToInt32(static_cast<float>(texels) / cell);
}

}  // namespace

// Each digit position gets one mask record for its digit and one for its shadow, indexed like the
// batches in vecDigitPrimitive and vecShadowPrimitive. They are made once here and refilled while
// drawing. A short block leaves both vectors empty, so nothing may index them before the inert
// check in DrawCallingNow.
_velmCounterDraw2::_velmCounterDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmCounterBase(trunk, branch, leaf, kLayoutBytes, kTableAt) {
  if (isShortBlock()) return;
  const size_t n = vecDigitPrimitive.size();
  vecDigitMask.reserve(n);
  vecShadowMask.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    vecDigitMask.push_back(new PrimitiveDrawCallbackDataTex2{});
    vecShadowMask.push_back(new PrimitiveDrawCallbackDataTex2{});
  }
}

_velmCounterDraw2::~_velmCounterDraw2() {
  // The vectors hold plain owning pointers, so each record has to be deleted here.
  for (PrimitiveDrawCallbackDataTex2* r : vecDigitMask) delete r;
  for (PrimitiveDrawCallbackDataTex2* r : vecShadowMask) delete r;
}

_velkMomBase* _velmCounterDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmCounterDraw2(trunk, branch, leaf);
}

// Reads the records into _aDigit again before counting, so a change to the block's table counts at
// once. DrawCallingNow does the same two steps itself because it goes on using the records it
// read.
void _velmCounterDraw2::calcCounter() {
  sVostDigitRecord* digits = _aDigit;
  const uint32_t n = positions();
  for (uint32_t i = 0; i < n; ++i) digits[i] = digit(i);
  _count(digits, n);
}

void _velmCounterDraw2::_count(const sVostDigitRecord* digits, uint32_t n) {
  const cVostBlock b = block();
  uint32_t k = 0;
  // Only positions without a fixed cell take a digit. Five positions with one fixed separator give
  // k = 4.
  for (uint32_t i = 0; i < n; ++i) k += digits[i].slFixedCell < 0 ? 1 : 0;
  const int32_t value = b.s32(kValue);
  const bool sign = b.s32(kSign) != 0;
  const int8_t signCell = static_cast<int8_t>(value < 0 ? b.s32(kMinusCell) : b.s32(kPlusCell));
  // The largest number k digits show (10 digits already hold every magnitude).
  uint64_t limit = 1;
  // The loop stops once the limit passes 32 bits, at 10^10, so a long row cannot overflow the
  // product.
  for (uint32_t i = 0; i < k && limit <= 0xFFFFFFFFull; ++i) limit *= 10;
  uint64_t magnitude = vostMagnitude(value);
  // A value too large for the row saturates instead of losing its leading digits: 1234 in three
  // positions shows 999. With k = 0 the limit stays 1 and the magnitude becomes 0.
  if (magnitude > limit - 1) magnitude = limit - 1;

  const bool special = b.s32(kSpecialState) != 0;
  const auto specialCell = static_cast<int8_t>(b.s32(kSpecialCell));
  // Runs from the last position to the first because the remainder by 10 yields the lowest digit
  // first. 507 in four positions gives the digits 0, 5, 0, 7, and with a cell offset of 10 the
  // cells 10, 15, 10, 17. A fixed position is passed over without using up a digit.
  for (uint32_t j = n; j-- > 0;) {
    const sVostDigitRecord& d = digits[j];
    if (d.slFixedCell >= 0) {
      scCell[j] = static_cast<int8_t>(d.slFixedCell);
      scDigit[j] = kVostNoDigit;
    } else if (special) {
      // Only the cell is replaced. scDigit keeps what the last ordinary count stored, and the
      // leading-zero decisions go on reading that.
      scCell[j] = specialCell;
    } else {
      const auto dv = static_cast<int32_t>(magnitude % 10);
      scCell[j] = static_cast<int8_t>(d.slCellOffset + dv);
      scDigit[j] = static_cast<int8_t>(dv);
      magnitude /= 10;
    }
  }
  if (!sign || n == 0) return;
  if (b.s32(kZeroMode) == 0) {
    // With leading zeros shown, the sign takes the first position whatever it holds: -42 in four
    // positions becomes sign, 0, 4, 2.
    scCell[0] = signCell;
    return;
  }
  // A nonzero digit in the first position leaves no room in front of the number, so no sign is
  // placed.
  if (scDigit[0] > 0) return;
  for (uint32_t i = 0; i < n; ++i) {
    if (scDigit[i] > 0 || digits[i].slKeep != 0) {
      if (i >= 1) {
        // The sign goes directly before the first nonzero digit or kept position. For -42 in four
        // positions the digits are 0, 0, 4, 2, the scan stops at index 2 and the sign lands at
        // index 1. Its digit entry is replaced too, because the draw reads scDigit to find where
        // the row starts. If the scan stops at index 0 or finds nothing, the row has no sign.
        scCell[i - 1] = signCell;
        scDigit[i - 1] = kVostNoDigit;
      }
      return;
    }
  }
}

_sSerial::_sTexture* _velmCounterDraw2::textureOf(int32_t cell) const {
  const cVostBlock b = block();
  const int32_t resource = b.s32(kResource);
  if (resource < 0 || static_cast<uint32_t>(resource) >= vostLeafResourceCount(_pLeafStatus)) return nullptr;
  _sSerial::_sSceneDatabase* db = vostLeafResourceDatabase(_pLeafStatus, static_cast<uint32_t>(resource));
  if (db == nullptr) return nullptr;
  // The sum is made in 64 bits and checked against the database before it is narrowed, so an
  // extreme texture number or a negative cell cannot wrap into a valid index. In mode 2, number 20
  // and cell 3 select texture 23.
  int64_t number = b.s32(kTextureNo);
  if (b.s32(kTextureMode) == 2) number += cell;
  if (number < 0 || number >= db->getTextureNumber()) return nullptr;
  return db->getTexture(static_cast<int32_t>(number));
}

bool _velmCounterDraw2::calcUV(long cell) { return _calcUV(static_cast<int32_t>(cell), _grid(textureOf(0))); }

_velmCounterDraw2::Grid _velmCounterDraw2::_grid(const _sSerial::_sTexture* t) const {
  const cVostBlock b = block();
  Grid g;
  g.mode = b.s32(kTextureMode);
  // The other modes need no cell arithmetic, so they return with just the mode set and work
  // without a texture.
  if (g.mode != 0 && g.mode != 1) return g;
  // Leaves rowLength at 0, which makes _calcUV refuse every cell, and keeps the reciprocals below
  // from dividing by zero.
  if (t == nullptr || t->width == 0 || t->height == 0) return g;
  const float cw = b.f32(kCellWidth);
  const float ch = b.f32(kCellHeight);
  // Mode 1 differs from mode 0 only in where the row length comes from: the cells-per-column word,
  // or the texture's height over the cell height when that word is 0.
  const int32_t word = b.s32(g.mode == 0 ? kCellsPerRow : kCellsPerColumn);
  g.rowLength = word != 0 ? word
                          : (g.mode == 0 ? derivedCells(static_cast<int32_t>(t->width), cw)
                                         : derivedCells(static_cast<int32_t>(t->height), ch));
  g.cw = cw;
  g.ch = ch;
  g.invW = 1.0f / static_cast<float>(t->width);
  g.invH = 1.0f / static_cast<float>(t->height);
  return g;
}

bool _velmCounterDraw2::_calcUV(int32_t c, const Grid& g) {
  if (g.mode == 2) {
    fU0 = 0.0f;
    fU1 = 1.0f;
    fV0 = 0.0f;
    fV1 = 1.0f;
    return true;
  }
  if (g.mode != 0 && g.mode != 1) return true;
  if (g.rowLength < 1) return false;
  // Cells are numbered row by row from the texture's origin. With rows of 10, cell 13 is row 1,
  // column 3; for cells of 24 by 32 on a 256 by 128 texture that gives u from 0.28125 to 0.375 and
  // v from 0.25 to 0.5.
  const int32_t row = c / g.rowLength;
  const int32_t column = c - row * g.rowLength;
  const float x = static_cast<float>(column) * g.cw;
  const float y = static_cast<float>(row) * g.ch;
  fU0 = x * g.invW;
  fU1 = (x + g.cw) * g.invW;
  fV0 = y * g.invH;
  fV1 = (y + g.ch) * g.invH;
  return true;
}

void _velmCounterDraw2::_setVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                                   const QetMatrix* m, _sSerial::_sVertexPCT& out) {
  vostCounterVertex(x, y, z, u, v, colour, m, out);
}

// Takes the texture rectangle from fU0 to fV1, so the _calcUV call for this cell must come
// directly before. The digit and its shadow share one such call. A false result means the batch
// must not be queued.
bool _velmCounterDraw2::_buildQuad(cMomPrimitive* batch, PrimitiveDrawCallbackDataTex2* mask, const QetMatrix& m,
                                   float w, float h, _sSerial::_sTexture* texture, uint32_t colour, uint16_t group,
                                   bool masked, float sx, float sy) {
  _sPolyVertexPCT* v = openQuad(batch, texture, group);
  if (v == nullptr) return false;
  writeQuad(v, m, w, h, fU0, fU1, fV0, fV1, colour, sx, sy);
  if (!masked) return true;
  _sPrimitive* p = batch->pPrimitive;
  const PrimitiveDrawMaskInfo& info = _velmPrimitiveDrawMask::_sMaskInfo;
  *mask = PrimitiveDrawCallbackDataTex2{};
  mask->ulPrimitiveType = static_cast<uint32_t>(p->ulPrimitiveType);
  mask->pTexture = texture;
  mask->pMaskTexture = info.pTexture;
  // Points into the batch's primitive, so the record is only good for as long as that primitive
  // is.
  mask->pAttribute = &p->attribute;
  mask->ucWrapU = 2;
  mask->ucWrapV = 2;
  mask->ucMaskWrapU = info.ucWrapU;
  mask->ucMaskWrapV = info.ucWrapV;
  // The quad's corners in the order the mask's texture transfer reads them.
  const _sPolyVertexPCT corners[4] = {v[0], v[2], v[1], v[3]};
  _sSerial::_sMatrix34 t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) t.m[r][c] = m.m[r * 4 + c];
  }
  // A shadow's offset has to reach the mask's matrix as well, or its mask would be worked out for
  // the digit's place. Adding sx times the fourth row moves the result after the leaf matrix: with
  // a fourth row of 0, 0, 0, 1 and sx = 4, only the x translation grows, by 4.
  if (sx != 0.0f || sy != 0.0f) {
    for (int c = 0; c < 4; ++c) {
      t.m[0][c] += sx * m.m[12 + c];
      t.m[1][c] += sy * m.m[12 + c];
    }
  }
  calc_uv_primitive_draw_mask(corners, t, info, mask);
  if (PrimitiveDrawCallbackTable::fileMask(p, *mask)) return true;
  // A full callback table skips the quad.
  p->terminate();
  return false;
}

void _velmCounterDraw2::DrawCallingNow(QetMatrix* leafMatrix, float) {
  if (isInert() || _pLeafStatus == nullptr || leafMatrix == nullptr) return;
  const uint32_t n = positions();
  sVostDigitRecord* digits = _aDigit;
  for (uint32_t i = 0; i < n; ++i) digits[i] = digit(i);
  _count(digits, n);
  if (n == 0) return;
  const cVostBlock b = block();
  const float cw = b.f32(kCellWidth);
  const float ch = b.f32(kCellHeight);
  const int32_t zeroMode = b.s32(kZeroMode);
  const int32_t textureMode = b.s32(kTextureMode);

  float rowWidth = 0.0f;
  // Every position counts, even those left blank or removed later, so the anchor does not shift as
  // the number gains or loses digits. Three cells of 20 with gaps of 2 make 66.
  for (uint32_t i = 0; i < n; ++i) rowWidth += cw + digits[i].fGap;
  // The grid's texture, once a frame (texture mode 2 looks up each cell's).
  _sSerial::_sTexture* sheet = textureOf(0);
  const Grid grid = _grid(sheet);
  float ax = 0.0f, ay = 0.0f;
  vostCounterAnchor(b.s32(kAnchor), rowWidth, ch, &ax, &ay);
  const uint16_t group = vostLeafSortGroup(_pLeafStatus);
  const XolColorReal& leaf = _pLeafStatus->color;
  const bool shadow = b.s32(kShadow) == 1;
  const float sx = b.f32(kShadowX);
  const float sy = b.f32(kShadowY);
  // The shadow's colour comes from the leaf and the block's factors alone, so one word serves the
  // whole row and per-digit colours do not affect it.
  const uint32_t shadowColour = vostColorClamped(leaf.r * b.f32(kShadowColour), leaf.g * b.f32(kShadowColour + 4),
                                                 leaf.b * b.f32(kShadowColour + 8),
                                                 leaf.a * b.f32(kShadowColour + 12))
                                    .ulColor;
  const PrimitiveDrawMaskInfo& info = _velmPrimitiveDrawMask::_sMaskInfo;
  // A mask that is switched off, has no texture or finds no shader means plain quads, not a
  // missing number.
  const bool masked = b.s32(kMask) != 0 && info.bEnable && info.pTexture != nullptr && vostMaskShaderAvailable();

  // Build pass: every drawn position's quads written into its batches.
  bool drawn[kVostCounterPositions] = {};
  bool shadowDrawn[kVostCounterPositions] = {};
  float pen = 0.0f;
  bool started = false;
  // The colour word of the last digit drawn, made again only where a record's colour differs
  // from that digit's: blank leading places draw nothing, so the first digit drawn makes its own.
  uint32_t colour = 0;
  const sVostDigitRecord* coloured = nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    const sVostDigitRecord& d = digits[i];
    if (!started) {
      if (scDigit[i] > 0 || d.slKeep != 0) {
        started = true;
      } else if (zeroMode == 2) {
        // Skipping before the pen moves closes the row up, while mode 1 below moves the pen first
        // and leaves a blank. For 42 in four cells of 20 without gaps, the 4 stands at pen 0 in
        // mode 2 and at 40 in mode 1.
        continue;
      }
    }
    pen += d.fGap;
    // The position's place, then the row's anchor, in the leaf's frame: one move by both.
    const float px = pen + ax;
    const float py = -ch - d.fDrop + ay;
    pen += cw;
    if (!started && zeroMode == 1) continue;
    // Each position starts from a fresh copy of the leaf's matrix, so the moves do not add up
    // along the row.
    QetMatrix m = *leafMatrix;
    vostTranslateLocal(&m, px, py);
    // The pen has already moved, so a cell that cannot be drawn leaves a gap and the digits after
    // it keep their places.
    if (!_calcUV(scCell[i], grid)) continue;
    _sSerial::_sTexture* texture = textureMode == 2 ? textureOf(scCell[i]) : sheet;
    if (texture == nullptr) continue;
    // The record's scale changes the quad but not the pen, so an enlarged digit does not push its
    // neighbours along.
    const float w = cw * d.fScaleW;
    const float h = ch * d.fScaleH;
    if (coloured == nullptr || d.fRed != coloured->fRed || d.fGreen != coloured->fGreen || d.fBlue != coloured->fBlue ||
        d.fAlpha != coloured->fAlpha) {
      colour = vostColorClamped(leaf.r * d.fRed, leaf.g * d.fGreen, leaf.b * d.fBlue, leaf.a * d.fAlpha).ulColor;
      coloured = &d;
    }
    drawn[i] = _buildQuad(vecDigitPrimitive[i], vecDigitMask[i], m, w, h, texture, colour, group, masked, 0.0f, 0.0f);
    if (shadow) {
      shadowDrawn[i] =
          _buildQuad(vecShadowPrimitive[i], vecShadowMask[i], m, w, h, texture, shadowColour, group, masked, sx, sy);
    }
  }

  // Queueing: the shadows first, then the digits, each in the queue order.
  const bool forward = b.s32(kQueueOrder) != 0;
  // Shadows and digits carry the same sort group, so the order of queueing is all that separates
  // them here. Finishing the whole shadow pass first keeps one digit's shadow from being queued
  // after its neighbour. With the order word at 0, four positions go 3, 2, 1, 0.
  for (int pass = 0; pass < 2; ++pass) {
    const bool shadows = pass == 0;
    if (shadows && !shadow) continue;
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t i = forward ? k : n - 1 - k;
      if (shadows ? shadowDrawn[i] : drawn[i]) queueQuad(shadows ? vecShadowPrimitive[i] : vecDigitPrimitive[i]);
    }
  }
}
