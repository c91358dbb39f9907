// The battery-backed memory on the stand-in: the region chain, defaults on a blank or damaged
// memory, the reset by the operator record, the ranking tables' addressing and defaults, the
// tables that do not fit, and write-backs from many threads.
#include "cabinet/ArcadeBackup.h"
#include "cabinet/board/BaseBoard.h"
#include "game/app/RecordData.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Backup_eeprom.h"
#include "platform/tests/DiagnosisCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace cabinet_services_test {
namespace {

// The game's regions are placed from here on: offset 0 is device address 0x8000, as the messages
// checked further down show.
constexpr uint32_t kUserBase = arcade::_sArcadeBackup::kBuSramUserBase;

// The course sits in the low bits, night at bit 20, wet at 24 and reverse at 28; the arguments are
// not masked. courseKey(2, 1, 0) is 0x10000002.
uint32_t courseKey(uint32_t course, uint32_t reverse, uint32_t wet, uint32_t night = 0) {
  return course | night << 20 | wet << 24 | reverse << 28;
}

class BackupTest : public CabinetServicesFixture {
protected:
  // The application's steps: the cabinet system, then the tables' layout at the end.
  cBackup& start() {
    // startSystem() loads the regions; create() then lays out the tables and gives invalid regions
    // their defaults. A test that needs the state in between calls startSystem() itself.
    cSystem& system = startSystem();
    system.Backup.create();
    return system.Backup;
  }
  cBackup& restart() {
    cSystem& system = restartSystem();
    system.Backup.create();
    return system.Backup;
  }
  // One record in each region, written back: a ranking's time (12345), a card issued, a card
  // copy kept (card 77 in slot 0).
  static void storeOneInEachRegion(cBackup& backup) {
    // Written straight into the image in memory, which needs the tables laid out: without create()
    // the pointer is null.
    backup.getTenBestRecord(1, courseKey(1, 0, 0), 0)->ulTotal = 12345;
    backup.getBookKeeping().incCardIssued();
    const uint8_t data[4] = {1, 2, 3, 4};
    ASSERT_EQ(backup.getCardBackup().checkInAsSaveFailure(77, 1, false, 0, 0, 0, data, 4), 0);
    backup.update();
  }
  // Counting only when nothing of a write is done yet makes it count once, however many steps it
  // takes. Writes below the game's area belong to the platform and are left out.
  static void countWrites(void* user, uint32_t address, uint32_t written) {
    if (address >= kUserBase && written == 0) ++*static_cast<int*>(user);
  }
};

TEST_F(BackupTest, RegionsFollowOneAnother) {
  cBackup& backup = startSystem().Backup;
  const cBackup::sRegion& r1 = backup.getRegion(cBackup::kREGION_RANKING);
  const cBackup::sRegion& r2 = backup.getRegion(cBackup::kREGION_BOOKKEEPING);
  const cBackup::sRegion& r3 = backup.getRegion(cBackup::kREGION_CARD);
  EXPECT_EQ(r1.ulAlignedOffset, 0u);
  EXPECT_EQ(r2.ulAlignedOffset, r1.ulAlignedOffset + r1.ulAlignedSize);
  // Twice the size, because the bookkeeping is stored as two copies back to back and the card
  // region follows the second.
  EXPECT_EQ(r3.ulAlignedOffset, r2.ulAlignedOffset + 2 * r2.ulAlignedSize);
  EXPECT_EQ(r2.ulAlignedOffset, 126976u);
  EXPECT_EQ(r3.ulAlignedOffset, 126976u + 4096u);
  // Each length is 4 bytes less than the space one copy takes: 126972 of 126976, 2044 of 2048.
  EXPECT_EQ(r1.ulLength, 126972u);
  EXPECT_EQ(r2.ulLength, 2044u);
  EXPECT_EQ(r3.ulLength, 33020u);
  EXPECT_TRUE(cBackup::_bCreated);
  EXPECT_TRUE(cBackup::_bResident);
  EXPECT_TRUE(backup.getBookKeeping().isAttached());
  EXPECT_TRUE(backup.getCardBackup().isAttached());
  EXPECT_FALSE(backup.isLaidOut());  // until create
  stopSystem();
  // The flags are static and outlive the system, so stopping has to clear them.
  EXPECT_FALSE(cBackup::_bCreated);
  EXPECT_FALSE(cBackup::_bResident);
}

TEST_F(BackupTest, BlankMemoryGetsDefaultsWrittenOnce) {
  cSystem& system = startSystem();
  cBackup& backup = system.Backup;
  EXPECT_FALSE(backup.isRankingValid());
  EXPECT_FALSE(backup.isCardValid());
  int writes = 0;
  // Set after the start so that only the writes of create() count. The hook keeps a pointer to the
  // local counter and is therefore taken out again straight after.
  arcade::board::BaseBoard::instance().buSram().setWriteHook(countWrites, &writes);
  backup.create();
  arcade::board::BaseBoard::instance().buSram().setWriteHook(nullptr, nullptr);
  EXPECT_EQ(writes, 4);  // rankings, both bookkeeping copies, card copies
  EXPECT_TRUE(backup.isRankingValid());
  EXPECT_TRUE(backup.isCardValid());
  EXPECT_EQ(backup.getBookKeeping().getTimeShortest(), 0xFFFFFFFFu);
  sCardResidentsArray residents;
  EXPECT_EQ(backup.getCardBackup().getQueryResidentsAsSaveFailure(&residents), 0);
  const cRanker* best = backup.getTenBestRecord(0, courseKey(0, 0, 0), 0);
  ASSERT_NE(best, nullptr);
  EXPECT_TRUE(best->isValid());

  // The next start finds everything valid and writes nothing.
  cBackup& again = restartSystem().Backup;
  // Asked before create(), so the answer is about what was read from the device, not about
  // defaults filled in.
  EXPECT_TRUE(again.isRankingValid());
  EXPECT_TRUE(again.isCardValid());
  writes = 0;
  arcade::board::BaseBoard::instance().buSram().setWriteHook(countWrites, &writes);
  again.create();
  arcade::board::BaseBoard::instance().buSram().setWriteHook(nullptr, nullptr);
  EXPECT_EQ(writes, 0);
}

TEST_F(BackupTest, DamagedCardRegionAloneEmptiesOnlyTheCopies) {
  cBackup& backup = start();
  storeOneInEachRegion(backup);
  const uint32_t cardRegion = kUserBase + backup.getRegion(cBackup::kREGION_CARD).ulAlignedOffset;
  // The damage goes to the device under a running system whose image in memory is still whole; the
  // restart has to read it from there. Offset 40 lies inside the stored data, and the first
  // argument selects the SRAM instead of the EEPROM.
  writeDevice(false, cardRegion + 40, {0xAA, 0x55});

  cBackup& again = restart();
  EXPECT_EQ(again.getTenBestRecord(1, courseKey(1, 0, 0), 0)->ulTotal, 12345u);
  EXPECT_EQ(again.getBookKeeping().getCardIssued(), 1u);
  EXPECT_FALSE(again.getCardBackup().isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));
  // Written back at once: the start after finds the copies valid.
  EXPECT_TRUE(restartSystem().Backup.isCardValid());
}

