// The per-frame pass of the file manager: starting, polling and completing the request at the
// head of the queue, streams, recovery after a read error, and callback delivery.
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
#include "platform/media/ADXM.h"

namespace gorlan {

using filemem::allocate;

namespace {

constexpr uint32_t kStreamFlags = File::kFLAG_STREAM_RING | File::kFLAG_STREAM_INFO;

// Replaces a stream's buffers by one of `bytes` bytes (the first buffer of header-first mode).
bool replaceBuffer(StreamInfo* info, uint64_t bytes) {
  zuvo::Platform::raw_free(info->pBuffer[0]);
  info->pBuffer[0] = static_cast<unsigned char*>(allocate(bytes));
  info->pBuffer[1] = nullptr;
  return info->pBuffer[0] != nullptr;
}

}  // namespace

void FileManager::execute() {
  _bInPass = true;
  ++_nPassCount;
  executeRead();
  deliverCallback(true);
  _bInPass = false;
  ADXM_ExecMain();
}

void FileManager::executeRequests() {
  if (_bInPass) return;
  _bInPass = true;
  ++_nPassCount;
  executeRead();
  deliverCallback(true);
  _bInPass = false;
  media::serveReads();
}

Volume* FileManager::reopenTarget() {
  if (_nVolumeCount <= 1) return nullptr;
  // The second slot holds the first archive the game registers; when it is empty, the first
  // used slot after the built-in volume answers instead.
  for (uint32_t i = 1; i < kVolumeSlots; ++i) {
    if (_aVolume[i].bUsed && _aVolume[i].pVolume != nullptr) return _aVolume[i].pVolume;
  }
  return nullptr;
}

void FileManager::executeRead() {
  if (_pRequestQueue == nullptr) return;
  _pRequestQueue->sort();
  _bReopened = false;
  if (_bReadError) {
    Volume* v = reopenTarget();
    if (v != nullptr && !v->reopenOnReadError()) return;  // tried again in the next pass
    _bReopened = true;
  }
  for (;;) {
    File* head = _pRequestQueue->head();
    if (head == nullptr) break;
    if (head->getState() == File::kSTATE_REQUESTED) {
      const Start started = startRequest(head);
      if (started == Start::kRetry) break;  // the head stays and is tried in the next pass
      if (started == Start::kEnded) continue;
      if (_bReadError && _bReopened) {
        _bReadError = false;
        _bReopened = false;
        if (!resetStreamAfterError(head)) {
          endHead(head);
          continue;
        }
      }
    }
    if (!advanceHead(head)) break;
    File* next = _pRequestQueue->head();
    if (next == nullptr || next->getState() != File::kSTATE_REQUESTED) break;
  }
}

void FileManager::executeCallbackWaitList() { deliverCallback(false); }

void FileManager::deliverCallback(bool inPass) {
  if (_pCallbackWaitList == nullptr) return;
  for (File* f = _pCallbackWaitList->first(); f != nullptr; f = f->_pNext) {
    // A handle that joined in this very pass has its callback delivered in a later one.
    if (inPass && f->_nWaitPass == _nPassCount) continue;
    // The worker writes the state before it leaves the job: the handle is not touched (nor
    // queued again) until the job is over.
    if (f->_pDecoder != nullptr && f->_pDecoder->_bBusy.load(std::memory_order_acquire)) continue;
    const File::State s = f->getState();
    if (s == File::kSTATE_CALLBACK && f->_bCancelled) {
      _pCallbackWaitList->unlink(f);
      f->_bCancelled = false;
      f->setState(File::kSTATE_STOPPED);
      return;
    }
    if (s == File::kSTATE_CALLBACK) {
      _pCallbackWaitList->unlink(f);
      if (f->_pfnCallback != nullptr) f->_pfnCallback(f->_pBuffer, static_cast<int32_t>(f->_nRealSize), f->_pCallbackArg);
      // Unless the callback itself ended the handle.
      if (f->getState() == File::kSTATE_CALLBACK) {
        if ((f->_nFlags & File::kFLAG_AUTO) != 0) {
          f->setState(File::kSTATE_COMPLETE);
          f->close();
        } else {
          f->setState((f->_nFlags & File::kFLAG_POOL) != 0 ? File::kSTATE_POOLED : File::kSTATE_COMPLETE);
        }
      }
      return;
    }
    // A cancelled or failed expansion leaves without a callback.
    if (s == File::kSTATE_STOPPED || s == File::kSTATE_FAILED) {
      _pCallbackWaitList->unlink(f);
      f->_bCancelled = false;
      return;
    }
  }
}

void FileManager::joinWaitList(File* file) {
  file->_nWaitPass = _nPassCount;
  file->_bCancelled = false;
  _pCallbackWaitList->append(file);
}

void FileManager::endHead(File* head) {
  if (_pRequestQueue->head() == head) _pRequestQueue->removeRequest();
  head->close();
}

void FileManager::failHead(File* head) {
  if (_pRequestQueue->head() == head) _pRequestQueue->removeRequest();
  head->freePool();
  if ((head->_nFlags & File::kFLAG_AUTO) != 0) {
    head->close();
    return;
  }
  head->releaseKeptAccessor();
  if ((head->_nFlags & File::kFLAG_REQUEST) != 0 && head->_pAccessor != nullptr && head->_pVolume != nullptr) {
    head->_pVolume->closeAsyncAccessor(head->_pAccessor);
    head->_pAccessor = nullptr;
  }
  head->setState(File::kSTATE_FAILED);
}

FileManager::Start FileManager::startRequest(File* head) {
  // A synchronous handle's pool request reads through the accessor it holds.
  if ((head->_nFlags & File::kFLAG_REQUEST) == 0 && head->_pAccessor != nullptr) return Start::kStarted;
  Resolved r;
  if (!resolve(head->_pPath, &r)) {
    head->releaseKeptAccessor();
    return Start::kRetry;
  }
  const uint32_t size = head->_nSize;
  const uint32_t stored = head->_nStoredSize;
  if (head->_pKeptAccessor != nullptr) {
    // The accessor the open made serves the read when the path still names the file it was
    // opened on, unchanged: an accessor opened anew would report the same attributes.
    if (head->_pAccessor == nullptr && r.entry->pVolume == head->_pVolume &&
        head->_pKeptAccessor->namesSameFile(r.rest)) {
      filelist::keptAccessors().fetch_sub(1, std::memory_order_relaxed);
      head->_pAccessor = head->_pKeptAccessor;
      head->_pKeptAccessor = nullptr;
      head->_nFlags &= ~static_cast<uint32_t>(File::kFLAG_POOL);
      return Start::kStarted;
    }
    head->releaseKeptAccessor();
  }
  // An accessor still held (a request restarted after a read error, or queued again after it
  // completed) goes back first, or the plain-file volume's accessors would pile up.
  if ((head->_nFlags & File::kFLAG_REQUEST) != 0 && head->_pAccessor != nullptr && head->_pVolume != nullptr) {
    head->_pVolume->closeAsyncAccessor(head->_pAccessor);
    head->_pAccessor = nullptr;
  }
  if (!attach(head, r)) return Start::kRetry;
  // The destination was sized when the file was opened: a file that has grown since would be
  // read past its end.
  const bool streaming = (head->_nFlags & kStreamFlags) != 0;
  if (!streaming && (head->_nSize > size || head->_nStoredSize > stored)) {
    head->_nSize = size;
    head->_nStoredSize = stored;
    failHead(head);
    return Start::kEnded;
  }
  if (head->isPacked() && (streaming || !head->ensureDecoder())) {
    failHead(head);
    return Start::kEnded;
  }
  return Start::kStarted;
}

bool FileManager::advanceHead(File* head) {
  switch (head->getState()) {
    case File::kSTATE_REQUESTED:
      return issueRead(head);
    case File::kSTATE_READING:
      return pollRead(head);
    case File::kSTATE_STOPPED:
    case File::kSTATE_FAILED:
      _pRequestQueue->removeRequest();
      return true;
    case File::kSTATE_POOLED: {
      _pRequestQueue->removeRequest();
      if (head->_pBuffer == nullptr || head->_pDecoder == nullptr) return true;  // nowhere to expand to
      head->setState(File::kSTATE_DECODING);
      if (head->_pfnCallback != nullptr) joinWaitList(head);
      if (!head->_pDecoder->decodeRequest()) {
        _pCallbackWaitList->unlink(head);
        head->setState(File::kSTATE_FAILED);
      }
      return true;
    }
    default:
      return true;
  }
}

bool FileManager::issueRead(File* head) {
  FileAccessorADX* acc = head->_pAccessor;
  StreamInfo* info = head->_pStreamInfo;
  const auto start = static_cast<int32_t>(head->_nStartSector);
  if (head->isPacked() || (head->_nFlags & File::kFLAG_POOL) != 0) {
    if (!head->allocatePool()) {
      failHead(head);
      return false;
    }
    const auto n = static_cast<int32_t>(head->sectorsFor(head->_nStoredSize));
    acc->setRange(start, n);
    acc->readRequest(head->_pPoolBuffer, n);
  } else if ((head->_nFlags & File::kFLAG_STREAM_RING) != 0 && info != nullptr) {
    info->nBytesRead = 0;
    info->nLeftover = 0;
    acc->setRange(start, static_cast<int32_t>(head->sectorsFor(head->_nSize)));
    acc->readRequest(info->pBuffer[info->nCurrent], info->nRingSectors);
  } else if ((head->_nFlags & File::kFLAG_STREAM_INFO) != 0 && info != nullptr) {
    info->nBytesRead = 0;
    info->nLeftover = 0;
    acc->setRange(start, static_cast<int32_t>(head->sectorsFor(head->_nSize)));
    acc->readRequest(info->pBuffer[0], info->nChunkSectors);
  } else {
    const auto n = static_cast<int32_t>(head->sectorsFor(head->_nSize));
    acc->setRange(start, n);
    acc->readRequest(head->_pBuffer, n);
  }
  head->setState(File::kSTATE_READING);
  return true;
}

bool FileManager::pollRead(File* head) {
  FileAccessorADX* acc = head->_pAccessor;
  switch (acc->getStatus()) {
    case FileAccessor::kSTATUS_READING:
      return true;
    case FileAccessor::kSTATUS_ERROR:
      // Never reported to the requester: the request starts again once the volume reopened.
      acc->stop();
      _bReadError = true;
      head->setState(File::kSTATE_REQUESTED);
      return false;
    case FileAccessor::kSTATUS_COMPLETE:
      if ((head->_nFlags & File::kFLAG_STREAM_RING) != 0) {
        ringStep(head);
      } else if ((head->_nFlags & File::kFLAG_STREAM_INFO) != 0) {
        headerStep(head);
      } else {
        finishRead(head);
      }
      return true;
    default:
      readStopped(head);
      return true;
  }
}

void FileManager::finishRead(File* head) {
  _pRequestQueue->removeRequest();
  if ((head->_nFlags & File::kFLAG_POOL) != 0) {
    head->setState(File::kSTATE_POOLED);
    return;
  }
  if (head->isPacked()) {
    // The state is set before the job is queued: the worker writes the final one.
    head->setState(File::kSTATE_DECODING);
    if (head->_pfnCallback != nullptr) joinWaitList(head);
    if (head->_pDecoder == nullptr || !head->_pDecoder->decodeRequest()) {
      _pCallbackWaitList->unlink(head);
      head->freePool();
      if ((head->_nFlags & File::kFLAG_AUTO) != 0) {
        head->setState(File::kSTATE_FAILED);
        head->close();
      } else {
        head->setState(File::kSTATE_FAILED);
      }
    }
    return;
  }
  if (head->_pfnCallback != nullptr) {
    head->_pfnCallback(head->_pBuffer, static_cast<int32_t>(head->_nRealSize), head->_pCallbackArg);
  }
  if (head->getState() != File::kSTATE_READING) return;  // the callback ended the handle
  if ((head->_nFlags & File::kFLAG_AUTO) != 0) {
    head->setState(File::kSTATE_COMPLETE);
    head->close();
  } else {
    head->setState(File::kSTATE_COMPLETE);
  }
}

void FileManager::readStopped(File* head) {
  head->freePool();
  StreamInfo* info = head->_pStreamInfo;
  if ((head->_nFlags & File::kFLAG_AUTO) != 0 || (head->_nFlags & File::kFLAG_STREAM_RING) != 0) {
    head->notifyStreamEnd(false);
    endHead(head);
    return;
  }
  if ((head->_nFlags & File::kFLAG_STREAM_INFO) != 0 && info != nullptr) {
    if ((info->nPhase == 2 || info->nPhase == 3) && info->pfnEnd != nullptr) {
      // The header's consumer may still hold the header: ask again next pass until it lets go.
      if (info->pfnEnd(info->pHeaderArg, nullptr, 0) == 0) return;
    } else {
      head->notifyStreamEnd(false);
    }
    endHead(head);
    return;
  }
  head->setState(File::kSTATE_STOPPED);
}

void FileManager::headerStep(File* head) {
  StreamInfo* info = head->_pStreamInfo;
  FileAccessorADX* acc = head->_pAccessor;
  const int64_t s = head->sectorSize();
  if (info == nullptr) {
    endHead(head);
    return;
  }
  if (info->nPhase == 1) {
    const int64_t chunkBytes = info->nChunkSectors * s;
    info->nBytesRead = static_cast<int32_t>(chunkBytes);
    const int32_t total = info->pfnFirstChunk != nullptr
                              ? info->pfnFirstChunk(info->pFirstArg, info->pBuffer[0], static_cast<int32_t>(chunkBytes))
                              : 0;
    // A header longer than the file is not one: it would only make a buffer of that size.
    if (total <= 0 || static_cast<uint32_t>(total) > head->_nSize) {
      endHead(head);
      return;
    }
    // A header shorter than the first chunk still holds the chunk.
    const int64_t headerSectors = std::max<int64_t>((total + s - 1) / s, info->nChunkSectors);
    auto* header = static_cast<unsigned char*>(allocate(static_cast<uint64_t>(headerSectors * s)));
    if (header == nullptr) {
      endHead(head);
      return;
    }
    std::memcpy(header, info->pBuffer[0], static_cast<size_t>(chunkBytes));
    zuvo::Platform::raw_free(info->pBuffer[0]);
    info->pBuffer[0] = header;
    const auto remaining = static_cast<int32_t>(headerSectors - info->nChunkSectors);
    acc->readRequest(header + chunkBytes, remaining);
    info->nChunkSectors += remaining;
    info->nPhase = 2;
    return;
  }
  if (info->nPhase != 2 && info->nPhase != 3) {
    endHead(head);
    return;
  }
  const int64_t headerBytes = info->nChunkSectors * s;
  info->nBytesRead = static_cast<int32_t>(headerBytes);
  const int32_t answer =
      info->pfnHeader != nullptr ? info->pfnHeader(info->pHeaderArg, info->pBuffer[0], static_cast<int32_t>(headerBytes))
                                 : 1;
  if (answer == 0) {
    info->nPhase = 3;  // asked again in every pass
    return;
  }
  if (answer < 0) {
    endHead(head);
    return;
  }
  const uint64_t half = static_cast<uint64_t>(info->nRingSectors) * static_cast<uint64_t>(s);
  if (!replaceBuffer(info, 2 * half)) {
    endHead(head);
    return;
  }
  info->pBuffer[1] = info->pBuffer[0] + half;
  head->_nFlags = (head->_nFlags & ~static_cast<uint32_t>(File::kFLAG_STREAM_INFO)) | File::kFLAG_STREAM_RING;
  info->nPhase = 4;
  info->nCurrent = 0;
  info->nLeftover = 0;
  acc->readRequest(info->pBuffer[0], info->nRingSectors);
}

void FileManager::ringStep(File* head) {
  StreamInfo* info = head->_pStreamInfo;
  FileAccessorADX* acc = head->_pAccessor;
  const int64_t s = head->sectorSize();
  if (info == nullptr) {
    endHead(head);
    return;
  }
  const int64_t ringBytes = info->nRingSectors * s;
  const int64_t requested = (ringBytes - info->nLeftover) / s;
  const int64_t sectors = acc->getReadSectorCount();
  const int64_t n = sectors * s;
  info->nBytesRead = static_cast<int32_t>(info->nBytesRead + n);
  int64_t available = info->nLeftover + n;
  // A read that brought fewer sectors than asked has met the end of the file, even if the
  // file is shorter now than when it was opened.
  const bool atEnd = static_cast<int64_t>(head->_nSize) - info->nBytesRead < s || sectors < requested;
  unsigned char* current = info->pBuffer[info->nCurrent];
  // A buffer with less than a sector of room is delivered whatever the threshold: no further
  // sector fits behind what it holds, so waiting for more would read nothing for ever.
  if (available >= info->nThreshold || ringBytes - available < s || atEnd) {
    int32_t consumed = info->pfnRing != nullptr
                           ? info->pfnRing(info->pRingArg, current, static_cast<int32_t>(available))
                           : static_cast<int32_t>(available);
    if (consumed > 0) {
      if (consumed > available) consumed = static_cast<int32_t>(available);
      const int64_t leftover = available - consumed;
      unsigned char* other = info->pBuffer[1 - info->nCurrent];
      std::memmove(other, current + consumed, static_cast<size_t>(leftover));
      info->nCurrent = 1 - info->nCurrent;
      info->nLeftover = static_cast<int32_t>(leftover);
      if (atEnd && leftover == 0) {
        endHead(head);
        return;
      }
    } else if (consumed < 0 || atEnd) {
      endHead(head);
      return;
    } else {
      info->nLeftover = static_cast<int32_t>(available);
    }
  } else {
    info->nLeftover = static_cast<int32_t>(available);
  }
  available = info->nLeftover;
  acc->readRequest(info->pBuffer[info->nCurrent] + available, static_cast<int32_t>((ringBytes - available) / s));
}

bool FileManager::resetStreamAfterError(File* head) {
  StreamInfo* info = head->_pStreamInfo;
  if (info == nullptr) return true;
  const uint32_t s = head->sectorSize();
  if ((head->_nFlags & File::kFLAG_STREAM_RING) != 0) {
    if (info->pfnEnd != nullptr) info->pfnEnd(info->pRingArg, nullptr, 0);
    if (info->nPhase != 0) {
      // A ring reached from a header starts over with the header.
      info->nChunkSectors = static_cast<int32_t>(head->sectorsFor(static_cast<uint32_t>(info->nChunkSize)));
      if (!replaceBuffer(info, static_cast<uint64_t>(info->nChunkSectors) * s)) return false;
      info->nBytesRead = 0;
      info->nLeftover = 0;
      info->nPhase = 1;
      head->_nFlags = (head->_nFlags & ~static_cast<uint32_t>(File::kFLAG_STREAM_RING)) | File::kFLAG_STREAM_INFO;
    }
    info->nCurrent = 0;
    return true;
  }
  if ((head->_nFlags & File::kFLAG_STREAM_INFO) == 0) return true;
  info->nChunkSectors = static_cast<int32_t>(head->sectorsFor(static_cast<uint32_t>(info->nChunkSize)));
  if (info->nPhase == 1) {
    if (info->pfnEnd != nullptr) info->pfnEnd(info->pFirstArg, nullptr, 0);
  } else if (info->nPhase == 2 || info->nPhase == 3) {
    if (info->pfnEnd != nullptr) info->pfnEnd(info->pHeaderArg, nullptr, 0);
    if (!replaceBuffer(info, static_cast<uint64_t>(info->nChunkSectors) * s)) return false;
  }
  info->nBytesRead = 0;
  info->nLeftover = 0;
  info->nCurrent = 0;
  info->nPhase = 1;
  return true;
}

}  // namespace gorlan
