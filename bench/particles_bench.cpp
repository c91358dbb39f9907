// One race frame of the particle executor at the effect manager's capacities with every slot
// live (2048 sparks, 1024 smoke, 1024 roadside chips, 256 rain drops, 128 shimmer, 1024
// insects, the 24-element flare and 8 light trails of 48 ribs), run inline:
// - ours: the photo-capture stream of a full set of seeds, then the update task and the chain
//   task of the executor;
// - the peer: a plain loop over the same particle counts in flat arrays, doing the same
//   per-particle arithmetic (decay, motion, the frustum and plane-set tests, projection, quad
//   corners, shading, the smoke's sort) and writing the same vertex counts;
// in one run, each the fastest of alternating rounds, with the ratio ours / peer of update and
// chain together (goal: at most 1.5) and the milliseconds of each task (goal: update and
// chain together under 4 ms).
//
// The main thread's share of a race frame with the job on a pool worker: the executor's draw
// (the force-field snapshot, the camera copy, the light trails fed, the callbacks queued) and
// the scene draw's callbacks (the synchronisation point streaming a frame's seeds, the draws
// through a renderer seam that draws nothing), the waits for the tasks left out (goal: under
// 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchCompare.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/app/AppModules.h"
#include "game/app/seam/AppRenderer.h"
#include "game/particles/ForceField.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/TaskExecutor.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/JobThread.h"
#include "kormelin/System.h"

namespace {

using Clock = std::chrono::steady_clock;
using _sSerial::_sVector3d;

// The executor's capacities, the seed loops and the peer's arrays take their sizes from these
// constants, so changing one changes the load of both sides together.
constexpr uint32_t kSparks = 2048, kSmoke = 1024, kWayside = 1024, kRain = 256, kShimmer = 128, kInsects = 1024;
constexpr uint32_t kLamps = 8, kFlare = 24, kCars = 2;
constexpr int kW = 1360, kH = 768;

int64_t since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// A renderer seam that draws nothing.
class NoDraw : public iAppRenderer {
public:
  void tickGPUTimer() override {}
  void beginUpdate(bool) override {}
  void endUpdate() override {}
  void beginDraw() override {}
  void endDraw() override {}
  void createTexture(_sSerial::_sTexture*, unsigned long, unsigned long, unsigned char) override {}
  void destroyTexture(_sSerial::_sTexture*) override {}
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t, const void*, uint32_t) override {}
};

_sCamera raceCamera() {
  _sCamera c;
  c.vPosition = {0, 3, 12};
  c.vInterest = {0, 0.5f, 0};
  c.vUp = {0, 1, 0};
  // The vector from vPosition to vInterest, written out by hand, so it must follow any change to
  // those two. Its length is about 12.26, which makes the direction about (0, -0.20, -0.98).
  const _sVector3d d = {0, -2.5f, -12};
  const float l = std::sqrt(d.y * d.y + d.z * d.z);
  c.vDirection = {0, d.y / l, d.z / l};
  c.setLookAt();
  c.setPerspective(1.0f, static_cast<float>(kW) / kH, 0.5f, 200.0f);
  // Comes last, so that the view and the projection are already set when the frustum planes are
  // updated.
  c.updateViewFrustum();
  return c;
}

// The framework, the renderer's presets without graphics, the frame's work buffer, scene
// managers 10, 6 and 5 with the race camera, and the seam that draws nothing.
class World {
public:
  // Sets process-wide pointers (the renderer instance, the seam, the work buffer), so two Worlds
  // must not exist at the same time. Each benchmark makes its own and lets it go at the end.
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    presets.initialize(nullptr);
    renderer = std::make_unique<cRenderer>();
    renderer->pShaderPreset = &presets;
    cRenderer::_pInstance = renderer.get();
    _sPrimitive::initializeWorkBuffer(4 << 20, 256);
    camera = raceCamera();
    for (uint32_t n : {10u, 6u, 5u}) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(n);
      // Manager 6 gets a quarter of the width and height, 340 x 192; the others get the full 1360
      // x 768. The peer's smoke uses the same quarter width for its quads.
      const _sScreenCoord v = {0, 0, n == 6 ? kW / 4 : kW, n == 6 ? kH / 4 : kH, -1, -1};
      m->setViewport(&v);
      managers.push_back(std::move(m));
    }
    managers[0]->attachCamera(&camera);
    cAppModules::get().renderer.pSeam = &noDraw;
  }
  ~World() {
    // Takes down what the constructor set up, global pointers first, since noDraw and the renderer
    // end with this object. The presets are a member and not the renderer's own, so the renderer's
    // pointer to them is cleared before it is released.
    cAppModules::get().renderer.pSeam = nullptr;
    for (auto& m : managers) m->terminate();
    _sPrimitive::terminateWorkBuffer();
    cRenderer::_pInstance = nullptr;
    renderer->pShaderPreset = nullptr;
    renderer.reset();
    presets.destroy();
    kormelin::System::terminateSystem();
  }
  // Must run before the draw of each frame: it resets the work buffer and the packets that the
  // previous frame used.
  void begin() {
    _sPrimitive::reset();
    _sScene::initializePacket();
    for (auto& m : managers) m->beginPacketList();
  }
  // The scene draw's callbacks, from manager 10 down.
  void sceneDraw() {
    for (auto& m : managers) {
      // Sorts a copy of the pointers and leaves the manager's list in its order. The stable sort
      // keeps packets with equal keys in the order they were submitted.
      std::vector<scenePacket*> list(m->getPacketList(), m->getPacketList() + m->getPacketNumber());
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->ullKey < b->ullKey; });
      // The current manager is set just for the span of its callbacks and is null again before the
      // next manager's turn.
      _sScene::pCurrentSceneManager = m.get();
      for (scenePacket* p : list) {
        if (p->ulType == scenePacket::kTYPE_CALLBACK) p->pCallbackProc(p->pCallbackData);
      }
      _sScene::pCurrentSceneManager = nullptr;
      m->initializePacketList();
    }
  }
  _sScreenCoord viewport() const { return {0, 0, kW, kH, -1, -1}; }

  cShaderPreset presets;
  std::unique_ptr<cRenderer> renderer;
  _sCamera camera;
  std::vector<std::unique_ptr<_sSceneManager>> managers;
  NoDraw noDraw;
};

// A fixed source for the seeds (the benchmark's own, so that both sides see the same).
class Seeds {
public:
  // The shift leaves 24 bits, which a float holds exactly, so the fraction runs from 0 to just
  // under 1; a fraction of 0.5 in (-3, 3) gives 0. Each call uses up one draw, so an added,
  // dropped or moved call shifts the values after it: change emitFull and Peer::fill together.
  float in(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(mt.Rand() >> 8) / 16777216.0f; }
  // The same seed as the member's initializer, so a reset source repeats the sequence of a new
  // one.
  void reset() { mt.Init(7); }

private:
  MtRandom mt{7};
};

