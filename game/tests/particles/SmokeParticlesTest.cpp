// Smoke: the edge cases of drift, thinning, fading, sorting, single-frame puffs, corner layout
// and shading, one table of cases, each on a fresh kind under a camera looking down -z from
// (0, 0, 10) (its right, up and back axes the world's).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/SmokeParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::ParticleWorld;

// The three low bytes each differ by 0xC0 and the top byte is 0xFF in both, so a wrong blend
// weight shows in the colour and not in the alpha.
constexpr uint32_t kBright = 0xFFF0E0D0u;
constexpr uint32_t kDark = 0xFF302010u;

// A small opaque puff at a point, coloured and with a texture rectangle.
cSmokeParticles::sEmitInfo puff(const _sVector3d& at) {
  cSmokeParticles::sEmitInfo e{};
  e.vPosition = at;
  e.vThird = {9, 9, 9};
  e.fSize = 1.0f;
  e.fDensity = 1.0f;
  e.fDensityFactor = 1.0f;
  e.ulBrightColor = kBright;
  e.ulDarkColor = kDark;
  e.fBrightness = 0.75f;
  // Four different binary fractions: they are exact in a float, so the corner case can compare
  // them with EXPECT_EQ, and a swapped pair cannot pass.
  e.fU0 = 0.125f;
  e.fV0 = 0.25f;
  e.fU1 = 0.375f;
  e.fV1 = 0.5f;
  return e;
}

class SmokeParticles : public ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    camera_ = particle_test::makeCamera({0, 0, 10}, {0, 0, 0});
  }
};

// What a case may touch. The cases are captureless lambdas outside the fixture, so its members
// reach them through these references, which hold for one turn of the loop in EdgeCases.
struct Env {
  cSmokeParticles& smoke;
  const _sCamera& camera;
  const _sScreenCoord& viewport;
  const _sVector3d& light;
  std::function<_sVector3d(const _sVector3d&)> screenOf;
  // Takes a request all the way to a live particle. The seeds are dropped after streaming, so a
  // second emit streams its own request only. ASSERT_TRUE returns from emit alone: the case goes
  // on after a refused store.
  void emit(const cSmokeParticles::sEmitInfo& e) const {
    ASSERT_TRUE(smoke.store(e));
    smoke.stream();
    smoke.clearSeeds();
  }
  void chain() const { smoke.chain(camera, light, viewport, false); }
  const _sSerial::_sVertexPNC* vertices() const {
    return static_cast<const _sSerial::_sVertexPNC*>(smoke.getStrip()->getVertexArray()->getBuffer());
  }
  // The first puff emitted into a fresh system is looked up at slot 1, not 0.
  const cSmokeParticles::sParticle& puff(uint32_t slot) const { return smoke.getParticles()[slot]; }
};

_sVector3d centreOf(const _sSerial::_sVertexPNC* quad) {
  _sVector3d c = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    c.x += quad[i].position.x / 4;
    c.y += quad[i].position.y / 4;
  }
  return c;
}

struct Case {
  const char* name;
  std::function<void(const Env&)> run;
};

