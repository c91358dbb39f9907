// seqDialogViewer: the catalogues, the pair of dialogs of the shown entry, and the keys.
#include "game/devviewers/SeqDialogViewer.h"

#include <cstdio>

#include "game/input/Ui.h"
#include "engine/math/zirn_matrix34.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGameTime.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/MessageTables.h"
#include "game/util/System.h"

// Pages through message catalogues and shows each entry as a pair of dialogs, one per language.
// The phases run from initialize to view, then back and forth between view and change until the
// end key. A key in tickView only notes the next catalogue and entry; tickChange closes the old
// pair, waits, and then adopts them, so the pair on screen always matches slCatalogue and slEntry
// while it is being closed. The language flag lives in the shared configuration: onCreate saves
// it, showEntry switches it, and onExit restores it.
seqDialogViewer::~seqDialogViewer() { releaseDialogs(); }

void seqDialogViewer::makeName() {
  // Just fits the 15 letters and the terminator; a longer name would be cut.
  constexpr size_t kNameSize = 16;
  delete[] strName;
  strName = new char[kNameSize];
  std::snprintf(strName, kNameSize, "seqDialogViewer");
}

// At most one of the three pointers is set, and the other methods tell the kind of catalogue by
// which one it is. The card-error list exists only between onCreate and releaseDialogs.
seqDialogViewer::sCatalogueList seqDialogViewer::catalogue(int32_t index) const {
  sCatalogueList l;
  switch (index) {
    case kCATALOGUE_ERROR:
      l.ppErrors = tbl_sErrorMsg;
      break;
    case kCATALOGUE_CARD:
      l.ppCards = tbl_sMsgLangSet;
      break;
    case kCATALOGUE_DIALOG:
      l.ppDialogs = tbl_sDialogMsg;
      break;
    case kCATALOGUE_CARD_ERROR:
      l.ppErrors = ppCardErrors;
      break;
    default:
      break;
  }
  return l;
}

int32_t seqDialogViewer::entryCount(const sCatalogueList& l) {
  if (l.ppErrors != nullptr) return messageCount(l.ppErrors);
  if (l.ppCards != nullptr) return messageCount(l.ppCards);
  return messageCount(l.ppDialogs);
}

void seqDialogViewer::setLanguage(int32_t language) const {
  // Const because it changes the configuration, not the viewer. Without a configuration nothing
  // happens.
  if (cConfig* config = cSystem::getConfig()) config->bChinese = language != kJAPANESE;
}

void seqDialogViewer::onCreate(void*) {
  bCardFlag = true;
  slCardKind = 2;
  slCardValue = 0;
  // One slot more than the records, for the null that ends the list. The entries point into
  // card_error, so only the array itself is owned.
  ppCardErrors = new const sErrorMsg*[kCardErrorRecords + 1];
  for (int32_t i = 0; i < kCardErrorRecords; ++i) ppCardErrors[i] = &card_error[i].msg;
  ppCardErrors[kCardErrorRecords] = nullptr;
  setPhase(kPHASE_INITIALIZE);
  for (int32_t language = 0; language < kLANGUAGES; ++language) {
    // One dialog of each kind per language is made here and reused for every entry.
    apCardDialog[language] = cVostCardDialog::createCardDialog();
    apErrorDialog[language] = cVostErrorDialog::createErrorDialog();
    apMessageDialog[language] = new cVostMessageDialog;
    apMessageDialog[language]->initialize();
  }
  const cConfig* config = cSystem::getConfig();
  // Saved before the first setLanguage call, while the flag still has the value that onExit must
  // put back.
  bSavedChinese = config != nullptr && config->bChinese;
}

void seqDialogViewer::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE:
      tickInitialize();
      break;
    case kPHASE_VIEW:
      tickView();
      break;
    case kPHASE_CHANGE:
      tickChange();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
}

void seqDialogViewer::tickInitialize() {
  slCatalogue = slNextCatalogue = 0;
  slEntry = slNextEntry = 0;
  setPhase(kPHASE_VIEW);
}

namespace {

// The error and card dialogs of both languages stand in the window's middle: the pair is moved
// apart, the Japanese one up, so that neither's texts lie over the other's.
void moveApart(cVostEffect* dialog, int32_t language) {
  if (dialog == nullptr) return;
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  // Only the vertical offset differs from the unit matrix: +200 for Japanese and -200 for Chinese,
  // 400 apart.
  m.m[1][3] = language == seqDialogViewer::kJAPANESE ? seqDialogViewer::kPairOffsetY : -seqDialogViewer::kPairOffsetY;
  dialog->setMatrix(m);
}

}  // namespace

void seqDialogViewer::showEntry() {
  pShown = nullptr;
  // An empty catalogue has slLastEntry -1, so entry 0 fails this test and nothing is shown.
  if (slEntry < 0 || slEntry > slLastEntry) return;
  for (int32_t language = 0; language < kLANGUAGES; ++language) {
    setLanguage(language);
    if (const sErrorMsg* error = messageAt(list.ppErrors, slEntry)) {
      pShown = error;
      apErrorDialog[language]->set(1, *error);
      apErrorDialog[language]->start();
      moveApart(apErrorDialog[language]->getEffect(), language);
    } else if (const sMsgLangSet* card = messageAt(list.ppCards, slEntry)) {
      pShown = card;
      apCardDialog[language]->set(*card);
      apCardDialog[language]->start(bCardFlag, slCardKind, slCardValue);
      moveApart(apCardDialog[language]->getEffect(), language);
    } else if (const sDialogMsg* dialog = messageAt(list.ppDialogs, slEntry)) {
      pShown = dialog;
      cVostMessageDialog* box = apMessageDialog[language];
      box->set(*dialog);
      box->start();
      box->setTranslate(0.0f, language == kJAPANESE ? kMessageOffsetY : -kMessageOffsetY);
    }
  }
  // The loop ends on Chinese; the flag rests on Japanese between pairs.
  setLanguage(kJAPANESE);
}

