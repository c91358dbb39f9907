// The tests' FiT and FiT1K fonts. The images are written by the project's one FiT writer
// (tools/mkfit/FitWriter.h), whose names the tests use from here; this adds the sample fonts
// that the scaler's, text library's and game's tests and fuzz seeds share.
#pragma once

#include "tools/mkfit/FitWriter.h"

namespace fonttest {

using fitwriter::buildFont;
using fitwriter::F1kProgram;
using fitwriter::FitProgram;
using fitwriter::FontSpec;
using fitwriter::getBE32;
using fitwriter::Glyph;
using fitwriter::Layout;
using fitwriter::Nibbles;
using fitwriter::putBE32;

// The test fonts: a square 'A', curves 'B', a glyph with a hole 'D', stems and a hint mask
// 'H', and code 0x8140 sharing the program of 'A'. 0x0043 and group 1 have no glyph.
FontSpec sampleFiT1K(uint32_t codeSet = 0);
FontSpec sampleFiT(uint32_t codeSet = 0);

}  // namespace fonttest
