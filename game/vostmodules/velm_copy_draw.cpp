// The copy draw modules.
#include "game/vostmodules/velm_copy_draw.h"

#include <cmath>
#include <new>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VostQuad.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "game/vostmodules/velm_shadow_draw.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// Draws a leaf's textured rectangle repeatedly, as one shared triangle list or as one primitive
// per copy. The constructor makes the shared primitive, the first exec or initCopyDraw makes the
// per-copy ones, and bBatchMode picks the path at each draw. A draw first has source fill _source,
// which the vertex writers then read, and carries a running matrix from the leaf through
// vostCopyStep between copies. The second version overrides only the virtual steps: when division
// starts and how a copy is made, released, written and queued.
constexpr uint32_t kCount = 0x00;
constexpr uint32_t kStepMode = 0x04;
constexpr uint32_t kStepOrder = 0x08;
constexpr uint32_t kTranslate = 0x0C;
constexpr uint32_t kScale = 0x18;
constexpr uint32_t kRotate = 0x24;
constexpr uint32_t kGroupStep = 0x30;
constexpr uint32_t kMaskWord = 0x34;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr uint32_t kListType = 3;  // triangle list

// m x the linear part l (translation kept).
void mulLinear(_sSerial::_sMatrix34* m, const float l[3][3]) {
  for (int r = 0; r < 3; ++r) {
    // The row is read into locals first, because the loop below overwrites the same three elements
    // it needs.
    const float a = m->m[r][0], b = m->m[r][1], c = m->m[r][2];
    for (int k = 0; k < 3; ++k) m->m[r][k] = a * l[0][k] + b * l[1][k] + c * l[2][k];
  }
}

// Post-multiplies, so the move runs along the matrix's current axes and is stretched by any scale
// already in it. With an x scale of 2 in m, a translation of 10 moves the copy by 20.
void mulTranslate(_sSerial::_sMatrix34* m, float x, float y, float z) {
  for (int r = 0; r < 3; ++r) m->m[r][3] += m->m[r][0] * x + m->m[r][1] * y + m->m[r][2] * z;
}

// Scales the columns of the linear part and leaves the translation alone, so the origin of the
// copy stays where it is.
void mulScale(_sSerial::_sMatrix34* m, float x, float y, float z) {
  for (int r = 0; r < 3; ++r) {
    m->m[r][0] *= x;
    m->m[r][1] *= y;
    m->m[r][2] *= z;
  }
}

// n vertices at the corners (px, py) through m, each with the colour word and (pu, pv).
void writeCorners(_sPolyVertexPCT* v, int n, const float* px, const float* py, const float* pu, const float* pv,
                  const _sSerial::_sMatrix34& m, uint32_t colour) {
  const float z = 0.0f;
  for (int k = 0; k < n; ++k) {
    v[k].x = m.m[0][0] * px[k] + m.m[0][1] * py[k] + m.m[0][2] * z + m.m[0][3];
    v[k].y = m.m[1][0] * px[k] + m.m[1][1] * py[k] + m.m[1][2] * z + m.m[1][3];
    v[k].z = m.m[2][0] * px[k] + m.m[2][1] * py[k] + m.m[2][2] * z + m.m[2][3];
    v[k].color = colour;
    v[k].u = pu[k];
    v[k].v = pv[k];
  }
}

// The sort group of the leaf's draw parameters when they apply; else `otherwise`.
int64_t groupOf(const _velkLeafStatus* leaf, int64_t otherwise) {
  // The leaf's own parameters win over the default ones. A group of 0 counts as not set, so even
  // an enabled record with group 0 gives the fallback.
  const iVostGlobalSpace& space = iVostGlobalSpace::current();
  const sDrawParam* param = space.findDrawParam(leaf);
  if (param == nullptr) param = &space.getDefaultDrawParam();
  return param->bEnable && param->slSortGroup != 0 ? param->slSortGroup : otherwise;
}

}  // namespace

