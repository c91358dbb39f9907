// dastel::fit::Font: an outline font for the glyph rasteriser, read from a FiT ("FWJM"), FiT1K
// ("FWJ1") or TrueType (00 01 00 00) image by the font scaler. The image is told apart by its
// first four bytes. A font loaded from a file owns its image; one loaded from memory reads the
// caller's image, which must stay alive while the font is in use. The owner calls destroy()
// and then deletes the object (the destructor also releases what is left).
#pragma once

#include <cstdint>

struct tagCfAccessor;
struct tagCfFont;

namespace dastel::fit {

class Font {
public:
  // Font types.
  static constexpr int kTypeOther = 0;
  static constexpr int kTypeFiT = 1;
  static constexpr int kTypeFiT1K = 2;
  static constexpr int kTypeTrueType = 3;
  // Flags: set by a load with a true flag.
  static constexpr uint32_t kFlagLoadFlag = 2;

  // Paths reach the scaler's file layer, which holds at most this many bytes of a path.
  static constexpr unsigned kPathLimit = 1023;
  // The scaler's accessors address an image with 32-bit signed offsets.
  static constexpr unsigned long kImageLimit = 0x7FFFFFFF;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the whole file and loads it as loadFromMemory does; false when the file cannot be
  // opened or read completely (or its path is longer than kPathLimit). Every refusal of a
  // file or image reports why through the platform's diagnosis.
  bool loadFromFile(const char* name, bool flag);
  // False for a null image, a size of 0 or above kImageLimit, another start or a parse
  // failure; a true flag sets kFlagLoadFlag. A loaded font is destroyed first.
  bool loadFromMemory(const void* image, unsigned long size, bool flag);
  // Releases the font, its byte accessor and an owned file image; the font is empty again.
  void destroy();

  // Counted open and close of the font's byte accessor around glyph access; open is false
  // when no font is loaded.
  bool open();
  void close();

  // The glyph index of a UCS-2 code, 0xFFFF when the font has none (or nothing is loaded).
  // A Shift-JIS coded font is asked with the code's Shift-JIS form.
  unsigned short getGlyphIndexByUNICODE(unsigned short code) const;

  int getFontType() const { return _type; }
  uint32_t getFlags() const { return _flags; }
  bool isLoaded() const { return _pFont != nullptr; }

  // What the rasteriser needs of the font: the scaler's font record, units per em and the
  // ascender and descender in font units (descender negative below the baseline).
  tagCfFont* getScalerFont() const { return _pFont; }
  int getUnitsPerEm() const;
  int getAscender() const;
  int getDescender() const;

private:
  bool parse(const void* image, int32_t size);

  tagCfAccessor* _pAccessor = nullptr;  // the memory accessor the font was built on
  tagCfFont* _pFont = nullptr;
  void* _pFileImage = nullptr;  // owned when loaded from a file
  int _type = kTypeOther;
  uint32_t _flags = 0;
  int _openCount = 0;
};

}  // namespace dastel::fit
