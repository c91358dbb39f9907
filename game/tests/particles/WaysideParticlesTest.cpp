// Roadside debris: contacts (coming to rest and lying flat, bouncing with friction, shrinking
// away, passing outside a triangle, only the first plane), tumbling only while falling, air drag
// by how flat the chip meets its acceleration, the wedge's corners, and the shading of the
// face turned to the light.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/WaysideParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using particle_test::ParticleWorld;

constexpr uint32_t kBright = 0xFFC0A080u;
constexpr uint32_t kDark = 0xFF403020u;

// An orientation from its three columns, at a position.
_sMatrix34 pose(const _sVector3d& c0, const _sVector3d& c1, const _sVector3d& c2, const _sVector3d& at) {
  return {{{c0.x, c1.x, c2.x, at.x}, {c0.y, c1.y, c2.y, at.y}, {c0.z, c1.z, c2.z, at.z}}};
}

void expectColumn(const _sMatrix34& m, int c, float x, float y, float z) {
  EXPECT_NEAR(m.m[0][c], x, 1e-6f) << c;
  EXPECT_NEAR(m.m[1][c], y, 1e-6f) << c;
  EXPECT_NEAR(m.m[2][c], z, 1e-6f) << c;
}

class WaysideParticles : public ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    wayside_.initialize(8, nullptr, &camera_, false);
  }
  void TearDown() override {
    wayside_.destroy();
    ParticleWorld::TearDown();
  }
  static cWaysideParticles::sEmitInfo chip(const _sVector3d& at, const _sVector3d& velocity) {
    cWaysideParticles::sEmitInfo e{};
    e.mPose = pose({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, at);
    e.vVelocity = velocity;
    e.mSpin = _sMatrix34::unit;
    e.fFriction = 0.5f;
    e.fContactShrink = 0.9f;
    e.fHalfWidth = 0.1f;
    e.fHalfHeight = 0.1f;
    e.fBrightness = 0.5f;
    e.fU0 = 0.25f;
    e.fV0 = 0.5f;
    e.fU1 = 0.75f;
    e.fV1 = 1.0f;
    e.ulBrightColor = kBright;
    e.ulDarkColor = kDark;
    return e;
  }
  void emit(const cWaysideParticles::sEmitInfo& e) {
    ASSERT_TRUE(wayside_.store(e));
    wayside_.stream();
    wayside_.clearSeeds();
  }
  const cWaysideParticles::sParticle& chipAt(uint32_t slot = 1) const { return wayside_.getParticles()[slot]; }
  const _sSerial::_sVertexPNC* vertices() const {
    return static_cast<const _sSerial::_sVertexPNC*>(wayside_.getStrip()->getVertexArray()->getBuffer());
  }

  cWaysideParticles wayside_;
};

