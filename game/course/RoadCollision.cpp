// The road collision: taking a file as the current road, the area search, the triangle walk,
// the road query and the surface evaluation. The wall walk is in RoadCollision_wall.cpp.
#include "game/course/RoadCollision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "game/course/RoadCollision_local.h"
#include "game/course/RoadSurface.h"

using namespace roadcollision;

uint32_t _wallChkData = 0;
const uint8_t* pSurfaceBuffer = nullptr;
const uint8_t* pVertexAttr = nullptr;

namespace {

_cRoadCollision g_road{};
const _cRoadCollision* g_pCurrent = &g_road;
const void* g_pBuffer = nullptr;
// The surface table cInitSurfaceBuffer made, while it is the current one.
std::unique_ptr<uint8_t[]> g_pOwnedSurfaces;

void empty() {
  g_road = _cRoadCollision{};
  g_pCurrent = &g_road;
  g_pBuffer = nullptr;
  pSurfaceBuffer = nullptr;
  pVertexAttr = nullptr;
  g_pOwnedSurfaces.reset();
}

// The words of a failed check go to the caller that asked for them, else into an ERROR line.
int refuse(const char* reason, std::string* why) {
  if (why != nullptr) {
    *why = reason;
  } else {
    std::fprintf(stderr, "ERROR: road collision: %s; the road is empty\n", reason);
  }
  empty();
  return 0;
}

bool inRange(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

// Every index the queries follow lies in its table.
const char* checkIndices(const _cRoadCollision& r) {
  const uint32_t vertices = r.count(_cRoadCollision::kTABLE_VERTEX);
  const uint32_t triangles = r.count(_cRoadCollision::kTABLE_TRIANGLE);
  for (uint32_t t = 0; t < triangles; ++t) {
    const uint8_t* tri = r.record(_cRoadCollision::kTABLE_TRIANGLE, t);
    for (int k = 0; k < 3; ++k) {
      if (!inRange(corner(tri, k), vertices)) return "a triangle names a vertex beyond the vertex table";
      const int32_t n = neighbour(tri, k);
      if (n >= 0 && !inRange(n, triangles)) return "a triangle names a neighbour beyond the triangle table";
    }
  }
  for (uint32_t a = 0; a < r.count(_cRoadCollision::kTABLE_AREA); ++a) {
    const int32_t start = i32(r.record(_cRoadCollision::kTABLE_AREA, a) + 52);
    if (start >= 0 && !inRange(start, triangles)) return "an area starts at a triangle beyond the triangle table";
  }
  return nullptr;
}

// Whether a stored value is the one computed, within what another compiler's rounding of the
// same sums gives (both finite).
bool near(float stored, float computed) {
  if (!std::isfinite(stored) || !std::isfinite(computed)) return false;
  const float scale = 1.0f + std::max(std::fabs(stored), std::fabs(computed));
  return std::fabs(stored - computed) <= 1e-4f * scale;
}

// Every surface record is its triangle's patch: the record of triangle t names t, and its area,
// corners, edge points and centre are the ones the triangle's corners and their normals give
// (cMakeSurfacePatch, with which the course writer made them). Vertices or surfaces changed
// apart from each other would give heights and slopes of no road. The indices are checked.
const char* checkSurfaces(const _cRoadCollision& r) {
  const uint32_t triangles = r.count(_cRoadCollision::kTABLE_TRIANGLE);
  for (uint32_t t = 0; t < triangles; ++t) {
    const cSurfacePatch stored = cReadSurfaceRecord(r.record(_cRoadCollision::kTABLE_SURFACE, t));
    if (stored.slTriangle != static_cast<int32_t>(t)) return "a surface record names another triangle than its own";
    const uint8_t* tri = r.record(_cRoadCollision::kTABLE_TRIANGLE, t);
    cVector p[3], n[3];
    for (int k = 0; k < 3; ++k) {
      const uint8_t* v = r.record(_cRoadCollision::kTABLE_VERTEX, static_cast<uint32_t>(corner(tri, k)));
      p[k] = vec(v);
      n[k] = vec(v + 12);
    }
    const cSurfacePatch computed = cMakeSurfacePatch(static_cast<int32_t>(t), p, n);
    bool same = near(stored.fArea, computed.fArea);
    for (int32_t k = 0; same && k < cSurfacePatch::kPoints; ++k) {
      same = near(stored.aPoint[k].x, computed.aPoint[k].x) && near(stored.aPoint[k].y, computed.aPoint[k].y) &&
             near(stored.aPoint[k].z, computed.aPoint[k].z);
    }
    if (!same) return "a surface record is not the patch of its triangle's vertices";
  }
  return nullptr;
}

}  // namespace

const _cRoadCollision& roadcollision::road() { return *g_pCurrent; }

int cSetCurrentRoad(const void* buffer, size_t size, std::string* why) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (bytes == nullptr || size < _cRoadCollision::kHeaderSize) return refuse("the file is shorter than its header", why);
  if (u32(bytes) != _cRoadCollision::kMagic) return refuse("the file is not a \"2LCR\" file", why);
  if (u32(bytes + 4) > _cRoadCollision::kMaxVersion) return refuse("the file's version is above 2", why);

