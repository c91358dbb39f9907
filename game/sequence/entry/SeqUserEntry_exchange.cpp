// seqUserEntry: the middle of the carry-over (phases 103 to 111, 124 to 127): the old card's
// data read and the old card given back, a blank card drawn from the stocker and checked, the
// carried-over data prepared, and the home area picked among the 47 prefectures. The operator
// screens of a failed feed and the resume process that lets the staff insert the card again.
#include <string>

#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostHomeSelect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/System.h"

namespace {

// These codes steer as well as label: tickCardSucceedDrawOut compares cardErrorCode() with the
// first three to choose phase 124 over 125, and tickCardSucceedErrFeedCardResumeErr picks its text
// by the jam, shutter and issued codes.
constexpr int32_t kErrorNotOurs = 406;
constexpr int32_t kErrorIssued = 407;
constexpr int32_t kErrorUsedUp = 408;
constexpr int32_t kErrorJam = 403;
constexpr int32_t kErrorShutter = 404;
constexpr int32_t kErrorEmpty = 426;
constexpr int32_t kOperatorMs = 1000;
constexpr int32_t kRefillMs = 5000;
constexpr int32_t kFeedOperatorMs = 3000;
constexpr int32_t kFeedStepMs = 2000;
constexpr int32_t kExplainMinMs = 2000;
constexpr int32_t kExplainMs = 10000;
constexpr int32_t kHomeSeconds = 20;
constexpr int32_t kDecisionMs = 1000;
constexpr int32_t kLastArea = 46;
constexpr int32_t kFailedAttempts = 4;
constexpr uint32_t kLampChoice = 0x83;
constexpr int32_t kGuideChoice = 0x10002;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

cVostGuide* guide() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getGuide() : nullptr;
}

bool isStockerEmpty() {
  cCardIF* card = Card();
  return card != nullptr && card->isOutOfStock();
}

// Without a card unit the state reads kCARD_NONE, so callers can compare states without a null
// check of their own.
int32_t cardState() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_card_state.load() : cCardIF::kCARD_NONE;
}

// Takes the pointer by reference so that the member itself becomes null. A second call then does
// nothing, which lets the home area phase call it both before creating its effects and when
// leaving.
template <class T>
void endAndDelete(T*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

// The display position of the prefecture record the cabinet's area index names (0 when the
// index is outside the prefectures).
int32_t cabinetAreaOrder() {
  const iOnlineValues* values = iOnlineValues::get();
  const int32_t index = values != nullptr ? values->getRegionNumber() : 0;
  const int32_t order = cPrefNameDB::getPrefInfo(index).slOrder;
  // The result is a cursor position, so it is held within 0 to kLastArea: an order of -1 becomes 0
  // and one of 60 becomes 46.
  return order < 0 ? 0 : (order > kLastArea ? kLastArea : order);
}

// The record index whose display order is `order`; -1 when none matches.
int8_t prefectureAt(int32_t order) {
  // Reverses the slOrder mapping, because the cursor moves in display order while the player data
  // keeps the record index. If record 12 has slOrder 5, prefectureAt(5) returns 12.
  for (int32_t i = 0; i < cPrefNameDB::kPrefCount; ++i) {
    if (cPrefNameDB::_saPrefInfoArray[i].slOrder == order) return static_cast<int8_t>(i);
  }
  return -1;
}

}  // namespace

// Step 0 starts the read and later ticks poll the job. The old card is given back (phase 105) only
// after a successful read; a failure goes to the error screen in phase 104.
void seqUserEntry::tickCardSucceedRead4Card() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::accessing_checking);
    if (cSystem* system = cSystem::_pInstance) system->Backup.getBookKeeping().incSucceedCount();
    resetCardJob();
    if (pdm != nullptr) {
      // The basic data is set aside before anything else is read. tickCardSucceedCheckNewCard
      // brings it back with copyBasicCardDataFromPlevo once the blank card has been read and
      // accepted.
      pdm->copyBasicCardDataToPlevo();
      pdm->readProgressExtraCardDataPlevo(pCardJob);
    }
    return;
  }
  if (!isCardJobDone()) return;
  closeDialog();
  if (!isCardFailed()) {
    setEntryPhase(105);
    return;
  }
  countCardError(3);
  // The code is stored before the phase changes because tickCardSucceedRead4CardError shows
  // slErrorCode and does not ask the job again.
  slErrorCode = cardErrorCode();
  slErrorNextPhase = 120;
  setEntryPhase(104);
}

