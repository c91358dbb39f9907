/*
 * Lets objects cast shadows by giving them a simplified model for the shadow scene and boxes for
 * the shadow light's fit. cShadowingObject derives both from its visible models: createShadowModel
 * builds them once the models exist, and draw then submits them as its two flags allow.
 * cShadowModelObject instead builds its models from duplicated shape headers, and its draw and
 * clip are separate calls. In both classes the clippers belong to the object, while the renderer
 * is only handed pointers.
 */
#include "game/renderer/ShadowingObject.h"

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowLight.h"
#include "kormelin/ClassObject.h"

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

// The renderer keeps three clipper lists; an index beyond them registers nothing.
void registerClippers(uint32_t index, const std::vector<cShadowClipper*>& clippers) {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr || index >= static_cast<uint32_t>(cRenderer::kShadowClipperCount)) return;
  for (cShadowClipper* clipper : clippers) {
    renderer->addShadowClipper(static_cast<cRenderer::SHADOW_CLIPPER_ID>(index), clipper);
  }
}

// destroy has to come before delete, because the clipper's destructor does not free its point
// arrays.
void releaseClippers(std::vector<cShadowClipper*>& clippers) {
  for (cShadowClipper* clipper : clippers) {
    clipper->destroy();
    delete clipper;
  }
  clippers.clear();
}

}  // namespace

// ---- cShadowingObject ----

cShadowingObject::cShadowingObject()
    : ulShadowSceneManagerID(static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0)) {}

cShadowingObject::~cShadowingObject() { cShadowingObject::destroy(); }

// Needs the models to be in place, since shapes and clippers are both taken from them. Run it once
// between calls of destroy: it overwrites the shadow header and model pointers and appends to the
// clipper list.
void cShadowingObject::createShadowModel(unsigned char shadowMapIndex) {
  // 1.
  ulShadowMapIndex = shadowMapIndex;
  // 2. The casting shapes in model and shape order, one variant per material.
  std::vector<_sSerial::_sShape*> kept;
  cShaderDriverManager* drivers = driverManager();
  forEachShape([&](_sModel*, _sSerial::_sShape* shape) {
    if (!isShadowShape(shape)) return;
    kept.push_back(shape);
    _sSerial::_sState* material = shape->state;
    // A shape without a material is still kept and later gets a null state, as does one whose
    // clone failed. Further shapes with a known material reuse its variant.
    if (material == nullptr || shadowMaterials.count(material) != 0) return;
    auto* variant = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(material, true));
    if (variant == nullptr) return;
    variant->shaderName.set("shadowMap");
    // A clone carries its source's draw callback and the source driver's data; without a
    // driver for the variant they would draw it through the source's state.
    variant->callBack = nullptr;
    // Cleared before the attach below, because a driver's updateMaterial installs its own callback
    // and argument, which must survive.
    variant->callBackArg = nullptr;
    if (drivers != nullptr) drivers->attachShaderDriver(variant, nullptr, nullptr);
    variant->fillType = _sScene::kFILL_OPAQUE;
    shadowMaterials.emplace(material, variant);
  });
  // 3. The shadow model shares the casters' display lists; its header is never prepared
  // (createShape already counts every shape opaque).
  if (!kept.empty()) {
    // With no casting shape neither header nor model is made, and draw returns at once.
    pShadowShapeHeader =
        static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
    pShadowShapeHeader->createShape(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      _sSerial::_sShape* shape = pShadowShapeHeader->getShape(i);
      // Looked up by the source material, so shapes that shared a material share its variant too.
      const auto variant = shadowMaterials.find(kept[i]->state);
      shape->state = variant != shadowMaterials.end() ? variant->second : nullptr;
      shape->displayList = kept[i]->displayList;
    }
    pShadowModel = new _sStandardModel;
    pShadowModel->initialize(pShadowShapeHeader);
    // One matrix places the shapes of all models here, whereas each clipper below follows the
    // matrix of its own model.
    pShadowModel->entryWorldMatrix(&ownWorldMatrix);
  }
  // 4. One clipper per model with a casting shape.
  for (_sModel* model : models) {
    _sSerial::_sShapeHeader* header = model->getShapeHeader();
    if (header == nullptr) continue;
    bool casts = false;
    // One casting shape is enough, and the clipper then covers the bounds of the whole header,
    // including shapes that cast nothing.
    for (int32_t i = 0; i < header->getShapeNumber() && !casts; ++i) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
      casts = shape != nullptr && isShadowShape(shape);
    }
    if (!casts) continue;
    auto* clipper = new cShadowClipper;
    clipper->initialize(header, model->getWorldMatrix());
    shadowClippers.push_back(clipper);
  }
}

