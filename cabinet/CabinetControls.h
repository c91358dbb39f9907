// The cabinet's own controls as the game reads them: the base board's push and DIP switches,
// and a coin put in by hand (the development machine's coin key). The game asks here and never
// looks at the board, the bus or the nodes behind them: where a hand coin goes (a simulated
// JVS node, or the base board's coin input) is decided in this unit.
#pragma once

#include <cstdint>

namespace arcade {

// Push switches: bit 0 TEST, bit 1 SERVICE (1 = held).
uint8_t getPushSwitches();
// DIP switches 1 to 4 as bits 0 to 3 (1 = on).
uint8_t getDipSwitches();

// The hand panel: the development machine's keys for the driving cabinet's push buttons and
// shift lever, as bits of the held word given to setHandPanelButtons.
enum HAND_PANEL_BUTTON : uint32_t {
  kHAND_START = 0x01,
  kHAND_VIEW_CHANGE = 0x02,  // push button 1
  kHAND_UP = 0x04,
  kHAND_DOWN = 0x08,
  kHAND_LEFT = 0x10,
  kHAND_RIGHT = 0x20,
  kHAND_LEVER_UP = 0x40,    // player 2's UP switch
  kHAND_LEVER_DOWN = 0x80,  // player 2's DOWN switch
};

// The panel's buttons held now go to the switches of the simulated JVS node with bus address 1,
// when the bus's nodes are simulated; a switch follows its button when the button changes, so a
// switch set otherwise stays as it is while its button rests. False (nothing changes) without
// simulated nodes or without such a node.
bool setHandPanelButtons(uint32_t held);

// The hand panel's wheel and pedals: keys held for the wheel to the left or right and for the
// gas and brake pedals, as bits of the held word given to setHandPanelAxes.
enum HAND_PANEL_AXIS : uint32_t {
  kHAND_WHEEL_LEFT = 0x01,
  kHAND_WHEEL_RIGHT = 0x02,
  kHAND_GAS = 0x04,
  kHAND_BRAKE = 0x08,
};
// The ramps, per call (one a frame) in 8-bit steps of the analog channels: the wheel moves
// 16 towards full lock while held and 32 back to the centre once let go (both or neither
// held), a pedal 64 towards full travel or back to its rest.
constexpr int32_t kHandWheelStep = 16;
constexpr int32_t kHandWheelReturn = 32;
constexpr int32_t kHandPedalStep = 64;
constexpr uint8_t kHandWheelCentre = 0x80;
constexpr uint8_t kHandPedalRest = 0x20;

// Moves the simulated JVS node 1's analog channels 0 (wheel), 1 (gas) and 2 (brake) one ramp
// step as the held keys ask, when the bus's nodes are simulated; the channels start from the
// centre and the rest when a node is first taken. False (nothing changes) without simulated
// nodes or without such a node.
bool setHandPanelAxes(uint32_t held);

// One coin by hand into slot 0 to 3: at the JVS node with bus address 1 when the bus's nodes
// are simulated and take coins by hand, else at the base board's coin input. False when
// neither takes it (no such slot, or the board is not open).
bool insertCoinByHand(int slot);

}  // namespace arcade
