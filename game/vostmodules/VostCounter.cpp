// The counter draw modules' shared base: digit records, batches, anchor and quads.
#include "game/vostmodules/VostCounter.h"

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"

// Sets up and draws the digit quads that counter modules share. The constructor takes one record
// view, one digit batch and one shadow batch per listed position, all under the same index. A quad
// is then drawn by openQuad, which reserves four vertices, writeQuad, which fills them, and
// queueQuad, which queues and releases them, in that order. The free functions read a record's
// fields, find the row's anchor and transform points.
sVostDigitRecord vostReadDigitRecord(const cVostBlock& r) {
  sVostDigitRecord d;
  d.fGap = r.f32(0);
  d.fDrop = r.f32(4);
  d.fScaleW = r.f32(8);
  d.fScaleH = r.f32(12);
  d.fRed = r.f32(16);
  d.fGreen = r.f32(20);
  d.fBlue = r.f32(24);
  d.fAlpha = r.f32(28);
  d.slCellOffset = r.s32(32);
  d.slFixedCell = r.s32(36);
  d.slKeep = r.s32(40);
  return d;
}

// The type divides into a column (type / 3) and a row (type % 3). Type 5 with a row 120 wide and
// cells 40 high has column 1 and row 2, giving x -60 and y 40. Types outside 0 to 8 keep (0, 0).
void vostCounterAnchor(int32_t type, float rowWidth, float cellHeight, float* x, float* y) {
  *x = 0.0f;
  *y = 0.0f;
  if (type < 0 || type > 8) return;
  const int32_t h = type / 3;
  const int32_t v = type % 3;
  if (h == 1) *x = -rowWidth / 2.0f;
  if (h == 2) *x = -rowWidth;
  if (v == 1) *y = cellHeight / 2.0f;
  if (v == 2) *y = cellHeight;
}

void vostCounterVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                       const QetMatrix* m, _sSerial::_sVertexPCT& out) {
  const float* r = m->m;
  out.position.x = r[0] * x + r[1] * y + r[2] * z + r[3];
  out.position.y = r[4] * x + r[5] * y + r[6] * z + r[7];
  out.position.z = r[8] * x + r[9] * y + r[10] * z + r[11];
  out.color = colour.ulColor;
  out.uv0.x = u;
  out.uv0.y = v;
}

// The shift is along the matrix's own axes, so its scale and rotation apply to it: under a
// horizontal scale of 2, x 10 moves the result by 20.
void vostTranslateLocal(QetMatrix* m, float x, float y) {
  // M := M x T(x, y, 0): the fourth column of every row moves by the first two columns.
  for (int r = 0; r < 4; ++r) {
    float* row = &m->m[r * 4];
    row[3] = row[0] * x + row[1] * y + row[2] * 0.0f + row[3];
  }
}

_velmCounterBase::_velmCounterBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                   uint32_t layoutBytes, uint32_t tableAt)
    : _velmVostModule(trunk, branch, leaf, layoutBytes), _tableAt(tableAt) {
  // A short block gets no batches and does not join the draw pass, which keeps the module inert.
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  uint32_t n = block().list(tableAt).count();
  // The count comes from authored data, so it is capped before anything is allocated.
  if (n > kVostCounterPositions) n = kVostCounterPositions;
  const int32_t shader = vostBranchShaderId(branch);
  vecDigitPrimitive.reserve(n);
  vecShadowPrimitive.reserve(n);
  _digitRecords.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Pushed even when the record is null, whose fields then read as 0, to keep the three vectors
    // in step.
    _digitRecords.push_back(block().item(tableAt, i, kVostDigitRecordBytes));
    auto* digitBatch = new cMomPrimitive();
    digitBatch->initialize(shader);
    vecDigitPrimitive.push_back(digitBatch);
    auto* shadowBatch = new cMomPrimitive();
    shadowBatch->initialize(shader);
    vecShadowPrimitive.push_back(shadowBatch);
  }
  joinDrawPass();
}

