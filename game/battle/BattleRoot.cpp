// The battle roots' shared steps.
#include "game/battle/BattleRoot.h"

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/RivalSceneHelper.h"
#include "game/battle/BattleSteps.h"
#include "game/network/MatchInterface.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/sequence/SeqCommon.h"

namespace battle {

// Gives both battle roots their shared steps as free functions that keep no state of their own:
// they act on the session, application, pack and 2D managers through global pointers, fetched on
// each call and tested for null before use. leaveMatch and closeSession both destroy the race
// before they touch the match interface; the first leaves it attached for another round, the
// second detaches it.
cGameSession* session() { return cGameSession::_pInstance; }

int32_t setOwnActorID() {
  cGameSession* s = session();
  if (s == nullptr) return 0;
  const auto* match = dynamic_cast<const cMatchInterface*>(s->pMatchInterface);
  // The cast yields null both for an absent interface and for one of another kind, so either case
  // gives side 0, as does an entry id other than 1.
  s->slLocalSide = match != nullptr && match->getEntryID() == 1 ? 1 : 0;
  return s->slLocalSide;
}

void fadeIn(float frames) {
  if (cVostManager* v = cVostManager::g_pVostManager) v->FadeIn(frames);
}

void playModeSelectSong(bool event) {
  const cApplication* app = cApplication::pInst;
  const int32_t volume = app != nullptr ? app->ucVolumeExtra[0] : 0;
  seqcommon::playSong(seqcommon::kSONG_MUSIC, event ? "SONG:EVENT_MODE" : "SONG:SELECT02", volume);
}

void makeEntryPackCurrent() {
  if (cVostPackManager::g_pVostPackManager == nullptr || cVostPackManager::getCurrent() != nullptr) return;
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
}

void setPlayState(uint32_t code) {
  if (cApplication* app = cApplication::pInst) app->ulGameMode = code;
}

cMatchInterface* leaveMatch() {
  cGameSession* s = session();
  if (s == nullptr) return nullptr;
  s->destroyRace();
  auto* match = dynamic_cast<cMatchInterface*>(s->pMatchInterface);
  if (match != nullptr) {
    match->leave();
    match->cleanup();
  }
  return match;
}

void startStory(cSequence& parent, uint32_t flags, int32_t phase) {
  // Without a rival helper the reset is skipped and the story still starts.
  if (cGameSession* s = session(); s != nullptr && s->pRivalSceneHelper != nullptr) s->pRivalSceneHelper->setLastStage(-1);
  startStep(parent, battleSteps().story(flags), phase);
}

void countSinglePlayerEnd(bool story) {
  cGameSession* s = session();
  if (s == nullptr) return;
  s->incMatchingLostCounterBackground();
  // A stage result of 1 or less leaves the next rival alone, yet the loss above is counted either
  // way.
  if (story && s->pRivalSceneHelper != nullptr && s->pPlayer != nullptr && s->pRivalSceneHelper->getLastStageResult() > 1) {
    s->pPlayer->playerData.rivalStatus.getNextRival(s->pRivalSceneHelper->getLastStage());
  }
}

void closeSession() {
  if (cGameSession* s = session()) {
    s->destroyRace();
    s->detachMatchInterface();
  }
}

}  // namespace battle