void seqDialogViewer::tickView() {
  list = catalogue(slCatalogue);
  if (bPhaseChanged) {
    // Must come before showEntry, which checks the entry against it.
    slLastEntry = entryCount(list) - 1;
    showEntry();
    slShowTime = vostNow();
    return;
  }
  // Keys are ignored for the first 250 ms of an entry. As the entry keys are read as held, this
  // also limits how fast a held key pages.
  if (vostDiff(vostNow(), slShowTime) < kInputDelayMs) return;
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t p = ui != nullptr ? ui->ulTrg : 0u;
  const uint32_t h = ui != nullptr ? ui->ulSts : 0u;
  if ((p & kKEY_PREV_CATALOGUE) != 0) {
    slNextCatalogue = slCatalogue == 0 ? kCATALOGUES - 1 : slCatalogue - 1;
    slNextEntry = 0;
    setPhase(kPHASE_CHANGE);
  } else if ((p & kKEY_NEXT_CATALOGUE) != 0) {
    slNextCatalogue = slCatalogue == kCATALOGUES - 1 ? 0 : slCatalogue + 1;
    slNextEntry = 0;
    setPhase(kPHASE_CHANGE);
  } else if ((h & kKEY_NEXT_ENTRY) != 0) {
    slNextEntry = slEntry + ((h & kKEY_CARD_VALUE) != 0 ? kLargeStep : 1);
    // Passing the end goes to the first entry, whatever the overshoot: with last entry 24, a step
    // of ten from 20 gives 30 and then 0.
    if (slNextEntry > slLastEntry) slNextEntry = 0;
    setPhase(kPHASE_CHANGE);
  } else if ((h & kKEY_PREV_ENTRY) != 0) {
    slNextEntry = slEntry - ((h & kKEY_CARD_VALUE) != 0 ? kLargeStep : 1);
    // Going below zero lands on the last entry: 3 minus 10 gives 24 in the same list. In an empty
    // catalogue it stays at 0 instead of taking the -1.
    if (slNextEntry < 0) slNextEntry = slLastEntry < 0 ? 0 : slLastEntry;
    setPhase(kPHASE_CHANGE);
  } else if ((p & kKEY_CARD_CYCLE) != 0) {
    if (slCatalogue == kCATALOGUE_CARD) {
      // Kind 0 is shown with the flag on and then off, the other kinds only with it on. From the
      // initial kind 2 the order is 0 on, 0 off, 1 on, 2 on.
      if (slCardKind == 0 && bCardFlag) {
        bCardFlag = false;
      } else {
        bCardFlag = true;
        slCardKind = (slCardKind + 1) % 3;
      }
      // The entry stays the same, but the dialogs take the flag and kind only at start, so the
      // pair has to be closed and shown again.
      setPhase(kPHASE_CHANGE);
    }
  } else if ((p & kKEY_CARD_VALUE) != 0) {
    if (slCatalogue == kCATALOGUE_CARD) {
      slCardValue = slCardValue == 0 ? 1 : 0;
      setPhase(kPHASE_CHANGE);
    }
  } else if ((p & kKEY_END) != 0) {
    setPhase(kPHASE_END);
  }
}

// Relies on list still being the catalogue on screen; tickView replaces it only after tickChange
// has moved on.
void seqDialogViewer::closeShown() {
  for (int32_t language = 0; language < kLANGUAGES; ++language) {
    if (list.ppErrors != nullptr) {
      apErrorDialog[language]->stop();
    } else if (list.ppCards != nullptr) {
      apCardDialog[language]->stop();
    } else if (list.ppDialogs != nullptr) {
      apMessageDialog[language]->forceEnd();
    }
  }
}

bool seqDialogViewer::closedLongEnough() const {
  const int32_t now = vostNow();
  if (list.ppErrors != nullptr) return vostDiff(now, slShowTime) >= kInputDelayMs;
  // Card dialogs have their own time to wait for. The Japanese one speaks for both, as the two are
  // stopped in the same tick.
  if (list.ppCards != nullptr) return vostLater(now, apCardDialog[kJAPANESE]->slReadyTime);
  return true;
}

void seqDialogViewer::tickChange() {
  // The first tick of the phase only closes the pair, so the wait is tested from the next tick on.
  if (bPhaseChanged) {
    closeShown();
    return;
  }
  if (!closedLongEnough()) return;
  slEntry = slNextEntry;
  slCatalogue = slNextCatalogue;
  setPhase(kPHASE_VIEW);
}

// Runs from onExit and again from the destructor, so each pointer is nulled once its object is
// released.
void seqDialogViewer::releaseDialogs() {
  for (int32_t language = 0; language < kLANGUAGES; ++language) {
    cVostCardDialog::disposeCardDialog(apCardDialog[language]);
    apCardDialog[language] = nullptr;
    cVostErrorDialog::disposeErrorDialog(apErrorDialog[language]);
    apErrorDialog[language] = nullptr;
    if (apMessageDialog[language] != nullptr) apMessageDialog[language]->destroy();
    delete apMessageDialog[language];
    apMessageDialog[language] = nullptr;
  }
  delete[] ppCardErrors;
  ppCardErrors = nullptr;
  // The list may point into the array just deleted, so it is emptied along with it.
  list = sCatalogueList{};
  pShown = nullptr;
}

void seqDialogViewer::onExit(void*) {
  releaseDialogs();
  if (cConfig* config = cSystem::getConfig()) config->bChinese = bSavedChinese;
}
