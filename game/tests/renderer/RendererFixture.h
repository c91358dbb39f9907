// The game renderer set up whole on the tests' Mesa: a scratch data tree holding the shader
// drivers' and post effects' programs (tools/mkgameshaders) and the renderer's own texture
// databases and the lit test quad (tools/mkscenedb), with an optional renderer.ini, reached as "./data/"; a window of
// the size asked for; the application's root scene manager 1 and its camera; and cRenderer
// made, published and initialised on them. TearDown terminates and deletes it again.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/Render.h"
#include "game/renderer/Renderer.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/GameShaders.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace renderer_test {

class RendererFixture : public scenedb_test::SceneDatabaseFramework {
protected:
  // The window's size; the settings file's text (none when empty); which renderer databases to
  // leave out of the tree.
  virtual int windowWidth() const { return 1360; }
  virtual int windowHeight() const { return 768; }
  virtual std::string settings() const { return ""; }
  virtual bool writesDatabase(const std::string&) const { return true; }

  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    started_ = true;
    ASSERT_TRUE(temp_.made()) << temp_.why();
    const std::string data = temp_.file("data");
    for (const std::string& folder : {data, data + "/RENDERER", data + "/TEST"}) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder << ": " << std::strerror(errno);
    }
    ASSERT_TRUE(mkscenedb::writeQuadLit(data + "/TEST/quad_lit.zfo"));
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeDriverPrograms(data, &error)) << error;
    ASSERT_TRUE(mkgameshaders::writePostEffectPrograms(data + "/V5SHADER", &error)) << error;
    ASSERT_TRUE(mkgameshaders::writeAlphaMaskProgram(data + "/V5SHADER", &error)) << error;
    for (const mkscenedb::RendererTexture& t : mkscenedb::rendererTextures()) {
      if (!writesDatabase(t.name)) continue;
      ASSERT_TRUE(mkscenedb::writeRendererDatabase(t.name, data + "/RENDERER/" + t.name + ".zfo")) << t.name;
    }
    root_ = std::make_unique<mkgameshaders::cDataRoot>(data);
    ASSERT_TRUE(root_->ok());
    const std::string ini = settings();
    if (!ini.empty()) std::ofstream(cRendererConfig_fileName()) << ini;
    ASSERT_TRUE(graphics_.prepare(windowWidth(), windowHeight(), "game renderer"));
    ASSERT_TRUE(graphics_.up());
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
    manager_ = std::make_unique<_sSceneManager>();
    manager_->initialize(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    manager_->attachCamera(&camera_);
    renderer_ = new cRenderer();
    cRenderer::_pInstance = renderer_;
    renderer_->initialize(manager_.get(), &camera_);
    made_ = true;
  }
  void TearDown() override {
    if (!started_) return;
    terminateRenderer();
    if (manager_ != nullptr) manager_->terminate();
    manager_.reset();
    _sScene::pCurrentSceneManager = nullptr;
    root_.reset();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }
  void terminateRenderer() {
    if (renderer_ == nullptr) return;
    if (made_) renderer_->terminate();
    cRenderer::_pInstance = nullptr;
    delete renderer_;
    renderer_ = nullptr;
  }
  static const char* cRendererConfig_fileName() { return "renderer.ini"; }

  // One frame of the main pass without post effects (or with them, as the game runs), cleared
  // to its background colour, with the caller's draw between the renderer's begin and end; the
  // window's pixels read back as RGBA, bottom row first.
  template <class Draw>
  std::vector<uint8_t> mainPassFrame(Draw&& draw, bool postEffects = false) {
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    main->setViewportClearMode(true, true, main->getBackgroundColor());
    renderer_->bEnablePostEffect = postEffects;
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    renderer_->beginDraw();
    draw();
    renderer_->endDraw();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  bool started_ = false;
  bool made_ = false;
  vantortest::TempDir temp_{"vantor-renderer-"};
  std::unique_ptr<mkgameshaders::cDataRoot> root_;
  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  std::unique_ptr<_sSceneManager> manager_;
  cRenderer* renderer_ = nullptr;
};

}  // namespace renderer_test
