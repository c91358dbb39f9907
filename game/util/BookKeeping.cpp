// The bookkeeping counters: counting, reading and the timing of a play.
#include "game/util/BookKeeping.h"

#include "cabinet/ArcadeManager.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CardIF.h"
#include "game/app/seam/GameSessionInfo.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

#include <cstring>

namespace {

// Offsets of the record's fields.
constexpr uint32_t kClearDate = 0;
// Five 16-bit cells, one per mode: mode 2 is at 4 + 2 * 2 = 8 here and at 18 in the continued
// counters that follow.
constexpr uint32_t kModePlayed = 4;
constexpr uint32_t kModeContinued = 14;
constexpr uint32_t kPowerOnTotal = 24;
constexpr uint32_t kPlayTimeTotal = 28;
constexpr uint32_t kPlayTotal = 32;
constexpr uint32_t kShortest = 36;
constexpr uint32_t kLongest = 40;
// 32 cells of 16 bits, bytes 44 to 107. The mode histogram after it has 5 * 32 cells and ends at
// 427.
constexpr uint32_t kTimeHisto = 44;
constexpr uint32_t kModeHisto = 108;
constexpr uint32_t kNetError = 428;
constexpr uint32_t kCardError = 444;
constexpr uint32_t kSucceed = 460;
// The two countdowns are single bytes, so they are accessed through m_pRecord directly and not
// with get16.
constexpr uint32_t kRollerCountdown = 462;
constexpr uint32_t kStockerCountdown = 463;
constexpr uint32_t kCardIssued = 464;
constexpr uint32_t kCardPlayed = 466;
constexpr uint32_t kCardUsePena = 468;
constexpr uint32_t kCardReIssued = 470;
// One 16-bit key per car slot; the choices behind it are three runs of 32 counters, one run per
// kind, in the same slot order.
constexpr uint32_t kCarSlotKeys = 472;
constexpr uint32_t kCarChoices = 536;
constexpr uint32_t kCourseST = 728;
constexpr uint32_t kCourseTA = 788;
constexpr uint32_t kCourseNT = 916;
constexpr uint32_t kReportedDate = 1044;
constexpr uint32_t kCheat = 1048;
constexpr uint32_t kRivalSkip = 1056;
constexpr uint32_t kComeFromRival = 1064;
constexpr uint32_t kTakeFromRival = 1066;
constexpr uint32_t kWinFromRival = 1068;
constexpr uint32_t kServiceCredit = 1070;
// Two blocks of kMonSize bytes with the same layout, so one can be copied onto the other whole.
constexpr uint32_t kMonthlyCurrent = 1072;
constexpr uint32_t kMonthlyPrevious = 1104;
constexpr uint32_t kBillingCount = 1136;
// Five counts, newest first; the month word of an entry has the same index at kBillingMonth.
constexpr uint32_t kBillingHistory = 1140;
constexpr uint32_t kBillingMonth = 1150;
constexpr uint32_t kTotalCoins = 1160;
constexpr uint32_t kTotalCredit = 1162;
constexpr uint32_t kShopEnable = 1164;
constexpr uint32_t kShopSelect = 1166;
constexpr uint32_t kPlayStartInterval = 1168;
constexpr uint32_t kStartMenu = 1176;
constexpr uint32_t kCourseNTRandom = 1182;

// Fields of a monthly block.
constexpr uint32_t kMonPlayTotal = 0;
// A key of 0 marks a block that has not been filled yet, and the monthly getters then give 0.
constexpr uint32_t kMonKey = 4;
constexpr uint32_t kMonCardIssued = 6;
constexpr uint32_t kMonCardPlayed = 8;
constexpr uint32_t kMonCarAdditions = 10;
constexpr uint32_t kMonModePlayed = 12;
constexpr uint32_t kMonModeContinued = 22;
constexpr uint32_t kMonSize = 32;

constexpr int32_t kModes = 5;
constexpr int32_t kCarSlots = 32;
// Used slots come first without gaps, so the first empty one ends a search.
constexpr uint32_t kEmptyCarSlot = 0xFFFF;
constexpr uint8_t kCleaningCycle = 200;

// An unknown mode is counted under the nearest end, 0 or 4, and not dropped.
int32_t clampMode(int32_t mode) { return mode < 0 ? 0 : (mode > 4 ? 4 : mode); }
int32_t courseIndex(int32_t course, int32_t night, int32_t wet, int32_t reverse) {
  // Course 3 by night, dry and reversed is ((3 * 2 + 1) * 2 + 0) * 2 + 1 = 29. The highest index
  // is 63, the last of the 64 cells of a course table.
  return ((course * 2 + night) * 2 + wet) * 2 + reverse;
}
// courseIndex does no checking itself, so this must pass first or a count would land in a
// neighbouring field.
bool validCourse(int32_t course, int32_t night, int32_t wet, int32_t reverse) {
  return course >= 0 && course <= 7 && (night == 0 || night == 1) && (wet == 0 || wet == 1) &&
         (reverse == 0 || reverse == 1);
}
// Cells of 30 seconds: 95 s falls in cell 3, and everything from 930 s up shares cell 31.
uint32_t histoCell(uint32_t seconds) { return seconds / 30 > 31 ? 31 : seconds / 30; }
uint32_t gameTime() { return static_cast<uint32_t>(cTimer::getGameTime()); }

}  // namespace

