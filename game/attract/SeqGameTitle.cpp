/*
 * Shows a pinned title effect and runs a timer of its own until the elapsed time passes kShowMs or
 * a parent signal ends it early. onCreate makes the effect and the timer, onTick measures, onExit
 * gives the timer back, and the destructor unpins and destroys the effect.
 */
#include "game/attract/SeqGameTitle.h"

#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

seqGameTitle::seqGameTitle() = default;

seqGameTitle::~seqGameTitle() {
  if (pScreen != nullptr) {
    if (pScreen->pData != nullptr) pScreen->pData->bPinned = false;
    pScreen->bPinned = false;
    pScreen->destroy();
  }
  pScreen.reset();
}

void seqGameTitle::makeName() { attract::nameSequence(*this, "GameTitle"); }

void seqGameTitle::onCreate(void*) {
  attract::blinkViewLamp(true, false);
  pScreen = std::make_unique<cVostEffect>(VOST_GAMEPATH(kResource));
  pScreen->initialize(0L);
  if (pScreen->pData != nullptr) pScreen->pData->bPinned = true;
  pScreen->bPinned = true;
  slElapsed = 0;
  if (cTimer* t = cTimer::getInstance(); t != nullptr) slClock = t->createTimer();
}

void seqGameTitle::onTick(void*) {
  const cTimer* t = cTimer::getInstance();
  // Without its timer slElapsed keeps its last value, so the title then ends by signal alone.
  if (sTimerData* clock = t != nullptr ? t->getTimer(slClock) : nullptr; clock != nullptr) {
    clock->elapsed = attract::since(cTimer::getGameTime(), clock->start);
    slElapsed = clock->elapsed;
  }
  if (slElapsed > kShowMs) kill();
}

bool seqGameTitle::parentSignalHandler(long sender, long signal, void*) {
  // The result is stored without ending the title, so the later timeout leaves with this code.
  if (signal == attract::kSignalLive) {
    slResult = attract::kSignalLive;
    return true;
  }
  if (sender == slParent && signal != attract::kSignalCoin) {
    slResult = static_cast<int32_t>(signal);
    kill();
    return true;
  }
  return false;
}

void seqGameTitle::onExit(void*) {
  if (cTimer* t = cTimer::getInstance(); t != nullptr && slClock >= 0) t->deleteTimer(slClock);
  // The reset keeps a second exit from deleting the timer again.
  slClock = -1;
  attract::blinkViewLamp(false, false);
}
