/*
 * Draws each shape header of a scene database as its own model, on duplicated headers, and lets
 * the shapes' materials be exchanged by name for those of a separately loaded set. Both loads pass
 * through arrange, which builds the models, settles shader names, attaches drivers and then
 * records every shape's material. setMaterial only repoints shapes, and that record is what
 * resetMaterial restores from. For this reason destroy resets the materials before it detaches
 * drivers and releases models, duplicates and database.
 */
#include "game/renderer/ModelObject.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderUtility.h"
#include "game/util/FileUtil.h"
#include "kormelin/ClassObject.h"

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

}  // namespace

// ---- cMaterial ----

void cMaterial::load(_sSerial::_sSceneDatabase* database, const tShaderOptions* options) {
  // Adds to the states already held, so several databases can fill one set. Drivers are attached
  // to the clones and not to the database's own states; a state that cannot be cloned is left out.
  if (database == nullptr) return;
  cShaderDriverManager* drivers = driverManager();
  const int16_t n = database->getStateNumber();
  for (int16_t i = 0; i < n; ++i) {
    const _sSerial::_sState* source = database->getState(i);
    if (source == nullptr) continue;
    auto* copy = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(source, true));
    if (copy == nullptr) continue;
    if (drivers != nullptr) drivers->attachShaderDriver(copy, options, nullptr);
    states.push_back(copy);
  }
}

// Searches in load order, so the earliest loaded of several states with the same name wins.
_sSerial::_sState* cMaterial::getState(const char* name) const {
  const char* wanted = textOf(name);
  for (_sSerial::_sState* state : states) {
    if (std::strcmp(textOf(state->name.getText()), wanted) == 0) return state;
  }
  return nullptr;
}

_sSerial::_sState* cMaterial::getStateByFullName(const char* fullName) const {
  const char* wanted = textOf(fullName);
  for (_sSerial::_sState* state : states) {
    if (std::strcmp(textOf(state->fullName.getText()), wanted) == 0) return state;
  }
  return nullptr;
}

// Shapes that received these states through cModelObject::setMaterial still point at them, so call
// resetMaterial on those objects first. Each driver is detached while its state is still held.
void cMaterial::destroy() {
  cShaderDriverManager* drivers = driverManager();
  for (_sSerial::_sState* state : states) {
    if (drivers != nullptr) drivers->detachShaderDriver(state);
    state->unlink();
  }
  states.clear();
}

void cMaterial::dump() const {
  for (const _sSerial::_sState* state : states) cShaderUtility::dumpState(state);
}

// ---- cModelObject ----

cModelObject::cModelObject()
    : ulSceneManagerID(static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_MAIN)),
      ownWorldMatrix(_sSerial::_sMatrix34::unit) {}

cModelObject::~cModelObject() { cModelObject::destroy(); }

// A null or empty path and a file that yields no database both return false with bLoaded still
// false, so draw does nothing.
bool cModelObject::load(const char* path, const tShaderOptions* options) {
  if (bLoaded) destroy();
  if (path != nullptr && path[0] != '\0') {
    pSceneDatabase = cFileUtil::createSceneDatabaseFromFile(path);
    if (pSceneDatabase != nullptr) pSceneDatabase->deleteTextureFile();
  }
  // Marks the database as this object's own, which makes releaseModels destroy it.
  bDatabaseFromCaller = false;
  if (pSceneDatabase == nullptr) return false;
  pDuplicator = new cResourceDuplicator;
  pDuplicator->initialize(pSceneDatabase);
  arrange(options);
  return true;
}

// The database remains the caller's: releaseModels forgets the pointer without destroying it.
bool cModelObject::load(_sSerial::_sSceneDatabase* database, const tShaderOptions* options) {
  if (bLoaded) destroy();
  pSceneDatabase = database;
  bDatabaseFromCaller = true;
  pDuplicator = new cResourceDuplicator;
  pDuplicator->initialize(pSceneDatabase);
  arrange(options);
  return true;
}

