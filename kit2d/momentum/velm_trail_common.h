// What the kit's trail and band modules share (the billboard tail, the blur belt, the node
// belt, the lines, the lightning and the texture screen): the colour byte of a ribbon
// channel, the base matrix of the branch's coordinate mode, a node point with its offset, the
// shift of a point towards the eye, the frame-buffer coordinates of a point, the gate time and
// the strip draw of the tail and the belt.
#pragma once

#include <cmath>
#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_prim_low.h"

class XolObject3D;
class XolTexture;
class _velkMomBase;

// A channel in 0..1 as a byte: x 255 truncated toward zero, 255 above 254, 0 below 1.
inline uint32_t velmTrailByte(int32_t a) { return a > 254 ? 255u : (a < 1 ? 0u : static_cast<uint32_t>(a)); }
inline uint32_t velmTrailByte(float c) { return velmTrailByte(QetTruncToInt32(c * 255.0f)); }
// A x 255 in the top byte and the three channels below it, each a trail byte.
inline uint32_t velmTrailColour(float r, float g, float b, uint32_t alphaByte) {
  return alphaByte << 24 | velmTrailByte(r) << 16 | velmTrailByte(g) << 8 | velmTrailByte(b);
}
// A channel x 255 truncated toward zero, only its low 8 bits.
inline uint32_t velmLowByte(float c) { return static_cast<uint32_t>(QetTruncToInt32(c * 255.0f)) & 0xFFu; }

// The base matrix of the module's branch's coordinate mode: 1 the trunk's coordinate matrix,
// 2 the leaf matrix m, any other the identity.
void velmUseMatrix(const _velkMomBase* module, QetMatrix* out, const QetMatrix* m);
// The node of the object under the base with the offset turned by the node: the node matrix's
// translation plus the offset through its rotation. An object without a node tree leaves the
// node matrix the base itself.
KfVector velmNodePoint(const XolObject3D* object, const QetMatrix& base, int32_t node, const KfVector& offset);
// The point moved by `shift` towards the target, or by (0, shift, 0) when the two are within a
// squared distance of 2^-23. Inline: the ribbons run it for every point every frame.
inline void velmApproach(KfVector* p, const KfVector& target, float shift) {
  const KfVector d = {target.x - p->x, target.y - p->y, target.z - p->z, 0.0f};
  const float len2 = velmDot(d, d);
  if (len2 > kVelmTinySquared) {
    const float f = shift / std::sqrt(len2);
    p->x += d.x * f;
    p->y += d.y * f;
    p->z += d.z * f;
  } else {
    p->y += shift;
  }
}
// v normalised, or (0, 1, 0) at or below a squared length of 2^-23 (velmUnitOrUp, inline).
inline KfVector velmUnitOrUpInline(const KfVector& v) {
  const float len2 = velmDot(v, v);
  if (!(len2 > kVelmTinySquared)) return KfVector{0.0f, 1.0f, 0.0f, 0.0f};
  const float f = 1.0f / std::sqrt(len2);
  return KfVector{v.x * f, v.y * f, v.z * f, 0.0f};
}
// The gate time: the followed object's current frame when the source is not 0 and the branch
// follows one, else the module time since its start.
float velmGateTime(const _velkMomBase* module, int32_t source);

// Where screen pixels land in a copy of the frame buffer: x0 at screen x 0, x0 + span x at the
// window's width, the same for y.
struct VelmFrameBufferMap {
  float x0 = 0.0f, y0 = 0.0f;
  float spanX = 0.0f, spanY = 0.0f;
  float width = 0.0f, height = 0.0f;  // the window
};
// The window size (XolScreen) and the spans x1 - x0, y1 - y0.
VelmFrameBufferMap velmFrameBufferMap(float x0, float x1, float y0, float y1);
// The texture coordinates of the point in the texture's copy of the frame buffer: the
// point's projection through the current camera's view, mapped into the copy's pixels and
// divided by the size of the texture's first surface. False, writing nothing, without a
// camera or a current scene manager.
bool velmFrameBufferUV(XolTexture* texture, const VelmFrameBufferMap& map, const KfVector& p, float* u, float* v);

// The tail's and the belt's draw: a new top of the attribute stack with the mode fields 1 and
// 3 and the blend byte, the texture's surface 0, an identity current matrix and one 3D strip
// of the vertices (none when `draw` is false); then everything put back.
void velmDrawTrailStrip(XolTexture* texture, uint32_t blend, const XolTextureVertex* v, int32_t count, bool draw);

// The modules' allocation of trivial records, zero-filled (the particle modules' allocator).
template <class T>
T* velmTrailArray(int64_t n) {
  return n > 0 ? velmAllocateArray<T>(static_cast<uint64_t>(n)) : nullptr;
}
