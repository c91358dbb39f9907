// cVostObject: the fixed text forms of the screens (times, points, ranks, dates, areas) and
// the course and team lookups of the 2D resources.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostObject.h"

namespace {

constexpr int32_t kMsPerMinute = 60000;
// Eleven characters of "999,999,999" plus the terminator. createPointString counts on this size
// and kPointCap matching.
constexpr int32_t kPointBytes = 12;
constexpr int32_t kPointCap = 999999999;
constexpr int32_t kWorkBytes = 256;
const char kOneBlank[] = " ";

// The course tables in course order: direction numbers for directions 0 and 1, course number.
struct CourseRow {
  int32_t dir0;
  int32_t dir1;
  int32_t velostraId;
};
// Indexed by the position courseRow finds in course_names::kCodeName, so both tables must keep the
// same order. A course added to kCourseCount without a row here would read as zeros.
constexpr CourseRow kCourseRows[course_names::kCourseCount] = {
    {1, 2, 1}, {3, 4, 2}, {3, 4, 3}, {3, 4, 4}, {3, 5, 5}, {6, 7, 7}, {6, 7, 6}, {3, 4, 8},
};

// Exact, case-sensitive match; a null key counts as unknown, so both lookups below can pass their
// argument straight in.
int32_t courseRow(const char* key) {
  if (key == nullptr) return -1;
  for (int32_t i = 0; i < course_names::kCourseCount; ++i) {
    if (std::strcmp(key, course_names::kCodeName[i]) == 0) return i;
  }
  return -1;
}

// The size test comes first because size - 1 would wrap around for 0. For other sizes the result
// is terminated, so size 3 turns "***" into "**". The text itself must not be null.
void copyCut(char* buf, unsigned int size, const char* text) {
  if (buf == nullptr || size == 0) return;
  const size_t n = std::min<size_t>(std::strlen(text), size - 1);
  std::memcpy(buf, text, n);
  buf[n] = '\0';
}

}  // namespace

// Shift-JIS team names of the story's rivals.
const char* const cVostObject::kImitatorGroupName =
    "\x83\x56\x83\x83\x83\x68\x83\x45\x83\x7e\x83\x89\x81\x5b\x83\x57\x83\x85";
// The position is the answer: getVODIRivalStickerID returns index + 1, so reordering the names
// changes the sticker numbers.
const char* const cVostObject::kRivalTeamNames[4] = {
    "\x83\x7e\x83\x89\x81\x5b\x83\x57\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x93\x83\x4f",
    "\x83\x69\x83\x43\x83\x67\x83\x7a\x81\x5b\x83\x4e\x83\x58\x92\x63",
    "\x83\x41\x83\x43\x83\x41\x83\x93\x83\x51\x81\x5b\x83\x67\x92\x63",
    "\x83\x94\x83\x48\x83\x8b\x83\x65\x92\x63",
};

char* cVostObject::createLapTimeString(int32_t ms, char* buf) {
  if (ms <= 0) {
    std::snprintf(buf, 9, "-'--\"---");
    return buf;
  }
  // 83456 ms gives 1 minute, 23456 / 1000 = 23 seconds and 456 ms: 1'23"456. Ten minutes (600000
  // ms) would need a ninth character, hence the fixed ceiling below.
  const int32_t minutes = ms / kMsPerMinute;
  if (minutes < 10) {
    std::snprintf(buf, 9, "%d'%02d\"%03d", minutes, (ms % kMsPerMinute) / 1000, ms % 1000);
  } else {
    std::snprintf(buf, 9, "%d'%02d\"%03d", 9, 59, 999);
  }
  return buf;
}

