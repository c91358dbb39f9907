// On the tests' Mesa under Xvfb: the main channel drives scene manager 10's engine camera from
// the chase camera, and a small quad drawn at the chase camera's interest point lands at the
// centre of the frame read back.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CarCameras.h"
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
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kSize - 3, 2}, std::pair{2, kSize - 3}, std::pair{kSize - 3, kSize - 3}}) {
    const mesa_test::Rgba p = pixel(x, y);
    EXPECT_LT(p.r + p.g + p.b, 30) << x << "," << y;
  }
}

}  // namespace
