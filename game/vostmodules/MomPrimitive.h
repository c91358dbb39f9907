// cMomPrimitive: the quad batch through which the game's 2D draw modules put rectangles on the
// screen. It owns one engine immediate primitive and refills it every frame: its owner sets
// the public fields, opens the batch for slQuadNum quads (textured, or plain when there is no
// texture object), writes each quad from the cell size, the pivot type, a colour word, a cell
// of the texture's grid and a 3 x 4 transform, and queues it on a scene manager. Queuing hands
// the vertices to the packet, so the batch is empty again for the next frame. Several quads
// of one batch form one triangle strip (one packet, one draw call), joined by the strip's
// connecting triangles.
//
// The batch is a render container of the 2D kit: its owner never deletes it but calls
// destroy(), and the kit deletes it after the next frame's drawing, so that the packets it
// queued in the frame its owner went away still find its primitive. Each live batch counts in
// the global space's draw-object counter.
//
// Cells: the texture's whole cells of slCellWidth x slCellHeight texels from texel (0, 0),
// numbered along the rows (or, with bColumnOrder, down the columns); a negative cell takes the
// default UV rectangle; all four UVs within 2^-23 of 0 mean the whole texture. Pivot types 0 to
// 8 place the quad's origin at its top-left corner, left middle, bottom-left, top middle,
// centre, bottom middle, top-right, right middle, bottom-right (y grows upwards); any other
// type acts as 0. The offset is truncated to whole units while the half extent is not, so a
// quad of odd width with pivot 0 spans x from -0.5 to W - 0.5.
//
// A quad that cannot be written is skipped, never written astray: without a reservation (no
// texture for the _sSerial::_sTexture form, or a refused one), past the reserved vertices,
// with a texture number outside the texture object's database, or with a cell of 0 or more
// where the texture holds no whole cell (cell size 0 or larger than the texture).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/zirn_math.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "kit2d/render/xol_env.h"

class _sSceneManager;
struct PrimitiveDrawCallbackDataTex2;
class XolTexture;
namespace _sSerial {
class _sTexture;
}

class cMomPrimitive : public XolContainer {
public:
  // Engine vertex layouts.
  static constexpr uint32_t kTexturedType = 4;       // triangle strip
  static constexpr uint32_t kTexturedFormat = 0x29;  // position, colour, one UV: 24 bytes
  static constexpr uint32_t kPlainType = 2;          // line strip
  static constexpr uint32_t kPlainFormat = 0x09;     // position, colour: 16 bytes
  // A packet counts its vertices in 16 bits: larger reservations are refused.
  static constexpr int32_t kMaxVertices = 0xFFFF;

  // The defaults of the fields below, no engine primitive yet; +1 on the draw-object counter.
  cMomPrimitive();
  // -1 on the counter; the engine primitive deleted.
  ~cMomPrimitive() override;

  // Makes the engine primitive. A shader id of 0 or more sets bShader and gives the
  // primitive's render attribute the renderer's preset state of that id (none without a
  // renderer, or for an id the preset table does not hold).
  void initialize(int32_t shaderId);

  // Opens the batch for this frame. With a texture object: slQuadNum x 4 textured vertices
  // reserved, texture slTextureNo of its database made the attribute's texture, its size kept
  // and a cell size of 0 filled with it. Without one: plain vertices, the attribute's texture
  // left. Then alpha blending, sort group and blend mode go into the attribute.
  void beginPrimitive(XolTexture* texture);
  // The form for a texture the game supplied: textured vertices reserved and the texture made
  // the attribute's (sizes untouched, so callers use cell -1); a null texture reserves
  // nothing. Then the render settings as above.
  void beginPrimitive(_sSerial::_sTexture* texture);
  // One quad at vertex firstVertex (a vertex index: 0, 4, 8, ...) of the reservation, in the
  // layout the primitive's type says (4: textured; any other: plain). False when the quad is
  // skipped; a skipped quad inside the reservation is collapsed onto one point, so the strip
  // draws nothing of it.
  bool addPrimitive(int32_t firstVertex, _sSerial::_sColor8 colour, int32_t cell, const _sSerial::_sMatrix34& m) const;
  // The UV rectangle of a cell; false, leaving the outputs, when a cell of 0 or more finds no
  // whole cell in the texture.
  bool calcUV(float* u0, float* u1, float* v0, float* v1, int32_t cell) const;
  // The offset of the quad's centre from its origin for a pivot type (z 0).
  void calcPivot(int32_t pivotType, _sSerial::_sVectorStruct3d* out) const;
  // Queues the primitive on the manager (nothing when no quad was written since the batch was
  // opened), then forgets the vertices.
  void endPrimitive(_sSceneManager* manager);
  // Deletion delay 1 and filed for the kit's deferred deletion.
  void destroy();

