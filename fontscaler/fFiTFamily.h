// What the FiT and FiT1K readers share: the 1556-byte file header, the glyph-data block's
// code directory (a group per high byte of the code, each with its list of code words) and the
// loading of one glyph program. Each reader keeps the directory's members in its own glyph
// store and hands them over as a view; the byte layout is known only here and in the readers.
#pragma once

#include <cstdint>

struct tagCfAccessor;
struct tagCfEncodingRun;
struct tagCfFont;
struct tagCfFontFuncs;

constexpr int32_t kFiTHeaderSize = 1556;
constexpr int32_t kFiTBlockHeaderSize = 84;
constexpr int32_t kFiTGroups = 256;
constexpr int32_t kFiTGroupMaxCodes = 256;
constexpr int32_t kFiTStemWidths = 15;
constexpr uint32_t kFiTOffsetMask = 0xFFFFF;

// Header fields.
constexpr int32_t kFiTHeaderWord = 4;
constexpr int32_t kFiTHeaderBlockOffset = 8;
constexpr int32_t kFiTHeaderCodeSet = 12;
constexpr int32_t kFiTHeaderName = 20;
constexpr int32_t kFiTHeaderNameBytes = 512;
constexpr int32_t kFiTHeaderNotice = 532;
constexpr int32_t kFiTHeaderNoticeBytes = 1024;

struct tagSfFiTGroup {
  uint32_t offset;  // of the group's code list, from the block's base
  int32_t count;    // codes in the group
};

// A view of the code directory members of a FiT or FiT1K glyph store.
struct FiTDirectory {
  tagCfAccessor* ac;
  tagSfFiTGroup* groups;  // [256]
  uint16_t* cachedGroup;
  uint8_t** codeTable;  // code lists in file byte order, or none
  uint32_t* starts;     // [257]: first word of each group in the code table, or the group cache
  int32_t* base;        // position of the glyph-data block in the source
};

uint32_t fFiTReadBE32(const uint8_t* p);

// The header's words at offsets 0 to 12, in host order once fFiTReadHeader has run.
uint32_t fFiTHeaderGet(const uint8_t* header, int32_t offset);

// Reads the header into the font's header area and sets the encoding, name and notice.
// magic is the format's tag ("FWJ1" or "FWJM"); unicodeId is the identifier a Unicode-coded
// font answers (3 FiT1K, 1 FiT). -1 for another tag or code set, -39 for a short header.
int32_t fFiTReadHeader(tagCfFont* font, uint8_t* header, tagCfAccessor* ac, const char* magic, int32_t unicodeId);

// Reads the 84-byte block header at the accessor's position into 21 host-order words and
// remembers the position as the directory's base.
int32_t fFiTReadBlockHeader(const FiTDirectory& dir, uint32_t words[21]);

// Reads the group table at base + offset and the code lists (into a code table, or group 0
// into the cache when the table cannot be had).
int32_t fFiTReadDirectory(const FiTDirectory& dir, uint32_t groupTableOffset);

void fFiTFreeDirectory(const FiTDirectory& dir);

// Word i (0 to count) of group g; 0 or the error of the read that failed.
int32_t fFiTWord(const FiTDirectory& dir, uint32_t g, uint32_t i, uint32_t* word);

// Where a code lies: 1 found, 0 absent, or a negative error of a read.
int32_t fFiTFindCode(const FiTDirectory& dir, uint16_t code, uint32_t* g, uint32_t* position);

// The group and position of a glyph index; false when the index lies past the last code.
bool fFiTFindIndex(const FiTDirectory& dir, uint32_t glyphIndex, uint32_t* g, uint32_t* position);

// The glyph index of position in group g.
uint32_t fFiTIndexOf(const FiTDirectory& dir, uint32_t g, uint32_t position);

// Reads the program of (g, position) into buffer (capacity bytes); its length and its
// directory word come back. -1 for a program the buffer cannot hold or that ends before it
// starts, else 0 or the error of the seek or read.
int32_t fFiTLoadProgram(const FiTDirectory& dir, uint32_t g, uint32_t position, uint8_t* buffer, int32_t capacity,
                        int32_t* length, uint32_t* word);

// Enters every (code, glyph index) of the font into run; the accessor must be open.
int32_t fFiTMakeEncodingRun(const FiTDirectory& dir, tagCfEncodingRun* run);

struct tagCfOutlineGlyphData;
struct tagSfOutGlDatGlyphInfo;
struct tagCgOutline;
struct tagCfCodes;
struct tagCfHint;
struct tagCfScaler;

// Where a format keeps a glyph's stem class.
enum class FiTStemClass { ProgramByte, DirectoryWord };

// Block header fields a glyph store keeps, decoded.
struct FiTBlock {
  uint16_t unitsPerEm;
  int16_t ascender;
  int32_t stemWidths[kFiTStemWidths];
  int32_t glyphCount;
  int32_t largest;  // bounded by the source's length
};

// Reads the glyph-data block at the accessor's position: the block header, classCount
// stem-class pairs (stored times 64) and the code directory.
int32_t fFiTParseBlock(const FiTDirectory& dir, FiTBlock* block, int32_t (*classes)[2], int32_t classCount);

// Loads the program of a glyph index (byIndex) or a code and translates it through the
// store's table. A code the font lacks gives 0 and translates nothing; an index past the last
// code gives -1.
int32_t fFiTGetGlyph(tagCfOutlineGlyphData* store, const FiTDirectory& dir, FiTStemClass from, bool byIndex,
                     uint32_t key, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
uint16_t fFiTGetGlyphIndex(const FiTDirectory& dir, uint16_t code);
void fFiTGetCodes(const FiTDirectory& dir, uint32_t glyphIndex, tagCfCodes* codes);
int32_t fFiTBuildEncodingRun(const FiTDirectory& dir, tagCfEncodingRun* run);
tagCfHint* fFiTNewHint();
tagCfScaler* fFiTNewScaler(int32_t unitsPerEm, int32_t ascender, const int32_t (*classes)[2]);

// What distinguishes the two formats' font objects.
struct FiTFormat {
  const char* magic;  // "FWJ1" or "FWJM"
  int32_t unicodeId;  // the identifier a Unicode-coded font answers
  uint32_t storeSize;
  int32_t (*storeCt)(tagCfOutlineGlyphData* store, tagCfAccessor* ac);
  int32_t (*storeParse)(tagCfOutlineGlyphData* store, tagCfAccessor* ac);
};

// Builds the generic font with the format's table and a glyph store on the font's own
// accessor; on failure the font destroys itself.
int32_t fFiTFamilyConstruct(tagCfFont* font, const tagCfFontFuncs* funcs, uint8_t* header, tagCfAccessor* ac,
                          const FiTFormat& format);
// Parses header and glyph-data block through ac; on failure the store is removed.
int32_t fFiTFamilyParse(tagCfFont* font, uint8_t* header, tagCfAccessor* ac, const FiTFormat& format);
