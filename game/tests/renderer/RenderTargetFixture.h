// What the renderer's GL tests of frame buffers, post effects and query packets share: the
// engine's graphics on the tests' Mesa, optionally in a scratch working directory holding the
// post effects' programs under ./data/V5SHADER (as tools/mkgameshaders writes them), frame
// buffers that go before the graphics do, and texel images written into and read out of
// textures behind the engine's back without disturbing its record of the bound textures.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/FrameBuffer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"

namespace render_test {

struct Texel {
  int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& out, const Texel& t) {
  return out << "(" << t.r << "," << t.g << "," << t.b << "," << t.a << ")";
}

// A w x h RGBA8 image, row 0 at the bottom as GL keeps textures.
struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;

  Image(int width, int height, Texel fill = {0, 0, 0, 255}) : w(width), h(height), rgba(4u * width * height) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, fill);
  }
  void set(int x, int y, Texel t) {
    uint8_t* p = &rgba[4u * (static_cast<size_t>(y) * w + x)];
    p[0] = static_cast<uint8_t>(t.r);
    p[1] = static_cast<uint8_t>(t.g);
    p[2] = static_cast<uint8_t>(t.b);
    p[3] = static_cast<uint8_t>(t.a);
  }
  Texel at(int x, int y) const {
    const uint8_t* p = &rgba[4u * (static_cast<size_t>(y) * w + x)];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The image into level 0 of the texture; the unit's binding is put back.
inline void upload(const _sSerial::_sTexture* texture, const Image& image) {
  GLint before = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.w, image.h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
}

// Level 0 of the texture, as it is now.
inline Image download(const _sSerial::_sTexture* texture) {
  Image image(texture->width, texture->height);
  GLint before = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
  return image;
}

inline ::testing::AssertionResult near(const Texel& got, const Texel& want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want;
}

inline GLint boundFramebuffer() {
  GLint name = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
  return name;
}

// The graphics on a 64 x 64 window. With programs, the post effects' programs are written
// into a scratch directory that is the working directory until the end.
class RenderTargetTest : public ::testing::Test {
protected:
  explicit RenderTargetTest(bool programs = false) : programs_(programs) {}

  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    kormelin::System::initializeSystem(0, nullptr);
    started_ = true;
    if (programs_) {
      ASSERT_TRUE(work_.made());
      ASSERT_EQ(::mkdir(work_.file("data").c_str(), 0700), 0);
      std::string error;
      ASSERT_TRUE(mkgameshaders::writePostEffectPrograms(work_.file("data/V5SHADER"), &error)) << error;
      char cwd[4096];
      ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
      cwd_ = cwd;
      ASSERT_EQ(chdir(work_.path().c_str()), 0);
    }
    ASSERT_TRUE(graphics_.prepare(64, 64, "render targets"));
    ASSERT_TRUE(graphics_.up());
  }
  void TearDown() override {
    if (!started_) return;
    release();
    buffers_.clear();
    graphics_.down();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    kormelin::System::terminateSystem();
  }
  // What the test holds on GL, let go before the graphics.
  virtual void release() {}

  // An RGBA8 frame buffer of the test's, destroyed before the graphics go down.
  cFrameBuffer* buffer(uint32_t width, uint32_t height, uint8_t depthBits = 0, uint8_t stencilBits = 0) {
    buffers_.push_back(std::make_unique<cFrameBuffer>());
    cFrameBuffer* fb = buffers_.back().get();
    EXPECT_TRUE(fb->initialize(width, height, _sScene::kTEXTUREFORMAT_RGBA8, depthBits, stencilBits, nullptr,
                               nullptr, false, false));
    return fb;
  }

  bool programs_;
  bool started_ = false;
  vantortest::TempDir work_{"vantor-render-"};
  std::string cwd_;
  mesa_test::SceneGraphics graphics_;
  std::vector<std::unique_ptr<cFrameBuffer>> buffers_;
};

}  // namespace render_test
