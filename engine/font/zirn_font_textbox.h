// _sFontTextBox: a bitmap-font text laid out inside a box. It writes horizontally in rows (top
// to bottom) or vertically in columns (right to left), aligns the block nine ways, breaks rows
// by the box width under the Japanese line-breaking rules (characters that may not begin or
// end a row), can break at spaces and shrink a row to the box width, and reads inline markup
// introduced by the escape character: line breaks, colours of a colour table, character
// codes, underlines and formatted variables. Each call lays the whole text out again and
// queues its characters on the font manager for the current frame; the characters are placed
// through mtxBox about the box centre.
//
// The markup is first expanded into a fixed buffer of UCS-2 units in which 0x000A is a line
// break, 0x0001 a colour marker followed by its index, 0x0002 an underline marker and 0x0000
// the end. Every buffer is a fixed-size local; longer input is cut, never written past.
//
// Units: zirn_font_textbox.cpp (members, markup expansion, tables), zirn_font_textbox_layout.cpp
// (rows, columns, alignment), zirn_font_textbox_draw.cpp (character quads, colours, underlines).
#pragma once

#include <cstdint>

#include "engine/font/zirn_font.h"
#include "engine/math/zirn_matrix34.h"

class _sFontTextBox : public _sFont {
public:
  static constexpr uint32_t kExpandedUnits = 1024;
  static constexpr uint32_t kMaxLines = 1023;
  static constexpr uint32_t kSourceUnits = 1024;  // 1023 characters and the terminator
  static constexpr uint32_t kFormatBytes = 512;
  static constexpr uint32_t kGroupedUnits = 32;

  static constexpr uint16_t kLINE_BREAK = 0x000A;
  static constexpr uint16_t kCOLOR_MARKER = 0x0001;
  static constexpr uint16_t kUNDERLINE_MARKER = 0x0002;

  enum : uint32_t {
    kFLAG_KINSOKU = 0x1,       // line-breaking rules
    kFLAG_SHRINK_WIDTH = 0x2,  // the first line shrinks to the box width (rows only)
    kFLAG_SHRINK_HEIGHT = 0x4, // with 0x2, the height shrinks with it
    kFLAG_BREAK_SPACE = 0x8,   // rows break after their last space (rows only)
  };

  // The escape character of the markup, read at the start of every call and after every
  // variable insertion.
  static uint16_t _escapeCh;
  // The characters that may not begin a row or column, and those that may not end one;
  // ascending.
  static const uint16_t tb_kinsoku_line_head[45];
  static const uint16_t tb_kinsoku_line_end[14];

  _sFontTextBox();
  ~_sFontTextBox() override;

  uint32_t ulColorPalette[16][4];  // entry k: the four corner colours of colour index k
  int32_t slAlign = 0;             // block position slAlign / 3, in-row position slAlign % 3
  float fBoxWidth = 200.0f;
  float fBoxHeight = 200.0f;
  float fSpacingX = 0.0f;  // times the scale x: after each character of a row, between columns
  float fSpacingY = 0.0f;  // times the scale y: between rows, after each character of a column
  uint32_t ulFlags = kFLAG_KINSOKU;
  const _sFontDef::Variant* pVariable = nullptr;  // not owned
  uint32_t ulVariableNum = 0;
  float fBoxX = 0.0f;
  float fBoxY = 0.0f;
  float fBoxZ = 0.0f;
  _sSerial::_sMatrix34 mtxBox;

  // A byte text in _sFont::_idEncoding (at most 1023 characters are taken).
  void putText(const char* text);
  void putTextCore(const unsigned short* text);
  void drawText_Horizontal(unsigned short** lines, uint32_t count);
  void drawText_Vertical(unsigned short** lines, uint32_t count);
  static bool isKinsokuLineHead(unsigned short c);
  static bool isKinsokuLineEnd(unsigned short c);

  // The character quad at the pen inside the box; hide the base's.
  float registerCharacter(unsigned short c);
  float registerCharacter3D(unsigned short c);

  // The markup of a text expanded: the units and the start of every line.
  struct Expanded {
    unsigned short text[kExpandedUnits];
    unsigned short* lines[kMaxLines];
    uint32_t lineCount;
  };
  // Expands a zero-terminated UCS-2 text with the current escape character and variables.
  void expandMarkup(const unsigned short* text, Expanded* out) const;
  // The text a variable inserts: its value formatted by the format units (after "%") and
  // the option units, in UCS-2, terminated; the units written (0 for none).
  uint32_t formatVariable(uint64_t index, const unsigned short* format, uint32_t formatLength,
                          const unsigned short* options, uint32_t optionLength, unsigned short* out,
                          uint32_t outUnits) const;

private:
  float characterQuad(unsigned short c, bool twoD);
};
