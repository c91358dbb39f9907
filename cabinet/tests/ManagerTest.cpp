// The platform manager: start-up and the context, services that are missing, the swap library,
// the hardware monitor, LEDs, the timer and the test-mode marker.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Dipsw.h"
#include "cabinet/HardwareMonitor.h"
#include "cabinet/Timer.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/tests/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

using arcade::_sArcadeManager;
using arcade::board::BaseBoard;
using cabinet_test::exists;
using cabinet_test::readFile;
using cabinet_test::writeFile;

namespace {

class ManagerTest : public cabinet_test::CabinetFixture {};

}  // namespace

TEST_F(ManagerTest, ContextComesFromTheBoardSettings) {
  writeBoardConfig(
      "# a cabinet for export\n"
      "region = 2\n"
      "main_board_id = ZXCV-9876543\n"
      "media_board_id = MEDI-000000042\n");
  startPlatform();
  const arcade::_sArcadeContext& c = _sArcadeManager::_arcadeContext;
  EXPECT_TRUE(c.bInitialized);
  EXPECT_TRUE(c.bCredit);
  EXPECT_TRUE(c.bBuSram);
  EXPECT_TRUE(c.bEeprom);
  EXPECT_TRUE(c.bDipsw);
  EXPECT_FALSE(c.bHwmon);  // no sensors below the test's hwmon root
  EXPECT_FALSE(c.bSwap);
  EXPECT_EQ(c.sysStatic.region, 2);
  EXPECT_STREQ(c.sysStatic.mainBoardId, "ZXCV-9876543");
  EXPECT_STREQ(c.sysStatic.mediaBoardId, "MEDI-000000042");
  EXPECT_EQ(c.sysStatic.mainBoardId[4], '-');
  // Both device images exist at their fixed sizes.
  struct stat st {};
  ASSERT_EQ(::stat((settings_.stateDir + "/bbsram.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, static_cast<off_t>(BaseBoard::kBuSramSize));
  ASSERT_EQ(::stat((settings_.stateDir + "/eeprom.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, static_cast<off_t>(BaseBoard::kEepromSize));
}

TEST_F(ManagerTest, MissingSettingsFileIsWrittenWithTheDefaults) {
  startPlatform();
  const std::string text = readFile(settings_.stateDir + "/board.cfg");
  EXPECT_NE(text.find("main_board_id = ABCD-0123456"), std::string::npos);
  EXPECT_STREQ(_sArcadeManager::_arcadeContext.sysStatic.mainBoardId, "ABCD-0123456");
  EXPECT_EQ(_sArcadeManager::_arcadeContext.sysStatic.region, 0);
}

TEST_F(ManagerTest, UnusableStateDirectoryMarksServicesUnavailable) {
  writeBoardConfig("region = 2\ndip1 = 1\n");
  startPlatform();
  ASSERT_EQ(_sArcadeManager::_arcadeContext.sysStatic.region, 2);
  _sArcadeManager::terminate();
  writeFile(dir_ + "/file", "x");
  settings_.stateDir = dir_ + "/file";  // a file where the directory should be
  startPlatform();
  const arcade::_sArcadeContext& c = _sArcadeManager::_arcadeContext;
  EXPECT_TRUE(c.bInitialized);
  EXPECT_FALSE(c.bBuSram);
  EXPECT_FALSE(c.bEeprom);
  EXPECT_FALSE(c.bDipsw);
  EXPECT_EQ(amDipswSetLed(1), -1);
  // Nothing of the earlier run's board is left.
  EXPECT_EQ(c.sysStatic.region, 0);
  EXPECT_EQ(BaseBoard::instance().dipSwitches(), 0);
  // Credits still work in memory; their records cannot be written.
  EXPECT_LT(_sArcadeManager::execute(), 0);
}

TEST_F(ManagerTest, LedsNeedTheDipSwitchService) {
  EXPECT_EQ(amDipswSetLed(3), -1);
  startPlatform();
  const unsigned char patterns[] = {0, 1, 2, 3, 0xFD};
  for (unsigned char p : patterns) {
    EXPECT_EQ(amDipswSetLed(p), 0);
    EXPECT_EQ(BaseBoard::instance().leds(), p & 3) << static_cast<int>(p);
  }
  _sArcadeManager::terminate();
  EXPECT_EQ(amDipswSetLed(1), -1);
}

TEST_F(ManagerTest, SwitchesFromTheSettingsAndTheApi) {
  writeBoardConfig("dip1 = 1\ndip3 = 1\nservice = 1\n");
  startPlatform();
  BaseBoard& b = BaseBoard::instance();
  EXPECT_EQ(b.dipSwitches(), 0x5);
  EXPECT_EQ(b.pushSwitches(), 0x2);
  b.setDipSwitch(3, false);
  b.setDipSwitch(4, true);
  b.setDipSwitch(5, true);  // no such switch
  b.setPushSwitch(0, true);
  b.setPushSwitch(1, false);
  EXPECT_EQ(b.dipSwitches(), 0x9);
  EXPECT_EQ(b.pushSwitches(), 0x1);
}

TEST_F(ManagerTest, SwapLibraryAbsentAndPresent) {
  startPlatform();
  EXPECT_EQ(_sArcadeManager::kswap_collect(256), -1);

  settings_.swapLibrary = CABINET_TEST_KSWAP;
  restartPlatform();
  EXPECT_TRUE(_sArcadeManager::_arcadeContext.bSwap);
  EXPECT_EQ(_sArcadeManager::kswap_collect(256), 257);
  EXPECT_EQ(_sArcadeManager::kswap_collect(0x4000), 0x4001);

  // A library without the entry counts as absent.
  settings_.swapLibrary = "libm.so.6";
  restartPlatform();
  EXPECT_FALSE(_sArcadeManager::_arcadeContext.bSwap);
  EXPECT_EQ(_sArcadeManager::kswap_collect(256), -1);

  _sArcadeManager::terminate();
  EXPECT_EQ(_sArcadeManager::kswap_collect(256), -1);
}

TEST_F(ManagerTest, HardwareMonitorReadsSensorsWhenPresent) {
  const std::string chip = settings_.hwmonRoot + "/hwmon0";
  ASSERT_EQ(::mkdir(settings_.hwmonRoot.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(chip.c_str(), 0755), 0);
  writeFile(chip + "/name", "boardtemp\n");
  writeFile(chip + "/temp1_input", "45500\n");
  writeFile(chip + "/fan2_input", "1200\n");
  writeFile(chip + "/in0_input", "-12\n");
  writeFile(chip + "/temp2_input", "hot\n");     // unreadable value
  writeFile(chip + "/temp3_label", "CPU\n");     // not a reading
  writeFile(chip + "/tempx_input", "1\n");       // not a sensor name
  startPlatform();
  ASSERT_TRUE(_sArcadeManager::_arcadeContext.bHwmon);
  const auto& sensors = _sArcadeManager::hardwareMonitor().sensors();
  ASSERT_EQ(sensors.size(), 4u);
  struct Want {
    const char* name;
    arcade::HardwareMonitor::Kind kind;
    bool valid;
    int32_t value;
  };
  const Want want[] = {{"fan2", arcade::HardwareMonitor::Kind::Fan, true, 1200},
                       {"in0", arcade::HardwareMonitor::Kind::Voltage, true, -12},
                       {"temp1", arcade::HardwareMonitor::Kind::Temperature, true, 45500},
                       {"temp2", arcade::HardwareMonitor::Kind::Temperature, false, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sensors[i].name, want[i].name);
    EXPECT_EQ(sensors[i].chip, "boardtemp");
    EXPECT_EQ(sensors[i].kind, want[i].kind) << want[i].name;
    EXPECT_EQ(sensors[i].valid, want[i].valid) << want[i].name;
    EXPECT_EQ(sensors[i].value, want[i].value) << want[i].name;
  }
  writeFile(chip + "/temp1_input", "51000\n");
  EXPECT_EQ(_sArcadeManager::hardwareMonitor().refresh(), 3);
  EXPECT_EQ(_sArcadeManager::hardwareMonitor().sensors()[2].value, 51000);
}

TEST(HardwareMonitorTest, ReadingsTable) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},          {"42000\n", true, 42000},   {"-5\n", true, -5},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
      {"99999999999999999999", false, 0}, {"", false, 0},  {"-", false, 0},
      {"12a", false, 0},       {" 12", false, 0},          {"12\n\n", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(arcade::HardwareMonitor::parseReading(c.text, std::strlen(c.text), &v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  arcade::HardwareMonitor monitor;
  EXPECT_FALSE(monitor.start("/nonexistent/hwmon"));
  EXPECT_FALSE(monitor.available());
}

TEST(TimerTest, FillsTheTimeOfDay) {
  EXPECT_EQ(amTimerGet(nullptr), nullptr);
  timeval before{};
  ::gettimeofday(&before, nullptr);
  timeval tv{};
  EXPECT_EQ(amTimerGet(&tv), &tv);
  EXPECT_GE(tv.tv_sec, before.tv_sec);
  EXPECT_LT(tv.tv_usec, 1000000);
}

TEST_F(ManagerTest, TestModeMarkerIsCreatedEmpty) {
  // The root itself is made when missing.
  EXPECT_FALSE(exists(settings_.testModeRoot));
  ASSERT_TRUE(_sArcadeManager::prepareJumpToTestMode());
  const std::string marker = settings_.testModeRoot + "/torvboot/test";
  ASSERT_TRUE(exists(marker));
  EXPECT_EQ(readFile(marker), "");

  // An old marker with content is replaced by an empty file.
  writeFile(marker, "old contents");
  ASSERT_TRUE(_sArcadeManager::prepareJumpToTestMode());
  EXPECT_EQ(readFile(marker), "");
}

TEST_F(ManagerTest, TestModeMarkerRefusesASymlinkedDirectory) {
  const std::string elsewhere = dir_ + "/elsewhere";
  ASSERT_EQ(::mkdir(settings_.testModeRoot.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (settings_.testModeRoot + "/torvboot").c_str()), 0);
  EXPECT_FALSE(_sArcadeManager::prepareJumpToTestMode());
  EXPECT_FALSE(exists(elsewhere + "/test"));
}

TEST_F(ManagerTest, TestModeMarkerSymlinkIsReplacedNotFollowed) {
  const std::string dir = settings_.testModeRoot + "/torvboot";
  const std::string victim = dir_ + "/victim";
  writeFile(victim, "keep me");
  ASSERT_EQ(::mkdir(settings_.testModeRoot.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (dir + "/test").c_str()), 0);
  ASSERT_TRUE(_sArcadeManager::prepareJumpToTestMode());
  EXPECT_EQ(readFile(victim), "keep me");
  struct stat st {};
  ASSERT_EQ(::lstat((dir + "/test").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(ManagerTest, TestModeMarkerRefusesWhatItCannotTrust) {
  const std::string dir = settings_.testModeRoot + "/torvboot";
  ASSERT_EQ(::mkdir(settings_.testModeRoot.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  // Our own directory left writable by everyone is closed first.
  ASSERT_TRUE(_sArcadeManager::prepareJumpToTestMode());
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);

  // A directory in place of the marker is not removed.
  ASSERT_EQ(::unlink((dir + "/test").c_str()), 0);
  ASSERT_EQ(::mkdir((dir + "/test").c_str(), 0755), 0);
  EXPECT_FALSE(_sArcadeManager::prepareJumpToTestMode());

  // Another user's directory is refused (only root can make one here).
  if (::geteuid() == 0) {
    ASSERT_EQ(::rmdir((dir + "/test").c_str()), 0);
    ASSERT_EQ(::chown(dir.c_str(), 4242, 4242), 0);
    EXPECT_FALSE(_sArcadeManager::prepareJumpToTestMode());
    EXPECT_FALSE(exists(dir + "/test"));
  }
}
