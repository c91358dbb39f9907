// The decoder: its class state, requests on the calling thread and on the worker pool, the
// job, cancelling and stopping, and the plain copy. The LZW step is in decoder/.
#include "files/Decoder.h"

#include "files/File.h"
#include "files/FileManager.h"
#include "platform/CriticalSection.h"
#include "platform/Platform.h"
#include "platform/Thread.h"

namespace gorlan {

namespace {

// Polling interval of stop and stopAll, in microseconds: 1 ms.
constexpr long kPollMicroseconds = 1000;

tavlo::ThreadPool* managerPool() {
  return FileManager::_pInstance != nullptr ? FileManager::_pInstance->_pThreadPool : nullptr;
}

// No job of the manager's pool is queued or running.
bool poolIsIdle() {
  tavlo::ThreadPool* pool = managerPool();
  return pool == nullptr || (pool->getNumQueued() == 0 && pool->getNumRunning() == 0);
}

class Lock {
public:
  Lock() {
    if (Decoder::_pCS != nullptr) Decoder::_pCS->enter();
  }
  ~Lock() {
    if (Decoder::_pCS != nullptr) Decoder::_pCS->leave();
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

}  // namespace

Decoder::Step Decoder::_pfnDecompressorTbl[3] = {&Decoder::decompressorRAW, &Decoder::decompressorLZW, nullptr};
Decoder::Step Decoder::_pfnDecryptorTbl[1] = {&Decoder::decryptorRAW};
std::atomic<uint32_t> Decoder::_nLimitterBytes{Decoder::kDefaultLimitterBytes};
std::atomic<int32_t> Decoder::_nDecodingCount{0};
std::atomic<bool> Decoder::_bCancelAll{false};
tavlo::CriticalSection* Decoder::_pCS = nullptr;

Decoder::Decoder(File* file)
    : _pFile(file),
      _pSource(nullptr),
      _pDestination(nullptr),
      _nStoredSize(0),
      _nSize(0),
      _nCompressKind(0),
      _nEncryptKind(0),
      _nState(kSTATE_IDLE),
      _bCancel(false),
      _bBusy(false),
      _job{nullptr, nullptr, nullptr} {}

Decoder::~Decoder() { stop(); }

void Decoder::initialize() {
  _nLimitterBytes = kDefaultLimitterBytes;
  _nDecodingCount = 0;
  _bCancelAll = false;
  if (_pCS == nullptr) _pCS = new tavlo::CriticalSection;
}

void Decoder::terminate() {
  delete _pCS;
  _pCS = nullptr;
}

void Decoder::setLimitterBytes(uint32_t bytes) {
  Lock lock;
  _nLimitterBytes = bytes;
}

void Decoder::cancelAll() {
  Lock lock;
  _bCancelAll = true;
}

void Decoder::stopAll() {
  if (_nDecodingCount.load() <= 0) return;
  {
    Lock lock;
    _bCancelAll = true;
  }
  while (_nDecodingCount.load() > 0) {
    // Jobs that the pool dropped never finish; their decoders end them when stopped.
    if (poolIsIdle()) break;
    tavlo::sleep(kPollMicroseconds);
  }
}

bool Decoder::isStoppedAll() { return _nDecodingCount.load() == 0; }

bool Decoder::isCancelRequested() const { return _bCancel.load() || _bCancelAll.load(); }

void Decoder::takeInputs() {
  _pSource = _pFile->_pPoolBuffer;
  _pDestination = _pFile->_pBuffer;
  _nStoredSize = _pFile->_nStoredSize;
  _nSize = _pFile->_nSize;
  _nCompressKind = _pFile->_nCompressKind;
  _nEncryptKind = _pFile->_nEncryptKind;
}

bool Decoder::decodeRequest() {
  if (_bBusy.load()) return false;
  tavlo::ThreadPool* pool = managerPool();
  if (pool == nullptr) return false;
  takeInputs();
  {
    Lock lock;
    _nDecodingCount.fetch_add(1);
    _bCancel = false;
  }
  _bBusy.store(true);
  _nState.store(kSTATE_QUEUED);
  _job.callback = &Decoder::procDecode;
  _job.argument = this;
  _job.pNext = nullptr;
  if (!pool->addJob(&_job)) {
    leaveCount(true);
    _bBusy.store(false);
    return false;
  }
  return true;
}

bool Decoder::decode() {
  if (_bBusy.load()) return false;
  takeInputs();
  _nState.store(kSTATE_QUEUED);
  if (_nCompressKind < 2 && _pfnDecompressorTbl[_nCompressKind] != nullptr) {
    _pfnDecompressorTbl[_nCompressKind](this, nullptr);
  }
  finishFile();
  _bBusy.store(false);
  return getState() == kSTATE_DONE;
}

void Decoder::cancel() {
  Lock lock;
  _bCancel = true;
}

void Decoder::stop() {
  if (!_bBusy.load()) return;
  {
    Lock lock;
    _bCancel = true;
  }
  while (_bBusy.load(std::memory_order_acquire)) {
    if (poolIsIdle() && finishDroppedJob()) break;
    tavlo::sleep(kPollMicroseconds);
  }
}

bool Decoder::finishDroppedJob() {
  // Only the main thread gets here, and no worker holds the job: the pool is idle.
  if (!_bBusy.load() || getState() != kSTATE_QUEUED) return false;
  _nState.store(kSTATE_CANCELLED);
  finishFile();
  leaveCount(true);
  _bBusy.store(false, std::memory_order_release);
  return true;
}

void Decoder::leaveCount(bool worker) {
  if (!worker) return;
  Lock lock;
  if (_nDecodingCount.fetch_sub(1) - 1 <= 0) {
    _nDecodingCount = 0;
    _bCancelAll = false;
  }
  _bCancel = false;
}

void Decoder::finishFile() {
  File* f = _pFile;
  if ((f->_nFlags & File::kFLAG_POOL) == 0) f->freePool();
  switch (getState()) {
    case kSTATE_DONE:
      if (f->_pfnCallback != nullptr) {
        f->setState(File::kSTATE_CALLBACK);
      } else if ((f->_nFlags & File::kFLAG_POOL) != 0) {
        f->setState(File::kSTATE_POOLED);
      } else {
        f->setState(File::kSTATE_COMPLETE);
      }
      break;
    case kSTATE_FAILED:
      f->setState(File::kSTATE_FAILED);
      break;
    default:
      f->setState(File::kSTATE_STOPPED);
      break;
  }
}

void Decoder::procDecode(void* argument, tavlo::WorkerThread* worker) {
  auto* d = static_cast<Decoder*>(argument);
  if (d->_nCompressKind < 2 && _pfnDecompressorTbl[d->_nCompressKind] != nullptr) {
    _pfnDecompressorTbl[d->_nCompressKind](d, worker);
  }
  d->finishFile();
  d->leaveCount(worker != nullptr);
  // The last write of the job: whoever waits for it sees the file's final state.
  d->_bBusy.store(false, std::memory_order_release);
}

bool Decoder::decompressorRAW(Decoder* d, tavlo::WorkerThread*) {
  d->_nState.store(kSTATE_RUNNING);
  // The pool holds the stored bytes in whole sectors; more cannot be copied out of it.
  const uint64_t s = d->_pFile->sectorSize();
  const uint64_t readable = (static_cast<uint64_t>(d->_nStoredSize) + s - 1) / s * s;
  if (d->_pSource == nullptr || d->_pDestination == nullptr || d->_nSize > readable) {
    d->_nState.store(kSTATE_FAILED);
    return false;
  }
  zuvo::Platform::fastMemCopy(d->_pDestination, d->_pSource, d->_nSize);
  d->_nState.store(kSTATE_DONE);
  return true;
}

bool Decoder::decryptorRAW(Decoder* d, tavlo::WorkerThread*) {
  d->_nState.store(kSTATE_DONE);
  return true;
}

}  // namespace gorlan
