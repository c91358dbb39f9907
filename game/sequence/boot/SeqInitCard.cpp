// The card unit's start-up and cleaning reminders.
#include "game/sequence/boot/SeqInitCard.h"

#include <cstdio>

#include "game/app/Application.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardIF.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"

namespace {

// Brings the card unit up and then, when the bookkeeping asks for it, leads through one cleaning.
// onTick dispatches on the phase and each phase advances slStep, one short piece of work per tick,
// so waits are done by comparing the game time with slStoredTime. Both cleanings share
// tickCleaningEnd, and a failed one goes through the error phase. Cleaning and error paths leave
// by finish and the end phase, while a start-up with no cleaning due ends directly from tickInit.
bool testFlag() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr && app->bTestFlag;
}

}  // namespace

seqInitCard::~seqInitCard() { releaseEject(); }

void seqInitCard::makeName() { setName("InitCard"); }

// May be called at any time: it does nothing without an eject screen and clears the pointer, so
// onExit followed by the destructor releases it once.
void seqInitCard::releaseEject() {
  if (pEject == nullptr) return;
  pEject->destroy();
  delete pEject;
  pEject = nullptr;
}

void seqInitCard::onCreate(void*) {
  pEject = nullptr;
  setPhase(kPHASE_INIT);
}

// Does not kill at once: the end phase first puts the "Initializing" message back, which the
// cleaning dialogs had replaced.
void seqInitCard::finish() {
  slResult = 1;
  setPhase(kPHASE_END);
}

void seqInitCard::tickInit() {
  cCardIF* card = Card();
  const int32_t now = boot::gameTime();
  // The polling steps use card without a test, so a missing unit must skip to the choosing step
  // before the switch.
  if (card == nullptr && slStep < kSTEP_CHOOSE) slStep = kSTEP_CHOOSE;
  switch (slStep) {
    case 0:
      // Step 1 next; this tick polls as step 5 does.
      slStep = 1;
      if (card->initPolling(now)) slStep = kSTEP_CHOOSE;
      return;
    case 1:
      // A start-up that has finished, or gone past the initialise job, between two looks is not
      // waited for again.
      if (card->initPolling(now)) {
        slStep = kSTEP_CHOOSE;
      } else if (card->_polling_state >= cCardIF::kPOLL_EJECTING) {
        // Marks when ejecting was first seen; step 2 measures its delay from here.
        slStoredTime = now;
        slStep = 2;
      }
      return;
    case 2:
      if (card->initPolling(now)) {
        slStep = kSTEP_CHOOSE;
        return;
      }
      // A start-up that finishes within this delay never shows the eject screen, which avoids a
      // brief flash of it.
      if (now - slStoredTime < kEjectScreenAfterMs) return;
      boot::closeDialog();
      releaseEject();
      pEject = new cVostCardEject;
      pEject->initialize(cVostCardEject::kBranch);
      pEject->swapMomlist(0, 0, 0, 1);
      pEject->slCount = cVostCardEject::kNoCountShown;
      pEject->setCounterDraw(cVostCardEject::kCounterControl, cVostCardEject::kNoCountShown);
      slStep = 3;
      return;
    case 3:
      // initPolling comes first in the condition, so the unit is polled on each tick spent in this
      // step.
      if (card->initPolling(now) || card->_polling_state == cCardIF::kPOLL_DONE) {
        if (pEject != nullptr) {
          pEject->swapMomlist(0, 0, 1, 1);
          pEject->slEjectDeadline = now + kEjectShownMs;
        }
        slStep = 4;
      }
      return;
    case 4:
      // Holds the eject screen until its deadline. Without a screen the step passes at once.
      if (pEject != nullptr && !pEject->isDeadlinePassed(now)) return;
      boot::showDialog(boot::initializingMessage());
      slStep = 5;
      return;
    case 5:
      if (card->initPolling(now)) slStep = kSTEP_CHOOSE;
      return;
    case kSTEP_CHOOSE: {
      const cBookKeeping* book = boot::bookKeeping();
      if (card != nullptr && card->isCardIFAlive() && !testFlag() && book != nullptr) {
        // The roller comes before the stocker and one run does one cleaning. If both are due, the
        // stocker's reminder is not reset and stays due.
        if (book->doesNeedRollerCleaning()) {
          setPhase(kPHASE_PRINTER);
          return;
        }
        if (book->doesNeedStockerCleaning()) {
          setPhase(kPHASE_STOCKER);
          return;
        }
      }
      slResult = 1;
      kill();
      return;
    }
    default:
      return;
  }
}

