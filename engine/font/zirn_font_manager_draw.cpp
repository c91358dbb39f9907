// The bitmap-font manager's frame: every draw item and underline becomes an immediate
// primitive on its scene manager, and the manager is emptied for the next frame.
#include "engine/font/zirn_font_manager.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/font/zirn_font_database.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"

namespace {

// Turns the glyph quads and underlines gathered during a frame into triangle primitives and hands
// each to a scene manager through a replaceable function table. drawFonts walks the active slots
// first and the underlines second; both paths end in queue, which calls the table g_seam points
// at. The default table leads here, where a null manager drops the primitive. Afterwards the
// vertex write pointers return to the start of their buffers, so the next frame overwrites this
// one's vertices.
void addToSceneManager(_sSceneManager* manager, _sPrimitive* primitive) {
  if (manager != nullptr) manager->addPrimitive(primitive);
}

}  // namespace

const _sFontSceneSeam kFontSceneSeamDefault = {&addToSceneManager};

namespace {

const _sFontSceneSeam* g_seam = &kFontSceneSeamDefault;

constexpr uint32_t kTriangleList = 3;
constexpr uint32_t kGlyphFormat = 0x29;
constexpr uint32_t kBarFormat = 0x9;

uint16_t sortGroupOf(uint32_t itemGroup, uint16_t managerGroup) {
  // The comparison uses all 32 bits before the cast; any other value keeps its low 16 bits, so
  // 0x10002 would sort as group 2.
  return itemGroup == _sFontManager::kSortGroupDefault ? managerGroup : static_cast<uint16_t>(itemGroup);
}

void queue(_sSceneManager* manager, _sPrimitive* primitive) {
  if (g_seam != nullptr && g_seam->addPrimitive != nullptr) g_seam->addPrimitive(manager, primitive);
}

}  // namespace

const _sFontSceneSeam* sFontSceneSeam_get() { return g_seam; }

const _sFontSceneSeam* sFontSceneSeam_set(const _sFontSceneSeam* seam) {
  const _sFontSceneSeam* old = g_seam;
  // A null table is accepted: queue then drops each primitive, while drawFonts still empties its
  // lists.
  g_seam = seam;
  return old;
}

void _sFontManager::drawFonts() {
  // Vertices are copied as they are: the constructor's matrix is the identity.
  static const _sSerial::_sMatrix34 mtxTrans = _sSerial::_sMatrix34::unit;
  for (uint32_t s = 0; pSlot != nullptr && s < ulSlotNumber; ++s) {
    Slot& slot = pSlot[s];
    if (!slot.bActive) continue;
    const _sSerial::_sSceneDatabase* pages = slot.pFontDatabase != nullptr ? slot.pFontDatabase->pSceneDatabase : nullptr;
    for (DrawItem& item : slot.drawItems) {
      // A quad is two triangles, so 10 quads give 60 vertices. The primitive is a local, so a
      // table function that needs it after the call must copy it.
      _sPrimitive primitive(kTriangleList, kGlyphFormat, item.ulQuadNumber * 6, item.pVertices, &mtxTrans);
      if (primitive.getVertexList() == nullptr) continue;  // the work buffer is full this frame
      primitive.attribute.pTexture = pages != nullptr && item.ulPage < static_cast<uint32_t>(pages->texture.getSize())
                                         ? pages->getTexture(static_cast<int32_t>(item.ulPage))
                                         : nullptr;
      primitive.attribute.bEnableAlphaBlend = true;
      primitive.attribute.ulMatrixMode = ulMatrixMode;
      primitive.attribute.usSortGroup = sortGroupOf(item.ulSortGroup, usSortGroup);
      primitive.attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(item.uBlendMode);
      queue(item.pSceneManager != nullptr ? item.pSceneManager : slot.pSceneManager, &primitive);
    }
    slot.drawItems.clear();
  }
  pVerticesWrite = pVertices;

  for (UnderlineItem& item : underlineItems) {
    _sPrimitive primitive(kTriangleList, kBarFormat, 6, item.pVertices, &mtxTrans);
    if (primitive.getVertexList() == nullptr) continue;
    primitive.attribute.bEnableAlphaBlend = true;
    primitive.attribute.ulMatrixMode = ulMatrixMode;
    primitive.attribute.usSortGroup = sortGroupOf(item.ulSortGroup, usSortGroup);
    _sPrimitive::uColorCurrent = 0xFFFFFFFFu;
    _sSceneManager* target = item.pSceneManager;
    // An underline item records no slot, so without a manager of its own it goes to the first
    // slot's.
    if (target == nullptr && pSlot != nullptr && ulSlotNumber > 0) target = pSlot[0].pSceneManager;
    queue(target, &primitive);
  }
  pUnderlineVerticesWrite = pUnderlineVertices;
  ulUnderlineNumber = 0;
  underlineItems.clear();
}
