// The artwork of the sticker fonts: every glyph drawn as strokes (StrokeFont.h) by this project.
//
// Latin designs use the Latin grid: the em is 100 units, the baseline y = 0, capitals 68 high,
// small letters 48, ascenders 72, descenders to -16; x runs from 0 to the design's width, the
// side bearings and the pen are added around it. Full-width designs (kana, punctuation,
// symbols, kanji) use a square grid of 0..100 in both directions that a face places in its
// full-width cell. Glyphs that follow from others (voiced and semi-voiced kana, small kana,
// half-width katakana, the full-width forms of ASCII) are listed as derivations.
#pragma once

#include <cstdint>
#include <vector>

namespace mkfit {

struct Design {
  uint16_t code;        // UCS-2
  double width;         // Latin: the skeleton's width; full-width designs: unused
  const char* strokes;  // the drawing
};

// Printable ASCII (space to tilde) and the yen sign.
const std::vector<Design>& latinDesigns();
// Hiragana, katakana, Japanese punctuation, symbols and a set of simple kanji.
const std::vector<Design>& fullWidthDesigns();

struct Derivation {
  enum Kind {
    kVoiced,      // the base with the voiced mark
    kSemiVoiced,  // the base with the semi-voiced mark
    kSmall,       // the base drawn small, low in the cell
    kHalfWidth,   // the base in a half-width cell
    kFullWidth,   // a Latin base centred in a full-width cell
  };
  uint16_t code;
  uint16_t base;  // kFullWidth: a Latin design; otherwise a full-width one or a derivation
  Kind kind;
};

// Every derived glyph. A base is listed before the glyphs derived from it.
const std::vector<Derivation>& derivations();

// The marks a voiced or semi-voiced glyph adds, in the full-width grid.
extern const char* const kVoicedMark;
extern const char* const kSemiVoicedMark;

}  // namespace mkfit
