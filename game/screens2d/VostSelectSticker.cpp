/*
 * Stores three sticker numbers and redraws title, prompt and stickers together through setData().
 * The numbers should be set before open(), because setStickerID() draws nothing itself.
 */
#include "game/screens2d/VostSelectSticker.h"

namespace rscMessagesUTF8::nscVostSelectSticker {
const sMsgOne title = {"イベントステッカー ", "活动贴纸 "};
const sMsgOne word = {"ステッカーをひとつ選んでください。 ", "请选择一张贴纸 "};
}  // namespace rscMessagesUTF8::nscVostSelectSticker

void cVostSelectSticker::setStickerID(long i, long id) {
  if (i >= 0 && i < kCandidates) aslSticker[i] = static_cast<int32_t>(id);
}

void cVostSelectSticker::open() {
  bVisible = true;
  bUpdating = true;
  setData();
}

void cVostSelectSticker::changeCursor(long cursor) {
  slCursor = static_cast<int32_t>(cursor);
  // Candidate 1 uses list 2 here and list 5 once decided, so decide() depends on the cursor last
  // given here.
  swapMomlist(0, 1, static_cast<unsigned long>(slCursor + 1), 1);
  setData();
}

void cVostSelectSticker::decide() {
  swapMomlist(0, 1, static_cast<unsigned long>(slCursor + 4), 1);
  setData();
}

void cVostSelectSticker::setData() {
  setFitText2Bilingual(1, rscMessagesUTF8::nscVostSelectSticker::title, true);
  setFitTextArray2Bilingual(2, 0, rscMessagesUTF8::nscVostSelectSticker::word, true);
  for (int32_t i = 0; i < kCandidates; ++i) setLayerDraw2(3, i, aslSticker[i], true);
}
