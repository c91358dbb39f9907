// The ghost writer's files as the game reads them (the data tree's eight default ghosts: two
// cars, 60 frames a second, the racing bit from the start signal to the goal), and the seed
// inputs of the ghost file fuzz target: short writer ghosts of both directions, a one-car
// ghost, a hand-made file of each older header form and cut files. The test rebuilds the seeds
// and checks that the committed ones still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/carsim/GhostFixture.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace ghost_test {
namespace {

TEST(GhostWriter, TheDefaultGhostsReadAsRaces) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  const std::vector<ghostwriter::NamedGhost> ghosts = ghostwriter::defaultGhosts(6);
  ASSERT_EQ(ghosts.size(), 8u);
  for (const ghostwriter::NamedGhost& named : ghosts) {
    const ghostwriter::Bytes bytes = ghostwriter::ghostFile(circuit, named.spec);
    cGhostResource g;
    ASSERT_TRUE(g.loadFromMemory(bytes.data(), bytes.size())) << named.file;
    EXPECT_EQ(g.slCarNum, 2);
    // Two cars are a battle: the replay's title says what the session was, and a time attack
    // (mode 2) is one car's run.
    EXPECT_NE(g.ulSessionMode & 0xFFu, 2u) << named.file << ": two cars under a time attack's title";
    EXPECT_EQ(g.ulCourseID & 0xFFu, 6u);
    const char dir = named.file[named.file.rfind('_') + 1];
    EXPECT_EQ((g.ulCourseID >> 28) != 0, dir == 'B') << named.file;
    // 60 frames a second: frame 60 is one second in.
    ASSERT_GT(g.getFrameCount(), 600);
    EXPECT_EQ(g.record(0, 60)->slTime, 1000);
    EXPECT_EQ(g.searchStartRaceTime(), ghostwriter::frameTime(ghostwriter::kCountdownFrames)) << named.file;
    long start = 0;
    long end = 0;
    g.searchStartEndRaceTime(start, end);
    EXPECT_LT(end, g.record(0, g.getFrameCount() - 1)->slTime) << "the goal before the roll-out";
    EXPECT_GT(end, start + 30000) << "three laps take more than half a minute";
    // Standing through the countdown; moving 0.01 m a frame within a few frames of the start.
    const long moved = g.searchFirstMoveTime();
    EXPECT_GT(moved, ghostwriter::frameTime(ghostwriter::kCountdownFrames)) << named.file;
    EXPECT_LT(moved, ghostwriter::frameTime(ghostwriter::kCountdownFrames + 12)) << named.file;
    // Quaternions of unit length, headings along the motion.
    const auto* a = g.record(0, 400);
    const auto* b = g.record(0, 401);
    const auto& q = a->qRot;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    cCarState state;
    ASSERT_TRUE(g.createState(0, 400, &state));
    const float dx = b->v3Pos.x - a->v3Pos.x;
    const float dz = b->v3Pos.z - a->v3Pos.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    ASSERT_GT(len, 0.1f);
    EXPECT_GT((dx * state.matrix.m[0][2] + dz * state.matrix.m[2][2]) / len, 0.95f) << "the body's z axis ahead";
    EXPECT_STRNE(g.aPlayerInfo[1].szName, "");
  }
}

TEST(GhostCorpus, SeedsMatchTheWriters) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  std::vector<ghostwriter::NamedGhost> ghosts = ghostwriter::defaultGhosts(6);
  for (size_t k : {0u, 1u}) {
    ghostwriter::GhostSpec spec = ghosts[k].spec;
    spec.maxFrames = 240;  // the countdown and the start
    seeds.emplace_back("writer_" + ghosts[k].file, ghostwriter::ghostFile(circuit, spec));
  }
  {
    ghostwriter::GhostSpec spec = ghosts[2].spec;
    spec.cars = 1;
    spec.maxFrames = 200;
    seeds.emplace_back("one_car", ghostwriter::ghostFile(circuit, spec));
  }
  {
    // The oldest form: 872 bytes of header, then 3 frames of 2 cars.
    Bytes b(872, 0);
    put32(b, 0, 0x10000);
    put32(b, 4, 6);
    put32(b, 8, 3);
    put32(b, 12, 2);
    for (int i = 0; i < 6; ++i) {
      Rec r;
      r.time = 16 * (i / 2);
      r.pos[2] = static_cast<float>(i);
      r.flags = i >= 2 ? 0x100u : 0u;
      appendRecord(b, r);
    }
    seeds.emplace_back("version_10000", b);
  }
  {
    Bytes b(1992, 0);
    put32(b, 0, 0x20000);
    put32(b, 16, 2);
    put32(b, 20, 1);
    for (int i = 0; i < 2; ++i) {
      Rec r;
      r.time = 16 * i;
      appendRecord(b, r);
    }
    seeds.emplace_back("version_20000", b);
  }
  {
    Bytes b = currentHeader(0x20100, 2, 1);
    for (int i = 0; i < 2; ++i) appendRecord(b, Rec{});
    seeds.emplace_back("version_20100", b);
  }
  const Bytes whole = seeds.front().second;
  seeds.emplace_back("cut_header", Bytes(whole.begin(), whole.begin() + 1500));
  seeds.emplace_back("cut_records", Bytes(whole.begin(), whole.end() - 30));

  for (const auto& seed : seeds) ASSERT_FALSE(seed.second.empty()) << seed.first;
  corpus_seeds::checkOrWrite("carsim_ghost_fuzz", seeds);
}

}  // namespace
}  // namespace ghost_test
