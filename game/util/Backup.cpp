// The battery-backed memory: regions, ranking tables, defaults and write-back.
#include "game/util/Backup.h"

#include "cabinet/ArcadeBackup.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

#include <cstring>

bool cBackup::_bResident = false;
// Shared by all objects: while one holds the regions, initialize on another returns at once and
// leaves it without images.
bool cBackup::_bCreated = false;

namespace {

// layOut counts bytes with this size while table() steps in whole cRanker objects, so the two
// sizes must agree.
constexpr uint32_t kRecord = cRanker::kRecordSize;
constexpr uint32_t kTime = 4;
constexpr uint32_t kAlign = arcade::_sArcadeBackup::kBuSramAlign;

// The default rows: four full-width capitals in Shift-JIS, the same in both languages.
const char kDefaultNameJP[] = "\x82\x75\x82\x6d\x82\x73\x82\x71";
const char kDefaultNameEN[] = "\x82\x75\x82\x6d\x82\x73\x82\x71";
constexpr uint8_t kDefaultArea = 53;
constexpr uint8_t kDefaultFlags = 2;

constexpr uint16_t kTenBestCars[10] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2};
// Indexed by car row, so the car count may not exceed kMaxCars; layOut refuses to place the tables
// otherwise.
constexpr uint16_t kCarBestCars[cBackup::kMaxCars] = {0,    1,    2,    3,    4,    5,    6,    256,
                                                      257,  258,  259,  260,  261,  512,  513,  514,
                                                      515,  768,  769,  770,  771,  772,  773,  1024,
                                                      1025, 1280, 1281, 1282, 1283, 1536, 1792};

// Next multiple of kAlign; a value already on a multiple stays as it is.
uint32_t roundUp(uint32_t v) { return (v + kAlign - 1) / kAlign * kAlign; }

// What each region holds, and what becomes of it when it fails its check, for the warning.
const char* const kRegionWhat[cBackup::kREGION_COUNT][2] = {
    {"the course rankings", "they start from the default records"},
    {"the game's bookkeeping (plays, cards, play times)", "its counters start from 0"},
    {"the card data kept after failed card writes", "it is emptied"},
};

}  // namespace

cBackup::~cBackup() { destroy(); }

void cBackup::initialize() {
  if (_bCreated) return;
  _bCreated = true;
  m_bRankingValid = true;
  m_bBookKeepingValid = true;
  m_bCardValid = true;
  const arcade::HeaderOptions options = arcade::_sArcadeBackup::getHeaderOptions();
  m_bUseCrc = options.useCrc;
  m_bVerifyWrite = options.verifyWrite;
  const uint32_t header = arcade::_sArcadeBackup::getUserDataOffset();

  uint32_t offset = 0;
  for (int r = 0; r < kREGION_COUNT; ++r) {
    sRegion& region = m_aRegion[r];
    // The platform's header takes the front of each region, so the image is shorter than the
    // region by that much.
    region.ulLength = kRegionSize[r] - header;
    // The trailing parentheses zero the image, so it has defined content before the platform reads
    // into it.
    region.pImage = new uint8_t[region.ulLength]();
    region.ulHandle = arcade::_sArcadeBackup::kNoHandle;
    // The platform gets the image here, and update later names only the handle, so the buffer must
    // stay in place until destroy.
    const int32_t rc = arcade::_sArcadeBackup::initUserBuSRAM(&region.ulHandle, offset, region.ulLength,
                                                              region.pImage, kRegionTwoCopies[r]);
    const int32_t alignedOffset = arcade::_sArcadeBackup::getRegionAlignedOffsetBuSRAM(region.ulHandle);
    const int32_t alignedSize = arcade::_sArcadeBackup::getRegionAlignedSizeBuSRAM(region.ulHandle);
    // Without the platform the places are the ones it would have given.
    region.ulAlignedOffset = alignedOffset >= 0 ? static_cast<uint32_t>(alignedOffset) : roundUp(offset);
    // The size falls back on the full region with its header, not on the shorter image length.
    region.ulAlignedSize = alignedSize >= 0 ? static_cast<uint32_t>(alignedSize) : roundUp(kRegionSize[r]);
    if (rc < 0) {
      // Each region stands alone: one that fails its check takes nothing of the others with it.
      (r == kREGION_RANKING ? m_bRankingValid : r == kREGION_BOOKKEEPING ? m_bBookKeepingValid : m_bCardValid) = false;
      // What a failed check left in the image is not ours to keep.
      std::memset(region.pImage, 0, region.ulLength);
      // The reported range ends just past the last byte and covers both copies where the region
      // has two.
      const uint32_t first = arcade::_sArcadeBackup::kBuSramUserBase + region.ulAlignedOffset;
      const uint32_t copies = kRegionTwoCopies[r] ? 2u : 1u;
      arcade::_sArcadeBackup::reportLostData(false, first, first + region.ulAlignedSize * copies, kRegionWhat[r][0],
                                             kRegionWhat[r][1]);
    }
    // The next region starts behind all copies of this one. If the sizes are already aligned, the
    // starts are 0, 126976 and 126976 + 2 x 2048 = 131072.
    offset = region.ulAlignedOffset + region.ulAlignedSize * (kRegionTwoCopies[r] ? 2u : 1u);
  }

  // Both helpers work directly in the region images rather than in buffers of their own, which is
  // why destroy detaches them before freeing.
  m_BookKeeping.initialize(m_aRegion[kREGION_BOOKKEEPING].pImage, m_aRegion[kREGION_BOOKKEEPING].ulLength);
  m_CardBackup.initialize(m_aRegion[kREGION_CARD].pImage, m_aRegion[kREGION_CARD].ulLength);
}

