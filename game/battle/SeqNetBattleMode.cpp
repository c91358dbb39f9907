// seqNetBattleMode: the network battle's steps and what each step's result leads to.
#include "game/battle/SeqNetBattleMode.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/RivalSceneHelper.h"
#include "game/battle/BattleRoot.h"
#include "game/battle/BattleSteps.h"
#include "game/battle/SeqBattleCondSelect.h"
#include "game/battle/SeqRivalChallengeInfo.h"
#include "game/network/MatchInterfaceOstrav.h"
#include "game/playerdata/Player.h"

// Drives the battle as a chain of child sequences: battle::startStep launches a child together
// with its phase, and when that child ends childTerminationHandler reads slPhase and the result to
// choose the next one. onCreate enters the chain at the matching or, with a rival challenge
// pending, at its info screen. Results have a meaning only within their phase; the same number
// leads elsewhere in another. bWinLimit carries a result bit forward to the continue step, and the
// play ends by setting slResult to 0 and calling kill.
void seqNetBattleMode::makeName() {
  setName("NetBattleMode");
}

void seqNetBattleMode::onCreate(void*) {
  bWinLimit = false;
  battle::setPlayState(kPLAY_STATE);
  cGameSession* s = battle::session();
  // A pending rival challenge skips the matching: its race is created at once in story mode, and
  // the return comes before a match interface is made.
  if (s != nullptr && (s->getModeFlags() & kRACE_FLAG_RIVAL) != 0) {
    s->createRace(slHandle, cGameSession::kSESSION_MODE_STORY, kRACE_FLAG_RIVAL, nullptr);
    battle::startStep(*this, battle::battleSteps().rivalChallengeInfo(ulModeFlags), kPHASE_RIVAL_INFO);
    return;
  }
  if (s != nullptr) {
    // The session lets go of its present interface before the pointer is overwritten with the new
    // one.
    s->detachMatchInterface();
    s->pMatchInterface = new cMatchInterfaceOstrav();
  }
  startMatching();
}

void seqNetBattleMode::onExit(void*) { battle::closeSession(); }

int32_t seqNetBattleMode::checkPlayerActorID() { return battle::setOwnActorID(); }

void seqNetBattleMode::startMatching() {
  battle::startStep(*this, battle::battleSteps().netMatching(ulModeFlags), kPHASE_MATCHING);
}

void seqNetBattleMode::leaveMatch() { battle::leaveMatch(); }

void seqNetBattleMode::startBattle(int32_t mode) {
  // slPhase still names the step that led here, so it has to be read before startStep at the end
  // moves it on.
  const bool fromSinglePlayer = slPhase == kPHASE_TIME_ATTACK || slPhase == kPHASE_STORY;
  const bool fromModeSelect = slPhase == kPHASE_MODE_SELECT;
  cGameSession* s = battle::session();
  // Keeps the event bit alone: 0xC becomes 8 and 0x2 becomes 0. Coming straight from the matching
  // the flags stay as they are.
  if (fromSinglePlayer || fromModeSelect) ulModeFlags &= kFLAG_EVENT;
  if (fromSinglePlayer) {
    battle::setPlayState(kPLAY_STATE);
    // The single-player race has to go before createRace below makes the network one.
    if (s != nullptr) s->destroyRace();
    battle::makeEntryPackCurrent();
  }
  checkPlayerActorID();
  if (s != nullptr) s->createRace(slHandle, cGameSession::kSESSION_MODE_NET_BATTLE, ulModeFlags, nullptr);
  if (fromSinglePlayer || fromModeSelect) battle::playModeSelectSong(isEvent());
  // mode tells the condition select how the battle came about: 0 from the matching, -1 from an
  // interrupted single-player mode, 10 from the mode select.
  battle::startStep(*this, battle::battleSteps().netCondSelect(ulModeFlags, mode), kPHASE_COND_SELECT);
}