  _cRoadCollision r{};
  r.ulMagic = u32(bytes);
  r.ulVersion = u32(bytes + 4);
  for (int32_t t = 0; t < _cRoadCollision::kTables; ++t) {
    const uint32_t count = u32(bytes + 8 + 8 * t);
    const uint32_t offset = u32(bytes + 12 + 8 * t);
    if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return refuse("a table's count is too large", why);
    const uint64_t end = uint64_t{offset} + uint64_t{count} * _cRoadCollision::kRecordSize[t];
    if (count != 0 && end > size) return refuse("a table reaches beyond the end of the file", why);
    r.aTable[t].ulCount = count;
    r.aTable[t].pAddress = count != 0 ? bytes + offset : nullptr;
  }
  if (r.count(_cRoadCollision::kTABLE_SURFACE) != r.count(_cRoadCollision::kTABLE_TRIANGLE)) {
    return refuse("the surface table does not hold one record per triangle", why);
  }
  const uint32_t marks = r.count(_cRoadCollision::kTABLE_VERTEX_MARK);
  if (marks != 0 && marks != r.count(_cRoadCollision::kTABLE_VERTEX)) {
    return refuse("the vertex marks do not hold one mark per vertex", why);
  }
  if (const char* check = checkIndices(r)) return refuse(check, why);
  if (const char* check = checkSurfaces(r)) return refuse(check, why);

  g_pOwnedSurfaces.reset();
  g_road = r;
  g_pCurrent = &g_road;
  g_pBuffer = buffer;
  _wallChkData = 0;
  pVertexAttr = g_road.aTable[_cRoadCollision::kTABLE_VERTEX_MARK].pAddress;
  pSurfaceBuffer = g_road.aTable[_cRoadCollision::kTABLE_SURFACE].pAddress;
  return 1;
}

const _cRoadCollision* cGetCurrentRoad() { return g_pCurrent; }

void cClearCurrentRoad() { empty(); }

bool cIsCurrentRoad(const void* buffer) { return buffer != nullptr && buffer == g_pBuffer; }

void cInitResult(_cResult& result) {
  result.slArea = -1;
  result.slTriangle = -1;
  result.v3Normal = {0.0f, 1.0f, 0.0f};
  result.fHeight = 0.0f;
}

bool cGetArea(int n, _cArea& area) {
  if (!inRange(n, road().count(_cRoadCollision::kTABLE_AREA))) return false;
  const uint8_t* p = road().record(_cRoadCollision::kTABLE_AREA, static_cast<uint32_t>(n));
  for (int i = 0; i < 4; ++i) area.afPlane[i] = f32(p + 4 * i);
  for (int i = 0; i < 3; ++i) area.aCorner[i] = vec(p + 16 + 12 * i);
  area.slStartTriangle = i32(p + 52);
  return true;
}

float cTestArea(const _cArea& area, const cVector& point) {
  const float value = area.afPlane[0] * point.x + area.afPlane[1] * point.y + area.afPlane[2] * point.z + area.afPlane[3];
  if (value < 0.0f) return value;
  const cVector* c = area.aCorner;
  const bool inside = insideEdge(c[0], c[1], point.x, point.z) && insideEdge(c[1], c[2], point.x, point.z) &&
                      insideEdge(c[2], c[0], point.x, point.z);
  return inside ? value : -1.0f;
}

