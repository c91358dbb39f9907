// The particle modules' facing steps and batches.
#include "game/kit2d_modules/VelmParticleFacing.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleKeys.h"
#include "game/vostmodules/MomModel.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"

namespace {

// This is 2^-23. velmVectorSnapMatrix compares it with a squared length, so there it stands for a
// cross product about 0.00035 long.
constexpr float kTiny = 1.1920929e-7f;
constexpr uint32_t kUntexturedType = 1;
constexpr uint32_t kUntexturedFormat = 9;

}  // namespace

// The pointer is borrowed from the environment. The last link, _pCamera, is not tested here, so
// callers must test the result for null.
const _sCamera* velmParticleCamera() {
  if (g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr) return nullptr;
  return g_pEnv->_pCurrentCamera->_pCamera;
}

// The camera view is looked up on each call. A loop over many particles can fetch it once and use
// the overload that takes a view, which also does the test for a present camera.
void velmParticleTurnToCamera(QetMatrix* m) { velmParticleTurnToCamera(m, velmCurrentCameraView()); }

void velmParticleMoveToCamera(QetMatrix* m, float distance) {
  // Tested before the camera lookup, so a particle without an offset costs nothing. The overload
  // repeats the test for callers that come to it directly.
  if (distance == 0.0f) return;
  velmParticleMoveToCamera(m, distance, velmCurrentCameraView());
}

void velmParticleTurnFixAxis(QetMatrix* m, int32_t axis) {
  sVelmCamera camera;
  if (!velmCurrentCamera(&camera)) return;
  velmTurnAboutAxis(m, camera, axis);
}

_sSerial::_sVector3d velmParticleViewTransform(const _sSerial::_sVector3d& p) {
  const _sCamera* c = velmParticleCamera();
  if (c == nullptr) return _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
  const auto& v = c->mtxView.m;
  const auto& pr = c->mtxProjection.m;
  // The third row of the view matrix gives the depth, which serves as the perspective divisor.
  // Only a depth near 0 is replaced; a negative one stays, and it flips the signs of both results.
  float w = v[2][0] * p.x + v[2][1] * p.y + v[2][2] * p.z + v[2][3];
  if (std::fabs(w) <= kTiny) w = 1.0f;
  const float vx = v[0][0] * p.x + v[0][1] * p.y + v[0][2] * p.z + v[0][3];
  const float vy = v[1][0] * p.x + v[1][1] * p.y + v[1][2] * p.z + v[1][3];
  // The four entries of a projection row are summed without the point's coordinates. When only the
  // diagonal entry is non-zero, the sum is that axis's scale.
  const float row0 = pr[0][0] + pr[0][1] + pr[0][2] + pr[0][3];
  const float row1 = pr[1][0] + pr[1][1] + pr[1][2] + pr[1][3];
  const float aspect = c->fAspect != 0.0f ? c->fAspect : 1.0f;
  // The origin is the screen centre and y is negated, so up in the view is negative here. With row
  // sums 1, aspect 2, vx = vy = 2 and w = 4, the result is x = 100 * 0.5 * 2 / 4 = 25 and y = 50 *
  // 0.5 * -2 / 4 = -12.5.
  return _sSerial::_sVector3d{row0 * 100.0f * 0.5f * vx / w, 100.0f / aspect * row1 * 0.5f * -vy / w, 0.0f};
}

QetMatrix velmQuaternionMatrix(float x, float y, float z, float w) {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  // An all-zero quaternion skips the division, which would give NaN. Its products then vanish
  // below and the rotation comes out as the identity.
  if (n > 0.0f) x /= n, y /= n, z /= n, w /= n;
  QetMatrix m;
  QetMatrixInit(&m);
  m.m[0] = 1.0f - 2.0f * (y * y + z * z);
  m.m[1] = 2.0f * (x * y - z * w);
  m.m[2] = 2.0f * (x * z + y * w);
  m.m[4] = 2.0f * (x * y + z * w);
  m.m[5] = 1.0f - 2.0f * (x * x + z * z);
  m.m[6] = 2.0f * (y * z - x * w);
  m.m[8] = 2.0f * (x * z - y * w);
  m.m[9] = 2.0f * (y * z + x * w);
  m.m[10] = 1.0f - 2.0f * (x * x + y * y);
  return m;
}

