// The time of day, weather and direction a course is run in, as the course's drawing reads them
// from the course word: any value other than 0 counts as night, rain or reverse, so a condition
// always picks one of the four records of the course table (day dry, day rain, night dry,
// night rain) and never indexes past them.
#pragma once

#include <cstdint>
#include <string>

class cCourseData;

enum COURSE_TIME : int32_t { kCOURSE_TIME_DAY = 0, kCOURSE_TIME_NIGHT = 1 };
enum COURSE_WEATHER : int32_t { kCOURSE_WEATHER_DRY = 0, kCOURSE_WEATHER_RAIN = 1 };
// Named apart from the path's COURSE_DIRECTION (-1 and +1), which the same files may see.
enum COURSE_DIRECTION_INDEX : int32_t { kCOURSE_DIRECTION_INDEX_FORWARD = 0, kCOURSE_DIRECTION_INDEX_REVERSE = 1 };

namespace coursecondition {

// The course table's condition record: time x 2 + weather, each taken as 0 or 1.
inline int32_t recordIndex(COURSE_TIME time, COURSE_WEATHER weather) {
  return (time != kCOURSE_TIME_DAY ? 2 : 0) + (weather != kCOURSE_WEATHER_DRY ? 1 : 0);
}

// A file name of the record's condition block (ModelData is slot 0 of cCourseData's keys); ""
// without a record.
const char* environmentFile(const cCourseData* record, COURSE_TIME time, COURSE_WEATHER weather, int32_t slot);

// The name under which the course's loading storage holds a data file: its path inside the
// course archive while the course table is published, else the path as given. The storage finds
// a file only by the very string it was added under, so every user goes through here.
std::string resourceName(const char* path);

}  // namespace coursecondition
