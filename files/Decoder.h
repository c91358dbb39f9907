// gorlan::Decoder: expands the stored bytes of a packed archive member (the file's pool
// buffer) into the file's destination, either on the calling thread (decode) or as a job on a
// worker of the file manager's pool (decodeRequest), and sets the file's final state. On a
// worker, LZW expansion goes in chunks with a short pause between them and can be cancelled
// per file or for all files at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "kormelin/NonCopyable.h"
#include "platform/ThreadPool.h"

namespace tavlo {
class CriticalSection;
}

namespace gorlan {

class File;

class Decoder : public kormelin::NonCopyable {
public:
  enum State : int32_t {
    kSTATE_IDLE = 0,
    kSTATE_QUEUED = 1,
    kSTATE_RUNNING = 3,
    kSTATE_DONE = 4,
    kSTATE_CANCELLED = 5,
    kSTATE_FAILED = 6,
  };

  using Step = bool (*)(Decoder* decoder, tavlo::WorkerThread* worker);

  static constexpr uint32_t kDefaultLimitterBytes = 204800;

  explicit Decoder(File* file);
  // Waits for a job of this decoder that is still queued or running: the job record and the
  // flags it writes last live here.
  virtual ~Decoder();

  static void initialize();
  static void terminate();
  static void setLimitterBytes(uint32_t bytes);
  static void cancelAll();
  static void stopAll();
  static bool isStoppedAll();

  bool decodeRequest();
  bool decode();
  void cancel();
  void stop();

  static void procDecode(void* decoder, tavlo::WorkerThread* worker);
  static bool decompressorRAW(Decoder* decoder, tavlo::WorkerThread* worker);
  static bool decompressorLZW(Decoder* decoder, tavlo::WorkerThread* worker);
  static bool decryptorRAW(Decoder* decoder, tavlo::WorkerThread* worker);

  static Step _pfnDecompressorTbl[3];
  static Step _pfnDecryptorTbl[1];
  static std::atomic<uint32_t> _nLimitterBytes;
  static std::atomic<int32_t> _nDecodingCount;
  static std::atomic<bool> _bCancelAll;
  static tavlo::CriticalSection* _pCS;

  File* _pFile;
  const unsigned char* _pSource;
  unsigned char* _pDestination;
  uint32_t _nStoredSize;
  uint32_t _nSize;
  uint32_t _nCompressKind;
  uint32_t _nEncryptKind;
  std::atomic<int32_t> _nState;
  std::atomic<bool> _bCancel;
  std::atomic<bool> _bBusy;
  tavlo::ThreadPool::Job _job;

  State getState() const { return static_cast<State>(_nState.load(std::memory_order_acquire)); }
  // Whether a running job is to stop at its next chunk.
  bool isCancelRequested() const;

private:
  void takeInputs();
  // Steps 2 and 3 of a job: the pool buffer and the file's final state.
  void finishFile();
  // A job the pool dropped without running it (its queue was cancelled) never clears the busy
  // flag: finishes it as cancelled. True when it did.
  bool finishDroppedJob();
  void leaveCount(bool worker);
};

}  // namespace gorlan
