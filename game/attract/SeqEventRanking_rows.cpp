// seqEventRanking's rows: the ranker records of the event server into the panels' rows, and
// the information line of the event's condition.
#include <cstdio>
#include <cstring>

#include "game/app/EventInfo.h"
#include "game/attract/SeqEventRanking.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/messages/VostMessages.h"

namespace {

// Matched byte for byte against the text createHomeAreaName writes, so these constants must stay
// in that same encoding; the escapes keep the source file's own encoding out of it.
constexpr char kMalaysia[] = "\x83\x7D\x83\x8C\x81\x5B\x83\x56\x83\x41";
constexpr char kSingapore[] = "\x83\x56\x83\x93\x83\x4B\x83\x7C\x81\x5B\x83\x8B";
constexpr int32_t kLastHomeCode = 46;
constexpr uint16_t kKindNational = 0x10;
constexpr uint16_t kKindPrefecture = 0x30;
constexpr char kBlank[] = " ";

// Stops at the first of three limits: room for the terminator in out, textSize, or a zero byte.
// The textSize limit lets a record field that fills its array without a terminator be read without
// running past it; a 32-byte out takes at most 31 characters.
void copyBounded(char* out, size_t size, const char* text, size_t textSize) {
  if (size == 0) return;
  size_t n = 0;
  while (n + 1 < size && n < textSize && text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

}  // namespace

int32_t seqEventRanking::displayNumber(int32_t ms) {
  if (ms <= 0) return 0;
  if (ms >= 600000) return kMaxDisplayNumber;
  // The digits read as m ss mmm: 83456 ms is 1 x 100000 + 23 x 1000 + 456 = 123456. Each division
  // truncates before it is scaled, so the three parts cannot run into one another.
  return ms / 60000 * 100000 + ms % 60000 / 1000 * 1000 + ms % 1000;
}

int32_t seqEventRanking::areaGroup(int32_t code) {
  // Negative codes are folded onto the last entry too, which keeps the table index within 0 to 53.
  if (code < 0 || code > kLastAreaCode) code = kLastAreaCode;
  return cPrefNameDB::_saPrefInfoArray[code].slRegionNo - 7;
}

void seqEventRanking::homeAreaText(int32_t code, char* out) {
  if (code < 0 || code > kLastAreaCode) code = kLastAreaCode;
  char area[kAreaNameSize] = {};
  cVostObject::createHomeAreaName(static_cast<unsigned char>(code), area, sizeof area);
  char squeezed[cVostAdvEventResult::kHomeSize] = {};
  if (std::strcmp(area, kMalaysia) == 0) {
    std::snprintf(squeezed, sizeof squeezed, "$x[18]%s$x", area);
  } else if (std::strcmp(area, kSingapore) == 0) {
    std::snprintf(squeezed, sizeof squeezed, "$x[17]%s$x", area);
  } else {
    std::snprintf(squeezed, sizeof squeezed, "%s", area);
  }
  // Areas outside the home region are tinted; a name too long for the tint's markup goes plain
  // rather than with its colour tag cut open.
  if (code > kLastHomeCode &&
      std::snprintf(out, cVostAdvEventResult::kHomeSize, "$c[FFFF80FF]%s$c", squeezed) < static_cast<int>(cVostAdvEventResult::kHomeSize)) {
    return;
  }
  std::snprintf(out, cVostAdvEventResult::kHomeSize, "%s", squeezed);
}

void seqEventRanking::carName(uint16_t carId, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  // The name's own length is not known here, so size serves as both bounds and the copy ends at
  // the terminator or when out is full.
  if (car != nullptr && car->pszName != nullptr) copyBounded(out, size, car->pszName.get(), size);
}

// The rows hold pointers into texts and to string literals, not copies, so texts must outlive the
// rows. Avatars that are created are handed back through the avatars array as well as the row.
void seqEventRanking::buildRows(const cEventResult& result, sRowTexts texts[kRankers],
                                cVostAdvEventResult::sRankerData rows[kRankers], _sSerial::_sTexture* avatars[kRankers]) {
  const uint16_t kind = static_cast<uint16_t>(result.usFlags & kKindMask);
  const cEventRanker& first = result.ranker[0];
  int32_t shown = 0;
  for (int32_t i = 0; i < kRankers; ++i) {
    const cEventRanker& r = result.ranker[i];
    cVostAdvEventResult::sRankerData row;
    // An empty name marks an unused place. The row keeps its position as its rank and borrows the
    // first ranker's area for its group, and for the prefecture kind also for its home text; its
    // avatar slot is not written.
    if (r.strName[0] == '\0') {
      row.pDriverName = row.pTeamName = row.pCarName = kBlank;
      row.slRank = i + 1;
      row.slBlock = kind == kKindNational ? 1 : areaGroup(first.ucValue2);
      if (kind == kKindPrefecture) {
        homeAreaText(first.ucValue2, row.strHome);
      } else {
        std::snprintf(row.strHome, sizeof row.strHome, "%s", kBlank);
      }
      rows[i] = row;
      continue;
    }
    if (avatars != nullptr) {
      int32_t items[kAVATAR_ITEMS];
      for (int k = 0; k < kAVATAR_ITEMS; ++k) items[k] = r.avatar.catalogue.items[k];
      avatars[i] = createAvatar(r.avatar.bodyType, items, r.avatar.frameId);
      row.pAvatar = avatars[i];
    }
    copyBounded(texts[i].name, sizeof texts[i].name, r.strName, sizeof r.strName);
    carName(static_cast<uint16_t>(r.ssValue), texts[i].car, sizeof texts[i].car);
    row.pDriverName = texts[i].name;
    row.pTeamName = "";
    row.pCarName = texts[i].car;
    homeAreaText(r.ucValue2, row.strHome);
    const int32_t time = static_cast<int32_t>(r.ulValue);
    // Equal times share a rank and the next different time takes its position: times 60000, 61000,
    // 61000, 62000 give ranks 1, 2, 2, 4. This relies on equal times being neighbours in the
    // result.
    if (i == 0) {
      shown = 1;
    } else if (time != static_cast<int32_t>(result.ranker[i - 1].ulValue)) {
      shown = i + 1;
    }
    row.slRank = shown;
    row.slClass = r.ucValue1;
    row.slBlock = kind == kKindNational ? 1 : areaGroup(r.ucValue2);
    row.slPoint = time;
    row.slTime = displayNumber(time);
    rows[i] = row;
  }
}

// The condition word holds the course in bits 0-7, time in 20-23, weather in 24-27 and direction
// in 28-31. For example, 0x10100005 gives course 5 with its second direction name, sunny, night.
// An unknown course leaves out empty.
void seqEventRanking::infoLine(uint32_t condition, bool chinese, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  const cCourseDB* db = cCourseDB::getInstance();
  const cCourseData* course = db != nullptr ? db->getCourse(static_cast<int32_t>(condition & 0xFF)) : nullptr;
  if (course == nullptr) return;
  const uint32_t time = (condition >> 20) & 0xF;
  const uint32_t weather = (condition >> 24) & 0xF;
  const uint32_t direction = (condition >> 28) & 0xF;
  // 15 in a field means it is not specified: a direction of 15 leaves the course name alone, while
  // time and weather both at 15 drop just those two words.
  if (direction == 0xF) {
    std::snprintf(out, size, "%s", course->szName);
    return;
  }
  const char* dirName = direction < 2 ? course->szDirName[direction] : "";
  if (time == 0xF && weather == 0xF) {
    std::snprintf(out, size, "%s %s", course->szName, dirName);
    return;
  }
  const sMsgOne& w = weather == 0 ? rscMessagesUTF8::nsCommon::sunny : rscMessagesUTF8::nsCommon::rainy;
  const sMsgOne& t = time == 0 ? rscMessagesUTF8::nsCommon::noon : rscMessagesUTF8::nsCommon::night;
  std::snprintf(out, size, "%s %s %s %s", course->szName, dirName, w.pick(chinese), t.pick(chinese));
}
