// The seed inputs of the game's fuzz targets: files written by cSettingFile::save, the format's
// edge-case lines, and texts for the URL, code-page and comma functions. This test rebuilds
// them and checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it
// writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/util/SettingFile.h"
#include "platform/tests/TempDir.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void checkOrWrite(const std::string& dir, const Seeds& seeds) {
  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      ASSERT_TRUE(out.good()) << path;
      continue;
    }
    std::ifstream probe(path, std::ios::binary);
    ASSERT_TRUE(probe.good()) << path;
    EXPECT_EQ(readFile(path), bytes) << "seed " << path << " is out of date";
  }
}

std::string saved(cSettingFile& settings) {
  const vantortest::TempDir dir("game-corpus-");
  const std::string path = dir.file("seed.ini");
  EXPECT_TRUE(settings.save(path.c_str()));
  return readFile(path);
}

TEST(GameCorpus, SettingsSeeds) {
  cSettingFile cabinet;
  cabinet.setValue("Network", "Address", "192.168.0.10");
  cabinet.setValue("Network", "Port", "50000");
  cabinet.setValue("Display", "Width", "800");
  cabinet.setValue("Display", "Height", "600");
  cabinet.setValue(nullptr, "Title", "Vantor");
  cSettingFile table;
  for (int course = 0; course < 4; ++course) {
    const std::string category = "Course" + std::to_string(course);
    for (int i = 0; i < 5; ++i) {
      table.setValue(category.c_str(), ("Checkpoint" + std::to_string(i)).c_str(), std::to_string(i * 1000).c_str());
    }
  }
  const Seeds seeds = {
      {"cabinet.ini", saved(cabinet)},
      {"table.ini", saved(table)},
      {"edge_lines.ini",
       "Width = 800\n[Graphics]\nTitle = Hello World  \nWidth=800\nWidth =800\nWidth= 800\nKey =\nNext = 1\n"
       "  ;; indented = x\n[ Two Words ]\n\tKey\t=\tv\r\n[]\n[\nx\n=5\nA = 1 = 2\nValue = a;;b\n"},
      {"long_line.ini", "Key = " + std::string(600, 'v') + "\n" + std::string(300, 'K') + " = v\n" +
                            std::string(300, 'W') + "=800\n[ " + std::string(300, 'C') + " ]\nA = 1"},
      {"no_terminator.ini", "A = 1\n[ Cat"},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_settings_fuzz", seeds);
}

TEST(GameCorpus, TextSeeds) {
  const Seeds seeds = {
      {"url.txt", "a%2Fb+c%41%4a%"},
      {"url_short.txt", "100%4"},
      {"sjis.txt", "A\x82\xA0\x88\x9F\xEA\xA4\x81\x7F\xF0\x40\xB1"},
      {"euc.txt", "A\xA4\xA2\xB0\xA1\xF4\xA6\xA4\x41\x8E\xB1\x80\xFF"},
      {"comma.txt", "90,90,,90\r\n90"},
      {"lead_at_end.txt", "abc\x81"},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_text_fuzz", seeds);
}

}  // namespace
