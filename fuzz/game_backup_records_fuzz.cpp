// Fuzzes the readers of the cabinet's stored records. The input is cut into the operator's
// EEPROM record (100 bytes), the bookkeeping image (2044), the used part of the card-copy image
// (20176) and the ranking image (the rest, up to 126972); what the input lacks stays zero.
// Every getter of the operator record and the configuration's use of it, every bookkeeping
// reader and monthly figure, every card-copy query and check-out, and every ranking record and
// update time of a layout of two courses and 31 cars are read; counting calls run on top.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/Backup.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Two unlike courses: course 1 has type 3 and two laps, course 0 has type 1 and no laps. An index
// out of range is answered like course 0.
class Courses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 2; }
  const char* getCourseName(int32_t) const override { return "course"; }
  int32_t getCourseType(int32_t c) const override { return c == 1 ? 3 : 1; }
  int32_t getCheckpointCount(int32_t) const override { return 4; }
  int32_t getLapCount(int32_t c) const override { return c == 1 ? 2 : 0; }
};

// The model counts add up to the car count, 7 + 6 + 4 + 6 + 2 + 4 + 1 + 1 = 31; change them
// together. A maker outside 0 to 7 has no models.
class Cars : public iCarTable {
public:
  int32_t getMakerCount() const override { return 8; }
  int32_t getModelCount(int32_t maker) const override {
    static const int32_t models[8] = {7, 6, 4, 6, 2, 4, 1, 1};
    return maker >= 0 && maker < 8 ? models[maker] : 0;
  }
  int32_t getCarCount() const override { return 31; }
};

// A constant time, so that what depends on the clock does not vary from run to run.
uint32_t fixedClock() { return 1773576000; }

// Copies up to want bytes and moves data and size past them, so successive calls cut the input
// into consecutive pieces. With 150 bytes left, a want of 100 takes 100, the next call gets 50 and
// later ones 0. Whatever the input can't fill in out stays as it was.
size_t take(const uint8_t*& data, size_t& size, uint8_t* out, size_t want) {
  const size_t n = size < want ? size : want;
  if (n > 0) std::memcpy(out, data, n);
  data += n;
  size -= n;
  return n;
}

