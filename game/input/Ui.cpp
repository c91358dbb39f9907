// The input driver's common frame: edges, switches, start flag and lamps.
#include "game/input/Ui.h"

#include "game/input/UiHost.h"

uint32_t cUi::lightPatternMask[2] = {0, 0};
uint32_t cUi::ulLightPatternStart = 0;

cUi::~cUi() = default;

void cUi::restartLightPattern() { ulLightPatternStart = cUiHost::get().getGameTime(); }

uint32_t cUi::lampsAt(uint32_t elapsed) {
  uint32_t lamps = 0;
  if ((elapsed & 0x200) != 0) lamps |= lightPatternMask[0];
  if ((elapsed & 0x600) != 0) lamps |= lightPatternMask[1];
  return lamps;
}

void cUi::execute() {
  uint32_t buttons = 0;
  uint8_t accel = 0;
  uint8_t brake = 0;
  int8_t steer = 0;
  getKey(buttons, accel, brake, steer);

  // Edges come from the device's words, not from what game code wrote into the pressed word.
  ulTrg = buttons & ~_previous;
  ulRel = _previous & ~buttons;
  ulSts = buttons;
  ulStsOff = ~buttons;
  _previous = buttons;
  ucAccel = accel;
  ucBrake = brake;
  scSteer = steer;
  ucSystemSw = static_cast<uint8_t>(((buttons & kBTN_TEST) != 0 ? kSYSTEM_TEST : 0) |
                                    ((buttons & kBTN_SERVICE) != 0 ? kSYSTEM_SERVICE : 0));
  ucFlags = static_cast<uint8_t>((ucFlags & ~kFLAG_START) | ((ulTrg & kBTN_START) != 0 ? kFLAG_START : 0));

  // The timer wraps with the 32-bit clock; the difference stays right across the wrap.
  ulLamp = lampsAt(cUiHost::get().getGameTime() - ulLightPatternStart);
}
