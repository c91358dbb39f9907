// The wall query: the road query at the new point, then a walk along the move from the
// previous point, triangle by triangle, that stops at the first edge leading off the mesh,
// into a wall triangle or into a triangle whose direction code blocks.
#include <cmath>
#include <limits>

#include "game/course/RoadCollision.h"
#include "game/course/RoadCollision_local.h"

using namespace roadcollision;

namespace {

// Below this squared length a move has no direction to walk along.
constexpr float kMinMoveSquared = std::numeric_limits<float>::min();

bool blocks(int32_t next) {
  if (next < 0) return true;
  const uint32_t a = attribute(triangle(next));
  return (a & kROAD_WALL) != 0 || (a & kROAD_DIRECTION_MASK) == _wallChkData;
}

}  // namespace

int cTestWall_Init(_cTestWallC& w, const _cResult& r) {
  w.slActive = 0;
  w.slWallHit = 0;
  w.fStartX = r.v3PrevPosition.x;
  w.fStartZ = r.v3PrevPosition.z;
  w.fEndX = r.v3Position.x;
  w.fEndZ = r.v3Position.z;
  w.fMoveX = w.fEndX - w.fStartX;
  w.fMoveZ = w.fEndZ - w.fStartZ;
  w.slPrevious = triangleCount();
  w.slCurrent = -1;
  w.fNormalX = w.fNormalZ = w.fLineConstant = w.fRate = 0.0f;
  _cArea area;
  if (!cGetArea(r.slArea, area)) return 0;
  const int t = cSearchTriangle(area.slStartTriangle, w.fStartX, r.v3PrevPosition.y, w.fStartZ);
  if (t < 0) return 0;
  if (w.fMoveX * w.fMoveX + w.fMoveZ * w.fMoveZ < kMinMoveSquared) return 0;
  w.slCurrent = t;
  w.slActive = 1;
  return 1;
}

int cTestWall_Test(_cTestWallC& w) {
  if (w.slActive == 0) return 1;
  const uint8_t* tri = triangle(w.slCurrent);
  const cVector v[3] = {position(corner(tri, 0)), position(corner(tri, 1)), position(corner(tri, 2))};
  for (int k = 0; k < 3; ++k) {
    const int32_t next = neighbour(tri, k);
    if (next == w.slPrevious) continue;
    const cVector& a = v[kEdgeFrom[k]];
    const cVector& b = v[kEdgeTo[k]];
    const float ex = b.x - a.x;
    const float ez = b.z - a.z;
    const float den = ez * w.fMoveX - ex * w.fMoveZ;
    // A move parallel to the edge never crosses it.
    if (den == 0.0f) continue;
    const float s = ((a.x - w.fStartX) * w.fMoveZ - w.fMoveX * (a.z - w.fStartZ)) / den;
    const float c = (w.fEndZ - a.z) * ex - (w.fEndX - a.x) * ez;
    if (!(s >= 0.0f && s <= 1.0f && c > 0.0f)) continue;
    w.slPrevious = w.slCurrent;
    w.slCurrent = next;
    if (!blocks(next)) return 0;
    const float length = std::sqrt(ex * ex + ez * ez);
    w.fNormalX = ez / length;
    w.fNormalZ = -ex / length;
    w.fLineConstant = -(w.fNormalX * a.x + w.fNormalZ * a.z);
    w.fRate = c / den;
    w.slWallHit = 1;
    return 1;
  }
  return 1;
}

int cProcessWall(_cResult& r, const _cTestWallC& w) {
  const cVector& p = r.v3Position;
  const cVector& q = r.v3PrevPosition;
  r.v3Normal = {w.fNormalX, 0.0f, w.fNormalZ};
  r.fHeight = -(w.fNormalX * p.x + w.fNormalZ * p.z + w.fLineConstant);
  // The wall bit is set, not added: a query point standing in a wall triangle already has it.
  r.ulAttribute = attribute(triangle(r.slTriangle)) | kROAD_WALL;
  r.v3Point = {p.x + w.fRate * (p.x - q.x), p.y + w.fRate * (p.y - q.y), p.z + w.fRate * (p.z - q.z)};
  return 1;
}

int cGetRoadCollision(_cResult& result) {
  if (cResolvePosition(result) == 0) return 0;
  _cTestWallC walker;
  if (cTestWall_Init(walker, result) == 0) {
    // ulAttribute keeps its value: the caller still knows the surface it stood on.
    result.slArea = -1;
    result.slTriangle = -1;
    result.v3Normal = {0.0f, 1.0f, 0.0f};
    result.fHeight = 0.0f;
    return 0;
  }
  for (int32_t step = 0; step < kROAD_MAX_WALK; ++step) {
    if (cTestWall_Test(walker) != 0) break;
  }
  if (walker.slWallHit != 0) return cProcessWall(result, walker);
  return cProcessRoad(result);
}