// An order outside 0 to 3 leaves m unchanged, so the copies then lie on top of each other. The
// order matters once steps accumulate: with x translation 10 and scale 2, order 0 puts copies 1
// and 2 at 10 and 30, while order 1 scales first and puts them at 20 and 60.
void vostCopyStep(_sSerial::_sMatrix34* m, const cVostBlock& b) {
  const int32_t order = b.s32(kStepOrder);
  if (order < 0 || order > 3) return;
  const float tx = b.f32(kTranslate), ty = b.f32(kTranslate + 4), tz = b.f32(kTranslate + 8);
  const float sx = b.f32(kScale), sy = b.f32(kScale + 4), sz = b.f32(kScale + 8);
  const float a = b.f32(kRotate) * kRadiansPerDegree;
  const float bb = b.f32(kRotate + 4) * kRadiansPerDegree;
  const float c = b.f32(kRotate + 8) * kRadiansPerDegree;
  const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(bb), sb = std::sin(bb), cc = std::cos(c),
              sc = std::sin(c);
  // Ry(b) x Rx(a) x Rz(c).
  const float rx[3][3] = {{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}};
  const float ry[3][3] = {{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}};
  const float rz[3][3] = {{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}};
  const auto rotate = [&] {
    mulLinear(m, ry);
    mulLinear(m, rx);
    mulLinear(m, rz);
  };
  switch (order) {
    case 0: mulTranslate(m, tx, ty, tz), mulScale(m, sx, sy, sz), rotate(); break;
    case 1: mulScale(m, sx, sy, sz), mulTranslate(m, tx, ty, tz), rotate(); break;
    case 2: rotate(), mulTranslate(m, tx, ty, tz), mulScale(m, sx, sy, sz); break;
    default: mulScale(m, sx, sy, sz), rotate(), mulTranslate(m, tx, ty, tz); break;
  }
}

// ---- _velmCopyDraw ----

_velmCopyDraw::_velmCopyDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmCopyDraw(trunk, branch, leaf, kLayoutBytes) {}

_velmCopyDraw::_velmCopyDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                             uint32_t layoutBytes)
    : _velmVostModule(trunk, branch, leaf, layoutBytes) {
  // A short block leaves pBatch null and the module out of the global space; the drawing methods
  // rely on isInert and their null checks.
  if (isShortBlock()) return;
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Insert(trunk, this);
  // A shadow module of this leaf made before this one leaves its shadow to the copies.
  pShadow = dynamic_cast<_velmShadowDraw*>(space.findShadow(leaf));
  if (pShadow != nullptr) pShadow->bDrawSelf = false;
  pBatch = new cMomPrimitive();
  pBatch->initialize(vostBranchShaderId(branch));
  bBatchMode = true;
}

// The releaseCopies call is qualified because a base destructor cannot reach an override; a
// derived class with more to release must do so in its own destructor.
_velmCopyDraw::~_velmCopyDraw() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
  _velmCopyDraw::releaseCopies();
}

_velkMomBase* _velmCopyDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmCopyDraw(trunk, branch, leaf);
}

bool _velmCopyDraw::divisionAtStart() const { return block().s32(kGroupStep) != 0; }

void _velmCopyDraw::appendCopy() {
  auto* copy = new cMomPrimitive();
  copy->initialize(vostBranchShaderId(_pBranchStatus));
  vpCopy.push_back(copy);
}

void _velmCopyDraw::releaseCopies() {
  vostReleaseBatches(vpCopy);
}

// The copy count is read here once for division mode and clamped, so -3 makes none and 5000 makes
// 4096. A count raised later draws no extra copies until initCopyDraw builds them. When division
// is not asked for, the mode is left alone, so an earlier initCopyDraw stays in force.
void _velmCopyDraw::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  setStarted();
  joinDrawPass();
  if (divisionAtStart()) {
    // A second start rebuilds the copies rather than adding to them.
    releaseCopies();
    const int32_t n = block().s32(kCount);
    const int32_t made = n < 0 ? 0 : (n > kMaxCopies ? kMaxCopies : n);
    for (int32_t i = 0; i < made; ++i) appendCopy();
    bBatchMode = false;
  }
}