_velmCounterBase::~_velmCounterBase() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  // Not deleted here: packets queued this frame may still use the primitives. The kit owns the
  // batches from this point, so the vectors are just cleared.
  for (cMomPrimitive* p : vecDigitPrimitive) p->destroy();
  for (cMomPrimitive* p : vecShadowPrimitive) p->destroy();
  vecDigitPrimitive.clear();
  vecShadowPrimitive.clear();
}

void _velmCounterBase::ExecCalling1st(QetMatrix*, float) {}
void _velmCounterBase::ExecCallingNow(QetMatrix*, float) {}
void _velmCounterBase::ExecCallingAfter(QetMatrix*, float) {}

// Null means no primitive or a refused reservation, and nothing may be written then. The render
// settings come from here and the arguments, not from the batch's public fields.
_sPolyVertexPCT* _velmCounterBase::openQuad(cMomPrimitive* batch, _sSerial::_sTexture* texture, uint16_t sortGroup) {
  _sPrimitive* p = batch != nullptr ? batch->pPrimitive : nullptr;
  if (p == nullptr) return nullptr;
  p->terminate();
  if (!p->setup(kQuadType, kQuadFormat, 4)) return nullptr;
  _sAttribute& a = p->attribute;
  a.bEnableAlphaBlend = true;
  a.uBlendMode = static_cast<_sAttribute::BlendModeType>(0);
  a.pTexture = texture;
  a.usSortGroup = sortGroup;
  // Cleared on each open so that a callback attached to an earlier quad does not carry over; one
  // for this quad has to be set after this call.
  a.pCallback = nullptr;
  a.pUserData = 0;
  return static_cast<_sPolyVertexPCT*>(p->getVertexList());
}

void _velmCounterBase::writeQuad(_sPolyVertexPCT* out, const QetMatrix& m, float w, float h, float u0, float u1,
                                 float v0, float v1, uint32_t colour, float shadowX, float shadowY) {
  const float* r = m.m;
  // The corners (0, h), (0, 0), (w, h), (w, 0) under the first three rows (z 0).
  const float x0 = r[1] * h + r[3], y0 = r[5] * h + r[7], z0 = r[9] * h + r[11];
  const float x1 = r[3], y1 = r[7], z1 = r[11];
  // The right corners are the left ones plus the width term. With an identity matrix, w 32 and h
  // 48 the strip is (0, 48), (0, 0), (32, 48), (32, 0).
  float xs[4] = {x0, x1, r[0] * w + x0, r[0] * w + x1};
  float ys[4] = {y0, y1, r[4] * w + y0, r[4] * w + y1};
  const float zs[4] = {z0, z1, r[8] * w + z0, r[8] * w + z1};
  // With a fourth row of 0, 0, 0, 1 every weight is 1, so an offset of (3, -3) moves each corner
  // by just that, whatever scale m has.
  if (shadowX != 0.0f || shadowY != 0.0f) {
    // The first two rows raised by the offset times the fourth: the offset after m.
    const float w0 = r[13] * h + r[15], w1 = r[15];
    const float ws[4] = {w0, w1, r[12] * w + w0, r[12] * w + w1};
    for (int k = 0; k < 4; ++k) {
      xs[k] += shadowX * ws[k];
      ys[k] += shadowY * ws[k];
    }
  }
  out[0] = _sPolyVertexPCT{xs[0], ys[0], zs[0], colour, u0, v0};
  out[1] = _sPolyVertexPCT{xs[1], ys[1], zs[1], colour, u0, v1};
  out[2] = _sPolyVertexPCT{xs[2], ys[2], zs[2], colour, u1, v0};
  out[3] = _sPolyVertexPCT{xs[3], ys[3], zs[3], colour, u1, v1};
}

// Does not go through endPrimitive, which would queue nothing: writeQuad bypasses addPrimitive, so
// the batch's count of written quads stays 0. The batch itself must not be null.
void _velmCounterBase::queueQuad(cMomPrimitive* batch) {
  _sPrimitive* p = batch->pPrimitive;
  if (p == nullptr || p->getVertexList() == nullptr) return;
  if (g_pEnv != nullptr && g_pEnv->_pSceneManager != nullptr) g_pEnv->_pSceneManager->addPrimitive(p);
  // Released even when there was no scene manager to queue on.
  p->terminate();
}
