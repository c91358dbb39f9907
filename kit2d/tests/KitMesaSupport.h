// What the kit's tests on the tests' Mesa under Xvfb share: a fixture with the framework, the
// window and the engine's work buffer up and the kit's switches put back before and after;
// scene managers cleared to the fixture's background; the fixture's camera orthographic or in
// perspective; the kit binding over a main manager (with the fixture's camera) and manager 3,
// which a camera id names; a data instance with its pack attached at once; a trunk on manager
// 3 and the frames the game's 2D layer draws.
// Include gtest (and this) before anything that brings in Xlib, whose macros collide with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/MatrixStack.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkWriter.h"

namespace kitmesa_test {

// The window and work buffer a fixture draws with, and the colour its managers clear to.
struct Window {
  int width;
  int height;
  const char* title;
  uint32_t workBytes;
  uint32_t workAttributes;
  mesa_test::Rgba background;
};

class KitMesaFramework : public scenedb_test::SceneDatabaseFramework {
protected:
  explicit KitMesaFramework(const Window& window) : window_(window) {}

  // Skipped without the tests' display; SetUpOnWindow() runs once everything is up.
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(graphics_.prepare(window_.width, window_.height, window_.title));
    ASSERT_TRUE(graphics_.up());
    kitrender_test::resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(window_.workBytes, window_.workAttributes);
    SetUpOnWindow();
  }
  virtual void SetUpOnWindow() {}

  // A fixture that holds more than this releases it first (the trunk before its instance,
  // both before the kit).
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    kit_ = nullptr;
    ZuvoVelostraSystem::_pInstance = nullptr;
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    light_.terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    kitrender_test::resetKitSwitches();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }

  // A scene manager in slot id clearing to the background, rendering with camera (may be
  // null); the fixture deletes it.
  _sSceneManager* newManager(unsigned id, _sCamera* camera) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->attachCamera(camera);
    m->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, window_.background.r, window_.background.g,
                                                       window_.background.b));
    managers_.push_back(m);
    return m;
  }

  // One world unit a pixel, the origin at the window's centre, the eye on +z.
  void ortho() {
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setOrtho(-window_.width / 2.0f, window_.width / 2.0f, -window_.height / 2.0f, window_.height / 2.0f, 1.0f,
                     100.0f);
  }
  // The eye on the z axis at distance 2, a field of view of 1 radian (on a 64-pixel window the
  // lit square spans about 14 pixels each way).
  void perspective() {
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setPerspective(1.0f, static_cast<float>(window_.width) / window_.height, 0.5f, 100.0f);
    camera_.setLookAt();
  }

  // The kit binding over main_ (slot mainId, the fixture's camera) and three_ (slot 3, framed
  // by the camera resource of cameraId).
  void bindKit(unsigned mainId, unsigned long deleteListSize, unsigned long cameraId) {
    main_ = newManager(mainId, &camera_);
    three_ = newManager(3, nullptr);
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, deleteListSize);
    ASSERT_NE(kit_, nullptr);
    ASSERT_EQ(kit_->addSceneManager(three_, nullptr, false, cameraId), 1);
  }

  // A data instance over the trunk image with the pack attached at once.
  static void attach(std::unique_ptr<VelkDataInst>& inst, velkwriter::Bytes& image, velkwriter::Bytes& pack) {
    inst = std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    ASSERT_EQ(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
  }

  // trunk_ over the instance on manager 3, as the start sequence runs it.
  void startOnThree(VelkDataInst* inst, VelkMomServer* server) {
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    trunk_->_sceneManagerId = 3;
    ASSERT_EQ(trunk_->Start(inst, 0, nullptr, server, nullptr), 1);
  }

  // One frame of the kit: draw() between its pre- and post-trunk steps, then the scene.
  template <class Draw>
  void kitFrame(Draw draw) {
    kit_->preTrunkDraw();
    draw();
    _sScene::execute();
    kit_->postTrunkDraw();
  }
  // One frame as the game's 2D layer draws trunk_.
  void trunkFrame() {
    kitFrame([this] {
      trunk_->ServerExec(1.0f);
      trunk_->ServerDraw();
      trunk_->ServerPostExec();
    });
  }

  const Window window_;
  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sLight light_;
  _sSceneManager* main_ = nullptr;
  _sSceneManager* three_ = nullptr;
  std::vector<_sSceneManager*> managers_;
  ZuvoVelostraSystem* kit_ = nullptr;
  velkwriter::Bytes image_;
  velkwriter::Bytes pack_;
  std::unique_ptr<VelkDataInst> inst_;
  std::unique_ptr<VelkTrunk> trunk_;
};

}  // namespace kitmesa_test
