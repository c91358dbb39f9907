/*
 * Builds the road models of a course for the shadow pass by swapping road materials for
 * stripped-down clones. arrange creates the blocks, clones the road materials into a map keyed by
 * the source material, hands that map to the blocks, then collects the block models again before
 * attaching drivers. destroy runs the base teardown first, then detaches and unlinks the clones,
 * which this object holds through the map.
 */
#include "game/renderer/ShadowCourseObject.h"

#include <string_view>

#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "kormelin/ClassObject.h"

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

}  // namespace

cShadowCourseObject::~cShadowCourseObject() { cShadowCourseObject::destroy(); }

bool cShadowCourseObject::isShadowState(const _sSerial::_sState* state) {
  return shaderIs(state, "road") || shaderIs(state, "roadShadow");
}

// One matching shape is enough; a null model or header counts as no match.
bool cShadowCourseObject::isShadowModel(const _sModel* model) const {
  const _sSerial::_sShapeHeader* header = model != nullptr ? model->getShapeHeader() : nullptr;
  if (header == nullptr) return false;
  for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
    const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
    if (shape != nullptr && isShadowState(shape->state)) return true;
  }
  return false;
}

bool cShadowCourseObject::arrange(const tShaderOptions*) {
  // 1.
  createBlocks(_sSceneManager::get(ulSceneManagerID), pSceneDatabase, blocks);
  models.clear();
  for (const cBlock* block : blocks) block->getModelArray(models);
  // 2. One variant per road material: opaque, its lighting texture only.
  for (const auto& entry : variants) entry.second->unlink();
  variants.clear();
  forEachShape([this](_sModel*, _sSerial::_sShape* shape) {
    _sSerial::_sState* m = shape->state;
    // Shapes that share a material share one variant; the lookup prevents a second clone.
    if (!isShadowState(m) || variants.count(m) != 0) return;
    auto* variant = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(m, true));
    if (variant == nullptr) return;
    // The clone carries the source driver's callback and data until its own driver is attached.
    variant->callBack = nullptr;
    variant->callBackArg = nullptr;
    if (variant->fillType == _sScene::kFILL_TRANSPARENT) variant->fillType = _sScene::kFILL_OPAQUE;
    _sSerial::_sTexture* lighting = nullptr;
    const int count = m->getTextureNumber();
    // The first match wins, so a material with both texture types keeps the one at the lower
    // index. Without a match lighting stays null, and so does slot 0 of the variant.
    for (int t = 0; t < count && lighting == nullptr; ++t) {
      _sSerial::_sTexture* texture = m->getTexture(t);
      if (texture == nullptr) continue;
      if (texture->textureType == _sScene::kTEXTURE_TYPE_EX0 ||
          texture->textureType == _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING) {
        lighting = texture;
      }
    }
    variant->texture.setArraySize(0);
    variant->texture.setArraySize(1);
    variant->texture.set(0, lighting);
    // isShadowState let only two names through, so a material that is not "roadShadow" is "road"
    // here.
    variant->shaderName.set(shaderIs(m, "roadShadow") ? "shadowMapOT" : "shadowMapOT2");
    variants.emplace(m, variant);
  });
  // 3. and 4.
  for (cBlock* block : blocks) block->removeNoShadowShapes(variants);
  // Collected afresh because the blocks have just been changed; the drivers go to the models they
  // give now.
  models.clear();
  for (const cBlock* block : blocks) block->getModelArray(models);
  // 5.
  if (cShaderDriverManager* drivers = driverManager()) drivers->attachShaderDriver(models, nullptr);
  bLoaded = true;
  return true;
}

void cShadowCourseObject::destroy() {
  cCourseObject::destroy();
  cShaderDriverManager* drivers = driverManager();
  for (const auto& entry : variants) {
    // Detached while the variant is still held, since unlink gives up this object's hold on it.
    if (drivers != nullptr) drivers->detachShaderDriver(entry.second);
    entry.second->unlink();
  }
  variants.clear();
}
