// The story mode's maker for the game flow: what the play's root and the battle roots call to
// start a story with their mode flags. A static installer puts it into the flow's race-mode
// table in place of its stand-in.
//
// Main thread only.
#pragma once

#include <cstdint>

class cSequence;

namespace story {

// A new story root with the flags word (0 from the game root; bits 0-2 from a battle).
cSequence* makeStoryMode(uint32_t flags);

}  // namespace story
