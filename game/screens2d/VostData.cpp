/*
 * Loads 2D resources and shares each one between its users by path. find() creates or reuses an
 * entry and counts a user, and erase() takes that user away and frees the entry at zero. Each
 * successful find() therefore needs one matching erase(), after which the caller must drop its
 * pointer.
 */
#include "game/screens2d/VostData.h"

#include <cstdio>

#include "game/renderer/AsyncResource.h"
#include "game/screens2d/VostEffect.h"
#include "kit2d/velk_data_instance.h"

cVostData::~cVostData() { destroy(); }

void cVostData::initialize(const char* path) {
  std::snprintf(szName, sizeof szName, "%s", path != nullptr ? path : "");
  // Frees the load of an earlier call, so an entry can be initialised again.
  destroy();
  pLoad = new cAsyncVelkDataInst;
  pLoad->initialize(szName);
  pLoad->load(true);
  bInitialized = true;
}

void cVostData::destroy() {
  if (pLoad == nullptr) return;
  pLoad->destroy();
  delete pLoad;
  pLoad = nullptr;
}

VelkDataInst* cVostData::getDataInst() const { return pLoad != nullptr ? pLoad->getVelkDataInst() : nullptr; }

const uint8_t* cVostData::getNativeData() const {
  if (pLoad == nullptr || getDataInst() == nullptr || pLoad->getDataBinary() == nullptr) return nullptr;
  return static_cast<const uint8_t*>(pLoad->getDataBinary()->getBuffer());
}

int32_t cVostData::getTrunkCount() const {
  const VelkDataInst* inst = getDataInst();
  return inst != nullptr ? static_cast<int32_t>(inst->GetTrunkDataNum()) : 0;
}

// Deleting an entry also frees its load, through the destructor of cVostData.
cVostDatabase::~cVostDatabase() {
  // The manager clears first; what is left here (pinned entries) goes with the map.
  for (auto& [name, entry] : _map) delete entry;
  _map.clear();
}

// The entry enters the map even when its load failed, so later calls return it without trying the
// files again. Two calls with one path give the same pointer and a count of 2.
cVostData* cVostDatabase::find(const char* path) {
  const std::string key = path != nullptr ? path : "";
  auto it = _map.find(key);
  if (it == _map.end()) {
    cVostData* entry = new cVostData;
    entry->initialize(key.c_str());
    it = _map.emplace(key, entry).first;
  }
  ++it->second->slUsers;
  return it->second;
}

cVostData* cVostDatabase::find(const cVostEffect* effect) { return find(effect != nullptr ? effect->szPath : ""); }

void cVostDatabase::erase(cVostData* entry) {
  if (entry == nullptr || entry->bPinned) return;
  if (--entry->slUsers > 0) return;
  // The map is keyed by path, so the entry is looked for by its pointer.
  for (auto it = _map.begin(); it != _map.end(); ++it) {
    if (it->second != entry) continue;
    _map.erase(it);
    entry->destroy();
    delete entry;
    return;
  }
  // An entry outside the map only changes its count.
}

// User counts are ignored, so pointers to the freed entries must not be used afterwards.
void cVostDatabase::clear() {
  for (auto it = _map.begin(); it != _map.end();) {
    if (it->second->bPinned) {
      ++it;
      continue;
    }
    it->second->destroy();
    delete it->second;
    it = _map.erase(it);
  }
}
