// The stand-ins' time-attack rankings.
#include "tools/servers/TimeRankings.h"

#include <algorithm>
#include <cstring>

#include "game/util/Ranker.h"

namespace servers {

namespace {

cRanker rankerOf(const TimeEntry& e) {
  cRanker r{};
  std::snprintf(r.strName, sizeof r.strName, "%s", e.name.c_str());
  r.usCarId = e.carID;
  r.ucArea = e.area;
  r.ucFlags = 0;
  r.ulValue = e.userID;
  r.ulDate = e.date;
  std::copy(e.sections, e.sections + 3, r.ulSplit);
  r.ulTotal = e.total;
  return r;
}

}  // namespace

int32_t TimeRankings::check(uint8_t courseIndex, const TimeEntry& entry) {
  if (courseIndex >= playerdb::kCourseIndices || entry.total == 0) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TimeEntry>& list = lists_[courseIndex];
  int32_t rank = 0;
  for (const TimeEntry& e : list)
    if (e.userID != entry.userID && e.total <= entry.total) ++rank;
  auto own = std::find_if(list.begin(), list.end(), [&](const TimeEntry& e) { return e.userID == entry.userID; });
  if (own == list.end()) {
    list.push_back(entry);
  } else if (entry.total < own->total) {
    *own = entry;
  } else {
    return rank;
  }
  // Kept in rank order; among equal times the earlier one first.
  std::stable_sort(list.begin(), list.end(), [](const TimeEntry& a, const TimeEntry& b) { return a.total < b.total; });
  return rank;
}

uint32_t TimeRankings::newest(uint8_t courseIndex) const {
  uint32_t latest = 0;
  for (const TimeEntry& e : lists_[courseIndex]) latest = std::max(latest, e.date);
  return latest;
}

bool TimeRankings::tenBest(uint8_t courseIndex, uint32_t since, playerdb::sTenBestTable* table) const {
  if (courseIndex >= playerdb::kCourseIndices) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::vector<TimeEntry>& list = lists_[courseIndex];
  if (list.empty() || newest(courseIndex) <= since) return false;
  *table = playerdb::sTenBestTable{};
  table->courseIndex = courseIndex;
  std::copy(list.front().sections, list.front().sections + 3, table->sections);
  for (size_t n = 0; n < list.size() && n < static_cast<size_t>(playerdb::kTenBestRows); ++n)
    playerdb::rankerToWire(table->records[n], rankerOf(list[n]), false);
  return true;
}

bool TimeRankings::carBest(uint8_t courseIndex, uint32_t since, playerdb::sCarBestTable* table) const {
  if (courseIndex >= playerdb::kCourseIndices) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::vector<TimeEntry>& list = lists_[courseIndex];
  if (list.empty() || newest(courseIndex) <= since) return false;
  *table = playerdb::sCarBestTable{};
  table->courseIndex = courseIndex;
  std::vector<uint16_t> cars;
  for (const TimeEntry& e : list) {
    if (std::find(cars.begin(), cars.end(), e.carID) != cars.end()) continue;
    if (cars.size() >= static_cast<size_t>(playerdb::kCarBestRows)) break;
    playerdb::rankerToWire(table->records[cars.size()], rankerOf(e), true);
    cars.push_back(e.carID);
  }
  return true;
}

size_t TimeRankings::size(uint8_t courseIndex) const {
  if (courseIndex >= playerdb::kCourseIndices) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return lists_[courseIndex].size();
}

std::vector<TimeEntry> TimeRankings::entries(uint8_t courseIndex) const {
  if (courseIndex >= playerdb::kCourseIndices) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  return lists_[courseIndex];
}

}  // namespace servers
