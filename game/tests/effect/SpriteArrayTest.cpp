// The sprite arrays without graphics: capacity and refusal, the strip's squares and joins in
// the scene facing the camera, the topmost kind's squares on the screen sized by depth and the
// near cut, keeping the sprites for a second draw, and the texture-rectangle table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "engine/system/System.h"
#include "game/effect/SpriteArray.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/effect/UVTable.h"
#include "game/renderer/ShaderPreset.h"
#include "game/tests/effect/EffectSupport.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using Sprite = cSpriteArray::sSprite;
using Vertex = _sSerial::_sVertexPCT;

Sprite sprite(float x, float y, float z, float size, uint32_t colour = 0x80FF4020u) {
  return Sprite{x, y, z, size, 0.25f, 0.5f, 0.75f, 1.0f, colour};
}

class SpriteArray : public particle_test::ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    savedX_ = _sSystem::ulWindowSizeX;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = particle_test::kViewWidth;
    _sSystem::ulWindowSizeY = particle_test::kViewHeight;
    // Looking down -z from the origin: the camera's right is +x and its up +y.
    camera_ = particle_test::makeCamera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -10.0f}, 1.0f, 4.0f / 3.0f, 0.5f, 200.0f);
    manager_.initialize(5);
    _sScreenCoord viewport = particle_test::makeViewport();
    viewport.slFrameWidth = particle_test::kViewWidth;
    viewport.slFrameHeight = particle_test::kViewHeight;
    manager_.setViewport(&viewport);
    manager_.attachCamera(&camera_);
    begin();
  }
  void TearDown() override {
    manager_.attachCamera(nullptr);
    manager_.terminate();
    _sScene::pCurrentSceneManager = nullptr;
    _sSystem::ulWindowSizeX = savedX_;
    _sSystem::ulWindowSizeY = savedY_;
    ParticleWorld::TearDown();
  }
  void begin() {
    _sPrimitive::reset();
    _sScene::initializePacket();
    manager_.beginPacketList();
  }
  // The vertices of the strip's last flush.
  static std::vector<Vertex> vertices(cSpriteArray& array) {
    const cStrip* strip = array.getStrip();
    const auto* v = static_cast<const Vertex*>(strip->pVertexArray->getBuffer());
    return std::vector<Vertex>(v, v + strip->ulCount);
  }
  static ::testing::AssertionResult at(const Vertex& v, float x, float y, float z, float tolerance = 1e-4f) {
    if (std::fabs(v.position.x - x) <= tolerance && std::fabs(v.position.y - y) <= tolerance &&
        std::fabs(v.position.z - z) <= tolerance) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << v.position.x << ", " << v.position.y << ", " << v.position.z
                                         << ") vs (" << x << ", " << y << ", " << z << ")";
  }

  _sSceneManager manager_;
  uint32_t savedX_ = 0, savedY_ = 0;
};

TEST_F(SpriteArray, ACapacityOf128Takes128AndRefusesThe129th) {
  cSpriteArray array;
  array.initialize(nullptr, 128);
  EXPECT_EQ(array.getSpriteNumberMax(), 128u);
  EXPECT_EQ(array.getStrip()->pVertexArray->getVertexNumber(), 6u * 128u - 2u) << "sized once for the capacity";
  const Sprite s = sprite(0, 0, -5, 1);
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(array.addSprite(&s)) << i;
  EXPECT_FALSE(array.addSprite(&s));
  EXPECT_EQ(array.getSpriteNumber(), 128u);
  array.clear();
  EXPECT_EQ(array.getSpriteNumber(), 0u);
  EXPECT_TRUE(array.addSprite(&s));
}

// Additive, depth writes off (alpha blending), the camera's transform, and a private clone of
// the preset effect state; the topmost kind draws on the screen matrix.
TEST_F(SpriteArray, TheStripDrawsAdditivelyWithAClonedPresetState) {
  cSpriteArray world;
  cTopmostSpriteArray top;
  world.initialize(nullptr, 4);
  top.initialize(nullptr, 4);
  for (cSpriteArray* array : {static_cast<cSpriteArray*>(&world), static_cast<cSpriteArray*>(&top)}) {
    const _sAttribute* a = array->getAttribute();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->bEnableAlphaBlend);
    EXPECT_EQ(a->uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
    ASSERT_NE(a->pState, nullptr);
    EXPECT_NE(a->pState, presets_.getState(cShaderPreset::kSHADER_ID_EF_A)) << "a clone, not the preset";
  }
  EXPECT_NE(world.getAttribute()->pState, top.getAttribute()->pState);
  EXPECT_EQ(world.getAttribute()->ulMatrixMode, 0u);
  EXPECT_EQ(top.getAttribute()->ulMatrixMode, 1u);
}

