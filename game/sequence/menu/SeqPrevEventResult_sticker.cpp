// seqPrevEventResult: the cancelled-event notice and the event sticker (a choice of three, the
// taken notice, or the single sticker).
#include <cstdio>

#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectSticker.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/SeqPrevEventResult.h"
#include "game/sequence/menu/SeqPrevEventResultTexts.h"

using namespace menucommon;
namespace texts = rscMessagesUTF8::nsseqPrevEventResult;

namespace {

constexpr int32_t kAbortedMs = 6000;
constexpr int32_t kStickerQuietMs = 1000;
constexpr int32_t kChoiceSeconds = 15;
constexpr int32_t kChoiceWarnSeconds = 4;
// The countdown cue first sounds with six seconds left.
constexpr int32_t kRingFrom = 6;
constexpr int32_t kDecidedMs = 1500;
constexpr int32_t kLampMs = 1000;
constexpr int32_t kTakenMs = 3000;
constexpr int32_t kCloseMs = 500;
constexpr int32_t kSingleSeconds = 5;
constexpr int32_t kSingleStartLeft = 4;
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;

// True once ms milliseconds have passed since mark. The sum is unsigned so that a mark close to
// the tick counter's limit wraps instead of overflowing.
bool since(int32_t mark, int32_t ms) {
  return seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(mark) + static_cast<uint32_t>(ms)));
}

}  // namespace

// The notice stays for its full six seconds; no button is read. A single sticker is then recorded
// and the sequence ends without the single sticker panel, while three lead to the usual choice.
void seqPrevEventResult::tickEventAborted() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kAbortedMs);
    openDialog(rscDialogMessagesUTF8::recent_event_aborted);
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  closeDialog();
  if (stickerId(2) == kNoThirdSticker) {
    applySticker(stickerId(0));
    systemWait();
    setPhase(kPHASE_END);
    return;
  }
  requestLoadSticker();
  setPhase(kPHASE_LOAD_STICKER);
}

void seqPrevEventResult::tickWaitForLoadSticker() {
  if (pStickerStorage == nullptr) return;
  if (!pStickerStorage->isCompletedLoad()) {
    // The state is tested again after the update, so a load that completes here is used in the
    // same tick.
    pStickerStorage->updateLoadingState(10);
    if (!pStickerStorage->isCompletedLoad()) return;
  }
  VelkDataInst* data = pStickerStorage->getVelkDataInst(VOST_GAMEPATH("Leve020_select_sticker_m_R8"));
  pSelectSticker = new cVostSelectSticker();
  if (data != nullptr) pSelectSticker->initialize(data, 0, 1.0f);
  delete pSelector;
  pSelector = new cStickerSelector();
  // The selector is given the addresses of these values and outlives this call, so they must be
  // static.
  static long slots[3] = {0, 1, 2};
  for (int32_t slot = 0; slot < 3; ++slot) {
    pSelectSticker->setStickerID(slot, stickerId(slot));
    // The item label holds the slot and the id in hexadecimal, so slot 0 with id 26 gives
    // "[Sticker0:1a]:".
    char label[64];
    std::snprintf(label, sizeof label, "[Sticker%ld:%02lx]:%s", static_cast<long>(slot),
                  static_cast<unsigned long>(stickerId(slot)), "");
    pSelector->addItem(label, &slots[slot], true);
  }
  pSelector->setCursor(0);
  pSelectSticker->open();
  setGuide(0x10001);
  seqcommon::setLamps(0xC080);
  setPhase(kPHASE_CHOOSE_STICKER);
}

