// The fixture of the game drivers' tests on the tests' Mesa: the shipped programs generated into
// a scratch data tree the drivers' "./data/V5SHADER/" paths reach, a manager the drivers are
// registered with, the test quad (a textured square in the middle half of the frame, its one
// material named for a driver type) and a shape drawn by calling the material's render callback
// the way the engine's pass does, then the program environment and the pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/GameShaders.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace driver_test {

using Env = std::array<float, 4>;
constexpr int kSide = 64;

class GameDriverOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(kSide, kSide, "game shader drivers"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(temp_.made());
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeDriverPrograms(temp_.path(), &error)) << error;
    root_ = std::make_unique<mkgameshaders::cDataRoot>(temp_.path());
    ASSERT_TRUE(root_->ok());
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
    cRenderer::s_m4WorldViewProj = _sSerial::_sMatrix44::unit;
    _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  }
  void TearDown() override {
    if (!started_) return;
    _sRender::setCurrentState(nullptr);
    _sRender::setCurrentModel(nullptr);
    _sRender::setCurrentDisplayList(nullptr);
    _sScene::pCurrentSceneManager = nullptr;
    if (pass_ != nullptr) {
      pass_->terminate();
      pass_.reset();
    }
    for (_sSerial::_sState* s : loose_) s->unlink();
    loose_.clear();
    manager_.reset();
    models_.clear();
    root_.reset();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }

  // The driver compiled on the tree and handed to the manager, which deletes it.
  template <class D>
  D* add(D* driver) {
    driver->initialize();
    manager_->addShaderDriver(driver);
    return driver;
  }
  // The quad loaded for drawing, its material named shaderName, its texture of the type.
  _sSerial::_sSceneDatabase* quad(const char* shaderName, int textureType = _sScene::kTEXTURE_TYPE_BASE) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->shaderName.set(shaderName);
    made->getTexture(0)->textureType = static_cast<unsigned char>(textureType);
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    return db;
  }
  static _sSerial::_sState* state(_sSerial::_sSceneDatabase* db) { return db->getState(0); }
  static _sSerial::_sTexture* texture(_sSerial::_sSceneDatabase* db) { return db->getTexture(0); }
  // A model of the world matrix (kept by the fixture).
  template <class M = _sModel>
  M* model(const _sSerial::_sMatrix34* world) {
    auto m = std::make_unique<M>();
    M* raw = m.get();
    raw->entryWorldMatrix(const_cast<_sSerial::_sMatrix34*>(world));
    models_.push_back(std::move(m));
    return raw;
  }
  // The material attached through the manager; its shader state.
  cShaderState* attach(_sSerial::_sState* s, const tShaderOptions* options = nullptr) {
    manager_->attachShaderDriver(s, options);
    return cShaderState::getShaderState(s);
  }
  // A render pass under way with the fixture's camera, as the drivers' callbacks see it.
  void pass() {
    if (pass_ == nullptr) {
      pass_ = std::make_unique<_sSceneManager>();
      pass_->initialize(5);
      pass_->attachCamera(&camera_);
    }
    _sScene::pCurrentSceneManager = pass_.get();
  }
  // The frame cleared to black (depth to far), no shape drawn yet.
  static void clear() {
    glViewport(0, 0, kSide, kSide);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // One shape of the quad's display list drawn for the model through the material's callback,
  // as the engine's pass calls it.
  static void draw(_sSerial::_sSceneDatabase* db, _sModel* m, _sSerial::_sState* s = nullptr) {
    _sSerial::_sState* st = s != nullptr ? s : state(db);
    _sRender::setCurrentState(st);
    _sRender::setCurrentModel(m);
    _sRender::setCurrentDisplayList(db->getDisplayList(0));
    ASSERT_NE(st->callBack, nullptr);
    st->callBack(st->callBackArg);
    glFinish();
  }
  static mesa_test::Rgba centre() { return mesa_test::readPixel(kSide / 2, kSide / 2); }
  static mesa_test::Rgba outside() { return mesa_test::readPixel(2, 2); }
  // A register of the vertex or fragment program environment.
  static Env env(bool vertex, int reg) {
    Env v = {};
    auto get = reinterpret_cast<PFNGLGETPROGRAMENVPARAMETERFVARBPROC>(zirn::g_glh_helper.glGetProgramEnvParameterfv);
    if (get != nullptr && reg >= 0)
      get(vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(reg), v.data());
    return v;
  }
  static void setEnv(bool vertex, int reg, const Env& v) {
    cProgramEnv::set(vertex ? cProgramEnv::kVERTEX : cProgramEnv::kPIXEL, reg, 1, v.data());
  }
  // The register (or unit) of a named constant of the material's shader.
  static int32_t vertexIndex(const _sSerial::_sState* s, const char* name) {
    return cShaderUtility::getConstantIndex(s->shader->getVertexShader()->getShaderConstTable(), name);
  }
  static int32_t pixelIndex(const _sSerial::_sState* s, const char* name) {
    return cShaderUtility::getConstantIndex(s->shader->getPixelShader()->getShaderConstTable(), name);
  }
  static bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
  static GLint integer(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
  }
  static float real(GLenum what) {
    GLfloat v = 0;
    glGetFloatv(what, &v);
    return v;
  }
  static std::array<bool, 4> colourMask() {
    GLboolean m[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, m);
    return {m[0] == GL_TRUE, m[1] == GL_TRUE, m[2] == GL_TRUE, m[3] == GL_TRUE};
  }
  static bool depthWrites() {
    GLboolean m = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m);
    return m == GL_TRUE;
  }
  // The texture name GL has on a unit's 2D target.
  static GLint boundOn(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    glActiveTexture(GL_TEXTURE0);
    return name;
  }
  // A material made in memory (released by the fixture).
  _sSerial::_sState* material(const char* shaderName) {
    auto* s = schema_test::make<_sSerial::_sState>();
    s->shaderName.set(shaderName);
    loose_.push_back(s);
    return s;
  }

  mesa_test::SceneGraphics graphics_;
  vantortest::TempDir temp_{"vantor-gamedriver-gl-"};
  std::unique_ptr<mkgameshaders::cDataRoot> root_;
  std::unique_ptr<cShaderDriverManager> manager_ = std::make_unique<cShaderDriverManager>();
  _sCamera camera_;
  std::unique_ptr<_sSceneManager> pass_;
  _sSerial::_sMatrix34 world_ = _sSerial::_sMatrix34::unit;
  std::vector<scenedb_test::Bytes> images_;
  std::vector<std::unique_ptr<_sModel>> models_;
  std::vector<_sSerial::_sState*> loose_;
  bool started_ = false;
};

}  // namespace driver_test
