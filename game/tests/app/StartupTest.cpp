// The start-up: the command line as the engine joins it (through _sSystem::startUp), and the
// engine values the hooks take from a loaded settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/util/SettingFile.h"
#include "game/util/StartupSettings.h"
#include "platform/tests/TempDir.h"

namespace {

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  void TearDown() override { _sSystem::resetForTest(); }
  std::string touch(const std::string& name) {
    const std::string path = temp_.path() + "/" + name;
    std::ofstream(path) << "[ Graphics ]\n";
    return path;
  }
  // Parses the arguments as the program would get them.
  void parse(cApplication& app, std::vector<std::string> args) {
    args.insert(args.begin(), "vantor");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    _sSystem::startUp(static_cast<int>(argv.size()), argv.data());
    app.checkCmdLine();
  }
  // No '-' before the random letters: a folder named "...-tXXXXX" would itself read as an
  // option word inside the command lines below.
  const vantortest::TempDir temp_{"game_cmdline_"};
};

TEST_F(CommandLineTest, TestFlagAndSettingsFileFollowTheirRules) {
  const std::string file = touch("test.ini");
  const std::string blanks = touch("my settings.ini");
  const std::string other = touch("test.txt");
  // 259 characters are taken, 260 are not.
  const std::string prefix = temp_.path() + "/";
  const std::string longest = touch(std::string(259 - prefix.size() - 4, 'a') + ".ini");
  const std::string tooLong = touch(std::string(260 - prefix.size() - 4, 'b') + ".ini");
  ASSERT_EQ(longest.size(), 259u);
  ASSERT_EQ(tooLong.size(), 260u);
  struct Case {
    std::vector<std::string> args;
    bool testFlag;
    std::string settings;
  };
  const Case cases[] = {
      {{"-t", "-i", file}, true, file},
      {{"-i", file, "-t"}, true, "vantor.ini"},  // the name runs on to the end: no ".ini" there
      {{"-i", "   "}, false, "vantor.ini"},
      {{"-i"}, false, "vantor.ini"},
      {{"-i", "-t"}, true, "vantor.ini"},
      {{"-tx"}, false, "vantor.ini"},
      {{"-tx", "-t"}, false, "vantor.ini"},  // only the first "-t" counts
      {{"-i", other}, false, "vantor.ini"},
      {{"-i", blanks}, false, blanks},
      {{"-i", longest}, false, longest},
      {{"-i", tooLong}, false, "vantor.ini"},
      {{}, false, "vantor.ini"},
  };
  for (const Case& c : cases) {
    cApplication app;
    parse(app, c.args);
    std::string line = c.args.empty() ? "" : c.args[0];
    for (size_t i = 1; i < c.args.size(); ++i) line += " " + c.args[i];
    EXPECT_EQ(app.bTestFlag, c.testFlag) << line;
    EXPECT_EQ(app.strSettingFile, c.settings) << line;
  }
}

TEST_F(CommandLineTest, ANullLineKeepsTheDefaults) {
  cApplication app;
  app.checkCmdLine(nullptr);
  EXPECT_FALSE(app.bTestFlag);
  EXPECT_STREQ(app.strSettingFile, "vantor.ini");
}

using CommandLineDeathTest = CommandLineTest;

TEST_F(CommandLineDeathTest, AMissingNamedFileEndsTheProgramWith255) {
  const std::string missing = temp_.path() + "/missing.ini";
  EXPECT_EXIT(
      {
        cApplication app;
        parse(app, {"-i", missing});
      },
      ::testing::ExitedWithCode(255), "cannot be opened");
}

struct SettingsCase {
  const char* name;
  const char* text;  // null: no file
  uint32_t width;
  uint32_t height;
  bool fullScreen;
  int32_t interval;
  const char* warnings;  // what the standard error stream gets: the lines naming what was replaced
};

