// The mask module and the mask service: the mask's UV transfer, the packet callbacks and the
// frame's callback table.
#include "game/vostmodules/velm_primitive_draw_mask.h"

#include <new>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/system/System.h"
#include "game/renderer/ShaderUtility.h"
#include "game/util/Utility.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "kit2d/velk_leaf.h"

// Publishes a mask quad and draws other quads through it, using records that wait in a per-frame
// table until their packets run. The mask module builds its quad, copies it into _sMaskInfo and
// discards it. A masked draw later maps its own texture onto those corners and files the record,
// and its primitive carries only the record's number. When the packet runs, that number leads back
// to the record, and the callback sets the texture state, draws four vertices and restores the UV
// set and wrap modes.
PrimitiveDrawMaskInfo _velmPrimitiveDrawMask::_sMaskInfo;

namespace {

constexpr const char* kMaskShader = "alpha_mask_C_T2";
constexpr uint32_t kMaskFormat = 0x69;  // position, colour, two texture coordinate sets
// Scales a colour byte to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2.
constexpr float kByte = 1.0f / 255.0f;

// ---- The frame's callback table ----

struct Entry {
  // Tells which union member is live. The getters and run functions check it before they touch
  // either one.
  enum Kind : uint8_t { kNone, kNormal, kMask };
  Kind kind = kNone;
  // The entry's own copy of the attribute; the pAttribute of the record below is set to point at
  // it.
  _sAttribute attribute{};
  // An entry holds one kind of record at a time, so the two share their storage.
  union {
    PrimitiveDrawCallbackDataTex1 normal;
    PrimitiveDrawCallbackDataTex2 mask;
  };
  // The union's members have default initialisers, so the language makes no default constructor
  // for it; one member has to be chosen by hand.
  Entry() : normal() {}
};

struct Table {
  Entry entries[PrimitiveDrawCallbackTable::kCapacity];
  // Both the count of live records and the index of the next free one. Entries at or past it are
  // stale and are refused by the lookups.
  uint32_t used = 0;
  uint32_t frame = 0;
  // Marks whether frame holds a real value: its starting 0 could equal the engine's counter.
  bool begun = false;
};

Table& table() {
  static Table* t = new Table;  // lives for the process: packets may run during teardown
  return *t;
}

// The next free entry of this engine frame's table, or null when it is full.
Entry* take() {
  Table& t = table();
  // Only filing restarts the table. With three records filed in frame 7 under 0, 1 and 2, the
  // first one filed in frame 8 gets 0 again and overwrites the old entry.
  if (!t.begun || t.frame != _sSystem::ulCount) {
    t.used = 0;
    t.frame = _sSystem::ulCount;
    t.begun = true;
  }
  // The last number handed out is 4095; the next request gets null until the table restarts.
  if (t.used >= PrimitiveDrawCallbackTable::kCapacity) return nullptr;
  return &t.entries[t.used++];
}

void setMaterialColour(const _sAttribute& a) {
  // The colour is packed with alpha in the top byte, then red, green and blue. For example,
  // 0x80FF4000 gives red 1.0, green about 0.251, blue 0 and alpha about 0.502.
  const uint32_t c = a.uColor;
  _sRender::setMaterialColor(_sSerial::_sVector4d{static_cast<float>((c >> 16) & 0xFF) * kByte,
                                                  static_cast<float>((c >> 8) & 0xFF) * kByte,
                                                  static_cast<float>(c & 0xFF) * kByte,
                                                  static_cast<float>((c >> 24) & 0xFF) * kByte});
}

// Looked up by name on each call and not cached. Null means either no shader manager or no such
// shader.
_sShader* maskShader() {
  _sShaderManager* manager = cShaderUtility::getShaderManager();
  return manager != nullptr ? manager->getShaderByName(kMaskShader) : nullptr;
}

// The sampling settings a callback changes, to put back.
struct Sampling {
  uint8_t uvSetIndex;
  uint8_t wrapU;
  uint8_t wrapV;
};

Sampling save(const _sSerial::_sTexture* t) { return Sampling{t->uvSetIndex, t->wrapU, t->wrapV}; }

void restore(_sSerial::_sTexture* t, const Sampling& s) {
  t->uvSetIndex = s.uvSetIndex;
  t->wrapU = s.wrapU;
  t->wrapV = s.wrapV;
  // Raised again because the wrap modes have just changed back.
  t->parameterChanged = true;
}

// Scale and offset are set to the identity because the records already carry final texture
// coordinates.
void prepare(_sSerial::_sTexture* t, uint8_t set, uint8_t wrapU, uint8_t wrapV) {
  t->uvSetIndex = set;
  t->uvScale = _sSerial::_sVector2d{1.0f, 1.0f};
  t->uvOffset = _sSerial::_sVector2d{0.0f, 0.0f};
  t->wrapU = wrapU;
  t->wrapV = wrapV;
  t->parameterChanged = true;
}

// (x, y) of p under m.
void local(const _sSerial::_sMatrix34& m, float x, float y, float z, float* lx, float* ly) {
  *lx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3];
  *ly = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3];
}

}  // namespace

