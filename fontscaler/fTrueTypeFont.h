// TrueType fonts (images beginning 00 01 00 00): the font object over a byte accessor. Parsing
// reads the table directory and the tables the scaler needs ('head', 'hhea', 'maxp', 'cmap',
// 'hmtx', 'loca', 'glyf'; 'name' for the font name when present), records the Unicode
// character map (formats 4 and 12, characters of the Basic Multilingual Plane) in the
// encoding run of identifier 1, and builds the glyph store (fTtChar.h). The generic font slots
// then answer by code and glyph index.
//
// Checks: the directory and every table record lie inside the source (a table reaching past
// the end fails the parse), the required tables are present and long enough for the fields
// and counts read from them, the 'cmap' subtables' arrays lie inside 'cmap', and character
// ranges that overlap earlier ones are cut, so that a map costs at most one step per code.
#pragma once

#include <cstdint>

#include "fontscaler/ffFont.h"

constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint16_t kTrueTypeMaxTables = 512;

struct tagCfTrueTypeFont : tagCfFont {
  uint32_t tableCount;  // in the directory
};

// The generic slots: the TrueType reader records its encodings while parsing.
extern const tagCfFontFuncs sfTrueTypeFont;

// Builds the generic font and an empty glyph store on the font's own accessor; on failure the
// font destroys itself (-108 when the store cannot be had).
int32_t fTrueTypeFont_ct(tagCfTrueTypeFont* font, tagCfAccessor* ac);
// Reads the font through ac (standing anywhere; the font starts at offset 0). On failure the
// glyph store is destroyed and detached, and -1, -39 or -108 returned.
int32_t fTrueTypeFontParse(tagCfTrueTypeFont* font, tagCfAccessor* ac);
