// seqUserEntry: the upgrade of a card of the previous version (phases 70 to 74, 79 to 91, 119,
// 123): the offer with the privacy policy, the card's data converted, a server record created
// when the network allows, the card rewritten and its face printed; a refusal gives the card
// back. Server failures never stop the upgrade: the card is then written without the record
// and the home area left unknown.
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
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/Selector.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kOfferSeconds = 30;
constexpr int32_t kOfferOpenMs = 1000;
constexpr int32_t kNoticeMs = 5000;
constexpr int32_t kCreateMinMs = 1000;
constexpr int32_t kServerErrorMs = 3000;
constexpr int32_t kUploadMinMs = 2000;
constexpr int32_t kRetryMs = 1000;
constexpr int32_t kCancelDoneMs = 1500;
constexpr int32_t kConfirmSeconds = 10;
// The first try is included, so there are three repeats at most.
constexpr int32_t kServerAttempts = 4;
constexpr int32_t kWriteAttempts = 4;
constexpr uint8_t kAreaUnknown = 53;
constexpr float kPolicyY = -300.0f;
// The choice texts (Shift-JIS): "する" and "しない".
constexpr const char kUpgradeText[] = "\x82\xb7\x82\xe9";
constexpr const char kNoUpgradeText[] = "\x82\xb5\x82\xc8\x82\xa2";

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cPlayerData* player() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

void setHomeArea(uint8_t area) {
  if (cPlayerData* p = player()) p->homeAreaID = area;
}

// The cabinet's area index taken unsigned and capped at the unknown area.
int32_t cabinetArea() {
  const iOnlineValues* values = iOnlineValues::get();
  const uint32_t a = values != nullptr ? static_cast<uint32_t>(values->getRegionNumber()) : 0u;
  // The unsigned comparison also catches negative numbers: -1 turns into 4294967295 and is capped
  // at the unknown area. Without online values the index is 0.
  return a > static_cast<uint32_t>(cPrefNameDB::kUnknownPref) ? cPrefNameDB::kUnknownPref : static_cast<int32_t>(a);
}

void fillHomeArea(cVostEffect* e) {
  if (e == nullptr) return;
  const cPlayerData* p = player();
  e->setFitText2SJIS(0, cPrefNameDB::getPrefName(cabinetArea()));
  if (p != nullptr) {
    const cAvatarData& a = p->avatar;
    // The framed picture is used only once the avatar has been built; until then the plain texture
    // is shown.
    e->setPrimitiveDraw2_Texture(2, a.built != 0 ? a.pFramedTexture : a.pTexture, true);
    e->setFitText2SJIS(1, p->driverName);
  }
}

// Takes the pointer by reference and clears it, so a second call does nothing and later null tests
// hold.
template <class T>
void endAndDelete(T*& e) {
  if (e == nullptr) return;
  e->bVisible = false;
  e->bUpdating = false;
  e->destroy();
  delete e;
  e = nullptr;
}

void countNet(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

// A missing selector counts as a refusal.
bool upgradeChosen(const tSelector<char*>* s) { return s != nullptr && s->getCursor() == 0; }

}  // namespace

void seqUserEntry::tickVerUp5Exp_Entry() {
  if (slStep == 0) {
    slStep = 1;
    closeDialog();
    slUpgradeEnd = 0;
    // This flag selects the card write mode in phase 81 and the home area display in phase 85, so
    // a value from an earlier entry must not remain.
    bServerUpdated = false;
    return;
  }
  const cPlayerDataManager* pdm = manager();
  setEntryPhase(pdm != nullptr && pdm->checkVerUp5ExpError() ? 71 : 72);
}

void seqUserEntry::tickVerUp5Exp_ErrCanNot() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::verup_readcard_err1);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    seqcommon::lampsOff();
    return;
  }
  if (!isTimeSince(kNoticeMs)) return;
  closeDialog();
  // With 0 the cancel path ends in phase 1, so the entry starts over once the card has been given
  // back.
  slUpgradeEnd = 0;
  setEntryPhase(88);
}

