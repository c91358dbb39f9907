// seqStoryMode: the story root's children in turn, and the building and rebuilding of its race.
#include "game/story/SeqStoryMode.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/RivalSceneHelper.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/screens2d/VostManager.h"
#include "game/story/SeqAreaConquered.h"
#include "game/story/SeqRivalSelect.h"
#include "game/story/SeqRivalTalk.h"
#include "game/story/SeqStoryContinue.h"
#include "game/story/SeqStoryEnding.h"
#include "game/story/SeqStoryLoadResource.h"
#include "game/story/SeqStoryRace.h"
#include "game/story/SeqStoryResult.h"
#include "game/story/StoryProgress.h"

namespace {

// Runs the story as a chain of child sequences, one step leading to the next. start() records the
// phase and registers a child under this sequence; when the child ends, childTerminationHandler
// reads that phase and the child's result to choose what follows. The session carries the race,
// the rival key and the retry counter between steps, so a new race is created there before the
// loading child fills it. The table of makers below lets single children be replaced by others.
seqStoryMode::sChildMakers s_makers;
bool s_custom = false;

cSequence* realRivalSelect(bool reEntry) { return new seqRivalSelect(reEntry); }
cSequence* realLoadResource(int32_t key) { return new seqStoryLoadResource(key); }
cSequence* realTalk(int32_t key, int32_t situation) {
  return new seqRivalTalk(key, static_cast<seqRivalTalk::TALK_SITUATION>(situation));
}
cSequence* realRace() { return new seqStoryRace(); }
cSequence* realResult() { return new seqStoryResult(); }
cSequence* realAreaConquered(int32_t course, uint32_t flags) { return new seqAreaConquered(course, flags); }
cSequence* realContinue(int32_t mode) { return new seqStoryContinue(static_cast<seqStoryContinue::QUERY_MODE>(mode)); }
cSequence* realEnding() { return new seqStoryEnding(); }
int32_t realTalkState(const cSequence* talk) {
  const auto* t = dynamic_cast<const seqRivalTalk*>(talk);
  return t != nullptr ? t->slDemoState : -1;
}

// A custom maker is used only where a table is installed and its entry is set, so a partly filled
// table replaces just those children and the rest stay real.
template <class F, class G>
F pick(F custom, G fallback) {
  return s_custom && custom != nullptr ? custom : fallback;
}

cGameSession* session() { return cGameSession::_pInstance; }
cRace* race() { return session() != nullptr ? session()->pRace : nullptr; }
cRivalSceneHelper* sceneHelper() { return session() != nullptr ? session()->pRivalSceneHelper : nullptr; }
int32_t sessionRivalKey() { return session() != nullptr ? session()->rivalKey() : -1; }

}  // namespace

// The table is copied, so the caller's need not outlive the call. Null brings back the real
// children.
void seqStoryMode::setChildMakers(const sChildMakers* makers) {
  s_custom = makers != nullptr;
  s_makers = makers != nullptr ? *makers : sChildMakers{};
}

void seqStoryMode::makeName() {
  setName("StoryMode");
}

void seqStoryMode::createRace() {
  if (cGameSession* s = session()) s->createRace(slHandle, cGameSession::kSESSION_MODE_STORY, ulFlags, nullptr);
}

// Takes over the child. The phase is set first and therefore stands even when no child gets
// started; without a manager the child is deleted here. The return value is null unless the
// manager gave it a slot of 0 or more.
cSequence* seqStoryMode::start(cSequence* child, int32_t phase) {
  setPhase(phase);
  if (child == nullptr) return nullptr;
  cSequenceManager* m = cSequenceManager::_pInstance;
  if (m == nullptr) {
    delete child;
    return nullptr;
  }
  const int32_t slot = m->regist(child, slHandle, false);
  return slot >= 0 ? child : nullptr;
}

