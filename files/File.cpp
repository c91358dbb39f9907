// File handles: construction, the class operations, opening and closing, and the
// synchronous loads.
#include "files/File.h"

#include <cstring>

#include "files/CallbackWaitList.h"
#include "files/ClassOperations.h"
#include "files/Decoder.h"
#include "files/FileAccessorADX.h"
#include "files/FileManager.h"
#include "files/File_local.h"
#include "files/RequestQueue.h"
#include "files/Volume.h"
#include "platform/Platform.h"

namespace gorlan {

using filemem::alignUp;
using filemem::allocate;

File::File()
    : _nFlags(kFLAG_REQUEST),
      _nState(kSTATE_CLOSED),
      _nPriority(50),
      _nEncryptKind(0),
      _nCompressKind(0),
      _nStartSector(0),
      _nSize(0),
      _nStoredSize(0),
      _nRealSize(0),
      _pPoolBuffer(nullptr),
      _pPoolAlloc(nullptr),
      _pBuffer(nullptr),
      _pAutoBuffer(nullptr),
      _pVolume(nullptr),
      _pDecoder(nullptr),
      _pAccessor(nullptr),
      _pfnCallback(nullptr),
      _pCallbackArg(nullptr),
      _pPath(nullptr),
      _szInlinePath{},
      _pStreamInfo(nullptr),
      _pNext(nullptr),
      _pPrev(nullptr),
      _nLinkedIn(0),
      _nWaitPass(0),
      _bCancelled(false),
      _pKeptAccessor(nullptr) {}

// Closing leaves the auto buffer alone, so data from loadAuto outlives the open file; it is freed
// here at the latest.
File::~File() {
  if (getState() != kSTATE_CLOSED) close();
  zuvo::Platform::raw_free(_pAutoBuffer);
  _pAutoBuffer = nullptr;
}

File* File::create() { return classops::create<File>(); }

void File::destroy(File* f) { classops::destroy(f); }

File* File::createArray(unsigned n) { return classops::createArray<File>(n); }

void File::destroyArray(File* f) { classops::destroyArray(f); }

// kSTATE_REQUESTED does not count as busy: openPath sets it on success, so a newly opened handle
// can be loaded or reopened straight away.
bool File::isBusy() const {
  const State s = getState();
  return s == kSTATE_READING || s == kSTATE_DECODING || s == kSTATE_CALLBACK;
}

uint32_t File::sectorSize() const { return _pVolume != nullptr ? _pVolume->_nSectorSize : 2048u; }

// Rounds up, with the sum in 64 bits so that it cannot wrap near the 32-bit limit. With 2048-byte
// sectors, 5000 bytes give (5000 + 2047) / 2048 = 3 sectors, and 0 bytes give 0.
uint32_t File::sectorsFor(uint32_t bytes) const {
  const uint64_t s = sectorSize();
  return static_cast<uint32_t>((bytes + s - 1) / s);
}

bool File::allocatePool() {
  // An existing pool is reused without a size check, so it must be freed before the handle moves
  // to another file.
  if (_pPoolAlloc != nullptr) return true;
  // Reads fill whole sectors and can overrun the stored size by almost a sector, and alignUp can
  // move the start forward. For 5000 stored bytes and 2048-byte sectors the block has 7064 bytes,
  // while the read covers 6144.
  _pPoolAlloc = allocate(static_cast<uint64_t>(sectorSize()) + _nStoredSize + _nAlignmentSize);
  if (_pPoolAlloc == nullptr) return false;
  _pPoolBuffer = alignUp(_pPoolAlloc);
  return true;
}

void File::freePool() {
  zuvo::Platform::raw_free(_pPoolAlloc);
  _pPoolAlloc = nullptr;
  _pPoolBuffer = nullptr;
}

bool File::ensureDecoder() {
  if (_pDecoder == nullptr) _pDecoder = new Decoder(this);
  return _pDecoder != nullptr;
}

void File::freeAutoBuffer() {
  zuvo::Platform::raw_free(_pAutoBuffer);
  _pAutoBuffer = nullptr;
  // Cleared even when it points at a caller's buffer, so load assigns _pBuffer only after this
  // call.
  _pBuffer = nullptr;
}

// A path of up to 95 characters fits inline with its terminator. An earlier _pPath is overwritten
// without being freed, so freePath has to come first.
bool File::keepPath(const char* path) {
  if (path == nullptr) return false;
  const size_t length = std::strlen(path);
  _pPath = length < kInlinePathSize ? _szInlinePath : static_cast<char*>(allocate(length + 1));
  if (_pPath == nullptr) return false;
  std::memcpy(_pPath, path, length + 1);
  return true;
}

void File::freePath() {
  if (_pPath != _szInlinePath) zuvo::Platform::raw_free(_pPath);
  _pPath = nullptr;
}

bool File::openPath(const char* path, uint32_t flags) {
  _nFlags = flags;
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || !keepPath(path)) {
    freePath();
    _nFlags = kFLAG_REQUEST;
    return false;
  }
  if (!fm->open(this, _pPath, (flags & kFLAG_REQUEST) != 0)) {
    freePath();
    _nFlags = kFLAG_REQUEST;
    return false;
  }
  // The file is open by now, so a failure needs closeAndClear rather than the short cleanup above.
  // loadAuto relies on this step and uses the decoder of a packed file without a null check.
  if (isPacked() && !ensureDecoder()) {
    closeAndClear();
    return false;
  }
  // A request handle gives its accessor back, unless the manager lets it keep it for the start.
  if ((_nFlags & kFLAG_REQUEST) != 0 && !fm->keepAccessor(this)) fm->close(this);
  // A callback left from earlier use would make finishFile end a synchronous decode in
  // kSTATE_CALLBACK.
  _pfnCallback = nullptr;
  _pCallbackArg = nullptr;
  setState(kSTATE_REQUESTED);
  return true;
}

