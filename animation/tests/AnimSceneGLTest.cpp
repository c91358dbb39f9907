// A scene object on the tests' Mesa under Xvfb, read back before the swap: the data tree's lit
// square (TEST/quad_lit.zfo) with its spin animation loaded from TEST/quad_lit_spin.plu (and
// the full-form TEST/quad_lit_spin_full.plu, whose camera moves the eye), looping on scene
// manager 10. At frame 5 the square has turned 30 degrees: a pixel just inside the unturned
// square's corner shows the clear colour while the centre keeps the square; at frame 15 (a
// quarter turn) the corner is covered again.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "animation/AnimDatabase.h"
#include "animation/SceneObject.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "platform/tests/TempDir.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kSize = 64;
constexpr int kManager = 10;
const Rgba kClear = {0x20, 0x40, 0x80, 0xFF};

bool isClear(const Rgba& p) { return p.r == kClear.r && p.g == kClear.g && p.b == kClear.b; }

class AnimSceneOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(graphics_.prepare(kSize, kSize, "animation test"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(dir_.made());
    ASSERT_TRUE(mkanimation::writeQuadLitSpin(dir_.path()));  // makes TEST/
    ASSERT_TRUE(mkscenedb::writeQuadLit(dir_.path() + "/TEST/quad_lit.zfo"));
    manager_ = new _sSceneManager;
    manager_->initialize(kManager);
    manager_->attachCamera(&camera_);
    manager_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kClear.r, kClear.g, kClear.b));
    mesa_test::lightFromTheFront(light_);
  }
  void TearDown() override {
    pelu::AnimDatabase::terminate();
    if (manager_ != nullptr) {
      manager_->terminate();
      delete manager_;
      manager_ = nullptr;
    }
    light_.terminate();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }
  // The eye on the z axis at distance 2, a field of view of 1 radian.
  void aim() {
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
    camera_.setLookAt();
  }
  void draw(pelu::SceneObject& object) {
    object.updateLocalMatrixOnly();
    object.toWorldMatrix();
    manager_->beginPacketList();
    object.addScene();
    _sScene::execute();
  }
  std::string file(const char* name) const { return dir_.path() + "/TEST/" + name; }

  vantortest::TempDir dir_{"anim-scene-"};
  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sLight light_;
  _sSceneManager* manager_ = nullptr;
};

TEST_F(AnimSceneOnMesa, TheSpinTurnsTheLitSquareInBothForms) {
  _sSerial::_sSceneDatabase* square = _sSerial::_sSceneDatabase::createFromFile(file("quad_lit.zfo").c_str(), 0, 0);
  ASSERT_NE(square, nullptr);
  // Just inside the unturned square's corner (the square spans about 14 pixels each way).
  const int corner = kSize / 2 + 11;
  for (const char* name : {"quad_lit_spin.plu", "quad_lit_spin_full.plu"}) {
    SCOPED_TRACE(name);
    aim();
    pelu::AnimDatabase* spin = pelu::AnimDatabase::createFromFile(file(name).c_str(), 0);
    ASSERT_NE(spin, nullptr);
    pelu::SceneObject object(_sSceneManager::get(kManager), square, false, ~0ul, 32, 1, 32);
    ASSERT_EQ(object._treeNum, 1u);
    ASSERT_NE(object.addResource(spin, 0, true, false), 0u);
    object.startAnimation(pelu::Animation::kPLAY_MODE_LOOP, 0.0f);
    draw(object);
    EXPECT_FALSE(isClear(readPixel(corner, corner))) << "unturned";
    for (int i = 0; i < 5; ++i) object.update();
    EXPECT_EQ(object._ppAnimation[0]->_currentFrame, 5.0f);
    draw(object);
    EXPECT_TRUE(isClear(readPixel(corner, corner))) << "turned 30 degrees";
    EXPECT_FALSE(isClear(readPixel(kSize / 2, kSize / 2))) << "the centre keeps the square";
    EXPECT_FALSE(isClear(readPixel(kSize / 2 + 8, kSize / 2))) << "so does a point on its axis";
    for (int i = 0; i < 10; ++i) object.update();
    draw(object);
    EXPECT_FALSE(isClear(readPixel(corner, corner))) << "a quarter turn covers the corner again";
    EXPECT_TRUE(isClear(readPixel(1, 1))) << "the background around it";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    object.destroy();
    spin->destroy();
  }
}

}  // namespace
