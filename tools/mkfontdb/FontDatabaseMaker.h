// mkfontdb's work: which characters to take from which outline fonts at which size, and the
// bitmap font database that results. The command line (main.cpp) and the tests share it.
//
//   mkfontdb [options] FONT OUTPUT
//     FONT              an outline font file: TrueType, FiT or FiT1K
//     OUTPUT            the database to write; NAME.dfo is the plain form, NAME.dfz compressed
//   options
//     --size N          glyph width in points; the em is round(N * 96 / 72) pixels (default 12)
//     --height N        glyph height in points when it differs from the width
//     --chars LIST      characters to take: comma-separated hexadecimal UCS-2 codes and ranges,
//                       "20-7E,3000-30FF,FF01" (default 20-7E)
//     --sjis            also every character of the Shift-JIS code page (code page 932) but
//                       its user-defined area
//     --fallback FONT   a second font for the characters FONT lacks
//     --mono            glyph images of 0 and 255 only (the monochrome scan converter)
//     --page WxH        glyph page size in texels (default 512x512)
//     --margin N        empty texels around every glyph image (default 1)
//     --bold N          embolden by N pixels
//     --name NAME       the name the glyph pages carry (the engine's pages are a scene
//                       database, told apart by name); default: none
//     --quiet           no report of the characters the fonts lack
//     --cxx SYMBOL      write OUTPUT (ending in .cpp) as a C++ source that defines the
//                       compressed database as `const unsigned char SYMBOL[]` and its size
//                       as `const uint32_t SYMBOLSize`, for a font built into a program
//   The pages are written in the form the engine installs (mkfontdb links the engine), the one
//   every program of the project reads.
//   Exit status: 0 written, 1 bad arguments, 2 a font cannot be read, 3 the database cannot
//   be built or written. Characters that no font has are left out.
//
// The overlay font of the debug text (16-pixel cells, every Shift-JIS character):
//   mkfontdb --size 12 --sjis /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf data/FONT/fix_pc_k.dfz
// The overlay's built-in ASCII font (engine/font/zirn_fix_font_ascii.cpp): tools/mkfixascii.sh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dastel {
class DatabaseWriter;
}

namespace mkfontdb {

struct Options {
  std::string font;
  std::string fallback;
  std::string output;
  uint32_t width = 12;
  uint32_t height = 0;  // 0: the width
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // inclusive code ranges
  bool sjis = false;
  bool mono = false;
  uint16_t pageWidth = 512;
  uint16_t pageHeight = 512;
  uint16_t margin = 1;
  int32_t bold = 0;
  bool quiet = false;
  std::string name;  // the pages' name, "" for none
  std::string cxxSymbol;  // "" : a database file; else a C++ source defining this symbol
  std::string command;    // the options and the font as given (not the output), for --cxx's header
};

// Parses the arguments after the program name; false with a message in error for anything it
// does not take (an unknown option, a missing or malformed value, a missing file name).
bool parseArguments(const std::vector<std::string>& args, Options* options, std::string* error);

// The codes the options ask for, ascending and distinct, without 0.
std::vector<uint16_t> selectCodes(const Options& options);

struct Result {
  int status = 0;  // the exit status
  int glyphs = 0;  // characters written
  std::vector<uint16_t> missing;  // characters no font has
  std::string message;
};

// Rasterises the selected characters into writer (which the caller then writes). The object
// framework need not run for this step.
Result makeGlyphs(const Options& options, dastel::DatabaseWriter* writer);

// The whole run: fonts, glyphs and the database written to options.output. The object
// framework must be running.
Result run(const Options& options);

// The C++ source --cxx writes: a header naming the command, then the bytes as the array
// symbol and their count as symbol + "Size".
std::string cxxSource(const std::string& symbol, const std::string& command, const std::vector<uint8_t>& bytes);

std::string usage();

}  // namespace mkfontdb
