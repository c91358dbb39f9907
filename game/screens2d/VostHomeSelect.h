// cVostHomeSelect: the home-area map of a new card: each tick slides the map to the area under
// the cursor and shows its picture and name (authored texts 0 to 46).
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostHomeSelect : public cRawVostEffect {
public:
  void setCursor(int32_t cursor) { slCursor = cursor; }
  void tick(float step) override;

  int32_t slCursor = 0;  // the home area, 0 to 46
};