// Each region stands alone: damaged bookkeeping (both copies) gets its defaults and is named;
// the rankings and the card copies keep what they hold.
TEST_F(BackupTest, DamagedBookkeepingAloneResetsOnlyItsCounters) {
  cBackup& backup = start();
  storeOneInEachRegion(backup);
  const uint32_t bookRegion = kUserBase + backup.getRegion(cBackup::kREGION_BOOKKEEPING).ulAlignedOffset;
  const uint32_t copy = backup.getRegion(cBackup::kREGION_BOOKKEEPING).ulAlignedSize;
  // Both copies have to be hit: one whole copy is enough to keep the counters, as the cut in the
  // second copy shows in the next test.
  writeDevice(false, bookRegion + 40, {0xAA});
  writeDevice(false, bookRegion + copy + 40, {0xAA});
  vantortest::DiagnosisCapture said;
  cBackup& again = restart();
  EXPECT_EQ(again.getTenBestRecord(1, courseKey(1, 0, 0), 0)->ulTotal, 12345u);
  EXPECT_TRUE(again.getCardBackup().isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));
  EXPECT_EQ(again.getBookKeeping().getCardIssued(), 0u);
  char line[256];
  std::snprintf(line, sizeof line,
                "the game's bookkeeping (plays, cards, play times) at 0x%04X to 0x%04X damaged (no copy passes its "
                "check); its counters start from 0\n",
                bookRegion, bookRegion + 2 * copy - 1);
  EXPECT_EQ(said.matching(line).size(), 1u);
  // No second message: the rankings and the card copies must load without a word.
  EXPECT_EQ(said.all().size(), 1u);
}