// Power-on time is counted from the making of the object, not from initialize.
cBookKeeping::cBookKeeping() : m_ulLastTimeSync(cWallClock::getSeconds()) {}

// Works directly in the caller's buffer, which must outlive this object's use of it. The contents
// are taken as they are; setDefaultData is the separate step that resets them.
void cBookKeeping::initialize(uint8_t* image, uint32_t size) {
  m_ulModeStart = 0;
  m_ulGameStart = 0;
  m_nMode = kLOG_GAME_MODE_NONE;
  // The image must be larger than the record. A refused image leaves an earlier buffer in use,
  // though the running timers are already reset.
  if (image == nullptr || size <= kRecordSize) return;
  m_pRecord = image;
  m_ulSize = size;
  // The first play's start interval is measured from here, as no game has ended yet.
  m_nLastGameEnd = cTimer::getGameTime();
}

// Without a record reads give 0 and writes are dropped, so methods that use only these helpers
// need no null check of their own.
uint32_t cBookKeeping::get16(uint32_t offset) const { return m_pRecord != nullptr ? le::get16(m_pRecord + offset) : 0; }
uint32_t cBookKeeping::get32(uint32_t offset) const { return m_pRecord != nullptr ? le::get32(m_pRecord + offset) : 0; }
void cBookKeeping::set16(uint32_t offset, uint32_t v) {
  if (m_pRecord != nullptr) le::put16(m_pRecord + offset, v);
}
void cBookKeeping::set32(uint32_t offset, uint32_t v) {
  if (m_pRecord != nullptr) le::put32(m_pRecord + offset, v);
}
// Wraps from 65535 to 0; the cheat counters avoid this helper because they must stop at the top.
void cBookKeeping::inc16(uint32_t offset) { set16(offset, get16(offset) + 1); }

// Clears all counters and rebuilds the car slots from the car table. The table must be available
// by now: without it all slots are marked empty and incChooseCarType counts nothing.
void cBookKeeping::setDefaultData() {
  if (m_pRecord == nullptr) return;
  std::memset(m_pRecord, 0, kRecordSize);
  int32_t slot = 0;
  if (const iCarTable* cars = iCarTable::get()) {
    const int32_t makers = cars->getMakerCount();
    for (int32_t maker = 0; maker < makers && slot < kCarSlots; ++maker) {
      const int32_t models = cars->getModelCount(maker);
      for (int32_t model = 0; model < models && slot < kCarSlots; ++model) {
        // The key holds the maker in the high byte and the model in the low one: maker 2, model 5
        // gives 517. Cars beyond the 32nd get no slot.
        set16(kCarSlotKeys + 2 * static_cast<uint32_t>(slot++), static_cast<uint32_t>(maker * 256 + model));
      }
    }
  }
  for (; slot < kCarSlots; ++slot) set16(kCarSlotKeys + 2 * static_cast<uint32_t>(slot), kEmptyCarSlot);
  // The largest value, so that the first finished play is shorter and replaces it.
  set32(kShortest, 0xFFFFFFFFu);
  set32(kClearDate, cWallClock::getSeconds());
  // The billing history starts with the present month, counted from zero.
  incBillingCount();
  // The call above was needed to store this month's key; the 1 it counted in the history and in
  // the total is taken back here.
  set16(kBillingHistory, 0);
  set32(kBillingCount, 0);
}

