/*
 * Turns each changed selection word from the opponent into pictures and module lists on a view
 * effect, beside a second effect that serves as the standing panel. initialize must come first,
 * because it creates both effects and hides the view until a course arrives. slStage holds how far
 * the choice has been followed, and ulLastWord keeps the last word for decideEffect. end hides
 * both effects, while the destructor frees them.
 */
#include "game/screens2d/VostWaitCrsSelection.h"

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

namespace {
constexpr const char* kResource = "Z100_course_selecting_m_R8";

void release(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}
}  // namespace

cVostWaitCrsSelection::~cVostWaitCrsSelection() {
  release(pView);
  release(pPanel);
}

void cVostWaitCrsSelection::initialize() {
  if (pView == nullptr) pView = new cVostEffect(VOST_GAMEPATH(kResource));
  pView->initialize(0L);
  pView->bVisible = false;
  pView->bUpdating = false;
  if (pPanel == nullptr) pPanel = new cVostEffect(VOST_GAMEPATH(kResource));
  pPanel->initialize(2L);
  pPanel->swapMomlist(0, 1, 0, 1);
}

// Sets one pattern under two neighbouring keys, so each stage owns a pair: course 0 and 1, route 2
// and 3, weather 4 and 5, time 6 and 7.
void cVostWaitCrsSelection::picture(int32_t firstKey, int32_t pattern) {
  if (pView == nullptr) return;
  pView->setPatternListDraw2(firstKey, 0, pattern, true);
  pView->setPatternListDraw2(firstKey + 1, 0, pattern, true);
}

void cVostWaitCrsSelection::list(unsigned long second) {
  if (pView != nullptr) pView->swapMomlist(0, 1, second, 1);
}

void cVostWaitCrsSelection::updateTab(uint32_t word) {
  using namespace vostword;
  // An unchanged word is dropped, so passing the same word again replays no list.
  if (word == ulLastWord) return;
  ulLastWord = word;
  if (slStage == kSTOPPED) return;
  if (timeOf(word) == kFieldNone) {
    if (weather(word) != kFieldNone) {
      // Lists play only on entering the stage: from kROUTE (2 < 3) they run once, and a later
      // weather change just swaps the picture.
      if (slStage < kWEATHER) {
        list(2);
        list(3);
        picture(2, routePicture(word));
      }
      slStage = kWEATHER;
      picture(4, weatherPicture(word));
    } else if (route(word) == kFieldNone) {
      if (course(word) == kCourseNone) return;
      if (slStage == kNONE && pView != nullptr) {
        pView->bVisible = true;
        pView->bUpdating = true;
        list(0);
      }
      slStage = kCOURSE;
      if (pView != nullptr) pView->swapMomlist(0, 0, static_cast<unsigned long>(coursePicture(word)), 1);
      picture(0, coursePicture(word));
    } else {
      if (slStage < kROUTE) {
        list(1);
        picture(0, coursePicture(word));
      }
      slStage = kROUTE;
      picture(2, routePicture(word));
    }
    return;
  }
  // Time is followed only from weather or time; from kROUTE, for example, it sets kSTOPPED and
  // later words are ignored.
  if (slStage == kWEATHER) {
    list(4);
    list(5);
    picture(4, weatherPicture(word));
    slStage = kTIME;
    picture(6, timePicture(word));
  } else if (slStage == kTIME) {
    picture(6, timePicture(word));
  } else {
    slStage = kSTOPPED;
  }
}

void cVostWaitCrsSelection::decideEffect() {
  using namespace vostword;
  if (slStage == kSTOPPED) {
    list(9);
    return;
  }
  list(6);
  picture(4, weatherPicture(ulLastWord));
  picture(6, timePicture(ulLastWord));
  picture(2, routePicture(ulLastWord));
}

void cVostWaitCrsSelection::end() {
  for (cVostEffect* e : {pView, pPanel}) {
    if (e == nullptr) continue;
    e->bVisible = false;
    e->bUpdating = false;
  }
}
