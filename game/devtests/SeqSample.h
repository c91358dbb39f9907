// seqSample: the sample of the job thread pool and the pausable game timers. Keys of port 1:
// V queues a dummy job (each sleeps up to five seconds, stopping within one second of a
// termination request), C cancels the last queued one, Delete takes back the last one by
// cancelling or, when a worker already runs it, by requesting its termination, End pauses and
// resumes the timer, BackSpace returns. On exit every queued job of the pool is cancelled.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"

class cJobDesc;
class cRingQueueBuffer;

class seqSample : public cSequence {
public:
  static constexpr int32_t kDescCount = 1000;
  static constexpr uint32_t kKEY_PAUSE = 0x20000u;    // End
  static constexpr uint32_t kKEY_QUEUE = 0x200000u;   // V
  static constexpr uint32_t kKEY_CANCEL = 0x100000u;  // C
  static constexpr uint32_t kKEY_TAKE_BACK = 0x2000u;  // Delete
  static constexpr uint32_t kKEY_RETURN = 0x400u;     // BackSpace
  static constexpr int32_t kRingSlots = 128;
  static constexpr int32_t kRingSlotSize = 8;
  static constexpr int32_t kSleeps = 5;

  seqSample();
  ~seqSample() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;

  // The program's sample descriptors, made on first use (so never before the pool's code
  // runs), and the number queued and not taken back.
  static cJobDesc* desc();
  static int32_t jobCnt;
  // The sample job: five sleeps, stopping at once when its termination was requested.
  static int32_t tempThread(cJobDesc* job);
  // The length of one sleep (one second; tests shorten it). Read by the workers.
  static std::atomic<uint32_t> ulSleepUs;

  int32_t getTimerHandle() const { return slTimer; }
  const cRingQueueBuffer* getRing() const { return pRing.get(); }

private:
  void queueJob();
  void cancelLast();
  void takeBackLast();

  int32_t slTimer = -1;
  int32_t slToggles = 0;
  std::unique_ptr<cRingQueueBuffer> pRing;
};
