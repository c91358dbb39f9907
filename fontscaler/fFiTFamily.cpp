// The FiT and FiT1K file header and code directory. Every offset and count is checked before
// use: counts against the 256 codes a group can hold, offsets by the accessor's window when
// they are sought, program lengths against the glyph buffer.
#include "fontscaler/fFiTFamily.h"

#include <climits>
#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/ffEncodingRun.h"
#include "fontscaler/ffFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fsStemHintScaler.h"

namespace {

constexpr int32_t kNameUnits = kFiTHeaderNameBytes / 2;
constexpr int32_t kNoticeUnits = kFiTHeaderNoticeBytes / 2;
// The Shift-JIS forms of a Unicode name and notice.
constexpr int32_t kConvertedSize = 256;

void putHost32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

uint16_t getHost16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Turns big-endian 16-bit units to host order in place, up to the first 0 unit.
void unitsToHost(uint8_t* p, int32_t maxUnits) {
  for (int32_t i = 0; i < maxUnits; ++i, p += 2) {
    const auto v = static_cast<uint16_t>(p[0] << 8 | p[1]);
    std::memcpy(p, &v, 2);
    if (v == 0) return;
  }
}

// A copy of a text field with a terminator of its own: the file's field need not have one.
void boundedBytes(const uint8_t* field, int32_t size, char* out) {
  int32_t n = 0;
  for (; n < size && field[n] != 0; ++n) out[n] = static_cast<char>(field[n]);
  out[n] = 0;
}

void boundedUnits(const uint8_t* field, int32_t units, uint16_t* out) {
  int32_t n = 0;
  for (; n < units; ++n) {
    out[n] = getHost16(field + 2 * n);
    if (out[n] == 0) break;
  }
  out[n < units ? n : units] = 0;
}

int32_t seekTo(const FiTDirectory& dir, int64_t position) {
  if (position < 0 || position > INT32_MAX) return kFsEndOfFile;
  return ffAcSeek(dir.ac, static_cast<int32_t>(position));
}

int32_t readExactly(tagCfAccessor* ac, void* dst, int32_t size) {
  int32_t n = size;
  return ffAcRead(ac, &n, dst);
}

int32_t readGroupInto(const FiTDirectory& dir, uint32_t g, uint8_t* dst) {
  const int32_t err = seekTo(dir, static_cast<int64_t>(*dir.base) + dir.groups[g].offset);
  if (err != kFsOk) return err;
  return readExactly(dir.ac, dst, (dir.groups[g].count + 1) * 4);
}

}  // namespace

uint32_t fFiTReadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

uint32_t fFiTHeaderGet(const uint8_t* header, int32_t offset) {
  uint32_t v;
  std::memcpy(&v, header + offset, 4);
  return v;
}

int32_t fFiTReadHeader(tagCfFont* font, uint8_t* header, tagCfAccessor* ac, const char* magic, int32_t unicodeId) {
  PIBlockSet(header, 0, kFiTHeaderSize);
  int32_t n = kFiTHeaderSize;
  const int32_t readErr = ffAcRead(ac, &n, header);
  // The tag is checked before its word is turned to host order; a file of another format is
  // refused even when it is long enough.
  const bool tagged = std::memcmp(header, magic, 4) == 0;
  for (int32_t offset = 0; offset <= kFiTHeaderCodeSet; offset += 4) putHost32(header + offset, fFiTReadBE32(header + offset));
  const uint32_t codeSet = fFiTHeaderGet(header, kFiTHeaderCodeSet);
  if (codeSet == 1) {
    unitsToHost(header + kFiTHeaderName, kNameUnits);
    unitsToHost(header + kFiTHeaderNotice, kNoticeUnits);
  }
  if (readErr != kFsOk) return readErr;
  if (!tagged) return kFsRefused;
  if (codeSet == 0) {
    font->encodingId = kEncodingShiftJIS;
    font->nameCodePage = 3;
    char name[kFiTHeaderNameBytes + 1];
    char notice[kFiTHeaderNoticeBytes + 1];
    boundedBytes(header + kFiTHeaderName, kFiTHeaderNameBytes, name);
    boundedBytes(header + kFiTHeaderNotice, kFiTHeaderNoticeBytes, notice);
    ffFontSetFontName(font, name);
    ffFontSetNotice(font, notice);
    return kFsOk;
  }
  if (codeSet == 1) {
    font->encodingId = unicodeId;
    uint16_t units[kNoticeUnits + 1];
    char converted[kConvertedSize];
    int32_t count = 0;
    boundedUnits(header + kFiTHeaderName, kNameUnits, units);
    if (PIUnicodeToSJIS(units, 0, 0, converted, kConvertedSize, &count) == kFsOk) ffFontSetFontName(font, converted);
    boundedUnits(header + kFiTHeaderNotice, kNoticeUnits, units);
    if (PIUnicodeToSJIS(units, 0, 0, converted, kConvertedSize, &count) == kFsOk) ffFontSetNotice(font, converted);
    return kFsOk;
  }
  return kFsRefused;
}

