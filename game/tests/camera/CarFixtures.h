// A scripted car for the camera tests: an actor whose current car-state pointer the cameras
// link to, its pose written every frame (position, heading, pitch, roll and the body matrix),
// road collisions built from hand-made meshes, and a course with a centre path.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/tests/course/RoadMeshes.h"
#include "game/util/PathUtil.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"

namespace camera_test {

// Body matrix = Ry(heading) Rx(pitch) Rz(roll), translated to the position.
inline void pose(cCarState& s, const _sSerial::_sVector3d& position, float heading, float pitch = 0.0f,
                 float roll = 0.0f) {
  s.position = position;
  s.rotation = {pitch, heading, roll};
  const float cy = std::cos(heading), sy = std::sin(heading);
  const float cx = std::cos(pitch), sx = std::sin(pitch);
  const float cz = std::cos(roll), sz = std::sin(roll);
  const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  float t[3][3] = {}, m[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) t[i][j] += ry[i][k] * rx[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += t[i][k] * rz[k][j];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) s.matrix.m[i][j] = m[i][j];
  }
  s.matrix.m[0][3] = position.x;
  s.matrix.m[1][3] = position.y;
  s.matrix.m[2][3] = position.z;
}

// The actor whose car-state pointer the cameras follow.
struct ScriptedCar {
  ScriptedCar() : actor(nullptr, nullptr) { actor.pCurrentCarState = &actor.carState; }
  cCarState& state() { return actor.carState; }
  cCarState** link() { return &actor.pCurrentCarState; }
  cActor actor;
};

// Flat ground at height 0 over -100 .. 100 in x and z, cells of 10 m.
inline coursewriter::RoadMesh flatGround() {
  coursewriter::RoadMesh m;
  roadmeshes::grid(
      m, 20, 20, 10.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; }, -100.0f, -100.0f);
  coursewriter::linkNeighbours(m);
  m.areas.push_back(coursewriter::flatArea(-5.0f, -200.0f, -200.0f, 2000.0f, -200.0f, -200.0f, 2000.0f, 0));
  return m;
}

class RoadFiles {
public:
  // A loaded collision of the mesh; null (with a failure) when it does not load.
  std::unique_ptr<cCourseCollision> load(const coursewriter::RoadMesh& mesh) {
    const coursewriter::Bytes bytes = coursewriter::roadFile(mesh);
    const std::string path =
        dir_.write("road" + std::to_string(n_++) + ".bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    auto collision = std::make_unique<cCourseCollision>();
    if (!collision->load(path.c_str(), "", "")) {
      ADD_FAILURE() << "road did not load";
      return nullptr;
    }
    collision->setRoadDirection(2);
    return collision;
  }
  // A course whose centre path holds the points; id as given.
  std::unique_ptr<cCourse> course(const std::vector<coursewriter::PathPoint>& points, uint32_t id) {
    auto c = std::make_unique<cCourse>();
    c->ulID = id;
    c->pCenterPath = new cPathUtil;
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    if (!c->pCenterPath->loadFromMemory(bytes.data(), bytes.size())) ADD_FAILURE() << "path did not load";
    return c;
  }
  std::string writePath(const std::vector<coursewriter::PathPoint>& points) {
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    return dir_.write("path" + std::to_string(n_++) + ".bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
    return dir_.write(name, bytes);
  }

private:
  vantortest::TempDir dir_{"vantor-camera-"};
  int n_ = 0;
};

}  // namespace camera_test
