// seqTAEventPrepare: the event time attack's race, built on the event's course code.
#include "game/timeattack/SeqTAEventPrepare.h"

#include <cstring>
#include <string>

#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/attract/SeqUpdateRankTable.h"
#include "game/course/Course.h"
#include "game/screens2d/VostManager.h"
#include "game/timeattack/CourseRefusal.h"
#include "game/timeattack/SeqTimeAttackMode.h"
#include "game/timeattack/TALoading.h"

namespace {

// Loads an event time attack's race behind a fade and a loading screen while a child sequence
// refreshes the ranking table. The phases run fade, load, wait and end, and the wait passes once
// the race has loaded and childTerminationHandler has cleared bWaitingForRankings. A refused
// course takes a detour through its error dialog, and bRefused carries that outcome to onExit,
// which sets the final result.
cRace* race() { return cGameSession::_pInstance != nullptr ? cGameSession::_pInstance->pRace : nullptr; }

}  // namespace

seqTAEventPrepare::~seqTAEventPrepare() { delete pRefusal; }

void seqTAEventPrepare::makeName() {
  setName("TAEventPrepare");
}

void seqTAEventPrepare::onCreate(void*) {
  slSpare = 0;
  bLoadingStarted = false;
  if (cSequenceManager* m = cSequenceManager::_pInstance) {
    slRankChild = m->regist(new seqUpdateRankTable(true), slHandle, false);
    // A child that could not be registered reports no end, so waiting for it would hold the wait
    // phase for good.
    bWaitingForRankings = slRankChild != kNoHandle;
  }
  if (cVostManager* v = cVostManager::g_pVostManager) v->FadeOut(kFadeOutFrames);
  setPhase(kPHASE_FADE);
}

void seqTAEventPrepare::childTerminationHandler(long child, long) {
  if (child == slRankChild) bWaitingForRankings = false;
}

void seqTAEventPrepare::onTick(void*) {
  switch (slPhase) {
    case kPHASE_FADE: {
      // The loading screen starts on one tick and the phase changes on the next.
      if (bLoadingStarted) {
        setPhase(kPHASE_LOAD);
        break;
      }
      const cVostManager* v = cVostManager::g_pVostManager;
      if (v != nullptr && !v->isFadeFinish()) break;
      taloading::startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT);
      bLoadingStarted = true;
      break;
    }
    case kPHASE_LOAD: {
      // One more tick passes before the race is built.
      if (slStep == 0) {
        slStep = 1;
        break;
      }
      const cEventInfo* info =
          cEventManager::_pInstance != nullptr ? cEventManager::_pInstance->getCurrentEventInfo() : nullptr;
      // Without event information the race is still built, with kNoCourseKey as its course.
      if (cRace* r = race()) taloading::buildPlayer(*r, info != nullptr ? info->ulGraphBase : cGameSession::kNoCourseKey);
      setPhase(kPHASE_WAIT);
      break;
    }
    case kPHASE_WAIT: {
      cRace* r = race();
      const bool loaded = r == nullptr || taloading::pollLoaded(*r);
      // Both must be finished, in whichever order they end; a missing race counts as loaded.
      if (!loaded || bWaitingForRankings) break;
      // A course whose road or paths could not be used is not raced: the player is told which.
      if (const cCourse* refused = r != nullptr ? cCourseRefusal::refusedCourse(*r) : nullptr) {
        taloading::stopLoadingScreen();
        pRefusal = cCourseRefusal::begin(*refused, *this);
        setPhase(kPHASE_COURSE_REFUSED);
        break;
      }
      if (r != nullptr) {
        taloading::finishLoading(*r);
      } else {
        taloading::stopLoadingScreen();
      }
      slResult = 0;
      setPhase(kPHASE_END);
      break;
    }
    case kPHASE_COURSE_REFUSED:
      if (pRefusal != nullptr && !pRefusal->tick()) break;
      delete pRefusal;
      pRefusal = nullptr;
      bRefused = true;
      setPhase(kPHASE_END);
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
}

void seqTAEventPrepare::onExit(void*) {
  delete pRefusal;
  pRefusal = nullptr;
  // onExit writes slResult last, so the refusal has to be kept in bRefused rather than in
  // slResult.
  if (bRefused) {
    slResult = kRESULT_COURSE_REFUSED;
    return;
  }
  seqTimeAttackMode::drawRandomMusic(race());
  slResult = 0;
}
