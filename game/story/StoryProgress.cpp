// The story's progress helpers and the loading-screen switch.
#include "game/story/StoryProgress.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Rival.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/RivalTable.h"
#include "game/input/Feedback.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/sequence/SeqCommon.h"
#include "game/timeattack/SeqTimeAttackMode.h"
#include "game/timeattack/TALoading.h"

namespace story {

namespace {

// Keeps the story progress stored in the session's player data, looks up story rivals and switches
// between the menus and the loading screen. The round and counter helpers reach the player through
// playerData() and do nothing, or give 0, when the session or player is missing. Rival lookups go
// through the rival table: a key is first cut down to its number, while a name is handed to the
// table directly. The screen helpers work on the global screen manager and skip what is absent.
cFeedback* feedback() { return cApplication::pInst != nullptr ? cApplication::pInst->getFeedback() : nullptr; }

template <class T>
void endIf(T* widget) {
  if (widget != nullptr) widget->end();
}

}  // namespace

cPlayerData* playerData() {
  cGameSession* s = cGameSession::_pInstance;
  // The pointer leads into the session's own player object, so fetch it anew for each use and
  // never keep it beyond that player's life.
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cRivalBattleStatus* battleStatus() {
  cPlayerData* p = playerData();
  return p != nullptr ? &p->rivalStatus : nullptr;
}

int32_t clampRounds(cPlayerData& player) {
  int32_t r = player.storyRounds;
  if (r < 0) r = 0;
  if (r > kRoundsMax) r = kRoundsMax;
  // Writing back repairs the stored value as well: 120 becomes 99 and -3 becomes 0, so code
  // reading storyRounds directly afterwards sees the same number as the caller.
  player.storyRounds = static_cast<int16_t>(r);
  return r;
}

int32_t clampRounds() {
  cPlayerData* p = playerData();
  return p != nullptr ? clampRounds(*p) : 0;
}

// The clamp comes before the narrowing to 16 bits; 70000 would otherwise be stored as 4464 instead
// of 99.
void setRounds(int32_t rounds) {
  if (rounds < 0) rounds = 0;
  if (rounds > kRoundsMax) rounds = kRoundsMax;
  if (cPlayerData* p = playerData()) p->storyRounds = static_cast<int16_t>(rounds);
}

void showRounds(int32_t rounds) {
  cGameSession* s = cGameSession::_pInstance;
  if (s == nullptr || s->pGameConfig == nullptr) return;
  if (rounds < 0) rounds = 0;
  if (rounds > kShownRoundsMax) rounds = kShownRoundsMax;
  uint8_t& byte = s->pGameConfig->ucData[1];
  // The low four bits hold something else and must survive. With the byte at 0x37, 12 rounds are
  // cut to 10 and give 0xA7.
  byte = static_cast<uint8_t>((byte & 0x0Fu) | (static_cast<uint32_t>(rounds) << 4));
}

void raiseChallengeCounter() {
  cPlayerData* p = playerData();
  if (p != nullptr && p->rivalChallengeCtr < kChallengeCounterMax) ++p->rivalChallengeCtr;
}

const cRivalData* rivalOfNumber(int32_t number) {
  const iRivalTable* t = iRivalTable::get();
  // Two steps, because a number is not a position: the table first finds where the number sits,
  // then hands out the record there.
  return t != nullptr ? t->getRivalRecord(t->findRivalNumber(number)) : nullptr;
}

// -1 means no rival and must be caught before masking, since its low eight bits would read as
// rival number 255.
const cRivalData* rivalOfKey(int32_t rivalKey) { return rivalKey != -1 ? rivalOfNumber(keyIndex(rivalKey)) : nullptr; }

const cRivalData* rivalByName(const char* key) {
  const iRivalTable* t = iRivalTable::get();
  return t != nullptr ? t->findRivalRecord(key) : nullptr;
}

int32_t rivalKeyOf(const char* key) {
  const cRivalData* r = rivalByName(key);
  return r != nullptr ? static_cast<int32_t>(r->ulRivalID) : -1;
}

bool isFinalRival(int32_t rivalKey) {
  const cRivalData* final = rivalByName(kFinalRivalKey);
  // Only the rival numbers are compared, so keys that differ in course or cell bits still match.
  return final != nullptr && rivalKey != -1 && keyIndex(static_cast<int32_t>(final->ulRivalID)) == keyIndex(rivalKey);
}

const cRivalData* opponentRecord() {
  cGameSession* s = cGameSession::_pInstance;
  // The cast gives null both for no opponent and for one that is not a cRival.
  const auto* rival = s != nullptr ? dynamic_cast<const cRival*>(s->pOpponent) : nullptr;
  return rival != nullptr ? &rival->getRivalData() : nullptr;
}

void startLoadingScreen() {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) {
    m->clearFontCacheAll();
    m->startLoadingScreen(cVostManager::LoadingScreenType(0), false);
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    endIf(m->getTopBar());
    endIf(m->getBackGround());
    endIf(m->getBackGroundBlend());
    endIf(m->getBackGroundWipe());
    endIf(m->getBackGroundResult());
    endIf(m->getBackGroundResultBlend());
  }
  // Stands outside the manager check, so the servo is switched off even when there are no screens
  // to change.
  if (cFeedback* f = feedback()) f->servoOff();
}

void stopLoadingScreen() { taloading::stopLoadingScreen(); }

int32_t timeAdjustMs(int32_t difficulty, const int32_t diffAdjust[4], int32_t extraSeconds) {
  int32_t seconds = 0;
  if (difficulty != 2 && difficulty >= 0 && difficulty <= 4 && diffAdjust != nullptr) {
    // The table has four entries for five difficulties because 2 has none: 0 and 1 use their own
    // index, 3 uses entry 2 and 4 uses entry 3. With difficulty 3, entry 2 at -5 and 10 extra
    // seconds, the result is 5000 ms.
    seconds = diffAdjust[difficulty >= 3 ? difficulty - 1 : difficulty];
  }
  return (seconds + extraSeconds) * 1000;
}

void buildCarModels(cRace& race) { seqTimeAttackMode::buildCarModels(&race); }

void startChallenger(bool resetFade) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && resetFade) m->FadeReset();
  cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
  // A banner already shown is not started again, but the cue below still plays on every call.
  if (banner != nullptr && banner->slState != cVostNewChallenger::kSHOWN) {
    banner->show(-1);
    cVostNewChallenger::se_start();
  }
  seqcommon::playCue("rival_found", seqcommon::kSE_FINISH);
}

}  // namespace story
