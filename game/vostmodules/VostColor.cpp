// Float colours to colour words.
#include "game/vostmodules/VostColor.h"

#include "kit2d/math/qet_matrix.h"

// Scales each channel, truncates it, then clamps it or keeps its low 8 bits, and packs the four as
// alpha, red, green, blue.
uint8_t vostColorByteClamped(float value, float scale) {
  const int32_t t = QetTruncToInt32(value * scale);
  if (t > 254) return 255;
  if (t < 1) return 0;
  return static_cast<uint8_t>(t);
}

uint8_t vostColorByteLow8(float value, float scale) {
  // The unsigned cast makes negatives wrap: -0.004 at scale 255 truncates to -1 and gives 255,
  // where clamping gives 0.
  return static_cast<uint8_t>(static_cast<uint32_t>(QetTruncToInt32(value * scale)) & 0xFFu);
}

_sSerial::_sColor8 vostColorClamped(float r, float g, float b, float a) {
  return _sSerial::_sColor8::fromARGB(vostColorByteClamped(a), vostColorByteClamped(r), vostColorByteClamped(g),
                                      vostColorByteClamped(b));
}

_sSerial::_sColor8 vostColorLow8(float r, float g, float b, float a) {
  return _sSerial::_sColor8::fromARGB(vostColorByteLow8(a), vostColorByteLow8(r), vostColorByteLow8(g),
                                      vostColorByteLow8(b));
}