// ---- The UV transfer ----

void calc_uv_primitive_draw_mask(const cMomPrimitive& batch, const _sSerial::_sMatrix34& m,
                                 const PrimitiveDrawMaskInfo& mask, PrimitiveDrawCallbackDataTex2* record) {
  const _sPrimitive* p = batch.pPrimitive;
  // Returns with the record's corners untouched. The format test is what makes the cast to
  // _sPolyVertexPCT below valid.
  if (record == nullptr || p == nullptr || p->getVertexList() == nullptr || p->getVertexNumber() < 4 ||
      p->attribute.ulVertexFormat != cMomPrimitive::kTexturedFormat) {
    return;
  }
  const auto* v = static_cast<const _sPolyVertexPCT*>(p->getVertexList());
  // 2. The inverse of the transform (the identity with the translation negated when singular).
  const _sSerial::_sMatrix34 inverse = m.getInverse();
  // 3. The drawing quad's corners in its own frame.
  float x0, y0, x1, y1, x2, y2;
  // The batch stores corners after the transform, so the inverse brings them back to the quad's
  // own axes, where u depends on x alone and v on y alone. Corner 1 differs from corner 0 in x,
  // and corner 2 in y.
  local(inverse, v[0].x, v[0].y, v[0].z, &x0, &y0);
  local(inverse, v[1].x, v[1].y, v[1].z, &x1, &y1);
  local(inverse, v[2].x, v[2].y, v[2].z, &x2, &y2);
  (void)y1;
  (void)x2;
  // 4. Its whole size, 1 for a size of (almost) 0.
  float w = static_cast<float>(QetTruncToInt32(x1 - x0));
  // Taken as corner 0 minus corner 2, the same order as the v difference below, so the slope keeps
  // its sign whichever way the y axis runs.
  float h = static_cast<float>(QetTruncToInt32(y0 - y2));
  // Keeps the divisions below from dividing by zero when the quad is less than one unit wide or
  // high.
  if (FloatValueIsEPSILON(w)) w = 1.0f;
  if (FloatValueIsEPSILON(h)) h = 1.0f;
  // 5. The drawn texture over the plane.
  const float su = (v[1].u - v[0].u) / w;
  // Makes the line pass through corner 0. With x from -32 to 32 and u from 0.25 to 0.75, the slope
  // is 0.5 / 64 = 0.0078125 and the base 0.25 + 0.25 = 0.5, so a mask corner at x = 0 samples u =
  // 0.5.
  const float bu = v[0].u - su * x0;
  const float sv = (v[0].v - v[2].v) / h;
  const float bv = v[0].v - sv * y0;
  // 6. Sampled at the mask's corners.
  for (int i = 0; i < 4; ++i) {
    const _sPolyVertexPCT2& corner = mask.aVertex[i];
    float lx, ly;
    // The mask's corners were stored after the mask's own transform, so the drawing quad's inverse
    // takes them into the drawing quad's frame.
    local(inverse, corner.x, corner.y, corner.z, &lx, &ly);
    _sPolyVertexPCT2& out = record->aVertex[i];
    // Copies the position and the mask's coordinates in (u1, v1); the colour and the first
    // coordinate set are then replaced.
    out = corner;
    out.color = v[i].color;
    // A mask corner outside the drawing quad can give a coordinate outside the quad's UV range.
    // With the numbers above, x = -96 gives -0.25, and the drawn texture's wrap mode decides what
    // is sampled.
    out.u0 = su * lx + bu;
    out.v0 = sv * ly + bv;
  }
}

// ---- The packet callbacks ----