void seqUserEntry::tickCardSucceedRead4CardError() {
  if (slStep == 0) {
    slStep = 1;
    showErrorDialog(slErrorCode, rscCardErrorUTF8::succeed_4card_err2);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    return;
  }
  tickOperatorEject(kSettleMs);
}

void seqUserEntry::tickCardSucceedCardEject() {
  if (slStep == 0) {
    slStep = 1;
    makeCardEject();
    ejectCard();
    markTime();
    return;
  }
  // Both the settle time and the job must be over. Moving to step 2 first makes sure endEject is
  // reached once; it is given 107, the draw of the blank card, and 106, the failed eject screen.
  if (slStep != 1 || !isTimeSince(kSettleMs) || !isCardJobDone()) return;
  slStep = 2;
  endEject(107, 106);
}

// Forms a loop with phase 105: each START and VIEW CHANGE runs the whole eject again, and another
// failure can lead back here. Presses within kSettleMs of the screen opening have no effect.
void seqUserEntry::tickCardSucceedCardEjectError() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    openDialog(rscDialogMessagesUTF8::succeed_fail_eject);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    return;
  }
  const cUi* ui = seqcommon::ui();
  if (!isTimeSince(kSettleMs) || ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
  seqcommon::lampsOff();
  closeDialog();
  setEntryPhase(105);
}

void seqUserEntry::tickCardSucceedDrawOut() {
  if (slStep == 0) {
    // The stock is checked before slStep moves on, so an empty stocker causes neither a draw
    // request nor a count. slErrorNextPhase brings the refill screen back to this phase.
    if (isStockerEmpty()) {
      slErrorNextPhase = 107;
      setEntryPhase(108);
      return;
    }
    slStep = 1;
    slTimeLimit = seqcommon::deadlineIn(kSettleMs);
    resetCardJob();
    if (cCardIF* card = Card()) card->reqDrawout(pCardJob);
    // The issued count goes up with the request, not with its result.
    if (cSystem* system = cSystem::_pInstance) {
      system->Backup.getBookKeeping().incCardIssued();
      system->Backup.getBookKeeping().syncTimeTotal();
      system->Backup.update();
    }
    return;
  }
  if (!seqcommon::isTimeReached(slTimeLimit) || !isCardJobDone()) return;
  slErrorCode = cardErrorCode();
  // The card state outranks the job result: a card seen as kCARD_REISSUED goes to phase 124 even
  // when the draw succeeded. Otherwise a failure with 407 also goes to 124, a failure with 403
  // goes to 125, and a success goes on to 109.
  const bool failed = isCardFailed() || pCardJob->slResult != 0;
  if (cardState() == cCardIF::kCARD_REISSUED ||
      (failed && (slErrorCode == kErrorNotOurs || slErrorCode == kErrorIssued || slErrorCode == kErrorUsedUp))) {
    countCardError(5);
    slErrorNextPhase = 107;
    setEntryPhase(124);
  } else if (!failed) {
    // Zero tells tickCardSucceedCheckNewCard that the card came straight from the stocker, so a
    // failed check there ends in phase 124. The resume process stores 127 instead.
    slErrorNextPhase = 0;
    setEntryPhase(109);
  } else {
    slErrorNextPhase = 107;
    setEntryPhase(125);
  }
}

// Runs in three steps: the notice, START and TEST after at least one second, then a five second
// wait before the stock is looked at again. If it is still empty, step 0 shows the notice and
// plays the cue once more; otherwise the phase left in slErrorNextPhase follows.
void seqUserEntry::tickCardSucceedDrawOutStock() {
  if (slStep == 0) {
    slStep = 1;
    slErrorCode = kErrorEmpty;
    showErrorDialog(kErrorEmpty, rscCardResumeUTF8::succeed_fail_neweject2);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    return;
  }
  if (slStep == 1) {
    if (!isTimeSince(kOperatorMs) || !seqcommon::isStartAndTest()) return;
    hideErrorDialog();
    markTime();
    slStep = 2;
    return;
  }
  if (!isTimeSince(kRefillMs)) return;
  if (isStockerEmpty()) {
    slStep = 0;  // the screen again
  } else {
    setEntryPhase(slErrorNextPhase);
  }
}