// One sprite is one square of four vertices facing the camera; three are 16 with the joins:
// the previous vertex again and the next square's first vertex twice.
TEST_F(SpriteArray, SquaresFaceTheCameraAndJoinWithRepeatedVertices) {
  cSpriteArray array;
  array.initialize(nullptr, 8);
  const Sprite one = sprite(1, 2, -5, 2);
  ASSERT_TRUE(array.addSprite(&one));
  array.draw(&manager_, false);
  std::vector<Vertex> v = vertices(array);
  ASSERT_EQ(v.size(), 4u);
  // v0 = P + R - U, v1 = P - R - U, v2 = P + R + U, v3 = P - R + U, half the size each way.
  EXPECT_TRUE(at(v[0], 2, 1, -5));
  EXPECT_TRUE(at(v[1], 0, 1, -5));
  EXPECT_TRUE(at(v[2], 2, 3, -5));
  EXPECT_TRUE(at(v[3], 0, 3, -5));
  const float uv[4][2] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.75f, 0.5f}, {0.75f, 1.0f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].uv0.x, uv[k][0]) << k;
    EXPECT_EQ(v[k].uv0.y, uv[k][1]) << k;
    EXPECT_EQ(v[k].color, one.color) << k;
  }

  array.clear();
  const Sprite three[3] = {sprite(0, 0, -5, 1, 0xFF000001u), sprite(3, 0, -5, 1, 0xFF000002u),
                           sprite(6, 0, -5, 1, 0xFF000003u)};
  for (const Sprite& s : three) ASSERT_TRUE(array.addSprite(&s));
  begin();
  array.draw(&manager_, true);
  v = vertices(array);
  ASSERT_EQ(v.size(), 16u);
  for (int square = 1; square < 3; ++square) {
    const size_t join = 4 + 6 * static_cast<size_t>(square - 1);
    EXPECT_TRUE(at(v[join], v[join - 1].position.x, v[join - 1].position.y, v[join - 1].position.z)) << square;
    EXPECT_TRUE(at(v[join + 1], v[join + 2].position.x, v[join + 2].position.y, v[join + 2].position.z)) << square;
    EXPECT_TRUE(at(v[join + 2], three[square].x + 0.5f, -0.5f, -5)) << square;
    EXPECT_EQ(v[join + 2].color, three[square].color);
  }
  EXPECT_EQ(array.getSpriteNumber(), 0u) << "cleared after the draw";
}

// One packet per draw; clearAfter false keeps the sprites, so a second draw draws them again;
// an empty array queues nothing.
TEST_F(SpriteArray, DrawingWithoutClearingDrawsTheSameSpritesTwice) {
  cSpriteArray array;
  array.initialize(nullptr, 8);
  array.draw(&manager_, true);
  EXPECT_EQ(effect_test::primitives(&manager_), 0u) << "nothing to draw";
  const Sprite s[2] = {sprite(0, 0, -5, 1), sprite(1, 0, -5, 1)};
  for (const Sprite& x : s) ASSERT_TRUE(array.addSprite(&x));
  array.draw(&manager_, false);
  EXPECT_EQ(array.getSpriteNumber(), 2u);
  array.draw(&manager_, false);
  EXPECT_EQ(effect_test::primitives(&manager_), 2u) << "one packet a draw";
  EXPECT_EQ(array.getStrip()->ulCount, 10u);
  array.draw(&manager_, true);
  EXPECT_EQ(effect_test::primitives(&manager_), 3u);
  EXPECT_EQ(array.getSpriteNumber(), 0u);
}

