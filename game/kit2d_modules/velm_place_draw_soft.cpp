// The grid draw module.
#include "game/kit2d_modules/velm_place_draw_soft.h"

#include <algorithm>

#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_shadow_draw.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// Lays one texture out as a grid and, when a shadow module has been taken over, lays the same grid
// out again as its shadow. ExecCalling1st builds the quad batch from the block, and DrawCallingNow
// fills it anew at each draw. There cellOffset places each cell about the leaf, moved carries the
// leaf's matrix to that place, and both batches receive the cell under the same index. Drawing
// needs the batch from ExecCalling1st and returns early without it.
constexpr _sSerial::_sColor8 kOpaqueWhite{0xFFFFFFFFu};

// Integer arithmetic of the grid as 32-bit words.
int32_t mul32(int32_t a, int32_t b) {
  // Unsigned words wrap where signed overflow would be undefined: 65536 times 65536 gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// m moved along its own X and Y axes.
_sSerial::_sMatrix34 moved(const _sSerial::_sMatrix34& m, float x, float y) {
  _sSerial::_sMatrix34 out = m;
  // Only the translation column changes. The offset is measured along the matrix's own axes, so
  // rotation and scale carry the grid with them: x 10 along a first column of (2, 0, 0) moves by
  // 20.
  for (int r = 0; r < 3; ++r) out.m[r][3] = m.m[r][0] * x + m.m[r][1] * y + m.m[r][3];
  return out;
}

}  // namespace

_velmPlaceDrawSoft::_velmPlaceDrawSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  if (isInert()) return;
  // Null when no shadow module is found or the one found is of another type; the grid is then
  // drawn without a shadow.
  pShadow = dynamic_cast<_velmShadowDraw*>(iVostGlobalSpace::current().findShadow(leaf));
  if (pShadow != nullptr) pShadow->bDrawSelf = false;
  joinDrawPass();
}

// The shadow module is only pointed to, not owned, so it is left alone here.
_velmPlaceDrawSoft::~_velmPlaceDrawSoft() {
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
}

// A repeated start destroys the old batch before making a new one. If the allocation fails, pBatch
// stays null and nothing is drawn.
void _velmPlaceDrawSoft::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = new (std::nothrow) cMomPrimitive();
  if (pBatch == nullptr) return;
  pBatch->initialize(vostBranchShaderId(_pBranchStatus));
  const cVostBlock b = block();
  pBatch->slCellWidth = b.s32(0);
  pBatch->slCellHeight = b.s32(4);
  pBatch->slQuadNum = mul32(b.s32(16), b.s32(20));
  pBatch->slTextureNo = 0;
  pBatch->uBlendMode = 0;
  pBatch->bColumnOrder = b.s32(24);
  pBatch->slPivotType = b.s32(36);
}

void _velmPlaceDrawSoft::cellOffset(int32_t column, int32_t row, float* x, float* y) const {
  const cVostBlock b = block();
  const int32_t cw = b.s32(0);
  const int32_t ch = b.s32(4);
  const int32_t gx = b.s32(8);
  const int32_t gy = b.s32(12);
  const int32_t columns = b.s32(16);
  const int32_t rows = b.s32(20);
  // The pitch from one cell to the next is the cell plus its gap.
  const int32_t px = add32(cw, gx);
  const int32_t py = add32(ch, gy);
  // There is one gap fewer than there are cells: 3 columns of 10 with a gap of 2 are 34 wide.
  const int32_t w = add32(mul32(columns, cw), mul32(sub32(columns, 1), gx));
  const int32_t h = add32(mul32(rows, ch), mul32(sub32(rows, 1), gy));
  int32_t alignment = b.s32(40);
  if (alignment < 0 || alignment > 8) alignment = 0;
  const int32_t cx = mul32(column, px);
  const int32_t ry = mul32(row, py);
  // The quotient picks the horizontal rule and the remainder the vertical one: alignment 5 is
  // middle and bottom. In the 34 wide grid above, column 1 of a middle alignment lies at 12 - 17 =
  // -5.
  switch (alignment / 3) {
    case 0: *x = static_cast<float>(cx); break;
    case 1: *x = static_cast<float>(cx) - static_cast<float>(w) * 0.5f; break;
    default: *x = static_cast<float>(sub32(cx, w)); break;
  }
  // Rows run downward, so y falls as the row number grows.
  switch (alignment % 3) {
    case 0: *y = static_cast<float>(sub32(0, ry)); break;
    case 1: *y = static_cast<float>(sub32(0, ry)) + static_cast<float>(h) * 0.5f; break;
    default: *y = static_cast<float>(sub32(h, ry)); break;
  }
}

void _velmPlaceDrawSoft::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || pBatch == nullptr || _pLeafStatus == nullptr || g_pEnv == nullptr) return;
  const cVostBlock b = block();
  const int32_t columns = b.s32(16);
  const int32_t count = mul32(columns, b.s32(20));
  XolTexture* texture = _pLeafStatus->GetTexturePtr();
  // Asked for at each draw; without an element batch only the grid itself is drawn.
  cMomPrimitive* shadow = pShadow != nullptr ? pShadow->pElementBatch : nullptr;
  if (shadow != nullptr) {
    shadow->uBlendMode = 0;
    shadow->usSortGroup = static_cast<uint16_t>(vostEnvSortGroup() - 1);
    shadow->slQuadNum = count;
    shadow->slCellWidth = b.s32(0);
    shadow->slCellHeight = b.s32(4);
    shadow->beginPrimitive(texture);
  }
  pBatch->slQuadNum = count;
  pBatch->usSortGroup = vostEnvSortGroup();
  pBatch->beginPrimitive(texture);

  const _sSerial::_sMatrix34 base = matrix34Of(m);
  const _sSerial::_sColor8 shadowColour = pShadow != nullptr ? pShadow->getShadowColor() : kOpaqueWhite;
  // The batches refuse more quads than a packet holds: no cell past what either reserved.
  const int32_t reserved = std::max(pBatch->getReservedVertices(), shadow != nullptr ? shadow->getReservedVertices() : 0);
  // Four vertices to a quad. A count of zero or less leaves the loop unentered, so zero columns
  // never reach the division.
  const int32_t cells = std::min(count, reserved / 4);
  for (int32_t i = 0; i < cells; ++i) {
    float x;
    float y;
    cellOffset(i % columns, i / columns, &x, &y);
    const _sSerial::_sMatrix34 cell = moved(base, x, y);
    // The shadow takes the cell's finished matrix, so it follows the same layout.
    if (shadow != nullptr) shadow->addPrimitive(4 * i, shadowColour, i, pShadow->getShadowTransform(cell));
    pBatch->addPrimitive(4 * i, kOpaqueWhite, i, cell);
  }
  _sSceneManager* manager = g_pEnv->_pSceneManager;
  pBatch->endPrimitive(manager);
  if (shadow != nullptr) shadow->endPrimitive(manager);
}