int32_t fFiTReadBlockHeader(const FiTDirectory& dir, uint32_t words[21]) {
  int32_t base = 0;
  int32_t err = ffAcPosition(dir.ac, &base);
  if (err != kFsOk) return err;
  *dir.base = base;
  uint8_t raw[kFiTBlockHeaderSize];
  err = readExactly(dir.ac, raw, kFiTBlockHeaderSize);
  if (err != kFsOk) return err;
  for (int32_t i = 0; i < 21; ++i) words[i] = fFiTReadBE32(raw + 4 * i);
  return kFsOk;
}

int32_t fFiTReadDirectory(const FiTDirectory& dir, uint32_t groupTableOffset) {
  int32_t err = seekTo(dir, static_cast<int64_t>(*dir.base) + groupTableOffset);
  if (err != kFsOk) return err;
  uint8_t raw[kFiTGroups * 8];
  err = readExactly(dir.ac, raw, sizeof raw);
  if (err != kFsOk) return err;
  uint32_t total = 0;
  for (int32_t g = 0; g < kFiTGroups; ++g) {
    dir.groups[g].offset = fFiTReadBE32(raw + 8 * g);
    const uint32_t count = fFiTReadBE32(raw + 8 * g + 4);
    // A group holds the codes of one high byte: more than 256 means a damaged directory.
    if (count > static_cast<uint32_t>(kFiTGroupMaxCodes)) return kFsRefused;
    dir.groups[g].count = static_cast<int32_t>(count);
    total += count;
  }
  *dir.codeTable = static_cast<uint8_t*>(PIAlloc((total + kFiTGroups) * 4));
  if (*dir.codeTable == nullptr) {
    // Work from a one-group cache instead: look-ups stay correct and cost extra reads.
    err = readGroupInto(dir, 0, reinterpret_cast<uint8_t*>(dir.starts));
    if (err != kFsOk) return err;
    *dir.cachedGroup = 0;
    return kFsOk;
  }
  uint32_t index = 0;
  for (uint32_t g = 0; g < static_cast<uint32_t>(kFiTGroups); ++g) {
    dir.starts[g] = index;
    err = readGroupInto(dir, g, *dir.codeTable + 4 * index);
    if (err != kFsOk) return err;
    index += static_cast<uint32_t>(dir.groups[g].count) + 1;
  }
  dir.starts[kFiTGroups] = index;
  return kFsOk;
}

void fFiTFreeDirectory(const FiTDirectory& dir) {
  PIFree(*dir.codeTable);
  *dir.codeTable = nullptr;
}

int32_t fFiTWord(const FiTDirectory& dir, uint32_t g, uint32_t i, uint32_t* word) {
  if (g >= static_cast<uint32_t>(kFiTGroups) || i > static_cast<uint32_t>(dir.groups[g].count)) return kFsRefused;
  if (*dir.codeTable != nullptr) {
    *word = fFiTReadBE32(*dir.codeTable + 4 * (dir.starts[g] + i));
    return kFsOk;
  }
  auto* cache = reinterpret_cast<uint8_t*>(dir.starts);
  if (*dir.cachedGroup != g) {
    // Mark the cache as holding no group until the read has succeeded.
    *dir.cachedGroup = 0xFFFF;
    const int32_t err = readGroupInto(dir, g, cache);
    if (err != kFsOk) return err;
    *dir.cachedGroup = static_cast<uint16_t>(g);
  }
  *word = fFiTReadBE32(cache + 4 * i);
  return kFsOk;
}

int32_t fFiTFindCode(const FiTDirectory& dir, uint16_t code, uint32_t* g, uint32_t* position) {
  const uint32_t group = code >> 8;
  const uint32_t low = code & 0xFF;
  uint32_t lo = 0;
  uint32_t hi = static_cast<uint32_t>(dir.groups[group].count);
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    uint32_t word = 0;
    const int32_t err = fFiTWord(dir, group, mid, &word);
    if (err != kFsOk) return err;
    const uint32_t top = word >> 24;
    if (low < top) {
      hi = mid;
    } else if (low > top) {
      lo = mid + 1;
    } else {
      *g = group;
      *position = mid;
      return 1;
    }
  }
  return 0;
}

bool fFiTFindIndex(const FiTDirectory& dir, uint32_t glyphIndex, uint32_t* g, uint32_t* position) {
  for (uint32_t group = 0; group < static_cast<uint32_t>(kFiTGroups); ++group) {
    const auto count = static_cast<uint32_t>(dir.groups[group].count);
    if (glyphIndex < count) {
      *g = group;
      *position = glyphIndex;
      return true;
    }
    glyphIndex -= count;
  }
  return false;
}

