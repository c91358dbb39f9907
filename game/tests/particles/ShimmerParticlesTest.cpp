// Heat shimmer: its render state's own two-texture list, the particles' drift and death, and
// the corner-coded quads: alpha from the intensity, the fade of quads near the screen's size,
// the corners' rotation, and single-frame particles that get exactly one chain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ShimmerParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector2d;
using _sSerial::_sVector3d;
using particle_test::kViewHeight;
using particle_test::kViewWidth;

// Takes heat shimmer particles through their whole cycle: seeds are stored, streamed into
// particles and cleared, then updated and chained into one strip whose vertices the tests read
// back. The fixture places the eye kDistance out on +z facing the origin, which lets emitAt pick
// the world size that projects to a wanted screen size. Each test initialises shimmer_ itself,
// with the capacity it needs, before storing anything.
constexpr float kDistance = 10.0f;

class ShimmerParticles : public particle_test::ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    camera_ = particle_test::makeCamera({0, 0, kDistance}, {0, 0, 0});
    // Half the view's height at distance 1; it must come from the camera set just above, because
    // emitAt relies on it.
    t_ = std::tan(0.5f * camera_.fFovY);
  }
  void TearDown() override {
    // The first test has already called destroy() itself, so a second call has to be harmless.
    shimmer_.destroy();
    ParticleWorld::TearDown();
  }
  // A particle at p whose quad has the screen value s (pixels before the width's scale).
  bool emitAt(const _sVector3d& p, float s, float intensity, bool singleFrame = false, float angle = 0.0f) {
    // The depth along the view axis, which must stay positive: p.z has to be below kDistance. The
    // size passed on undoes the projection s = size / (2 * depth * t_), and the factors of 1 and
    // steps of 0 keep the particle unchanged by updates.
    const float depth = kDistance - p.z;
    return shimmer_.store(p, {0, 0, 0}, 1.0f, 2.0f * s * depth * t_, angle, 0.0f, 0.0f, intensity, 1.0f,
                          {0.25f, 0.5f}, {0.75f, 1.0f}, singleFrame);
  }
  void streamed() {
    shimmer_.stream();
    shimmer_.clearSeeds();
  }
  void chain() { shimmer_.chain(camera_, light_, viewport_, false); }
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(shimmer_.getStrip()->getVertexArray()->getBuffer());
  }
  // The alpha of the one quad written, or -1 when none was.
  int alphaOfOne() {
    chain();
    if (shimmer_.getValidVertexNumber() == 0) return -1;
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_EQ(shimmer_.getValidVertexNumber(), 4u);
    return static_cast<int>(vertices()[0].color >> 24);
  }

  cShimmerParticles shimmer_;
  float t_ = 0;
};

TEST_F(ShimmerParticles, TheClonedStateDrawsWithAListOfItsOwn) {
  _sSerial::_sTexture* texture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  shimmer_.initialize(8, texture, &camera_, false);
  _sSerial::_sState* state = shimmer_.getState();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->getTextureNumber(), 2);
  EXPECT_EQ(state->getTexture(0), texture);
  EXPECT_EQ(state->getTexture(1), nullptr) << "no frame buffer on scene manager 6 here";
  // The clone needs its own list: putting this texture into the preset's list would change the
  // preset for its other users.
  EXPECT_NE(state->texture._pData, presets_.getState(cShaderPreset::kSHADER_ID_SHIMMER)->texture._pData);
  const _sAttribute& a = *shimmer_.getStrip()->getAttribute();
  EXPECT_EQ(a.pState, state);
  EXPECT_EQ(a.pTexture, texture);
  EXPECT_EQ(a.uBlendMode, _sAttribute::kBLENDMODE_ALPHA);
  EXPECT_EQ(a.ulMatrixMode, 1u);
  EXPECT_TRUE(a.bEnableAlphaBlend);
  // Four vertices a quad and two joining ones between neighbours: 8 * 6 - 2 = 46.
  EXPECT_EQ(shimmer_.getStrip()->getVertexArray()->getVertexNumber(), 46u);
  // Initialised again, the old clone and its list go (the sanitizers watch the release).
  shimmer_.initialize(8, texture, &camera_, false);
  EXPECT_EQ(shimmer_.getState()->getTexture(0), texture);
  shimmer_.destroy();
  // Comes after destroy(), because until then the state's list still points at the texture.
  texture->unlink();
}

