// The fuzz targets' seed inputs come from the writers of the formats they read. This test
// rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_CABINET_CORPUS=1 it writes them instead.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Backup.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/BoardSettings.h"
#include "cabinet/tests/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using arcade::_sArcadeManager;

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

// With the variable set to exactly "1", each seed is written and not compared, so such a run says
// nothing about whether the old seeds matched. Any other value, or none, selects the comparison.
void checkOrWrite(const std::string& dir, const Seeds& seeds) {
  const char* write = std::getenv("VANTOR_WRITE_CABINET_CORPUS");
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (write != nullptr && std::strcmp(write, "1") == 0) {
      cabinet_test::writeFile(path, bytes);
      continue;
    }
    // A missing file ends this helper at once and leaves the later seeds unchecked; a file with
    // different bytes is reported and the loop goes on.
    ASSERT_TRUE(cabinet_test::exists(path)) << path;
    EXPECT_EQ(cabinet_test::readFile(path), bytes) << "seed " << path << " is out of date";
  }
}

std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class CorpusTest : public cabinet_test::CabinetFixture {};

}  // namespace

TEST_F(CorpusTest, SettingsSeeds) {
  arcade::board::BoardSettings custom;
  custom.dip[2] = true;
  custom.pushTest = true;
  custom.region = 1;
  std::strcpy(custom.mainBoardId, "WXYZ-7654321");
  custom.ifDhcp = true;
  custom.dhcpLease = true;
  custom.dhcpBusyPolls = 3;
  const Seeds seeds = {
      {"default.cfg", arcade::board::BoardSettings{}.format()},
      {"custom.cfg", custom.format()},
      {"rejected.cfg", "region = 7\ndip9 = 1\nif_address = 1.2.3.999\nmain_board_id = AB\nnonsense\n"},
  };
  checkOrWrite(CABINET_CORPUS_DIR "/cabinet_settings", seeds);
}

TEST_F(CorpusTest, RecordSeeds) {
  startPlatform();
  // Records as the platform writes them: a configuration, credits, bookkeeping, Ethernet.
  AM_CREDIT_CONFIG config{};
  // Byte 11 asks 2 coins per credit, so the 3 coins below make 1 credit with 1 coin over, and the
  // record holds both figures nonzero.
  const uint8_t bytes[20] = {9, 9, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 2, 3, 1, 1, 1, 1, 1};
  std::memcpy(config.byte, bytes, sizeof bytes);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  ASSERT_TRUE(arcade::board::BaseBoard::instance().insertCoin(0, 3));
  // The frame writes the credits and counters to SRAM, so it must run before the devices are read.
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  AM_SYSDATA_NETWORK_ETH0 eth{};
  amSysData_InitNetwork0(&eth);
  eth.flags = AM_SYSDATA_ETH0_FLAG_DHCP;
  ASSERT_EQ(amBackupRecordWriteDup(&eth, &amSysDataRecord_Eth0), 0);

  const std::vector<uint8_t> sram = cabinet_test::readDevice(false, 0, 0x200);
  const std::vector<uint8_t> eeprom = cabinet_test::readDevice(true, 0, 0x100);
  // SRAM fills the first 0x200 bytes and EEPROM the next 0x100, which is why an EEPROM address
  // needs 0x200 added below.
  std::string valid = bytesOf(sram) + bytesOf(eeprom);
  std::string damaged = valid;
  // An XOR with a nonzero mask changes the byte whatever it held. Only the copy at address[0] is
  // touched, so the second copy still holds what the platform wrote.
  damaged[amSysDataRecord_CreditData.address[0] + 6] ^= 0x40;
  damaged[0x200 + amSysDataRecord_Eth0.address[0] + 9] ^= 0x01;
  const Seeds seeds = {
      {"blank.bin", std::string(0x300, '\0')},
      {"valid.bin", valid},
      {"first-copies-damaged.bin", damaged},
  };
  checkOrWrite(CABINET_CORPUS_DIR "/cabinet_records", seeds);
}
