// cVostAvatorSelect: the avatar choice of a new card (male or female picture), a sub-panel of
// the new-card input screen. The pictures are set again on every call and tick, so a picture
// module made later still shows them.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostAvatorSelect : public cRawVostEffect {
public:
  // Cursor 1 only through setCursor, so the first setCursor(0) runs no list.
  void setCursor(int32_t cursor);
  void decideAvator();
  void setMaleTexture(_sSerial::_sTexture* texture);
  void setFemaleTexture(_sSerial::_sTexture* texture);
  void tick(float step) override;

  int32_t slCursor = 0;
  _sSerial::_sTexture* pMale = nullptr;    // not owned
  _sSerial::_sTexture* pFemale = nullptr;  // not owned

private:
  void putPictures();
};
