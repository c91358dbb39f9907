// The two caches of the selection screens, both keyed by the caller (car id and colour):
// cCarResourceLoader keeps one resource storage of a car's files per key, cCarModelFactory
// keeps built car models with their car state. A lookup that hands an object out adds a
// reference; every successful getResource / getModel is paired with releaseResource /
// releaseModel, and referenced entries are never evicted. Car models are made and driven
// through the race modules' car-model creators (game/app/RaceModules.h). Main thread only.
#pragma once

#include <cstdint>

#include "game/renderer/CacheScheduler.h"

class cCarState;
class cResourceStorage;
class iCarModel;
struct cCarSpec;
namespace _sSerial {
class _sTexture;
}

class cCarResourceLoader : public cCacheScheduler {
public:
  struct sUserObject {
    cResourceStorage* pStorage = nullptr;  // owned
    cCarSpec* pSpec = nullptr;             // owned copy
  };

  cCarResourceLoader() = default;
  // Destroys what is still cached.
  ~cCarResourceLoader() override;

  // True when a new entry was made: its storage lists the car's files (all colours with
  // `flag`, else the spec's painted colour) and starts reading at its first update.
  bool requestLoad(uint32_t key, uint32_t priority, const cCarSpec* spec, bool flag);
  // The storage with one more reference once it completed and its dependencies are
  // resolved; null before (the last use is refreshed either way) and for an unknown key.
  cResourceStorage* getResource(uint32_t key);
  void releaseResource(uint32_t key);
  const cCarSpec* getCarSpec(uint32_t key) const;

  void dump(long x, long y) const override;
  void updateSlot(uint32_t index, unsigned long ms) override;
  bool isAvailableSlot(uint32_t index) const override;
  void deleteUserObject(void* object) override;
};

class cCarModelFactory : public cCacheScheduler {
public:
  struct sUserObject {
    cResourceStorage* pStorage = nullptr;  // the requester's, not owned
    cCarSpec* pSpec = nullptr;             // owned copy
    iCarModel* pModel = nullptr;           // owned
    cCarState* pState = nullptr;           // owned
  };

  cCarModelFactory() = default;
  ~cCarModelFactory() override;

  // True when a new model was started. `evicted` and `evictedKey` are set only when an entry
  // was evicted to make room. The texture (may be null) is the model's team sticker.
  bool requestCreate(uint32_t key, uint32_t priority, cCarSpec* spec, cResourceStorage* storage, bool& evicted,
                     uint32_t& evictedKey, _sSerial::_sTexture* texture);
  // The model with one more reference once its build finished; null before (the last use is
  // refreshed either way) and for an unknown key.
  iCarModel* getModel(uint32_t key);
  void releaseModel(uint32_t key);
  // Neither touches the last use.
  const cCarSpec* getCarSpec(uint32_t key) const;
  cCarState* getCarState(uint32_t key) const;
  // Every cached model built with no command left (true for an empty cache).
  bool isAvailable() const;

  void dump(long x, long y) const override;
  void updateSlot(uint32_t index, unsigned long ms) override;
  bool isAvailableSlot(uint32_t index) const override;
  void deleteUserObject(void* object) override;
};
