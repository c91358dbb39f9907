// gorlan::File: the handle through which loaders read one file of the data tree, by a path
// "volume:path" or a plain path of the default volume. Three ways to the bytes: synchronous
// loads into the caller's or a handle-owned buffer, asynchronous requests that the file
// manager serves once per frame (with an optional completion callback), and streams that hand
// the file to the caller chunk by chunk. Packed archive members are read into a pool buffer
// and expanded by the handle's decoder.
//
// A handle is used on the main thread; only the decoder's job on a worker writes its state.
#pragma once

#include <atomic>
#include <cstdint>

namespace gorlan {

class Volume;
class Decoder;
class FileAccessorADX;

// Completion callback of a request: (data, exact length, argument).
using FileCallback = void (*)(void* data, int32_t realSize, void* arg);
// Chunk and end callbacks of a stream: (argument, data, bytes) → an answer (see StreamInfo).
using StreamCallback = int32_t (*)(void* arg, void* data, int32_t bytes);

// The record of a streaming request. In the header-first protocol (phases 1 to 3) the caller
// fills the callbacks, arguments, ring size and threshold before loadStreamRequest; the
// handle fills the rest. Phases: 0 ring mode from the start, 1 first chunk, 2 rest of the
// header, 3 header waiting for its consumer, 4 ring mode reached from the header.
struct StreamInfo {
  StreamCallback pfnFirstChunk;  // answers the header's total length in bytes
  StreamCallback pfnHeader;      // answers > 0 go on, 0 not ready yet, < 0 end
  StreamCallback pfnRing;        // answers the bytes it consumed
  StreamCallback pfnEnd;         // told of an end that was not the file's
  void* pFirstArg;
  void* pHeaderArg;
  void* pRingArg;
  int32_t nChunkSize;       // bytes of the first chunk
  int32_t nChunkSectors;    // sectors read into the first (header) buffer
  int32_t nRingSectors;     // sectors of one ring half
  int32_t nThreshold;       // bytes that make a ring delivery
  int32_t nLeftover;        // bytes left over in the current buffer
  int32_t nBytesRead;       // bytes read so far
  unsigned char* pBuffer[2];  // [0] owns the allocation (first, header or whole ring buffer)
  int32_t nCurrent;         // index of the current ring half
  int32_t nPhase;
};

class File {
public:
  enum Flag : uint32_t {
    kFLAG_REQUEST = 1,
    kFLAG_AUTO = 2,
    kFLAG_POOL = 4,
    kFLAG_STREAM_RING = 8,
    kFLAG_STREAM_INFO = 16,
  };

  enum State : int32_t {
    kSTATE_CLOSED = 0,
    kSTATE_REQUESTED = 1,
    kSTATE_READING = 2,
    kSTATE_DECODING = 3,
    kSTATE_CALLBACK = 4,
    kSTATE_COMPLETE = 5,
    kSTATE_STOPPED = 6,
    kSTATE_POOLED = 7,
    kSTATE_FAILED = 8,
  };

  enum SeekMethod : int32_t {
    kSEEK_BEGIN = 0,
    kSEEK_CURRENT = 1,
    kSEEK_END = 2,
  };

  // The attributes of one file as its volume reports them.
  struct ATTR_INFO {
    Volume* pVolume;          // the volume whose host file holds the stored bytes
    uint32_t nEncryptKind;
    uint32_t nCompressKind;
    uint32_t nStartSector;
    uint32_t nSize;           // bytes delivered to the caller
    uint32_t nStoredSize;     // bytes stored in the volume
    uint32_t nRealSize;       // exact length of the content
    uint32_t nUserAttribute;
  };

  static constexpr uint32_t _nAlignmentSize = 16;

  File();
  virtual ~File();

  static File* create();
  static void destroy(File* f);
  static File* createArray(unsigned n);
  static void destroyArray(File* p);

  uint32_t getSize() const { return _nSize; }
  uint32_t getRealSize() const { return _nRealSize; }
  State getState() const { return _nState.load(std::memory_order_acquire); }

  bool open(const char* path, bool forRequest);
  void close();
  void freeAutoBuffer();