TEST_F(WaysideParticles, ContactsOnTheGround) {
  cForceField field;
  particle_test::fillField(field, {particle_test::groundOf(1.0f)});
  enum Outcome { kRests, kRestsAsItLies, kBounces, kVanishes, kPasses };
  struct Case {
    const char* name;
    _sMatrix34 orientation;
    _sVector3d at;
    float speed;  // downwards
    float halfSize;
    Outcome outcome;
  };
  const _sMatrix34 standing = pose({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
  const _sMatrix34 flat = pose({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0});
  // Tilted 45 degrees off the ground: already facing it within 60 degrees.
  const float h = std::sqrt(0.5f);
  const _sMatrix34 tilted = pose({1, 0, 0}, {0, h, -h}, {0, h, h}, {0, 0, 0});
  const Case cases[] = {
      {"a slow standing chip rests and lies flat", standing, {0, 0.01f, 0}, 0.02f, 0.1f, kRests},
      {"a slow flat chip rests as it lies", flat, {0, 0.01f, 0}, 0.02f, 0.1f, kRests},
      {"a slow chip facing the ground within 60 degrees keeps its tilt", tilted, {0, 0.01f, 0}, 0.02f, 0.1f,
       kRestsAsItLies},
      {"a fast one bounces with friction", standing, {0, 0.05f, 0}, 0.1f, 0.1f, kBounces},
      {"one shrinking below 0.0001 vanishes", standing, {0, 0.01f, 0}, 0.02f, 0.01f, kVanishes},
      {"one outside the triangle passes", standing, {2, 0.01f, 0}, 0.02f, 0.1f, kPasses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wayside_.clear();
    cWaysideParticles::sEmitInfo e = chip(c.at, {0, -c.speed, 0});
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) e.mPose.m[r][k] = c.orientation.m[r][k];
    }
    e.fHalfWidth = c.halfSize;
    e.fHalfHeight = c.halfSize;
    emit(e);
    wayside_.update(&field);
    const cWaysideParticles::sParticle& p = chipAt();
    switch (c.outcome) {
      case kRests:
        ASSERT_TRUE(p.bAlive);
        EXPECT_NEAR(p.vPosition.y, 0.0025f, 1e-6f);
        EXPECT_EQ(p.vVelocity.x, 0.0f);
        EXPECT_EQ(p.vVelocity.y, 0.0f);
        // Lying flat: width axis kept, height axis along -z, normal the plane's.
        expectColumn(p.mOrientation, 0, 1, 0, 0);
        expectColumn(p.mOrientation, 1, 0, 0, -1);
        expectColumn(p.mOrientation, 2, 0, 1, 0);
        EXPECT_FLOAT_EQ(p.fHalfWidth, 0.09f);
        break;
      case kRestsAsItLies:
        ASSERT_TRUE(p.bAlive);
        EXPECT_EQ(p.vVelocity.y, 0.0f);
        for (int k = 0; k < 3; ++k) {
          expectColumn(p.mOrientation, k, c.orientation.m[0][k], c.orientation.m[1][k], c.orientation.m[2][k]);
        }
        break;
      case kBounces:
        ASSERT_TRUE(p.bAlive);
        EXPECT_NEAR(p.vPosition.y, 0.0025f, 1e-6f);
        EXPECT_NEAR(p.vVelocity.y, 0.05f, 1e-6f);
        expectColumn(p.mOrientation, 2, 0, 0, 1);
        break;
      case kVanishes:
        EXPECT_FALSE(p.bAlive);
        EXPECT_EQ(wayside_.getParticleNumber(), 0u);
        break;
      case kPasses:
        ASSERT_TRUE(p.bAlive);
        EXPECT_NEAR(p.vPosition.y, -0.01f, 1e-6f);
        EXPECT_NEAR(p.vVelocity.y, -0.02f, 1e-6f);
        EXPECT_EQ(p.fHalfWidth, 0.1f);
        break;
    }
  }
}

TEST_F(WaysideParticles, OnlyTheFirstPlaneHitCounts) {
  cForceField field;
  std::vector<particle_test::Triangle> two = particle_test::groundOf(1.0f);
  const std::vector<particle_test::Triangle> lower = particle_test::groundOf(1.0f, -0.02f);
  two.insert(two.end(), lower.begin(), lower.end());
  particle_test::fillField(field, {two});
  emit(chip({0.25f, 0.01f, 0.25f}, {0, -0.05f, 0}));
  wayside_.update(&field);
  const cWaysideParticles::sParticle& p = chipAt();
  ASSERT_TRUE(p.bAlive);
  EXPECT_NEAR(p.vPosition.y, 0.0025f, 1e-6f) << "put back above the first plane";
  EXPECT_FLOAT_EQ(p.fHalfWidth, 0.09f) << "shrunk once";
  EXPECT_NEAR(p.vVelocity.y, 0.025f, 1e-6f);
}

TEST_F(WaysideParticles, TumblesOnlyWhileFallingAndDragsByFacing) {
  // A quarter turn about y each frame.
  const _sMatrix34 spin = pose({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0});
  cWaysideParticles::sEmitInfo rising = chip({0, 1, 0}, {0, 0.05f, 0});
  rising.mSpin = spin;
  emit(rising);
  cWaysideParticles::sEmitInfo falling = chip({1, 1, 0}, {0, -0.05f, 0});
  falling.mSpin = spin;
  emit(falling);
  // Sinking, but not faster than 0.01 a frame: not falling yet.
  cWaysideParticles::sEmitInfo sinking = chip({2, 1, 0}, {0, -0.005f, 0});
  sinking.mSpin = spin;
  emit(sinking);
  wayside_.update(nullptr);
  expectColumn(chipAt(1).mOrientation, 0, 1, 0, 0);
  expectColumn(chipAt(2).mOrientation, 0, 0, 0, -1);
  expectColumn(chipAt(2).mOrientation, 2, 1, 0, 0);
  expectColumn(chipAt(3).mOrientation, 0, 1, 0, 0);
  // Face-on to its acceleration the chip loses the air resistance's share; edge-on nothing.
  wayside_.clear();
  cWaysideParticles::sEmitInfo faceOn = chip({0, 1, 0}, {0.1f, 0, 0});
  faceOn.vAcceleration = {0, 0, -0.2f};
  faceOn.fAirResistance = 0.5f;
  cWaysideParticles::sEmitInfo edgeOn = faceOn;
  edgeOn.vAcceleration = {0, -0.2f, 0};
  emit(faceOn);
  emit(edgeOn);
  EXPECT_EQ(chipAt(1).vAccelerationDirection.z, -1.0f);
  wayside_.update(nullptr);
  EXPECT_FLOAT_EQ(chipAt(1).vVelocity.x, 0.05f);
  EXPECT_FLOAT_EQ(chipAt(1).vVelocity.z, -0.1f);
  EXPECT_FLOAT_EQ(chipAt(2).vVelocity.x, 0.1f);
  EXPECT_FLOAT_EQ(chipAt(2).vVelocity.y, -0.2f);
  EXPECT_FLOAT_EQ(chipAt(1).vPosition.x, 0.1f) << "moved with last frame's velocity";
}

TEST_F(WaysideParticles, EmissionNormalisesTheAccelerationAndTakesThePose) {
  cWaysideParticles::sEmitInfo e = chip({1, 2, 3}, {0, 0, 0});
  e.vAcceleration = {0, -3, 4};
  ASSERT_TRUE(wayside_.store(e));
  EXPECT_FLOAT_EQ(wayside_.getSeeds()[0].vAccelerationDirection.y, -0.6f);
  EXPECT_FLOAT_EQ(wayside_.getSeeds()[0].vAccelerationDirection.z, 0.8f);
  e.vAcceleration = {0, 0, 0};
  ASSERT_TRUE(wayside_.store(e));
  EXPECT_EQ(wayside_.getSeeds()[1].vAccelerationDirection.y, 0.0f) << "no length: kept as it is";
  wayside_.stream();
  const cWaysideParticles::sParticle& p = chipAt();
  EXPECT_EQ(p.vPosition.x, 1.0f);
  EXPECT_EQ(p.vPosition.z, 3.0f);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(p.mOrientation.m[r][3], 0.0f) << r;
  EXPECT_EQ(p.ulDarkColor, kDark);
}

TEST_F(WaysideParticles, FacesShadeByTheLight) {
  struct Case {
    _sVector3d light;
    uint32_t expected;
  };
  const _sVector3d up = {0, 1, 0};
  const Case cases[] = {
      {{0, 1, 0}, iParticles::blendColor(kDark, 0, 255)},         // turned away: dark at 255/256
      {{0, -1, 0}, iParticles::blendColor(kBright, kDark, 255)},  // facing it
      {{0, -0.5f, 0}, iParticles::blendColor(kBright, kDark, 127)},
      {{1, 0, 0}, iParticles::blendColor(kBright, kDark, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cWaysideParticles::getColor(up, c.light, kBright, kDark), c.expected) << c.light.x << " " << c.light.y;
  }
  EXPECT_EQ(iParticles::blendColor(kDark, 0, 255), 0xFF3F2F1Fu);
}

TEST_F(WaysideParticles, ChainWritesTheWedgeAndLightsTheFaceTurnedToTheLight) {
  cWaysideParticles::sEmitInfo e = chip({0.5f, 1, 0}, {0, 0, 0});
  e.mPose = pose({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0.5f, 1, 0});  // lying flat, facing up
  e.fHalfWidth = 0.2f;
  e.fHalfHeight = 0.1f;
  e.fThickness = 0.05f;
  emit(e);
  emit(chip({0, 0, 20}, {0, 0, 0}));  // behind the eye: skipped, kept
  wayside_.chain(camera_, {0, -1, 0}, viewport_, false);
  ASSERT_EQ(wayside_.getValidVertexNumber(), 4u);
  EXPECT_EQ(wayside_.getParticleNumber(), 2u);
  const _sSerial::_sVertexPNC* v = vertices();
  // c0 = x, c1 = -z, c2 = y: corner 0 lifted by the thickness.
  const float expected[4][3] = {{0.3f, 1.05f, -0.1f}, {0.3f, 1, 0.1f}, {0.7f, 1, -0.1f}, {0.7f, 1, 0.1f}};
  const float uv[4][2] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.75f, 0.5f}, {0.75f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].position.x, expected[i][0], 1e-6f) << i;
    EXPECT_NEAR(v[i].position.y, expected[i][1], 1e-6f) << i;
    EXPECT_NEAR(v[i].position.z, expected[i][2], 1e-6f) << i;
    EXPECT_EQ(v[i].normal.x, uv[i][0]) << i;
    EXPECT_EQ(v[i].normal.y, uv[i][1]) << i;
    EXPECT_EQ(v[i].normal.z, 0.5f) << i;
  }
  // Corner 1's shading vector (-c0 - c1 + m) / sqrt 3 meets the light at 1 / sqrt 3.
  EXPECT_EQ(v[1].color, iParticles::blendColor(kBright, kDark, 147));
  // Lit from below, the face turned down is the lit one: the same shades.
  uint32_t above[4];
  for (int i = 0; i < 4; ++i) above[i] = v[i].color;
  wayside_.chain(camera_, {0, 1, 0}, viewport_, false);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(v[i].color, above[i]) << i;
  EXPECT_EQ(wayside_.getCamera().vPosition.z, camera_.vPosition.z);
}

}  // namespace
