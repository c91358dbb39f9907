// The cubic patch of one road triangle (a point-normal triangle): its ten control points made
// from the corners and their normals, and the 128-byte surface record that holds them in the
// road collision file. The road collision's cInitSurfaceBuffer and the course writer of the
// tools make their surface tables with these same functions, so a file written by the tools
// holds exactly the patches the module would compute.
//
// Record (little-endian): i32 triangle index, f32 signed horizontal area
// 0.5 ((V1.z - V0.z)(V2.x - V1.x) - (V1.x - V0.x)(V2.z - V1.z)), then b300 b030 b003 (the
// corners V0 V1 V2), b210 b120 (edge V0V1 near V0, near V1), b021 b012 (edge V1V2), b102 b201
// (edge V2V0 near V2, near V0) and the centre b111, each three f32.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/course/CrsColliResult.h"
#include "game/util/LittleEndian.h"

struct cSurfacePatch {
  static constexpr uint32_t kRecordSize = 128;
  enum POINT : int32_t { k300, k030, k003, k210, k120, k021, k012, k102, k201, k111, kPoints };

  int32_t slTriangle;
  float fArea;
  cVector aPoint[kPoints];
};

namespace roadsurface {

inline cVector sub(const cVector& a, const cVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline cVector add(const cVector& a, const cVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline cVector scale(const cVector& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(const cVector& a, const cVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The edge point near corner pi toward pj: pi + ((pj - pi) - (u . ni) ni) / 3 with u the unit
// vector from pi toward pj (zero when the corners coincide). The correction uses the unit
// vector, not the edge itself: it bends the edge only by the angle between edge and normal.
inline cVector edgePoint(const cVector& pi, const cVector& ni, const cVector& pj) {
  const cVector e = sub(pj, pi);
  const float length = std::sqrt(dot(e, e));
  const cVector u = length > 0.0f ? scale(e, 1.0f / length) : cVector{0.0f, 0.0f, 0.0f};
  return add(pi, scale(sub(e, scale(ni, dot(u, ni))), 1.0f / 3.0f));
}

inline float horizontalArea(const cVector& v0, const cVector& v1, const cVector& v2) {
  return 0.5f * ((v1.z - v0.z) * (v2.x - v1.x) - (v1.x - v0.x) * (v2.z - v1.z));
}

using le::getFloat;
using le::putFloat;

}  // namespace roadsurface

// The patch of triangle index from its corner positions p and normals n.
inline cSurfacePatch cMakeSurfacePatch(int32_t index, const cVector p[3], const cVector n[3]) {
  using namespace roadsurface;
  cSurfacePatch s{};
  s.slTriangle = index;
  s.fArea = horizontalArea(p[0], p[1], p[2]);
  s.aPoint[cSurfacePatch::k300] = p[0];
  s.aPoint[cSurfacePatch::k030] = p[1];
  s.aPoint[cSurfacePatch::k003] = p[2];
  s.aPoint[cSurfacePatch::k210] = edgePoint(p[0], n[0], p[1]);
  s.aPoint[cSurfacePatch::k120] = edgePoint(p[1], n[1], p[0]);
  s.aPoint[cSurfacePatch::k021] = edgePoint(p[1], n[1], p[2]);
  s.aPoint[cSurfacePatch::k012] = edgePoint(p[2], n[2], p[1]);
  s.aPoint[cSurfacePatch::k102] = edgePoint(p[2], n[2], p[0]);
  s.aPoint[cSurfacePatch::k201] = edgePoint(p[0], n[0], p[2]);
  cVector edges{0.0f, 0.0f, 0.0f};
  for (int32_t k = cSurfacePatch::k210; k <= cSurfacePatch::k201; ++k) edges = add(edges, s.aPoint[k]);
  const cVector corners = add(add(p[0], p[1]), p[2]);
  s.aPoint[cSurfacePatch::k111] = sub(scale(edges, 0.25f), scale(corners, 1.0f / 6.0f));
  return s;
}

// The 128 bytes of the record.
inline void cWriteSurfaceRecord(const cSurfacePatch& s, uint8_t* out) {
  using namespace roadsurface;
  le::put32(out, static_cast<uint32_t>(s.slTriangle));
  putFloat(out + 4, s.fArea);
  for (int32_t k = 0; k < cSurfacePatch::kPoints; ++k) {
    putFloat(out + 8 + 12 * k, s.aPoint[k].x);
    putFloat(out + 12 + 12 * k, s.aPoint[k].y);
    putFloat(out + 16 + 12 * k, s.aPoint[k].z);
  }
}

// The record's fields back (the record is 128 bytes the caller has checked).
inline cSurfacePatch cReadSurfaceRecord(const uint8_t* in) {
  using namespace roadsurface;
  cSurfacePatch s{};
  s.slTriangle = static_cast<int32_t>(le::get32(in));
  s.fArea = getFloat(in + 4);
  for (int32_t k = 0; k < cSurfacePatch::kPoints; ++k) {
    s.aPoint[k] = {getFloat(in + 8 + 12 * k), getFloat(in + 12 + 12 * k), getFloat(in + 16 + 12 * k)};
  }
  return s;
}
