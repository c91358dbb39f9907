// Sparks: decay to death by darkness or thinness, bounces off the thrower's own triangles only,
// culling, the streak that needs the head to move, and the cut streak's geometry and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/SparkParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::ParticleWorld;

// The arguments of store in their order, with defaults for a spark at rest that loses nothing:
// decays of 1 leave size and brightness as they are, so a test sets only what it is about.
struct SparkSeed {
  uint32_t planeSet = 0;
  _sVector3d position = {0, 1, 0};
  _sVector3d velocity = {0, 0, 0};
  _sVector3d acceleration = {0, 0, 0};
  float thickness = 1.0f;
  float restitution = 0.5f;
  float contactSize = 0.8f;
  float contactBrightness = 0.9f;
  float sizeDecay = 1.0f;
  float brightnessDecay = 1.0f;
  uint32_t bright = 0xFFFFC080u;
  uint32_t dark = 0xFF402000u;
};

class SparkParticles : public ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    sparks_.initialize(16, nullptr, &camera_, false);
  }
  void TearDown() override {
    sparks_.destroy();
    ParticleWorld::TearDown();
  }
  // The seeds streamed as the particle system does, and dropped.
  void emit(const SparkSeed& s) {
    ASSERT_TRUE(sparks_.store(s.planeSet, s.position, s.velocity, s.acceleration, s.thickness, s.restitution,
                              s.contactSize, s.contactBrightness, s.sizeDecay, s.brightnessDecay, s.bright, s.dark));
    const particle_test::StreamView v = stream();
    // Streaming needs the view because a spark gets its first screen position and width at birth;
    // chain later takes them as the tail of the streak.
    sparks_.stream(viewport_, v.view, v.viewProj, v.projection, v.t);
    sparks_.clearSeeds();
  }
  // After clear the first spark emitted is at slot 1 again, which the tests that reuse one system
  // rely on.
  const cSparkParticles::sParticle& spark(uint32_t slot = 1) const { return sparks_.getParticles()[slot]; }
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(sparks_.getStrip()->getVertexArray()->getBuffer());
  }

  cSparkParticles sparks_;
};