bool File::open(const char* path, bool forRequest) {
  if (isBusy()) return false;
  if (getState() != kSTATE_CLOSED) close();
  return openPath(path, forRequest ? kFLAG_REQUEST : 0u);
}

void File::releaseKeptAccessor() {
  if (_pKeptAccessor == nullptr) return;
  filelist::keptAccessors().fetch_sub(1, std::memory_order_relaxed);
  _pKeptAccessor->close();
  delete _pKeptAccessor;
  _pKeptAccessor = nullptr;
}

void File::closeAndClear() {
  FileManager* fm = FileManager::_pInstance;
  releaseKeptAccessor();
  if (fm != nullptr) {
    fm->close(this);
    fm->_pCallbackWaitList->unlink(this);
  } else if (_pAccessor != nullptr && (_nFlags & kFLAG_REQUEST) == 0) {
    _pAccessor->close();
    delete _pAccessor;
  }
  _pAccessor = nullptr;
  // Deleting the decoder waits for its queued or running job, which still uses the pool, so this
  // precedes freePool. The job also sets the file's state as it finishes, which is why
  // kSTATE_CLOSED is stored last.
  delete _pDecoder;
  _pDecoder = nullptr;
  freePath();
  freePool();
  releaseStreamInfo();
  _nFlags = kFLAG_REQUEST;
  _nEncryptKind = 0;
  _nCompressKind = 0;
  _pVolume = nullptr;
  _bCancelled = false;
  setState(kSTATE_CLOSED);
}

void File::close() {
  const State s = getState();
  if (s == kSTATE_CLOSED) return;
  FileManager* fm = FileManager::_pInstance;
  if (s == kSTATE_READING) {
    if (_pAccessor != nullptr) _pAccessor->stop();
    setState(kSTATE_STOPPED);
  } else if (s == kSTATE_DECODING) {
    // Blocks until the job has ended. A plain copy runs to its end and may leave the file complete
    // or due for its callback; the next line overrides that.
    if (_pDecoder != nullptr) _pDecoder->stop();
    setState(kSTATE_STOPPED);
  }
  // Whatever its state, a handle that is still linked into the callback wait list leaves it:
  // the list must never point at a closed or freed handle.
  if (fm != nullptr) fm->_pCallbackWaitList->unlink(this);
  closeAndClear();
}

void File::releaseStreamInfo() {
  if (_pStreamInfo == nullptr) return;
  zuvo::Platform::raw_free(_pStreamInfo->pBuffer[0]);
  _pStreamInfo->pBuffer[0] = nullptr;
  _pStreamInfo->pBuffer[1] = nullptr;
  // A record of phase 0 was built by the handle; any other belongs to the caller.
  if (_pStreamInfo->nPhase == 0) zuvo::Platform::raw_free(_pStreamInfo);
  _pStreamInfo = nullptr;
}

int32_t File::read(void* buffer, int32_t sectors) {
  if (getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0 || _pAccessor == nullptr) return -1;
  return _pAccessor->read(buffer, sectors);
}

