/*
 * Builds closed roads from rows of points 2 m apart and writes roads, lights and reference paths
 * as little-endian bytes. The rows come from two sources: makeCircuit joins two straights and two
 * half circles, makeCourse samples a scaled closed curve. Both pass them to roadOf, which derives
 * the mesh, areas, paths, lights and the laps in both directions, and then add the corners
 * themselves. A row's index is also its path point's index, so corners and lights count in rows.
 * Neighbours are linked only once all triangles are in the mesh.
 */
#include "tools/coursewriter/RoadWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "game/camera/CourseCodeNames.h"
#include "game/course/RoadSurface.h"

namespace coursewriter {

namespace {

constexpr float kPi = 3.14159265358979f;

// Overwrites four bytes in place, so at + 4 must not pass the end of out.
void setU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Looks at x and z only; height plays no part. A point on the edge's line counts as inside. With a
// at (0, 0), b at (0, 1) and the point at (1, 0), each as (x, z), the value is 1 * 1 - 0 * 0 = 1,
// so it is inside.
bool insideEdge(const RoadVertex& a, const RoadVertex& b, float x, float z) {
  return (b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z) >= 0.0f;
}

}  // namespace

// Takes the corners in either order: when c lies outside the edge from a to b, b and c change
// places, so every triangle added here has the same winding seen from above. linkNeighbours
// depends on that. The indices are not checked, so the vertices must be in the mesh first. Returns
// the new triangle's index.
int32_t addTriangle(RoadMesh& mesh, int32_t a, int32_t b, int32_t c, uint16_t attribute) {
  const RoadVertex& va = mesh.vertices[static_cast<size_t>(a)];
  const RoadVertex& vb = mesh.vertices[static_cast<size_t>(b)];
  const RoadVertex& vc = mesh.vertices[static_cast<size_t>(c)];
  RoadTriangle t;
  if (insideEdge(va, vb, vc.x, vc.z)) {
    t.v[0] = a, t.v[1] = b, t.v[2] = c;
  } else {
    t.v[0] = a, t.v[1] = c, t.v[2] = b;
  }
  t.attribute = attribute;
  mesh.triangles.push_back(t);
  return static_cast<int32_t>(mesh.triangles.size() - 1);
}

// Finds the triangles that share an edge. Two triangles of the same winding run along their common
// edge in opposite directions, so each edge from a to b looks for one already seen from b to a. An
// edge without a partner, such as the road's outer border, leaves its neighbour entry untouched.
void linkNeighbours(RoadMesh& mesh) {
  // Edge 0 runs from corner 2 to corner 0, edge 1 from 0 to 1 and edge 2 from 1 to 2; neighbour[k]
  // belongs to edge k.
  static constexpr int kFrom[3] = {2, 0, 1};
  static constexpr int kTo[3] = {0, 1, 2};
  std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int>> edges;
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    RoadTriangle& tri = mesh.triangles[t];
    for (int k = 0; k < 3; ++k) {
      const int32_t a = tri.v[kFrom[k]], b = tri.v[kTo[k]];
      const auto other = edges.find({b, a});
      if (other != edges.end()) {
        tri.neighbour[k] = other->second.first;
        mesh.triangles[static_cast<size_t>(other->second.first)].neighbour[other->second.second] =
            static_cast<int32_t>(t);
        // A matched edge is taken out, so a third triangle on it cannot replace a link already
        // made.
        edges.erase(other);
      } else {
        edges[{a, b}] = {static_cast<int32_t>(t), k};
      }
    }
  }
}

// The plane is y = floor, stored as (0, 1, 0, -floor): the dot product with a point's position
// plus the last term is 0 on it.
RoadArea flatArea(float floor, float x0, float z0, float x1, float z1, float x2, float z2, int32_t start) {
  RoadArea area;
  area.plane[0] = 0.0f, area.plane[1] = 1.0f, area.plane[2] = 0.0f, area.plane[3] = -floor;
  const float c[3][2] = {{x0, z0}, {x1, z1}, {x2, z2}};
  // The module's edge rule holds for the corners in this order or the other.
  const bool wound = (z1 - z0) * (x2 - x0) - (x1 - x0) * (z2 - z0) >= 0.0f;
  // The first corner stays; the other two swap when needed, which gives the area the winding
  // addTriangle gives its triangles.
  const int order[3] = {0, wound ? 1 : 2, wound ? 2 : 1};
  for (int i = 0; i < 3; ++i) {
    area.corner[i][0] = c[order[i]][0];
    area.corner[i][1] = floor;
    area.corner[i][2] = c[order[i]][1];
  }
  area.start = start;
  return area;
}

