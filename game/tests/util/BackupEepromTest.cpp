// The operator's EEPROM record: first start and restart, another product's record, the
// getters' substitutions and the server box's network start on the simulated interface.
#include "cabinet/ArcadeBackup.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "game/tests/util/CabinetFixture.h"
#include "engine/system/System.h"
#include "game/util/Backup_eeprom.h"

#include <cstring>

namespace cabinet_services_test {
namespace {

using orvo::cBackup_eeprom;

class BackupEepromTest : public CabinetServicesFixture {
protected:
  // The manager has to be up before the backup service is initialized.
  void startPlatform() {
    ASSERT_EQ(arcade::_sArcadeManager::initialize(), 0);
    ASSERT_EQ(arcade::_sArcadeBackup::initialize(16, 16), 0);
  }
  // The record has to be stored after startPlatform() and before a cBackup_eeprom is constructed,
  // because the constructor already acts on it.
  void storeEth0(bool dhcp) {
    AM_SYSDATA_NETWORK_ETH0 eth0{};
    amSysData_InitNetwork0(&eth0);
    eth0.flags = dhcp ? AM_SYSDATA_ETH0_FLAG_DHCP : 0;
    ASSERT_EQ(amBackupRecordWriteDup(&eth0, &amSysDataRecord_Eth0), 0);
  }
  // Reads what the simulated interface carries, not the stored record, so the tests see whether a
  // setting was really applied.
  static uint32_t interfaceAddress() {
    arcade::board::InterfaceState state;
    arcade::board::BaseBoard::instance().network().readInterface(&state);
    return state.address;
  }
};

TEST_F(BackupEepromTest, BlankEepromGivesDefaultsThenAValidRecord) {
  cSystem& first = startSystem();
  EXPECT_TRUE(first.Config.bEepromReset);
  ASSERT_NE(g_pBackup_eeprom, nullptr);
  EXPECT_EQ(g_pBackup_eeprom->getDifficulty(), 2);
  EXPECT_STREQ(orvo::g_strMagic, "KWZP101KWZP101KWZP101KWZP101");
  // The stored record: the magic, then the defaults at their offsets.
  const std::vector<uint8_t> stored = readDevice(true, arcade::_sArcadeBackup::kEepromUserBase + 4, 100);
  EXPECT_EQ(std::memcmp(stored.data(), "KWZP101KWZP101KWZP101KWZP101\0\0\0\0", 32), 0);
  // One byte per offset, starting at 32: the nineteen values cover 32 to 50, and a value inserted
  // here shifts all those after it.
  const uint8_t defaults[] = {1, 2, 1, 0, 1, 1, 3, 1, 4, 0, 29, 203, 12, 229, 0, 24, 0, 24, 0};
  EXPECT_EQ(std::memcmp(stored.data() + 32, defaults, sizeof defaults), 0);
  EXPECT_EQ(stored[88], 1);
  EXPECT_EQ(stored[92], 192);
  EXPECT_EQ(stored[95], 0);
  EXPECT_EQ(stored[99], 0);
  EXPECT_EQ(stored[98], 255);

  // 4 is the highest difficulty the getter accepts and differs from the default 2, so finding it
  // after the restart proves that the stored byte was used. The assignment changes memory only;
  // update() carries it to the device.
  g_pBackup_eeprom->getRecord()[cBackup_eeprom::kOFS_DIFFICULTY] = 4;
  ASSERT_TRUE(g_pBackup_eeprom->update());
  cSystem& second = restartSystem();
  EXPECT_FALSE(second.Config.bEepromReset);
  EXPECT_EQ(second.Config.nDifficulty, 4);
}

TEST_F(BackupEepromTest, AnotherProductsRecordIsReplaced) {
  startSystem();
  uint8_t* record = g_pBackup_eeprom->getRecord();
  // Only the 28 characters change. update() stores a CRC that matches them, which leaves the magic
  // as the one reason to refuse the record. The difficulty 4 is in range, so the 2 expected after
  // the restart cannot come from the getter's substitution.
  std::memcpy(record, "OTHR101OTHR101OTHR101OTHR101", 28);
  record[cBackup_eeprom::kOFS_DIFFICULTY] = 4;
  ASSERT_TRUE(g_pBackup_eeprom->update());  // a valid record with its CRC
  cSystem& second = restartSystem();
  EXPECT_TRUE(second.Config.bEepromReset);
  EXPECT_EQ(g_pBackup_eeprom->getDifficulty(), 2);
  EXPECT_EQ(std::memcmp(g_pBackup_eeprom->getRecord(), orvo::g_strMagic, 32), 0);
  // Written back with the defaults: the next start finds it valid.
  EXPECT_FALSE(restartSystem().Config.bEepromReset);
}

TEST_F(BackupEepromTest, UpdateWithoutARegionFails) {
  cBackup_eeprom record;  // the platform is not running
  EXPECT_FALSE(record.initialize());
  EXPECT_FALSE(record.update());
  // The object holds the defaults even though no device could be read, so the getters stay usable.
  EXPECT_EQ(record.getDifficulty(), 2);
}

// One row: a byte put at an offset of a default record, and what one getter makes of it. The
// lambdas capture nothing and so convert to a plain function pointer; int32_t holds flags, numbers
// and signed values alike.
struct GetterCase {
  uint32_t offset;
  uint8_t byte;
  int32_t (*get)(const cBackup_eeprom&);
  int32_t expected;
};

TEST_F(BackupEepromTest, GettersSubstituteOutOfRangeValues) {
  // Limits are tried on both sides. Seat: bit 7 means no server box, and then 5 is too high (0x85
  // gives 0) while 2 passes; with the server box 5 passes and 9 gives 0. Steering is a signed
  // byte: 0xD8 is -40 and passes, 0xD7 is -41 and gives 0. The byte at kOFS_ADJ_ACC_MAX is
  // unsigned, so 250 does not turn into -6.
  const GetterCase cases[] = {
      {cBackup_eeprom::kOFS_SEAT, 0x85, [](const cBackup_eeprom& r) { return r.getSeatNumber(); }, 0},
      {cBackup_eeprom::kOFS_SEAT, 0x85, [](const cBackup_eeprom& r) { return int32_t(r.isUseServerBox()); }, 0},
      {cBackup_eeprom::kOFS_SEAT, 0x82, [](const cBackup_eeprom& r) { return r.getSeatNumber(); }, 2},
      {cBackup_eeprom::kOFS_SEAT, 0x05, [](const cBackup_eeprom& r) { return r.getSeatNumber(); }, 5},
      {cBackup_eeprom::kOFS_SEAT, 0x05, [](const cBackup_eeprom& r) { return int32_t(r.isUseServerBox()); }, 1},
      {cBackup_eeprom::kOFS_SEAT, 0x09, [](const cBackup_eeprom& r) { return r.getSeatNumber(); }, 0},
      {cBackup_eeprom::kOFS_FORCE_FEEDBACK, 0xF0, [](const cBackup_eeprom& r) { return int32_t(r.getForceFeedBackValue()); }, 4},
      {cBackup_eeprom::kOFS_FORCE_FEEDBACK, 10, [](const cBackup_eeprom& r) { return int32_t(r.getForceFeedBackValue()); }, 10},
      {cBackup_eeprom::kOFS_FORCE_FEEDBACK, 11, [](const cBackup_eeprom& r) { return int32_t(r.getForceFeedBackValue()); }, 4},
      {cBackup_eeprom::kOFS_ADJ_STEER, 45, [](const cBackup_eeprom& r) { return int32_t(r.getAdjSteerValue()); }, 0},
      {cBackup_eeprom::kOFS_ADJ_STEER, 0xD8, [](const cBackup_eeprom& r) { return int32_t(r.getAdjSteerValue()); }, -40},
      {cBackup_eeprom::kOFS_ADJ_STEER, 0xD7, [](const cBackup_eeprom& r) { return int32_t(r.getAdjSteerValue()); }, 0},
      {cBackup_eeprom::kOFS_DIFFICULTY, 5, [](const cBackup_eeprom& r) { return r.getDifficulty(); }, 2},
      {cBackup_eeprom::kOFS_DIFFICULTY, 4, [](const cBackup_eeprom& r) { return r.getDifficulty(); }, 4},
      {cBackup_eeprom::kOFS_DEFAULT_VIEW, 2, [](const cBackup_eeprom& r) { return r.getDefaultView(); }, 0},
      {cBackup_eeprom::kOFS_IN_SHOP_VS, 4, [](const cBackup_eeprom& r) { return r.getInShopVS(); }, 1},
      {cBackup_eeprom::kOFS_IN_SHOP_VS, 3, [](const cBackup_eeprom& r) { return r.getInShopVS(); }, 3},
      {cBackup_eeprom::kOFS_OSTRAV_VS, 2, [](const cBackup_eeprom& r) { return r.getOstravVS(); }, 1},
      {cBackup_eeprom::kOFS_OSTRAV_VS, 0, [](const cBackup_eeprom& r) { return r.getOstravVS(); }, 0},
      {cBackup_eeprom::kOFS_CLOSE_TYPE, 3, [](const cBackup_eeprom& r) { return r.getCloseSettingType(); }, 0},
      {cBackup_eeprom::kOFS_CLOSE_TYPE, 2, [](const cBackup_eeprom& r) { return r.getCloseSettingType(); }, 2},
      {cBackup_eeprom::kOFS_SERVER_MODE, 8, [](const cBackup_eeprom& r) { return r.getServerMode(); }, 0},
      {cBackup_eeprom::kOFS_SERVER_MODE, 7, [](const cBackup_eeprom& r) { return r.getServerMode(); }, 7},
      {cBackup_eeprom::kOFS_P2P_MATCH, 2, [](const cBackup_eeprom& r) { return int32_t(r.getP2PMatchEnable()); }, 0},
      {cBackup_eeprom::kOFS_UDP_PORT_BINDING, 2, [](const cBackup_eeprom& r) { return int32_t(r.getUDPPortBinding()); }, 1},
      {cBackup_eeprom::kOFS_UDP_PORT_BINDING, 0, [](const cBackup_eeprom& r) { return int32_t(r.getUDPPortBinding()); }, 0},
      {cBackup_eeprom::kOFS_RACE_TIME_INFINITE, 1, [](const cBackup_eeprom& r) { return int32_t(r.getRaceTimeInfiniteEnable()); }, 1},
      {cBackup_eeprom::kOFS_ADJ_ACC_MAX, 250, [](const cBackup_eeprom& r) { return int32_t(r.getAdjAccMaxValue()); }, 250},
  };
  cBackup_eeprom record;
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " byte " << int(c.byte));
    // Back to the defaults for each row, so a byte from the row before cannot affect this one.
    record.clear();
    record.getRecord()[c.offset] = c.byte;
    EXPECT_EQ(c.get(record), c.expected);
  }
  // The defaults of the words, the store server and the DHCP flag.
  record.clear();
  EXPECT_TRUE(record.getP2PMatchEnable());
  EXPECT_TRUE(record.getKickBackFullModeEnable());
  EXPECT_FALSE(record.getRaceTimeInfiniteEnable());
  EXPECT_TRUE(record.getForceRaceControlEnable());
  EXPECT_TRUE(record.getTimeAttackModeEnable());
  EXPECT_EQ(record.getServerMode(), 1);
  EXPECT_EQ(record.getStoreServerIpAddr(), orvo::ipv4(192, 168, 66, 0));
  EXPECT_EQ(record.getStoreServerNetMask(), orvo::ipv4(255, 255, 255, 0));
  record.getRecord()[cBackup_eeprom::kOFS_STORE_SERVER_ADDR + 3] = 9;
  EXPECT_EQ(record.getStoreServerIpAddr(), orvo::ipv4(192, 168, 66, 9));
  // Without the server box the stored 9 is ignored and the default address comes back.
  record.getRecord()[cBackup_eeprom::kOFS_SEAT] = 0x80;
  EXPECT_EQ(record.getStoreServerIpAddr(), orvo::ipv4(192, 168, 66, 0));
  // Days run from 0 to 6; an index past them gives 0.
  EXPECT_EQ(record.getCloseHourOfWeek(7), 0);
  EXPECT_EQ(record.getCloseHourOfWeek(6), 24);
}

