// Time-attack rankings of the stand-ins, one list per course index (the course key's number,
// direction and weather, as the ranking messages name a course). Each player keeps his best
// time; a checked time ranks after every other player's time that is better or equal (the one
// who set it first stays ahead). The ten-best and car-best tables are made from the lists in
// the ranking records' wire form, with the cabinet's own record writer.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "game/playerdata/PlayerDBMessages.h"

namespace servers {

struct TimeEntry {
  uint32_t userID = 0;  // the player (for the store's rankings: the first card id)
  uint32_t total = 0;   // ms
  uint32_t sections[3] = {};
  uint32_t date = 0;    // seconds
  uint16_t carID = 0xFFFF;
  uint8_t area = 0;
  std::string name;
};

class TimeRankings {
public:
  // The rank (0 = best, as the cabinets count and show it plus one) of the entry's time among
  // the other players' best times; the entry is kept when it is the player's best. -1 for a
  // course index out of range or a zero time.
  int32_t check(uint8_t courseIndex, const TimeEntry& entry);
  // The ten best of a course into a table (sections: the best's), with the date of its newest
  // row; false when the course has no time newer than since.
  bool tenBest(uint8_t courseIndex, uint32_t since, playerdb::sTenBestTable* table) const;
  // The best time of each car on the course, best first (31 rows at most).
  bool carBest(uint8_t courseIndex, uint32_t since, playerdb::sCarBestTable* table) const;
  size_t size(uint8_t courseIndex) const;
  // A course's list, best first (empty for a course index out of range).
  std::vector<TimeEntry> entries(uint8_t courseIndex) const;

private:
  uint32_t newest(uint8_t courseIndex) const;
  mutable std::mutex mutex_;
  std::vector<TimeEntry> lists_[playerdb::kCourseIndices];
};

}  // namespace servers