// Lays the seven sections one after another behind a 64-byte header: magic, version and seven
// pairs of count and offset, 8 + 7 * 8 bytes. Offsets count from the start of the file. Values
// given in header replace the computed ones in the header alone; the sections are written in full
// from mesh either way.
Bytes roadFile(const RoadMesh& mesh, const RoadHeader& header) {
  const uint32_t counts[7] = {mesh.attributeRecords,
                              static_cast<uint32_t>(mesh.vertices.size()),
                              static_cast<uint32_t>(mesh.triangles.size()),
                              0,
                              static_cast<uint32_t>(mesh.areas.size()),
                              static_cast<uint32_t>(mesh.triangles.size()),
                              static_cast<uint32_t>(mesh.vertexMarks.size())};
  // Zeros hold the header's place, since each offset is known only when the sections before it
  // have been written.
  Bytes out(64, 0);
  uint32_t offsets[7];
  // Attribute records.
  offsets[0] = static_cast<uint32_t>(out.size());
  // Nine words a record, each a different value while there are no gaps to fill: record 1 holds 16
  // to 24. At 36 bytes each, two records put the vertices at 64 + 72 = 136.
  for (uint32_t i = 0; i < mesh.attributeRecords; ++i) {
    for (uint32_t w = 0; w < 9; ++w) putU32(out, i * 16 + w);
  }
  offsets[1] = static_cast<uint32_t>(out.size());
  for (const RoadVertex& v : mesh.vertices) {
    for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz}) putF32(out, f);
    putU32(out, 0);
    putU32(out, 0);
  }
  offsets[2] = static_cast<uint32_t>(out.size());
  for (const RoadTriangle& t : mesh.triangles) {
    for (int32_t v : t.v) putU32(out, static_cast<uint32_t>(v));
    for (int32_t n : t.neighbour) putU32(out, static_cast<uint32_t>(n));
    // The attribute sits in the upper half of its word: code 3 is written as 0x00030000.
    putU32(out, static_cast<uint32_t>(t.attribute) << 16);
    putU32(out, 0);
  }
  // Section 3 is empty, with count 0, so it shares its offset with the areas.
  offsets[3] = static_cast<uint32_t>(out.size());
  offsets[4] = static_cast<uint32_t>(out.size());
  for (const RoadArea& a : mesh.areas) {
    for (float f : a.plane) putF32(out, f);
    for (const auto& c : a.corner) {
      for (float f : c) putF32(out, f);
    }
    putU32(out, static_cast<uint32_t>(a.start));
  }
  offsets[5] = static_cast<uint32_t>(out.size());
  // One surface record per triangle, in triangle order, which is why the triangle count appears
  // twice in counts.
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    cVector p[3], n[3];
    for (int k = 0; k < 3; ++k) {
      // A damaged triangle (a test's) names a vertex that is not there: its patch uses zeros.
      const int32_t index = mesh.triangles[t].v[k];
      const bool there = index >= 0 && static_cast<size_t>(index) < mesh.vertices.size();
      const RoadVertex v = there ? mesh.vertices[static_cast<size_t>(index)] : RoadVertex{};
      p[k] = {v.x, v.y, v.z};
      n[k] = {v.nx, v.ny, v.nz};
    }
    uint8_t record[cSurfacePatch::kRecordSize];
    cWriteSurfaceRecord(cMakeSurfacePatch(static_cast<int32_t>(t), p, n), record);
    out.insert(out.end(), record, record + sizeof record);
  }
  offsets[6] = static_cast<uint32_t>(out.size());
  for (uint32_t m : mesh.vertexMarks) putU32(out, m);

  // The sections are complete here, so the header can be filled in. Pair t lies at byte 8 + 8 * t:
  // section 2 has its count at 24 and its offset at 28.
  setU32(out, 0, header.magic.value_or(0x52434C32u));
  setU32(out, 4, header.version.value_or(mesh.version));
  for (int t = 0; t < 7; ++t) {
    setU32(out, 8 + 8 * static_cast<size_t>(t), header.count[t].value_or(counts[t]));
    setU32(out, 12 + 8 * static_cast<size_t>(t), header.offset[t].value_or(offsets[t]));
  }
  return out;
}

