// The primitive draw module, first version, and the quad the primitive draw and mask modules
// share.
#include "game/vostmodules/velm_primitive_draw.h"

#include <cmath>
#include <new>

#include "engine/scene/zirn_primitive.h"
#include "game/util/Utility.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// A size from the block, or the authored extent when it is (almost) 0.
int32_t cellSize(float size, float from, float to) {
  // The absolute difference lets a mirrored rectangle work: 10.0 to 74.5 and 74.5 to 10.0 both
  // give 64 once the fraction is cut off.
  if (FloatValueIsEPSILON(size)) return QetTruncToInt32(std::fabs(to - from));
  // A size of 0.5 is not near 0, so it is cut to 0 here and does not fall back to the authored
  // extent.
  return QetTruncToInt32(size);
}

}  // namespace

bool velmOpenLeafQuad(cMomPrimitive* batch, const _velkLeafStatus* leaf, float width, float height, int32_t pivotType,
                      _sSerial::_sTexture* userTexture, bool needsTexture) {
  if (batch == nullptr || leaf == nullptr) return false;
  // The leaf's texture object is looked up only when no replacement is set.
  XolTexture* texture = userTexture == nullptr ? leaf->GetTexturePtr() : nullptr;
  if (needsTexture && userTexture == nullptr && texture == nullptr) return false;
  batch->slQuadNum = 1;
  // With 9 nothing is written, so the batch goes on with the pivot type it already holds.
  if (pivotType != 9) batch->slPivotType = pivotType;
  const sVostRect r = vostLeafRect(leaf);
  batch->slCellWidth = cellSize(width, r.x0, r.x1);
  batch->slCellHeight = cellSize(height, r.y0, r.y1);
  batch->slTextureNo = leaf->textureIndex;
  // The two pointers have unrelated types, so each picks its own beginPrimitive overload. The
  // leaf's may be null here when needsTexture is false.
  if (userTexture != nullptr) {
    batch->beginPrimitive(userTexture);
  } else {
    batch->beginPrimitive(texture);
  }
  batch->fDefaultU0 = leaf->uvLeft;
  batch->fDefaultU1 = leaf->uvRight;
  batch->fDefaultV0 = leaf->uvTop;
  batch->fDefaultV1 = leaf->uvBottom;
  return true;
}

// Shared by both versions: layoutBytes lets the second ask for its longer block. Filing in the
// global space is left to the public constructors, where "this" has the type of the class being
// made.
_velmPrimitiveDraw::_velmPrimitiveDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                       uint32_t layoutBytes)
    : _velmVostModule(trunk, branch, leaf, layoutBytes) {
  // pBatch stays null for a short block, which the draw, the destructor and setEnableAlphaBlend
  // all check for.
  if (isShortBlock()) return;
  joinDrawPass();
  pBatch = new cMomPrimitive();
  pBatch->initialize(vostBranchShaderId(branch));
  const cVostBlock b = block();
  fWidth = b.f32(0);
  fHeight = b.f32(4);
  slPivotType = b.s32(20);
}

_velmPrimitiveDraw::_velmPrimitiveDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmPrimitiveDraw(trunk, branch, leaf, kLayoutBytes) {
  // Filed last, when the batch and the sizes are already in place.
  if (!isShortBlock()) iVostGlobalSpace::current().Insert(trunk, this);
}

// Also does the clean-up for the second version, whose own destructor adds nothing.
_velmPrimitiveDraw::~_velmPrimitiveDraw() {
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Remove(_pTrunkStatus, this);
  space.eraseBranchShader(_pBranchStatus);
}

_velkMomBase* _velmPrimitiveDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmPrimitiveDraw(trunk, branch, leaf);
}

void _velmPrimitiveDraw::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmPrimitiveDraw::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmPrimitiveDraw::ExecCallingNow(QetMatrix*, float) {}

void _velmPrimitiveDraw::setEnableAlphaBlend(bool on) {
  if (pBatch != nullptr) pBatch->bEnableAlphaBlend = on;
}

// The values are kept as given and clamped to a packed colour only when a quad is built.
void _velmPrimitiveDraw::setOverrideColor(float r, float g, float b, float a) {
  bOverrideColor = true;
  fRed = r;
  fGreen = g;
  fBlue = b;
  fAlpha = a;
}

// The caller has to check pBatch and _pLeafStatus first, as both are used here without a test.
bool _velmPrimitiveDraw::_buildQuad(const QetMatrix* m, bool needsTexture, _sSerial::_sMatrix34* transform,
                                    _sSerial::_sColor8* colour) {
  const cVostBlock b = block();
  // Blend mode and sort group are read from the block on each draw, before the batch is opened,
  // while size and pivot were read once at construction.
  pBatch->uBlendMode = b.u32(8);
  // Only the low 16 bits are kept, so -1 becomes 65535.
  pBatch->usSortGroup = static_cast<uint16_t>(b.s32(16));
  if (!velmOpenLeafQuad(pBatch, _pLeafStatus, fWidth, fHeight, slPivotType, pUserTexture, needsTexture)) return false;
  *colour = bOverrideColor ? vostColorClamped(fRed, fGreen, fBlue, fAlpha) : vostColorClamped(_pLeafStatus->color);
  *transform = matrix34Of(m);
  if (pBatch->addPrimitive(0, *colour, -1, *transform)) return true;
  // The batch is already open when the quad is refused, so its primitive is terminated here;
  // callers just return on false.
  if (pBatch->pPrimitive != nullptr) pBatch->pPrimitive->terminate();
  return false;
}

void _velmPrimitiveDraw::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || pBatch == nullptr || _pLeafStatus == nullptr) return;
  _sSerial::_sMatrix34 transform;
  _sSerial::_sColor8 colour;
  // Without a texture object the quad is drawn plain (its outline).
  if (!_buildQuad(m, false, &transform, &colour)) return;
  // Called even without an environment, with a null scene manager, so that the opened batch is
  // still ended.
  pBatch->endPrimitive(g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr);
}
