// The immediate drawing path on a real GL (the tests' Xvfb, Mesa): vertices sent component by
// component to the bound program's generic attributes, read back as pixels.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"
#include "platform/tests/TempDir.h"

namespace {

class ImmediateDrawOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    const std::string& base = shader_test::useTestShaderTree();
    ASSERT_FALSE(base.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_TRUE(work_.made());
    ASSERT_EQ(chdir(work_.path().c_str()), 0);
    _sSystem::resetForTest();
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
    std::strcpy(_sSystem::strTitleName, "immediate test");
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
    manager_ = new _sShaderManager;
    ASSERT_TRUE(manager_->initialize());
    ASSERT_TRUE(offscreen(16));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    if (fbo_ != 0) {
      const zirn::glh_helper& h = zirn::g_glh_helper;
      h.glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
      h.glDeleteFramebuffers(1, &fbo_);
      h.glDeleteRenderbuffers(1, &rb_);
    }
    if (manager_ != nullptr) {
      manager_->terminate();
      delete manager_;
    }
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    _sSystem::resetForTest();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
  }
  bool offscreen(int size) {
    const zirn::glh_helper& h = zirn::g_glh_helper;
    if (!h.is_framebuffer_object) return false;
    h.glGenFramebuffers(1, &fbo_);
    h.glBindFramebuffer(GL_FRAMEBUFFER_EXT, fbo_);
    h.glGenRenderbuffers(1, &rb_);
    h.glBindRenderbuffer(GL_RENDERBUFFER_EXT, rb_);
    h.glRenderbufferStorage(GL_RENDERBUFFER_EXT, GL_RGBA8, size, size);
    h.glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, rb_);
    glViewport(0, 0, size, size);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return h.glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT) == static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT);
  }
  static void pixel(int x, int y, unsigned char out[4]) { glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out); }

  std::string cwd_;
  vantortest::TempDir work_{"vantor-immediate-"};
  _sShaderManager* manager_ = nullptr;
  GLuint fbo_ = 0, rb_ = 0;
};

}  // namespace

TEST_F(ImmediateDrawOnMesa, ColouredQuadReachesTheProgramsGenericInputs) {
  manager_->getShaderConstant()->vConstantColor = {1, 1, 1, 1};
  manager_->loadShader(manager_->getShaderByName("s_C"));
  // Left half red-ish, right half: the quad covers only x > 0.
  const _sPolyVertexPC quad[4] = {{0, -1, 0, 0xFF, 0x00, 0x00, 0x80},
                                  {1, -1, 0, 0xFF, 0x00, 0x00, 0x80},
                                  {1, 1, 0, 0xFF, 0x00, 0x00, 0x80},
                                  {0, 1, 0, 0xFF, 0x00, 0x00, 0x80}};
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, 0x9);
  unsigned char in[4] = {}, out[4] = {};
  pixel(12, 8, in);
  pixel(3, 8, out);
  EXPECT_EQ(in[0], 255);
  EXPECT_EQ(in[1], 0);
  EXPECT_EQ(in[2], 0);
  EXPECT_NEAR(in[3], 128, 1);
  EXPECT_EQ(out[0], 0) << "outside the quad stays clear";
  // Format 3 draws nothing and raises no error.
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, 0x3);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