void seqStoryMode::startTalk(int32_t situation, int32_t phase) {
  cSequence* talk = start(pick(s_makers.rivalTalk, realTalk)(sessionRivalKey(), situation), phase);
  // -1 marks that no talk is running, which makes onTick leave the loading screen alone.
  slTalkSlot = talk != nullptr ? talk->slHandle : -1;
}

void seqStoryMode::setMainClear() {
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    main->setViewportClearMode(true, true, _sSerial::_sColor8{kMainClearColor});
  }
}

void seqStoryMode::onCreate(void*) {
  if (cApplication* app = cApplication::pInst) app->ulGameMode = kPLAY_STATE;
  createRace();
  start(pick(s_makers.rivalSelect, realRivalSelect)(false), kPHASE_RIVAL_SELECT);
  if (cGameSession* s = session()) s->retryCounter() = 0;
  setMainClear();
}

void seqStoryMode::onExit(void*) {
  if (cGameSession* s = session()) s->destroyRace();
  setMainClear();
}

// Keeps the loading screen up across the start of the talk before a race and takes it down once
// the talk's demo is playing. Other phases have nothing to do per tick.
void seqStoryMode::onTick(void*) {
  if (slPhase != kPHASE_TALK_SELECTED && slPhase != kPHASE_TALK_NEXT) return;
  const cVostManager* v = cVostManager::g_pVostManager;
  // Without a screen manager, the sequence's own flag stands in for the real state of the loading
  // screen.
  const bool shown = v != nullptr ? v->isLoadingScreen() : bLoadingShown;
  if (!shown || slTalkSlot < 0) return;
  cSequenceManager* m = cSequenceManager::_pInstance;
  const cSequence* talk = m != nullptr ? m->getSequence(slTalkSlot) : nullptr;
  if (talk != nullptr && pick(s_makers.talkState, realTalkState)(talk) == seqRivalTalk::kDEMO_PLAYING) endLoading();
}

void seqStoryMode::startLoading(int32_t rivalKey) {
  // A key the rival table lacks ends the story rather than build a race on no rival.
  if (story::rivalOfKey(rivalKey) == nullptr) return end(0);
  start(pick(s_makers.loadResource, realLoadResource)(rivalKey), kPHASE_LOADING);
  story::startLoadingScreen();
  bLoadingShown = true;
}

void seqStoryMode::endLoading() {
  story::stopLoadingScreen();
  bLoadingShown = false;
}

void seqStoryMode::buildNewRace(int32_t rivalKey) {
  cGameSession* s = session();
  // Read before destroyRace, since the old race can't be asked afterwards. Only the no-music
  // choice is carried into the new race; with any other index the new race keeps what createRace
  // gave it.
  const int32_t oldMusic = race() != nullptr ? race()->slBGMIndex : 0;
  if (s != nullptr) {
    s->destroyRace();
    s->retryCounter() = 0;
    s->rivalKey() = rivalKey;
  }
  // Makes the loading step go on to kPHASE_TALK_NEXT instead of kPHASE_TALK_SELECTED.
  slEntryKind = kENTRY_DIRECT;
  createRace();
  if (oldMusic == cRace::kMusicNone && race() != nullptr) race()->slBGMIndex = cRace::kMusicNone;
  startLoading(sessionRivalKey());
}

// Replaces the race with an empty one and forgets the last stage, then reopens the selection as a
// re-entry. The retry counter is not touched here; the parting step clears it before calling.
void seqStoryMode::backToRivalSelect() {
  if (cGameSession* s = session()) s->destroyRace();
  if (cRivalSceneHelper* h = sceneHelper()) h->setLastStage(-1);
  createRace();
  slEntryKind = kENTRY_SELECT;
  start(pick(s_makers.rivalSelect, realRivalSelect)(true), kPHASE_RIVAL_SELECT);
}

