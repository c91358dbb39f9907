// The counter draw module, first version, and the row its extended form shares.
#include "game/vostmodules/velm_counter_draw.h"

#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"

namespace {

// Draws a number as a row of cells cut from the leaf's texture. The constructor settles the cell
// grid once; after that each draw has calcCounter turn the value into one cell number per
// position, with _placeSign adding the sign, and then _drawRow places, tints and queues the quads.
// The cell numbers in slCell link the two halves, and calcUV leaves its result in members that
// _drawRow reads straight away, so the order of these calls matters.
constexpr uint32_t kCellWidth = 0x00;
constexpr uint32_t kCellHeight = 0x04;
constexpr uint32_t kCellsPerRow = 0x08;
constexpr uint32_t kCellsPerColumn = 0x0C;
constexpr uint32_t kZeroMode = 0x10;
constexpr uint32_t kSign = 0x14;
constexpr uint32_t kPlusCell = 0x18;
constexpr uint32_t kMinusCell = 0x1C;
constexpr uint32_t kFill = 0x20;
constexpr uint32_t kFillCell = 0x24;
constexpr uint32_t kShadowMode = 0x28;
constexpr uint32_t kShadowX = 0x2C;
constexpr uint32_t kShadowY = 0x30;
constexpr uint32_t kShadowColour = 0x34;
constexpr uint32_t kAnchor = 0x44;
constexpr uint32_t kValue = 0x48;
constexpr uint32_t kTableAt = 0x4C;

int32_t saturate(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

_velmCounterDraw::_velmCounterDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmCounterDraw(trunk, branch, leaf, kLayoutBytes, kTableAt, false) {}

// Chooses the grid in one of three ways: texture size over cell size for the extended form, the
// authored counts, or whole-number division. Without a texture the computed grids are 0, and
// calcUV then refuses every cell.
_velmCounterDraw::_velmCounterDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                   uint32_t layoutBytes, uint32_t tableAt, bool exGrid)
    : _velmCounterBase(trunk, branch, leaf, layoutBytes, tableAt) {
  if (isShortBlock()) return;
  const cVostBlock b = block();
  const float cw = b.f32(kCellWidth);
  const float ch = b.f32(kCellHeight);
  const _sSerial::_sTexture* t = leaf != nullptr ? vostTextureOf(leaf->GetTexturePtr(), 0) : nullptr;
  const int32_t texW = t != nullptr ? static_cast<int32_t>(t->width) : 0;
  const int32_t texH = t != nullptr ? static_cast<int32_t>(t->height) : 0;
  if (exGrid) {
    // The texture's size over the cell's, truncated; a cell below 1 gives no grid.
    slCellsPerRow = cw >= 1.0f ? QetTruncToInt32(static_cast<float>(texW) / cw) : 0;
    slCellsPerColumn = ch >= 1.0f ? QetTruncToInt32(static_cast<float>(texH) / ch) : 0;
  } else if (b.s32(kCellsPerRow) != 0) {
    slCellsPerRow = b.s32(kCellsPerRow);
    // A missing column count repeats the row count, so 10 and 0 give a 10 by 10 grid.
    slCellsPerColumn = b.s32(kCellsPerColumn) != 0 ? b.s32(kCellsPerColumn) : slCellsPerRow;
  } else {
    const int32_t iw = QetTruncToInt32(cw);
    const int32_t ih = QetTruncToInt32(ch);
    slCellsPerRow = iw >= 1 ? texW / iw : 0;
    slCellsPerColumn = ih >= 1 ? texH / ih : 0;
    if (texW > 0 && texH > 0) {
      // The cells may not fill the texture, so the scale limits the UVs to the part they cover. A
      // texture 100 wide with cells of 32 holds 3, and the scale is 96 / 100 = 0.96.
      _fScaleU = static_cast<float>(slCellsPerRow) * cw / static_cast<float>(texW);
      _fScaleV = static_cast<float>(slCellsPerColumn) * ch / static_cast<float>(texH);
    }
  }
  // Multiplied in 64 bits and held to the int32 range, as authored counts can be large.
  slCellCount = saturate(int64_t{slCellsPerRow} * slCellsPerColumn);
}

_velmCounterDraw::~_velmCounterDraw() = default;

_velkMomBase* _velmCounterDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmCounterDraw(trunk, branch, leaf);
}

