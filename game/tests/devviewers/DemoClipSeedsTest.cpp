// The seeds of the demo script's and the clip list's fuzz targets (VANTOR_WRITE_GAME_CORPUS=1
// writes them): the data tree's two scripts and its clip list (tools/clipwriter), lines of 510
// and 511 characters and a line of 33 words. Each seed is also read as its target reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/XsiCamera.h"
#include "game/devviewers/AdvMixer.h"
#include "game/devviewers/SeqAdvClipPlayer.h"
#include "game/tests/CorpusSeeds.h"
#include "tools/clipwriter/AdvertiseData.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// An unknown name gives an empty seed and no error here; the counts checked by the tests then fail
// instead.
std::vector<uint8_t> fileOf(const char* name) {
  for (const auto& [n, b] : clipwriter::advertiseFiles()) {
    if (n == name) return b;
  }
  return {};
}

// Replaces the stream, lighting and effect calls with empty ones, so that the parsed blocks can be
// initialised and executed without them.
class SeedMixer : public cAdvMixer {
protected:
  int32_t streamStatus(caPlayADX*) const override { return 0; }
  void stopStream(caPlayADX*) const override {}
  void createLighting() override {}
  void initEffects() override {}
};

TEST(DevviewersSeeds, MixScripts) {
  std::string words33;
  // All 33 words end up on a single line, which the parser is expected to turn into one block and
  // not 33.
  for (int i = 0; i < 33; ++i) words33 += "CAMERA_BEGIN ";
  Seeds seeds = {
      {"circuit_day.mix", fileOf(clipwriter::kDayScript)},
      {"circuit_night.mix", fileOf(clipwriter::kNightScript)},
      {"line_510.mix", bytes("TIME 0\nFADEIN_BEGIN\nDURATION " + std::string(497, '7') + " \nFADEIN_END\n")},
      {"line_511.mix", bytes("TIME 0\nPOLY2D_BEGIN\nTEXEFO " + std::string(504, 'p') + "\nPOLY2D_END\n")},
      {"words_33.mix", bytes("TIME 0\n" + words33 + "\nCAMERA_END\n")},
  };
  corpus_seeds::checkOrWrite("devviewers_mix_script_fuzz", seeds);
  // In the order of the seeds: the day script has 6 blocks, the night script 4, and each of the
  // three short scripts 1.
  const int32_t wantBlocks[] = {6, 4, 1, 1, 1};
  for (size_t i = 0; i < seeds.size(); ++i) {
    SeedMixer m;
    cMultiViewCamera camera;
    m.pCamera = &camera;
    // The length is passed along because the seed bytes carry no terminating zero.
    m.parseMixText(reinterpret_cast<const char*>(seeds[i].second.data()), seeds[i].second.size());
    int32_t blocks = 0, entities = 0;
    // Blocks hang in a list from the mixer's anchor, and each block's entities in a second list
    // from its child pointer. init has to run before exec.
    for (cAdvEntity* b = m.anchor.next; b != nullptr; b = b->next) {
      ++blocks;
      for (cAdvEntity* e = b->child; e != nullptr; e = e->next) ++entities;
      b->init();
      ::testing::internal::CaptureStderr();
      b->exec();
      ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(blocks, wantBlocks[i]) << seeds[i].first;
    EXPECT_GT(entities, 0) << seeds[i].first;
    // The camera is a local of the loop, so the mixer lets go of it before terminate.
    m.pCamera = nullptr;
    m.terminate();
  }
}

TEST(DevviewersSeeds, ClipLists) {
  Seeds seeds = {
      {"clip_list.ini", fileOf(clipwriter::kClipListName)},
      {"unsorted_no_variants.ini", bytes("[ zulu ]\nmixfile = z.mix\ncar2 = Drifter\n[ alpha ]\ncourse = Ringwood\n")},
      {"empty_values.ini", bytes("[ x ]\ncourse =\ndirection =\ncar1 =\n")},
  };
  corpus_seeds::checkOrWrite("devviewers_clip_list_fuzz", seeds);
  // A clip counts even without a mixfile, as alpha in the second seed, or with nothing but empty
  // values, as x in the third.
  const int32_t want[] = {2, 2, 1};
  for (size_t i = 0; i < seeds.size(); ++i) {
    // initialize takes a path and not a buffer, so each seed goes through a file. Opening with wb
    // empties the one left by an earlier run, and closing it writes the bytes out before they are
    // read.
    const std::string path = ::testing::TempDir() + "clip_list_seed.ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(seeds[i].second.data(), 1, seeds[i].second.size(), f);
    std::fclose(f);
    seqAdvClipPlayer::cClipList list;
    EXPECT_TRUE(list.initialize(path.c_str()));
    EXPECT_EQ(list.getCount(), want[i]) << seeds[i].first;
    std::remove(path.c_str());
  }
}

}  // namespace
