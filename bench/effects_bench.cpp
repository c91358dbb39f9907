// The tyre marks' frame: eight wheels sliding (cBlackMark::addPoint, each point merged into its
// mark's last rib, as long straight slides are) and the draw of every mark, the twelve
// long-lived ones full (147 ribs each, the most a join can reach), with the culling and the
// strip of about 3800 vertices;
// the peer: a plain loop writing the strip's 3848 vertices from a flat array of ribs;
// in one run, each the fastest of alternating rounds of 200 frames, with the ratio ours / peer
// (goal: at most 2).
//
// The effect manager's frame: update and draw for two cars sliding round the data tree's
// circuit by day, on dirt, one of them on the wall, their bodies bottoming out and their
// exhausts firing now and then (smoke, debris, dust and stones, wall and floor sparks, shimmer,
// tyre marks, side planes), inline; the peer: the particle executor alone, of the same
// capacities, fed the same seeds and side planes the manager gave its own executor in a
// recorded run, updated, streamed and drawn the same way. The counter own_share_ms is the
// manager's share of a frame (goal: at most 0.5).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchCompare.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/RoadCollision.h"
#include "game/course/seam/CourseModel.h"
#include "game/effect/BlackMark.h"
#include "game/effect/EffectManager.h"
#include "game/particles/ForceField.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/RenderNode.h"
#include "game/util/PathUtil.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/particlewriter/ParticleConfigWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vec = _sSerial::_sVector3d;

constexpr int kFrames = 200;
constexpr float kRing = 40.0f;

int64_t since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// A piece of mark of n ribs 0.2 apart along x from c, 0.3 wide.
cBlackMark::sDynamicMark piece(const Vec& c, uint32_t n) {
  cBlackMark::sDynamicMark d{};
  d.ulCount = n;
  for (uint32_t k = 0; k < n; ++k) {
    const float x = c.x + 0.2f * static_cast<float>(k);
    d.aRib[k].v3Left = {x, c.y, c.z + 0.15f};
    d.aRib[k].v3Right = {x, c.y, c.z - 0.15f};
    d.aRib[k].ulColor = (k == 0 ? 0u : 200u) << 24;
    d.aRib[k].fV = 2.0f * static_cast<float>(k);
  }
  d.v4Sphere = {c.x + 0.1f * static_cast<float>(n), c.y, c.z, 0.1f * static_cast<float>(n) + 0.2f};
  return d;
}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    presets.initialize(nullptr);
    renderer = std::make_unique<cRenderer>();
    renderer->pShaderPreset = &presets;
    cRenderer::_pInstance = renderer.get();
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    // Straight down onto a ring of marks round the origin.
    camera.vPosition = {0, 30, 1};
    camera.vInterest = {0, 0, 0};
    camera.vUp = {0, 1, 0};
    const float len = std::sqrt(30.0f * 30.0f + 1.0f);
    camera.vDirection = {0, -30.0f / len, -1.0f / len};
    camera.setLookAt();
    camera.setPerspective(2.2f, 16.0f / 9.0f, 0.5f, 500.0f);
    main.initialize(10);
    main.attachCamera(&camera);
    marks.initialize(nullptr);
    // Twelve groups on the ring, each filled by joining pieces to 147 ribs.
    for (int g = 0; g < 12; ++g) {
      const float a = 6.2831855f * static_cast<float>(g) / 12.0f;
      const Vec c = {kRing * std::cos(a), 0.0f, kRing * std::sin(a)};
      for (int p = 0; p < 8; ++p) {
        cBlackMark::sDynamicMark d = piece(c, 16);
        marks.fix(d, &camera);
      }
      cBlackMark::sDynamicMark last = piece(c, 11);
      marks.fix(last, &camera);
    }
    // The peer's flat ribs: as many as the strip holds pairs.
    ribs.resize(cBlackMark::kVertexNumber / 2);
    for (size_t i = 0; i < ribs.size(); ++i) {
      const float x = static_cast<float>(i % 147) * 0.2f;
      ribs[i] = {{x, 0, 0.15f}, {x, 0, -0.15f}, 200u << 24, static_cast<float>(i)};
    }
    peerVertices.resize(cBlackMark::kVertexNumber);
  }
  ~World() {
    marks.destroy();
    main.attachCamera(nullptr);
    main.terminate();
    _sPrimitive::terminateWorkBuffer();
    renderer->pShaderPreset = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer.reset();
    presets.destroy();
    kormelin::System::terminateSystem();
  }
  uint32_t ribsInUse() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < cBlackMark::kStaticMarkNumber; ++i) n += marks.getStaticMark(i).ulCount;
    return n;
  }
  // One frame: a point of each wheel, one unit on along its straight line, then the draw.
  void frame(int f) {
    _sPrimitive::reset();
    _sScene::initializePacket();
    main.initializePacketList();
    main.beginPacketList();
    for (unsigned long w = 0; w < 8; ++w) {
      const float lane = -6.0f + 1.5f * static_cast<float>(w);
      marks.addPoint(w, {lane, 0.0f, -10.0f + 0.05f * static_cast<float>(f)}, 0.8f, &camera);
    }
    marks.draw(10);
  }
  // The peer: the same vertices from the flat ribs into the strip's buffer.
  void plain() {
    _sSerial::_sVertexPCT* out = peerVertices.data();
    for (const cBlackMark::sRib& r : ribs) {
      *out++ = _sSerial::_sVertexPCT{{r.v3Left.x, r.v3Left.y, r.v3Left.z}, r.ulColor, {0.0f, r.fV}};
      *out++ = _sSerial::_sVertexPCT{{r.v3Right.x, r.v3Right.y, r.v3Right.z}, r.ulColor, {1.0f, r.fV}};
    }
    benchmark::DoNotOptimize(peerVertices.data());
  }

  cShaderPreset presets;
  std::unique_ptr<cRenderer> renderer;
  _sCamera camera;
  _sSceneManager main;
  cBlackMark marks;
  std::vector<cBlackMark::sRib> ribs;
  std::vector<_sSerial::_sVertexPCT> peerVertices;
};

