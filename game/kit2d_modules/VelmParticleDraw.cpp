// The particle modules' shared steps.
#include "game/kit2d_modules/VelmParticleDraw.h"

#include <cmath>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleFacing.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// Places particle quads relative to the camera, turns them toward it and writes them into an
// engine primitive for one frame. velmBeginParticles comes first, since it reserves the vertices
// and sets the format that the quad writer checks; velmEndParticles then queues and releases them.
// VelmCameraFacing likewise needs prepare before turn, which works from the stored eye and
// inverse.
constexpr float kTinySquared = 1.1920929e-7f;

void unitOrUp(float v[3]) {
  const float sq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // Written as a negated greater-than so that a NaN length also takes the up vector instead of
  // being divided by.
  if (!(sq > kTinySquared)) {
    v[0] = 0.0f, v[1] = 1.0f, v[2] = 0.0f;
    return;
  }
  const float l = std::sqrt(sq);
  v[0] /= l, v[1] /= l, v[2] /= l;
}

QetMatrix toQet(const _sSerial::_sMatrix34& m) {
  QetMatrix q;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) q.m[r * 4 + c] = m.m[r][c];
  }
  q.m[12] = q.m[13] = q.m[14] = 0.0f;
  q.m[15] = 1.0f;
  return q;
}

}  // namespace

float velmParticleBetween(float a, float b) { return a + (b - a) * _velkGetEasyRndFloatAuto(); }

KfVector velmParticleOrigin(float x, float y, float z, bool cameraRelative) {
  sVelmCamera camera;
  if (!cameraRelative || !velmCurrentCamera(&camera)) return KfVector{x, y, z, 0.0f};
  float f[3] = {camera.target.x - camera.position.x, camera.target.y - camera.position.y,
                camera.target.z - camera.position.z};
  unitOrUp(f);
  // F x (0, 1, 0) = (-fz, 0, fx).
  float r[3] = {-f[2], 0.0f, f[0]};
  // With F straight up or down, R is zero here and becomes (0, 1, 0), so x then moves the origin
  // vertically.
  unitOrUp(r);
  // With the eye at (0, 0, 10) looking at the world origin, F is (0, 0, -1) and R is (1, 0, 0), so
  // (2, 3, 4) gives (2, 3, 14): a positive z lies behind the eye.
  return KfVector{camera.position.x + r[0] * x - f[0] * z, camera.position.y + r[1] * x + y - f[1] * z,
                  camera.position.z + r[2] * x - f[2] * z, 0.0f};
}

void VelmCameraFacing::prepare(const _sSerial::_sMatrix34& m) {
  sVelmCamera c;
  camera = velmCurrentCamera(&c);
  if (!camera) return;
  eye[0] = c.position.x, eye[1] = c.position.y, eye[2] = c.position.z;
  QetMatrix q = toQet(m);
  QetMatrix inv;
  QetMatrixInvert(&inv, &q);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) inverse[r][k] = inv.m[r * 4 + k];
  }
}

_sSerial::_sMatrix34 VelmCameraFacing::turn(const _sSerial::_sMatrix34& w) const {
  if (!camera) return w;
  // The position is taken off here for each particle, which is why one prepared 3x3 inverse can
  // serve all matrices of the same rotation.
  const float tx = eye[0] - w.m[0][3], ty = eye[1] - w.m[1][3], tz = eye[2] - w.m[2][3];
  const float cx = inverse[0][0] * tx + inverse[0][1] * ty + inverse[0][2] * tz;
  const float cz = inverse[2][0] * tx + inverse[2][1] * ty + inverse[2][2] * tz;
  // An eye on the local +Z side gives 0, and one on +X a quarter turn, which carries the Z axis
  // onto the old X. The local y is not computed, as a turn about Y cannot change it.
  const int32_t a = QetTruncToInt32(std::atan2(cx, cz) * kQetRadianToAngle);
  // The kit's turn about Y (QetMatrixRotateY): columns 0 and 2 become (c a - s b, s a + c b).
  const float radians = static_cast<float>(a) * kQetAngleToRadian;
  const float s = std::sin(radians), c = std::cos(radians);
  _sSerial::_sMatrix34 out = w;
  for (int r = 0; r < 3; ++r) {
    // Both columns are read from w, since out's column 0 is already overwritten when column 2 is
    // made.
    out.m[r][0] = c * w.m[r][0] - s * w.m[r][2];
    out.m[r][2] = s * w.m[r][0] + c * w.m[r][2];
  }
  return out;
}

