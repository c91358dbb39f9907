// The file manager: creation and teardown, the volume table, splitting and resolving paths,
// opening and closing handles, stopping and cancelling all requests.
#include "files/FileManager.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/CallbackWaitList.h"
#include "files/Decoder.h"
#include "files/File.h"
#include "files/FileAccessorADX.h"
#include "files/File_local.h"
#include "files/RequestQueue.h"
#include "files/VolumeISO.h"
#include "platform/media/Players.h"
#include "platform/ThreadPool.h"

namespace gorlan {

namespace {

// Turns path strings into volumes and accessors, and owns what requests run on: queue, callback
// wait list, worker pool and volume table. A path is split into a volume name and a rest, the name
// is looked up in the table, and the volume found supplies an accessor that is stored in the
// handle or, for a player, a file name or sector range. Opening does this at once; a queued
// request does it again through the same helpers when the per-frame pass starts it. Teardown runs
// in a fixed order, because accessors go back through their volumes and decoder jobs run on the
// pool.
constexpr const char* kBuiltInName = "ISO";

// How many request handles may hold the accessor their open made: a quarter of the process's
// descriptors, so that a long queue of loads never starves the program of them (beyond that,
// handles give their accessor back and open the file again when their request starts).
int32_t keptAccessorBudget() {
  // Worked out once, on the first call, so a later change of the limit has no effect. A soft limit
  // of 1024 gives 256; an unlimited or unreadable one also gives 256, and a huge one is capped at
  // 1048576.
  static const int32_t budget = [] {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
    const rlim_t quarter = limit.rlim_cur / 4;
    return static_cast<int32_t>(quarter > (1 << 20) ? (1 << 20) : quarter);
  }();
  return budget;
}

// Copies the inLength characters of in, cut to what fits in size bytes with its terminator.
void copyCut(char* out, const char* in, size_t inLength, int32_t size) {
  // With no room even for the terminator, out is left untouched. Otherwise the result is always
  // terminated: 10 characters into a size of 8 copy 7 and put the terminator at index 7.
  if (size <= 0) return;
  const size_t n = std::min(inLength, static_cast<size_t>(size - 1));
  std::memcpy(out, in, n);
  out[n] = '\0';
}

}  // namespace

// A second call returns the existing manager and ignores its arguments. The constructor cannot
// report a failed initialize, so the null request queue that each failing path leaves behind
// serves as the sign here.
FileManager* FileManager::create(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter* param) {
  if (_pInstance != nullptr) return _pInstance;
  if (pool == nullptr && workerCount == 0) return nullptr;
  auto* fm = new FileManager(pool, workerCount, param);
  if (fm == nullptr) return nullptr;
  if (fm->_pRequestQueue == nullptr) {
    delete fm;
    return nullptr;
  }
  _pInstance = fm;
  return fm;
}

void FileManager::destroy() {
  if (_pInstance == nullptr) return;
  FileManager* fm = _pInstance;
  // Runs while _pInstance is still set, so whatever is stopped in here can still reach the
  // manager. The destructor then calls terminate again; by that time the pointers are null and the
  // table is zeroed, so only the static Decoder calls repeat.
  fm->terminate();
  _pInstance = nullptr;
  delete fm;
}

FileManager::FileManager(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter* param)
    : _nVolumeCount(0),
      _aVolume{},
      _pDefaultVolume(nullptr),
      _pRequestQueue(nullptr),
      _pCallbackWaitList(nullptr),
      _pThreadPool(nullptr),
      _bOwnThreadPool(false),
      _bReadError(false),
      _bReopened(false),
      _nPassCount(0) {
  initialize(pool, workerCount, param);
}

FileManager::~FileManager() { terminate(); }

bool FileManager::initialize(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter*) {
  std::memset(_aVolume, 0, sizeof _aVolume);
  _nVolumeCount = 0;
  _pDefaultVolume = nullptr;
  _pRequestQueue = nullptr;
  _pCallbackWaitList = nullptr;
  _pThreadPool = nullptr;
  _bOwnThreadPool = false;
  _bReadError = false;
  _bReopened = false;

  if (pool != nullptr) {
    // A pool passed in stays the caller's: _bOwnThreadPool remains false and terminate only
    // forgets the pointer.
    _pThreadPool = pool;
  } else {
    auto* own = new tavlo::ThreadPool;
    if (own == nullptr) return false;
    if (!own->initialize(static_cast<int32_t>(workerCount), 0)) {
      delete own;
      return false;
    }
    _pThreadPool = own;
    _bOwnThreadPool = true;
  }
  File* queueSentinel = File::create();
  File* listSentinel = File::create();
  _pRequestQueue = queueSentinel != nullptr ? new RequestQueue(queueSentinel) : nullptr;
  _pCallbackWaitList = listSentinel != nullptr ? new CallbackWaitList(listSentinel) : nullptr;
  if (_pRequestQueue == nullptr || _pCallbackWaitList == nullptr) {
    // A sentinel that got no list is destroyed here; one that did stays with its list, which
    // terminate deletes.
    if (_pRequestQueue == nullptr) File::destroy(queueSentinel);
    if (_pCallbackWaitList == nullptr) File::destroy(listSentinel);
    terminate();
    return false;
  }
  Decoder::initialize();
  auto* iso = new VolumeISO;
  if (iso != nullptr && iso->open("", 2048)) {
    // The table was just zeroed, so this takes slot 0, where terminate looks for the volume to
    // delete. If the open fails, initialize still succeeds but there is no default volume, and
    // plain paths do not resolve until setDefaultVolume is called.
    if (searchVolume(kBuiltInName) == nullptr) registerVolume(iso, kBuiltInName);
    _pDefaultVolume = &_aVolume[0];
  } else {
    delete iso;
  }
  return true;
}

void FileManager::terminate() {
  if (_pRequestQueue != nullptr && !_pRequestQueue->isEmpty()) {
    // The head first (it may be reading), then everything behind it.
    File* head = _pRequestQueue->head();
    head->stop();
    // The head is compared again because stop may already have taken it off the queue; removing
    // blindly would then drop the request behind it.
    if (_pRequestQueue->head() == head) _pRequestQueue->removeRequest();
    // Its accessor goes back while its volume still exists.
    head->releaseKeptAccessor();
    if (head->getState() != File::kSTATE_CLOSED && (head->_nFlags & File::kFLAG_REQUEST) != 0 &&
        head->_pAccessor != nullptr && head->_pVolume != nullptr) {
      head->_pVolume->closeAsyncAccessor(head->_pAccessor);
      head->_pAccessor = nullptr;
    }
    _pRequestQueue->stopAll();
  }
  Decoder::stopAll();
  // The pool is cancelled and drained before Decoder::terminate and before the lists go, so that
  // no job is still running on a worker when they are torn down.
  if (_bOwnThreadPool && _pThreadPool != nullptr) {
    _pThreadPool->cancel();
    _pThreadPool->waitIdle(-1);
    _pThreadPool->terminate();
    delete _pThreadPool;
  }
  _pThreadPool = nullptr;
  _bOwnThreadPool = false;
  Decoder::terminate();
  delete _pCallbackWaitList;
  _pCallbackWaitList = nullptr;
  delete _pRequestQueue;
  _pRequestQueue = nullptr;
  // Only the built-in volume is deleted; registered ones belong to whoever registered them. The
  // name is checked because slot 0 can hold a registered volume when the built-in one failed to
  // open.
  if (_aVolume[0].bUsed && _aVolume[0].pVolume != nullptr && std::strcmp(_aVolume[0].szName, kBuiltInName) == 0) {
    _aVolume[0].pVolume->close();
    delete _aVolume[0].pVolume;
  }
  _nVolumeCount = 0;
  std::memset(_aVolume, 0, sizeof _aVolume);
  _pDefaultVolume = nullptr;
}

bool FileManager::registerVolume(Volume* volume, const char* name) {
  // At most 15 characters, so that the name and its terminator fit szName for the strcpy below.
  if (volume == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) > 15) return false;
  if (searchVolume(name) != nullptr) return false;
  // The lowest free slot is taken, including one freed earlier. The order matters after a read
  // error: reopenTarget picks the first used slot after slot 0.
  for (VolumeEntry& e : _aVolume) {
    if (e.bUsed) continue;
    std::strcpy(e.szName, name);
    e.pVolume = volume;
    e.bUsed = true;
    ++_nVolumeCount;
    return true;
  }
  return false;
}