// The topmost square: centred on the sprite's screen point, half its world size seen at its
// depth; a sprite exactly at the near distance is skipped, one just beyond it is drawn, and a
// draw that skipped everything still empties the list.
TEST_F(SpriteArray, TopmostSpritesAreSizedByDepthAndCutAtTheNearDistance) {
  cTopmostSpriteArray array;
  array.initialize(nullptr, 8);
  const Sprite far = sprite(0, 0, -10, 2);
  ASSERT_TRUE(array.addSprite(&far));
  array.draw(&manager_, true);
  std::vector<Vertex> v = vertices(array);
  ASSERT_EQ(v.size(), 4u);
  // A half size of 1 at depth 10 covers 1 / (10 tan(fov / 2)) of the half height.
  const float a = 1.0f / (10.0f * std::tan(0.5f)) * particle_test::kViewHeight * 0.5f;
  const float cx = particle_test::kViewWidth * 0.5f, cy = particle_test::kViewHeight * 0.5f;
  EXPECT_TRUE(at(v[0], cx - a, cy + a, 0, 1e-2f));
  EXPECT_TRUE(at(v[1], cx - a, cy - a, 0, 1e-2f));
  EXPECT_TRUE(at(v[2], cx + a, cy + a, 0, 1e-2f));
  EXPECT_TRUE(at(v[3], cx + a, cy - a, 0, 1e-2f));

  begin();
  const Sprite atNear = sprite(0, 0, -0.5f, 1);
  ASSERT_TRUE(array.addSprite(&atNear));
  array.draw(&manager_, true);
  EXPECT_EQ(effect_test::primitives(&manager_), 0u) << "at the near distance";
  EXPECT_EQ(array.getSpriteNumber(), 0u) << "cleared though nothing was drawn";
  const Sprite beyond = sprite(0, 0, -0.5001f, 1);
  ASSERT_TRUE(array.addSprite(&atNear));
  ASSERT_TRUE(array.addSprite(&beyond));
  array.draw(&manager_, false);
  EXPECT_EQ(effect_test::primitives(&manager_), 1u);
  EXPECT_EQ(array.getStrip()->ulCount, 4u) << "only the one beyond";
  EXPECT_EQ(array.getSpriteNumber(), 2u);
}

// A manager without a frame buffer of its own (frame size -1) is the window: the sprite keeps
// its size instead of shrinking to a speck.
TEST_F(SpriteArray, TopmostSpritesOnAWindowManagerKeepTheirSize) {
  _sScreenCoord viewport = particle_test::makeViewport();
  manager_.setViewport(&viewport);
  cTopmostSpriteArray array;
  array.initialize(nullptr, 2);
  const Sprite s = sprite(0, 0, -10, 2);
  ASSERT_TRUE(array.addSprite(&s));
  array.draw(&manager_, true);
  const std::vector<Vertex> v = vertices(array);
  ASSERT_EQ(v.size(), 4u);
  const float a = 1.0f / (10.0f * std::tan(0.5f)) * particle_test::kViewHeight * 0.5f;
  EXPECT_NEAR(v[2].position.x - v[0].position.x, 2.0f * a, 1e-2f);
  EXPECT_NEAR(v[0].position.y - v[1].position.y, 2.0f * a, 1e-2f);
}

// Rectangles in texels become texture coordinates of the table's texture; a number past the end
// grows the table with zero rectangles.
TEST_F(SpriteArray, TheUVTableNormalisesRowsAndFillsGapsWithZero) {
  _sSerial::_sTexture texture;
  texture.width = 256;
  texture.height = 128;
  cUVTable table;
  table.initialize(&texture);
  table.addUV(5, cUVTable::sUV{0, 0, 32, 16});
  ASSERT_EQ(table.getUVNumber(), 6u);
  for (unsigned long n = 0; n < 5; ++n) {
    const cUVTable::sUV& r = table.getUV(n);
    EXPECT_EQ(r.u0 + r.v0 + r.u1 + r.v1, 0.0f) << n;
  }
  const cUVTable::sUV& five = table.getUV(5);
  EXPECT_EQ(five.u0, 0.0f);
  EXPECT_EQ(five.v0, 0.0f);
  EXPECT_EQ(five.u1, 0.125f);
  EXPECT_EQ(five.v1, 0.125f);
  table.addUV(2, cUVTable::sUV{128, 64, 256, 128});
  EXPECT_EQ(table.getUV(2).u0, 0.5f);
  EXPECT_EQ(table.getUV(2).v1, 1.0f);
  EXPECT_EQ(table.getUVNumber(), 6u) << "a number inside overwrites";
  table.destroy();
  EXPECT_EQ(table.getUVNumber(), 0u);
  EXPECT_EQ(table.getTexture(), nullptr);
}

}  // namespace
