// The media kit's processing step, its server thread and the controls of this machine's kit.
#include "platform/media/ADXM.h"

#include <algorithm>

#include "platform/media/ADXF_local.h"
#include "platform/media/SoundKit_local.h"

using media::detail::server;
using media::detail::Server;

void ADXM_ExecMain() {
  media::detail::CloseBatch closed;
  {
    Server& s = server();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.execMainCount;
    media::detail::serveLocked(s);
    media::detail::takeClosingLocked(s, &closed);
  }
  media::detail::closeBatch(&closed);
  // The sound kit's streams and partitions take their step outside the file server's lock,
  // and the sound thread renders what the output takes.
  media::detail::stepSoundKitAdx();
  media::detail::serveSoundOutput();
}

namespace media {

void serveReads() {
  detail::CloseBatch closed;
  {
    detail::Server& s = detail::server();
    std::lock_guard<std::mutex> lock(s.mutex);
    detail::serveLocked(s);
    detail::takeClosingLocked(s, &closed);
  }
  detail::closeBatch(&closed);
}

namespace {

void serverLoop() {
  Server& s = server();
  std::unique_lock<std::mutex> lock(s.mutex);
  while (!s.quit) {
    if (s.pending.empty()) {
      // Idle: the files of closed handles go back before the wait, as a processing step would
      // give them back, for a program that serves its reads on this thread alone.
      if (s.closing.count != 0) {
        detail::CloseBatch closed;
        detail::takeClosingLocked(s, &closed);
        lock.unlock();
        detail::closeBatch(&closed);
        lock.lock();
        continue;
      }
      s.wake.wait(lock, [&s] { return s.quit || !s.pending.empty(); });
      continue;
    }
    detail::serveLocked(s);
    // Let the program's calls in between two steps.
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  }
}

}  // namespace

void setSectorsPerStep(int32_t sectors) {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sectorsPerStep = std::max<int32_t>(1, sectors);
}

int32_t sectorsPerStep() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.sectorsPerStep;
}

void startServerThread() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.threadRunning) return;
  s.quit = false;
  s.thread = std::thread(serverLoop);
  s.threadRunning = true;
}

void stopServerThread() {
  Server& s = server();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.threadRunning) return;
    s.quit = true;
  }
  s.wake.notify_all();
  s.thread.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.threadRunning = false;
  s.quit = false;
}

bool isServerThreadRunning() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.threadRunning;
}

void injectReadErrors(int32_t count) {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.injectedErrors = std::max<int32_t>(0, count);
}

uint32_t execMainCount() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.execMainCount;
}

int32_t openHandleCount() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.openHandles;
}

int32_t unreleasedDescriptorCount() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int32_t>(s.closing.count);
}

int32_t pendingReadCount() {
  Server& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int32_t>(s.pending.size());
}

}  // namespace media
