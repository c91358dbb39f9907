// Hand-built roads for the car contact tests: grids of 1 m cells whose heights and surface codes
// the test chooses, written as a road collision file into the test's folder and loaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/course/CourseCollision.h"
#include "game/tests/course/RoadMeshes.h"
#include "platform/tests/TempDir.h"

namespace gridroad {

constexpr uint16_t kRoad = 0x10;
constexpr uint16_t kWall = 0x8000;

inline float flat(float, float) { return 0.0f; }

// A grid of columns x rows cells of 1 m from the origin, height y(x, z), code(column, row). The
// vertex normals are those of the plane (gx, gz the height's slopes).
inline void planeGrid(coursewriter::RoadMesh& m, int columns, int rows, const std::function<float(float, float)>& y,
                      const std::function<uint16_t(int, int)>& code, float gx = 0.0f, float gz = 0.0f) {
  const float n = 1.0f / std::sqrt(1.0f + gx * gx + gz * gz);
  roadmeshes::grid(m, columns, rows, 1.0f, y, code, 0.0f, 0.0f, -gx * n, n, -gz * n);
}

// Links the mesh's triangles, lays one wide area under it, writes it to the folder as
// "road.bin" and loads it, read along direction 2; false when it does not load.
inline bool load(cCourseCollision& collision, const vantortest::TempDir& dir, coursewriter::RoadMesh& m) {
  coursewriter::linkNeighbours(m);
  roadmeshes::wideArea(m, -20.0f, 0);
  const coursewriter::Bytes bytes = coursewriter::roadFile(m);
  const std::string file = dir.write("road.bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  if (!collision.load(file.c_str(), "", "")) return false;
  collision.setRoadDirection(2);
  return true;
}

// A test's road: its folder and the collision loaded from the file written there.
struct TestRoad {
  explicit TestRoad(const char* folderPrefix) : dir(folderPrefix) {}
  // A plane grid (planeGrid's arguments) written and loaded; false when it does not load.
  bool make(int columns, int rows, const std::function<float(float, float)>& y,
            const std::function<uint16_t(int, int)>& code, float gx = 0.0f, float gz = 0.0f) {
    coursewriter::RoadMesh m;
    planeGrid(m, columns, rows, y, code, gx, gz);
    return load(collision, dir, m);
  }

  vantortest::TempDir dir;
  cCourseCollision collision;
};

}  // namespace gridroad
