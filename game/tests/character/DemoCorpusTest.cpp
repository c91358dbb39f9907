// The seeds of the cut-scene fuzz targets, from the data tree's cut-scene writer: a pack
// header, a cut pack, a preload list and a caption file (the first byte choosing the reader),
// the data tree's scenario scripts and line files, each whole and cut short. Each whole seed
// also goes through its reader here, which accepts it. The test checks the committed seeds;
// with VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/character/DemoCaption.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoScenario.h"
#include "game/tests/CorpusSeeds.h"
#include "game/character/DemoBalloon.h"
#include "tools/mkdemo/DemoTree.h"

namespace {

using demowriter::Bytes;

Bytes seed(uint8_t reader, const Bytes& bytes, size_t keep = SIZE_MAX) {
  const size_t n = std::min(keep, bytes.size());
  Bytes out(1 + n, reader);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + 1);
  return out;
}

Bytes cut(const Bytes& bytes, size_t keep) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(keep, bytes.size()))); }

TEST(DemoCorpus, SeedsMatchTheWriterAndTheirReaders) {
  const Bytes header = mkdemo::packHeaderOf(0);
  const Bytes cutPack = mkdemo::cutOf(0, "1B", 1);
  const Bytes preload = demowriter::preloadList({"Rookie", "Drifter"});
  const Bytes captions = mkdemo::captionsOf(0);
  cDemoPack pack;
  pack.initialize();
  ASSERT_TRUE(pack.attachHeader("HAR01", header, header.size()));
  pack.setCurrentBox("HAR01_1B_001");
  EXPECT_EQ(pack.getCutCount(), 2);
  auto* buffer = new uint8_t[cutPack.size()];
  std::copy(cutPack.begin(), cutPack.end(), buffer);
  cDemoCutPack c(nullptr, buffer, cutPack.size(), "HAR01_1B_001", 1);
  ASSERT_TRUE(c.isValid());
  cDemoAnimResource anim;
  EXPECT_TRUE(c.setupResource(anim, c.getCharacterAnimOffset(0)));
  cDemoCaptionResource r;
  ASSERT_TRUE(r.initialize(captions.data(), captions.size(), "HAR01"));
  EXPECT_EQ(r.searchIdentifier("1B0001"), 0);
  const std::vector<std::pair<std::string, Bytes>> packs = {
      {"header.bin", seed(0, header)},        {"header_cut.bin", seed(0, header, 140)},
      {"cut.bin", seed(1, cutPack)},          {"cut_short.bin", seed(1, cutPack, cutPack.size() / 3)},
      {"preload.bin", seed(2, preload)},      {"preload_cut.bin", seed(2, preload, 70)},
      {"captions.bin", seed(3, captions)},    {"captions_cut.bin", seed(3, captions, 40)},
  };
  corpus_seeds::checkOrWrite("game_demo_pack_fuzz", packs);

  // The balloon and caption files: the data tree's, cut short, and a few bytes.
  const Bytes balloon = mkdemo::balloonOf(0, "1B", 1);
  DEMO::HEADER balloonFile;
  ASSERT_TRUE(balloonFile.parse(balloon.data(), balloon.size()));
  ASSERT_EQ(balloonFile.balloons.size(), 1u);
  const std::vector<std::pair<std::string, Bytes>> balloonCaption = {
      {"balloon.bin", seed(0, balloon)},     {"balloon_cut.bin", seed(0, balloon, balloon.size() - 20)},
      {"balloon_head.bin", seed(0, balloon, 11)}, {"captions.bin", seed(1, captions)},
      {"captions_cut.bin", seed(1, captions, 40)},
  };
  corpus_seeds::checkOrWrite("game_demo_balloon_caption_fuzz", balloonCaption);

  // The loose-file tables: the data tree's profile sections and sequence file (a zero between),
  // and its contents file, each whole and cut short.
  const std::string profileText = "[ Common ]\nDemoPath = ./data/DEMO\n" + mkdemo::looseProfileSections();
  Bytes tables(profileText.begin(), profileText.end());
  tables.push_back(0);
  const std::string sequences = mkdemo::looseSequences();
  tables.insert(tables.end(), sequences.begin(), sequences.end());
  const Bytes contents = demowriter::contentsFile(mkdemo::looseContents(1));
  const std::vector<std::pair<std::string, Bytes>> loose = {
      {"tables.bin", seed(0, tables)},     {"tables_cut.bin", seed(0, tables, 40)},
      {"contents.bin", seed(1, contents)}, {"contents_cut.bin", seed(1, contents, 800)},
  };
  corpus_seeds::checkOrWrite("game_demo_loose_fuzz", loose);

  std::vector<std::pair<std::string, Bytes>> scripts;
  for (int rival = 0; rival < 2; ++rival) {
    std::string error;
    const Bytes script = demowriter::assembleScript(mkdemo::scenarioSource(rival), &error);
    ASSERT_FALSE(script.empty()) << error;
    std::vector<int32_t> words(script.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
      words[i] = static_cast<int32_t>(script[4 * i] | script[4 * i + 1] << 8 | script[4 * i + 2] << 16 |
                                      static_cast<uint32_t>(script[4 * i + 3]) << 24);
    }
    cDemoScenario s;
    s.initVariableTable();
    s.execCode(words.data(), static_cast<long>(words.size()), "1B");
    EXPECT_EQ(s.getBoxCount(), 1);
    scripts.emplace_back("script" + std::to_string(rival) + ".bin", script);
    scripts.emplace_back("script" + std::to_string(rival) + "_cut.bin", cut(script, script.size() - 8));
  }
  corpus_seeds::checkOrWrite("game_demo_scenario_fuzz", scripts);

  std::vector<std::pair<std::string, Bytes>> lines;
  for (int set : {0, 3}) {
    const Bytes file = mkdemo::lineSet(0, set);
    lines.emplace_back("lines" + std::to_string(set) + ".bin", file);
    lines.emplace_back("lines" + std::to_string(set) + "_cut.bin", cut(file, file.size() / 2));
  }
  corpus_seeds::checkOrWrite("game_monologue_fuzz", lines);
}

}  // namespace