QetMatrix velmVectorSnapMatrix(const KfVector& a, const KfVector& b) {
  // This is b x a, the axis that carries b onto a by a positive angle. For b = (1, 0, 0) and a =
  // (0, 1, 0) it is (0, 0, 1), the angle is 90 degrees, and the matrix takes X to Y.
  KfVector n{b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x, 0.0f};
  const float sq = n.x * n.x + n.y * n.y + n.z * n.z;
  // Parallel directions leave no usable cross product, and dividing by its length would blow up.
  // For equal directions the angle is 0, so the substitute axis has no effect.
  if (sq <= kTiny) {
    n = KfVector{0.0f, 1.0f, 0.0f, 0.0f};
  } else {
    const float l = std::sqrt(sq);
    n.x /= l, n.y /= l, n.z /= l;
  }
  const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
  // A zero vector or one rounding past 1 has no angle: none, or the nearest.
  if (!(c == c)) c = 1.0f;
  // NaN has to be replaced before this line: both comparisons are false for it, so it would pass
  // through the clamp into acos.
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  const float half = std::acos(c) * 0.5f;
  const float s = std::sin(half);
  // A quaternion holds half the turning angle, hence the sine and cosine of half.
  return velmQuaternionMatrix(n.x * s, n.y * s, n.z * s, std::cos(half));
}

void velmTurnColumns(QetMatrix* m, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (int k = 0; k < 4; ++k) {
    // Both old values are read before either is written, since each new column needs both. At 90
    // degrees an identity's first row (1, 0) becomes (0, -1) and its second (0, 1) becomes (1, 0).
    // Columns 2 and 3, and with them the translation, stay.
    const float a = m->m[k * 4], b = m->m[k * 4 + 1];
    m->m[k * 4] = c * a + s * b;
    m->m[k * 4 + 1] = -s * a + c * b;
  }
}

bool velmBeginParticleBatch(_sPrimitive* p, const XolTexture* texture, bool textured, int32_t textureIndex,
                            int32_t quads, uint32_t blend, bool clear) {
  if (p == nullptr) return false;
  // Terminated before the checks below, so a refused batch does not keep the reservation of an
  // earlier one.
  p->terminate();
  // Multiplied in 64 bits, so a huge quad count is refused by the limit and cannot wrap round to a
  // small one.
  const int64_t vertices = int64_t{quads} * kVelmParticleVertices;
  if (vertices <= 0 || vertices > cMomPrimitive::kMaxVertices) return false;
  _sSerial::_sTexture* t = nullptr;
  if (textured) {
    // The texture is resolved before setup, so a failed lookup returns with nothing reserved.
    t = vostTextureOf(texture, textureIndex);
    if (t == nullptr) return false;
  }
  const uint32_t n = static_cast<uint32_t>(vertices);
  // Type and format are chosen together by textured, and the vertex writers cast the list by the
  // same choice: _sPolyVertexPCT with a texture, _sPolyVertexPC without.
  if (!p->setup(textured ? kVelmParticleType : kUntexturedType, textured ? kVelmParticleFormat : kUntexturedFormat, n)) {
    return false;
  }
  p->attribute.pTexture = t;
  p->attribute.bEnableAlphaBlend = true;
  p->attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(blend);
  // Without clear, the caller must write or clear all n vertices itself, because the primitive is
  // handed over whole.
  if (clear) velmClearParticleVertices(p, textured, 0, n);
  return true;
}

void velmClearParticleVertices(_sPrimitive* p, bool textured, uint32_t first, uint32_t count) {
  if (p == nullptr || p->getVertexList() == nullptr || first >= p->getVertexNumber()) return;
  // The first test guarantees first < getVertexNumber(), so the subtraction cannot wrap, and
  // limiting count keeps the sum in range. With 60 vertices, first 54 and count 12, end is 54 +
  // min(12, 6) = 60.
  const uint32_t end = first + std::min(count, p->getVertexNumber() - first);
  if (textured) {
    auto* v = static_cast<_sPolyVertexPCT*>(p->getVertexList());
    // With all its corners on one point a quad has no area, so unused quads show nothing. The
    // textured flag must be the one the batch was begun with, or the cast uses the wrong vertex
    // size.
    for (uint32_t i = first; i < end; ++i) v[i] = _sPolyVertexPCT{0.0f, 0.0f, 0.0f, 0xFFFF0000u, 0.0f, 0.0f};
  } else {
    auto* v = static_cast<_sPolyVertexPC*>(p->getVertexList());
    for (uint32_t i = first; i < end; ++i) v[i] = _sPolyVertexPC{0.0f, 0.0f, 0.0f, 0xFFFF0000u};
  }
}