  // The number of vertices reserved now (0 when the batch is not open).
  int32_t getReservedVertices() const;

  _sPrimitive* pPrimitive = nullptr;
  bool bShader = false;
  uint32_t usSortGroup = 0;  // 16 bits
  int32_t slTextureNo = 0;
  uint32_t uBlendMode = 0;
  int32_t slQuadNum = 1;
  int32_t slTextureWidth = 0;
  int32_t slTextureHeight = 0;
  int32_t slCellWidth = 0;
  int32_t slCellHeight = 0;
  int32_t bColumnOrder = 0;
  bool bEnableAlphaBlend = true;
  int32_t slPivotType = 4;
  float fDefaultU0 = 0.0f;
  float fDefaultU1 = 1.0f;
  float fDefaultV0 = 0.0f;
  float fDefaultV1 = 1.0f;

private:
  // Reserves slQuadNum x 4 vertices of the layout; false when the count or the reservation
  // is refused.
  bool _reserve(uint32_t type, uint32_t format);
  void _applySettings();

  // The texture object's texture number named no texture at the last beginPrimitive.
  bool _bNoTexture = false;
  // Quads written since the batch was opened.
  mutable int32_t _written = 0;

  // What the quads of the current settings share (corners before the transform, the cell
  // grid), made again when a setting it depends on changed.
  struct Shape {
    bool valid = false;
    int32_t cellWidth = 0, cellHeight = 0, pivotType = 0, textureWidth = 0, textureHeight = 0, columnOrder = 0;
    float xs[4] = {}, ys[4] = {};
    bool grid = false;
    int32_t cols = 0, rows = 0;
    float su = 0.0f, sv = 0.0f, cu = 0.0f, cv = 0.0f;
  };
  void _refreshShape() const;
  // A quad that cannot be written: its slot collapsed (below); false.
  bool _skip(uint8_t* out, uint32_t stride, int32_t firstVertex, const _sSerial::_sMatrix34& m) const;
  mutable Shape _shape;
};

// Inline: a batch's owner writes its quads in a loop, and this is the whole per-quad cost.
inline bool cMomPrimitive::addPrimitive(int32_t firstVertex, _sSerial::_sColor8 colour, int32_t cell,
                                        const _sSerial::_sMatrix34& m) const {
  if (pPrimitive == nullptr) return false;
  auto* base = static_cast<uint8_t*>(pPrimitive->getVertexList());
  const int64_t reserved = base != nullptr ? int64_t{pPrimitive->getVertexNumber()} : 0;
  if (firstVertex < 0 || int64_t{firstVertex} + 4 > reserved) return false;
  const bool textured = pPrimitive->ulPrimitiveType == kTexturedType;
  // The layout the type names must be the one reserved.
  const uint32_t format = pPrimitive->attribute.ulVertexFormat;
  if (format != (textured ? kTexturedFormat : kPlainFormat) &&
      _sPrimitive::getVertexSize(format) != (textured ? sizeof(_sPolyVertexPCT) : sizeof(_sPolyVertexPC))) {
    return false;
  }
  const uint32_t stride = textured ? sizeof(_sPolyVertexPCT) : sizeof(_sPolyVertexPC);
  uint8_t* out = base + static_cast<size_t>(firstVertex) * stride;

  const Shape& c = _shape;
  if (!c.valid || c.cellWidth != slCellWidth || c.cellHeight != slCellHeight || c.pivotType != slPivotType ||
      c.textureWidth != slTextureWidth || c.textureHeight != slTextureHeight || c.columnOrder != bColumnOrder) {
    _refreshShape();
  }

  float u0 = 0.0f, u1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
  if (textured) {
    if (_bNoTexture) return _skip(out, stride, firstVertex, m);
    if (cell < 0) {
      u0 = fDefaultU0;
      u1 = fDefaultU1;
      v0 = fDefaultV0;
      v1 = fDefaultV1;
    } else if (c.grid) {
      // One division gives both: along the rows col = cell mod cols, row = cell / cols; down
      // the columns col = cell / rows, row = cell mod rows.
      const int32_t d = bColumnOrder == 0 ? c.cols : c.rows;
      const int32_t q = cell / d;
      const int32_t r = cell - q * d;
      const int32_t col = bColumnOrder == 0 ? r : q;
      const int32_t row = bColumnOrder == 0 ? q : r;
      u0 = static_cast<float>(col) * c.cu * c.su;
      u1 = static_cast<float>(int64_t{col} + 1) * c.cu * c.su;
      v0 = static_cast<float>(row) * c.cv * c.sv;
      v1 = static_cast<float>(int64_t{row} + 1) * c.cv * c.sv;
    } else {
      return _skip(out, stride, firstVertex, m);
    }
    // An all-zero rectangle (each within 2^-23 of 0) means the whole texture.
    constexpr float kEpsilon = 1.1920929e-7f;
    if (std::fabs(u1) < kEpsilon && std::fabs(u0) < kEpsilon && std::fabs(v1) < kEpsilon && std::fabs(v0) < kEpsilon) {
      u0 = 0.0f;
      u1 = 1.0f;
      v0 = 0.0f;
      v1 = 1.0f;
    }
  }

  // The z term is multiplied out: a matrix that is not finite there reaches the position.
  const float z = 0.0f;
  const uint32_t word = colour.ulColor;
#if defined(__SSE2__)
  // The transform's columns side by side (x, y, z and a 0): each corner is then two products
  // and two sums of vectors, the same ones in the same order as coordinate by coordinate, and
  // its position and colour one 16-byte store.
  const __m128 r0 = _mm_loadu_ps(m.m[0]), r1 = _mm_loadu_ps(m.m[1]), r2 = _mm_loadu_ps(m.m[2]);
  const __m128 none = _mm_setzero_ps();
  const __m128 t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpackhi_ps(r0, r1);
  const __m128 t2 = _mm_unpacklo_ps(r2, none), t3 = _mm_unpackhi_ps(r2, none);
  const __m128 alongX = _mm_movelh_ps(t0, t2), alongY = _mm_movehl_ps(t2, t0);
  const __m128 shift = _mm_add_ps(_mm_mul_ps(_mm_movelh_ps(t1, t3), _mm_set1_ps(z)), _mm_movehl_ps(t3, t1));
  const __m128 position = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 word4 = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, static_cast<int32_t>(word)));
  const auto corner = [&](int k) {
    const __m128 p = _mm_add_ps(_mm_add_ps(_mm_mul_ps(alongX, _mm_set1_ps(c.xs[k])), _mm_mul_ps(alongY, _mm_set1_ps(c.ys[k]))), shift);
    return _mm_or_ps(_mm_and_ps(p, position), word4);
  };
  if (textured) {
    // The cell's corners in strip order: (u0, v0), (u1, v0), (u0, v1), (u1, v1).
    const __m128 top = _mm_setr_ps(u0, v0, u1, v0), bottom = _mm_setr_ps(u0, v1, u1, v1);
    float* v = reinterpret_cast<float*>(out);
    for (int k = 0; k < 4; ++k) _mm_storeu_ps(v + 6 * k, corner(k));
    _mm_storel_pi(reinterpret_cast<__m64*>(v + 4), top);
    _mm_storeh_pi(reinterpret_cast<__m64*>(v + 10), top);
    _mm_storel_pi(reinterpret_cast<__m64*>(v + 16), bottom);
    _mm_storeh_pi(reinterpret_cast<__m64*>(v + 22), bottom);
  } else {
    float* v = reinterpret_cast<float*>(out);
    for (int k = 0; k < 4; ++k) _mm_storeu_ps(v + 4 * k, corner(k));
  }
