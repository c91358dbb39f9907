// The bitmap font pair: loading, release, glyph access; and the library _sFontDef.
#include "engine/font/zirn_font_database.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_def.h"
#include "text/Database.h"
#include "text/Glyph.h"

bool _sFontDatabase::createFromFile(const char* path, uint32_t sceneDatabaseID) {
  // A second create would otherwise lose the pair it holds.
  destroy();
  pDatabase = dastel::Database::createFromFile(path);
  if (pDatabase == nullptr) return false;
  return createPagesUnder(sceneDatabaseID);
}

bool _sFontDatabase::createFromMemory(const void* image, uint32_t size, uint32_t sceneDatabaseID) {
  destroy();
  pDatabase = dastel::Database::createFromMemory(image, size);
  if (pDatabase == nullptr) return false;
  return createPagesUnder(sceneDatabaseID);
}

bool _sFontDatabase::createPagesUnder(uint32_t sceneDatabaseID) {
  // A database without a page image has nothing to draw with: refused.
  dastel::TextureResource* pages = pDatabase->texture.getSize() > 0 ? pDatabase->texture[0] : nullptr;
  if (pages != nullptr && pages->file.data != nullptr && pages->file.size > 0) {
    pSceneDatabase = _sSerial::_sSceneDatabase::createFromMemory(pages->file.data, pages->file.size, 0,
                                                                 sceneDatabaseID);
  }
  if (pSceneDatabase == nullptr) {
    pDatabase->destroy();
    pDatabase = nullptr;
    return false;
  }
  // The pages are GL textures now: their image bytes and any vertex data can go.
  pSceneDatabase->deleteTextureFile();
  pSceneDatabase->deleteVertexArray();
  bCreated = true;
  return true;
}

void _sFontDatabase::destroy() {
  if (bCreated) {
    if (pSceneDatabase != nullptr) pSceneDatabase->destroy();
    if (pDatabase != nullptr) pDatabase->destroy();
    bCreated = false;
  }
  pSceneDatabase = nullptr;
  pDatabase = nullptr;
}

dastel::Glyph* _sFontDatabase::getGlyphByIndex(unsigned short index) const {
  if (pDatabase == nullptr || index >= pDatabase->glyph.getSize()) return nullptr;
  return pDatabase->glyph[index];
}

namespace _sFontDef {

const char* Lib_sFontDef::getLibraryName() const { return "_sFontDef"; }

int Lib_sFontDef::getVersion() const { return 0; }

bool Lib_sFontDef::testVersion(int version) const { return version == 0; }

Lib_sFontDef::~Lib_sFontDef() = default;

Lib_sFontDefRegister __gLib_sFontDefRegister;

}  // namespace _sFontDef
