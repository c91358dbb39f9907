// The golden trace of the particle executor: 600 frames of the scripted race with all eight
// kinds, inline, seeded by srand. Each frame's hash of every kind's particles, loci and strips
// is pinned in the committed file, and two runs agree frame by frame.
// VANTOR_REWRITE_GOLDEN=1 writes the file anew from this run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/tests/particles/ExecutorScript.h"
#include "game/tests/particles/GoldenTrace.h"
#include "kormelin/System.h"

#ifndef EXECUTOR_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace {

constexpr int kFrames = 600;

// The most of each kind that the run saw, and the paths it went through.
struct Coverage {
  uint32_t particles[8] = {};
  uint32_t vertices[8] = {};
  uint32_t frozenRibs = 0;
  bool cutFlag = false;
  bool insectsDied = false;
};

const iParticles* kindsOf(const cParticleExecutor& e, int i) {
  const iParticles* kinds[8] = {e.getSpark(), e.getSmoke(), e.getWayside(), e.getRain(),
                                e.getLight(), e.getShimmer(), e.getLensFlare(), e.getInsect()};
  return kinds[i];
}

TEST(ParticleExecutorGolden, AScriptedRaceOfAllEightKinds) {
  kormelin::System::initializeSystem(0, nullptr);
  Coverage c;
  uint32_t lastInsects = 0;
  const std::vector<uint64_t> first =
      particle_test::runExecutorScript(kFrames, false, [&](const cParticleExecutor& e, int) {
        for (int i = 0; i < 8; ++i) {
          c.particles[i] = std::max(c.particles[i], kindsOf(e, i)->getParticleNumber());
          c.vertices[i] = std::max(c.vertices[i], kindsOf(e, i)->getValidVertexNumber());
        }
        for (uint32_t l = 0; l < e.getLight()->getParticleNumberMax(); ++l) {
          c.frozenRibs = std::max(c.frozenRibs, e.getLight()->getLocus(l).getStaticPoints()->getPointNumber());
        }
        c.cutFlag = c.cutFlag || e.getCutFlag();
        const uint32_t insects = e.getInsect()->getParticleNumber();
        c.insectsDied = c.insectsDied || insects < lastInsects;
        lastInsects = insects;
      });
  const std::vector<uint64_t> second = particle_test::runExecutorScript(kFrames, false);
  kormelin::System::terminateSystem();
  ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(second.size(), first.size());
  for (int f = 0; f < kFrames; ++f) ASSERT_EQ(first[f], second[f]) << "frame " << f;
  const char* names[8] = {"spark", "smoke", "wayside", "rain", "light", "shimmer", "flare", "insect"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(names[i]);
    if (i != 4) {
      EXPECT_GT(c.particles[i], 3u);
    }
    EXPECT_GT(c.vertices[i], 4u);
  }
  EXPECT_GT(c.frozenRibs, 2u) << "trails were frozen into runs";
  EXPECT_TRUE(c.cutFlag);
  EXPECT_TRUE(c.insectsDied);
  if (particle_test::rewriteGolden()) {
    particle_test::writeGolden(EXECUTOR_GOLDEN_FILE,
                               "the particle executor's golden trace (game/tests/particles/ParticleExecutorGoldenTest.cpp)",
                               first);
    GTEST_SKIP() << "wrote " << EXECUTOR_GOLDEN_FILE;
  }
  const std::vector<uint64_t> golden = particle_test::readGolden(EXECUTOR_GOLDEN_FILE);
  ASSERT_EQ(golden.size(), first.size()) << EXECUTOR_GOLDEN_FILE << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  for (int f = 0; f < kFrames; ++f) ASSERT_EQ(first[f], golden[f]) << "frame " << f;
}

}  // namespace