// For the first second the panel is only refreshed and no button is read; then the 15 second
// choice begins. Steps 0 and 1 run on into the code below when they are done, so the first choice
// tick loses no input.
void seqPrevEventResult::tickChooseEventSticker() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    slSecond = seqcommon::now();
  }
  if (slStep == 1) {
    if (!since(slSecond, kStickerQuietMs)) {
      if (pSelectSticker != nullptr) pSelectSticker->setData();
      return;
    }
    startCountdown(kChoiceSeconds, kChoiceWarnSeconds);
    slDeadline = seqcommon::deadlineIn(kChoiceSeconds * 1000);
    slWarning = kRingFrom;
    slStep = 2;
  }
  const int32_t left = slDeadline - seqcommon::now();
  // Whole seconds, rounded down: 14999 ms left shows 14. A passed deadline shows 0, not a negative
  // number.
  if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const bool over = seqcommon::isTimeReached(slDeadline);
  const uint32_t trg = pressed();
  if (!over) {
    int32_t step = 0;
    if ((trg & cUi::kBTN_STEP_RIGHT) != 0) {
      step = 1;
    } else if ((trg & cUi::kBTN_STEP_LEFT) != 0) {
      step = -1;
    }
    // The cue and the panel follow only when the selector reports a move, which keeps the panel's
    // cursor equal to the selector's.
    if (step != 0 && pSelector->move(step, true)) {
      seqcommon::playCue("cursol_move");
      if (pSelectSticker != nullptr) pSelectSticker->changeCursor(pSelector->getCursor());
    }
  }
  // Running out of time takes the sticker under the cursor. The move is handled first, so a step
  // and a decision in the same tick take the newly selected sticker.
  if ((trg & kDecide) != 0 || over) {
    seqcommon::playCue("kettei_norm");
    applySticker(stickerId(pSelector->getCursor()));
    if (pSelectSticker != nullptr) pSelectSticker->decide();
    systemWait();
    setGuide(0x10000);
    seqcommon::lampsOff();
    setPhase(kPHASE_DECIDED);
    return;
  }
  // Rings at 6000 ms left, then at 5000 and so on down to 1000. Lowering slWarning each time gives
  // one cue per second and stops at 0.
  if (left <= slWarning * 1000 && slWarning > 0) {
    seqcommon::playCue("time_aleat_light");
    --slWarning;
  }
}

// Without a button press this takes 1500 + 1000 + 3000 + 500 = 6000 ms: the chosen panel, the
// notice, the notice with START lit, and the pause after closing. START is read only in step 3 and
// skips the last pause.
void seqPrevEventResult::tickDecideSticker() {
  switch (slStep) {
    case 0:
      slStep = 1;
      slSecond = seqcommon::now();
      return;
    case 1:
      if (!since(slSecond, kDecidedMs)) return;
      if (pSelectSticker != nullptr) {
        pSelectSticker->destroy();
        delete pSelectSticker;
        pSelectSticker = nullptr;
      }
      openDialog(rscDialogMessagesUTF8::sticker_selected);
      slSecond = seqcommon::now();
      slStep = 2;
      return;
    case 2:
      if (!since(slSecond, kLampMs)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slSecond = seqcommon::now();
      slStep = 3;
      return;
    case 3:
      if ((pressed() & cUi::kBTN_START) != 0) {
        closeDialog();
        systemWait();
        setPhase(kPHASE_END);
        return;
      }
      if (!since(slSecond, kTakenMs)) return;
      closeDialog();
      slSecond = seqcommon::now();
      slStep = 4;
      return;
    default:
      if (!since(slSecond, kCloseMs)) return;
      systemWait();
      setPhase(kPHASE_END);
      return;
  }
}

void seqPrevEventResult::tickSingleSticker() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (pSingleSticker == nullptr) pSingleSticker = new cVostEffect(VOST_GAMEPATH("Leve020_single_sticker_m_R8"));
    pSingleSticker->initialize(0L);
    pSingleSticker->swapMomlist(0, 0, 1, 1);
    pSingleSticker->setLayerDraw2(3, 0, stickerId(0), false);
    pSingleSticker->setFitText2(1, texts::sticker.pick(), false);
    pSingleSticker->setFitTextArray2Bilingual(2, 0, texts::getSticker0, false);
    pSingleSticker->setFitTextArray2Bilingual(2, 1, texts::getSticker1, false);
    systemWait();
    startCountdown(kSingleSeconds, kSingleSeconds);
    return;
  }
  if (bar != nullptr) bar->updateTimer();
  // The countdown starts at 5 and START counts only from 4 down, so the panel cannot be dismissed
  // at once. Without a top bar only the countdown ends the phase.
  const bool startOk = (pressed() & cUi::kBTN_START) != 0 && bar != nullptr && bar->getLeftTime() <= kSingleStartLeft;
  if (!isCountdownExpired() && !startOk) return;
  systemWait();
  if (pSingleSticker != nullptr) {
    pSingleSticker->destroy();
    delete pSingleSticker;
    pSingleSticker = nullptr;
  }
  setPhase(kPHASE_END);
}
