// Private to the media kit: the handle record and the server that carries reads forward.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/ADXF.h"
#include "platform/media/ADXM.h"

struct AdxfHandle {
  int fd = -1;
  // The file as it was when the handle was opened, for ADXF_IsSameFile.
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t fileBytes = 0;
  uint32_t mode = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  int64_t firstByte = 0;     // offset of sector 0 of the handle in the file
  int32_t sectorCount = 0;   // size of the handle in sectors
  int32_t byteSize = 0;      // exact bytes of the file inside the handle's range
  int32_t position = 0;      // read position in sectors
  AdxfStatus status = ADXF_STATUS_IDLE;
  int32_t readSectors = 0;   // sectors transferred by the last read
  // The read in progress.
  unsigned char* buffer = nullptr;
  int32_t requested = 0;
  bool pending = false;
  bool served = false;        // the read has had its first step
  bool stopRequested = false;
};

namespace media::detail {

// Descriptors of closed handles waiting to go back to the system, at most
// kUnreleasedDescriptorLimit.
struct CloseBatch {
  std::array<int, static_cast<size_t>(kUnreleasedDescriptorLimit)> fds;
  size_t count = 0;
  bool full() const { return count == fds.size(); }
};

// Closes every descriptor of the batch, a call per run of consecutive numbers, and empties it.
// Each descriptor is one this kit still owns: the system cannot have given its number out again.
void closeBatch(CloseBatch* batch);

// The kit's one server: every handle operation and every transfer happens under its mutex, so a
// caller that holds it knows no transfer is touching a buffer.
struct Server {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<AdxfHandle*> pending;
  std::thread thread;
  bool threadRunning = false;
  bool quit = false;
  int32_t sectorsPerStep = 512;
  int32_t injectedErrors = 0;
  uint32_t execMainCount = 0;
  int32_t openHandles = 0;
  // Records of closed handles kept for the next opens, so that a load's open and close do not
  // each go to the heap; at most kSpareHandles (about a hundred bytes each).
  static constexpr size_t kSpareHandles = 256;
  std::vector<AdxfHandle*> spare;
  // Descriptors of closed handles not yet given back to the system: released together, a
  // batch at a time or at the latest by the next processing step, so that a load does not pay
  // a system call of its own for its close.
  CloseBatch closing;

  // A server thread still running at exit is stopped, not left to abort the program; the
  // descriptors still waiting are released.
  ~Server();
};

// Moves the descriptors waiting to be closed into `out`; called with the mutex held.
void takeClosingLocked(Server& s, CloseBatch* out);

Server& server();

// One step over every pending read; called with the server's mutex held.
void serveLocked(Server& s);

// Takes a handle off the pending list; called with the mutex held.
void unlinkPendingLocked(Server& s, AdxfHandle* h);

}  // namespace media::detail
