// cVostSelectSticker: the offer of three event stickers after a prize-winning event result;
// the player picks one. A raw effect started on trunk 0 of "Leve020_select_sticker_m_R8"
// (lists of leaf control 1: 1 to 3 the cursor on a candidate, 4 to 6 that candidate decided).
// It keeps no timers and reads no input. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8::nscVostSelectSticker {
extern const sMsgOne title;
extern const sMsgOne word;
}  // namespace rscMessagesUTF8::nscVostSelectSticker

class cVostSelectSticker : public cRawVostEffect {
public:
  static constexpr int32_t kCandidates = 3;

  cVostSelectSticker() = default;
  ~cVostSelectSticker() override = default;

  // Candidate i (0 to 2; others are ignored).
  void setStickerID(long i, long id);
  void open();
  void changeCursor(long cursor);
  void decide();
  // Leaves the screen as it shows (the step deletes it).
  void close() {}
  void setData();

  int32_t slCursor = 0;
  int32_t aslSticker[kCandidates] = {};
};