  // Synchronous access (handles opened with forRequest false).
  int32_t read(void* buffer, int32_t sectors);
  int32_t seek(int32_t offset, SeekMethod method);
  void* getRawHandle();
  bool load(void* buffer);
  bool loadToPool();
  bool loadAuto(const char* path);

  // Asynchronous requests.
  bool loadRequest(void* buffer, FileCallback callback, void* arg, uint32_t priority);
  bool loadAutoRequest(const char* path, FileCallback callback, void* arg, uint32_t priority);
  bool loadRequestToPool(uint32_t priority);
  bool loadStreamRequest(const char* path, StreamInfo* info, int32_t chunkSize, uint32_t priority);
  bool loadStreamRequest(const char* path, int32_t ringSectors, int32_t threshold, StreamCallback ringCallback,
                         void* ringArg, uint32_t priority);

  void stop();
  void cancel();

  // Members: read by the file manager, the request lists and the decoder; `_pBuffer` also by
  // the callers after a load.
  uint32_t _nFlags;
  std::atomic<State> _nState;
  uint32_t _nPriority;
  uint32_t _nEncryptKind;
  uint32_t _nCompressKind;
  uint32_t _nStartSector;
  uint32_t _nSize;
  uint32_t _nStoredSize;
  uint32_t _nRealSize;
  unsigned char* _pPoolBuffer;
  void* _pPoolAlloc;
  unsigned char* _pBuffer;
  void* _pAutoBuffer;
  Volume* _pVolume;
  Decoder* _pDecoder;
  FileAccessorADX* _pAccessor;
  FileCallback _pfnCallback;
  void* _pCallbackArg;
  char* _pPath;
  // _pPath points here for a path that fits (most do), else to a heap block.
  static constexpr size_t kInlinePathSize = 96;
  char _szInlinePath[kInlinePathSize];
  StreamInfo* _pStreamInfo;
  File* _pNext;
  File* _pPrev;
  // The serial number of the list (the request queue or the callback wait list) whose links
  // _pNext and _pPrev are, 0 when the handle is in neither: membership without walking a list;
  // stale links (a head taken off the queue keeps its own) are never taken for membership, and
  // no later list, wherever it is allocated, has the same number.
  uint64_t _nLinkedIn;
  // The file manager's pass in which the handle joined the callback wait list: its callback is
  // delivered in a later pass, never in the one in which its read completed.
  uint32_t _nWaitPass;
  // Set by cancel while the handle's data is being expanded: a job that still completes (a plain
  // copy cannot be interrupted) ends the request stopped, without its callback. Main thread only.
  bool _bCancelled;
  // The accessor a request handle's open made, held aside (the handle itself holds none between
  // requests) for its request's start to read through when the path still names the same file:
  // one open serves the size and the read. Only volumes that make an accessor per file lend
  // one; see FileManager::keepAccessor. Null otherwise.
  FileAccessorADX* _pKeptAccessor;

  // Used by the request machinery of the file manager.
  // Closes and deletes the kept accessor (what its volume's closeAsyncAccessor does, so that no
  // volume is needed); nothing without one.
  void releaseKeptAccessor();
  // Copies path into the handle (_pPath); false for a null path or a failed allocation.
  bool keepPath(const char* path);
  void freePath();
  void setState(State s) { _nState.store(s, std::memory_order_release); }
  bool isBusy() const;
  bool isPacked() const { return _nEncryptKind != 0 || _nCompressKind != 0; }
  uint32_t sectorSize() const;
  // Sectors that hold `bytes` bytes in this file's volume.
  uint32_t sectorsFor(uint32_t bytes) const;
  // Allocates the pool buffer (sector size + stored size + 16 bytes, aligned) when missing.
  bool allocatePool();
  void freePool();
  // Ends a stream's record: frees its buffer, and the record when the handle owns it.
  void releaseStreamInfo();
  // Tells a stream's end callback of an end that was not the file's: once (ring mode, first
  // chunk), or in the header phases again and again until it answers non-zero when `wait`.
  void notifyStreamEnd(bool wait);
  bool ensureDecoder();

private:
  bool openPath(const char* path, uint32_t flags);
  bool startStream(const char* path);
  void closeAndClear();
};

}  // namespace gorlan
