// The seeds of the characters' fuzz target (its first byte chooses the reader: 0 edge file,
// 1 edge-transparency file, 2 replacement texture table, 3 character data file), from the data
// tree's character writer: each of the data tree's files whole and cut short, and a few small
// edge files. Each seed also goes through its reader here, which accepts the whole files and
// refuses the short binary ones. The test checks the committed seeds; with
// VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/character/EdgeResource.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/RivalScene.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/character/CharacterFixture.h"
#include "tools/mkcharacter/EdgeFileWriter.h"

namespace {

using character_test::Bytes;

class CharacterCorpus : public character_test::CharacterFixture {};

Bytes seed(uint8_t reader, const Bytes& bytes, size_t keep = SIZE_MAX) {
  const size_t n = std::min(keep, bytes.size());
  Bytes out(1 + n, reader);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + 1);
  return out;
}

TEST_F(CharacterCorpus, SeedsMatchTheWriterAndTheirReaders) {
  mkcharacter::CharacterDesc small;
  small.faceStacks = 3;
  small.faceSlices = 4;
  writeCharacters({small});
  const Bytes edge = mkcharacter::characterEdgeFile(small);
  mkcharacter::EdgeFileDesc tiny;
  tiny.arrays = {std::vector<mkcharacter::EdgeVertex>(8), std::vector<mkcharacter::EdgeVertex>(6)};
  tiny.records = {{"quads", 0, 0, 8}, {"", 1, 2, 4}, {"odd", 1, 0, 5}};
  tiny.tables = {{"quads", {0, 1, 2, 3, 4}, {3, 2}}};
  const Bytes tinyEdge = mkcharacter::edgeFileBytes(tiny);
  const Bytes transparency = character_test::readFile("data/CHARACTER/EdgeTransparency.dat");
  const Bytes table = mkcharacter::textureTable({"chr_face_tex0", "chr_cheek_tex0", "chr_face_tex1", "chr_cheek_tex1"});
  const std::string ini = mkcharacter::characterDataFile(mkcharacter::dataTreeCharacters());
  const Bytes data(ini.begin(), ini.end());
  ASSERT_EQ(transparency.size(), 24u);

  struct Seed {
    std::string name;
    Bytes bytes;
    bool accepted;
  };
  const std::vector<Seed> seeds = {
      {"edge_character.bin", seed(0, edge), true},
      {"edge_character_cut.bin", seed(0, edge, edge.size() / 2), false},
      {"edge_tiny.bin", seed(0, tinyEdge), true},
      {"edge_tiny_cut.bin", seed(0, tinyEdge, tinyEdge.size() - 3), false},
      {"edge_nothing.bin", seed(0, Bytes(12, 0)), true},
      {"transparency.bin", seed(1, transparency), true},
      {"transparency_cut.bin", seed(1, transparency, 23), false},
      {"table.bin", seed(2, table), true},
      {"table_cut.bin", seed(2, table, table.size() - 1), false},
      {"data.bin", seed(3, data), true},
      {"data_cut.bin", seed(3, data, ini.find("[ CharacterOrder ]") + 5), true},
  };
  for (const Seed& s : seeds) {
    SCOPED_TRACE(s.name);
    const Bytes rest(s.bytes.begin() + 1, s.bytes.end());
    const std::string path = temp_.file("seed");
    ASSERT_TRUE(character_test::writeFile(path, rest));
    switch (s.bytes[0]) {
      case 0: {
        cEdgeResource r;
        EXPECT_EQ(r.deserialize(path.c_str(), nullptr, nullptr), s.accepted);
        break;
      }
      case 1: {
        cRivalScene scene;
        EXPECT_EQ(scene.deserializeEdgeTransparency(path.c_str()), s.accepted);
        break;
      }
      case 2: {
        std::vector<std::string> names;
        EXPECT_EQ(cRivalObject::cResource::readReplaceTextureTable(rest.data(), rest.size(), &names), s.accepted);
        break;
      }
      default: {
        // The settings reader takes what it can of a cut file: here the shadow's section.
        cRivalSceneDB db;
        db.initialize(path.c_str());
        EXPECT_EQ(db.getShadowModel(), "./data/CHARACTER/chr_shadow.zfo");
        EXPECT_EQ(db.getInfoNumber(), s.name == "data.bin" ? mkcharacter::dataTreeCharacters().size() : 0u);
        break;
      }
    }
  }
  std::vector<std::pair<std::string, Bytes>> files;
  for (const Seed& s : seeds) files.emplace_back(s.name, s.bytes);
  corpus_seeds::checkOrWrite("game_character_files_fuzz", files);
}

}  // namespace
