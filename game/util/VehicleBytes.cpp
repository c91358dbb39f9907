#include "game/util/VehicleBytes.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

namespace vehicle_message {

uint8_t pedalByte(float v) {
  const float scaled = v * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(scaled);
}

float pedalOfByte(uint8_t b) { return static_cast<float>(b) / 255.0f; }

uint8_t wheelByte(float angle) {
  const float v = angle * 32768.0f / kPi;
  // Only products inside the 32-bit range have a byte; NaN fails both tests.
  if (!(v > -2147483649.0f && v < 2147483648.0f)) return 0;
  const int64_t wide = static_cast<int64_t>(v);
  const int32_t n = static_cast<int32_t>(wide);
  return static_cast<uint8_t>((n >> 7) & 0xFF);
}

float wheelAngleOfByte(uint8_t b) { return static_cast<float>(b) * kPi / 256.0f; }

}  // namespace vehicle_message