const Case kCases[] = {
    {"density factor 1 never dies by update or the near rule",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo front = puff({0, 0, 0});
       // Exactly the limit of the near rule, which kills below 4/255: with a factor of 1 the value
       // never moves, so equality has to count as alive in all 200 frames.
       front.fDensity = 4.0f / 255.0f;
       cSmokeParticles::sEmitInfo close = puff({0, 0, 9.8f});  // nearer than the near distance
       close.fDensity = 4.0f / 255.0f;
       env.emit(front);
       env.emit(close);
       for (int frame = 0; frame < 200; ++frame) {
         env.smoke.update(nullptr);
         env.chain();
       }
       EXPECT_EQ(env.smoke.getParticleNumber(), 2u);
       EXPECT_EQ(env.smoke.getPackets().size(), 1u) << "the close one is not drawn";
       EXPECT_FLOAT_EQ(env.puff(1).fDensity, 4.0f / 255.0f);
     }},
    {"thinning at the near distance kills below 4/255",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo close = puff({0, 0, 9.8f});
       close.fDensity = 0.03f;
       // No update runs in this case, so the halving from 0.03 to 0.015 has to come from chain.
       close.fDensityFactor = 0.5f;
       env.emit(close);
       env.chain();  // 0.015 < 4/255 = 0.0157
       EXPECT_EQ(env.smoke.getParticleNumber(), 0u);
     }},
    {"a size below 1 dies in that update",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo e = puff({0, 0, 0});
       e.fSize = 1.5f;
       e.fSizeGrowth = -0.6f;
       env.emit(e);
       env.smoke.update(nullptr);
       EXPECT_FALSE(env.puff(1).bAlive);
       cSmokeParticles::sEmitInfo thin = puff({0, 0, 0});
       // Its size stays at exactly 1, which is not below 1, so the density alone can end this one.
       thin.fDensityFactor = 0.5f;
       thin.fDensity = 3.9f / 255.0f;  // 1.95/255 after one update
       env.emit(thin);
       env.smoke.update(nullptr);
       EXPECT_EQ(env.smoke.getParticleNumber(), 0u);
     }},
    {"update drifts, grows, turns and damps the turn",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo e = puff({0, 0, 0});
       e.vVelocity = {0.5f, 0.25f, 0};
       e.fSizeGrowth = 0.5f;
       e.fAngle = 1.0f;
       e.fAngleRate = 0.5f;
       e.fDensityFactor = 0.5f;
       env.emit(e);
       env.smoke.update(nullptr);
       env.smoke.update(nullptr);
       const cSmokeParticles::sParticle& p = env.puff(1);
       EXPECT_FLOAT_EQ(p.vPosition.x, 1.0f);
       EXPECT_FLOAT_EQ(p.vPosition.y, 0.5f);
       EXPECT_FLOAT_EQ(p.fSize, 2.0f);
       // The angle takes the rate before the rate is damped: 1 + 0.5 + 0.4875 = 1.9875. Damping
       // first would add 0.4875 and then 0.4753.
       EXPECT_FLOAT_EQ(p.fAngle, 1.0f + 0.5f + 0.5f * 0.975f);
       EXPECT_FLOAT_EQ(p.fAngleRate, 0.5f * 0.975f * 0.975f);
       EXPECT_FLOAT_EQ(p.fDensity, 0.25f);
     }},
    {"a puff filling a third of the height is faded out and skipped",
     [](const Env& env) {
       const float t = std::tan(0.5f * env.camera.fFovY);
       cSmokeParticles::sEmitInfo big = puff({0, 0, 0});
       // The measure s = fSize / (2 t 10) solved for the size, 10 being the distance from the eye
       // to the puff.
       big.fSize = 2.0f * 161.0f * t * 10.0f;  // s = 161 > 480 / 3
       env.emit(big);
       env.chain();
       EXPECT_EQ(env.smoke.getValidVertexNumber(), 0u);
       EXPECT_TRUE(env.puff(1).bAlive) << "skipped, not killed";
       cSmokeParticles::sEmitInfo fading = puff({0, 0, 0});
       fading.fSize = 2.0f * 120.0f * t * 10.0f;  // f = 2 (1 - 0.75) = 0.5: alpha 127
       // The big puff is still alive, so it has to go before the fading one can be counted alone.
       env.smoke.clear();
       env.emit(fading);
       env.chain();
       ASSERT_EQ(env.smoke.getValidVertexNumber(), 4u);
       EXPECT_NEAR(static_cast<int>(env.vertices()[0].color >> 24), 127, 1);
     }},
    {"density 0.5 on a small puff gives the alpha byte 127",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo e = puff({0, 0, 0});
       // 0.5 x 255 = 127.5 is cut down to 127, not rounded up.
       e.fDensity = 0.5f;
       env.emit(e);
       env.chain();
       ASSERT_EQ(env.smoke.getValidVertexNumber(), 4u);
       for (int i = 0; i < 4; ++i) EXPECT_EQ(env.vertices()[i].color >> 24, 127u) << i;
       cSmokeParticles::sEmitInfo faint = puff({1, 0, 0});
       faint.fDensity = 1.5f / 255.0f;  // alpha 1: skipped
       env.emit(faint);
       env.chain();
       // The first puff still lives and gives these 4 vertices; a drawn second quad would make it
       // 10.
       EXPECT_EQ(env.smoke.getValidVertexNumber(), 4u);
       cSmokeParticles::sEmitInfo dense = puff({2, 0, 0});
       // 3 x 255 = 765 does not fit in a byte: without a limit its low eight bits would be 253, so
       // the check for 0xFF tells the two apart.
       dense.fDensity = 3.0f;  // above 1: opaque
       env.smoke.clear();
       env.emit(dense);
       env.chain();
       EXPECT_EQ(env.vertices()[0].color >> 24, 0xFFu);
     }},
    {"the far puff is written first",
     [](const Env& env) {
       // Emitted as near, far, middle, at depths of 5, 15 and 10, so neither keeping the emission
       // order nor just flipping it gives the expected one.
       env.emit(puff({-1, 0, 5}));
       env.emit(puff({1, 0, -5}));
       env.emit(puff({0, 1, 0}));
       env.chain();
       // 4 + 6 + 6 = 16: each quad after the first adds two joining vertices, so the quads
       // themselves begin at 0, 6 and 12.
       ASSERT_EQ(env.smoke.getValidVertexNumber(), 16u);
       const _sSerial::_sVertexPNC* v = env.vertices();
       const _sVector3d far = env.screenOf({1, 0, -5});
       const _sVector3d middle = env.screenOf({0, 1, 0});
       const _sVector3d nearOne = env.screenOf({-1, 0, 5});
       EXPECT_NEAR(centreOf(v).x, far.x, 1e-3f);
       EXPECT_NEAR(centreOf(v + 6).y, middle.y, 1e-3f);
       EXPECT_NEAR(centreOf(v + 12).x, nearOne.x, 1e-3f);
       EXPECT_GT(env.smoke.getPackets()[0].fDepth, env.smoke.getPackets()[1].fDepth);
     }},
    {"a single-frame puff is in exactly one chain",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo e = puff({0, 0, 0});
       e.bSingleFrame = true;
       env.emit(e);
       env.emit(puff({1, 0, 0}));
       env.chain();
       // 4 + 6 vertices for both puffs. The single-frame one ends within this chain, with no
       // update in between.
       EXPECT_EQ(env.smoke.getValidVertexNumber(), 10u);
       EXPECT_FALSE(env.puff(1).bAlive);
       env.chain();
       EXPECT_EQ(env.smoke.getValidVertexNumber(), 4u);
     }},
    {"angle 0 puts the corners at g and g times the aspect",
     [](const Env& env) {
       env.emit(puff({0.5f, 0.25f, 0}));
       env.chain();
       ASSERT_EQ(env.smoke.getValidVertexNumber(), 4u);
       const float t = std::tan(0.5f * env.camera.fFovY);
       // Half the size over half the visible height at the puff's depth, t x 10, scaled by 640 /
       // 240. The depth is 10 for any point with z = 0, so the puff's offset from the axis does
       // not enter.
       const float g = 640.0f / 240.0f * (0.5f * 1.0f / (t * 10.0f));
       const float a = env.camera.fAspect;
       const _sVector3d c = env.screenOf({0.5f, 0.25f, 0});
       // Screen y grows downward, so the first pair is the lower edge of the quad and the second
       // the upper one.
       const float expected[4][2] = {
           {c.x - g, c.y + g * a}, {c.x + g, c.y + g * a}, {c.x - g, c.y - g * a}, {c.x + g, c.y - g * a}};
       const float uv[4][2] = {{0.125f, 0.25f}, {0.125f, 0.5f}, {0.375f, 0.25f}, {0.375f, 0.5f}};
       const _sSerial::_sVertexPNC* v = env.vertices();
       for (int i = 0; i < 4; ++i) {
         EXPECT_NEAR(v[i].position.x, expected[i][0], 1e-3f) << i;
         EXPECT_NEAR(v[i].position.y, expected[i][1], 1e-3f) << i;
         EXPECT_FLOAT_EQ(v[i].position.z, c.z) << i;
         // The normal carries no direction here: x and y hold the texture coordinates and z the
         // brightness.
         EXPECT_EQ(v[i].normal.x, uv[i][0]) << i;
         EXPECT_EQ(v[i].normal.y, uv[i][1]) << i;
         EXPECT_EQ(v[i].normal.z, 0.75f) << i;
       }
     }},
    {"a quarter turn swaps the corners round",
     [](const Env& env) {
       cSmokeParticles::sEmitInfo e = puff({0, 0, 0});
       e.fAngle = 1.5707964f;
       env.emit(e);
       env.chain();
       const float t = std::tan(0.5f * env.camera.fFovY);
       const float g = 640.0f / 240.0f * (0.5f / (t * 10.0f));
       // The aspect takes part in the turn itself: corner 0 ends g a to the left, where it was g
       // at angle 0, so leaving the aspect out of the x term fails.
       const float a = env.camera.fAspect;
       // Corner 0 (-1, +1): (cx + g (-1 cos - 1 a sin), cy + g a (-1 sin + 1 cos)) = (cx - g a, cy - g a).
       const _sVector3d c = env.screenOf({0, 0, 0});
       EXPECT_NEAR(env.vertices()[0].position.x, c.x - g * a, 1e-3f);
       EXPECT_NEAR(env.vertices()[0].position.y, c.y - g * a, 1e-3f);
     }},
    {"shade of up, down and sideways vectors, and the lit top corners",
     [](const Env& env) {
       // With the unit matrix the light vector is already in view space. It points the way the
       // light travels, so under a light going down the corner with y = -1, up on the screen, is
       // the lit one.
       const _sSerial::_sMatrix34 identity = _sSerial::_sMatrix34::unit;
       const _sVector3d down = {0, -1, 0};
       EXPECT_FLOAT_EQ(env.smoke.getLuminance(identity, down, {0, -1}, 0), 1.0f) << "up";
       EXPECT_FLOAT_EQ(env.smoke.getLuminance(identity, down, {0, 1}, 0), 0.0f) << "down";
       EXPECT_FLOAT_EQ(env.smoke.getLuminance(identity, down, {1, 0}, 0), 0.0f) << "sideways";
       EXPECT_FLOAT_EQ(env.smoke.getLuminance(identity, {0, 0, -1}, {0, 0}, 1), 1.0f) << "facing the light";
       // Never below the vertical term -n.y L.y where that is the larger.
       EXPECT_NEAR(env.smoke.getLuminance(identity, {0.6f, -0.8f, 0}, {1, -1}, 0), 0.8f / std::sqrt(2.0f), 1e-6f);
       env.emit(puff({0, 0, 0}));
       env.chain();
       const _sSerial::_sVertexPNC* v = env.vertices();
       const uint32_t k = static_cast<uint32_t>(
           255.0f * env.smoke.getLuminance(env.camera.mtxView, env.light, {-0.70710677f, -0.70710677f}, 0.5f));
       // If k came out as 0, lit and dark corners would share a colour and the checks below would
       // prove nothing.
       EXPECT_GT(k, 150u);
       // The corners above the centre (dy = -1, v2 and v3) are lit; those below are dark.
       EXPECT_EQ(v[2].color, iParticles::blendColor(kBright, kDark, k));
       EXPECT_EQ(v[3].color, v[2].color);
       EXPECT_EQ(v[0].color, iParticles::blendColor(kBright, kDark, 0));
       EXPECT_EQ(v[1].color, v[0].color);
     }},
};

