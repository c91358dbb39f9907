/*
 * Runs the error, card and coin dialogs, each of which owns one cVostEffect. For the error and
 * card dialogs, set stores six text pointers, a heading and five lines, and start writes them into
 * the effect, so set must come before start. The error dialog shows and hides its effect by flags,
 * while the card dialog builds its effect anew at each start and returns a ready time.
 */
#include "game/screens2d/VostErrorDialog.h"

#include <cstdio>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGameTime.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr int32_t kHeadingKey = 0;
constexpr int32_t kCodeKey = 1;
constexpr int32_t kLinesKey = 2;

void hide(cVostEffect* e) {
  e->bVisible = false;
  e->bUpdating = false;
}

void show(cVostEffect* e) {
  e->bVisible = true;
  e->bUpdating = true;
}

// Copies pointers, not characters: the strings must live until the last writeTexts. A null source
// clears all six entries.
void copySix(const char** dst, const char* const* src) {
  for (int32_t i = 0; i < 6; ++i) dst[i] = src != nullptr ? src[i] : nullptr;
}

}  // namespace

// Indexed by the card dialog's kind, 0 to 2.
const sCardDialogKind card_dialog[3] = {{9, 1, 2, 3}, {10, 1, 2, 3}, {11, 1, 2, 3}};

// ---- Error dialog ----

cVostErrorDialog* cVostErrorDialog::createErrorDialog() {
  auto* d = new cVostErrorDialog;
  d->pEffect = new cVostEffect(VOST_GAMEPATH("DIA040_error_dialog_m_R8"));
  d->pEffect->initialize(0L);
  hide(d->pEffect);
  return d;
}

void cVostErrorDialog::disposeErrorDialog(cVostErrorDialog* dialog) {
  if (dialog == nullptr) return;
  dialog->pEffect->destroy();
  delete dialog->pEffect;
  delete dialog;
}

void cVostErrorDialog::set(int32_t code, const sErrorMsg& msg) {
  slCode = code;
  copySix(apText, vostIsChinese() ? msg.apChinese : msg.apJapanese);
}

void cVostErrorDialog::set(int32_t code, const char* const texts[6]) {
  slCode = code;
  copySix(apText, texts);
}

// Code -1 leaves the code line blank, as only codes above 0 are printed.
void cVostErrorDialog::set(const char* const texts[6]) { set(-1, texts); }

void cVostErrorDialog::writeTexts() {
  pEffect->setFitText2(kHeadingKey, apText[0] != nullptr ? apText[0] : " ", true);
  if (slCode > 0) {
    char line[64];
    // Code 7 prints as 007; 1234 prints in full.
    std::snprintf(line, sizeof line, "ERROR CODE : %03d", slCode);
    pEffect->setFitText2(kCodeKey, line, true);
  } else {
    pEffect->setFitText2(kCodeKey, " ", true);
  }
  for (int32_t i = 0; i < 5; ++i) pEffect->setFitTextArray2(kLinesKey, i, apText[i + 1] != nullptr ? apText[i + 1] : "", true);
}

void cVostErrorDialog::start() {
  show(pEffect);
  slClosingTime = -1;
  writeTexts();
}

int32_t cVostErrorDialog::stop() {
  hide(pEffect);
  writeTexts();
  slClosingTime = vostNow();
  return slClosingTime;
}

// The comparison is strict: a difference of exactly kEndMs is not yet the end. It counts from the
// time stored by stop.
bool cVostErrorDialog::isEnd() const { return vostDiff(vostNow(), slClosingTime) > kEndMs; }

void cVostErrorDialog::clear() {
  copySix(apText, nullptr);
  slCode = -1;
  slClosingTime = -1;
}

// ---- Card dialog ----

cVostCardDialog* cVostCardDialog::createCardDialog() {
  auto* d = new cVostCardDialog;
  d->pEffect = new cVostEffect(VOST_GAMEPATH("DIA000_dialog_m_R8"));
  return d;
}

void cVostCardDialog::disposeCardDialog(cVostCardDialog* dialog) { delete dialog; }

cVostCardDialog::~cVostCardDialog() {
  if (pEffect == nullptr) return;
  pEffect->destroy();
  delete pEffect;
  pEffect = nullptr;
}

void cVostCardDialog::set(const char* const texts[6]) { copySix(apText, texts); }

void cVostCardDialog::set(const sMsgLangSet& msg) { copySix(apText, vostIsChinese() ? msg.chinese : msg.japanese); }

void cVostCardDialog::writeTexts(bool showing) {
  // A kind outside 0 to 2 has no table row, so nothing is written.
  if (slKind < 0 || slKind > 2) return;
  const sCardDialogKind& row = card_dialog[slKind];
  if (showing && apText[0] != nullptr) {
    pEffect->setFitText2(row.headingKey, apText[0], true);
  } else {
    pEffect->setFitText2(row.headingKey, "", true);
    // When closing, the lines are blanked too. When showing with a null heading, only the heading
    // is blank and the five lines are still written below.
    if (!showing) {
      for (int32_t i = 0; i < 5; ++i) pEffect->setFitTextArray2(row.lineKey, i, "", true);
      return;
    }
  }
  for (int32_t i = 0; i < 5; ++i) pEffect->setFitTextArray2(row.lineKey, i, apText[i + 1] != nullptr ? apText[i + 1] : "", true);
}

int32_t cVostCardDialog::start(bool flag, int32_t kind, int32_t value) {
  // The branch depends on the kind and is chosen in initialize, so an effect already in use is
  // destroyed first.
  if (pEffect->bInitialized) pEffect->destroy();
  slKind = kind;
  slValue = value;
  bStartFlag = flag;
  if (kind >= 0 && kind <= 2) {
    pEffect->initialize(static_cast<long>(card_dialog[kind].branch));
    // The third argument is 1 only for kind 0 with the flag off.
    pEffect->swapMomlist(0UL, 0UL, kind == 0 && !flag ? 1UL : 0UL, 1L);
    pEffect->setPatternListDraw2(card_dialog[kind].patternKey, 0, value, true);
  }
  writeTexts(true);
  slReadyTime = vostAfter(vostNow(), kReadyMs);
  return slReadyTime;
}

int32_t cVostCardDialog::stop() {
  // Depends on the flag that start stored, so the closing list matches the way the dialog was
  // opened.
  pEffect->swapMomlist(0UL, 0UL, bStartFlag ? 9UL : 10UL, 1L);
  writeTexts(false);
  slReadyTime = vostAfter(vostNow(), kReadyMs);
  return slReadyTime;
}

// ---- Coin dialog ----

cVostCoinDialog::~cVostCoinDialog() {
  if (pEffect == nullptr) return;
  pEffect->destroy();
  delete pEffect;
  pEffect = nullptr;
}

cVostEffect* cVostCoinDialog::initialize() {
  // The effect is created once and used again by later calls. The dialog still owns the pointer it
  // returns.
  if (pEffect == nullptr) pEffect = new cVostEffect(VOST_GAMEPATH("DIA000_coin_dialog_m_R8"));
  pEffect->initialize(0L);
  hide(pEffect);
  slKind = 0;
  slValue = 0;
  return pEffect;
}
