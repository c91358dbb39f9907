// What the game's particle modules share beside their pool (VelmParticlePool.h): the easy
// random range, the emitter origin placed relative to the camera, the turn of a quad about its
// own Y axis toward the camera, the quad of six vertices (two independent triangles) written
// into an engine primitive, and the primitive's set-up and hand-over for one frame.
//
// Camera-dependent steps do nothing without a current camera: the origin stays the block's,
// the quad keeps its matrix.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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
  // A vertex's position and colour as one 16-byte row, x, y and z each (m0 x + m1 y) + (m2 z +
  // m3) of its matrix row as one lane (the lanes' arithmetic is the scalars'), the colour
  // word's bits in the fourth; the four corners computed once, the six vertices stored whole.
  using Row = float __attribute__((vector_size(16)));
  using Bits = uint32_t __attribute__((vector_size(16)));
  const Row a = {rows[0], rows[4], rows[8], 0.0f};
  const Row b = {rows[1], rows[5], rows[9], 0.0f};
  const Row c = {rows[2] * z + rows[3], rows[6] * z + rows[7], rows[10] * z + rows[11], 0.0f};
  const Bits keep = {~0u, ~0u, ~0u, 0u};
  const Bits word = {0u, 0u, 0u, colour};
  const auto corner = [&](float x, float y) {
    const Row p = a * Row{x, x, x, x} + b * Row{y, y, y, y} + c;
    return (std::bit_cast<Bits>(p) & keep) | word;
  };
  const Bits p01 = corner(x0, y1), p00 = corner(x0, y0), p11 = corner(x1, y1), p10 = corner(x1, y0);
  const auto put = [](_sPolyVertexPCT& v, const Bits& p, float u, float w) {
    static_assert(sizeof(_sPolyVertexPCT) == 24, "x, y, z, colour, u, v");
    std::memcpy(&v.x, &p, sizeof p);
    v.u = u;
    v.v = w;
  };
  put(out[0], p01, u0, v0);
  put(out[1], p00, u0, v1);
  put(out[2], p11, u1, v0);
  put(out[3], p00, u0, v1);
  put(out[4], p11, u1, v0);
  put(out[5], p10, u1, v1);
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