void BM_TyreMarkFrame(benchmark::State& state) {
  World world;
  // The wheels' marks are started, so that every measured point is a merge.
  world.frame(0);
  world.frame(1);
  int f = 2;
  auto ours = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.frame(f++);
    return since(start);
  };
  auto peer = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.plain();
    return since(start);
  };
  for (auto _ : state) benchCompare(state, "marks_frame_us", ours, "plain_loop_us", peer, kFrames);
  state.counters["static_ribs"] = static_cast<double>(world.ribsInUse());
  state.counters["strip_vertices"] = static_cast<double>(world.marks.getStrip()->ulCount);
}


// ---- The effect manager's frame ----------------------------------------------------------------

// What the manager handed its executor in one frame.
struct Recorded {
  std::vector<cSparkParticles::sSeed> sparks;
  std::vector<cSmokeParticles::sSeed> smoke;
  std::vector<cWaysideParticles::sSeed> wayside;
  std::vector<cShimmerParticles::sSeed> shimmer;
  std::vector<cPlanes> planes;
};

template <class Seed>
std::vector<Seed> seedsOf(const Seed* seeds, uint32_t n) {
  return std::vector<Seed>(seeds, seeds + n);
}

struct EffectWorld {
  static constexpr uint32_t kCars = 2;

  EffectWorld() {
    kormelin::System::initializeSystem(0, nullptr);
    char here[4096];
    ok = dir.made() && getcwd(here, sizeof here) != nullptr && mkgamedata::writeGameTables(dir.file("data")) &&
         chdir(dir.path().c_str()) == 0;
    if (!ok) return;
    cwd = here;
    std::error_code ec;
    std::filesystem::create_directories("data/EFFECT", ec);
    LibParticle::cConfig* defaults = particlewriter::makeDefaults();
    ok = coursewriter::writeFile("data/EFFECT/ParticleConfig.kbo",
                                 particlewriter::configBytes(defaults, "kbo", "ParticleConfig"));
    defaults->unlink();
    _sScene::initialize();
    presets.initialize(nullptr);
    renderer = std::make_unique<cRenderer>();
    renderer->pShaderPreset = &presets;
    cRenderer::_pInstance = renderer.get();
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    for (uint32_t n : {4u, 5u, 6u, 10u}) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(n);
      _sScreenCoord v;
      v.slWidth = n == 6 ? 340 : 1360;
      v.slHeight = n == 6 ? 192 : 768;
      m->setViewport(&v);
      managers.push_back(std::move(m));
    }
    _sSceneManager::get(10)->attachCamera(&camera);
    _sSceneManager::get(4)->attachCamera(&camera);
    _sSceneManager::get(10)->getViewport(&viewport);
    courses.reset(cCourseDB_Dynamic::create());
    savedMaker = iCourseModel::getMaker();
    iCourseModel::install(nullptr);
    const int32_t ring = courses->findCourse(mkgamedata::kCircuitCourse);
    ok = ok && ring >= 0;
    if (!ok) return;
    course = std::make_unique<cCourse>();
    course->create(static_cast<uint32_t>(ring), false);
    path = course->getCenterPath();
    ok = path != nullptr && path->getCount() > 40;
    if (!ok) return;
    for (uint32_t k = 0; k < kCars; ++k) {
      models[k] = std::make_unique<cCarModel>(nullptr);
      for (int e = 0; e < 2; ++e) {
        auto* node = new cRenderNullNode();
        nodes.push_back(node);
        models[k]->mufflerEffectNodes.push_back(node);
      }
      states[k].init();
      prev[k].init();
    }
    for (uint32_t k = 0; k < kCars; ++k) {
      iRaceLighter::sScene::sCar car;
      car.pModel = models[k].get();
      car.pState = &states[k];
      car.pPrevState = &prev[k];
      car.slIndex = static_cast<int32_t>(k);
      car.bFocus = k == 0;
      scene.vCar.push_back(car);
    }
    scene.pCourse = course.get();
    scene.ulFocusCar = 0;
    scene.bPlayerRace = true;
    place(0);
  }
  ~EffectWorld() {
    if (cwd.empty()) {
      kormelin::System::terminateSystem();
      return;
    }
    manager.destroy();
    peer.destroy();
    for (auto& m : models) m.reset();
    for (iRenderNode* n : nodes) delete n;
    course.reset();
    cClearCurrentRoad();
    iCourseModel::install(savedMaker);
    courses.reset();
    _sSceneManager::get(10)->attachCamera(nullptr);
    _sSceneManager::get(4)->attachCamera(nullptr);
    for (auto& m : managers) m->terminate();
    managers.clear();
    _sScene::pCurrentSceneManager = nullptr;
    _sPrimitive::terminateWorkBuffer();
    renderer->pShaderPreset = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer.reset();
    presets.destroy();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    if (chdir(cwd.c_str()) != 0) std::perror("chdir");
  }

  // The cars of frame f: side by side on the centre path one point on per frame, sliding at 80
  // on dirt, car 0 with its left front corner on the wall; every 40th frame an after-fire,
  // every 25th a body dropping onto the road.
  void place(int f) {
    const int32_t n = path->getCount();
    for (uint32_t k = 0; k < kCars; ++k) {
      prev[k] = states[k];
      cCarState& s = states[k];
      const int32_t p = (f + 4 * static_cast<int32_t>(k)) % n;
      const Vec at0 = path->getPoint(p);
      const Vec at1 = path->getPoint((p + 1) % n);
      Vec fw = {at1.x - at0.x, at1.y - at0.y, at1.z - at0.z};
      const float len = std::sqrt(fw.x * fw.x + fw.y * fw.y + fw.z * fw.z);
      fw = {fw.x / len, fw.y / len, fw.z / len};
      const Vec x = {fw.z, 0.0f, -fw.x};
      const float across = k == 0 ? 1.5f : -1.5f;
      const Vec at = {at0.x + x.x * across, at0.y + 0.6f, at0.z + x.z * across};
      const Vec y = {0.0f, 1.0f, 0.0f};
      const Vec* columns[3] = {&x, &y, &fw};
      for (int c = 0; c < 3; ++c) {
        s.matrix.m[0][c] = columns[c]->x;
        s.matrix.m[1][c] = columns[c]->y;
        s.matrix.m[2][c] = columns[c]->z;
      }
      s.matrix.m[0][3] = at.x;
      s.matrix.m[1][3] = at.y;
      s.matrix.m[2][3] = at.z;
      s.position = at;
      s.speed = 80.0f;
      s.flags = f % 40 == 0 ? 0x2u : 0u;
      models[k]->matrix = s.matrix;
      for (int w = 0; w < 4; ++w) {
        const float side = (w & 1) == 0 ? 0.8f : -0.8f;
        const float along = w < 2 ? 1.3f : -1.3f;
        s.tireMatrix[w] = s.matrix;
        s.tireMatrix[w].m[0][3] = at.x + x.x * side + fw.x * along;
        s.tireMatrix[w].m[1][3] = at.y - 0.3f;
        s.tireMatrix[w].m[2][3] = at.z + x.z * side + fw.z * along;
        s.tireSmoke[w] = 0.8f;
      }
      for (int c = 0; c < cCarState::kCollisions; ++c) {
        cCrsColliResult& r = s.collision[c];
        r = cCrsColliResult();
        if (c > 4) continue;
        r.bHit = true;
        r.ulAttribute = 2;  // dirt
        r.fHeight = c == 0 ? (f % 25 == 0 ? 0.4f : 0.9f) : 0.3f;
        const Vec q = c == 0 ? at : Vec{s.tireMatrix[c - 1].m[0][3], s.tireMatrix[c - 1].m[1][3], s.tireMatrix[c - 1].m[2][3]};
        r.v3Position = {q.x, q.y, q.z};
        r.v3Point = {q.x, q.y - r.fHeight, q.z};
        r.v3Normal = {0.0f, 1.0f, 0.0f};
      }
      if (k == 0) {
        cCrsColliResult& wall = s.collision[5];
        wall.bHit = true;
        wall.ulAttribute = 0x8000u;
        wall.bSideMark = true;
        wall.v3Point = {at.x + x.x * 0.9f + fw.x * 2.1f, at.y, at.z + x.z * 0.9f + fw.z * 2.1f};
      }
      scene.vCar[k].fPathIndex = static_cast<float>(p);
    }
    // The camera behind and above car 0.
    const Vec p = states[0].position;
    const Vec fw = {states[0].matrix.m[0][2], states[0].matrix.m[1][2], states[0].matrix.m[2][2]};
    camera.vPosition = {p.x - 6.0f * fw.x, p.y + 2.0f, p.z - 6.0f * fw.z};
    camera.vInterest = {p.x + 4.0f * fw.x, p.y, p.z + 4.0f * fw.z};
    camera.vUp = {0, 1, 0};
    const Vec d = {camera.vInterest.x - camera.vPosition.x, camera.vInterest.y - camera.vPosition.y,
                   camera.vInterest.z - camera.vPosition.z};
    const float dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    camera.vDirection = {d.x / dl, d.y / dl, d.z / dl};
    camera.setLookAt();
    camera.setPerspective(1.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    camera.updateViewFrustum();
  }
  void beginFrame() {
    _sPrimitive::reset();
    _sScene::initializePacket();
    for (auto& m : managers) {
      m->initializePacketList();
      m->beginPacketList();
    }
  }
  // The manager's frame f.
  void managerFrame(int f) {
    place(f);
    beginFrame();
    manager.tick();
    manager.update();
    manager.forceToStream(&camera, viewport);
    manager.draw();
  }
  // The manager's frame f with what it handed its executor kept.
  void recordFrame(int f) {
    place(f);
    beginFrame();
    manager.tick();
    manager.update();
    const cParticleExecutor& e = *manager.getExecutor();
    Recorded r;
    r.sparks = seedsOf(e.getSpark()->getSeeds(), e.getSpark()->getSeedNumber());
    r.smoke = seedsOf(e.getSmoke()->getSeeds(), e.getSmoke()->getSeedNumber());
    r.wayside = seedsOf(e.getWayside()->getSeeds(), e.getWayside()->getSeedNumber());
    r.shimmer = seedsOf(e.getShimmer()->getSeeds(), e.getShimmer()->getSeedNumber());
    const cForceField* field = e.getField();
    for (uint32_t i = 0; field != nullptr && i < field->getPlanesNumber(); ++i) r.planes.push_back(*field->getPlanes(i));
    recorded.push_back(std::move(r));
    manager.forceToStream(&camera, viewport);
    manager.draw();
  }
  // The peer: the recorded frame i into the executor alone, then its update, stream and draw.
  void peerFrame(size_t i) {
    const Recorded& r = recorded[i % recorded.size()];
    beginFrame();
    cForceField* field = peer.getField();
    if (field->getPlanesNumber() != r.planes.size()) field->createPlanes(static_cast<uint32_t>(r.planes.size()));
    for (uint32_t k = 0; k < r.planes.size(); ++k) *field->getPlanes(k) = r.planes[k];
    for (const cSparkParticles::sSeed& s : r.sparks) {
      peer.emitSpark(s.ulPlaneSet, s.vPosition, s.vVelocity, s.vAcceleration, s.fThickness, s.fRestitution,
                     s.fContactSizeFactor, s.fContactBrightnessFactor, s.fSizeDecay, s.fBrightnessDecay, s.ulBrightColor,
                     s.ulDarkColor);
    }
    for (const cSmokeParticles::sSeed& s : r.smoke) {
      cSmokeParticles::sEmitInfo e{};
      e.vPosition = s.vPosition;
      e.vVelocity = s.vVelocity;
      e.fSize = s.fSize;
      e.fSizeGrowth = s.fSizeGrowth;
      e.fAngle = s.fAngle;
      e.fAngleRate = s.fAngleRate;
      e.fDensity = s.fDensity;
      e.fDensityFactor = s.fDensityFactor;
      e.ulBrightColor = s.ulBrightColor;
      e.ulDarkColor = s.ulDarkColor;
      e.fBrightness = s.fBrightness;
      e.bSingleFrame = s.bSingleFrame;
      e.fU0 = s.fU0, e.fV0 = s.fV0, e.fU1 = s.fU1, e.fV1 = s.fV1;
      peer.emitSmoke(e);
    }
    for (const cWaysideParticles::sSeed& s : r.wayside) {
      cWaysideParticles::sEmitInfo e{};
      e.ulPlaneSet = s.ulPlaneSet;
      e.mPose = s.mPose;
      e.vVelocity = s.vVelocity;
      e.vAcceleration = s.vAcceleration;
      e.mSpin = s.mSpin;
      e.fFriction = s.fFriction;
      e.fAirResistance = s.fAirResistance;
      e.fContactShrink = s.fContactShrink;
      e.fBrightness = s.fBrightness;
      e.fU0 = s.fU0, e.fV0 = s.fV0, e.fU1 = s.fU1, e.fV1 = s.fV1;
      e.fHalfWidth = s.fHalfWidth;
      e.fHalfHeight = s.fHalfHeight;
      e.fThickness = s.fThickness;
      e.ulBrightColor = s.ulBrightColor;
      e.ulDarkColor = s.ulDarkColor;
      peer.emitWayside(e);
    }
    for (const cShimmerParticles::sSeed& s : r.shimmer) {
      peer.emitShimmer(s.vPosition, s.vVelocity, s.fVelocityFactor, s.fSize, s.fAngle, s.fAngleStep, s.fSizeStep,
                       s.fIntensity, s.fIntensityFactor, s.vTextureMin, s.vTextureMax, s.bSingleFrame);
    }
    peer.setEnablePause(false);
    peer.update();
    peer.forceToStream(camera, viewport);
    peer.draw(cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_MAIN, 6,
              renderer->getLightDirection(cRenderer::kLIGHT_0), 10);
  }
  uint32_t seedsRecorded() const {
    size_t n = 0;
    for (const Recorded& r : recorded) n += r.sparks.size() + r.smoke.size() + r.wayside.size() + r.shimmer.size();
    return static_cast<uint32_t>(n);
  }

  vantortest::TempDir dir{"vantor-bench-effects-"};
  std::string cwd;
  bool ok = false;
  cShaderPreset presets;
  std::unique_ptr<cRenderer> renderer;
  std::vector<std::unique_ptr<_sSceneManager>> managers;
  _sCamera camera;
  _sScreenCoord viewport;
  std::unique_ptr<cCourseDB_Dynamic> courses;
  iCourseModel::Maker savedMaker = nullptr;
  std::unique_ptr<cCourse> course;
  const cPathUtil* path = nullptr;
  std::unique_ptr<cCarModel> models[kCars];
  std::vector<iRenderNode*> nodes;
  cCarState states[kCars];
  cCarState prev[kCars];
  iRaceLighter::sScene scene;
  cEffectManager manager;
  cParticleExecutor peer;
  std::vector<Recorded> recorded;
};

