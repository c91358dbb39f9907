// The code names of the game's courses 0 to 7, in course-number order: the identifiers the
// course table keys its courses by. The race director matches its per-course rules by these
// names, and the data-tree generator names the courses it writes with the same list, so the
// two can never drift apart. Header only, so the generator needs nothing else of the game.
#pragma once

#include <cstdint>

namespace course_names {

inline constexpr int32_t kCourseCount = 8;
inline constexpr const char* kCodeName[kCourseCount] = {
    "Harrow", "Lindmoor", "Cobalt", "Sable", "Tallow", "Vesper", "Ringwood", "Selector",
};

}  // namespace course_names
