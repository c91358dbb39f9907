// arcade::jvs::Request: the payload of one request frame to a node, built command by command
// in the layout of the command list. Besides the bytes it keeps, for each command, the
// argument values it was sent with (players and bytes, slots, channels), so that the reply can
// be read back against exactly what was asked.
#pragma once

#include "cabinet/jvs/JvsCommands.h"
#include "cabinet/jvs/JvsProtocol.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

constexpr size_t kMaxCommands = 24;

struct ExpectedAnswer {
  uint8_t command = 0;
  // The command's argument values as sent: players and switch bytes, slots, channels; the
  // slot (from 1) and count of a coin decrease.
  uint16_t value[kMaxFields] = {};
};

class Request {
public:
  // Each adder is false (and adds nothing) when the values are outside the limits of the
  // command list or the payload is full.
  bool ident() { return add(kCMD_IO_IDENT, Arguments{}); }
  bool commandRevision() { return add(kCMD_COMMAND_REVISION, Arguments{}); }
  bool jvsRevision() { return add(kCMD_JVS_REVISION, Arguments{}); }
  bool commVersion() { return add(kCMD_COMM_VERSION, Arguments{}); }
  bool featureCheck() { return add(kCMD_FEATURE_CHECK, Arguments{}); }
  bool switchInput(uint8_t players, uint8_t bytesPerPlayer);
  bool coinInput(uint8_t slots);
  bool analogInput(uint8_t channels);
  // slot counts from 0 here; the frame carries it from 1. A count of 0, or above what a
  // node's counter holds, is refused.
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
  bool add(Command command, const Arguments& arguments);

  uint8_t _payload[kMaxPayload] = {};
  size_t _size = 0;
  ExpectedAnswer _expected[kMaxCommands];
  size_t _expectedCount = 0;
};

}  // namespace arcade::jvs
