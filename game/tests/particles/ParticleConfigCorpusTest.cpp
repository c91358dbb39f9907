// The seed inputs of the particle configuration's fuzz target, from the configuration writer:
// the data tree's two files, a file with two wayside entries, one with null entries and null
// ranges, and one whose root is a smoke entry. This test rebuilds them and checks that the
// committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "game/tests/particles/ParticleConfigSupport.h"

namespace {

using LibParticle::cConfig;
using particle_config_test::Bytes;

TEST(ParticleConfigCorpus, SeedsMatchTheWriter) {
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<std::pair<std::string, Bytes>> seeds;
  cConfig* defaults = particlewriter::makeDefaults();
  for (const std::string& file : particlewriter::configFiles()) {
    const std::string name = std::filesystem::path(file).stem().string();
    seeds.emplace_back(name, particlewriter::configBytes(defaults, "kbo", name.c_str()));
  }
  defaults->unlink();
  {
    cConfig* c = particlewriter::makeDefaults();
    particle_config_test::keepFirst(c->_vpWayside, 2);
    seeds.emplace_back("two_wayside_entries", particlewriter::configBytes(c, "kbo", "ParticleConfig"));
    c->unlink();
  }
  {
    cConfig* c = particlewriter::makeDefaults();
    c->_vpWayside.set(5, nullptr);
    c->_vpAura.set(0, nullptr);
    c->_vpSmoke.set(3, nullptr);
    c->_vpSpark.set(1, nullptr);
    LibParticle::sSmokeConfig* s = c->getSmoke(cConfig::SMOKE_ASPHALT_CAR);
    s->pBrightColor->unlink();
    s->pBrightColor = nullptr;
    LibParticle::sWaysideConfig* w = c->getWayside(cConfig::WAYSIDE_GRASS);
    w->pHalfSize->unlink();
    w->pHalfSize = nullptr;
    seeds.emplace_back("null_entries", particlewriter::configBytes(c, "kbo", "ParticleConfig"));
    c->unlink();
  }
  {
    auto* smoke = static_cast<LibParticle::sSmokeConfig*>(LibParticle::sSmokeConfig::getClassObject()->_create());
    smoke->initialize();
    seeds.emplace_back("foreign_root", particlewriter::configBytes(smoke, "kbo", "ParticleConfig"));
    smoke->unlink();
  }
  kormelin::System::terminateSystem();

  for (const auto& seed : seeds) ASSERT_FALSE(seed.second.empty()) << seed.first;
  corpus_seeds::checkOrWrite("game_particle_config_fuzz", seeds);
}

}  // namespace
