// The kit's immediate primitives: textured quads, joined strips, lines and camera-facing
// particles drawn without models. Each call fills the next free packet of the current
// environment's table (slot _primitiveCount, an engine _sPrimitive), transforms its vertices
// into the engine's shared vertex buffer, queues the packet on the environment's scene
// manager and counts it; the environment's end-of-frame callback hands the table back.
//
// The protocol: the global type and transparency flag (XolPrimitiveSetType); the blend code
// and texture of the next packet (XolPrimitiveSetBlendMode, XolPrimitiveSetTexture), which
// land in the packet that the next vertex call fills; then a vertex call, straight from an
// array or through the environment's staging store (begin, store vertex by vertex, end). The
// polygon draws do all three in one call from the environment's texture and the current draw
// attribute.
//
// Every call acts on g_pEnv and does nothing without one (or without its scene manager).
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "kit2d/math/qet_matrix.h"

class XolTexture;
namespace _sSerial {
class _sTexture;
}

// Selects the engine primitive kind and, for strips, the grouping: 1 and 3 a triangle strip
// of groups joined by degenerate triangles (1 is what the 3D strip leaves behind, 3 the 2D
// draws), 5 lines, any other value (4 at start, 19 for particles) triangles.
enum XolPrimitiveType : uint32_t {
  kXolPrimitiveStrip3D = 1,
  kXolPrimitiveStrip2D = 3,
  kXolPrimitiveTriangles = 4,
  kXolPrimitiveLines = 5,
  kXolPrimitiveParticles = 19,
};

// The kit's blend code 0 to 9 (also the blend code byte of XolAttribute): 1 source colour /
// zero, 2 zero / destination colour, 3 source alpha / one minus source alpha, 4 source alpha /
// one, 5 and 6 zero / source colour, 7 one minus destination colour / zero, 8 destination
// alpha / one minus destination alpha, 9 destination alpha / one; 0 leaves the state alone.
enum XolBlendMode : uint32_t {
  kXolBlendNone = 0,
  kXolBlendCopy = 1,
  kXolBlendModulate = 2,
  kXolBlendAlpha = 3,
  kXolBlendAdd = 4,
  kXolBlendMultiply = 5,
  kXolBlendMultiply2 = 6,
  kXolBlendInvert = 7,
  kXolBlendDestAlpha = 8,
  kXolBlendDestAlphaAdd = 9,
};

// How a texture is sampled; the kit passes it on and ignores it.
enum KfTextureSampleMode : int32_t;

// The input of the texture-vertex calls and the polygon draws; the colour is the word
// 0xAARRGGBB, copied unchanged.
struct XolTextureVertex {
  float x, y, z;
  float u, v;
  _sSerial::_sColor8 colour;
};

// The input of the particle calls: a centre, a colour, the quad's size and texture rectangle,
// and its turn in the image plane (65536 units per turn). The last word is stored with the
// vertex and not read by the expansion.
struct XolParticleVertex {
  float x, y, z;
  _sSerial::_sColor8 colour;
  float width, height;
  float u0, v0, u1, v1;
  int32_t rotation;
  int32_t last;
};

static_assert(sizeof(XolTextureVertex) == 24, "texture vertices are stored 24 bytes apart");
static_assert(sizeof(XolParticleVertex) == 48, "particle vertices are stored 48 bytes apart");

// The global drawing state.
struct XolPrimitive {
  // The XolPrimitiveType of the next calls; 4 at start.
  static uint32_t uCurrentPrimitiveType;
  // A packet is transparent when this is 1; 1 at start.
  static uint32_t bCurrentTransparent;

  // The engine packet's own blend code (0 to 4) of a kit code: 4 gives 1, 5 and 6 give 2,
  // 7 gives 3, every other code 0 (ordinary alpha blending).
  static uint32_t toPacketBlendCode(uint32_t kitCode);
  // Texture n of the texture's scene database, or null when there is no texture, no database
  // or no texture n.
  static _sSerial::_sTexture* engineTexture(const XolTexture* texture, int32_t n);
};

int XolPrimitiveBegin();
int XolPrimitiveEnd();
// Sets the global type and transparency flag. Returns 1.
int XolPrimitiveSetType(XolPrimitiveType type, unsigned long transparent);
int XolPrimitiveSetTextureFilterMode(KfTextureSampleMode mode);
// While a packet is free: its blend code := the packet code of mode, and the current
// attribute's blend code := mode. Returns 1.
int XolPrimitiveSetBlendMode(XolBlendMode mode);
// While a packet is free: its texture := texture n of t's scene database (none when t has
// no texture n). Returns 1.
int XolPrimitiveSetTexture(XolTexture* t, int32_t n);

// Fills and queues one packet of count vertices transformed by m (null: the current matrix).
// Triangles and lines take the vertices in order; strips take groups of n vertices (whole
// groups only; n < 1 queues nothing) joined by repeated vertices. The packet keeps the
// texture and blend code set on its slot. 1 when queued below the table's limit; 0 when
// nothing was queued (no free packet, no vertices, no vertex space) or when the packet just
// queued filled the table.
int XolPrimitiveSetTextureVertex(const XolTextureVertex* v, int32_t count, int32_t n, const QetMatrix* m);
// Expands the particles, last to first, into camera-facing quads (six vertices each) around
// their centres under the current matrix, with the blend code of the current attribute. 1
// when queued; 0 otherwise, also when the call took the table's last slot (that packet is
// filled but not queued).
int XolPrimitiveSetParticleVertex(const XolParticleVertex* p, int32_t count);

// The staging store: begin (empties it), one store per vertex, end (queues it as one packet
// exactly as the array calls do, then empties it). A stored texture vertex is transformed by
// m when it is stored (m must be given) and again by the current matrix at the end; a stored
// particle keeps its centre untransformed until the end. A vertex that does not fit in the
// store is not stored.
int XolPrimitiveBeginTextureVertex(int32_t n);
int XolPrimitiveStoreTextureVertex(float x, float y, float z, float u, float v, _sSerial::_sColor8 colour,
                                   const QetMatrix* m);
int XolPrimitiveEndTextureVertex();
int XolPrimitiveBeginParticleVertex();
int XolPrimitiveStoreParticleVertex(float x, float y, float z, float width, float height, float u0, float v0,
                                    float u1, float v1, _sSerial::_sColor8 colour, int32_t rotation, int32_t last);
int XolPrimitiveEndParticleVertex();

// One triangle strip of all count vertices under the current matrix, with the environment's
// texture and the current attribute's blend code. The 3D strip leaves type 1 behind, the 2D
// strip type 3, both with the transparency flag 1. Always 1 (the overflow flags tell).
int XolPolygon3DDrawStrip(const XolTextureVertex* v, int32_t count, unsigned long unused = 0);
int XolPolygon2DDrawStrip(const XolTextureVertex* v, int32_t count, unsigned long unused = 0);
// The same with groups of n vertices; leaves type 3.
int XolPolygon2DDrawList(const XolTextureVertex* v, int32_t count, int32_t n, unsigned long unused = 0);
// An untextured line strip through the points (16 bytes apart, w not read) under the current
// matrix; opaque when transparent is 0. 1 when queued, 0 otherwise.
int XolLine3DDrawStrip(const KfVector* points, int32_t count, unsigned long transparent);