// Counting ------------------------------------------------------------------------------

void cBookKeeping::incChooseCarType(int32_t kind, uint32_t carKey) {
  if (m_pRecord == nullptr || kind < 0 || kind > 2) return;
  for (int32_t slot = 0; slot < kCarSlots; ++slot) {
    const uint32_t key = get16(kCarSlotKeys + 2 * static_cast<uint32_t>(slot));
    if (key == kEmptyCarSlot) return;
    // Only the low 16 bits are compared, as the slots hold no more. A car that is in no slot goes
    // uncounted.
    if (key == (carKey & 0xFFFFu)) {
      // Kind 1 in slot 3 is cell 1 * 32 + 3 = 35, at offset 536 + 70 = 606.
      inc16(kCarChoices + 2 * static_cast<uint32_t>(kind * kCarSlots + slot));
      return;
    }
  }
}

void cBookKeeping::incChooseCourseST(int32_t course) {
  // The bound protects the next table: course 30 would be offset 788, the first time attack cell.
  if (course >= 0 && course < 30) inc16(kCourseST + 2 * static_cast<uint32_t>(course));
}

void cBookKeeping::incChooseCourseTA(int32_t course, int32_t night, int32_t wet, int32_t reverse) {
  if (validCourse(course, night, wet, reverse))
    inc16(kCourseTA + 2 * static_cast<uint32_t>(courseIndex(course, night, wet, reverse)));
}

void cBookKeeping::incChooseCourseNT(int32_t course, int32_t night, int32_t wet, int32_t reverse) {
  if (validCourse(course, night, wet, reverse))
    inc16(kCourseNT + 2 * static_cast<uint32_t>(courseIndex(course, night, wet, reverse)));
}

void cBookKeeping::incChooseCourseNTRandom() { inc16(kCourseNTRandom); }

void cBookKeeping::incRivalSceneSkip(int32_t milliseconds) {
  uint32_t cell = 3;
  // -1 has to be tested first, since it is also below 5000. Of the real times, 4999 goes to cell
  // 1, 5000 to cell 2 and 15000 to cell 3.
  if (milliseconds == -1)
    cell = 0;
  else if (milliseconds < 5000)
    cell = 1;
  else if (milliseconds < 15000)
    cell = 2;
  inc16(kRivalSkip + 2 * cell);
}

void cBookKeeping::incShopEnableCount() { inc16(kShopEnable); }
void cBookKeeping::incShopSelectCount() { inc16(kShopSelect); }
void cBookKeeping::incComeFromRival() { inc16(kComeFromRival); }
void cBookKeeping::incTakeFromRival() { inc16(kTakeFromRival); }
void cBookKeeping::incGetWinFromRival() { inc16(kWinFromRival); }
void cBookKeeping::resetComeFromRival() { set16(kComeFromRival, 0); }

void cBookKeeping::setStartMenuSelect(int32_t choice) {
  if (choice >= 0 && choice < kLOG_START_MENU_MAX) inc16(kStartMenu + 2 * static_cast<uint32_t>(choice));
}

void cBookKeeping::incSucceedCount() { inc16(kSucceed); }
// Shares its cell with incSucceedCount, so getSucceedCount returns the sum of both events.
void cBookKeeping::incCardSucceedFromPlevo() { inc16(kSucceed); }

void cBookKeeping::incNetError(int32_t type) {
  // Types outside 0 to 7 are added to the nearest end cell, while getNetError answers -1 for them.
  inc16(kNetError + 2 * static_cast<uint32_t>(type < 0 ? 0 : (type > 7 ? 7 : type)));
}

void cBookKeeping::incCardError(int32_t type) {
  inc16(kCardError + 2 * static_cast<uint32_t>(type < 0 ? 0 : (type > 7 ? 7 : type)));
}

// The index is not checked: i must be 0 to 3, as 4 would be the first rival skip cell.
void cBookKeeping::incCheat(int32_t i) {
  const uint32_t offset = kCheat + 2 * static_cast<uint32_t>(i);
  const uint32_t v = get16(offset);
  // Stops at 0xFFFF instead of wrapping to 0, which would make a full counter look unused.
  if (v != 0xFFFF) set16(offset, v + 1);
}