TEST_F(ShimmerParticles, ASingleFrameParticleIsDrawnOnceAndRemovedEvenBehindTheNearPlane) {
  shimmer_.initialize(4, nullptr, &camera_, false);
  ASSERT_TRUE(emitAt({0, 0, 0}, 10.0f, 1.0f, true));
  // Ten units behind the eye, so it writes no quad, yet the chain must still remove it.
  ASSERT_TRUE(shimmer_.store({0, 0, 20}, {0, 0, 0}, 1, 5, 0, 0, 0, 1, 1, {0, 0}, {1, 1}, true));
  ASSERT_TRUE(emitAt({1, 0, 0}, 10.0f, 1.0f, false));
  streamed();
  ASSERT_EQ(shimmer_.getParticleNumber(), 3u);
  chain();
  EXPECT_EQ(shimmer_.getValidVertexNumber(), 10u) << "the two in front";
  EXPECT_EQ(shimmer_.getParticleNumber(), 1u) << "both single-frame particles are gone";
  chain();
  EXPECT_EQ(shimmer_.getValidVertexNumber(), 4u);
}

TEST_F(ShimmerParticles, AlphaComesFromTheIntensity) {
  struct Case {
    float intensity;
    int alpha;  // -1: nothing written
  };
  // The cases fit alpha = 255 * min(1, 10 * intensity), cut to a whole number: 0.05 gives 127.5,
  // so 127. An alpha below 2 writes nothing: 0.0008 gives 2.04 and is drawn, 0.0007 gives 1.79 and
  // is not.
  const Case cases[] = {{1.0f, 0xFF}, {0.1f, 0xFF}, {0.05f, 127}, {0.03f, 76}, {0.0008f, 2}, {0.0007f, -1}, {0, -1}};
  shimmer_.initialize(4, nullptr, &camera_, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intensity);
    // Without this the earlier cases' particles would live on and add their quads to the strip.
    shimmer_.clear();
    ASSERT_TRUE(emitAt({0, 0, 0}, 10.0f, c.intensity));
    streamed();
    EXPECT_EQ(alphaOfOne(), c.alpha);
  }
}

TEST_F(ShimmerParticles, QuadsNearTheScreensSizeFadeOut) {
  // Intensity 0.05 gives alpha 127 unfaded.
  const float h = static_cast<float>(kViewHeight);
  struct Case {
    float s;
    int alpha;
  };
  // The fade fits a factor of 2 - 6 * s / h, held to 0 to 1: full up to h / 6 and gone at h / 3.
  // At h / 4 it is 0.5, so 127.5 becomes 63; at 0.3 h it is 0.2, which gives 25.
  const Case cases[] = {{h / 8, 127}, {h / 6, 127}, {h / 4, 63}, {h * 0.3f, 25}, {h / 3, -1}, {h / 2, -1}};
  shimmer_.initialize(4, nullptr, &camera_, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    shimmer_.clear();
    ASSERT_TRUE(emitAt({0, 0, 0}, c.s, 0.05f));
    streamed();
    const int alpha = alphaOfOne();
    if (c.alpha < 0) {
      EXPECT_EQ(alpha, -1);
    } else {
      EXPECT_NEAR(alpha, c.alpha, 1);
    }
  }
}

