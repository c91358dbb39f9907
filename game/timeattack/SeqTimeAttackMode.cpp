// seqTimeAttackMode: creates the race, runs its children in turn and reruns or recreates it.
#include "game/timeattack/SeqTimeAttackMode.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/aftergame/SeqEventResult.h"
#include "game/timeattack/SeqTACondSelect.h"
#include "game/timeattack/SeqTAContinue.h"
#include "game/timeattack/SeqTAEventPrepare.h"
#include "game/timeattack/SeqTARace.h"
#include "game/timeattack/SeqTAResult.h"

namespace {

seqTimeAttackMode::sChildMakers s_makers;
// True while a caller's table is installed; pick looks at the custom entries only then.
bool s_custom = false;

cSequence* realCondSelect(bool reEntry) { return new seqTACondSelect(reEntry); }
cSequence* realEventPrepare() { return new seqTAEventPrepare(); }
cSequence* realEventResult() { return new seqEventTAResult(); }
cSequence* realContinue() { return new seqTAContinue(); }

cSequence* realRace() { return new seqTARace(); }
cSequence* realResult() { return new seqTAResult(); }

// The choice is made for each child, not for the whole table: an entry left null falls back to the
// real child, so a table that sets only race replaces the race and nothing else.
template <class F, class G>
F pick(F custom, G fallback) {
  return s_custom && custom != nullptr ? custom : fallback;
}

cSequenceManager* manager() { return cSequenceManager::_pInstance; }

}  // namespace

// The table is copied, so the caller's own may go away after the call. Children already started
// are not touched; the change shows at the next start.
void seqTimeAttackMode::setChildMakers(const sChildMakers* makers) {
  s_custom = makers != nullptr;
  s_makers = makers != nullptr ? *makers : sChildMakers{};
}

void seqTimeAttackMode::makeName() {
  setName("TimeAttackMode");
}

void seqTimeAttackMode::createRace() {
  if (cGameSession* s = cGameSession::_pInstance) {
    s->createRace(slHandle, cGameSession::kSESSION_MODE_TIME_ATTACK, ulFlags, nullptr);
  }
}

// Every change of step goes through here. The phase is set before the child is registered because
// childTerminationHandler picks the next step from the phase alone. A null child leaves the new
// phase set with nothing running.
void seqTimeAttackMode::start(cSequence* child, int32_t phase) {
  setPhase(phase);
  if (child == nullptr) return;
  if (cSequenceManager* m = manager()) {
    m->regist(child, slHandle, false);
  } else {
    // Without a manager nobody takes the child over, so it is freed here.
    delete child;
  }
}

void seqTimeAttackMode::onCreate(void*) {
  if (cApplication* app = cApplication::pInst) app->ulGameMode = kPLAY_STATE;
  // The race is created before the first child, so that child finds it in the session.
  createRace();
  // Flags 8 give 8 & 0xC = 8, an event. Flags 12 give 12, so they take the condition select.
  if (isEventTimeAttack()) {
    start(pick(s_makers.eventPrepare, realEventPrepare)(), kPHASE_EVENT_PREPARE);
  } else {
    start(pick(s_makers.condSelect, realCondSelect)(false), kPHASE_COND_SELECT);
  }
}

void seqTimeAttackMode::onExit(void*) {
  if (cGameSession* s = cGameSession::_pInstance) s->destroyRace();
}

// The step after a child's end. The child's handle is ignored: the current phase and the result
// decide. A branch either starts the next child or sets slResult and kills this mode; an unknown
// phase does nothing.
void seqTimeAttackMode::childTerminationHandler(long, long result) {
  switch (slPhase) {
    case kPHASE_COND_SELECT:
      // A challenger's arrival, or a course that cannot be raced: the play ends here.
      if (result == -1 || result == seqTACondSelect::kRESULT_COURSE_REFUSED) {
        slResult = -1;
        kill();
        return;
      }
      [[fallthrough]];
    case kPHASE_EVENT_PREPARE:
      if (result == seqTAEventPrepare::kRESULT_COURSE_REFUSED) {
        slResult = -1;
        kill();
        return;
      }
      start(pick(s_makers.race, realRace)(), kPHASE_RACE);
      return;
    case kPHASE_RACE:
      // The fade-in comes before the result is looked at, so it also runs when the race ended with
      // -1 and the mode is about to go.
      if (cVostManager* v = cVostManager::g_pVostManager) v->FadeIn(kFadeInFrames);
      if (result == -1) {
        slResult = -1;
        kill();
      } else if (isEventTimeAttack()) {
        start(pick(s_makers.eventResult, realEventResult)(), kPHASE_EVENT_RESULT);
      } else {
        start(pick(s_makers.result, realResult)(), kPHASE_RESULT);
      }
      return;
    case kPHASE_RESULT:
      // Flags 12, for example, end here: 12 & 0xC is not 8, so the plain result was shown, and 12
      // & 7 is 4, so the play came from a battle.
      if (isFromBattle()) {
        slResult = 0;
        kill();
        return;
      }
      start(pick(s_makers.continueStep, realContinue)(), kPHASE_CONTINUE);
      return;
    case kPHASE_EVENT_RESULT:
      start(pick(s_makers.continueStep, realContinue)(), kPHASE_CONTINUE);
      return;
    case kPHASE_CONTINUE:
      if (result == seqTAContinue::kRESULT_NEW_COURSE) {
        // A new course needs a new race object, so the old one is destroyed before createRace runs
        // with the same flags.
        if (cGameSession* s = cGameSession::_pInstance) s->destroyRace();
        createRace();
        start(pick(s_makers.condSelect, realCondSelect)(true), kPHASE_COND_SELECT);
      } else if (result == seqTAContinue::kRESULT_RETRY) {
        rerun();
      } else {
        slResult = 0;
        kill();
      }
      return;
    default:
      return;
  }
}

void seqTimeAttackMode::buildCarModels(cRace* race) {
  if (race == nullptr) return;
  for (;;) {
    bool done = true;
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      cActor* a = race->getActor(i);
      iCarModel* model = a != nullptr ? a->pCarModel : nullptr;
      if (model == nullptr) continue;
      // A model counts as finished only when it is loaded and no build command waits. With two
      // models that need 3 and 5 updates, five passes do work and the sixth finds nothing left and
      // returns.
      if (model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0) continue;
      done = false;
      model->update(nullptr, false);
    }
    if (done) return;
  }
}

void seqTimeAttackMode::drawRandomMusic(cRace* race) {
  cVostBGMSelect music;
  music.start(cVostBGMSelect::kOPTION_NONE);
  music.changePreset(cVostBGMSelect::kRandomKey);
  music.bLocked = true;
  music.setDecided(cVostBGMSelect::kOPTION_NONE, 0);
  music.stop();
  // With a null race the draw still runs, but its index is not stored.
  if (race != nullptr) race->slBGMIndex = music.getBGMIndex();
}

void seqTimeAttackMode::rerun() {
  cGameSession* s = cGameSession::_pInstance;
  cRace* race = s != nullptr ? s->pRace : nullptr;
  if (race != nullptr) {
    race->reset();
    // The models are completed before the combining steps below, which work on the cars' textures
    // and objects.
    buildCarModels(race);
    race->combineTexture();
    race->combineCarObject();
    race->initEffect(false);
    if (isEventTimeAttack()) drawRandomMusic(race);
  }
  // Reached without a session or race too: the race child is started all the same.
  start(pick(s_makers.race, realRace)(), kPHASE_RACE);
}