void cBookKeeping::decCheat(int32_t i) {
  const uint32_t offset = kCheat + 2 * static_cast<uint32_t>(i);
  const uint32_t v = get16(offset);
  // A counter that has reached 0xFFFF is held there; clearCheatCounterAll brings it back to 0.
  if (v != 0 && v != 0xFFFF) set16(offset, v - 1);
}

void cBookKeeping::clearCheatCounterAll() {
  for (uint32_t i = 0; i < 4; ++i) set16(kCheat + 2 * i, 0);
}

void cBookKeeping::incCardUsePena() { inc16(kCardUsePena); }

// Counts down, not up: one use is taken off the cleaning cycle until 0, where
// doesNeedRollerCleaning turns true. The zero check keeps the byte from wrapping to 255.
void cBookKeeping::incCardUseRoller() {
  if (m_pRecord != nullptr && m_pRecord[kRollerCountdown] != 0) --m_pRecord[kRollerCountdown];
}

void cBookKeeping::incCardIssued() {
  if (m_pRecord == nullptr) return;
  inc16(kCardIssued);
  // A newly issued card and a reissued one both take one off the same stocker countdown.
  if (m_pRecord[kStockerCountdown] != 0) --m_pRecord[kStockerCountdown];
}

void cBookKeeping::incCardReIssued() {
  if (m_pRecord == nullptr) return;
  inc16(kCardReIssued);
  if (m_pRecord[kStockerCountdown] != 0) --m_pRecord[kStockerCountdown];
}

void cBookKeeping::incCardPlayed() { inc16(kCardPlayed); }

// Starts a new cycle of 200 uses. setDefaultData leaves both countdowns at 0, so cleaning reads as
// due until the two reset methods have run.
void cBookKeeping::resetRollerCleaned() {
  if (m_pRecord != nullptr) m_pRecord[kRollerCountdown] = kCleaningCycle;
}

void cBookKeeping::resetStockerCleaned() {
  if (m_pRecord != nullptr) m_pRecord[kStockerCountdown] = kCleaningCycle;
}

void cBookKeeping::setTotalCoinsFromArcade() {
  // Replaces the stored figure with the platform's running total, so repeated calls do not add up.
  // The low 16 bits are kept: 65546 coins are stored as 10.
  set16(kTotalCoins, arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin & 0xFFFFu);
}

void cBookKeeping::setTotalCreditFromArcade() {
  set16(kTotalCredit, arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCredit & 0xFFFFu);
}

void cBookKeeping::setServiceCreditFromArcade() {
  set16(kServiceCredit, arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.serviceCredit & 0xFFFFu);
}

uint32_t cBookKeeping::billingKey(uint32_t seconds) {
  const std::tm t = cWallClock::localTime(seconds);
  // Years since 1970 in the high byte and the month from 1 to 12 in the low one: March 2024 is 54
  // * 256 + 3 = 13827.
  return static_cast<uint32_t>((t.tm_year + 1900 - 1970) * 256 + t.tm_mon + 1);
}

uint32_t cBookKeeping::monthKey(uint32_t seconds) {
  const std::tm t = cWallClock::localTime(seconds);
  // A plain month number, not interchangeable with billingKey: March 2024 is 124 * 12 + 2 = 1490.
  return static_cast<uint32_t>(t.tm_year * 12 + t.tm_mon);
}

// Adds to the total and to the entry of the present month, opening a new entry when the month
// differs from the newest one. Months without a billing get no entry, so neighbouring entries need
// not be consecutive months.
void cBookKeeping::incBillingCount() {
  if (m_pRecord == nullptr) return;
  set32(kBillingCount, get32(kBillingCount) + 1);
  // Cut to 16 bits to match the stored word; a wider key would never compare equal.
  const uint32_t key = billingKey(cSystem::getSystemTimeNow()) & 0xFFFFu;
  if (get16(kBillingMonth) == key) {
    inc16(kBillingHistory);
    return;
  }
  // Runs from the oldest entry down so that each value is copied before it is overwritten. The
  // fifth entry drops out.
  for (uint32_t i = 4; i > 0; --i) {
    set16(kBillingHistory + 2 * i, get16(kBillingHistory + 2 * (i - 1)));
    set16(kBillingMonth + 2 * i, get16(kBillingMonth + 2 * (i - 1)));
  }
  set16(kBillingHistory, 1);
  set16(kBillingMonth, key);
}

