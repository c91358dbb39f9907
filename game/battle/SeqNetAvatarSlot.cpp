// seqNetAvatarSlot: the lottery, the reels, the question and the change of the worn items.
#include "game/battle/SeqNetAvatarSlot.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/AvatarItem.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RendererTexture.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"

namespace {

// Runs the avatar slot as a phase machine: onTick picks one tick method by slPhase, and within a
// phase slStep separates the entry work from the waiting that follows. Each tick method expects
// slStep to be 0 when its phase begins, and times its waits from slMark. tickInitialize must come
// first, because it settles the prize, the worn items with the prize added and the preview texture
// that later phases only show or store. The player's avatar gets the new items in tickChange
// alone. pSlot exists from tickInitialize until tickExit or onExit deletes it.
constexpr int32_t kHeadline = 5;
constexpr uint32_t kQuestionLamps = 0xC080;
constexpr int32_t kNoticeMs = 5000;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }

// The shared message dialog opened with the message where the slot's dialogs stand.
cVostMessageDialog* openDialog(const sDialogMsg& msg) {
  menucommon::openDialog(msg);
  cVostMessageDialog* d = menucommon::dialog();
  if (d != nullptr) d->setTranslate(0.0f, seqNetAvatarSlot::kDialogY);
  return d;
}

cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }

// Without a Ui this reads as no button pressed, so the question then waits for its deadline or an
// answer that never comes from here.
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}

}  // namespace

// After tickExit or onExit pSlot is already null and the delete does nothing; it matters when the
// object is destroyed without having gone through them.
seqNetAvatarSlot::~seqNetAvatarSlot() {
  delete pSlot;
  releaseRendererTexture(pPreview);  // the GL side and the object
}

void seqNetAvatarSlot::makeName() {
  setName("NetAvatarSlot");
}

// The pointer is borrowed from the session and null without a session or player. Callers then fall
// back to body type 0, empty items and frame 255.
cPlayerData* seqNetAvatarSlot::player() const {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

// Scans from position 0 and stops at the first fit. With worn parts 3, 5 and then an empty
// position, a prize of part 5 passes position 0 and takes position 1; replaced becomes the old
// item there. Overwriting an empty position or an item without a valid part leaves replaced at 0.
int32_t seqNetAvatarSlot::placePrize(int32_t prize, int32_t after[kAVATAR_ITEMS], int32_t& replaced) {
  replaced = 0;
  const int prizePart = cAvatarItem::getidxpartno(prize);
  for (int32_t i = 0; i < kAVATAR_ITEMS; ++i) {
    const int32_t worn = after[i];
    const int part = worn != 0 ? cAvatarItem::getidxpartno(worn) : -1;
    if (worn == 0 || part < 0 || part == prizePart) {
      if (worn != 0 && part >= 0) replaced = worn;
      after[i] = prize;
      return i;
    }
  }
  return -1;
}

void seqNetAvatarSlot::onCreate(void*) {
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setTopBar_DispSystemWait();
      bar->setHeadLineString(kHeadline);
      bar->setHeadLineColorBlue();
    }
    for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend()}) {
      if (b == nullptr) continue;
      b->setColorBlue();
      b->changeRewardBackAnim();
    }
  }
  bYes = true;
  const cPlayerData* p = player();
  // The body type, patch level and event mask are set before the draw. tickInitialize reads the
  // ten drawn items in a later phase, so both calls belong here.
  cAvatarItem::set(p != nullptr ? p->avatar.bodyType : 0, true, _systemPatch, _systemEvent);
  cAvatarItem::setLottery();
  setPhase(kPHASE_INITIALIZE);
}

void seqNetAvatarSlot::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_START: tickStart(); break;
    case kPHASE_STOP: tickStop(); break;
    case kPHASE_GET_IT: tickGetIt(); break;
    case kPHASE_CHANGE: tickChange(); break;
    case kPHASE_NO_CHANGE: tickNoChange(); break;
    case kPHASE_EXIT: tickExit(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  // The slot screen ticks after the phase step, so a state set by that step is seen in the same
  // tick. The null test covers the time before tickInitialize and after tickExit.
  if (pSlot != nullptr) pSlot->tick();
}

// Changes texture 1 only; texture 0 keeps the current avatar that tickStart gave it. Both textures
// stay owned elsewhere: the preview by this sequence, the current one by the player's avatar.
void seqNetAvatarSlot::showAvatar(bool preview) {
  if (pSlot == nullptr) return;
  const cPlayerData* p = player();
  _sSerial::_sTexture* current = p != nullptr ? p->avatar.pTexture : nullptr;
  pSlot->setAvatarTexture(1, preview ? pPreview : current);
}

