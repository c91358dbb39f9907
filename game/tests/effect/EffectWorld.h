// The effect manager's world without graphics: the race lighter's parts (the data tree's circuit
// with its tables, two car models, the game cameras, the scene) over a renderer without
// graphics with its shader presets, scene managers 4, 5, 6, 10, 16 and 17 (the main camera on
// 10, a mirror camera on 4), the frame's work buffer, the data tree's effect databases (written
// for another platform, so that installing them makes no GL object) and particle
// configuration in the private folder, and the resource factory holding the shared effect
// resources, loaded before the case so that no job pool is left running: every executor runs
// inline. Car states are scripted through the helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/effect/EffectManager.h"
#include "game/effect/EffectResource.h"
#include "game/particles/LibParticle.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/ResourceFactory.h"
#include "game/renderer/ShaderPreset.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/particlewriter/ParticleConfigWriter.h"

namespace effect_test {

using lighter_test::Vec;

class EffectWorld : public ::testing::Test, public lighter_test::LighterParts {
protected:
  static constexpr int kW = 640;
  static constexpr int kH = 480;

  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    savedX_ = _sSystem::ulWindowSizeX;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = kW;
    _sSystem::ulWindowSizeY = kH;
    presets_.initialize(nullptr);
    renderer_ = std::make_unique<cRenderer>();
    renderer_->pShaderPreset = &presets_;
    cRenderer::_pInstance = renderer_.get();
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    for (uint32_t n : {4u, 5u, 6u, 10u, 16u, 17u}) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(n);
      _sScreenCoord v;
      v.slWidth = n == 6 ? kW / 4 : kW;
      v.slHeight = n == 6 ? kH / 4 : kH;
      m->setViewport(&v);
      managers_.push_back(std::move(m));
    }
    _sSceneManager::get(10)->attachCamera(&camera_);
    _sSceneManager::get(4)->attachCamera(&mirror_);
    mirror_.vPosition = {0, 1, 0};
    mirror_.vInterest = {0, 1, 10};
    mirror_.vUp = {0, 1, 0};
    mirror_.vDirection = {0, 0, 1};
    mirror_.setLookAt();
    mirror_.setPerspective(0.6f, 3.0f, 0.5f, 300.0f);

    // The effect databases and the particle configuration of the data tree.
    for (const mkscenedb::EffectDatabase& e : mkscenedb::effectDatabases()) {
      _sSerial::_sSceneDatabase* db = e.make();
      db->setPlatform(2);
      const std::string path = std::string("data/") + e.file;
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      ASSERT_TRUE(_sSerial::_sSceneDatabase::write(db, path.c_str())) << path;
      db->unlink();
    }
    LibParticle::cConfig* defaults = particlewriter::makeDefaults();
    ASSERT_TRUE(coursewriter::writeFile("data/EFFECT/ParticleConfig.kbo",
                                        particlewriter::configBytes(defaults, "kbo", "ParticleConfig")));
    defaults->unlink();

