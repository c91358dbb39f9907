// The card frame calendars: text files of the data tree that say which frames can be drawn for
// which kind in which month. A line that begins with "//" is a comment; every other line holds
// 17 comma-separated fields: the frame id (any base strtoul with base 0 reads, cut to 8 bits),
// four kind columns and twelve month columns, a column marked by exactly the Shift-JIS circle
// (0x81 0x9B). The files are outside data: lines of any length, missing or extra fields and
// numbers of any size are read safely, never past the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace framecalendar {

inline constexpr int32_t kKinds = 4;
inline constexpr int32_t kMonths = 12;
inline constexpr int32_t kFields = 1 + kKinds + kMonths;
inline constexpr uint8_t kNoFrame = 255;

// The file of a year: "./data/MYFRAME/myfout_<year>.txt" (or below dataDir when given).
std::string fileName(int32_t year, const char* dataDir = nullptr);
// The file year of a calendar year: year mod 3 = 0 gives 2010, 1 gives 2011, 2 gives 2009.
int32_t fileYear(int32_t year);

// The ids, in file order, of the lines whose kind (0 to 3) and month (1 to 12) columns are
// both marked; nothing for a kind or month outside those ranges.
std::vector<uint8_t> candidates(const char* bytes, size_t size, int32_t month, int32_t kind);
// The file's bytes; false when it cannot be read.
bool readFile(const std::string& path, std::vector<char>& out);

// A draw among the candidates: the place is (random & 0xFFFF) mod count (both 16-bit), counted
// over the non-zero ids only; 0 when there are no candidates or the place lies beyond them.
uint8_t pick(const std::vector<uint8_t>& ids, uint32_t random);

}  // namespace framecalendar
