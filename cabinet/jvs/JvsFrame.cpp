// The JVS frame encoder and decoder.
#include "cabinet/jvs/JvsFrame.h"

namespace arcade::jvs {

namespace {

// Appends one byte after the sync, escaped when it would read as a mark.
bool putEscaped(uint8_t byte, uint8_t* out, size_t capacity, size_t* used) {
  if (byte == kSync || byte == kEscape) {
    if (*used + 2 > capacity) return false;
    out[(*used)++] = kEscape;
    out[(*used)++] = static_cast<uint8_t>(byte - 1);
    return true;
  }
  if (*used + 1 > capacity) return false;
  out[(*used)++] = byte;
  return true;
}

}  // namespace

uint8_t frameChecksum(uint8_t address, const uint8_t* payload, size_t size) {
  uint32_t sum = address + static_cast<uint32_t>(size + 1);
  for (size_t i = 0; i < size; ++i) sum += payload[i];
  return static_cast<uint8_t>(sum);
}

size_t encodeFrame(uint8_t address, const uint8_t* payload, size_t size, uint8_t* out, size_t capacity) {
  if (size > kMaxPayload || out == nullptr || capacity == 0) return 0;
  if (size > 0 && payload == nullptr) return 0;
  size_t used = 0;
  out[used++] = kSync;
  if (!putEscaped(address, out, capacity, &used)) return 0;
  if (!putEscaped(static_cast<uint8_t>(size + 1), out, capacity, &used)) return 0;
  for (size_t i = 0; i < size; ++i) {
    if (!putEscaped(payload[i], out, capacity, &used)) return 0;
  }
  if (!putEscaped(frameChecksum(address, payload, size), out, capacity, &used)) return 0;
  return used;
}

void FrameDecoder::reset() {
  _state = kWAIT_SYNC;
  _escaped = false;
  _received = 0;
}

void FrameDecoder::dropOpenFrame() {
  if (_state == kWAIT_SYNC) return;
  if (_escaped) {
    ++_counters.badEscape;
  } else {
    ++_counters.badLength;
  }
  reset();
}

void FrameDecoder::finish() { dropOpenFrame(); }

bool FrameDecoder::push(uint8_t byte) {
  if (byte == kSync) {
    // A sync always starts a frame; one still open was cut short.
    dropOpenFrame();
    _state = kADDRESS;
    return false;
  }
  if (_state == kWAIT_SYNC) {
    ++_counters.noise;
    return false;
  }
  if (byte == kEscape && !_escaped) {
    _escaped = true;
    return false;
  }
  if (_escaped) {
    byte = static_cast<uint8_t>(byte + 1);
    _escaped = false;
  }

  switch (_state) {
    case kADDRESS:
      _frame.address = byte;
      _sum = byte;
      _state = kLENGTH;
      return false;
    case kLENGTH:
      if (byte == 0) {
        // Not even room for the checksum.
        ++_counters.badLength;
        reset();
        return false;
      }
      _length = byte;
      _sum = static_cast<uint8_t>(_sum + byte);
      _received = 0;
      _state = kBODY;
      return false;
    case kBODY:
      break;
    case kWAIT_SYNC:
      return false;
  }

  ++_received;
  if (_received < _length) {
    _frame.payload[_received - 1] = byte;
    _sum = static_cast<uint8_t>(_sum + byte);
    return false;
  }
  // The last byte is the checksum.
  const bool good = byte == _sum;
  _frame.size = static_cast<uint8_t>(_length - 1);
  reset();
  if (!good) {
    ++_counters.badChecksum;
    return false;
  }
  ++_counters.frames;
  return true;
}

}  // namespace arcade::jvs