int cSearchArea(int cachedArea, const cVector& point) {
  const int32_t count = static_cast<int32_t>(road().count(_cRoadCollision::kTABLE_AREA));
  if (count == 0) return -1;
  _cArea area;
  if (cachedArea < 0 || cachedArea >= count) {
    // The nearest plane below the point; a later area replaces the best only when nearer.
    int best = -1;
    float bestValue = std::numeric_limits<float>::max();
    for (int32_t a = 0; a < count; ++a) {
      cGetArea(a, area);
      const float value = cTestArea(area, point);
      if (value >= 0.0f && value < bestValue) {
        best = a;
        bestValue = value;
      }
    }
    return best;
  }
  // The cached area first, then its neighbours in the table on either side, wrapping, until
  // every area was tried once; the first that holds the point wins.
  cGetArea(cachedArea, area);
  if (cTestArea(area, point) >= 0.0f) return cachedArea;
  int32_t tried = 1;
  for (int32_t k = 1; tried < count; ++k) {
    const int32_t below = ((cachedArea - k) % count + count) % count;
    cGetArea(below, area);
    if (cTestArea(area, point) >= 0.0f) return below;
    if (++tried == count) break;
    const int32_t above = (cachedArea + k) % count;
    cGetArea(above, area);
    if (cTestArea(area, point) >= 0.0f) return above;
    ++tried;
  }
  return -1;
}

int cSearchTriangle(int startTriangle, float x, float y, float z) {
  (void)y;
  const int32_t count = triangleCount();
  int32_t current = startTriangle;
  int32_t previous = -1;
  for (int32_t visited = 0; visited < kROAD_MAX_WALK; ++visited) {
    if (!inRange(current, static_cast<uint32_t>(count))) return -1;
    const uint8_t* tri = triangle(current);
    const cVector v[3] = {position(corner(tri, 0)), position(corner(tri, 1)), position(corner(tri, 2))};
    int32_t next = current;
    for (int k = 0; k < 3; ++k) {
      const int32_t n = neighbour(tri, k);
      if (previous >= 0 && n == previous) continue;
      if (!insideEdge(v[kEdgeFrom[k]], v[kEdgeTo[k]], x, z)) {
        next = n;
        break;
      }
    }
    if (next == current) return current;
    if (next < 0) return -1;
    previous = current;
    current = next;
  }
  return -1;
}

namespace {

// Steps 1 to 3 of the road query: the area, then the walk from the cached triangle when the
// area is the cached one, else from the area's start triangle. A cached triangle beyond the
// current table (a road made current since) counts as none.
int resolve(_cResult& r) {
  const int a = cSearchArea(r.slArea, r.v3Position);
  if (a < 0) return fail(r, kROAD_NO_AREA);
  int32_t start = r.slTriangle;
  if (a != r.slArea || !inRange(r.slTriangle, static_cast<uint32_t>(triangleCount()))) {
    _cArea area;
    cGetArea(a, area);
    r.slArea = a;
    r.slTriangle = area.slStartTriangle;
    start = area.slStartTriangle;
    if (start < 0) return fail(r, kROAD_NO_START_TRIANGLE);
  }
  const int t = cSearchTriangle(start, r.v3Position.x, r.v3Position.y, r.v3Position.z);
  if (t < 0) return fail(r, kROAD_WALK_FAILED);
  r.slTriangle = t;
  return 1;
}

}  // namespace

int cResolvePosition(_cResult& result) { return resolve(result); }

int cGetRoadOnly(_cResult& result) {
  if (resolve(result) == 0) return 0;
  return cProcessRoad(result);
}