void cBackup::layOut() {
  // Cleared first, so an early return below leaves isLaidOut false even if an earlier layout had
  // succeeded.
  for (int m = 0; m < 2; ++m) {
    m_pCarBest[m] = nullptr;
    m_pTenBest[m] = nullptr;
    m_pCarBestTime[m] = nullptr;
    m_pTenBestTime[m] = nullptr;
  }
  const iCourseTable* courses = iCourseTable::get();
  const iCarTable* cars = iCarTable::get();
  // Four slots per course: two directions times two weathers. A missing course table gives 0 slots
  // and so no layout.
  m_nSlots = courses != nullptr ? 4 * courses->getCourseCount() : 0;
  m_nCars = cars != nullptr ? cars->getCarCount() : 0;
  if (m_nSlots < 0) m_nSlots = 0;
  if (m_nCars < 0) m_nCars = 0;

  // Tables that would not fit the image, or more cars than the default rows, are not laid
  // out: every getter then answers null instead of reaching past the region.
  const uint64_t n = static_cast<uint64_t>(m_nCars);
  const uint64_t s = static_cast<uint64_t>(m_nSlots);
  // Two modes of one record per car and ten per rank, plus four tables of times. With 31 cars and
  // 40 slots that is 2480 + 800 records and 640 bytes of times. The sum is in 64 bits so that
  // large counts cannot wrap past the check.
  const uint64_t need = n * s * 2 * kRecord + s * (20 * kRecord + 4 * kTime);
  uint8_t* image = m_aRegion[kREGION_RANKING].pImage;
  // No cars at all is accepted: the car tables then take no room and the ten-best tables are still
  // placed.
  if (image == nullptr || m_nCars > kMaxCars || m_nSlots == 0 || need > m_aRegion[kREGION_RANKING].ulLength) {
    return;
  }
  const uint64_t carTable = n * s * kRecord;
  const uint64_t tenTable = 10 * s * kRecord;
  uint8_t* p = image;
  // This order is the stored format: records of mode 1 come before those of mode 0, while the
  // times start with mode 0. Moving a table would make data already in the memory read as
  // something else.
  m_pCarBest[1] = reinterpret_cast<cRanker*>(p);
  p += carTable;
  m_pCarBest[0] = reinterpret_cast<cRanker*>(p);
  p += carTable;
  m_pTenBest[1] = reinterpret_cast<cRanker*>(p);
  p += tenTable;
  m_pTenBest[0] = reinterpret_cast<cRanker*>(p);
  p += tenTable;
  m_pCarBestTime[0] = p;
  p += s * kTime;
  m_pTenBestTime[0] = p;
  p += s * kTime;
  m_pCarBestTime[1] = p;
  p += s * kTime;
  m_pTenBestTime[1] = p;
}