// Six triangles round each car, below the particles' paths.
void fillCars(cForceField& field) {
  field.createPlanes(kCars);
  for (uint32_t c = 0; c < kCars; ++c) {
    cPlanes* planes = field.getPlanes(c);
    planes->initialize(6);
    const float x = c == 0 ? -4.0f : 4.0f;
    for (uint32_t k = 0; k < 6; ++k) {
      // z runs from -3 to 2, so the triangles of a car cover z from -3 to 3 at height -0.5. Sparks
      // and chips start at 0.5 or higher and sink by about 0.05 at most in the one frame, so they
      // do not reach these planes and the tests run through without a hit.
      const float z = -3.0f + static_cast<float>(k);
      planes->setPlane(k, {x - 1, -0.5f, z}, {x - 1, -0.5f, z + 1}, {x + 1, -0.5f, z});
    }
  }
}

// Every kind's seeds up to its capacity, all in view and alive after a frame; the light trails
// given 48 ribs each (zig-zags frozen into runs, then a straight head).
void emitFull(cParticleExecutor& e, Seeds& s) {
  for (uint32_t i = 0; i < kSparks; ++i) {
    // The plane set alternates with the index, so each car's set is tested by half of the sparks.
    // The peer uses the same i % kCars.
    e.emitSpark(i % kCars, {s.in(-3, 3), s.in(0.5f, 2.5f), s.in(-2, 2)},
                {s.in(-0.05f, 0.05f), s.in(0.02f, 0.08f), s.in(-0.05f, 0.05f)}, {0, -0.02f, 0}, s.in(1.5f, 2.5f),
                0.6f, 0.8f, 0.7f, 0.97f, 0.95f, 0xFFFFE0A0u, 0xFF803000u);
  }
  for (uint32_t i = 0; i < kSmoke; ++i) {
    cSmokeParticles::sEmitInfo p{};
    p.vPosition = {s.in(-3, 3), s.in(0, 2), s.in(-2, 2)};
    p.vVelocity = {s.in(-0.01f, 0.01f), 0.01f, 0};
    p.fSize = s.in(1, 2);
    p.fSizeGrowth = 0.05f;
    p.fAngle = s.in(0, 6);
    p.fAngleRate = s.in(-0.05f, 0.05f);
    p.fDensity = 0.8f;
    p.fDensityFactor = 0.97f;
    p.ulBrightColor = 0xFFE0E0E0u;
    p.ulDarkColor = 0xFF404040u;
    p.fBrightness = 1;
    p.fU1 = p.fV1 = 0.25f;
    e.emitSmoke(p);
  }
  for (uint32_t i = 0; i < kWayside; ++i) {
    cWaysideParticles::sEmitInfo c{};
    c.ulPlaneSet = i % kCars;
    const float a = s.in(0, 6);
    // A turn by a about the y axis, with the position in the fourth column. The peer keeps the
    // turn in wo and the position apart in wp.
    c.mPose = {{{std::cos(a), 0, std::sin(a), s.in(-3, 3)}, {0, 1, 0, s.in(0.5f, 2)}, {-std::sin(a), 0, std::cos(a), s.in(-2, 2)}}};
    c.vVelocity = {s.in(-0.05f, 0.05f), s.in(-0.05f, 0.02f), s.in(-0.05f, 0.05f)};
    c.vAcceleration = {0, -0.006f, 0};
    // A turn of about 11.5 degrees about the x axis. The pairs are rounded, 0.98² + 0.2² = 1.0004,
    // so repeated use would slowly stretch a pose; each round starts from new poses.
    c.mSpin = {{{1, 0, 0, 0}, {0, 0.98f, -0.2f, 0}, {0, 0.2f, 0.98f, 0}}};
    c.fFriction = 0.4f;
    c.fAirResistance = 0.05f;
    c.fContactShrink = 0.8f;
    c.fBrightness = 1;
    c.fU1 = c.fV1 = 0.5f;
    c.fHalfWidth = c.fHalfHeight = s.in(0.05f, 0.1f);
    c.fThickness = 0.01f;
    c.ulBrightColor = 0xFFA08060u;
    c.ulDarkColor = 0xFF302010u;
    e.emitWayside(c);
  }
  for (uint32_t i = 0; i < kRain; ++i) e.emitRain({s.in(-3, 3), s.in(1, 3), s.in(-2, 2)}, {0, -0.05f, 0}, 2.5f);
  for (uint32_t i = 0; i < kShimmer; ++i) {
    e.emitShimmer({s.in(-2, 2), s.in(0, 1), s.in(-1, 1)}, {0, 0.01f, 0}, 0.98f, s.in(2, 3), s.in(0, 6), 0.02f, 0.05f,
                  0.3f, 0.95f, {0, 0}, {0.5f, 0.5f}, false);
  }
  for (uint32_t i = 0; i < kInsects; ++i) {
    cInsectParticles::sEmitInfo b{};
    // The distance below the lamp at height 5, so the centres lie between 1 and 4.5, on the lamp's
    // axis.
    const float g = s.in(0.5f, 4.0f);
    b.vCenter = {0, 5 - g, -1};
    b.vDrift = {s.in(-0.0035f, 0.0035f), s.in(-0.0035f, 0.0035f), s.in(-0.0035f, 0.0035f)};
    b.vStart = {b.vCenter.x + s.in(-0.3f, 0.3f), b.vCenter.y + s.in(-0.3f, 0.3f), b.vCenter.z + s.in(-0.3f, 0.3f)};
    b.vSpringGain = {s.in(0, 0.0015f), s.in(0, 0.0015f), s.in(0, 0.0015f)};
    b.vLampPoint = {0, 5, -1};
    b.vLampDirection = {0, -1, 0};
    // The angle is 35 degrees, whose cosine is about 0.819, the limit that the peer's update
    // compares with.
    b.fConeCosine = std::cos(0.61086524f);
    b.fSize = 0.01f;
    b.ulLife = 500;
    e.emitInsect(b);
  }
  e.setFlareLight({0.3f, 0.4f, -0.866f}, 0.6f, 1.0f);
}

