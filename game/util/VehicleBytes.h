// The byte forms of the pedals and the wheel spin angles that the own-car message and the
// live-cast packet share.
#pragma once

#include <cstdint>

namespace vehicle_message {

// A pedal of 0..1 as a byte, truncated: 1.0 gives 255, 0.5 gives 127; below 0 (and NaN) 0,
// above 1 255.
uint8_t pedalByte(float v);
float pedalOfByte(uint8_t b);
// A wheel spin angle as the byte of the messages: the low 8 bits of (angle x 32768/pi
// truncated to a 32-bit integer) >> 7, arithmetic. The product goes through a 64-bit integer,
// so that every angle whose product fits 32 bits gives exactly that byte; NaN and larger
// angles give 0.
uint8_t wheelByte(float angle);
// b x pi/256.
float wheelAngleOfByte(uint8_t b);

}  // namespace vehicle_message
