// Insects around a lamp: a new insect at rest and white, the spring flight and the light cone
// (never a kill right at the lamp), the glow that keeps an insect whose life is out, the wing
// beat cells from the kind's own generator (the same swarm after clear, whatever rand() does),
// and the camera-facing quads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/InsectParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;

constexpr float kCone = 0.81915206f;  // cos 35 degrees

class InsectParticles : public particle_test::ParticleWorld {
protected:
  void TearDown() override {
    insects_.destroy();
    ParticleWorld::TearDown();
  }
  // An insect of a lamp at (0, 5, 0) shining down.
  static cInsectParticles::sEmitInfo at(const _sVector3d& start, const _sVector3d& centre, float gain,
                                        uint32_t life) {
    cInsectParticles::sEmitInfo e{};
    e.vCenter = centre;
    e.vStart = start;
    e.vSpringGain = {gain, gain, gain};
    e.vLampPoint = {0, 5, 0};
    e.vLampDirection = {0, -1, 0};
    e.fConeCosine = kCone;
    e.fSize = 0.05f;
    e.ulLife = life;
    return e;
  }
  void streamed() {
    insects_.stream();
    insects_.clearSeeds();
  }
  const cInsectParticles::sParticle& slot(uint32_t i) const { return insects_.getParticles()[i]; }
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(insects_.getStrip()->getVertexArray()->getBuffer());
  }

  cInsectParticles insects_;
};