// The result is not always buf: it can point inside buf or to the shared constant blank, so
// callers must use the returned pointer and must not write through it.
char* cVostObject::createPointString(int32_t value, char* buf, unsigned int size) {
  if (value <= 0) {
    if (size <= 1 || buf == nullptr) return const_cast<char*>(kOneBlank);
    buf[0] = '0';
    buf[1] = '\0';
    return buf;
  }
  if (size < static_cast<unsigned int>(kPointBytes) || buf == nullptr) return const_cast<char*>(kOneBlank);
  // A ten-digit value takes 13 characters with its commas and would run below buf[0].
  if (value > kPointCap) value = kPointCap;
  std::memset(buf, 0, kPointBytes);
  // Byte 11 keeps the zero from memset as terminator, and the digits go in from byte 10 downwards.
  // 1234567 fills bytes 10 to 2 as "1,234,567" and buf + 2 is returned; the capped maximum reaches
  // byte 0 exactly.
  int32_t at = kPointBytes - 2;
  int32_t digits = 0;
  while (value > 0) {
    // The comma is written only once another digit is known to follow, so 999 gets none and 1000
    // becomes "1,000".
    if (digits > 0 && digits % 3 == 0) buf[at--] = ',';
    buf[at--] = static_cast<char>('0' + value % 10);
    value /= 10;
    ++digits;
  }
  return buf + at + 1;
}

void cVostObject::getTeamRankString(char* buf, int32_t rank, int32_t members) {
  // Tested before the ace case, so rank 1 in a team of one shows "--". The longest numbered form,
  // with two ten-digit numbers, takes 29 bytes and fits the 32.
  if (members <= 1 || rank <= 0) {
    std::snprintf(buf, 32, "--");
  } else if (rank == 1) {
    std::snprintf(buf, 32, "ACE(%d\x90\x6c\x92\x86)", members);
  } else {
    std::snprintf(buf, 32, "No.%d(%d\x90\x6c\x92\x86)", rank, members);
  }
}

char* cVostObject::createLocalTimeString(const int32_t& time, char* buf, unsigned int size) {
  char work[kWorkBytes];
  // The stored seconds are 32-bit; localtime takes the platform's time_t.
  const time_t t = static_cast<time_t>(time);
  struct tm local {};
  const bool ok = localtime_r(&t, &local) != nullptr;
  // tm_year counts from 1900, so the limit of 8100 keeps the year within four digits (up to 9999).
  // A time of 0 is not treated as empty: it prints the local date of the epoch.
  if (ok && local.tm_year < 8100 && local.tm_mon <= 11 && local.tm_mday >= 1 && local.tm_mday <= 31) {
    std::snprintf(work, sizeof work, "%04d$t[2].$t$t[4]%02d$t$t[6].$t$t[8]%02d$t", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday);
  } else {
    std::snprintf(work, sizeof work, "----.--.--");
  }
  copyCut(buf, size, work);
  return buf;
}

void cVostObject::createHomeAreaName(unsigned char area, char* buf, unsigned int size) {
  if (area > cPrefNameDB::kPrefCount - 1) {
    copyCut(buf, size < 4 ? size : 4, "***");
    return;
  }
  const char* text = cPrefNameDB::_saPrefInfoArray[area].pszPrefName;
  copyCut(buf, size, text != nullptr ? text : "");
}

int32_t cVostObject::getCouseDirID(int32_t direction, const char* courseKey) {
  // An unknown key must leave here, before its -1 could index the table.
  const int32_t row = courseRow(courseKey);
  if (row < 0) return 0;
  if (direction == 0) return kCourseRows[row].dir0;
  if (direction == 1) return kCourseRows[row].dir1;
  return 0;
}

int32_t cVostObject::CourseNameToVelostraID(const char* courseKey) {
  const int32_t row = courseRow(courseKey);
  return row < 0 ? -1 : kCourseRows[row].velostraId;
}

int32_t cVostObject::getVODIRivalStickerID(const char* teamName, const char* groupName) {
  // The group is compared first and wins over any team name; it also lets a null team name still
  // give 5. Both comparisons are by byte, so the names must arrive in Shift-JIS.
  if (groupName != nullptr && std::strcmp(groupName, kImitatorGroupName) == 0) return 5;
  if (teamName == nullptr) return 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (std::strcmp(teamName, kRivalTeamNames[i]) == 0) return i + 1;
  }
  return 0;
}
