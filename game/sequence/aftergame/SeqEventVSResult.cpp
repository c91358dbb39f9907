// seqEventVSResult: the result of an event network battle.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/EventInfo.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/playerdata/Character.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventResult.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/SeqEventResult.h"

namespace {

// Null when there is no manager or it has no dialog; phase 5 of onTick takes null as a dialog that
// has already ended.
cVostMessageDialog* dialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

}  // namespace

void seqEventVSResult::makeName() {
  setName("EventVSResult");
}

// Works out the battle's score and writes it to the session and the event progress. Without
// session, progress or settings it returns before touching anything. slPreviousBest is only read
// here, so playScoreMovement and borderBits can still compare the value before the battle with
// slNewValue.
void seqEventVSResult::updateEventScore() {
  cGameSession* s = cGameSession::_pInstance;
  cEventProgress* p = progress();
  const cGameDB* db = cGameDB::_pInstance;
  if (s == nullptr || p == nullptr || db == nullptr || db->pSetting == nullptr) return;
  const cRace* race = s->pRace;
  const cActor* own = race != nullptr ? race->getLocalActor() : nullptr;
  // 1, 2.
  bUpdated = own != nullptr && own->slRank == 0 && race->slAbortReason == cRace::kABORT_REASON_GOAL;
  slLeadBonus = race != nullptr ? race->slSectionScoreTotal : 0;
  // 3 to 5.
  const int32_t driverClass = s->pPlayer != nullptr ? s->pPlayer->playerData.driverClass.classIndex : 1;
  // battleScore has to see the straight wins and the play count as they stood before this battle.
  // Both are therefore passed in before r.straightWins is stored and countPlay is called below.
  const eventresult::sScore r = eventresult::battleScore(
      db->pSetting->EventMode, driverClass, bUpdated, (s->statusWord() & kSTATUS_OPPONENT_LOST) != 0, s->slStraightWinCount,
      p->slPlayCount, slPreviousBest, slLeadBonus, eventresult::matchingClass(*p));
  slBonus = r.bonus;
  bLimit = r.limit;
  s->slStraightWinCount = r.straightWins;
  eventresult::setMatchingClass(*p, r.matchingClass);
  slNewValue = r.score;
  eventresult::setBestValue(*p, r.score);
  // 6.
  s->ulAwardWord |= eventresult::countPlay(*p);
  s->flagsWord() |= kFLAG_EVENT_RECORDED;
  if (bUpdated && p->usHalf0 == eventresult::kVSStatusAward) s->ulAwardWord |= eventresult::kAWARD_VS_STATUS;
}

void seqEventVSResult::onCreate(void*) {
  startCommon();
  updateEventScore();
  setPhase(1);
}

void seqEventVSResult::showResult() {
  startResultScreen(cVostEventResult_Type::kSCORE);
  const cGameSession* s = cGameSession::_pInstance;
  const cPlayer* own = s != nullptr ? s->pPlayer : nullptr;
  const cCharacter* opponent = s != nullptr ? s->pOpponent : nullptr;
  // An opponent that is no cPlayer, or no opponent at all, gives null here. The name is still
  // taken from cCharacter, and only the portrait is left out.
  const auto* human = dynamic_cast<const cPlayer*>(opponent);
  pResult->setVSSides(own != nullptr ? own->playerData.driverName : nullptr,
                      opponent != nullptr ? opponent->getName() : nullptr,
                      own != nullptr ? portraitOf(own->playerData) : nullptr,
                      human != nullptr ? portraitOf(human->playerData) : nullptr);
  const cEventProgress* p = progress();
  // The first participation shows state 2 only when it was not won. In the other cases a streak of
  // 2 or more shows state 1, and a streak of 1 or 0 shows state 0.
  if (p != nullptr && p->slPlayCount == 1 && !bUpdated) {
    pResult->slState = 2;  // the first-participation bonus
  } else {
    pResult->slState = s != nullptr && s->slStraightWinCount > 1 ? 1 : 0;
  }
  pResult->slPointChange1 = slBonus;
  pResult->slPointChange2 = slLeadBonus;
  pResult->setScore(slNewValue);
}