// Runs the upgrade offer with the policy text beside it. Step 0 builds both and returns, step 1
// takes the choice, and the code after the step 1 block removes the panels and picks the next
// phase.
void seqUserEntry::tickVerUp5Exp_Select() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    endAndDelete(pUpgradePanel);
    pUpgradePanel = new cVostEffect(VOST_GAMEPATH("Lvup010_verup_license_m_R8A"));
    pUpgradePanel->initialize(0L);
    pUpgradePanel->bVisible = true;
    pUpgradePanel->bUpdating = true;
    pUpgradePanel->swapMomlist(0, 0, 0, 1);
    if (pResource != nullptr) {
      pResource->destroy();
      delete pResource;
    }
    cResourceList list;
    const std::string path = VOST_GAMEPATH("Lnew000_card_input_m_R8");
    list.addFile(path.c_str(), cResourceList::kTYPE_VELOSTRA);
    pResource = new cResourceStorage();
    pResource->initialize(&list);
    // The loaded data is fetched just below for the policy text, so the load has to be complete
    // when this call returns.
    pResource->load(true);
    endAndDelete(pPolicyText);
    pPolicyText = new cRawVostEffect();
    pPolicyText->initialize(pResource->getVelkDataInst(path.c_str()), 1, 1.0f);
    delete pSelector;
    pSelector = new tSelector<char*>();
    pSelector->addItem(kUpgradeText, nullptr, true);
    pSelector->addItem(kNoUpgradeText, nullptr, true);
    pSelector->setCursor(0);
    if (bar != nullptr) {
      bar->startTimer(kOfferSeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    markTime();
    return;
  }
  // The text and its position are set again on every tick after the first, also while the decision
  // animation runs. Element [1][3] is the vertical offset, -300 here.
  if (pPolicyText != nullptr) {
    pPolicyText->setFitText2Bilingual(0, rscMessagesUTF8::nscVostPrivacyPolicy::policy, true);
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[1][3] = kPolicyY;
    pPolicyText->setMatrix(m);
  }
  // This one wait serves twice: it holds back input for a second after opening and, because a
  // decision restarts the clock, it also keeps the panels up for a second after the choice.
  if (!isTimeSince(kOfferOpenMs)) return;
  if (slStep == 1) {
    const cUi* ui = seqcommon::ui();
    const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
    bool decided = false;
    if ((pressed & (cUi::kBTN_UP2 | cUi::kBTN_DOWN2)) != 0) {
      pSelector->move((pressed & cUi::kBTN_UP2) != 0 ? -1 : 1);
      seqcommon::playCue("cursol_move");
      pUpgradePanel->swapMomlist(0, 0, upgradeChosen(pSelector) ? 1 : 2, 1);
    } else if (bar != nullptr && bar->isExpired()) {
      // Expiry forces the cursor to the refusal, which upgradeChosen reads after the wait.
      pSelector->setCursor(1);
      pUpgradePanel->swapMomlist(0, 0, 2, 1);
      seqcommon::playCue("cancel");
      pUpgradePanel->swapMomlist(0, 0, 4, 1);
      if (pPolicyText != nullptr) pPolicyText->swapMomlist(0, 0, 10, 1);
      decided = true;
    } else if ((pressed & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0) {
      const bool up = upgradeChosen(pSelector);
      seqcommon::playCue(up ? "kettei_norm" : "cancel");
      pUpgradePanel->swapMomlist(0, 0, up ? 3 : 4, 1);
      decided = true;
    } else if (bar != nullptr && bar->isSoundRinging()) {
      seqcommon::playCue("time_aleat_light");
    }
    if (decided) {
      if (bar != nullptr) bar->setTopBar_DispSystemWait();
      markTime();
      slStep = 2;
    }
    return;
  }
  endAndDelete(pUpgradePanel);
  endAndDelete(pPolicyText);
  // The selector still holds the decision, so it may be deleted only after this test.
  if (upgradeChosen(pSelector)) {
    setEntryPhase(73);
  } else {
    // 1 makes tickVerUp5Exp_CancelFinish end the entry with kRESULT_NO_CARD_AFTER_OFFER instead of
    // starting it over.
    slUpgradeEnd = 1;
    setEntryPhase(88);
  }
  delete pSelector;
  pSelector = nullptr;
}

// Reads the rest of the card and converts the player data in memory. The card itself is not
// rewritten before phase 81.
void seqUserEntry::tickVerUp5Exp_ReadCard() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (pdm != nullptr) {
      pdm->applyCardDataBasicOnly(nullptr);
      pdm->readProgressExtraCardData(pCardJob);
    }
    openDialog(rscDialogMessagesUTF8::accessing_checking);
    // Write failures are counted from here on. Phase 81 must not clear the count, because each
    // retry passes through it again.
    slUpgradeWriteCount = 0;
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(0);
    closeDialog();
    slErrorCode = cardErrorCode();
    setEntryPhase(74);
    return;
  }
  cCardIF* card = Card();
  if (pdm != nullptr) {
    if (pdm->player != nullptr && card != nullptr) pdm->player->cardID = card->getCardID();
    // The order matters: the basic and extra data are applied first, then the version is raised,
    // and the sync comes last so that it includes the home area set below.
    pdm->applyCardData(nullptr);
    pdm->applyCardDataEx(nullptr);
    pdm->updateCardVersion();
  }
  // Unknown is the starting value for both paths. Without a network, phase 81 writes it as it is;
  // with one, phase 79 replaces it with the cabinet's area.
  setHomeArea(kAreaUnknown);
  if (pdm != nullptr) pdm->syncCardData(0);
  setEntryPhase(seqcommon::isNetworkUsable() ? 79 : 81);
}

