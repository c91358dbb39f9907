// Hand-built road meshes for the road collision tests and the fixture that makes one the
// current road: a flat square, a slope, a road strip with walls and direction-coded strips, a
// bridge of two decks over one footprint, a long strip that needs more than 100 triangles to
// cross, and a triangle of no horizontal area.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/course/RoadCollision.h"
#include "tools/coursewriter/RoadWriter.h"

namespace roadmeshes {

using coursewriter::Bytes;
using coursewriter::RoadMesh;

inline int32_t vertex(RoadMesh& m, float x, float y, float z, float nx = 0.0f, float ny = 1.0f, float nz = 0.0f) {
  m.vertices.push_back({x, y, z, nx, ny, nz});
  return static_cast<int32_t>(m.vertices.size() - 1);
}

// A grid of quads, columns along x and rows along z, cell metres wide, height y(x, z) with the
// plane's normal; each quad two triangles with the attribute code(column, row). The first
// triangle of quad (c, r) is 2 (r columns + c).
template <typename Height, typename Code>
void grid(RoadMesh& m, int columns, int rows, float cell, Height y, Code code, float x0 = 0.0f, float z0 = 0.0f,
          float nx = 0.0f, float ny = 1.0f, float nz = 0.0f) {
  const int32_t base = static_cast<int32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float x = x0 + cell * static_cast<float>(c), z = z0 + cell * static_cast<float>(r);
      vertex(m, x, y(x, z), z, nx, ny, nz);
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int32_t a = base + r * (columns + 1) + c;
      const uint16_t k = code(c, r);
      coursewriter::addTriangle(m, a, a + 1, a + columns + 2, k);
      coursewriter::addTriangle(m, a, a + columns + 2, a + columns + 1, k);
    }
  }
}

// One area over everything from -100 to 1000 in x and z above floor, starting at start.
inline void wideArea(RoadMesh& m, float floor, int32_t start) {
  m.areas.push_back(coursewriter::flatArea(floor, -100.0f, -100.0f, 2000.0f, -100.0f, -100.0f, 2000.0f, start));
}

// A flat square of 10 m at height 0 (code 1).
inline RoadMesh flatSquare() {
  RoadMesh m;
  grid(m, 1, 1, 10.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; });
  coursewriter::linkNeighbours(m);
  wideArea(m, -5.0f, 0);
  return m;
}

// 4 x 4 squares of 5 m rising 0.5 m per metre of x, the normals those of the plane.
inline RoadMesh slope() {
  RoadMesh m;
  const float n = 1.0f / std::sqrt(1.25f);
  grid(m, 4, 4, 5.0f, [](float x, float) { return 0.5f * x; }, [](int c, int) { return uint16_t(0x10 + c); }, 0.0f,
       0.0f, -0.5f * n, n, 0.0f);
  coursewriter::linkNeighbours(m);
  wideArea(m, -5.0f, 0);
  return m;
}

// Five strips of 4 m along z, 10 rows of 4 m: x 0-4 a wall, 4-8 and 8-12 road (code 1),
// 12-16 a strip of code 0x41 (a forward direction code), 16-20 of code 0x51.
inline RoadMesh coded() {
  RoadMesh m;
  grid(m, 5, 10, 4.0f, [](float, float) { return 0.0f; },
       [](int c, int) { return uint16_t(c == 0 ? 0x8000 : c == 3 ? 0x41 : c == 4 ? 0x51 : 1); });
  coursewriter::linkNeighbours(m);
  wideArea(m, -5.0f, 2 * (5 * 5 + 1));
  return m;
}

// A road at height 0 and a deck at height 5 over the same 10 m square, not linked; area 0
// (the road's, plane y >= -1) and area 1 (the deck's, y >= 4). Road triangles 0 and 1 (code
// 1), deck triangles 2 and 3 (code 2).
inline RoadMesh bridge() {
  RoadMesh m;
  grid(m, 1, 1, 10.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; });
  grid(m, 1, 1, 10.0f, [](float, float) { return 5.0f; }, [](int, int) { return uint16_t{2}; });
  coursewriter::linkNeighbours(m);
  wideArea(m, -1.0f, 0);
  wideArea(m, 4.0f, 2);
  return m;
}

// A strip of 1 m squares along x, 80 long: crossing it from triangle 0 takes 160 triangles.
inline RoadMesh longStrip() {
  RoadMesh m;
  grid(m, 80, 1, 1.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; });
  coursewriter::linkNeighbours(m);
  wideArea(m, -5.0f, 0);
  return m;
}

}  // namespace roadmeshes

// Makes a mesh's file the current road for a test; the buffer lives as long as the fixture.
class RoadFixture : public ::testing::Test {
protected:
  void TearDown() override { cClearCurrentRoad(); }

  bool use(const coursewriter::Bytes& file) {
    bytes_ = file;
    return cSetCurrentRoad(bytes_.data(), bytes_.size()) == 1;
  }
  bool use(const coursewriter::RoadMesh& mesh, const coursewriter::RoadHeader& header = {}) {
    return use(coursewriter::roadFile(mesh, header));
  }

  static _cResult at(float x, float y, float z) {
    _cResult r{};
    cInitResult(r);
    r.v3Position = {x, y, z};
    r.v3PrevPosition = r.v3Position;
    return r;
  }

  coursewriter::Bytes bytes_;
};
