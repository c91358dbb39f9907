// The Linux joystick device reader.
#include "engine/window/Joystick.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {
// A device (or a pipe) that never stops sending must not hold the frame: at most this many
// bytes are taken per poll, the rest waits for the next frame.
constexpr uint32_t kMaxBytesPerPoll = 64 * _sJoystickDevice::kEventSize;
}  // namespace

_sJoystickDevice::~_sJoystickDevice() { close(); }

// Closing first drops the old descriptor and state, so a failed open also leaves the device closed
// with everything at zero.
bool _sJoystickDevice::open(const char* path) {
  close();
  if (path == nullptr || path[0] == '\0') return false;
  // Without O_NONBLOCK the read in poll would hold the frame until the next event. A failed open
  // returns -1, the same value that marks a closed device.
  _fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return _fd >= 0;
}

void _sJoystickDevice::close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  zero();
}

void _sJoystickDevice::zero() {
  // Bytes of a cut record belong to the old stream; kept, they would shift every record of the
  // next one.
  _partialLength = 0;
  std::memset(_axes, 0, sizeof _axes);
  _buttons = 0;
}

// Copies the fields because a record may start at an unaligned address in the read buffer.
_sJoystickDevice::Event _sJoystickDevice::decode(const uint8_t* record) {
  Event event;
  std::memcpy(&event.time, record, 4);
  std::memcpy(&event.value, record + 4, 2);
  event.type = record[6];
  event.number = record[7];
  return event;
}

void _sJoystickDevice::apply(const Event& event) {
  // Drops the init bit so the state reported at open takes the same path as later changes: 0x81
  // becomes 0x01, a button.
  const uint8_t type = event.type & static_cast<uint8_t>(~kEVENT_INIT);
  if (type == kEVENT_BUTTON) {
    // Keeps the shift below 32, the width of _buttons.
    if (event.number >= kMaxButtons) return;
    const uint32_t bit = 1u << event.number;
    if (event.value != 0) {
      _buttons |= bit;
    } else {
      _buttons &= ~bit;
    }
  } else if (type == kEVENT_AXIS) {
    if (event.number >= kMaxAxes) return;
    _axes[event.number] = event.value;
  }
}

bool _sJoystickDevice::poll() {
  if (_fd < 0) return false;
  uint8_t buffer[kMaxBytesPerPoll];
  uint32_t taken = 0;
  while (taken < kMaxBytesPerPoll) {
    // Each read reuses the buffer from its start, since consume has already applied or saved the
    // earlier bytes.
    const ssize_t n = ::read(_fd, buffer, kMaxBytesPerPoll - taken);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Nothing more is waiting, which is the normal end of a poll.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      close();  // unplugged (ENODEV) or broken
      return false;
    }
    if (n == 0) {  // the writer of a pipe or file is gone
      close();
      return false;
    }
    taken += static_cast<uint32_t>(n);
    consume(buffer, static_cast<uint32_t>(n));
  }
  return true;
}

// With 5 bytes saved and 12 arriving, 3 complete the saved record, the next 8 form a whole one and
// the last byte is saved.
void _sJoystickDevice::consume(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) return;
  uint32_t at = 0;
  if (_partialLength != 0) {
    const uint32_t need = kEventSize - _partialLength;
    const uint32_t copy = need < length ? need : length;
    std::memcpy(_partial + _partialLength, bytes, copy);
    _partialLength += copy;
    at = copy;
    if (_partialLength < kEventSize) return;
    apply(decode(_partial));
    _partialLength = 0;
  }
  for (; at + kEventSize <= length; at += kEventSize) apply(decode(bytes + at));
  // The saved record has been used up by now and fewer than 8 bytes remain, so they fit in
  // _partial.
  if (at < length) {
    _partialLength = length - at;
    std::memcpy(_partial, bytes + at, _partialLength);
  }
}

int16_t _sJoystickDevice::getAxis(int32_t axis) const {
  if (axis < 0 || axis >= kMaxAxes) return 0;
  return _axes[axis];
}
