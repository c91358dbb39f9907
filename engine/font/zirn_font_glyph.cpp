// A character's glyph record, page texture and texture rectangle.
#include "engine/font/zirn_font_glyph.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_database.h"
#include "text/Database.h"
#include "text/Glyph.h"

_sFontGlyph::~_sFontGlyph() = default;

// Each return path sets pGlyph and pTexture, but only the last one fills the rectangle. Callers
// must therefore test pTexture before using sizes or coordinates, even when the result is true.
bool _sFontGlyph::setCharByUNICODE(unsigned short code) {
  const dastel::Database* db = pFontDatabase != nullptr ? pFontDatabase->pDatabase : nullptr;
  pGlyph = db != nullptr ? db->getGlyphByUNICODE(code) : nullptr;
  if (pGlyph == nullptr) {
    pTexture = nullptr;
    return false;
  }
  if (pGlyph->page == dastel::Glyph::kNoPage) {
    pTexture = nullptr;
    return true;
  }
  // A page the page database lacks, or one without size, cannot be drawn (nor divided by).
  const _sSerial::_sSceneDatabase* pages = pFontDatabase->pSceneDatabase;
  // The index is compared with the texture count before the page is fetched.
  _sSerial::_sTexture* texture =
      pages != nullptr && pGlyph->page < pages->texture.getSize() ? pages->getTexture(pGlyph->page) : nullptr;
  if (texture == nullptr || texture->width == 0 || texture->height == 0) {
    pTexture = nullptr;
    return true;
  }
  pTexture = texture;
  // For a box from x 10 to 20 the width is 12. On a page 256 wide, fU is 9/256 and fUWidth 12/256,
  // so the rectangle spans texels 9 to 21.
  usWidth = static_cast<uint16_t>(pGlyph->box_x2 - pGlyph->box_x1 + 2);
  usHeight = static_cast<uint16_t>(pGlyph->box_y2 - pGlyph->box_y1 + 2);
  const float width = static_cast<float>(texture->width);
  const float height = static_cast<float>(texture->height);
  fU = static_cast<float>(static_cast<int32_t>(pGlyph->box_x1) - 1) / width;
  fV = static_cast<float>(static_cast<int32_t>(pGlyph->box_y1) - 1) / height;
  fUWidth = static_cast<float>(usWidth) / width;
  fVHeight = static_cast<float>(usHeight) / height;
  return true;
}
