// File handles: asynchronous requests, streams, stopping and cancelling.
#include <cstring>

#include "files/CallbackWaitList.h"
#include "files/Decoder.h"
#include "files/File.h"
#include "files/FileAccessorADX.h"
#include "files/FileManager.h"
#include "files/File_local.h"
#include "files/RequestQueue.h"
#include "files/Volume.h"
#include "platform/Platform.h"
#include "platform/Thread.h"

namespace gorlan {

using filemem::alignUp;
using filemem::allocate;

namespace {

constexpr int32_t kDefaultRingSectors = 32;
// Streams keep two ring halves in one allocation; the halves stay well inside 32 bits.
constexpr int64_t kMaxRingSectors = 1 << 16;

}  // namespace

bool File::loadRequest(void* buffer, FileCallback callback, void* arg, uint32_t priority) {
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) == 0 || isBusy()) return false;
  // Without a destination the read or the expansion would write through null.
  if (buffer == nullptr) return false;
  if (_pAutoBuffer != nullptr) freeAutoBuffer();
  _pBuffer = static_cast<unsigned char*>(buffer);
  _nPriority = priority;
  _pfnCallback = callback;
  _pCallbackArg = arg;
  setState(kSTATE_REQUESTED);
  // A handle still queued (not started, or stopped and not yet dropped) is not linked twice:
  // the queued request takes the new destination and priority.
  if (fm->_pRequestQueue->contains(this)) {
    fm->_pRequestQueue->_bUnsorted = true;
    return true;
  }
  return fm->loadRequest(this);
}

bool File::loadAutoRequest(const char* path, FileCallback callback, void* arg, uint32_t priority) {
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || isBusy()) return false;
  if (getState() != kSTATE_CLOSED) close();
  freeAutoBuffer();
  if (!openPath(path, kFLAG_REQUEST)) return false;
  const uint64_t extra = isPacked() ? 0 : sectorSize();
  _pAutoBuffer = allocate(_nAlignmentSize + static_cast<uint64_t>(_nSize) + extra);
  if (_pAutoBuffer == nullptr) return false;
  _pBuffer = alignUp(_pAutoBuffer);
  _nPriority = priority;
  _pfnCallback = callback;
  _pCallbackArg = arg;
  _nFlags |= kFLAG_AUTO;
  setState(kSTATE_REQUESTED);
  return fm->loadRequest(this);
}

bool File::loadRequestToPool(uint32_t priority) {
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || getState() == kSTATE_CLOSED || (_nFlags & kFLAG_REQUEST) != 0) return false;
  if (isBusy() || (_nFlags & kFLAG_POOL) != 0 || _pAccessor == nullptr) return false;
  if (!ensureDecoder()) return false;
  _pBuffer = nullptr;
  _pfnCallback = nullptr;
  _pCallbackArg = nullptr;
  _nPriority = priority;
  _nFlags |= kFLAG_POOL;
  setState(kSTATE_REQUESTED);
  if (fm->_pRequestQueue->contains(this)) return true;
  return fm->loadRequest(this);
}

bool File::startStream(const char* path) {
  if (isBusy()) return false;
  if (getState() != kSTATE_CLOSED) close();
  freeAutoBuffer();
  if (!openPath(path, kFLAG_REQUEST)) return false;
  if (isPacked()) {
    close();
    return false;
  }
  return true;
}

bool File::loadStreamRequest(const char* path, StreamInfo* info, int32_t chunkSize, uint32_t priority) {
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || info == nullptr || chunkSize <= 0) return false;
  if (!startStream(path)) return false;
  const uint32_t s = sectorSize();
  info->nChunkSize = chunkSize;
  info->nChunkSectors = static_cast<int32_t>(sectorsFor(static_cast<uint32_t>(chunkSize)));
  info->pBuffer[0] = static_cast<unsigned char*>(allocate(static_cast<uint64_t>(info->nChunkSectors) * s));
  if (info->pBuffer[0] == nullptr) {
    close();
    return false;
  }
  info->pBuffer[1] = nullptr;
  info->nCurrent = 0;
  if (info->nRingSectors <= 0) info->nRingSectors = kDefaultRingSectors;
  if (info->nRingSectors > kMaxRingSectors) info->nRingSectors = static_cast<int32_t>(kMaxRingSectors);
  info->nLeftover = 0;
  info->nBytesRead = 0;
  info->nPhase = 1;
  _pStreamInfo = info;
  _nPriority = priority;
  _nFlags |= kFLAG_STREAM_INFO;
  setState(kSTATE_REQUESTED);
  return fm->loadRequest(this);
}

