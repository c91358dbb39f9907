// The TrueType font object: the table directory, the font-wide tables, the character map and
// the font name.
#include "fontscaler/fTrueTypeFont.h"

#include "fontscaler/PI.h"
#include "fontscaler/fTrueType_local.h"
#include "fontscaler/fTtChar.h"
#include "fontscaler/ffAccessor.h"

namespace {

using fontscaler_tt::Bytes;
using fontscaler_tt::readBlock;

// Packs four characters big-endian, the way Bytes::u32 reads a tag: "head" gives 0x68656164. The
// parameter type admits just four characters and a terminator, and the uint8_t casts keep a
// negative char from spreading its sign over the higher bytes.
constexpr uint32_t tagOf(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}

// The order must match kTags, because readDirectory uses one index for both; kTableKinds stays
// last as the count.
enum TableKind { kHead, kHhea, kMaxp, kCmap, kHmtx, kLoca, kGlyf, kName, kTableKinds };
constexpr uint32_t kTags[kTableKinds] = {tagOf("head"), tagOf("hhea"), tagOf("maxp"), tagOf("cmap"),
                                         tagOf("hmtx"), tagOf("loca"), tagOf("glyf"), tagOf("name")};

constexpr uint32_t kOffsetTableSize = 12;
constexpr uint32_t kTableRecordSize = 16;
// The least lengths readMetrics accepts. They cover the last field it reads from each table:
// 'hhea' is read at 34 for two bytes, hence 36. Reading a field further on means raising the
// length, as the reads themselves are unchecked.
constexpr uint32_t kHeadSize = 54;
constexpr uint32_t kHheaSize = 36;
constexpr uint32_t kMaxpSize = 6;
constexpr uint16_t kMinUnitsPerEm = 16;
constexpr uint16_t kMaxUnitsPerEm = 16384;

struct Table {
  uint32_t offset = 0;
  uint32_t length = 0;
  bool found = false;
};

// A table read whole into memory, freed with the holder.
struct Block {
  // Owned by the holder; a copied Block would free the same memory twice, so pass it by pointer.
  // After a failed read data stays null while size is already set, and bytes() must not be used.
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ~Block() { PIFree(data); }
  Bytes bytes() const { return Bytes{data, size}; }
};

int32_t readTable(tagCfAccessor* ac, const Table& t, Block* b) {
  b->size = t.length;
  return readBlock(ac, t.offset, t.length, &b->data);
}

int32_t readDirectory(tagCfAccessor* ac, int32_t sourceLength, Table tables[kTableKinds], uint32_t* count) {
  Block header;
  header.size = kOffsetTableSize;
  int32_t err = readBlock(ac, 0, kOffsetTableSize, &header.data);
  if (err != kFsOk) return err;
  const Bytes h = header.bytes();
  if (h.u32(0) != kTrueTypeVersion) return kFsRefused;
  const uint16_t n = h.u16(4);
  if (n == 0 || n > kTrueTypeMaxTables) return kFsRefused;
  Block dir;
  dir.size = n * kTableRecordSize;
  err = readBlock(ac, kOffsetTableSize, dir.size, &dir.data);
  if (err != kFsOk) return err;
  const Bytes d = dir.bytes();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t at = i * kTableRecordSize;
    const uint32_t tag = d.u32(at);
    const uint32_t offset = d.u32(at + 8);
    const uint32_t length = d.u32(at + 12);
    // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass. The
    // test covers records of tables this reader ignores too.
    if (static_cast<uint64_t>(offset) + length > static_cast<uint64_t>(sourceLength)) return kFsEndOfFile;
    for (int k = 0; k < kTableKinds; ++k) {
      // When a tag occurs twice, the first record wins.
      if (kTags[k] != tag || tables[k].found) continue;
      tables[k].offset = offset;
      tables[k].length = length;
      tables[k].found = true;
    }
  }
  *count = n;
  return kFsOk;
}

