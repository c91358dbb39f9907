// The text-box modules' class-wide palette limit.
#include "kit2d/momentum/velm_text_box.h"

uint8_t _velmTextBox::_colorPalleteMax = 2;