// board is the text of the simulated board's configuration. sleeps is the number of waits expected
// from the constructor and again from the loop run by hand; configured tells whether the flag is
// set at the end.
struct DhcpCase {
  const char* name;
  const char* board;
  int sleeps;
  bool configured;
};

TEST_F(BackupEepromTest, ServerBoxNetworkByDhcp) {
  // Waits do not match busy answers one to one: three busy answers cost two sleeps, so more than
  // one poll can follow a sleep. An interface that stays busy, or that fails after being busy,
  // uses up all six; a failure at once costs none.
  const DhcpCase cases[] = {
      {"lease at once", "dhcp = lease\ndhcp_busy_polls = 0\ndhcp_address = 192.168.66.20\ndhcp_netmask = 255.255.255.0\n",
       0, true},
      {"lease after one busy answer",
       "dhcp = lease\ndhcp_busy_polls = 1\ndhcp_address = 192.168.66.20\ndhcp_netmask = 255.255.255.0\n", 1, true},
      {"lease after three busy answers",
       "dhcp = lease\ndhcp_busy_polls = 3\ndhcp_address = 192.168.66.20\ndhcp_netmask = 255.255.255.0\n", 2, true},
      {"busy for ever", "dhcp = lease\ndhcp_busy_polls = 1000\ndhcp_address = 192.168.66.20\n", 6, false},
      {"no lease, busy first", "dhcp = fail\ndhcp_busy_polls = 1\n", 6, false},
      {"no lease at once", "dhcp = fail\ndhcp_busy_polls = 0\n", 0, false},
  };
  for (const DhcpCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeBoardConfig(c.board);
    startPlatform();
    storeEth0(true);
    sleeps = 0;
    {
      cBackup_eeprom record;  // its construction brings the network up
      EXPECT_EQ(sleeps, c.sleeps);
      EXPECT_EQ(record.getFirstDHCP(), false);  // cleared again by the constructor
    }
    // The same protocol called by hand on a freshly started interface.
    cBackup_eeprom record;
    cBackup_eeprom::isGetFirstDHCP = false;
    // The constructor above has already worked through the busy answers; ending and starting the
    // platform brings them back. The DHCP record is not stored again because the device keeps it.
    arcade::_sArcadeManager::terminate();
    startPlatform();
    sleeps = 0;
    int32_t budget = 5;
    // Each call returns the budget for the next one. A negative value ends the loop after success
    // and failure alike; the flag tells which it was.
    while ((budget = record.setServerBoxEnableNetework(budget)) >= 0) {
    }
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_EQ(cBackup_eeprom::isGetFirstDHCP, c.configured);
    if (c.configured) {
      EXPECT_EQ(interfaceAddress(), orvo::ipv4(192, 168, 66, 20));
    }
    arcade::_sArcadeManager::terminate();
  }
}