void seqUserEntry::tickVerUp5Exp_ReadCardError() {
  if (slStep == 0) {
    slStep = 1;
    markTime();
    showErrorDialog(slErrorCode, rscCardErrorUTF8::verup_readcard_err2);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    seqcommon::lampsOff();
    return;
  }
  if (!isTimeSince(kNoticeMs)) return;
  hideErrorDialog();
  slUpgradeEnd = 0;
  setEntryPhase(88);
}

// Asks the server for a new record. Success goes on to the uploads in phase 83; a failure goes
// through phase 80 to the card write, so the player still gets the upgrade.
void seqUserEntry::tickVerUp5Exp_CreateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    markTime();
    // The area is set before the request, so it is already in the player data when the record is
    // created.
    setHomeArea(static_cast<uint8_t>(cabinetArea()));
    resetServerJob();
    if (pdm != nullptr) pdm->createServerData(&jobServer);
    return;
  }
  if (!isServerJobDone() || !isTimeSince(kCreateMinMs)) return;
  if (jobServer.slResult == 0) {
    if (pdm != nullptr) {
      // Done only after the server has accepted the record, and synced again so that the card
      // write sees the change.
      pdm->convertOfflineToOnlineCard();
      pdm->syncCardData(0);
    }
    setEntryPhase(83);
  } else {
    setEntryPhase(80);
  }
}

void seqUserEntry::tickVerUp5Exp_CreateDBError() {
  if (slStep == 0) {
    slStep = 1;
    countNet(6);
    // Phase 79 had already set the cabinet's area. It is taken back and synced, so the card does
    // not name an area without a server record.
    setHomeArea(kAreaUnknown);
    if (cPlayerDataManager* pdm = manager()) pdm->syncCardData(0);
    markTime();
    return;
  }
  if (isTimeSince(kServerErrorMs)) setEntryPhase(81);
}

// Sends two uploads in turn, the garage in step 1 and the player data in step 2, each with its own
// four tries. If the first fails for good, phase 84 follows; if the second does, the card is
// written all the same.
void seqUserEntry::tickVerUp5Exp_UpdateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    resetServerJob();
    if (pdm != nullptr) pdm->garageUpdate(&jobServer, nullptr);
    slRetryCount = 0;
    markTime();
    slStep = 1;
    return;
  }
  if (!isServerJobDone()) return;
  if (slStep == 1) {
    // The clock is not restarted on a retry, so the two-second minimum holds for the step as a
    // whole and not for each try.
    if (!isTimeSince(kUploadMinMs)) return;
    if (jobServer.slResult == 0) {
      resetServerJob();
      if (pdm != nullptr) pdm->updateServerData(&jobServer, true);
      slRetryCount = 0;
      // Set once the garage upload is through. The result of the second upload does not change it.
      bServerUpdated = true;
      slStep = 2;
      return;
    }
    countNet(5);
    // The count is compared before it is raised: 0, 1 and 2 start another try, and 3 gives up
    // after the fourth failure.
    if (slRetryCount++ < kServerAttempts - 1) {
      resetServerJob();
      if (pdm != nullptr) pdm->garageUpdate(&jobServer, nullptr);
      return;
    }
    slErrorCode = kNetworkError;
    setEntryPhase(84);
    return;
  }
  if (jobServer.slResult != 0) {
    countNet(5);
    if (slRetryCount++ < kServerAttempts - 1) {
      resetServerJob();
      if (pdm != nullptr) pdm->updateServerData(&jobServer, true);
      return;
    }
  }
  setEntryPhase(81);
}

