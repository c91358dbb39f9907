// TCL_DRAW: the test menus' abstract text drawer. Exactly one drawer is registered at a time:
// the constructor makes it TCL_DRAW::m_this and the destructor takes it away again. The base
// draws nothing; a drawer overrides what its device can do. The items draw only through the
// locator form of DrawText, with the colour words kColorNormal and kColorDisabled.
//
// Texts between two tab characters blink: GetTextString drops the tabs and, in the blink phase,
// blanks what stands between them, so a blinking text keeps its width.
#pragma once

#include "game/testmode/tcl/TclLocator.h"

#include <cstddef>
#include <cstdint>

class TCL_DRAW {
public:
  static constexpr uint32_t kColorNormal = 0xFFFFFFFFu;
  static constexpr uint32_t kColorDisabled = 0x808080FFu;
  static constexpr int kScreenWidth = 53;   // columns
  static constexpr int kScreenHeight = 24;  // rows

  static TCL_DRAW* m_this;

  TCL_DRAW();
  virtual ~TCL_DRAW();
  TCL_DRAW(const TCL_DRAW&) = delete;
  TCL_DRAW& operator=(const TCL_DRAW&) = delete;

  virtual void Init(int32_t mode);
  virtual void Init(int32_t mode, int width, int height);
  virtual int IsVertical();
  virtual int GetTextWidth(const char* text);
  virtual void DrawText(int x, int y, uint32_t colour, const char* text);
  virtual void DrawText(const TCL_LOCATOR& locator, const char* text, uint32_t colour, TCL_TEXT_ALIGN align,
                        uint32_t option);
  virtual void DrawLine(int x0, int y0, int x1, int y1, uint32_t colour);
  virtual void DrawRectangle(int x0, int y0, int x1, int y1, uint32_t colour);
  virtual void DrawRectangle(const TCL_LOCATOR& locator, const char* text, uint32_t colour);
  virtual int GetCharaSizeX();
  virtual int GetCharaSizeY();

  // The blink phase of this frame: 0 shows blinking texts, anything else blanks them.
  void SetBlink(int32_t blink) { m_blink = blink; }
  int32_t GetBlink() const { return m_blink; }
  // Copies src into dst (size bytes, cut to size - 1 characters and terminated) without its
  // tabs; in the blink phase the characters between a tab and the next become spaces.
  void GetTextString(char* dst, size_t size, const char* src) const;
  // Where a text of that alignment starts: centred texts on the screen width (24 when
  // vertical), right-aligned ones end before the locator; the row never changes.
  TCL_LOCATOR GetTextLocator(const TCL_LOCATOR& locator, const char* text, TCL_TEXT_ALIGN align) const;

protected:
  int32_t m_blink = 0;
  int m_screenWidth = kScreenWidth;
  int m_screenHeight = kScreenHeight;
  int m_vertical = 0;
};
