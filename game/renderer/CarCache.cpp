// The car resource loader and the car model factory over the cache scheduler's slots.
#include "game/renderer/CarCache.h"

#include "game/app/AppModules.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CarTable.h"
#include "game/carmodel/CarState.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ResourceStorage.h"

namespace {

// The renderer's debug text, which the cabinet build does not show.
void screenDummyPut(long, long, const char*, ...) {}

// The car's name as the debug lines show it.
const char* carName(const cCarSpec* spec) {
  // Each missing link (no car table, no spec, no code for the car) ends in an empty string, so the
  // %s of the debug line never receives null.
  const iCarTable* cars = iCarTable::get();
  const char* code = cars != nullptr && spec != nullptr ? cars->getCarCode(spec->nCarID) : nullptr;
  return code != nullptr ? code : "";
}

// One debug line per occupied slot: key, car name, and whether it is ready.
template <class Object>
void dumpSlots(const cCacheScheduler& cache, long x, long y, const char* busy) {
  // The line's y is the slot index, so a free slot leaves a gap and an entry keeps its row: slot 2
  // prints at y + 2 even when slot 1 is free.
  for (uint32_t i = 0; i < cache.getSlotNumber(); ++i) {
    const cCacheScheduler::sSlot* s = cache.getSlot(i);
    if (s == nullptr) continue;
    // pUserObject is untyped, so Object must be the sUserObject of the very cache passed in.
    const auto* object = static_cast<const Object*>(s->pUserObject);
    screenDummyPut(x, y + static_cast<long>(i), "%u %s %s", static_cast<unsigned>(s->ulKey), carName(object->pSpec),
                   cache.isAvailableSlot(i) ? "ready" : busy);
  }
}

}  // namespace

// cCarResourceLoader

cCarResourceLoader::~cCarResourceLoader() { destroy(); }

// False does not mean failure alone: it also comes back when the key is already cached, where only
// its priority and last use change.
bool cCarResourceLoader::requestLoad(uint32_t key, uint32_t priority, const cCarSpec* spec, bool flag) {
  if (refresh(key, priority)) return false;
  uint32_t index = 0;
  bool evicted = false;
  uint32_t evictedKey = 0;
  // The slot is secured before anything is allocated, so a cache whose entries are all referenced
  // returns with nothing to undo. The evicted key is not reported to the caller here.
  if (!takeSlot(index, evicted, evictedKey)) return false;

  auto* object = new sUserObject;
  // A null spec becomes a default one, so pSpec is set for every entry that requestLoad makes.
  object->pSpec = spec != nullptr ? new cCarSpec(*spec) : new cCarSpec;
  cResourceList list;
  auto* make = cAppModules::get().race.createCarResourceList;
  // Without a creator the list stays as constructed and the storage is initialized from that.
  if (make != nullptr) make(object->pSpec, !flag, flag, true, false, false, &list);
  object->pStorage = new cResourceStorage;
  object->pStorage->initialize(&list);
  // The entry is published last, because updateSlot and isAvailableSlot follow pStorage without a
  // null check.
  occupy(index, key, priority, object);
  return true;
}

// The lookup goes through touch, so polling for a storage that is still loading also protects it
// from being the least recently used entry.
cResourceStorage* cCarResourceLoader::getResource(uint32_t key) {
  uint32_t index = 0;
  sSlot* s = touch(key, &index);
  if (s == nullptr) return nullptr;
  cResourceStorage* storage = static_cast<sUserObject*>(s->pUserObject)->pStorage;
  // Dependencies are tried only after the load completed. A null return adds no reference, so it
  // must not be paired with releaseResource.
  if (!storage->isCompletedLoad() || !storage->completeDependency()) return nullptr;
  createInstance(index);
  return storage;
}

void cCarResourceLoader::releaseResource(uint32_t key) {
  uint32_t index = 0;
  if (getSlotIndex(key, index)) releaseInstance(index);
}

// The pointer belongs to the entry and no reference is taken: it dies when the entry is evicted or
// the cache destroyed.
const cCarSpec* cCarResourceLoader::getCarSpec(uint32_t key) const {
  uint32_t index = 0;
  if (!getSlotIndex(key, index)) return nullptr;
  return static_cast<const sUserObject*>(getSlot(index)->pUserObject)->pSpec;
}

void cCarResourceLoader::dump(long x, long y) const { dumpSlots<sUserObject>(*this, x, y, "loading"); }

void cCarResourceLoader::updateSlot(uint32_t index, unsigned long ms) {
  const sSlot* s = getSlot(index);
  if (s != nullptr) static_cast<sUserObject*>(s->pUserObject)->pStorage->updateLoadingState(ms);
}

// This covers loading only. A slot can be available here while getResource still returns null
// because completeDependency has not succeeded.
bool cCarResourceLoader::isAvailableSlot(uint32_t index) const {
  const sSlot* s = getSlot(index);
  return s != nullptr && static_cast<const sUserObject*>(s->pUserObject)->pStorage->isCompletedLoad();
}

void cCarResourceLoader::deleteUserObject(void* object) {
  auto* o = static_cast<sUserObject*>(object);
  if (o == nullptr) return;
  delete o->pSpec;
  if (o->pStorage != nullptr) {
    o->pStorage->destroy();
    delete o->pStorage;
  }
  delete o;
}