void _velmCopyDraw::ExecCallingNow(QetMatrix*, float) {}

void _velmCopyDraw::initCopyDraw(int32_t n) {
  if (isInert()) return;
  releaseCopies();
  const int32_t made = n < 0 ? 0 : (n > kMaxCopies ? kMaxCopies : n);
  for (int32_t i = 0; i < made; ++i) appendCopy();
  bBatchMode = false;
}

void _velmCopyDraw::DrawCallingNow(QetMatrix* m, float) {
  // g_pEnv is needed further down, where the shadow batch is handed its scene manager.
  if (isInert() || _pLeafStatus == nullptr || g_pEnv == nullptr) return;
  if (bBatchMode) {
    drawBatchPrimitive(m);
  } else {
    drawDivisionPrimitive(m);
  }
}

// Must succeed before addPrimitive or the strip writer runs in a frame, as they take corners, UVs
// and colour from the result. It gives up before the other fields are written when there is no
// texture.
bool _velmCopyDraw::source(Source* out) const {
  const _velkLeafStatus* leaf = _pLeafStatus;
  out->texture = vostTextureOf(leaf->GetTexturePtr(), 0);
  if (out->texture == nullptr) return false;
  const sVostRect r = vostLeafRect(leaf);
  out->x0 = r.x0;
  out->y0 = r.y0;
  out->x1 = r.x1;
  out->y1 = r.y1;
  out->u0 = leaf->uvLeft;
  out->v0 = leaf->uvTop;
  out->u1 = leaf->uvRight;
  out->v1 = leaf->uvBottom;
  out->colour = vostColorClamped(leaf->color).ulColor;
  const _velqLeafControl& record = leaf->pLeafControl;
  // Only the lowest bit of the blend mode counts: with the flag on, 1 and 3 are additive and 2 is
  // not.
  const bool additive = record && (record.leafFlags() & kVelkLeafRecordBlend) != 0 && (record.blendMode() & 1u) != 0;
  out->blend = additive ? 1u : 0u;
  return true;
}

bool _velmCopyDraw::addPrimitive(_sPrimitive* primitive, int32_t first, const _sSerial::_sMatrix34& m) const {
  if (primitive == nullptr || primitive->getVertexList() == nullptr || first < 0 ||
      int64_t{first} + 6 > int64_t{primitive->getVertexNumber()}) {
    return false;
  }
  const Source& s = _source;
  // The corners work both as a triangle list and as a strip. A list takes vertices 0-1-2 and
  // 3-4-5; a strip also forms 1-2-3 and 2-3-4, but each of those repeats a corner and covers no
  // area. The order must therefore keep vertex 3 equal to 1 and vertex 4 equal to 2. The top V
  // goes with y1.
  const float px[6] = {s.x0, s.x0, s.x1, s.x0, s.x1, s.x1};
  const float py[6] = {s.y1, s.y0, s.y1, s.y0, s.y1, s.y0};
  const float pu[6] = {s.u0, s.u0, s.u1, s.u0, s.u1, s.u1};
  const float pv[6] = {s.v0, s.v1, s.v0, s.v1, s.v0, s.v1};
  writeCorners(static_cast<_sPolyVertexPCT*>(primitive->getVertexList()) + first, 6, px, py, pu, pv, m, s.colour);
  return true;
}

