// Building JVS request payloads.
#include "cabinet/jvs/JvsRequest.h"

#include <cstring>

namespace arcade::jvs {

void Request::clear() {
  _size = 0;
  _expectedCount = 0;
}

bool Request::append(uint8_t command, const uint8_t* params, size_t count, uint8_t first, uint8_t second) {
  if (_expectedCount >= kMaxCommands || _size + 1 + count > kMaxPayload) return false;
  _payload[_size++] = command;
  if (count > 0) std::memcpy(_payload + _size, params, count);
  _size += count;
  _expected[_expectedCount++] = ExpectedAnswer{command, first, second};
  return true;
}

bool Request::switchInput(uint8_t players, uint8_t bytesPerPlayer) {
  if (players == 0 || players > kMaxPlayers || bytesPerPlayer == 0 || bytesPerPlayer > kMaxSwitchBytes) return false;
  const uint8_t params[2] = {players, bytesPerPlayer};
  return append(kCMD_SWITCH_INPUT, params, 2, players, bytesPerPlayer);
}

bool Request::coinInput(uint8_t slots) {
  if (slots == 0 || slots > kMaxCoinSlots) return false;
  return append(kCMD_COIN_INPUT, &slots, 1, slots, 0);
}

bool Request::analogInput(uint8_t channels) {
  if (channels == 0 || channels > kMaxAnalogChannels) return false;
  return append(kCMD_ANALOG_INPUT, &channels, 1, channels, 0);
}

bool Request::coinDecrease(uint8_t slot, uint16_t count) {
  if (slot >= kMaxCoinSlots || count == 0 || count > kCoinCountMask) return false;
  const uint8_t params[3] = {static_cast<uint8_t>(slot + 1), static_cast<uint8_t>(count >> 8),
                             static_cast<uint8_t>(count)};
  return append(kCMD_COIN_DECREASE, params, 3, slot, 0);
}

bool Request::generalOutput(const uint8_t* bytes, uint8_t count) {
  if (bytes == nullptr || count == 0 || count > kMaxGeneralOutputBytes) return false;
  uint8_t params[1 + kMaxGeneralOutputBytes];
  params[0] = count;
  std::memcpy(params + 1, bytes, count);
  return append(kCMD_GENERAL_OUTPUT, params, 1u + count, count, 0);
}

bool Request::reset() {
  const uint8_t arg = kResetArgument;
  return append(kCMD_RESET, &arg, 1, 0, 0);
}

bool Request::setAddress(uint8_t address) {
  if (address < kFirstNodeAddress || address > kLastNodeAddress) return false;
  return append(kCMD_SET_ADDRESS, &address, 1, address, 0);
}

}  // namespace arcade::jvs
