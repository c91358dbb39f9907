/*
 * Draws a headline effect and a player panel effect, both made from one resource, and keeps a
 * countdown beside them. The text and class setters store a value in a field and draw it at once,
 * or leave a due time that tick() acts on later. They go through ensureStarted(), so the first
 * setter call creates the effects. The countdown is held as a deadline, not as a running number:
 * updateTimer() turns the time left into the drawn count. tick() does not do this, so the caller
 * has to call both.
 */
#include "game/screens2d/VostTopBar.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGameTime.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr const char* kResource = "Common_basic_m_R8";
constexpr long kHeadLineTrunk = 2;
constexpr long kPlayerTrunk = 0;
constexpr int32_t kMaxCount = 99;
constexpr unsigned char kLastArea = 53;

void copyCut(char* dst, const char* src) {
  const char* text = src != nullptr ? src : "";
  const size_t n = std::min<size_t>(std::strlen(text), cVostTopBar::kTextBytes - 1);
  std::memcpy(dst, text, n);
  dst[n] = '\0';
}

// Positive and earlier than now.
bool due(int32_t deadline, int32_t now) { return deadline > 0 && vostLater(now, deadline); }

}  // namespace

cVostTopBar::cVostTopBar() = default;

cVostTopBar::~cVostTopBar() { end(); }

void cVostTopBar::start() {
  if (bStarted) return;
  // Set before the rest, because the setters below call ensureStarted() and would enter start()
  // again without end.
  bStarted = true;
  slHeadLineColor = -1;
  pHeadLine = new cVostEffect(VOST_GAMEPATH(kResource));
  pHeadLine->initialize(kHeadLineTrunk);
  pPlayerPanel = new cVostEffect(VOST_GAMEPATH(kResource));
  pPlayerPanel->initialize(kPlayerTrunk);

  const cGameSession* session = cGameSession::getInstance();
  const iPlayerRecord* player = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  if (player != nullptr) {
    setTopBar_HomeArea(player->getArea(), 0);
    slRacerClass = player->getRacerClass();
    writeClass();
    setTopBar_DriverName(player->getName(), 0);
  } else {
    szDriverName[0] = '\0';
    szHomeArea[0] = '\0';
    slRacerClass = 0;
  }

  slStartCount = 0;
  slWarning = kDefaultWarning;
  slDeadline = 0;
  slPausedSeconds = -1;
  slRings = 0;
  setTopBar_TimeLeft(0);

  // Claims the opposite state so that setTopBar_DispSystemWait() does not return early; that call
  // swaps the panel and leaves the flag false.
  bTimeLeftShown = true;
  bTimerRunning = false;
  setTopBar_DispSystemWait();
  setHeadLineString(0);
  // -1 matches no colour, so the next call is not skipped as unchanged.
  slHeadLineColor = -1;
  setHeadLineColorNone();
  bReset = false;
}

void cVostTopBar::end() {
  // Each pointer is nulled after its deletion, so a second call, such as the destructor's after
  // destroy(), finds nothing to free. A setter called later starts the bar again.
  for (cVostEffect** e : {&pHeadLine, &pPlayerPanel}) {
    if (*e == nullptr) continue;
    (*e)->destroy();
    delete *e;
    *e = nullptr;
  }
  bReset = true;
  bStarted = false;
}

// A due time of 0 means that nothing is pending; each one goes back to 0 once its value has been
// drawn.
void cVostTopBar::tick() {
  if (!bStarted) return;
  const int32_t now = vostNow();
  if (due(slNameTime, now)) {
    writeName();
    slNameTime = 0;
  }
  if (due(slAreaTime, now)) {
    writeArea();
    slAreaTime = 0;
  }
  if (due(slClassTime, now)) {
    writeClass();
    slClassTime = 0;
  }
}

void cVostTopBar::writeName() {
  if (pPlayerPanel != nullptr) pPlayerPanel->setFitText2SJIS(kKeyName, szDriverName);
}
void cVostTopBar::writeArea() {
  if (pPlayerPanel != nullptr) pPlayerPanel->setFitText2SJIS(kKeyArea, szHomeArea);
}
void cVostTopBar::writeClass() {
  if (pPlayerPanel != nullptr) pPlayerPanel->setPatternListDraw2(kKeyClass, 0, slRacerClass, true);
}
void cVostTopBar::writeTexts() {
  writeArea();
  writeName();
  writeClass();
}

void cVostTopBar::setTopBar_DriverName(const char* name, int32_t delayMs) {
  ensureStarted();
  // The name is stored now even when its drawing is delayed, so a writeTexts() in the meantime
  // already draws the new one.
  copyCut(szDriverName, name);
  if (delayMs == 0) {
    writeName();
  } else {
    slNameTime = vostAfter(vostNow(), delayMs);
  }
}

void cVostTopBar::setTopBar_HomeArea(const char* area, int32_t delayMs) {
  ensureStarted();
  copyCut(szHomeArea, area);
  if (delayMs == 0) {
    writeArea();
  } else {
    slAreaTime = vostAfter(vostNow(), delayMs);
  }
}

