// seqVSBattleMode: the in-store battle's steps and what each step's result leads to.
#include "game/battle/SeqVSBattleMode.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/RivalSceneHelper.h"
#include "game/battle/BattleRoot.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleSteps.h"
#include "game/battle/SeqBattleCondSelect.h"
#include "game/network/MatchInterfaceStoreNet.h"
#include "game/network/OstravWrapper.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/Player.h"
#include "game/sequence/boot/BootCommon.h"

namespace {

// Runs one play as a chain of child sequences. battle::startStep starts a child together with its
// phase, and when the child ends childTerminationHandler picks the next step from that phase and
// the child's result. slPhase therefore also tells the helper methods where the play came from,
// and they read it before starting the next step. bWinLimit carries the battle result's limit over
// to the continue step, past an avatar slot in between. The chain loops from continue back to
// matching until continue gives a result other than 1 or 2, or a course is refused.
bool isPaired(const cStoreMonitor* m) { return m != nullptr && m->slPairState.load() == cStoreMonitor::kPAIR_LINKED; }

}  // namespace

void seqVSBattleMode::makeName() {
  setName("VSBattleMode");
}

void seqVSBattleMode::onCreate(void*) {
  bWinLimit = false;
  battle::setPlayState(kPLAY_STATE);
  cGameSession* s = battle::session();
  const cStoreMonitor* lan = cStoreMonitor::_pInstance;
  if (s != nullptr && isPaired(lan)) {
    s->detachMatchInterface();
    s->pMatchInterface = new cMatchInterfaceStoreNet();
  }
  if (s != nullptr && s->pPlayer != nullptr && !s->hasPlayerWithCard()) {
    // An unpaired guest is named as the first seat; isPaired also rules out a null monitor before
    // the seat is asked.
    const bool second = isPaired(lan) && !lan->isPrimarySeat();
    battle::guestName(boot::isChinese(), second, s->pPlayer->playerData.driverName,
                      sizeof s->pPlayer->playerData.driverName);
  }
  battle::startStep(*this, battle::battleSteps().vsMatching(false), kPHASE_MATCHING);
}

void seqVSBattleMode::onExit(void*) { battle::closeSession(); }

int32_t seqVSBattleMode::checkPlayerActorID() { return battle::setOwnActorID(); }

void seqVSBattleMode::startBattle(int32_t mode) {
  // Both tests come first, since startStep at the end replaces slPhase. Coming straight from
  // matching, neither holds and the song is left as it is.
  const bool fromSinglePlayer = slPhase == kPHASE_TIME_ATTACK || slPhase == kPHASE_STORY;
  const bool fromModeSelect = slPhase == kPHASE_MODE_SELECT_MATCHING;
  cGameSession* s = battle::session();
  if (fromSinglePlayer) {
    battle::setPlayState(kPLAY_STATE);
    if (s != nullptr) s->destroyRace();
  }
  checkPlayerActorID();
  if (s != nullptr) s->createRace(slHandle, cGameSession::kSESSION_MODE_STORE_BATTLE, 0, nullptr);
  if (fromSinglePlayer || fromModeSelect) battle::playModeSelectSong(false);
  battle::startStep(*this, battle::battleSteps().vsCondSelect(mode), kPHASE_COND_SELECT);
}

void seqVSBattleMode::startTimeAttack(uint32_t flags) {
  battle::startStep(*this, battle::battleSteps().timeAttack(flags), kPHASE_TIME_ATTACK);
}

void seqVSBattleMode::startStory(uint32_t flags) { battle::startStory(*this, flags, kPHASE_STORY); }

void seqVSBattleMode::branchModeSelect(bool fromMatching) {
  const uint32_t flags = fromMatching ? kFLAGS_FROM_MATCHING : kFLAGS_FROM_BROKEN;
  const cGameSession* s = battle::session();
  // Without a session this is 0, which like any value other than 2 and 3 opens the mode select.
  const uint16_t second = s != nullptr ? s->ausWord[1] : 0;
  if (second == 2) {
    startTimeAttack(flags);
  } else if (second == 3) {
    startStory(flags);
  } else {
    // The two phases differ in what the handler accepts: result 10 starts a battle from the one
    // after a matching, not from the one after a broken battle.
    battle::startStep(*this, battle::battleSteps().modeSelect(flags),
                      fromMatching ? kPHASE_MODE_SELECT_MATCHING : kPHASE_MODE_SELECT_BROKEN);
  }
}

void seqVSBattleMode::leaveMatch() { battle::leaveMatch(); }

void seqVSBattleMode::afterSinglePlayer() {
  // Must come before startStep, while slPhase still tells a story from a time attack.
  battle::countSinglePlayerEnd(slPhase == kPHASE_STORY);
  const cGameSession* s = battle::session();
  battle::setPlayState(kPLAY_STATE);
  const battle::sBattleSteps& steps = battle::battleSteps();
  if (s != nullptr && s->hasPlayerWithCard()) {
    battle::startStep(*this, steps.avatarPoint(), kPHASE_AVATAR_POINT);
  } else {
    battle::startStep(*this, steps.vsContinue(0, false), kPHASE_CONTINUE);
  }
}

