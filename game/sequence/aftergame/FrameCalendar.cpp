/*
 * Finds the ids marked for one month and one kind in a comma-separated text and picks one by a
 * random number. The functions fit together in order: fileYear maps a year onto one of three,
 * fileName builds the path, readFile loads the bytes, candidates filters the lines and pick
 * chooses. No state is kept between calls.
 */
#include "game/sequence/aftergame/FrameCalendar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace framecalendar {

namespace {

// The field must be exactly these two bytes; a space beside the mark makes it not count.
bool isMark(const char* field, size_t length) {
  return length == 2 && static_cast<uint8_t>(field[0]) == 0x81 && static_cast<uint8_t>(field[1]) == 0x9B;
}

// The id field read with strtoul on a bounded copy; a field too long for any number reads as
// the digits it begins with (cut to 8 bits like every id).
uint8_t readId(const char* field, size_t length) {
  char text[64];
  const size_t n = length < sizeof text - 1 ? length : sizeof text - 1;
  std::memcpy(text, field, n);
  text[n] = '\0';
  // Base 0 lets the prefix choose the base, so "010" reads as 8 and "0x10" as 16; text without
  // digits gives 0.
  return static_cast<uint8_t>(std::strtoul(text, nullptr, 0));
}

}  // namespace

std::string fileName(int32_t year, const char* dataDir) {
  char name[64];
  std::snprintf(name, sizeof name, "MYFRAME/myfout_%d.txt", static_cast<int>(year));
  return std::string(dataDir != nullptr ? dataDir : "./data") + "/" + name;
}

int32_t fileYear(int32_t year) {
  // The second modulo keeps the remainder within 0 to 2 for negative years too: -1 gives 2, as
  // 2012 does, hence 2009.
  switch (((year % 3) + 3) % 3) {
    case 0: return 2010;
    case 1: return 2011;
    default: return 2009;
  }
}

std::vector<uint8_t> candidates(const char* bytes, size_t size, int32_t month, int32_t kind) {
  std::vector<uint8_t> ids;
  if (bytes == nullptr || month < 1 || month > kMonths || kind < 0 || kind >= kKinds) return ids;
  const size_t kindField = 1 + static_cast<size_t>(kind);
  // Field 0 is the id, the kinds follow from field 1, and month 1 comes right after the last kind.
  const size_t monthField = 1 + kKinds + static_cast<size_t>(month - 1);
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && bytes[end] != '\n') ++end;
    size_t lineEnd = end;
    if (lineEnd > at && bytes[lineEnd - 1] == '\r') --lineEnd;
    const bool comment = lineEnd - at >= 2 && bytes[at] == '/' && bytes[at + 1] == '/';
    if (!comment && lineEnd > at) {
      uint8_t id = 0;
      bool kindMarked = false;
      bool monthMarked = false;
      size_t field = 0;
      size_t start = at;
      // Runs up to and including lineEnd, because the last field has no comma to close it.
      for (size_t i = at; i <= lineEnd; ++i) {
        if (i < lineEnd && bytes[i] != ',') continue;
        const size_t length = i - start;
        if (field == 0) id = readId(bytes + start, length);
        if (field == kindField) kindMarked = isMark(bytes + start, length);
        if (field == monthField) monthMarked = isMark(bytes + start, length);
        ++field;
        start = i + 1;
      }
      if (kindMarked && monthMarked) ids.push_back(id);
    }
    at = end + 1;
  }
  return ids;
}

bool readFile(const std::string& path, std::vector<char>& out) {
  out.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

uint8_t pick(const std::vector<uint8_t>& ids, uint32_t random) {
  if (ids.empty()) return 0;
  const uint16_t count = static_cast<uint16_t>(ids.size());
  if (count == 0) return 0;  // a count that 16 bits cannot hold wraps like the stored one
  // Only the low 16 bits count: 65541 acts as 5, and with three ids 5 % 3 gives place 2, counted
  // from 0.
  const uint16_t place = static_cast<uint16_t>(static_cast<uint16_t>(random & 0xFFFFu) % count);
  uint16_t seen = 0;
  for (uint8_t id : ids) {
    if (id == 0) continue;
    if (seen == place) return id;
    ++seen;
  }
  return 0;
}

}  // namespace framecalendar
