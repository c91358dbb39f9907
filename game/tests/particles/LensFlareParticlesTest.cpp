// The lens flare: its fixed capacity and authored chain, the strength it starts from at an
// intensity, and the discs' quads: the fade of large discs carried on to every later one,
// discs behind the near plane, and nothing below the minimum intensity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/LensFlareParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::kViewHeight;
using particle_test::kViewWidth;

class LensFlareParticles : public particle_test::ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    // Looking down -z with the light across the view: every disc lies 5 units in front.
    camera_ = particle_test::makeCamera({0, 0, 10}, {0, 0, 0});
    flare_.initialize(24, nullptr, &camera_, false);
  }
  void TearDown() override {
    flare_.destroy();
    ParticleWorld::TearDown();
  }
  void chainAt(float intensity, float scale) {
    flare_.setLight({1, 0, 0}, intensity, scale);
    flare_.chain(camera_, light_, viewport_, false);
  }
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(flare_.getStrip()->getVertexArray()->getBuffer());
  }
  // The alpha of quad i (its first vertex is vertex 6 i).
  int alphaOfQuad(uint32_t i) const { return static_cast<int>(vertices()[6 * i].color >> 24); }
  // The scale at which element e's half extent is the share f of the viewport's height.
  float scaleFor(uint32_t e, float f) const {
    const float t = std::tan(0.5f * camera_.fFovY);
    return f * static_cast<float>(kViewHeight) / (flare_.getElements()[e].fSize / (t * 5.0f) * 0.5f * 3.2000003f);
  }

  cLensFlareParticles flare_;
};

