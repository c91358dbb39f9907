// The outline-font manager: the instance, slot set-up and release, the per-frame queues and
// their drawing, and the gaiji and sprite tables.
#include "engine/font/fit/zirn_fit_font_manager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "text/fit/Font.h"

_sFiTFontManager* _sFiTFontManager::_pInstance = nullptr;

namespace {

constexpr uint32_t kTriangleList = 3;
constexpr uint32_t kGlyphFormat = 0x29;  // position, colour, texture set 0

// Takes the pointer by reference so that the slot's own field ends up null and a second call does
// nothing.
void releaseFont(dastel::fit::Font*& font) {
  if (font == nullptr) return;
  font->close();
  font->destroy();
  delete font;
  font = nullptr;
}

// A font opened, or null: a font that cannot be loaded or opened is released.
dastel::fit::Font* openFont(bool fromFile, const char* file, const void* image, uint32_t size, bool flag) {
  // A null source is how the optional fonts are left out, and it ends here before anything is
  // allocated.
  if (fromFile ? file == nullptr : image == nullptr) return nullptr;
  auto* font = new dastel::fit::Font;
  const bool loaded = fromFile ? font->loadFromFile(file, flag) : font->loadFromMemory(image, size, flag);
  if (!loaded || !font->open()) {
    font->destroy();
    delete font;
    return nullptr;
  }
  return font;
}

}  // namespace

// Once an instance exists, later calls return it and ignore both arguments.
_sFiTFontManager* _sFiTFontManager::create(_sSceneManager* sceneManager, uint16_t slots) {
  if (_pInstance == nullptr) _pInstance = new _sFiTFontManager(sceneManager, slots);
  return _pInstance;
}

void _sFiTFontManager::destroy() {
  if (_pInstance == nullptr) return;
  _sFiTFontManager* m = _pInstance;
  // The static pointer is cleared before the delete, so nothing that runs during destruction can
  // find the half-destroyed manager through it.
  _pInstance = nullptr;
  delete m;
}

// With 0 slots there is no array at all; the slot < usSlotCount tests keep pSlot from being read.
_sFiTFontManager::_sFiTFontManager(_sSceneManager* sceneManager, uint16_t slots)
    : usSlotCount(slots), pSlot(slots > 0 ? new Slot[slots] : nullptr), pDefaultSceneManager(sceneManager) {}

_sFiTFontManager::~_sFiTFontManager() {
  for (uint16_t s = 0; s < usSlotCount; ++s) resetSlot(s);
  delete[] pSlot;
  pSlot = nullptr;
  usSlotCount = 0;
  pDefaultSceneManager = nullptr;
  gaijiTable.clear();
  spriteTable.clear();
}

// Expects the slot's fonts to be in place already. kFLAG_SETUP is set only at the very end, so
// after a false return the slot holds part of its objects without the flag, and the caller has to
// clean up.
bool _sFiTFontManager::finishSetup(Slot& s, uint32_t characters) {
  s.pCache = new _sFiTFontCache;
  if (!s.pCache->create()) return false;
  s.pCache->setFont(s.pFont[0], s.pFont[1], s.pFont[2], s.pFont[3], 32, 32, 1);
  const uint64_t quads = 2ull * characters;
  // The limit keeps the vertex count, six per quad, within 31 bits. 100 characters give 200 quads
  // and 1200 vertices; a count above the limit gives capacity 0 and no vertex area.
  s.ulCapacity = quads > 0x7FFFFFFFull / 6 ? 0 : static_cast<uint32_t>(quads);
  s.ulQueued = 0;
  if (s.ulCapacity > 0) {
    s.pVertices = new (std::nothrow) _sSerial::_sVertexPCT[static_cast<size_t>(s.ulCapacity) * 6];
    if (s.pVertices == nullptr) return false;
  }
  s.pWrite = s.pVertices;
  s.ulFlags |= kFLAG_SETUP;
  return true;
}

// Whatever the slot held is released first, even if the new set-up then fails. Only file1 is
// required: another font that is absent or does not open just leaves its position null.
bool _sFiTFontManager::setupSlotFromFile(uint16_t slot, uint32_t characters, const char* file1, const char* file2,
                                         const char* file3, const char* file4, uint32_t unused) {
  (void)unused;
  if (slot >= usSlotCount) return false;
  resetSlot(slot);
  Slot& s = pSlot[slot];
  s.pFont[0] = openFont(true, file1, nullptr, 0, false);
  if (s.pFont[0] == nullptr) return false;
  s.pFont[1] = openFont(true, file2, nullptr, 0, true);
  s.pFont[2] = openFont(true, file3, nullptr, 0, true);
  s.pFont[3] = openFont(true, file4, nullptr, 0, true);
  if (!finishSetup(s, characters)) {
    // resetSlot returns at once for a slot without kFLAG_SETUP, so the flag is set by hand to make
    // it free the fonts, cache and vertices obtained so far.
    s.ulFlags |= kFLAG_SETUP;
    resetSlot(slot);
    return false;
  }
  return true;
}