// The SRAM's file cut short: the regions it still holds whole are kept, the ones past its end
// get their defaults, each named with the bytes the file held.
TEST_F(BackupTest, ACutShortMemoryKeepsTheRegionsItStillHolds) {
  // One length of the file and the regions that survive it. held counts from device address 0, so
  // it includes the 0x8000 bytes below the game's area.
  struct Case {
    const char* what;
    uint32_t held;  // bytes of the file, from the device's start
    bool rankings, bookkeeping, cards;  // kept
  };
  const uint32_t bookkeepingAt = kUserBase + 126976;
  const uint32_t cardsAt = bookkeepingAt + 2 * 2048;
  const Case cases[] = {
      {"inside the card copies", cardsAt + 8, true, true, false},
      // The bookkeeping's first copy is whole.
      {"inside the bookkeeping's second copy", bookkeepingAt + 2048 + 100, true, true, false},
      {"inside the bookkeeping's first copy", bookkeepingAt + 100, true, false, false},
      {"to the first 128 bytes", 128, false, false, false},
  };
  const std::string sram = settings_.stateDir + "/bbsram.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeOneInEachRegion(start());
    stopSystem();
    // The platform is ended as well, so that the file is cut while nothing uses it and the next
    // start loads it anew.
    arcade::_sArcadeManager::terminate();
    ASSERT_EQ(::truncate(sram.c_str(), c.held), 0);
    vantortest::DiagnosisCapture said;
    cSystem& system = startSystem();
    system.Backup.create();
    cBackup& again = system.Backup;
    // A lost ranking shows its default total of 90000 and so cannot pass for the stored 12345.
    EXPECT_EQ(again.getTenBestRecord(1, courseKey(1, 0, 0), 0)->ulTotal == 12345u, c.rankings);
    EXPECT_EQ(again.getBookKeeping().getCardIssued() == 1u, c.bookkeeping);
    EXPECT_EQ(again.getCardBackup().isResidentAsSaveFailure(0, nullptr, nullptr, nullptr), c.cards);
    const std::string lost = " lost (the file held only " + std::to_string(c.held) + " bytes); ";
    // The end addresses are inclusive and the bookkeeping's range covers both copies: 0x27000 to
    // 0x27FFF is 2 * 2048 bytes. The card region takes 33020 + 4 bytes and so ends at 0x300FF.
    EXPECT_EQ(said.matching("the course rankings at 0x8000 to 0x26FFF" + lost).size(), c.rankings ? 0u : 1u);
    EXPECT_EQ(said.matching("the game's bookkeeping (plays, cards, play times) at 0x27000 to 0x27FFF" + lost).size(),
              c.bookkeeping ? 0u : 1u);
    EXPECT_EQ(said.matching("the card data kept after failed card writes at 0x28000 to 0x300FF" + lost).size(),
              c.cards ? 0u : 1u);
    // A region past the file's end is reported as lost, not as damaged. front() is evaluated only
    // when the check fails, and then the list has an entry.
    EXPECT_TRUE(said.matching(" damaged (").empty()) << said.matching(" damaged (").front();
    stopSystem();
    arcade::_sArcadeManager::terminate();
    ASSERT_EQ(::unlink(sram.c_str()), 0);  // the next case starts from a new memory
  }
}

