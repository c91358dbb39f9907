// The configuration: settings-file keys, the operator record's choices, the numbered
// game-server keys, the closing time, the release version and the network configuration.
#include "cabinet/ArcadeBackup.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Utility.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace cabinet_services_test {
namespace {

using ConfigTest = CabinetServicesFixture;

// One settings text and what must come of it: check looks at the config after the read, and
// warnings holds the expected stderr lines in order. Leaving warnings out means that nothing may
// be printed, so a value ignored in silence and a value replaced with a warning are told apart.
struct SettingCase {
  const char* name;
  const char* file;
  std::function<void(const cConfig&)> check;
  // The WARNING lines, each after its "WARNING: settings file <file>: ".
  std::vector<std::string> warnings = {};
};

TEST_F(ConfigTest, SettingFileKeys) {
  // The warnings follow the reader's own order, not the file's: the case with costs above 9 writes
  // CREDIT_GAME_START first, yet the CREDIT_BASE and CREDIT_MULTI lines are expected before it.
  // Reordering the reads therefore fails here even when the values stay right.
  const SettingCase cases[] = {
      {"region 3 is ignored", "[ Assignments ]\nREGION_SETTING = 3\n",
       [](const cConfig& c) { EXPECT_EQ(c.nRegion, 1); }},
      {"region 2 is taken", "[ Assignments ]\nREGION_SETTING = 2\n", [](const cConfig& c) { EXPECT_EQ(c.nRegion, 2); }},
      {"language 1 is English", "[ Assignments ]\nLANGUAGE_SETTING = 1\n",
       [](const cConfig& c) { EXPECT_EQ(c.nLanguage, 1); }},
      {"language 2 is ignored", "[ Assignments ]\nLANGUAGE_SETTING = 2\n",
       [](const cConfig& c) { EXPECT_EQ(c.nLanguage, 0); }},
      {"credit clamps",
       "[ Credit ]\nCREDIT_BASE = -2\nCREDIT_BONUS = 1\nCREDIT_MULTI = 0\nCREDIT_CONTINUE = -1\n"
       "CREDIT_FIRST_BUY_CARD = -5\nCREDIT_FIRST_BUY_CAR = 7\n",
       [](const cConfig& c) {
         // Negative costs become 0, while a cost above 9 falls back to its default: -2 gives a
         // base of 0 here, 12 gives 1 further down. A bonus of 1 counts as no bonus, and a
         // multiplier of 0 becomes 1.
         EXPECT_EQ(c.nCreditBase, 0);
         EXPECT_EQ(c.nCreditBonus, 0);
         EXPECT_EQ(c.nCreditMulti, 1);
         EXPECT_EQ(c.nCreditContinue, 0);
         EXPECT_EQ(c.nCreditBuyCard, 0);
         EXPECT_EQ(c.nCreditBuyCar, 7);
       },
       {"[ Credit ] CREDIT_BASE = -2 is not a number of coins from 0 to 9; 0 is used instead",
        "[ Credit ] CREDIT_BONUS = 1 is neither 0 nor a number of coins from 2 to 9; 0 is used instead",
        "[ Credit ] CREDIT_MULTI = 0 is not a multiplier from 1 to 9; 1 is used instead",
        "[ Credit ] CREDIT_CONTINUE = -1 is not a number of credits from 0 to 9; 0 is used instead",
        "[ Credit ] CREDIT_FIRST_BUY_CARD = -5 is not a number of credits from 0 to 9; 0 is used instead"}},
      {"bonus 2 and multiplier 3 are kept", "[ Credit ]\nCREDIT_BONUS = 2\nCREDIT_MULTI = 3\n",
       [](const cConfig& c) {
         EXPECT_EQ(c.nCreditBonus, 2);
         EXPECT_EQ(c.nCreditMulti, 3);
       }},
      {"no bonus, the largest costs", "[ Credit ]\nCREDIT_BONUS = 0\nCREDIT_GAME_START = 9\nCREDIT_BASE = 9\n",
       [](const cConfig& c) {
         EXPECT_EQ(c.nCreditBonus, 0);
         EXPECT_EQ(c.nCreditGameStart, 9);
         EXPECT_EQ(c.nCreditBase, 9);
       }},
      // More than the configuration's byte takes as the platform checks it: 256 would wrap to a
      // free play, 10 credits a play would never be reached.
      {"costs above 9 keep the defaults",
       "[ Credit ]\nCREDIT_GAME_START = 256\nCREDIT_CONTINUE = 10\nCREDIT_BASE = 12\nCREDIT_MULTI = 300\n",
       [](const cConfig& c) {
         EXPECT_EQ(c.nCreditGameStart, 2);
         EXPECT_EQ(c.nCreditContinue, 2);
         EXPECT_EQ(c.nCreditBase, 1);
         EXPECT_EQ(c.nCreditMulti, 1);
       },
       {"[ Credit ] CREDIT_BASE = 12 is not a number of coins from 0 to 9; 1 is used instead",
        "[ Credit ] CREDIT_MULTI = 300 is not a multiplier from 1 to 9; 1 is used instead",
        "[ Credit ] CREDIT_GAME_START = 256 is not a number of credits from 0 to 9; 2 is used instead",
        "[ Credit ] CREDIT_CONTINUE = 10 is not a number of credits from 0 to 9; 2 is used instead"}},
      {"words for numbers read as 0", "[ Credit ]\nCREDIT_FIRST_BUY_CARD = three\nCREDIT_FREEPLAY = yes\n",
       [](const cConfig& c) {
         EXPECT_EQ(c.nCreditBuyCard, 0);
         EXPECT_FALSE(c.bFreePlay);
       },
       {"[ Credit ] CREDIT_FREEPLAY = yes is not 0 or 1; 0 is used instead",
        "[ Credit ] CREDIT_FIRST_BUY_CARD = three is not a number; 0 is used instead"}},
      {"game start wins over first play", "[ Credit ]\nCREDIT_GAME_START = 4\nCREDIT_FIRST_PLAY = 5\n",
       [](const cConfig& c) { EXPECT_EQ(c.nCreditGameStart, 4); }},
      {"first play alone", "[ Credit ]\nCREDIT_FIRST_PLAY = 5\n",
       [](const cConfig& c) { EXPECT_EQ(c.nCreditGameStart, 5); }},
      {"free play only for 1", "[ Credit ]\nCREDIT_FREEPLAY = 2\n", [](const cConfig& c) { EXPECT_FALSE(c.bFreePlay); },
       {"[ Credit ] CREDIT_FREEPLAY = 2 is not 0 or 1; 0 is used instead"}},
      {"free play", "[ Credit ]\nCREDIT_FREEPLAY = 1\n", [](const cConfig& c) { EXPECT_TRUE(c.bFreePlay); }},
      {"ports keep 16 bits", "[ Network ]\nSTORE_NETMONITOR_PORT = 70000\nSTORE_MATCH_UDP_SEND = -1\n",
       [](const cConfig& c) {
         // Ports are cut to their low 16 bits without a warning: 70000 becomes 4464 and -1 becomes
         // 65535.
         EXPECT_EQ(c.usStoreMonitorPort, 70000 - 65536);
         EXPECT_EQ(c.usStoreMatchUdpSend, 65535);
       }},
      {"server box: store-database port read, pair address not",
       "[ Network ]\nSTOREDB_SERVER_PORT_TCP = 1234\nPAIR_CABINET_ADDR = 10.1.1.1\n",
       [](const cConfig& c) {
         // A new cConfig counts as having a server box, so the store-database port is taken from
         // the file and the pair address keeps its default.
         EXPECT_EQ(c.usStoreDbServerPortTcp, 1234);
         EXPECT_STREQ(c.strPairCabinetAddr, "192.168.66.0");
       }},
      {"texts are cut to their capacity",
       "[ ModelPath ]\nCAR_ZFO_READ_BASE_PATH = ./cars\n[ Network ]\nCARDB_SERVER_ADDR = 10.2.3.4\n"
       "CARDB_SERVER_PORT_HTTP = 8080\n[ Device ]\nUSE_GT_WHEEL = 1\n",
       [](const cConfig& c) {
         EXPECT_STREQ(c.strCarModelPath, "./cars");
         EXPECT_STREQ(c.strCardDbServerAddr, "10.2.3.4");
         EXPECT_EQ(c.usCardDbServerPortHttp, 8080);
         EXPECT_TRUE(c.bUseGtWheel);
       }},
      {"credit numbers past 32 bits keep the defaults",
       "[ Credit ]\nCREDIT_BASE = 4294967297\nCREDIT_CONTINUE = 4294967295\nCREDIT_FIRST_BUY_CAR = -4294967297\n",
       [](const cConfig& c) {
         // The number is judged before it is narrowed to 32 bits. Wrapped, 4294967295 would be -1
         // and give 0; the expected 2 is the default used for a number that is too large. The
         // negative one gives 0, as other negative costs do.
         EXPECT_EQ(c.nCreditBase, 1);
         EXPECT_EQ(c.nCreditContinue, 2);
         EXPECT_EQ(c.nCreditBuyCar, 0);
       },
       {"[ Credit ] CREDIT_BASE = 4294967297 is not a number of coins from 0 to 9; 1 is used instead",
        "[ Credit ] CREDIT_CONTINUE = 4294967295 is not a number of credits from 0 to 9; 2 is used instead",
        "[ Credit ] CREDIT_FIRST_BUY_CAR = -4294967297 is not a number of credits from 0 to 9; 0 is used instead"}},
      {"live cast off", "[ Network ]\nSTORE_LIVECAST_ENABLE = 0\n",
       [](const cConfig& c) { EXPECT_FALSE(c.bStoreLiveCastEnable); }},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeSettings(c.file);
    cConfig config;
    // Region 1 differs from both the 3 that is ignored and the 2 that is taken, so the first two
    // cases show whether the file's value was stored.
    config.nRegion = 1;
    // The capture spans the read alone, so anything printed while the file is prepared stays out
    // of the comparison. Capture and fetch must stay paired, since gtest allows one stderr capture
    // at a time.
    testing::internal::CaptureStderr();
    config.checkSettingFile();
    const std::string said = testing::internal::GetCapturedStderr();
    c.check(config);
    std::string expected;
    for (const std::string& line : c.warnings)
      expected += std::string("WARNING: settings file ") + app_->strSettingFile + ": " + line + "\n";
    EXPECT_EQ(said, expected);
  }
}

TEST_F(ConfigTest, NoServerBoxReadsThePairAddressAndNotTheStorePort) {
  writeSettings("[ Network ]\nSTOREDB_SERVER_PORT_TCP = 1234\nPAIR_CABINET_ADDR = 10.1.1.1\n");
  cConfig config;
  // With the flag off, the same two lines that the server-box case uses give the pair address, and
  // the port stays at 11876. The flag has to be set before the read, which chooses its keys by it.
  config.bUseServerBox = false;
  config.checkSettingFile();
  EXPECT_EQ(config.usStoreDbServerPortTcp, 11876);
  EXPECT_STREQ(config.strPairCabinetAddr, "10.1.1.1");
}

TEST_F(ConfigTest, WithoutASettingsFileEverythingKeepsItsDefault) {
  cConfig config;
  // Set by hand so that a reset by the read would show; this test writes no settings file, so both
  // readers run without one.
  config.nSeatNumber = 3;
  config.checkSettingFile();
  config.checkNetworkSettingFile();
  EXPECT_EQ(config.nSeatNumber, 3);  // only a loaded file resets seat and group
  EXPECT_STREQ(config.strMatchServerAddr, "127.0.0.1");
  EXPECT_STREQ(config.strNewsUrl, "http://127.0.0.1/news/news50JP.txt");
  EXPECT_EQ(config.nCreditGameStart, 2);
}

TEST_F(ConfigTest, WithoutAnOperatorRecordTheTestModeChoicesStay) {
  // The record hangs on a global pointer. One left over from another test would be read by
  // checkTestModeSetting and replace the values set below, so the test stops here at once.
  ASSERT_EQ(g_pBackup_eeprom, nullptr);
  cConfig config;
  config.nRegion = 2;
  config.nSeatNumber = 4;
  // Starts as true so that the clearing shows: with no record there is no server box, and the
  // store network state must end up false.
  config.bStoreNetworkState = true;
  config.checkTestModeSetting();
  EXPECT_EQ(config.nRegion, 2);
  EXPECT_EQ(config.nSeatNumber, 4);
  EXPECT_FALSE(config.checkServerBoxFlag());
  EXPECT_FALSE(config.bStoreNetworkState);
  // This system is made but not initialised, so it has no record to ask either. 31 is the answer
  // for no closing time within the next 30 minutes.
  cSystem system;
  EXPECT_EQ(system.getMinutesTillCloseTime(), 31);
}

TEST_F(ConfigTest, NumberedGameServerKeys) {
  writeSettings(
      "[ Network ]\nMATCH_SERVER_ADDR_4 = 10.0.0.4\nMATCH_SERVER_ADDR_3 = 10.0.0.3\nMATCH_SERVER_PORT_TCP_4 = 7000\n"
      "MATCH_SERVER_PORT_UDP_SEND_4 = 7001\nMATCH_SERVER_PORT_UDP_RECV_4 = 7002\nUSERDB_SERVER_ADDR_4 = 10.0.1.4\n"
      "USERDB_SERVER_PORT_TCP_4 = 7003\nUSERDB_SERVER_PORT_HTTP = 8081\nEVENT_SERVER_ADDR_4 = 10.0.2.4\n"
      "EVENT_SERVER_PORT_TCP_4 = 7004\nSCREENSHOT_SERVER_ADDR_4 = 10.0.3.4\nSCREENSHOT_SERVER_PORT_TCP = 7005\n"
      "ADV_NEWS_SERVER_URL_4 = http://news.example/n.txt\nADV_NEWS_SERVER_PORT_HTTP = 8082\n");
  cConfig config;
  // A new cConfig reads the keys ending in _4, so the _3 address must not win although it is in
  // the file. USERDB_SERVER_PORT_HTTP, SCREENSHOT_SERVER_PORT_TCP and ADV_NEWS_SERVER_PORT_HTTP
  // are read without a number.
  config.checkNetworkSettingFile();
  EXPECT_STREQ(config.strMatchServerAddr, "10.0.0.4");
  EXPECT_EQ(config.usMatchServerPortTcp, 7000);
  EXPECT_EQ(config.usMatchServerPortUdpSend, 7001);
  EXPECT_EQ(config.usMatchServerPortUdpRecv, 7002);
  EXPECT_STREQ(config.strUserDbServerAddr, "10.0.1.4");
  EXPECT_EQ(config.usUserDbServerPortTcp, 7003);
  EXPECT_EQ(config.usUserDbServerPortHttp, 8081);
  EXPECT_STREQ(config.strEventServerAddr, "10.0.2.4");
  EXPECT_EQ(config.usEventServerPortTcp, 7004);
  EXPECT_STREQ(config.strScreenshotServerAddr, "10.0.3.4");
  EXPECT_EQ(config.usScreenshotServerPortTcp, 7005);
  EXPECT_STREQ(config.strNewsUrl, "http://news.example/n.txt");
  EXPECT_EQ(config.usNewsServerPortHttp, 8082);

  config.nServerSet = 3;
  config.checkNetworkSettingFile();
  EXPECT_STREQ(config.strMatchServerAddr, "10.0.0.3");
}

// The seat byte packs two things: the low bits are the seat, and 0x80 means no server box, so 0x82
// is seat 2 without one. The group is a letter code. Two seats share a letter from A (65) on, seat
// 5 giving 65 + (5 - 1) / 2 = 67, and 90 (Z) stands for no group.
struct SeatCase {
  uint8_t seatByte;
  int32_t seat;
  int32_t group;
  bool joins;
  bool serverBox;
};

TEST_F(ConfigTest, TestModeSettingsFromTheOperatorRecord) {
  // The platform manager and its backup are brought up first, then the record object. The test
  // owns that object through the global pointer the config reads, so bytes written into the record
  // count at the next checkTestModeSetting.
  arcade::_sArcadeManager::initialize();
  arcade::_sArcadeBackup::initialize(16, 16);
  g_pBackup_eeprom = new orvo::cBackup_eeprom;
  const SeatCase cases[] = {
      {0x05, 5, 67, true, true},    // seats 5 and 6 form group C
      {0x01, 1, 65, true, true},    {0x02, 2, 65, true, true}, {0x03, 3, 66, true, true},
      {0x00, 0, 90, false, true},   // seat 0 of a server box joins nothing by itself
      {0x87, 0, 90, false, false},  // seat 7 without a server box: 0
      {0x82, 2, 90, false, false},
  };
  for (const SeatCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.seatByte));
    g_pBackup_eeprom->getRecord()[orvo::cBackup_eeprom::kOFS_SEAT] = c.seatByte;
    cConfig config;
    // Cleared first, so a true afterwards can only come from checkTestModeSetting.
    config.bJoinStoreNetwork = false;
    config.checkTestModeSetting();
    EXPECT_EQ(config.nSeatNumber, c.seat);
    EXPECT_EQ(config.nPairGroup, c.group);
    EXPECT_EQ(config.bJoinStoreNetwork, c.joins);
    EXPECT_EQ(config.checkServerBoxFlag(), c.serverBox);
  }

  // The win limits are stored as choices, not as the limits themselves: for in-shop play 0 means
  // 1, 2 means 5 and 3 means 0. Bytes outside the choices, such as 9 for ostrav and 7 for in-shop,
  // give 3.
  struct Limits {
    uint8_t ostrav, inShop;
    int32_t ostravLimit, inShopLimit;
  };
  for (const Limits& l : {Limits{0, 0, 1, 1}, Limits{1, 3, 3, 0}, Limits{9, 2, 3, 5}, Limits{0, 7, 1, 3}}) {
    uint8_t* r = g_pBackup_eeprom->getRecord();
    r[orvo::cBackup_eeprom::kOFS_OSTRAV_VS] = l.ostrav;
    r[orvo::cBackup_eeprom::kOFS_IN_SHOP_VS] = l.inShop;
    // Difficulty 9 is out of range and read as 2, and a continue byte of 2 counts as off, while
    // force feedback 10 is kept as it is.
    r[orvo::cBackup_eeprom::kOFS_DIFFICULTY] = 9;
    r[orvo::cBackup_eeprom::kOFS_FORCE_FEEDBACK] = 10;
    r[orvo::cBackup_eeprom::kOFS_USE_CONTINUE] = 2;
    cConfig config;
    config.nRegion = 2;
    config.checkTestModeSetting();
    EXPECT_EQ(config.nOstravWinLimit, l.ostravLimit);
    EXPECT_EQ(config.nInShopWinLimit, l.inShopLimit);
    EXPECT_EQ(config.nDifficulty, 2);
    EXPECT_EQ(config.nForceFeedback, 10);
    EXPECT_FALSE(config.bUseContinue);
    EXPECT_EQ(config.nRegion, 0);  // the platform's region replaces the file's
  }
  // The checks above are EXPECTs, so a failed one still gets here. Deleting is not enough: the
  // pointer must be null again, because the test without an operator record asserts it.
  delete g_pBackup_eeprom;
  g_pBackup_eeprom = nullptr;
}