bool File::loadStreamRequest(const char* path, int32_t ringSectors, int32_t threshold, StreamCallback ringCallback,
                             void* ringArg, uint32_t priority) {
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr) return false;
  if (ringSectors <= 0) ringSectors = kDefaultRingSectors;
  if (ringSectors > kMaxRingSectors) return false;
  if (!startStream(path)) return false;
  auto* info = static_cast<StreamInfo*>(allocate(sizeof(StreamInfo)));
  if (info == nullptr) {
    close();
    return false;
  }
  std::memset(info, 0, sizeof *info);
  const uint64_t half = static_cast<uint64_t>(ringSectors) * sectorSize();
  info->pBuffer[0] = static_cast<unsigned char*>(allocate(2 * half));
  if (info->pBuffer[0] == nullptr) {
    zuvo::Platform::raw_free(info);
    close();
    return false;
  }
  info->pBuffer[1] = info->pBuffer[0] + half;
  info->pfnRing = ringCallback;
  info->pRingArg = ringArg;
  info->nRingSectors = ringSectors;
  info->nThreshold = threshold;
  info->nPhase = 0;
  _pStreamInfo = info;
  _nPriority = priority;
  _nFlags |= kFLAG_STREAM_RING;
  setState(kSTATE_REQUESTED);
  return fm->loadRequest(this);
}

void File::notifyStreamEnd(bool wait) {
  StreamInfo* info = _pStreamInfo;
  if (info == nullptr || info->pfnEnd == nullptr) return;
  if ((_nFlags & kFLAG_STREAM_RING) != 0) {
    info->pfnEnd(info->pRingArg, nullptr, 0);
  } else if (info->nPhase == 1) {
    info->pfnEnd(info->pFirstArg, nullptr, 0);
  } else if (info->nPhase == 2 || info->nPhase == 3) {
    // The header's consumer answers non-zero once it has let go of the header buffer.
    while (info->pfnEnd(info->pHeaderArg, nullptr, 0) == 0 && wait) tavlo::sleep(1000);
  }
}

void File::stop() {
  const State s = getState();
  if (s == kSTATE_CLOSED) return;
  // Pool requests of synchronous handles are queued as well and can be stopped the same way.
  if ((_nFlags & (kFLAG_REQUEST | kFLAG_POOL)) == 0) return;
  FileManager* fm = FileManager::_pInstance;
  RequestQueue* queue = fm != nullptr ? fm->_pRequestQueue : nullptr;
  CallbackWaitList* waiting = fm != nullptr ? fm->_pCallbackWaitList : nullptr;
  switch (s) {
    case kSTATE_READING: {
      if (_pAccessor != nullptr) _pAccessor->stop();
      if (queue != nullptr) {
        if (queue->head() == this) {
          queue->removeRequest();
        } else {
          queue->remove(this);
        }
      }
      setState(kSTATE_STOPPED);
      if ((_nFlags & kFLAG_AUTO) != 0) {
        close();
      } else if ((_nFlags & (kFLAG_STREAM_RING | kFLAG_STREAM_INFO)) != 0) {
        notifyStreamEnd(true);
        close();
      } else {
        freePool();
        // A synchronous handle's stopped pool request leaves pool mode: its pool is gone.
        if ((_nFlags & kFLAG_REQUEST) == 0) _nFlags &= ~static_cast<uint32_t>(kFLAG_POOL);
      }
      return;
    }
    case kSTATE_DECODING:
      if (_pDecoder != nullptr) _pDecoder->stop();
      if (waiting != nullptr) waiting->unlink(this);
      freePool();
      setState(kSTATE_STOPPED);
      return;
    case kSTATE_CALLBACK:
      if (waiting != nullptr) waiting->unlink(this);
      freePool();
      setState(kSTATE_STOPPED);
      return;
    default:
      if (queue != nullptr) queue->remove(this);
      freePool();
      if ((_nFlags & kFLAG_REQUEST) == 0) _nFlags &= ~static_cast<uint32_t>(kFLAG_POOL);
      setState(kSTATE_STOPPED);
      return;
  }
}

void File::cancel() {
  const State s = getState();
  FileManager* fm = FileManager::_pInstance;
  if (fm == nullptr || s == kSTATE_CLOSED) return;
  switch (s) {
    case kSTATE_READING: {
      const int32_t status = _pAccessor != nullptr ? _pAccessor->getStatus() : FileAccessor::kSTATUS_IDLE;
      const bool streaming = (_nFlags & (kFLAG_STREAM_RING | kFLAG_STREAM_INFO)) != 0;
      if (streaming || status != FileAccessor::kSTATUS_COMPLETE) {
        // The next pass finds the accessor stopped and ends the request there.
        if (_pAccessor != nullptr) _pAccessor->stopRequest();
        return;
      }
      if (fm->_pRequestQueue->head() == this) fm->_pRequestQueue->removeRequest();
      freePool();
      setState(kSTATE_STOPPED);
      return;
    }
    case kSTATE_DECODING:
      // The job ends as cancelled (stopped) at its next chunk; the handle stays in the
      // callback wait list so that the pass drops it once the worker has written its state,
      // without a callback also when the job completed before it saw the cancel.
      if (_pDecoder != nullptr) _pDecoder->cancel();
      if (fm->_pCallbackWaitList->contains(this)) _bCancelled = true;
      return;
    case kSTATE_CALLBACK:
      fm->_pCallbackWaitList->unlink(this);
      setState(kSTATE_STOPPED);
      return;
    default:
      fm->_pRequestQueue->remove(this);
      return;
  }
}

}  // namespace gorlan
