/*
 * Drives the panel on which a won sticker is given a place on the car. The caller sets the
 * membership and sticker ids, then calls open, changeCursor for each move, decide and close. Each
 * of these switches the module list, with a run so that it takes effect at once, and then calls
 * setData, which rewrites the panel from the fields. The setters only store, so a later setData is
 * needed to show their values.
 */
#include "game/screens2d/VostPutSticker.h"

#include <cstring>

namespace rscMessagesUTF8::nscVostPutSticker {
const sMsgOne sticker = {"賞品ステッカー ", "奖品贴纸 "};
const sMsgOne msg00 = {"今回獲得したイベントステッカーは、 ", "未定義 "};
const sMsgOne msg01 = {"Vantor.NETにストックされます。 ", "未定義 "};
const sMsgOne msg10 = {"今回獲得したイベントステッカーは破棄されます。 ", "这次获得的活动贴纸被丢弃了。 "};
const sMsgOne msg20 = {"現在貼られているイベントステッカーは ", "未定義 "};
const sMsgOne msg21 = {"Vantor.NETにストックされます。 ", "未定義 "};
const sMsgOne msg30 = {"現在貼られているイベントステッカーは ", "丢弃现在贴着的活动贴纸。 "};
// The lone blank in the second text equals kBlank, so setData treats that line as empty; the
// sentence is already complete in msg30.
const sMsgOne msg31 = {"破棄されます。 ", " "};
const sMsgOne msg40 = {"この位置にイベントステッカーを貼ります。 ", "在现在位置黏贴活动贴纸。 "};
}  // namespace rscMessagesUTF8::nscVostPutSticker

namespace {
constexpr char kBlank[] = " ";
}  // namespace

void cVostPutSticker::setStickerID(long i, long id) {
  if (i >= 0 && i < kPlaces) aslSticker[i] = static_cast<int32_t>(id);
}

void cVostPutSticker::open() {
  bVisible = true;
  bUpdating = true;
  swapMomlist(0, 0, 0, 1);
  // List 1 is the cursor on place 0, the starting value of slCursor.
  swapMomlist(0, 0, 1, 1);
  setData();
}

void cVostPutSticker::changeCursor(long cursor) {
  slCursor = static_cast<int32_t>(cursor);
  // Place 2 selects list 3 and no place (4) selects list 5. The cursor is not checked here and
  // must be 0 to 4, as 5 would select the decided list.
  swapMomlist(0, 0, static_cast<unsigned long>(slCursor + 1), 1);
  setData();
}

void cVostPutSticker::decide() {
  swapMomlist(0, 0, 6, 1);
  // With the cursor on no place nothing is written and the car keeps its stickers. Otherwise the
  // id the place held is overwritten.
  if (slCursor >= 0 && slCursor < kPlaces) aslSticker[slCursor] = slGetSticker;
  bDecided = true;
  setData();
}

void cVostPutSticker::close() {
  swapMomlist(0, 0, 9, 1);
  setData();
}

// Membership matters only when a sticker would leave the car. With sticker 7 on place 1 and the
// cursor there, a non-member gets msg30 and msg31; on an empty place everybody gets msg40 alone.
void cVostPutSticker::message(const sMsgOne** first, const sMsgOne** second) const {
  namespace m = rscMessagesUTF8::nscVostPutSticker;
  *second = nullptr;
  if (slCursor == kNoPlace) {
    *first = bNetMember ? &m::msg00 : &m::msg10;
    if (bNetMember) *second = &m::msg01;
  } else if (!cursorOnFilled()) {
    *first = &m::msg40;
  } else {
    *first = bNetMember ? &m::msg20 : &m::msg30;
    *second = bNetMember ? &m::msg21 : &m::msg31;
  }
}

int32_t cVostPutSticker::actionMark() const { return slCursor == kNoPlace || cursorOnFilled() ? 2 : 1; }

// Stickers {5, 0, 0, 0} give the marks 1, 1, 0, 0, and {0, 0, 9, 0} give 1, 0, 1, 1.
int32_t cVostPutSticker::placeMark(int32_t entry) const {
  switch (entry) {
    case 0: return 1;
    case 1: return aslSticker[0] != 0 || aslSticker[1] != 0 ? 1 : 0;
    case 2: return aslSticker[1] != 0 || aslSticker[2] != 0 ? 1 : 0;
    case 3: return aslSticker[2] != 0 ? 1 : 0;
    default: return 0;
  }
}

void cVostPutSticker::setData() {
  setFitText2Bilingual(1, rscMessagesUTF8::nscVostPutSticker::sticker, true);
  if (bDecided) {
    for (int32_t i = 0; i < kPlaces; ++i) setLayerDraw2(2, i, 0, true);
  } else {
    const sMsgOne* first = nullptr;
    const sMsgOne* second = nullptr;
    message(&first, &second);
    setFitTextArray2Bilingual(5, 0, *first, true);
    if (second != nullptr && std::strcmp(second->pick(), kBlank) != 0) {
      setFitTextArray2Bilingual(5, 1, *second, true);
    } else {
      // Written even when there is no second line, otherwise the text of the previous cursor
      // position would remain.
      setFitTextArray2(5, 1, kBlank, true);
    }
    setLayerDraw2(4, 0, actionMark(), true);
    for (int32_t i = 0; i < kPlaces; ++i) setLayerDraw2(2, i, placeMark(i), true);
  }
  setLayerDraw2(0, 0, slGetSticker, true);
  // Drawn in both states, so after decide() the chosen place already shows the new sticker.
  for (int32_t i = 0; i < kPlaces; ++i) setLayerDraw2(3, i, aslSticker[i], true);
}