// Runs after initialize and once the car and course tables exist, because the default rankings can
// only be written into tables that are laid out.
void cBackup::create() {
  if (!_bCreated) return;
  layOut();
  const cConfig* config = cSystem::getConfig();
  // A requested reset replaces the rankings and, through the cleared flag, the card copies. Of the
  // bookkeeping it clears only the cheat counters here. The cleared card flag also makes sure that
  // the result is written back.
  if (config != nullptr && config->bEepromReset) {
    m_BookKeeping.clearCheatCounterAll();
    setDefaultRankingData();
    m_bCardValid = false;
  }
  // Only what failed its check gets its defaults; one write-back for all of it.
  const bool changed = !m_bRankingValid || !m_bBookKeepingValid || !m_bCardValid;
  if (!m_bRankingValid) setDefaultRankingData();
  if (!m_bBookKeepingValid) m_BookKeeping.setDefaultData();
  if (!m_bCardValid) m_CardBackup.setDefaultData();
  // The images now count as good, so a second create does not fill in defaults again on account of
  // the old failure.
  m_bRankingValid = m_bBookKeepingValid = m_bCardValid = true;
  if (changed) update();
}

bool cBackup::update() {
  // The mutex is not recursive: a caller that already holds getMutex() must release it before
  // calling update.
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Must come before the loop so that the bookkeeping image is up to date when it is written.
  m_BookKeeping.syncTimeTotal();
  for (const sRegion& region : m_aRegion) {
    if (region.pImage != nullptr) arcade::_sArcadeBackup::updateUserBuSRAM(region.ulHandle);
  }
  return true;
}

void cBackup::destroy() {
  // Detached before the images are freed, since both point into them.
  m_BookKeeping.detach();
  m_CardBackup.detach();
  for (int m = 0; m < 2; ++m) {
    m_pCarBest[m] = nullptr;
    m_pTenBest[m] = nullptr;
    m_pCarBestTime[m] = nullptr;
    m_pTenBestTime[m] = nullptr;
  }
  bool had = false;
  for (sRegion& region : m_aRegion) {
    // Remembers whether this object owned any image. Only then is the shared flag released;
    // otherwise destroying an idle second object would let initialize run again while the first
    // still holds its regions. A repeated destroy does nothing for the same reason.
    had = had || region.pImage != nullptr;
    delete[] region.pImage;
    region = sRegion();
  }
  if (had) _bCreated = false;
}

// Changes the working images only; update has to follow for the defaults to reach the memory.
void cBackup::setDefaultData() {
  setDefaultRankingData();
  m_BookKeeping.setDefaultData();
  m_CardBackup.setDefaultData();
}

void cBackup::setDefaultRankingData_50() {
  if (!isLaidOut()) return;
  const iCourseTable* courses = iCourseTable::get();
  const char* name = isLanguageEnglish() ? kDefaultNameEN : kDefaultNameJP;
  for (int32_t slot = 0; slot < m_nSlots; ++slot) {
    // Slots 0 to 3 belong to course 0, 4 to 7 to course 1, so all four variants of a course get
    // the same default time.
    const int32_t course = slot / 4;
    int64_t total = 0;
    if (courses != nullptr) {
      const int32_t checkpoints = courses->getCheckpointCount(course);
      // One split for each stretch between checkpoints: 4 checkpoints give 3 x 90000 = 270000, and
      // 0 or 1 give 0. A course of type 3 multiplies that by its laps, so 2 laps make 540000.
      total = static_cast<int64_t>(checkpoints > 1 ? checkpoints - 1 : 0) * kDefaultSplit;
      if (courses->getCourseType(course) == 3) total *= courses->getLapCount(course);
    }
    // The product is kept in 64 bits and limited here to what the 32-bit record field can take.
    const uint32_t time = static_cast<uint32_t>(total < 0 ? 0 : (total > 0xFFFFFFFFll ? 0xFFFFFFFFll : total));
    for (int32_t mode = 0; mode < 2; ++mode) {
      for (int32_t rank = 0; rank < 10; ++rank) {
        table(m_pTenBest, mode, slot, rank)
            ->set(name, kTenBestCars[rank], kDefaultArea, kDefaultFlags, 0, kDefaultDate, kDefaultSplit,
                  kDefaultSplit, kDefaultSplit, time);
      }
      for (int32_t car = 0; car < m_nCars; ++car) {
        table(m_pCarBest, mode, slot, car)
            ->set(name, kCarBestCars[car], kDefaultArea, kDefaultFlags, 0, kDefaultDate, kDefaultSplit,
                  kDefaultSplit, kDefaultSplit, time);
      }
      // The update times are reset along with the records, as little-endian bytes.
      le::put32(m_pCarBestTime[mode] + kTime * static_cast<uint32_t>(slot), kDefaultDate);
      le::put32(m_pTenBestTime[mode] + kTime * static_cast<uint32_t>(slot), kDefaultDate);
    }
  }
}

