/*
 * Turns times, differences and points into Shift-JIS texts and writes them to the keys of one
 * effect. The static text functions fill a buffer supplied by the caller, and the setters choose
 * the key and pass the text on. Section setters ignore a section number outside 0 to 3. Section
 * and total differences share putDiff, so sign and colour follow the same rule for both.
 */
#include "game/race_screens/VostResultTA.h"

#include <cstdio>

#include "game/race_screens/ResultTexts.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr char kBlank[] = " ";
// A table rather than arithmetic, because the fourth section's key does not follow the third: the
// fourth column's label lies between them.
constexpr int32_t kSectionKeys[] = {cVostResultTA::kKEY_SECTION_0, cVostResultTA::kKEY_SECTION_1,
                                    cVostResultTA::kKEY_SECTION_2, cVostResultTA::kKEY_SECTION_3};
constexpr int32_t kLapTimeSize = 64;

bool isSection(long n) { return n >= 0 && n <= 3; }
// Visibility and text keys alternate, so each section moves on by two: section 2 has visibility
// key 13 and text key 14.
int32_t diffVisibleKey(long n) { return cVostResultTA::kKEY_SECTION_DIFF_VISIBLE_0 + 2 * static_cast<int32_t>(n); }
int32_t diffTextKey(long n) { return diffVisibleKey(n) + 1; }

}  // namespace

cVostResultTA::cVostResultTA() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}

cVostResultTA::~cVostResultTA() = default;

// The hyphens keep the 2-2-3 grouping of 00'00"000, so a missing time has the shape of a real one.
char* cVostResultTA::largePlaceholder(char* out) {
  return resulttext::withTimeSuffix(out, "$x[29]--$x'$x[29]--$x\"$x[29]---$x");
}

char* cVostResultTA::smallPlaceholder(char* out) {
  return resulttext::withTimeSuffix(out, "$x[19]--$x'$x[19]--$x\"$x[19]---$x");
}

char* cVostResultTA::timeText(long ms, char* out) {
  // Zero and negative values count as no time, so 0 ms shows hyphens and not a row of zeros.
  if (ms <= 0) return largePlaceholder(out);
  char time[kLapTimeSize];
  cVostObject::createLapTimeString(static_cast<int32_t>(ms), time);
  return resulttext::withTimeSuffix(out, time);
}

char* cVostResultTA::diffText(long diff, char* out, bool& faster) {
  // Set before the early return below, so an equal time reports false and is drawn white.
  faster = diff < 0;
  if (diff == 0) {
    char equal[kTextSize];
    std::snprintf(equal, sizeof equal, "%s00'00\"000", resulttext::kPlusMinus);
    return resulttext::withTimeSuffix(out, equal);
  }
  // The magnitude in 64 bits: the most negative 32-bit difference has none in 32.
  const int64_t magnitude = diff < 0 ? -static_cast<int64_t>(diff) : static_cast<int64_t>(diff);
  char time[kLapTimeSize];
  // The formatter takes 32 bits, so the magnitude is clamped before the cast: -2147483648 becomes
  // 2147483648 and is then shown as 2147483647.
  cVostObject::createLapTimeString(static_cast<int32_t>(magnitude > INT32_MAX ? INT32_MAX : magnitude), time);
  char signedTime[kTextSize];
  std::snprintf(signedTime, sizeof signedTime, "%s%s", faster ? resulttext::kFullMinus : resulttext::kFullPlus, time);
  return resulttext::withTimeSuffix(out, signedTime);
}

void cVostResultTA::start() {
  bVisible = true;
  bUpdating = true;
  swapMomlist(0, 0, 0, 1);
}

void cVostResultTA::setNewRecord() { swapMomlist(0, 0, 1, 1); }

void cVostResultTA::end() { swapMomlist(0, 0, 9, 1); }

void cVostResultTA::skip() {
  // Advances the effect by 120 updates of step 1 within this one call, so the animation jumps
  // ahead instead of playing out over frames.
  for (int32_t i = 0; i < 120; ++i) onUpdate(1.0f);
}

void cVostResultTA::setAsLapTime() { setFitText2(kKEY_COLUMN_LABEL, kTextLapTimes, true); }

