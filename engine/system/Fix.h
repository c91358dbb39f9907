// _sFix: the fixed debug-text overlay's queue. During a frame the game queues lines of text
// at character cells or at pixel positions; the overlay's drawer (with the renderer) reads the
// queue when the scene is drawn, and the game clears it at the start of its next frame. Lines
// are decoded to UCS-2 from the configured encoding (UTF-8, Shift-JIS or EUC) as they are
// queued. Nothing is queued while the overlay is off (flag 0x200 of _sSystem::ulFlags).
#pragma once

#include <cstdarg>
#include <cstdint>

class _sFix {
public:
  enum FIX_COLOR_TYPE : int32_t {
    kFIX_COLOR_BLACK = 0,
    kFIX_COLOR_RED = 1,  // failures
    kFIX_COLOR_GREEN = 2,
    kFIX_COLOR_YELLOW = 3,
    kFIX_COLOR_BLUE = 4,
    kFIX_COLOR_MAGENTA = 5,
    kFIX_COLOR_CYAN = 6,
    kFIX_COLOR_WHITE = 7,
    kFIX_COLOR_GREY = 8,
    kFIX_COLOR_LIGHT_RED = 9,
    kFIX_COLOR_LIGHT_GREEN = 10,
    kFIX_COLOR_LIGHT_YELLOW = 11,
    kFIX_COLOR_LIGHT_BLUE = 12,
    kFIX_COLOR_LIGHT_MAGENTA = 13,
    kFIX_COLOR_LIGHT_CYAN = 14,
    kFIX_COLOR_DARK_GREY = 15,
    kFIX_COLOR_MAX = 16,
  };

  enum FIX_ENCODING_TYPE : int32_t {
    kFIX_ENCODING_UTF8 = 0,
    kFIX_ENCODING_SJIS = 1,
    kFIX_ENCODING_EUC = 2,
  };

  enum FIX_POSITION_TYPE : int32_t {
    kFIX_POSITION_CELL = 0,   // x, y count character cells (8 x 16 pixels times the scale)
    kFIX_POSITION_PIXEL = 1,  // x, y are pixels
  };

  struct Line {
    int32_t x;
    int32_t y;
    FIX_POSITION_TYPE position;
    FIX_COLOR_TYPE color;
    uint32_t offset;  // of the text in the queue's UCS-2 buffer, in units
    uint32_t length;  // units, without the terminator
  };

  static constexpr int32_t kMaxLines = 1024;
  static constexpr uint32_t kTextBufferUnits = 16 * 1024;  // 32 KB of UCS-2 text per frame, terminators included
  static constexpr uint32_t kFormatBufferSize = 1024;     // one formatted line; longer ones are cut
  static constexpr int32_t kCellWidth = 8;
  static constexpr int32_t kCellHeight = 16;

  // Queue one line for this frame. put and putPlain place it at a character cell, put2 at a
  // pixel position; put without a colour draws white.
  static void put(int32_t column, int32_t row, const char* format, ...) __attribute__((format(printf, 3, 4)));
  static void put(int32_t column, int32_t row, FIX_COLOR_TYPE color, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  static void put2(int32_t x, int32_t y, FIX_COLOR_TYPE color, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  static void putPlain(int32_t column, int32_t row, FIX_COLOR_TYPE color, const char* text);
  static void clear();

  static void setEncoding(FIX_ENCODING_TYPE encoding);
  static FIX_ENCODING_TYPE getEncoding();

  // The overlay's base position in pixels (the main function sets (8, 8)) and its scale.
  static void getPosition(int32_t* x, int32_t* y);
  static void setPosition(int32_t x, int32_t y);
  static void setScale(int32_t scale);
  static int32_t getScale();

  // Switches the overlay on (flag 0x200) and loads its font: "fix_pc_k.dfz" from dir (or
  // "fix/") below ZUVO_DIR (or "."), or, with useFile false or a file that cannot be read, the
  // built-in ASCII font. The font's first glyph page also becomes scene database 511. Returns
  // false, with the overlay left off, when no font could be made at all.
  static bool initialize(bool useFile, const char* dir);
  // Draws this frame's queued lines over the whole window; the scene calls it after its last
  // scene manager.
  static void execute();

  // Flag 0x200 of _sSystem::ulFlags.
  static void setEnable(bool enable);
  static bool isEnabled();
  // Ends the overlay: off and empty.
  static void terminate();

  // For the drawer.
  static int32_t getLineCount();
  static const Line* getLine(int32_t index);
  // The line's UCS-2 text, zero-terminated. A code without a mapping in its encoding is a 0
  // unit, counted in the line's length.
  static const unsigned short* getLineText(const Line& line);
  // ARGB colour word of a colour type; white for a type outside the table.
  static uint32_t getColor(FIX_COLOR_TYPE color);

private:
  // The drawer's end: releases the overlay's font and scene database 511.
  static void terminateDraw();
  static void queue(int32_t x, int32_t y, FIX_POSITION_TYPE position, FIX_COLOR_TYPE color, const char* text);
  // The put functions' common step: formats one line (cut at kFormatBufferSize) and queues it.
  static void queueFormatted(int32_t x, int32_t y, FIX_POSITION_TYPE position, FIX_COLOR_TYPE color,
                             const char* format, va_list args) __attribute__((format(printf, 5, 0)));
};
