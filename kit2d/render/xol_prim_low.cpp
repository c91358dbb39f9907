// The kit's immediate primitives: packets of the current environment filled with transformed
// vertices and queued on its scene manager.
#include "kit2d/render/xol_prim_low.h"

#include <cmath>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"

uint32_t XolPrimitive::uCurrentPrimitiveType = kXolPrimitiveTriangles;
uint32_t XolPrimitive::bCurrentTransparent = 1;

namespace {

// Engine vertex formats: position, colour word and one texture pair (24 bytes), and position
// alone (12 bytes).
constexpr uint32_t kFormatTextured = 0x29;
constexpr uint32_t kFormatPosition = 0x1;
// A packet counts its vertices in 16 bits; the engine queues no larger one.
constexpr uint64_t kMaxPacketVertices = 0xFFFF;

struct EngineVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(EngineVertex) == 24);

// Rows 0 to 2 of a matrix, read once per call.
struct Affine {
  float m[12];

  explicit Affine(const QetMatrix* q) { std::memcpy(m, q->m, sizeof m); }
  void apply(float x, float y, float z, float* out) const {
    out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
    out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
    out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
  }
};

// The next packet of the current environment, or null when there is no environment, its
// manager has left the kit or the table is full.
_sPrimitive* freePacket() {
  XolEnv* env = g_pEnv;
  if (env == nullptr || env->_pSceneManager == nullptr || env->_primitiveCount >= XolEnv::kPrimitiveCount) {
    return nullptr;
  }
  return &env->_primitives[env->_primitiveCount];
}

bool isStripType(uint32_t type) { return type == kXolPrimitiveStrip3D || type == kXolPrimitiveStrip2D; }

_sScene::PRIMITIVE_TYPE engineKind(uint32_t type) {
  if (isStripType(type)) return _sScene::kPRIMITIVETYPE_TRIANGLESTRIP;
  if (type == kXolPrimitiveLines) return _sScene::kPRIMITIVETYPE_LINES;
  return _sScene::kPRIMITIVETYPE_TRIANGLES;
}

// Vertex space for the packet, or false with the engine's refusal noted.
bool reserve(_sPrimitive* packet, _sScene::PRIMITIVE_TYPE kind, uint32_t format, uint64_t count) {
  if (count > kMaxPacketVertices || !packet->setup(kind, format, static_cast<uint32_t>(count))) {
    ZuvoVelostraSystem::_bZirnPacketOverFlow = true;
    return false;
  }
  ZuvoVelostraSystem::_bZirnPacketOverFlow = false;
  return true;
}

// Queues the filled packet and counts it: 0 when it filled the table.
int queue(XolEnv* env, _sPrimitive* packet) {
  packet->attribute.usSortGroup = env->_sortGroup;
  env->_pSceneManager->addPrimitive(packet);
  ++env->_primitiveCount;
  ZuvoVelostraSystem::_bXolPrimOverFlow = false;
  if (env->_primitiveCount >= XolEnv::kPrimitiveCount) {
    ZuvoVelostraSystem::_bXolPrimOverFlow = true;
    env->_primitiveCount = XolEnv::kPrimitiveCount;
    return 0;
  }
  return 1;
}

// Field by field into the engine's buffer: a vertex built aside and copied as a block would be
// read back in wide loads from narrow stores, which the processor cannot forward.
void putVertex(EngineVertex* out, const Affine& m, const XolTextureVertex& in) {
  float p[3];
  m.apply(in.x, in.y, in.z, p);
  out->x = p[0];
  out->y = p[1];
  out->z = p[2];
  out->colour = in.colour.ulColor;
  out->u = in.u;
  out->v = in.v;
}

