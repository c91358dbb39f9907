// The text box's layouts: rows under the line-breaking rules with shrinking and breaks at
// spaces, columns from right to left, and the nine alignments. Both run a pass that only
// lays out (for the block's position) and the pass that draws (zirn_font_textbox_draw.cpp).
#include <cmath>

#include "engine/font/zirn_font_textbox.h"
#include "engine/font/zirn_font_textbox_local.h"

namespace {

using Unit = unsigned short;

// The start of the last two units read, markers included, so that the unit before a
// position is known without reading backwards (a colour index may look like any marker).
struct History {
  const Unit* start[2] = {nullptr, nullptr};
  bool marker[2] = {false, false};
  void add(const Unit* p, bool isMarker) {
    start[0] = start[1];
    marker[0] = marker[1];
    start[1] = p;
    marker[1] = isMarker;
  }
};

int inRowOf(int32_t align) { return align >= 0 ? align % 3 : 0; }
int blockOf(int32_t align) { return align >= 0 ? (align / 3 < 2 ? align / 3 : 2) : 0; }

}  // namespace

bool textbox_local::rowsPass(_sFontTextBox& box, unsigned short** lines, uint32_t count, State& s, bool draw,
                             float blockOffset, float* total) {
  const bool rules = (box.ulFlags & _sFontTextBox::kFLAG_KINSOKU) != 0;
  const bool spaces = (box.ulFlags & _sFontTextBox::kFLAG_BREAK_SPACE) != 0;
  const float spacing = box.fSpacingX * box.fScaleX;
  const float height = box.getMaxHeight();
  const float advanceRow = height + box.fSpacingY * box.fScaleY;
  const float down = s.twoD ? 1.0f : -1.0f;
  const int inRow = inRowOf(box.slAlign);
  float rowOffset = 0.0f;
  if (total != nullptr) *total = 0.0f;

  const auto emit = [&](const Unit* start, const Unit* end, float width, bool lastOfLine) {
    if (total != nullptr) *total += advanceRow;
    if (!draw) return;
    const float x = inRow == 0 ? 0.0f : inRow == 1 ? (box.fBoxWidth - width) / 2.0f : box.fBoxWidth - width;
    drawRow(box, s, start, end, x, blockOffset + down * rowOffset, lastOfLine);
  };

  for (uint32_t line = 0; line < count; ++line) {
    const Unit* rowStart = lines[line];
    const Unit* p = rowStart;
    float rowWidth = 0.0f, breakWidth = 0.0f, lastWidth = 0.0f;
    bool hung = false;
    const Unit* breakAt = nullptr;
    const Unit* lastEnd = nullptr;
    History history;
    for (;;) {
      const Unit u = *p;
      if (u == 0) return true;  // the row in progress is not laid out
      if (u == _sFontTextBox::kLINE_BREAK) {
        if (std::fabs(rowOffset) + height > box.fBoxHeight) return false;
        emit(rowStart, p, rowWidth, true);
        rowOffset += advanceRow;
        break;
      }
      if (u == _sFontTextBox::kCOLOR_MARKER) {
        history.add(p, true);
        p += 2;  // the index, whatever its value
        continue;
      }
      if (u == _sFontTextBox::kUNDERLINE_MARKER) {
        history.add(p, true);
        ++p;
        continue;
      }
      const float w = rowWidth + box.getNextCharOffset(u) + box.getKerningAmount(0, u) + spacing;
      if (w <= box.fBoxWidth) {
        if (spaces && u == 0x0020) {
          breakAt = p + 1;
          breakWidth = rowWidth;
        }
        history.add(p, false);
        rowWidth = w;
        lastEnd = ++p;
        lastWidth = rowWidth;
        continue;
      }
      // The row is full.
      if (rules && !hung && _sFontTextBox::isKinsokuLineHead(u)) {
        hung = true;  // hangs past the right edge
        history.add(p, false);
        rowWidth = w;
        lastEnd = ++p;
        lastWidth = rowWidth;
        continue;
      }
      if (std::fabs(rowOffset) + height > box.fBoxHeight) return false;
      // The row ends after its last character; markers after it go with the next row.
      const Unit* end = lastEnd != nullptr ? lastEnd : rowStart;
      float width = lastWidth;
      const Unit* before = history.start[1];
      if (rules && before != nullptr && before >= rowStart && !history.marker[1] &&
          _sFontTextBox::isKinsokuLineEnd(*before) && before + 1 == p) {
        // A character that may not end a row moves to the next (with an underline marker
        // just before it).
        width = rowWidth - (box.getNextCharOffset(*before) + spacing);
        end = before;
        if (history.marker[0] && history.start[0] != nullptr && history.start[0] > rowStart &&
            *history.start[0] == _sFontTextBox::kUNDERLINE_MARKER && history.start[0] + 1 == before) {
          end = history.start[0];
        }
      }
      // A break at a space, when there is one, ends the row all the same: the character moved
      // by the rule above lies after it.
      if (spaces && breakAt != nullptr && breakAt > rowStart) {
        end = breakAt;
        width = breakWidth;
      }
      // A row that takes nothing would repeat for ever (a character wider than the box, or a
      // row advance of 0 or less): the layout ends.
      if (end <= rowStart) return false;
      emit(rowStart, end, width, false);
      rowOffset += advanceRow;
      rowStart = p = end;
      rowWidth = breakWidth = lastWidth = 0.0f;
      hung = false;
      breakAt = nullptr;
      lastEnd = nullptr;
      history = History();
    }
  }
  return true;
}

