// The primitive draw module, second version: drawn through a packet callback, masked or not.
#include <new>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "kit2d/render/xol_env.h"

// Draws the leaf's quad through a packet callback instead of the render attribute alone.
// _buildQuad of the first version writes the quad into the batch; DrawCallingNow then fills a
// masked or a normal record from it and files that record in the frame's callback table. Filing
// also points the primitive at its callback, so it has to happen before the primitive goes to the
// scene manager. The masked path depends on a mask published earlier in the shared _sMaskInfo.
_velmPrimitiveDraw2::_velmPrimitiveDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmPrimitiveDraw(trunk, branch, leaf, kLayoutBytes) {
  if (!isShortBlock()) iVostGlobalSpace::current().Insert(trunk, this);
}

_velmPrimitiveDraw2::~_velmPrimitiveDraw2() = default;

_velkMomBase* _velmPrimitiveDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmPrimitiveDraw2(trunk, branch, leaf);
}

// Looks at the leaf alone, so a texture set with setUserTexture does not show up here.
_sSerial::_sTexture* _velmPrimitiveDraw2::getTexture() const { return vostLeafTexture(_pLeafStatus); }

void _velmPrimitiveDraw2::DrawCallingNow(QetMatrix* m, float) {
  // pPrimitive is tested here because the code after _buildQuad reads it directly.
  if (isInert() || !bEnable || pBatch == nullptr || pBatch->pPrimitive == nullptr || _pLeafStatus == nullptr) return;
  _sSerial::_sMatrix34 transform;
  _sSerial::_sColor8 colour;
  // The callbacks draw a texture: a leaf without one draws nothing.
  if (!_buildQuad(m, true, &transform, &colour)) return;
  _sPrimitive* p = pBatch->pPrimitive;
  const cVostBlock b = block();
  // The narrowing keeps the low byte: a word of 0x102 gives 2.
  const auto wrapU = static_cast<uint8_t>(b.u32(24));
  const auto wrapV = static_cast<uint8_t>(b.u32(28));
  const PrimitiveDrawMaskInfo& mask = _velmPrimitiveDrawMask::_sMaskInfo;
  bool filed;
  // If one of these conditions fails the quad is still drawn, unmasked, by the other branch.
  if (b.s32(32) != 0 && mask.bEnable && mask.pTexture != nullptr && vostMaskShaderAvailable()) {
    // Cleared first, since calc_uv_primitive_draw_mask can return without writing the corners, and
    // those of an earlier draw would otherwise remain.
    maskRecord = PrimitiveDrawCallbackDataTex2{};
    maskRecord.ulPrimitiveType = static_cast<uint32_t>(p->ulPrimitiveType);
    maskRecord.pTexture = p->attribute.pTexture;
    maskRecord.pMaskTexture = mask.pTexture;
    maskRecord.pAttribute = &p->attribute;
    maskRecord.ucWrapU = wrapU;
    maskRecord.ucWrapV = wrapV;
    maskRecord.ucMaskWrapU = mask.ucWrapU;
    maskRecord.ucMaskWrapV = mask.ucWrapV;
    calc_uv_primitive_draw_mask(*pBatch, transform, mask, &maskRecord);
    filed = PrimitiveDrawCallbackTable::fileMask(p, maskRecord);
  } else {
    normalRecord = PrimitiveDrawCallbackDataTex1{};
    normalRecord.ulPrimitiveType = static_cast<uint32_t>(p->ulPrimitiveType);
    const auto* v = static_cast<const _sPolyVertexPCT*>(p->getVertexList());
    for (int k = 0; k < 4; ++k) {
      normalRecord.aVertex[k] = v[k];
      // All four corners get the colour _buildQuad chose, which is the override when one is set.
      normalRecord.aVertex[k].color = colour.ulColor;
    }
    normalRecord.pTexture = p->attribute.pTexture;
    normalRecord.pAttribute = &p->attribute;
    normalRecord.ucWrapU = wrapU;
    normalRecord.ucWrapV = wrapV;
    filed = PrimitiveDrawCallbackTable::fileNormal(p, normalRecord);
  }
  // A full callback table skips the quad.
  if (filed && g_pEnv != nullptr && g_pEnv->_pSceneManager != nullptr) g_pEnv->_pSceneManager->addPrimitive(p);
  // Reached whether or not the record was filed; the table has its own copy of the attribute by
  // then.
  p->terminate();
}
