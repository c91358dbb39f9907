// The quad batch: its reservation, its quads and its cells.
#include "game/vostmodules/MomPrimitive.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_object3d.h"

namespace {

// Fills one engine primitive per batch with quads and queues it for drawing. A frame runs
// beginPrimitive, addPrimitive for each quad in ascending vertex order, then endPrimitive;
// initialize must come first, since without a primitive these calls return at once. beginPrimitive
// copies the owner's render fields into the attribute, so a blend or sort change made after it
// waits for the next begin. Corner offsets and the cell grid are cached in _shape between quads.
// Batches leave through deferred deletion, singly by destroy() or many as one object by
// vostReleaseBatches.
struct Corners {
  float left, right, top, bottom;
};

}  // namespace

cMomPrimitive::cMomPrimitive() { iVostGlobalSpace::current().addDrawObject(1); }

cMomPrimitive::~cMomPrimitive() {
  iVostGlobalSpace::current().addDrawObject(-1);
  delete pPrimitive;
  pPrimitive = nullptr;
}

// A second call replaces the primitive and sets bShader afresh. bShader says only that an id was
// given: it is true even when there was no preset table to take a state from.
void cMomPrimitive::initialize(int32_t shaderId) {
  delete pPrimitive;
  pPrimitive = new _sPrimitive();
  bShader = false;
  if (shaderId < 0) return;
  bShader = true;
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderPreset* presets = renderer != nullptr ? renderer->getShaderPreset() : nullptr;
  if (presets != nullptr) pPrimitive->attribute.pState = presets->getState(shaderId);
}

bool cMomPrimitive::_reserve(uint32_t type, uint32_t format) {
  // What an earlier open left is not ours any more (the work buffer is emptied every frame).
  pPrimitive->terminate();
  // Counted in 64 bits so that a huge slQuadNum cannot overflow before the test. 16383 quads make
  // 65532 vertices and pass; 16384 make 65536 and are refused.
  const int64_t count = int64_t{slQuadNum} * 4;
  if (count <= 0 || count > kMaxVertices) return false;
  return pPrimitive->setup(type, format, static_cast<uint32_t>(count));
}

void cMomPrimitive::_applySettings() {
  _sAttribute& a = pPrimitive->attribute;
  a.bEnableAlphaBlend = bEnableAlphaBlend;
  // Only the low 16 bits go in: 0x10001 sorts as group 1.
  a.usSortGroup = static_cast<uint16_t>(usSortGroup);
  a.uBlendMode = static_cast<_sAttribute::BlendModeType>(uBlendMode);
}

void cMomPrimitive::beginPrimitive(XolTexture* texture) {
  if (pPrimitive == nullptr) return;
  _written = 0;
  _bNoTexture = false;
  if (texture != nullptr) {
    _reserve(kTexturedType, kTexturedFormat);
    _sSerial::_sTexture* t = vostTextureOf(texture, slTextureNo);
    // With this flag set addPrimitive collapses every textured quad, even one with a negative
    // cell, so _written stays 0 and endPrimitive queues nothing. The attribute's texture is left
    // as it was.
    _bNoTexture = t == nullptr;
    if (t != nullptr) {
      pPrimitive->attribute.pTexture = t;
      slTextureWidth = t->width;
      slTextureHeight = t->height;
      // Filled only while 0, so the first texture's size sticks: after a 256 wide texture, a 512
      // wide one is read as two columns of 256 unless the owner sets the width again.
      if (slCellWidth == 0) slCellWidth = slTextureWidth;
      if (slCellHeight == 0) slCellHeight = slTextureHeight;
    }
  } else {
    _reserve(kPlainType, kPlainFormat);
  }
  _applySettings();
}

void cMomPrimitive::beginPrimitive(_sSerial::_sTexture* texture) {
  if (pPrimitive == nullptr) return;
  _written = 0;
  _bNoTexture = false;
  if (texture != nullptr) {
    _reserve(kTexturedType, kTexturedFormat);
    pPrimitive->attribute.pTexture = texture;
  } else {
    pPrimitive->terminate();
  }
  _applySettings();
}

