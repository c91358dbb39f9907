// What the game's particle modules share beside their pool (VelmParticlePool.h): the easy
// random range, the emitter origin placed relative to the camera, the turn of a quad about its
// own Y axis toward the camera, the quad of six vertices (two independent triangles) written
// into an engine primitive, and the primitive's set-up and hand-over for one frame.
//
// Camera-dependent steps do nothing without a current camera: the origin stays the block's,
// the quad keeps its matrix.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "kit2d/math/qet_matrix.h"

class cMomPrimitive;
class XolTexture;
class _sPrimitive;

// Independent triangles of position, colour and one UV pair (24 bytes a vertex).
inline constexpr uint32_t kVelmParticleType = 3;
inline constexpr uint32_t kVelmParticleFormat = 0x29;
inline constexpr int32_t kVelmParticleVertices = 6;

// a + (b - a) x the kit's next table random (_getBetweenValue).
float velmParticleBetween(float a, float b);

// The emitter origin: (x, y, z) as given, or with cameraRelative, from the current camera: F
// = unit(target - eye), R = unit(F x (0, 1, 0)) (each (0, 1, 0) when too short), origin = eye
// + R x, + (0, y, 0), - F z. Without a camera the values as given.
KfVector velmParticleOrigin(float x, float y, float z, bool cameraRelative);

// The turn of a matrix W about its own Y axis so that its Z axis faces the camera eye: the eye
// taken into W's frame by the rotation part of W's inverse, atan2(x, z) in kit angle units
// truncated, W post-multiplied by the kit's turn about Y by that angle; W itself without a
// camera. The particles of one draw share their matrices' rotation part, so its inverse and
// the camera are taken once per draw (prepare) and each particle pays one turn.
struct VelmCameraFacing {
  bool camera = false;
  float eye[3] = {0.0f, 0.0f, 0.0f};
  float inverse[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

  // The current camera and the inverse of m's rotation part (the kit's affine inverse).
  void prepare(const _sSerial::_sMatrix34& m);
  // W (whose rotation part is the prepared one's) turned toward the eye.
  _sSerial::_sMatrix34 turn(const _sSerial::_sMatrix34& w) const;
};
// One matrix turned so (prepare and turn).
_sSerial::_sMatrix34 velmTurnFixAxisY(const _sSerial::_sMatrix34& w);

// The translation's matrix product m x T(x, y, z).
_sSerial::_sMatrix34 velmTranslated(const _sSerial::_sMatrix34& m, float x, float y, float z);

// Six vertices at `vertex` of the primitive: the quad from (cx - w/2, cy - h/2) to (cx + w/2,
// cy + h/2) at z = cz as (x0, y1), (x0, y0), (x1, y1) and (x0, y0), (x1, y1), (x1, y0), each
// corner through the matrix, with the colour word and (u0, v0) at (x0, y1), (u0, v1) at (x0,
// y0), (u1, v0) at (x1, y1), (u1, v1) at (x1, y0). Nothing past the primitive's vertices. A
// primitive of another vertex form (a batch begun untextured) takes the quad without its
// texture coordinates, as velmWriteParticleQuadPC writes it.
void velmWriteParticleQuad(_sPrimitive* primitive, int32_t vertex, float width, float height,
                           const _sSerial::_sVector3d& centre, uint32_t colour, float u0, float u1, float v0, float v1,
                           const _sSerial::_sMatrix34& m);
// Its six vertices written at out (a textured batch's room for them) through the first three
// rows of a matrix, 4 floats apart (_sMatrix34 or QetMatrix). In line, reading the matrix
// element by element: the particle modules write every particle of every pass, from matrices
// they have just written element by element.
[[gnu::always_inline]] inline void velmStoreParticleQuad(_sPolyVertexPCT* out, float width, float height,
                                                         const _sSerial::_sVector3d& centre, uint32_t colour, float u0,
                                                         float u1, float v0, float v1, const float* rows) {
  const float x0 = centre.x - width * 0.5f;
  const float x1 = centre.x + width * 0.5f;
  const float y0 = centre.y - height * 0.5f;
  const float y1 = centre.y + height * 0.5f;
  const float z = centre.z;
  const float a0 = rows[0], a1 = rows[1], a2 = rows[2] * z + rows[3];
  const float b0 = rows[4], b1 = rows[5], b2 = rows[6] * z + rows[7];
  const float c0 = rows[8], c1 = rows[9], c2 = rows[10] * z + rows[11];
  const auto corner = [&](_sPolyVertexPCT& v, float x, float y, float u, float w) {
    v.x = a0 * x + a1 * y + a2;
    v.y = b0 * x + b1 * y + b2;
    v.z = c0 * x + c1 * y + c2;
    v.color = colour;
    v.u = u;
    v.v = w;
  };
  corner(out[0], x0, y1, u0, v0);
  corner(out[1], x0, y0, u0, v1);
  corner(out[2], x1, y1, u1, v0);
  corner(out[3], x0, y0, u0, v1);
  corner(out[4], x1, y1, u1, v0);
  corner(out[5], x1, y0, u1, v1);
}
// Where a pass of quads goes in a batch: its vertices when it is a reserved textured batch
// (velmWriteParticleQuad's form), else null.
struct VelmQuadRoom {
  _sPolyVertexPCT* vertices = nullptr;
  int64_t count = 0;
};
VelmQuadRoom velmParticleQuadRoom(const _sPrimitive* primitive);

// The batch's engine primitive reserved for `quads` quads of six vertices, texture 0 of the
// texture's scene database, alpha blending and the blend mode; false (nothing reserved) without
// a primitive or that texture, for no quads, or when the engine refuses the reservation.
bool velmBeginParticles(cMomPrimitive* batch, const XolTexture* texture, int32_t quads, uint32_t blendMode);
// The current drawing environment's sort group given to the primitive, the primitive queued on
// that environment's scene manager (when there is one) and terminated.
void velmEndParticles(cMomPrimitive* batch);
