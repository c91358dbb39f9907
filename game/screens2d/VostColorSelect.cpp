/*
 * Fills a column of colour chips from the car table and keeps a wrapping cursor on it. setCar
 * counts the selectable colours and sets the chip count, which bounds both the cursor and the walk
 * over the colours. Each tick makes two passes: the first chooses the patterns and names for every
 * chip, the second reads those patterns back to decide which layer to tint, so their order is
 * fixed.
 */
#include "game/screens2d/VostColorSelect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/VostMessages.h"
#include "kit2d/velk_trunk.h"

namespace {

// The colour record's channels: first body colour, shade, accent, second body colour.
constexpr int32_t kBody = 0;
constexpr int32_t kShade = 3;
// Offsets into afChannel: the shade is one value, the accent four (4 to 7) and the second body
// colour three (8 to 10).
constexpr int32_t kAccent = 4;
constexpr int32_t kSecond = 8;
constexpr int32_t kCursorMover = 16;

uint8_t flagsOf(const cCarColor& c) { return static_cast<uint8_t>(c.ulValue4 & 0xFF); }

}  // namespace

const cCarData* cVostColorSelect::car() const {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  return db != nullptr ? db->getCarByID(getCarID()) : nullptr;
}

bool cVostColorSelect::selectable(const cCarColor& c) { return (flagsOf(c) & kFLAG_HIDDEN) == 0; }

// The chip number advances only for colours passed to f, so chips have no gaps and both passes of
// tick number them alike.
template <class F>
void cVostColorSelect::walk(F&& f) const {
  const cCarData* data = car();
  if (data == nullptr) return;
  int32_t chip = 0;
  for (int32_t j = 0; j < slChips; ++j) {
    const int32_t n = slFirstColor + j;
    if (n < 0 || n >= static_cast<int32_t>(data->colors.size())) break;
    const cCarColor* c = data->colors[static_cast<size_t>(n)].get();
    if (c == nullptr || !selectable(*c)) continue;
    f(chip++, *c);
  }
}

void cVostColorSelect::setCar(uint32_t carId) {
  ulCar = carId;
  slColors = 0;
  if (const cCarData* data = car()) {
    for (const auto& c : data->colors) slColors += c != nullptr && selectable(*c) ? 1 : 0;
  }
  slChips = std::min(slColors, kChips);
  // A shorter colour list may leave the old cursor outside: cursor 5 on a car with 3 chips goes to
  // 0.
  clipCursor();
}

// Wraps rather than clamps: with 8 chips, -1 becomes 7 and 20 becomes 0. Without chips the cursor
// names no colour, so check the chip count before using it.
void cVostColorSelect::clipCursor() {
  if (slCursor < 0) slCursor = slChips - 1;
  if (slCursor >= slChips) slCursor = 0;
}

void cVostColorSelect::incCursor() {
  ++slCursor;
  clipCursor();
}

void cVostColorSelect::decCursor() {
  --slCursor;
  clipCursor();
}

void cVostColorSelect::setCursor(int32_t cursor) {
  slCursor = cursor;
  clipCursor();
}

void cVostColorSelect::start() {
  slCursor = 0;
  slFirstColor = 0;
  swapMomlist(1, 0, 0, 1);
  // Fills the chips before the panel is made visible.
  tick(0.0f);
  if (pTrunk != nullptr) pTrunk->ServerExec(0.0f);
  bVisible = true;
  bUpdating = true;
}

void cVostColorSelect::end() {
  swapMomlist(1, 0, 3, 1);
  tick(0.0f);
  if (pTrunk != nullptr) pTrunk->ServerExec(0.0f);
}

void cVostColorSelect::formatName(const char* name, char* out, uint32_t size) {
  if (out == nullptr || size == 0) return;
  char copy[256] = {};
  // Copies at most 255 bytes into a zeroed buffer, so a longer name is cut but still terminated.
  if (name != nullptr) std::strncpy(copy, name, sizeof copy - 1);
  std::snprintf(out, std::min<uint32_t>(size, 256), rscMessagesUTF8::nscVostColorSelect::sizeChange.pick(), copy);
}

void cVostColorSelect::changeCursor() {
  // Clears both layers of every chip first; otherwise a chip the cursor has just left would keep
  // its highlighted layer. With the cursor on chip 2, that chip fills ids 2, 4, 6, 8, 10 and 12
  // while the others fill 1, 3, 5, 7, 9 and 11.
  for (int32_t i = 0; i < kChips; ++i) {
    setPatternList(1, i, 2, true);
    setPatternList(2, i, 2, true);
    for (int32_t id = 3; id <= 10; ++id) setPatternList(id, i, 7, true);
    setFitTextArray(11, i, " ", true);
    setFitTextArray(12, i, " ", true);
  }
  const bool chinese = vostIsChinese();
  walk([&](int32_t i, const cCarColor& c) {
    char name[256];
    formatName(c.pszName.get(), name, sizeof name);
    const int32_t odd = i == slCursor ? 1 : 0;  // the cursor chip takes the even ids
    const uint8_t flags = flagsOf(c);
    setPatternList(1 + odd, i, 0, true);
    setPatternList(3 + odd, i, 0, true);
    setPatternList(5 + odd, i, (flags & kFLAG_SECOND) != 0 ? 4 : 7, true);
    setPatternList(7 + odd, i, (flags & kFLAG_MARK) != 0 ? 3 : 2, true);
    setPatternList(9 + odd, i, 1, true);
    setFitTextArrayUTF8(11 + odd, i, name, true, chinese);
  });
  // The cursor mover reads the cursor from the second word of its block.
  if (const _velqMomParam* param = getMomParam(kCursorMover)) {
    cVostBlock block(*param);
    block.setS32(4, slCursor);
  }
}

void cVostColorSelect::setColor(int32_t i, const cCarColor* c) {
  if (c == nullptr) return;
  // Pattern 7 marks the unused layer: on the cursor chip id 3 holds 7, so the colour goes to id 4.
  const auto id = [&](int32_t oddId) { return getPatternList(oddId, i) == 7 ? oddId + 1 : oddId; };
  const float* ch = c->afChannel;
  setPatternListColor(id(3), i, ch[kBody], ch[kBody + 1], ch[kBody + 2], 1.0f);
  // Without this flag ids 5 and 6 both hold 7, so there is no layer to tint.
  if ((flagsOf(*c) & kFLAG_SECOND) != 0) setPatternListColor(id(5), i, ch[kSecond], ch[kSecond + 1], ch[kSecond + 2], 1.0f);
  setPatternListColor(id(7), i, ch[kShade], ch[kShade], ch[kShade], ch[kShade]);
  setPatternListColor(id(9), i, ch[kAccent], ch[kAccent + 1], ch[kAccent + 2], ch[kAccent + 3]);
}

void cVostColorSelect::tick(float) {
  changeCursor();
  walk([&](int32_t i, const cCarColor& c) { setColor(i, &c); });
}
