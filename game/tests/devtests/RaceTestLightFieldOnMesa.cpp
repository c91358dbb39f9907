// The race test's head-light field on the tests' Mesa under Xvfb, read back before the swap: a
// light camera's frustum drawn as blue edges through a view camera whose view and projection are
// the identity (the frustum's points are clip coordinates), the inside left dark.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/util/Primitive.h"

namespace {

constexpr int kSize = 64;

struct Rgb {
  int r, g, b;
};

Rgb pixel(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

// The brightest of a 3 by 3 block: a one-pixel line may fall on either side of a pixel centre.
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

class RaceTestLightFieldOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    manager_ = gametest::start2DOnMesa(kSize, kSize, "head light field test");
    ASSERT_NE(manager_, nullptr);
    cPrimitive::initialize();
    view_.mtxView = _sSerial::_sMatrix34::unit;
    view_.mtxProjection = _sSerial::_sMatrix44::unit;
    manager_->attachCamera(&view_);
  }
  void TearDown() override {
    if (!started_) return;
    cPrimitive::terminate();
    gametest::stop2DOnMesa(manager_);
  }

  bool started_ = false;
  _sCamera view_;
  _sSceneManager* manager_ = nullptr;
};

TEST_F(RaceTestLightFieldOnMesa, TheFrustumEdgesAreBlueLines) {
  // A light looking down -z from the origin, 90 degrees, square: the far rectangle at z = -0.5
  // spans x and y -0.5 to 0.5 (pixels 16 to 48), the near one at z = -0.1 spans -0.1 to 0.1.
  _sCamera light;
  light.mtxView = _sSerial::_sMatrix34::unit;
  light.vPosition = {0.0f, 0.0f, 0.0f};
  light.fFovY = 1.5707964f;
  light.fAspect = 1.0f;
  light.fNear = 0.1f;
  light.fFar = 0.5f;
  manager_->beginPacketList();
  seqRaceTest::drawLightField(light, manager_);
  _sScene::execute();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  for (const auto& at : {std::pair{32, 16}, std::pair{32, 47}, std::pair{16, 32}, std::pair{47, 32}}) {
    const Rgb edge = around(at.first, at.second);
    EXPECT_GT(edge.b, 100) << "far edge at " << at.first << "," << at.second;
    EXPECT_LT(edge.r, 40);
    EXPECT_LT(edge.g, 40);
  }
  const Rgb side = around(20, 20);  // the side edge from (-0.1, 0.1) to (-0.5, 0.5) crosses (-0.375, 0.375)
  EXPECT_GT(side.b, 100) << "side edge";
  const Rgb centre = pixel(32, 32);
  EXPECT_LT(centre.r + centre.g + centre.b, 30) << "an outline only";
  const Rgb between = pixel(40, 24);
  EXPECT_LT(between.r + between.g + between.b, 30);
}

}  // namespace