// With zero mode 0 the sign overwrites the first position. Otherwise it goes just before the first
// position that has a nonzero cell or is kept: cells 0 0 4 2 put it at index 1. If that position
// is the first, or there is none, no sign is placed. The test is on cell numbers, so a zero digit
// with a cell offset counts as visible.
void _velmCounterDraw::_placeSign(uint32_t n, int32_t signCell) {
  if (n == 0) return;
  if (block().s32(kZeroMode) == 0) {
    slCell[0] = signCell;
    return;
  }
  if (slCell[0] != 0) return;
  for (uint32_t i = 0; i < n; ++i) {
    if (slCell[i] != 0 || digit(i).slKeep != 0) {
      if (i >= 1) slCell[i - 1] = signCell;
      return;
    }
  }
}

// Works from the last position back, taking one decimal digit at a time. Fixed and filled
// positions use up no digit: 123 in four positions with index 2 fixed gives 1, 2, fixed, 3. Digits
// that find no position are dropped, so 12345 in four shows 2345.
void _velmCounterDraw::calcCounter() {
  const cVostBlock b = block();
  const uint32_t n = positions();
  const int32_t value = b.s32(kValue);
  const bool fill = b.s32(kFill) != 0;
  uint32_t magnitude = vostMagnitude(value);
  for (uint32_t j = n; j-- > 0;) {
    const sVostDigitRecord d = digit(j);
    if (d.slFixedCell >= 0) {
      slCell[j] = d.slFixedCell;
    } else if (fill) {
      slCell[j] = b.s32(kFillCell);
    } else {
      // Added as unsigned, so that an extreme offset wraps instead of overflowing a signed
      // integer.
      slCell[j] = static_cast<int32_t>(static_cast<uint32_t>(d.slCellOffset) + magnitude % 10);
      magnitude /= 10;
    }
  }
  // Runs after the digits because it looks for the first visible one. A value of 0 takes the plus
  // cell.
  if (b.s32(kSign) != 0) _placeSign(n, value < 0 ? b.s32(kMinusCell) : b.s32(kPlusCell));
}

// Cell 23 in a grid of 10 columns and 5 rows is column 3, row 2: U 0.3 to 0.4 and V 0.4 to 0.6,
// before scaling. On false the members keep the previous cell's values, so the result must be
// checked.
bool _velmCounterDraw::calcUV(long cell) {
  const int32_t cols = slCellsPerRow;
  const int32_t rows = slCellsPerColumn;
  if (cols < 1 || rows < 1) return false;
  const auto c = static_cast<int32_t>(cell);
  const int32_t column = c % cols;
  const int32_t row = c / cols;
  fU0 = static_cast<float>(column) / static_cast<float>(cols) * _fScaleU;
  fU1 = static_cast<float>(int64_t{column} + 1) / static_cast<float>(cols) * _fScaleU;
  fV0 = static_cast<float>(row) / static_cast<float>(rows) * _fScaleV;
  fV1 = static_cast<float>(int64_t{row} + 1) / static_cast<float>(rows) * _fScaleV;
  slLastCell = c;
  return true;
}

void _velmCounterDraw::_setVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                                  const QetMatrix* m, _sSerial::_sVertexPCT& out) {
  vostCounterVertex(x, y, z, u, v, colour, m, out);
}

void _velmCounterDraw::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || _pLeafStatus == nullptr || m == nullptr) return;
  calcCounter();
  // Mode 1 adds shadows; mode 2 draws none but reverses the order of the sort groups.
  const int32_t mode = block().s32(kShadowMode);
  _drawRow(*m, mode == 1, mode == 2, false);
}

