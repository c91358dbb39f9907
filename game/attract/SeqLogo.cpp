/*
 * Plays one 2D resource against a timer of its own. Creation makes the timer and the screen, and
 * each tick writes the elapsed time and ends the sequence once the duration is passed. A parent
 * signal either ends it at once or is kept in slPendingSignal for that last tick to read.
 */
#include "game/attract/SeqLogo.h"

#include <cstring>

#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostEffect.h"

seqLogo::seqLogo(const char* path, uint32_t mask, uint32_t durationMs, float speed)
    : ulMask(mask), ulDuration(durationMs), fSpeed(speed) {
  if (path != nullptr) {
    std::strncpy(szPath, path, kPathSize - 1);
    // strncpy() adds no terminator when the path fills the 259 characters it may copy.
    szPath[kPathSize - 1] = '\0';
  }
}

seqLogo::~seqLogo() {
  // The screen goes before the storage, because it plays data found in that storage.
  if (pScreen != nullptr) pScreen->destroy();
  pScreen.reset();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
}

void seqLogo::makeName() { attract::nameSequence(*this, "seqLogo"); }

void seqLogo::onCreate(void*) {
  if (cTimer* t = cTimer::getInstance(); t != nullptr) slClock = t->createTimer();
  attract::clearFontCaches();
  pStorage = attract::loadVostResource(szPath, true);
  if (VelkDataInst* data = attract::vostDataOf(pStorage.get(), szPath); data != nullptr) {
    pScreen = std::make_unique<cRawVostEffect>();
    if (pScreen->initialize(data, 0, 1.0f)) {
      pScreen->fSpeed = fSpeed;
    } else {
      pScreen.reset();
    }
  }
  if ((ulMask & attract::kMaskView) != 0) attract::blinkViewLamp(true, true);
}

void seqLogo::onTick(void*) {
  const cTimer* t = cTimer::getInstance();
  sTimerData* clock = t != nullptr ? t->getTimer(slClock) : nullptr;
  if (clock == nullptr) return;
  clock->elapsed = attract::since(cTimer::getGameTime(), clock->start);
  // Strictly greater: a duration of 3000 ends on the first tick at 3001 or later.
  if (static_cast<uint32_t>(clock->elapsed) > ulDuration) {
    if (slPendingSignal == attract::kSignalLive) slResult = attract::kSignalLive;
    kill();
  }
}

bool seqLogo::parentSignalHandler(long sender, long signal, void*) {
  if (sender != slParent) return false;
  if (attract::maskSelects(ulMask, signal)) {
    slResult = static_cast<int32_t>(signal);
    kill();
    return true;
  }
  // Only the latest declined signal is kept, so another one arriving after a live cast replaces it
  // and the result is then not 5.
  slPendingSignal = static_cast<int32_t>(signal);
  return false;
}

void seqLogo::onExit(void*) {
  if ((ulMask & attract::kMaskView) != 0) attract::blinkViewLamp(false, true);
  if (cTimer* t = cTimer::getInstance(); t != nullptr && slClock >= 0) t->deleteTimer(slClock);
  slClock = -1;
}
