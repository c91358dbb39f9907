// The immediate drawing helpers on the tests' Mesa under Xvfb, read back before the swap: a
// 2D rectangle, a textured rectangle's corners, a model matrix that moves only its own
// primitive, the axes' end points, a sprite drawn twice, a flushed strip, and a dynamic vertex
// buffer rewritten in place; and the player's avatar drawn as a quad.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/playerdata/Player.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/util/DynamicVBO.h"
#include "game/util/Primitive.h"
#include "game/util/SimpleSprite.h"
#include "game/util/Strip.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 64;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
// GoogleTest finds this when it prints an Rgb, so a failed comparison shows the channel values,
// for example 255,0,0, and not raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

// The pixel at (x, y) in screen coordinates (y downwards).
Rgb pixel(int x, int y) {
  unsigned char p[4] = {};
  // OpenGL counts window rows from the bottom, so y is turned over: y = 0 reads row 63, the top
  // one. The caller gets the current framebuffer's content, so frame() must have run first.
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

// Compares each channel with a tolerance of 2 for sampled colours: 253 still matches 255, 252 does
// not. Flat colours are compared exactly with ==.
bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

const Rgb kBlack = {0, 0, 0};
const Rgb kWhite = {255, 255, 255};
const Rgb kRed = {255, 0, 0};

// Starts the 2D scene and cPrimitive before each test and ends them afterwards. Textures made
// through texture() belong to the fixture, so tests only borrow the pointers and must not unlink
// them.
class DrawingOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    // Set only once the display check has been passed. GoogleTest calls TearDown even when SetUp
    // leaves early, and the flag then keeps TearDown from ending a scene that was never started.
    started_ = true;
    manager_ = gametest::start2DOnMesa(kWidth, kHeight, "drawing test");
    ASSERT_NE(manager_, nullptr);
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (!started_) return;
    // Textures go first, while the GL scene that holds their objects is still up. destroyTexture
    // still needs the object, so unlink, which gives up the fixture's hold on it, comes second.
    for (_sSerial::_sTexture* t : textures_) {
      _sScene::destroyTexture(t);
      t->unlink();
    }
    for (_sSerial::_sTextureImage* i : images_) i->unlink();
    cPrimitive::terminate();
    gametest::stop2DOnMesa(manager_);
  }
  // A 16 by 16 texture of four quadrants: top-left red, top-right green, bottom-left blue,
  // bottom-right white; or all white.
  _sSerial::_sTexture* texture(bool quadrants) {
    ddswriter::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(16, 16, 1), [quadrants](uint32_t, uint32_t, uint32_t x, uint32_t y) {
      if (!quadrants) return 0xFFFFFFFFu;
      // The values are 0xAARRGGBB, so 0xFFFF0000 is opaque red. The quadrants split at 8: in the
      // upper half x = 7 is red and x = 8 is green.
      if (y < 8) return x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
      return x < 8 ? 0xFF0000FFu : 0xFFFFFFFFu;
    });
    _sSerial::_sTexture* made = nullptr;
    _sSerial::_sTextureImage* image = nullptr;
    EXPECT_TRUE(_sScene::createTextureFromMemory(dds.data(), static_cast<uint32_t>(dds.size()), &made, &image));
    // Null results are left out so that TearDown can use the entries unchecked. The caller still
    // gets the null and has to assert on it.
    if (made != nullptr) textures_.push_back(made);
    if (image != nullptr) images_.push_back(image);
    return made;
  }
  void frame() {
    // Draws the queued packets. Until this call the drawing helpers have only recorded them, so a
    // pixel read earlier would not show them.
    _sScene::execute();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  bool started_ = false;
  _sSceneManager* manager_ = nullptr;
  std::vector<_sSerial::_sTexture*> textures_;
  std::vector<_sSerial::_sTextureImage*> images_;
};

