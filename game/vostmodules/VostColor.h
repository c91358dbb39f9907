// The two ways the game's draw modules turn a float colour (1.0 full) into a colour word
// (0xAARRGGBB): each channel times a scale (255 unless said otherwise), truncated toward zero,
// then either clamped (a result above 254 becomes 255, one below 1 becomes 0) or cut to its low
// 8 bits. The two are not interchangeable: 1.2 clamps to 255 but wraps to 50. A channel that is
// not a number, or whose product lies outside the 32-bit range, truncates as the kit's
// float-to-integer helper does (to 0x80000000): 0 either way.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "kit2d/velk_sprite.h"

// One channel, clamped.
uint8_t vostColorByteClamped(float value, float scale = 255.0f);
// One channel, low 8 bits.
uint8_t vostColorByteLow8(float value, float scale = 255.0f);

_sSerial::_sColor8 vostColorClamped(float r, float g, float b, float a);
inline _sSerial::_sColor8 vostColorClamped(const XolColorReal& c) { return vostColorClamped(c.r, c.g, c.b, c.a); }
_sSerial::_sColor8 vostColorLow8(float r, float g, float b, float a);
inline _sSerial::_sColor8 vostColorLow8(const XolColorReal& c) { return vostColorLow8(c.r, c.g, c.b, c.a); }
