// The battle selection word the course screens show: bits 0 to 7 the course-table index (254
// the random course, 255 not chosen), bits 20 to 23 the time of day (0 day, 1 night), bits 24
// to 27 the weather (0 fine, 1 rain), bits 28 to 31 the route; 15 in a field is not chosen.
// The pictures of its parts as the 2D resources number them.
#pragma once

#include <cstdint>

namespace vostword {

inline constexpr uint32_t kNothingChosen = 0xFFFF00FFu;  // -65281
inline constexpr uint32_t kRandomCourse = 0xFFFF00FEu;   // -65282: the random course, nothing else
inline constexpr uint32_t kCourseRandom = 254;
inline constexpr uint32_t kCourseNone = 255;
inline constexpr uint32_t kFieldNone = 15;
inline constexpr int32_t kRandomPicture = 9;

inline uint32_t course(uint32_t w) { return w & 0xFFu; }
inline uint32_t timeOf(uint32_t w) { return (w >> 20) & 0xFu; }
inline uint32_t weather(uint32_t w) { return (w >> 24) & 0xFu; }
inline uint32_t route(uint32_t w) { return (w >> 28) & 0xFu; }
inline uint32_t make(uint32_t courseIndex, uint32_t routeNo, uint32_t weatherNo, uint32_t timeNo) {
  return (courseIndex & 0xFFu) | ((timeNo & 0xFu) << 20) | ((weatherNo & 0xFu) << 24) | ((routeNo & 0xFu) << 28) |
         0x000F0000u;
}

// The course table's key of an index (null outside the table).
const char* courseKey(int32_t courseIndex);
// 9 for the random course, else the course's 2D number (below 0 shown as 0).
int32_t coursePicture(uint32_t word);
int32_t routePicture(uint32_t word);
inline int32_t weatherPicture(uint32_t word) { return static_cast<int32_t>(weather(word)) + 1; }
inline int32_t timePicture(uint32_t word) { return static_cast<int32_t>(timeOf(word)) + 3; }

}  // namespace vostword
