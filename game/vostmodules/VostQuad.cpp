// The shared last steps of the self-filled quads.
#include "game/vostmodules/VostQuad.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/render/xol_env.h"

// These helpers carry a quad from data to the scene manager: texture lookup, placement, the mask
// decision, then queueing. The lookup checks the index in 64 bits before narrowing it, so
// 4294967296 is refused and does not wrap to texture 0. vostQueueQuad does not ask vostMaskApplies
// itself; its caller passes the decision in.
_sSerial::_sTexture* vostDatabaseTexture(const _sSerial::_sSceneDatabase* db, int64_t index) {
  if (db == nullptr || index < 0 || index >= db->getTextureNumber()) return nullptr;
  return db->getTexture(static_cast<int32_t>(index));
}

_sSerial::_sMatrix34 vostMovedLocal(const _sSerial::_sMatrix34& m, float x, float y) {
  _sSerial::_sMatrix34 out = m;
  // Only the translation column changes. With unit axes and a translation of 10 in x, moving by x
  // = 5 gives 15; with the x axis doubled it gives 20.
  for (int r = 0; r < 3; ++r) out.m[r][3] = m.m[r][0] * x + m.m[r][1] * y + m.m[r][3];
  return out;
}

bool vostMaskApplies(bool maskWord) {
  const PrimitiveDrawMaskInfo& mask = _velmPrimitiveDrawMask::_sMaskInfo;
  return maskWord && mask.bEnable && mask.pTexture != nullptr && vostMaskShaderAvailable();
}

bool vostQueueQuad(cMomPrimitive& batch, const _sSerial::_sMatrix34& m, bool masked,
                   PrimitiveDrawCallbackDataTex2* record) {
  _sPrimitive* p = batch.pPrimitive;
  if (p == nullptr) return false;
  _sAttribute& a = p->attribute;
  // Clears any callback left on the attribute, so that only the masked path below can set one.
  a.pCallback = nullptr;
  a.pUserData = 0;
  bool queue = g_pEnv != nullptr && g_pEnv->_pSceneManager != nullptr;
  if (queue && masked && record != nullptr) {
    const PrimitiveDrawMaskInfo& mask = _velmPrimitiveDrawMask::_sMaskInfo;
    *record = PrimitiveDrawCallbackDataTex2{};
    record->ulPrimitiveType = static_cast<uint32_t>(p->ulPrimitiveType);
    record->pTexture = a.pTexture;
    record->pMaskTexture = mask.pTexture;
    record->pAttribute = &a;
    record->ucWrapU = 2;
    record->ucWrapV = 2;
    record->ucMaskWrapU = mask.ucWrapU;
    record->ucMaskWrapV = mask.ucWrapV;
    calc_uv_primitive_draw_mask(batch, m, mask, record);
    queue = PrimitiveDrawCallbackTable::fileMask(p, *record);
  }
  if (queue) g_pEnv->_pSceneManager->addPrimitive(p);
  // Runs for a skipped quad too, so the primitive is closed on each path past the null test.
  p->terminate();
  return queue;
}