TEST_F(DrawingOnMesa, A2DRectangleCoversItsPixelsFromTheTopLeft) {
  manager_->beginPacketList();
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setColor(_sSerial::_sColor8::red);
  cPrimitive::setRectangle(0, 0, 10, 20, 0);
  cPrimitive::end(manager_);
  frame();
  // The right and bottom edges are exclusive: x runs from 0 to 9 and y from 0 to 19, so (9, 19) is
  // the last red pixel and column 10 and row 20 stay black.
  EXPECT_EQ(pixel(0, 0), kRed);
  EXPECT_EQ(pixel(9, 19), kRed);
  EXPECT_EQ(pixel(10, 5), kBlack);
  EXPECT_EQ(pixel(5, 20), kBlack);
}

TEST_F(DrawingOnMesa, ATexturedRectangleMapsTheTexturesCornersToItsCorners) {
  _sSerial::_sTexture* quadrants = texture(true);
  ASSERT_NE(quadrants, nullptr);
  manager_->beginPacketList();
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setTexture(quadrants);
  // The 16 texels spread over 48 pixels, 3 pixels each, and the quadrants meet at pixel 32. Pixel
  // 12 falls in the middle of texel 1 and pixel 51 in the middle of texel 14, far from the seam
  // where filtering could mix colours.
  cPrimitive::setRectanglePT(8, 8, 56, 56, 0);
  cPrimitive::end(manager_);
  frame();
  EXPECT_TRUE(near(pixel(12, 12), kRed)) << pixel(12, 12);
  EXPECT_TRUE(near(pixel(51, 12), Rgb{0, 255, 0})) << pixel(51, 12);
  EXPECT_TRUE(near(pixel(12, 51), Rgb{0, 0, 255})) << pixel(12, 51);
  EXPECT_TRUE(near(pixel(51, 51), kWhite)) << pixel(51, 51);
  EXPECT_EQ(pixel(4, 4), kBlack);
}

// The player's avatar is one textured quad over the rectangle given, the texture's corners on
// its corners; without a texture nothing is drawn.
TEST_F(DrawingOnMesa, ThePlayersAvatarCoversItsRectangle) {
  _sSerial::_sTexture* quadrants = texture(true);
  ASSERT_NE(quadrants, nullptr);
  cPlayer player;
  manager_->beginPacketList();
  // Had this call drawn anything, it would have covered the whole 64 by 64 screen, and the black
  // checks at (4, 4) and (58, 58) would fail.
  player.drawAvatar(0, 0, 64, 64);  // no texture yet
  player.playerData.avatar.pTexture = quadrants;
  // The last two arguments are a width and a height: 8 + 48 = 56, the same area as the rectangle
  // given by its corners in the test above.
  player.drawAvatar(8, 8, 48, 48);
  frame();
  player.playerData.avatar.pTexture = nullptr;  // the fixture's texture
  EXPECT_TRUE(near(pixel(12, 12), kRed)) << pixel(12, 12);
  EXPECT_TRUE(near(pixel(51, 12), Rgb{0, 255, 0})) << pixel(51, 12);
  EXPECT_TRUE(near(pixel(12, 51), Rgb{0, 0, 255})) << pixel(12, 51);
  EXPECT_TRUE(near(pixel(51, 51), kWhite)) << pixel(51, 51);
  EXPECT_EQ(pixel(4, 4), kBlack);
  EXPECT_EQ(pixel(58, 58), kBlack);
}

TEST_F(DrawingOnMesa, AMatrixMovesOnlyItsOwnPrimitive) {
  _sSerial::_sMatrix34 shift = _sSerial::_sMatrix34::unit;
  // Column 3 of row 0 is the x translation. The rectangle from 0 to 10 lands on 30 to 40, so pixel
  // 35 is red and pixel 5 stays black.
  shift.m[0][3] = 30.0f;
  manager_->beginPacketList();
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setMatrix(shift);
  cPrimitive::setColor(_sSerial::_sColor8::red);
  cPrimitive::setRectangle(0, 0, 10, 10, 0);
  cPrimitive::end(manager_);
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);  // the identity again
  // Neither matrix nor colour is set here. White at (5, 45) shows that begin also put the colour
  // back, not only the matrix.
  cPrimitive::setRectangle(0, 40, 10, 50, 0);
  cPrimitive::end(manager_);
  cPrimitive::end(manager_);  // a second end adds nothing
  EXPECT_EQ(manager_->getPacketNumber(), 2u);
  frame();
  EXPECT_EQ(pixel(35, 5), kRed);
  EXPECT_EQ(pixel(5, 5), kBlack);
  EXPECT_EQ(pixel(5, 45), kWhite);
  EXPECT_EQ(pixel(35, 45), kBlack);
}

