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

// One coin by hand into slot 0 to 3: at the JVS node with bus address 1 when the bus's nodes
// are simulated and take coins by hand, else at the base board's coin input. False when
// neither takes it (no such slot, or the board is not open).
bool insertCoinByHand(int slot);

}  // namespace arcade
