/*
 * Fills in and moves the stamp card panels: card number and colour, driver name, date, stamps, and
 * the opening and closing of the prize panel. The number text, the colour cycle and the timing of
 * the name reveal are plain functions in eventstamp; the two card classes apply them to their own
 * layout keys. The change card also has state over time: setNewDriverName starts a reveal, update
 * writes as much of the name as the game time allows, and skipAnime ends it with the whole name.
 */
#include "game/race_screens/VostEventStamp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/Timer.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr long kRunNow = 1;

// The card number in the number key, the card's colour in the colour key's entry 1, and the
// colours of the three cards before in their keys (blanked where there is none).
void cardNoAndColor(cVostEffect& e, long index, int32_t numberKey, int32_t colourKey, const int32_t (&previous)[3]) {
  char number[8];
  eventstamp::cardNumberText(index, number);
  e.setFitText2SJIS(numberKey, number);
  e.setLayerDraw2_ColorID(colourKey, 1, static_cast<uint32_t>(eventstamp::cardColour(index)));
  for (int32_t k = 1; k <= 3; ++k) {
    const int32_t key = previous[k - 1];
    // Without this test a negative index would reach cardColour, whose remainder is then negative,
    // and the cast would make a huge colour ID.
    if (index - k >= 0) {
      e.setLayerDraw2_ColorID(key, 1, static_cast<uint32_t>(eventstamp::cardColour(index - k)));
    } else {
      e.setLayerDraw2(key, 0, 0, false);
      e.setLayerDraw2(key, 1, 0, false);
    }
  }
}

}  // namespace

namespace eventstamp {

// Index 0 gives "001" and 11 gives "012"; a negative index gives "000". setAfterCardNoAndColor
// relies on there being at least three characters.
void cardNumberText(long index, char (&out)[8]) {
  const long n = std::clamp<long>(index + 1, 0, kNumberMax);
  std::snprintf(out, sizeof out, n < 10 ? "00%ld" : n < 100 ? "0%ld" : "%ld", n);
}

// Runs through 1 to 5 and starts again: index 4 gives 5, index 5 gives 1.
int32_t cardColour(long index) { return static_cast<int32_t>(index % 5) + 1; }

// The first character appears after 1100 ms and one more every 100 ms, up to six: at 1250 ms there
// are two. A character is counted as two bytes, so a name of 6 bytes stops at three, and a null
// name gives 0.
int32_t revealedCharacters(int32_t elapsedMs, const char* name) {
  int32_t shown = 0;
  for (int32_t step = 0; step < 6; ++step) {
    if (elapsedMs > 1100 + 100 * step) shown = step + 1;
  }
  const auto length = static_cast<int32_t>(name != nullptr ? std::strlen(name) : 0);
  return std::min(shown, length / 2);
}

}  // namespace eventstamp

// ---- cVostEventStamp ----

cVostEventStamp::~cVostEventStamp() { cRawVostEffect::destroy(); }

// Stamps count from 1, as 0 in this argument is what closeCard uses. A count of 0 changes nothing.
void cVostEventStamp::setBeforeNumStamp(long count) {
  for (long slot = 1; slot <= count; ++slot) swapMomlist(static_cast<unsigned long>(slot), 0, 2, kRunNow);
}

void cVostEventStamp::setAfterNumStamp(long slot) { swapMomlist(static_cast<unsigned long>(slot), 0, 1, kRunNow); }

void cVostEventStamp::setCardNoAndColor(long index) { cardNoAndColor(*this, index, 5, 3, {0, 1, 2}); }

void cVostEventStamp::setDriverName(const char* name) { setFitText2SJIS(6, name); }

void cVostEventStamp::setDate(long date) { setCounterDraw2(7, static_cast<int32_t>(date)); }

void cVostEventStamp::closeCard() { swapMomlist(0, 0, 9, kRunNow); }

// ---- cVostChangeEventStamp ----

cVostChangeEventStamp::~cVostChangeEventStamp() { cRawVostEffect::destroy(); }

