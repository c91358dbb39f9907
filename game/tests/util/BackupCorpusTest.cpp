// The seeds of game_backup_records_fuzz, made from images the cabinet services write on the
// stand-in: the operator record, the bookkeeping image, the used part of the card copies and
// the ranking image of the fuzzer's tables (two courses, 31 cars), trailing zeros cut. The test
// checks the committed seeds; with VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Backup_eeprom.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace cabinet_services_test {
namespace {

class BackupCorpusTest : public CabinetServicesFixture {
protected:
  std::string seed(cSystem& system) const {
    std::string bytes(reinterpret_cast<const char*>(g_pBackup_eeprom->getRecord()), 100);
    const cBackup& b = system.Backup;
    bytes.append(reinterpret_cast<const char*>(b.getRegion(cBackup::kREGION_BOOKKEEPING).pImage), 2044);
    bytes.append(reinterpret_cast<const char*>(b.getRegion(cBackup::kREGION_CARD).pImage), cCardBackup::kUsedSize);
    bytes.append(reinterpret_cast<const char*>(b.getRegion(cBackup::kREGION_RANKING).pImage), 126972);
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
  }
  static void checkOrWrite(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(GAME_CORPUS_DIR) + "/game_backup_records_fuzz/" + name;
    const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
    if (write != nullptr && std::strcmp(write, "1") == 0) {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      ASSERT_TRUE(out.good()) << path;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_TRUE(s.str() == bytes) << "seed " << path << " is out of date";
  }
};

TEST_F(BackupCorpusTest, Seeds) {
  courses_.courses.assign(2, cabinet_fakes::FakeCourse{1, 4, 0});
  courses_.courses[1] = {3, 4, 2};
  cSystem& system = startSystem();
  system.Backup.create();
  checkOrWrite("defaults.bin", seed(system));

  cBookKeeping& book = system.Backup.getBookKeeping();
  book.updateMonthlyStatistics();
  book.inGame();
  book.inGameModePlay(2);
  wallClock += 200;
  book.outGameMode();
  book.outGame();
  book.incChooseCarType(2, 0x0101);
  book.incCardIssued();
  book.incBillingCount();
  const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  system.Backup.getCardBackup().checkInAsSaveFailure(1234, 5, false, 6, 7, 8, data, 8);
  system.Backup.getCardBackup().checkInAsSaveFailure(99, 1, true, 0, 0, 0, data, 4);
  system.Backup.getTenBestRecord(1, 0x10000001u, 0)->set("TOP", 0x0203, 13, 1, 7, wallClock, 1, 2, 3, 6);
  uint8_t* record = g_pBackup_eeprom->getRecord();
  record[orvo::cBackup_eeprom::kOFS_SEAT] = 0x85;
  record[orvo::cBackup_eeprom::kOFS_CLOSE_TYPE] = 2;
  record[orvo::cBackup_eeprom::kOFS_FORCE_FEEDBACK] = 0xF0;
  checkOrWrite("played.bin", seed(system));
}

}  // namespace
}  // namespace cabinet_services_test