void seqUserEntry::tickVerUp5Exp_UpdateDBError() {
  if (slStep == 0) {
    slStep = 1;
    countNet(7);
    setHomeArea(kAreaUnknown);
    if (cPlayerDataManager* pdm = manager()) pdm->syncCardData(0);
    markTime();
    return;
  }
  if (isTimeSince(kServerErrorMs)) setEntryPhase(81);
}

// Both the online and the offline path end up here. The session flags and the success count are
// touched only after the card has been written, so a failed try leaves them alone.
void seqUserEntry::tickVerUp5Exp_WriteCard() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    // The mode depends on whether the garage upload succeeded: 3 if it did, 1 if the card is
    // written without it.
    if (pdm != nullptr) pdm->writeCardData(pCardJob, bServerUpdated ? 3 : 1);
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(4);
    closeDialog();
    slErrorCode = cardErrorCode();
    // Phase 82 returns to this value, so after the buttons are pressed the write is tried again.
    slErrorNextPhase = 81;
    setEntryPhase(82);
    return;
  }
  if (pdm != nullptr) pdm->mergePlayerData(1, false, false);
  cGameSession* s = session();
  if (s != nullptr) s->ucOnlineRecord = 1;
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incSucceedCount();
    system->Backup.update();
  }
  if (s != nullptr) s->ucCardMaster = 1;
  setEntryPhase(85);
}

// Failures 1 to 3 offer a retry through step 10. The fourth takes step 1, which falls to the
// default case and leaves the card to the operator's eject.
void seqUserEntry::tickVerUp5Exp_WriteCardError() {
  const cUi* ui = seqcommon::ui();
  switch (slStep) {
    case 0:
      closeDialog();
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      if (++slUpgradeWriteCount < kWriteAttempts) {
        openDialog(rscDialogMessagesUTF8::succeed_fail_write);
        seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
        slStep = 10;
        return;
      }
      slErrorCode = cardErrorCode();
      showErrorDialog(slErrorCode, rscCardErrorUTF8::verup_fail_retrywrite);
      slStep = 1;  // the operator's eject
      return;
    case 10:
      if (!isTimeSince(kRetryMs) || ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
      seqcommon::lampsOff();
      closeDialog();
      // The first step closed this dialog, and phase 81 expects it to be open already.
      openDialog(rscDialogMessagesUTF8::accessing_checking);
      setEntryPhase(slErrorNextPhase);
      return;
    default:
      tickOperatorEject(kSettleMs);
      return;
  }
}

// Prints the card's face. When the server part succeeded, the home area display replaces the
// checking dialog while the printer runs; otherwise the dialog stays until the print has ended.
void seqUserEntry::tickVerUp5Exp_PrintCard() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (pdm != nullptr) pdm->printCardVerUp5Exp(pCardJob);
    if (bServerUpdated) {
      closeDialog();
      // Both effects come from the same data, and the null tests let an existing one be
      // initialized again. Only pHomeArea is deleted at the end of this phase; the frame stays.
      if (pHomeArea == nullptr) pHomeArea = new cVostEffect(VOST_GAMEPATH("Lnew070_homearea_m_R8A"));
      if (pHomeAreaFrame == nullptr) pHomeAreaFrame = new cVostEffect(VOST_GAMEPATH("Lnew070_homearea_m_R8A"));
      pHomeArea->initialize(0L);
      pHomeAreaFrame->initialize(1L);
      pHomeArea->bVisible = pHomeArea->bUpdating = true;
      pHomeAreaFrame->bVisible = pHomeAreaFrame->bUpdating = true;
      fillHomeArea(pHomeArea);
    }
    return;
  }
  const cPlayerData* p = player();
  // The name is set again on each tick while the print runs.
  if (pHomeArea != nullptr && p != nullptr) pHomeArea->setFitText2SJIS(1, p->driverName);
  if (!isCardJobDone()) return;
  if (bServerUpdated) {
    if (pHomeArea != nullptr) pHomeArea->swapMomlist(0, 0, 1, 1);
    if (pHomeAreaFrame != nullptr) pHomeAreaFrame->swapMomlist(0, 0, 1, 1);
    fillHomeArea(pHomeArea);
  } else {
    closeDialog();
  }
  if (pHomeArea != nullptr) {
    pHomeArea->destroy();
    delete pHomeArea;
    pHomeArea = nullptr;
  }
  // The data is already on the card, so a failed print does not stop the upgrade; phase 86 only
  // marks the face for later.
  if (isCardFailed() || pCardJob->slResult != 0) {
    setEntryPhase(86);
    return;
  }
  // The face is now up to date, so no print request may remain.
  if (pdm != nullptr) pdm->printFlags = 0;
  setEntryPhase(119);
}