TEST_F(BackupTest, OperatorRecordResetResetsRankingsPenaltiesAndCopies) {
  cBackup& backup = start();
  backup.getTenBestRecord(0, courseKey(2, 0, 0), 3)->ulTotal = 1;
  // One counter on each side of the rule: the penalty counter goes with the operator record, the
  // card counter must stay.
  backup.getBookKeeping().incCheatCounter2();
  backup.getBookKeeping().incCardPlayed();
  const uint8_t data[4] = {1, 2, 3, 4};
  ASSERT_EQ(backup.getCardBackup().checkInAsSaveFailure(77, 1, false, 0, 0, 0, data, 4), 0);
  backup.update();
  // Both copies of the operator record damaged.
  writeDevice(true, arcade::_sArcadeBackup::kEepromUserBase + 10, {0x00, 0xFF});
  // No copy may pass its check, since a single good one would keep the settings and with them the
  // rankings.
  writeDevice(true, arcade::_sArcadeBackup::kEepromUserBase + 128 + 10, {0x00, 0xFF});
  writeDevice(true, arcade::_sArcadeBackup::kEepromUserBase + 64 + 10, {0x00, 0xFF});

  vantortest::DiagnosisCapture said;
  cSystem& system = restartSystem();
  EXPECT_TRUE(system.Config.bEepromReset);
  // Named, with what goes with it.
  const std::vector<std::string> named = said.matching(": the operator's settings of the test menu at 0x1000 to ");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NE(named[0].find(" damaged (no copy passes its check); their defaults are used and written back, and the "
                          "course rankings, the penalty counters and the kept card data are reset with them\n"),
            std::string::npos)
      << named[0];
  system.Backup.create();
  cBackup& again = system.Backup;
  EXPECT_EQ(again.getTenBestRecord(0, courseKey(2, 0, 0), 3)->ulTotal, 90000u);
  EXPECT_EQ(again.getBookKeeping().getCheatCounter2(), 0u);
  EXPECT_EQ(again.getBookKeeping().getCardPlayed(), 1u);  // the other counters stay
  EXPECT_FALSE(again.getCardBackup().isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));
}

