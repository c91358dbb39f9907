// The run folder's settings file as the data tree's writer leaves it: the cabinet's 1360 x 768
// window when there is none, the same in place of the 800 x 600 file earlier writers left, and
// a file the operator edited kept byte for byte.
#include "tools/mkgamedata/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/util/SettingFile.h"
#include "game/util/StartupSettings.h"
#include "platform/tests/TempDir.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string earlierFile(const vantortest::TempDir& temp) {
  cSettingFile earlier;
  mkgamedata::fillEarlierCabinetSettings(earlier);
  const std::string path = temp.file("earlier.ini");
  EXPECT_TRUE(earlier.save(path.c_str()));
  return readAll(path);
}

sStartupSettings startupOf(const std::string& path) {
  cSettingFile file;
  EXPECT_TRUE(file.load(path.c_str())) << path;
  return readStartupSettings(&file);
}

TEST(RunFolderSettings, TheCabinetsWindowUnlessTheOperatorChangedTheFile) {
  vantortest::TempDir temp("vantor-run-settings-");
  ASSERT_TRUE(temp.made());
  const std::string earlier = earlierFile(temp);
  ASSERT_NE(earlier.find("800"), std::string::npos);
  struct Case {
    const char* what;
    const char* before;  // null: no file
    bool rewritten;
  };
  std::string widened = earlier;
  widened.replace(widened.find("800"), 3, "1024");
  const std::string commented = "; my cabinet\n" + earlier;
  const Case cases[] = {
      {"no file", nullptr, true},
      {"the earlier writer's own", earlier.c_str(), true},
      {"a width the operator set", widened.c_str(), false},
      {"the earlier values with the operator's comment", commented.c_str(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vantortest::TempDir run("vantor-run-folder-");
    ASSERT_TRUE(run.made());
    const std::string ini = run.file("vantor.ini");
    if (c.before != nullptr) std::ofstream(ini, std::ios::binary) << c.before;
    ASSERT_TRUE(mkgamedata::writeGameSettings(run.file("data")));
    if (!c.rewritten) {
      EXPECT_EQ(readAll(ini), c.before);
      continue;
    }
    const sStartupSettings s = startupOf(ini);
    EXPECT_EQ(s.width, 1360u);
    EXPECT_EQ(s.height, 768u);
    EXPECT_EQ(s.frameInterval, 1);
    EXPECT_FALSE(mkgamedata::isEarlierCabinetSettings(ini));
    // Nothing but the two settings files and the data folder is left beside them.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(run.path())) {
      ++entries;
      EXPECT_TRUE(e.path().filename() == "vantor.ini" || e.path().filename() == "renderer.ini" ||
                  e.path().filename() == "data")
          << e.path();
    }
    EXPECT_EQ(entries, 3);
  }
}

}  // namespace