TEST_F(DrawingOnMesa, TheAxesRunFromTheFramesOriginAlongItsAxes) {
  _sSerial::_sMatrix34 frameAt = _sSerial::_sMatrix34::unit;
  frameAt.m[0][3] = 5.0f;
  const uint32_t before = _sPrimitive::getUsedVertexSize();
  manager_->beginPacketList();
  cPrimitive::drawAxis(frameAt, 2.0f, manager_);
  ASSERT_EQ(_sPrimitive::getUsedVertexSize() - before, 6u * 12u);
  // The vertices are read straight from the shared vertex buffer, starting at the fill level noted
  // before the call. Six positions of three floats make the 72 bytes asserted above; without that
  // assertion the loop could read past what was written.
  const float* v = reinterpret_cast<const float*>(_sPrimitive::pVertexBuffer + before);
  // Pairs of origin and tip for x, y and z: with the origin at x = 5 and a length of 2, the first
  // axis ends at 7.
  const float expected[6][3] = {{5, 0, 0}, {7, 0, 0}, {5, 0, 0}, {5, 2, 0}, {5, 0, 0}, {5, 0, 2}};
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v[i * 3 + k], expected[i][k]) << i << " " << k;
  }
  EXPECT_EQ(manager_->getPacketNumber(), 3u);
  // The shared instance keeps the state of the last line drawn, so blue here means that the z axis
  // comes last.
  EXPECT_EQ(cPrimitive::pInstance->attribute.uColor, _sSerial::_sColor8::blue.ulColor);
  EXPECT_EQ(cPrimitive::pInstance->ulPrimitiveType, _sScene::kPRIMITIVETYPE_LINESTRIP);
}

TEST_F(DrawingOnMesa, ASpriteDrawnTwiceIsWhiteTheSecondTime) {
  _sSerial::_sTexture* white = texture(false);
  ASSERT_NE(white, nullptr);
  cSimpleSprite sprite;
  manager_->beginPacketList();
  sprite.pTexture = white;
  sprite.color(255, 0, 0);
  sprite.rect(0, 0, 20, 20);
  sprite.draw();
  // The arguments are x, y, width and height, so this one covers 30 to 50 and leaves (25, 25)
  // between the two sprites black.
  sprite.rect(30, 30, 20, 20);
  sprite.draw();  // colour and texture set back: white, the texture kept by the primitive
  EXPECT_EQ(manager_->getPacketNumber(), 2u);
  frame();
  EXPECT_EQ(pixel(10, 10), kRed);
  EXPECT_EQ(pixel(40, 40), kWhite);
  EXPECT_EQ(pixel(25, 25), kBlack);
}

TEST_F(DrawingOnMesa, ASpriteWithoutThe2DManagerQueuesNothing) {
  // Ended by hand, so that draw() meets the state without a 2D manager.
  manager_->terminate();
  cSimpleSprite sprite;
  sprite.rect(0, 0, 4, 4);
  const uint32_t before = _sPrimitive::getUsedVertexSize();
  sprite.draw();
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), before);
  EXPECT_EQ(sprite.ucRed, 255);
  delete manager_;
  // TearDown hands manager_ to stop2DOnMesa; null keeps it from getting the deleted object.
  manager_ = nullptr;
}