void seqNetAvatarSlot::tickInitialize() {
  // 1.
  pSlot = new cVostMyCharaSlot();
  for (int32_t i = 0; i < 10; ++i) {
    aslSlotItem[i] = cAvatarItem::getSlotItem(i);
    cAvatarItem::getidxnameUTF8(aszName1[i], aszName2[i], aslSlotItem[i]);
    pSlot->setSlotItem(i, i == 0, static_cast<unsigned short>(aslSlotItem[i]), aszName1[i], aszName2[i]);
  }
  slPrize = aslSlotItem[0];
  // 2.
  const cPlayerData* p = player();
  // aslBefore keeps the items as worn, while aslAfter is the copy that takes the prize. When
  // placePrize finds no position the two stay equal, and the preview shows the avatar unchanged.
  for (int32_t i = 0; i < kAVATAR_ITEMS; ++i) aslBefore[i] = p != nullptr ? p->avatar.catalogue.items[i] : 0;
  std::memcpy(aslAfter, aslBefore, sizeof aslAfter);
  placePrize(slPrize, aslAfter, slReplaced);
  // 3.
  releaseRendererTexture(pPreview);  // the GL side and the object
  pPreview = createAvatar(p != nullptr ? p->avatar.bodyType : 0, aslAfter, p != nullptr ? p->avatar.frameId : 255);
  // 4.
  pSlot->initialize();
  slMark = seqcommon::now();
  setPhase(kPHASE_START);
}

void seqNetAvatarSlot::tickStart() {
  const int32_t t = seqcommon::now();
  switch (slStep) {
    case 0: {
      const cPlayerData* p = player();
      _sSerial::_sTexture* current = p != nullptr ? p->avatar.pTexture : nullptr;
      pSlot->setAvatarTexture(0, current);
      pSlot->setAvatarTexture(1, current);
      // The mark lies 570 ms ahead, so elapsed starts near -570 in the next step. START therefore
      // counts from about 1570 ms after this point and the self-stop comes at about 7571 ms.
      slMark = seqcommon::deadlineIn(kMarkDelayMs);
      slStep = 1;
      return;
    }
    case 1: {
      // Subtracting as unsigned avoids signed overflow when the clock wraps, and the cast back to
      // signed keeps times before the mark negative. A mark of 2147483647 and a clock one ms
      // later, at -2147483648, give 1.
      const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slMark));
      const bool byHand = elapsed >= kStopAllowedMs && seqcommon::isStartPressed();
      if (!byHand && elapsed < kSelfStopMs) return;
      if (pSlot->pFrame != nullptr) pSlot->pFrame->swapMomlist(0, 1, 1, 1);
      // Only a spinning slot is asked to stop, so a state already further on is not set back. The
      // last step then waits until the slot reports that it has stopped.
      if (pSlot->slState == cVostMyCharaSlot::kSTATE_SPIN) pSlot->slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
      seqcommon::playCue("button02");
      seqcommon::lampsOff();
      slStep = 2;
      return;
    }
    default:
      if (pSlot->slState == cVostMyCharaSlot::kSTATE_STOPPED) setPhase(kPHASE_STOP);
      return;
  }
}

void seqNetAvatarSlot::tickStop() {
  const int32_t t = seqcommon::now();
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slMark));
  switch (slStep) {
    case 0:
      seqcommon::playCue("decide");
      slMark = t;
      slStep = 1;
      return;
    case 1:
      // slMark is not renewed after this step, so the 3000 and 4000 ms below also count from the
      // start of the phase: the question follows 2000 ms after the preview appears.
      if (elapsed < 2000) return;
      seqcommon::playCue("parts_buy");
      pSlot->stopSlotEffect(true);
      showAvatar(true);
      slStep = 2;
      return;
    default:
      if (elapsed >= 3000) showAvatar(true);
      if (elapsed >= 4000) setPhase(kPHASE_GET_IT);
      return;
  }
}

// Called once per question, since bDecided keeps tickGetIt from reading buttons again. It uses
// pSlot unchecked and so must stay within the phases where the slot exists. slMark starts the 1000
// ms pause before the answer's phase.
void seqNetAvatarSlot::decide() {
  bDecided = true;
  if (cVostMessageDialog* d = dialog()) d->end();
  seqcommon::playCue(bYes ? "kettei_norm" : "cancel");
  if (cVostTopBar* bar = topBar()) bar->setTopBar_DispSystemWait();
  seqcommon::lampsOff();
  if (pSlot->pFrame != nullptr) pSlot->pFrame->swapMomlist(0, 0, 8, 1);
  if (!bYes) showAvatar(false);
  slMark = seqcommon::now();
}

