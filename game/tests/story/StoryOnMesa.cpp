// The story's own drawing on the tests' Mesa under Xvfb, read back before the swap: the
// ending's black bars around the reduced replay window, and the continue's picture of the last
// race drawn as a full-screen quad.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/story/SeqStoryContinue.h"
#include "game/story/SeqStoryEnding.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/util/Primitive.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 64;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

Rgb pixel(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}
bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

class StoryOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    manager_ = gametest::start2DOnMesa(kWidth, kHeight, "story test");
    ASSERT_NE(manager_, nullptr);
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (!started_) return;
    for (_sSerial::_sTexture* t : textures_) {
      _sScene::destroyTexture(t);
      t->unlink();
    }
    for (_sSerial::_sTextureImage* i : images_) i->unlink();
    cPrimitive::terminate();
    gametest::stop2DOnMesa(manager_);
  }
  // A 16 by 16 texture: its left half red, its right half green (or, across, its top half red
  // and its bottom half blue).
  _sSerial::_sTexture* halves(bool across = false) {
    ddswriter::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(16, 16, 1), [across](uint32_t, uint32_t, uint32_t x, uint32_t y) {
      if (across) return y < 8 ? 0xFFFF0000u : 0xFF0000FFu;
      return x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
    });
    return texture(dds);
  }
  // A render texture of the window's size, as the renderer's snapshot texture is.
  _sSerial::_sTexture* windowSized() {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    _sScene::createRenderTexture(t, kWidth, kHeight, _sScene::kTEXTUREFORMAT_RGBA8);
    textures_.push_back(t);
    return t;
  }
  _sSerial::_sTexture* texture(ddswriter::Bytes dds) {
    _sSerial::_sTexture* made = nullptr;
    _sSerial::_sTextureImage* image = nullptr;
    EXPECT_TRUE(_sScene::createTextureFromMemory(dds.data(), static_cast<uint32_t>(dds.size()), &made, &image));
    if (made != nullptr) textures_.push_back(made);
    if (image != nullptr) images_.push_back(image);
    return made;
  }
  void frame() {
    _sScene::execute();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  bool started_ = false;
  _sSceneManager* manager_ = nullptr;
  std::vector<_sSerial::_sTexture*> textures_;
  std::vector<_sSerial::_sTextureImage*> images_;
};

TEST_F(StoryOnMesa, TheEndingsBarsBlackenEverythingOutsideTheWindow) {
  manager_->beginPacketList();
  // A white picture under everything, as the replay would be.
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  cPrimitive::setRectangle(0, 0, kWidth, kHeight, 0.99999f);
  cPrimitive::end(manager_);
  seqStoryEnding::drawBars(manager_, kWidth, kHeight);
  frame();
  // The window: x 32..71 (40 % of 80 and half the width), y 16..47.
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(pixel(33, 17), white);
  EXPECT_EQ(pixel(70, 46), white);
  EXPECT_EQ(pixel(50, 30), white);
  EXPECT_EQ(pixel(31, 30), black) << "left bar";
  EXPECT_EQ(pixel(72, 30), black) << "right bar";
  EXPECT_EQ(pixel(50, 15), black) << "top bar";
  EXPECT_EQ(pixel(50, 48), black) << "bottom bar";
  EXPECT_EQ(pixel(0, 0), black);
  EXPECT_EQ(pixel(79, 63), black);
}

TEST_F(StoryOnMesa, TheContinueDrawsTheLastRacesPictureFullScreen) {
  _sSerial::_sTexture* picture = halves();
  ASSERT_NE(picture, nullptr);
  manager_->beginPacketList();
  seqStoryContinue::drawSnapshot(manager_, picture, kWidth, kHeight);
  seqStoryContinue::drawSnapshot(manager_, nullptr, kWidth, kHeight);  // no picture: nothing
  frame();
  EXPECT_TRUE(near(pixel(2, 2), Rgb{255, 0, 0})) << pixel(2, 2);
  EXPECT_TRUE(near(pixel(30, 60), Rgb{255, 0, 0})) << pixel(30, 60);
  EXPECT_TRUE(near(pixel(77, 2), Rgb{0, 255, 0})) << pixel(77, 2);
  EXPECT_TRUE(near(pixel(50, 61), Rgb{0, 255, 0})) << pixel(50, 61);
}

// The picture is the last race's frame as the renderer copies it after the 2D pass (a copy of
// the window's frame into the snapshot's texture): drawn again it stands as the frame stood,
// its top at the top (upside down, the window's right margin showed the network icon's names
// turned over above the icon).
TEST_F(StoryOnMesa, TheContinueDrawsTheLastRacesPictureAsTheFrameStood) {
  _sSerial::_sTexture* picture = halves(true);
  _sSerial::_sTexture* snapshot = windowSized();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(snapshot, nullptr);
  ASSERT_NE(_sScene::_pPrimaryFrameBuffer, nullptr);
  // The race's frame: the picture (a loaded texture, its first row at its top) on a plain quad.
  manager_->beginPacketList();
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setTexture(picture);
  cPrimitive::setRectanglePT(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight), 0.5f);
  cPrimitive::end(manager_);
  frame();
  ASSERT_TRUE(near(pixel(40, 4), Rgb{255, 0, 0})) << "the frame's top " << pixel(40, 4);
  ASSERT_TRUE(near(pixel(40, 59), Rgb{0, 0, 255})) << "the frame's foot " << pixel(40, 59);
  _sScene::_pPrimaryFrameBuffer->copyFrameToTexture(snapshot, 0, 0, 0, 0, kWidth, kHeight, false);
  manager_->beginPacketList();
  seqStoryContinue::drawSnapshot(manager_, snapshot, kWidth, kHeight);
  frame();
  EXPECT_TRUE(near(pixel(40, 4), Rgb{255, 0, 0})) << "the picture's top " << pixel(40, 4);
  EXPECT_TRUE(near(pixel(40, 59), Rgb{0, 0, 255})) << "the picture's foot " << pixel(40, 59);
}

}  // namespace