    // The shared resources loaded now, the pool stopped: the executors run inline.
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    tSingletonSupport<cResourceFactory>::_pInstance = &factory_;
    held_ = factory_.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, true);
    ASSERT_NE(held_, nullptr);
    services_.stopJobs();

    setUpParts();
    cars_.reset(cCarDB_CSV::create());
    look({0, 3, 30}, {0, 0, 0});
  }
  void TearDown() override {
    manager_.destroy();
    tearDownParts();
    cars_.reset();
    if (held_ != nullptr) factory_.release(held_);
    factory_.destroy();
    tSingletonSupport<cResourceFactory>::_pInstance = nullptr;
    services_.stop();
    _sSceneManager::get(10)->attachCamera(nullptr);
    _sSceneManager::get(4)->attachCamera(nullptr);
    for (auto& m : managers_) m->terminate();
    managers_.clear();
    _sScene::pCurrentSceneManager = nullptr;
    _sPrimitive::terminateWorkBuffer();
    renderer_->pShaderPreset = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer_.reset();
    presets_.destroy();
    _sSystem::ulWindowSizeX = savedX_;
    _sSystem::ulWindowSizeY = savedY_;
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }

  // The main camera at eye looking at interest (the scene camera the lighter parts see too).
  void look(const Vec& eye, const Vec& interest, float fovY = 1.0f) {
    camera_.vPosition = eye;
    camera_.vInterest = interest;
    camera_.vUp = {0.0f, 1.0f, 0.0f};
    camera_.vDirection = lighter_test::unit(lighter_test::sub(interest, eye));
    camera_.setLookAt();
    camera_.setPerspective(fovY, static_cast<float>(kW) / kH, 0.5f, 1000.0f);
    camera_.updateViewFrustum();
  }
  // The frame's packet lists begun on every manager.
  void beginFrame() {
    _sPrimitive::reset();
    _sScene::initializePacket();
    for (auto& m : managers_) {
      m->initializePacketList();
      m->beginPacketList();
    }
  }
  // The manager made for the course word's conditions and a mode.
  void makeManager(uint32_t conditions, cEffectManager::MODE_ID mode, uint32_t cars = 2) {
    recondition(conditions);
    buildScene(cars);
    manager_.initialize(&scene_, mode, cEffectManager::s_szConfigFileName);
  }
  // Car k in motion: speed, moved by `move` since the previous state, its wheels at the body's
  // corners 0.3 above the road point, every road result on the given attribute.
  void drive(uint32_t k, float speed, const Vec& move, uint32_t attribute, float skid = 0.0f) {
    cCarState& s = states_[k];
    cCarState& p = prev_[k];
    s.speed = speed;
    const Vec X = {s.matrix.m[0][0], s.matrix.m[1][0], s.matrix.m[2][0]};
    const Vec Z = {s.matrix.m[0][2], s.matrix.m[1][2], s.matrix.m[2][2]};
    const float side[4] = {0.8f, -0.8f, 0.8f, -0.8f};
    const float along[4] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int w = 0; w < 4; ++w) {
      s.tireMatrix[w] = s.matrix;
      const Vec at = lighter_test::add(lighter_test::add(s.position, lighter_test::scale(X, side[w])),
                                       lighter_test::scale(Z, along[w]));
      s.tireMatrix[w].m[0][3] = at.x;
      s.tireMatrix[w].m[1][3] = at.y + 0.3f;
      s.tireMatrix[w].m[2][3] = at.z;
      s.tireSmoke[w] = skid;
    }
    for (int c = 0; c < 5; ++c) {
      cCrsColliResult& r = s.collision[c];
      r = cCrsColliResult();
      r.bHit = true;
      r.ulAttribute = attribute;
      r.fHeight = c == 0 ? 0.6f : 0.3f;
      const Vec at = c == 0 ? s.position : Vec{s.tireMatrix[c - 1].m[0][3], s.tireMatrix[c - 1].m[1][3],
                                                s.tireMatrix[c - 1].m[2][3]};
      r.v3Position = {at.x, at.y, at.z};
      r.v3Point = {at.x, at.y - r.fHeight, at.z};
      r.v3Normal = {0.0f, 1.0f, 0.0f};
    }
    p = s;
    p.position = lighter_test::sub(s.position, move);
    p.matrix.m[0][3] -= move.x;
    p.matrix.m[1][3] -= move.y;
    p.matrix.m[2][3] -= move.z;
    for (int w = 0; w < 4; ++w) {
      p.tireMatrix[w].m[0][3] -= move.x;
      p.tireMatrix[w].m[1][3] -= move.y;
      p.tireMatrix[w].m[2][3] -= move.z;
    }
  }

  vantortest::TempDir dir_{"vantor-effects-"};
  std::string cwd_;
  uint32_t savedX_ = 0, savedY_ = 0;
  cShaderPreset presets_;
  std::unique_ptr<cRenderer> renderer_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  _sCamera camera_;
  _sCamera mirror_;
  renderer_test::LoadingServices services_;
  cResourceFactory factory_;
  iResource* held_ = nullptr;
  std::unique_ptr<cCarDB_CSV> cars_;
  cEffectManager manager_;
};

}  // namespace effect_test