TEST_F(InsectParticles, ANewInsectIsWhiteAndAtRest) {
  insects_.initialize(4, nullptr, &camera_, true);
  const _sAttribute& a = *insects_.getStrip()->getAttribute();
  EXPECT_EQ(a.uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
  EXPECT_EQ(a.ulMatrixMode, 0u);
  EXPECT_TRUE(a.bEnableAlphaBlend);
  EXPECT_EQ(insects_.getStrip()->getVertexArray()->getVertexNumber(), 22u);
  ASSERT_TRUE(insects_.store(at({0.3f, 2, 0}, {0, 2, 0}, 0.001f, 100)));
  const cInsectParticles::sSeed& seed = insects_.getSeeds()[0];
  EXPECT_EQ(seed.vZero.x, 0.0f);
  EXPECT_EQ(seed.ulLife, 100u);
  streamed();
  const cInsectParticles::sParticle& p = slot(1);
  ASSERT_TRUE(p.bAlive);
  EXPECT_EQ(p.ulColor, 0xFFFFFFFFu);
  EXPECT_EQ(p.vVelocity.x, 0.0f);
  EXPECT_EQ(p.vAcceleration.y, 0.0f);
  EXPECT_EQ(p.vPosition.x, 0.3f);
  EXPECT_EQ(p.fCurrentSize, 0.05f);
  EXPECT_EQ(p.fV1, 1.0f);
}

TEST_F(InsectParticles, TheLightConeKillsOnlyAwayFromTheLamp) {
  struct Case {
    const char* name;
    _sVector3d start;
    bool alive;
  };
  const Case cases[] = {
      {"inside the cone", {0.5f, 2, 0}, true},
      {"beside the lamp, outside the cone", {2.0f, 4.5f, 0}, false},
      {"above the lamp", {0, 5.5f, 0}, false},
      {"above the lamp but within the root of 0.1", {0, 5.3f, 0}, true},
      {"beside it within the root of 0.1", {0.3f, 5.0f, 0}, true},
  };
  insects_.initialize(8, nullptr, &camera_, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    insects_.clear();
    ASSERT_TRUE(insects_.store(at(c.start, c.start, 0, 100)));
    streamed();
    insects_.update(nullptr);
    EXPECT_EQ(slot(1).bAlive, c.alive);
    EXPECT_EQ(insects_.getParticleNumber(), c.alive ? 1u : 0u);
    if (!c.alive) {
      EXPECT_EQ(slot(1).ulLife, 0u);
    }
  }
}

TEST_F(InsectParticles, AnInsectOutOfLifeLivesOnWhileItGlows) {
  insects_.initialize(4, nullptr, &camera_, true);
  // A strong pull makes the fast one glow; the still one has nothing to glow with.
  ASSERT_TRUE(insects_.store(at({0, 2, 0}, {0.5f, 2, 0}, 0.1f, 0)));
  ASSERT_TRUE(insects_.store(at({0, 2, 0.5f}, {0, 2, 0.5f}, 0, 0)));
  streamed();
  insects_.update(nullptr);
  const cInsectParticles::sParticle& fast = slot(1);
  const cInsectParticles::sParticle& still = slot(2);
  EXPECT_TRUE(fast.bAlive);
  EXPECT_FALSE(still.bAlive);
  // Pulled by 0.5 x 0.1 towards its centre, it covers a quarter of its velocity a frame.
  EXPECT_FLOAT_EQ(fast.vVelocity.x, 0.05f);
  EXPECT_FLOAT_EQ(fast.vPosition.x, 0.0125f);
  // Velocity 0.05: glow 0.0025 x 200 x 255 = 127.
  EXPECT_EQ(fast.ulColor, (127u << 24) | ((0x80u + 31u) << 16) | (0xAFu << 8) | (0x40u + 31u));
  // With life left the glow counts life modulo 4 in sixteenths; the life drops by one.
  insects_.clear();
  ASSERT_TRUE(insects_.store(at({0, 2, 0}, {0, 2, 0}, 0, 7)));
  streamed();
  insects_.update(nullptr);
  EXPECT_EQ(slot(1).ulLife, 6u);
  EXPECT_EQ(slot(1).ulColor >> 24, 48u);
}

TEST_F(InsectParticles, WingBeatsPickOneOfFiveCellsFromTheKindsOwnGenerator) {
  insects_.initialize(16, nullptr, &camera_, true);
  // Eight insects for 20 frames: each frame's cell and size of every one.
  const auto collect = [&](std::vector<float>& out) {
    for (int k = 0; k < 8; ++k) insects_.store(at({0.01f * static_cast<float>(k), 2, 0}, {0, 2, 0}, 0.0005f, 400));
    streamed();
    for (int f = 0; f < 20; ++f) {
      // The shared generator drawn from between frames, as the emitters do on the main thread.
      std::rand();
      insects_.update(nullptr);
      for (uint32_t i = 1; i <= 8; ++i) {
        out.push_back(slot(i).fV0);
        out.push_back(slot(i).fCurrentSize);
      }
    }
  };
  std::vector<float> first;
  std::vector<float> second;
  collect(first);
  insects_.clear();
  std::srand(12345);
  collect(second);
  EXPECT_EQ(first, second) << "clear seeds the generator again";
  bool changed = false;
  for (size_t k = 0; k < first.size(); k += 2) {
    const float v0 = first[k];
    const float cell = v0 / 0.2f;
    EXPECT_NEAR(cell, std::round(cell), 1e-4f);
    EXPECT_GE(v0, 0.0f);
    EXPECT_LE(v0, 0.8f + 1e-6f);
    EXPECT_GE(first[k + 1], 0.05f);
    EXPECT_LE(first[k + 1], 0.06f);
    if (k >= 16 && first[k] != first[k - 16]) changed = true;
  }
  EXPECT_TRUE(changed) << "the cell changes from frame to frame";
}

TEST_F(InsectParticles, QuadsFaceTheCameraAndInsectsBehindTheEyeDie) {
  insects_.initialize(8, nullptr, &camera_, true);
  // Slot 1 behind the eye (the camera is at z = 12 looking towards the origin), slots 2 and 3
  // in front: the first quad written still gives 4 vertices.
  ASSERT_TRUE(insects_.store(at({0, 3, 20}, {0, 3, 20}, 0, 10)));
  ASSERT_TRUE(insects_.store(at({0, 0, 0}, {0, 0, 0}, 0, 10)));
  ASSERT_TRUE(insects_.store(at({1, 0, 0}, {1, 0, 0}, 0, 10)));
  streamed();
  insects_.chain(camera_, light_, viewport_, false);
  EXPECT_FALSE(slot(1).bAlive);
  EXPECT_EQ(insects_.getParticleNumber(), 2u);
  ASSERT_EQ(insects_.getValidVertexNumber(), 10u);
  const _sSerial::_sVertexPCT* v = vertices();
  const _sSerial::_sMatrix34& view = camera_.mtxView;
  const _sVector3d right = {view.m[0][0], view.m[0][1], view.m[0][2]};
  const _sVector3d up = {view.m[1][0], view.m[1][1], view.m[1][2]};
  const float s = 0.05f;
  const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(v[c].position.x, s * (signs[c][0] * right.x + signs[c][1] * up.x), 1e-6f);
    EXPECT_NEAR(v[c].position.y, s * (signs[c][0] * right.y + signs[c][1] * up.y), 1e-6f);
    EXPECT_NEAR(v[c].position.z, s * (signs[c][0] * right.z + signs[c][1] * up.z), 1e-6f);
    EXPECT_EQ(v[c].color, 0xFFFFFFFFu);
  }
  EXPECT_EQ(v[1].uv0.y, 1.0f);
  EXPECT_EQ(v[2].uv0.x, 1.0f);
  EXPECT_EQ(v[4].position.x, v[3].position.x) << "then the degenerate join";
  EXPECT_NEAR(v[5].position.x, 1.0f - s * right.x - s * up.x, 1e-6f);
}

TEST_F(InsectParticles, AFullSeedListRefusesAndClearEmptiesEverything) {
  insects_.initialize(2, nullptr, &camera_, true);
  ASSERT_TRUE(insects_.store(at({0, 2, 0}, {0, 2, 0}, 0, 10)));
  ASSERT_TRUE(insects_.store(at({0, 2, 0}, {0, 2, 0}, 0, 10)));
  EXPECT_FALSE(insects_.store(at({0, 2, 0}, {0, 2, 0}, 0, 10)));
  EXPECT_EQ(insects_.getSeedNumber(), 2u);
  EXPECT_TRUE(insects_.stream());
  insects_.clearSeeds();
  ASSERT_TRUE(insects_.store(at({0, 2, 0}, {0, 2, 0}, 0, 10)));
  EXPECT_FALSE(insects_.stream()) << "no slot left for a third";
  insects_.clear();
  EXPECT_EQ(insects_.getParticleNumber(), 0u);
  EXPECT_EQ(insects_.getSeedNumber(), 0u);
  EXPECT_EQ(insects_.getCursor(), 0u);
  EXPECT_FALSE(slot(0).bAlive);
}

}  // namespace
