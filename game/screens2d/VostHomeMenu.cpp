/*
 * Maps the cursor to a window of lines and a highlight row, and rewrites them all every tick.
 */
#include "game/screens2d/VostHomeMenu.h"

#include <algorithm>

namespace {
constexpr int32_t kTextKey = 1;
constexpr int32_t kRowKey = 2;
constexpr int32_t kLastTop = cVostHomeMenu::kAreas - cVostHomeMenu::kLines;  // 34
}  // namespace

int32_t cVostHomeMenu::top(int32_t cursor) { return std::clamp(cursor - 6, 0, kLastTop); }

int32_t cVostHomeMenu::lineText(int32_t cursor, int32_t line) {
  const int32_t t = top(cursor);
  if (line == 0) return t > 0 ? kMoreAbove : 0;
  // The last line shows an area only when the window is at its end: top 34 gives 46, top 33 still
  // gives the marker.
  if (line == kLines - 1) return t + kLines - 1 > kAreas - 2 ? kAreas - 1 : kMoreBelow;
  return t + line;
}

int32_t cVostHomeMenu::highlightRow(int32_t cursor) {
  if (cursor <= 5) return cursor;
  if (cursor <= 40) return 6;
  return cursor - kLastTop;
}

void cVostHomeMenu::tick(float) {
  for (int32_t line = 0; line < kLines; ++line) setFitTextArray2(kTextKey, line, lineText(slCursor, line), true);
  setTransMatrixSoftRow(kRowKey, highlightRow(slCursor));
}