Bytes lightsFile(const std::vector<Light>& lights, const char magic[4], uint32_t version) {
  return lightsFile(lights, magic, version, static_cast<uint32_t>(lights.size()));
}

// The count is written as given and may differ from the number of records that follow. Exactly
// four bytes of magic are read, so it needs no terminating zero.
Bytes lightsFile(const std::vector<Light>& lights, const char magic[4], uint32_t version, uint32_t count) {
  Bytes out(magic, magic + 4);
  putU32(out, version);
  putU32(out, count);
  for (const Light& l : lights) {
    putU32(out, l.pathPoint);
    for (float f : l.direction) putF32(out, f);
    putF32(out, l.directionRange);
    putF32(out, l.intensityRange);
    for (float f : l.offset) putF32(out, f);
    putF32(out, l.blend);
  }
  return out;
}

// Seven words a record, 28 bytes, with neither header nor count. The last word is copied as raw
// bits, because rivalRun keeps a float in it.
Bytes referencePath(const std::vector<RefRecord>& records) {
  Bytes out;
  for (const RefRecord& r : records) {
    for (float f : {r.x, r.y, r.z, r.heading, r.steer, r.spare}) putF32(out, f);
    putU32(out, r.word);
  }
  return out;
}

namespace {

// The centre line at arc length s of the loop: the point, the unit direction of travel, the
// height's slope along it and whether it lies on a curve.
struct Station {
  float x, y, z;
  float dx, dz;
  float slope;
  bool curve;
  float bend = 0.0f;  // signed curvature, positive the circuit's way
};

// Distance 0 is the middle of the straight at z = -radius, heading along +x. From there the loop
// takes half a straight, an arc, the full straight at z = +radius, the other arc and the remaining
// half. Only the full straight has any height.
Station station(float s, float radius, float straight) {
  const float arc = kPi * radius;
  const float total = 2.0f * straight + 2.0f * arc;
  // Wraps any s into one lap, negative ones too: on a 600 m loop -2 becomes 598. One fmod would
  // keep the minus sign.
  s = std::fmod(std::fmod(s, total) + total, total);
  Station st{};
  const float half = straight / 2.0f;
  if (s < half) {
    st = {s, 0, -radius, 1, 0, 0, false};
  } else if (s < half + arc) {
    const float phi = -kPi / 2.0f + (s - half) / radius;
    st = {half + radius * std::cos(phi), 0, radius * std::sin(phi), -std::sin(phi), std::cos(phi), 0, true};
  } else if (s < half + arc + straight) {
    const float u = (s - half - arc) / straight;
    st = {half - u * straight, 0, radius, -1, 0, 0, false};
    // One cosine swell: 0 at both ends of the straight and kCircuitSlopeHeight in its middle. The
    // slope below is its derivative by distance and is 0 at both ends too, so the road meets the
    // arcs without a kink.
    st.y = kCircuitSlopeHeight * 0.5f * (1.0f - std::cos(2.0f * kPi * u));
    st.slope = kCircuitSlopeHeight * 0.5f * 2.0f * kPi * std::sin(2.0f * kPi * u) / straight;
  } else if (s < half + 2.0f * arc + straight) {
    const float phi = kPi / 2.0f + (s - half - arc - straight) / radius;
    st = {-half + radius * std::cos(phi), 0, radius * std::sin(phi), -std::sin(phi), std::cos(phi), 0, true};
  } else {
    st = {-half + (s - half - 2.0f * arc - straight), 0, -radius, 1, 0, 0, false};
  }
  return st;
}


// Every file of a closed road but its corners, from its rows 2 m apart.
Circuit roadOf(const std::vector<Station>& rows, int32_t rowsPerArea) {
  Circuit c;
  const int32_t n = static_cast<int32_t>(rows.size());
  const int32_t columns = static_cast<int32_t>(kCircuitColumns.size());
  RoadMesh& mesh = c.mesh;

  for (int32_t k = 0; k < n; ++k) {
    const Station& st = rows[static_cast<size_t>(k)];
    // Left of the direction of travel, with y up.
    const float lx = st.dz, lz = -st.dx;
    // The normal (-slope * dx, 1, -slope * dz) is at right angles to the direction of travel (dx,
    // slope, dz); dividing by len gives it length 1.
    const float len = std::sqrt(1.0f + st.slope * st.slope);
    for (int32_t col = 0; col < columns; ++col) {
      const float o = kCircuitColumns[static_cast<size_t>(col)];
      mesh.vertices.push_back({st.x + o * lx, st.y, st.z + o * lz, -st.slope * st.dx / len, 1.0f / len,
                               -st.slope * st.dz / len});
      mesh.vertexMarks.push_back(col == 0 || col == columns - 1 ? 1u : 0u);
    }
  }
  // Strips left to right: wall, gutter on curves, road, road, shoulder, wall.
  for (int32_t k = 0; k < n; ++k) {
    // The last row joins row 0 again, so the loop closes without a second set of vertices at the
    // seam.
    const int32_t next = (k + 1) % n;
    const bool curve = rows[static_cast<size_t>(k)].curve;
    for (int32_t col = 0; col + 1 < columns; ++col) {
      // The order of the tests matters: walls and the strips beside them come first, so the joint
      // and the puddle only touch the road strips. If both fell on one row, the joint would win.
      uint16_t code = kCircuitRoad;
      if (col == 0 || col == columns - 2) {
        code = kCircuitWall;
      } else if (col == 1) {
        code = curve ? kCircuitGutter : kCircuitShoulder;
      } else if (col == columns - 3) {
        code = kCircuitShoulder;
      } else if (k == kCircuitJointRow) {
        code = kCircuitJoint;
      } else if (k == kCircuitPuddleRow && col == columns - 4) {
        code = kCircuitPuddle;
      }
      const int32_t a = k * columns + col, b = k * columns + col + 1;
      const int32_t d = next * columns + col, e = next * columns + col + 1;
      // Both triangles contain the diagonal from a to e, which links them to each other. Each
      // strip adds exactly two, so strip col of row k starts at triangle (k * (columns - 1) + col)
      // * 2.
      addTriangle(mesh, a, b, e, code);
      addTriangle(mesh, a, e, d, code);
    }
  }
  linkNeighbours(mesh);
  // Areas: each run of rows gets two triangles around the quad of its outer corners, widened
  // so that the curves' outer arcs stay inside; the start triangle lies in the run's middle.
  const int32_t per = std::max(1, rowsPerArea);
  for (int32_t k = 0; k < n; k += per) {
    const int32_t last = std::min(k + per, n);
    const Station& s0 = rows[static_cast<size_t>(k)];
    // The final run ends on row 0. With 10 rows and 4 a run, the runs are 0 to 4, 4 to 8 and 8 to
    // 10, where row 10 is row 0.
    const Station& s1 = rows[static_cast<size_t>(last % n)];
    float floor = 1e30f;
    for (int32_t r = k; r <= last; ++r) floor = std::min(floor, rows[static_cast<size_t>(r % n)].y);
    // The area's plane lies 3 m below the lowest row of its run, both end rows included.
    floor -= 3.0f;
    const float w = 7.5f, along = 1.0f;
    auto corner = [&](const Station& s, float side, float back) {
      return std::pair<float, float>{s.x + side * w * s.dz - back * s.dx, s.z - side * w * s.dx - back * s.dz};
    };
    const auto p0 = corner(s0, 1.0f, along), p1 = corner(s0, -1.0f, along);
    const auto p2 = corner(s1, -1.0f, -along), p3 = corner(s1, 1.0f, -along);
    const int32_t mid = ((k + last) / 2) % n;
    // Turns the middle row and the strip columns / 2 into a triangle index. With seven columns,
    // row 10 gives (10 * 6 + 3) * 2 = 126. It holds only while the strips are added in the order
    // used above.
    const int32_t start = (mid * (columns - 1) + columns / 2) * 2;
    mesh.areas.push_back(flatArea(floor, p0.first, p0.second, p1.first, p1.second, p2.first, p2.second, start));
    mesh.areas.push_back(flatArea(floor, p0.first, p0.second, p2.first, p2.second, p3.first, p3.second, start));
  }
  mesh.attributeRecords = 2;

  for (int32_t k = 0; k < n; ++k) {
    const Station& st = rows[static_cast<size_t>(k)];
    const float lx = st.dz, lz = -st.dx;
    const float u = st.curve ? 1.0f : 0.0f;
    c.center.push_back({st.x, st.y, st.z, 0.0f});
    // The recorded line weaves once round the lap: on the centre at row 0, 1.5 m to the left after
    // a quarter and 1.5 m to the right after three quarters.
    const float line = 1.5f * std::sin(2.0f * kPi * static_cast<float>(k) / static_cast<float>(n));
    c.record.push_back({st.x + line * lx, st.y, st.z + line * lz, 0.0f});
    c.sideL.push_back({st.x + 5.0f * lx, st.y, st.z + 5.0f * lz, u});
    c.sideR.push_back({st.x - 5.0f * lx, st.y, st.z - 5.0f * lz, u});
  }
  // A light every 32 m, starting at point 8; 40 points give lights at 8 and 24.
  for (int32_t k = 8; k < n; k += 16) {
    c.lights.push_back({static_cast<uint32_t>(k), {0.0f, -1.0f, 0.0f}, 12.0f, 10.0f, {0.0f, 7.0f, 5.5f}, 0.5f});
  }

  auto refRecord = [&](const PathPoint& from, const PathPoint& to, bool curve) {
    // Heading 0 looks along -z, and travel along +x gives -pi / 2. The two points must differ for
    // the heading to mean anything.
    const float heading = std::atan2(-(to.x - from.x), -(to.z - from.z));
    return RefRecord{from.x, from.y, from.z, heading, curve ? 0.3f : 0.0f, 0.0f, 0x3F800000u};
  };
  std::vector<RefRecord> lap;
  // Runs to n inclusive, so the lap closes with a copy of its first record. rivalRun needs that
  // copy as the end of its last segment.
  for (int32_t k = 0; k <= n; ++k) {
    lap.push_back(refRecord(c.record[static_cast<size_t>(k % n)], c.record[static_cast<size_t>((k + 1) % n)],
                            rows[static_cast<size_t>(k % n)].curve));
  }
  std::vector<RefRecord> back;
  // Starts at row 0 as well, then goes n - 1, n - 2 and so on back to row 0. Each record looks
  // towards the row before it, and the steering changes sign because the bends are now taken the
  // other way.
  for (int32_t k = n; k >= 0; --k) {
    RefRecord r = refRecord(c.record[static_cast<size_t>(k % n)], c.record[static_cast<size_t>((k + n - 1) % n)],
                            rows[static_cast<size_t>(k % n)].curve);
    r.steer = -r.steer;
    back.push_back(r);
  }
  // Each direction becomes kCircuitPadding copies of the first record, the n + 1 records of the
  // lap and one more copy of the last. rivalRun finds the lap by these positions, so the two must
  // change together.
  for (auto [from, out] : {std::pair{&lap, &c.forward}, std::pair{&back, &c.backward}}) {
    out->assign(kCircuitPadding, from->front());
    out->insert(out->end(), from->begin(), from->end());
    out->push_back(from->back());
  }
  return c;
}

}  // namespace

