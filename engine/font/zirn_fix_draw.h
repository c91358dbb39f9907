// The debug-text overlay's drawer (the _sFix members initialize, execute and terminateDraw,
// declared with the queue in engine/system/Fix.h) and its built-in ASCII font.
//
// The overlay's font is a bitmap font pair (_sFontDatabase) whose glyph pages make scene
// database 511, which the debug GUI's text printer reads as well: the file
// "fix_pc_k.dfz", or the built-in font, whose pages are named "ascii_regular".
#pragma once

#include <cstdint>
#include <string>

// The built-in ASCII font: a bitmap font database in its compressed form, the printable ASCII
// characters at an 8-pixel advance on one page named "ascii_regular". Written by
// tools/mkfixascii.sh into zirn_fix_font_ascii.cpp.
extern const unsigned char g_dfoFontAscii[];
extern const uint32_t g_dfoFontAsciiSize;

namespace zirn::fixdraw {

// The scene database the overlay's glyph pages make.
constexpr uint32_t kSceneDatabaseID = 511;
// The page name of the built-in font.
constexpr const char* kAsciiName = "ascii_regular";
// The font file, below the overlay's directory.
constexpr const char* kFontFileName = "fix_pc_k.dfz";
// The directory when the caller names none.
constexpr const char* kDefaultDir = "fix/";

// The font file's path: (ZUVO_DIR, or "." without it) + "/" + dir (kDefaultDir for null) +
// kFontFileName.
std::string fontPath(const char* dir);

}  // namespace zirn::fixdraw