void seqNetBattleMode::childTerminationHandler(long, long result) {
  const battle::sBattleSteps& steps = battle::battleSteps();
  cGameSession* s = battle::session();
  const auto startStory = [this](uint32_t flags) { battle::startStory(*this, flags, kPHASE_STORY); };
  switch (slPhase) {
    case kPHASE_MATCHING:
      if (result == 0) {
        startBattle(0);
      } else if (result == 1) {
        // singlePlayerFlags returns a widened copy and leaves ulModeFlags alone: a normal battle's
        // 0 gives 2, an event battle's 8 gives 0xC.
        battle::startStep(*this, steps.timeAttack(singlePlayerFlags()), kPHASE_TIME_ATTACK);
      } else if (result == 2) {
        startStory(singlePlayerFlags());
      } else if (result == 3) {
        battle::startStep(*this, steps.modeSelect(singlePlayerFlags()), kPHASE_MODE_SELECT);
      } else if (result == -1) {
        slResult = 0;
        kill();
      }
      return;
    case kPHASE_COND_SELECT:
      if (result == 0) {
        battle::startStep(*this, steps.netRace(), kPHASE_RACE);
      } else if (result == seqBattleCondSelect::kRESULT_COURSE_REFUSED) {
        // A course that cannot be raced ends the play, as in the time attack, rather than match
        // again (a new opponent may choose it again); the match is left.
        leaveMatch();
        slResult = 0;
        kill();
      } else if (result == 1 || result == 2) {
        leaveMatch();
        startMatching();
      }
      return;
    case kPHASE_TIME_ATTACK:
    case kPHASE_STORY:
      // Here -1 is the interruption by a challenger and leads into the battle. Any other result
      // counts as a finished single-player game and goes to the continue step.
      if (result == -1) {
        startBattle(-1);
        return;
      }
      battle::countSinglePlayerEnd(slPhase == kPHASE_STORY);
      battle::setPlayState(kPLAY_STATE);
      battle::startStep(*this, steps.netContinue(isEvent() ? 2 : 1, false), kPHASE_CONTINUE);
      return;
    case kPHASE_MODE_SELECT:
      if (result == 3) startStory(singlePlayerFlags());
      else if (result == 10) startBattle(10);
      else if (result == 2) battle::startStep(*this, steps.timeAttack(singlePlayerFlags()), kPHASE_TIME_ATTACK);
      return;
    case kPHASE_RACE:
      battle::fadeIn(kFadeInFrames);
      if (result == -1 || result == -2) {
        leaveMatch();
        startMatching();
      } else if (result == 0) {
        // The counter is cleared only after a race the opponent stayed connected for; a lost link
        // leaves it standing.
        if (s != nullptr && !s->bOpponentDisconnected) s->resetMatchingLostCounter();
        battle::startStep(*this, steps.netDriverClass(), kPHASE_DRIVER_CLASS);
      }
      return;
    case kPHASE_RIVAL_INFO:
      // A course that cannot be raced ends the play, as in the time attack.
      if (result == seqRivalChallengeInfo::kRESULT_COURSE_REFUSED) {
        leaveMatch();
        slResult = 0;
        kill();
        return;
      }
      battle::startStep(*this, steps.rivalChallengeRace(), kPHASE_RIVAL_RACE);
      return;
    case kPHASE_RIVAL_RACE:
      battle::fadeIn(kFadeInFrames);
      battle::startStep(*this, steps.netResult(), kPHASE_RESULT);
      return;
    case kPHASE_DRIVER_CLASS:
      if (isEvent()) battle::startStep(*this, steps.eventResult(), kPHASE_EVENT_RESULT);
      else battle::startStep(*this, steps.netResult(), kPHASE_RESULT);
      return;
    case kPHASE_RESULT:
      // The result is a set of bits. A 3 sets bWinLimit and also runs the avatar slot, after which
      // the continue step still receives the limit. Nothing in the handler clears it again.
      if ((result & 1) != 0) bWinLimit = true;
      if ((result & 2) != 0) battle::startStep(*this, steps.avatarSlot(), kPHASE_AVATAR_SLOT);
      else battle::startStep(*this, steps.netContinue(0, bWinLimit), kPHASE_CONTINUE);
      return;
    case kPHASE_AVATAR_SLOT:
      battle::startStep(*this, steps.netContinue(0, bWinLimit), kPHASE_CONTINUE);
      return;
    case kPHASE_EVENT_RESULT:
      // Only bit 0 is read here, so an event battle goes to the continue step without the avatar
      // slot.
      if ((result & 1) != 0) bWinLimit = true;
      battle::startStep(*this, steps.netContinue(0, bWinLimit), kPHASE_CONTINUE);
      return;
    case kPHASE_CONTINUE:
      if (result == 1 || result == 2) {
        if (s != nullptr) {
          // When leaveMatch returns null a new interface is made as in onCreate. That also serves
          // a play that began with a rival challenge, where onCreate made none.
          if (battle::leaveMatch() == nullptr) {
            s->detachMatchInterface();
            s->pMatchInterface = new cMatchInterfaceOstrav();
          }
          // Both results match again, but 2 keeps the lost counter as it was.
          if (result == 1) s->resetMatchingLostCounter();
        }
        startMatching();
      } else {
        slResult = 0;
        kill();
      }
      return;
    default:
      return;
  }
}
