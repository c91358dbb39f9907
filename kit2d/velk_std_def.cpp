// The current camera's view, and the texture of a leaf.
#include "kit2d/velk_std_def.h"

#include <cstring>

#include "engine/scene/zirn_camera.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_sprite.h"

// Copies the current camera's view and eye out of the environment, and works out which texture a
// leaf draws with. For quads, pTexture equal to pSlotTexture means that the leaf follows its
// resource slot; a difference means a texture was chosen for it. GetTexturePtr only looks, while
// followSlotTexture also stores the result.
bool VelkCurrentCameraView(QetMatrix34* view, KfVector* eye) {
  if (g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr) return false;
  const _sCamera* camera = g_pEnv->_pCurrentCamera->_pCamera;
  if (camera == nullptr) return false;
  static_assert(sizeof(camera->mtxView) == sizeof(QetMatrix34), "three rows of four floats");
  if (view != nullptr) std::memcpy(view->m, &camera->mtxView, sizeof view->m);
  if (eye != nullptr) *eye = KfVector{camera->vPosition.x, camera->vPosition.y, camera->vPosition.z, 0.0f};
  return true;
}

XolTexture* _velkLeafStatus::GetTexturePtr() const {
  if (resourceKind == kVelkLeafSprite) {
    return pSprite != nullptr && pSprite->pSpriteData != nullptr ? pSprite->pSpriteData->pTexture : nullptr;
  }
  if (resourceKind == kVelkLeafQuad) return quadTexture();
  return nullptr;
}

XolTexture* _velkLeafStatus::quadTexture() const {
  // A texture a module chose stays; so does everything when the leaf has no slot to follow.
  if (pTexture != pSlotTexture || textureSlot == ~0ul || pDataInst == nullptr) return pTexture;
  if (pDataInst->GetResourceType(textureSlot) != kVelkResourceTexture) return nullptr;
  return static_cast<XolTexture*>(pDataInst->GetResourcePtr(textureSlot));
}

XolTexture* _velkLeafStatus::followSlotTexture() {
  // Must be worked out before either field changes, since quadTexture compares the two. A
  // following leaf then gets both set alike, even to null, and so goes on following; a chosen
  // texture stays different from pSlotTexture.
  XolTexture* now = quadTexture();
  if (pTexture == pSlotTexture) pSlotTexture = now;
  pTexture = now;
  return now;
}