TEST_F(ConfigTest, TheBoardRegionAndTheSettingsReachTheCabinetQuestions) {
  // The two sources disagree on the region: the board says 1, the settings file 2, and the board
  // wins, while the language comes from the settings file. Both files must exist before
  // startSystem, which reads them.
  writeBoardConfig("region = 1\n");
  writeSettings("[ Assignments ]\nLANGUAGE_SETTING = 1\nREGION_SETTING = 2\n");
  cSystem& system = startSystem();
  EXPECT_EQ(system.Config.nRegion, 1);
  EXPECT_TRUE(isRegionUSA());
  EXPECT_FALSE(isRegionJapan());
  EXPECT_FALSE(isRegionExport());
  EXPECT_TRUE(isLanguageEnglish());
  EXPECT_FALSE(isLanguageJapanese());
  stopSystem();
  // These functions answer from the running system. With none they fall back to Japan and Japanese
  // instead of keeping the last answers.
  EXPECT_TRUE(isRegionJapan());
  EXPECT_TRUE(isLanguageJapanese());
}

// Type 0 is no closing time, 1 the daily one and 2 the one per weekday. The expected value is in
// minutes: 0 once the time has passed, 31 for anything more than 30 minutes off or for no closing
// time.
struct CloseCase {
  uint32_t time;  // UTC, the fixture's time zone
  uint8_t type;
  int32_t expected;
};