// Same course as setupSlotFromFile, with image1 as the one required font.
bool _sFiTFontManager::setupSlotFromMemory(uint16_t slot, uint32_t characters, const void* image1, uint32_t size1,
                                           const void* image2, uint32_t size2, const void* image3, uint32_t size3,
                                           const void* image4, uint32_t size4, uint32_t unused) {
  (void)unused;
  if (slot >= usSlotCount) return false;
  resetSlot(slot);
  Slot& s = pSlot[slot];
  s.pFont[0] = openFont(false, nullptr, image1, size1, false);
  if (s.pFont[0] == nullptr) return false;
  s.pFont[1] = openFont(false, nullptr, image2, size2, true);
  s.pFont[2] = openFont(false, nullptr, image3, size3, false);
  s.pFont[3] = openFont(false, nullptr, image4, size4, true);
  if (!finishSetup(s, characters)) {
    s.ulFlags |= kFLAG_SETUP;
    resetSlot(slot);
    return false;
  }
  return true;
}

// Can be called on any slot number and more than once, because the flag is cleared with the rest.
// The cache goes before the fonts, since its rasterisers were set up with them.
void _sFiTFontManager::resetSlot(uint16_t slot) {
  if (slot >= usSlotCount) return;
  Slot& s = pSlot[slot];
  if ((s.ulFlags & kFLAG_SETUP) == 0) return;
  if (s.pCache != nullptr) {
    s.pCache->destroy();
    delete s.pCache;
  }
  for (auto& f : s.pFont) releaseFont(f);
  delete[] s.pVertices;
  s.ulFlags = 0;
  s.pCache = nullptr;
  s.ulCapacity = 0;
  s.ulQueued = 0;
  s.pVertices = nullptr;
  s.pWrite = nullptr;
  s.drawList.clear();
}

// The slot takes ownership of cache and will delete it. Passing the cache already in place does
// nothing, as destroying it would leave the slot with a dead pointer. Neither create nor setFont
// is called on the new cache here.
void _sFiTFontManager::replaceCache(uint16_t slot, _sFiTFontCache* cache) {
  if (slot >= usSlotCount || cache == nullptr || cache == pSlot[slot].pCache) return;
  Slot& s = pSlot[slot];
  if (s.pCache != nullptr) {
    s.pCache->destroy();
    delete s.pCache;
  }
  s.pCache = cache;
  s.drawList.clear();  // queued items named the old cache's pages
  s.ulQueued = 0;
  s.pWrite = s.pVertices;
}

// First step of queuing: the caller writes six vertices per glyph from this address and then calls
// addToDraw, which moves it on. Until then repeated calls return the same address. The room must
// be checked first with getFreeGlyphs, as a full area still yields a pointer, namely its end.
_sSerial::_sVertexPCT* _sFiTFontManager::getVertices(uint16_t slot, const DrawItem& item) {
  (void)item;
  return slot < usSlotCount ? pSlot[slot].pWrite : nullptr;
}

void _sFiTFontManager::addToDraw(uint16_t slot, const DrawItem& item) {
  if (!isSlotSetup(slot)) return;
  Slot& s = pSlot[slot];
  // Items past the area's end are refused: the text objects check the room before they write.
  if (item.ulCount > s.ulCapacity - s.ulQueued) return;
  s.drawList.push_back(item);
  s.ulQueued += item.ulCount;
  s.pWrite += static_cast<size_t>(item.ulCount) * 6;
}

uint32_t _sFiTFontManager::getFreeGlyphs(uint16_t slot) const {
  if (!isSlotSetup(slot)) return 0;
  return pSlot[slot].ulCapacity - pSlot[slot].ulQueued;
}

// Stops at the first cache that reports a non-zero result and passes that on through status, which
// may be null.
bool _sFiTFontManager::update(uint32_t* status) {
  for (uint16_t s = 0; s < usSlotCount; ++s) {
    if (!isSlotSetup(s) || pSlot[s].pCache == nullptr) continue;
    const int32_t r = pSlot[s].pCache->update();
    if (r != 0) {
      if (status != nullptr) *status = static_cast<uint32_t>(r);
      return false;
    }
  }
  if (status != nullptr) *status = 0;
  return true;
}