// The lap is fixed at 2 m a point and the straights take what the two half circles leave. The
// radius must therefore stay below points / pi, or no straight remains.
Circuit makeCircuit(const CircuitSpec& spec) {
  const int32_t n = spec.points;
  const float length = 2.0f * static_cast<float>(n);
  const float straight = (length - 2.0f * kPi * spec.radius) / 2.0f;
  std::vector<Station> rows;
  for (int32_t k = 0; k < n; ++k) rows.push_back(station(2.0f * static_cast<float>(k), spec.radius, straight));
  Circuit c = roadOf(rows, spec.rowsPerArea);
  // The two half circles, left-hand turns.
  const int32_t half = static_cast<int32_t>(straight / 4.0f);
  const int32_t arc = static_cast<int32_t>(kPi * spec.radius / 2.0f);
  c.corners.push_back({0, static_cast<int16_t>(half), static_cast<int16_t>(half + arc), static_cast<int16_t>(half + arc / 2)});
  const int32_t second = half + arc + static_cast<int32_t>(straight / 2.0f);
  c.corners.push_back(
      {0, static_cast<int16_t>(second), static_cast<int16_t>(second + arc), static_cast<int16_t>(second + arc / 2)});
  return c;
}

namespace {

constexpr double kPiD = 3.14159265358979323846;

// The layout's curve at parameter t (from -pi/2, the bottom, once round), before scaling.
std::pair<float, float> layoutPoint(const CourseLayout& layout, double t) {
  const double c = std::cos(t), s = std::sin(t);
  const double e = 2.0 / static_cast<double>(layout.exponent);
  // The power is taken of the absolute value and the sign put back, since pow of a negative base
  // with a fractional exponent is not a number.
  double x = std::copysign(std::pow(std::fabs(c), e), c) * layout.aspect;
  double z = std::copysign(std::pow(std::fabs(s), e), s);
  double r = 1.0;
  for (const Wave& w : layout.radial) r += w.amplitude * std::cos(w.k * t + w.phase);
  return {static_cast<float>(x * r), static_cast<float>(z * r)};
}

float layoutHeight(const CourseLayout& layout, double t) {
  double y = 0.0;
  // Measured from the start, so that the start lies at height 0 as the circuit's does.
  for (const Wave& w : layout.height) {
    // Halving makes the amplitude the full difference between lowest and highest. A wave with k 1,
    // amplitude 40 and phase pi / 2 is 0 at the start and 20 * (1 + 1) = 40 on the far side.
    y += w.amplitude * 0.5 * (std::cos(w.k * -kPiD / 2.0 + w.phase) - std::cos(w.k * t + w.phase));
  }
  return static_cast<float>(y);
}

}  // namespace