TEST_F(ConfigTest, MinutesTillCloseTime) {
  cSystem& system = startSystem();
  uint8_t* r = g_pBackup_eeprom->getRecord();
  r[orvo::cBackup_eeprom::kOFS_CLOSE_DAILY] = 24;
  // A closing time is an hour byte and a minute byte, and the hour runs past 24 for closings after
  // midnight, so this is 24:10. The weekday table has two bytes a day, starting with Sunday; its
  // minutes are not written here and count as 0.
  r[orvo::cBackup_eeprom::kOFS_CLOSE_DAILY + 1] = 10;
  // Per weekday: Saturday closes at 25:00, Sunday at 13:00.
  r[orvo::cBackup_eeprom::kOFS_CLOSE_WEEKDAY + 6 * 2] = 25;
  r[orvo::cBackup_eeprom::kOFS_CLOSE_WEEKDAY + 0 * 2] = 13;
  const uint32_t sunday = kSundayNoon - 12 * 3600;  // 00:00 Sunday
  // Times compare as minutes of the business day: 24:10 is 1450, so 23:45 (1425) leaves 25, and
  // 22:00 leaves 130, reported as 31. The 07:00 row pins the change of day: as Saturday 31:00 it
  // would be past 25:00 and give 0, as Sunday it is 360 minutes before 13:00.
  const CloseCase cases[] = {
      {sunday + 12 * 3600, 0, 31},                 // no closing time
      {sunday + 23 * 3600 + 45 * 60, 1, 25},       // 23:45 against 24:10
      {sunday + 24 * 3600 + 30 * 60, 1, 0},        // 00:30 is 24:30 of the business day
      {sunday + 22 * 3600, 1, 31},                 // 22:00
      {sunday + 23 * 3600 + 40 * 60, 1, 30},       // exactly 30 minutes
      {sunday + 30 * 60, 2, 30},                   // 00:30 Sunday counts as Saturday 24:30
      {sunday + 12 * 3600 + 50 * 60, 2, 10},       // 12:50 Sunday against 13:00
      {sunday + 7 * 3600, 2, 31},                  // 07:00 starts Sunday's business day
      {sunday + 12 * 3600, 3, 31},                 // a stored type of 3 counts as none
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.time);
    wallClock = c.time;
    r[orvo::cBackup_eeprom::kOFS_CLOSE_TYPE] = c.type;
    EXPECT_EQ(system.getMinutesTillCloseTime(), c.expected);
  }
  // The system-time offset moves the clock the closing time reads.
  wallClock = sunday + 23 * 3600;
  // The loop ended on type 3, so the daily closing has to be chosen again. 23:00 plus 45 minutes
  // reads as 23:45, 25 minutes before 24:10; without the offset 70 minutes would be left and the
  // answer would be 31.
  r[orvo::cBackup_eeprom::kOFS_CLOSE_TYPE] = 1;
  system.slSystemTimeOffset = 45 * 60;
  EXPECT_EQ(system.getSystemTime(), wallClock + 45 * 60);
  EXPECT_EQ(system.getMinutesTillCloseTime(), 25);
}

