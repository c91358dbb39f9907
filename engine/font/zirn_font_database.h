// _sFontDatabase: one bitmap font, the pair its file holds: the text library's font database
// (metrics, glyph records, kerning) and the scene database of its glyph pages (texture n is
// page n), which the font database carries as the bytes of its first texture resource.
//
// The pages reach the scene database in the one form the engine installs for every font
// database written or read by a program that links it (zirn_font_pages.h).
//
// The same unit owns the library _sFontDef (zirn_font_def.h).
#pragma once

#include <cstdint>

namespace dastel {
class Database;
class Glyph;
}  // namespace dastel

namespace _sSerial {
class _sSceneDatabase;
}

class _sFontDatabase {
public:
  bool bCreated = false;                              // both were made here; destroy releases them
  dastel::Database* pDatabase = nullptr;              // metrics, glyphs, kerning, page image
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;  // the glyph pages as textures

  // Reads the font database, then builds its page scene database under the scene-database ID
  // (0: the first free slot). An already created pair is released first. False, holding
  // nothing, when either cannot be made or the database has no page image. Needs the GL
  // context: the pages become GL textures.
  bool createFromFile(const char* path, uint32_t sceneDatabaseID);
  bool createFromMemory(const void* image, uint32_t size, uint32_t sceneDatabaseID);
  // Releases what this object made (scene database first) and clears both pointers.
  void destroy();

  // Element index of the glyph array; null when index is not below its count.
  dastel::Glyph* getGlyphByIndex(unsigned short index) const;

private:
  bool createPagesUnder(uint32_t sceneDatabaseID);
};