void cVostChangeEventStamp::setCardNoAndColor(long index) { cardNoAndColor(*this, index, 6, 4, {1, 2, 3}); }

// Here the number is split over keys 10 to 12, one digit each: index 11 writes "0", "1" and "2".
void cVostChangeEventStamp::setAfterCardNoAndColor(long index) {
  char number[8];
  eventstamp::cardNumberText(index, number);
  for (int32_t i = 0; i < 3; ++i) {
    const char digit[2] = {number[i], '\0'};
    setFitText2SJIS(10 + i, digit);
  }
  setLayerDraw2_ColorID(8, 1, static_cast<uint32_t>(eventstamp::cardColour(index)));
}

void cVostChangeEventStamp::setDriverName(const char* name) { setFitText2SJIS(7, name); }

void cVostChangeEventStamp::setDate(long date) { setCounterDraw2(19, static_cast<int32_t>(date)); }

void cVostChangeEventStamp::addNewCard() { swapMomlist(0, 0, 1, kRunNow); }

void cVostChangeEventStamp::closeCard() { swapMomlist(0, 0, 9, kRunNow); }

// Keeps the pointer and not a copy, so the caller's string must stay alive while update or
// skipAnime can still read it. Calling it again restarts the reveal.
void cVostChangeEventStamp::setNewDriverName(const char* name) {
  pszNewName = name != nullptr ? name : " ";
  slRevealStart = cTimer::getGameTime();
  bRevealRunning = true;
}

// bytes must not exceed the length of pszNewName, since memcpy does not stop at its end; both
// callers derive it from strlen. The clamp leaves room for the terminator, and 0 bytes writes a
// space.
void cVostChangeEventStamp::writeNewName(int32_t bytes) {
  char shown[eventstamp::kNameBuffer];
  const auto n = static_cast<size_t>(std::clamp<int32_t>(bytes, 0, eventstamp::kNameBuffer - 1));
  if (n == 0) {
    std::snprintf(shown, sizeof shown, " ");
  } else {
    std::memcpy(shown, pszNewName, n);
    shown[n] = '\0';
  }
  setFitText2SJIS(13, shown);
}

void cVostChangeEventStamp::update() {
  if (!bRevealRunning) return;
  const int32_t elapsed = cTimer::getGameTime() - slRevealStart;
  // Characters become bytes here, so a two-byte character is never cut in half.
  writeNewName(2 * eventstamp::revealedCharacters(elapsed, pszNewName));
}

void cVostChangeEventStamp::skipAnime() {
  setDrawParam_Visible(0, false);
  // Runs the layout 120 steps ahead in one call.
  for (int32_t i = 0; i < 120; ++i) onUpdate(1.0f);
  writeNewName(static_cast<int32_t>(std::strlen(pszNewName)));
  // If the flag stayed set, the next update would cut the name back to what the elapsed time
  // allows.
  bRevealRunning = false;
}

// ---- cVostStampDialog ----

cVostStampDialog::~cVostStampDialog() { cRawVostEffect::destroy(); }

void cVostStampDialog::close() { swapMomlist(0, 0, 9, kRunNow); }

// ---- cVostStampPrizeInfo ----

cVostStampPrizeInfo::cVostStampPrizeInfo() : cVostEffect(VOST_GAMEPATH(kResource)) {}

cVostStampPrizeInfo::~cVostStampPrizeInfo() { cVostEffect::destroy(); }

void cVostStampPrizeInfo::open() {
  bVisible = true;
  bUpdating = true;
  // bScreenShot has to be set before this call, since it selects the entry here.
  swapMomlist(1, 0, bScreenShot ? 1 : 0, kRunNow);
  swapMomlist(0, 0, 0, kRunNow);
}

void cVostStampPrizeInfo::close() {
  swapMomlist(1, 0, bScreenShot ? 1 : 0, kRunNow);
  swapMomlist(0, 0, 9, kRunNow);
}
