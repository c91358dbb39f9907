/*
 * Loads a named set of files in small steps and hands out the results by name. A list collects
 * names and types; a storage turns each entry into an asynchronous resource, starts reads one
 * after another and gives unfinished resources their turns within a time budget. Callers start
 * with load, then keep calling updateLoadingState or progressLoading until the storage counts as
 * completed. A manager keeps a register of the live storages, which they join on initialize and
 * leave on destroy.
 */
#include "game/renderer/ResourceStorage.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/renderer/AsyncResource.h"

namespace {

// The debug text of the storage's short reports: silent.
void screenDummyPut(long, long, const char*, ...) {}
void screenDummyPut(long, long, _sFix::FIX_COLOR_TYPE, const char*, ...) {}

// Failure counts as finished too, so one unreadable file can't keep the whole storage from
// completing.
bool isFinished(const cAsyncResource* r) {
  return r->getState() == cAsyncResource::kSTATE_COMPLETE || r->getState() == cAsyncResource::kSTATE_FAILED_TO_READ;
}

// Copies at most size - 1 characters and a terminator; false when the text did not fit.
bool copyInto(char* out, uint32_t size, const char* text, size_t length) {
  if (out == nullptr || size == 0) return false;
  // One byte is kept back for the terminator: with size 4, "abcdef" is stored as "abc" and the
  // result is false, while "abc" just fits.
  const size_t n = std::min<size_t>(length, size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
  return n == length;
}

}  // namespace

// --- cResourceList ---

cResourceList::cResourceList(const cResourceList& other) {
  resources.reserve(other.resources.size());
  // Going through addFile gives the new list its own copies of the names, so each list can free
  // its names independently.
  for (const sResource& r : other.resources) addFile(r.pszName, r.type);
}

cResourceList::~cResourceList() { destroy(); }

void cResourceList::addFile(const char* name, TYPE type) {
  if (name == nullptr || name[0] == '\0') return;
  // The type is settled before the duplicate check, which compares name and type together. The
  // match is exact and case-sensitive: "car.tga" becomes an image, while "car.TGA" or a name
  // without a dot becomes a scene database.
  if (type == kTYPE_UNKNOWN) {
    const char* dot = std::strrchr(name, '.');
    type = (dot != nullptr && std::strcmp(dot, ".tga") == 0) ? kTYPE_TGA_IMAGE : kTYPE_SCENE_DATA_BASE;
  }
  if (isAvailable(name, type)) return;
  const size_t length = std::strlen(name) + 1;
  char* copy = new char[length];
  std::memcpy(copy, name, length);
  resources.push_back({copy, type});
}

bool cResourceList::isAvailable(const char* name, TYPE type) const {
  if (name == nullptr) return false;
  for (const sResource& r : resources) {
    if (r.type == type && std::strcmp(r.pszName, name) == 0) return true;
  }
  return false;
}

void cResourceList::initialize() { destroy(); }

void cResourceList::destroy() {
  for (sResource& r : resources) delete[] r.pszName;
  resources.clear();
}

void cResourceList::dump() const {}

const char* cResourceList::getTypeName(TYPE type) {
  switch (type) {
    case kTYPE_UNKNOWN: return "kTYPE_UNKNOWN";
    case kTYPE_SCENE_DATA_BASE: return "kTYPE_SCENE_DATA_BASE";
    case kTYPE_TGA_IMAGE: return "kTYPE_TGA_IMAGE";
    case kTYPE_VELOSTRA: return "kTYPE_VELOSTRA";
    default: return "INVALID_TYPE";
  }
}

// --- cResourceStorage ---

cResourceStorage::~cResourceStorage() { destroy(); }

cAsyncResource* cResourceStorage::_create(uint32_t listType, const char* name) {
  // The list numbers kit data 3 and raw bytes 4; the resources the other way round.
  cAsyncResource* r = nullptr;
  switch (listType) {
    case cResourceList::kTYPE_SCENE_DATA_BASE: r = new cAsyncSceneDatabase; break;
    case cResourceList::kTYPE_TGA_IMAGE: r = new cAsyncTGAImage; break;
    case cResourceList::kTYPE_VELOSTRA: r = new cAsyncVelkDataInst; break;
    case cResourceList::kTYPE_BINARY: r = new cAsyncBinary; break;
    default: return nullptr;  // no kind: the entry is left out
  }
  r->initialize(name);
  return r;
}

// Creates the resources without starting a read; that is left to load. Entries are appended to
// those already held.
void cResourceStorage::initialize(const cResourceList* list) {
  ulCursor = 0;
  if (list != nullptr) {
    resources.reserve(resources.size() + list->getResourceNumber());
    for (unsigned long i = 0; i < list->getResourceNumber(); ++i) {
      cAsyncResource* r = _create(list->getResourceType(i), list->getResourceName(i));
      if (r != nullptr) resources.push_back(r);
    }
  }
  bCompleted = false;
  if (cResourceStorageManager::_pResourceStorageManager != nullptr) {
    cResourceStorageManager::_pResourceStorageManager->add(this);
  }
}

void cResourceStorage::add(const cResourceList* list) {
  if (list != nullptr) {
    for (unsigned long i = 0; i < list->getResourceNumber(); ++i) {
      const char* name = list->getResourceName(i);
      // Only the name is compared here, so a file already held under one type is not added again
      // under another.
      const bool held = std::any_of(resources.begin(), resources.end(), [name](const cAsyncResource* r) {
        return r->getFileName() != nullptr && std::strcmp(r->getFileName(), name) == 0;
      });
      if (held) continue;
      cAsyncResource* r = _create(list->getResourceType(i), name);
      if (r != nullptr) resources.push_back(r);
    }
  }
  // Cleared so that the next update looks at the new entries, and starts their reads in turn, even
  // if the storage had completed before.
  bCompleted = false;
}

void cResourceStorage::_startOneRead() {
  for (cAsyncResource* r : resources) {
    if (r->getState() != cAsyncResource::kSTATE_INITIALIZED) continue;
    // A resource whose load returns false is passed over and the next one is tried, so the loop
    // ends at the first read that really starts.
    if (r->load(false)) return;
  }
}

void cResourceStorage::load(bool block) {
  bCompleted = false;
  if (block) {
    // The blocking form loads the entries one after another in list order; the short update after
    // it then moves them on and refreshes bCompleted.
    for (cAsyncResource* r : resources) r->load(true);
    updateLoadingState(10);
    return;
  }
  _startOneRead();
}

// Advances the resources in rotation, then decides whether to wait, start another read or report
// completion. The cursor survives between calls, so when time runs out the next call goes on with
// the following entry: of five entries from cursor 3, a call may serve 3, 4 and 0, and the next
// begins at 1.
void cResourceStorage::updateLoadingState(unsigned long ms) {
  const uint32_t n = static_cast<uint32_t>(resources.size());
  if (n == 0) {
    bCompleted = true;
    return;
  }
  // destroy leaves the cursor where it was, so a storage refilled through add can hold fewer
  // entries than the cursor's value. The empty case has returned already, which keeps n from being
  // zero here.
  ulCursor %= n;
  const uint32_t t0 = _sSystem::getTime();
  for (uint32_t visited = 0; visited < n; ++visited) {
    cAsyncResource* r = resources[ulCursor];
    // The time is checked after this step, so even a budget of 0 moves the cursor on by one entry.
    if (!isFinished(r)) r->updateLoadingState();
    ulCursor = (ulCursor + 1) % n;
    // Unsigned: the clock may wrap between the two reads.
    if (static_cast<uint32_t>(_sSystem::getTime() - t0) > static_cast<uint32_t>(ms)) break;
  }
  bool waiting = false;
  for (const cAsyncResource* r : resources) {
    // One read under way is enough to stop here; no other is started until it has left this state.
    if (r->getState() == cAsyncResource::kSTATE_READING) {
      bCompleted = false;
      return;
    }
    if (!isFinished(r)) waiting = true;
  }
  if (waiting) {
    bCompleted = false;
    _startOneRead();
    return;
  }
  // Reached only when every entry is complete or has failed.
  bCompleted = true;
}

// Repeats update and file service within a single call, for callers that want to use the time
// instead of waiting for the next frame. The limit is tested between rounds and each round
// receives the full ms, so the call can last longer than ms.
void cResourceStorage::progressLoading(unsigned long ms) {
  const uint32_t t0 = _sSystem::getTime();
  for (;;) {
    const uint32_t before = _progressMark();
    updateLoadingState(ms);
    // Unsigned: the clock may wrap between the two reads.
    if (bCompleted || static_cast<uint32_t>(_sSystem::getTime() - t0) > static_cast<uint32_t>(ms)) return;
    gorlan::FileManager* files = gorlan::FileManager::_pInstance;
    // Without a file manager there is nothing to serve the reads here, so the call ends after a
    // single round.
    if (files == nullptr) return;
    // The read just started is issued and served, a finished one delivered.
    files->executeRequests();
    // Nothing moved: a read or a job in another thread is under way; it is given the processor
    // before the next look.
    if (_progressMark() == before) std::this_thread::yield();
  }
}

// Sums the state numbers as a cheap sign of change. Changes that happen to cancel out look like no
// progress, which costs only a yield.
uint32_t cResourceStorage::_progressMark() const {
  uint32_t mark = 0;
  for (const cAsyncResource* r : resources) mark += static_cast<uint32_t>(r->getState());
  return mark;
}

unsigned long cResourceStorage::getCompletedResourceNumber() const {
  return static_cast<unsigned long>(std::count_if(resources.begin(), resources.end(), isFinished));
}

// Gives each scene database with open dependencies another attempt. A false result means at least
// one is still open, and the caller can try again later, for instance once more databases have
// arrived.
bool cResourceStorage::completeDependency() {
  bool complete = true;
  for (cAsyncResource* r : resources) {
    if (r->getType() != cAsyncResource::kTYPE_SCENE_DATABASE) continue;
    _sSerial::_sSceneDatabase* database = static_cast<cAsyncSceneDatabase*>(r)->getSceneDatabase();
    // Entries without a database don't count against the result, and those already complete are
    // not initialised again.
    if (database == nullptr || database->isDependencyComplete()) continue;
    database->initialize();
    if (database->isDependencyComplete()) {
      // Done only once the dependencies are complete; an incomplete database keeps its texture
      // file for the next attempt.
      database->deleteTextureFile();
    } else {
      complete = false;
    }
  }
  return complete;
}

cAsyncResource* cResourceStorage::_find(uint32_t asyncType, const char* name) const {
  if (name == nullptr) return nullptr;
  for (cAsyncResource* r : resources) {
    // Matching the type as well as the name is what makes the static_cast in the getters valid.
    if (r->getType() == asyncType && r->getFileName() != nullptr && std::strcmp(r->getFileName(), name) == 0) return r;
  }
  return nullptr;
}

_sSerial::_sSceneDatabase* cResourceStorage::getSceneDatabase(const char* name) const {
  cAsyncResource* r = _find(cAsyncResource::kTYPE_SCENE_DATABASE, name);
  return r != nullptr ? static_cast<cAsyncSceneDatabase*>(r)->getSceneDatabase() : nullptr;
}

cTGAImage* cResourceStorage::getTGAImage(const char* name) const {
  cAsyncResource* r = _find(cAsyncResource::kTYPE_TGA_IMAGE, name);
  return r != nullptr ? static_cast<cAsyncTGAImage*>(r)->getTGAImage() : nullptr;
}

VelkDataInst* cResourceStorage::getVelkDataInst(const char* name) const {
  cAsyncResource* r = _find(cAsyncResource::kTYPE_VELK_DATA_INST, name);
  return r != nullptr ? static_cast<cAsyncVelkDataInst*>(r)->getVelkDataInst() : nullptr;
}

_sSerial::_sSceneDatabase* cResourceStorage::getSceneDatabaseByIndex(unsigned long i) const {
  unsigned long seen = 0;
  for (cAsyncResource* r : resources) {
    if (r->getType() != cAsyncResource::kTYPE_SCENE_DATABASE) continue;
    // The index counts scene databases only: in a storage holding an image, database A and
    // database B, index 1 gives B. Valid indices run up to getSceneDatabaseNumber() - 1.
    if (seen++ == i) return static_cast<cAsyncSceneDatabase*>(r)->getSceneDatabase();
  }
  return nullptr;
}

unsigned long cResourceStorage::getSceneDatabaseNumber() const {
  return static_cast<unsigned long>(std::count_if(resources.begin(), resources.end(), [](const cAsyncResource* r) {
    return r->getType() == cAsyncResource::kTYPE_SCENE_DATABASE;
  }));
}

// Cuts after the last separator, which stays with the directory: "data/car/a.bin" gives head 9, so
// "data/car/" and "a.bin". A backslash is looked for only when the path has no slash at all.
bool cResourceStorage::splitPath(const char* path, char* directory, uint32_t directorySize, char* file,
                                 uint32_t fileSize) const {
  if (path == nullptr) path = "";
  const char* sep = std::strrchr(path, '/');
  if (sep == nullptr) sep = std::strrchr(path, '\\');
  const size_t length = std::strlen(path);
  // With no separator, or only one at the very start, the whole path goes out as the file name and
  // the directory is "./".
  if (sep == nullptr || sep == path) {
    // Both results are stored before they are combined; joining the calls directly with && would
    // leave the file name unwritten whenever the directory did not fit.
    const bool d = copyInto(directory, directorySize, "./", 2);
    const bool f = copyInto(file, fileSize, path, length);
    return d && f;
  }
  const size_t head = static_cast<size_t>(sep - path) + 1;
  const bool d = copyInto(directory, directorySize, path, head);
  const bool f = copyInto(file, fileSize, sep + 1, length - head);
  return d && f;
}

void cResourceStorage::dump() { screenDummyPut(0, 0, "resources %u", static_cast<unsigned>(resources.size())); }

void cResourceStorage::dump1(unsigned long x, unsigned long y) {
  screenDummyPut(static_cast<long>(x), static_cast<long>(y), _sFix::kFIX_COLOR_WHITE, "%u / %u",
                 static_cast<unsigned>(getCompletedResourceNumber()), static_cast<unsigned>(resources.size()));
}

void cResourceStorage::dump(unsigned long x, unsigned long y) {
  const int32_t n = static_cast<int32_t>(resources.size());
  for (int32_t i = 0; i < n; ++i) {
    const cAsyncResource* r = resources[static_cast<size_t>(i)];
    // The position is given in cells of 8 by 16 pixels, but the lines follow each other at 14: x
    // 2, y 3 puts the first entry at (16, 48) and the second at (16, 62).
    _sFix::put2(static_cast<int32_t>(x * 8), static_cast<int32_t>(y * 16) + i * 14, _sFix::kFIX_COLOR_WHITE,
                "(%d / %d) %s <%s>", i, n, r->getFileName() != nullptr ? r->getFileName() : "",
                cAsyncResource::getStateName(r->getState()));
  }
}

void cResourceStorage::destroy() {
  for (cAsyncResource* r : resources) {
    r->destroy();
    delete r;
  }
  resources.clear();
  bCompleted = false;
  if (cResourceStorageManager::_pResourceStorageManager != nullptr) {
    // remove also clears the own-car pointer if it names this storage; the branch below does the
    // same when no manager exists, so the pointer doesn't outlive its storage either way.
    cResourceStorageManager::_pResourceStorageManager->remove(this);
  } else if (cResourceStorageManager::_pMyCarResourceStorage == this) {
    cResourceStorageManager::_pMyCarResourceStorage = nullptr;
  }
}

// --- cResourceStorageManager ---

cResourceStorageManager* cResourceStorageManager::_pResourceStorageManager = nullptr;
cResourceStorage* cResourceStorageManager::_pMyCarResourceStorage = nullptr;

void cResourceStorageManager::initialize() {
  // A second call keeps the existing manager and its register. The 10 below is only reserved room;
  // the list grows beyond it when needed.
  if (_pResourceStorageManager != nullptr) return;
  _pResourceStorageManager = new cResourceStorageManager;
  _pResourceStorageManager->storages.reserve(10);
}

void cResourceStorageManager::terminate() {
  delete _pResourceStorageManager;
  // Cleared so that storages destroyed after this point see there is no manager and don't try to
  // leave it.
  _pResourceStorageManager = nullptr;
}

void cResourceStorageManager::add(cResourceStorage* storage) { storages.push_back(storage); }

void cResourceStorageManager::remove(cResourceStorage* storage) {
  const auto it = std::find(storages.begin(), storages.end(), storage);
  // A storage that never registered is simply not found; the own-car pointer is still checked in
  // that case.
  if (it != storages.end()) storages.erase(it);
  if (_pMyCarResourceStorage == storage) _pMyCarResourceStorage = nullptr;
}
