// Building JVS request payloads: each adder gives its values, the command list lays them out.
#include "cabinet/jvs/JvsRequest.h"

namespace arcade::jvs {

namespace {

Arguments values(uint16_t first, uint16_t second = 0) {
  Arguments a;
  a.value[0] = first;
  a.value[1] = second;
  return a;
}

}  // namespace

void Request::clear() {
  _size = 0;
  _expectedCount = 0;
}

bool Request::add(Command command, const Arguments& arguments) {
  const CommandLayout* layout = findCommand(command);
  if (layout == nullptr || _expectedCount >= kMaxCommands || _size >= kMaxPayload) return false;
  size_t written = 0;
  if (!writeArguments(*layout, arguments, _payload + _size + 1, kMaxPayload - _size - 1, &written)) return false;
  _payload[_size] = command;
  _size += 1 + written;
  ExpectedAnswer& e = _expected[_expectedCount++];
  e.command = command;
  for (size_t i = 0; i < kMaxFields; ++i) e.value[i] = arguments.value[i];
  return true;
}

bool Request::switchInput(uint8_t players, uint8_t bytesPerPlayer) { return add(kCMD_SWITCH_INPUT, values(players, bytesPerPlayer)); }

bool Request::coinInput(uint8_t slots) { return add(kCMD_COIN_INPUT, values(slots)); }

bool Request::analogInput(uint8_t channels) { return add(kCMD_ANALOG_INPUT, values(channels)); }

bool Request::coinDecrease(uint8_t slot, uint16_t count) {
  // The bus takes any count; this master never asks for nothing, nor for more than a counter
  // can hold.
  if (count == 0 || count > kCoinCountMask) return false;
  return add(kCMD_COIN_DECREASE, values(static_cast<uint16_t>(slot + 1), count));
}

bool Request::generalOutput(const uint8_t* bytes, uint8_t count) {
  if (bytes == nullptr) return false;
  Arguments a = values(count);
  a.tail = bytes;
  a.tailSize = count;
  return add(kCMD_GENERAL_OUTPUT, a);
}

bool Request::reset() { return add(kCMD_RESET, values(kResetArgument)); }

bool Request::setAddress(uint8_t address) { return add(kCMD_SET_ADDRESS, values(address)); }

}  // namespace arcade::jvs
