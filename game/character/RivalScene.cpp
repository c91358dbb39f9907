// The character scene: the shared shadow model, the share slots and the models.
#include "game/character/RivalScene.h"

#include <algorithm>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/character/RivalObjectResource.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/FileUtil.h"

namespace {

cShaderDriverManager* drivers() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

}  // namespace

cRivalScene::~cRivalScene() { destroy(); }

// The path is not used. Without a character database there are no slots, so no model can be made;
// without a shadow model the scene still works, and its characters get a null ground shape.
void cRivalScene::initialize(const char* /*path*/) {
  const cRivalSceneDB* db = cRivalSceneDB::getInstance();
  if (db != nullptr && !db->strShadowModel.empty()) {
    pSharedDatabase = cFileUtil::createSceneDatabaseFromFile(db->strShadowModel.c_str());
  }
  if (pSharedDatabase != nullptr) {
    pSharedDatabase->deleteTextureFile();
    cShaderDriverManager* manager = drivers();
    for (int32_t s = 0; s < pSharedDatabase->state._size; ++s) {
      _sSerial::_sState* state = pSharedDatabase->state[s];
      if (state == nullptr) continue;
      // The name and alpha reference are set before the state is handed to the driver manager.
      state->shaderName.set(kShadowShaderName);
      state->alphaRef = 0;
      if (manager != nullptr) manager->attachShaderDriver(state, nullptr, nullptr);
    }
  }
  // Slot i belongs to database entry i, which is what lets slotOf() use the database's index
  // directly.
  apShares.assign(db != nullptr ? db->getInfoNumber() : 0, nullptr);
  bShares = true;
}

void cRivalScene::destroy() {
  // The flag makes a second call, such as the destructor's after an explicit destroy(), skip the
  // shares.
  if (bShares) {
    if (const cRivalSceneDB* db = cRivalSceneDB::getInstance()) {
      for (uint32_t i = 0; i < db->getInfoNumber(); ++i) releaseSharedResource(db->getInfo(i)->name.c_str(), true);
    }
    // Slots the database no longer names go too.
    for (sShare* share : apShares) {
      if (share == nullptr) continue;
      delete share->pResource;
      delete share;
    }
    apShares.clear();
    bShares = false;
  }
  for (cRivalObject* model : apModels) {
    model->destroy();
    delete model;
  }
  apModels.clear();
  if (pSharedDatabase != nullptr) {
    // The drivers are detached while the states still exist, since destroying the database comes
    // next. The null pointer afterwards keeps a repeated call from doing this twice.
    if (cShaderDriverManager* manager = drivers()) {
      for (int32_t s = 0; s < pSharedDatabase->state._size; ++s) manager->detachShaderDriver(pSharedDatabase->state[s]);
    }
    pSharedDatabase->destroy();
    pSharedDatabase = nullptr;
  }
}

// The index is also checked against apShares, which is empty before initialize() and after
// destroy(). Callers then get -1 instead of a slot outside the array.
int32_t cRivalScene::slotOf(const char* name) const {
  const cRivalSceneDB* db = cRivalSceneDB::getInstance();
  if (db == nullptr || name == nullptr) return -1;
  const int32_t index = db->getIndex(name);
  return index >= 0 && static_cast<size_t>(index) < apShares.size() ? index : -1;
}

cRivalScene::sShare* cRivalScene::createSharedResource(const char* name) {
  const int32_t slot = slotOf(name);
  if (slot < 0) return nullptr;
  // A reference to the slot itself, so that the assignment below stores the new share in the
  // array.
  sShare*& share = apShares[static_cast<size_t>(slot)];
  if (share != nullptr) {
    ++share->slCount;
    return share;
  }
  share = new sShare;
  share->slCount = 1;
  const cRivalSceneDB::sResourceInfo* entry = cRivalSceneDB::getInstance()->getInfo(static_cast<uint32_t>(slot));
  // An entry without a body still gets a counted share, with a null resource. Each successful call
  // here needs one releaseSharedResource() to balance it.
  if (!entry->entity.empty()) {
    share->pResource = new cRivalObject::cResource;
    share->pResource->initialize(entry->entity.c_str(), entry->edge.c_str());
  }
  return share;
}

