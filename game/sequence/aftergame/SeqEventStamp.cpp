/*
 * Plays the event stamp card as a state machine, with slPhase choosing the tick method and slStep
 * the place within it. onCreate picks one of two routes from the stamp count: a card with room
 * gets a stamp and may lead to a prize panel or a won frame, while a full card is shown and
 * replaced by a new one that takes the stamp. Steps mostly wait on slDeadline, and each phase
 * expects slStep to be 0 when it starts. The new count stays in slStampCount until onExit writes
 * it to the player's record.
 */
#include "game/sequence/aftergame/SeqEventStamp.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventStamp.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/WallClock.h"

namespace {

cVostManager* vost() { return cVostManager::g_pVostManager; }

// Null without a manager or before a dialog exists, so callers fetch it again after
// createMessageDialog and check it.
cVostMessageDialog* dialog() {
  cVostManager* m = vost();
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

cPlayerData* playerData() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

// Neither cue function uses its arguments, so one that fires late reads nothing from the sequence
// that requested it.
void playSealing(void*, int32_t, const char*) { seqcommon::playCue("event_stamp_sealing"); }
void playTypewriter(void*, int32_t, const char*) { seqcommon::playCue("event_stamp_typewriting"); }

template <class T>
void endAndDelete(T*& effect) {
  // The pointer is taken by reference and nulled, so onExit and the destructor can both call this
  // for the same effect.
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

}  // namespace

// Covers a sequence destroyed without onExit; after onExit the pointers are null and nothing is
// left to do. The stamp count is not saved on this path.
seqEventStamp::~seqEventStamp() {
  endAndDelete(pStampCard);
  endAndDelete(pNewCard);
  endAndDelete(pStampDialog);
  endAndDelete(pPrizePanel);
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
  }
}

void seqEventStamp::makeName() {
  setName("EventStamp");
}

int32_t seqEventStamp::today() {
  const std::tm t = cWallClock::localTime(cWallClock::getSeconds());
  // Packs the date as decimal yyyymmdd: tm_year counts from 1900 and tm_mon from 0, so a tm_year
  // of 100 contributes 20000000 and a tm_mon of 2 contributes 300.
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

const char* seqEventStamp::driverName() const {
  const cPlayerData* p = playerData();
  // An empty string stands for a missing player, so strlen and the card setters get a valid
  // pointer.
  return p != nullptr ? p->driverName : "";
}

void seqEventStamp::onCreate(void*) {
  // 1.
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setHeadLineColorBlue();
      bar->setHeadLineString(kHeadline);
    }
    if (cVostBackGround* back = m->getBackGround()) back->setColorBlue();
  }
  // 2.
  if (const cPlayerData* p = playerData()) {
    slStampCount = static_cast<int32_t>(p->eventRecord.usStampWord & kCountMask);
    ucScreenshotRight = (p->drvFlags & kPLAYER_SCREENSHOT_RIGHT) != 0 ? 1 : 0;
  }
  ucFirstStamp = slStampCount == 0 ? 1 : 0;
  slDate = today();
  // 3.
  cResourceList list;
  // A non-zero multiple of kStampsPerCard means that the last card is full and a new one is due.
  // Zero is a multiple as well, but there the first card is still empty, hence the second test.
  const bool stampCard = slStampCount % kStampsPerCard != 0 || slStampCount == 0;
  if (stampCard) {
    list.addFile(VOST_GAMEPATH(cVostEventStamp::kResource), cResourceList::kTYPE_VELOSTRA);
  } else {
    list.addFile(VOST_GAMEPATH(cVostChangeEventStamp::kResource), cResourceList::kTYPE_VELOSTRA);
    list.addFile(VOST_GAMEPATH(cVostStampDialog::kResource), cResourceList::kTYPE_VELOSTRA);
  }
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  // The phase must match the files listed above, since its load tick asks for exactly those
  // resources.
  setPhase(stampCard ? kPHASE_LOAD_STAMP : kPHASE_LOAD_NEW_CARD);
}

void seqEventStamp::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD_STAMP: tickLoadStamp(); break;
    case kPHASE_LOAD_NEW_CARD: tickLoadNewCard(); break;
    case kPHASE_STAMP: tickStamp(); break;
    case kPHASE_PRIZE: tickPrize(); break;
    case kPHASE_FRAME_WON: tickFrameWon(); break;
    case kPHASE_FULL_CARD: tickFullCard(); break;
    case kPHASE_NEW_CARD: tickNewCard(); break;
    case kPHASE_CLOSE: tickClose(); break;
    case kPHASE_FINAL: tickFinal(); break;
    default: break;
  }
  // The new card's name reveal runs after every phase.
  if (pNewCard != nullptr && slState == kSTATE_RUNNING && !bPending) {
    pNewCard->update();
    pNewCard->setDriverName(driverName());
  }
}