// Hands the volume back to the caller, who owns it. The other entries do not move, so pointers to
// them, _pDefaultVolume among them, stay valid. The built-in volume cannot be removed.
Volume* FileManager::unregisterVolume(const char* name) {
  if (name == nullptr || std::strcmp(name, kBuiltInName) == 0) return nullptr;
  VolumeEntry* e = searchVolume(name);
  if (e == nullptr) return nullptr;
  Volume* v = e->pVolume;
  // Plain paths fail from now on rather than reach a volume that its owner destroys.
  if (_pDefaultVolume == e) _pDefaultVolume = nullptr;
  std::memset(e, 0, sizeof *e);
  --_nVolumeCount;
  return v;
}

// Keeps a pointer to the slot, not a copy, which is why unregisterVolume has to clear it. An
// unknown name leaves the present default in place.
bool FileManager::setDefaultVolume(const char* name) {
  VolumeEntry* e = searchVolume(name);
  if (e == nullptr) return false;
  _pDefaultVolume = e;
  return true;
}

FileManager::VolumeEntry* FileManager::searchVolume(const char* name) {
  if (name == nullptr) return nullptr;
  for (VolumeEntry& e : _aVolume) {
    if (e.bUsed && std::strcmp(e.szName, name) == 0) return &e;
  }
  return nullptr;
}

