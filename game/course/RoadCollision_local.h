// The road collision's private helpers: field reads of the current road's records, shared by
// the road query (RoadCollision.cpp) and the wall walk (RoadCollision_wall.cpp).
#pragma once

#include <cstdint>

#include "game/course/RoadCollision.h"
#include "game/util/LittleEndian.h"

namespace roadcollision {

inline uint32_t u32(const uint8_t* p) { return le::get32(p); }
inline int32_t i32(const uint8_t* p) { return static_cast<int32_t>(le::get32(p)); }
inline float f32(const uint8_t* p) { return le::getFloat(p); }
inline cVector vec(const uint8_t* p) { return {f32(p), f32(p + 4), f32(p + 8)}; }

// The current road; always a record (the empty one before any file).
const _cRoadCollision& road();

inline int32_t triangleCount() { return static_cast<int32_t>(road().count(_cRoadCollision::kTABLE_TRIANGLE)); }
inline const uint8_t* triangle(int32_t t) {
  return road().record(_cRoadCollision::kTABLE_TRIANGLE, static_cast<uint32_t>(t));
}
// Corner k (0 to 2) and the neighbour beyond edge k (0: v2->v0, 1: v0->v1, 2: v1->v2) of a
// triangle record; its attribute word.
inline int32_t corner(const uint8_t* tri, int k) { return i32(tri + 4 * k); }
inline int32_t neighbour(const uint8_t* tri, int k) { return i32(tri + 12 + 4 * k); }
inline uint32_t attribute(const uint8_t* tri) { return static_cast<uint32_t>(tri[26]) | static_cast<uint32_t>(tri[27]) << 8; }
inline const uint8_t* vertex(int32_t v) { return road().record(_cRoadCollision::kTABLE_VERTEX, static_cast<uint32_t>(v)); }
inline cVector position(int32_t v) { return vec(vertex(v)); }
inline cVector normal(int32_t v) { return vec(vertex(v) + 12); }

// The edges in the order every walk tests them: (start corner, end corner) of edge k.
constexpr int kEdgeFrom[3] = {2, 0, 1};
constexpr int kEdgeTo[3] = {0, 1, 2};

// Inside (or on) the edge from a to b in the horizontal plane.
inline bool insideEdge(const cVector& a, const cVector& b, float x, float z) {
  return (b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z) >= 0.0f;
}

// The failure of a query: caches reset, normal up, height 0, the code; 0.
inline int fail(_cResult& r, uint32_t code) {
  r.slArea = -1;
  r.slTriangle = -1;
  r.v3Normal = {0.0f, 1.0f, 0.0f};
  r.fHeight = 0.0f;
  r.ulAttribute = code;
  return 0;
}

}  // namespace roadcollision
