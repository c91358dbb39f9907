// Condition records and resource names of the course's drawing.
#include "game/course/CourseCondition.h"

#include "game/playerdata/CourseDB.h"

namespace coursecondition {

// Gives "" and not null for a missing record or a slot out of range, so callers may test the first
// character at once. Night with rain reads record 2 + 1 = 3.
const char* environmentFile(const cCourseData* record, COURSE_TIME time, COURSE_WEATHER weather, int32_t slot) {
  if (record == nullptr || slot < 0 || slot >= cCourseData::kEnvironmentFiles) return "";
  return record->szEnvironment[recordIndex(time, weather)][slot];
}

std::string resourceName(const char* path) {
  if (path == nullptr) return std::string();
  const cCourseDB* db = cCourseDB::getInstance();
  return db != nullptr ? db->xafPath(path) : std::string(path);
}

}  // namespace coursecondition
