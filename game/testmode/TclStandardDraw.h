// TclStandardDraw: the cabinet's test-menu drawer, which writes into the engine's fixed
// debug-text overlay (_sFix). Every text starts at its locator's column, whatever its
// alignment; a text with line breaks goes on consecutive rows, one row a line, empty lines
// skipped. Grey texts (TCL_DRAW::kColorDisabled) take the overlay's grey, all others its white.
// Texts are cut at 2047 characters.
#pragma once

#include "game/testmode/tcl/TclDraw.h"

class TclStandardDraw : public TCL_DRAW {
public:
  static constexpr size_t kTextBufferSize = 2048;

  TclStandardDraw();
  ~TclStandardDraw() override;

  void DrawText(int x, int y, uint32_t colour, const char* text) override;
  void DrawText(const TCL_LOCATOR& locator, const char* text, uint32_t colour, TCL_TEXT_ALIGN align,
                uint32_t option) override;
  void DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) override;
  void DrawRectangle(int x0, int y0, int x1, int y1, uint32_t colour) override;
  void DrawRectangle(const TCL_LOCATOR& locator, const char* text, uint32_t colour) override;

  virtual void init(int32_t mode);
  virtual void init(int32_t mode, int width, int height);

  // Queues the text's lines from cell (x, y) down.
  static void DrawTextFunc(int x, int y, const char* text, uint32_t colour);
};
