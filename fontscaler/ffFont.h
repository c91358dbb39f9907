// The generic font record: a table of nine operations, the font's own accessor (a duplicate
// of the one it was built on), its name and notice, the glyph store and four encoding runs
// (identifiers 0 to 3). The FiT, FiT1K and TrueType readers extend it; their tables keep the
// slot order below.
#pragma once

#include <cstdint>

#include "fontscaler/ffEncodingRun.h"

struct tagCfAccessor;
struct tagCfOutlineGlyphData;
struct tagCfCodes;
struct tagCgOutline;
struct tagSfOutGlDatGlyphInfo;
struct tagCfFont;

// Encoding identifiers.
constexpr int32_t kEncodingUnicode = 1;
constexpr int32_t kEncodingShiftJIS = 2;
constexpr int32_t kEncodingUnicodeFiT1K = 3;
constexpr int32_t kEncodingRuns = 4;

constexpr int32_t kFontNameSize = 64;
constexpr int32_t kFontNoticeSize = 1024;

struct tagCfFontFuncs {
  void (*destroy)(tagCfFont* font);
  int32_t (*recordEncoding)(tagCfFont* font, int32_t id, uint16_t code, uint16_t glyph);
  void (*getFontName)(const tagCfFont* font, char* dst);
  int32_t (*get)(tagCfFont* font, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
  int32_t (*get2)(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                  tagCgOutline* outline);
  bool (*hasEncoding)(const tagCfFont* font, int32_t id);
  int32_t (*getCodes)(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes);
  uint16_t (*getGlyphIndex)(tagCfFont* font, uint16_t code, int32_t id);
  tagCfEncodingRun* (*getEncodingRun)(tagCfFont* font, int32_t id);
};

struct tagCfFont {
  const tagCfFontFuncs* funcs;
  int32_t open;
  tagCfAccessor* ac;             // the font's own accessor
  char name[kFontNameSize];      // 0-terminated Shift-JIS
  uint32_t headerWord;           // the file header's word at offset 4
  char notice[kFontNoticeSize];  // 0-terminated Shift-JIS
  tagCfOutlineGlyphData* glyphs;  // owned
  int32_t encodingId;             // -1 until a parser sets it
  tagCfEncodingRun runs[kEncodingRuns];
  uint8_t runFlags[kEncodingRuns];
  int32_t nameCodePage;
};

extern const tagCfFontFuncs sfGenericFont;

// -108 when the accessor cannot be duplicated.
int32_t ffFont_ct(tagCfFont* font, tagCfAccessor* ac);
void ffFont_dt(tagCfFont* font);
int32_t ffFontStartRecord(tagCfFont* font);
int32_t ffFontEndRecord(tagCfFont* font);
int32_t ffFontSetFontName(tagCfFont* font, const char* name);
int32_t ffFontSetNotice(tagCfFont* font, const char* notice);
int32_t ffFontRecordEncoding(tagCfFont* font, int32_t id, uint16_t code, uint16_t glyph);
void ffFontGetFontName(const tagCfFont* font, char* dst);
int32_t ffFontGet(tagCfFont* font, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
tagCfEncodingRun* ffFontGetEncodingRun(tagCfFont* font, int32_t id);
// The generic answers of the remaining slots, through the encoding runs.
int32_t ffFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline);
bool ffFontHasEncoding(const tagCfFont* font, int32_t id);
int32_t ffFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes);
uint16_t ffFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id);

// What every reader does around its own format: building the font with a glyph store, and
// parsing between the font's and the store's records.

// Constructs a reader's glyph store on ac; installs the store's table even when it fails.
using ffFontStoreCt = int32_t (*)(tagCfOutlineGlyphData* store, tagCfAccessor* ac);
// A reader's own part of parsing through ac; context is the reader's.
using ffFontParseStep = int32_t (*)(tagCfFont* font, tagCfAccessor* ac, const void* context);

// Builds the generic font with the reader's table and a glyph store of storeSize bytes made by
// storeCt on the font's own accessor. On failure the font destroys itself (slot 0): -108 when
// the store cannot be allocated; when its construction fails the store is destroyed and freed
// first and that error returned.
int32_t ffFontConstructWithStore(tagCfFont* font, const tagCfFontFuncs* funcs, tagCfAccessor* ac, uint32_t storeSize,
                                 ffFontStoreCt storeCt);
// Opens ac (an error is returned at once), starts the font's record and the store's, and runs
// step. On failure ends the records that were started (the store's first), closes ac, destroys,
// frees and detaches the store and returns the error. On success ends the store's record, which
// allocates the glyph buffer (its result ignored: the buffer is then allocated on first use),
// and the font's, and closes ac. A store whose largest glyph has no bytes gets its buffer at
// once only when bufferEmptyStore. -1 when the font has no store.
int32_t ffFontParseWithStore(tagCfFont* font, tagCfAccessor* ac, ffFontParseStep step, const void* context,
                             bool bufferEmptyStore);
