// The loading service the game uses for its data files: a caller names files in a
// cResourceList, hands it to a cResourceStorage and steps the storage once per frame with a
// time budget (normally 10 ms) until isCompletedLoad; then it looks the objects up by name or
// index. The storage owns one asynchronous resource per file, reads them one after another in
// list order and steps their post-processing within the budget. Every initialised storage is
// registered with cResourceStorageManager. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/Fix.h"

class cAsyncResource;
class cTGAImage;
class VelkDataInst;
namespace _sSerial {
class _sSceneDatabase;
}

class cResourceList {
public:
  enum TYPE : uint32_t {
    kTYPE_UNKNOWN = 0,
    kTYPE_SCENE_DATA_BASE = 1,
    kTYPE_TGA_IMAGE = 2,
    kTYPE_VELOSTRA = 3,
    kTYPE_BINARY = 4,  // raw bytes; getTypeName has no name for it
  };
  struct sResource {
    char* pszName;
    TYPE type;
  };

  cResourceList() = default;
  cResourceList(const cResourceList& other);
  cResourceList& operator=(const cResourceList&) = delete;
  ~cResourceList();

  // Type 0 becomes 2 for a name ending exactly in ".tga", else 1; an empty name or an entry of
  // the same name and type already there adds nothing.
  void addFile(const char* name, TYPE type);
  bool isAvailable(const char* name, TYPE type) const;
  unsigned long getResourceNumber() const { return static_cast<unsigned long>(resources.size()); }
  const char* getResourceName(unsigned long i) const { return resources[i].pszName; }
  TYPE getResourceType(unsigned long i) const { return resources[i].type; }
  void initialize();
  void destroy();
  void dump() const;
  static const char* getTypeName(TYPE type);

private:
  std::vector<sResource> resources;
};

class cResourceStorage {
public:
  cResourceStorage() = default;
  ~cResourceStorage();
  cResourceStorage(const cResourceStorage&) = delete;
  cResourceStorage& operator=(const cResourceStorage&) = delete;

  void initialize(const cResourceList* list);
  // Resources for the entries whose file name the storage does not hold yet.
  void add(const cResourceList* list);
  void load(bool block);
  // One step within `ms` milliseconds: at least one resource is stepped.
  void updateLoadingState(unsigned long ms);
  // Steps again and again, the file manager's request pass between two steps, until the
  // storage completes or `ms` milliseconds have passed: a loading frame completes every read it
  // can instead of one a frame (each read still starts alone, after the one before it).
  void progressLoading(unsigned long ms);
  bool isCompletedLoad() const { return bCompleted; }
  unsigned long getCompletedResourceNumber() const;
  bool completeDependency();

  _sSerial::_sSceneDatabase* getSceneDatabase(const char* name) const;
  cTGAImage* getTGAImage(const char* name) const;
  VelkDataInst* getVelkDataInst(const char* name) const;
  _sSerial::_sSceneDatabase* getSceneDatabaseByIndex(unsigned long i) const;
  unsigned long getSceneDatabaseNumber() const;

  // Splits at the last '/' (else the last '\'): "./" and the whole path when there is none or
  // it comes first. Both buffers get at most their size, terminator included; false when one
  // of them was too small (its text is then cut).
  bool splitPath(const char* path, char* directory, uint32_t directorySize, char* file, uint32_t fileSize) const;

  void dump();
  void dump1(unsigned long, unsigned long);
  // One overlay line per resource from cell (x, y).
  void dump(unsigned long x, unsigned long y);
  void destroy();

  const std::vector<cAsyncResource*>& getResources() const { return resources; }
  uint32_t getCursor() const { return ulCursor; }

private:
  cAsyncResource* _create(uint32_t listType, const char* name);
  void _startOneRead();
  cAsyncResource* _find(uint32_t asyncType, const char* name) const;
  // The sum of the resources' states: it grows whenever one moves on.
  uint32_t _progressMark() const;

  bool bCompleted = false;
  uint32_t ulCursor = 0;
  std::vector<cAsyncResource*> resources;
};

class cResourceStorageManager {
public:
  static cResourceStorageManager* _pResourceStorageManager;
  static cResourceStorage* _pMyCarResourceStorage;

  static void initialize();
  static void terminate();

  void add(cResourceStorage* storage);
  void remove(cResourceStorage* storage);
  void tick() {}
  void update() {}
  void draw() {}
  const std::vector<cResourceStorage*>& getStorages() const { return storages; }

private:
  std::vector<cResourceStorage*> storages;
};