void cShadowingObject::clipShadow() const { registerClippers(ulShadowMapIndex, shadowClippers); }

// Drawing a shadow includes registering the clippers, so that the light's fit takes the caster
// into account. With bClipShadow alone the object affects the fit without being drawn into the
// map.
void cShadowingObject::draw() {
  if (pShadowModel == nullptr) return;
  if (bDrawShadow) {
    clipShadow();
    if (_sSceneManager* manager = _sSceneManager::get(ulShadowSceneManagerID)) manager->addModel(pShadowModel);
  } else if (bClipShadow) {
    clipShadow();
  }
}

// The shadow model goes before the header it was initialized with. Variants are detached from
// their drivers while still held, and pointers are nulled and lists emptied, so a second call
// finds nothing left to release here.
void cShadowingObject::destroy() {
  cModelObject::destroy();
  releaseClippers(shadowClippers);
  delete pShadowModel;
  pShadowModel = nullptr;
  cShaderDriverManager* drivers = driverManager();
  for (const auto& [material, variant] : shadowMaterials) {
    if (drivers != nullptr) drivers->detachShaderDriver(variant);
    variant->unlink();
  }
  shadowMaterials.clear();
  if (pShadowShapeHeader != nullptr) {
    // The shapes point at the variants and display lists without holding them.
    for (int32_t i = 0; i < pShadowShapeHeader->getShapeNumber(); ++i) {
      _sSerial::_sShape* shape = pShadowShapeHeader->getShape(static_cast<unsigned long>(i));
      if (shape == nullptr) continue;
      // Cut before the header is unlinked, so that its teardown cannot reach variants already
      // given up above or display lists that belong to the casters.
      shape->state = nullptr;
      shape->displayList = nullptr;
    }
    pShadowShapeHeader->unlink();
    pShadowShapeHeader = nullptr;
  }
}

// ---- cShadowModelObject ----

cShadowModelObject::~cShadowModelObject() { cShadowModelObject::destroy(); }

// Without a database the count is 0, and the object still ends up loaded, just with no models.
// Drivers are attached before the materials are recorded, and every model gets a clipper without a
// test for casting shapes.
bool cShadowModelObject::arrange(const tShaderOptions* options) {
  const int16_t n = pSceneDatabase != nullptr ? pSceneDatabase->getShapeHeaderNumber() : 0;
  for (int16_t i = 0; i < n; ++i) {
    auto* model = new _sStandardModel;
    model->initialize(pDuplicator->getDuplicatedShapeHeader(pSceneDatabase->getShapeHeader(i)));
    model->entryWorldMatrix(placement());
    models.push_back(model);
  }
  if (cShaderDriverManager* drivers = driverManager()) drivers->attachShaderDriver(models, options);
  recordArrangedMaterials();
  for (_sModel* model : models) {
    auto* clipper = new cShadowClipper;
    clipper->initialize(model->getShapeHeader(), model->getWorldMatrix());
    shadowClippers.push_back(clipper);
  }
  bLoaded = true;
  return true;
}

// Adds the models only; the clippers reach the renderer through clip, which the caller invokes
// separately.
void cShadowModelObject::draw() {
  if (!bLoaded) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  if (manager == nullptr) return;
  for (_sModel* model : models) manager->addModel(model);
}

void cShadowModelObject::clip() { registerClippers(ulShadowMapIndex, shadowClippers); }

// Clippers keep a matrix pointer of their own, so each has to be redirected along with its model
// or the light would be fitted around the old placement.
void cShadowModelObject::entryWorldMatrix(_sSerial::_sMatrix34* matrix) {
  pWorldMatrix = matrix;
  // Models and clippers made before follow the new placement too.
  for (_sModel* model : models) model->entryWorldMatrix(placement());
  for (cShadowClipper* clipper : shadowClippers) clipper->pMatrix = placement();
}

// Releasing the clippers after the base teardown is fine, as their destroy does not read the
// matrix they point to.
void cShadowModelObject::destroy() {
  cModelObject::destroy();
  releaseClippers(shadowClippers);
}