void _velmCounterDraw::_drawRow(const QetMatrix& leafMatrix, bool shadowOn, bool ascending, bool flatGroups) {
  const uint32_t n = positions();
  if (n == 0) return;
  _sSerial::_sTexture* texture = vostLeafTexture(_pLeafStatus);
  if (texture == nullptr) return;
  const cVostBlock b = block();
  const float cw = b.f32(kCellWidth);
  const float ch = b.f32(kCellHeight);
  const int32_t zeroMode = b.s32(kZeroMode);
  sVostDigitRecord* digits = _aDigit;
  float rowWidth = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    digits[i] = digit(i);
    // The width counts all positions, hidden leading zeros too, so the anchor does not shift as
    // the number grows.
    rowWidth += cw + digits[i].fGap;
  }
  float ax = 0.0f, ay = 0.0f;
  vostCounterAnchor(b.s32(kAnchor), rowWidth, ch, &ax, &ay);
  const uint16_t base = vostEnvSortGroup();
  const XolColorReal& leaf = _pLeafStatus->color;
  const float sx = b.f32(kShadowX);
  const float sy = b.f32(kShadowY);
  const float factor[4] = {b.f32(kShadowColour), b.f32(kShadowColour + 4), b.f32(kShadowColour + 8),
                           b.f32(kShadowColour + 12)};

  float pen = 0.0f;
  bool started = false;
  for (uint32_t i = 0; i < n; ++i) {
    const sVostDigitRecord& d = digits[i];
    if (!started) {
      // Once a position has started the row, later zeros are drawn as digits.
      if (slCell[i] != 0 || d.slKeep != 0) {
        started = true;
      } else if (zeroMode == 2) {
        // Skipping before the pen moves closes the gap. With four cells of 20 and the value 42,
        // the digits start at 0 and 20; in mode 1, which skips after the move, they start at 40
        // and 60.
        continue;
      }
    }
    QetMatrix m = leafMatrix;
    pen += d.fGap;
    vostTranslateLocal(&m, pen, -ch - d.fDrop);
    pen += cw;
    vostTranslateLocal(&m, ax, ay);
    if (!started && zeroMode == 1) continue;
    if (!calcUV(slCell[i])) continue;
    // The digit's scale changes only its quad; the pen has already advanced by the unscaled cell
    // width, so neighbours stay put.
    const float w = cw * d.fScaleW;
    const float h = ch * d.fScaleH;
    const _sSerial::_sColor8 colour =
        vostColorClamped(leaf.r * d.fRed, leaf.g * d.fGreen, leaf.b * d.fBlue, leaf.a * d.fAlpha);
    uint16_t group;
    if (flatGroups) {
      group = static_cast<uint16_t>(base + 1);
    } else if (ascending) {
      group = static_cast<uint16_t>(base + 1 + i);
    } else {
      // With four digits the groups run from base + 5 down to base + 2, or from base + 1 up to
      // base + 4 when ascending. Both stay above base, which the shadows use.
      group = static_cast<uint16_t>(base + n - i + 1);
    }
    if (_sPolyVertexPCT* v = openQuad(vecDigitPrimitive[i], texture, group)) {
      writeQuad(v, m, w, h, fU0, fU1, fV0, fV1, colour.ulColor);
      queueQuad(vecDigitPrimitive[i]);
    }
    if (!shadowOn) continue;
    // The block stores the factors as red, green, blue, alpha, while the call takes alpha first.
    // They are applied to the digit's clamped colour, so its tint and fade carry over to the
    // shadow.
    const _sSerial::_sColor8 shade = _sSerial::_sColor8::fromARGB(
        vostColorByteClamped(factor[3], colour.getAlpha()), vostColorByteClamped(factor[0], colour.getRed()),
        vostColorByteClamped(factor[1], colour.getGreen()), vostColorByteClamped(factor[2], colour.getBlue()));
    if (_sPolyVertexPCT* v = openQuad(vecShadowPrimitive[i], texture, base)) {
      writeQuad(v, m, w, h, fU0, fU1, fV0, fV1, shade.ulColor, sx, sy);
      queueQuad(vecShadowPrimitive[i]);
    }
  }
}