// The light trails' ribs, fed as the executor's draw feeds them, one frame at a time.
void feedTrails(cParticleExecutor& e, const World& w) {
  cLightParticles& light = *e.getLight();
  _sSerial::_sMatrix44 viewProj;
  // Projection times view, in this order, because points are multiplied as columns on the right,
  // as rowOf does.
  viewProj.setMul(w.camera.mtxProjection, w.camera.mtxView);
  for (int f = 0; f < 60; ++f) {
    for (uint32_t l = 0; l < kLamps; ++l) {
      const float x = -3.0f + 0.1f * static_cast<float>(f);
      // The sign changes every three frames: +0.3 for frames 0 to 2, -0.3 for 3 to 5, and so on to
      // frame 45. From frame 46 the offset is 0 and the path runs straight.
      const float zig = f < 46 ? ((f / 3) % 2 == 0 ? 0.3f : -0.3f) : 0.0f;
      light.store(l, {x, 0.5f + 0.3f * static_cast<float>(l) + zig, 0}, 0xFFFFE0C0u, 3, 0.1f, 4);
    }
    light.stream(w.viewport(), viewProj, w.camera.mtxProjection, w.camera.fAspect);
    // Clears the seeds once they have been streamed, so that the next frame of the loop starts
    // with its own points alone.
    light.clearSeeds();
  }
}

// ---- The peer: the same frame in flat arrays ----------------------------------------------

struct Vec4 {
  float x, y, z, w;
};

// Multiplies one matrix row of four floats by a point whose fourth component is taken as 1.
float rowOf(const float* m, const _sVector3d& p) { return m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]; }

// Flat arrays with one entry per particle. A round calls fill, then update, then chain; chain also
// writes state, since it keeps the screen points and widths of this frame as the tails of the
// next. For that reason fill has to restore them before each round.
struct Peer {
  // Sparks.
  std::vector<_sVector3d> sp, sv, sa, ss;
  // sb is the brightness and spb its value before the last decay, ssz the size, and sss the
  // projected radius of the previous frame. sbd and ssd are the factors that sb and ssz are
  // multiplied by in each update.
  std::vector<float> sb, spb, ssz, sss, sbd, ssd;
  std::vector<uint8_t> salive;
  // Smoke.
  std::vector<_sVector3d> mp, mv;
  // Angle, size and density, each followed later in the list by what changes it: mar is added to
  // ma, mg to msz, and md is multiplied by mdf.
  std::vector<float> ma, msz, md, mar, mg, mdf;
  // Pairs of depth and particle index. The constructor reserves kSmoke entries and clear keeps
  // that memory, so chain does not allocate for them while it is timed.
  std::vector<std::pair<float, uint32_t>> order;
  // Roadside chips.
  std::vector<_sSerial::_sMatrix34> wo, wspin;
  std::vector<_sVector3d> wp, wv, wa, wad;
  std::vector<float> whw, whh;
  // Rain.
  std::vector<_sVector3d> rp, rv, rs;
  std::vector<float> rhw;
  // Shimmer.
  std::vector<_sVector3d> hp, hv;
  std::vector<float> ha, hs, hi;
  // Insects.
  std::vector<_sVector3d> ic, ip, iv, ig, idr;
  std::vector<uint32_t> il, icol;
  // isz is the half size of the quad and iv0 the top or bottom edge of its texture row; update
  // draws both anew for each insect.
  std::vector<float> isz, iv0;
  // Separate from Seeds and not reset by fill, so sizes and texture rows differ from round to
  // round while the amount of work stays the same.
  MtRandom mt{1};
  // Light trails: 8 x 48 ribs.
  std::vector<_sVector3d> la, lb;
  std::vector<uint32_t> lc;
  // Planes: two sets of six (normal, distance, edges).
  std::vector<cPlanes::sPlane> planes;
  // Vertices.
  std::vector<_sSerial::_sVertexPCT> pct;
  std::vector<_sSerial::_sVertexPNC> pnc;

  Peer() {
    auto grow = [](auto& v, size_t n) { v.assign(n, {}); };
    for (auto* v : {&sp, &sv, &sa, &ss}) grow(*v, kSparks);
    for (auto* v : {&sb, &spb, &ssz, &sss, &sbd, &ssd}) grow(*v, kSparks);
    grow(salive, kSparks);
    for (auto* v : {&mp, &mv}) grow(*v, kSmoke);
    for (auto* v : {&ma, &msz, &md, &mar, &mg, &mdf}) grow(*v, kSmoke);
    order.reserve(kSmoke);
    grow(wo, kWayside);
    grow(wspin, kWayside);
    for (auto* v : {&wp, &wv, &wa, &wad}) grow(*v, kWayside);
    for (auto* v : {&whw, &whh}) grow(*v, kWayside);
    for (auto* v : {&rp, &rv, &rs}) grow(*v, kRain);
    grow(rhw, kRain);
    for (auto* v : {&hp, &hv}) grow(*v, kShimmer);
    for (auto* v : {&ha, &hs, &hi}) grow(*v, kShimmer);
    for (auto* v : {&ic, &ip, &iv, &ig, &idr}) grow(*v, kInsects);
    for (auto* v : {&il, &icol}) grow(*v, kInsects);
    for (auto* v : {&isz, &iv0}) grow(*v, kInsects);
    for (auto* v : {&la, &lb}) grow(*v, kLamps * 48);
    grow(lc, kLamps * 48);
    // Nothing in chain checks bounds, so these sizes must cover its output. A quad takes up to 6
    // vertices: 6 * 3480 = 20,880, plus 100 for each lamp, gives 21,680. A trail needs 96 and a
    // join of 2.
    pct.resize(6 * (kSparks + kRain + kShimmer + kInsects + kFlare) + 100 * kLamps);
    pnc.resize(6 * (kSmoke + kWayside));
  }
  // The same seeds as emitFull, in the flat arrays.
  void fill(Seeds& s, const cForceField& field) {
    for (uint32_t i = 0; i < kSparks; ++i) {
      sp[i] = {s.in(-3, 3), s.in(0.5f, 2.5f), s.in(-2, 2)};
      sv[i] = {s.in(-0.05f, 0.05f), s.in(0.02f, 0.08f), s.in(-0.05f, 0.05f)};
      sa[i] = {0, -0.02f, 0};
      ssz[i] = s.in(1.5f, 2.5f);
      sb[i] = 1;
      sbd[i] = 0.95f;
      ssd[i] = 0.97f;
      // A fixed point in place of last frame's projection. chain draws the streak from here to the
      // new point and divides by the distance between them, so the two must not coincide.
      ss[i] = {640, 300, 0.9f};
      sss[i] = 2;
      salive[i] = 1;
    }
    for (uint32_t i = 0; i < kSmoke; ++i) {
      mp[i] = {s.in(-3, 3), s.in(0, 2), s.in(-2, 2)};
      mv[i] = {s.in(-0.01f, 0.01f), 0.01f, 0};
      msz[i] = s.in(1, 2);
      mg[i] = 0.05f;
      ma[i] = s.in(0, 6);
      mar[i] = s.in(-0.05f, 0.05f);
      md[i] = 0.8f;
      mdf[i] = 0.97f;
    }
    for (uint32_t i = 0; i < kWayside; ++i) {
      const float a = s.in(0, 6);
      // The translation stays zero, so multiplying by the spin in update turns the chip without
      // moving it.
      wo[i] = {{{std::cos(a), 0, std::sin(a), 0}, {0, 1, 0, 0}, {-std::sin(a), 0, std::cos(a), 0}}};
      wp[i] = {s.in(-3, 3), s.in(0.5f, 2), s.in(-2, 2)};
      wv[i] = {s.in(-0.05f, 0.05f), s.in(-0.05f, 0.02f), s.in(-0.05f, 0.05f)};
      wa[i] = {0, -0.006f, 0};
      wad[i] = {0, -1, 0};
      wspin[i] = {{{1, 0, 0, 0}, {0, 0.98f, -0.2f, 0}, {0, 0.2f, 0.98f, 0}}};
      whw[i] = whh[i] = s.in(0.05f, 0.1f);
    }
    for (uint32_t i = 0; i < kRain; ++i) {
      rp[i] = {s.in(-3, 3), s.in(1, 3), s.in(-2, 2)};
      rv[i] = {0, -0.05f, 0};
      rs[i] = {600, 300, 0.9f};
      rhw[i] = 1;
    }
    for (uint32_t i = 0; i < kShimmer; ++i) {
      hp[i] = {s.in(-2, 2), s.in(0, 1), s.in(-1, 1)};
      hv[i] = {0, 0.01f, 0};
      hs[i] = s.in(2, 3);
      ha[i] = s.in(0, 6);
      hi[i] = 0.3f;
    }
    for (uint32_t i = 0; i < kInsects; ++i) {
      const float g = s.in(0.5f, 4.0f);
      ic[i] = {0, 5 - g, -1};
      idr[i] = {s.in(-0.0035f, 0.0035f), s.in(-0.0035f, 0.0035f), s.in(-0.0035f, 0.0035f)};
      ip[i] = {ic[i].x + s.in(-0.3f, 0.3f), ic[i].y + s.in(-0.3f, 0.3f), ic[i].z + s.in(-0.3f, 0.3f)};
      ig[i] = {s.in(0, 0.0015f), s.in(0, 0.0015f), s.in(0, 0.0015f)};
      iv[i] = {0, 0, 0};
      il[i] = 500;
      isz[i] = 0.01f;
    }
    for (uint32_t i = 0; i < kLamps * 48; ++i) {
      // The ribs are given as finished points that chain copies without projecting them.
      la[i] = {static_cast<float>(i), 100, 0.5f};
      lb[i] = {static_cast<float>(i), 106, 0.5f};
      lc[i] = 0xFFFFE0C0u;
    }
    // Flattens the sets so that plane k of a set is at set * 6 + k, which holds as long as each
    // set has six planes. Clearing first keeps repeated rounds from appending.
    planes.clear();
    for (uint32_t c = 0; c < field.getPlanesNumber(); ++c) {
      for (uint32_t k = 0; k < field.getPlanes(c)->getPlaneNumber(); ++k) planes.push_back(field.getPlanes(c)->getPlane(k));
    }
  }

