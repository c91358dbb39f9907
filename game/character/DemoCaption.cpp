/*
 * Reads a caption file and makes captions from its entries. setup() checks the entry table once,
 * searchIdentifier() turns a clip's identifier into an entry index, and createCaption() checks
 * that entry's text range and builds a cDemoCaption. The caption copies the speaker's name but
 * only points at its text, so the resource's image has to outlive it.
 */
#include "game/character/DemoCaption.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/character/DemoBytes.h"
#include "game/character/DemoResource.h"
#include "game/screens2d/VostPath.h"

// The story's speakers: the data tree's rivals first, then the player's navigator; row 31 is a
// pair of speakers.
const char* const cDemoCaption::_rivalName[2 * kSpeakers] = {
    "デイル : ", "Dale Rook : ", "ミラ : ", "Mira Vance : ", "オスカー : ", "Oskar Hale : ", "ジュノ : ", "Juno Sterling : ",
    "ナビ : ", "Navi : ", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "ジュノ＆ミラ : ", "Juno & Mira : ",
};

// A speaker outside the table leaves an empty name, while the text and line count stay usable.
void cDemoCaption::initialize(const uint8_t* text, int32_t lines, int32_t speaker) {
  pText = text;
  lineCount = lines;
  word = 0;
  std::memset(speakerName, 0, sizeof speakerName);
  // The speaker is checked before it is doubled: a large one from the file would wrap.
  if (speaker < 0 || speaker >= kSpeakers) return;
  const int32_t language = vostIsChinese() ? 1 : 0;
  // Speaker 3 gives row 6 in Japanese and row 7 in Chinese.
  const int32_t row = language + 2 * speaker;
  const char* source = _rivalName[row];
  // At most 59 bytes are copied, so the last byte keeps the zero from the memset and the name
  // stays terminated.
  for (int32_t i = 0; source[i] != '\0' && i + 1 < kSpeakerNameSize; ++i) {
    speakerName[i] = source[i];
    // A backslash and a "0" end the name (from the third character on).
    if (i >= 1 && source[i] == '0' && source[i - 1] == '\\') {
      speakerName[i] = '\0';
      speakerName[i - 1] = '\0';
      break;
    }
  }
}

uint16_t cDemoCaption::getCodeUnit(int32_t line, int32_t unit) const {
  if (pText == nullptr || line < 0 || line >= lineCount || unit < 0 || unit >= 32) return 0;
  const uint8_t* p = pText + static_cast<size_t>(line) * cDemoCaptionResource::kLineBytes + static_cast<size_t>(unit) * 2;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// ---- The caption file -----------------------------------------------------------------------

bool cDemoCaptionResource::initialize(const char* path, const char* text) {
  // A null text becomes an empty name, and one too long for the array is cut.
  std::snprintf(name, sizeof name, "%s", text != nullptr ? text : "");
  return cDemoResourceBase::initialize(path);
}

bool cDemoCaptionResource::initialize(const uint8_t* image, size_t bytes, const char* text) {
  std::snprintf(name, sizeof name, "%s", text != nullptr ? text : "");
  return cDemoResourceBase::initialize(image, bytes);
}

// The header holds the search count at byte 4 and the entry count at byte 8; entries start at byte
// 12. The entry count is checked against the file before it is narrowed to a signed value.
bool cDemoCaptionResource::setup() {
  if (size < 12) return false;
  searchCount = demo_bytes::i32(data + 4);
  const uint32_t entries = demo_bytes::u32(data + 8);
  if (!demo_bytes::fitsArray(12, entries, kEntrySize, size) || entries > INT32_MAX) return false;
  entryCount = static_cast<int32_t>(entries);
  // Only entries that exist are searched.
  if (searchCount > entryCount) searchCount = entryCount;
  // A negative count from the file becomes 0, so the search finds nothing. The search count limits
  // only searchIdentifier(); createCaption() accepts an index up to entryCount.
  if (searchCount < 0) searchCount = 0;
  return true;
}

void cDemoCaptionResource::cleanup() { searchCount = entryCount = 0; }

// Packs an identifier into one number: the first character adds hundred thousands, the second ten
// thousands, and the decimal digits after them are added on. "2B015" gives 200000 + 10000 + 15 =
// 210015. Other prefix characters add nothing, and null or empty text gives 0.
int32_t cDemoCaptionResource::identifierValue(const char* text) {
  if (text == nullptr) return 0;
  int32_t value = static_cast<int32_t>(std::strtol(text + (text[0] != '\0' ? 2 : 0), nullptr, 10));
  switch (text[0]) {
    case '1': value += 100000; break;
    case '2': value += 200000; break;
    case '3': value += 300000; break;
    default: break;
  }
  if (text[0] != '\0') {
    switch (text[1]) {
      case 'B': value += 10000; break;
      case 'W': value += 20000; break;
      case 'L': value += 30000; break;
      case 'N': value += 40000; break;
      default: break;
    }
  }
  return value;
}

int32_t cDemoCaptionResource::searchIdentifier(const char* text) const {
  const int32_t value = identifierValue(text);
  if (data == nullptr || entryCount == 0) return -1;
  for (int32_t i = 0; i < searchCount; ++i) {
    // The identifier is the fourth field of an entry, at byte 12; the first match wins.
    if (demo_bytes::i32(data + 12 + static_cast<size_t>(i) * kEntrySize + 12) == value) return i;
  }
  return -1;
}

// An entry holds the text offset from the start of the file, the line count and the speaker. The
// caller owns the returned caption and must delete it; null means a bad index, no text, or a line
// count or range that is not allowed.
cDemoCaption* cDemoCaptionResource::createCaption(int32_t index) const {
  if (data == nullptr || index < 0 || index >= entryCount) return nullptr;
  const uint8_t* entry = data + 12 + static_cast<size_t>(index) * kEntrySize;
  const uint32_t text = demo_bytes::u32(entry);
  const int32_t lines = demo_bytes::i32(entry + 4);
  if (text == 0 || lines < 1 || lines > kMaxLines) return nullptr;
  if (!demo_bytes::fitsArray(text, static_cast<uint64_t>(lines), kLineBytes, size)) return nullptr;
  auto* caption = new cDemoCaption;
  caption->initialize(data + text, lines, demo_bytes::i32(entry + 8));
  return caption;
}