void primitive_draw_momentum_callback_normal(void* data) {
  auto* record = static_cast<PrimitiveDrawCallbackDataTex1*>(data);
  if (record == nullptr || record->pAttribute == nullptr) return;
  setMaterialColour(*record->pAttribute);
  record->pAttribute->exec();
  _sSerial::_sTexture* t = record->pTexture;
  Sampling saved{};
  // A record without a texture is still drawn, with nothing to save or restore.
  if (t != nullptr) {
    saved = save(t);
    // Set after the attribute has been applied and just before the draw, so the record's wrap
    // modes are the ones in force.
    t->wrapU = record->ucWrapU;
    t->wrapV = record->ucWrapV;
    t->parameterChanged = true;
  }
  _sRender::drawPrimitive(static_cast<_sScene::PRIMITIVE_TYPE>(record->ulPrimitiveType), 4, record->aVertex, t);
  if (t != nullptr) restore(t, saved);
}

void primitive_draw_momentum_callback_mask(void* data) {
  auto* record = static_cast<PrimitiveDrawCallbackDataTex2*>(data);
  if (record == nullptr || record->pAttribute == nullptr) return;
  _sSerial::_sTexture* drawn = record->pTexture;
  _sSerial::_sTexture* mask = record->pMaskTexture;
  _sShader* shader = maskShader();
  // Checked before any state is changed, so this return has nothing to put back.
  if (drawn == nullptr || mask == nullptr || shader == nullptr) return;
  setMaterialColour(*record->pAttribute);
  record->pAttribute->exec();
  // The mask may be the drawn texture itself: what is put back is what stood before either.
  const Sampling drawnSaved = save(drawn);
  const Sampling maskSaved = save(mask);
  // The drawn texture reads coordinate set 0 and the mask set 1, matching how
  // calc_uv_primitive_draw_mask filled the corners.
  prepare(drawn, 0, record->ucWrapU, record->ucWrapV);
  prepare(mask, 1, record->ucMaskWrapU, record->ucMaskWrapV);
  _sRender::loadTexture(0, drawn);
  _sRender::loadTexture(1, mask);
  _sRender::loadShader(shader, 0);
  // kMaskFormat has to describe _sPolyVertexPCT2, the type of the four corners passed here.
  _sRender::drawVerticesUP(static_cast<_sScene::PRIMITIVE_TYPE>(record->ulPrimitiveType), 4, record->aVertex,
                           kMaskFormat);
  restore(mask, maskSaved);
  restore(drawn, drawnSaved);
}

bool vostMaskShaderAvailable() { return maskShader() != nullptr; }

// ---- The callback table ----

bool PrimitiveDrawCallbackTable::fileNormal(_sPrimitive* primitive, const PrimitiveDrawCallbackDataTex1& record) {
  if (primitive == nullptr) return false;
  Entry* e = take();
  if (e == nullptr) return false;
  // The entry's position in the array is the number the packet will carry.
  const uint32_t index = static_cast<uint32_t>(e - table().entries);
  e->kind = Entry::kNormal;
  // Copied before the callback is written to the primitive below, so the stored attribute does not
  // carry this record's callback.
  e->attribute = record.pAttribute != nullptr ? *record.pAttribute : primitive->attribute;
  e->normal = record;
  // The copied record still points at the caller's attribute, which changes with the primitive's
  // next quad, so it is redirected to the entry's copy.
  e->normal.pAttribute = &e->attribute;
  primitive->attribute.pCallback = &PrimitiveDrawCallbackTable::runNormal;
  primitive->attribute.pUserData = index;
  return true;
}

// Works as fileNormal does and draws from the same pool of numbers, so normal and masked records
// filed in one frame share the capacity.
bool PrimitiveDrawCallbackTable::fileMask(_sPrimitive* primitive, const PrimitiveDrawCallbackDataTex2& record) {
  if (primitive == nullptr) return false;
  Entry* e = take();
  if (e == nullptr) return false;
  const uint32_t index = static_cast<uint32_t>(e - table().entries);
  e->kind = Entry::kMask;
  e->attribute = record.pAttribute != nullptr ? *record.pAttribute : primitive->attribute;
  e->mask = record;
  e->mask.pAttribute = &e->attribute;
  primitive->attribute.pCallback = &PrimitiveDrawCallbackTable::runMask;
  primitive->attribute.pUserData = index;
  return true;
}

uint32_t PrimitiveDrawCallbackTable::getUsed() { return table().used; }

