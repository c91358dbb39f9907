// cVostPutSticker: the choice of the place on the car for a won event sticker: one of four
// places, or none (cursor 4). A sticker that leaves the car (the new one with no place, or the
// one the chosen place held) is stocked on the online service for a network member and
// discarded for anybody else, and the message says so. A raw effect on trunk 0 of
// "Gstc010_stickers_A_n_R8" (places in two rows of two) or "Gstc010_stickers_B_n_R8" (lists of
// leaf control 0: 0 opening, 1 to 5 the cursor on place 0 to 3 or on no place, 6 decided, 9
// closing). It keeps no timers and reads no input. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8::nscVostPutSticker {
extern const sMsgOne sticker;
extern const sMsgOne msg00;
extern const sMsgOne msg01;
extern const sMsgOne msg10;
extern const sMsgOne msg20;
extern const sMsgOne msg21;
extern const sMsgOne msg30;
extern const sMsgOne msg31;
extern const sMsgOne msg40;
}  // namespace rscMessagesUTF8::nscVostPutSticker

class cVostPutSticker : public cRawVostEffect {
public:
  static constexpr int32_t kPlaces = 4;
  static constexpr int32_t kNoPlace = 4;

  cVostPutSticker() = default;
  ~cVostPutSticker() override = default;

  void setNetMember(bool member) { bNetMember = member; }
  void setGetStickerID(long id) { slGetSticker = static_cast<int32_t>(id); }
  // Place i (0 to 3; others are ignored); 0 an empty place.
  void setStickerID(long i, long id);
  void open();
  void changeCursor(long cursor);
  void decide();
  void close();
  void setData();

  // What setData shows now: the message lines (null second line: a lone blank), the action
  // mark and the four place marks.
  void message(const sMsgOne** first, const sMsgOne** second) const;
  int32_t actionMark() const;
  int32_t placeMark(int32_t entry) const;

  bool bNetMember = false;
  bool bDecided = false;
  int32_t slCursor = 0;
  int32_t slGetSticker = 0;
  int32_t aslSticker[kPlaces] = {};

private:
  bool cursorOnFilled() const { return slCursor >= 0 && slCursor < kPlaces && aslSticker[slCursor] != 0; }
};