TEST_F(DrawingOnMesa, AFlushedStripDrawsItsVertices) {
  _sSerial::_sTexture* white = texture(false);
  cStrip strip;
  // A refused vertex format leaves the strip without an array. The accepted 41 is 0x29, the value
  // that the dynamic buffer test passes with its PCT array.
  EXPECT_FALSE(strip.intialize(9, white, 4));
  EXPECT_EQ(strip.getVertexArray(), nullptr);
  ASSERT_TRUE(strip.intialize(41, white, 4));
  strip.getAttribute()->ulMatrixMode = 1;
  strip.getAttribute()->bEnablePunchThrough = false;
  auto* v = static_cast<_sSerial::_sVertexPCT*>(strip.getVertexArray()->getBuffer());
  // Left top, left bottom, right top, right bottom: in this zigzag order the strip's two triangles
  // fill the square from 16 to 48.
  const float xy[4][2] = {{16, 16}, {16, 48}, {48, 16}, {48, 48}};
  for (int i = 0; i < 4; ++i) {
    const float values[6] = {xy[i][0], xy[i][1], 0, 0, 0, 0};
    // A vertex takes 24 bytes: position at 0, colour at 12, texture coordinates at 16. The
    // coordinates come from values[3] and values[4]; values[5] is not copied.
    std::memcpy(&v[i], values, 12);
    const uint8_t green[4] = {0, 255, 0, 255};
    std::memcpy(reinterpret_cast<uint8_t*>(&v[i]) + 12, green, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&v[i]) + 16, values + 3, 8);
  }
  manager_->beginPacketList();
  strip.draw(cSimpleSprite::k2DSceneManager);  // before any flush: nothing
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
  strip.flush(100);  // no more than the array's four
  EXPECT_EQ(strip.pPrimitive->getVertexNumber(), 4u);
  strip.draw(cSimpleSprite::k2DSceneManager);
  EXPECT_EQ(manager_->getPacketNumber(), 1u);
  frame();
  EXPECT_TRUE(near(pixel(32, 32), Rgb{0, 255, 0})) << pixel(32, 32);
  EXPECT_EQ(pixel(8, 8), kBlack);
  // Flushing no vertices makes the strip undrawable again; the new packet list starts its count
  // from 0.
  strip.flush(0);
  manager_->beginPacketList();
  strip.draw(cSimpleSprite::k2DSceneManager);
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
}

TEST_F(DrawingOnMesa, ADynamicBufferRewritesItsFirstVerticesInPlace) {
  auto* array = static_cast<_sSerial::_sVertexArrayPCT*>(_sSerial::_sVertexArrayPCT::getClassObject()->_create());
  array->setVertexNumber(4);
  auto* bytes = static_cast<uint8_t*>(array->getBuffer());
  for (int i = 0; i < 4 * 24; ++i) bytes[i] = static_cast<uint8_t>(i);
  cDynamicVBO vbo;
  vbo.initialize(array, 0x29);
  ASSERT_NE(vbo.ulBuffer, 0u);
  EXPECT_EQ(vbo.getStrideSize(), 24u);
  EXPECT_EQ(vbo.getVertexDesc(), 0x29u);
  // The second pattern runs from 200 down to 105 and the first from 0 up to 95, so no byte is the
  // same in both and each one shows which write it came from.
  for (int i = 0; i < 4 * 24; ++i) bytes[i] = static_cast<uint8_t>(200 - i);
  // Two vertices of 24 bytes replace bytes 0 to 47; bytes 48 to 95 must keep the first pattern.
  EXPECT_TRUE(vbo.write(array, 2));
  std::vector<uint8_t> back(4 * 24);
  // Binds the buffer to GL_ARRAY_BUFFER, which the size and data queries below read from.
  vbo.load();
  GLint size = 0;
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  ASSERT_NE(gl.glGetBufferSubData, nullptr);
  gl.glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  gl.glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(back.size()), back.data());
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(size, 4 * 24);
  for (int i = 0; i < 4 * 24; ++i) {
    EXPECT_EQ(back[i], static_cast<uint8_t>(i < 48 ? 200 - i : i)) << i;
  }
  // More than the array and the buffer hold: only what they hold is written.
  EXPECT_TRUE(vbo.write(array, 1000));
  // A write past the end of a buffer object raises GL_INVALID_VALUE, so a count that was not cut
  // down would show here.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  vbo.destroy();
  EXPECT_EQ(vbo.ulBuffer, 0u);
  EXPECT_FALSE(vbo.write(array, 1));
  array->unlink();
}

}  // namespace
