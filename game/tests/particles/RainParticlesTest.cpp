// Rain: a streak needs the drop to move on screen and starts at its emission point, a reset
// frame starts it one emission velocity behind, the half width's floor, and the drops that
// die behind the eye or out of view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/RainParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::ParticleWorld;

class RainParticles : public ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    rain_.initialize(8, nullptr, &camera_, false);
  }
  void TearDown() override {
    rain_.destroy();
    ParticleWorld::TearDown();
  }
  void emit(const _sVector3d& at, const _sVector3d& velocity, float size = 2.5f) {
    ASSERT_TRUE(rain_.store(at, velocity, size));
    const particle_test::StreamView v = stream();
    rain_.stream(viewport_, v.view, v.viewProj, v.projection, v.t);
    rain_.clearSeeds();
  }
  void chain(bool reset = false) { rain_.chain(camera_, light_, viewport_, reset); }
  const cRainParticles::sParticle& drop(uint32_t slot = 1) const { return rain_.getParticles()[slot]; }
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(rain_.getStrip()->getVertexArray()->getBuffer());
  }
  // The middle of the streak's head (v0, v1) or tail (v2, v3).
  _sVector3d middle(int first) const {
    const _sSerial::_sVertexPCT* v = vertices();
    return {(v[first].position.x + v[first + 1].position.x) / 2, (v[first].position.y + v[first + 1].position.y) / 2,
            v[first].position.z};
  }

  cRainParticles rain_;
};

TEST_F(RainParticles, ANewDropDrawsNothingUntilItMovesThenStartsAtItsEmissionPoint) {
  const _sVector3d at = {1, 2, 0};
  emit(at, {0, -0.5f, 0});
  chain();
  EXPECT_EQ(rain_.getValidVertexNumber(), 0u);
  rain_.update(nullptr);
  chain();
  ASSERT_EQ(rain_.getValidVertexNumber(), 4u);
  const _sVector3d emitted = screenOf(at);
  const _sVector3d now = screenOf({1, 1.5f, 0});
  EXPECT_NEAR(middle(2).x, emitted.x, 1e-3f);
  EXPECT_NEAR(middle(2).y, emitted.y, 1e-3f);
  EXPECT_FLOAT_EQ(middle(2).z, emitted.z);
  EXPECT_NEAR(middle(0).x, now.x, 1e-3f);
  EXPECT_NEAR(middle(0).y, now.y, 1e-3f);
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vertices()[i].color, 0x33FFFFFFu) << i;
    EXPECT_EQ(vertices()[i].uv0.x, uv[i][0]) << i;
    EXPECT_EQ(vertices()[i].uv0.y, uv[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(drop().vScreen.y, now.y) << "the head is the next tail";
}

TEST_F(RainParticles, ADropStandingStillOnScreenKeepsItsTail) {
  emit({0, 1, 0}, {0, 0, 0});
  const float x = drop().vScreen.x;
  const float width = drop().fHalfWidth;
  rain_.update(nullptr);
  chain();
  EXPECT_EQ(rain_.getValidVertexNumber(), 0u);
  EXPECT_EQ(drop().vScreen.x, x);
  EXPECT_EQ(drop().fHalfWidth, width);
  EXPECT_TRUE(drop().bAlive);
}

TEST_F(RainParticles, AResetFrameStartsTheStreakOneEmissionVelocityBehind) {
  emit({0, 2, 0}, {0.25f, -0.5f, 0});
  rain_.update(nullptr);
  chain();
  rain_.update(nullptr);
  // The camera turns between the frames: without a reset the tail is last frame's head.
  camera_ = particle_test::makeCamera({2, 3, 12}, {1, 0, 0});
  chain(true);
  ASSERT_EQ(rain_.getValidVertexNumber(), 4u);
  const _sVector3d back = screenOf({0.25f, 1.5f, 0});  // now (0.5, 1, 0) less the velocity
  EXPECT_NEAR(middle(2).x, back.x, 1e-3f);
  EXPECT_NEAR(middle(2).y, back.y, 1e-3f);
  // A drop whose point one velocity back lies behind the eye dies in a reset frame.
  rain_.clear();
  emit({2, 3, 11}, {0, 0, -2});
  chain(true);
  EXPECT_EQ(rain_.getParticleNumber(), 0u);
}

TEST_F(RainParticles, HalfWidthNeverDropsBelowThreeQuarterPixels) {
  camera_ = particle_test::makeCamera({0, 0, 10}, {0, 0, 0});
  emit({0, 1, 0}, {0, -0.5f, 0}, 0.0001f);  // straight down the screen's middle
  EXPECT_LT(drop().fHalfWidth, 0.01f) << "the first tail keeps its projected width";
  for (int frame = 0; frame < 2; ++frame) {
    rain_.update(nullptr);
    chain();
    ASSERT_EQ(rain_.getValidVertexNumber(), 4u);
    const _sSerial::_sVertexPCT* v = vertices();
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 1.5f, 1e-4f) << frame;
    EXPECT_FLOAT_EQ(drop().fHalfWidth, 0.75f);
  }
  EXPECT_NEAR(vertices()[3].position.x - vertices()[2].position.x, 1.5f, 1e-4f);
}

TEST_F(RainParticles, DropsDieBehindTheEyeAndOutOfViewBeforeAndAfter) {
  emit({0, 3, 14}, {0, -0.1f, 0});  // behind the eye
  chain();
  EXPECT_FALSE(drop(1).bAlive);
  rain_.clear();
  rain_.update(nullptr);
  const _sCamera seen = camera_;
  chain();                        // the private camera the updates cull with
  emit({100, 0, 0}, {0, -1, 0});  // out of view before and after: dies
  emit({0, 30, 0}, {0, -27, 0});  // into the view: lives
  emit({0, 3, 0}, {0, 27, 0});    // out of the view: lives this frame
  rain_.update(nullptr);
  EXPECT_FALSE(drop(1).bAlive);
  EXPECT_TRUE(drop(2).bAlive);
  EXPECT_TRUE(drop(3).bAlive);
  EXPECT_EQ(rain_.getParticleNumber(), 2u);
  rain_.update(nullptr);
  EXPECT_FALSE(drop(3).bAlive);
  EXPECT_EQ(rain_.getCamera().fNear, seen.fNear);
}

}  // namespace
