// The simulated wheel board on a pseudo-terminal.
#include "cabinet/wheel/WheelBoardSimulator.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace arcade::wheel {

namespace {
// A line that keeps sending must not hold a test: at most this many bytes per service call.
constexpr size_t kMaxBytesPerService = 4096;

// Drops the oldest entries beyond limit; the number dropped.
template <class T>
size_t keepNewest(std::vector<T>* kept, size_t limit) {
  // At or below the limit nothing moves. With 10 entries and a limit of 8, the first 2 are erased
  // and the order of the rest stays.
  if (kept->size() <= limit) return 0;
  const size_t excess = kept->size() - limit;
  kept->erase(kept->begin(), kept->begin() + static_cast<std::ptrdiff_t>(excess));
  return excess;
}
}  // namespace

WheelBoardSimulator::~WheelBoardSimulator() { close(); }

bool WheelBoardSimulator::open() {
  // Ends an earlier thread and line first, so nothing else uses the state that is reset below.
  close();
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  char name[128];
  if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
    ::close(fd);
    return false;
  }
  // The line starts raw, as the board's serial line does; the driver sets it up again anyway.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Failing to open this side is not an error here: only the raw starting mode is lost.
  if (slave >= 0) {
    termios tio {};
    if (::tcgetattr(slave, &tio) == 0) {
      ::cfmakeraw(&tio);
      ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::lock_guard<std::mutex> lock(_mutex);
  _master = fd;
  _slavePath = name;
  _partialLength = 0;
  _fault = 0;
  _lastCode = 0;
  // Status length and kept limits return to their defaults, so the setters must be called after
  // open().
  _statusLength = kStatusSize;
  _keptBytes = kKeptBytes;
  _keptCommands = kKeptCommands;
  _observed = Observed{};
  _received.clear();
  _commands.clear();
  return true;
}

void WheelBoardSimulator::close() {
  // Comes before the lock: the thread takes the same mutex in service(), and joining it while
  // holding the mutex would never end.
  stop();
  std::lock_guard<std::mutex> lock(_mutex);
  if (_master >= 0) ::close(_master);
  _master = -1;
  _slavePath.clear();
}

size_t WheelBoardSimulator::service() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_master < 0) return 0;
  size_t handled = 0;
  size_t total = 0;
  uint8_t buffer[256];
  // Checked between reads, so a call can pass the limit by up to 255 bytes. What remains waits for
  // the next call.
  while (total < kMaxBytesPerService) {
    const ssize_t n = ::read(_master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: nothing waiting; EIO: the driver's side is closed.
    if (n <= 0) break;
    total += static_cast<size_t>(n);
    _observed.receivedBytes += static_cast<uint64_t>(n);
    _received.insert(_received.end(), buffer, buffer + n);
    _observed.droppedBytes += keepNewest(&_received, _keptBytes);
    for (ssize_t i = 0; i < n; ++i) {
      const uint8_t b = buffer[i];
      // Only a start byte has bit 7 set, so the reader finds its place again at the next command
      // after any broken bytes.
      if ((b & 0x80) != 0) {
        // A start byte: whatever was still open was cut short.
        if (_partialLength > 0) ++_observed.badCommands;
        _partial[0] = b;
        _partialLength = 1;
        continue;
      }
      // A data byte with no command open belongs to nothing; each such byte counts as one bad
      // command.
      if (_partialLength == 0) {
        ++_observed.badCommands;
        continue;
      }
      // The partial command is a member, so one split over two service() calls is still put
      // together. It never overflows, as the length returns to 0 when the fourth byte is in.
      _partial[_partialLength++] = b;
      if (_partialLength < kCommandSize) continue;
      _partialLength = 0;
      DecodedCommand c;
      // A well-formed frame is not enough: its code must be in the table too.
      if (!decodeCommand(_partial, &c) || findCommand(c.code) == nullptr) {
        ++_observed.badCommands;
        continue;
      }
      handle(c, _partial);
      ++handled;
    }
  }
  return handled;
}