TEST_F(ShimmerParticles, CornersCarryTheirCodeAndTurnWithTheAngle) {
  shimmer_.initialize(4, nullptr, &camera_, false);
  const float s = 20.0f;
  const float extent = static_cast<float>(kViewWidth) / 240.0f * s;
  const float a = camera_.fAspect;
  const float cx = kViewWidth / 2.0f;
  const float cy = kViewHeight / 2.0f;
  ASSERT_TRUE(emitAt({0, 0, 0}, s, 1.0f));
  streamed();
  chain();
  ASSERT_EQ(shimmer_.getValidVertexNumber(), 4u);
  const _sSerial::_sVertexPCT* v = vertices();
  const float x[4] = {cx - extent, cx + extent, cx - extent, cx + extent};
  const float y[4] = {cy + extent * a, cy + extent * a, cy - extent * a, cy - extent * a};
  // Bits 16 to 23 are set on the +x side and bits 8 to 15 on the smaller y side; the top byte is
  // the alpha, full at intensity 1.
  const uint32_t code[4] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u};
  // The texture's u changes along the screen's y and its v along the screen's x.
  const _sVector2d uv[4] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.75f, 0.5f}, {0.75f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v[i].position.x, x[i], 1e-2f);
    EXPECT_NEAR(v[i].position.y, y[i], 1e-2f);
    EXPECT_EQ(v[i].color, code[i]);
    EXPECT_EQ(v[i].uv0.x, uv[i].x);
    EXPECT_EQ(v[i].uv0.y, uv[i].y);
  }
  // A quarter turn: the corner (+1, +1) lies at (X - S a, Y + S a).
  shimmer_.clear();
  ASSERT_TRUE(emitAt({0, 0, 0}, s, 1.0f, false, 1.5707964f));
  streamed();
  chain();
  EXPECT_NEAR(vertices()[1].position.x, cx - extent * a, 1e-2f);
  EXPECT_NEAR(vertices()[1].position.y, cy + extent * a, 1e-2f);
}

TEST_F(ShimmerParticles, ParticlesDriftGrowTurnAndFade) {
  shimmer_.initialize(4, nullptr, &camera_, false);
  ASSERT_TRUE(shimmer_.store({0, 0, 0}, {0.4f, 0, 0}, 0.5f, 10.0f, 0.0f, 0.1f, -3.0f, 0.5f, 0.5f, {0, 0}, {1, 1},
                             false));
  ASSERT_TRUE(shimmer_.store({0, 1, 0}, {0, 0, 0}, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.01f, 1.0f, {0, 0}, {1, 1},
                             false));
  streamed();
  // The first seed streamed lands in slot 1, not 0. These references stay on their slots, so they
  // can still be read after the particles die.
  const cShimmerParticles::sParticle& moving = shimmer_.getParticles()[1];
  const cShimmerParticles::sParticle& still = shimmer_.getParticles()[2];
  shimmer_.update(nullptr);
  EXPECT_FLOAT_EQ(moving.vVelocity.x, 0.2f);
  EXPECT_FLOAT_EQ(moving.vPosition.x, 0.2f) << "moved by the new velocity";
  EXPECT_FLOAT_EQ(moving.fAngle, 0.1f);
  EXPECT_FLOAT_EQ(moving.fSize, 7.0f);
  EXPECT_FLOAT_EQ(moving.fIntensity, 0.25f);
  shimmer_.update(nullptr);
  shimmer_.update(nullptr);
  EXPECT_TRUE(moving.bAlive) << "a size of 1 is not below 1";
  // The sizes run 10, 7, 4, 1, -2, so the fourth update ends it. Its intensity is then 0.03125,
  // still above the 0.01 at which the other particle lives on, so the size is the cause.
  shimmer_.update(nullptr);
  EXPECT_FALSE(moving.bAlive) << "its size fell below 1";
  for (int i = 0; i < 200; ++i) shimmer_.update(nullptr);
  EXPECT_TRUE(still.bAlive) << "intensity factor 1 and size step 0 live on";
  EXPECT_EQ(shimmer_.getParticleNumber(), 1u);
  shimmer_.clear();
  EXPECT_EQ(shimmer_.getParticleNumber(), 0u);
  EXPECT_FALSE(still.bAlive);
}

TEST_F(ShimmerParticles, QuadsShareOneStripAndTheSeedsTheirCapacity) {
  shimmer_.initialize(3, nullptr, &camera_, false);
  for (float x : {-1.0f, 0.0f, 1.0f}) ASSERT_TRUE(emitAt({x, 0, 0}, 10.0f, 1.0f));
  // The fourth seed is refused at once, before any streaming, as the capacity is 3.
  EXPECT_FALSE(emitAt({2, 0, 0}, 10.0f, 1.0f));
  streamed();
  chain();
  // 3 * 6 - 2 = 16.
  EXPECT_EQ(shimmer_.getValidVertexNumber(), 16u);
}

}  // namespace