void seqNetAvatarSlot::tickGetIt() {
  const int32_t t = seqcommon::now();
  if (slStep == 0) {
    slStep = 1;
    cVostMessageDialog* d = openDialog(rscDialogMessagesUTF8::getPartsYes);
    if (d != nullptr) d->setYes();
    bYes = true;
    bDecided = false;
    // The prize is recorded as won before the answer, so it stays recorded when the player
    // declines to wear it.
    if (cPlayerData* p = player()) p->avatar.wonItem = slPrize;
    slDeadline = seqcommon::deadlineIn(kAnswerMs);
    // The cue sounds as the time left reaches 6000, 5000 and so on down to 0 ms, seven times if
    // nobody answers, with at most one cue per tick.
    slWarning = 6;
    seqcommon::setLamps(kQuestionLamps);
    if (cVostTopBar* bar = topBar()) {
      bar->setTopBar_DispTimeLeft();
      bar->setTopBar_TimeLeft(kAnswerMs / 1000);
    }
    return;
  }
  if (bDecided) {
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slMark));
    if (elapsed >= 1000) setPhase(bYes ? kPHASE_CHANGE : kPHASE_NO_CHANGE);
    return;
  }
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(t));
  // Whole seconds, truncated: 9999 ms shows 9 and 999 ms shows 0. The clamp keeps a late tick from
  // showing a negative time.
  if (cVostTopBar* bar = topBar()) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const uint32_t trg = pressed();
  // A direction acts only when it changes the answer, so the cue and texture change once per move.
  // With both pressed in one tick the answer flips.
  if ((trg & cUi::kBTN_STEP_LEFT) != 0 && !bYes) {
    bYes = true;
    if (cVostMessageDialog* d = dialog()) d->setYes();
    seqcommon::playCue("cursol_move");
    showAvatar(true);
  } else if ((trg & cUi::kBTN_STEP_RIGHT) != 0 && bYes) {
    bYes = false;
    if (cVostMessageDialog* d = dialog()) d->setNo();
    seqcommon::playCue("cursol_move");
    showAvatar(false);
  }
  // The warning ticks come first, so the last one (0 seconds left) still rings at the deadline.
  if (slWarning >= 0 && static_cast<int64_t>(slWarning) * 1000 >= left) {
    seqcommon::playCue("time_aleat_light");
    --slWarning;
  }
  // Comes after the direction handling, so a direction and START in the same tick confirm the new
  // answer. At the deadline the answer currently selected is taken.
  if ((trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0 || seqcommon::isTimeReached(t, slDeadline)) decide();
}

// The notice of phases 4 and 5 after its entry: closes after 5000 ms or on START, then 500 ms
// later the exit. True when the exit is due.
bool seqNetAvatarSlot::noticeStep(int32_t) {
  const int32_t t = seqcommon::now();
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slMark));
  if (slStep == 1) {
    if (elapsed < kNoticeMs && !seqcommon::isStartPressed()) return false;
    if (cVostMessageDialog* d = dialog()) d->end();
    seqcommon::lampsOff();
    if (pSlot != nullptr && pSlot->pFrame != nullptr) pSlot->pFrame->swapMomlist(0, 0, 9, 1);
    // Restarts the clock, so the 500 ms before the exit run from the closing of the dialog and not
    // from its opening.
    slMark = t;
    slStep = 2;
    return false;
  }
  return elapsed >= 500;
}

void seqNetAvatarSlot::tickChange() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    openDialog(rscDialogMessagesUTF8::changePartsOff);
    if (cPlayerData* p = player()) {
      // All seven positions are written at once. setup runs last so that it works on the new items
      // with the change flag already set.
      std::memcpy(p->avatar.catalogue.items, aslAfter, sizeof aslAfter);
      p->avatar.changed = 1;
      p->avatar.setup();
    }
    seqcommon::playCue("info_dialog");
    slMark = seqcommon::now();
    return;
  }
  if (noticeStep(0)) setPhase(kPHASE_EXIT);
}

// Leaves the worn items untouched; the avatar keeps only the won item noted by tickGetIt.
void seqNetAvatarSlot::tickNoChange() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    openDialog(rscDialogMessagesUTF8::noChangeEXP);
    seqcommon::playCue("info_dialog");
    slMark = seqcommon::now();
    return;
  }
  if (noticeStep(0)) setPhase(kPHASE_EXIT);
}

void seqNetAvatarSlot::tickExit() {
  if (slStep == 0) {
    slStep = 1;
    // The slot goes first, then 500 ms pass before the kill. Clearing the pointer is what stops
    // onTick from ticking a deleted screen. The preview texture is kept until onExit.
    delete pSlot;
    pSlot = nullptr;
    slMark = seqcommon::now();
    return;
  }
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(seqcommon::now()) - static_cast<uint32_t>(slMark));
  if (elapsed >= 500) setPhase(kPHASE_KILL);
}

// Also covers an end in mid-phase, when pSlot is still alive. The status bit is set whatever the
// answer was, and the backgrounds leave the reward animation that onCreate started.
void seqNetAvatarSlot::onExit(void*) {
  delete pSlot;
  pSlot = nullptr;
  releaseRendererTexture(pPreview);  // the GL side and the object
  if (cGameSession* s = cGameSession::_pInstance) s->statusWord() |= 1u << 16;
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
    for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend()}) {
      if (b != nullptr) b->changeNormalBackAnim();
    }
  }
  slResult = 0;
}
