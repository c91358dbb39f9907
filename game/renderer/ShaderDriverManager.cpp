// The shader driver manager: drivers, switches, attach and detach, and the material
// container.
#include "game/renderer/ShaderDriverManager.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderState.h"

// ---- Material container -------------------------------------------------------------------

void cShaderDriverManager::cMaterialContainer::add(iShaderDriver* driver, _sSerial::_sState* state,
                                                   const tShaderOptions* options) {
  // Indexing creates an empty list the first time a driver is seen. The search below keeps at most
  // one entry per material in each list.
  std::vector<Entry>& list = lists[driver];
  for (Entry& entry : list) {
    if (entry.first != state) continue;
    if (options == nullptr) {
      delete entry.second;
      entry.second = nullptr;
    } else if (entry.second == nullptr) {
      // The entry had no options so far, so it gets its own copy; the caller's object is never
      // kept.
      entry.second = new tShaderOptions(*options);
    } else if (entry.second != options) {
      *entry.second = *options;
    }
    // Reached for a material already in the list, whether or not its options changed, so no second
    // entry is appended.
    return;
  }
  list.emplace_back(state, options != nullptr ? new tShaderOptions(*options) : nullptr);
}

void cShaderDriverManager::cMaterialContainer::remove(iShaderDriver* driver, const _sSerial::_sState* state) {
  std::vector<Entry>& list = lists[driver];
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first != state) continue;
    // The options copy belongs to the entry and must go before the entry is erased; the material
    // itself is not deleted.
    delete it->second;
    list.erase(it);
    // Erasing invalidates the iterator, so the loop must not go on; add keeps materials unique, so
    // nothing is left to find.
    return;
  }
}

bool cShaderDriverManager::cMaterialContainer::update(iShaderDriver* driver, _sSerial::_sState* state) {
  // Uses find rather than indexing, so asking about an unknown driver does not create a list for
  // it.
  const auto found = lists.find(driver);
  // add accepts a null driver as a key, so a list may exist for null; the second test keeps it
  // from being called through.
  if (found == lists.end() || driver == nullptr) return false;
  for (Entry& entry : found->second) {
    if (entry.first != state) continue;
    driver->updateMaterial(entry.first, entry.second);
    return true;
  }
  return false;
}

void cShaderDriverManager::cMaterialContainer::update(iShaderDriver* driver) {
  const auto found = lists.find(driver);
  if (found == lists.end() || driver == nullptr) return;
  // Runs in registration order; a material stored without options passes null to the driver.
  for (Entry& entry : found->second) driver->updateMaterial(entry.first, entry.second);
}

void cShaderDriverManager::cMaterialContainer::destroy() {
  for (auto& [driver, list] : lists) {
    // Only the options copies are owned here; the drivers and materials are left alone. Clearing
    // the map afterwards makes a repeated call harmless, which matters because the destructor
    // calls this again.
    for (Entry& entry : list) delete entry.second;
  }
  lists.clear();
}

const std::vector<cShaderDriverManager::cMaterialContainer::Entry>* cShaderDriverManager::cMaterialContainer::getList(
    iShaderDriver* driver) const {
  const auto found = lists.find(driver);
  // Null means the driver never had a list. After its last material is removed the result is an
  // empty list, not null.
  return found != lists.end() ? &found->second : nullptr;
}

// ---- Drivers ------------------------------------------------------------------------------

void cShaderDriverManager::addShaderDriver(iShaderDriver* driver) {
  if (driver == nullptr) return;
  // The setters push a switch only when it changes, so a driver added later has to copy the
  // current values here.
  driver->isEnableWriteColor = isEnableWriteColor;
  driver->isEnableForcedWriteDepth = isEnableForcedWriteDepth;
  drivers.push_back(driver);
}

iShaderDriver* cShaderDriverManager::getShaderDriverByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (iShaderDriver* driver : drivers) {
    if (std::strcmp(driver->getName(), name) == 0) return driver;
  }
  return nullptr;
}

iShaderDriver* cShaderDriverManager::getShaderDriverByShaderName(const char* shaderName) const {
  for (iShaderDriver* driver : drivers) {
    // Registration order decides when two drivers have a shader of the same name. A null name
    // matches none, as getShader returns null for it.
    if (driver->getShader(shaderName) != nullptr) return driver;
  }
  return nullptr;
}

iShaderDriver* cShaderDriverManager::getShaderDriver(const _sShader* shader) const {
  for (iShaderDriver* driver : drivers) {
    if (driver->isExist(shader)) return driver;
  }
  return nullptr;
}

bool cShaderDriverManager::isExist(const char* shaderName) const {
  return getShaderDriverByShaderName(shaderName) != nullptr;
}

void cShaderDriverManager::resetStatus() {
  for (iShaderDriver* driver : drivers) driver->resetStatus();
}

void cShaderDriverManager::setEnableWriteColor(bool on) {
  // This shortcut relies on every driver already holding the manager's value, which
  // addShaderDriver establishes.
  if (on == isEnableWriteColor) return;
  for (iShaderDriver* driver : drivers) driver->isEnableWriteColor = on;
  isEnableWriteColor = on;
}

