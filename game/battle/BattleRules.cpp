// The battle's shared rules.
#include "game/battle/BattleRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/playerdata/PlayerData.h"

namespace battle {

namespace {
// Computes the battle's shared values without keeping state between calls. Course words are packed
// by courseCode, where a negative direction, weather or time becomes the open value 0xF;
// drawOpenFields later replaces just those fields, and eventRandomMode classifies a word that
// still has them. Results depend on the sequence of draws, so the order of calls to random is part
// of the outcome.
uint32_t field(int32_t value) { return value < 0 ? kFIELD_OPEN : static_cast<uint32_t>(value) & 0xF; }
}  // namespace

uint32_t courseCode(int32_t direction, int32_t weather, int32_t time, int32_t courseType, int32_t course) {
  // With all five arguments -1 the result is 0xFFFF00FF, equal to kCOURSE_NONE; courseCode(-1, 1,
  // 0, 0, 7) gives 0xF1000007.
  return field(direction) << 28 | field(weather) << 24 | field(time) << 20 |
         (static_cast<uint32_t>(courseType) & 0xF) << 16 | (static_cast<uint32_t>(course) & 0xFF);
}

uint32_t randomCourse(RandomSource random) {
  // Exclusive upper bounds: r = 66 fails the first three and gives course 3, while 218 to 255
  // match none and leave course 7.
  static constexpr int32_t kBelow[] = {9, 28, 66, 104, 142, 180, 218};
  const int32_t r = random() % 256;
  int32_t course = 7;
  for (int32_t i = 0; i < 7; ++i) {
    if (r < kBelow[i]) {
      course = i;
      break;
    }
  }
  const int32_t weather = random() % 256 > 178 ? 1 : 0;
  const int32_t direction = random() % 2;
  const int32_t time = random() % 2;
  return courseCode(direction, weather, time, 0, course);
}

uint32_t drawOpenFields(uint32_t code, RandomSource random) {
  // A field already set takes no draw, so the number of calls to random varies with the code.
  if (directionOf(code) == kFIELD_OPEN) {
    const uint32_t d = random() % 100 <= 50 ? 1 : 0;
    code = (code & ~(0xFu << 28)) | d << 28;
  }
  if (weatherOf(code) == kFIELD_OPEN) {
    const uint32_t w = random() % 100 <= 30 ? 1 : 0;
    code = (code & ~(0xFu << 24)) | w << 24;
  }
  if (timeOf(code) == kFIELD_OPEN) {
    const uint32_t t = random() % 100 <= 50 ? 1 : 0;
    code = (code & ~(0xFu << 20)) | t << 20;
  }
  return code;
}

int32_t eventRandomMode(uint32_t code) {
  if (weatherOf(code) != kFIELD_OPEN) return 0;
  return directionOf(code) != kFIELD_OPEN ? 3 : 2;
}

int32_t winRateDigits(uint32_t battles, uint32_t wins) {
  if (battles == 0) return 0;
  const double rate = static_cast<double>(wins) * 10000.0 / static_cast<double>(battles) * 0.01;
  char text[32];
  std::snprintf(text, sizeof text, "%6.1f", rate);
  int32_t digits = 0;
  // Skipping blanks and the decimal point leaves tenths of a percent: 2 wins in 3 print as 66.7
  // and give 667, 3 in 3 give 1000.
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
  }
  return digits;
}

void countBattle(sBattleRecord& record, bool won) {
  if (won) {
    ++record.games;
    ++record.wins;
    record.curStreakIsLoss = 0;
    ++record.curStreak;
    if (record.curStreak > record.maxStreak) record.maxStreak = record.curStreak;
  } else {
    // Must run before games and curStreak change: a first-ever loss, or one that ends a winning
    // run, gives 0 and the next loss gives 1.
    record.curStreakIsLoss = record.games > 0 && record.curStreak == 0 ? 1 : 0;
    ++record.games;
    record.curStreak = 0;
  }
}

int32_t clampEventMatching(int32_t value, int32_t driverClass, const int32_t* table, int32_t entries) {
  if (table == nullptr || entries <= 0) return value;
  const int32_t row = driverClass < 0 ? 0 : (driverClass >= entries ? entries - 1 : driverClass);
  // With a table of 10, 20, 30 and class 1 the floor is 15 and the ceiling 30, so 12 becomes 15
  // and 40 becomes 30.
  int32_t low = table[row] - 5;
  if (low < 0) low = 0;
  if (value < low) return low;
  const int32_t high = table[entries - 1];
  return value > high ? high : value;
}

void countCut(sBattleRecord& record) {
  if (record.noContest < UINT32_MAX) ++record.noContest;
}

int32_t timedSections(int32_t sectionPoints, int32_t courseType, int32_t laps) {
  int32_t n = sectionPoints - 1;
  if (n < 0) n = 0;
  // Four points make 3 sections, or 9 over three laps; a lap count of 0 or less counts as one.
  if (courseType == kCOURSE_TYPE_LAP) n *= laps > 0 ? laps : 1;
  return n;
}

void guestName(bool chinese, bool secondSeat, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  // "プレイヤー１" / "プレイヤー２" and "ＲＩＶＡＬ１" / "ＲＩＶＡＬ２" in Shift-JIS, six
  // double-byte characters each.
  const char* text = chinese ? (secondSeat ? "\x82\x71\x82\x68\x82\x75\x82\x60\x82\x6B\x82\x51"
                                           : "\x82\x71\x82\x68\x82\x75\x82\x60\x82\x6B\x82\x50")
                             : (secondSeat ? "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\x51"
                                           : "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\x50");
  const size_t limit = std::min(static_cast<size_t>(kGuestNameBytes), outSize - 1);
  size_t n = 0;
  while (text[n] != '\0') {
    const unsigned char lead = static_cast<unsigned char>(text[n]);
    // A Shift-JIS lead byte takes its trail byte along: with outSize 8 the limit is 7 and copying
    // stops at 6 bytes, three whole characters.
    const size_t len = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    if (n + len > limit) break;
    n += len;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace battle
