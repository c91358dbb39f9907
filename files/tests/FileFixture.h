// A file manager with its own worker pool and a directory of files for one test, and the
// per-frame pump that the tests drive requests with.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "files/FileManager.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"
#include "platform/media/ADXM.h"

namespace gorlan::test {

class FileFixture : public ::testing::Test {
protected:
  void SetUp() override {
    handles_ = media::openHandleCount();
    media::setSectorsPerStep(512);
    fm_ = FileManager::create(nullptr, workers(), nullptr);
    ASSERT_NE(fm_, nullptr);
  }
  void TearDown() override {
    FileManager::destroy();
    media::injectReadErrors(0);
    media::setSectorsPerStep(512);
    EXPECT_EQ(media::openHandleCount(), handles_) << "every kit handle is given back";
  }
  virtual uint32_t workers() const { return 2; }

  // Runs frames until `done` holds. With a frame count, false when it did not within that
  // many frames: the tests that bound how soon something happens. Without one it waits on
  // the pool's workers, whose pace is the machine's, not the frames': false only when `done`
  // has not held after a minute. A frame waits a little for workers, so that decoder jobs
  // can finish without busy spinning.
  static constexpr int kUntilWorkersDone = -1;
  bool pump(const std::function<bool()>& done, int frames = kUntilWorkersDone) {
    return run(done, frames, [this] { fm_->execute(); });
  }
  // The same with the request part of the pass alone: no callback is delivered.
  bool pumpReads(const std::function<bool()>& done, int frames = kUntilWorkersDone) {
    return run(done, frames, [this] {
      fm_->executeRead();
      ADXM_ExecMain();
    });
  }
  static bool run(const std::function<bool()>& done, int frames, const std::function<void()>& frame) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; frames == kUntilWorkersDone ? std::chrono::steady_clock::now() < deadline : i < frames; ++i) {
      if (done()) return true;
      frame();
      if (i > 20) usleepShort();
    }
    return done();
  }
  static void usleepShort() { ::usleep(200); }

  FileManager* fm_ = nullptr;
  TempDir dir_;
  int32_t handles_ = 0;
};

}  // namespace gorlan::test