int32_t cMomPrimitive::getReservedVertices() const {
  if (pPrimitive == nullptr || pPrimitive->getVertexList() == nullptr) return 0;
  return static_cast<int32_t>(pPrimitive->getVertexNumber());
}

// Gives the plain rectangle only; replacing an all-zero one by the whole texture is left to
// addPrimitive, which repeats this arithmetic from the cached grid. A change to one must be made
// in the other.
bool cMomPrimitive::calcUV(float* u0, float* u1, float* v0, float* v1, int32_t cell) const {
  if (cell < 0) {
    *u0 = fDefaultU0;
    *u1 = fDefaultU1;
    *v0 = fDefaultV0;
    *v1 = fDefaultV1;
    return true;
  }
  // Whole cells only: without a column or a row there is no cell.
  if (slCellWidth <= 0 || slCellHeight <= 0 || slTextureWidth <= 0 || slTextureHeight <= 0) return false;
  const int32_t cols = slTextureWidth / slCellWidth;
  const int32_t rows = slTextureHeight / slCellHeight;
  if (cols <= 0 || rows <= 0) return false;
  int32_t col;
  int32_t row;
  if (bColumnOrder == 0) {
    col = cell % cols;
    row = cell / cols;
  } else {
    col = cell / rows;
    row = cell % rows;
  }
  // The share of the texture that whole cells cover, so a leftover strip does not stretch them.
  // Texture width 100 with cells of 32 gives 3 columns and su 0.96; column 1 then runs from u 0.32
  // to 0.64, texels 32 to 64.
  const float su = static_cast<float>(slCellWidth * cols) / static_cast<float>(slTextureWidth);
  const float sv = static_cast<float>(slCellHeight * rows) / static_cast<float>(slTextureHeight);
  const float cu = 1.0f / static_cast<float>(cols);
  const float cv = 1.0f / static_cast<float>(rows);
  *u0 = static_cast<float>(col) * cu * su;
  *u1 = static_cast<float>(int64_t{col} + 1) * cu * su;
  *v0 = static_cast<float>(row) * cv * sv;
  *v1 = static_cast<float>(int64_t{row} + 1) * cv * sv;
  return true;
}

// Types count down the left, middle and right columns, three each. Type 8 with a 20 x 10 cell
// gives the centre (-10, 5), so the quad spans x -20 to 0 and y 0 to 10, its origin at the bottom
// right.
void cMomPrimitive::calcPivot(int32_t pivotType, _sSerial::_sVectorStruct3d* out) const {
  const float tw = std::trunc(static_cast<float>(slCellWidth) * 0.5f);
  const float th = std::trunc(static_cast<float>(slCellHeight) * 0.5f);
  float x;
  float y;
  switch (pivotType) {
    case 1: x = tw, y = 0.0f; break;
    case 2: x = tw, y = th; break;
    case 3: x = 0.0f, y = -th; break;
    case 4: x = 0.0f, y = 0.0f; break;
    case 5: x = 0.0f, y = th; break;
    case 6: x = -tw, y = -th; break;
    case 7: x = -tw, y = 0.0f; break;
    case 8: x = -tw, y = th; break;
    default: x = tw, y = -th; break;  // 0 and every other type
  }
  out->x = x;
  out->y = y;
  out->z = 0.0f;
}

