// The event records: their cleared states, the day checks, the player's event entry.
#include "game/app/EventInfo.h"

#include <cstring>
#include <ctime>

#include "game/app/GameDB.h"
#include "game/app/seam/GameSessionInfo.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/PrefectureTable.h"
#include "game/util/System.h"

namespace event_flags {

// Resets and copies the event records, compares packed dates with the system day, and turns an
// event's flags into a player's entry. clearHead and the flag helpers are the shared base: the
// clear methods of cEventInfo and cEventResult reset the head through it, then their own fields.
// The path for a player runs through cEventProgress::entry, which copies the event's identity,
// writes the home region into the flags with regionIndex and withRegion, and may fetch a setting
// from the game database. Nothing here takes a lock.
int32_t regionLimit(uint16_t flags) {
  switch (flags & kScaleMask) {
    case kScaleArea: return 16;
    case kScalePrefecture: return cEventInfo::kRegions;
    default: return 1;
  }
}

// The default branch serves both the prefecture scale and the single result set, so scale 0x00
// also returns the prefecture number.
int32_t regionIndex(uint16_t flags, int32_t prefecture) {
  switch (flags & kScaleMask) {
    case kScaleNational: return 0;
    case kScaleArea: return static_cast<int32_t>(iPrefectureTable::areaOf(prefecture));
    default: return prefecture;
  }
}

// The mask keeps a large index out of bits 12-15. Flags 0x0030 with index 27 give 0x0030 | 0x06C0
// = 0x06F0; index 64 wraps to 0.
uint16_t withRegion(uint16_t flags, int32_t index) {
  const uint32_t bits = (static_cast<uint32_t>(index) & 0x3Fu) << kRegionShift;
  return static_cast<uint16_t>((flags & ~kRegionMask) | bits);
}

}  // namespace event_flags

// Example: 12101 is 23 * 512 + 10 * 32 + 5, so 5 October 2023. A day beyond the month's end is not
// clamped; mktime carries it into the next month.
uint32_t eventDateMidnight(uint16_t packedDate) {
  int day = packedDate & 0x1F;
  int month = (packedDate >> 5) & 0xF;
  const int year = 2000 + ((packedDate >> 9) & 0x1F);
  if (day == 0) day = 1;
  if (month == 0) month = 1;
  if (month > 12) month = 12;
  std::tm midnight{};
  midnight.tm_mday = day;
  midnight.tm_mon = month - 1;
  midnight.tm_year = year - 1900;
  midnight.tm_isdst = 0;
  return static_cast<uint32_t>(std::mktime(&midnight));
}

bool eventDateIsToday(uint16_t packedDate) {
  const uint32_t midnight = eventDateMidnight(packedDate);
  const uint32_t now = cSystem::getSystemTimeNow();
  // The day is half open: the second at midnight counts, the one 86400 seconds later does not.
  return now >= midnight && now - midnight < 86400u;
}

// cEventInfoBase ------------------------------------------------------------------------------

void cEventInfoBase::clearHead() {
  // The assignment below resets the whole head, so the hours are saved first. It touches only the
  // base part; fields of a derived record need their own reset.
  const uint8_t hourFrom = ucHourFrom;
  const uint8_t hourTo = ucHourTo;
  *this = cEventInfoBase();
  ucHourFrom = hourFrom;
  ucHourTo = hourTo;
}

// cEventInfo ----------------------------------------------------------------------------------

void cEventRegion::clear() {
  slRef = slBorder1 = slBorder2 = 0;
  for (int i = 0; i < 3; ++i) slRefSection[i] = slBorder1Section[i] = slBorder2Section[i] = 0;
  graph.clear();
}

void cEventInfo::clear() {
  clearHead();
  slDaysLeft = 0;
  usOpenMinutes = 0;
  usCloseMinutes = 0;
  usDate5 = kNoDate;
  for (cEventRegion& r : region) r.clear();
}

// A cleared record holds date 33, so hasEvent is asked before the date is trusted.
bool cEventInfo::isFirstDay() const { return hasEvent() && eventDateIsToday(usFirstDay); }

bool cEventInfo::isLastDay() const { return hasEvent() && eventDateIsToday(usLastDay); }

// cEventResult --------------------------------------------------------------------------------

void cEventRanker::clear() {
  // Only the first byte of each name is zeroed, so the names must be read as terminated strings.
  strName[0] = '\0';
  strSubName[0] = '\0';
  ucValue1 = 0;
  ucValue2 = 0xFF;
  ssValue = -1;
  ulValue = 0;
}

void cEventRanker::copyFrom(const cEventRanker& other) {
  std::memcpy(ucReserved, other.ucReserved, sizeof ucReserved);
  std::memcpy(strName, other.strName, sizeof strName);
  std::memcpy(strSubName, other.strSubName, sizeof strSubName);
  ucValue1 = other.ucValue1;
  ucValue2 = other.ucValue2;
  ssValue = other.ssValue;
  ulValue = other.ulValue;
  avatar.bodyType = other.avatar.bodyType;
  avatar.frameId = other.avatar.frameId;
  for (int i = 0; i < kAVATAR_ITEMS; ++i) avatar.catalogue.items[i] = other.avatar.catalogue.items[i];
}

cEventResult::cEventResult() { clear(); }

void cEventResult::clear() {
  clearHead();
  for (cEventRanker& r : ranker) r.clear();
  // Clearing empties the car but keeps the number plate it was given.
  const cNumberPlate plate = winnerCar.plate;
  winnerCar.clear();
  winnerCar.plate = plate;
}

void cEventResult::copyFrom(const cEventResult& other) {
  // Whole-object assignment is deleted in this class, so the head is assigned through the base.
  // This takes the two hours along, which clearHead would keep.
  static_cast<cEventInfoBase&>(*this) = other;
  for (int32_t i = 0; i < kRankers; ++i) ranker[i].copyFrom(other.ranker[i]);
  winnerCar = other.winnerCar;
}

// cEventProgress ------------------------------------------------------------------------------

void cEventProgress::init() { *this = cEventProgress(); }

// A null event leaves the standing as it was. Fields not named here, such as ucQualified and the
// triples, survive an entry.
void cEventProgress::entry(const cEventInfo* info) {
  if (info == nullptr) return;
  ulEventID = info->ulEventID;
  ulSubID = info->usSubID;
  usFlags = info->usFlags;
  std::memset(ulResult, 0, sizeof ulResult);
  ucResult = 0;
  std::memset(ucAfterResult, 0, sizeof ucAfterResult);
  slPlayCount = 0;

  const iGameSessionInfo* session = iGameSessionInfo::get();
  const iPlayerRecord* player = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  const int32_t prefecture = player != nullptr ? player->getArea() : 0;
  usFlags = event_flags::withRegion(usFlags, event_flags::regionIndex(info->usFlags, prefecture));

  // A final passes this test too, since kFinal (0x0006) contains bit 1. On an early return, result
  // word 4 stays 0 from the memset.
  if ((info->usFlags & event_flags::kKeepSetting) == 0) return;
  const cGameDB* db = cGameDB::_pInstance;
  if (db == nullptr || db->pSetting == nullptr) return;
  int32_t racerClass = player != nullptr ? player->getRacerClass() : 0;
  // The class is clamped to the table's rows, since it indexes the table directly.
  if (racerClass < 0) racerClass = 0;
  if (racerClass >= cEventModePointTable::kRow) racerClass = cEventModePointTable::kRow - 1;
  ulResult[4] = static_cast<uint32_t>(db->pSetting->EventMode.VSEventMatchingClassTbl[racerClass]);
}
