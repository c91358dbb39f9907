// The 2D resources: cVostData is one loaded resource (its trunk data ".velq" and resource pack
// ".velx" read synchronously into one kit data instance), cVostDatabase the map from resource
// path to entry that shares a resource between the effects that use it, counts its users and
// frees it when the last one leaves, unless it is pinned.
//
// A resource whose files are missing or unreadable gives an entry whose load failed: its data
// instance is null, so no trunk starts on it and an effect on it neither runs nor draws.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class VelkDataInst;
class cAsyncVelkDataInst;
class cVostEffect;

class cVostData {
public:
  static constexpr uint32_t kNameSize = 260;

  cVostData() = default;
  virtual ~cVostData();
  cVostData(const cVostData&) = delete;
  cVostData& operator=(const cVostData&) = delete;

  // Keeps the path (cut to 259 characters) and loads both files at once; initialised
  // afterwards whether or not the load succeeded.
  void initialize(const char* path);
  // Deletes the load (its data instance and buffers).
  void destroy();

  VelkDataInst* getDataInst() const;
  // The raw trunk data, or null.
  const uint8_t* getNativeData() const;
  int32_t getTrunkCount() const;
  const char* getName() const { return szName; }
  bool isInitialized() const { return bInitialized; }

  cAsyncVelkDataInst* pLoad = nullptr;
  int32_t slUsers = 0;
  bool bPinned = false;
  char szName[kNameSize] = {};
  bool bInitialized = false;
};

class cVostDatabase {
public:
  cVostDatabase() = default;
  virtual ~cVostDatabase();
  cVostDatabase(const cVostDatabase&) = delete;
  cVostDatabase& operator=(const cVostDatabase&) = delete;

  void initialize() {}
  // The entry of the path, loaded on first use; one user more either way. A null path is "".
  cVostData* find(const char* path);
  cVostData* find(const cVostEffect* effect);
  // One user less unless pinned; at 0 the entry is freed and leaves the map.
  void erase(cVostData* entry);
  // Frees every entry that is not pinned, whatever its users.
  void clear();
  void destroy() { clear(); }
  int32_t getVostDataNumber() const { return static_cast<int32_t>(_map.size()); }

private:
  std::map<std::string, cVostData*> _map;
};