// cCarModelFactory

cCarModelFactory::~cCarModelFactory() { destroy(); }

// The model is built on the entry's own spec copy but on the caller's storage, so that storage
// must stay alive as long as the entry uses it.
bool cCarModelFactory::requestCreate(uint32_t key, uint32_t priority, cCarSpec* spec, cResourceStorage* storage,
                                     bool& evicted, uint32_t& evictedKey, _sSerial::_sTexture* texture) {
  if (refresh(key, priority)) return false;
  auto* make = cAppModules::get().race.newCarModel;
  // Checked before takeSlot, so that no entry is evicted when there is nothing to build a model
  // with.
  if (make == nullptr) return false;
  uint32_t index = 0;
  if (!takeSlot(index, evicted, evictedKey)) return false;

  auto* object = new sUserObject;
  object->pStorage = storage;
  object->pSpec = spec != nullptr ? new cCarSpec(*spec) : new cCarSpec;
  object->pModel = make(object->pSpec);
  if (object->pModel == nullptr) {
    // The object is only partly filled here; deleteUserObject copes with the null model and state,
    // and the slot stays free because occupy has not run.
    deleteUserObject(object);
    return false;
  }
  if (texture != nullptr) object->pModel->setStickerTexture(texture);
  object->pModel->create(0, 0, true, true, false, storage, texture, 0, false);

  // Wheels 0 and 1 front (+x, -x), 2 and 3 rear, from the car's half-tracks and axle
  // distances; a car the database does not hold keeps them at the origin.
  object->pState = new cCarState;
  object->pState->init();
  const iCarTable* cars = iCarTable::get();
  float g[4];
  if (cars != nullptr && cars->getWheelGeometry(object->pSpec->nCarID, g)) {
    // g holds front half-track, rear half-track, front axle distance, rear axle distance. {0.75,
    // 0.76, 1.3, 1.2} puts wheel 0 at (0.75, 0, 1.3) and wheel 3 at (-0.76, 0, -1.2).
    object->pState->tirePosition[0] = {g[0], 0.0f, g[2]};
    object->pState->tirePosition[1] = {-g[0], 0.0f, g[2]};
    object->pState->tirePosition[2] = {g[1], 0.0f, -g[3]};
    object->pState->tirePosition[3] = {-g[1], 0.0f, -g[3]};
  }
  occupy(index, key, priority, object);
  return true;
}

iCarModel* cCarModelFactory::getModel(uint32_t key) {
  uint32_t index = 0;
  // touch runs first, so the last use is refreshed even while the model is unfinished, and index
  // is read only for a key that was found.
  if (touch(key, &index) == nullptr || !isAvailableSlot(index)) return nullptr;
  createInstance(index);
  return static_cast<sUserObject*>(getSlot(index)->pUserObject)->pModel;
}

void cCarModelFactory::releaseModel(uint32_t key) {
  uint32_t index = 0;
  if (getSlotIndex(key, index)) releaseInstance(index);
}

const cCarSpec* cCarModelFactory::getCarSpec(uint32_t key) const {
  uint32_t index = 0;
  if (!getSlotIndex(key, index)) return nullptr;
  return static_cast<const sUserObject*>(getSlot(index)->pUserObject)->pSpec;
}

// The state is handed out writable but without a reference; hold the model through getModel while
// using it, or an eviction can free it.
cCarState* cCarModelFactory::getCarState(uint32_t key) const {
  uint32_t index = 0;
  if (!getSlotIndex(key, index)) return nullptr;
  return static_cast<const sUserObject*>(getSlot(index)->pUserObject)->pState;
}

bool cCarModelFactory::isAvailable() const {
  for (uint32_t i = 0; i < getSlotNumber(); ++i) {
    // Free slots must be skipped explicitly, since isAvailableSlot answers false for them.
    if (getSlot(i) != nullptr && !isAvailableSlot(i)) return false;
  }
  return true;
}

void cCarModelFactory::dump(long x, long y) const { dumpSlots<sUserObject>(*this, x, y, "building"); }

// The time budget is ignored: a call gives the model one update, however long that takes.
void cCarModelFactory::updateSlot(uint32_t index, unsigned long) {
  const sSlot* s = getSlot(index);
  if (s == nullptr) return;
  iCarModel* model = static_cast<sUserObject*>(s->pUserObject)->pModel;
  if (model != nullptr) model->update(nullptr, false);
}

bool cCarModelFactory::isAvailableSlot(uint32_t index) const {
  const sSlot* s = getSlot(index);
  if (s == nullptr) return false;
  const iCarModel* model = static_cast<const sUserObject*>(s->pUserObject)->pModel;
  // Both conditions count: a loaded model with commands still queued stays unfinished, so the
  // scheduler can go on picking it for updates.
  return model != nullptr && model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0;
}

void cCarModelFactory::deleteUserObject(void* object) {
  auto* o = static_cast<sUserObject*>(object);
  if (o == nullptr) return;
  // The storage is the requester's, so it is only forgotten here, never destroyed.
  o->pStorage = nullptr;
  // The model goes first: it was built on the spec copy and may still look at it.
  if (o->pModel != nullptr) {
    o->pModel->destroy();
    delete o->pModel;
  }
  delete o->pSpec;
  delete o->pState;
  delete o;
}
