// The time attack's maker for the game flow: what the play's root, the event mode root and the
// battle roots call to start a time attack with their mode flags. The flow's race-mode table
// installs it in place of its stand-in.
//
// Main thread only.
#pragma once

#include <cstdint>

class cSequence;

namespace timeattack {

// A new time-attack mode root with the flags word (0 from the game root, 8 for an event).
cSequence* makeTimeAttackMode(uint32_t flags);

}  // namespace timeattack
