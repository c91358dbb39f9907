// cVostScreenShotSelect: the choice of one of up to four screenshots, a raw effect on
// "Gsss_screenshot_m_R8" that the screenshot sequence starts itself. Primitive keys 1 to 4 are
// the thumbnails, 9 the large view of the shot under the cursor; caption key 10 shows authored
// text 6 for shots 0 and 1 and 7 for shots 2 and 3 (the two proportions).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostScreenShotSelect : public cRawVostEffect {
public:
  static constexpr int32_t kShots = 4;
  static constexpr int32_t kLargeKey = 9;
  static constexpr int32_t kCaptionKey = 10;
  static constexpr int32_t kCaptionWide = 6;
  static constexpr int32_t kCaptionOther = 7;

  cVostScreenShotSelect();
  ~cVostScreenShotSelect() override;

  void setScreenShotTexture(long n, _sSerial::_sTexture* texture);
  void open();
  void changeCursor(long n);
  void decide();
  void close() {}
  // Every shot on its thumbnail, the one under the cursor on the large view.
  void setData();

  int32_t slCursor = 0;
  _sSerial::_sTexture* apShot[kShots] = {};
};
