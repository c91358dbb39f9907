/*
 * Keeps the screenshot textures and a cursor, and redraws them after each change of motion list:
 * list 0 on opening, n + 1 for cursor n, 10 on the decision. The textures are not deleted here.
 */
#include "game/race_screens/VostScreenShotSelect.h"

cVostScreenShotSelect::cVostScreenShotSelect() = default;

cVostScreenShotSelect::~cVostScreenShotSelect() = default;

// Only stores the pointer; the picture appears with the next setData.
void cVostScreenShotSelect::setScreenShotTexture(long n, _sSerial::_sTexture* texture) {
  if (n >= 0 && n < kShots) apShot[n] = texture;
}

void cVostScreenShotSelect::open() {
  bVisible = true;
  bUpdating = true;
  slCursor = 0;
  swapMomlist(0, 0, 1, 1);
  setData();
  setFitText2(kCaptionKey, kCaptionWide, true);
}

void cVostScreenShotSelect::changeCursor(long n) {
  slCursor = static_cast<int32_t>(n);
  swapMomlist(0, 0, static_cast<unsigned long>(n + 1), 1);
  setData();
  setFitText2(kCaptionKey, n > 1 ? kCaptionOther : kCaptionWide, true);
}

void cVostScreenShotSelect::decide() {
  swapMomlist(0, 0, 10, 1);
  setData();
}

void cVostScreenShotSelect::setData() {
  if (slCursor < 0 || slCursor >= kShots) return;
  // With the cursor on 2, shots 0, 1 and 3 go to keys 1, 2 and 4, and shot 2 goes to key 9.
  for (int32_t i = 0; i < kShots; ++i) setPrimitiveDraw2_Texture(i == slCursor ? kLargeKey : i + 1, apShot[i], true);
}