void seqEventStamp::onExit(void*) {
  seqcommon::lampsOff();
  // The screens go before the resource storage, since they were initialised with data taken from
  // it.
  endAndDelete(pStampCard);
  endAndDelete(pNewCard);
  endAndDelete(pStampDialog);
  endAndDelete(pPrizePanel);
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
  if (cPlayerData* p = playerData()) {
    // The one place where the count reaches the player's record; a stamp given by addStamp is in
    // memory until then.
    p->eventRecord.usStampWord = static_cast<uint16_t>(static_cast<uint32_t>(slStampCount) & kCountMask);
    p->eventRecord.ucStampHandled = 1;
  }
}

// The short way out for a start press: the result is set and the closing animation phases are
// skipped.
void seqEventStamp::endNow(int32_t result) {
  slResult = result;
  seqcommon::lampsOff();
  kill();
}

bool seqEventStamp::loaded() {
  if (pResource == nullptr) return true;
  // Each call gives loading another slice of kLoadBudgetMs and then asks again, so a load that
  // completes here is used in the same tick.
  if (!pResource->isCompletedLoad()) pResource->updateLoadingState(kLoadBudgetMs);
  return pResource->isCompletedLoad();
}

void seqEventStamp::addStamp() {
  ++slStampCount;
  // Marks the session when the stamp is given, without waiting for onExit. Each route reaches this
  // once.
  if (cGameSession* s = cGameSession::_pInstance) s->flagsWord() |= kFLAG_STAMPED;
}

// Phase 1.
void seqEventStamp::tickLoadStamp() {
  if (!loaded()) return;
  pStampCard = new cVostEventStamp();
  pStampCard->initialize(pResource->getVelkDataInst(VOST_GAMEPATH(cVostEventStamp::kResource)), 0, 1.0f);
  // Positions within the current card: a remainder of 2 shows 2 stamps before and 3 after. This is
  // a preview, as slStampCount itself grows later in tickStamp. The remainder is below
  // kStampsPerCard, so the "after" value is at most a full card.
  pStampCard->setBeforeNumStamp(slStampCount % kStampsPerCard);
  pStampCard->setAfterNumStamp(slStampCount % kStampsPerCard + 1);
  pStampCard->setDate(slDate);
  pStampCard->setDriverName(driverName());
  // Cards are numbered from 0 here: the quotient stays 0 until the first card is full.
  pStampCard->setCardNoAndColor(slStampCount / kStampsPerCard);
  setPhase(kPHASE_STAMP);
}

// Phase 2.
void seqEventStamp::tickLoadNewCard() {
  if (!loaded()) return;
  pNewCard = new cVostChangeEventStamp();
  pNewCard->initialize(pResource->getVelkDataInst(VOST_GAMEPATH(cVostChangeEventStamp::kResource)), 0, 1.0f);
  pNewCard->setDate(slDate);
  // The count is an exact multiple here, so the quotient is the number of full cards. With one
  // full card it is 1, and the card to show, counted from 0, is 1 - 1 = 0.
  slCardNumber = slStampCount / kStampsPerCard;
  pNewCard->setDriverName(driverName());
  pNewCard->setCardNoAndColor(slCardNumber - 1);
  // The dialog of the screenshot right, built now that its resource is here and kept hidden
  // until the full card has been shown.
  pStampDialog = new cVostStampDialog();
  pStampDialog->initialize(pResource->getVelkDataInst(VOST_GAMEPATH(cVostStampDialog::kResource)), 0, 1.0f);
  pStampDialog->bVisible = false;
  setPhase(kPHASE_FULL_CARD);
}

// Phase 3.
void seqEventStamp::tickStamp() {
  if (pStampCard != nullptr) pStampCard->setDate(slDate);
  // Each step sets the deadline that the next one waits for. Start is first read in the last step,
  // after the waits of 1000, 2000 and 1000 ms have been set, and the lamps come on as that step is
  // set up.
  switch (slStep) {
    case 0:
      seqcommon::playCue("event_stamp_sheet_display");
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 1;
      return;
    case 1:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::playCue("event_stamp_sealing");
      slDeadline = seqcommon::deadlineIn(2000);
      slStep = 2;
      return;
    case 2:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 3;
      return;
    default: {
      // Read once because it answers two questions: whether to leave the wait, and whether to skip
      // the closing animation.
      const bool start = seqcommon::isStartPressed();
      if (!start && !seqcommon::isTimeReached(slDeadline)) return;
      addStamp();
      const int32_t c = slStampCount;
      // The frame test works on the place within the card, so it holds again on later cards; the
      // prize test below uses the total count and therefore matches just the player's first two
      // stamps.
      if (c % kStampsPerCard == 3 || c % kStampsPerCard == 0) {
        setPhase(kPHASE_FRAME_WON);
      } else if (c == 1 || c == 2) {
        setPhase(kPHASE_PRIZE);
      } else if (start) {
        // A press ends the sequence at once, while running out of time goes through kPHASE_CLOSE,
        // which closes the card.
        endNow(kRESULT_NONE);
      } else {
        slResult = kRESULT_NONE;
        slDeadline = seqcommon::deadlineIn(1000);
        setPhase(kPHASE_CLOSE);
      }
      return;
    }
  }
}