uint32_t cBookKeeping::carAdditions() const {
  uint32_t sum = 0;
  // Sums the 32 cells of kind 2, which start at index 64 of the choices.
  for (uint32_t slot = 0; slot < kCarSlots; ++slot) sum += get16(kCarChoices + 2 * (2 * kCarSlots + slot));
  return sum;
}

// Takes a snapshot of the running totals at the first call in a new month. A month's figure is the
// difference of the two snapshots: a play total of 1000 at the start of March and 1300 at the
// start of April gives 300 for March, whose key is then in the previous block.
void cBookKeeping::updateMonthlyStatistics() {
  if (m_pRecord == nullptr) return;
  const uint32_t now = cWallClock::getSeconds();
  const uint32_t key = monthKey(now) & 0xFFFFu;
  if (get16(kMonthlyCurrent + kMonKey) == key) return;
  // Must come before the writes below, which overwrite the current block with the new totals.
  std::memmove(m_pRecord + kMonthlyPrevious, m_pRecord + kMonthlyCurrent, kMonSize);
  const uint32_t c = kMonthlyCurrent;
  set32(c + kMonPlayTotal, get32(kPlayTotal));
  set16(c + kMonKey, key);
  set16(c + kMonCardIssued, get16(kCardIssued));
  set16(c + kMonCardPlayed, get16(kCardPlayed));
  set16(c + kMonCarAdditions, carAdditions());
  for (uint32_t m = 0; m < kModes; ++m) {
    set16(c + kMonModePlayed + 2 * m, get16(kModePlayed + 2 * m));
    set16(c + kMonModeContinued + 2 * m, get16(kModeContinued + 2 * m));
  }
  set32(kReportedDate, now);
}

// Timing --------------------------------------------------------------------------------

void cBookKeeping::setGameOverIntervalTime() { m_nLastGameEnd = cTimer::getGameTime(); }

void cBookKeeping::incPlayStartInterval() {
  if (m_pRecord == nullptr) return;
  // Subtracting as unsigned keeps the interval right when the game timer wraps: from 0xFFFFFFF0 to
  // 0x10 is 32.
  const int32_t interval = static_cast<int32_t>(gameTime() - static_cast<uint32_t>(m_nLastGameEnd));
  uint32_t cell = 3;
  // The limits are inclusive: 19999 is still cell 0 and 20000 is cell 1.
  if (interval <= 19999)
    cell = 0;
  else if (interval <= 59999)
    cell = 1;
  else if (interval <= 299999)
    cell = 2;
  inc16(kPlayStartInterval + 2 * cell);
}

// Starts the clock that outGame reads. The play counts as a first one until inGameModeContinue
// sets the flag.
void cBookKeeping::inGame() {
  m_ulGameStart = cWallClock::getSeconds();
  m_bContinued = false;
}

void cBookKeeping::inGameModePlay(int32_t mode) {
  // Clamping guarantees that closeMode accepts the mode and counts it.
  m_nMode = clampMode(mode);
  m_ulModeStart = cWallClock::getSeconds();
}

void cBookKeeping::closeMode() {
  // With no mode open nothing is counted, so closing twice records one play.
  if (m_nMode < 0 || m_nMode > 4) return;
  if (m_pRecord != nullptr) {
    const uint32_t d = cWallClock::getSeconds() - m_ulModeStart;
    const uint32_t mode = static_cast<uint32_t>(m_nMode);
    // 95 s in mode 2 is cell 2 * 32 + 3 = 67, at offset 108 + 134 = 242.
    inc16(kModeHisto + 2 * (mode * 32 + histoCell(d)));
    inc16((m_bContinued ? kModeContinued : kModePlayed) + 2 * mode);
    set32(kPlayTotal, get32(kPlayTotal) + 1);
    const iGameSessionInfo* session = iGameSessionInfo::get();
    // Adds one per closed mode, not one per player, when the session has a player with a card.
    if (session != nullptr && session->hasPlayerWithCard()) inc16(kCardPlayed);
  }
  // Done without a record too, so the state does not hang on to a finished mode.
  m_nMode = kLOG_GAME_MODE_NONE;
  m_ulModeStart = 0;
}

void cBookKeeping::outGameMode() { closeMode(); }

void cBookKeeping::inGameModeContinue() {
  // Saved first because closeMode resets m_nMode; the continued play goes on in the same mode.
  const int32_t mode = m_nMode;
  closeMode();
  outGame();
  m_ulGameStart = cWallClock::getSeconds();
  // Set only after closeMode, so that the part just finished is still counted under its own flag.
  m_bContinued = true;
  m_nMode = mode;
  m_ulModeStart = cWallClock::getSeconds();
}