// The font-wide fields of 'head', 'hhea' and 'maxp'.
int32_t readMetrics(tagCfAccessor* ac, const Table tables[kTableKinds], tagSfTtTables* t) {
  Block head, hhea, maxp;
  if (tables[kHead].length < kHeadSize || tables[kHhea].length < kHheaSize || tables[kMaxp].length < kMaxpSize) {
    return kFsRefused;
  }
  int32_t err = readTable(ac, tables[kHead], &head);
  if (err == kFsOk) err = readTable(ac, tables[kHhea], &hhea);
  if (err == kFsOk) err = readTable(ac, tables[kMaxp], &maxp);
  if (err != kFsOk) return err;
  t->unitsPerEm = head.bytes().u16(18);
  t->indexToLocFormat = head.bytes().s16(50);
  t->ascender = hhea.bytes().s16(4);
  t->descender = hhea.bytes().s16(6);
  t->lineGap = hhea.bytes().s16(8);
  t->numberOfHMetrics = hhea.bytes().u16(34);
  t->numGlyphs = maxp.bytes().u16(4);
  if (t->unitsPerEm < kMinUnitsPerEm || t->unitsPerEm > kMaxUnitsPerEm) return kFsRefused;
  return kFsOk;
}

// Enters code -> glyph into the Unicode run; glyph 0 (the missing glyph) and glyphs past the
// font's last are no mapping.
struct MapSink {
  tagCfFont* font;
  uint32_t numGlyphs;
  int32_t add(uint32_t code, uint32_t glyph) const {
    // Ignored pairs answer kFsOk so that the scan goes on. Past this line both values fit 16 bits,
    // given a glyph count of at most 65535, and the casts lose nothing.
    if (glyph == 0 || glyph >= numGlyphs || code >= 0xFFFF) return kFsOk;
    return ffFontRecordEncoding(font, kEncodingUnicode, static_cast<uint16_t>(code), static_cast<uint16_t>(glyph));
  }
};

// Format 4: segments of codes with a delta or a glyph index array. Segments are taken in
// their stored (ascending) order; a segment's part at or below an earlier end is skipped.
int32_t readFormat4(const Bytes& cmap, uint32_t off, const MapSink& sink) {
  if (!cmap.has(off, 14)) return kFsRefused;
  const uint32_t segX2 = cmap.u16(off + 6);
  if (segX2 == 0 || segX2 % 2 != 0) return kFsRefused;
  // Four arrays of segX2 bytes, with a two-byte word between the first and the second. With segX2
  // = 4 the ends lie at off + 14, the starts at off + 20, the deltas at off + 24 and the ranges at
  // off + 28, which makes 4 * 4 + 2 = 18 bytes to test.
  const uint32_t ends = off + 14;
  const uint32_t starts = ends + segX2 + 2;
  const uint32_t deltas = starts + segX2;
  const uint32_t ranges = deltas + segX2;
  if (!cmap.has(ends, 4 * segX2 + 2)) return kFsRefused;
  uint32_t next = 0;  // lowest code no earlier segment covered
  for (uint32_t i = 0; i < segX2 / 2; ++i) {
    const uint32_t end = cmap.u16(ends + 2 * i);
    const uint32_t first = cmap.u16(starts + 2 * i);
    const uint16_t delta = cmap.u16(deltas + 2 * i);
    const uint32_t rangeAt = ranges + 2 * i;
    const uint32_t rangeOffset = cmap.u16(rangeAt);
    // Segments 0x20-0x7E and then 0x70-0x80 leave next at 0x7F, so the second adds just 0x7F and
    // 0x80.
    if (first > end || end < next) continue;
    for (uint32_t code = first < next ? next : first; code <= end; ++code) {
      uint32_t glyph;
      if (rangeOffset == 0) {
        // The mask makes the unsigned delta act as a signed one: code 0x20 with delta 0xFFE3 gives
        // 0x10003, cut to glyph 3.
        glyph = (code + delta) & 0xFFFF;
      } else {
        // The offset counts from the place of the range word itself, and the index from the
        // segment's real first code even when the start was cut. With rangeAt 100, rangeOffset 8,
        // first 0x41 and code 0x43 the glyph is read at 112.
        const uint64_t at = static_cast<uint64_t>(rangeAt) + rangeOffset + 2 * (code - first);
        if (at > UINT32_MAX || !cmap.has(static_cast<uint32_t>(at), 2)) continue;
        glyph = cmap.u16(static_cast<uint32_t>(at));
        // Zero stays the missing glyph; adding the delta would turn it into a real one.
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      const int32_t err = sink.add(code, glyph);
      if (err != kFsOk) return err;
    }
    // For end 0xFFFF this is 0x10000, which fits 32 bits and makes the loop skip the remaining
    // segments.
    next = end + 1;
  }
  return kFsOk;
}

// Format 12: groups of consecutive codes to consecutive glyphs; codes past U+FFFF are left
// out (the run holds 16-bit codes).
int32_t readFormat12(const Bytes& cmap, uint32_t off, const MapSink& sink) {
  if (!cmap.has(off, 16)) return kFsRefused;
  const uint32_t groups = cmap.u32(off + 12);
  // The has() test above keeps the subtraction from going below zero, and the 64-bit product keeps
  // a huge group count from wrapping into a small one.
  if (static_cast<uint64_t>(groups) * 12 > cmap.size - off - 16) return kFsRefused;
  uint32_t next = 0;
  for (uint32_t i = 0; i < groups; ++i) {
    const uint32_t at = off + 16 + 12 * i;
    uint32_t first = cmap.u32(at);
    uint32_t end = cmap.u32(at + 4);
    uint64_t glyph = cmap.u32(at + 8);
    // Without the cut, an end of 0xFFFFFFFF would keep code <= end true for ever.
    if (end > 0xFFFF) end = 0xFFFF;
    if (first > end || end < next) continue;
    if (first < next) {
      // The glyph moves with the code: a group from 0x40 at glyph 10, cut to start at 0x50, starts
      // at glyph 26.
      glyph += next - first;
      first = next;
    }
    for (uint32_t code = first; code <= end; ++code, ++glyph) {
      // Glyphs rise with the codes, so the rest of the group is out of range too. next still moves
      // past the whole group.
      if (glyph >= sink.numGlyphs) break;
      const int32_t err = sink.add(code, static_cast<uint32_t>(glyph));
      if (err != kFsOk) return err;
    }
    next = end + 1;
  }
  return kFsOk;
}

// The preference of a subtable: Unicode full repertoire (format 12), Unicode BMP (format 4),
// then a symbol font's format 4; 0 for a subtable this reader does not use.
int scoreOf(uint16_t platform, uint16_t encoding, uint16_t format) {
  const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
  if (format == 12 && unicode) return 3;
  if (format == 4 && unicode) return 2;
  if (format == 4 && platform == 3 && encoding == 0) return 1;
  return 0;
}

int32_t readCmap(const Bytes& cmap, const MapSink& sink) {
  if (!cmap.has(0, 4)) return kFsRefused;
  const uint32_t n = cmap.u16(2);
  if (!cmap.has(4, 8 * n)) return kFsRefused;
  int best = 0;
  uint32_t bestOffset = 0;
  uint16_t bestFormat = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t rec = 4 + 8 * i;
    const uint32_t off = cmap.u32(rec + 4);
    // One subtable offset outside 'cmap' refuses the table, even when that subtable would not be
    // used.
    if (!cmap.has(off, 2)) return kFsRefused;
    const uint16_t format = cmap.u16(off);
    const int score = scoreOf(cmap.u16(rec), cmap.u16(rec + 2), format);
    // On equal scores the first subtable stays. A single subtable fills the run, so maps do not
    // mix.
    if (score > best) {
      best = score;
      bestOffset = off;
      bestFormat = format;
    }
  }
  if (best == 0) return kFsOk;  // no map this reader knows: glyphs are reached by index only
  return bestFormat == 12 ? readFormat12(cmap, bestOffset, sink) : readFormat4(cmap, bestOffset, sink);
}