void cVostTopBar::setTopBar_HomeArea(unsigned char code, int32_t delayMs) {
  char text[kTextBytes];
  // Codes above 53 are named as 53.
  cVostObject::createHomeAreaName(code > kLastArea ? kLastArea : code, text, sizeof text);
  setTopBar_HomeArea(text, delayMs);
}

void cVostTopBar::setTopBar_RacerClass(int32_t racerClass, int32_t delayMs) {
  ensureStarted();
  slRacerClass = racerClass;
  if (delayMs == 0) {
    writeClass();
  } else {
    slClassTime = vostAfter(vostNow(), delayMs);
  }
}

void cVostTopBar::setTopBar_PlayerParam() {
  ensureStarted();
  writeTexts();
}

// Also stops the countdown. setTopBar_DispTimeLeft() does not start it again; that takes a
// startTimer().
void cVostTopBar::setTopBar_DispSystemWait() {
  ensureStarted();
  if (!bTimeLeftShown) return;
  pPlayerPanel->swapMomlist(0UL, 1UL, 1UL, 1L);
  writeTexts();
  bTimeLeftShown = false;
  bTimerRunning = false;
}

void cVostTopBar::setTopBar_DispTimeLeft() {
  ensureStarted();
  if (bTimeLeftShown) return;
  pPlayerPanel->swapMomlist(0UL, 1UL, 0UL, 1L);
  writeTexts();
  bTimeLeftShown = true;
}

void cVostTopBar::setHeadLineString(int32_t caption) {
  ensureStarted();
  pHeadLine->setPatternListDraw2(kKeyCaption, 0, caption, true);
}

void cVostTopBar::setHeadLineColor(int32_t colour, unsigned long second) {
  if (bStarted && slHeadLineColor == colour) return;
  ensureStarted();
  pHeadLine->swapMomlist(2UL, 0UL, second, 1L);
  slHeadLineColor = colour;
}

void cVostTopBar::startTimer(int32_t seconds, int32_t warnSeconds) {
  ensureStarted();
  bTimerRunning = true;
  slStartCount = seconds;
  // The extra 999 ms make the division by 1000 show the full count first: 10 seconds give 10999
  // ms, which reads 10 until less than 10000 ms are left, and 0 during the last 999 ms.
  slDeadline = vostAfter(vostNow(), seconds * 1000 + 999);
  slWarning = warnSeconds;
  slPausedSeconds = -1;
  slRings = warnSeconds;
}

// Keeps the warning limit and start count of the last startTimer(), and leaves bTimerRunning
// alone, so a stopped timer stays stopped.
void cVostTopBar::restartTimer(int32_t seconds) {
  ensureStarted();
  slDeadline = vostAfter(vostNow(), seconds * 1000 + 999);
  slRings = slWarning;
  slPausedSeconds = -1;
}

void cVostTopBar::pauseTimer() {
  if (!bTimerRunning || slPausedSeconds != -1) return;
  // Whole seconds are kept: 7400 ms left are stored as 7, and resumeTimer() goes on from 7999 ms.
  slPausedSeconds = vostDiff(slDeadline, vostNow()) / 1000;
}

void cVostTopBar::resumeTimer() {
  if (!bTimerRunning || slPausedSeconds == -1) return;
  slDeadline = vostAfter(vostNow(), slPausedSeconds * 1000 + 999);
  slPausedSeconds = -1;
}

void cVostTopBar::decTimer() {
  if (!bTimerRunning) return;
  // Takes a second off only while more than one is left, so the deadline is not moved into the
  // past: 3500 ms become 2500, 800 stay 800.
  if (vostLater(slDeadline, vostAfter(vostNow(), 1000))) slDeadline = vostAfter(slDeadline, -1000);
}

int32_t cVostTopBar::getLeftTime() const { return bTimerRunning ? vostDiff(slDeadline, vostNow()) / 1000 : 0; }

bool cVostTopBar::isExpired() const { return bTimerRunning && vostLater(vostNow(), slDeadline); }

// A true answer uses up one ring. With a warning of 3 it comes at 3000, 2000, 1000 and 0 ms left;
// then slRings is -1 and no more follow until the timer is started or restarted.
bool cVostTopBar::isSoundRinging() {
  if (!bTimerRunning || slPausedSeconds != -1 || slRings < 0) return false;
  if (vostDiff(slDeadline, vostNow()) > slRings * 1000) return false;
  --slRings;
  return true;
}

void cVostTopBar::updateTimer() {
  if (!bStarted || !bTimerRunning) return;
  setTopBar_TimeLeft(slPausedSeconds != -1 ? slPausedSeconds : vostDiff(slDeadline, vostNow()) / 1000);
}

void cVostTopBar::setTopBar_TimeLeft(int32_t value) {
  ensureStarted();
  // getCount() returns this clamped value, not the one passed in.
  slCount = value < 0 ? 0 : (value > kMaxCount ? kMaxCount : value);
  pPlayerPanel->setCounterDraw2(kKeyCounter, slCount);
  // With the default limit of 6, a count of 6 is still white and 5 is red.
  if (slCount >= slWarning) {
    pPlayerPanel->setCounterDraw2_Color(kKeyCounter, 1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    pPlayerPanel->setCounterDraw2_Color(kKeyCounter, 1.0f, 0.25f, 0.0f, 1.0f);
  }
}
