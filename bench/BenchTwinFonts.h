// Two fonts of the very same outlines for the glyph benchmark: the glyphs of a character set
// of a TrueType font, read with FreeType, scaled to a 1000-unit em and put on a grid on which
// every quadratic curve raises exactly to a cubic of whole font units. They are written once
// as a FiT1K image (the cubics, with stems found on the outlines) by the project's FiT writer
// and once as a TrueType image (the quadratics) by the tests' TrueType builder. Each code of
// the set maps to the same glyph in both: glyph i + 1 for the set's i-th character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BenchTwinFonts {
  std::vector<uint8_t> fit1k;     // Unicode code set
  std::vector<uint8_t> trueType;  // glyph 0 is an empty missing glyph
  int hstems = 0;                 // stems declared over all glyphs, horizontal and vertical
  int vstems = 0;
};

// Reads the glyphs of chars (ASCII) from the TrueType font at path and builds both images.
// An empty result, or else why the fonts could not be made.
std::string benchBuildTwinFonts(const char* path, const char* chars, BenchTwinFonts* out);