TEST_F(BackupTest, RecordAddressing) {
  // One entry per maker: 7 + 6 + 4 + 6 + 2 + 4 + 1 + 1 = 31 cars. Eight courses with four variants
  // each (reverse and wet) give the 32 slots.
  cars_.models = {7, 6, 4, 6, 2, 4, 1, 1};
  cBackup& backup = start();
  const int32_t s = backup.getSlotCount();
  const int32_t n = backup.getCarCount();
  ASSERT_EQ(s, 32);
  ASSERT_EQ(n, 31);
  auto* image = reinterpret_cast<cRanker*>(backup.getRegion(cBackup::kREGION_RANKING).pImage);
  // The record tables in order: car-best of mode 1, car-best of mode 0, ten-best of mode 1,
  // ten-best of mode 0. A row stands for one car or one rank and has s entries, so a record is at
  // row * s + slot.
  cRanker* carBest1 = image;
  cRanker* carBest0 = image + n * s;
  cRanker* tenBest1 = image + 2 * n * s;
  cRanker* tenBest0 = tenBest1 + 10 * s;

  const uint32_t key = courseKey(2, 1, 0);
  // The slot is course * 4 + reverse * 2 + wet, here 2 * 4 + 1 * 2 + 0 = 10.
  EXPECT_EQ(backup.getSlot(key), 10);
  EXPECT_EQ(backup.getTenBestRecord(1, key, 9), tenBest1 + 9 * s + 10);
  // Night and bits 8 to 15 have no part in the slot, so setting them finds the same record.
  EXPECT_EQ(backup.getTenBestRecord(1, key | 0x00F00000u | 0x0000FF00u, 9), tenBest1 + 9 * s + 10);
  EXPECT_EQ(backup.getTenBestRecord(0, key, 0), tenBest0 + 10);
  // 513 is 0x0201, maker 2 and model 1. The makers before it have 7 + 6 cars, so the row is 7 + 6
  // + 1 = 14.
  EXPECT_EQ(backup.getCarBestRecord(1, key, 513), carBest1 + 14 * s + 10);
  EXPECT_EQ(backup.getCarBestRecord(0, courseKey(0, 0, 1), 0), carBest0 + 1);
  EXPECT_EQ(backup.getCarBestRecordByIndex(0, key, 30), carBest0 + 30 * s + 10);

  struct NullCase {
    const char* name;
    cRanker* got;
  };
  // Each entry breaks one limit and must give null, not some other record. Maker 1 has models 0 to
  // 5; left unchecked, 0x107 would give row 7 + 7 = 14, which belongs to maker 2.
  const NullCase nulls[] = {
      {"rank 10", backup.getTenBestRecord(1, key, 10)},
      {"rank -1", backup.getTenBestRecord(1, key, -1)},
      {"mode 2", backup.getTenBestRecord(2, key, 0)},
      {"course 8", backup.getTenBestRecord(1, courseKey(8, 0, 0), 0)},
      {"weather 2", backup.getTenBestRecord(1, 0x02000000u, 0)},
      {"no course key", backup.getTenBestRecord(1, 0xFFFF00FFu, 0)},
      {"car model 7 of maker 1", backup.getCarBestRecord(1, key, 0x107)},
      {"maker 8", backup.getCarBestRecord(1, key, 0x800)},
      {"car index 31", backup.getCarBestRecordByIndex(1, key, 31)},
      {"car index -1", backup.getCarBestRecordByIndex(1, key, -1)},
  };
  for (const NullCase& c : nulls) EXPECT_EQ(c.got, nullptr) << c.name;

  // Update times: four tables, each one entry per slot.
  backup.setTenBestUpdateTime(1, key, 111);
  backup.setCarBestUpdateTime(1, key, 222);
  backup.setTenBestUpdateTime(0, key, 333);
  backup.setCarBestUpdateTime(0, key, 444);
  EXPECT_EQ(backup.getTenBestUpdateTime(1, key), 111u);
  EXPECT_EQ(backup.getCarBestUpdateTime(1, key), 222u);
  EXPECT_EQ(backup.getTenBestUpdateTime(0, key), 333u);
  EXPECT_EQ(backup.getCarBestUpdateTime(0, key), 444u);
  EXPECT_EQ(backup.getTenBestUpdateTime(1, courseKey(2, 1, 1)), cBackup::kDefaultDate);
  EXPECT_EQ(backup.getTenBestUpdateTime(1, 0xFFFF00FFu), 0u);
  // The time tables start right behind the last record table and are ordered differently: mode 0
  // comes first, and within a mode car-best precedes ten-best. Entries take 4 bytes, lowest byte
  // first, so 444 shows as 188 at byte 40.
  const uint8_t* times = reinterpret_cast<const uint8_t*>(tenBest0 + 10 * s);
  EXPECT_EQ(times[10 * 4], 444 & 0xFF);               // car-best, mode 0
  EXPECT_EQ(times[(s + 10) * 4], 333 & 0xFF);         // ten-best, mode 0
  EXPECT_EQ(times[(2 * s + 10) * 4], 222 & 0xFF);     // car-best, mode 1
  EXPECT_EQ(times[(3 * s + 10) * 4], 111 & 0xFF);     // ten-best, mode 1
  EXPECT_TRUE(backup.readbackupfile());
}