// Turns each queued item into a primitive, slot by slot in the order queued, and then empties the
// queues, so texts have to be queued again for every draw.
void _sFiTFontManager::draw() {
  // Static because the primitives are given its address, which stays valid after this method
  // returns.
  static const _sSerial::_sMatrix34 identity = _sSerial::_sMatrix34::unit;
  const _sFontSceneSeam* seam = sFontSceneSeam_get();
  for (uint16_t n = 0; n < usSlotCount; ++n) {
    Slot& s = pSlot[n];
    if (!isSlotSetup(n) || s.drawList.empty()) continue;
    // The texts of this frame cached their new glyphs after the frame's update had uploaded
    // the pages: a page they changed goes up now, before a quad samples it. Otherwise a text's
    // first frame shows its glyphs missing, or, on a page made this frame (a GL texture with
    // no image yet), as black blocks.
    if (s.pCache != nullptr) s.pCache->update();
    for (DrawItem& item : s.drawList) {
      _sPrimitive primitive(kTriangleList, kGlyphFormat, item.ulCount * 6, item.pVertices, &identity);
      if (primitive.getVertexList() == nullptr) continue;  // the frame's work buffer is full
      _sSerial::_sTexture* texture = item.pTexture;
      // An item without a texture of its own names a cache page by number. The page is looked up
      // only now, and a number past the list leaves the texture null.
      if (texture == nullptr && s.pCache != nullptr && item.ulPage < s.pCache->textureItemList.size()) {
        texture = s.pCache->textureItemList[item.ulPage].pTexture;
      }
      primitive.attribute.pTexture = texture;
      primitive.attribute.ulMatrixMode = ulTransformMode;
      primitive.attribute.bEnableAlphaBlend = true;
      primitive.attribute.usSortGroup = item.usSortGroup;
      if (seam != nullptr && seam->addPrimitive != nullptr)
        seam->addPrimitive(item.pSceneManager != nullptr ? item.pSceneManager : pDefaultSceneManager, &primitive);
    }
    // Rewinds the vertex area for the next round of getVertices and addToDraw. Items skipped above
    // are dropped as well, not kept for later.
    s.ulQueued = 0;
    s.pWrite = s.pVertices;
    s.drawList.clear();
  }
}

// Drops what is queued without drawing it. The cached glyphs stay; clearCache is the call that
// empties those.
void _sFiTFontManager::clear() {
  for (uint16_t n = 0; n < usSlotCount; ++n) {
    if (!isSlotSetup(n)) continue;
    pSlot[n].ulQueued = 0;
    pSlot[n].pWrite = pSlot[n].pVertices;
    pSlot[n].drawList.clear();
  }
}

void _sFiTFontManager::clearCache(uint16_t slot) {
  if (isSlotSetup(slot) && pSlot[slot].pCache != nullptr) pSlot[slot].pCache->clear();
}

// The result is the number of slots, counting those that are not set up and had nothing to clear.
uint16_t _sFiTFontManager::clearCacheAll() {
  for (uint16_t n = 0; n < usSlotCount; ++n) clearCache(n);
  return usSlotCount;
}

uint32_t _sFiTFontManager::getCacheTextureCount(uint16_t slot) const {
  const _sFiTFontCache* c = getCache(slot);
  return c != nullptr ? c->getTextureCount() : 0;
}

void _sFiTFontManager::debugOut(uint16_t slot) {
  if (!isSlotSetup(slot) || pSlot[slot].pCache == nullptr) return;
  char name[32];
  std::snprintf(name, sizeof name, "cache_%d", static_cast<int>(slot));
  pSlot[slot].pCache->debugOut(name);
}

// The result is true even for a null name, which is ignored, so it does not tell whether anything
// was stored.
bool _sFiTFontManager::setGaiji(const char* name, uint16_t code) {
  if (name != nullptr) gaijiTable.emplace(name, code);
  return true;
}

// 0 stands for a null or unknown name, so a gaiji registered with code 0 cannot be told from a
// missing one.
uint16_t _sFiTFontManager::getGaijiByName(const char* name) const {
  if (name == nullptr) return 0;
  auto it = gaijiTable.find(name);
  return it != gaijiTable.end() ? it->second : 0;
}

void _sFiTFontManager::removeGaiji(const char* name) {
  if (name != nullptr) gaijiTable.erase(name);
}

bool _sFiTFontManager::setEmbeddedSprite(const char* name, _sSerial::_sTexture* texture, uint16_t width,
                                         uint16_t height, _sSerial::_sVector4d uv) {
  if (name == nullptr) return true;
  EmbeddedSprite sprite;
  sprite.pTexture = texture;
  sprite.usWidth = width;
  sprite.usHeight = height;
  sprite.uv = uv;
  spriteTable.emplace(name, sprite);
  return true;
}

// A null table or a count of 0 registers nothing and returns true.
bool _sFiTFontManager::setEmbeddedSpritesByTable(const SpriteTable* rows, uint32_t count) {
  bool all = true;
  for (uint32_t i = 0; rows != nullptr && i < count; ++i) {
    char name[64];
    // All 64 bytes are copied whatever the name's length, so the row's name must be at least that
    // large. The last byte is then forced to 0, which cuts an unterminated name to 63 characters.
    std::memcpy(name, rows[i].name, sizeof name);
    name[63] = 0;
    // The call stands before && all, so the remaining rows are still registered after one has
    // returned false.
    all = setEmbeddedSprite(name, rows[i].pTexture, rows[i].usWidth, rows[i].usHeight, rows[i].uv) && all;
  }
  return all;
}

// The pointer leads into the table, so it must not be used after removeEmbeddedSprite has dropped
// that name.
_sFiTFontManager::EmbeddedSprite* _sFiTFontManager::getEmbeddedSprite(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = spriteTable.find(name);
  return it != spriteTable.end() ? &it->second : nullptr;
}

void _sFiTFontManager::removeEmbeddedSprite(const char* name) {
  if (name != nullptr) spriteTable.erase(name);
}
