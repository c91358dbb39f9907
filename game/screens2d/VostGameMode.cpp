/*
 * Turns the decisions of the mode-select sequence into module-list switches, texts and layer
 * pictures. The only state kept here is the flag that setCursor reads; everything else goes
 * straight to the effect, so the last call on a list or text entry wins. setNetBattleFinal writes
 * entries that setTARaceQualify and setEventBorder also fill, so the order of those calls matters.
 */
#include "game/screens2d/VostGameMode.h"

#include <cstring>

#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/VostMessages.h"

namespace {

namespace msg = rscMessagesUTF8::nscVostGameMode;

constexpr int32_t kWaitingKey = 3;
constexpr int32_t kTitleKey = 5;
constexpr int32_t kLabelKey = 6;
constexpr int32_t kInfoKey = 7;
constexpr int32_t kAppendixKey = 8;
constexpr int32_t kStickerKey = 9;
constexpr int32_t kScoreKey = 10;
constexpr int32_t kBorderKey = 11;
constexpr int32_t kGreyed = 1;
constexpr int32_t kEntryVsBattle = 2;
constexpr int32_t kEntryEvent = 3;
constexpr int32_t kEntryNetBattle = 4;
constexpr int32_t kNoEventPattern = 6;
constexpr uint32_t kBuffer = 256;

}  // namespace

void cVostGameMode::setCursor(int32_t position) {
  // A position outside 0 to 4 leaves the cursor where it was. The lists are numbered from 1, so
  // position 4 selects list 5.
  if (position < 0 || position > 4) return;
  list(0, static_cast<unsigned long>(position + 1));
  // Set here and not in setTARecordUnupdatable, so a change of the flag shows only when the cursor
  // next lands on position 1.
  if (position == 1) list(6, bTARecordUnupdatable ? 1 : 0);
}

void cVostGameMode::decide() {
  list(1, 0);
  list(0, 8);
}

void cVostGameMode::eraseEventBalloon() { list(1, 0); }
void cVostGameMode::setEventEntry(bool open) { list(1, open ? 1 : 2); }
void cVostGameMode::setEventEntryOnce() { list(1, 3); }
void cVostGameMode::setEventOutOfTime() { list(1, 4); }

// The first flag wins: a selects list 0 whatever b says, and list 2 needs both to be false.
void cVostGameMode::setEventScale(bool a, bool b) { list(2, a ? 0 : (b ? 1 : 2)); }

void cVostGameMode::setEventBattle() {
  list(3, 0);
  setFitTextArray2Bilingual(kScoreKey, 1, msg::eventScore, true);
}

void cVostGameMode::setEventTimeAttack() {
  list(3, 1);
  setFitTextArray2Bilingual(kScoreKey, 1, msg::eventBest, true);
}

void cVostGameMode::setEventOneChanceTA() {
  list(3, 2);
  setFitTextArray2Bilingual(kScoreKey, 1, msg::eventBest, true);
}

void cVostGameMode::setTARaceQualify() { setFitTextArray2Bilingual(kScoreKey, 0, msg::border, true); }

void cVostGameMode::setSticker1(int32_t id) {
  list(4, 0);
  setFitTextArray2Bilingual(kInfoKey, 4, msg::sticker, true);
  setLayerDraw2(kStickerKey, 0, id, true);
  setLayerDraw2(kStickerKey, 1, 0, true);
  setLayerDraw2(kStickerKey, 2, 0, true);
}

void cVostGameMode::setSticker3(int32_t a, int32_t b, int32_t c) {
  list(4, 1);
  setFitTextArray2Bilingual(kInfoKey, 4, msg::sticker3, true);
  setLayerDraw2(kStickerKey, 0, a, true);
  setLayerDraw2(kStickerKey, 1, b, true);
  setLayerDraw2(kStickerKey, 2, c, true);
}

void cVostGameMode::setWaiting(int32_t kind) {
  list(5, 0);
  list(7, 1);
  // Only a single bit picks a text. A mixed value such as 3 falls to the default and keeps the
  // text already shown, though the lists above have switched.
  switch (kind & 7) {
    case 1:
      setFitTextArray2Bilingual(kWaitingKey, 1, msg::vs, true);
      break;
    case 2:
      setFitTextArray2Bilingual(kWaitingKey, 1, msg::net, true);
      break;
    case 4:
      setFitTextArray2Bilingual(kWaitingKey, 1, msg::event, true);
      break;
    default:
      break;
  }
}