// Serves both the card drawn from the stocker and the one inserted by hand in the resume process.
// The two differ only in slErrorNextPhase, which the caller must set before entering phase 109.
void seqUserEntry::tickCardSucceedCheckNewCard() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (pdm != nullptr) pdm->readBasicCardData(pCardJob, false);
    return;
  }
  if (slStep != 1 || !isCardJobDone()) return;
  const bool read = !isCardFailed() && pCardJob->slResult == 0;
  if (read && cardState() == cCardIF::kCARD_NEW) {
    // The state is compared again after checkIssuedCard, so acceptance rests on the state as it
    // stands after that call.
    if (pdm != nullptr && pdm->checkIssuedCard() != 0 && cardState() == cCardIF::kCARD_NEW) {
      pdm->copyBasicCardDataFromPlevo();
      cGameSession* s = session();
      if (s != nullptr) s->ucOnlineRecord = 1;
      setSessionCard(cGameSession::kCARD_ISSUED);
      if (s != nullptr && s->pPlayer != nullptr) s->pPlayer->initData(cPlayer::kINIT_MODE_FIRST_CLASS);
      // The time is marked here rather than on entering phase 110, so both time limits of the
      // explanation count from this moment.
      markTime();
      seqcommon::playCue("complete");
      slStep = 2;
      setEntryPhase(110);
      return;
    }
    // A card that read as new but was not accepted goes to phase 124 whichever way it came; the
    // 127 left by the resume process is overwritten.
    countCardError(5);
    slErrorCode = cardErrorCode();
    slErrorNextPhase = 107;
    setEntryPhase(124);
    return;
  }
  // A card still in the new state keeps the job's own error code and is not counted here. In any
  // other state it is counted and reported as 407, whatever the job answered.
  if (cardState() == cCardIF::kCARD_NEW) {
    slErrorCode = cardErrorCode();
  } else {
    countCardError(5);
    slErrorCode = kErrorIssued;
  }
  if (slErrorNextPhase != 0) {
    setEntryPhase(slErrorNextPhase);
  } else {
    slErrorNextPhase = 107;
    setEntryPhase(124);
  }
}

// The print job is started here and runs on while the player reads. Neither this phase nor the
// home area selection waits for it or resets pCardJob, so its result stays available to the later
// write.
void seqUserEntry::tickCardSucceedExplainHomeArea() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    resetCardJob();
    if (pdm != nullptr) {
      pdm->updateCardVersion();
      // Its outcome is read when the card is written.
      pdm->printCardSucceed(pCardJob);
      pdm->applyCardDataSucceed();
      pdm->applyPrevCardID(nullptr);
    }
    openDialog(rscDialogMessagesUTF8::homearea_info);
    return;
  }
  if (slStep == 1) {
    // T0 is the moment phase 109 accepted the card.
    if (!isTimeSince(kExplainMinMs)) return;
    // START at 1.5 seconds has no effect, from 2 seconds on it closes the dialog, and without it
    // the dialog closes at 10 seconds.
    if (!isTimeSince(kExplainMs) && !seqcommon::isStartPressed()) return;
    closeDialog();
    seqcommon::playCue("complete");
    slStep = 2;
    return;
  }
  if (isDialogClosed()) setEntryPhase(111);
}

