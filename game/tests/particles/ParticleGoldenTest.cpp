// The golden trace of the particle kinds: 300 frames of the scripted emission of sparks, smoke,
// roadside debris and rain, inline, under a fixed camera against a ground and a wall. Each
// frame's hash of the particle arrays and strip vertices is pinned in the committed file, and
// two runs agree frame by frame. VANTOR_REWRITE_GOLDEN=1 writes the file anew from this run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/tests/particles/ParticleScript.h"
#include "kormelin/System.h"

#ifndef PARTICLE_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace {

constexpr int kFrames = 300;

bool rewrite() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

std::vector<uint64_t> readGolden() {
  std::vector<uint64_t> out;
  std::ifstream in(PARTICLE_GOLDEN_FILE);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    int frame = 0;
    uint64_t hash = 0;
    if (std::sscanf(line.c_str(), "%d %" SCNx64, &frame, &hash) == 2 && frame == static_cast<int>(out.size())) {
      out.push_back(hash);
    }
  }
  return out;
}

void writeGolden(const std::vector<uint64_t>& hashes) {
  std::ofstream out(PARTICLE_GOLDEN_FILE);
  out << "# frame hash: the particle kinds' golden trace (game/tests/particles/ParticleGoldenTest.cpp)\n";
  for (size_t f = 0; f < hashes.size(); ++f) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", f, hashes[f]);
    out << line;
  }
}

// What the run went through, so that the trace is known to cover every path that matters.
struct Coverage {
  uint32_t maxSparks = 0, maxSmoke = 0, maxWayside = 0, maxRain = 0;
  uint32_t sparkVertices = 0, smokeVertices = 0, waysideVertices = 0, rainVertices = 0;
  bool sparkFull = false;
  bool restingChip = false;
};

TEST(ParticleGolden, ScriptedEmissionOfTheFourKinds) {
  kormelin::System::initializeSystem(0, nullptr);
  Coverage c;
  const std::vector<uint64_t> first =
      particle_test::runScript(kFrames, false, [&](const particle_test::ScriptedParticles& s, int) {
        c.maxSparks = std::max(c.maxSparks, s.spark.getParticleNumber());
        c.maxSmoke = std::max(c.maxSmoke, s.smoke.getParticleNumber());
        c.maxWayside = std::max(c.maxWayside, s.wayside.getParticleNumber());
        c.maxRain = std::max(c.maxRain, s.rain.getParticleNumber());
        c.sparkVertices = std::max(c.sparkVertices, s.spark.getValidVertexNumber());
        c.smokeVertices = std::max(c.smokeVertices, s.smoke.getValidVertexNumber());
        c.waysideVertices = std::max(c.waysideVertices, s.wayside.getValidVertexNumber());
        c.rainVertices = std::max(c.rainVertices, s.rain.getValidVertexNumber());
        c.sparkFull = c.sparkFull || s.spark.getParticleNumber() == s.spark.getParticleNumberMax();
        for (uint32_t i = 0; i < s.wayside.getParticleNumberMax(); ++i) {
          const cWaysideParticles::sParticle& p = s.wayside.getParticles()[i];
          if (p.bAlive && p.vVelocity.x == 0 && p.vVelocity.y == 0 && p.vVelocity.z == 0) c.restingChip = true;
        }
      });
  const std::vector<uint64_t> second = particle_test::runScript(kFrames, false);
  kormelin::System::terminateSystem();
  ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(second.size(), first.size());
  for (int f = 0; f < kFrames; ++f) ASSERT_EQ(first[f], second[f]) << "frame " << f;
  EXPECT_GT(c.maxSparks, 20u);
  EXPECT_GT(c.maxSmoke, 10u);
  EXPECT_GT(c.maxWayside, 10u);
  EXPECT_GT(c.maxRain, 10u);
  EXPECT_GT(c.sparkVertices, 4u);
  EXPECT_GT(c.smokeVertices, 4u);
  EXPECT_GT(c.waysideVertices, 4u);
  EXPECT_GT(c.rainVertices, 4u);
  EXPECT_TRUE(c.restingChip) << "some debris comes to rest";
  EXPECT_TRUE(c.sparkFull) << "the sparks fill their array, so seeds are dropped";
  if (rewrite()) {
    writeGolden(first);
    GTEST_SKIP() << "wrote " << PARTICLE_GOLDEN_FILE;
  }
  const std::vector<uint64_t> golden = readGolden();
  ASSERT_EQ(golden.size(), first.size()) << PARTICLE_GOLDEN_FILE << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  for (int f = 0; f < kFrames; ++f) ASSERT_EQ(first[f], golden[f]) << "frame " << f;
}

}  // namespace