// The course is in bits 0 to 7, the weather in 24 to 27 and the direction in 28 to 31; the bits
// between are ignored. Key 0x11000005 gives (5 x 2 + 1) x 2 + 1 = 23. Before the layout the slot
// count is 0, so every key gives -1.
int32_t cBackup::getSlot(uint32_t courseKey) const {
  const uint32_t course = courseKey & 0xFFu;
  const uint32_t weather = (courseKey >> 24) & 0xFu;
  const uint32_t direction = (courseKey >> 28) & 0xFu;
  if (weather > 1 || direction > 1) return -1;
  const int64_t slot = (static_cast<int64_t>(course) * 2 + direction) * 2 + weather;
  return slot < m_nSlots ? static_cast<int32_t>(slot) : -1;
}

// A row holds one rank or car across all slots: with 40 slots, row 2 and slot 5 is record 85. The
// slot count is the row stride, so a different number of courses shifts every row after the first.
// Nothing is checked here; callers validate mode, slot and row.
cRanker* cBackup::table(cRanker* const (&tables)[2], int32_t mode, int32_t slot, int32_t row) const {
  return tables[mode] + static_cast<ptrdiff_t>(row) * m_nSlots + slot;
}

// The pointer leads into the live image: changes through it reach the memory with the next update,
// and it is invalid after destroy. No lock is taken here.
cRanker* cBackup::getTenBestRecord(int32_t mode, uint32_t courseKey, int32_t rank) {
  if (!isLaidOut() || (mode != 0 && mode != 1) || rank < 0 || rank > 9) return nullptr;
  const int32_t slot = getSlot(courseKey);
  return slot < 0 ? nullptr : table(m_pTenBest, mode, slot, rank);
}

cRanker* cBackup::getCarBestRecord(int32_t mode, uint32_t courseKey, uint32_t carKey) {
  const iCarTable* cars = iCarTable::get();
  if (cars == nullptr) return nullptr;
  // A key the car table does not know is turned away by the index check there.
  return getCarBestRecordByIndex(mode, courseKey, cars->getCarIndex(carKey));
}

cRanker* cBackup::getCarBestRecordByIndex(int32_t mode, uint32_t courseKey, int32_t carIndex) {
  if (!isLaidOut() || (mode != 0 && mode != 1) || carIndex < 0 || carIndex >= m_nCars) return nullptr;
  const int32_t slot = getSlot(courseKey);
  return slot < 0 ? nullptr : table(m_pCarBest, mode, slot, carIndex);
}

// Common lookup for the four time accessors below, with the same checks as the record getters.
uint8_t* cBackup::timeEntry(uint8_t* const (&tables)[2], int32_t mode, uint32_t courseKey) const {
  if (!isLaidOut() || (mode != 0 && mode != 1)) return nullptr;
  const int32_t slot = getSlot(courseKey);
  return slot < 0 ? nullptr : tables[mode] + kTime * static_cast<uint32_t>(slot);
}

uint32_t cBackup::getTenBestUpdateTime(int32_t mode, uint32_t courseKey) const {
  const uint8_t* p = timeEntry(m_pTenBestTime, mode, courseKey);
  // A result of 0 can mean an absent slot or a stored 0; the caller cannot tell them apart.
  return p != nullptr ? le::get32(p) : 0;
}

void cBackup::setTenBestUpdateTime(int32_t mode, uint32_t courseKey, uint32_t time) {
  if (uint8_t* p = timeEntry(m_pTenBestTime, mode, courseKey)) le::put32(p, time);
}

uint32_t cBackup::getCarBestUpdateTime(int32_t mode, uint32_t courseKey) const {
  const uint8_t* p = timeEntry(m_pCarBestTime, mode, courseKey);
  return p != nullptr ? le::get32(p) : 0;
}

void cBackup::setCarBestUpdateTime(int32_t mode, uint32_t courseKey, uint32_t time) {
  // Only the image changes; the new time is kept for good once update has written it.
  if (uint8_t* p = timeEntry(m_pCarBestTime, mode, courseKey)) le::put32(p, time);
}
