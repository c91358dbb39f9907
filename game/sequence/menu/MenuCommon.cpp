/*
 * Gives the menu sequences null-tolerant access to the session, the 2D screen parts, the input,
 * the card jobs and the credit. The lookups at the top fetch the current object from its singleton
 * on every call, and the helpers below build on them, so nothing is cached here and a missing
 * object turns into a default or a skipped action. Those defaults differ by function and matter to
 * callers: a missing dialog counts as closed, a missing card as failed, a missing credit as free.
 * Dialogs are opened, closed and then polled over several ticks, while the coin dialog is held by
 * the caller through a pointer.
 */
#include "game/sequence/menu/MenuCommon.h"

#include <cstring>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/seam/AppSound.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/JobDesc.h"
#include "game/util/System.h"

namespace menucommon {

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerData* player() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cPlayerDataManager* dataManager() {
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

cVostMessageDialog* dialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

cCredit* credit() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

cBookKeeping* bookKeeping() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? &system->Backup.getBookKeeping() : nullptr;
}

void writeBackup() {
  if (cSystem* system = cSystem::_pInstance) system->Backup.update();
}

void setGuide(int32_t pattern) {
  cVostGuide* g = guide();
  if (g == nullptr) return;
  // Without an effect the guide has to be started; once it runs, only its pattern is changed, so
  // it does not start over.
  if (g->getGuideEffect() == nullptr) {
    g->startGuide(0, pattern);
  } else {
    g->setGuidePattern(pattern);
  }
}

void startCountdown(int32_t seconds, int32_t warnSeconds) {
  cVostTopBar* bar = topBar();
  if (bar == nullptr) return;
  bar->startTimer(seconds, warnSeconds);
  bar->setTopBar_DispTimeLeft();
}

void systemWait() {
  if (cVostTopBar* bar = topBar()) bar->setTopBar_DispSystemWait();
}

bool isCountdownExpired() {
  cVostTopBar* bar = topBar();
  return bar != nullptr && bar->isExpired();
}

void ringCountdown() {
  cVostTopBar* bar = topBar();
  if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
}

void openDialog(const sDialogMsg& msg) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return;
  // The dialog is created before it is fetched; the null test after it covers a creation that gave
  // none.
  m->createMessageDialog();
  cVostMessageDialog* d = m->getMessageDialog();
  if (d == nullptr) return;
  d->set(msg);
  d->start();
}

void closeDialog() {
  cVostMessageDialog* d = dialog();
  // Ends only a dialog that is started and not yet closing, so repeated calls do not restart the
  // closing.
  if (d != nullptr && d->isStart() && !d->bClosing) d->end();
}

bool isDialogClosed() {
  const cVostMessageDialog* d = dialog();
  return d == nullptr || d->isEnd();
}

uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}

uint32_t held() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulSts : 0u;
}

// A null job is not done here, whereas isCardJobOver takes null as over.
bool isJobDone(const cJobDesc* job) { return job != nullptr && job->getState() == cJobDesc::kSTATE_DONE; }

// Besides a finished job, an idle one counts as over when the card has failed or is absent; a
// caller waiting for the done state alone would wait forever on it.
bool isCardJobOver(const cJobDesc* job) {
  if (job == nullptr) return true;
  const uint32_t state = job->getState();
  if (state == cJobDesc::kSTATE_DONE) return true;
  const cCardIF* card = Card();
  return state == cJobDesc::kSTATE_IDLE && (card == nullptr || card->_status.load() == cCardIF::kSTATUS_FAILED);
}

bool isCardFailed() {
  const cCardIF* card = Card();
  return card == nullptr || card->_status.load() == cCardIF::kSTATUS_FAILED;
}

int32_t cardErrorCode() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_error_code : 0;
}

int32_t volumeOf(int32_t volumeByte) {
  iAppSound* sound = iAppSound::get();
  if (sound == nullptr) return 0;
  // Clamped before the cast to a byte: 300 becomes 255 and -5 becomes 0, where the bare cast would
  // turn 300 into 44.
  const int32_t v = volumeByte < 0 ? 0 : (volumeByte > 255 ? 255 : volumeByte);
  return sound->adxvolumetbl(static_cast<uint8_t>(v));
}

int32_t musicVolumeByte() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}

// Fills the whole field with zeros, then copies at most size - 1 bytes, so the result is
// terminated. With size 8, a text of ten letters keeps seven. The text must not lie inside the
// field, as it would be wiped before the copy. A null text leaves the field empty.
void copyText(char* field, uint32_t size, const char* text) {
  if (field == nullptr || size == 0) return;
  std::memset(field, 0, size);
  if (text == nullptr) return;
  const size_t n = strnlen(text, size - 1);
  std::memcpy(field, text, n);
}

}  // namespace menucommon

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/util/Credit.h"

namespace menucommon {

// Builds the dialog on first use and leaves it in the caller's pointer for later calls, so the
// caller owns it. A negative count, such as the -1 coins() gives without a credit, is shown as 0.
void showCoinDialog(cVostCoinDialog*& dialog, int32_t coins, int32_t pattern) {
  if (dialog == nullptr) {
    dialog = new cVostCoinDialog();
    dialog->initialize();
  }
  const int32_t shown = coins < 0 ? 0 : coins;
  dialog->slKind = pattern;
  dialog->slValue = shown;
  cVostEffect* e = dialog->getEffect();
  if (e == nullptr) return;
  // The dialog's pattern and counter are the second-generation draw modules: the first
  // generation's setters would find no module under these keys and the count would never show.
  e->setPatternListDraw2(0, 0, pattern, true);
  e->setCounterDraw2(1, shown);
  e->bVisible = true;
  e->bUpdating = true;
}

// Only hides the dialog; it stays allocated, and showCoinDialog can show it again.
void hideCoinDialog(cVostCoinDialog* dialog) {
  if (dialog == nullptr || dialog->getEffect() == nullptr) return;
  dialog->getEffect()->bVisible = false;
  dialog->getEffect()->bUpdating = false;
}

int32_t coins() {
  const cCredit* c = credit();
  return c != nullptr ? c->getCoins() : -1;
}

// A missing credit or a negative cost gives 0, so 0 alone does not tell that a price was found.
int32_t coinsNeeded(int32_t mode) {
  const cCredit* c = credit();
  if (c == nullptr) return 0;
  const int32_t n = c->getCoinCost(true, mode);
  return n < 0 ? 0 : n;
}

// Asks for the cost with false as first argument where coinsNeeded passes true, so the two answers
// need not agree.
bool isFreeIssue(int32_t mode) {
  const cCredit* c = credit();
  return c == nullptr || c->isFreePlay() || c->getCoinCost(false, mode) == 0;
}

void setCreditMode(int32_t mode) {
  if (cCredit* c = credit()) c->nCreditMode = mode;
}

}  // namespace menucommon
