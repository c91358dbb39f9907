// cCarModelCacher: walks once through every car of the car database at boot so that the GL
// driver has seen each car's programs, textures and display lists before the game needs them.
// Each car's files (all colours) are loaded into a storage of its own, a car model is built on
// it with shape caching, and then every colour of the car is painted once. At most two cars load
// at a time and at most eight are held; finished cars are freed at once. The boot sequence
// constructs it, publishes it as tSingletonSupport<cCarModelCacher>::_pInstance, calls
// initialize, then update each frame (showing getCompletedRate) until isCompleted, and destroy.
// Models come from the race modules' car-model creator and list their files with its rule.
// Main thread only.
#pragma once

#include <cstdint>
#include <set>

#include "game/playerdata/CarSpec.h"
#include "game/util/SingletonSupport.h"

class cResourceList;
class cResourceStorage;
class iCarModel;

class cCarModelCacher : public tSingletonSupport<cCarModelCacher> {
public:
  enum STATE : int32_t {
    kSTATE_CONSTRUCTED = 0,
    kSTATE_WORKING = 2,
    kSTATE_COMPLETED = 5,
  };
  enum STEP : int32_t {
    kSTEP_LOADING = 0,
    kSTEP_LOADED = 1,
    kSTEP_BUILDING = 2,  // the model builds or paints
    kSTEP_FINISHED = 3,
  };
  // Cars loading at once and cars held at once.
  static constexpr uint32_t kLoadingMax = 2;
  static constexpr uint32_t kHeldMax = 8;
  // Loading time per unfinished storage and model time per frame, in milliseconds.
  static constexpr unsigned long kLoadingBudget = 10;
  static constexpr uint32_t kModelBudget = 1;

  struct CachedResourceStorage {
    cResourceStorage* pStorage = nullptr;  // owned
    int32_t slStep = kSTEP_LOADING;
    cCarSpec spec;                // the car id and the record's default parts list
    iCarModel* pModel = nullptr;  // owned, none until the storage completed
    uint32_t ulColor = 0;         // the colour being painted
  };

  cCarModelCacher();
  // Releases the sets only: the owner calls destroy first.
  ~cCarModelCacher();
  cCarModelCacher(const cCarModelCacher&) = delete;
  cCarModelCacher& operator=(const cCarModelCacher&) = delete;

  // Every car of the database whose record's flag bit 0 is clear becomes pending.
  void initialize();
  void update();
  void destroy();

  bool isCompleted() const { return state == kSTATE_COMPLETED; }
  float getCompletedRate() const;
  uint32_t getResourceNumber() const { return static_cast<uint32_t>(cachedStorages.size()); }

  void beginLoadResource(unsigned short carId);
  // The car's files: the car's default record (cCarSpec) with paint, all colours, spec parts
  // and extra models, without default parts. Nothing for a car the database does not hold.
  void createResourceList(unsigned short carId, cResourceList* list) const;
  void updateLoading();
  // The first record whose storage completed; null for none.
  CachedResourceStorage* getResource() const;
  void removeResource(CachedResourceStorage* resource);
  void removeAllResources();

  int32_t getState() const { return state; }
  uint32_t getTotalWork() const { return totalWork; }
  uint32_t getDoneWork() const { return doneWork; }
  const std::set<uint16_t>& getPendingCars() const { return pendingCars; }
  const std::set<CachedResourceStorage*>& getCachedStorages() const { return cachedStorages; }

private:
  // One step of the record; true when something changed or ran.
  bool stepRecord(CachedResourceStorage* record);

  int32_t state = kSTATE_CONSTRUCTED;
  std::set<uint16_t> pendingCars;
  uint32_t totalWork = 0;
  uint32_t doneWork = 0;
  std::set<CachedResourceStorage*> cachedStorages;
};
