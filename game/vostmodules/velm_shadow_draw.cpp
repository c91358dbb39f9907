// The shadow draw module.
#include "game/vostmodules/velm_shadow_draw.h"

#include <new>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Draws the leaf's texture a second time as one tinted, shifted quad. The constructor enters the
// module as the leaf's shadow and makes two batches; each draw call rebuilds the quad in pBatch
// from the leaf's present rectangle, colour and matrix. pElementBatch is only made and destroyed
// here, for modules that find this one through the shadow entry. A short block leaves both batches
// null, which drawing and destruction test for.
_velmShadowDraw::_velmShadowDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  iVostGlobalSpace::current().setShadow(leaf, this);
  // The preset id is looked up once, at construction, and both batches get the same one.
  const int32_t shader = vostBranchShaderId(branch);
  pBatch = new cMomPrimitive();
  pBatch->initialize(shader);
  pElementBatch = new cMomPrimitive();
  pElementBatch->initialize(shader);
  joinDrawPass();
  bDrawSelf = true;
}

_velmShadowDraw::~_velmShadowDraw() {
  iVostGlobalSpace::current().eraseShadow(_pLeafStatus);
  if (pBatch != nullptr) pBatch->destroy();
  if (pElementBatch != nullptr) pElementBatch->destroy();
  pBatch = nullptr;
  pElementBatch = nullptr;
}

_velkMomBase* _velmShadowDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmShadowDraw(trunk, branch, leaf);
}

void _velmShadowDraw::ExecCalling1st(QetMatrix*, float) {}

void _velmShadowDraw::ExecCallingNow(QetMatrix*, float) {}

_sSerial::_sColor8 _velmShadowDraw::getShadowColor() const {
  const cVostBlock b = block();
  const XolColorReal& c = _pLeafStatus->color;
  // Each factor scales its own channel before the clamp: red 0.5 with factor 0.5 gives 0.25.
  return vostColorClamped(c.r * b.f32(8), c.g * b.f32(12), c.b * b.f32(16), c.a * b.f32(20));
}

_sSerial::_sMatrix34 _velmShadowDraw::getShadowTransform(const _sSerial::_sMatrix34& m) const {
  _sSerial::_sMatrix34 out = m;
  // Added to the translation column, so the offset is neither turned nor scaled by the leaf's
  // matrix: a rotated leaf still throws its shadow the same way.
  out.m[0][3] += getOffsetX();
  out.m[1][3] += getOffsetY();
  return out;
}

void _velmShadowDraw::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || !bDrawSelf || pBatch == nullptr || pBatch->pPrimitive == nullptr || _pLeafStatus == nullptr) {
    return;
  }
  _sSerial::_sTexture* texture = vostLeafTexture(_pLeafStatus);
  if (texture == nullptr || g_pEnv == nullptr) return;
  const sVostRect r = vostLeafRect(_pLeafStatus);
  const float u0 = _pLeafStatus->uvLeft;
  const float v0 = _pLeafStatus->uvTop;
  const float u1 = _pLeafStatus->uvRight;
  const float v1 = _pLeafStatus->uvBottom;
  const uint32_t colour = getShadowColor().ulColor;
  const _sSerial::_sMatrix34 t = getShadowTransform(matrix34Of(m));

  _sPrimitive* p = pBatch->pPrimitive;
  p->terminate();
  if (!p->setup(cMomPrimitive::kTexturedType, cMomPrimitive::kTexturedFormat, 4)) return;
  p->attribute.bEnableAlphaBlend = true;
  p->attribute.pTexture = texture;
  // Left pair, then right pair, each from y1 to y0. The y1 corners take the top texture edge v0
  // and the y0 corners v1; swapping one without the other flips the image.
  const float corners[4][4] = {{r.x0, r.y1, u0, v0}, {r.x0, r.y0, u0, v1}, {r.x1, r.y1, u1, v0}, {r.x1, r.y0, u1, v1}};
  auto* v = static_cast<_sPolyVertexPCT*>(p->getVertexList());
  for (int k = 0; k < 4; ++k) {
    const _sSerial::_sVector3d q = t.transformPoint(_sSerial::_sVector3d{corners[k][0], corners[k][1], 0.0f});
    v[k] = _sPolyVertexPCT{q.x, q.y, q.z, colour, corners[k][2], corners[k][3]};
  }
  const uint16_t group = vostEnvSortGroup();
  // Group 5 becomes 4. Group 0 has none below it and stays, since 0 - 1 would wrap to 65535 in 16
  // bits.
  p->attribute.usSortGroup = group == 0 ? 0 : static_cast<uint16_t>(group - 1);
  if (g_pEnv->_pSceneManager != nullptr) g_pEnv->_pSceneManager->addPrimitive(p);
  p->terminate();
}