#else
  // Locals, so that the stores into the work buffer cannot be taken to change them.
  const float a0 = m.m[0][0], a1 = m.m[0][1], a2 = m.m[0][2] * z + m.m[0][3];
  const float b0 = m.m[1][0], b1 = m.m[1][1], b2 = m.m[1][2] * z + m.m[1][3];
  const float c0 = m.m[2][0], c1 = m.m[2][1], c2 = m.m[2][2] * z + m.m[2][3];
  const float xs[4] = {c.xs[0], c.xs[1], c.xs[2], c.xs[3]};
  const float ys[4] = {c.ys[0], c.ys[1], c.ys[2], c.ys[3]};
  if (textured) {
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    auto* v = reinterpret_cast<_sPolyVertexPCT*>(out);
    for (int k = 0; k < 4; ++k) {
      v[k].x = a0 * xs[k] + a1 * ys[k] + a2;
      v[k].y = b0 * xs[k] + b1 * ys[k] + b2;
      v[k].z = c0 * xs[k] + c1 * ys[k] + c2;
      v[k].color = word;
      v[k].u = us[k];
      v[k].v = vs[k];
    }
  } else {
    auto* v = reinterpret_cast<_sPolyVertexPC*>(out);
    for (int k = 0; k < 4; ++k) {
      v[k].x = a0 * xs[k] + a1 * ys[k] + a2;
      v[k].y = b0 * xs[k] + b1 * ys[k] + b2;
      v[k].z = c0 * xs[k] + c1 * ys[k] + c2;
      v[k].color = word;
    }
  }
#endif
  ++_written;
  return true;
}

// Batches a module lets go of together, and the mask records their packets of this frame may
// still name, handed to the kit's deletion list as one object that deletes them all: a module
// of thousands of batches takes one slot of the list, not thousands (that the list would have
// to grow for). Both vectors are left empty.
void vostReleaseBatches(std::vector<cMomPrimitive*>& batches, std::vector<PrimitiveDrawCallbackDataTex2*>* records = nullptr);