#define W_FILE "WARNING: settings file vantor.ini: "
const SettingsCase kSettings[] = {
    {"NoFile", nullptr, 800, 600, false, 0, ""},
    {"NoGraphics", "[ Other ]\nKey = 1\n", 800, 600, true, 1, W_FILE "no [ Graphics ] Width; the window is 800 x 600\n"},
    {"Accepted", "[ Graphics ]\nWidth = 1024\nHeight = 768\n", 1024, 768, true, 1, ""},
    {"WidthTooWide", "[ Graphics ]\nWidth = 1604\nHeight = 768\n", 800, 768, true, 1,
     W_FILE "[ Graphics ] Width = 1604 is not a multiple of 8 from 640 to 1600; 800 is used instead\n"},
    {"WidthNotMultipleOf8", "[ Graphics ]\nWidth = 1020\nHeight = 768\n", 800, 768, true, 1,
     W_FILE "[ Graphics ] Width = 1020 is not a multiple of 8 from 640 to 1600; 800 is used instead\n"},
    {"WidthNegative", "[ Graphics ]\nWidth = -5\nHeight = 768\n", 800, 768, true, 1,
     W_FILE "[ Graphics ] Width = -5 is not a multiple of 8 from 640 to 1600; 800 is used instead\n"},
    {"HeightNotANumber", "[ Graphics ]\nWidth = 1360\nHeight = abc\n", 1360, 600, true, 1,
     W_FILE "[ Graphics ] Height = abc is not a number; 600 is used instead\n"},
    {"LargestAccepted", "[ Graphics ]\nWidth = 1600\nHeight = 1200\n", 1600, 1200, true, 1, ""},
    {"BelowTheLeast", "[ Graphics ]\nWidth = 639\nHeight = 399\n", 800, 600, true, 1,
     W_FILE "[ Graphics ] Width = 639 is not a multiple of 8 from 640 to 1600; 800 is used instead\n" W_FILE
            "[ Graphics ] Height = 399 is not a multiple of 8 from 400 to 1200; 600 is used instead\n"},
    {"HeightWithoutWidth", "[ Graphics ]\nHeight = 768\n", 800, 600, true, 1,
     W_FILE "no [ Graphics ] Width; the window is 800 x 600\n"},
    {"HeightNotMultipleOf8", "[ Graphics ]\nWidth = 1024\nHeight = 770\n", 1024, 600, true, 1,
     W_FILE "[ Graphics ] Height = 770 is not a multiple of 8 from 400 to 1200; 600 is used instead\n"},
    {"WidthWithoutHeight", "[ Graphics ]\nWidth = 1024\n", 1024, 600, true, 1, ""},
    {"SyncZero", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = 0\n", 1024, 600, true, 0, ""},
    {"SyncTwo", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = 2\n", 1024, 600, true, 2, ""},
    {"SyncFourIsTheLongest", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = 4\n", 1024, 600, true, 4, ""},
    {"SyncNegative", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = -1\n", 1024, 600, true, 1,
     W_FILE "[ DebugSetting ] SYNCMODE = -1 is not a frame interval of 0 to 4 refreshes; 1 is used instead\n"},
    {"SyncThousand", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = 1000\n", 1024, 600, true, 1,
     W_FILE "[ DebugSetting ] SYNCMODE = 1000 is not a frame interval of 0 to 4 refreshes; 1 is used instead\n"},
    {"SyncNotANumber", "[ Graphics ]\nWidth = 1024\n[ DebugSetting ]\nSYNCMODE = fast\n", 1024, 600, true, 0,
     W_FILE "[ DebugSetting ] SYNCMODE = fast is not a number; 0 is used instead\n"},
    {"SignedAndBlanks", "[ Graphics ]\nWidth = +1024x\n", 1024, 600, true, 1, ""},
    // A binary file: its bytes make no entry the start-up reads, and what it shows is made
    // printable.
    {"Binary", "\x7f" "ELF\x02\x01\x01\n[ Graphics ]\nWidth = W\x7f\xff\n", 800, 600, true, 1,
     W_FILE "[ Graphics ] Width = W?? is not a number; 800 is used instead\n"},
    {"BinaryWithoutEntries", "\x7f" "ELF\x02\x01\x01\x00\x00\x00\x00", 800, 600, true, 1,
     W_FILE "no [ Graphics ] Width; the window is 800 x 600\n"},
};
#undef W_FILE

class StartupSettingsTest : public ::testing::TestWithParam<SettingsCase> {
protected:
  void TearDown() override { _sSystem::resetForTest(); }
};

TEST_P(StartupSettingsTest, GiveTheEngineValues) {
  const SettingsCase& c = GetParam();
  cSettingFile file;
  if (c.text != nullptr) file.loadFromMemory(c.text, std::strlen(c.text));
  testing::internal::CaptureStderr();
  const sStartupSettings s = readStartupSettings(c.text != nullptr ? &file : nullptr, "vantor.ini");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
  EXPECT_EQ(s.width, c.width);
  EXPECT_EQ(s.height, c.height);
  EXPECT_EQ(s.fullScreen, c.fullScreen);
  EXPECT_EQ(s.frameInterval, c.interval);

  _sSystem::ulFlags = 0;
  applyStartupSettings(s, "Title");
  EXPECT_EQ(_sSystem::ulWindowSizeX, c.width);
  EXPECT_EQ(_sSystem::ulWindowSizeY, c.height);
  EXPECT_EQ(_sSystem::ulIntervalCount, static_cast<uint32_t>(c.interval));
  EXPECT_EQ((_sSystem::ulFlags & _sSystem::kFLAG_FULL_SCREEN) != 0, c.fullScreen);
  EXPECT_EQ((_sSystem::ulFlags & _sSystem::kFLAG_NO_FRAME_WAIT) != 0, c.interval == 0);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_THREAD_SAFE_X, 0u);
  EXPECT_EQ(_sSystem::nWorkerThreads, 1);
  EXPECT_STREQ(_sSystem::strTitleName, "Title");
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupSettingsTest, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(StartupSettings, ANullTitleGivesAnEmptyOne) {
  applyStartupSettings(sStartupSettings(), nullptr);
  EXPECT_STREQ(_sSystem::strTitleName, "");
  _sSystem::resetForTest();
}

}  // namespace
