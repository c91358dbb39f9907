// The common ground of the path-object tests over hand-built databases: a vertex standing on
// the ground facing +z, vertex paths laid out by the course writer (a vertex's twelve floats
// in file order), and a fixture holding the scene managers 10 and 4 and a database of the name
// the test gives, which the test fills in its own set-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/scenery/PathSceneSupport.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"

namespace pathscene_test {

// At (x, 0, z), facing +z, of kind or type u, scale 1; everything else 0.
inline PATH_VERTEX groundVertex(float x, float z, float u) {
  PATH_VERTEX v{};
  v.x = x;
  v.z = z;
  v.u = u;
  v.dz = 1.0f;
  v.scale = 1.0f;
  return v;
}

// A vertex path file's bytes.
inline coursewriter::Bytes vertexPathBytes(const std::vector<PATH_VERTEX>& vertices) {
  std::vector<coursewriter::PathVertex> records;
  records.reserve(vertices.size());
  for (const PATH_VERTEX& v : vertices) {
    records.push_back({v.x, v.y, v.z, v.u, v.dx, v.dy, v.dz, v.v, v.rx, v.ry, v.rz, v.scale});
  }
  return coursewriter::vertexPath(records);
}

class PathObjectFixture : public scenedb_test::SceneDatabaseFramework {
protected:
  explicit PathObjectFixture(std::string databaseName) : databaseName_(std::move(databaseName)) {}

  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    managers_ = std::make_unique<SceneManagers>();
    db_ = scenedb_test::database(databaseName_.c_str());
  }
  // A test's own tear-down lets go of its path object first: it draws through the managers and
  // holds models over the database's headers.
  void TearDown() override {
    managers_.reset();
    db_->unlink();
    SceneDatabaseFramework::TearDown();
  }

  std::string databaseName_;
  std::unique_ptr<SceneManagers> managers_;
  _sSceneDatabase* db_ = nullptr;
};

}  // namespace pathscene_test