// With two users, the first release takes the count from 2 to 1 and keeps the resource; the second
// reaches 0 and deletes it. With force it goes at once, whatever the count.
void cRivalScene::releaseSharedResource(const char* name, bool force) {
  const int32_t slot = slotOf(name);
  if (slot < 0) return;
  sShare*& share = apShares[static_cast<size_t>(slot)];
  if (share == nullptr) return;
  --share->slCount;
  if (share->slCount > 0 && !force) return;
  delete share->pResource;
  delete share;
  // Emptying the slot makes the next createSharedResource() load the resource anew.
  share = nullptr;
}

cRivalObject* cRivalScene::createRivalObject(const cRivalSceneDB::sResourceInfo* entry, bool visible) {
  if (entry == nullptr || entry->entity.empty() || slotOf(entry->name.c_str()) < 0) return nullptr;
  sShare* share = createSharedResource(entry->name.c_str());
  // A body that could not be loaded gives no model.
  if (share == nullptr || share->pResource == nullptr || share->pResource->getSceneDatabase() == nullptr) {
    // Gives back the use taken just above. If it was the only one, the failed resource is deleted
    // and a later call tries the load again.
    releaseSharedResource(entry->name.c_str(), false);
    return nullptr;
  }
  auto* model = new cRivalObject;
  // Every model is given the same ground shape, the first one in the shared shadow database.
  _sSerial::_sShapeHeader* ground =
      pSharedDatabase != nullptr && pSharedDatabase->shapeHeader._size > 0 ? pSharedDatabase->shapeHeader[0] : nullptr;
  model->initialize(entry->name.c_str(), share->pResource, ground);
  model->setEnableVisible(visible);
  apModels.push_back(model);
  return model;
}

cRivalObject* cRivalScene::createRivalObject(const char* name, bool visible) {
  const cRivalSceneDB* db = cRivalSceneDB::getInstance();
  const int32_t index = db != nullptr && name != nullptr ? db->getIndex(name) : -1;
  if (index < 0) return nullptr;
  return createRivalObject(db->getInfo(static_cast<uint32_t>(index)), visible);
}

void cRivalScene::releaseRivalObject(cRivalObject* model) {
  // The pointer is only compared, not followed, so null or a model of another scene ends here.
  auto it = std::find(apModels.begin(), apModels.end(), model);
  if (it == apModels.end()) return;
  // The name is copied because it is still needed after the model is deleted. The share is
  // released last, so the resource outlives the model that was initialised with it.
  const std::string name = model->getName();
  apModels.erase(it);
  model->destroy();
  delete model;
  releaseSharedResource(name.c_str(), false);
}

void cRivalScene::update() {
  for (cRivalObject* model : apModels) model->update();
}

void cRivalScene::draw(uint32_t sceneManager) {
  for (cRivalObject* model : apModels) model->draw(sceneManager, fMinimum, fMaximum, fScale, fOffset);
}

// The values are stored unchecked and take effect at the next draw(). With 0.2, 0.8, 2 and 0.1, a
// head height of 0.3 gives 0.3 x 0.5 x 2 + 0.1 = 0.4. If minimum exceeds maximum, minimum wins, as
// it is applied last.
void cRivalScene::setEdgeTransparencyModifier(float minimum, float maximum, float scale, float offset) {
  fMinimum = minimum;
  fMaximum = maximum;
  fScale = scale;
  fOffset = offset;
}

// A null pointer skips that value, so a caller can ask for just the ones it needs.
void cRivalScene::getEdgeTransparencyModifier(float* minimum, float* maximum, float* scale, float* offset) const {
  if (minimum != nullptr) *minimum = fMinimum;
  if (maximum != nullptr) *maximum = fMaximum;
  if (scale != nullptr) *scale = fScale;
  if (offset != nullptr) *offset = fOffset;
}
