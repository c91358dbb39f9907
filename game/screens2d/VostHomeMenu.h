// cVostHomeMenu: the list of the 47 home areas as a window of 13 lines that follows the
// cursor, with markers for areas above and below the window (authored texts 47 and 48) and the
// highlight row of the cursor.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostHomeMenu : public cRawVostEffect {
public:
  static constexpr int32_t kAreas = 47;
  static constexpr int32_t kLines = 13;
  static constexpr int32_t kMoreAbove = 47;
  static constexpr int32_t kMoreBelow = 48;

  void setCursor(int32_t cursor) { slCursor = cursor; }
  void tick(float step) override;

  // The window's first area for a cursor (0 to 34).
  static int32_t top(int32_t cursor);
  // The authored text of a line of the window, and the highlight row.
  static int32_t lineText(int32_t cursor, int32_t line);
  static int32_t highlightRow(int32_t cursor);

  int32_t slCursor = 0;
};
