// The race effects' world on the tests' Mesa: the game renderer set up whole (ParticleMesa),
// the data tree's effect databases and particle configuration (also as the photo captor's
// capture configuration) in the scratch data tree, the shared effect resources loaded with the
// pool stopped again (every executor runs inline), and the race lighter's parts (LighterParts:
// the data tree's circuit, two car models, the camera interface's main channel).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/effect/EffectResource.h"
#include "game/particles/LibParticle.h"
#include "game/renderer/ResourceFactory.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/tests/particles/ParticleMesaFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/particlewriter/ParticleConfigWriter.h"

namespace effect_test {

class EffectMesaWorld : public particle_test::ParticleMesa, public lighter_test::LighterParts {
protected:
  void SetUp() override {
    ParticleMesa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const mkscenedb::EffectDatabase& e : mkscenedb::effectDatabases()) {
      _sSerial::_sSceneDatabase* db = e.make();
      const std::string file = temp_.file(std::string("data/") + e.file);
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
      ASSERT_TRUE(mkscenedb::writeDatabase(db, file)) << e.file;
    }
    LibParticle::cConfig* defaults = particlewriter::makeDefaults();
    for (const char* name : {"data/EFFECT/ParticleConfig.kbo", "data/EFFECT/ParticleConfigSS.kbo"}) {
      ASSERT_TRUE(coursewriter::writeFile(temp_.file(name), particlewriter::configBytes(defaults, "kbo", "ParticleConfig")));
    }
    defaults->unlink();
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    tSingletonSupport<cResourceFactory>::_pInstance = &factory_;
    held_ = factory_.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, true);
    services_.stopJobs();
    ASSERT_NE(held_, nullptr);
    ASSERT_NE(static_cast<cEffectResource*>(held_)->getSceneDB(cEffectResource::SCENE_DB_PARTICLE), nullptr);
    setUpParts();
    partsUp_ = true;
  }
  void TearDown() override {
    if (partsUp_) tearDownParts();
    if (held_ != nullptr) factory_.release(held_);
    factory_.destroy();
    tSingletonSupport<cResourceFactory>::_pInstance = nullptr;
    services_.stop();
    ParticleMesa::TearDown();
  }

  renderer_test::LoadingServices services_;
  cResourceFactory factory_;
  iResource* held_ = nullptr;
  bool partsUp_ = false;
};

}  // namespace effect_test