// Places rows at equal distances along the layout's curve, measures direction, slope and bend from
// nearby points, and reads the corners off the bends. At least 8 points are used, whatever the
// layout asks for.
Circuit makeCourse(const CourseLayout& layout) {
  const int32_t n = std::max(layout.points, 8);
  // The curve densely sampled, and its length along the way.
  constexpr int32_t kDense = 16384;
  const double start = -kPiD / 2.0;
  std::vector<double> along(kDense + 1, 0.0);
  std::vector<std::pair<float, float>> dense(kDense + 1);
  dense[0] = layoutPoint(layout, start);
  for (int32_t i = 1; i <= kDense; ++i) {
    dense[static_cast<size_t>(i)] = layoutPoint(layout, start + 2.0 * kPiD * i / kDense);
    const std::pair<float, float>& a = dense[static_cast<size_t>(i - 1)];
    const std::pair<float, float>& b = dense[static_cast<size_t>(i)];
    along[static_cast<size_t>(i)] = along[static_cast<size_t>(i - 1)] + std::hypot(b.first - a.first, b.second - a.second);
  }
  // Scales the curve so that its length, measured along the dense chords in x and z, is 2 m a
  // point. Heights are metres already and are not scaled.
  const double scale = 2.0 * n / along.back();
  // The point at a length along the curve, between the dense points (a superellipse's
  // parameter runs unevenly along it, the chords do not); its height by the parameter there.
  auto place = [&](double s) {
    // Goes back to the unscaled lengths held in along, then wraps, so that asking for points just
    // before the start or past the end works.
    s /= scale;
    s = std::fmod(std::fmod(s, along.back()) + along.back(), along.back());
    const auto at = std::upper_bound(along.begin(), along.end(), s);
    // The chord from i - 1 to i contains s. The lower limit of 1 keeps i - 1 a valid index.
    const size_t i = std::clamp<size_t>(static_cast<size_t>(at - along.begin()), 1, kDense);
    const double a = along[i - 1], b = along[i];
    const double f = b > a ? (s - a) / (b - a) : 0.0;
    const std::pair<float, float>& p = dense[i - 1];
    const std::pair<float, float>& q = dense[i];
    const double t = start + 2.0 * kPiD * (static_cast<double>(i - 1) + f) / kDense;
    return std::array<double, 3>{(p.first + f * (q.first - p.first)) * scale, layoutHeight(layout, t),
                                 (p.second + f * (q.second - p.second)) * scale};
  };
  std::vector<Station> rows;
  constexpr double kStep = 0.5;  // metres either side for the direction and the bend
  for (int32_t k = 0; k < n; ++k) {
    const double s = 2.0 * k;
    const auto p = place(s), a = place(s - kStep), b = place(s + kStep);
    const auto a2 = place(s - 2.0 * kStep), b2 = place(s + 2.0 * kStep);
    const double dx = b[0] - a[0], dz = b[2] - a[2];
    const double len = std::hypot(dx, dz);
    Station st{};
    st.x = static_cast<float>(p[0]);
    st.y = static_cast<float>(p[1]);
    st.z = static_cast<float>(p[2]);
    st.dx = static_cast<float>(dx / len);
    st.dz = static_cast<float>(dz / len);
    // The two points are 1 m apart along the curve as seen from above, so this is height per
    // metre, as station gives it.
    st.slope = static_cast<float>((b[1] - a[1]) / (2.0 * kStep));
    // The heading's change over 4 steps, from the chords before and after the point.
    const double h0 = std::atan2(p[2] - a2[2], p[0] - a2[0]);
    const double h1 = std::atan2(b2[2] - p[2], b2[0] - p[0]);
    double turn = h1 - h0;
    // Brings the change of heading back to within half a turn: from 3.1 to -3.1 is -6.2, which
    // becomes 0.083 and not nearly a full turn.
    if (turn > kPiD) turn -= 2.0 * kPiD;
    if (turn < -kPiD) turn += 2.0 * kPiD;
    // The middles of the two chords lie 1 m apart, so the turn is in radians per metre: about 0.02
    // on a curve of 50 m radius.
    st.bend = static_cast<float>(turn / (2.0 * kStep));
    st.curve = std::fabs(st.bend) > 1.0f / kCourseCurveRadius;
    rows.push_back(st);
  }
  Circuit c = roadOf(rows, layout.rowsPerArea);
  // The corners: each run of curve rows of one sense, its apex where it bends most.
  for (int32_t k = 0; k < n;) {
    const Station& st = rows[static_cast<size_t>(k)];
    if (!st.curve) {
      ++k;
      continue;
    }
    const bool ours = st.bend > 0.0f;
    int32_t end = k, apex = k;
    // A change of sense ends the run, so an S-bend gives two corners even without a straight row
    // between. The search stops at row n - 1; a bend across the seam gives one corner on each side
    // of it.
    while (end + 1 < n && rows[static_cast<size_t>(end + 1)].curve && (rows[static_cast<size_t>(end + 1)].bend > 0.0f) == ours) {
      ++end;
      // Strictly greater, so the first of equally sharp rows stays the apex.
      if (std::fabs(rows[static_cast<size_t>(end)].bend) > std::fabs(rows[static_cast<size_t>(apex)].bend)) apex = end;
    }
    c.corners.push_back({static_cast<uint16_t>(ours ? 0 : 1), static_cast<int16_t>(k), static_cast<int16_t>(end),
                         static_cast<int16_t>(apex)});
    k = end + 1;
  }
  return c;
}