// Runs the same race again without the loading step or the talk before it: the race object is kept
// and reset, and its car models are built and combined again before the race child starts. The
// retry counter goes up by one here, whereas a new rival sets it back to 0.
void seqStoryMode::rematch() {
  slTalkSlot = -1;
  if (cGameSession* s = session()) ++s->retryCounter();
  setPhase(kPHASE_RACE);
  if (cRace* r = race()) {
    r->reset();
    story::buildCarModels(*r);
    r->combineTexture();
    r->combineCarObject();
    r->initEffect(false);
  }
  start(pick(s_makers.race, realRace)(), kPHASE_RACE);
}

void seqStoryMode::end(int32_t result) {
  slResult = result;
  kill();
}

// Chooses the step after the talk that follows a result. For an ordinary rival, a loss asks the
// lost question, a win with no new area (conquered is -1) asks the won question, and a win that
// completes an area celebrates it first. The final rival skips those questions and leads to the
// ending or straight out.
void seqStoryMode::afterTalk() {
  slTalkSlot = -1;
  const int32_t key = sessionRivalKey();
  cRivalSceneHelper* helper = sceneHelper();
  if (helper != nullptr) helper->setLastStage(key);
  const bool won = helper != nullptr && helper->getSceneFlag();
  const cRivalBattleStatus* status = story::battleStatus();
  // Copied now because the final rival's branch may initialise the battle status again further
  // down.
  const int32_t conquered = status != nullptr ? status->slNewlyConquered : -1;
  auto celebrate = [&] {
    start(pick(s_makers.areaConquered, realAreaConquered)(conquered, ulFlags), kPHASE_AREA_CONQUERED);
  };
  // A story entered from a battle never asks whether to continue: it shows a newly conquered area
  // if there is one, and otherwise ends.
  if (isFromBattle()) {
    if (won && conquered != -1) {
      celebrate();
    } else {
      end(0);
    }
    return;
  }
  if (!story::isFinalRival(key)) {
    if (!won) {
      start(pick(s_makers.continueStep, realContinue)(seqStoryContinue::kQUERY_LOST), kPHASE_CONTINUE);
    } else if (conquered == -1) {
      start(pick(s_makers.continueStep, realContinue)(seqStoryContinue::kQUERY_WON), kPHASE_CONTINUE);
    } else {
      celebrate();
    }
    return;
  }
  // Done only while the round count is 0, so the first-clear award and the fresh battle status
  // come with the step from round 0 to 1 and are not repeated at a higher count.
  if (story::clampRounds() == 0) {
    story::setRounds(1);
    if (cRivalBattleStatus* st = story::battleStatus()) st->init(false);
    story::showRounds(1);
    if (cGameSession* s = session()) s->ulAwardWord |= story::kAWARD_FIRST_CLEAR;
  }
  const cRace* r = race();
  // The ending replays the race, so it is shown only for a race that finished at the goal; any
  // other reason ends the story with 0.
  if (r != nullptr && r->slAbortReason == cRace::kABORT_REASON_GOAL) {
    start(pick(s_makers.ending, realEnding)(), kPHASE_ENDING);
  } else {
    end(0);
  }
}

