// The model set.
#include "game/vostmodules/MomModel.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/vostmodules/seam/GlobalSpace.h"

namespace {

// Looked up at each use, with null when there is no renderer; callers test for it and go on
// without drivers.
cShaderDriverManager* drivers() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

// A name whose length field is set but which holds no character.
bool presentButEmpty(const kormelin::String& name) {
  // A name with length field 0 gives false, so initialize leaves it alone. The data pointer is
  // tested before the first character is read.
  return name._used != 0 && (name._pData == nullptr || name._pData[0] == '\0');
}

}  // namespace

cMomModel::cMomModel() { iVostGlobalSpace::current().addDrawObject(1); }

cMomModel::~cMomModel() {
  _deleteModels();
  iVostGlobalSpace::current().addDrawObject(-1);
}

// Does nothing on an empty set, so initialize and the destructor can both call it freely.
void cMomModel::_deleteModels() {
  while (!models.empty()) {
    delete models.back();
    models.pop_back();
  }
}

void cMomModel::attachShaderDrivers(_sSerial::_sSceneDatabase* database) {
  cShaderDriverManager* manager = drivers();
  if (manager != nullptr && database != nullptr) manager->attachShaderDriver(database, nullptr);
}

void cMomModel::detachShaderDrivers(_sSerial::_sSceneDatabase* database) {
  cShaderDriverManager* manager = drivers();
  if (manager != nullptr && database != nullptr) manager->detachShaderDriver(database);
}

void cMomModel::initialize(_sSerial::_sSceneDatabase* database) {
  _deleteModels();
  pDatabase = database;
  if (database == nullptr) return;
  cShaderDriverManager* manager = drivers();
  const int32_t states = database->getStateNumber();
  for (int32_t i = 0; i < states; ++i) {
    _sSerial::_sState* state = database->getState(i);
    if (state == nullptr) continue;
    // Name and blend values are settled before the driver is attached below, so the manager sees
    // the final state.
    if (presentButEmpty(state->shaderName)) {
      state->shaderName.set(kDefaultShaderName);
      state->blendMode = 0;
      state->blendSrc = 4;
      state->blendDst = 5;
    }
    if (manager != nullptr) manager->attachShaderDriver(state, nullptr, nullptr);
  }
  const int32_t headers = database->getShapeHeaderNumber();
  // A negative count would become a huge size when cast, so it reserves nothing; the loop then
  // makes no models.
  models.reserve(headers > 0 ? static_cast<size_t>(headers) : 0);
  for (int32_t i = 0; i < headers; ++i) {
    auto* model = new _sStandardModel();
    model->initialize(database, i);
    // The models get the address of the set's matrix, so they must not outlive the set; the
    // destructor deletes them first.
    model->entryWorldMatrix(&mtxWorld);
    models.push_back(model);
  }
}

void cMomModel::draw(_sSceneManager* manager) {
  if (manager == nullptr) return;
  for (_sModel* model : models) {
    if (model->getTransparency() > 0.0f) manager->addModel(model);
  }
}

void cMomModel::draw(_sSceneManager* manager, unsigned short index) {
  if (manager == nullptr || index >= models.size()) return;
  // Unlike the draw of the whole set, this queues the model whatever its opacity.
  manager->addModel(models[index]);
}

void cMomModel::setColor(const _sSerial::_sColor8& colour) {
  for (_sModel* model : models) {
    model->enableFilterColor(true);
    model->setFilterColor(colour);
  }
  const uint8_t alpha = colour.getAlpha();
  for (_sModel* model : models) {
    if (alpha == 255) {
      model->enableForcedAlpha(false);
    } else {
      model->enableForcedAlpha(true);
      // The value is an opacity: alpha 128 gives about 0.5, and alpha 0 gives 0, which makes the
      // draw of the whole set skip the model.
      model->setTransparency(static_cast<float>(alpha) / 255.0f);
    }
  }
}

void cMomModel::setBlendMode(unsigned short equation, unsigned short source, unsigned short destination) {
  for (_sModel* model : models) {
    model->enableForcedBlendMode(true);
    // A later setColor with alpha 255 switches forced alpha off again, so the order of the two
    // calls matters.
    model->enableForcedAlpha(true);
    model->setBlendMode(static_cast<_sScene::BLEND_MODE>(equation));
    model->setBlendFactorSrc(static_cast<_sScene::BLEND_FACTOR>(source));
    model->setBlendFactorDst(static_cast<_sScene::BLEND_FACTOR>(destination));
  }
}

void cMomModel::setSortGroup(unsigned short group) {
  for (_sModel* model : models) model->setSortGroup(group);
}

// Writes into the states reached through the models' shape headers, not into the models, so
// anything else using those states sees the new colour. A red byte of 51 is stored as 0.2.
void cMomModel::setCarShColor(const _sSerial::_sColor8& colour) {
  const _sSerial::_sVariant value(_sSerial::_sVector4d{
      static_cast<float>(colour.getRed()) / 255.0f, static_cast<float>(colour.getGreen()) / 255.0f,
      static_cast<float>(colour.getBlue()) / 255.0f, static_cast<float>(colour.getAlpha()) / 255.0f});
  for (_sModel* model : models) {
    const _sSerial::_sShapeHeader* header = model->getShapeHeader();
    if (header == nullptr) continue;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      _sSerial::_sState* state = shape != nullptr ? shape->getState() : nullptr;
      if (state == nullptr) continue;
      for (int32_t p = 0; p < state->userParameter._size; ++p) {
        _sSerial::_sParameter& parameter = state->userParameter._pData[p];
        // The name must match exactly, and the search goes on after a match, so repeated
        // parameters are all set.
        if (std::strcmp(parameter.getName(), kCarShColorName) == 0) parameter.setValue(value);
      }
    }
  }
}

// The engine models stay alive here and go with the set's later deletion. The database must still
// exist at this call, as the drivers are detached from it immediately; a null one is skipped.
void cMomModel::destroy() {
  // Set before the set is filed, so the delay is in place when the container takes it over.
  _deleteDelay = 1;
  XolContainer::Destroy();
  detachShaderDrivers(pDatabase);
}