// Phase 4.
void seqEventStamp::tickPrize() {
  cVostMessageDialog* d = dialog();
  switch (slStep) {
    case 0:
      pPrizePanel = new cVostStampPrizeInfo();
      pPrizePanel->initialize(0L);
      pPrizePanel->bVisible = false;
      pPrizePanel->setInfoSS(false);
      pPrizePanel->open();
      if (cVostManager* m = vost()) m->createMessageDialog();
      // Fetched again because the dialog may not have existed when d was read at the top of the
      // tick.
      if ((d = dialog()) != nullptr) d->startGrayout();
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 1;
      return;
    case 1:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(3000);
      slStep = 2;
      return;
    default:
      // Both ways out end the grayout begun in step 0; otherwise the dialog would be left greyed
      // when the sequence is gone.
      if (seqcommon::isStartPressed()) {
        if (d != nullptr) d->endGrayout(500);
        endNow(kRESULT_NONE);
        return;
      }
      if (!seqcommon::isTimeReached(slDeadline)) return;
      if (pPrizePanel != nullptr) pPrizePanel->close();
      if (d != nullptr) d->endGrayout(500);
      slDeadline = seqcommon::deadlineIn(1000);
      slResult = kRESULT_NONE;
      setPhase(kPHASE_CLOSE);
      return;
  }
}

// Phase 6.
void seqEventStamp::tickFrameWon() {
  cVostMessageDialog* d = dialog();
  switch (slStep) {
    case 0:
      seqcommon::playCue("event_stamp_myframe_get");
      if (cVostManager* m = vost()) m->createMessageDialog();
      if ((d = dialog()) != nullptr) {
        d->set(rscDialogMessagesUTF8::get_myframe);
        d->start();
      }
      slDeadline = seqcommon::deadlineIn(1000);
      // Raised as the phase opens, so the frame is won even if the player skips the message.
      if (cGameSession* s = cGameSession::_pInstance) s->statusWord() |= kSTATUS_FRAME_WON;
      slStep = 1;
      return;
    case 1:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(2000);
      slStep = 2;
      return;
    default:
      if (seqcommon::isStartPressed()) {
        // A press drops the dialog with forceEnd because the sequence ends in this tick and will
        // not be there to wait for a normal close.
        if (d != nullptr) d->forceEnd();
        endNow(kRESULT_FRAME);
        return;
      }
      if (d != nullptr && d->isStart()) {
        // bClosing keeps end() from being called again on later ticks. The phase then stays here
        // until isStart() turns false, so the deadline starts the closing but does not end the
        // phase by itself.
        if (!d->bClosing && seqcommon::isTimeReached(slDeadline)) d->end();
        return;
      }
      slDeadline = seqcommon::deadlineIn(1000);
      slResult = kRESULT_FRAME;
      setPhase(kPHASE_CLOSE);
      return;
  }
}