void _velmCopyDraw::drawBatchPrimitive(const QetMatrix* matrix) {
  const cVostBlock b = block();
  const int32_t n = b.s32(kCount);
  if (n <= 0 || pBatch == nullptr || pBatch->pPrimitive == nullptr || !source(&_source)) return;
  // One packet counts its vertices in 16 bits.
  if (int64_t{n} * 6 > cMomPrimitive::kMaxVertices) return;
  _sPrimitive* p = pBatch->pPrimitive;
  // The list is set up again at each draw for the current count, so a new count takes effect with
  // the next draw.
  p->terminate();
  if (!p->setup(kListType, cMomPrimitive::kTexturedFormat, static_cast<uint32_t>(n) * 6)) return;
  const uint16_t group = static_cast<uint16_t>(groupOf(_pLeafStatus, vostEnvSortGroup()));
  _sAttribute& a = p->attribute;
  a.pTexture = _source.texture;
  a.bEnableAlphaBlend = true;
  a.uBlendMode = static_cast<_sAttribute::BlendModeType>(_source.blend);
  a.usSortGroup = group;

  cMomPrimitive* shadow = pShadow != nullptr ? pShadow->pElementBatch : nullptr;
  const _sSerial::_sColor8 shadowColour = pShadow != nullptr ? pShadow->getShadowColor() : _sSerial::_sColor8{0};
  if (shadow != nullptr) {
    shadow->uBlendMode = 0;
    // The shadows sort one group below the copies, 11 for copies in 12. Group 0 stays 0, as
    // subtracting would wrap to 65535.
    shadow->usSortGroup = group == 0 ? 0 : static_cast<uint16_t>(group - 1);
    shadow->slQuadNum = n;
    shadow->slCellWidth = QetTruncToInt32(_source.x1 - _source.x0);
    shadow->slCellHeight = QetTruncToInt32(_source.y1 - _source.y0);
    shadow->beginPrimitive(_pLeafStatus->GetTexturePtr());
    shadow->fDefaultU0 = _source.u0;
    shadow->fDefaultU1 = _source.u1;
    shadow->fDefaultV0 = _source.v0;
    shadow->fDefaultV1 = _source.v1;
  }
  const _sSerial::_sMatrix34 leaf = matrix34Of(matrix);
  _sSerial::_sMatrix34 m = leaf;
  const int32_t mode = b.s32(kStepMode);
  for (int32_t i = 0; i < n; ++i) {
    addPrimitive(p, 6 * i, m);
    // A shadow quad has four vertices where a copy has six, hence the different strides. The
    // shadow transform is taken from m before the step, so it matches the copy just written.
    if (shadow != nullptr) shadow->addPrimitive(4 * i, shadowColour, -1, pShadow->getShadowTransform(m));
    if (mode >= 1) {
      // Mode 1 starts again from the leaf, so with a translation of 10 four copies stand at 0, 10,
      // 10, 10; from mode 2 on they stand at 0, 10, 20, 30.
      if (mode == 1) m = leaf;
      vostCopyStep(&m, b);
    }
  }
  vostQueueQuad(*pBatch, leaf, false, nullptr);
  if (shadow != nullptr) shadow->endPrimitive(g_pEnv->_pSceneManager);
}

// Sets up the primitive of copy i for six vertices and fills it. On false the caller neither sets
// its attributes nor queues it.
bool _velmCopyDraw::writeDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) {
  _sPrimitive* p = vpCopy[i]->pPrimitive;
  if (p == nullptr) return false;
  p->terminate();
  if (!p->setup(cMomPrimitive::kTexturedType, cMomPrimitive::kTexturedFormat, 6)) return false;
  return addPrimitive(p, 0, m);
}

void _velmCopyDraw::queueDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) {
  vostQueueQuad(*vpCopy[i], m, false, nullptr);
}

