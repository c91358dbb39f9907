// The battle roots' makers for the game flow: what the play's root and the event mode root call
// to start an in-store or a network battle. A static installer in this unit gives them to the
// flow's race-mode table.
//
// Main thread only.
#pragma once

#include <cstdint>

class cSequence;

namespace battle {

cSequence* makeVSBattleMode();
// flags: 0 from the game root, 8 for an event battle.
cSequence* makeNetBattleMode(uint32_t flags);

}  // namespace battle