// Steps 2 to 5 of the texture-vertex call: fill with the vertices under m and queue. With
// the strip kind, groups of n vertices are joined by a copy of each group's last vertex and
// of the next group's first.
int fillTextureVertices(const XolTextureVertex* v, int32_t count, int32_t n, const Affine& matrix) {
  // A copy of the caller's: the vertices written are floats, and through a reference every
  // write could be one of the matrix's, read again for every vertex.
  const Affine m = matrix;
  _sPrimitive* packet = freePacket();
  if (packet == nullptr || v == nullptr || count < 1) return 0;
  XolEnv* env = g_pEnv;
  packet->attribute.bEnableAlphaBlend = XolPrimitive::bCurrentTransparent == 1;
  const uint32_t type = XolPrimitive::uCurrentPrimitiveType;
  const _sScene::PRIMITIVE_TYPE kind = engineKind(type);
  if (!isStripType(type)) {
    if (!reserve(packet, kind, kFormatTextured, static_cast<uint64_t>(count))) return 0;
    auto* out = static_cast<EngineVertex*>(packet->getVertexList());
    for (int32_t i = 0; i < count; ++i) putVertex(out + i, m, v[i]);
    env->_pVertexCursor += static_cast<uint32_t>(count);
    return queue(env, packet);
  }
  // Whole groups only: a remainder has no group to belong to.
  if (n < 1 || count / n < 1) return 0;
  const uint64_t groups = static_cast<uint64_t>(count / n);
  const uint64_t total = groups * (static_cast<uint64_t>(n) + 2) - 2;
  if (!reserve(packet, kind, kFormatTextured, total)) return 0;
  auto* out = static_cast<EngineVertex*>(packet->getVertexList());
  for (uint64_t g = 0; g < groups; ++g) {
    const XolTextureVertex* group = v + g * static_cast<uint64_t>(n);
    for (int32_t i = 0; i < n; ++i) putVertex(out + i, m, group[i]);
    out += n;
    if (g + 1 == groups) break;
    *out = out[-1];                          // the last of this group
    putVertex(out + 1, m, group[n]);         // the first of the next
    out += 2;
  }
  env->_pVertexCursor += static_cast<uint32_t>(total);
  return queue(env, packet);
}

// The packet's blend code from the current attribute's (steps 3 of the polygon draws and 5 of
// the particle call).
void blendFromAttribute(_sPrimitive* packet) {
  XolEnv* env = g_pEnv;
  if (packet == nullptr || env->_pAttribute == nullptr) return;
  const uint8_t b = env->_pAttribute->blendCode;
  packet->attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(XolPrimitive::toPacketBlendCode(b));
  env->_stackAttribute();
  env->_pAttribute->blendCode = b;
}

// The polygon draws: texture and blend code from the environment, the type left behind, the
// vertices as one group (n 0) or groups of n. Always 1.
int polygonDraw(const XolTextureVertex* v, int32_t count, int32_t n, uint32_t typeAfter) {
  XolEnv* env = g_pEnv;
  if (env == nullptr) return 1;
  const Affine m(env->GetCurrentMatrix());
  _sPrimitive* packet = freePacket();
  if (env->_pTexture != nullptr && packet != nullptr) {
    packet->attribute.pTexture = XolPrimitive::engineTexture(env->_pTexture, env->_textureIndex);
  }
  blendFromAttribute(packet);
  XolPrimitive::uCurrentPrimitiveType = typeAfter;
  XolPrimitive::bCurrentTransparent = 1;
  fillTextureVertices(v, count, n != 0 ? n : count, m);
  return 1;
}

}  // namespace

uint32_t XolPrimitive::toPacketBlendCode(uint32_t kitCode) {
  switch (kitCode) {
    case kXolBlendAdd: return _sAttribute::kBLENDMODE_ADDITIVE;
    case kXolBlendMultiply:
    case kXolBlendMultiply2: return _sAttribute::kBLENDMODE_MULTIPLY;
    case kXolBlendInvert: return _sAttribute::kBLENDMODE_INVERSE;
    default: return _sAttribute::kBLENDMODE_ALPHA;
  }
}

_sSerial::_sTexture* XolPrimitive::engineTexture(const XolTexture* texture, int32_t n) {
  // The database checks no index.
  if (texture == nullptr || texture->_pDatabase == nullptr || n < 0 || n >= texture->_pDatabase->getTextureNumber()) {
    return nullptr;
  }
  return texture->_pDatabase->getTexture(n);
}

int XolPrimitiveBegin() { return 1; }

int XolPrimitiveEnd() { return 1; }

int XolPrimitiveSetType(XolPrimitiveType type, unsigned long transparent) {
  XolPrimitive::uCurrentPrimitiveType = type;
  XolPrimitive::bCurrentTransparent = static_cast<uint32_t>(transparent);
  return 1;
}