// The font name: the full name (or else the family name) of the Windows Unicode names,
// turned into Shift-JIS, else a Macintosh Roman name of plain ASCII. A name that does not fit
// the font record stays unset.
void readName(tagCfFont* font, const Bytes& name) {
  if (!name.has(0, 6)) return;
  const uint32_t count = name.u16(2);
  const uint32_t strings = name.u16(4);
  if (!name.has(6, 12 * count)) return;
  int best = 0;
  uint32_t bestAt = 0, bestLength = 0;
  bool bestWide = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t rec = 6 + 12 * i;
    const uint16_t platform = name.u16(rec);
    const uint16_t encoding = name.u16(rec + 2);
    const uint16_t id = name.u16(rec + 6);
    const uint32_t length = name.u16(rec + 8);
    const uint32_t at = strings + name.u16(rec + 10);
    if ((id != 4 && id != 1) || !name.has(at, length)) continue;
    const bool wide = platform == 3 && (encoding == 1 || encoding == 0);
    const bool roman = platform == 1 && encoding == 0;
    if (!wide && !roman) continue;
    // Windows full name 4, Windows family name 3, Macintosh full name 2, Macintosh family name 1;
    // 0 is left for nothing found.
    const int score = (wide ? 2 : 0) + (id == 4 ? 1 : 0) + 1;
    if (score > best) {
      best = score;
      bestAt = at;
      bestLength = length;
      bestWide = wide;
    }
  }
  if (best == 0) return;
  if (bestWide) {
    uint16_t text[kFontNameSize];
    const uint32_t units = bestLength / 2;
    // Equality is refused as well, since the terminator needs a place. The method ends here
    // without trying a Macintosh name.
    if (units >= static_cast<uint32_t>(kFontNameSize)) return;
    for (uint32_t k = 0; k < units; ++k) text[k] = name.u16(bestAt + 2 * k);
    text[units] = 0;
    char sjis[kFontNameSize];
    int32_t written = 0;
    if (PIUnicodeToSJIS(text, static_cast<int32_t>(units), 0, sjis, kFontNameSize, &written) == kFsOk) {
      ffFontSetFontName(font, sjis);
    }
    return;
  }
  if (bestLength >= static_cast<uint32_t>(kFontNameSize)) return;
  char text[kFontNameSize];
  for (uint32_t k = 0; k < bestLength; ++k) {
    const uint8_t c = name.u8(bestAt + k);
    text[k] = c < 0x80 ? static_cast<char>(c) : '?';
  }
  text[bestLength] = 0;
  ffFontSetFontName(font, text);
}