// Cuts "ARC:x/y.bin" into "ARC" and "x/y.bin" and returns kNamed. A plain path goes whole into
// rest, and volume is then not always written, so callers that read it clear it first.
FileManager::Split FileManager::split(const char* path, char* volume, char* rest, int32_t volumeSize, int32_t restSize) {
  const size_t length = std::strlen(path);
  if (volumeSize <= 0 || length == 0) {
    copyCut(rest, path, length, restSize);
    return Split::kPlain;
  }
  // A leading colon gives an empty name. registerVolume refuses empty names, so resolve fails for
  // such a path instead of falling back to the default volume.
  if (path[0] == ':') {
    volume[0] = '\0';
    copyCut(rest, path + 1, length - 1, restSize);
    return Split::kNamed;
  }
  // The volume's colon lies among the first volumeSize characters, or the path names none.
  const auto* colon =
      static_cast<const char*>(std::memchr(path, ':', std::min(length, static_cast<size_t>(volumeSize))));
  if (colon == nullptr) {
    copyCut(rest, path, length, restSize);
    return Split::kPlain;
  }
  // The search covers volumeSize characters, so i is at most volumeSize - 1 and the terminator
  // written at volume[i] stays inside that size.
  const int32_t i = static_cast<int32_t>(colon - path);
  const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
  // "C:/a.bin" stays whole and goes to the default volume, so a volume named by a single letter
  // cannot be reached by path. "1:a.bin" does name a volume, as a digit is no drive letter.
  if (i == 1 && letter) {
    // A drive letter, not a volume. One too long for the rest buffer reaches nothing.
    if (length < static_cast<size_t>(restSize)) {
      volume[0] = '\0';
      copyCut(rest, path, length, restSize);
      return Split::kPlain;
    }
    volume[0] = '\0';
    if (restSize > 0) rest[0] = '\0';
    return Split::kInvalid;
  }
  std::memcpy(volume, path, static_cast<size_t>(i));
  volume[i] = '\0';
  if (std::strcmp(volume, "MFS") == 0) {
    // Set apart: the name becomes empty for a path that fits, so no registered volume
    // answers it; the rest keeps the colon.
    if (length < static_cast<size_t>(restSize)) volume[0] = '\0';
    copyCut(rest, path + i, length - static_cast<size_t>(i), restSize - 1);
    return Split::kNamed;
  }
  copyCut(rest, path + i + 1, length - static_cast<size_t>(i) - 1, restSize);
  return Split::kNamed;
}

bool FileManager::splitPath(const char* path, char* volume, char* rest, int32_t volumeSize, int32_t restSize) {
  if (path == nullptr) return false;
  // Plain and invalid paths both give false; only resolve tells them apart.
  return split(path, volume, rest, volumeSize, restSize) == Split::kNamed;
}

void FileManager::describePath(const char* path, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return;
  if (path == nullptr) path = "";
  char volume[kVolumeNameSize + 1] = {};
  char rest[kRestSize + 1] = {};
  // Only a named path is looked up. A plain one is printed as given, even when the default volume
  // is an archive.
  const VolumeEntry* entry =
      split(path, volume, rest, kVolumeNameSize, kRestSize) == Split::kNamed ? searchVolume(volume) : nullptr;
  if (entry == nullptr || entry->pVolume == nullptr || entry->pVolume->_szPath[0] == '\0') {
    std::snprintf(out, static_cast<size_t>(size), "%s", path);
    return;
  }
  std::snprintf(out, static_cast<size_t>(size), "%s:%s", entry->pVolume->_szPath, rest);
}

