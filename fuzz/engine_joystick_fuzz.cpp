// Fuzzes the joystick device reader with any bytes cut into any pieces: the state it keeps must
// be the state of the whole 8-byte records in the stream, applied one by one, whatever the
// pieces; a record cut at the end changes nothing, and no record reaches outside the tables.
// The first byte of the input seeds the cutting, the rest is the stream.
#include "engine/window/Joystick.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t seed = data[0];
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;

  _sJoystickDevice whole;
  for (size_t at = 0; at + _sJoystickDevice::kEventSize <= length; at += _sJoystickDevice::kEventSize) {
    whole.apply(_sJoystickDevice::decode(stream + at));
  }

  _sJoystickDevice pieces;
  for (size_t at = 0; at < length;) {
    seed = seed * 1664525u + 1013904223u;
    size_t n = (seed >> 24) % 20;  // 0 to 19 bytes: empty pieces, cut records, several at once
    if (n > length - at) n = length - at;
    pieces.consume(stream + at, static_cast<uint32_t>(n));
    at += n;
  }

  if (pieces.getButtons() != whole.getButtons()) std::abort();
  for (int32_t axis = -1; axis <= _sJoystickDevice::kMaxAxes; ++axis) {
    if (pieces.getAxis(axis) != whole.getAxis(axis)) std::abort();
  }
  if (whole.getAxis(-1) != 0 || whole.getAxis(_sJoystickDevice::kMaxAxes) != 0) std::abort();
  return 0;
}
