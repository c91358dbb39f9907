// _sFiTFontManager: the one owner of the outline fonts. Numbered slots each hold up to four
// font files, their glyph cache, a vertex area for the glyph quads queued this frame and the
// list of draw items over it; draw() turns every item into one textured triangle primitive on
// its scene manager. It also keeps the gaiji names (markup names for user glyphs) and the
// embedded sprites (textures placed inline in a line of text).
//
// Text objects reach it through _pInstance. Slot numbers are the caller's to keep valid; the
// text objects check the slots their markup names (getSlotCount, isSlotSetup) first, and ask
// getFreeGlyphs before they write, so no vertex area is written past its end.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/math/zirn_color.h"
#include "engine/math/zirn_vector4d.h"
#include "engine/scene/zirn_vertex.h"

class _sSceneManager;
namespace _sSerial {
class _sTexture;
}

class _sFiTFontManager {
public:
  struct DrawItem {
    uint32_t ulCount = 0;  // glyph quads; six vertices each
    _sSceneManager* pSceneManager = nullptr;
    _sSerial::_sTexture* pTexture = nullptr;  // null: the slot cache's page ulPage
    uint32_t ulPage = 0;
    uint16_t usSortGroup = 0;
    _sSerial::_sVertexPCT* pVertices = nullptr;
  };

  struct EmbeddedSprite {
    _sSerial::_sTexture* pTexture = nullptr;
    uint16_t usWidth = 0;
    uint16_t usHeight = 0;
    _sSerial::_sVector4d uv = {0, 0, 0, 0};
    uint16_t usSlot = 0;  // the slot of the text that placed it last
  };

  struct SpriteTable {
    char name[64];
    _sSerial::_sTexture* pTexture;
    uint16_t usWidth;
    uint16_t usHeight;
    _sSerial::_sVector4d uv;
  };

  struct Slot {
    uint32_t ulFlags = 0;  // bit 0: set up
    dastel::fit::Font* pFont[4] = {nullptr, nullptr, nullptr, nullptr};
    _sFiTFontCache* pCache = nullptr;
    std::vector<DrawItem> drawList;
    uint32_t ulCapacity = 0;  // glyph quads the vertex area holds
    uint32_t ulQueued = 0;
    _sSerial::_sVertexPCT* pVertices = nullptr;
    _sSerial::_sVertexPCT* pWrite = nullptr;
  };

  enum : uint32_t { kFLAG_SETUP = 0x1 };
  enum : uint32_t { kMATRIX_CAMERA = 0, kMATRIX_SCREEN = 1 };

  static _sFiTFontManager* _pInstance;

  // The instance, made on the first call; later calls ignore their arguments.
  static _sFiTFontManager* create(_sSceneManager* sceneManager, uint16_t slots);
  static void destroy();

  _sFiTFontManager(_sSceneManager* sceneManager, uint16_t slots);
  virtual ~_sFiTFontManager();
  _sFiTFontManager(const _sFiTFontManager&) = delete;
  _sFiTFontManager& operator=(const _sFiTFontManager&) = delete;

  // Loads font 1 (required) and fonts 2 to 4 (each when given), makes the cache and the vertex
  // area for 2 x characters quads. A slot already set up is reset first. False, with the slot
  // not set up, when font 1 cannot be loaded or opened, or the cache or area cannot be made;
  // fonts 2 to 4 that fail stay null.
  bool setupSlotFromFile(uint16_t slot, uint32_t characters, const char* file1, const char* file2, const char* file3,
                         const char* file4, uint32_t unused);
  bool setupSlotFromMemory(uint16_t slot, uint32_t characters, const void* image1, uint32_t size1, const void* image2,
                           uint32_t size2, const void* image3, uint32_t size3, const void* image4, uint32_t size4,
                           uint32_t unused);
  void resetSlot(uint16_t slot);

  _sSerial::_sVertexPCT* getVertices(uint16_t slot, const DrawItem& item);
  void addToDraw(uint16_t slot, const DrawItem& item);
  // Glyph quads the slot's vertex area still holds this frame (0 for a slot not set up).
  uint32_t getFreeGlyphs(uint16_t slot) const;

  virtual bool update(uint32_t* status);
  virtual void draw();
  virtual void clear();

  void clearCache(uint16_t slot);
  uint16_t clearCacheAll();
  uint32_t getCacheTextureCount(uint16_t slot) const;
  void debugOut(uint16_t slot);
  void setTransformMatrixMode(bool camera) { ulTransformMode = camera ? kMATRIX_CAMERA : kMATRIX_SCREEN; }
  bool isTransformMatrixMode() const { return ulTransformMode == kMATRIX_CAMERA; }
  uint32_t getTransformMode() const { return ulTransformMode; }

  bool setGaiji(const char* name, uint16_t code);
  uint16_t getGaijiByName(const char* name) const;
  void removeGaiji(const char* name);
  void clearGaiji() { gaijiTable.clear(); }

  bool setEmbeddedSprite(const char* name, _sSerial::_sTexture* texture, uint16_t width, uint16_t height,
                         _sSerial::_sVector4d uv);
  bool setEmbeddedSpritesByTable(const SpriteTable* rows, uint32_t count);
  EmbeddedSprite* getEmbeddedSprite(const char* name);
  void removeEmbeddedSprite(const char* name);
  void clearEmbeddedSprite() { spriteTable.clear(); }

  uint16_t getSlotCount() const { return usSlotCount; }
  bool isSlotSetup(uint32_t slot) const { return slot < usSlotCount && (pSlot[slot].ulFlags & kFLAG_SETUP) != 0; }
  Slot* getSlot(uint16_t slot) { return slot < usSlotCount ? &pSlot[slot] : nullptr; }
  _sFiTFontCache* getCache(uint16_t slot) const { return slot < usSlotCount ? pSlot[slot].pCache : nullptr; }
  // Puts a cache of another page size in the slot's place; the manager owns and frees it.
  void replaceCache(uint16_t slot, _sFiTFontCache* cache);
  _sSceneManager* getDefaultSceneManager() const { return pDefaultSceneManager; }

private:
  bool finishSetup(Slot& s, uint32_t characters);

  uint16_t usSlotCount = 0;
  Slot* pSlot = nullptr;
  uint32_t ulTransformMode = kMATRIX_SCREEN;
  std::map<std::string, uint16_t> gaijiTable;
  std::map<std::string, EmbeddedSprite> spriteTable;
  _sSceneManager* pDefaultSceneManager = nullptr;
};