// Fills entry and named only once the split is valid, so callers read out only after true. A plain
// path needs a default volume; without one this fails.
bool FileManager::resolve(const char* path, Resolved* out) {
  if (path == nullptr) return false;
  out->name[0] = '\0';
  out->rest[0] = '\0';
  const Split s = split(path, out->name, out->rest, kVolumeNameSize, kRestSize);
  if (s == Split::kInvalid) return false;
  out->named = s == Split::kNamed;
  out->entry = out->named ? searchVolume(out->name) : _pDefaultVolume;
  return out->entry != nullptr && out->entry->bUsed && out->entry->pVolume != nullptr;
}

// Nothing in the handle changes until an accessor has been obtained, so startRequest can leave a
// failed request at the head and try again in the next pass.
bool FileManager::attach(File* file, const Resolved& r) {
  Volume* volume = r.entry->pVolume;
  File::ATTR_INFO info{};
  FileAccessorADX* accessor = nullptr;
  if ((file->_nFlags & File::kFLAG_REQUEST) != 0) {
    accessor = volume->getAsyncAccessor(r.rest, &info);
  } else {
    accessor = volume->createSyncAccessor(r.rest, &info);
  }
  if (accessor == nullptr) return false;
  // A newly attached handle reads to its destination, not to the pool. A synchronous handle's pool
  // request keeps the flag, because startRequest returns before attaching when an accessor is
  // held.
  file->_nFlags &= ~static_cast<uint32_t>(File::kFLAG_POOL);
  file->_pAccessor = accessor;
  // The attributes may name another volume than the one the path resolved to; later closing and
  // sector arithmetic must use that one.
  file->_pVolume = info.pVolume != nullptr ? info.pVolume : volume;
  file->_nEncryptKind = info.nEncryptKind;
  file->_nCompressKind = info.nCompressKind;
  file->_nStartSector = info.nStartSector;
  file->_nStoredSize = info.nStoredSize;
  file->_nRealSize = info.nRealSize;
  file->_nSize = info.nSize;
  if (!file->isPacked()) {
    const uint64_t s = file->_pVolume->_nSectorSize;
    // An unpacked file is read in whole sectors, so its size is rounded up: with 2048-byte
    // sectors, 5000 bytes become 3 sectors, 6144 bytes. _nRealSize keeps the reported value, which
    // is what callbacks receive. A packed file keeps its size unrounded.
    file->_nSize = static_cast<uint32_t>((info.nSize + s - 1) / s * s);
  }
  return true;
}

bool FileManager::open(File* file, const char* path, bool) {
  Resolved r;
  if (file == nullptr || !resolve(path, &r)) return false;
  return attach(file, r);
}

bool FileManager::keepAccessor(File* file) {
  if (file->_pAccessor == nullptr || file->_pVolume == nullptr || !file->_pVolume->makesAccessorPerFile()) return false;
  auto& kept = filelist::keptAccessors();
  if (kept.load(std::memory_order_relaxed) >= keptAccessorBudget()) return false;
  // The count goes up here and down again when startRequest takes the accessor back for the read.
  // Moving the pointer leaves _pAccessor null, which startRequest requires before it reuses the
  // kept one.
  kept.fetch_add(1, std::memory_order_relaxed);
  file->_pKeptAccessor = file->_pAccessor;
  file->_pAccessor = nullptr;
  return true;
}

bool FileManager::close(File* file) {
  if (file == nullptr) return false;
  const File::State s = file->getState();
  // Refused while a read or a decoder job may still be writing to the handle's memory; the caller
  // has to stop it or wait first.
  if (s == File::kSTATE_READING || s == File::kSTATE_DECODING) return false;
  if ((file->_nFlags & File::kFLAG_REQUEST) == 0) {
    // A synchronous handle with a pool request may be queued.
    if (_pRequestQueue->head() == file) {
      _pRequestQueue->removeRequest();
    } else {
      _pRequestQueue->remove(file);
    }
    if (file->_pAccessor != nullptr) {
      file->_pAccessor->close();
      delete file->_pAccessor;
    }
  } else {
    // In the callback state the handle has already left the queue, since finishRead removes it
    // before the decoder job starts.
    if (s != File::kSTATE_CALLBACK) {
      if (_pRequestQueue->head() == file) {
        file->stop();
        if (_pRequestQueue->head() == file) _pRequestQueue->removeRequest();
      } else {
        _pRequestQueue->remove(file);
      }
    }
    // Both accessors must go back: the kept one of a request that never started, and the active
    // one, which returns through its volume instead of being deleted here.
    file->releaseKeptAccessor();
    if (file->_pAccessor != nullptr && file->_pVolume != nullptr) file->_pVolume->closeAsyncAccessor(file->_pAccessor);
  }
  file->_pAccessor = nullptr;
  return true;
}