uint32_t fFiTIndexOf(const FiTDirectory& dir, uint32_t g, uint32_t position) {
  uint32_t index = position;
  for (uint32_t group = 0; group < g; ++group) index += static_cast<uint32_t>(dir.groups[group].count);
  return index;
}

int32_t fFiTLoadProgram(const FiTDirectory& dir, uint32_t g, uint32_t position, uint8_t* buffer, int32_t capacity,
                        int32_t* length, uint32_t* word) {
  uint32_t next = 0;
  int32_t err = fFiTWord(dir, g, position, word);
  if (err == kFsOk) err = fFiTWord(dir, g, position + 1, &next);
  if (err != kFsOk) return err;
  const int64_t start = *word & kFiTOffsetMask;
  const int64_t size = static_cast<int64_t>(next & kFiTOffsetMask) - start;
  if (size < 0 || size > capacity) return kFsRefused;
  err = seekTo(dir, static_cast<int64_t>(*dir.base) + dir.groups[g].offset + start);
  if (err != kFsOk) return err;
  *length = static_cast<int32_t>(size);
  return readExactly(dir.ac, buffer, *length);
}

int32_t fFiTMakeEncodingRun(const FiTDirectory& dir, tagCfEncodingRun* run) {
  int32_t result = kFsOk;
  uint32_t glyph = 0;
  for (uint32_t g = 0; g < static_cast<uint32_t>(kFiTGroups); ++g) {
    const auto count = static_cast<uint32_t>(dir.groups[g].count);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t word = 0;
      result = fFiTWord(dir, g, i, &word);
      if (result == kFsOk) result = ffEncRunAdd(run, static_cast<uint16_t>(g << 8 | word >> 24), static_cast<uint16_t>(glyph));
      // The rest of a group that cannot be read or entered is abandoned; the next group still
      // gets its true glyph indices.
      if (result != kFsOk) {
        glyph += count - i;
        break;
      }
      ++glyph;
    }
  }
  return result;
}

int32_t fFiTParseBlock(const FiTDirectory& dir, FiTBlock* block, int32_t (*classes)[2], int32_t classCount) {
  uint32_t words[21];
  int32_t err = fFiTReadBlockHeader(dir, words);
  if (err != kFsOk) return err;
  block->unitsPerEm = static_cast<uint16_t>(words[2]);
  block->ascender = static_cast<int16_t>(words[3]);
  for (int32_t i = 0; i < kFiTStemWidths; ++i) block->stemWidths[i] = static_cast<int32_t>(words[4 + i]);
  block->glyphCount = static_cast<int32_t>(words[19]);
  // No program is larger than the source that holds it, so neither is the glyph buffer.
  int32_t sourceLength = 0;
  ffAcGetLength(dir.ac, &sourceLength);
  block->largest = words[20] > static_cast<uint32_t>(sourceLength) ? sourceLength : static_cast<int32_t>(words[20]);

  err = seekTo(dir, static_cast<int64_t>(*dir.base) + words[0]);
  if (err != kFsOk) return err;
  uint8_t raw[256 * 8];
  const int32_t bytes = classCount * 8;
  err = readExactly(dir.ac, raw, bytes);
  if (err != kFsOk) return err;
  for (int32_t i = 0; i < classCount; ++i) {
    for (int32_t k = 0; k < 2; ++k) {
      // Widths in font units become 26.6; a damaged value wraps rather than overflows.
      classes[i][k] = static_cast<int32_t>(fFiTReadBE32(raw + 8 * i + 4 * k) * 64u);
    }
  }
  return fFiTReadDirectory(dir, words[1]);
}

int32_t fFiTGetGlyph(tagCfOutlineGlyphData* store, const FiTDirectory& dir, FiTStemClass from, bool byIndex,
                     uint32_t key, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  if (store->buffer == nullptr) {
    store->buffer = static_cast<uint8_t*>(PIAlloc(static_cast<uint32_t>(store->largest)));
    if (store->buffer == nullptr) return kFsNoMemory;
  }
  int32_t err = ffAcOpen(dir.ac, 0);
  if (err != kFsOk) return err;
  uint32_t g = 0;
  uint32_t position = 0;
  if (byIndex) {
    if (!fFiTFindIndex(dir, key, &g, &position)) {
      ffAcClose(dir.ac);
      return kFsRefused;
    }
  } else {
    const int32_t found = fFiTFindCode(dir, static_cast<uint16_t>(key), &g, &position);
    if (found <= 0) {
      ffAcClose(dir.ac);
      return found;
    }
  }
  int32_t length = 0;
  uint32_t word = 0;
  err = fFiTLoadProgram(dir, g, position, store->buffer, store->largest, &length, &word);
  ffAcClose(dir.ac);
  if (err != kFsOk) return err;
  if (info != nullptr && info->hint != nullptr) {
    if (from == FiTStemClass::DirectoryWord) {
      info->hint->stemClass = (word >> 20) & 15;
    } else if (length > 0) {
      info->hint->stemClass = store->buffer[0];
    }
  }
  // A look-up by code hands the position in the group on as the index; translation ignores it.
  const uint32_t glyphIndex = byIndex ? key : position;
  return store->outFuncs->translate(store, glyphIndex, store->buffer, length, info, outline);
}

