// The particle kinds on the tests' Mesa with the renderer set up whole: each kind is chained on
// the CPU, then reflushed and drawn from a callback of the main scene manager with its cloned
// preset and a small white texture of a scene database, and the frame is read back: the spark
// streak brightens additively from tail to head, smoke blends over the clear colour by its
// alpha, a roadside chip shows a lit and a dark side, and a rain streak lies between the
// drop's two screen positions. The plane sets' debug drawing is queued on the renderer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "game/particles/Planes.h"
#include "game/particles/RainParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/tests/particles/ParticleMesaFixture.h"

namespace {

using _sSerial::_sVector3d;

class ParticleKindsOnMesa : public particle_test::ParticleScreenMesa {
protected:
  static void drawKind(void* kind) {
    auto* k = static_cast<iParticles*>(kind);
    k->reflush();
    k->drawOnCallback();
  }
  // One main-pass frame over the clear colour with the kind drawn from a callback of the main
  // scene manager; the window read back, bottom row first.
  std::vector<uint8_t> drawn(iParticles& kind, const _sSerial::_sColor8& clear) {
    main_->setBackgroundColor(clear);
    std::vector<uint8_t> rgba = mainPassFrame([&] { main_->addCallBack(259, &drawKind, &kind); });
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  void streamSparks(cSparkParticles& s) {
    const particle_test::StreamView v(camera_);
    s.stream(viewport_, v.view, v.viewProj, v.projection, v.t);
    s.clearSeeds();
  }
  void streamRain(cRainParticles& s) {
    const particle_test::StreamView v(camera_);
    s.stream(viewport_, v.view, v.viewProj, v.projection, v.t);
    s.clearSeeds();
  }

  const _sVector3d light_ = {0, -1, 0};
};

TEST_F(ParticleKindsOnMesa, TheMainManagersViewportIsTheWindow) {
  EXPECT_EQ(viewport_.slWidth, kW);
  EXPECT_EQ(viewport_.slHeight, kH);
}

TEST_F(ParticleKindsOnMesa, SparkStreakBrightensAdditivelyFromTailToHead) {
  cSparkParticles sparks;
  sparks.initialize(4, white_, &camera_, false);
  // Red 128 (the colour word 0xFF800000) at the head, black at the tail end; two updates of
  // decay 0.5 give the tail the weight of the previous brightness 0.5.
  ASSERT_TRUE(sparks.store(0, {-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 30.0f, 1, 1, 1, 1, 0.5f, 0xFF800000u, 0xFF000000u));
  streamSparks(sparks);
  sparks.update(nullptr);
  sparks.update(nullptr);
  sparks.chain(camera_, light_, viewport_, false);
  ASSERT_EQ(sparks.getValidVertexNumber(), 4u);
  const std::vector<uint8_t> rgba = drawn(sparks, _sSerial::_sColor8::fromARGB(255, 32, 32, 32));
  const _sVector3d tail = screenOf({-2, 0, 0});
  const _sVector3d head = screenOf({2, 0, 0});
  // Along the streak from tail to head the added red grows; green and blue get nothing.
  int previous = -1;
  for (int step = 1; step <= 9; ++step) {
    const float x = tail.x + (head.x - tail.x) * step / 10.0f;
    const Rgb p = at(rgba, x, head.y);
    EXPECT_GT(p.r, 32) << step;
    EXPECT_GE(p.r, previous) << step;
    EXPECT_EQ(p.g, 32) << step;
    EXPECT_EQ(p.b, 32) << step;
    previous = p.r;
  }
  const Rgb nearHead = at(rgba, head.x - 2, head.y);
  const Rgb nearTail = at(rgba, tail.x + 2, tail.y);
  EXPECT_NEAR(nearHead.r, 32 + 127, 8);
  EXPECT_NEAR(nearTail.r, 32 + 63, 8);
  // Beside the streak and past its ends the clear colour stays.
  EXPECT_EQ(at(rgba, (tail.x + head.x) / 2, head.y - 20).r, 32);
  EXPECT_EQ(at(rgba, head.x + 20, head.y).r, 32);
  sparks.destroy();
}

TEST_F(ParticleKindsOnMesa, SmokeBlendsOverTheClearColourByItsAlpha) {
  cSmokeParticles smoke;
  smoke.initialize(4, white_, &camera_, false);
  for (float x : {-2.0f, 2.0f}) {
    cSmokeParticles::sEmitInfo e{};
    e.vPosition = {x, 0, 0};
    e.fSize = 100.0f;  // about 50 pixels across
    e.fDensity = x < 0 ? 0.5f : 1.0f;
    e.fDensityFactor = 1.0f;
    e.ulBrightColor = 0xFFFF0000u;  // red
    e.ulDarkColor = 0xFFFF0000u;
    e.fBrightness = 1.0f;
    e.fU1 = 1.0f;
    e.fV1 = 1.0f;
    ASSERT_TRUE(smoke.store(e));
  }
  smoke.stream();
  smoke.clearSeeds();
  smoke.chain(camera_, light_, viewport_, false);
  ASSERT_EQ(smoke.getValidVertexNumber(), 10u);
  const std::vector<uint8_t> rgba = drawn(smoke, _sSerial::_sColor8::fromARGB(255, 0, 0, 200));
  const _sVector3d half = screenOf({-2, 0, 0});
  const _sVector3d full = screenOf({2, 0, 0});
  const Rgb h = at(rgba, half.x, half.y);
  const Rgb f = at(rgba, full.x, full.y);
  // The opaque puff covers the clear blue with its own red; the half one lies halfway.
  ASSERT_GT(f.r, 40);
  EXPECT_EQ(f.g, 0);
  EXPECT_EQ(f.b, 0);
  EXPECT_NEAR(h.r, f.r / 2.0, 3);
  EXPECT_EQ(h.g, 0);
  EXPECT_NEAR(h.b, (200 + f.b) / 2.0, 3);
  EXPECT_EQ(at(rgba, kW / 2, 20).b, 200) << "the clear colour elsewhere";
  EXPECT_EQ(at(rgba, kW / 2, 20).r, 0);
  smoke.destroy();
}

TEST_F(ParticleKindsOnMesa, RoadsideChipShowsALitAndADarkSide) {
  // A chip facing the camera, drawn lit from +x and then from -x: the half turned to the light
  // is the lit one. (The lit program's own effect lights shade both frames alike.)
  std::vector<uint8_t> frames[2];
  const _sVector3d lights[2] = {{-1, 0, 0}, {1, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    cWaysideParticles wayside;
    wayside.initialize(4, white_, &camera_, false);
    cWaysideParticles::sEmitInfo e{};
    e.mPose = _sSerial::_sMatrix34::unit;
    e.mSpin = _sSerial::_sMatrix34::unit;
    e.fHalfWidth = 2.0f;
    e.fHalfHeight = 1.5f;
    e.fBrightness = 1.0f;
    e.ulBrightColor = 0xFFFF0000u;  // red, dark red on the far side
    e.ulDarkColor = 0xFF200000u;
    ASSERT_TRUE(wayside.store(e));
    wayside.stream();
    wayside.clearSeeds();
    wayside.chain(camera_, lights[i], viewport_, false);
    ASSERT_EQ(wayside.getValidVertexNumber(), 4u);
    frames[i] = drawn(wayside, _sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    wayside.destroy();
  }
  const _sVector3d right = screenOf({1.6f, 0, 0});
  const _sVector3d left = screenOf({-1.6f, 0, 0});
  const Rgb litRight = at(frames[0], right.x, right.y);
  const Rgb darkRight = at(frames[1], right.x, right.y);
  const Rgb darkLeft = at(frames[0], left.x, left.y);
  const Rgb litLeft = at(frames[1], left.x, left.y);
  EXPECT_GT(darkLeft.r, 0) << "the dark side is drawn";
  EXPECT_GT(darkRight.r, 0);
  EXPECT_GT(litRight.r, darkRight.r + 30);
  EXPECT_GT(litLeft.r, darkLeft.r + 30);
  EXPECT_EQ(litRight.g, 0) << "red, not white or blue";
  EXPECT_EQ(litRight.b, 0);
  EXPECT_EQ(at(frames[0], screenOf({2.5f, 0, 0}).x, right.y).r, 0) << "nothing beyond the chip";
}

TEST_F(ParticleKindsOnMesa, RainStreakLiesBetweenTheDropsTwoScreenPositions) {
  cRainParticles rain;
  rain.initialize(4, white_, &camera_, false);
  ASSERT_TRUE(rain.store({-2, 1, 0}, {4, -2, 0}, 20.0f));
  streamRain(rain);
  rain.update(nullptr);
  rain.chain(camera_, light_, viewport_, false);
  ASSERT_EQ(rain.getValidVertexNumber(), 4u);
  const std::vector<uint8_t> rgba = drawn(rain, _sSerial::_sColor8::fromARGB(255, 0, 0, 0));
  const _sVector3d from = screenOf({-2, 1, 0});
  const _sVector3d to = screenOf({2, -1, 0});
  for (float s : {0.2f, 0.5f, 0.8f}) {
    const Rgb p = at(rgba, from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s);
    EXPECT_NEAR(p.r, 51, 6) << s << ": white at alpha 0x33";
    EXPECT_NEAR(p.g, 51, 6) << s;
  }
  // Off the streak, and past both ends, nothing.
  const float mx = (from.x + to.x) / 2;
  const float my = (from.y + to.y) / 2;
  EXPECT_EQ(at(rgba, mx, my - 30).r, 0);
  EXPECT_EQ(at(rgba, from.x - 0.2f * (to.x - from.x), from.y - 0.2f * (to.y - from.y)).r, 0);
  EXPECT_EQ(at(rgba, to.x + 0.2f * (to.x - from.x), to.y + 0.2f * (to.y - from.y)).r, 0);
  rain.destroy();
}

TEST_F(ParticleKindsOnMesa, PlaneSetsDrawTheirEdgesAndNormals) {
  cPlanes planes;
  planes.initialize(2);
  planes.setPlane(1, {0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  const uint32_t before = renderer_->getDebugVectorNumber();
  planes.draw();
  ASSERT_EQ(renderer_->getDebugVectorNumber(), before + 8);
  const cRenderer::sDebugVector* v = renderer_->getDebugVectors() + before + 4;
  EXPECT_EQ(v[0].vEnd.x, 3.0f);
  EXPECT_EQ(v[1].vStart.x, 3.0f);
  EXPECT_EQ(v[1].vEnd.y, 3.0f);
  EXPECT_EQ(v[2].vEnd.x, 0.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].ucFlag, 0) << i;
  // The normal from the centroid, 0.4 long, flagged.
  EXPECT_EQ(v[3].ucFlag, 1);
  EXPECT_NEAR(v[3].vStart.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v[3].vStart.y, 1.0f, 1e-6f);
  EXPECT_NEAR(v[3].vEnd.z, 0.4f, 1e-6f);
  EXPECT_EQ(v[3].color, _sSerial::_sColor8::white);
}

}  // namespace
