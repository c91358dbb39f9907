// arcade::jvs::NodeFeatures: what an I/O node says it has in its answer to the feature check,
// a list of 4-byte records (code and three parameters) ended by a zero code. The reader checks
// every record against the bytes it was given; the writer is the simulated node's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

struct NodeFeatures {
  uint8_t players = 0;
  uint8_t switchesPerPlayer = 0;
  uint8_t coinSlots = 0;
  uint8_t analogChannels = 0;
  uint8_t analogBits = 0;
  uint8_t rotaryChannels = 0;
  bool keycode = false;
  uint8_t screenChannels = 0;
  uint16_t miscSwitches = 0;
  uint8_t cardSlots = 0;
  uint8_t hopperChannels = 0;
  uint8_t generalOutputs = 0;  // output bits
  uint8_t analogOutputs = 0;
  uint8_t characterColumns = 0;
  uint8_t characterRows = 0;
  bool backup = false;

  // Bytes a player's switches take in a switch-input answer.
  uint8_t switchBytesPerPlayer() const { return static_cast<uint8_t>((switchesPerPlayer + 7) / 8); }
  // Bytes the general outputs take in a general-output request.
  uint8_t generalOutputBytes() const { return static_cast<uint8_t>((generalOutputs + 7) / 8); }

  // Reads the records at bytes; on success *consumed is the bytes taken, end code included.
  // False when a record or the end code is missing. Unknown codes are skipped.
  bool read(const uint8_t* bytes, size_t size, size_t* consumed);
  // Writes the records of the features present and the end code; the bytes written, 0 when
  // out is too small.
  size_t write(uint8_t* out, size_t capacity) const;
};

}  // namespace arcade::jvs
