// cRanker: one ranking record as it lies in the battery-backed memory (48 bytes,
// little-endian). The ranking tables hand out pointers into the working image and callers read
// and change records in place, so the class is the stored layout itself: fixed-width members,
// standard layout, offsets pinned below. The record is read only on little-endian hosts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

class cRecordData;
class iPlayerRecord;

class cRanker {
public:
  static constexpr uint32_t kNameSize = 20;

  void init() {}
  bool isValid() const { return strName[0] != '\0'; }
  // From a player and a race record: name (19 characters at most), current car, area, the
  // record's two flags swapped, value, the system time now, the section times and the total.
  void set(const iPlayerRecord* player, uint32_t value, const cRecordData* record);
  void set(const char* name, uint16_t car, uint8_t area, uint8_t flags, uint32_t value, uint32_t date, uint32_t a,
           uint32_t b, uint32_t c, uint32_t d);

  char strName[kNameSize];  // Shift-JIS, NUL-terminated
  uint16_t usCarId;         // maker x 256 + model
  uint8_t ucArea;
  uint8_t ucFlags;  // bit 0 = bit 1 of the race record's flags, bit 1 = its bit 0
  uint32_t ulValue;
  uint32_t ulDate;  // system time in seconds
  uint32_t ulSplit[3];
  uint32_t ulTotal;  // milliseconds; lower is better
};

static_assert(std::endian::native == std::endian::little, "the ranking records are read in place");
static_assert(sizeof(cRanker) == 48);
static_assert(offsetof(cRanker, usCarId) == 20);
static_assert(offsetof(cRanker, ucArea) == 22);
static_assert(offsetof(cRanker, ucFlags) == 23);
static_assert(offsetof(cRanker, ulValue) == 24);
static_assert(offsetof(cRanker, ulDate) == 28);
static_assert(offsetof(cRanker, ulSplit) == 32);
static_assert(offsetof(cRanker, ulTotal) == 44);