int32_t File::seek(int32_t offset, SeekMethod method) {
  if (getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0 || _pAccessor == nullptr) return -1;
  return _pAccessor->seek(offset, static_cast<FileAccessor::SeekMethod>(method));
}

void* File::getRawHandle() {
  if (getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0 || isPacked() || _pAccessor == nullptr) {
    return nullptr;
  }
  return _pAccessor->getRawHandle();
}

// A plain file is read straight into the buffer in whole sectors, so the buffer needs the rounded
// size: 6144 bytes for 5000 stored bytes in 2048-byte sectors. Packed or pooled data is expanded
// from the pool instead.
bool File::load(void* buffer) {
  if (getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0 || _pAccessor == nullptr) return false;
  if (buffer == nullptr || isBusy()) return false;
  if (_pAutoBuffer != nullptr) freeAutoBuffer();
  // kFLAG_POOL keeps finishFile from freeing the pool, and without a callback a successful decode
  // returns to kSTATE_POOLED, so the same pool can be expanded repeatedly.
  if (getState() == kSTATE_POOLED) {
    _pBuffer = static_cast<unsigned char*>(buffer);
    return _pDecoder != nullptr && _pDecoder->decode();
  }
  const int32_t n = static_cast<int32_t>(sectorsFor(_nStoredSize));
  if (!isPacked()) {
    _pBuffer = static_cast<unsigned char*>(buffer);
    _pAccessor->seek(0, FileAccessor::kSEEK_BEGIN);
    return _pAccessor->read(buffer, n) >= 0;
  }
  if (!allocatePool()) return false;
  _pAccessor->seek(0, FileAccessor::kSEEK_BEGIN);
  bool ok = _pAccessor->read(_pPoolBuffer, n) >= 0;
  if (ok) {
    _pBuffer = static_cast<unsigned char*>(buffer);
    ok = _pDecoder != nullptr && _pDecoder->decode();
  }
  // After a decode, finishFile has already freed the pool; this call matters when the read failed.
  freePool();
  return ok;
}

bool File::loadToPool() {
  if (getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0 || (_nFlags & kFLAG_POOL) != 0) return false;
  if (_pAccessor == nullptr || isBusy()) return false;
  if (!allocatePool()) return false;
  _pAccessor->seek(0, FileAccessor::kSEEK_BEGIN);
  // A pool that could not be filled is not kept: expanding it would deliver garbage.
  if (_pAccessor->read(_pPoolBuffer, static_cast<int32_t>(sectorsFor(_nStoredSize))) < 0) {
    freePool();
    return false;
  }
  // Needed even for an unpacked file, since load passes pooled data through decode, where compress
  // kind 0 is a plain copy.
  if (!ensureDecoder()) {
    freePool();
    return false;
  }
  _nFlags |= kFLAG_POOL;
  setState(kSTATE_POOLED);
  return true;
}

// Opens, loads and closes in one call. The data stays at _pBuffer until freeAutoBuffer, a later
// load or the handle's end; a failed open leaves _pBuffer null.
bool File::loadAuto(const char* path) {
  if (isBusy()) return false;
  if (getState() != kSTATE_CLOSED) close();
  freeAutoBuffer();
  if (!openPath(path, 0)) return false;
  const uint64_t s = sectorSize();
  const int32_t n = static_cast<int32_t>(sectorsFor(_nStoredSize));
  bool ok = false;
  if (!isPacked()) {
    // The spare sector takes the tail of the whole-sector read. The packed branch below needs
    // none, because there the sectors go to the pool.
    _pAutoBuffer = allocate(s + _nAlignmentSize + _nSize);
    if (_pAutoBuffer != nullptr) {
      _pBuffer = alignUp(_pAutoBuffer);
      _pAccessor->seek(0, FileAccessor::kSEEK_BEGIN);
      ok = _pAccessor->read(_pBuffer, n) >= 0;
    }
  } else {
    _pAutoBuffer = allocate(static_cast<uint64_t>(_nAlignmentSize) + _nSize);
    if (_pAutoBuffer != nullptr && allocatePool()) {
      _pBuffer = alignUp(_pAutoBuffer);
      _pAccessor->seek(0, FileAccessor::kSEEK_BEGIN);
      ok = _pAccessor->read(_pPoolBuffer, n) >= 0 && _pDecoder->decode();
    }
    freePool();
  }
  close();
  return ok;
}

}  // namespace gorlan