void cVostResultTA::setAsSectionTime() { setFitText2(kKEY_COLUMN_LABEL, kTextSectionTimes, true); }

void cVostResultTA::setSectionTime(long n, long ms) {
  // The check also guards the table index in the section setters that use kSectionKeys.
  if (!isSection(n)) return;
  char text[kTextSize];
  setFitText2SJIS(kSectionKeys[n], timeText(ms, text));
}

void cVostResultTA::setBlankSectionTime(long n) {
  if (!isSection(n)) return;
  setFitText2SJIS(kSectionKeys[n], kBlank);
  // Only the fourth column has a label key of its own, which is dimmed along with its blank time.
  if (n == 3) setFitText2_ColorA(kKEY_FOURTH_LABEL, 0.4f);
}

// Both branches set the colour, so the result does not depend on what an earlier call left on the
// key. Faster is red; slower and equal are white.
void cVostResultTA::putDiff(int32_t key, long diff) {
  char text[kTextSize];
  bool faster = false;
  diffText(diff, text, faster);
  setFitText2SJIS(key, text);
  if (faster) {
    setFitText2_ColorRGB(key, 1.0f, 0.2f, 0.0f);
  } else {
    setFitText2_ColorRGB(key, 1.0f, 1.0f, 1.0f);
  }
}

void cVostResultTA::setSectionDiffTime(long n, long diff) {
  if (isSection(n)) putDiff(diffTextKey(n), diff);
}

void cVostResultTA::setHyphenSectionDiffTime(long n) {
  if (!isSection(n)) return;
  char text[kTextSize];
  setFitText2SJIS(diffTextKey(n), smallPlaceholder(text));
  // Hyphens carry no sign, so the red of an earlier faster difference must not stay.
  setFitText2_ColorRGB(diffTextKey(n), 1.0f, 1.0f, 1.0f);
}

void cVostResultTA::setBlankSectionDiffTime(long n) {
  if (!isSection(n)) return;
  // Blanking hides the entry belonging to the difference as well as emptying its text.
  setDrawParam_Visible(diffVisibleKey(n), false);
  setFitText2SJIS(diffTextKey(n), kBlank);
}

void cVostResultTA::setTotalTime(long ms) {
  char text[kTextSize];
  setFitText2SJIS(kKEY_TOTAL_TIME, timeText(ms, text));
}

void cVostResultTA::setHyphenTotalTime() {
  char text[kTextSize];
  setFitText2SJIS(kKEY_TOTAL_TIME, largePlaceholder(text));
}

void cVostResultTA::setTotalDiffTime(long diff) { putDiff(kKEY_TOTAL_DIFF, diff); }

void cVostResultTA::setHyphenTotalDiffTime() {
  char text[kTextSize];
  setFitText2SJIS(kKEY_TOTAL_DIFF, smallPlaceholder(text));
}

void cVostResultTA::setBlankTotalDiffTime() {
  setDrawParam_Visible(kKEY_TOTAL_DIFF_VISIBLE, false);
  setFitText2SJIS(kKEY_TOTAL_DIFF, kBlank);
}

void cVostResultTA::setRunPoint(long points) {
  char text[kTextSize];
  setFitText2SJIS(kKEY_RUN_POINT, cVostObject::createPointString(static_cast<int32_t>(points), text, kTextSize));
}

void cVostResultTA::setFinishBonus(long points) {
  char text[kTextSize];
  setFitText2SJIS(kKEY_FINISH_BONUS, cVostObject::createPointString(static_cast<int32_t>(points), text, kTextSize));
}

void cVostResultTA::setRecordBonus(long points) {
  char text[kTextSize];
  setFitText2SJIS(kKEY_RECORD_BONUS, cVostObject::createPointString(static_cast<int32_t>(points), text, kTextSize));
}

void cVostResultTA::setTotalPoint(long points) {
  char buffer[kTextSize];
  const char* pointText = cVostObject::createPointString(static_cast<int32_t>(points), buffer, kTextSize);
  char text[kTextSize];
  // Unlike the other point values, the total also passes through withDigitWidth. It reads one
  // buffer while writing the other, so the two must stay separate.
  setFitText2SJIS(kKEY_TOTAL_POINT, resulttext::withDigitWidth(text, pointText));
}
