// The leaf's sort group, its branch's shader, its texture and its rectangle.
#include "game/vostmodules/VostDrawHelper.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"

// Resolves what a leaf needs for drawing, reading the current global space, the environment and
// the leaf's own record at call time and keeping nothing between calls. Sort group and shader come
// from entries filed in the global space, with a fallback when none applies. Textures and
// databases are reached through the kit's objects, and a missing link on the way gives null
// instead of an error, so callers must test the result.
uint16_t vostEnvSortGroup() { return g_pEnv != nullptr ? g_pEnv->_sortGroup : 0; }

uint16_t vostLeafSortGroup(const _velkLeafStatus* leaf) {
  const iVostGlobalSpace& space = iVostGlobalSpace::current();
  const sDrawParam* param = space.findDrawParam(leaf);
  if (param == nullptr) param = &space.getDefaultDrawParam();
  // The test against 0 sees the whole word before the cast: 0x10005 passes and gives group 5.
  if (param->bEnable && param->slSortGroup != 0) return static_cast<uint16_t>(param->slSortGroup);
  return vostEnvSortGroup();
}

int32_t vostBranchShaderId(const _velkBranchStatus* branch) {
  int32_t id = -1;
  if (!iVostGlobalSpace::current().findBranchShader(branch, &id)) return -1;
  return id;
}

_sSerial::_sTexture* vostTextureOf(const XolTexture* texture, int32_t index) {
  if (texture == nullptr || texture->_pDatabase == nullptr) return nullptr;
  const _sSerial::_sSceneDatabase* db = texture->_pDatabase;
  // With 3 textures, indexes 0 to 2 pass, while -1 and 3 give null.
  if (index < 0 || index >= db->getTextureNumber()) return nullptr;
  return db->getTexture(index);
}

_sSerial::_sTexture* vostLeafTexture(const _velkLeafStatus* leaf) {
  if (leaf == nullptr) return nullptr;
  return vostTextureOf(leaf->GetTexturePtr(), leaf->textureIndex);
}

sVostRect vostLeafRect(const _velkLeafStatus* leaf) {
  sVostRect r;
  if (leaf == nullptr || !leaf->pLeafControl) return r;
  r.x0 = leaf->pLeafControl.quadLeft();
  r.y0 = leaf->pLeafControl.quadBottom();
  r.x1 = leaf->pLeafControl.quadRight();
  r.y1 = leaf->pLeafControl.quadTop();
  return r;
}

uint32_t vostLeafResourceCount(const _velkLeafStatus* leaf) {
  if (leaf == nullptr || !leaf->pLeafControl) return 0;
  return leaf->pLeafControl.resourceNum();
}

void* vostLeafResource(const _velkLeafStatus* leaf, uint32_t i, uint32_t* type) {
  if (type != nullptr) *type = 0;
  if (leaf == nullptr || !leaf->pLeafControl || leaf->pDataInst == nullptr) return nullptr;
  const _velqResourceRef ref = leaf->pLeafControl.resource(i);
  if (!ref) return nullptr;
  const auto slot = static_cast<unsigned long>(static_cast<uint32_t>(ref.index()));
  void* object = leaf->pDataInst->GetResourcePtr(slot);
  // The type is filled only together with an object, so a null result comes with type 0.
  if (type != nullptr && object != nullptr) *type = leaf->pDataInst->GetResourceType(slot);
  return object;
}

_sSerial::_sSceneDatabase* vostLeafResourceDatabase(const _velkLeafStatus* leaf, uint32_t i) {
  uint32_t type = 0;
  void* object = vostLeafResource(leaf, i, &type);
  if (object == nullptr) return nullptr;
  // The slot hands out an untyped pointer, so the tag must be matched before each cast.
  if (type == kVelkResourceModel) return static_cast<XolModel*>(object)->_pDatabase;
  if (type == kVelkResourceTexture) return static_cast<XolTexture*>(object)->_pDatabase;
  return nullptr;
}