void cMomPrimitive::_refreshShape() const {
  // The settings are stored first because addPrimitive compares them with the fields to decide
  // whether to come here; a new input to this calculation must join both places. The default UVs
  // are not among them, as they are read for each quad.
  Shape& c = _shape;
  c.cellWidth = slCellWidth;
  c.cellHeight = slCellHeight;
  c.pivotType = slPivotType;
  c.textureWidth = slTextureWidth;
  c.textureHeight = slTextureHeight;
  c.columnOrder = bColumnOrder;
  c.valid = true;
  const float hw = static_cast<float>(slCellWidth) * 0.5f;
  const float hh = static_cast<float>(slCellHeight) * 0.5f;
  _sSerial::_sVectorStruct3d centre;
  calcPivot(slPivotType, &centre);
  // Strip order: top left, top right, bottom left, bottom right, which the UVs in addPrimitive
  // follow.
  c.xs[0] = c.xs[2] = centre.x - hw;
  c.xs[1] = c.xs[3] = centre.x + hw;
  c.ys[0] = c.ys[1] = centre.y + hh;
  c.ys[2] = c.ys[3] = centre.y - hh;
  c.grid = slCellWidth > 0 && slCellHeight > 0 && slTextureWidth > 0 && slTextureHeight > 0;
  c.cols = c.grid ? slTextureWidth / slCellWidth : 0;
  c.rows = c.grid ? slTextureHeight / slCellHeight : 0;
  c.grid = c.grid && c.cols > 0 && c.rows > 0;
  // Without a grid the scales below keep old values; addPrimitive reads them only when grid is
  // true.
  if (!c.grid) return;
  c.su = static_cast<float>(slCellWidth * c.cols) / static_cast<float>(slTextureWidth);
  c.sv = static_cast<float>(slCellHeight * c.rows) / static_cast<float>(slTextureHeight);
  c.cu = 1.0f / static_cast<float>(c.cols);
  c.cv = 1.0f / static_cast<float>(c.rows);
}

// Copies the vertex just before the slot, so that one must already hold this frame's data: quads
// have to be written in ascending order. The result is false so that addPrimitive can return it
// directly.
bool cMomPrimitive::_skip(uint8_t* out, uint32_t stride, int32_t firstVertex, const _sSerial::_sMatrix34& m) const {
  // The slot stays part of the strip: its four vertices collapse onto the vertex before it
  // (onto the transform's origin, transparent, at the start), so it adds no area.
  uint8_t point[sizeof(_sPolyVertexPCT)] = {};
  if (firstVertex > 0) {
    std::memcpy(point, out - stride, stride);
  } else {
    const float origin[3] = {m.m[0][3], m.m[1][3], m.m[2][3]};
    std::memcpy(point, origin, sizeof origin);
  }
  for (int k = 0; k < 4; ++k) std::memcpy(out + k * stride, point, stride);
  return false;
}

void cMomPrimitive::endPrimitive(_sSceneManager* manager) {
  if (pPrimitive == nullptr) return;
  // Vertices that no quad was written into are never queued.
  if (manager != nullptr && _written > 0) manager->addPrimitive(pPrimitive);
  pPrimitive->terminate();
  _written = 0;
}

void cMomPrimitive::destroy() {
  // Set before filing, so the delay is in place when the object reaches the deletion list.
  _deleteDelay = 1;
  XolContainer::Destroy();
}

namespace {

// What vostReleaseBatches hands to the deletion list: from then on the batches' one owner.
class cReleasedBatches : public XolContainer {
public:
  cReleasedBatches(std::vector<cMomPrimitive*> batches, std::vector<PrimitiveDrawCallbackDataTex2*> records)
      : batches_(std::move(batches)), records_(std::move(records)) {}
  // Plain delete rather than destroy(): the wait has already passed for the holder, and filing
  // each batch again would delay it twice. The draw-object counter falls here, not when the module
  // let the batches go.
  ~cReleasedBatches() override {
    for (cMomPrimitive* p : batches_) delete p;
    for (PrimitiveDrawCallbackDataTex2* r : records_) delete r;
  }
  void release() {
    _deleteDelay = 1;
    XolContainer::Destroy();
  }

private:
  std::vector<cMomPrimitive*> batches_;
  std::vector<PrimitiveDrawCallbackDataTex2*> records_;
};

}  // namespace

void vostReleaseBatches(std::vector<cMomPrimitive*>& batches, std::vector<PrimitiveDrawCallbackDataTex2*>* records) {
  std::vector<PrimitiveDrawCallbackDataTex2*> held;
  if (records != nullptr) held.swap(*records);
  // Tested after the swap, so records without batches are still handed over, while two empty
  // vectors file no object.
  if (batches.empty() && held.empty()) return;
  std::vector<cMomPrimitive*> taken;
  taken.swap(batches);
  (new cReleasedBatches(std::move(taken), std::move(held)))->release();
}
