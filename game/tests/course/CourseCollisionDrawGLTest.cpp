// The course collision's debug drawing on the tests' Mesa under Xvfb, read back before the
// swap: a wall triangle's outline red, a road triangle's white, through a camera whose view and
// projection are the identity (the mesh stands in the x-y plane, inside the clip box).
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/util/Primitive.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

constexpr int kSize = 64;

struct Rgb {
  int r, g, b;
};

// The pixel at (x, y), y downwards.
Rgb pixel(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

// The brightest pixel of a 3 by 3 block around (x, y), by channel: a one-pixel line may fall
// on either side of a pixel centre.
Rgb around(int x, int y) {
  Rgb best{0, 0, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Rgb p = pixel(x + dx, y + dy);
      best = {std::max(best.r, p.r), std::max(best.g, p.g), std::max(best.b, p.b)};
    }
  }
  return best;
}

class CourseCollisionOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    manager_ = gametest::start2DOnMesa(kSize, kSize, "collision drawing test");
    ASSERT_NE(manager_, nullptr);
    cPrimitive::initialize();
    camera_.mtxView = _sSerial::_sMatrix34::unit;
    camera_.mtxProjection = _sSerial::_sMatrix44::unit;
    manager_->attachCamera(&camera_);
  }
  void TearDown() override {
    if (!started_) return;
    cClearCurrentRoad();
    cPrimitive::terminate();
    gametest::stop2DOnMesa(manager_);
  }

  bool started_ = false;
  _sCamera camera_;
  _sSceneManager* manager_ = nullptr;
  vantortest::TempDir dir_{"vantor-colli-gl-"};
};

TEST_F(CourseCollisionOnMesa, AWallOutlineIsRedAndARoadOutlineWhite) {
  // Two triangles in the plane z = 0 (normals along z, so the normal lines have no length on
  // the screen): a wall in the lower left, a road in the upper right.
  coursewriter::RoadMesh m;
  const float corners[6][3] = {{-0.8f, -0.8f, 0.0f}, {-0.1f, -0.8f, 0.0f}, {-0.8f, -0.1f, 0.0f},
                               {0.8f, 0.8f, 0.0f},   {0.1f, 0.8f, 0.0f},   {0.8f, 0.1f, 0.0f}};
  for (const auto& c : corners) m.vertices.push_back({c[0], c[1], c[2], 0.0f, 0.0f, 1.0f});
  coursewriter::addTriangle(m, 0, 1, 2, 0x8000);
  coursewriter::addTriangle(m, 3, 4, 5, 0x0001);
  const coursewriter::Bytes file = coursewriter::roadFile(m);
  const std::string path = dir_.write("road.bin", std::vector<unsigned char>(file.begin(), file.end()));
  cCourseCollision c;
  ASSERT_TRUE(c.load(path.c_str(), "", ""));

  manager_->beginPacketList();
  c.drawColliPoly(manager_, {0.0f, 0.0f, 0.0f});
  _sScene::execute();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Clip -0.8 is pixel 6.4 from the left and 57.6 from the top; the edges' midpoints.
  const Rgb wall = around(14, 57);  // the wall's lower edge, y = -0.8
  EXPECT_GT(wall.r, 100) << "red";
  EXPECT_LT(wall.g, 40);
  EXPECT_LT(wall.b, 40);
  const Rgb road = around(49, 6);  // the road's upper edge, y = 0.8
  EXPECT_GT(road.r, 100) << "white";
  EXPECT_GT(road.g, 100);
  EXPECT_GT(road.b, 100);
  const Rgb inside = pixel(12, 50);  // inside the wall triangle: an outline only
  EXPECT_LT(inside.r + inside.g + inside.b, 30);
  const Rgb centre = pixel(32, 32);
  EXPECT_LT(centre.r + centre.g + centre.b, 30) << "nothing between the two";

  // Far above in height, nothing is drawn.
  manager_->beginPacketList();
  c.drawColliPoly(manager_, {0.0f, 50.0f, 0.0f});
  _sScene::execute();
  const Rgb none = around(14, 57);
  EXPECT_LT(none.r + none.g + none.b, 30);
}

}  // namespace
