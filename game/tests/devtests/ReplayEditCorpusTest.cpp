// The seed inputs of the replay-camera editor's fuzz target, from the ghost writer: two of the
// data tree's default ghosts cut to 300 frames, the editor's older-form ghost of the circuit
// cut alike, a reverse one-car run and a header too short for the list. This test rebuilds
// them and checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it
// writes them instead.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/carsim/GhostResource.h"
#include "game/tests/CorpusSeeds.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace {

TEST(ReplayEditCorpus, SeedsMatchTheWriters) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  std::vector<std::pair<std::string, ghostwriter::Bytes>> seeds;
  const std::vector<ghostwriter::NamedGhost> ghosts = ghostwriter::defaultGhosts(6);
  for (const size_t i : {size_t{0}, size_t{6}}) {
    ghostwriter::GhostSpec spec = ghosts[i].spec;
    spec.maxFrames = 300;
    seeds.emplace_back("writer_" + ghosts[i].file, ghostwriter::ghostFile(circuit, spec));
  }
  ghostwriter::NamedGhost edit = ghostwriter::replayEditGhost(7);
  edit.spec.maxFrames = 300;
  seeds.emplace_back(edit.file, ghostwriter::ghostFile(circuit, edit.spec));
  edit.spec.courseWord |= 0x10000000u;
  seeds.emplace_back("reverse_one_car", ghostwriter::ghostFile(circuit, edit.spec));
  seeds.emplace_back("short_header", ghostwriter::Bytes(seeds.back().second.begin(), seeds.back().second.begin() + 11));
  for (const auto& [name, bytes] : seeds) {
    if (bytes.size() < 2000) continue;
    cGhostResource ghost;
    EXPECT_TRUE(ghost.loadFromMemory(bytes.data(), bytes.size())) << name;
  }
  corpus_seeds::checkOrWrite("devtests_replay_edit_fuzz", seeds);
}

}  // namespace