uint16_t fFiTGetGlyphIndex(const FiTDirectory& dir, uint16_t code) {
  if (ffAcOpen(dir.ac, 0) != kFsOk) return 0xFFFF;
  uint32_t g = 0;
  uint32_t position = 0;
  const int32_t found = fFiTFindCode(dir, code, &g, &position);
  ffAcClose(dir.ac);
  return found == 1 ? static_cast<uint16_t>(fFiTIndexOf(dir, g, position)) : 0xFFFF;
}

void fFiTGetCodes(const FiTDirectory& dir, uint32_t glyphIndex, tagCfCodes* codes) {
  codes->count = 0;
  uint32_t g = 0;
  uint32_t position = 0;
  if (!fFiTFindIndex(dir, glyphIndex, &g, &position)) return;
  if (ffAcOpen(dir.ac, 0) != kFsOk) return;
  uint32_t word = 0;
  const int32_t err = fFiTWord(dir, g, position, &word);
  ffAcClose(dir.ac);
  if (err != kFsOk) return;
  codes->flag = 0;
  codes->count = 1;
  codes->codes[0] = static_cast<uint16_t>(g << 8 | word >> 24);
}

int32_t fFiTBuildEncodingRun(const FiTDirectory& dir, tagCfEncodingRun* run) {
  const int32_t err = ffAcOpen(dir.ac, 0);
  if (err != kFsOk) return err;
  const int32_t result = fFiTMakeEncodingRun(dir, run);
  ffAcClose(dir.ac);
  return result;
}

tagCfHint* fFiTNewHint() {
  auto* sh = static_cast<tagCgStemHint*>(PIAlloc(sizeof(tagCgStemHint)));
  if (sh == nullptr) return nullptr;
  if (ffSH_ct(sh) != kFsOk) {
    PIFree(sh);
    return nullptr;
  }
  return sh;
}

tagCfScaler* fFiTNewScaler(int32_t unitsPerEm, int32_t ascender, const int32_t (*classes)[2]) {
  auto* scaler = static_cast<tagCfStemHintScaler*>(PIAlloc(sizeof(tagCfStemHintScaler)));
  if (scaler == nullptr) return nullptr;
  if (fsSHr_ct(scaler, unitsPerEm, ascender, &classes[0][0], kStemHintScalerPairs) != kFsOk) {
    PIFree(scaler);
    return nullptr;
  }
  return scaler;
}

int32_t fFiTFamilyConstruct(tagCfFont* font, const tagCfFontFuncs* funcs, uint8_t* header, tagCfAccessor* ac,
                          const FiTFormat& format) {
  PIBlockSet(header, 0, kFiTHeaderSize);
  return ffFontConstructWithStore(font, funcs, ac, format.storeSize, format.storeCt);
}

namespace {

struct FiTParse {
  uint8_t* header;
  const FiTFormat* format;
};

// The header, then the glyph-data block at the header's offset.
int32_t parseFiT(tagCfFont* font, tagCfAccessor* ac, const void* context) {
  const auto* p = static_cast<const FiTParse*>(context);
  int32_t err = fFiTReadHeader(font, p->header, ac, p->format->magic, p->format->unicodeId);
  if (err != kFsOk) return err;
  const uint32_t block = fFiTHeaderGet(p->header, kFiTHeaderBlockOffset);
  if (block > static_cast<uint32_t>(INT32_MAX)) return kFsEndOfFile;
  err = ffAcSeek(ac, static_cast<int32_t>(block));
  if (err != kFsOk) return err;
  return p->format->storeParse(font->glyphs, ac);
}

}  // namespace

int32_t fFiTFamilyParse(tagCfFont* font, uint8_t* header, tagCfAccessor* ac, const FiTFormat& format) {
  const FiTParse parse{header, &format};
  const int32_t err = ffFontParseWithStore(font, ac, parseFiT, &parse, true);
  if (err != kFsOk) return err;
  font->headerWord = fFiTHeaderGet(header, kFiTHeaderWord);
  return kFsOk;
}
