// _sColor8: a packed 8-bit colour, one 32-bit word 0xAARRGGBB (in little-endian memory the
// bytes blue, green, red, alpha). It is copied and compared as a whole word; its stored form
// is red, green, blue, alpha whatever the byte order of the stream.
#pragma once

#include <cstdint>

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sColor8 {
  uint32_t ulColor;  // 0xAARRGGBB

  static constexpr _sColor8 fromARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return _sColor8{(uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b}};
  }
  constexpr uint8_t getAlpha() const { return static_cast<uint8_t>(ulColor >> 24); }
  constexpr uint8_t getRed() const { return static_cast<uint8_t>(ulColor >> 16); }
  constexpr uint8_t getGreen() const { return static_cast<uint8_t>(ulColor >> 8); }
  constexpr uint8_t getBlue() const { return static_cast<uint8_t>(ulColor); }

  constexpr bool operator==(const _sColor8& other) const { return ulColor == other.ulColor; }
  constexpr bool operator!=(const _sColor8& other) const { return ulColor != other.ulColor; }

  // Set before main (zirn_math); never written afterwards.
  static _sColor8 zero;
  static _sColor8 one;
  static _sColor8 half;  // every channel 128, alpha included
  static _sColor8 black;
  static _sColor8 red;
  static _sColor8 green;
  static _sColor8 blue;
  static _sColor8 yellow;
  static _sColor8 skyblue;
  static _sColor8 purple;
  static _sColor8 white;
  static _sColor8 magenta;
  static _sColor8 cyan;
};

static_assert(sizeof(_sColor8) == 4);

// Stored form: unsigned 8-bit red, green, blue, alpha.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sColor8& c);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sColor8& c);

}  // namespace _sSerial