// Runs with the mutex held by service(). The count and last code are updated first, so an answer
// sent at the end already includes this command.
void WheelBoardSimulator::handle(const DecodedCommand& c, const uint8_t* bytes) {
  ++_observed.commands;
  _lastCode = c.code;
  Command copy;
  std::memcpy(copy.bytes, bytes, kCommandSize);
  _commands.push_back(copy);
  _observed.droppedCommands += keepNewest(&_commands, _keptCommands);
  switch (c.code) {
    case kCMD_SERVO: _observed.servoOn = c.second != 0; break;
    case kCMD_VISCOSITY:
      _observed.viscosity[0] = c.first;
      _observed.viscosity[1] = c.second;
      break;
    case kCMD_VIBRATION:
      _observed.vibration[0] = c.first;
      _observed.vibration[1] = c.second;
      break;
    case kCMD_CENTERING: ++_observed.centerings; break;
    case kCMD_TORQUE:
    case kCMD_TORQUE_HIGH:
      _observed.torque = torqueOf(c);
      ++_observed.torqueCommands;
      break;
    // Joins two seven-bit values into one of 14 bits: 2 and 5 give 2 * 128 + 5 = 261.
    case kCMD_REQUEST: _observed.request = static_cast<uint16_t>(c.first << 7 | c.second); break;
    case kCMD_SOFT_RESET:
      ++_observed.softResets;
      // Clears the fault and the settings below, but the counters and the record go on.
      _fault = 0;
      _observed.servoOn = false;
      _observed.torque = 0;
      _observed.viscosity[0] = _observed.viscosity[1] = 0;
      _observed.vibration[0] = _observed.vibration[1] = 0;
      break;
    case kCMD_BASE_CENTER: ++_observed.baseCenters; break;
    case kCMD_NS_TEST: _observed.springTest = c.second; break;
    default: break;
  }
  const CommandInfo* info = findCommand(c.code);
  // The answer comes after the switch, so it shows the state this command left.
  if (info != nullptr && info->answered) sendStatus();
}

// The caller must hold the mutex; taking it here would lock it twice.
void WheelBoardSimulator::sendStatus() {
  uint8_t status[16] = {};
  status[0] = _fault >= kFaultThreshold ? _fault : static_cast<uint8_t>(kSTATE_READY);
  status[1] = _observed.servoOn ? 1 : 0;
  status[2] = _lastCode;
  // Seven bits keep the count below the fault threshold, so it cannot be read as a fault. After
  // 130 commands it is 2.
  status[3] = static_cast<uint8_t>(_observed.commands & 0x7F);
  // Lengths above four add zero bytes, up to the 16 of the buffer.
  const size_t length = _statusLength < sizeof status ? _statusLength : sizeof status;
  if (length == 0) return;
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(_master, status + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    // The master does not block: when the line is full, the rest of the answer is dropped.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ++_observed.statusAnswers;
}

void WheelBoardSimulator::injectFault(uint8_t fault, bool report) {
  std::lock_guard<std::mutex> lock(_mutex);
  _fault = fault >= kFaultThreshold ? fault : 0;
  if (report && _master >= 0) sendStatus();
}

void WheelBoardSimulator::setStatusLength(size_t length) {
  std::lock_guard<std::mutex> lock(_mutex);
  _statusLength = length;
}

void WheelBoardSimulator::setKeptLimits(size_t bytes, size_t commands) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Zero is raised to 1. The new limits trim what is already kept at once, and those entries count
  // as dropped.
  _keptBytes = bytes != 0 ? bytes : 1;
  _keptCommands = commands != 0 ? commands : 1;
  _observed.droppedBytes += keepNewest(&_received, _keptBytes);
  _observed.droppedCommands += keepNewest(&_commands, _keptCommands);
}

WheelBoardSimulator::Observed WheelBoardSimulator::observed() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _observed;
}

std::vector<uint8_t> WheelBoardSimulator::takeReceived() {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<uint8_t> out;
  // Leaves the record empty; the totals in _observed stay as they are.
  out.swap(_received);
  return out;
}

std::vector<Command> WheelBoardSimulator::takeCommands() {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<Command> out;
  out.swap(_commands);
  return out;
}

bool WheelBoardSimulator::start() {
  if (_master < 0 || _running.load()) return false;
  // Set before the thread begins, or run() could find it false and end at once.
  _running.store(true);
  _thread = std::thread([this] { run(); });
  return true;
}

void WheelBoardSimulator::stop() {
  // The exchange lets only one caller go on to the join, so repeated calls do no harm.
  if (!_running.exchange(false)) return;
  if (_thread.joinable()) _thread.join();
}

void WheelBoardSimulator::run() {
  while (_running.load()) {
    // Reads _master without the mutex, which holds because close() joins this thread before
    // changing it.
    pollfd p{_master, POLLIN, 0};
    // The 20 ms limit lets the loop look at _running again on a quiet line, so stop() is not kept
    // waiting.
    const int r = ::poll(&p, 1, 20);
    if (r > 0 && (p.revents & POLLIN) != 0) {
      service();
      continue;
    }
    // With the driver's side closed the line reports a hang-up at once; wait for a reopen.
    if (r > 0) ::usleep(10000);
  }
}

}  // namespace arcade::wheel