const PrimitiveDrawCallbackDataTex1* PrimitiveDrawCallbackTable::getNormal(uint32_t index) {
  Table& t = table();
  // The kind test stops a number of the other kind from being read through the wrong union member.
  if (index >= t.used || t.entries[index].kind != Entry::kNormal) return nullptr;
  return &t.entries[index].normal;
}

const PrimitiveDrawCallbackDataTex2* PrimitiveDrawCallbackTable::getMask(uint32_t index) {
  Table& t = table();
  if (index >= t.used || t.entries[index].kind != Entry::kMask) return nullptr;
  return &t.entries[index].mask;
}

void PrimitiveDrawCallbackTable::reset() {
  Table& t = table();
  t.used = 0;
  // Makes the next filing start a fresh table even within the same engine frame.
  t.begun = false;
}

void PrimitiveDrawCallbackTable::runNormal(uint32_t index) {
  Table& t = table();
  // Uses table() and not take(), so running a packet after the frame counter has moved on does not
  // restart the table and lose the records still waiting.
  if (index >= t.used || t.entries[index].kind != Entry::kNormal) return;
  primitive_draw_momentum_callback_normal(&t.entries[index].normal);
}

void PrimitiveDrawCallbackTable::runMask(uint32_t index) {
  Table& t = table();
  if (index >= t.used || t.entries[index].kind != Entry::kMask) return;
  primitive_draw_momentum_callback_mask(&t.entries[index].mask);
}

// ---- The mask module ----

_velmPrimitiveDrawMask::_velmPrimitiveDrawMask(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                               _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  // Without a batch DrawCallingNow returns early, so a module with a short block publishes no
  // mask.
  if (isShortBlock()) return;
  joinDrawPass();
  pBatch = new cMomPrimitive();
  pBatch->initialize(vostBranchShaderId(branch));
  const cVostBlock b = block();
  fWidth = b.f32(0);
  fHeight = b.f32(4);
  // This block has its pivot at 12 and its wrap words at 16 and 20, unlike the draw modules'
  // block.
  slPivotType = b.s32(12);
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmPrimitiveDrawMask::~_velmPrimitiveDrawMask() {
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Remove(_pTrunkStatus, this);
  space.eraseBranchShader(_pBranchStatus);
}

_velkMomBase* _velmPrimitiveDrawMask::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                            _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmPrimitiveDrawMask(trunk, branch, leaf);
}

void _velmPrimitiveDrawMask::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmPrimitiveDrawMask::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmPrimitiveDrawMask::ExecCallingNow(QetMatrix*, float) {}

// Does nothing when the module has no batch.
void _velmPrimitiveDrawMask::setEnableAlphaBlend(bool on) {
  if (pBatch != nullptr) pBatch->bEnableAlphaBlend = on;
}

void _velmPrimitiveDrawMask::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || pBatch == nullptr || pBatch->pPrimitive == nullptr) return;
  // Without a texture the current mask is left as it stands.
  if (!velmOpenLeafQuad(pBatch, _pLeafStatus, fWidth, fHeight, slPivotType, pUserTexture, true)) return;
  _sPrimitive* p = pBatch->pPrimitive;
  const _sSerial::_sMatrix34 transform = matrix34Of(m);
  // If the quad is refused, nothing is published and a mask published earlier stays current.
  if (pBatch->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, -1, transform)) {
    const cVostBlock b = block();
    PrimitiveDrawMaskInfo& info = _sMaskInfo;
    info.bEnable = true;
    // Read from the primitive's attribute, so a replacement texture and the leaf's own are
    // published the same way.
    info.pTexture = p->attribute.pTexture;
    info.ucWrapU = static_cast<uint8_t>(b.u32(16));
    info.ucWrapV = static_cast<uint8_t>(b.u32(20));
    const auto* v = static_cast<const _sPolyVertexPCT*>(p->getVertexList());
    for (int k = 0; k < 4; ++k) {
      // Copied by value because the primitive is terminated right after. Both coordinate sets get
      // the mask's values; a masked draw replaces the first in its own record and keeps the
      // second.
      info.aVertex[k] = _sPolyVertexPCT2{v[k].x, v[k].y, v[k].z, 0xFFFFFFFFu, v[k].u, v[k].v, v[k].u, v[k].v};
    }
  }
  // The mask quad itself is never drawn.
  p->terminate();
}
