// The particle executor on the tests' Mesa with the renderer set up whole: one capture-mode
// frame (the seeds streamed for the main camera, the update run, one draw) and the engine's
// scene draw, read back by pixels from each pass's own target: sparks, insects and the
// roadside chips (drawn inside the synchronisation callback) in the main pass (10) as its own
// packets left it, smoke in the reduced pass (6), shimmer and the lens flare in the glare pass
// (5), which draws into the main pass's buffer after it. Also: the shimmer reads the frame
// through the colour buffer of scene manager 6's frame buffer and shifts the stripes behind its
// quad, and the light trails' debug ribs.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/tests/particles/ParticleMesaFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr int kThird = kW / 3;

struct Rgb {
  int r, g, b;
};

class ParticleExecutorOnMesa : public particle_test::ParticleMesa {
protected:
  void SetUp() override {
    ParticleMesa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = main_->getAttachedCamera();
    ASSERT_NE(view_, nullptr);
    view_->vPosition = {0, 0, 10};
    view_->vInterest = {0, 0, 0};
    view_->vUp = {0, 1, 0};
    view_->vDirection = {0, 0, -1};
    view_->setLookAt();
    view_->setPerspective(1.0f, static_cast<float>(kW) / kH, 0.5f, 100.0f);
    view_->updateViewFrustum();
  }
  void TearDown() override {
    executor_.reset();
    ParticleMesa::TearDown();
  }
  cParticleExecutor& make(uint32_t light = 0) {
    executor_ = std::make_unique<cParticleExecutor>();
    executor_->initialize(8, white_, 8, white_, 8, white_, 8, white_, light, white_, 8, white_, 8, white_, 24,
                          white_, 1, true);
    return *executor_;
  }
  // The centre of quad i of a kind's strip (its first four vertices from vertex 6 i).
  static _sVector3d quadCentre(const iParticles& kind, uint32_t i) {
    const auto* v = static_cast<const _sSerial::_sVertexPCT*>(kind.getStrip()->getVertexArray()->getBuffer()) + 6 * i;
    return {(v[0].position.x + v[3].position.x) / 2, (v[0].position.y + v[3].position.y) / 2,
            (v[0].position.z + v[3].position.z) / 2};
  }
  _sVector3d screenOf(const _sVector3d& p) const {
    _sSerial::_sMatrix44 viewProj;
    viewProj.setMul(view_->mtxProjection, view_->mtxView);
    _sVector3d out;
    iParticles::getScreenPosition(p, 0, viewProj, view_->mtxProjection, kW, kH, &out);
    return out;
  }

  // A scene manager's target read back, bottom row first.
  struct Target {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Rgb at(float x, float y) const {
      const int ix = static_cast<int>(std::lround(x));
      const int iy = h - 1 - static_cast<int>(std::lround(y));
      const uint8_t* p = &rgba[(static_cast<size_t>(iy) * w + ix) * 4];
      return {p[0], p[1], p[2]};
    }
  };
  static Target read(const _sSceneManager* manager) {
    Target t;
    _sSceneFrameBuffer* fb = manager->getAttachedFrameBuffer();
    EXPECT_NE(fb, nullptr);
    if (fb == nullptr) return t;
    t.w = static_cast<int>(fb->getWidth());
    t.h = static_cast<int>(fb->getHeight());
    t.rgba.resize(static_cast<size_t>(t.w) * t.h * 4);
    cRender::setRenderTarget(fb, false);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    cRender::setRenderTarget(nullptr, false);
    return t;
  }
  // At the end of the main pass's list: its target as its packets left it.
  static void readMain(void* self) {
    Target& t = static_cast<ParticleExecutorOnMesa*>(self)->afterMain_;
    t.w = kW;
    t.h = kH;
    t.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  }
  _sCamera* view_ = nullptr;
  Target afterMain_;
  std::unique_ptr<cParticleExecutor> executor_;
};

