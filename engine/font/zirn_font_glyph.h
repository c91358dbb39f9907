// _sFontGlyph: one character of a bitmap font resolved to its glyph record, its page texture
// and the texture rectangle drawn for it, which reaches one texel beyond the glyph's box on
// every side (the page keeps glyph_margin empty texels around each image). A short-lived
// local: set pFontDatabase, then call setCharByUNICODE.
#pragma once

#include <cstdint>

class _sFontDatabase;

namespace dastel {
class Glyph;
}
namespace _sSerial {
class _sTexture;
}

class _sFontGlyph {
public:
  _sFontGlyph() = default;
  virtual ~_sFontGlyph();

  _sFontDatabase* pFontDatabase = nullptr;  // set by the user
  _sSerial::_sTexture* pTexture = nullptr;  // null: no glyph, no image, or a page that cannot draw
  dastel::Glyph* pGlyph = nullptr;          // null: the character is not in the font
  uint16_t usWidth = 0;                     // box_x2 - box_x1 + 2
  uint16_t usHeight = 0;                    // box_y2 - box_y1 + 2
  float fU = 0.0f;                          // (box_x1 - 1) / page width, may be negative
  float fV = 0.0f;                          // (box_y1 - 1) / page height
  float fUWidth = 0.0f;                     // usWidth / page width
  float fVHeight = 0.0f;                    // usHeight / page height

  // True when the character is in the font, with or without an image. A glyph without an
  // image (page 0xFFFF) leaves the rectangle as it was. A page that is not below the page
  // database's texture count, or of width or height 0, leaves pTexture null: the glyph then
  // advances but draws nothing.
  bool setCharByUNICODE(unsigned short code);
};