TEST_F(SmokeParticles, EdgeCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cSmokeParticles smoke;
    smoke.initialize(8, nullptr, nullptr, false);
    const Env env{smoke, camera_, viewport_, light_, [this](const _sVector3d& p) { return screenOf(p); }};
    // A failed ASSERT inside a case leaves only its lambda, so destroy still runs and the next
    // case starts on a new system.
    c.run(env);
    smoke.destroy();
  }
}

TEST_F(SmokeParticles, EmissionCopiesTheRequestButItsThirdVector) {
  cSmokeParticles smoke;
  smoke.initialize(2, nullptr, nullptr, false);
  cSmokeParticles::sEmitInfo e = puff({1, 2, 3});
  e.fAngleRate = 0.25f;
  e.bSingleFrame = true;
  ASSERT_TRUE(smoke.store(e));
  // Read before stream: the request is checked first as a seed and then, once streamed, as the
  // particle at slot 1.
  const cSmokeParticles::sSeed& s = smoke.getSeeds()[0];
  EXPECT_EQ(s.vPosition.z, 3.0f);
  EXPECT_EQ(s.fAngleRate, 0.25f);
  EXPECT_EQ(s.ulDarkColor, kDark);
  EXPECT_EQ(s.fV1, 0.5f);
  EXPECT_TRUE(s.bSingleFrame);
  smoke.stream();
  const cSmokeParticles::sParticle& p = smoke.getParticles()[1];
  EXPECT_TRUE(p.bAlive);
  EXPECT_EQ(p.vPosition.y, 2.0f);
  EXPECT_EQ(p.fBrightness, 0.75f);
  EXPECT_EQ(p.ulBrightColor, kBright);
  smoke.destroy();
}

}  // namespace
