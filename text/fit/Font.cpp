// The outline font: picking the scaler's reader by the image's first four bytes, and the
// font-wide values the rasteriser reads from the reader's glyph store.
#include "text/fit/Font.h"

#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/PIFile.h"
#include "fontscaler/fF1cChar.h"
#include "fontscaler/fFcChar.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/fTrueTypeFont.h"
#include "fontscaler/fTtChar.h"
#include "fontscaler/fgCodePage.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/ffMemAccessor.h"
#include "platform/Platform.h"
#include "text/CodePageBridge.h"

namespace dastel::fit {

namespace {

// Loads an outline font and answers questions about its glyph indices and metrics. loadFromFile
// reads the file and hands its bytes to loadFromMemory, where parse picks a reader by the leading
// bytes, builds an accessor over the image and then a font record over the accessor. destroy takes
// these layers down in the opposite order and also starts every load, so an object holds one font
// at a time. Glyph access goes between open and close, which keep a count.
constexpr uint8_t kMagicFiT1K[4] = {'F', 'W', 'J', '1'};
constexpr uint8_t kMagicFiT[4] = {'F', 'W', 'J', 'M'};
constexpr uint8_t kMagicTrueType[4] = {0x00, 0x01, 0x00, 0x00};

const char* typeName(int type) {
  switch (type) {
    case Font::kTypeFiT1K:
      return "FiT1K";
    case Font::kTypeFiT:
      return "FiT";
    default:
      // parse turns away kTypeOther before it asks for a name, so what is left here is TrueType.
      return "TrueType";
  }
}

int typeOf(const void* image) {
  // Reads four bytes unchecked; the caller must know that the image has them.
  if (std::memcmp(image, kMagicFiT1K, 4) == 0) return Font::kTypeFiT1K;
  if (std::memcmp(image, kMagicFiT, 4) == 0) return Font::kTypeFiT;
  if (std::memcmp(image, kMagicTrueType, 4) == 0) return Font::kTypeTrueType;
  return Font::kTypeOther;
}

// Constructs and parses a font record of type F; null when either step fails (a failed
// construction has already destroyed the record, a failed parse leaves it to destroy).
template <class F>
tagCfFont* makeFont(tagCfAccessor* ac, int32_t (*construct)(F*, tagCfAccessor*), int32_t (*parse)(F*, tagCfAccessor*)) {
  auto* font = static_cast<F*>(PIAlloc(sizeof(F)));
  if (font == nullptr) return nullptr;
  if (construct(font, ac) != kFsOk) {
    PIFree(font);
    return nullptr;
  }
  if (parse(font, ac) != kFsOk) {
    font->funcs->destroy(font);
    PIFree(font);
    return nullptr;
  }
  return font;
}

// Reads a whole file into a new PIAlloc block.
void* readFile(const char* name, int32_t* size) {
  tagSfPIFile file;
  fPIFile_ct(&file, name);
  if (fPIFileOpen(&file, kPIFileRead, 0) != kFsOk) return nullptr;
  int32_t length = 0;
  void* image = nullptr;
  // An empty file gives no image, which the caller reports as unreadable.
  if (fPIFileGetSize(&file, &length) == kFsOk && length > 0) {
    image = PIAlloc(static_cast<uint32_t>(length));
    // count goes in as the bytes wanted and comes back as the bytes read, so a short read is
    // caught and the block freed.
    int32_t count = length;
    if (image != nullptr && (fPIFileRead(&file, &count, image) != kFsOk || count != length)) {
      PIFree(image);
      image = nullptr;
    }
  }
  fPIFileClose(&file);
  fPIFile_dct(&file);
  *size = length;
  return image;
}

}  // namespace

Font::Font() = default;

Font::~Font() { destroy(); }

bool Font::loadFromFile(const char* name, bool flag) {
  destroy();
  if (name == nullptr || std::strlen(name) > kPathLimit) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : no font file name, or one longer than %u bytes.\n", kPathLimit);
    return false;
  }
  int32_t size = 0;
  void* image = readFile(name, &size);
  if (image == nullptr) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : cannot read the font file <%s>.\n", name);
    return false;
  }
  if (!loadFromMemory(image, static_cast<unsigned long>(size), flag)) {
    // The failed load has already destroyed the record and accessor that read this block, and
    // _pFileImage does not hold it yet, so it is freed here.
    PIFree(image);
    return false;
  }
  // Ownership is taken only after the load, because loadFromMemory begins with destroy, which
  // would free the block while it is being loaded.
  _pFileImage = image;
  return true;
}

bool Font::loadFromMemory(const void* image, unsigned long size, bool flag) {
  destroy();
  // The upper limit also makes the narrowing to int32_t below lossless.
  if (image == nullptr || size == 0 || size > kImageLimit) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : no font image of %lu bytes can be loaded.\n",
                              image == nullptr ? 0ul : size);
    return false;
  }
  if (!parse(image, static_cast<int32_t>(size))) {
    // parse may stop with the accessor, or even a font record, already stored; destroy releases
    // whatever it left.
    destroy();
    return false;
  }
  // Set after the load because destroy clears the flags.
  if (flag) _flags |= kFlagLoadFlag;
  return true;
}