_sSerial::_sTexture* seqEventVSResult::portraitOf(const cPlayerData& data) {
  const cAvatarData& a = data.avatar;
  // The framed picture is used only when the avatar is marked built and the texture exists;
  // otherwise the plain one is returned, which may itself be null.
  return a.built != 0 && a.pFramedTexture != nullptr ? a.pFramedTexture : a.pTexture;
}

void seqEventVSResult::playScoreMovement() {
  cVostEffect* e = pResult->getEffect();
  if (e == nullptr) return;
  const int32_t d = slNewValue - slPreviousBest;
  // A battle not won can still raise the value, for example through bonuses; that case has its own
  // animation, without a size step.
  if (!bUpdated && d > 0) {
    e->swapMomlist(0, 2, 2, 1);
  } else {
    const int32_t size = std::abs(d);
    // The size of the change picks the step: 0 gives none, 1 to 300 gives 1, 301 to 1000 gives 2,
    // above that 3. A battle not won adds 3, so a win moving 1500 to 1900 uses 2 and a loss moving
    // 1900 to 1500 uses 5.
    const int32_t m = size > 1000 ? 3 : (size > 300 ? 2 : (size > 0 ? 1 : 0));
    e->swapMomlist(0, 2, bUpdated ? 1 : 2, 1);
    if (m > 0) e->swapMomlist(static_cast<unsigned long>(bUpdated ? m : m + 3), 0, 1, 1);
  }
  seqcommon::playCue("event_result_spirit_move");
}

void seqEventVSResult::onTick(void*) {
  switch (slPhase) {
    case 1:
      if (slStep == 0) {
        slStep = 1;
        // Has to run before the tickVS below, which uses pResult without a null check.
        showResult();
      }
      pResult->tickVS();
      if (seqcommon::isTimeReached(slDeadline)) setPhase(2);
      break;
    case 2:
      if (slStep == 0) {
        slStep = 1;
        slDeadline = seqcommon::deadlineIn(2000);
        playScoreMovement();
      }
      pResult->tickVS();
      if (seqcommon::isTimeReached(slDeadline)) setPhase(3);
      break;
    case 3:
      if (tickGraph(cVostEventResult_Type::kSCORE, 11000, 2000, slNewValue, 0)) setPhase(4);
      pResult->tickVS();
      break;
    case 4:
      if (tickRequest()) setPhase(bLimit ? 5 : 6);
      break;
    case 5: {
      cVostMessageDialog* d = dialog();
      if (slStep == 0) {
        slStep = 1;
        slPhaseStart = seqcommon::now();
        if (cVostManager* m = cVostManager::g_pVostManager) m->createMessageDialog();
        // Fetched again because the pointer taken above dates from before createMessageDialog.
        if ((d = dialog()) != nullptr) {
          d->set(rscDialogMessagesUTF8::event_straight_win_limit);
          d->start();
        }
        slDeadline = seqcommon::deadlineIn(3000);
        seqcommon::setLamps(0x80);
        break;
      }
      if (d != nullptr && d->isStart() && !d->bClosing) {
        // Start counts only from 1000 ms after the dialog opened; without it the dialog closes
        // after 3000 ms.
        if (seqcommon::isTimeReached(slDeadline) ||
            (seqcommon::isStartPressed() && seqcommon::isTimeReached(slPhaseStart + 1000))) {
          d->end();
          seqcommon::lampsOff();
        }
        break;
      }
      // A missing dialog counts as ended, so the phase can't hang on it.
      if (d == nullptr || d->isEnd()) setPhase(6);
      break;
    }
    case 6:
      slResult = bLimit ? 1 : 0;
      kill();
      break;
    default:
      break;
  }
  tickNotice();
}

void seqEventVSResult::onExit(void*) {
  seqcommon::lampsOff();
  releaseScreens();
  // Set here as well as in phase 6, so an end before that phase still reports the limit.
  slResult = bLimit ? 1 : 0;
}

uint32_t seqEventVSResult::borderBits(const cEventRegion& region) const {
  return eventresult::scoreBorderBits(slPreviousBest, slNewValue, region.slBorder1, region.slBorder2);
}
