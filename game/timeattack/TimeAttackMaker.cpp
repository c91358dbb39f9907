// The time attack's maker for the game flow.
#include "game/timeattack/TimeAttackMaker.h"

#include "game/timeattack/SeqTimeAttackMode.h"

namespace timeattack {

cSequence* makeTimeAttackMode(uint32_t flags) { return new seqTimeAttackMode(flags); }

}  // namespace timeattack