int cProcessRoad(_cResult& result) {
  if (pSurfaceBuffer == nullptr || !inRange(result.slTriangle, static_cast<uint32_t>(triangleCount()))) {
    return fail(result, kROAD_WALK_FAILED);
  }
  const uint8_t* tri = triangle(result.slTriangle);
  const int32_t i0 = corner(tri, 0), i1 = corner(tri, 1), i2 = corner(tri, 2);
  const cVector v0 = position(i0), v1 = position(i1), v2 = position(i2);
  const uint8_t* s = pSurfaceBuffer + size_t(result.slTriangle) * cSurfacePatch::kRecordSize;
  const float area = f32(s + 4);
  const float x = result.v3Position.x;
  const float z = result.v3Position.z;
  float w0 = 1.0f, w1 = 0.0f, w2 = 0.0f;
  // A patch without horizontal area has no weights: it is evaluated at its first corner.
  if (area != 0.0f) {
    const float k = 0.5f / area;
    w0 = ((v2.z - v1.z) * (x - v1.x) - (v2.x - v1.x) * (z - v1.z)) * k;
    w1 = ((v0.z - v2.z) * (x - v2.x) - (v0.x - v2.x) * (z - v2.z)) * k;
    w2 = ((v1.z - v0.z) * (x - v0.x) - (v1.x - v0.x) * (z - v0.z)) * k;
  }
  // The y of each control point, in the record's order b300 b030 b003 b210 b120 b021 b012
  // b102 b201 b111.
  float b[cSurfacePatch::kPoints];
  for (int32_t k = 0; k < cSurfacePatch::kPoints; ++k) b[k] = f32(s + 12 + 12 * k);
  const float h = w0 * w0 * w0 * b[cSurfacePatch::k300] + w1 * w1 * w1 * b[cSurfacePatch::k030] +
                  w2 * w2 * w2 * b[cSurfacePatch::k003] + 3.0f * w0 * w0 * w1 * b[cSurfacePatch::k210] +
                  3.0f * w0 * w1 * w1 * b[cSurfacePatch::k120] + 3.0f * w1 * w1 * w2 * b[cSurfacePatch::k021] +
                  3.0f * w1 * w2 * w2 * b[cSurfacePatch::k012] + 3.0f * w2 * w2 * w0 * b[cSurfacePatch::k102] +
                  3.0f * w2 * w0 * w0 * b[cSurfacePatch::k201] + 6.0f * w0 * w1 * w2 * b[cSurfacePatch::k111];
  result.fHeight = result.v3Position.y - h;
  result.ulAttribute = attribute(tri);
  result.v3Point = {x, h, z};
  // The blended normal is not rescaled: slightly shorter than 1 where the corners differ.
  const cVector n0 = normal(i0), n1 = normal(i1), n2 = normal(i2);
  result.v3Normal = {w0 * n0.x + w1 * n1.x + w2 * n2.x, w0 * n0.y + w1 * n1.y + w2 * n2.y,
                     w0 * n0.z + w1 * n1.z + w2 * n2.z};
  return 1;
}

const uint8_t* cGetAttribute(int n) {
  if (!inRange(n, road().count(_cRoadCollision::kTABLE_ATTRIBUTE))) return nullptr;
  return road().record(_cRoadCollision::kTABLE_ATTRIBUTE, static_cast<uint32_t>(n));
}

const uint8_t* cGetSurface(int n) {
  if (pSurfaceBuffer == nullptr || !inRange(n, static_cast<uint32_t>(triangleCount()))) return nullptr;
  return pSurfaceBuffer + size_t(n) * cSurfacePatch::kRecordSize;
}

void cInitSurfaceBuffer() {
  const int32_t count = triangleCount();
  if (count == 0) return;
  auto surfaces = std::make_unique<uint8_t[]>(size_t(count) * cSurfacePatch::kRecordSize);
  for (int32_t t = 0; t < count; ++t) {
    const uint8_t* tri = triangle(t);
    cVector p[3], n[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = position(corner(tri, k));
      n[k] = normal(corner(tri, k));
    }
    cWriteSurfaceRecord(cMakeSurfacePatch(t, p, n), surfaces.get() + size_t(t) * cSurfacePatch::kRecordSize);
  }
  g_pOwnedSurfaces = std::move(surfaces);
  pSurfaceBuffer = g_pOwnedSurfaces.get();
}

void cColliCleanup() {}
void cFreeSurfaceBuffer() {}
void cRecalcNormalVertices() {}
