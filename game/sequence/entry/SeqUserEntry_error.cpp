// seqUserEntry: the card error screens (phases 128 to 132): the error dialog with its code,
// then by the error table's kind the card ejected at once, ejected with START and VIEW CHANGE,
// or only with START and the TEST switch.
#include <string>

#include "game/app/GameSession.h"
#include "game/playerdata/CardError.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"

namespace {

void clearSession() {
  if (cGameSession* s = cGameSession::_pInstance) s->clear();
}

void eject(cJobDesc* job) {
  if (cCardIF* card = Card()) card->reqEject(job);
}

}  // namespace

void seqUserEntry::tickCardErrorEntry() {
  if (slStep == 0) {
    slStep = 1;
    sErrorMsg message{};
    slErrorKind = searchCardErrorMsg(message, slErrorCode);
    if (pErrorDialog != nullptr) {
      pErrorDialog->set(slErrorCode, message);
      pErrorDialog->start();
    }
    // The flow log names the card error shown ("card error 401 UserEntry").
    if (flowLogOn()) logFlowStep(("card error " + std::to_string(slErrorCode)).c_str());
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    switch (slErrorKind) {
      case kCARD_ERROR_RETURN:
        clearSession();
        resetCardJob();
        eject(pCardJob);
        return;
      case kCARD_ERROR_JAM:
        seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
        setEntryPhase(129);
        return;
      case kCARD_ERROR_SHUTTER:
        seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
        setEntryPhase(130);
        return;
      default:
        setEntryPhase(131);
        return;
    }
  }
  if (slStep == 1) {
    if (!isCardJobDone()) return;
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slErrorCode = 0;
    slStep = 2;
    return;
  }
  if (pErrorDialog == nullptr || pErrorDialog->isEnd()) setEntryPhase(1);
}

void seqUserEntry::tickCardErrorReEject() {
  const cUi* ui = seqcommon::ui();
  if (slStep == 0) {
    if (ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
    clearSession();
    resetCardJob();
    eject(pCardJob);
    seqcommon::lampsOff();
    slStep = 1;
    return;
  }
  if (slStep != 1 || !isCardJobDone()) return;
  if (isCardFailed()) {
    resetCardJob();
    eject(pCardJob);
    return;
  }
  slStep = 2;  // the card is out
  if (slErrorNextPhase >= 0) {
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slErrorCode = 0;
    setEntryPhase(slErrorNextPhase);
  }
}

void seqUserEntry::tickCardErrorResume() {
  const cUi* ui = seqcommon::ui();
  if (slStep == 0) {
    if (ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
    if (cGameSession* s = cGameSession::_pInstance) {
      s->slCardKind = cGameSession::kCARD_NONE;
      s->statusWord() &= ~cGameSession::kSTATUS_CARD;
    }
    resetCardJob();
    eject(pCardJob);
    seqcommon::lampsOff();
    slStep = 1;
    return;
  }
  if (slStep != 1 || !isCardJobDone()) return;
  slStep = 2;
  if (slErrorNextPhase >= 0) {
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slErrorCode = 0;
    setEntryPhase(slErrorNextPhase);
  }
}

void seqUserEntry::tickCardErrorEject() {
  const cUi* ui = seqcommon::ui();
  if (slStep == 0) {
    if (ui == nullptr || !seqcommon::isStartAndTest(*ui)) return;
    resetCardJob();
    eject(pCardJob);
    slStep = 1;
    return;
  }
  if (!isCardJobDone()) return;
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  slErrorCode = 0;
  setEntryPhase(1);
}

void seqUserEntry::tickCardErrorStop() {
  // START and TEST do not eject here: the screen is never left.
}