// Looks the course up by its exact name and returns nothing for a name not in the table. Every
// wave's k below is a whole number, so each wave meets itself after one round and the loop closes
// in plan and in height.
std::optional<CourseLayout> courseLayout(const std::string& course) {
  using course_names::kCodeName;
  // Each course a shape and a length of its own (the lap or route is points x 2 m).
  struct Entry {
    const char* course;
    CourseLayout layout;
  };
  static const Entry kLayouts[] = {
      // A mountain pass: a long narrow loop whose sides wind in four tight bends each, climbing
      // 40 m to the far end and down again.
      {kCodeName[0], {700, 2.2f, 2.0f, {{8, 0.05f, 0.0f}}, {{1, 40.0f, kPi / 2.0f}}}},
      // The moor road: a wide, gently rolling loop of three long sweeps.
      {kCodeName[1], {900, 1.3f, 2.0f, {{3, 0.18f, 0.4f}}, {{5, 4.0f, 0.0f}}}},
      // The ridge: a trefoil over a crest, up 24 m and down twice.
      {kCodeName[2], {800, 1.0f, 2.0f, {{3, 0.28f, 0.0f}, {6, 0.04f, 1.0f}}, {{2, 24.0f, kPi / 2.0f}}}},
      // The lake road: round the water, flat, with five shallow coves.
      {kCodeName[3], {600, 1.1f, 2.0f, {{5, 0.07f, 0.0f}}, {{1, 1.5f, 0.0f}}}},
      // The city loop: a block with square corners and a hill of 12 m on one side.
      {kCodeName[4], {500, 1.4f, 6.0f, {}, {{1, 12.0f, 0.0f}}}},
      // The gorge: a winding valley of six bends down 18 m and back up.
      {kCodeName[5], {750, 1.0f, 2.0f, {{6, 0.16f, 0.0f}, {2, 0.10f, 0.5f}}, {{1, 18.0f, kPi / 2.0f}, {3, 3.0f, 0.0f}}}},
  };
  for (const Entry& e : kLayouts) {
    if (course == e.course) return e.layout;
  }
  return std::nullopt;
}

