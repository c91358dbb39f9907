// Copy speed of zuvo::Platform::fastMemCopy against memcpy, and job throughput of
// tavlo::ThreadPool against a plain std::thread + std::mutex + std::condition_variable queue
// with the same number of workers, for empty jobs.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/ThreadPool.h"

namespace {

// Source and destination 16-byte aligned, as the platform heap gives them.
struct Buffers {
  explicit Buffers(unsigned size)
      : src(static_cast<unsigned char*>(zuvo::Platform::raw_malloc(size))),
        dst(static_cast<unsigned char*>(zuvo::Platform::raw_malloc(size))) {
    std::memset(src, 0x5A, size);
    std::memset(dst, 0, size);
  }
  ~Buffers() {
    zuvo::Platform::raw_free(src);
    zuvo::Platform::raw_free(dst);
  }
  unsigned char* src;
  unsigned char* dst;
};

void BM_FastMemCopy(benchmark::State& state) {
  const auto size = static_cast<unsigned>(state.range(0));
  Buffers buffers(size);
  for (auto _ : state) {
    zuvo::Platform::fastMemCopy(buffers.dst, buffers.src, size);
    benchmark::DoNotOptimize(buffers.dst);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void BM_Memcpy(benchmark::State& state) {
  const auto size = static_cast<unsigned>(state.range(0));
  Buffers buffers(size);
  for (auto _ : state) {
    std::memcpy(buffers.dst, buffers.src, size);
    benchmark::DoNotOptimize(buffers.dst);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

// An odd destination takes the cached-store path of fastMemCopy: the difference to the aligned
// run is the price of its non-temporal stores, which small copies pay too.
void BM_FastMemCopyUnalignedDst(benchmark::State& state) {
  const auto size = static_cast<unsigned>(state.range(0));
  Buffers buffers(size + 16);
  for (auto _ : state) {
    zuvo::Platform::fastMemCopy(buffers.dst + 1, buffers.src, size);
    benchmark::DoNotOptimize(buffers.dst);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

BENCHMARK(BM_FastMemCopy)->Arg(64)->Arg(4096)->Arg(4 << 20);
BENCHMARK(BM_FastMemCopyUnalignedDst)->Arg(64)->Arg(4096)->Arg(4 << 20);
BENCHMARK(BM_Memcpy)->Arg(64)->Arg(4096)->Arg(4 << 20);

// Jobs are posted in batches and the batch is awaited, so that each iteration measures the
// whole path: queueing, waking, taking and finishing.
constexpr int kBatch = 1000;

void emptyJob(void*, tavlo::WorkerThread*) {}

void BM_TavloPool(benchmark::State& state) {
  tavlo::ThreadPool pool;
  if (!pool.initialize(static_cast<long>(state.range(0)), 0)) {
    state.SkipWithError("pool did not start");
    return;
  }
  std::vector<tavlo::ThreadPool::Job> jobs(kBatch, tavlo::ThreadPool::Job{emptyJob, nullptr, nullptr});
  for (auto _ : state) {
    for (auto& job : jobs) pool.addJob(&job);
    pool.waitIdle(-1);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
}

// The same job records on the textbook queue: one mutex, a condition for work and one for
// the pending count reaching zero.
class StdQueue {
public:
  explicit StdQueue(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { run(); });
  }
  ~StdQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void add(tavlo::ThreadPool::Job* job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job);
      ++pending_;
    }
    work_.notify_one();
  }
  void waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
  }

private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      tavlo::ThreadPool::Job* job = queue_.front();
      queue_.pop_front();
      lock.unlock();
      job->callback(job->argument, nullptr);
      lock.lock();
      if (--pending_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable idle_;
  std::deque<tavlo::ThreadPool::Job*> queue_;
  int pending_ = 0;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

void BM_StdQueue(benchmark::State& state) {
  StdQueue queue(static_cast<int>(state.range(0)));
  std::vector<tavlo::ThreadPool::Job> jobs(kBatch, tavlo::ThreadPool::Job{emptyJob, nullptr, nullptr});
  for (auto _ : state) {
    for (auto& job : jobs) queue.add(&job);
    queue.waitIdle();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
}

BENCHMARK(BM_TavloPool)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdQueue)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