// The wait for a lease that never comes (six seconds of it) ends at the first sleep when the
// program is asked to close meanwhile: SIGTERM at that moment of the start is not held up.
TEST_F(BackupEepromTest, ACloseRequestEndsTheWaitForDhcp) {
  writeBoardConfig("dhcp = lease\ndhcp_busy_polls = 1000\ndhcp_address = 192.168.66.20\n");
  startPlatform();
  storeEth0(true);
  // Static, because the sleep function is a lambda without captures and could not reach a plain
  // local; it keeps its value between runs, hence the 0 below.
  static int slept;
  slept = 0;
  cBackup_eeprom::setSleepFunction([](uint32_t) {
    ++slept;
    _sSystem::requestClose();
  });
  {
    cBackup_eeprom record;
    // One, not six: the request made during the first sleep is seen before a second one begins.
    EXPECT_EQ(slept, 1);
  }
  // The start's defaults take the request back.
  const char* const argv[] = {"vantor"};
  _sSystem::startUp(1, argv);
  EXPECT_FALSE(_sSystem::isCloseRequested());
  arcade::_sArcadeManager::terminate();
}

TEST_F(BackupEepromTest, ServerBoxNetworkStatic) {
  startPlatform();  // a blank EEPROM: the platform's Ethernet defaults are made and stored
  cBackup_eeprom record;
  EXPECT_EQ(sleeps, 0);
  // -1 means finished, here with success: a static address needs no wait, and the flag is set
  // although no DHCP took part.
  EXPECT_EQ(record.setServerBoxEnableNetework(5), -1);
  EXPECT_TRUE(cBackup_eeprom::isGetFirstDHCP);
  AM_SYSDATA_NETWORK_ETH0 stored{};
  EXPECT_EQ(amBackupRecordReadDup(&amSysDataRecord_Eth0, &stored), 0);
  EXPECT_EQ(interfaceAddress(), stored.address);

  // Four failures are retried; five end it without the flag.
  cBackup_eeprom::isGetFirstDHCP = false;
  // The fifth attempt succeeds within the same call. This call and the one with five failures both
  // return -1, so the flag is what tells them apart.
  arcade::board::BaseBoard::instance().network().failNextModifications(4);
  EXPECT_EQ(record.setServerBoxEnableNetework(5), -1);
  EXPECT_TRUE(cBackup_eeprom::isGetFirstDHCP);
  cBackup_eeprom::isGetFirstDHCP = false;
  arcade::board::BaseBoard::instance().network().failNextModifications(5);
  EXPECT_EQ(record.setServerBoxEnableNetework(5), -1);
  EXPECT_FALSE(cBackup_eeprom::isGetFirstDHCP);
}

