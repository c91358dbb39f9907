// The text box's private parts shared by its layout and drawing units.
#pragma once

#include "engine/font/zirn_font_textbox.h"

namespace textbox_local {

// What one call keeps between its rows: the coordinates, the ascent after the shrink, and the
// open underline record with the colour and scene manager of the call's start.
struct State {
  bool twoD = true;
  float ascent = 0.0f;
  bool underlineOn = false;
  _sFont::Underline open;
  uint32_t colour = 0;
  _sSceneManager* sceneManager = nullptr;
};

State start(_sFontTextBox& box);
// The open underline appended, the underline list turned into bars and emptied.
void close(_sFontTextBox& box, State& s);

// One pass over the lines: rows (columns) laid out, and drawn when draw is set. False when a
// row (column) does not fit the box, or takes nothing; total (freeWidth) gets the sum of the
// row advances (the column position after the last column).
bool rowsPass(_sFontTextBox& box, unsigned short** lines, uint32_t count, State& s, bool draw, float blockOffset,
              float* total);
bool columnsPass(_sFontTextBox& box, unsigned short** lines, uint32_t count, State& s, bool draw, float blockOffset,
                 float* freeWidth);

void drawRow(_sFontTextBox& box, State& s, const unsigned short* start, const unsigned short* end, float x, float y,
             bool lastOfLine);
void drawColumn(_sFontTextBox& box, State& s, const unsigned short* start, const unsigned short* end, float length,
                float x);

}  // namespace textbox_local