// Ends one game time and starts the next while the mode stays open. No mode play is counted here,
// and the restarted mode clock means closeMode will measure just the last stretch.
void cBookKeeping::inGameModeNext() {
  outGame();
  m_ulGameStart = cWallClock::getSeconds();
  m_ulModeStart = cWallClock::getSeconds();
}

// Books the time since m_ulGameStart, so a game must have been started: this method leaves the
// start at 0, and a second call would measure from there.
void cBookKeeping::outGame() {
  if (m_pRecord != nullptr) {
    const uint32_t d = cWallClock::getSeconds() - m_ulGameStart;
    if (d > get32(kLongest)) set32(kLongest, d);
    const uint32_t shortest = get32(kShortest);
    // A stored 0 is treated as no value yet and gives way to the next time, whatever its length.
    if (shortest == 0 || d < shortest) set32(kShortest, d);
    set32(kPlayTimeTotal, get32(kPlayTimeTotal) + d);
    inc16(kTimeHisto + 2 * histoCell(d));
    const cConfig* config = cSystem::getConfig();
    iCardIF* card = iCardIF::get();
    // The card unit is asked for errors only when the configuration uses it and an interface
    // exists.
    if (config != nullptr && config->bUseCardRW && card != nullptr) {
      int errors[4] = {0, 0, 0, 0};
      card->getErrorCounter(errors[0], errors[1], errors[2], errors[3]);
      // The unit's four counters are added to the first four of the eight error cells.
      for (uint32_t i = 0; i < 4; ++i)
        set16(kCardError + 2 * i, get16(kCardError + 2 * i) + static_cast<uint32_t>(errors[i]));
    }
  }
  m_ulGameStart = 0;
}

void cBookKeeping::syncTimeTotal() {
  if (m_pRecord == nullptr) return;
  // Returns without moving m_ulLastTimeSync, so the time spent with the test flag set is added by
  // the first call after it clears.
  if (cApplication::pInst != nullptr && cApplication::pInst->bTestFlag) return;
  const uint32_t now = cWallClock::getSeconds();
  // If the clock was set back, nothing is added until it passes the last mark; the unsigned
  // difference below would otherwise be huge.
  if (now <= m_ulLastTimeSync) return;
  set32(kPowerOnTotal, get32(kPowerOnTotal) + (now - m_ulLastTimeSync));
  m_ulLastTimeSync = now;
}

// Reading -------------------------------------------------------------------------------

bool cBookKeeping::getChooseCarType(int32_t slot, uint32_t* sum, uint32_t* kind0, uint32_t* kind1,
                                    uint32_t* kind2) const {
  // False means no car in that slot, and the outputs are then left untouched. Callers may pass
  // null for sums they do not need.
  if (m_pRecord == nullptr || slot < 0 || slot >= kCarSlots) return false;
  const uint32_t s = static_cast<uint32_t>(slot);
  if (get16(kCarSlotKeys + 2 * s) == kEmptyCarSlot) return false;
  const uint32_t k[3] = {get16(kCarChoices + 2 * s), get16(kCarChoices + 2 * (kCarSlots + s)),
                         get16(kCarChoices + 2 * (2 * kCarSlots + s))};
  if (sum != nullptr) *sum = k[0] + k[1] + k[2];
  if (kind0 != nullptr) *kind0 = k[0];
  if (kind1 != nullptr) *kind1 = k[1];
  if (kind2 != nullptr) *kind2 = k[2];
  return true;
}

uint32_t cBookKeeping::getChooseCourseST(int32_t course) const {
  return course >= 0 && course < 30 ? get16(kCourseST + 2 * static_cast<uint32_t>(course)) : 0;
}

bool cBookKeeping::getChooseCourseTA(int32_t course, int32_t night, uint32_t out[4]) const {
  if (m_pRecord == nullptr || !validCourse(course, night, 0, 0)) return false;
  // With wet and reverse at 0 this is the first of four neighbouring cells, so out holds dry, dry
  // reversed, wet, wet reversed. Course 1 by day starts at 788 + 2 * 8 = 804.
  const uint32_t base = kCourseTA + 2 * static_cast<uint32_t>(courseIndex(course, night, 0, 0));
  for (uint32_t i = 0; i < 4; ++i) out[i] = get16(base + 2 * i);
  return true;
}