TEST_F(BackupEepromTest, PairSeatsGetFixedAddresses) {
  startPlatform();
  cBackup_eeprom record;
  // The loop compares with seatAddress() itself, so the literal addresses after it are what pin
  // the rule: 48 plus the seat gives 49 for seat 1, while 7 is out of range and gets 48.
  for (int32_t seat : {0, 1, 2, 7}) {
    EXPECT_EQ(record.setServerBoxDisableNetework(seat), 0);
    EXPECT_EQ(interfaceAddress(), orvo::seatAddress(seat));
  }
  EXPECT_EQ(orvo::seatAddress(1), orvo::ipv4(192, 168, 66, 49));
  EXPECT_EQ(orvo::seatAddress(7), orvo::ipv4(192, 168, 66, 48));
}

TEST_F(BackupEepromTest, ConfigurationWithoutServerBoxGivesTheSeatItsAddress) {
  startSystem();
  // Bit 7 set with seat 2: no server box. The configuration is read at the start, so the byte has
  // to be stored and the system restarted before it counts.
  g_pBackup_eeprom->getRecord()[cBackup_eeprom::kOFS_SEAT] = 0x82;
  ASSERT_TRUE(g_pBackup_eeprom->update());
  cSystem& system = restartSystem();
  EXPECT_FALSE(system.Config.bUseServerBox);
  EXPECT_FALSE(system.Config.bJoinStoreNetwork);
  EXPECT_EQ(system.Config.nSeatNumber, 2);
  EXPECT_EQ(interfaceAddress(), orvo::ipv4(192, 168, 66, 50));
}

}  // namespace
}  // namespace cabinet_services_test
