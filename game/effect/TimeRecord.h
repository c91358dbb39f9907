// cTimeRecord: the player's best times per course, direction and weather, over the player
// data's table of 24-byte time records (four per course at course x 4 + direction x 2 +
// weather). A result is a new record when its slot is empty (car key -1), holds no time (0 or
// below) or a longer time; an equal time is not. A packed course code whose direction or
// weather field is above 1, or whose course number lies beyond the table, is refused: false,
// nothing stored.
#pragma once

#include <cstdint>

class cRecordData;
struct sTimeAttackRecord;

class cTimeRecord {
public:
  static constexpr uint32_t kCourseMask = 0xFFu;
  static constexpr uint32_t kWeatherShift = 24;
  static constexpr uint32_t kDirectionShift = 28;
  static constexpr uint32_t kFieldMask = 0xFu;
  static constexpr uint32_t kSlotsPerCourse = 4;

  // The table (not owned) of count records.
  cTimeRecord(sTimeAttackRecord* table, uint32_t count) : pRecord(table), ulCount(count) {}

  bool updateRecord(unsigned long courseCode, const cRecordData* record);
  bool isRecordUpdated(unsigned long courseCode, const cRecordData* record) const;

  // The slot of a packed course code; false when the code has no slot in the table.
  bool getSlot(unsigned long courseCode, uint32_t& slot) const;
  // A stored record as a cRecordData (field by field).
  static void toRecordData(const sTimeAttackRecord& from, cRecordData& to);

private:
  sTimeAttackRecord* pRecord;
  uint32_t ulCount;
};