bool textbox_local::columnsPass(_sFontTextBox& box, unsigned short** lines, uint32_t count, State& s, bool draw,
                                float blockOffset, float* freeWidth) {
  const bool rules = (box.ulFlags & _sFontTextBox::kFLAG_KINSOKU) != 0;
  const float spacing = box.fSpacingY * box.fScaleY;
  const float advanceColumn = box.getMaxHeight() + box.fSpacingX * box.fScaleX;
  float column = box.fBoxWidth;
  if (freeWidth != nullptr) *freeWidth = column;

  const auto emit = [&](const Unit* start, const Unit* end, float length) {
    if (draw) drawColumn(box, s, start, end, length, column + blockOffset);
    column -= advanceColumn;
    if (freeWidth != nullptr) *freeWidth = column;
  };

  for (uint32_t line = 0; line < count; ++line) {
    const Unit* columnStart = lines[line];
    const Unit* p = columnStart;
    float length = 0.0f;
    bool hung = false;
    History history;
    for (;;) {
      const Unit u = *p;
      if (u == 0) return true;
      if (u == _sFontTextBox::kCOLOR_MARKER) {
        history.add(p, true);
        p += 2;
        continue;
      }
      if (u == _sFontTextBox::kLINE_BREAK) {
        if (column - advanceColumn < 0.0f) return false;
        emit(columnStart, p, length);
        break;
      }
      // The underline marker takes only the spacing: vertical text has no underline.
      const bool marker = u == _sFontTextBox::kUNDERLINE_MARKER;
      const float advance = marker ? 0.0f : box.getNextCharOffset(u);
      const float l = length + advance + spacing;
      if (l <= box.fBoxHeight) {
        history.add(p, marker);
        length = l;
        ++p;
        continue;
      }
      if (rules && !hung && !marker && _sFontTextBox::isKinsokuLineHead(u)) {
        hung = true;
        history.add(p, false);
        length = l;
        ++p;
        continue;
      }
      if (column - advanceColumn < 0.0f) return false;
      const Unit* before = history.start[1];
      if (rules && before != nullptr && before >= columnStart && !history.marker[1] &&
          _sFontTextBox::isKinsokuLineEnd(*before) && before + 1 == p) {
        length -= box.getNextCharOffset(*before) + spacing;
        p = before;
      }
      if (p <= columnStart) return false;  // no progress: the layout ends
      emit(columnStart, p, length);
      columnStart = p;
      length = 0.0f;
      hung = false;
      history = History();
    }
  }
  return true;
}

void _sFontTextBox::drawText_Horizontal(unsigned short** lines, uint32_t count) {
  for (int k = 0; k < 4; ++k) uCornerColor[k] = ulColorPalette[0][k];
  const float savedX = fScaleX, savedY = fScaleY;
  if ((ulFlags & kFLAG_SHRINK_WIDTH) != 0 && count > 0) {
    // The first line's width at the current scale.
    float width = 0.0f;
    unsigned short previous = 0;
    for (const unsigned short* p = lines[0]; *p != 0 && *p != kLINE_BREAK; ++p) {
      if (*p == kCOLOR_MARKER) {
        ++p;
        continue;
      }
      if (*p == kUNDERLINE_MARKER) continue;
      width += getKerningAmount(previous, *p) + getNextCharOffset(*p) + fSpacingX * fScaleX;
      previous = *p;
    }
    if (fBoxWidth < width) {
      fScaleX = fBoxWidth * fScaleX / width * 0.999f;
      if ((ulFlags & kFLAG_SHRINK_HEIGHT) != 0 && fScaleX < fScaleY) fScaleY = fScaleX;
    }
  }
  textbox_local::State s = textbox_local::start(*this);
  const int block = blockOf(slAlign);
  float blockOffset = 0.0f;
  if (block > 0) {
    float total = 0.0f;
    if (textbox_local::rowsPass(*this, lines, count, s, false, 0.0f, &total)) {
      const float move = (fBoxHeight - total) * (block == 1 ? 0.5f : 1.0f);
      blockOffset = s.twoD ? move : -move;
    }
  }
  textbox_local::rowsPass(*this, lines, count, s, true, blockOffset, nullptr);
  textbox_local::close(*this, s);
  fScaleX = savedX;
  fScaleY = savedY;
}

void _sFontTextBox::drawText_Vertical(unsigned short** lines, uint32_t count) {
  for (int k = 0; k < 4; ++k) uCornerColor[k] = ulColorPalette[0][k];
  textbox_local::State s = textbox_local::start(*this);
  const int block = blockOf(slAlign);
  float blockOffset = 0.0f;
  if (block > 0) {
    float free = 0.0f;
    if (textbox_local::columnsPass(*this, lines, count, s, false, 0.0f, &free)) {
      blockOffset = -free * (block == 1 ? 0.5f : 1.0f);
    }
  }
  textbox_local::columnsPass(*this, lines, count, s, true, blockOffset, nullptr);
}
