/*
 * Shows a male and a female picture and plays one of four lists: 1 or 2 when the cursor moves, 3
 * or 4 on the decision, the lower of each pair for cursor 0.
 */
#include "game/screens2d/VostAvatorSelect.h"

namespace {
constexpr int32_t kCaptionKey = 1;
constexpr int32_t kMaleKey = 2;
constexpr int32_t kFemaleKey = 3;
}  // namespace

void cVostAvatorSelect::putPictures() {
  setPrimitiveDraw2_Texture(kMaleKey, pMale, true);
  setPrimitiveDraw2_Texture(kFemaleKey, pFemale, true);
}

void cVostAvatorSelect::setCursor(int32_t cursor) {
  putPictures();
  // An unchanged cursor leaves here, so swapMomlist runs once per change, not once per call.
  if (cursor == slCursor) return;
  slCursor = cursor;
  swapMomlist(0, 0, slCursor == 0 ? 1 : 2, 1);
}

void cVostAvatorSelect::decideAvator() {
  putPictures();
  swapMomlist(0, 0, slCursor == 0 ? 3 : 4, 1);
}

void cVostAvatorSelect::setMaleTexture(_sSerial::_sTexture* texture) {
  pMale = texture;
  putPictures();
}

void cVostAvatorSelect::setFemaleTexture(_sSerial::_sTexture* texture) {
  pFemale = texture;
  putPictures();
}

void cVostAvatorSelect::tick(float) {
  putPictures();
  setFitTextArray2(kCaptionKey, 0, 0, true);
  setFitTextArray2(kCaptionKey, 1, 0, true);
}