void cShaderDriverManager::setEnableForcedWriteDepth(bool on) {
  if (on == isEnableForcedWriteDepth) return;
  for (iShaderDriver* driver : drivers) driver->isEnableForcedWriteDepth = on;
  isEnableForcedWriteDepth = on;
}

void cShaderDriverManager::destroy() {
  // The container's lists are keyed by driver pointers, so it goes before the drivers do.
  if (pMaterialContainer != nullptr) {
    pMaterialContainer->destroy();
    delete pMaterialContainer;
    pMaterialContainer = nullptr;
  }
  for (iShaderDriver* driver : drivers) delete driver;
  // Without the clear a second destroy would delete the drivers twice; initialize and the
  // destructor both come through here.
  drivers.clear();
}

// ---- Materials ----------------------------------------------------------------------------

void cShaderDriverManager::attachShaderDriver(_sSerial::_sState* state, const tShaderOptions* options,
                                              const char* shaderName) {
  if (state == nullptr) return;
  const char* name = shaderName != nullptr ? shaderName : state->shaderName.getText();
  if (name == nullptr) name = "";
  iShaderDriver* driver = getShaderDriverByShaderName(name);
  if (driver == nullptr) return;
  // Must precede updateMaterial: updateShaderState reads state->shader to find the sampler units
  // and the write state.
  state->shader = driver->getShader(name);
  cShaderState* shaderState = cShaderState::getShaderState(state);
  if (shaderState == nullptr) {
    shaderState = new cShaderState;
    cShaderState::setShaderState(state, shaderState);
  }
  // Runs for a new and a reused cShaderState alike, before the driver fills it in.
  shaderState->initialize();
  driver->updateMaterial(state, options);
}

void cShaderDriverManager::attachShaderDriver(_sSerial::_sSceneDatabase* database, const tShaderOptions* options) {
  if (database == nullptr) return;
  const int16_t n = database->getStateNumber();
  // Passing null as the name makes each material use its own; null materials and those no driver
  // knows are skipped by the single-material version.
  for (int16_t i = 0; i < n; ++i) attachShaderDriver(database->getState(i), options, nullptr);
}

void cShaderDriverManager::attachShaderDriver(const std::vector<_sModel*>& models, const tShaderOptions* options) {
  // Materials shared by several shapes or models come up once, so each is prepared a single time.
  for (_sSerial::_sState* state : materialsOf(models)) attachShaderDriver(state, options, nullptr);
}

void cShaderDriverManager::detachShaderDriver(_sSerial::_sState* state) {
  // The name is looked up among the registered drivers, so detaching has to happen before destroy;
  // with no drivers left, nothing would be released here.
  if (state == nullptr || !isExist(state->shaderName.getText())) return;
  delete cShaderState::getShaderState(state);
  // Clears the pointer just deleted, so a later attach makes a new cShaderState instead of reusing
  // a freed one.
  cShaderState::setShaderState(state, nullptr);
  state->callBack = nullptr;
  state->callBackArg = nullptr;
}

void cShaderDriverManager::detachShaderDriver(_sSerial::_sSceneDatabase* database) {
  if (database == nullptr) return;
  const int16_t n = database->getStateNumber();
  for (int16_t i = 0; i < n; ++i) detachShaderDriver(database->getState(i));
}

void cShaderDriverManager::detachShaderDriver(const std::vector<_sModel*>& models) {
  for (_sSerial::_sState* state : materialsOf(models)) detachShaderDriver(state);
}

void cShaderDriverManager::enumState(const std::vector<_sModel*>& models, std::set<_sSerial::_sState*>& states) const {
  // Adds to the caller's set without clearing it, so several calls can collect into one set.
  for (_sSerial::_sState* state : materialsOf(models)) states.insert(state);
}

std::vector<_sSerial::_sState*> cShaderDriverManager::materialsOf(const std::vector<_sModel*>& models) {
  std::vector<_sSerial::_sState*> out;
  // The set only answers whether a material was seen; the vector keeps the order, which a set of
  // pointers would lose.
  std::set<_sSerial::_sState*> seen;
  for (const _sModel* model : models) {
    const _sSerial::_sShapeHeader* header = model != nullptr ? model->getShapeHeader() : nullptr;
    if (header == nullptr) continue;
    // The cast keeps the low 16 bits as an unsigned count: a size of -25536 is read as 40000.
    const uint32_t shapes = static_cast<uint16_t>(header->shape.getSize());
    for (uint32_t i = 0; i < shapes; ++i) {
      const _sSerial::_sShape* shape = header->getShape(i);
      _sSerial::_sState* state = shape != nullptr ? shape->getState() : nullptr;
      // insert reports true only for a new pointer, so shapes with materials A, B, A give A, B.
      if (state != nullptr && seen.insert(state).second) out.push_back(state);
    }
  }
  return out;
}