int XolPrimitiveSetTextureFilterMode(KfTextureSampleMode) { return 1; }

int XolPrimitiveSetBlendMode(XolBlendMode mode) {
  _sPrimitive* packet = freePacket();
  if (packet == nullptr) return 1;
  packet->attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(XolPrimitive::toPacketBlendCode(mode));
  g_pEnv->_stackAttribute();
  if (g_pEnv->_pAttribute != nullptr) g_pEnv->_pAttribute->blendCode = static_cast<uint8_t>(mode);
  return 1;
}

int XolPrimitiveSetTexture(XolTexture* t, int32_t n) {
  _sPrimitive* packet = freePacket();
  if (packet != nullptr) packet->attribute.pTexture = XolPrimitive::engineTexture(t, n);
  return 1;
}

int XolPrimitiveSetTextureVertex(const XolTextureVertex* v, int32_t count, int32_t n, const QetMatrix* m) {
  XolEnv* env = g_pEnv;
  if (env == nullptr) return 0;
  const Affine matrix(m != nullptr ? m : env->GetCurrentMatrix());
  return fillTextureVertices(v, count, n, matrix);
}

int XolPrimitiveSetParticleVertex(const XolParticleVertex* p, int32_t count) {
  XolEnv* env = g_pEnv;
  if (env == nullptr) return 0;
  const Affine m(env->GetCurrentMatrix());
  // The camera's right and up axes in world coordinates (rows 0 and 1 of its view): the
  // columns of the transposed view rotation that turn the quad's plane to face the camera.
  float right[3] = {1.0f, 0.0f, 0.0f};
  float up[3] = {0.0f, 1.0f, 0.0f};
  if (env->_pCurrentCamera != nullptr && env->_pCurrentCamera->_pCamera != nullptr) {
    const float(&view)[3][4] = env->_pCurrentCamera->_pCamera->mtxView.m;
    for (int i = 0; i < 3; ++i) {
      right[i] = view[0][i];
      up[i] = view[1][i];
    }
  }
  _sPrimitive* packet = freePacket();
  if (packet == nullptr || p == nullptr || count < 1) return 0;
  const uint64_t total = 6ull * static_cast<uint64_t>(count);
  if (!reserve(packet, engineKind(XolPrimitive::uCurrentPrimitiveType), kFormatTextured, total)) return 0;
  auto* out = static_cast<EngineVertex*>(packet->getVertexList());
  for (int32_t i = count - 1; i >= 0; --i, out += 6) {
    const XolParticleVertex& q = p[i];
    const float hw = 0.5f * q.width;
    const float hh = 0.5f * q.height;
    float centre[3];
    m.apply(q.x, q.y, q.z, centre);
    const float radians = static_cast<float>(q.rotation) * kQetAngleToRadian;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // Columns 0 and 1 of B x Rz: the quad's x and y axes, scaled to its half sizes.
    float ax[3], ay[3];
    for (int k = 0; k < 3; ++k) {
      ax[k] = (c * right[k] + s * up[k]) * hw;
      ay[k] = (c * up[k] - s * right[k]) * hh;
    }
    const uint32_t colour = q.colour.ulColor;
    // Field by field, as putVertex writes.
    const auto corner = [&](EngineVertex* to, float sx, float sy, float u, float v) {
      to->x = centre[0] + sx * ax[0] + sy * ay[0];
      to->y = centre[1] + sx * ax[1] + sy * ay[1];
      to->z = centre[2] + sx * ax[2] + sy * ay[2];
      to->colour = colour;
      to->u = u;
      to->v = v;
    };
    corner(out + 0, 1.0f, 1.0f, q.u1, q.v0);
    corner(out + 1, -1.0f, 1.0f, q.u0, q.v0);
    corner(out + 2, -1.0f, -1.0f, q.u0, q.v1);
    corner(out + 3, -1.0f, -1.0f, q.u0, q.v1);
    corner(out + 4, 1.0f, -1.0f, q.u1, q.v1);
    corner(out + 5, 1.0f, 1.0f, q.u1, q.v0);
  }
  blendFromAttribute(packet);
  packet->attribute.bEnableAlphaBlend = XolPrimitive::bCurrentTransparent == 1;
  env->_pVertexCursor += static_cast<uint32_t>(total);
  ++env->_primitiveCount;
  ZuvoVelostraSystem::_bXolPrimOverFlow = false;
  if (env->_primitiveCount < XolEnv::kPrimitiveCount) {
    packet->attribute.usSortGroup = env->_sortGroup;
    env->_pSceneManager->addPrimitive(packet);
    return 1;
  }
  // The table's last slot is filled but not queued.
  ZuvoVelostraSystem::_bXolPrimOverFlow = true;
  env->_primitiveCount = XolEnv::kPrimitiveCount;
  return 0;
}