int32_t parseTables(tagCfTrueTypeFont* font, tagCfTtChar* store, tagCfAccessor* ac) {
  int32_t length = 0;
  int32_t err = ffAcGetLength(ac, &length);
  if (err != kFsOk) return err;
  Table tables[kTableKinds];
  err = readDirectory(ac, length, tables, &font->tableCount);
  if (err != kFsOk) return err;
  for (int k = 0; k < kTableKinds; ++k) {
    // The font name is optional; without one of the others, parsing stops before their contents
    // are read.
    if (k != kName && !tables[k].found) return kFsRefused;
  }
  tagSfTtTables t{};
  err = readMetrics(ac, tables, &t);
  if (err != kFsOk) return err;
  t.glyfOffset = tables[kGlyf].offset;
  t.glyfLength = tables[kGlyf].length;
  t.locaOffset = tables[kLoca].offset;
  t.locaLength = tables[kLoca].length;
  t.hmtxOffset = tables[kHmtx].offset;
  t.hmtxLength = tables[kHmtx].length;
  // The store is parsed before 'cmap' because its glyph count bounds the glyphs MapSink accepts.
  err = fTtCharParse(store, ac, t);
  if (err != kFsOk) return err;

  Block cmap;
  err = readTable(ac, tables[kCmap], &cmap);
  if (err != kFsOk) return err;
  err = readCmap(cmap.bytes(), MapSink{font, store->numGlyphs});
  if (err != kFsOk) return err;
  if (tables[kName].found) {
    Block name;
    // A name that cannot be read leaves the font name as it was and does not fail the parse.
    if (readTable(ac, tables[kName], &name) == kFsOk) readName(font, name.bytes());
  }
  font->encodingId = kEncodingUnicode;
  return kFsOk;
}

int32_t constructStore(tagCfOutlineGlyphData* store, tagCfAccessor* ac) {
  return fTtChar_ct(static_cast<tagCfTtChar*>(store), ac);
}

// The callback given to ffFontParseWithStore. Both casts rely on the font and store built by
// fTrueTypeFont_ct; the last argument is unused here.
int32_t parseFont(tagCfFont* font, tagCfAccessor* ac, const void*) {
  return parseTables(static_cast<tagCfTrueTypeFont*>(font), static_cast<tagCfTtChar*>(font->glyphs), ac);
}

}  // namespace

const tagCfFontFuncs sfTrueTypeFont = {
    ffFont_dt,         ffFontRecordEncoding, ffFontGetFontName,   ffFontGet,           ffFontGet_2,
    ffFontHasEncoding, ffFontGetCodes,       ffFontGetGlyphIndex, ffFontGetEncodingRun,
};

int32_t fTrueTypeFont_ct(tagCfTrueTypeFont* font, tagCfAccessor* ac) {
  font->tableCount = 0;
  return ffFontConstructWithStore(font, &sfTrueTypeFont, ac, sizeof(tagCfTtChar), constructStore);
}

int32_t fTrueTypeFontParse(tagCfTrueTypeFont* font, tagCfAccessor* ac) {
  // A font whose glyphs have no outline bytes never needs the glyph buffer; the Shift-JIS run
  // is completed from the Unicode one through the code-page bridge when the records end.
  return ffFontParseWithStore(font, ac, parseFont, nullptr, false);
}