bool cBookKeeping::getChooseCourseNT(int32_t course, int32_t night, uint32_t out[4]) const {
  if (m_pRecord == nullptr || !validCourse(course, night, 0, 0)) return false;
  const uint32_t base = kCourseNT + 2 * static_cast<uint32_t>(courseIndex(course, night, 0, 0));
  for (uint32_t i = 0; i < 4; ++i) out[i] = get16(base + 2 * i);
  return true;
}

bool cBookKeeping::getChooseCourseTAVSNT(int32_t course, int32_t night, uint32_t out[4]) const {
  uint32_t ta[4];
  uint32_t nt[4];
  // Both tables go into local arrays first, so out is written only when both reads succeed.
  if (!getChooseCourseTA(course, night, ta) || !getChooseCourseNT(course, night, nt)) return false;
  for (int i = 0; i < 4; ++i) out[i] = ta[i] + nt[i];
  return true;
}

uint32_t cBookKeeping::getChooseCourseNTRandom() const { return get16(kCourseNTRandom); }
uint32_t cBookKeeping::getRivalSceneSkip(int32_t cell) const {
  return cell >= 0 && cell < 4 ? get16(kRivalSkip + 2 * static_cast<uint32_t>(cell)) : 0;
}
uint32_t cBookKeeping::getShopEnableCount() const { return get16(kShopEnable); }
uint32_t cBookKeeping::getShopSelectCount() const { return get16(kShopSelect); }
uint32_t cBookKeeping::getComeFromRival() const { return get16(kComeFromRival); }
uint32_t cBookKeeping::getTakeFromRival() const { return get16(kTakeFromRival); }
uint32_t cBookKeeping::getGetWinFromRival() const { return get16(kWinFromRival); }
uint32_t cBookKeeping::getStartMenuSelect(int32_t choice) const {
  return choice >= 0 && choice < 3 ? get16(kStartMenu + 2 * static_cast<uint32_t>(choice)) : 0;
}
uint32_t cBookKeeping::getSucceedCount() const { return get16(kSucceed); }
uint32_t cBookKeeping::getPlayStartInterval(int32_t cell) const {
  return cell >= 0 && cell < 4 ? get16(kPlayStartInterval + 2 * static_cast<uint32_t>(cell)) : 0;
}

int32_t cBookKeeping::getNetError(int32_t type) const {
  // -1 sets a bad type or an absent record apart from a true count of 0.
  if (m_pRecord == nullptr || type < 0 || type > 7) return -1;
  return static_cast<int32_t>(get16(kNetError + 2 * static_cast<uint32_t>(type)));
}

int32_t cBookKeeping::getCardError(int32_t type) const {
  if (m_pRecord == nullptr || type < 0 || type > 7) return -1;
  return static_cast<int32_t>(get16(kCardError + 2 * static_cast<uint32_t>(type)));
}

uint32_t cBookKeeping::getCardUsePena() const { return get16(kCardUsePena); }
uint32_t cBookKeeping::getCardReIssued() const { return get16(kCardReIssued); }
// As in incCheat, i must be 0 to 3.
uint32_t cBookKeeping::getCheat(int32_t i) const { return get16(kCheat + 2 * static_cast<uint32_t>(i)); }

// Without a record no cleaning is asked for, although get16 would read 0 in that case.
bool cBookKeeping::doesNeedRollerCleaning() const { return m_pRecord != nullptr && m_pRecord[kRollerCountdown] == 0; }
bool cBookKeeping::doesNeedStockerCleaning() const {
  return m_pRecord != nullptr && m_pRecord[kStockerCountdown] == 0;
}

