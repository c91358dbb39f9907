// The align draw module.
#include "game/vostmodules/velm_align_draw.h"

#include <new>

#include "engine/math/zirn_color.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_shadow_draw.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// Draws a line of texture cells as one batch, with an optional second batch of shadows. The
// constructor files the module and links the leaf's shadow module, the first step builds the batch
// from the parameter block, and each draw recomputes every element's offset and writes the quad
// and its shadow side by side. The block is read again at draw time for gap, direction and
// alignment, while cell size and count stay as the first step stored them.
constexpr _sSerial::_sColor8 kWhite = {0xFFFFFFFFu};

// m x translation(x, y, 0).
_sSerial::_sMatrix34 moved(const _sSerial::_sMatrix34& m, float x, float y) {
  _sSerial::_sMatrix34 out = m;
  for (int r = 0; r < 3; ++r) out.m[r][3] = m.m[r][0] * x + m.m[r][1] * y + m.m[r][2] * 0.0f + m.m[r][3];
  return out;
}

}  // namespace

_velmAlignDraw::_velmAlignDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  // A block too short for the layout stops here, before any word is read, so the module is neither
  // filed nor linked to a shadow.
  if (isShortBlock()) return;
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Insert(trunk, this);
  // A shadow module of this leaf made before this module leaves its shadows to it.
  pShadow = dynamic_cast<_velmShadowDraw*>(space.findShadow(leaf));
  // The link is borrowed: the destructor destroys this module's own batch but not the shadow
  // module.
  if (pShadow != nullptr) pShadow->bDrawSelf = false;
  joinDrawPass();
}

_velmAlignDraw::~_velmAlignDraw() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
}

_velkMomBase* _velmAlignDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmAlignDraw(trunk, branch, leaf);
}

void _velmAlignDraw::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = new cMomPrimitive();
  pBatch->initialize(vostBranchShaderId(_pBranchStatus));
  const cVostBlock b = block();
  pBatch->uBlendMode = 0;
  pBatch->slCellWidth = b.s32(0);
  pBatch->slCellHeight = b.s32(4);
  pBatch->slPivotType = b.s32(36);
  pBatch->slQuadNum = b.s32(16);
  pBatch->slTextureNo = 0;
  pBatch->bColumnOrder = b.s32(20);
  // More elements than one packet holds: the data is out of range, nothing is drawn.
  if (int64_t{pBatch->slQuadNum} * 4 > cMomPrimitive::kMaxVertices) {
    // The count is multiplied in 64 bits because it comes from data: 1073741824 elements would
    // wrap to 0 vertices in 32 bits and pass the test. Returning here also skips setStarted.
    _flags |= kVelkFlagError;
    return;
  }
  setStarted();
}

void _velmAlignDraw::ExecCallingNow(QetMatrix*, float) {}

void _velmAlignDraw::getElementOffset(int32_t i, int32_t n, int32_t cw, int32_t ch, float* x, float* y) const {
  const cVostBlock b = block();
  const int64_t g = b.s32(12);
  const bool vertical = b.s32(24) == 1;
  // Sizes in 64 bits: the counts and gaps come from data.
  const int64_t tx = vertical ? cw : int64_t{n} * cw + int64_t{n - 1} * g;
  // Four cells of width 10 with a gap of 2, side by side, give tx = 40 + 6 = 46, while ty is one
  // cell height. Centred, the elements then start at -23, -11, 1 and 13.
  const int64_t ty = vertical ? int64_t{n} * ch + int64_t{n - 1} * g : ch;
  float ex = 0.0f;
  float ey = 0.0f;
  if (b.s32(8) != 0) {
    if (vertical) {
      ey = static_cast<float>(-int64_t{i} * (ch + g));
    } else {
      ex = static_cast<float>(int64_t{i} * (cw + g));
    }
    switch (b.s32(28)) {
      case 1:
        if (vertical) {
          ey += static_cast<float>(ty) * 0.5f;
        } else {
          ex -= static_cast<float>(tx) * 0.5f;
        }
        break;
      // Cases 2 and 3 do not look at the direction. On a column, case 2 moves everything left by
      // one cell width; on a row, case 3 moves everything up by one cell height.
      case 2: ex -= static_cast<float>(tx); break;
      case 3: ey += static_cast<float>(ty); break;
      default: break;
    }
  } else if (vertical) {
    // Spreading exists along x only, so a column is stepped by cell height plus gap here as well,
    // without alignment.
    ey = static_cast<float>(-int64_t{i} * (ch + g));
  } else if (n > 1) {
    // The first element at 0, the last at g - cw; a single element stays at 0.
    const int64_t pitch = (g - int64_t{cw} * n) / (n - 1) + cw;
    // A length of 100 with four cells of width 10 gives a pitch of 60 / 3 + 10 = 30, so elements
    // stand at 0, 30, 60 and 90. The division drops the remainder: with width 11 the pitch is 29
    // and the last element is at 87, not 89.
    ex = static_cast<float>(int64_t{i} * pitch);
  }
  *x = ex;
  *y = ey;
}

void _velmAlignDraw::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || pBatch == nullptr || _pLeafStatus == nullptr || g_pEnv == nullptr) return;
  const cVostBlock b = block();
  pBatch->usSortGroup = vostLeafSortGroup(_pLeafStatus);
  XolTexture* texture = _pLeafStatus->GetTexturePtr();
  pBatch->beginPrimitive(texture);
  const int32_t n = pBatch->slQuadNum;
  // With the cell size left out, a gap of 12 places elements at 0, 12 and 24 whatever their width;
  // the batch keeps its real cell size.
  const bool gapOnly = b.s32(40) != 0;
  const int32_t cw = gapOnly ? 0 : pBatch->slCellWidth;
  const int32_t ch = gapOnly ? 0 : pBatch->slCellHeight;

  cMomPrimitive* shadow = pShadow != nullptr ? pShadow->pElementBatch : nullptr;
  if (shadow != nullptr) {
    shadow->uBlendMode = 0;
    // One below the environment's group, not below the leaf's own group that the elements may use.
    shadow->usSortGroup = static_cast<uint16_t>(vostEnvSortGroup() - 1);
    shadow->slQuadNum = n;
    shadow->slCellWidth = cw;
    shadow->slCellHeight = ch;
    shadow->beginPrimitive(texture);
  }
  const _sSerial::_sMatrix34 base = matrix34Of(m);
  const _sSerial::_sColor8 shadowColour = pShadow != nullptr ? pShadow->getShadowColor() : kWhite;
  // A count past what the batch could reserve (it refuses more than a packet holds) draws
  // nothing of the elements it did not reserve.
  const int32_t elements = pBatch->getReservedVertices() / 4 < n ? pBatch->getReservedVertices() / 4 : n;
  for (int32_t i = 0; i < elements; ++i) {
    float x;
    float y;
    getElementOffset(i, n, cw, ch, &x, &y);
    const _sSerial::_sMatrix34 element = moved(base, x, y);
    pBatch->addPrimitive(4 * i, kWhite, i, element);
    // The shadow is derived from the element's moved transform and takes the same vertex start and
    // cell, so element 2 begins at vertex 8 in both batches.
    if (shadow != nullptr) shadow->addPrimitive(4 * i, shadowColour, i, pShadow->getShadowTransform(element));
  }
  _sSceneManager* manager = g_pEnv->_pSceneManager;
  pBatch->endPrimitive(manager);
  if (shadow != nullptr) shadow->endPrimitive(manager);
}