// Step 0 builds the menu, step 1 follows the buttons until a choice or the timer ends it, and step
// 2 leaves the result on screen for kDecisionMs before everything is released and phase 112
// follows.
void seqUserEntry::tickCardSucceedSelectHomeArea() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (bar != nullptr) {
      bar->startTimer(kHomeSeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    if (cVostGuide* g = guide()) g->startGuide(0, kGuideChoice);
    seqcommon::setLamps(kLampChoice);
    markTime();
    // area holds a display position, not a record index; it is converted only when the choice is
    // stored in the player data.
    area = cabinetAreaOrder();
    endAndDelete(pResource);
    cResourceList list;
    const std::string path = VOST_GAMEPATH("Lnew000_card_input_m_R8");
    list.addFile(path.c_str(), cResourceList::kTYPE_VELOSTRA);
    pResource = new cResourceStorage();
    pResource->initialize(&list);
    pResource->load(true);
    VelkDataInst* inst = pResource->getVelkDataInst(path.c_str());
    endAndDelete(pHomeSelect);
    endAndDelete(pHomeMenu);
    endAndDelete(pPolicyText);
    pHomeSelect = new cVostHomeSelect();
    pHomeSelect->initialize(inst, 4, 1.0f);
    pHomeMenu = new cVostHomeMenu();
    pHomeMenu->initialize(inst, 3, 1.0f);
    pPolicyText = new cRawVostEffect();
    pPolicyText->initialize(inst, 1, 1.0f);
    pHomeSelect->setCursor(area);
    pHomeMenu->setCursor(area);
    return;
  }
  // Set on every tick, before the step is looked at, so the text is also kept up during the
  // closing animation of step 2.
  if (pPolicyText != nullptr) pPolicyText->setFitText2Bilingual(0, rscMessagesUTF8::nscVostPrivacyPolicy::policy, true);
  if (slStep == 1) {
    const cUi* ui = seqcommon::ui();
    const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
    const int32_t before = area;
    // The list does not wrap at its ends. With both buttons triggered in one tick the cursor stays
    // where it is, except at 0, where only the second test applies and it moves to 1.
    if ((pressed & cUi::kBTN_UP2) != 0 && area > 0) --area;
    if ((pressed & cUi::kBTN_DOWN2) != 0 && area < kLastArea) ++area;
    if (area != before) seqcommon::playCue("cursol_move");
    pHomeSelect->setCursor(area);
    pHomeMenu->setCursor(area);
    // An expired timer confirms the current cursor just as START or ACCEL does. A cursor move in
    // the same tick has already been applied and counts.
    if ((bar != nullptr && bar->isExpired()) || (pressed & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0) {
      seqcommon::playCue("kettei_norm");
      if (bar != nullptr) bar->setTopBar_DispSystemWait();
      pHomeSelect->swapMomlist(0, 0, 4, 1);
      pHomeMenu->swapMomlist(0, 0, 4, 1);
      if (pPolicyText != nullptr) pPolicyText->swapMomlist(0, 0, 10, 1);
      pHomeSelect->update(0.0f);
      pHomeMenu->update(0.0f);
      cGameSession* s = session();
      if (s != nullptr && s->pPlayer != nullptr) s->pPlayer->playerData.homeAreaID = static_cast<uint8_t>(prefectureAt(area));
      markTime();
      slStep = 2;
    } else if (bar != nullptr && bar->isSoundRinging()) {
      seqcommon::playCue("time_aleat_light");
    }
    return;
  }
  if (!isTimeSince(kDecisionMs)) return;
  // The effects go before pResource, because they were initialized with the data instance it
  // handed out.
  endAndDelete(pHomeSelect);
  endAndDelete(pHomeMenu);
  endAndDelete(pPolicyText);
  endAndDelete(pResource);
  seqcommon::lampsOff();
  if (cVostGuide* g = guide()) g->stopGuide();
  setEntryPhase(112);
}

// There is no way out of this phase: after step 0 each tick returns at once. The screen shows 407
// whatever slErrorCode holds.
void seqUserEntry::tickCardSucceedErrCheckNewCard() {
  if (slStep != 0) return;  // the operator's screen: a restart of the cabinet
  slStep = 1;
  showErrorDialog(kErrorIssued, rscCardErrorUTF8::succeed_fail_newread);
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
}

void seqUserEntry::tickCardSucceedErrFeedCard() {
  switch (slStep) {
    case 0:
      slStep = 1;
      // The code is taken from the card job directly, so pCardJob must still hold the failed draw
      // when this phase begins.
      showErrorDialog(cardErrorCode(), rscCardResumeUTF8::succeed_fail_neweject);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      return;
    case 1:
      if (!isTimeSince(kFeedOperatorMs) || !seqcommon::isStartAndTest()) return;
      hideErrorDialog();
      ejectCard();
      markTime();
      slStep = 2;
      return;
    case 2:
      // The second notice follows two seconds after the eject request, without waiting for the job
      // to finish.
      if (!isTimeSince(kFeedStepMs)) return;
      showErrorDialog(0, rscCardResumeUTF8::succeed_fail_neweject_resume_1);
      markTime();
      slStep = 3;
      return;
    default:
      if (!isTimeSince(kFeedStepMs) || !seqcommon::isStartPressed()) return;
      hideErrorDialog();
      // The counter serves here as the number of failed resume attempts. It is cleared before
      // phase 126 and not inside it, because 127 leads back to 126 and the count has to survive
      // that loop.
      slUpgradeWriteCount = 0;
      setEntryPhase(126);
      return;
  }
}

// One pass loads a card, reads its basic data and hands a new card to phase 109 for the full
// check. A failed pass goes through the notice in phase 127 and back here, until the attempts are
// used up and steps 3 and 4 eject the card and return to phase 1.
void seqUserEntry::tickCardSucceedErrFeedCardResume() {
  cPlayerDataManager* pdm = manager();
  cCardIF* card = Card();
  bool attemptFailed = false;
  switch (slStep) {
    case 0:
      slStep = 1;
      openCardDialog(rscCardDialogUTF8::succeed_fail_neweject_resume_2, 2, 0);
      resetCardJob();
      if (card != nullptr) card->reqLoad(pCardJob);
      return;
    case 1: {
      if (!isCardJobDone()) return;
      const bool loaded = !isCardFailed() && pCardJob->slResult == 0;
      if (loaded && cardState() != cCardIF::kCARD_REISSUED) {
        resetCardJob();
        if (pdm != nullptr) pdm->readBasicCardData(pCardJob, false);
        closeCardDialog();
        slStep = 2;
        return;
      }
      // A reissued card always gets 407, so it can never be taken for the "nothing came" case
      // below, which depends on a code of 0.
      if (cardState() == cCardIF::kCARD_REISSUED) {
        slErrorCode = kErrorIssued;
        countCardError(5);
      } else {
        slErrorCode = cardErrorCode();
      }
      if (slErrorCode == 0) {
        // Nothing came: ask for the card again without counting an attempt.
        resetCardJob();
        if (card != nullptr) card->reqLoad(pCardJob);
        return;
      }
      closeCardDialog();
      attemptFailed = true;
      break;
    }
    case 2:
      if (!isCardJobDone()) return;
      if (!isCardFailed() && pCardJob->slResult == 0 && cardState() == cCardIF::kCARD_NEW) {
        // Phase 109 reads the card afresh. With 127 stored here, a failed read there returns to
        // the resume loop instead of stopping in phase 124.
        slErrorNextPhase = 127;
        setEntryPhase(109);
        return;
      }
      if (cardState() == cCardIF::kCARD_NEW) {
        slErrorCode = cardErrorCode();
      } else {
        countCardError(5);
        slErrorCode = kErrorIssued;
      }
      attemptFailed = true;
      break;
    case 3:
      if (!isTimeSince(kOperatorMs) || !seqcommon::isStartPressed()) return;
      seqcommon::lampsOff();
      ejectCard();
      hideErrorDialog();
      markTime();
      slStep = 4;
      return;
    case 4:
      if (!isTimeSince(kSettleMs) || !isCardJobDone()) return;
      deleteCoinDialog();
      setEntryPhase(1);
      return;
    default:
      return;
  }
  if (!attemptFailed) return;
  // Starting from 0, the first three failures make the count 1, 2 and 3 and lead to phase 127; the
  // fourth makes it 4 and shows the final failure screen.
  if (++slUpgradeWriteCount < kFailedAttempts) {
    setEntryPhase(127);
    return;
  }
  showErrorDialog(0, rscCardResumeUTF8::succeed_fail_neweject_resume_fail);
  seqcommon::setLamps(seqcommon::kLAMP_START);
  markTime();
  slStep = 3;
}

// The eject is requested together with the notice, and phase 126 asks for a card again only when
// the job is done and the notice has been up for kResumeNoticeMs.
void seqUserEntry::tickCardSucceedErrFeedCardResumeErr() {
  if (slStep == 0) {
    slStep = 1;
    if (slErrorCode == kErrorJam) {
      showErrorDialog(kErrorJam, rscCardResumeUTF8::fail_renew_jam);
      seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    } else if (slErrorCode == kErrorShutter) {
      showErrorDialog(kErrorShutter, rscCardResumeUTF8::fail_renew_shutter);
    } else {
      // The "not new" text needs both the state and the code 407; any other combination gets the
      // read error text with the stored code.
      const bool notNew = cardState() != cCardIF::kCARD_NEW && slErrorCode == kErrorIssued;
      showErrorDialog(slErrorCode, notNew ? rscCardResumeUTF8::fail_renew_notnew : rscCardResumeUTF8::fail_renew_read);
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    ejectCard();
    markTime();
    return;
  }
  if (!isCardJobDone() || !isTimeSince(kResumeNoticeMs)) return;
  hideErrorDialog();
  setEntryPhase(126);
}