void cVostGameMode::setPairVsWaiting() { list(5, 1); }

// Blanks both entries of the waiting text but does not switch lists 5 and 7 back.
void cVostGameMode::setNotWaiting() {
  setFitTextArray2(kWaitingKey, 0, " ", true);
  setFitTextArray2(kWaitingKey, 1, " ", true);
}

// Writes layers 1 and 2 only, while the gray-out methods also cover layer 0.
void cVostGameMode::setEventNone() {
  setLayerDraw2(1, kEntryEvent, kNoEventPattern, true);
  setLayerDraw2(2, kEntryEvent, kNoEventPattern, true);
}

void cVostGameMode::grayOutEvent() {
  for (int32_t key = 0; key <= 2; ++key) setLayerDraw2_ColorID(key, kEntryEvent, kGreyed);
}

void cVostGameMode::grayOutVsBattle() {
  for (int32_t key = 0; key <= 2; ++key) setLayerDraw2_ColorID(key, kEntryVsBattle, kGreyed);
}

void cVostGameMode::grayOutNetBattle() {
  for (int32_t key = 0; key <= 2; ++key) setLayerDraw2_ColorID(key, kEntryNetBattle, kGreyed);
}

// The caller must match the encoding to the language: the Chinese branch uses the plain text
// setter, the other one the Shift-JIS setter.
void cVostGameMode::setEventTitle(const char* text) {
  if (vostIsChinese()) {
    setFitText2(kTitleKey, text, true);
  } else {
    setFitText2SJIS(kTitleKey, text);
  }
}

void cVostGameMode::setEventLavel(const char* utf8) { setFitTextArray2(kLabelKey, 2, utf8, true); }

void cVostGameMode::setEventPeriod(const char* sjis) { setFitTextArray2SJIS(kInfoKey, 0, sjis); }

void cVostGameMode::setEventInfo(const char* a, const char* b, const char* c) {
  setFitTextArray2(kInfoKey, 1, a, true);
  setFitTextArray2(kInfoKey, 2, b, true);
  setFitTextArray2SJIS(kInfoKey, 3, c);
}

void cVostGameMode::setEventBorder(const char* a, const char* b) {
  setFitTextArray2SJIS(kBorderKey, 0, a);
  setFitTextArray2SJIS(kBorderKey, 1, b);
}

void cVostGameMode::setNetBattleFinal() {
  setFitTextArray2SJIS(kScoreKey, 0, "$x[28]--------$x");
  setFitTextArray2SJIS(kBorderKey, 0, "$x[28]--$x");
}

// The mark is the two characters backslash and n, not a line feed. A text of AB, mark, CD gives
// "AB" and "CD"; without a mark the second part is one blank. Both buffers must hold size bytes,
// and size must be at least 1 because size - 1 is unsigned.
void cVostGameMode::splitAppendix(const char* text, char* first, char* second, uint32_t size) {
  if (text == nullptr) text = " ";
  const char* mark = std::strstr(text, "\\n");
  const auto copy = [size](char* out, const char* from, size_t n) {
    const size_t bytes = n < size - 1 ? n : size - 1;
    std::memcpy(out, from, bytes);
    out[bytes] = '\0';
  };
  if (mark == nullptr) {
    copy(first, text, std::strlen(text));
    copy(second, " ", 1);
    return;
  }
  copy(first, text, static_cast<size_t>(mark - text));
  // Skips the two mark characters; any later mark stays in the second part as text.
  copy(second, mark + 2, std::strlen(mark + 2));
}

void cVostGameMode::setEventAppendix(const char* text, bool own) {
  // Without a text of its own the event gets the two standard notes, and the text argument is
  // ignored.
  if (!own) {
    setFitTextArray2Bilingual(kAppendixKey, 0, msg::note0, true);
    setFitTextArray2Bilingual(kAppendixKey, 1, msg::note1, true);
    return;
  }
  char first[kBuffer], second[kBuffer];
  splitAppendix(text, first, second, kBuffer);
  setFitTextArray2(kAppendixKey, 0, first, true);
  setFitTextArray2(kAppendixKey, 1, second, true);
}