// The meaning of the result depends on the phase: from the rival selection it is a rival key, from
// the continue step an answer. In the selection, loading, selected-talk and race phases -1 ends
// the whole story with -1.
void seqStoryMode::childTerminationHandler(long, long childResult) {
  const int32_t result = static_cast<int32_t>(childResult);
  switch (slPhase) {
    case kPHASE_RIVAL_SELECT:
      if (result == -1) return end(-1);
      if (cGameSession* s = session()) s->rivalKey() = result;
      startLoading(result);
      return;
    case kPHASE_LOADING:
      if (result == -1) return end(-1);
      // A course that cannot be raced ends the play; its loading screen is already gone.
      if (result == seqStoryLoadResource::kRESULT_COURSE_REFUSED) {
        bLoadingShown = false;
        return end(-1);
      }
      // Both phases play the same talk; they differ in what its end means. After a selected rival
      // -1 stops the story, while after a direct entry the race starts whatever the result.
      startTalk(seqRivalTalk::kTALK_BEFORE, slEntryKind == kENTRY_DIRECT ? kPHASE_TALK_NEXT : kPHASE_TALK_SELECTED);
      return;
    case kPHASE_TALK_SELECTED:
      if (result == -1) return end(-1);
      slTalkSlot = -1;
      start(pick(s_makers.race, realRace)(), kPHASE_RACE);
      return;
    case kPHASE_TALK_NEXT:
      start(pick(s_makers.race, realRace)(), kPHASE_RACE);
      return;
    case kPHASE_RACE:
      // Comes before the check for -1, so the fade-in is also requested when the race ends the
      // story.
      if (cVostManager* v = cVostManager::g_pVostManager) v->FadeIn(kFadeInFrames);
      if (result == -1) return end(-1);
      start(pick(s_makers.result, realResult)(), kPHASE_RESULT);
      return;
    case kPHASE_RESULT:
      story::raiseChallengeCounter();
      startTalk(seqRivalTalk::kTALK_AFTER, kPHASE_TALK_AFTER);
      return;
    case kPHASE_AREA_CONQUERED:
      if (isFromBattle()) return end(0);
      if (result == seqAreaConquered::kRESULT_FINAL_RIVAL) {
        const int32_t final = story::rivalKeyOf(story::kFinalRivalKey);
        // A rival table without the final rival ends the story rather than race no one.
        if (final == -1) return end(0);
        buildNewRace(final);
        return;
      }
      // Apart from the final rival handled above, only a completed round has its own question;
      // other results ask the conquered one.
      start(pick(s_makers.continueStep, realContinue)(result == seqAreaConquered::kRESULT_ROUND_COMPLETE
                                                          ? seqStoryContinue::kQUERY_ROUND_COMPLETE
                                                          : seqStoryContinue::kQUERY_CONQUERED),
            kPHASE_CONTINUE);
      return;
    case kPHASE_TALK_AFTER:
      afterTalk();
      return;
    case kPHASE_CONTINUE:
      // Kept because the parting talk ends with a result of its own, and the parting phase still
      // has to know which answer led there.
      slContinueResult = result;
      switch (result) {
        case seqStoryContinue::kRESULT_REMATCH: rematch(); return;
        case seqStoryContinue::kRESULT_QUIT:
          slTalkSlot = -1;
          return end(0);
        case seqStoryContinue::kRESULT_END: return end(0);
        case seqStoryContinue::kRESULT_NEXT_RIVAL: {
          // The rival comes from the session's key as it stands at this moment, not from the
          // child's result. A key without a record ends the story.
          const cRivalData* next = story::rivalOfKey(sessionRivalKey());
          if (next == nullptr) return end(0);
          buildNewRace(static_cast<int32_t>(next->ulRivalID));
          return;
        }
        case seqStoryContinue::kRESULT_OTHER_COURSE:
          slTalkSlot = -1;
          backToRivalSelect();
          return;
        case seqStoryContinue::kRESULT_LEAVE:
        case seqStoryContinue::kRESULT_CLOSING:
        case seqStoryContinue::kRESULT_REFUSED:
        case 0: startTalk(seqRivalTalk::kTALK_PARTING, kPHASE_PARTING); return;
        default: return;
      }
    case kPHASE_PARTING:
      slTalkSlot = -1;
      // Only the leave answer returns to the rival selection; the other answers that lead to the
      // parting talk end the story with 0.
      if (slContinueResult == seqStoryContinue::kRESULT_LEAVE) {
        if (cGameSession* s = session()) s->retryCounter() = 0;
        backToRivalSelect();
        return;
      }
      return end(0);
    // The one place where the story ends with 1, which tells a finished ending apart from a plain
    // end (0) and a break-off (-1).
    case kPHASE_ENDING: return end(1);
    default: return;
  }
}