int XolPrimitiveBeginTextureVertex(int32_t n) {
  if (g_pEnv == nullptr) return 1;
  g_pEnv->ResetPrimitiveStore();
  g_pEnv->SetPrimitiveStoreType(0);
  g_pEnv->SetPrimitiveStoreCorner(static_cast<uint32_t>(n));
  return 1;
}

int XolPrimitiveStoreTextureVertex(float x, float y, float z, float u, float v, _sSerial::_sColor8 colour,
                                   const QetMatrix* m) {
  if (g_pEnv == nullptr || m == nullptr) return 1;
  XolTextureVertex stored;
  Affine(m).apply(x, y, z, &stored.x);
  stored.u = u;
  stored.v = v;
  stored.colour = colour;
  g_pEnv->AddPrimitiveStoreVertex(&stored);
  return 1;
}

int XolPrimitiveEndTextureVertex() {
  if (g_pEnv != nullptr) g_pEnv->EntryPrimitiveStore();
  return 1;
}

int XolPrimitiveBeginParticleVertex() {
  if (g_pEnv == nullptr) return 1;
  g_pEnv->ResetPrimitiveStore();
  g_pEnv->SetPrimitiveStoreType(1);
  g_pEnv->SetPrimitiveStoreCorner(1);
  return 1;
}

int XolPrimitiveStoreParticleVertex(float x, float y, float z, float width, float height, float u0, float v0,
                                    float u1, float v1, _sSerial::_sColor8 colour, int32_t rotation, int32_t last) {
  if (g_pEnv == nullptr) return 1;
  const XolParticleVertex stored = {x, y, z, colour, width, height, u0, v0, u1, v1, rotation, last};
  g_pEnv->AddPrimitiveStoreVertex(&stored);
  return 1;
}

int XolPrimitiveEndParticleVertex() {
  if (g_pEnv != nullptr) g_pEnv->EntryPrimitiveStore();
  return 1;
}

int XolPolygon3DDrawStrip(const XolTextureVertex* v, int32_t count, unsigned long) {
  return polygonDraw(v, count, 0, kXolPrimitiveStrip3D);
}

int XolPolygon2DDrawStrip(const XolTextureVertex* v, int32_t count, unsigned long) {
  return polygonDraw(v, count, 0, kXolPrimitiveStrip2D);
}

int XolPolygon2DDrawList(const XolTextureVertex* v, int32_t count, int32_t n, unsigned long) {
  // n 0 would mean "one group" to the shared draw: a list of groups of 0 draws nothing.
  if (n < 1) n = -1;
  return polygonDraw(v, count, n, kXolPrimitiveStrip2D);
}

int XolLine3DDrawStrip(const KfVector* points, int32_t count, unsigned long transparent) {
  XolEnv* env = g_pEnv;
  if (env == nullptr) return 0;
  const Affine m(env->GetCurrentMatrix());
  _sPrimitive* packet = freePacket();
  if (packet == nullptr || points == nullptr || count < 1) return 0;
  packet->attribute.bEnableAlphaBlend = transparent != 0;
  packet->attribute.pTexture = nullptr;
  if (!reserve(packet, _sScene::kPRIMITIVETYPE_LINESTRIP, kFormatPosition, static_cast<uint64_t>(count))) return 0;
  auto* out = static_cast<float*>(packet->getVertexList());
  for (int32_t i = 0; i < count; ++i, out += 3) {
    float p[3];
    m.apply(points[i].x, points[i].y, points[i].z, p);
    std::memcpy(out, p, sizeof p);
  }
  env->_pVertexCursor += static_cast<uint32_t>(count);
  return queue(env, packet);
}