void seqVSBattleMode::childTerminationHandler(long, long result) {
  const battle::sBattleSteps& steps = battle::battleSteps();
  cGameSession* s = battle::session();
  const bool card = s != nullptr && s->hasPlayerWithCard();
  switch (slPhase) {
    case kPHASE_MATCHING:
      if (result == 0) startBattle(0);
      else if (result == 1) startTimeAttack(kFLAGS_FROM_MATCHING);
      else if (result == 2) startStory(kFLAGS_FROM_MATCHING);
      else if (result == 3) branchModeSelect(true);
      else if (result == -1) branchModeSelect(false);
      return;
    case kPHASE_COND_SELECT:
      if (result == 0) {
        battle::startStep(*this, steps.vsRace(), kPHASE_RACE);
      } else if (result == seqBattleCondSelect::kRESULT_COURSE_REFUSED) {
        // A course that cannot be raced ends the play, as in the time attack; the match is left.
        leaveMatch();
        slResult = 0;
        kill();
      } else if (result == 1 || result == 2) {
        // startBattle made this race for the selection that has just failed, so it goes before a
        // single-player mode is offered.
        if (s != nullptr) s->destroyRace();
        branchModeSelect(false);
      }
      return;
    case kPHASE_TIME_ATTACK:
    case kPHASE_STORY:
      // A mode begun with flags 0x1 has no bit 0x80, so -1 goes to a battle at once. One begun
      // with 0x81 has it (0x81 & 0x80 = 0x80) and ends like a finished game.
      if (result == -1 && (s == nullptr || (s->getModeFlags() & kRACE_FLAG_BROKEN) == 0)) {
        startBattle(0);
      } else {
        afterSinglePlayer();
      }
      return;
    case kPHASE_MODE_SELECT_MATCHING:
      if (result == 3) startStory(kFLAGS_FROM_MATCHING);
      else if (result == 10) startBattle(10);
      else if (result == 2) startTimeAttack(kFLAGS_FROM_MATCHING);
      return;
    case kPHASE_MODE_SELECT_BROKEN:
      if (result == 2) startTimeAttack(kFLAGS_FROM_BROKEN);
      else if (result == 3) startStory(kFLAGS_FROM_BROKEN);
      return;
    case kPHASE_RACE:
      battle::fadeIn(kFadeInFrames);
      if (result == 0) {
        // A card player sees the driver class first; that phase then leads to the same result step
        // a guest gets at once.
        if (card) battle::startStep(*this, steps.vsDriverClass(), kPHASE_DRIVER_CLASS);
        else battle::startStep(*this, steps.vsResult(), kPHASE_RESULT);
      } else if (result == -1 || result == -2) {
        leaveMatch();
        battle::playModeSelectSong(false);
        branchModeSelect(false);
      }
      return;
    case kPHASE_DRIVER_CLASS:
      battle::startStep(*this, steps.vsResult(), kPHASE_RESULT);
      return;
    case kPHASE_RESULT:
      // The result is read as bits: 5 sets the win limit and also opens the avatar slot, after
      // which the remembered flag reaches vsContinue.
      if ((result & 1) != 0) bWinLimit = true;
      if ((result & 4) != 0) battle::startStep(*this, steps.avatarSlot(), kPHASE_AVATAR_SLOT);
      else battle::startStep(*this, steps.vsContinue(1, bWinLimit), kPHASE_CONTINUE);
      return;
    case kPHASE_AVATAR_SLOT:
      battle::startStep(*this, steps.vsContinue(1, bWinLimit), kPHASE_CONTINUE);
      return;
    case kPHASE_AVATAR_POINT:
      if ((result & 4) != 0) battle::startStep(*this, steps.avatarSlot(), kPHASE_AVATAR_POINT_SLOT);
      else battle::startStep(*this, steps.vsContinue(0, false), kPHASE_CONTINUE);
      return;
    case kPHASE_AVATAR_POINT_SLOT:
      // The same slot step has a phase of its own here, so that the continue step gets 0 and false
      // as after a single-player game, and not the battle's 1 and bWinLimit.
      battle::startStep(*this, steps.vsContinue(0, false), kPHASE_CONTINUE);
      return;
    case kPHASE_CONTINUE:
      if (result == 1 || result == 2) {
        // Result 1 counts a play for card players and guests alike, with billing for the card
        // alone. Result 2 counts none and sets mode option 1 on the match instead.
        if (result == 1 && s != nullptr) {
          if (card) {
            if (cOstravWrapper* online = cOstravWrapper::_pInstance) {
              online->sendBillingRequest(OSTRAV_ID_BILLING_ITEM_CONTINUE, 1);
            }
          }
          ++s->playCounter();
          s->incShopExecDisparity();
        }
        if (s != nullptr) {
          cMatchInterface* match = battle::leaveMatch();
          if (match != nullptr && result == 2) match->setModeOptions(1);
          s->resetMatchingLostCounter();
        }
        battle::startStep(*this, steps.vsMatching(true), kPHASE_MATCHING);
      } else {
        slResult = 0;
        kill();
      }
      return;
    default:
      return;
  }
}