void velmEndParticleBatch(_sPrimitive* p, int32_t sortGroupOffset) {
  if (p == nullptr) return;
  if (p->getVertexList() != nullptr) {
    // Added as unsigned and cut to 16 bits, so negative offsets work: -1 with environment group 5
    // gives 4.
    p->attribute.usSortGroup = static_cast<uint16_t>(static_cast<uint32_t>(sortGroupOffset) + vostEnvSortGroup());
    _sSceneManager* manager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
    if (manager != nullptr) manager->addPrimitive(p);
  }
  // Terminated whether or not a manager took it. Another batch has to start with
  // velmBeginParticleBatch again.
  p->terminate();
}

void velmWriteParticleQuadPC(_sPrimitive* primitive, int32_t vertex, float width, float height,
                             const _sSerial::_sVector3d& centre, uint32_t colour, const _sSerial::_sMatrix34& m) {
  if (primitive == nullptr || primitive->getVertexList() == nullptr) return;
  // The whole quad must fit or nothing is written. The sum is taken in 64 bits, so a vertex near
  // the int32 maximum cannot overflow.
  if (vertex < 0 || int64_t{vertex} + kVelmParticleVertices > int64_t{primitive->getVertexNumber()}) return;
  auto* out = static_cast<_sPolyVertexPC*>(primitive->getVertexList()) + vertex;
  const float x0 = centre.x - width * 0.5f, x1 = centre.x + width * 0.5f;
  const float y0 = centre.y - height * 0.5f, y1 = centre.y + height * 0.5f;
  // Two triangles share the diagonal from (x0, y0) to (x1, y1): corners 0 to 2 cover the x0, y1
  // side and corners 3 to 5 the x1, y0 side.
  const float xs[6] = {x0, x0, x1, x0, x1, x1};
  const float ys[6] = {y1, y0, y1, y0, y1, y0};
  for (int k = 0; k < kVelmParticleVertices; ++k) {
    for (int r = 0; r < 3; ++r) {
      // The centre is already in the corner coordinates, so a rotation in m turns the quad about
      // m's origin and not about its own centre.
      const float v = m.m[r][0] * xs[k] + m.m[r][1] * ys[k] + m.m[r][2] * centre.z + m.m[r][3];
      if (r == 0) out[k].x = v;
      if (r == 1) out[k].y = v;
      if (r == 2) out[k].z = v;
    }
    out[k].color = colour;
  }
}

bool velmDrawParticleModel(cMomModelArray* arrays, uint32_t arrayCount, int32_t index, uint32_t current,
                           int32_t blendCode, uint16_t sortGroup, const QetMatrix& m, const KfVector& offset,
                           uint32_t colour, bool oneFrame, int32_t frame) {
  if (arrays == nullptr || index < 0 || static_cast<uint32_t>(index) >= arrayCount) return false;
  cMomModelArray& array = arrays[index];
  // The selection is stored in the array and stays after the return.
  array.setCurrentModel(current);
  cMomModel* model = array.getCurrentModel();
  if (model == nullptr) return false;
  ZuvoVelostraSystem::BLEND_MODE mode{};
  ZuvoVelostraSystem::BLEND_FACTOR source{}, destination{};
  // When the code does not convert, the model keeps the blend mode it had.
  if (ZuvoVelostraSystem::toZIRNBlendModeAndFactor(velmModelBlendCode(blendCode), mode, source, destination)) {
    model->setBlendMode(static_cast<unsigned short>(mode), static_cast<unsigned short>(source),
                        static_cast<unsigned short>(destination));
  }
  model->setSortGroup(sortGroup);
  // A copy takes the pivot offset, so the caller's matrix stays unchanged.
  QetMatrix placed = m;
  QetMatrixTranslate(&placed, &offset);
  model->setColor(_sSerial::_sColor8{colour});
  for (int r = 0; r < 3; ++r) {
    // The flat row-major 4 x 4 becomes 3 x 4: elements 3, 7 and 11 are the translation, and the
    // fourth row is dropped.
    for (int c = 0; c < 4; ++c) model->mtxWorld.m[r][c] = placed.m[r * 4 + c];
  }
  _sSceneManager* manager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
  // The model's state has already been changed at this point, though nothing is drawn.
  if (manager == nullptr) return false;
  if (oneFrame) {
    model->draw(manager, static_cast<unsigned short>(frame));
  } else {
    model->draw(manager);
  }
  return true;
}