TEST_F(BackupTest, DefaultRecords) {
  // Set before start(), because create() makes the default records from the course table. The
  // totals are multiples of the 90000 of one split: 12 * 90000 = 1080000 for course 1, 3 * 90000 =
  // 270000 for course 2, and 0 for course 3.
  courses_.courses[1] = {3, 5, 3};
  courses_.courses[2] = {1, 4, 9};
  courses_.courses[3] = {1, 0, 0};
  cBackup& backup = start();
  struct TotalCase {
    uint32_t course;
    uint32_t total;
  };
  for (const TotalCase& c : {TotalCase{0, 90000}, TotalCase{1, 1080000}, TotalCase{2, 270000}, TotalCase{3, 0}}) {
    for (uint32_t variant = 0; variant < 4; ++variant) {
      // Bit 1 of variant is reverse and bit 0 wet, so the four rounds reach all four slots of a
      // course.
      const uint32_t key = courseKey(c.course, variant >> 1, variant & 1);
      EXPECT_EQ(backup.getTenBestRecord(0, key, 5)->ulTotal, c.total) << c.course;
      EXPECT_EQ(backup.getCarBestRecordByIndex(1, key, 20)->ulTotal, c.total) << c.course;
    }
  }
  const cRanker* r = backup.getTenBestRecord(1, courseKey(1, 1, 1), 7);
  EXPECT_STREQ(r->strName, "\x82\x75\x82\x6d\x82\x73\x82\x71");
  EXPECT_EQ(r->usCarId, 0);  // ten-best row 7
  EXPECT_EQ(r->ucArea, 53);
  EXPECT_EQ(r->ucFlags, 2);
  EXPECT_EQ(r->ulValue, 0u);
  EXPECT_EQ(r->ulDate, 1199156400u);
  EXPECT_EQ(r->ulSplit[0], 90000u);
  EXPECT_EQ(r->ulSplit[2], 90000u);
  EXPECT_EQ(backup.getTenBestRecord(1, courseKey(1, 1, 1), 9)->usCarId, 2);
  // First and last car of each maker as maker * 256 + model; the last two makers have one car
  // each. Index 12 is 7 + 5, model 5 of maker 1, hence 256 + 5 = 261. Both arrays need the same
  // length, since the loop counts by carIndex.
  const uint16_t carRows[] = {0, 6, 256, 261, 512, 515, 768, 773, 1024, 1025, 1280, 1283, 1536, 1792};
  const int32_t carIndex[] = {0, 6, 7, 12, 13, 16, 17, 22, 23, 24, 25, 28, 29, 30};
  for (size_t i = 0; i < sizeof carIndex / sizeof carIndex[0]; ++i)
    EXPECT_EQ(backup.getCarBestRecordByIndex(0, 0, carIndex[i])->usCarId, carRows[i]);
}

