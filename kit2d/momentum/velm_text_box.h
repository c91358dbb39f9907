// _velmTextBox: the text-box module of the kit's text modules. What the binding forwards to it
// is here: the class-wide palette limit, the number of palette entries that take authored
// colours in the text-box modules (2 at start).
#pragma once

#include <cstdint>

class _velmTextBox {
public:
  static void setColorPalleteMax(unsigned char max) { _colorPalleteMax = max; }
  static unsigned char getColorPalleteMax() { return _colorPalleteMax; }

  static uint8_t _colorPalleteMax;
};