void seqInitCard::tickStocker() {
  cCardIF* card = Card();
  const int32_t now = boot::gameTime();
  switch (slStep) {
    case 0:
      seqcommon::setLamps(seqcommon::kLAMP_VIEW);
      boot::showDialog(rscDialogMessagesUTF8::clean_stocker);
      slStoredTime = now;
      slStep = 1;
      return;
    case 1: {
      // Input is ignored for a while after the dialog opens, so a button pressed too early does
      // not answer it.
      if (now - slStoredTime < kStockerInputAfterMs) return;
      const cUi* ui = seqcommon::ui();
      if (ui == nullptr) return;
      // The view button declines the cleaning. The reminder is not reset, so the stocker still
      // counts as due.
      if ((ui->ulTrg & cUi::kBTN_VIEW) != 0) {
        seqcommon::lampsOff();
        boot::closeDialog();
        finish();
        return;
      }
      if (!seqcommon::isStartAndTest(*ui)) return;
      seqcommon::lampsOff();
      // A missing unit or a refused request ends the phase without an error screen and without
      // resetting the reminder.
      if (card == nullptr || !card->setCleanStocker()) {
        finish();
        return;
      }
      boot::showDialog(rscDialogMessagesUTF8::cleaning);
      slStep = 2;
      return;
    }
    case 2:
    case 3:
      tickCleaningEnd(rscDialogMessagesUTF8::finish_clean, &cBookKeeping::resetStockerCleaned, kStockerDoneMs);
      return;
    default:
      return;
  }
}

void seqInitCard::tickPrinter() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      boot::showDialog(rscDialogMessagesUTF8::unit_clean);
      slStep = 1;
      return;
    case 1:
      // The cleaning starts one tick after its message is shown, and no button is asked for,
      // unlike the stocker's.
      if (card != nullptr && card->setCleanPrinter()) {
        slStep = 2;
      } else {
        finish();
      }
      return;
    case 2:
    case 3:
      tickCleaningEnd(rscDialogMessagesUTF8::finish, &cBookKeeping::resetRollerCleaned, kPrinterDoneMs);
      return;
    default:
      return;
  }
}

// Steps 2 and 3 of both cleanings. The caller supplies the closing message, the bookkeeping reset
// to call and how long the message stays.
void seqInitCard::tickCleaningEnd(const sDialogMsg& done, void (cBookKeeping::*reset)(), int32_t doneMs) {
  cCardIF* card = Card();
  const int32_t now = boot::gameTime();
  if (slStep == 2) {
    // 0 means still cleaning, a negative value an error and a positive one success. A missing unit
    // counts as -1, so it leads to the error phase instead of waiting forever.
    const int result = card != nullptr ? card->waitCleaning() : -1;
    if (result == 0) return;
    if (result < 0) {
      setPhase(kPHASE_ERROR);
      return;
    }
    boot::showDialog(done);
    if (cBookKeeping* book = boot::bookKeeping()) (book->*reset)();
    // Stores the reset reminder now, before the closing message has run its time.
    boot::backupUpdate();
    slStoredTime = now;
    slStep = 3;
    return;
  }
  if (now - slStoredTime < doneMs) return;
  boot::closeDialog();
  finish();
}

void seqInitCard::tickError() {
  const int32_t now = boot::gameTime();
  // Title, dialog and start time are set up once, on the phase's first tick; later ticks only
  // wait.
  if (bPhaseChanged) {
    const cCardIF* card = Card();
    const long code = card != nullptr ? static_cast<long>(card->_error_code) : 0L;
    const bool chinese = boot::isChinese();
    // The code is padded to three digits, so 7 shows as 007, and a longer one is shown whole.
    // snprintf keeps the title within its buffer.
    std::snprintf(szErrorTitle, sizeof szErrorTitle, chinese ? "发生错误(%03ld) " : "エラーが発生しました(%03ld) ", code);
    if (cVostMessageDialog* d = boot::messageDialog()) {
      d->set(3, false, szErrorTitle, chinese ? "取消 " : "キャンセルします ");
      d->start();
    }
    slStoredTime = now;
  }
  if (now - slStoredTime < kErrorMs) return;
  boot::closeDialog();
  finish();
}

void seqInitCard::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INIT:
      tickInit();
      return;
    case kPHASE_STOCKER:
      tickStocker();
      return;
    case kPHASE_PRINTER:
      tickPrinter();
      return;
    case kPHASE_ERROR:
      tickError();
      return;
    case kPHASE_END:
      boot::showDialog(boot::initializingMessage());
      kill();
      return;
    default:
      return;
  }
}

void seqInitCard::onExit(void*) { releaseEject(); }