bool Font::parse(const void* image, int32_t size) {
  // Done here as well as in the library's registration, so a font loaded without that registration
  // still has the bridge.
  installCodePageBridge();
  // The size test comes first, so typeOf never reads past a shorter image. An OpenType image that
  // starts with "OTTO" matches none of the marks and is refused too.
  const int type = size < 4 ? kTypeOther : typeOf(image);
  if (type == kTypeOther) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : an image of %d bytes starts with no font format's mark.\n",
                              size);
    return false;
  }
  auto* ac = static_cast<tagCfMemoryAccessor*>(PIAlloc(sizeof(tagCfMemoryAccessor)));
  if (ac == nullptr) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : no memory for the image's accessor.\n");
    return false;
  }
  ffMemAc_ct(ac, image, size);
  // Stored before the reader is built, so that destroy finds the accessor if the reader refuses
  // the image.
  _pAccessor = ac;
  switch (type) {
    case kTypeFiT1K:
      _pFont = makeFont<tagCfFiT1KFont>(ac, fFiT1KFont_ct, fFiT1KFontParse);
      break;
    case kTypeFiT:
      _pFont = makeFont<tagCfFiTFont>(ac, fFiTFont_ct, fFiTFontParse);
      break;
    default:
      _pFont = makeFont<tagCfTrueTypeFont>(ac, fTrueTypeFont_ct, fTrueTypeFontParse);
      break;
  }
  // A record without a glyph store counts as refused, since the metrics and the rasteriser read
  // from that store.
  if (_pFont == nullptr || _pFont->glyphs == nullptr) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "fit::Font : the %s image of %d bytes is refused by its reader.\n",
                              typeName(type), size);
    return false;
  }
  _type = type;
  return true;
}

void Font::destroy() {
  if (_pFont != nullptr) {
    // The record closes its own accessor when it is still open.
    _pFont->open = _openCount > 0 ? 1 : 0;
    _pFont->funcs->destroy(_pFont);
    PIFree(_pFont);
    _pFont = nullptr;
  }
  if (_pAccessor != nullptr) {
    // The accessor goes after the record built on it and before the file image whose bytes it
    // reads.
    _pAccessor->funcs->destroy(_pAccessor);
    PIFree(_pAccessor);
    _pAccessor = nullptr;
  }
  PIFree(_pFileImage);
  _pFileImage = nullptr;
  _type = kTypeOther;
  _flags = 0;
  _openCount = 0;
}

bool Font::open() {
  if (_pFont == nullptr || _pFont->ac == nullptr) return false;
  if (ffAcOpen(_pFont->ac, 0) != kFsOk) return false;
  // Counted only on success, so a failed open needs no close. After two opens, one close leaves
  // the count at 1 and the record still marked open.
  ++_openCount;
  _pFont->open = 1;
  return true;
}

void Font::close() {
  // A close without a matching open is ignored, so the count cannot fall below zero.
  if (_pFont == nullptr || _openCount == 0) return;
  ffAcClose(_pFont->ac);
  --_openCount;
  _pFont->open = _openCount > 0 ? 1 : 0;
}

unsigned short Font::getGlyphIndexByUNICODE(unsigned short code) const {
  if (_pFont == nullptr || code == 0) return 0xFFFF;
  const int32_t id = _pFont->encodingId;
  // Other encodings get the UCS-2 code unchanged, together with the font's own encoding id.
  if (id != kEncodingShiftJIS) return _pFont->funcs->getGlyphIndex(_pFont, code, id);
  // The converter takes a string, so the code is followed by a terminating 0.
  const uint16_t text[2] = {code, 0};
  char sjis[4] = {};
  const int32_t n = ConvertStrUCS2toSJIS(sjis, text, sizeof sjis);
  uint16_t local = 0;
  if (n == 1) local = static_cast<uint8_t>(sjis[0]);
  // A two-byte character is joined lead byte first: U+3042 becomes 0x82 0xA0 and is looked up as
  // 0x82A0. The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char is
  // signed.
  if (n == 2) local = static_cast<uint16_t>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
  // Reached with 0 when the conversion gave neither one byte nor two, so the code has no Shift-JIS
  // form to ask for.
  if (local == 0) return 0xFFFF;
  return _pFont->funcs->getGlyphIndex(_pFont, local, id);
}

int Font::getUnitsPerEm() const {
  return _pFont != nullptr && _pFont->glyphs != nullptr ? _pFont->glyphs->unitsPerEm : 0;
}

int Font::getAscender() const {
  if (_pFont == nullptr || _pFont->glyphs == nullptr) return 0;
  // _type decides the cast, so it must name the reader that built the record; parse sets it only
  // once that reader has succeeded.
  switch (_type) {
    case kTypeFiT1K:
      return static_cast<const tagCfF1cChar*>(_pFont->glyphs)->ascender;
    case kTypeFiT:
      return static_cast<const tagCfFcChar*>(_pFont->glyphs)->ascender;
    case kTypeTrueType:
      return static_cast<const tagCfTtChar*>(_pFont->glyphs)->ascender;
    default:
      return 0;
  }
}

int Font::getDescender() const {
  if (_pFont == nullptr || _pFont->glyphs == nullptr) return 0;
  // The FiT formats place everything from the ascender down to one em below it.
  if (_type == kTypeTrueType) return static_cast<const tagCfTtChar*>(_pFont->glyphs)->descender;
  // An ascender of 880 in an em of 1000 units gives 880 - 1000 = -120.
  return getAscender() - getUnitsPerEm();
}

}  // namespace dastel::fit