TEST_F(ParticleExecutorOnMesa, EachKindShowsInTheSceneManagerThatDrawsIt) {
  renderer_->setEnableUseReducedPass(true, false);
  cParticleExecutor& e = make();
  // The main pass: a spark streak, an insect, a roadside chip. Their colours are colour words
  // 0xAARRGGBB: the spark and the chip red.
  ASSERT_TRUE(e.emitSpark(0, {-6, 2, 0}, {1.0f, 0, 0}, {0, 0, 0}, 40, 1, 1, 1, 1, 1, 0xFFFF0000u, 0xFF800000u));
  cInsectParticles::sEmitInfo bug{};
  bug.vStart = {-5.5f, -0.5f, 0};
  bug.vCenter = {-4.5f, -0.5f, 0};
  bug.vSpringGain = {0.1f, 0.1f, 0.1f};
  bug.vLampPoint = {-5.5f, 3, 0};
  bug.vLampDirection = {0, -1, 0};
  bug.fConeCosine = 0.5f;
  bug.fSize = 0.4f;
  bug.ulLife = 100;
  ASSERT_TRUE(e.emitInsect(bug));
  cWaysideParticles::sEmitInfo chip{};
  chip.mPose = _sSerial::_sMatrix34::unit;
  chip.mPose.m[0][3] = -6;
  chip.mPose.m[1][3] = -3;
  chip.mSpin = _sSerial::_sMatrix34::unit;
  chip.fHalfWidth = chip.fHalfHeight = 0.6f;
  chip.fBrightness = 1;
  chip.fU1 = chip.fV1 = 1;
  chip.ulBrightColor = 0xFFFF0000u;
  chip.ulDarkColor = 0xFFFF0000u;
  ASSERT_TRUE(e.emitWayside(chip));
  // The reduced pass: a blue puff ten units from the eye, as far as the others. The reduced
  // pass's target starts as the main picture stretched with the main picture's depth, which
  // here is the far end everywhere: nothing of the scene hides the puff.
  cSmokeParticles::sEmitInfo puff{};
  puff.vPosition = {0, -0.1f, 0};
  puff.fSize = 100;
  puff.fDensity = 1;
  puff.fDensityFactor = 1;
  puff.ulBrightColor = puff.ulDarkColor = 0xFF0000FFu;
  puff.fBrightness = 1;
  puff.fU1 = puff.fV1 = 1;
  ASSERT_TRUE(e.emitSmoke(puff));
  // The glare pass: shimmer, and a flare whose chain runs along +x.
  ASSERT_TRUE(e.emitShimmer({6, -2, 0}, {0, 0, 0}, 1, 80, 0, 0, 0, 1, 1, {0, 0}, {1, 1}, false));
  e.setFlareLight({1, 0, 0}, 1.0f, 1.3f);
  // One capture-mode frame.
  const _sVector3d light = {0, 0, -1};
  mainPassFrame([&] {
    main_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 32, 32, 32));
    _sScreenCoord viewport;
    main_->getViewport(&viewport);
    ASSERT_TRUE(e.forceToStream(*view_, viewport));
    ASSERT_TRUE(e.update());
    e.draw(cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_MAIN, 6, light, 10);
    main_->addCallBack(4, &ParticleExecutorOnMesa::readMain, this);
  });
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_GT(e.getSpark()->getValidVertexNumber(), 0u);
  ASSERT_EQ(e.getInsect()->getValidVertexNumber(), 4u);
  ASSERT_EQ(e.getWayside()->getValidVertexNumber(), 4u);
  ASSERT_EQ(e.getSmoke()->getValidVertexNumber(), 4u);
  ASSERT_EQ(e.getShimmer()->getValidVertexNumber(), 4u);
  ASSERT_GT(e.getLensFlare()->getValidVertexNumber(), 4u);
  // The main pass as its own packets left it (read at the end of its list), the glare pass's
  // target after it (here the same buffer), and the reduced pass's target.
  const Target glared = read(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_GLARED));
  const Target reduced = read(_sSceneManager::get(6));
  ASSERT_EQ(afterMain_.w, kW);
  ASSERT_EQ(glared.w, kW);
  // In the main pass: the streak, the insect and the chip (drawn in the synchronisation
  // callback) over the grey; nothing of the glare pass yet.
  const _sVector3d spark = screenOf({-5.5f, 2, 0});
  const Rgb sparkAt = afterMain_.at(spark.x, spark.y);
  EXPECT_GT(sparkAt.r, 32 + 60) << "spark";
  EXPECT_LT(sparkAt.b, sparkAt.r - 40) << "a red spark, not a blue one";
  // The insect's colour: more red than blue (0x80 and more against 0x40 and more), green 0xAF.
  const _sVector3d insect = screenOf(quadCentre(*e.getInsect(), 0));
  const Rgb insectAt = afterMain_.at(insect.x, insect.y);
  EXPECT_GT(insectAt.g, 32 + 60) << "insect";
  EXPECT_GT(insectAt.r, insectAt.b + 10) << "insect";
  const _sVector3d chipAt = screenOf({-6, -3, 0});
  const Rgb chipPixel = afterMain_.at(chipAt.x, chipAt.y);
  EXPECT_GT(chipPixel.r, 32 + 60) << "chip";
  EXPECT_LT(chipPixel.b, chipPixel.r - 40) << "a red chip, not a blue one";
  const _sVector3d shimmer = quadCentre(*e.getShimmer(), 0);
  EXPECT_EQ(afterMain_.at(shimmer.x, shimmer.y).g, 32);
  // After the glare pass: the shimmer and at least one flare disc. The shimmer shows the
  // reduced pass's copy of the frame behind it (here the grey), not the corner code its
  // vertex colours carry (red and green rising to its centre).
  const Rgb shimmerAt = glared.at(shimmer.x, shimmer.y);
  const Rgb behind = reduced.at(shimmer.x * reduced.w / kW, shimmer.y * reduced.h / kH);
  EXPECT_NEAR(shimmerAt.r, behind.r, 8) << "shimmer";
  EXPECT_NEAR(shimmerAt.g, behind.g, 8) << "shimmer";
  EXPECT_NEAR(shimmerAt.b, behind.b, 8) << "shimmer";
  EXPECT_LT(shimmerAt.r, 32 + 30) << "shimmer: no corner code";
  EXPECT_LT(shimmerAt.g, 32 + 30) << "shimmer: no corner code";
  bool flareSeen = false;
  const uint32_t discs = (e.getLensFlare()->getValidVertexNumber() + 2) / 6;
  for (uint32_t i = 0; i < discs; ++i) {
    const _sVector3d d = quadCentre(*e.getLensFlare(), i);
    if (d.x < 1 || d.x > kW - 2 || d.y < 1 || d.y > kH - 2) continue;
    if (afterMain_.at(d.x, d.y).g != 32) continue;
    flareSeen = flareSeen || glared.at(d.x, d.y).g > 32 + 4;
  }
  EXPECT_TRUE(flareSeen) << "a flare disc brightens the glare pass";
  // The puff only in the reduced pass's target, in its own viewport's pixels.
  const auto* v = static_cast<const _sSerial::_sVertexPNC*>(e.getSmoke()->getStrip()->getVertexArray()->getBuffer());
  const float sx = (v[0].position.x + v[3].position.x) / 2;
  const float sy = (v[0].position.y + v[3].position.y) / 2;
  ASSERT_LT(sx, static_cast<float>(reduced.w));
  ASSERT_LT(sy, static_cast<float>(reduced.h));
  const Rgb puffAt = reduced.at(sx, sy);
  const Rgb corner = reduced.at(static_cast<float>(reduced.w - 2), 1);
  EXPECT_EQ(corner.b, 32) << "the stretched main picture";
  EXPECT_GT(puffAt.b, corner.b + 40) << "blue smoke";
  EXPECT_LT(puffAt.r, corner.r + 8) << "blue smoke";
  EXPECT_EQ(glared.at(sx, sy).b, 32) << "no smoke in the main buffer";
}