// Here the fallback group is one above the environment's, whereas batch mode uses the
// environment's own. Copies beyond those built are not drawn, and source has to succeed before the
// loop writes a vertex.
void _velmCopyDraw::drawDivisionPrimitive(const QetMatrix* matrix) {
  const cVostBlock b = block();
  const int32_t n = b.s32(kCount);
  const int32_t mode = b.s32(kStepMode);
  const int64_t step = b.s32(kGroupStep);
  const _sSerial::_sMatrix34 leaf = matrix34Of(matrix);
  _sSerial::_sMatrix34 m = leaf;
  int64_t group = groupOf(_pLeafStatus, int64_t{vostEnvSortGroup()} + 1);
  if (n < 1 || !source(&_source)) return;
  // Only the copies that have batches.
  const size_t copies = static_cast<size_t>(n) < vpCopy.size() ? static_cast<size_t>(n) : vpCopy.size();
  for (size_t i = 0; i < copies; ++i) {
    if (writeDivisionCopy(i, m)) {
      _sAttribute& a = vpCopy[i]->pPrimitive->attribute;
      a.pTexture = _source.texture;
      a.bEnableAlphaBlend = true;
      a.uBlendMode = static_cast<_sAttribute::BlendModeType>(_source.blend);
      a.usSortGroup = static_cast<uint16_t>(group);
      queueDivisionCopy(i, m);
    }
    // Stepping stands outside the success test, so a copy that could not be written leaves a gap
    // instead of shifting the later ones. In mode 0 or less neither matrix nor group moves.
    if (mode >= 1) {
      if (mode == 1) m = leaf;
      // The group accumulates even in mode 1, where the matrix does not: from 10 with step 2 it
      // runs 10, 12, 14. It is held between 0 and INT32_MAX, so from 5 with step -3 it runs 5, 2,
      // 0, 0, and only the low 16 bits reach the attribute.
      group += step;
      if (group < 0) group = 0;
      if (group > INT32_MAX) group = INT32_MAX;
      vostCopyStep(&m, b);
    }
  }
}

// ---- _velmCopyDraw2 ----

_velmCopyDraw2::_velmCopyDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmCopyDraw(trunk, branch, leaf, kLayoutBytes) {}

// Releases here, while vpMask and this class's override still exist; the base destructor would
// call only its own version and leave the mask records behind.
_velmCopyDraw2::~_velmCopyDraw2() { releaseCopies(); }

_velkMomBase* _velmCopyDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmCopyDraw2(trunk, branch, leaf);
}

// A mask word alone is enough for division, because the batch path queues its single packet
// without a mask.
bool _velmCopyDraw2::divisionAtStart() const {
  const cVostBlock b = block();
  return b.s32(kGroupStep) != 0 || b.u32(kMaskWord) != 0;
}

// Adds to both vectors so that index i names a copy and its mask record alike; queueDivisionCopy
// depends on this pairing.
void _velmCopyDraw2::appendCopy() {
  _velmCopyDraw::appendCopy();
  vpMask.push_back(new PrimitiveDrawCallbackDataTex2{});
}

void _velmCopyDraw2::releaseCopies() {
  // The two vectors grow and empty together; a mask record goes with its copy, as its packet
  // of this frame may still name it.
  vostReleaseBatches(vpCopy, &vpMask);
}

bool _velmCopyDraw2::addPrimitiveStrip(_sPrimitive* primitive, const _sSerial::_sMatrix34& m) const {
  if (primitive == nullptr || primitive->getVertexList() == nullptr || primitive->getVertexNumber() < 4) return false;
  const Source& s = _source;
  // The corners zigzag, so the strip's triangles 0-1-2 and 1-2-3 cover the rectangle without a
  // repeated corner.
  const float px[4] = {s.x0, s.x1, s.x0, s.x1};
  const float py[4] = {s.y1, s.y1, s.y0, s.y0};
  const float pu[4] = {s.u0, s.u1, s.u0, s.u1};
  const float pv[4] = {s.v0, s.v0, s.v1, s.v1};
  writeCorners(static_cast<_sPolyVertexPCT*>(primitive->getVertexList()), 4, px, py, pu, pv, m, s.colour);
  return true;
}

bool _velmCopyDraw2::writeDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) {
  _sPrimitive* p = vpCopy[i]->pPrimitive;
  if (p == nullptr) return false;
  p->terminate();
  if (!p->setup(cMomPrimitive::kTexturedType, cMomPrimitive::kTexturedFormat, 4)) return false;
  return addPrimitiveStrip(p, m);
}

void _velmCopyDraw2::queueDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) {
  // The mask word is read again at each draw, so clearing it stops the masking but does not take
  // the module out of division mode.
  const bool masked = vostMaskApplies(block().u32(kMaskWord) != 0);
  vostQueueQuad(*vpCopy[i], m, masked, i < vpMask.size() ? vpMask[i] : nullptr);
}