TEST_F(ConfigTest, ReleaseVersionFile) {
  struct VersionCase {
    const char* text;  // null: no file
    const char* version;
    int32_t value;
  };
  // The text is the number with a point before its last three digits and the thousands padded to
  // two places, so 1005 gets a leading space. Without a file the text is empty and the value -1.
  const VersionCase cases[] = {{"12345\n", "12.345", 12345}, {"1005", " 1.005", 1005}, {nullptr, "", -1}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.version);
    // The round without a file follows rounds that wrote one, so the file has to be deleted for
    // it.
    if (c.text != nullptr)
      writeVersion(c.text);
    else
      std::remove(temp_.file("deliver/mnt/fdc/deliver/version.txt").c_str());
    cArcade arcadeObject;
    arcadeObject.initialize();
    EXPECT_STREQ(cArcade::getReleaseVersion(), c.version);
    EXPECT_EQ(cArcade::getReleaseVersionValue(), c.value);
    arcade::_sArcadeManager::terminate();
  }
}

TEST_F(ConfigTest, BoardIdDropsItsSeparator) {
  struct IdCase {
    const char* id;
    const char* expected;
  };
  // The id is its first four characters and up to seven from the sixth on, 11 at most, so the
  // second one loses its last four digits.
  for (const IdCase& c : {IdCase{"ABCD-0123456", "ABCD0123456"}, IdCase{"WXYZ-98765432109", "WXYZ9876543"}}) {
    writeBoardConfig(std::string("main_board_id = ") + c.id + "\n");
    cArcade arcadeObject;
    arcadeObject.initialize();
    EXPECT_STREQ(arcadeObject.getBoardId(), c.expected);
    arcade::_sArcadeManager::terminate();
  }
  // A shorter id (only a damaged context can hold one) is copied as far as it goes.
  arcade::_sArcadeManager::initialize();
  // Written straight into the context, after the manager has set it up. The fifth character is
  // dropped by position, not for being a dash: "AB-1" is kept, the 2 is skipped and "34" follows.
  std::strcpy(arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId, "AB-1234");
  cArcade arcadeObject;
  arcadeObject.initialize();
  EXPECT_STREQ(arcadeObject.getBoardId(), "AB-134");
  arcade::_sArcadeManager::terminate();
}