TEST_F(BackupTest, RankerSetKeepsNineteenCharacters) {
  cRanker r{};
  // 25 characters are cut to 19, followed by the terminating zero.
  r.set("ABCDEFGHIJKLMNOPQRSTUVWXY", 513, 7, 1, 99, 1000, 1, 2, 3, 4);
  EXPECT_STREQ(r.strName, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(r.usCarId, 513);
  EXPECT_EQ(r.ulTotal, 4u);
  EXPECT_TRUE(r.isValid());

  // The offset is added to the clock when a record is set from a player, hence kSundayNoon + 10
  // below.
  startSystem().slSystemTimeOffset = 10;
  cabinet_fakes::FakePlayer player;
  player.name = "0123456789012345678901234";
  player.area = 12;
  player.car = 0x0203;
  cRecordData record;
  record.ulTotalTime = 100000;
  record.ulSectionTime[0] = 30000;
  record.ulSectionTime[1] = 31000;
  record.ulSectionTime[2] = 32000;
  for (uint8_t flags = 0; flags < 4; ++flags) {
    record.ucFlags = flags;
    r.set(&player, 5, &record);
    // set() swaps the two low bits: 1 becomes 2, 2 becomes 1, while 0 and 3 stay as they are.
    EXPECT_EQ(r.ucFlags, ((flags >> 1) & 1) | ((flags & 1) << 1));
  }
  EXPECT_STREQ(r.strName, "0123456789012345678");
  EXPECT_EQ(r.ucArea, 12);
  EXPECT_EQ(r.usCarId, 0x0203);
  EXPECT_EQ(r.ulValue, 5u);
  EXPECT_EQ(r.ulDate, kSundayNoon + 10);
  EXPECT_EQ(r.ulSplit[1], 31000u);
  EXPECT_EQ(r.ulTotal, 100000u);
  r.set("", 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(r.isValid());
}

TEST_F(BackupTest, TablesThatDoNotFitAreNotLaidOut) {
  struct FitCase {
    std::vector<int32_t> models;
    int32_t courses;
    bool laidOut;
  };
  // With 31 cars and 8 courses, (2 * 31 + 2 * 10) * 32 = 2624 records of 48 bytes plus 4 * 32
  // times of 4 bytes make 126464, within the region's 126972. The 32-car case needs far less with
  // its single course, so there it is the number of cars that decides.
  const FitCase cases[] = {
      {{7, 6, 4, 6, 2, 4, 1, 1}, 8, true},       // 31 cars, 8 courses: 126464 bytes
      {{7, 6, 4, 6, 2, 4, 1, 1}, 9, false},      // 142272 bytes
      {{7, 6, 4, 6, 2, 4, 1, 1, 1}, 1, false},   // 32 cars: more than the default rows
      {{1}, 0, false},                          // no courses
  };
  for (const FitCase& c : cases) {
    cars_.models = c.models;
    courses_.courses.assign(static_cast<size_t>(c.courses), cabinet_fakes::FakeCourse());
    // The tables take effect in create(), so each case needs a restart; on the first pass no
    // system is running yet.
    cBackup& backup = restart();
    EXPECT_EQ(backup.isLaidOut(), c.laidOut) << c.courses;
    EXPECT_EQ(backup.getTenBestRecord(0, 0, 0) != nullptr, c.laidOut);
    EXPECT_EQ(backup.getCarBestRecordByIndex(0, 0, 0) != nullptr, c.laidOut);
    // Without a layout the setter must do nothing and the getter answer 0, even for the otherwise
    // plain key 0.
    backup.setTenBestUpdateTime(0, 0, 5);
    EXPECT_EQ(backup.getTenBestUpdateTime(0, 0), c.laidOut ? 5u : 0u);
  }
}

TEST_F(BackupTest, WithoutTheTablesNothingIsLaidOut) {
  iCourseTable::install(nullptr);
  iCarTable::install(nullptr);
  cBackup& backup = start();
  EXPECT_FALSE(backup.isLaidOut());
  EXPECT_EQ(backup.getCarBestRecord(0, 0, 0), nullptr);
}

}  // namespace

// Write-backs from the job workers and the main thread at once never interleave: every region
// reads back whole at the next start.
TEST_F(CabinetServicesFixture, BackupConcurrencyTest) {
  cSystem& system = startSystem();
  cBackup& backup = system.Backup;
  backup.create();
  // Filled in before the threads start and left alone while they run: the test covers simultaneous
  // write-backs, not simultaneous changes. A different value per rank shows a misplaced row.
  for (int32_t rank = 0; rank < 10; ++rank) backup.getTenBestRecord(1, 0, rank)->ulValue = 1000u + rank;
  backup.getBookKeeping().incCardIssued();
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&backup] {
      for (int i = 0; i < 6; ++i) EXPECT_TRUE(backup.update());
    });
  }
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(backup.update());
  // The workers hold a reference to backup, so they have to end before the restart.
  for (std::thread& t : workers) t.join();

  cBackup& again = restartSystem().Backup;
  // Checked before create(), which would replace a torn region with defaults and so hide it.
  EXPECT_TRUE(again.isRankingValid());
  EXPECT_TRUE(again.isCardValid());
  again.create();
  for (int32_t rank = 0; rank < 10; ++rank) EXPECT_EQ(again.getTenBestRecord(1, 0, rank)->ulValue, 1000u + rank);
  EXPECT_EQ(again.getBookKeeping().getCardIssued(), 1u);
}

}  // namespace cabinet_services_test