TEST_F(LensFlareParticles, TheCapacityIs24WhateverTheCount) {
  for (uint32_t count : {0u, 5u, 24u, 1000u}) {
    SCOPED_TRACE(count);
    flare_.initialize(count, nullptr, &camera_, false);
    EXPECT_EQ(flare_.getParticleNumberMax(), 24u);
    EXPECT_EQ(flare_.getParticleNumber(), 15u);
    ASSERT_NE(flare_.getStrip(), nullptr);
    EXPECT_EQ(flare_.getStrip()->getVertexArray()->getVertexNumber(), 142u);
  }
  const _sAttribute& a = *flare_.getStrip()->getAttribute();
  EXPECT_EQ(a.pState, flare_.getState());
  EXPECT_EQ(a.uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
  EXPECT_EQ(a.scDepthBias, 15);
  EXPECT_EQ(a.ulMatrixMode, 1u);
  EXPECT_EQ(a.ulCullMode, _sScene::kCULLMODE_NONE);
  // The authored chain in world units, and the three rectangles.
  const cLensFlareParticles::sElement* e = flare_.getElements();
  EXPECT_FLOAT_EQ(e[0].fPosition, (173.0f - 310.0f) * 0.007f);
  EXPECT_FLOAT_EQ(e[8].fOffset, -4.0f * 0.002f);
  EXPECT_FLOAT_EQ(e[8].fSize, 100.0f);
  EXPECT_EQ(e[14].ulColor, 0x8080FFFFu);
  EXPECT_EQ(e[14].ulRect, 0u);
  EXPECT_FLOAT_EQ(flare_.getRect(1).fV0, 0.333f);
  EXPECT_FLOAT_EQ(flare_.getRect(2).fV0, 0.666f);
  EXPECT_FLOAT_EQ(flare_.getRect(2).fV1, 1.0f);
}

TEST_F(LensFlareParticles, TheStartingStrengthFollowsTheIntensity) {
  EXPECT_FLOAT_EQ(cLensFlareParticles::getBaseStrength(0.3f), 0.8f);
  EXPECT_FLOAT_EQ(cLensFlareParticles::getBaseStrength(0.6f), 0.8f);
  EXPECT_FLOAT_EQ(cLensFlareParticles::getBaseStrength(0.15f), 0.4f);
  EXPECT_EQ(cLensFlareParticles::getFlicker(1.0f), 0u);
  EXPECT_EQ(cLensFlareParticles::getFlicker(0.5f), 4u);
  EXPECT_FLOAT_EQ(cLensFlareParticles::getStartStrength(1.0f), 0.4f);
  EXPECT_FLOAT_EQ(cLensFlareParticles::getStartStrength(0.5f), (0.8f + 0.8f / 7.0f) * 0.5f);
  for (float i = 0.0f; i < 3.0f; i += 0.001f) ASSERT_LE(cLensFlareParticles::getStartStrength(i), 0.5f) << i;
  // The discs start from it: intensity 1 gives 0x80 x 0.4 to the last disc.
  chainAt(1.0f, 1.0f);
  ASSERT_EQ(flare_.getValidVertexNumber(), 15u * 6u - 2u);
  EXPECT_EQ(alphaOfQuad(14), 51);
  EXPECT_EQ(alphaOfQuad(0), 6);
  EXPECT_EQ(vertices()[0].color & 0x00FFFFFFu, 0xC0FFFFu);
}

TEST_F(LensFlareParticles, BelowTheMinimumIntensityNothingIsDrawn) {
  chainAt(1.0f, 1.0f);
  ASSERT_GT(flare_.getValidVertexNumber(), 0u);
  chainAt(0.0099f, 1.0f);
  EXPECT_EQ(flare_.getValidVertexNumber(), 0u);
}

TEST_F(LensFlareParticles, ADiscPastAQuarterOfTheHeightHidesEveryLaterOne) {
  // Disc 5 is the first large one; at this scale it covers more than a quarter of the height.
  chainAt(1.0f, scaleFor(5, 0.26f));
  EXPECT_EQ(flare_.getValidVertexNumber(), 5u * 6u - 2u) << "discs 0 to 4 only";
}

TEST_F(LensFlareParticles, APartlyFadedDiscDimsTheLaterOnesByTheSameFactor) {
  chainAt(1.0f, 1.0f);
  const int unfaded5 = alphaOfQuad(5);
  const int unfaded7 = alphaOfQuad(7);
  // Disc 5 at three sixteenths of the height fades to half; disc 6 fades a little more, disc
  // 7 is small and does not fade itself; disc 8 is then past a quarter and hides the rest.
  chainAt(1.0f, scaleFor(5, 0.1875f));
  ASSERT_EQ(flare_.getValidVertexNumber(), 8u * 6u - 2u);
  EXPECT_NEAR(alphaOfQuad(5), unfaded5 / 2, 1);
  EXPECT_LE(alphaOfQuad(7), unfaded7 / 2) << "dimmed by the fade of the discs before it";
  EXPECT_GT(alphaOfQuad(7), 0);
  EXPECT_EQ(alphaOfQuad(4), 0x10 * 4 / 10) << "the discs before it keep their strength";
}

TEST_F(LensFlareParticles, DiscsAreQuadsAroundTheirScreenCentres) {
  // A camera aspect other than the viewport's: the quads stretch by the viewport's across and
  // by the camera's up and down.
  camera_ = particle_test::makeCamera({0, 0, 10}, {0, 0, 0}, 1.0f, 2.0f);
  chainAt(1.0f, 1.0f);
  const _sSerial::_sVertexPCT* v = vertices();
  // Disc 0 lies on the light's axis, left of the centre ((173 - 310) x 0.007 along +x... seen
  // from the eye the +x world axis is screen right).
  const float x = (v[0].position.x + v[1].position.x) / 2;
  const float y = (v[0].position.y + v[2].position.y) / 2;
  EXPECT_LT(x, kViewWidth / 2.0f);
  EXPECT_NEAR(y, kViewHeight / 2.0f, 1e-3f);
  const float r = static_cast<float>(kViewWidth) / kViewHeight;
  const float halfX = (v[1].position.x - v[0].position.x) / 2;
  const float halfY = (v[0].position.y - v[2].position.y) / 2;
  EXPECT_NEAR(halfX / halfY, r / camera_.fAspect, 1e-4f);
  EXPECT_EQ(v[0].position.z, 0.0f);
  EXPECT_EQ(v[0].uv0.x, 0.0f);
  EXPECT_EQ(v[1].uv0.y, 1.0f);
  EXPECT_EQ(v[2].uv0.x, 1.0f);
  // The scale spreads the chain along the light: disc 0 twice as far from the centre.
  chainAt(1.0f, 2.0f);
  const float x2 = (v[0].position.x + v[1].position.x) / 2;
  EXPECT_NEAR(x2 - kViewWidth / 2.0f, 2.0f * (x - kViewWidth / 2.0f), 1e-2f);
}

TEST_F(LensFlareParticles, DiscsAtOrBeforeTheNearPlaneAreLeftOut) {
  camera_ = particle_test::makeCamera({0, 0, 10}, {0, 0, 0}, 1.0f, 4.0f / 3.0f, 5.0f, 100.0f);
  chainAt(1.0f, 1.0f);
  EXPECT_EQ(flare_.getValidVertexNumber(), 0u);
}

TEST_F(LensFlareParticles, UpdateAndClearLeaveTheFlareAsItIs) {
  chainAt(1.0f, 1.0f);
  const uint32_t written = flare_.getValidVertexNumber();
  flare_.update(nullptr);
  flare_.clear();
  EXPECT_EQ(flare_.getValidVertexNumber(), written);
  EXPECT_EQ(flare_.getParticleNumber(), 15u);
  EXPECT_EQ(flare_.getIntensity(), 1.0f);
}

}  // namespace
