// The immediate drawing path on a real GL (the tests' Xvfb, Mesa): vertices sent component by
// component to the bound program's generic attributes, read back as pixels.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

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
#include "engine/tests/MesaFixture.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "platform/tests/TempDir.h"

namespace {

class ImmediateDrawOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    const std::string& base = shader_test::useTestShaderTree();
    ASSERT_FALSE(base.empty());
    _sSystem::resetForTest();
    ASSERT_TRUE(graphics_.up(work_, 64, 64, "immediate test"));
    manager_ = new _sShaderManager;
    ASSERT_TRUE(manager_->initialize());
    ASSERT_TRUE(target_.make(16));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    target_.release();
    if (manager_ != nullptr) {
      manager_->terminate();
      delete manager_;
    }
    graphics_.down();
    _sSystem::resetForTest();
  }
  static void pixel(int x, int y, unsigned char out[4]) { glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out); }

  vantortest::TempDir work_{"vantor-immediate-"};
  mesa_test::WindowGraphics graphics_;
  _sShaderManager* manager_ = nullptr;
  mesa_test::OffscreenTarget target_;
};

}  // namespace

TEST_F(ImmediateDrawOnMesa, ColouredQuadReachesTheProgramsGenericInputs) {
  manager_->getShaderConstant()->vConstantColor = {1, 1, 1, 1};
  manager_->loadShader(manager_->getShaderByName("s_C"));
  // A vertex colour is a colour word 0xAARRGGBB: pure red draws red, pure blue blue.
  struct Case {
    uint32_t word;
    int r, g, b, a;
  };
  const Case cases[] = {
      {0xFFFF0000u, 255, 0, 0, 255},
      {0xFF0000FFu, 0, 0, 255, 255},
      {0x80FF2010u, 255, 32, 16, 128},
  };
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    // The quad covers only x > 0.
    const _sPolyVertexPC quad[4] = {{0, -1, 0, c.word}, {1, -1, 0, c.word}, {1, 1, 0, c.word}, {0, 1, 0, c.word}};
    _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, 0x9);
    unsigned char in[4] = {}, out[4] = {};
    pixel(12, 8, in);
    pixel(3, 8, out);
    EXPECT_EQ(in[0], c.r) << std::hex << c.word;
    EXPECT_EQ(in[1], c.g) << std::hex << c.word;
    EXPECT_EQ(in[2], c.b) << std::hex << c.word;
    EXPECT_NEAR(in[3], c.a, 1) << std::hex << c.word;
    EXPECT_EQ(out[0], 0) << "outside the quad stays clear";
    // Format 3 draws nothing and raises no error.
    _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, 0x3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}
