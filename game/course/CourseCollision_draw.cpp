// The course collision's debug drawing: triangle outlines, vertex normals and side paths near
// a point, as immediate line primitives.
#include <algorithm>
#include <cmath>

#include "engine/math/zirn_color.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/course/RoadCollision_local.h"
#include "game/course/RoadSurface.h"
#include "game/util/PathUtil.h"
#include "game/util/Primitive.h"

namespace {

// Inside a sphere of radius 30 cut to a slab of 5 either way in height, both limits exclusive. A
// place 3 across and 6 up is well within the radius yet fails on height, which keeps a road
// passing above or below out of the drawing. Squares are compared, so no root is needed.
bool near(const _sSerial::_sVector3d& point, float x, float y, float z) {
  const float dx = x - point.x, dy = y - point.y, dz = z - point.z;
  return dx * dx + dy * dy + dz * dz < cCourseCollision::kDrawRadius * cCourseCollision::kDrawRadius &&
         std::fabs(dy) < cCourseCollision::kDrawHeight;
}

// The test is written as "not greater than zero" so that a NaN also gives 0; converting one to a
// byte would be undefined. Values from 1 up give 255, and 0.5 gives 127 because the fraction is
// dropped.
uint8_t channel(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<uint8_t>(c * 255.0f);
}

uint32_t clampByte(int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }

}  // namespace

void cCourseCollision::line(_sSceneManager* manager, const cSurfacePatch& patch, float red, float green, float blue,
                            int i, int j, int k) {
  cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
  cPrimitive::setColor(_sSerial::_sColor8::fromARGB(0x7F, channel(red), channel(green), channel(blue)));
  // The first corner is sent again as a fourth vertex, which closes the outline.
  for (int c : {i, j, k, i}) {
    const cVector& p = patch.aPoint[c];
    cPrimitive::setVertex(p.x, p.y, p.z);
  }
  cPrimitive::end(manager);
}

void cCourseCollision::drawColliPoly(_sSceneManager* manager, const _sSerial::_sVector3d& point) const {
  const _cRoadCollision* road = cGetCurrentRoad();
  const uint32_t triangles = road->count(_cRoadCollision::kTABLE_TRIANGLE);
  for (uint32_t t = 0; t < triangles; ++t) {
    const uint8_t* record = cGetSurface(static_cast<int>(t));
    if (record == nullptr) break;
    const cSurfacePatch patch = cReadSurfaceRecord(record);
    // The triangle is judged by its centre control point alone, so a large one with a corner near
    // the point but its centre farther off is left out.
    const cVector& centre = patch.aPoint[cSurfacePatch::k111];
    if (!near(point, centre.x, centre.y, centre.z)) continue;
    const bool wall = (roadcollision::attribute(roadcollision::triangle(static_cast<int32_t>(t))) & kROAD_WALL) != 0;
    line(manager, patch, 1.0f, wall ? 0.0f : 1.0f, wall ? 0.0f : 1.0f, cSurfacePatch::k300, cSurfacePatch::k030,
         cSurfacePatch::k003);
  }

  const uint32_t vertices = road->count(_cRoadCollision::kTABLE_VERTEX);
  for (uint32_t v = 0; v < vertices; ++v) {
    const cVector p = roadcollision::position(static_cast<int32_t>(v));
    if (!near(point, p.x, p.y, p.z)) continue;
    const cVector n = roadcollision::normal(static_cast<int32_t>(v));
    // The attribute table holds four bytes per vertex and may be absent; no normal counts as
    // marked then.
    const bool marked = pVertexAttr != nullptr && roadcollision::u32(pVertexAttr + 4 * size_t(v)) != 0;
    cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
    cPrimitive::setColor(_sSerial::_sColor8{marked ? 0xFFFF0000u : 0xFFFFFF00u});
    cPrimitive::setVertex(p.x, p.y, p.z);
    cPrimitive::setVertex(p.x + 0.3f * n.x, p.y + 0.3f * n.y, p.z + 0.3f * n.z);
    cPrimitive::end(manager);
  }

  if (!bSidePath) return;
  const int32_t segments = pSidePath[0]->getCount() - 1;
  // The clamp turns n into empty or full channels: n = 0 gives -255 and 0, both clamped to 0; n =
  // 1 gives 0 and 255; from n = 2 on both reach 255.
  for (int32_t n = 0; n < segments; ++n) {
    // Segment 0 black, 1 blue, the rest magenta.
    const uint32_t colour = 0xFF000000u | clampByte((n - 1) * 255) << 16 | clampByte(n * 255);
    for (const cPathUtil* path : pSidePath) {
      const _sSerial::_sVector3d a = path->getPoint(n);
      if (!near(point, a.x, a.y, a.z)) continue;
      const _sSerial::_sVector3d b = path->getPoint(n + 1);
      cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
      cPrimitive::setColor(_sSerial::_sColor8{colour});
      cPrimitive::setVertex(a.x, a.y, a.z);
      cPrimitive::setVertex(b.x, b.y, b.z);
      cPrimitive::end(manager);
    }
  }
}