// kCodeName[6] is built from straights and half circles and has no layout entry, so it is tested
// before the table.
std::optional<Circuit> courseRoad(const std::string& course) {
  if (course == course_names::kCodeName[6]) return makeCircuit();
  const std::optional<CourseLayout> layout = courseLayout(course);
  if (!layout) return std::nullopt;
  return makeCourse(*layout);
}

// Repeats the lap of one direction laps times at half the spacing, with a time in each record's
// word. For a lap of n points the result holds kCircuitPadding + 2 * n * laps + 2 records. The
// circuit's paths must have the padding and end record that roadOf gives them.
std::vector<RefRecord> rivalRun(const Circuit& circuit, bool backward, int32_t laps) {
  const std::vector<RefRecord>& ref = backward ? circuit.backward : circuit.forward;
  std::vector<RefRecord> out(ref.begin(), ref.begin() + kCircuitPadding);
  // The lap's records lie 2 m apart: two records a segment.
  const size_t first = kCircuitPadding;
  const size_t last = ref.size() - 2;  // the lap's closing record equals its first
  for (int32_t lap = 0; lap < laps; ++lap) {
    // Stops before the closing record, which would otherwise appear twice where one lap meets the
    // next; it still serves as b of the last segment.
    for (size_t k = first; k < last; ++k) {
      const RefRecord& a = ref[k];
      const RefRecord& b = ref[k + 1];
      for (int32_t half = 0; half < 2; ++half) {
        const float f = 0.5f * static_cast<float>(half);
        // Only the position is interpolated; heading and steering are those of the segment's
        // start.
        RefRecord r = a;
        r.x = a.x + f * (b.x - a.x);
        r.y = a.y + f * (b.y - a.y);
        r.z = a.z + f * (b.z - a.z);
        // Any steering marks a curve, of either sign. Negated straight records hold -0.0, which
        // compares equal to 0 and so still counts as straight.
        const float t = a.steer != 0.0f ? kRivalRunCurveTime : kRivalRunStraightTime;
        // Copies the float's bits unchanged; an assignment would convert the time to an integer.
        std::memcpy(&r.word, &t, sizeof t);
        out.push_back(r);
      }
    }
  }
  // The run ends on the closing record, back at the lap's start, written twice as in the reference
  // path.
  RefRecord end = ref[last];
  const float t = kRivalRunStraightTime;
  std::memcpy(&end.word, &t, sizeof t);
  out.push_back(end);
  out.push_back(end);
  return out;
}

}  // namespace coursewriter
