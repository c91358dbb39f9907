// What the loading service runs on in the tests, started and stopped around each case: the
// file library on a thread pool of its own (its execute is the test's once-per-frame pass),
// the storage manager, and on request the game's job pool for scene-database work. The
// object framework and the scene's tables are the caller's (a fixture may already own them).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "files/FileManager.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/JobThread.h"
#include "platform/ThreadPool.h"

namespace renderer_test {

// Runs a frame (the file library's pass and the caller's step) until done() holds, for a minute
// at most: the reads finish on the library's own thread, which a loaded machine may hold back,
// so a count of frames would be a time limit in disguise. done()'s last answer.
template <class Done, class Step>
bool pollUntil(Done done, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    gorlan::FileManager::_pInstance->execute();
    step();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class LoadingServices {
public:
  // False (with a test failure) when the file library cannot start.
  bool start(bool storageManager = true) {
    EXPECT_TRUE(_pool.initialize(1, 0));
    if (gorlan::FileManager::create(&_pool, 0, nullptr) == nullptr) {
      ADD_FAILURE() << "no file manager";
      _pool.terminate();
      return false;
    }
    _storageManager = storageManager;
    if (storageManager) cResourceStorageManager::initialize();
    _started = true;
    return true;
  }
  void startJobs(int32_t workers) {
    _jobs = std::make_unique<cJobThread>();
    _jobs->initialize(workers);
    cJobThread::_pInstance = _jobs.get();
  }
  void stopJobs() {
    cJobThread::_pInstance = nullptr;
    _jobs.reset();
  }
  void stop() {
    if (!_started) return;
    if (_storageManager) cResourceStorageManager::terminate();
    stopJobs();
    gorlan::FileManager::destroy();
    _pool.terminate();
    _started = false;
  }
  // One frame's pass of the file library.
  static void frame() { gorlan::FileManager::_pInstance->execute(); }
  cJobThread* jobs() const { return _jobs.get(); }

private:
  tavlo::ThreadPool _pool;
  std::unique_ptr<cJobThread> _jobs;
  bool _storageManager = false;
  bool _started = false;
};

}  // namespace renderer_test