void BM_EffectManagerFrame(benchmark::State& state) {
  EffectWorld world;
  if (!world.ok) {
    state.SkipWithError("cannot set up the circuit");
    return;
  }
  std::srand(7u);
  world.manager.initialize(&world.scene, cEffectManager::kMODE_CAPTURE, cEffectManager::s_szConfigFileName);
  cEffectManager& m = world.manager;
  world.peer.initialize(cEffectManager::kSparkNumber, nullptr, cEffectManager::kSmokeNumber, nullptr,
                        cEffectManager::kWaysideNumber, nullptr, cEffectManager::kRainNumber, nullptr, m.getLightNumber(),
                        nullptr, cEffectManager::kShimmerNumber, nullptr, cEffectManager::kInsectNumber, nullptr,
                        m.getLensFlareNumber(), nullptr, EffectWorld::kCars, false);
  int f = 0;
  for (int i = 0; i < kFrames; ++i) world.recordFrame(f++);
  size_t replayed = 0;
  auto ours = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.managerFrame(f++);
    return since(start);
  };
  auto peer = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.peerFrame(replayed++);
    return since(start);
  };
  for (auto _ : state) benchCompare(state, "manager_frame_us", ours, "executor_alone_us", peer, kFrames);
  state.counters["own_share_ms"] =
      (state.counters["manager_frame_us"].value - state.counters["executor_alone_us"].value) / 1000.0;
  state.counters["seeds_per_frame"] = static_cast<double>(world.seedsRecorded()) / kFrames;
}

}  // namespace

BENCHMARK(BM_TyreMarkFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectManagerFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