// Results are added here because writes to a volatile must be kept, so the compiler can't drop the
// reads that feed it.
volatile uint32_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Courses courses;
  static Cars cars;
  iCourseTable::install(&courses);
  iCarTable::install(&cars);
  cWallClock::setSource(fixedClock);

  // The operator record and what reads it.
  cSystem system;
  // The instance pointer refers to a local object, so it has to be cleared again before this
  // function returns.
  cSystem::_pInstance = &system;
  g_pBackup_eeprom = new orvo::cBackup_eeprom;
  take(data, size, g_pBackup_eeprom->getRecord(), orvo::cBackup_eeprom::kRecordSize);
  const orvo::cBackup_eeprom& r = *g_pBackup_eeprom;
  // The record holds raw input bytes, so these ranges hold only if the getters themselves bound
  // what they return.
  check(r.getSeatNumber() >= 0 && r.getSeatNumber() < 9);
  check(r.getDifficulty() >= 0 && r.getDifficulty() <= 4);
  check(r.getDefaultView() >= 0 && r.getDefaultView() <= 1);
  check(r.getInShopVS() >= 0 && r.getInShopVS() <= 3);
  check(r.getOstravVS() >= 0 && r.getOstravVS() <= 1);
  check(r.getForceFeedBackValue() >= 0 && r.getForceFeedBackValue() <= 10);
  check(r.getAdjSteerValue() >= -40 && r.getAdjSteerValue() <= 40);
  check(r.getCloseSettingType() >= 0 && r.getCloseSettingType() <= 2);
  check(r.getServerMode() >= 0 && r.getServerMode() <= 7);
  g_sink = g_sink + r.isUseAdvertiseSound() + r.getUseCardRW() + r.getUseContinue() + r.getAdjAccMinValue() +
           r.getAdjAccMaxValue() + r.getAdjBrkMinValue() + r.getAdjBrkMaxValue() + r.getP2PMatchEnable() +
           r.getUDPPortBinding() + r.getKickBackFullModeEnable() + r.getRaceTimeInfiniteEnable() +
           r.getForceRaceControlEnable() + r.getTimeAttackModeEnable() + r.getStoreServerIpAddr() +
           r.getStoreServerNetMask() + r.getCloseHour() + r.getCloseMinute();
  // Days -1 and 7 lie just outside a week of 0 to 6, so both ends of the range are tried.
  for (int32_t day = -1; day <= 7; ++day) g_sink = g_sink + r.getCloseHourOfWeek(day) + r.getCloseMinuteOfWeek(day);
  system.Config.checkTestModeSetting();
  check(system.Config.nSeatNumber >= 0 && system.Config.nSeatNumber < 9);
  check(system.Config.nPairGroup >= 65 && system.Config.nPairGroup <= 90);
  const int32_t minutes = system.getMinutesTillCloseTime();
  check(minutes >= 0 && minutes <= 31);
  system.Config.checkServerBoxFlag();

  // The three images: the backup object's own, as the platform would have read them.
  system.Backup.initialize();
  // The images are fetched after initialize and filled in place. By the sizes given at the top,
  // input bytes 0 to 99 are the operator record, 100 to 2143 the bookkeeping, 2144 to 22319 the
  // card copies, and the ranking starts at 22320.
  uint8_t* book = system.Backup.getRegion(cBackup::kREGION_BOOKKEEPING).pImage;
  uint8_t* card = system.Backup.getRegion(cBackup::kREGION_CARD).pImage;
  uint8_t* ranking = system.Backup.getRegion(cBackup::kREGION_RANKING).pImage;
  take(data, size, book, system.Backup.getRegion(cBackup::kREGION_BOOKKEEPING).ulLength);
  take(data, size, card, cCardBackup::kUsedSize);
  take(data, size, ranking, system.Backup.getRegion(cBackup::kREGION_RANKING).ulLength);

  cBookKeeping& keeping = system.Backup.getBookKeeping();
  keeping.initialize(book, system.Backup.getRegion(cBackup::kREGION_BOOKKEEPING).ulLength);
  // The same i serves every getter as its index, from -1 upwards, so each must cope with a
  // negative value and with one past its table.
  for (int32_t i = -1; i <= 40; ++i) {
    uint32_t sum = 0, a = 0, b = 0, c = 0;
    uint32_t four[4] = {};
    // The sum is compared only when the getter reports success; the addition wraps modulo 2^32.
    if (keeping.getChooseCarType(i, &sum, &a, &b, &c)) check(sum == a + b + c);
    keeping.getChooseCourseTA(i, i & 1, four);
    keeping.getChooseCourseNT(i, i & 1, four);
    // This flag changes every second step, unlike i & 1 above: i = 2 and 3 give 1, i = 4 and 5
    // give 0.
    keeping.getChooseCourseTAVSNT(i, (i >> 1) & 1, four);
    const int32_t net = keeping.getNetError(i);
    check(net >= -1 && net <= 0xFFFF);
    g_sink = g_sink + keeping.getChooseCourseST(i) + keeping.getPlayStartInterval(i) + keeping.getTimeHistoTotal(i) +
             keeping.getGameModePlayed(i) + keeping.getGameModeContinued(i) + keeping.getGameModePlayedMonthly(i) +
             keeping.getGameModeContinuedMonthly(i) + keeping.getBillingHistroy(i) + keeping.getBillingStoredMonth(i) +
             keeping.getRivalSceneSkip(i) + keeping.getStartMenuSelect(i) + keeping.getModeTimeHisto(i, i) +
             static_cast<uint32_t>(keeping.getCardError(i));
  }
  g_sink = g_sink + keeping.getPlayTotalCountMonthly() + keeping.getCarAdditionMonthly() +
           keeping.getCardPlayedMonthly() + keeping.getCardIssuedMonthly() + keeping.getReportMonthlyMonth() +
           keeping.getTimeTotal() + keeping.getPlayTimeTotal() + keeping.doesNeedRollerCleaning() +
           keeping.doesNeedStockerCleaning() + keeping.getCheatCounter3();
  // The calls that change the counters come after all the reads above, which therefore see the
  // image as the input filled it.
  keeping.incChooseCarType(2, 0x0101);
  keeping.incCheatCounter0();
  keeping.decCheatCounter1();
  keeping.incBillingCount();
  keeping.updateMonthlyStatistics();
  keeping.inGame();
  // The remainder minus one gives modes -1 to 5; a sink of 20 gives 20 % 7 - 1 = 5.
  keeping.inGameModePlay(static_cast<int32_t>(g_sink % 7) - 1);
  keeping.inGameModeContinue();
  keeping.outGameMode();
  keeping.outGame();

  cCardBackup& copies = system.Backup.getCardBackup();
  copies.initialize(card, system.Backup.getRegion(cBackup::kREGION_CARD).ulLength);
  sCardResidentsArray list;
  const int32_t residents = copies.getQueryResidentsAsSaveFailure(&list);
  check(residents >= 0 && residents <= 10);
  // One byte more than a card copy, filled with 0xA5. If a check-out writes past kDataSize, this
  // last byte changes and the check in the loop fails.
  std::vector<uint8_t> out(cCardBackup::kDataSize + 1, 0xA5);
  for (int32_t slot = -1; slot <= 10; ++slot) {
    uint32_t id = 0, value = 0, length = 0;
    // A slot reported as resident must also check out under the id just returned. Slots -1 and 10
    // lie outside the ten slots.
    if (copies.isResidentAsSaveFailure(slot, &id, &value, &length)) {
      uint32_t v1 = 0, v2 = 0, v3 = 0;
      check(copies.checkOutAsSaveFailure(slot, id, out.data(), &v1, &v2, &v3));
      check(out[cCardBackup::kDataSize] == 0xA5);
    }
  }
  const int32_t slot = copies.searchOldestIndex(true, 7);
  check(slot >= -1 && slot < 10);
  // The buffer still holds what the loop left: the last copy checked out, or the 0xA5 filling if
  // no slot was resident.
  copies.checkInAsSaveFailure(7, 1, false, 0, 0, 0, out.data(), 5000);

  // The tables are laid out only now, with the ranking bytes in place and the course and car
  // tables installed.
  system.Backup.layOutTables();
  check(system.Backup.isLaidOut());
  for (uint32_t course = 0; course < 3; ++course) {
    for (uint32_t variant = 0; variant < 6; ++variant) {
      // Course 2 is one past the table. The variant is spread over two fields: for course 1 and
      // variant 5, 5 & 3 = 1 goes to bit 24 and 5 >> 1 = 2 to bit 28, giving 0x21100001.
      const uint32_t key = course | (variant & 3u) << 24 | (variant >> 1) << 28 | 0x00100000u;
      for (int32_t mode = -1; mode <= 2; ++mode) {
        for (int32_t rank = -1; rank <= 10; ++rank) {
          // A lookup may give null, so a record is read only when there is one; ranks, cars and
          // modes all start at -1 to try the refusals.
          if (const cRanker* rec = system.Backup.getTenBestRecord(mode, key, rank)) g_sink = g_sink + rec->ulTotal + rec->isValid();
        }
        for (int32_t car = -1; car <= 31; ++car) {
          if (const cRanker* rec = system.Backup.getCarBestRecordByIndex(mode, key, car)) g_sink = g_sink + rec->usCarId;
        }
        for (uint32_t carKey : {0u, 0x0106u, 0x0107u, 0x0700u, 0x0800u, 0xFFFFu}) {
          if (const cRanker* rec = system.Backup.getCarBestRecord(mode, key, carKey)) g_sink = g_sink + rec->ucArea;
        }
        g_sink = g_sink + system.Backup.getTenBestUpdateTime(mode, key) + system.Backup.getCarBestUpdateTime(mode, key);
      }
    }
  }

  // The backup is destroyed while the instance and both tables are still set; only then are the
  // globals cleared, leaving none of them set for the next input.
  system.Backup.destroy();
  cSystem::_pInstance = nullptr;
  iCourseTable::install(nullptr);
  iCarTable::install(nullptr);
  cWallClock::setSource(nullptr);
  return 0;
}
