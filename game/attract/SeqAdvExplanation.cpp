/*
 * Runs one explanation screen from loading to end. onCreate begins the background load, onTick
 * feeds it and then turns pages by deadlines read from the screen class's timetable, and onExit
 * releases what was taken. The phase picks loading, pages or end; within the page phase slStep
 * tells the first page, the later ones and the closing wait apart. A signal from the parent that
 * the mask selects cuts this short and becomes the result.
 */
#include "game/attract/SeqAdvExplanation.h"

#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/renderer/ResourceStorage.h"
#include "game/sequence/SeqCommon.h"

seqAdvExplanation::seqAdvExplanation(cVostAdvExplanation::EXPLANATION_TYPE type, uint32_t mask) : eType(type), ulMask(mask) {}

seqAdvExplanation::~seqAdvExplanation() { release(); }

// The screen goes before the storage, since it was initialised with data found there. Both
// pointers are null afterwards, so onExit and then the destructor can run this in turn.
void seqAdvExplanation::release() {
  if (pScreen != nullptr) pScreen->destroy();
  pScreen.reset();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
}

void seqAdvExplanation::makeName() { attract::nameSequence(*this, "AdvExplanation"); }

void seqAdvExplanation::onCreate(void*) {
  attract::clearFontCaches();
  if ((ulMask & attract::kMaskView) != 0) attract::blinkViewLamp(true, true);
  pStorage = attract::loadVostResource(cVostAdvExplanation::getResourceFileName(eType), false);
  setPhase(kPHASE_LOAD);
}

void seqAdvExplanation::showPage(long page) {
  if (pScreen != nullptr) pScreen->swapAnime(page);
}

void seqAdvExplanation::onTick(void*) {
  const int32_t now = cTimer::getGameTime();
  switch (slPhase) {
    case kPHASE_LOAD:
      if (pStorage->isCompletedLoad()) {
        const char* name = cVostAdvExplanation::getResourceFileName(eType);
        if (VelkDataInst* data = attract::vostDataOf(pStorage.get(), name); data != nullptr) {
          pScreen = std::make_unique<cVostAdvExplanation>(eType);
          pScreen->initialize(data);
        }
        setPhase(kPHASE_PAGES);
      } else {
        pStorage->updateLoadingState(attract::kLoadBudgetMs);
      }
      break;
    case kPHASE_PAGES:
      switch (slStep) {
        case kSTEP_FIRST: {
          showPage(0);
          // A local object serves for the times, as pScreen is null when the load gave no data.
          // With times 5000, 4000 and -1, page 1 comes after about 5 s, page 2 after 9 s, and the
          // end phase after 10.5 s.
          const cVostAdvExplanation times(eType);
          const long t = times.getAnimationTime(0);
          slDeadline = seqcommon::deadlineIn(static_cast<int32_t>(t < 0 ? kClosingMs : t));
          slPage = 1;
          slStep = t < 0 ? kSTEP_CLOSING : kSTEP_PAGES;
          break;
        }
        case kSTEP_PAGES:
          if (seqcommon::isTimeReached(now, slDeadline)) {
            showPage(slPage);
            const cVostAdvExplanation times(eType);
            const long t = times.getAnimationTime(slPage);
            if (t < 0) {
              slDeadline = seqcommon::deadlineIn(kClosingMs);
              slStep = kSTEP_CLOSING;
            } else {
              slDeadline = seqcommon::deadlineIn(static_cast<int32_t>(t));
              ++slPage;
            }
          }
          break;
        default:
          if (seqcommon::isTimeReached(now, slDeadline)) setPhase(kPHASE_END);
          break;
      }
      break;
    default:
      kill();
      break;
  }
}

bool seqAdvExplanation::parentSignalHandler(long sender, long signal, void*) {
  if (sender != slParent || !attract::maskSelects(ulMask, signal)) return false;
  slResult = static_cast<int32_t>(signal);
  kill();
  return true;
}

void seqAdvExplanation::onExit(void*) {
  if ((ulMask & attract::kMaskView) != 0) attract::blinkViewLamp(false, true);
  release();
}