// The order counts. Shader names must be final before the drivers are attached, and the materials
// are recorded after that, so a reset returns to the state with drivers.
bool cModelObject::arrange(const tShaderOptions* options) {
  // 1. One model per header, on the private copy, placed with the own matrix.
  const int16_t n = pSceneDatabase != nullptr ? pSceneDatabase->getShapeHeaderNumber() : 0;
  for (int16_t i = 0; i < n; ++i) {
    auto* model = new _sStandardModel;
    model->initialize(pDuplicator->getDuplicatedShapeHeader(pSceneDatabase->getShapeHeader(i)));
    // All models share this one matrix by address.
    model->entryWorldMatrix(&ownWorldMatrix);
    models.push_back(model);
  }
  // 2. Transparent glass drawn by the body shader gets its glass variant.
  for (_sSerial::_sState* state : collectMaterials()) {
    const char* name = textOf(state->name.getText());
    // A transparent "door_winglass" with shader carDSC1GFA becomes carDSC1GFAg; the same material
    // with an opaque fill is left alone. The shader name must match exactly, so a material already
    // changed is not changed again.
    if (std::strstr(name, "winglass") == nullptr && std::strstr(name, "lambert") == nullptr) continue;
    if (state->fillType != _sScene::kFILL_TRANSPARENT) continue;
    if (std::strcmp(textOf(state->shaderName.getText()), "carDSC1GFA") != 0) continue;
    state->shaderName.set("carDSC1GFAg");
  }
  // 3.
  if (cShaderDriverManager* drivers = driverManager()) drivers->attachShaderDriver(models, options);
  // 4.
  recordArrangedMaterials();
  // 5.
  cacheTexture();
  bLoaded = true;
  return true;
}

void cModelObject::update() {}

void cModelObject::draw() {
  if (!bLoaded) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  if (manager == nullptr) return;
  for (_sModel* model : models) manager->addModel(model);
}

// With a set still swapped in, detaching would reach the set's states and miss the object's own,
// hence the reset first. It also needs the models, through which it finds the shapes.
void cModelObject::destroy() {
  bLoaded = false;
  resetMaterial();
  releaseModels();
  arrangedMaterials.clear();
}

// Users go before what they use: drivers, models, the duplicator with the headers they draw, and
// last the database.
void cModelObject::releaseModels() {
  if (cShaderDriverManager* drivers = driverManager(); drivers != nullptr && !models.empty()) {
    drivers->detachShaderDriver(models);
  }
  for (_sModel* model : models) delete model;
  models.clear();
  if (pDuplicator != nullptr) {
    pDuplicator->destroy();
    delete pDuplicator;
    pDuplicator = nullptr;
  }
  if (pSceneDatabase != nullptr && !bDatabaseFromCaller) pSceneDatabase->destroy();
  pSceneDatabase = nullptr;
}

// Looks up each shape's current material name; shapes without a match keep what they have, so sets
// covering different names can be applied one after another. The set must stay alive until the
// materials are reset or replaced. No drivers are attached here, as cMaterial::load has done that.
void cModelObject::setMaterial(cMaterial* material) {
  if (material == nullptr) return;
  forEachShape([material](_sModel*, _sSerial::_sShape* shape) {
    const char* name = shape->state != nullptr ? shape->state->name.getText() : "";
    if (_sSerial::_sState* found = material->getState(name)) shape->state = found;
  });
}

// Puts back a recorded null as well; shapes missing from the record are untouched.
void cModelObject::resetMaterial() {
  forEachShape([this](_sModel*, _sSerial::_sShape* shape) {
    const auto it = arrangedMaterials.find(shape);
    if (it != arrangedMaterials.end()) shape->state = it->second;
  });
}

void cModelObject::recordArrangedMaterials() {
  // Drops the shape addresses of an earlier load, which are keys here.
  arrangedMaterials.clear();
  forEachShape([this](_sModel*, _sSerial::_sShape* shape) { arrangedMaterials[shape] = shape->state; });
}

