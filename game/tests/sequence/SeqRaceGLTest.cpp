// On the tests' Mesa under Xvfb: the race sequence's goal cut moves the main scene manager's
// picture from the chase camera to the goal camera. Two markers stand in the world, one at the
// chase camera's interest by the car and one at the goal camera's target; the frame read back
// has the first at its centre before the goal and the second after it.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/camera/CameraMath.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/sequence/SeqRaceFixture.h"
#include "game/util/Primitive.h"

namespace {

using namespace camera_math;
using seqrace_test::Vec;
constexpr int kSize = 64;
// The goal set's first track looks at this point (see writeGoalSet).
const Vec kGoalTarget{0.0f, 0.0f, 40.0f};

mesa_test::Rgba pixel(int x, int y) { return mesa_test::readPixel(x, kSize - 1 - y); }

class SeqRaceOnMesa : public seqrace_test::SeqRaceTest {
protected:
  void SetUp() override {
    SeqRaceTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    ASSERT_TRUE(gametest::startSceneOnMesa(kSize, kSize, "goal cut test"));
    manager_ = new _sSceneManager;
    manager_->initialize(static_cast<unsigned long>(cCameraInterface::kMainSceneManager));
    manager_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    manager_->attachCamera(&engine_);
    // The base fixture made the main channel before this window existed: the window's aspect.
    channel()->fAspect = 1.0f;
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (started_) {
      cPrimitive::terminate();
      if (manager_ != nullptr) manager_->attachCamera(nullptr);
      gametest::stop2DOnMesa(manager_);
    }
    SeqRaceTest::TearDown();
  }

  // A square of half-size h about c facing the engine camera.
  void marker(const Vec& c, float h, _sSerial::_sColor8 colour) {
    const Vec r = scale(row(engine_.mtxView, 0), h);
    const Vec u = scale(row(engine_.mtxView, 1), h);
    cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
    cPrimitive::setColor(colour);
    for (const Vec& corner : {sub(sub(c, r), u), sub(add(c, r), u), add(sub(c, r), u), add(add(c, r), u)}) {
      cPrimitive::setVertex(corner.x, corner.y, corner.z);
    }
    cPrimitive::end(manager_);
  }
  // The main pass: the goal marker (green) under the car marker (red); the frame read back.
  std::vector<mesa_test::Rgba> drawFrame(const Vec& carMarker) {
    manager_->beginPacketList();
    marker(kGoalTarget, 3.0f, _sSerial::_sColor8::fromARGB(255, 0, 255, 0));
    marker(carMarker, 0.3f, _sSerial::_sColor8::fromARGB(255, 255, 0, 0));
    _sScene::execute();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<mesa_test::Rgba> frame;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) frame.push_back(pixel(x, y));
    return frame;
  }
  static const mesa_test::Rgba& centre(const std::vector<mesa_test::Rgba>& f) {
    return f[static_cast<size_t>(kSize / 2 * kSize + kSize / 2)];
  }

  bool started_ = false;
  _sCamera engine_;
  _sSceneManager* manager_ = nullptr;
};

TEST_F(SeqRaceOnMesa, TheGoalCutShowsTheGoalCamerasPicture) {
  writeGoalSet(3);
  seqrace_test::scriptedDraw = 9;  // the first track
  seqRace seq;
  cRace& race = startRace(seq);
  ASSERT_NE(seq.pGoalCameraSet, nullptr);
  for (int i = 0; i < 4; ++i) step(seq);
  ASSERT_EQ(channel()->slActive, seq.slBackViewCamera);
  const cCamera* chase = channel()->getCamera(seq.slBackViewCamera);
  ASSERT_NE(chase, nullptr);
  const Vec carMarker = chase->v3Interest;

  const std::vector<mesa_test::Rgba> before = drawFrame(carMarker);

  const mesa_test::Rgba& b = centre(before);
  EXPECT_GT(b.r, 200) << "the car's marker at the centre of the chase view";
  EXPECT_LT(b.g, 60);

  reachGoal(seq, race, 0);
  ASSERT_EQ(race.slState, cRace::kRACE_STATE_GOAL);
  ASSERT_EQ(channel()->slActive, seq.slGoalCamera);
  EXPECT_EQ(seq.ulGoalCameraIndex, 0u);
  for (int i = 0; i < 3; ++i) step(seq);

  const std::vector<mesa_test::Rgba> after = drawFrame(carMarker);
  const mesa_test::Rgba& a = centre(after);
  EXPECT_GT(a.g, 200) << "the goal camera looks at its target";
  EXPECT_LT(a.r, 60);
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const int d = std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) + std::abs(before[i].b - after[i].b);
    if (d > 30) ++changed;
  }
  EXPECT_GT(changed, 40) << "the cut changes the picture, not a pixel or two";
  seq.onExit(nullptr);
}

}  // namespace