uint32_t cBookKeeping::getGameModePlayed(int32_t mode) const {
  // Clamped like the counting side, so mode 9 reads the cell of mode 4.
  return get16(kModePlayed + 2 * static_cast<uint32_t>(clampMode(mode)));
}
uint32_t cBookKeeping::getGameModeContinued(int32_t mode) const {
  return get16(kModeContinued + 2 * static_cast<uint32_t>(clampMode(mode)));
}
uint32_t cBookKeeping::getModeTimeHisto(int32_t mode, int32_t cell) const {
  if (cell < 0 || cell > 31) return 0;
  return get16(kModeHisto + 2 * static_cast<uint32_t>(clampMode(mode) * 32 + cell));
}
uint32_t cBookKeeping::getPlayTimeTotal() const { return get32(kPlayTimeTotal); }
uint32_t cBookKeeping::getPlayTotalCount() const { return get32(kPlayTotal); }
// Reads 0xFFFFFFFF after setDefaultData until a play has ended, so a display has to treat that
// value as none.
uint32_t cBookKeeping::getTimeShortest() const { return get32(kShortest); }
uint32_t cBookKeeping::getTimeLongest() const { return get32(kLongest); }
uint32_t cBookKeeping::getTimeHistoTotal(int32_t cell) const {
  return cell >= 0 && cell < 32 ? get16(kTimeHisto + 2 * static_cast<uint32_t>(cell)) : 0;
}
uint32_t cBookKeeping::getCardIssued() const { return get16(kCardIssued); }
uint32_t cBookKeeping::getCardPlayed() const { return get16(kCardPlayed); }
uint32_t cBookKeeping::getTimeTotal() const { return get32(kPowerOnTotal); }
uint32_t cBookKeeping::getClearDateTime() const { return get32(kClearDate); }
uint32_t cBookKeeping::getReportedDateTime() const { return get32(kReportedDate); }
// The month the monthly getters report on, as a monthKey number. It stays 0 until the second
// snapshot after a reset, because the first one moves an empty block here.
uint32_t cBookKeeping::getReportMonthlyMonth() const { return get16(kMonthlyPrevious + kMonKey); }

uint32_t cBookKeeping::monthlyDiff16(uint32_t field) const {
  if (get16(kMonthlyPrevious + kMonKey) == 0) return 0;
  // The mask undoes a wrap of the 16-bit totals between snapshots: 65530 before and 4 now gives
  // 10.
  return (get16(kMonthlyCurrent + field) - get16(kMonthlyPrevious + field)) & 0xFFFFu;
}

uint32_t cBookKeeping::getPlayTotalCountMonthly() const {
  if (get16(kMonthlyPrevious + kMonKey) == 0) return 0;
  // The play total has 32 bits, so plain unsigned subtraction handles a wrap and no mask is
  // needed.
  return get32(kMonthlyCurrent + kMonPlayTotal) - get32(kMonthlyPrevious + kMonPlayTotal);
}
uint32_t cBookKeeping::getCarAdditionMonthly() const { return monthlyDiff16(kMonCarAdditions); }
uint32_t cBookKeeping::getCardPlayedMonthly() const { return monthlyDiff16(kMonCardPlayed); }
uint32_t cBookKeeping::getCardIssuedMonthly() const { return monthlyDiff16(kMonCardIssued); }
uint32_t cBookKeeping::getGameModePlayedMonthly(int32_t mode) const {
  return monthlyDiff16(kMonModePlayed + 2 * static_cast<uint32_t>(clampMode(mode)));
}
uint32_t cBookKeeping::getGameModeContinuedMonthly(int32_t mode) const {
  return monthlyDiff16(kMonModeContinued + 2 * static_cast<uint32_t>(clampMode(mode)));
}
uint32_t cBookKeeping::getBillingCount() const { return get32(kBillingCount); }
uint32_t cBookKeeping::getBillingHistroy(int32_t entry) const {
  // Entry 0 is the newest month and entry 4 the oldest.
  return entry >= 0 && entry < 5 ? get16(kBillingHistory + 2 * static_cast<uint32_t>(entry)) : 0;
}
void cBookKeeping::setBillingStoredMonth(int32_t entry, uint32_t word) {
  // Stores the word as given. For entry 0 it should be a billingKey value, since incBillingCount
  // compares against it to choose between counting on and opening a new month.
  if (entry >= 0 && entry < 5) set16(kBillingMonth + 2 * static_cast<uint32_t>(entry), word & 0xFFFFu);
}

uint32_t cBookKeeping::getBillingStoredMonth(int32_t entry) const {
  return entry >= 0 && entry < 5 ? get16(kBillingMonth + 2 * static_cast<uint32_t>(entry)) : 0;
}
uint32_t cBookKeeping::getTotalCoins() const { return get16(kTotalCoins); }
uint32_t cBookKeeping::getTotalCredit() const { return get16(kTotalCredit); }
uint32_t cBookKeeping::getServiceCredit() const { return get16(kServiceCredit); }