// Reads the materials in use now, so after setMaterial the result contains the swapped-in ones.
// The set is ordered by address, not by shape.
std::set<_sSerial::_sState*> cModelObject::collectMaterials() const {
  std::set<_sSerial::_sState*> materials;
  forEachShape([&materials](_sModel*, _sSerial::_sShape* shape) {
    if (shape->state != nullptr) materials.insert(shape->state);
  });
  return materials;
}

void cModelObject::setSortGroup(unsigned short group) {
  for (_sModel* model : models) model->setSortGroup(group);
}

void cModelObject::addSortGroup(short delta) {
  // The sum wraps in 16 bits: group 2 with delta -3 becomes 65535.
  for (_sModel* model : models) model->setSortGroup(static_cast<unsigned short>(model->getSortGroup() + delta));
}

// The bias is written into the material, so it affects every shape sharing it, including other
// objects' shapes when the material comes from a common set.
void cModelObject::setDepthBias(signed char bias, float rate) {
  forEachShape([bias, rate](_sModel*, _sSerial::_sShape* shape) {
    if (shape->state == nullptr) return;
    shape->state->depthBias = bias;
    shape->state->depthBiasRate = rate;
  });
}

// Goes through all models without stopping at the first match. The result tells whether a name
// matched, not whether its visibility changed; an empty footer matches every model.
bool cModelObject::hideModelByFooter(const char* footer, bool hide) {
  bool matched = false;
  for (_sModel* model : models) {
    if (!isTerminateWith(textOf(model->getName()), footer)) continue;
    model->enableHide(hide);
    matched = true;
  }
  return matched;
}

std::set<_sSerial::_sTexture*> cModelObject::collectTextures() const {
  std::set<_sSerial::_sTexture*> textures;
  for (_sSerial::_sState* state : collectMaterials()) {
    // A negative count simply skips the loop.
    const int count = state->getTextureNumber();  // 8-bit signed in the material
    for (int t = 0; t < count; ++t) {
      if (_sSerial::_sTexture* texture = state->getTexture(t)) textures.insert(texture);
    }
  }
  return textures;
}

void cModelObject::cacheTexture() {
  cRenderer* renderer = cRenderer::getInstance();
  // Without its post effects the renderer has nothing to draw a texture with (and no graphics
  // may be up at all): there is nothing to make resident.
  if (renderer == nullptr || renderer->getPostEffect() == nullptr) return;
  // Lives until the function returns, so all the cacheTexture calls below fall within one batch.
  const cRenderer::cUploadBatch batch;
  for (_sSerial::_sTexture* texture : collectTextures()) renderer->cacheTexture(texture);
}

bool cModelObject::isBeginWith(const char* text, const char* prefix) {
  const char* t = textOf(text);
  const char* p = textOf(prefix);
  return std::strncmp(t, p, std::strlen(p)) == 0;
}

bool cModelObject::isTerminateWith(const char* text, const char* suffix) {
  const char* t = textOf(text);
  const char* s = textOf(suffix);
  const size_t tl = std::strlen(t);
  const size_t sl = std::strlen(s);
  // The length test comes first because the unsigned subtraction would wrap for a longer suffix.
  // For "door_lo" and "_lo" the comparison starts at 7 - 3 = 4.
  return sl <= tl && std::strcmp(t + (tl - sl), s) == 0;
}

bool cModelObject::attachResourceToDebugger(const char* groupName) {
  // A duplicator exists only between a load and the next release, so false means there is nothing
  // to register.
  if (pDuplicator == nullptr) return false;
  pDuplicator->attachToDebugger(groupName);
  return true;
}

bool cModelObject::detachResourceFromDebugger() {
  if (pDuplicator == nullptr) return false;
  pDuplicator->detachFromDebugger();
  return true;
}

void cModelObject::dump() const {
  if (pDuplicator != nullptr) pDuplicator->dump();
}