TEST_F(ParticleExecutorOnMesa, TheShimmerReadsTheFrameOfSceneManager6) {
  const _sSceneManager* reduced = _sSceneManager::get(cShimmerParticles::kFrameSceneManager);
  ASSERT_NE(reduced, nullptr);
  ASSERT_NE(reduced->getAttachedFrameBuffer(), nullptr);
  _sSerial::_sTexture* frame = reduced->getAttachedFrameBuffer()->getParam().pColorTexture;
  ASSERT_NE(frame, nullptr);
  cParticleExecutor& e = make();
  const _sSerial::_sState* state = e.getShimmer()->getState();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->getTextureNumber(), 2);
  EXPECT_EQ(state->getTexture(0), white_);
  EXPECT_EQ(state->getTexture(1), frame);
}

// Vertical stripes, red and blue, 80 pixels wide, over the whole main pass from its first
// packets on: one stripe centred on the screen, so that stripe edges lie 40 and 120 pixels
// either side of its middle. Drawn with the scissored clear, the engine's cached state put back.
static constexpr int kStripe = 80;
void drawStripes(void*) {
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glEnable(GL_SCISSOR_TEST);
  for (int x = kW / 2 - kStripe / 2 - kStripe * 10, n = 0; x < kW; x += kStripe, ++n) {
    glScissor(x, 0, kStripe, kH);
    const bool red = (n % 2) == 0;
    glClearColor(red ? 1.0f : 0.0f, 0.0f, red ? 0.0f : 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (!scissor) glDisable(GL_SCISSOR_TEST);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

// Where along row y the red channel of a target first falls through half between x0 and x1
// (x0 < x1), to a tenth of a pixel; NaN when it never does.
template <class Target>
float redEdge(const Target& t, int x0, int x1, float y) {
  for (int x = x0; x < x1; ++x) {
    const int a = t.at(static_cast<float>(x), y).r, b = t.at(static_cast<float>(x + 1), y).r;
    if (a >= 128 && b < 128) return static_cast<float>(x) + static_cast<float>(a - 128) / static_cast<float>(a - b);
    if (a < 128 && b >= 128) return static_cast<float>(x) + static_cast<float>(128 - a) / static_cast<float>(b - a);
  }
  return std::nanf("");
}

// The shimmer distorts the frame behind it: over the stripes, inside its quad, the stripes'
// edges come out moved (the frame copy is read shifted along the quad's own axes, farther
// the farther from the quad's middle), while outside it and at its middle they stay where
// they were. A plain sprite of a white map would only tint them.
TEST_F(ParticleExecutorOnMesa, TheShimmerShiftsTheFrameBehindItsQuad) {
  renderer_->setEnableUseReducedPass(true, false);
  cParticleExecutor& e = make();
  // At the origin, ten units out: a quad some 210 pixels wide, fully strong (alpha 0xFF).
  ASSERT_TRUE(e.emitShimmer({0, 0, 0}, {0, 0, 0}, 1, 200, 0, 0, 0, 1, 1, {0, 0}, {1, 1}, false));
  const _sVector3d light = {0, 0, -1};
  mainPassFrame([&] {
    _sScreenCoord viewport;
    main_->getViewport(&viewport);
    ASSERT_TRUE(e.forceToStream(*view_, viewport));
    ASSERT_TRUE(e.update());
    e.draw(cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_MAIN, 6, light, 10);
    main_->addCallBack(258, &drawStripes, nullptr);
    main_->addCallBack(4, &ParticleExecutorOnMesa::readMain, this);
  });
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_EQ(e.getShimmer()->getValidVertexNumber(), 4u);
  const auto* v = static_cast<const _sSerial::_sVertexPCT*>(e.getShimmer()->getStrip()->getVertexArray()->getBuffer());
  const float right = std::max(v[0].position.x, v[3].position.x);
  const _sVector3d centre = quadCentre(*e.getShimmer(), 0);
  ASSERT_NEAR(centre.x, kW / 2.0f, 1.0f);
  ASSERT_GT(right - centre.x, kStripe * 1.2f) << "the quad covers the edges 40 pixels out and not those 120 out";
  ASSERT_LT(right - centre.x, kStripe * 1.5f - 4);
  const Target glared = read(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_GLARED));
  ASSERT_EQ(glared.w, kW);
  const float y = centre.y;
  const float mid = centre.x;
  // The stripes as the main pass drew them: edges 40 and 120 pixels out.
  EXPECT_NEAR(redEdge(afterMain_, static_cast<int>(mid) + 20, static_cast<int>(mid) + 60, y), mid + 40, 1.0f);
  EXPECT_NEAR(redEdge(afterMain_, static_cast<int>(mid) - 60, static_cast<int>(mid) - 20, y), mid - 40, 1.0f);
  // Outside, the search starts clear of the quad's own border.
  const int out = static_cast<int>(std::ceil(right - mid)) + 2;
  struct Probe {
    const char* what;
    int from, to;    // pixels from the middle searched for the edge
    float original;  // where the main pass drew it
    bool moved;
  };
  const Probe probes[] = {
      {"the edge 40 pixels right, inside the quad", 10, 60, 40, true},
      {"the edge 40 pixels left, inside the quad", -60, -10, -40, true},
      {"the edge 120 pixels right, outside the quad", out, 140, 120, false},
      {"the edge 120 pixels left, outside the quad", -140, -out, -120, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const float at = redEdge(glared, static_cast<int>(mid) + p.from, static_cast<int>(mid) + p.to, y);
    ASSERT_FALSE(std::isnan(at));
    const float shift = at - (mid + p.original);
    if (p.moved) {
      // Read from farther out, the edge comes out nearer the middle.
      EXPECT_GT(std::fabs(shift), 4.0f) << "at " << at;
      EXPECT_LT(shift * p.original, 0.0f) << "towards the middle, at " << at;
    } else {
      EXPECT_NEAR(shift, 0.0f, 1.0f);
    }
  }
  // The middle of the quad reads the frame where it is: the centre stripe's red, no tint of
  // the corner code's green.
  const Rgb atMiddle = glared.at(mid, y);
  EXPECT_GT(atMiddle.r, 200);
  EXPECT_LT(atMiddle.g, 24);
  EXPECT_LT(atMiddle.b, 40);
}

TEST_F(ParticleExecutorOnMesa, LightTrailRibsDrawAsDebugVectorsThroughTheMainCamera) {
  cParticleExecutor& e = make(1);
  _sScreenCoord viewport;
  main_->getViewport(&viewport);
  for (int f = 0; f < 3; ++f) {
    ASSERT_TRUE(e.emitLightLocus(0, {-2.0f + static_cast<float>(f), 1, 0}, 0xFFFFFFFFu, 6, 0, 0));
    ASSERT_TRUE(e.forceToStream(*view_, viewport));
  }
  const cLightLocus::cDynamicPoints& ring = *e.getLight()->getLocus(0).getDynamicPoints();
  ASSERT_EQ(ring.getPointNumber(), 3u);
  const uint32_t before = renderer_->getDebugVectorNumber();
  e.getLight()->drawRib();
  ASSERT_EQ(renderer_->getDebugVectorNumber(), before + 3);
  const cRenderer::sDebugVector* v = renderer_->getDebugVectors() + before;
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Taken back into the world, the ends project onto the rib's ends.
    const _sVector3d a = screenOf(v[i].vStart);
    const _sVector3d b = screenOf(v[i].vEnd);
    EXPECT_NEAR(a.x, ring.getPoint(i).vA.x, 0.05f);
    EXPECT_NEAR(a.y, ring.getPoint(i).vA.y, 0.05f);
    EXPECT_NEAR(b.x, ring.getPoint(i).vB.x, 0.05f);
    EXPECT_NEAR(b.y, ring.getPoint(i).vB.y, 0.05f);
    EXPECT_EQ(v[i].ucFlag, 0);
  }
  EXPECT_NE(v[0].color.ulColor, v[1].color.ulColor) << "the colours cycle";
}

}  // namespace