bool FileManager::loadRequest(File* file) {
  // Only queues the handle. The file is resolved and the read issued by a later executeRead, once
  // sorting has brought the request to the head.
  _pRequestQueue->addRequest(file);
  return true;
}

void FileManager::stopAll() {
  if (!_pRequestQueue->isEmpty()) {
    File* head = _pRequestQueue->head();
    head->stop();
    if (_pRequestQueue->head() == head) _pRequestQueue->removeRequest();
    _pRequestQueue->stopAll();
  }
  Decoder::stopAll();
}

void FileManager::cancelAll() {
  if (!_pRequestQueue->isEmpty()) {
    // Unlike stopAll, this does not take the head off the queue itself; only the requests behind
    // it are stopped here.
    _pRequestQueue->head()->cancel();
    _pRequestQueue->stopAllExceptHead();
  }
  Decoder::cancelAll();
}

// Does not look at the callback wait list itself, only at the queue and the decoder.
bool FileManager::isStoppedAll() { return _pRequestQueue->isEmpty() && Decoder::isStoppedAll(); }

bool FileManager::startPlayer(const char* path, char* lpBuffer, void* movie, _adx_talk* talk) {
  Resolved r;
  // Copies the path's parts into r before anything is written, which matters because the looping
  // callers pass one buffer as both path and lpBuffer.
  if (!resolve(path, &r)) return false;
  Volume* volume = r.entry->pVolume;
  const bool loop = lpBuffer != nullptr;
  // A volume without a host file of its own passes the name to the kit; otherwise the player gets
  // a sector range of the host file.
  if (volume->_szPath[0] == '\0') {
    const char* name = r.rest;
    if (loop) {
      // The kit keeps the pointer: it must point into the caller's buffer, which lives as
      // long as the caller wants. The rewritten text is never longer than the original.
      const size_t size = std::strlen(lpBuffer) + 1;
      if (r.named) {
        std::snprintf(lpBuffer, size, "%s:%s", r.name, r.rest);
        // Skips the volume name and its colon: for "ISO:bgm/a.adx" the name starts at offset 4,
        // "bgm/a.adx", still inside the caller's buffer.
        name = lpBuffer + std::strlen(r.name) + 1;
      } else {
        std::snprintf(lpBuffer, size, "%s", r.rest);
        name = lpBuffer;
      }
    }
    if (talk != nullptr) {
      loop ? ::ADXT_StartFnameLp(talk, name) : ::ADXT_StartFname(talk, name);
    } else {
      loop ? ::mwPlyStartFnameLp(movie, name) : ::mwPlyStartFname(movie, name);
    }
    return true;
  }
  File::ATTR_INFO info{};
  if (!volume->getFileAttribute(r.rest, &info) || info.pVolume == nullptr) return false;
  const uint64_t s = info.pVolume->_nSectorSize;
  const auto start = static_cast<int32_t>(info.nStartSector);
  // Rounded up so the last partial sector is played too: 10000 bytes at 2048 per sector are 5
  // sectors.
  const auto count = static_cast<int32_t>((info.nSize + s - 1) / s);
  const char* host = info.pVolume->_szPath;
  if (talk != nullptr) {
    loop ? ::ADXT_StartFnameRangeLp(talk, host, start, count) : ::ADXT_StartFnameRange(talk, host, start, count);
  } else {
    loop ? ::mwPlyStartFnameRangeLp(movie, host, start, count) : ::mwPlyStartFnameRange(movie, host, start, count);
  }
  return true;
}

bool FileManager::mwPlyStartFname(void* ply, const char* path) {
  return ply != nullptr && startPlayer(path, nullptr, ply, nullptr);
}

bool FileManager::mwPlyStartFnameLp(void* ply, char* path) {
  // Passing the buffer as lpBuffer is what selects looping. Its contents may be rewritten, and it
  // must outlive the playback.
  return ply != nullptr && path != nullptr && startPlayer(path, path, ply, nullptr);
}

bool FileManager::ADXT_StartFname(_adx_talk* adxt, const char* path) {
  return adxt != nullptr && startPlayer(path, nullptr, nullptr, adxt);
}

bool FileManager::ADXT_StartFnameLp(_adx_talk* adxt, char* path) {
  return adxt != nullptr && path != nullptr && startPlayer(path, path, nullptr, adxt);
}

}  // namespace gorlan
