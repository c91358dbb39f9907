// The course collision's debug drawing into a scene manager: the outlines of the triangles
// near the point (red walls, white road, alpha 0x7F), the vertex normals (red where marked,
// yellow otherwise) and the side-path segments (black, blue, then magenta), each a line
// packet whose vertices are read back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/tests/PrimitiveFakes.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/course/RoadMeshes.h"
#include "game/util/Primitive.h"
#include "platform/tests/TempDir.h"

namespace {

class CourseCollisionDraw : public ::testing::Test {
protected:
  void SetUp() override {
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sScene::pShaderManager = &shaders_;
    _sPrimitive::initializeWorkBuffer(1 << 20, 4096);
    cPrimitive::initialize();
    camera_.mtxView = _sSerial::_sMatrix34::unit;
    camera_.mtxProjection = _sSerial::_sMatrix44::unit;
    manager_ = new _sSceneManager;
    manager_->initialize(5);
    manager_->attachCamera(&camera_);
    manager_->beginPacketList();
  }
  void TearDown() override {
    manager_->terminate();
    delete manager_;
    cPrimitive::terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sScene::pShaderManager = nullptr;
    _sScene::resetForTest();
    _sSystem::resetForTest();
    cClearCurrentRoad();
  }
  std::string write(const std::string& name, const coursewriter::Bytes& bytes) {
    return dir_.write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }

  // Lines drawn, by colour: the number of packets and their vertex counts.
  std::map<uint32_t, std::vector<uint16_t>> byColour() const {
    std::map<uint32_t, std::vector<uint16_t>> out;
    for (uint32_t i = 0; i < manager_->getPacketNumber(); ++i) {
      const scenePacket* p = manager_->getPacketList()[i];
      EXPECT_EQ(p->usPrimitiveType, _sScene::kPRIMITIVETYPE_LINESTRIP) << i;
      out[p->pAttribute->uColor].push_back(p->usVertexNumber);
    }
    return out;
  }

  primfake::KeyManager shaders_;
  _sCamera camera_;
  _sSceneManager* manager_ = nullptr;
  vantortest::TempDir dir_{"vantor-colli-draw-"};
};

TEST_F(CourseCollisionDraw, OutlinesNormalsAndSidePathsNearThePoint) {
  // The wall and road strips of 4 m (10 rows) with a mark on the first vertex.
  coursewriter::RoadMesh mesh = roadmeshes::coded();
  mesh.vertexMarks.assign(mesh.vertices.size(), 0);
  mesh.vertexMarks[0] = 1;
  std::vector<coursewriter::PathPoint> left, right;
  for (int i = 0; i < 4; ++i) {
    left.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
    right.push_back({20.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
  }
  cCourseCollision c;
  ASSERT_TRUE(c.load(write("road.bin", coursewriter::roadFile(mesh)).c_str(),
                     write("l.path", coursewriter::pointPath(left)).c_str(),
                     write("r.path", coursewriter::pointPath(right)).c_str()));
  // Near the corner (0, 0, 0): within 30 m, and the height within 5.
  c.drawColliPoly(manager_, {0.0f, 0.0f, 0.0f});
  const auto lines = byColour();
  size_t walls = 0, roads = 0, marked = 0, normals = 0;
  for (const auto& [colour, counts] : lines) {
    for (uint16_t n : counts) {
      if (colour == 0x7FFF0000u) walls += n == 4;
      if (colour == 0x7FFFFFFFu) roads += n == 4;
      if (colour == 0xFFFF0000u) marked += n == 2;
      if (colour == 0xFFFFFF00u) normals += n == 2;
    }
  }
  // Triangles whose centre (on the flat mesh the mean of the corners) lies within 30 m of the
  // origin, and vertices within 30 m: counted from the mesh itself.
  size_t nearWalls = 0, nearRoads = 0, nearVertices = 0;
  for (const coursewriter::RoadTriangle& t : mesh.triangles) {
    float x = 0.0f, z = 0.0f;
    for (int32_t v : t.v) {
      x += mesh.vertices[static_cast<size_t>(v)].x / 3.0f;
      z += mesh.vertices[static_cast<size_t>(v)].z / 3.0f;
    }
    if (x * x + z * z >= 900.0f) continue;
    ((t.attribute & 0x8000u) != 0 ? nearWalls : nearRoads) += 1;
  }
  for (const coursewriter::RoadVertex& v : mesh.vertices) nearVertices += v.x * v.x + v.z * v.z < 900.0f;
  ASSERT_GT(nearWalls, 0u);
  ASSERT_LT(nearWalls + nearRoads, mesh.triangles.size()) << "some triangles lie too far";
  EXPECT_EQ(walls, nearWalls);
  EXPECT_EQ(roads, nearRoads);
  EXPECT_EQ(marked, 1u) << "the marked vertex";
  EXPECT_EQ(normals + marked, nearVertices);
  // Side-path segments 0, 1 and 2 of both paths: black, blue, magenta.
  EXPECT_EQ(lines.at(0xFF000000u).size(), 2u);
  EXPECT_EQ(lines.at(0xFF0000FFu).size(), 2u);
  EXPECT_EQ(lines.at(0xFFFF00FFu).size(), 2u);

  // Far above the road nothing is near enough in height.
  manager_->beginPacketList();
  const uint32_t before = manager_->getPacketNumber();
  c.drawColliPoly(manager_, {0.0f, 50.0f, 0.0f});
  EXPECT_EQ(manager_->getPacketNumber(), before);
}

}  // namespace
