// On the tests' Mesa under Xvfb: the main channel drives scene manager 10's engine camera from
// the chase camera, and a small quad drawn at the chase camera's interest point lands at the
// centre of the frame read back.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CarCameras.h"
#include "game/camera/RinCamera.h"
#include "game/tests/app/ClockFixture.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/tests/camera/CarFixtures.h"
#include "game/util/Primitive.h"

namespace {

using namespace camera_math;
constexpr int kSize = 64;

// The pixel at (x, y), y downwards.
mesa_test::Rgba pixel(int x, int y) { return mesa_test::readPixel(x, kSize - 1 - y); }

// The brightest of a 3 x 3 block by channel: a one-pixel line may fall on either side.
mesa_test::Rgba around(int x, int y) {
  mesa_test::Rgba best{0, 0, 0, 0};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const mesa_test::Rgba p = pixel(x + dx, y + dy);
      best = {std::max(best.r, p.r), std::max(best.g, p.g), std::max(best.b, p.b), 0};
    }
  return best;
}

class CameraOnMesa : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ClockFixture::SetUp();
    started_ = true;
    ASSERT_TRUE(gametest::startSceneOnMesa(kSize, kSize, "camera test"));
    manager_ = new _sSceneManager;
    manager_->initialize(10);
    manager_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    manager_->attachCamera(&engine_);
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (!started_) return;
    cPrimitive::terminate();
    if (manager_ != nullptr) manager_->attachCamera(nullptr);
    gametest::stop2DOnMesa(manager_);
    ClockFixture::TearDown();
  }

  bool started_ = false;
  _sCamera engine_;
  _sSceneManager* manager_ = nullptr;
};

TEST_F(CameraOnMesa, AQuadAtTheChaseInterestIsAtTheCentre) {
  camera_test::ScriptedCar car;
  cCameraChannel channel(10, 0.0f);
  channel.initialize();
  EXPECT_FLOAT_EQ(channel.fAspect, 1.0f);
  auto* chase = new cBackViewCamera;
  chase->ppCarState = car.link();
  channel.setActive(channel.addCamera(chase));
  for (int i = 0; i < 8; ++i) {
    frame(16);
    camera_test::pose(car.state(), {3, 0, -7}, 0.7f);
    channel.update(false);
  }
  ASSERT_TRUE(camera_test::near(engine_.vInterest, Vec{3, 1.25f, -7}));

  // A quad of 0.3 about the interest, facing the camera.
  const Vec r = scale(row(engine_.mtxView, 0), 0.3f);
  const Vec u = scale(row(engine_.mtxView, 1), 0.3f);
  const Vec c = chase->v3Interest;
  manager_->beginPacketList();
  cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  for (const Vec& corner : {sub(sub(c, r), u), sub(add(c, r), u), add(sub(c, r), u), add(add(c, r), u)}) {
    cPrimitive::setVertex(corner.x, corner.y, corner.z);
  }
  cPrimitive::end(manager_);
  _sScene::execute();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const mesa_test::Rgba centre = pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre.r + centre.g + centre.b, 600) << "white at the centre";
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{kSize - 3, 2}, std::pair{2, kSize - 3}, std::pair{kSize - 3, kSize - 3}}) {
    const mesa_test::Rgba p = pixel(x, y);
    EXPECT_LT(p.r + p.g + p.b, 30) << x << "," << y;
  }
}

TEST_F(CameraOnMesa, TheInterestMarkerCrossesAtTheCentre) {
  cCameraChannel channel(10, 0.0f);
  channel.initialize();
  auto* cam = new cRinCamera;
  cam->v3Position = {0, 0, 10};
  cam->v3Interest = {0, 0, 0};
  channel.setActive(channel.addCamera(cam));
  channel.update(false);
  manager_->beginPacketList();
  cam->drawInterest(2.0f);
  _sScene::execute();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Half the view's height at 10 is 10 tan(22.5 degrees): the marker's arms reach 15 pixels.
  const mesa_test::Rgba red = around(kSize / 2 - 8, kSize / 2);
  EXPECT_GT(red.r, 100);
  EXPECT_LT(red.g + red.b, 60);
  const mesa_test::Rgba green = around(kSize / 2, kSize / 2 - 8);
  EXPECT_GT(green.g, 100);
  EXPECT_LT(green.r + green.b, 60);
  const mesa_test::Rgba outside = around(kSize / 2 - 20, kSize / 2);
  EXPECT_LT(outside.r + outside.g + outside.b, 30) << "beyond the arm's end";
}

}  // namespace
