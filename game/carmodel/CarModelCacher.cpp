// The car model cacher's walk: pending cars start loading two at a time, loaded cars build their
// model and paint each colour, finished cars are freed.
#include "game/carmodel/CarModelCacher.h"

#include <cstring>
#include <vector>

#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/seam/CarModel.h"
#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/ResourceStorage.h"

namespace {

const cCarData* carRecord(uint16_t carId) {
  const cCarDB* db = cCarDB::getInstance();
  return db != nullptr ? db->getCarByID(carId) : nullptr;
}

uint32_t colorCount(uint16_t carId) {
  const cCarData* car = carRecord(carId);
  return car != nullptr && car->nColorCount > 0 ? static_cast<uint32_t>(car->nColorCount) : 0u;
}

}  // namespace

cCarModelCacher::cCarModelCacher() = default;

cCarModelCacher::~cCarModelCacher() = default;

void cCarModelCacher::initialize() {
  pendingCars.clear();
  totalWork = 0;
  if (const cCarDB* db = cCarDB::getInstance()) {
    for (int32_t maker = 0; maker < db->nMakerCount && maker < static_cast<int32_t>(db->carLists.size()); ++maker) {
      const cCarData* cars = db->carLists[static_cast<size_t>(maker)].get();
      if (cars == nullptr) continue;
      const int32_t count = db->getModelCount(maker);
      for (int32_t i = 0; i < count; ++i) {
        const cCarData& car = cars[i];
        if ((car.ulFlags & cCarData::kFlagNotSelectable) != 0 || car.pDefaultSpec == nullptr) continue;
        // A record reachable by its id only: the walk looks each car up again by id.
        const uint16_t id = car.getCarID();
        if (db->getCarByID(id) != &car) continue;
        if (pendingCars.insert(id).second) totalWork += colorCount(id) + 1;
      }
    }
  }
  doneWork = 0;
  state = kSTATE_WORKING;
}

float cCarModelCacher::getCompletedRate() const {
  if (isCompleted() || totalWork == 0) return 1.0f;
  return static_cast<float>(doneWork) / static_cast<float>(totalWork);
}

void cCarModelCacher::createResourceList(unsigned short carId, cResourceList* list) const {
  const cCarData* car = carRecord(carId);
  auto* make = cAppModules::get().race.createCarResourceList;
  if (car == nullptr || car->pDefaultSpec == nullptr || make == nullptr || list == nullptr) return;
  make(car->pDefaultSpec.get(), true, true, true, true, false, list);
}

void cCarModelCacher::beginLoadResource(unsigned short carId) {
  cResourceList list;
  createResourceList(carId, &list);
  auto* record = new CachedResourceStorage;
  record->pStorage = new cResourceStorage;
  record->pStorage->initialize(&list);
  record->spec.nCarID = carId;
  record->spec.nColorIdx = 0;
  if (const cCarData* car = carRecord(carId); car != nullptr && car->pDefaultSpec != nullptr) {
    std::memcpy(record->spec.partsInfo, car->pDefaultSpec->partsInfo, sizeof record->spec.partsInfo);
  }
  cachedStorages.insert(record);
  record->pStorage->load(false);
}

void cCarModelCacher::updateLoading() {
  for (CachedResourceStorage* record : cachedStorages) {
    if (!record->pStorage->isCompletedLoad()) record->pStorage->updateLoadingState(kLoadingBudget);
  }
}

cCarModelCacher::CachedResourceStorage* cCarModelCacher::getResource() const {
  for (CachedResourceStorage* record : cachedStorages) {
    if (record->pStorage->isCompletedLoad()) return record;
  }
  return nullptr;
}

void cCarModelCacher::removeResource(CachedResourceStorage* resource) {
  if (resource == nullptr || cachedStorages.erase(resource) == 0) return;
  // The model is built on the storage: it goes first.
  if (resource->pModel != nullptr) {
    resource->pModel->destroy();
    delete resource->pModel;
  }
  resource->pStorage->destroy();
  delete resource->pStorage;
  delete resource;
}

void cCarModelCacher::removeAllResources() {
  while (!cachedStorages.empty()) removeResource(*cachedStorages.begin());
}

void cCarModelCacher::destroy() {
  pendingCars.clear();
  removeAllResources();
  totalWork = 0;
  doneWork = 0;
}

bool cCarModelCacher::stepRecord(CachedResourceStorage* record) {
  switch (record->slStep) {
    case kSTEP_LOADING:
      if (!record->pStorage->isCompletedLoad()) return false;
      record->slStep = kSTEP_LOADED;
      return true;
    case kSTEP_LOADED: {
      record->ulColor = 0;
      auto* make = cAppModules::get().race.newCarModel;
      record->pModel = make != nullptr ? make(&record->spec) : nullptr;
      if (record->pModel == nullptr) {
        // Nothing can build this car: its colours count as done so the walk still ends.
        doneWork += colorCount(record->spec.nCarID);
        record->slStep = kSTEP_FINISHED;
        return true;
      }
      record->pModel->create(0, 0, true, false, false, record->pStorage, nullptr, 0, true);
      record->slStep = kSTEP_BUILDING;
      return true;
    }
    case kSTEP_BUILDING: {
      if (record->pModel->getUnprocessedCommandNumber() != 0) {
        record->pModel->update(nullptr, false);
        return true;
      }
      // The colour just painted is done. A car without colours painted none: counting one
      // would take the work past the total and the rate past 1.
      const uint32_t colors = colorCount(record->spec.nCarID);
      if (record->ulColor < colors) ++doneWork;
      ++record->ulColor;
      if (record->ulColor < colors) {
        record->pModel->postCommand(cCarModel::kCOMMAND_ID_PAINT_COLOR, record->ulColor, 0);
        record->pModel->postCommand(cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES, 0, 0);
      } else {
        record->slStep = kSTEP_FINISHED;
      }
      return true;
    }
    default:
      return false;
  }
}

void cCarModelCacher::update() {
  // 1.
  if (pendingCars.empty() && cachedStorages.empty()) {
    state = kSTATE_COMPLETED;
    return;
  }
  // 2.
  uint32_t loading = 0;
  for (const CachedResourceStorage* record : cachedStorages) {
    if (record->slStep == kSTEP_LOADING && !record->pStorage->isCompletedLoad()) ++loading;
  }
  if (!pendingCars.empty() && loading < kLoadingMax && cachedStorages.size() < kHeldMax) {
    const uint16_t id = *pendingCars.begin();
    pendingCars.erase(pendingCars.begin());
    beginLoadResource(id);
    ++doneWork;
  }
  // 3.
  updateLoading();
  // 4. Passes over the records until all are finished or the model time is spent; a pass in
  // which nothing moved ends it too, since the next one would find the same.
  const uint32_t t0 = _sSystem::getTime();
  for (;;) {
    bool moved = false;
    bool allFinished = true;
    for (CachedResourceStorage* record : cachedStorages) {
      moved |= stepRecord(record);
      allFinished &= record->slStep == kSTEP_FINISHED;
    }
    if (allFinished || !moved) break;
    if (static_cast<uint32_t>(_sSystem::getTime() - t0) > kModelBudget) break;
  }
  // 5.
  std::vector<CachedResourceStorage*> finished;
  for (CachedResourceStorage* record : cachedStorages) {
    if (record->slStep == kSTEP_FINISHED) finished.push_back(record);
  }
  for (CachedResourceStorage* record : finished) removeResource(record);
}
