// Fuzzes the force-feedback driver's status reader with any bytes from the wheel board's line.
// The driver is opened once on a pseudo-terminal of the target's own; each input is a run of
// chunks, a header byte (bits 0 to 6 the chunk's length, bit 7 the call) and the chunk's bytes,
// each written to the line and read by the driver through GetRecv_ (bit 7 clear) or
// ExecAdvTest_ (bit 7 set) once the line holds it. The driver must take a status only when
// exactly four bytes came in one read of at most 64, and report its first byte of 192 or more
// as the fault; every other read is no status.
#include "cabinet/wheel/WheelProtocol.h"
#include "fuzz/fuzz_checks.h"
#include "game/input/FeedbackSCI.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <deque>

using fuzzcheck::check;

namespace {

// The driver's line stays under the terminal's input buffer (4096 bytes).
constexpr size_t kMaxInput = 2048;
constexpr size_t kReadSize = 64;  // what one read of the driver takes at most

int g_master = -1;
int g_watch = -1;  // a second descriptor of the driver's end, to see what the line holds
cFeedbackSCI* g_driver = nullptr;

// Waits until the driver's end holds n bytes. The terminal hands written bytes over a little
// later, and much later on a loaded machine, so the wait is for the bytes, never for a time:
// they only come (the line never holds more than was written), and a line that held more
// would be the failure.
void waitHolding(size_t n) {
  for (;;) {
    int held = 0;
    check(::ioctl(g_watch, FIONREAD, &held) == 0 && held >= 0);
    if (static_cast<size_t>(held) == n) return;
    check(static_cast<size_t>(held) < n);
    ::usleep(100);
  }
}

void write(const uint8_t* bytes, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(g_master, bytes + done, n - done);
    check(w > 0);
    done += static_cast<size_t>(w);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  check(g_master >= 0 && ::grantpt(g_master) == 0 && ::unlockpt(g_master) == 0);
  char name[128];
  check(::ptsname_r(g_master, name, sizeof name) == 0);
  g_watch = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  check(g_watch >= 0);
  cFeedbackSCI::setDevicePath(name);
  g_driver = new cFeedbackSCI;
  check(g_driver->isOpen());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // What the line holds, as the driver will read it.
  std::deque<uint8_t> held;
  size_t at = 0;
  while (at < size) {
    const uint8_t header = data[at++];
    size_t n = header & 0x7F;
    if (n > size - at) n = size - at;
    write(data + at, n);
    held.insert(held.end(), data + at, data + at + n);
    at += n;
    waitHolding(held.size());

    const size_t taken = held.size() < kReadSize ? held.size() : kReadSize;
    uint8_t status[kReadSize];
    for (size_t i = 0; i < taken; ++i) status[i] = held[i];
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(taken));
    const bool isStatus = taken == arcade::wheel::kStatusSize;
    uint8_t fault = 0;
    for (size_t i = 0; isStatus && fault == 0 && i < taken; ++i) fault = status[i] >= 192 ? status[i] : 0;
    if ((header & 0x80) == 0) {
      check(g_driver->GetRecv_() == fault);
    } else {
      check(g_driver->ExecAdvTest_() == (!isStatus ? 0 : fault != 0 ? -1 : 1));
    }
    waitHolding(held.size());
  }
  // What is left is the next input's no longer.
  ::tcflush(g_watch, TCIFLUSH);
  waitHolding(0);
  return 0;
}