_sSerial::_sMatrix34 velmTurnFixAxisY(const _sSerial::_sMatrix34& w) {
  VelmCameraFacing facing;
  facing.prepare(w);
  return facing.turn(w);
}

_sSerial::_sMatrix34 velmTranslated(const _sSerial::_sMatrix34& m, float x, float y, float z) {
  _sSerial::_sMatrix34 out = m;
  // The offset runs along m's own axes and takes their scale: with a first column of (2, 0, 0), x
  // = 3 moves the result 6 along X.
  for (int r = 0; r < 3; ++r) out.m[r][3] = m.m[r][0] * x + m.m[r][1] * y + m.m[r][2] * z + m.m[r][3];
  return out;
}

void velmWriteParticleQuad(_sPrimitive* primitive, int32_t vertex, float width, float height,
                           const _sSerial::_sVector3d& centre, uint32_t colour, float u0, float u1, float v0, float v1,
                           const _sSerial::_sMatrix34& m) {
  if (primitive == nullptr || primitive->getVertexList() == nullptr) return;
  // A batch begun without its texture holds positions and colours only: the textured form,
  // half as long again, would run past the batch's room (and past the work buffer at its end).
  if (primitive->attribute.ulVertexFormat != kVelmParticleFormat) {
    velmWriteParticleQuadPC(primitive, vertex, width, height, centre, colour, m);
    return;
  }
  // Summed in 64 bits so that a vertex near the 32-bit limit cannot wrap past the test. With 12
  // vertices reserved, a quad at 6 just fits and one at 7 is dropped whole.
  if (vertex < 0 || int64_t{vertex} + kVelmParticleVertices > int64_t{primitive->getVertexNumber()}) return;
  velmStoreParticleQuad(static_cast<_sPolyVertexPCT*>(primitive->getVertexList()) + vertex, width, height, centre,
                        colour, u0, u1, v0, v1, &m.m[0][0]);
}

VelmQuadRoom velmParticleQuadRoom(const _sPrimitive* primitive) {
  if (primitive == nullptr || primitive->getVertexList() == nullptr) return {};
  if (primitive->attribute.ulVertexFormat != kVelmParticleFormat) return {};
  return VelmQuadRoom{static_cast<_sPolyVertexPCT*>(primitive->getVertexList()), int64_t{primitive->getVertexNumber()}};
}

bool velmBeginParticles(cMomPrimitive* batch, const XolTexture* texture, int32_t quads, uint32_t blendMode) {
  if (batch == nullptr || batch->pPrimitive == nullptr) return false;
  _sPrimitive* p = batch->pPrimitive;
  // Released before the checks below, so a refusal there leaves no earlier vertices for
  // velmEndParticles to queue.
  p->terminate();
  _sSerial::_sTexture* t = vostTextureOf(texture, 0);
  const int64_t vertices = int64_t{quads} * kVelmParticleVertices;
  if (t == nullptr || vertices <= 0 || vertices > cMomPrimitive::kMaxVertices) return false;
  if (!p->setup(kVelmParticleType, kVelmParticleFormat, static_cast<uint32_t>(vertices))) return false;
  p->attribute.pTexture = t;
  p->attribute.bEnableAlphaBlend = true;
  p->attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(blendMode);
  return true;
}

void velmEndParticles(cMomPrimitive* batch) {
  if (batch == nullptr || batch->pPrimitive == nullptr) return;
  _sPrimitive* p = batch->pPrimitive;
  // After a refused reservation there is no vertex list: nothing is queued, yet the primitive is
  // still terminated.
  if (p->getVertexList() != nullptr) {
    p->attribute.usSortGroup = vostEnvSortGroup();
    _sSceneManager* manager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
    if (manager != nullptr) manager->addPrimitive(p);
  }
  p->terminate();
}
