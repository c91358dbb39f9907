// What the bitmap-font fuzz target and the tests that write its seeds share: the input's
// layout and the metrics-only font the text inputs are laid out with.
//
// Input: byte 0 chooses. 'F': the rest is a font image. Anything else: byte 0 holds the
// text's encoding (bits 0-1, 3 read as 0), vertical writing (bit 2), 3D coordinates (bit 3) and
// the box flags (bits 4-7); byte 1 the alignment (mod 9) and the escape ('$' or '#', bit 7);
// the rest is the text, up to its first zero byte.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/font/zirn_font_def.h"
#include "text/DatabaseWriter.h"

namespace fonts_fuzz {

constexpr uint8_t kFontInput = 'F';

// Glyphs for ASCII, kana, the punctuation the line-breaking rules know and full-width digits;
// none has an image, so the font has no pages and needs no GL. Kerning between 'A' and 'V'.
inline dastel::DatabaseWriter metricsFont() {
  dastel::DatabaseWriter w(64, 64, 1);
  w.setMetrics(12, 16);
  for (uint16_t c = 0x20; c < 0x7F; ++c) w.addGlyph(c, static_cast<uint16_t>(6 + c % 5), 16, 0, 12, 0, 0, nullptr, 0);
  for (uint16_t c = 0x3001; c <= 0x30FF; ++c) w.addGlyph(c, 16, 16, 0, 12, 0, 0, nullptr, 0);
  for (uint16_t c = 0xFF01; c <= 0xFF5E; ++c) w.addGlyph(c, 16, 16, 0, 12, 0, 0, nullptr, 0);
  w.addKerning('A', 'V', -2);
  return w;
}

// The variables of the text inputs.
inline std::vector<_sFontDef::Variant> variables() {
  return {_sFontDef::Variant::ofSigned(-1234567), _sFontDef::Variant::ofUnsigned(4000000000u),
          _sFontDef::Variant::ofFloat(3.25f), _sFontDef::Variant::ofString("line\nbreak $n here")};
}

inline std::vector<uint8_t> textInput(uint8_t options, uint8_t align, const char* text) {
  std::vector<uint8_t> in = {options, align};
  for (const char* p = text; *p != 0; ++p) in.push_back(static_cast<uint8_t>(*p));
  return in;
}

}  // namespace fonts_fuzz
