// arcade::jvs::Frame, encodeFrame and FrameDecoder: the JVS frame on the wire.
//
//   0xE0  address  length  payload[length - 1]  checksum
//
// The checksum is the sum of address, length and payload, modulo 256. After the sync byte,
// every 0xE0 or 0xD0 (in address, length, payload or checksum) is sent as 0xD0 followed by the
// byte minus one. The decoder is the only place that knows this layout: a frame whose
// checksum fails, whose length does not match the bytes that follow it, or that ends inside an
// escape is dropped and counted, and nothing of it reaches a caller.
#pragma once

#include "cabinet/jvs/JvsProtocol.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

struct Frame {
  uint8_t address = 0;
  uint8_t size = 0;  // payload bytes (the length byte minus one)
  uint8_t payload[kMaxPayload] = {};
};

// Writes the frame for the payload into out; returns the bytes written, 0 when the payload is
// longer than a frame holds or out is too small (kMaxEncodedFrame always suffices).
size_t encodeFrame(uint8_t address, const uint8_t* payload, size_t size, uint8_t* out, size_t capacity);

// Sum of address, length byte and payload, modulo 256.
uint8_t frameChecksum(uint8_t address, const uint8_t* payload, size_t size);

struct DecodeCounters {
  uint32_t frames = 0;       // good frames handed out
  uint32_t badChecksum = 0;  // complete frames whose checksum failed
  uint32_t badLength = 0;    // a length of 0, or a frame cut short by a sync or by the end
  uint32_t badEscape = 0;    // an escape byte followed by a sync, or by nothing
  uint32_t noise = 0;        // bytes outside any frame

  uint32_t dropped() const { return badChecksum + badLength + badEscape; }
};

class FrameDecoder {
public:
  // Takes one byte; true when it completed a good frame, which frame() then holds until the
  // next call.
  bool push(uint8_t byte);
  // The bytes of a burst have ended: a frame still open is cut short and dropped.
  void finish();
  // Forgets any open frame without counting it.
  void reset();

  const Frame& frame() const { return _frame; }
  const DecodeCounters& counters() const { return _counters; }
  void clearCounters() { _counters = DecodeCounters{}; }

private:
  enum State : uint8_t { kWAIT_SYNC, kADDRESS, kLENGTH, kBODY };

  void dropOpenFrame();

  State _state = kWAIT_SYNC;
  bool _escaped = false;
  uint8_t _length = 0;    // the length byte: payload and checksum
  uint16_t _received = 0;  // bytes of payload and checksum so far
  uint8_t _sum = 0;
  Frame _frame;
  DecodeCounters _counters;
};

}  // namespace arcade::jvs