TEST_F(SparkParticles, DecayKillsInTheExpectedUpdate) {
  struct Case {
    const char* name;
    float brightnessDecay, sizeDecay, thickness;
    int dyingUpdate;
  };
  // 0.5^7 = 0.0078125 is the first power below 2/255; 0.35 x 0.5^2 is the first size below 0.1.
  const Case cases[] = {
      {"dark in the seventh", 0.5f, 1.0f, 1.0f, 7},
      {"thin while bright", 1.0f, 0.5f, 0.35f, 2},
      {"never without decay", 1.0f, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sparks_.clear();
    SparkSeed s;
    s.brightnessDecay = c.brightnessDecay;
    s.sizeDecay = c.sizeDecay;
    s.thickness = c.thickness;
    emit(s);
    int died = 0;
    for (int u = 1; u <= 20 && died == 0; ++u) {
      sparks_.update(nullptr);
      if (!spark().bAlive) died = u;
    }
    EXPECT_EQ(died, c.dyingUpdate);
    EXPECT_EQ(sparks_.getParticleNumber(), died == 0 ? 1u : 0u);
    // Picks the thin case by its update number. The brightness is still 1, so the size rule alone
    // killed the spark; the slot of a dead one can still be read.
    if (c.dyingUpdate == 2) {
      EXPECT_EQ(spark().fBrightness, 1.0f) << "still bright";
    }
  }
}

TEST_F(SparkParticles, PreviousBrightnessTrailsByOneUpdate) {
  SparkSeed s;
  s.brightnessDecay = 0.5f;
  emit(s);
  EXPECT_EQ(spark().fPrevBrightness, 1.0f);
  sparks_.update(nullptr);
  sparks_.update(nullptr);
  EXPECT_EQ(spark().fBrightness, 0.25f);
  EXPECT_EQ(spark().fPrevBrightness, 0.5f);
}

TEST_F(SparkParticles, BouncesOnlyOffItsOwnTrianglesAndOnlyInside) {
  cForceField field;
  // Set 0: a small ground triangle x + z <= 0 around the origin; set 1: one far off.
  particle_test::fillField(field, {{{{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}}}, {{{40, 0, 40}, {40, 0, 41}, {41, 0, 40}}}});
  struct Case {
    const char* name;
    uint32_t planeSet;
    float x, z;
    bool bounces;
  };
  // x + z is -0.75 in the first case, inside, and 1 in the second, which still crosses the plane y
  // = 0 but beyond the triangle's edge: only the inside test keeps it from bouncing. Set 7 lies
  // past the two sets filled above and must simply give no bounce.
  const Case cases[] = {
      {"inside its own triangle", 0, -0.5f, -0.25f, true},
      {"outside the triangle", 0, 0.5f, 0.5f, false},
      {"another car's set is never tested", 1, -0.5f, -0.25f, false},
      {"a set the field does not have", 7, -0.5f, -0.25f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sparks_.clear();
    SparkSeed s;
    s.planeSet = c.planeSet;
    s.position = {c.x, 0.1f, c.z};
    s.velocity = {0.0f, -0.3f, 0.0f};
    emit(s);
    sparks_.update(&field);
    const cSparkParticles::sParticle& p = spark();
    ASSERT_TRUE(p.bAlive);
    if (c.bounces) {
      // Put back 0.005 above the plane, reflected and damped, and dimmed and shrunk once.
      EXPECT_NEAR(p.vPosition.y, 0.005f, 1e-6f);
      EXPECT_NEAR(p.vVelocity.y, 0.15f, 1e-6f);
      EXPECT_FLOAT_EQ(p.fBrightness, 0.9f);
      EXPECT_FLOAT_EQ(p.fSize, 0.8f);
    } else {
      EXPECT_NEAR(p.vPosition.y, -0.2f, 1e-6f);
      EXPECT_NEAR(p.vVelocity.y, -0.3f, 1e-6f);
      EXPECT_EQ(p.fBrightness, 1.0f);
    }
    EXPECT_EQ(p.vPosition.x, c.x);
  }
}

TEST_F(SparkParticles, BounceFromBelowAndUnderAcceleration) {
  cForceField field;
  particle_test::fillField(field, {particle_test::groundOf(5.0f)});
  SparkSeed s;
  s.position = {0.25f, -0.1f, 0.25f};
  s.velocity = {0.1f, 0.3f, 0.0f};
  s.acceleration = {0.0f, -0.02f, 0.0f};
  s.restitution = 1.0f;
  // The step is 0.3 - 0.02 = 0.28, from -0.1 to 0.18 through the plane. A restitution of 1 keeps
  // the whole speed, so the reflected -0.28 is stored as -0.28 + 0.02 = -0.26.
  emit(s);
  sparks_.update(&field);
  const cSparkParticles::sParticle& p = spark();
  // It came from below: put back 0.005 below. The stored velocity is the reflected one minus
  // the acceleration, which the next step adds back.
  EXPECT_NEAR(p.vPosition.y, -0.005f, 1e-6f);
  EXPECT_NEAR(p.vVelocity.x, 0.1f, 1e-6f);
  EXPECT_NEAR(p.vVelocity.y, -0.26f, 1e-6f);
  sparks_.update(&field);
  // -0.26 - 0.02 gives a step of -0.28 again: -0.005 - 0.28 = -0.285. There is no second bounce,
  // since the spark was put back on the side it came from.
  EXPECT_NEAR(spark().vPosition.y, -0.285f, 1e-6f);
}

TEST_F(SparkParticles, OnlyTheFirstCountedPlaneOfTheSetIsHandled) {
  // Two ground squares 0.02 apart: one step from above crosses both.
  cForceField field;
  std::vector<particle_test::Triangle> two = particle_test::groundOf(1.0f);
  const std::vector<particle_test::Triangle> lower = particle_test::groundOf(1.0f, -0.02f);
  // Both squares go into one set, the upper one first, so the first plane met in the set is the
  // one at 0.
  two.insert(two.end(), lower.begin(), lower.end());
  particle_test::fillField(field, {two});
  SparkSeed s;
  s.position = {0.25f, 0.01f, 0.25f};
  // 0.01 - 0.05 = -0.04 lies below both planes. Handling the second one too would leave a
  // brightness of 0.81 and a size of 0.64.
  s.velocity = {0.0f, -0.05f, 0.0f};
  emit(s);
  sparks_.update(&field);
  const cSparkParticles::sParticle& p = spark();
  ASSERT_TRUE(p.bAlive);
  EXPECT_NEAR(p.vPosition.y, 0.005f, 1e-6f) << "put back above the first plane";
  EXPECT_NEAR(p.vVelocity.y, 0.025f, 1e-6f) << "reflected and damped once";
  EXPECT_FLOAT_EQ(p.fBrightness, 0.9f) << "dimmed once";
  EXPECT_FLOAT_EQ(p.fSize, 0.8f) << "shrunk once";
}

TEST_F(SparkParticles, LeavingTheViewKills) {
  SparkSeed s;
  s.velocity = {0.0f, 0.0f, 30.0f};  // past the eye
  emit(s);
  // No field is given, so no plane plays a part: the update itself ends a spark that is out of
  // view, before any chain.
  sparks_.update(nullptr);
  EXPECT_FALSE(spark().bAlive);
  EXPECT_EQ(sparks_.getParticleNumber(), 0u);
}

TEST_F(SparkParticles, AHeadThatDidNotMoveOnScreenDrawsNothing) {
  emit(SparkSeed{});
  // A copy, not a reference: otherwise the slot would be compared with itself after chain.
  const cSparkParticles::sParticle before = spark();
  sparks_.chain(camera_, light_, viewport_, false);
  EXPECT_EQ(sparks_.getValidVertexNumber(), 0u);
  EXPECT_EQ(spark().vScreen.x, before.vScreen.x);
  EXPECT_EQ(spark().vScreen.y, before.vScreen.y);
  EXPECT_EQ(spark().vScreen.z, before.vScreen.z);
  EXPECT_TRUE(spark().bAlive);
  // Still on screen while it shrinks: the tail keeps its old width too.
  SparkSeed shrinking;
  shrinking.sizeDecay = 0.5f;
  shrinking.thickness = 8.0f;
  sparks_.clear();
  emit(shrinking);
  const float tailWidth = spark().fScreenSize;
  sparks_.update(nullptr);
  sparks_.chain(camera_, light_, viewport_, false);
  EXPECT_EQ(sparks_.getValidVertexNumber(), 0u);
  EXPECT_EQ(spark().fScreenSize, tailWidth);
  // Moved: the streak runs from the stored tail to the new head, which is stored.
  SparkSeed moving;
  moving.velocity = {0.2f, 0.0f, 0.0f};
  sparks_.clear();
  emit(moving);
  // Read before chain, which puts the new head in vScreen; afterwards the tail is gone.
  const float tailX = spark().vScreen.x;
  sparks_.update(nullptr);
  sparks_.chain(camera_, light_, viewport_, false);
  ASSERT_EQ(sparks_.getValidVertexNumber(), 4u);
  const _sVector3d head = screenOf(spark().vPosition);
  EXPECT_FLOAT_EQ(spark().vScreen.x, head.x);
  const _sSerial::_sVertexPCT* v = vertices();
  // Vertices 0 and 1 lie at the head, 2 and 3 at the tail; the middle of each pair cancels the
  // half width.
  EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, head.x, 1e-3f);
  EXPECT_NEAR((v[2].position.x + v[3].position.x) / 2, tailX, 1e-3f);
}

TEST_F(SparkParticles, CutStreakRunsFromOnePixelBelowTheHead) {
  SparkSeed s;
  s.position = {1.0f, 1.0f, 2.0f};
  s.thickness = 40.0f;  // a half width of a few pixels
  s.brightnessDecay = 0.5f;
  emit(s);
  // Two updates make the brightness and the previous one differ from each other and from 1, so the
  // tail colour tells which was used: a weight of 127 for 0.5, but 63 for 0.25.
  sparks_.update(nullptr);  // brightness 0.5, previous 1
  sparks_.update(nullptr);  // brightness 0.25, previous 0.5
  // The spark has not moved since birth, and with the last argument true it is drawn all the same:
  // the quad hangs from the head, not from the stored tail.
  sparks_.chain(camera_, light_, viewport_, true);
  ASSERT_EQ(sparks_.getValidVertexNumber(), 4u);
  const _sVector3d head = screenOf(spark().vPosition);
  // The view depth by hand: the third row of the view matrix times (1, 1, 2, 1). It is negative in
  // front of the camera, hence the minus sign in r.
  const float zv = camera_.mtxView.m[2][0] * 1.0f + camera_.mtxView.m[2][1] * 1.0f + camera_.mtxView.m[2][2] * 2.0f +
                   camera_.mtxView.m[2][3];
  const float r = 40.0f / (-zv * std::tan(0.5f * camera_.fFovY));
  // Above 1 pixel, r and 0.75 r differ by more than 0.25, far over the tolerance of 1e-3, so the
  // narrowing at the tail is really tested.
  ASSERT_GT(r, 1.0f);
  const _sSerial::_sVertexPCT* v = vertices();
  const float expected[4][3] = {{head.x + r, head.y, head.z},
                                {head.x - r, head.y, head.z},
                                {head.x + 0.75f * r, head.y + 1.0f, head.z},
                                {head.x - 0.75f * r, head.y + 1.0f, head.z}};
  const float uv[4][2] = {{0, 0}, {0, 16.0f / 255.0f}, {32.0f / 511.0f, 0}, {32.0f / 511.0f, 16.0f / 255.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].position.x, expected[i][0], 1e-3f) << i;
    EXPECT_NEAR(v[i].position.y, expected[i][1], 1e-3f) << i;
    EXPECT_FLOAT_EQ(v[i].position.z, expected[i][2]) << i;
    EXPECT_EQ(v[i].uv0.x, uv[i][0]) << i;
    EXPECT_EQ(v[i].uv0.y, uv[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(uv[2][0], 0.0626223f);
  EXPECT_FLOAT_EQ(uv[1][1], 0.0627451f);
  // The head is the bright colour at 255/256; the tail blends by the previous brightness 0.5.
  EXPECT_EQ(v[0].color, iParticles::blendColor(0xFFFFC080u, 0xFF402000u, 255));
  // Byte by byte: 64 + 191 x 255 / 256 = 254.25, cut to 0xFE; 32 + 160 x 255 / 256 = 191.4, cut to
  // 0xBF; 128 x 255 / 256 = 127.5, cut to 0x7F.
  EXPECT_EQ(v[0].color, 0xFFFEBF7Fu);
  EXPECT_EQ(v[2].color, iParticles::blendColor(0xFFFFC080u, 0xFF402000u, 127));
  EXPECT_EQ(v[3].color, v[2].color);
  // The new head is stored with its half width.
  EXPECT_FLOAT_EQ(spark().vScreen.y, head.y);
  EXPECT_FLOAT_EQ(spark().fScreenSize, r);
}

TEST_F(SparkParticles, ThinSparksBehindTheEyeDieInChain) {
  SparkSeed front;
  SparkSeed behind;
  behind.position = {0.0f, 3.0f, 14.0f};  // two units behind the eye
  emit(front);
  emit(behind);
  ASSERT_EQ(sparks_.getParticleNumber(), 2u);
  // With false a spark at rest would draw nothing, so true is needed for the front one to give its
  // 4 vertices.
  sparks_.chain(camera_, light_, viewport_, true);
  EXPECT_EQ(sparks_.getParticleNumber(), 1u);
  EXPECT_EQ(sparks_.getValidVertexNumber(), 4u) << "only the one in front adds a quad";
  EXPECT_FALSE(spark(2).bAlive);
}

}  // namespace