  static bool inView(const _sCamera& c, const _sVector3d& p) {
    for (const _sSerial::_sVector4d& f : c.vFrustumPlane) {
      // f.w completes the signed distance to the plane. A point exactly on a plane counts as
      // outside, and the first failing plane ends the test.
      if (f.x * p.x + f.y * p.y + f.z * p.z + f.w <= 0.0f) return false;
    }
    return true;
  }
  // The first crossed plane of a car's set, or -1.
  int crossed(uint32_t set, const _sVector3d& o, const _sVector3d& p) const {
    for (uint32_t k = 0; k < 6; ++k) {
      const cPlanes::sPlane& pl = planes[set * 6 + k];
      const float a = pl.vNormal.x * o.x + pl.vNormal.y * o.y + pl.vNormal.z * o.z + pl.fDistance;
      const float b = pl.vNormal.x * p.x + pl.vNormal.y * p.y + pl.vNormal.z * p.z + pl.fDistance;
      // The point crossed if the two distances have opposite signs: 0.2 and -0.1 give -0.02. A
      // point lying on the plane gives 0 and does not count. The negated form also skips the plane
      // when a distance is not a number.
      if (!(a * b < 0.0f)) continue;
      // Moves the new position along the normal onto the plane and tests that point, which takes a
      // normal of unit length. For a slanting path it is not quite the point where the path meets
      // the plane.
      if (cPlanes::isInside(pl, {p.x - pl.vNormal.x * b, p.y - pl.vNormal.y * b, p.z - pl.vNormal.z * b})) {
        return static_cast<int>(k);
      }
    }
    return -1;
  }
  static uint32_t mix(uint32_t a, uint32_t b, uint32_t k) {
    // Red and blue share one multiplication: a channel's sum is at most 255 * 255 = 65,025, so
    // blue cannot carry into red. The weights add up to 255 but the shift divides by 256, so k =
    // 255 turns 0xE0 into 0xDF. k must not exceed 255, or 255 - k wraps.
    const uint32_t rb = (((a & 0x00FF00FFu) * k + (b & 0x00FF00FFu) * (255u - k)) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((a & 0x0000FF00u) * k + (b & 0x0000FF00u) * (255u - k)) >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
  }
  // Appends a quad to a triangle strip and returns the new count. From the second quad on, the
  // last vertex and the new first one are repeated, which gives triangles without area between the
  // quads. So m quads take 6m - 2 vertices: 3 quads take 16. n must start at 0 for each strip, as
  // out[n - 1] is read otherwise.
  template <class V>
  static uint32_t quad(V* out, uint32_t n, const V (&q)[4]) {
    if (n != 0) {
      out[n] = out[n - 1];
      out[n + 1] = q[0];
      n += 2;
    }
    for (const V& v : q) out[n++] = v;
    return n;
  }

  void update(const _sCamera& c) {
    for (uint32_t i = 0; i < kSparks; ++i) {
      // Saved before the decay, because chain colours the tail of the streak with the earlier
      // brightness.
      spb[i] = sb[i];
      sb[i] *= sbd[i];
      ssz[i] *= ssd[i];
      sv[i] = {sv[i].x + sa[i].x, sv[i].y + sa[i].y, sv[i].z + sa[i].z};
      const _sVector3d o = sp[i];
      sp[i] = {o.x + sv[i].x, o.y + sv[i].y, o.z + sv[i].z};
      // The spark has already moved and faded here; being out of view spares it the plane test and
      // nothing else. chain still writes its quad, which keeps the vertex count constant.
      if (!inView(c, sp[i])) continue;
      if (crossed(i % kCars, o, sp[i]) >= 0) sb[i] *= 0.7f;
    }
    for (uint32_t i = 0; i < kSmoke; ++i) {
      mp[i] = {mp[i].x + mv[i].x, mp[i].y + mv[i].y, mp[i].z + mv[i].z};
      ma[i] += mar[i];
      msz[i] += mg[i];
      md[i] *= mdf[i];
      mar[i] *= 0.99f;
    }
    for (uint32_t i = 0; i < kWayside; ++i) {
      const _sVector3d o = wp[i];
      wp[i] = {o.x + wv[i].x, o.y + wv[i].y, o.z + wv[i].z};
      wv[i] = {wv[i].x + wa[i].x, wv[i].y + wa[i].y, wv[i].z + wa[i].z};
      // The size of the third column's component along wad, which is straight down. A chip fresh
      // from fill is turned about y alone, so that column is (sin a, 0, cos a) and the drag comes
      // out as 0; the arithmetic is done regardless. At full facing the drag takes 5% of the
      // velocity.
      const float facing = std::fabs(wo[i].m[0][2] * wad[i].x + wo[i].m[1][2] * wad[i].y + wo[i].m[2][2] * wad[i].z);
      const float k = 0.05f * facing;
      wv[i] = {wv[i].x - wv[i].x * k, wv[i].y - wv[i].y * k, wv[i].z - wv[i].z * k};
      // Judged after gravity: a chip that started at -0.005 is now at -0.011 and turns, one that
      // started at 0 is at -0.006 and does not.
      if (wv[i].y < -0.01f) wo[i].setMul(wo[i], wspin[i]);
      if (!inView(c, wp[i])) continue;
      if (crossed(i % kCars, o, wp[i]) >= 0) whw[i] *= 0.8f;
    }
    for (uint32_t i = 0; i < kRain; ++i) {
      const _sVector3d o = rp[i];
      rp[i] = {o.x + rv[i].x, o.y + rv[i].y, o.z + rv[i].z};
      // A drop leaves the view when both ends of its step are outside. Width 0 narrows the tail of
      // its streak to a point, and the quad is still written.
      if (!inView(c, o) && !inView(c, rp[i])) rhw[i] = 0;
    }
    for (uint32_t i = 0; i < kShimmer; ++i) {
      hv[i] = {hv[i].x * 0.98f, hv[i].y * 0.98f, hv[i].z * 0.98f};
      hp[i] = {hp[i].x + hv[i].x, hp[i].y + hv[i].y, hp[i].z + hv[i].z};
      ha[i] += 0.02f;
      hs[i] += 0.05f;
      hi[i] *= 0.95f;
    }
    const _sVector3d lamp = {0, 5, -1};
    for (uint32_t i = 0; i < kInsects; ++i) {
      ic[i] = {ic[i].x + idr[i].x, ic[i].y + idr[i].y, ic[i].z + idr[i].z};
      // A spring towards the centre with a gain for each axis. The centre drifts first, the pull
      // is added to the velocity, and the position takes a quarter of that velocity.
      const _sVector3d a = {(ic[i].x - ip[i].x) * ig[i].x, (ic[i].y - ip[i].y) * ig[i].y, (ic[i].z - ip[i].z) * ig[i].z};
      iv[i] = {iv[i].x + a.x, iv[i].y + a.y, iv[i].z + a.z};
      ip[i] = {ip[i].x + iv[i].x * 0.25f, ip[i].y + iv[i].y * 0.25f, ip[i].z + iv[i].z * 0.25f};
      isz[i] = 0.01f + static_cast<float>(mt.Rand() & 0x7FFFu) / 32767.0f * 0.01f;
      const _sVector3d d = {ip[i].x - lamp.x, ip[i].y - lamp.y, ip[i].z - lamp.z};
      const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
      // -d.y / length is the cosine of the angle from straight down. An insect 2 below and 1 aside
      // gives 0.894 and lives on; 1 below and 1 aside gives 0.707 and its life ends. The check on
      // dd passes over insects close to the lamp and keeps the division away from zero.
      if (dd > 0.1f && -d.y / std::sqrt(dd) < 0.819f) il[i] = 0;
      const float v2 = iv[i].x * iv[i].x + iv[i].y * iv[i].y + iv[i].z * iv[i].z;
      // Speed gives the glow, and the life counter adds a flicker of 0, 16, 32 or 48. With v2 =
      // 0.001 and a life of 500 this is 51 + 0 = 51.
      const uint32_t k = std::min(static_cast<uint32_t>(v2 * 51000.0f + static_cast<float>((il[i] % 4) * 16)), 255u);
      // The life is unsigned, so a spent one must stay at 0 rather than wrap to a huge number.
      if (il[i] != 0) --il[i];
      // k / 4 is at most 63, so 0x80 + 63 = 0xBF and 0x40 + 63 = 0x7F stay within their bytes.
      icol[i] = (k << 24) | ((0x80u + k / 4) << 16) | (0xAFu << 8) | (0x40u + k / 4);
      // One of five texture rows, 0 to 0.8; chain adds 0.2 for the other edge, so the quad ends at
      // 1 at most.
      iv0[i] = static_cast<float>(mt.Rand() % 5) * 0.2f;
    }
    for (uint32_t i = 0; i < kLamps * 48; ++i) {
      // Takes 6 from the alpha in the top byte, 0xFF to 0xF9, and leaves the colour alone. An
      // alpha below 6 stays as it is, since the subtraction would wrap.
      if (lc[i] >= 0x06000000u) lc[i] -= 0x06000000u;
    }
  }

  uint32_t chain(const _sCamera& c, const _sVector3d& light) {
    _sSerial::_sMatrix44 vp;
    vp.setMul(c.mtxProjection, c.mtxView);
    const float* r0 = vp.m[0];
    const float* r1 = vp.m[1];
    const float* r2 = vp.m[2];
    const float* r3 = vp.m[3];
    const float* v2 = c.mtxView.m[2];
    const float t = std::tan(0.5f * c.fFovY);
    const float p23 = c.mtxProjection.m[2][3];
    const float a = c.fAspect;
    const auto screen = [&](const _sVector3d& p) {
      // Divides by the projected w and maps to pixels with y pointing down: (0, 0) goes to (680,
      // 384) and (1, 1) to (1360, 0). The point must not lie in the camera's own plane, where w is
      // 0.
      const float q = 1.0f / rowOf(r3, p);
      return _sVector3d{(rowOf(r0, p) * q * kW + kW) * 0.5f, 0.5f * (kH - rowOf(r1, p) * q * kH),
                        (rowOf(r2, p) - 0.5f * p23) * q};
    };
    uint32_t total = 0;
    // Sparks.
    uint32_t n = 0;
    _sSerial::_sVertexPCT* out = pct.data();
    for (uint32_t i = 0; i < kSparks; ++i) {
      // View z is negative in front of the camera, so -zv is the distance. The radius shrinks with
      // it.
      const float zv = rowOf(v2, sp[i]);
      const float rr = ssz[i] / (-zv * t);
      const _sVector3d h = screen(sp[i]);
      const float dx = h.x - ss[i].x;
      const float dy = h.y - ss[i].y;
      const float l = std::sqrt(dx * dx + dy * dy);
      // (-dy, dx) / l is the unit normal of the path, so the offsets widen the streak to both
      // sides. The y part is scaled by the aspect ratio, and the tail uses last frame's radius at
      // three quarters.
      const float ox = -dy * rr / l, oy = dx * rr / l * a, k = sss[i] * 0.75f / l;
      const uint32_t hc = mix(0xFFFFE0A0u, 0xFF803000u, 255);
      const uint32_t tc = mix(0xFFFFE0A0u, 0xFF803000u, static_cast<uint32_t>(255.0f * spb[i]) & 0xFFu);
      const _sSerial::_sVertexPCT q[4] = {{{h.x + ox, h.y + oy, h.z}, hc, {0, 0}},
                                           {{h.x - ox, h.y - oy, h.z}, hc, {0, 1}},
                                           {{ss[i].x - dy * k, ss[i].y + dx * k * a, ss[i].z}, tc, {1, 0}},
                                           {{ss[i].x + dy * k, ss[i].y - dx * k * a, ss[i].z}, tc, {1, 1}}};
      n = quad(out, n, q);
      // Stored after the quad is built, because the quad still needs the previous point and radius
      // for its tail.
      ss[i] = h;
      sss[i] = rr;
    }
    total += n;
    // Moves past this strip. The next kind counts from 0 again, so quad puts no join between two
    // kinds.
    out += n;
    // Rain.
    n = 0;
    for (uint32_t i = 0; i < kRain; ++i) {
      // The lower limit keeps distant drops visible: it takes over once distance times t exceeds
      // about 3.33.
      const float b = std::max(2.5f / (-rowOf(v2, rp[i]) * t), 0.75f);
      const _sVector3d h = screen(rp[i]);
      const float dx = h.x - rs[i].x, dy = h.y - rs[i].y;
      const float l = std::sqrt(dx * dx + dy * dy);
      const float k = b / l, kt = rhw[i] / l;
      const _sSerial::_sVertexPCT q[4] = {{{h.x - k * dy, h.y + k * a * dx, h.z}, 0x33FFFFFFu, {0, 0}},
                                           {{h.x + k * dy, h.y - k * a * dx, h.z}, 0x33FFFFFFu, {0, 1}},
                                           {{rs[i].x - kt * dy, rs[i].y + kt * a * dx, rs[i].z}, 0x33FFFFFFu, {1, 0}},
                                           {{rs[i].x + kt * dy, rs[i].y - kt * a * dx, rs[i].z}, 0x33FFFFFFu, {1, 1}}};
      n = quad(out, n, q);
      rs[i] = h;
      rhw[i] = b;
    }
    total += n;
    out += n;
    // Shimmer.
    n = 0;
    for (uint32_t i = 0; i < kShimmer; ++i) {
      const float d = -rowOf(v2, hp[i]);
      const _sVector3d h = screen(hp[i]);
      const float s = 0.5f * hs[i] / (d * t);
      const float e = kW / 240.0f * s;
      // Fades shimmer that fills too much of the screen. Opacity is full up to s = 128, a sixth of
      // the height, falls in a line, and is 0 from s = 256.
      const float g = (1.0f - 3.0f * s / kH) * 2.0f;
      const float o = g >= 1 ? 1 : std::max(g, 0.0f);
      // The strength is raised tenfold and capped: 0.285 gives 726, which becomes 255. At full
      // opacity the alpha starts to fall once hi is below 0.1.
      const uint32_t al = std::min(static_cast<uint32_t>(o * hi[i] * 10 * 255), 255u) << 24;
      const float cs = std::cos(ha[i]), sn = std::sin(ha[i]);
      const auto at = [&](float lx, float ly, uint32_t code) {
        return _sSerial::_sVertexPCT{{h.x + e * (lx * cs - a * ly * sn), h.y + e * a * (lx * sn + ly * cs), h.z},
                                     al | code, {lx, ly}};
      };
      // The colour tells the corners apart: red is full where lx is 1 and green where ly is -1.
      const _sSerial::_sVertexPCT q[4] = {at(-1, 1, 0), at(1, 1, 0xFF0000u), at(-1, -1, 0xFF00u), at(1, -1, 0xFFFF00u)};
      n = quad(out, n, q);
    }
    total += n;
    out += n;
    // Insects.
    n = 0;
    // The first two rows of the view matrix are the camera's axes in world space. The insects'
    // quads are spread along them, so they face the camera and stay in world units with no
    // projection here.
    const _sVector3d right = {c.mtxView.m[0][0], c.mtxView.m[0][1], c.mtxView.m[0][2]};
    const _sVector3d up = {c.mtxView.m[1][0], c.mtxView.m[1][1], c.mtxView.m[1][2]};
    for (uint32_t i = 0; i < kInsects; ++i) {
      const float s = isz[i];
      const _sVector3d& p = ip[i];
      const auto at = [&](float x, float y, float u, float v) {
        return _sSerial::_sVertexPCT{{p.x + s * (x * right.x + y * up.x), p.y + s * (x * right.y + y * up.y),
                                      p.z + s * (x * right.z + y * up.z)},
                                     icol[i], {u, v}};
      };
      const _sSerial::_sVertexPCT q[4] = {at(-1, -1, 0, iv0[i]), at(-1, 1, 0, iv0[i] + 0.2f), at(1, -1, 1, iv0[i]),
                                           at(1, 1, 1, iv0[i] + 0.2f)};
      n = quad(out, n, q);
    }
    total += n;
    out += n;
    // Flare: 15 discs.
    n = 0;
    for (uint32_t i = 0; i < 15; ++i) {
      // The points sit 5 units ahead of the camera and are spread sideways, so d is 5 for each
      // disc and the division is well away from zero.
      const _sVector3d q3 = {c.vPosition.x + 5 * c.vDirection.x + 0.1f * static_cast<float>(i),
                             c.vPosition.y + 5 * c.vDirection.y, c.vPosition.z + 5 * c.vDirection.z};
      const float d = -rowOf(v2, q3);
      const float m = 10.0f / (t * d) * 1.6f;
      const _sVector3d h = screen(q3);
      const _sSerial::_sVertexPCT q[4] = {{{h.x - m, h.y + m, 0}, 0x40FFFFFFu, {0, 0}},
                                           {{h.x + m, h.y + m, 0}, 0x40FFFFFFu, {0, 1}},
                                           {{h.x - m, h.y - m, 0}, 0x40FFFFFFu, {1, 0}},
                                           {{h.x + m, h.y - m, 0}, 0x40FFFFFFu, {1, 1}}};
      n = quad(out, n, q);
    }
    total += n;
    out += n;
    // Light trails: two vertices a rib, a join between loci.
    n = 0;
    for (uint32_t l = 0; l < kLamps; ++l) {
      if (n != 0) {
        out[n] = out[n - 1];
        // Setting the position is enough here, because the triangles this vertex joins before the
        // next trail have no area. Eight trails give 8 * 96 + 7 * 2 = 782 vertices.
        out[n + 1].position = {la[l * 48].x, la[l * 48].y, la[l * 48].z};
        n += 2;
      }
      for (uint32_t i = l * 48; i < l * 48 + 48; ++i) {
        out[n++] = {{la[i].x, la[i].y, la[i].z}, lc[i], {0.01f, 0}};
        out[n++] = {{lb[i].x, lb[i].y, lb[i].z}, lc[i], {0.01f, 0.0627451f}};
      }
    }
    total += n;
    // Smoke: back to front, shaded corners.
    order.clear();
    for (uint32_t i = 0; i < kSmoke; ++i) order.emplace_back(-rowOf(v2, mp[i]), i);
    // The greatest distance comes first. Equal distances fall back to the index, so the order does
    // not depend on how std::sort treats ties.
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
      return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    const _sVector3d back = {c.mtxView.m[2][0], c.mtxView.m[2][1], c.mtxView.m[2][2]};
    n = 0;
    _sSerial::_sVertexPNC* sm = pnc.data();
    for (const auto& [d, i] : order) {
      const float s = 0.5f * msz[i] / (t * d);
      // kW / 4 is an integer division, 340, the width of the quarter-size viewport; the scale is
      // 340 / 240, about 1.42.
      const float g = kW / 4 / 240.0f * s;
      const uint32_t al = static_cast<uint32_t>(255.0f * md[i]) << 24;
      const _sVector3d h = screen(mp[i]);
      const float sn = std::sin(ma[i]), cs = std::cos(ma[i]);
      _sSerial::_sVertexPNC q[4];
      const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
      for (int k = 0; k < 4; ++k) {
        const float ox = 0.7f * (corner[k][0] * cs - corner[k][1] * sn);
        const float oy = 0.7f * (corner[k][0] * sn + corner[k][1] * cs);
        // Bends each corner's normal outwards and adds half of the axis towards the viewer. That
        // part is at right angles to the rest, so the length is about 1.11 and never 0 in the
        // division below.
        _sVector3d nn = {right.x * ox - up.x * oy + back.x * 0.5f, right.y * ox - up.y * oy + back.y * 0.5f,
                         right.z * ox - up.z * oy + back.z * 0.5f};
        const float len = std::sqrt(nn.x * nn.x + nn.y * nn.y + nn.z * nn.z);
        nn = {nn.x / len, nn.y / len, nn.z / len};
        // The first term is at least 0, so lum cannot be negative. The light passed in has a
        // length just under 1, so 255 * lum fits in a byte.
        const float lum = std::max(std::max(-(nn.y * light.y), 0.0f),
                                   -(light.x * nn.x + light.y * nn.y + light.z * nn.z));
        q[k].position = {h.x + g * (corner[k][0] * cs - corner[k][1] * a * sn),
                         h.y + g * a * (corner[k][0] * sn + corner[k][1] * cs), h.z};
        q[k].normal = {corner[k][0], corner[k][1], 1};
        // mix returns a full alpha; it is masked off and replaced by the density's.
        q[k].color = al | (mix(0xFFE0E0E0u, 0xFF404040u, static_cast<uint32_t>(255.0f * lum) & 0xFFu) & 0xFFFFFFu);
      }
      n = quad(sm, n, q);
    }
    total += n;
    sm += n;
    // Roadside chips: wedge corners, shaded from the light.
    n = 0;
    for (uint32_t i = 0; i < kWayside; ++i) {
      const _sVector3d c0 = {wo[i].m[0][0], wo[i].m[1][0], wo[i].m[2][0]};
      const _sVector3d c1 = {wo[i].m[0][1], wo[i].m[1][1], wo[i].m[2][1]};
      const _sVector3d c2 = {wo[i].m[0][2], wo[i].m[1][2], wo[i].m[2][2]};
      const float lc2 = light.x * c2.x + light.y * c2.y + light.z * c2.z;
      // Flips the third column when it points along the light, so that m is on the side the light
      // falls on.
      const _sVector3d m = -lc2 < 0 ? _sVector3d{-c2.x, -c2.y, -c2.z} : c2;
      const float aw = whw[i], bh = whh[i];
      const float sx[4] = {-1, -1, 1, 1}, sy[4] = {1, -1, 1, -1};
      _sSerial::_sVertexPNC q[4];
      for (int k = 0; k < 4; ++k) {
        // Raises one corner by 0.01, the thickness that emitFull gives its chips, which makes the
        // quad a wedge.
        const float lift = k == 0 ? 0.01f : 0.0f;
        const _sVector3d off = {sx[k] * aw * c0.x + sy[k] * bh * c1.x + lift * c2.x,
                                sx[k] * aw * c0.y + sy[k] * bh * c1.y + lift * c2.y,
                                sx[k] * aw * c0.z + sy[k] * bh * c1.z + lift * c2.z};
        _sVector3d sh = {sx[k] * c0.x + sy[k] * c1.x + m.x, sx[k] * c0.y + sy[k] * c1.y + m.y,
                         sx[k] * c0.z + sy[k] * c1.z + m.z};
        if (k == 0) {
          const _sVector3d w = {off.x + m.x, off.y + m.y, off.z + m.z};
          const float len = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
          sh = {w.x / len, w.y / len, w.z / len};
        } else {
          // The sum of three unit vectors at right angles has the length √3, so multiplying by
          // 1/√3 normalizes it without a square root. The raised corner has no such fixed length
          // and is normalized in full.
          sh = {sh.x * 0.57735026f, sh.y * 0.57735026f, sh.z * 0.57735026f};
        }
        const float x = -(light.x * sh.x + light.y * sh.y + light.z * sh.z);
        // A negative x means the corner faces away from the light and gets the dark colour, just
        // dimmed by the rounding in mix. Otherwise x is the share of the bright colour.
        const uint32_t colour = x < 0 ? mix(0xFF302010u, 0, 255) : mix(0xFFA08060u, 0xFF302010u, static_cast<uint32_t>(x * 255.0f) & 0xFFu);
        q[k].position = {wp[i].x + off.x, wp[i].y + off.y, wp[i].z + off.z};
        q[k].normal = {sx[k], sy[k], 1};
        q[k].color = colour;
      }
      n = quad(sm, n, q);
    }
    total += n;
    // No kind drops a particle, so the total is 33,882 in each round: 21,598 in pct and 12,284 in
    // pnc.
    return total;
  }
};

std::vector<const iParticles*> kindsOf(const cParticleExecutor& e) {
  return {e.getSpark(), e.getSmoke(), e.getWayside(), e.getRain(),
          e.getLight(), e.getShimmer(), e.getLensFlare(), e.getInsect()};
}

cParticleExecutor* makeExecutor(cParticleExecutor& e) {
  return e.initialize(kSparks, nullptr, kSmoke, nullptr, kWayside, nullptr, kRain, nullptr, kLamps, nullptr, kShimmer,
                      nullptr, kInsects, nullptr, kFlare, nullptr, kCars, true);
}

void BM_ParticleRaceFrame(benchmark::State& state) {
  World world;
  cParticleExecutor executor;
  makeExecutor(executor);
  fillCars(*executor.getField());
  Seeds seeds;
  Peer peer;
  // Starts at the largest value so that the first round replaces it. The lambda keeps the three
  // minima apart, so the reported stream, update and chain may come from different rounds.
  int64_t stream = INT64_MAX, update = INT64_MAX, chain = INT64_MAX;
  uint32_t vertices = 0, peerVertices = 0, live = 0;
  const _sVector3d light = {0.3f, -0.9f, 0.3f};
  // One full frame of ours: refilled (not timed), then stream, update and chain, each timed.
  // A first frame takes the snapshot of the cars' planes that the updates read.
  world.begin();
  executor.update();
  executor.draw(10, 10, 6, light, 1000);
  world.sceneDraw();
  // One full frame of ours: refilled (not timed), then the stream, the update task and the
  // chain task, each timed.
  const auto ours = [&]() -> int64_t {
    // Emptied and reseeded first, so that each round begins with the same full set instead of
    // adding to what the last one left.
    executor.clear();
    seeds.reset();
    emitFull(executor, seeds);
    feedTrails(executor, world);
    auto start = Clock::now();
    executor.forceToStream(world.camera, world.viewport());
    stream = std::min(stream, since(start));
    start = Clock::now();
    // The task functions are called directly on this thread, so no hand-over to a worker is timed.
    // Update has to come first, as the vertices are built from the positions it leaves.
    cParticleExecutor::_onUpdate(&executor);
    const int64_t u = since(start);
    start = Clock::now();
    cParticleExecutor::_onChain(&executor);
    const int64_t c = since(start);
    update = std::min(update, u);
    chain = std::min(chain, c);
    vertices = 0;
    live = 0;
    for (const iParticles* kind : kindsOf(executor)) {
      vertices += kind->getValidVertexNumber();
      // The light trails and the flare keep no particles of their own.
      if (kind != executor.getLight() && kind != executor.getLensFlare()) live += kind->getParticleNumber();
    }
    return u + c;
  };
  const auto plain = [&]() -> int64_t {
    seeds.reset();
    // Refilling, including the copy of the planes, happens before the clock starts, as the refill
    // does for ours.
    peer.fill(seeds, *executor.getField());
    const auto start = Clock::now();
    peer.update(world.camera);
    peerVertices = peer.chain(world.camera, light);
    return since(start);
  };
  for (auto _ : state) benchCompare(state, "update_chain_us", ours, "plain_loop_us", plain);
  state.counters["stream_ms"] = static_cast<double>(stream) / 1e6;
  state.counters["update_ms"] = static_cast<double>(update) / 1e6;
  state.counters["chain_ms"] = static_cast<double>(chain) / 1e6;
  // Reported beside plain_vertices, so a difference in the amount of work shows up next to the
  // ratio.
  state.counters["vertices"] = vertices;
  state.counters["plain_vertices"] = peerVertices;
  state.counters["live"] = live;
  executor.destroy();
}

// The main thread's share with the job on a worker: a race frame's seeds, the draw and the
// scene draw's callbacks, the waits for the tasks done beforehand and not counted.
void BM_ParticleMainThreadShare(benchmark::State& state) {
  World world;
  cJobThread pool;
  pool.initialize(1);
  // The pool is published before the executor exists. The inner block ends the executor's life
  // before the pointer is cleared and the pool goes out of scope.
  tSingletonSupport<cJobThread>::_pInstance = &pool;
  {
    cParticleExecutor executor;
    makeExecutor(executor);
    fillCars(*executor.getField());
    Seeds seeds;
    executor.start();
    const _sVector3d light = {0.3f, -0.9f, 0.3f};
    const cTaskExecutor& tasks = *executor.getTaskExecutor();
    // Yields in a loop until the task reports that it has finished, which gives the worker the
    // processor if the two share a core.
    const auto waitFor = [&](uint32_t id) {
      while (!tasks.isTaskFinished(id)) std::this_thread::yield();
    };
    int64_t best = INT64_MAX;
    int frame = 0;
    for (auto _ : state) {
      int64_t total = 0;
      for (int f = 0; f < 20; ++f, ++frame) {
        // The game frame: a frame's emission (not counted), then draw.
        world.begin();
        for (int i = 0; i < 64; ++i) {
          executor.emitSpark(0, {seeds.in(-3, 3), seeds.in(0.5f, 2.5f), seeds.in(-2, 2)}, {0.02f, 0.05f, 0},
                             {0, -0.02f, 0}, 2, 0.6f, 0.8f, 0.7f, 0.97f, 0.95f, 0xFFFFE0A0u, 0xFF803000u);
        }
        for (int i = 0; i < 16; ++i) executor.emitRain({seeds.in(-3, 3), 3, seeds.in(-2, 2)}, {0, -0.05f, 0}, 2.5f);
        for (uint32_t l = 0; l < kLamps; ++l) {
          // frame runs on across iterations, and x moves from -3 to 2.95 over 120 frames before it
          // jumps back.
          executor.emitLightLocus(l, {-3.0f + 0.05f * static_cast<float>(frame % 120), 0.5f + 0.3f * l, 0},
                                  0xFFFFE0C0u, 3, 0.1f, 4);
        }
        // Without this, a wait for the running update could fall inside the timed draw.
        waitFor(cParticleExecutor::kTASK_UPDATE);
        auto start = Clock::now();
        executor.draw(10, 10, 6, light, 1000);
        total += since(start);
        // The scene draw, once the chain has finished.
        waitFor(cParticleExecutor::kTASK_CHAIN);
        start = Clock::now();
        world.sceneDraw();
        total += since(start);
      }
      // The mean of the 20 frames of an iteration; the lowest mean counts, so one disturbed
      // iteration does not spoil the result.
      best = std::min(best, total / 20);
    }
    state.counters["main_thread_ms"] = static_cast<double>(best) / 1e6;
    // The last frame's update may still be running on the worker, so it is waited for before the
    // executor is stopped and destroyed.
    waitFor(cParticleExecutor::kTASK_UPDATE);
    executor.stop();
    executor.destroy();
  }
  tSingletonSupport<cJobThread>::_pInstance = nullptr;
}

}  // namespace

// The iteration counts are fixed because one iteration already repeats the frame many times and
// keeps its own minimum.
BENCHMARK(BM_ParticleRaceFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleMainThreadShare)->Iterations(5)->Unit(benchmark::kMillisecond);
