// cTimeRecord: the personal-best test and store.
#include "game/effect/TimeRecord.h"

#include "game/app/RecordData.h"
#include "game/playerdata/Garage.h"

// Bits 0-7 of the code hold the course, bits 24-27 the weather and bits 28-31 the direction; bits
// 8-23 are ignored. 0x11000003 gives course 3, weather 1 and direction 1, so slot 3 x 4 + 2 + 1 =
// 15, which needs a table of at least 16 records. slot is written only on success.
bool cTimeRecord::getSlot(unsigned long courseCode, uint32_t& slot) const {
  const auto code = static_cast<uint32_t>(courseCode);
  const uint32_t course = code & kCourseMask;
  const uint32_t weather = (code >> kWeatherShift) & kFieldMask;
  const uint32_t direction = (code >> kDirectionShift) & kFieldMask;
  if (pRecord == nullptr || weather > 1 || direction > 1) return false;
  const uint64_t s = static_cast<uint64_t>(course) * kSlotsPerCourse + direction * 2u + weather;
  if (s >= ulCount) return false;
  slot = static_cast<uint32_t>(s);
  return true;
}

bool cTimeRecord::isRecordUpdated(unsigned long courseCode, const cRecordData* record) const {
  uint32_t slot = 0;
  if (record == nullptr || !getSlot(courseCode, slot)) return false;
  const sTimeAttackRecord& held = pRecord[slot];
  // Both times compare as signed values, so a stored time of 0x80000000 or more turns negative and
  // counts as no time.
  const auto heldTime = static_cast<int32_t>(held.time);
  const auto newTime = static_cast<int32_t>(record->ulTotalTime);
  const bool empty = static_cast<int16_t>(held.carID) == -1;
  return empty || heldTime <= 0 || newTime < heldTime;
}

bool cTimeRecord::updateRecord(unsigned long courseCode, const cRecordData* record) {
  if (!isRecordUpdated(courseCode, record)) return false;
  uint32_t slot = 0;
  // The result needs no check: isRecordUpdated has just resolved the same code.
  getSlot(courseCode, slot);
  sTimeAttackRecord& to = pRecord[slot];
  to.carID = static_cast<uint16_t>(record->ssCarID);
  to.flags = record->ucFlags;
  to.time = record->ulTotalTime;
  for (int k = 0; k < 3; ++k) to.sect[k] = record->ulSectionTime[k];
  to.extra[0] = record->usOnlineRank;
  to.extra[1] = record->usStoreRank;
  return true;
}

// The reverse of updateRecord's copy; both must agree on which rank sits in extra[0] and which in
// extra[1].
void cTimeRecord::toRecordData(const sTimeAttackRecord& from, cRecordData& to) {
  to.ssCarID = static_cast<int16_t>(from.carID);
  to.ucFlags = from.flags;
  to.ulTotalTime = from.time;
  for (int k = 0; k < 3; ++k) to.ulSectionTime[k] = from.sect[k];
  to.usOnlineRank = from.extra[0];
  to.usStoreRank = from.extra[1];
}