// Phase 7.
void seqEventStamp::tickFullCard() {
  if (pNewCard != nullptr) {
    pNewCard->setDate(slDate);
    pNewCard->setCardNoAndColor(slCardNumber - 1);
  }
  switch (slStep) {
    case 0:
      seqcommon::playCue("event_stamp_sheet_display");
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 1;
      return;
    case 1:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 2;
      return;
    default:
      // A press here only shortens the wait; the new card and its stamp still follow.
      if (!seqcommon::isStartPressed() && !seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::lampsOff();
      // With the right, the dialog and the grayout are opened here and taken down in step 2 of
      // tickNewCard, so the two methods must keep the same condition.
      if (ucScreenshotRight != 0) {
        seqcommon::playCue("event_stamp_sc_acquire_right");
        if (pStampDialog != nullptr) pStampDialog->bVisible = true;
        if (cVostManager* m = vost()) m->createMessageDialog();
        if (cVostMessageDialog* d = dialog()) d->startGrayout();
        if (cGameSession* s = cGameSession::_pInstance) s->flagsWord() |= kFLAG_SCREENSHOT_RIGHT;
      }
      setPhase(kPHASE_NEW_CARD);
      return;
  }
}

// Phase 8: steps 0 to 2 only with the screenshot right, then the new card.
void seqEventStamp::tickNewCard() {
  const bool start = seqcommon::isStartPressed();
  if (slStep == 0) {
    // Without the right there is no dialog to wait for: the deadline is set to now and control
    // drops into the switch, where step 3 is tried in the same tick.
    if (ucScreenshotRight == 0) {
      slDeadline = seqcommon::now();
      slStep = 3;
    } else {
      slDeadline = seqcommon::deadlineIn(1500);
      slStep = 1;
      return;
    }
  }
  switch (slStep) {
    case 1:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(3500);
      slStep = 2;
      return;
    case 2:
      if (!start && !seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::lampsOff();
      if (pStampDialog != nullptr) pStampDialog->close();
      if (cVostMessageDialog* d = dialog()) d->endGrayout(500);
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 3;
      return;
    case 3: {
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      // The stamp must be added before slCardNumber is worked out below, so that the number
      // belongs to the card that now holds it.
      addStamp();
      if (pNewCard != nullptr) pNewCard->addNewCard();
      seqcommon::playCue("event_stamp_sheet_display");
      if (cDelayCallbackManager* callbacks = cDelayCallbackManager::_pInstance) {
        callbacks->requestCallback(kCallbackName, 1500, playSealing, this, DELAY_CALLBACK_TYPE_SOUND);
        // The cue count is based on the name's length in bytes, not characters. The cues start at
        // 800 ms and follow 100 ms apart: three of them sound at 800, 900 and 1000.
        const int32_t cues = typewriterCues(std::strlen(driverName()));
        for (int32_t i = 0; i < cues; ++i) {
          callbacks->requestCallback(kCallbackName, 800 + 100 * i, playTypewriter, this, DELAY_CALLBACK_TYPE_SOUND);
        }
      }
      // One stamp past k full cards still divides to k, so slCardNumber - 1 is the full card being
      // replaced and slCardNumber the new one.
      slCardNumber = slStampCount / kStampsPerCard;
      if (pNewCard != nullptr) {
        pNewCard->setDate(slDate);
        pNewCard->setDriverName(driverName());
        pNewCard->setNewDriverName(driverName());
        pNewCard->setCardNoAndColor(slCardNumber - 1);
        pNewCard->setAfterCardNoAndColor(slCardNumber);
      }
      // The same 1500 ms as the sealing cue requested above, so an unskipped wait lasts as long as
      // that cue's delay.
      slDeadline = seqcommon::deadlineIn(1500);
      slStep = 4;
      return;
    }
    case 4:
      // Skipping the animation must also drop the pending cues, or they would sound over a card
      // already at rest. The sealing cue is among those dropped, so it is played directly.
      if (start && !seqcommon::isTimeReached(slDeadline)) {
        seqcommon::lampsOff();
        if (pNewCard != nullptr) pNewCard->skipAnime();
        if (cDelayCallbackManager* callbacks = cDelayCallbackManager::_pInstance) callbacks->cancelCallbackAll();
        seqcommon::playCue("event_stamp_sealing");
      } else if (!seqcommon::isTimeReached(slDeadline)) {
        return;
      }
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 5;
      return;
    case 5:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 6;
      return;
    default:
      if (start) {
        endNow(kRESULT_NEW_CARD);
        return;
      }
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::playCue("event_stamp_sheet_display");
      if (pNewCard != nullptr) pNewCard->closeCard();
      slDeadline = seqcommon::deadlineIn(1000);
      slResult = kRESULT_NEW_CARD;
      // Goes past kPHASE_CLOSE because that phase closes pStampCard, which this route does not
      // create; the new card has been closed just above.
      setPhase(kPHASE_FINAL);
      return;
  }
}

// Phase 9.
void seqEventStamp::tickClose() {
  if (seqcommon::isStartPressed()) {
    // The phase that led here has already stored slResult, so a press passes it on unchanged.
    endNow(slResult);
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  seqcommon::playCue("event_stamp_sheet_display");
  if (pStampCard != nullptr) pStampCard->closeCard();
  // Gives the closing card 1000 ms on screen before tickFinal ends the sequence.
  slDeadline = seqcommon::deadlineIn(1000);
  setPhase(kPHASE_FINAL);
}

// Phase 10.
void seqEventStamp::tickFinal() {
  if (seqcommon::isStartPressed()) {
    endNow(slResult);
    return;
  }
  // No result is set here: the phases that lead to this one have stored it.
  if (seqcommon::isTimeReached(slDeadline)) kill();
}
