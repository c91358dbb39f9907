// arcade::jvs::Request: the payload of one request frame to a node, built command by command.
// Besides the bytes it keeps, for each command, what its answer will hold (players and bytes,
// slots, channels), so that the reply can be read back against exactly what was asked.
#pragma once

#include "cabinet/jvs/JvsProtocol.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

// Limits of what this master asks for and reads back.
constexpr uint8_t kMaxPlayers = 4;
constexpr uint8_t kMaxSwitchBytes = 4;
constexpr uint8_t kMaxCoinSlots = 4;
constexpr uint8_t kMaxAnalogChannels = 8;
constexpr uint8_t kMaxGeneralOutputBytes = 32;
constexpr size_t kMaxCommands = 24;

struct ExpectedAnswer {
  uint8_t command = 0;
  uint8_t first = 0;   // players, slots or channels
  uint8_t second = 0;  // switch bytes per player; the slot of a coin decrease
};

class Request {
public:
  // Each adder is false (and adds nothing) when the values are outside the limits above or
  // the payload is full.
  bool ident() { return plain(kCMD_IO_IDENT); }
  bool commandRevision() { return plain(kCMD_COMMAND_REVISION); }
  bool jvsRevision() { return plain(kCMD_JVS_REVISION); }
  bool commVersion() { return plain(kCMD_COMM_VERSION); }
  bool featureCheck() { return plain(kCMD_FEATURE_CHECK); }
  bool switchInput(uint8_t players, uint8_t bytesPerPlayer);
  bool coinInput(uint8_t slots);
  bool analogInput(uint8_t channels);
  // slot counts from 0 here; the frame carries it from 1.
  bool coinDecrease(uint8_t slot, uint16_t count);
  bool generalOutput(const uint8_t* bytes, uint8_t count);
  // The broadcast commands; they are sent alone.
  bool reset();
  bool setAddress(uint8_t address);

  void clear();
  bool empty() const { return _size == 0; }
  const uint8_t* payload() const { return _payload; }
  size_t size() const { return _size; }
  const ExpectedAnswer* expected() const { return _expected; }
  size_t expectedCount() const { return _expectedCount; }

private:
  bool plain(uint8_t command) { return append(command, nullptr, 0, 0, 0); }
  bool append(uint8_t command, const uint8_t* params, size_t count, uint8_t first, uint8_t second);

  uint8_t _payload[kMaxPayload] = {};
  size_t _size = 0;
  ExpectedAnswer _expected[kMaxCommands];
  size_t _expectedCount = 0;
};

}  // namespace arcade::jvs