TEST(NetConfigTest, ApplySetting) {
  struct NetCase {
    uint32_t words[4];
    int32_t mode;
    bool flag;
  };
  // The mode is the first word less one, held between 0 and 5: 0 and 1 give 0, 4 gives 3, 99 gives
  // 5. The word is unsigned, so 0xFFFFFFFF lands on 5 and not on 0. The last word sets the flag
  // when it is 1; a 2 reads as false.
  const NetCase cases[] = {{{0, 7, 0, 1}, 0, true}, {{1, 7, 0, 2}, 0, false}, {{4, 7, 0, 1}, 3, true},
                           {{99, 7, 0, 0}, 5, false}, {{0xFFFFFFFFu, 7, 0, 1}, 5, true}};
  for (const NetCase& c : cases) {
    cNetConfig net;
    net.applySetting(c.words);
    EXPECT_EQ(net.nMode, c.mode) << c.words[0];
    EXPECT_EQ(net.ulSetting, 7u);
    EXPECT_EQ(net.bFlag, c.flag);
    // Runs on an object that already holds other values, so a field that the reset forgets would
    // show.
    net.setDefaultSetting();
    EXPECT_EQ(net.nMode, 0);
    EXPECT_EQ(net.ulSetting, 0u);
    EXPECT_FALSE(net.bFlag);
  }
}

}  // namespace
}  // namespace cabinet_services_test