void seqUserEntry::tickVerUp5Exp_PrintCardError() {
  if (slStep == 0) {
    slStep = 1;
    markTime();
    return;
  }
  if (!isTimeSince(kRetryMs)) return;
  // The face is printed again at the end of the play.
  markWholeFace();
  setEntryPhase(119);
}

void seqUserEntry::tickVerUp5Exp_Comfirm() {
  if (slStep == 0) {
    slStep = 1;
    markTime();
    return;
  }
  if (isTimeSince(kServerErrorMs)) setEntryPhase(123);
}

void seqUserEntry::tickVerUp5Exp_CancelEject() {
  switch (slStep) {
    case 0:
      markTime();
      slStep = 1;
      return;
    case 1:
      // The eject starts only after a settling time, and step 2 waits for that time again as well
      // as for the job.
      if (!isTimeSince(kSettleMs)) return;
      makeCardEject();
      ejectCard();
      markTime();
      slStep = 2;
      return;
    case 2:
      if (!isTimeSince(kSettleMs) || !isCardJobDone()) return;
      // Set before endEject, so that it is called once even if the phase does not change at once.
      slStep = 3;
      endEject(90, 89);
      return;
    default:
      return;
  }
}

// START and VIEW together send the entry back to phase 88 for another eject; the number of tries
// is not limited.
void seqUserEntry::tickVerUp5Exp_CancelEjectError() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    openDialog(rscDialogMessagesUTF8::verup_fail_eject);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    return;
  }
  const cUi* ui = seqcommon::ui();
  if (!isTimeSince(kSettleMs) || ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
  seqcommon::lampsOff();
  closeDialog();
  setEntryPhase(88);
}

void seqUserEntry::tickVerUp5Exp_CancelFinish() {
  // T0 is still the moment phase 88 requested the eject.
  if (!isCardJobDone() || !isTimeSince(kCancelDoneMs)) return;
  // The session forgets the card only after the eject job has ended, whichever way the entry
  // continues.
  setSessionCard(cGameSession::kCARD_NONE);
  // 1 and 2 end the entry with a result. With other values, such as 0 after an unreadable card,
  // the coin dialog is removed and the entry starts over at phase 1.
  switch (slUpgradeEnd) {
    case 1: endWith(kRESULT_NO_CARD_AFTER_OFFER); return;
    case 2: endWith(kRESULT_NO_CARD); return;
    default:
      deleteCoinDialog();
      setEntryPhase(1);
      return;
  }
}

void seqUserEntry::tickVerUp5Exp_Finish() { setEntryPhase(12); }

void seqUserEntry::tickCardSucceedConfirm() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::cardmsg_notforget);
    if (bar != nullptr) bar->startTimer(kConfirmSeconds, kWarningSeconds);
    seqcommon::setLamps(seqcommon::kLAMP_START);
    return;
  }
  if (slStep == 1) {
    // Without a top bar there is no timer, so START is then the one way to close the dialog.
    if (!seqcommon::isStartPressed() && (bar == nullptr || !bar->isExpired())) return;
    seqcommon::playCue("kettei_norm");
    if (bar != nullptr) bar->setTopBar_DispSystemWait();
    closeDialog();
    slStep = 2;
    return;
  }
  // The phase is left only after the dialog has closed.
  if (!isDialogClosed()) return;
  if (bar != nullptr) bar->setHeadLineString(0);
  setEntryPhase(123);
}

void seqUserEntry::tickCardSucceedFinish() {
  setSessionCard(cGameSession::kCARD_READ);
  if (cGameSession* s = session()) {
    // Replaces the 1 that phase 81 set after writing the card.
    s->ucCardMaster = 0;
    s->ucOnlineRecord = 1;
  }
  // The whole face is marked again here, although a successful print has cleared the print flags.
  markWholeFace();
  endWith(kRESULT_CARD_VERSION_UP);
}
