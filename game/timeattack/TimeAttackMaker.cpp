// The time attack's maker for the game flow.
#include "game/timeattack/TimeAttackMaker.h"

#include "game/sequence/seam/RaceModes.h"
#include "game/timeattack/SeqTimeAttackMode.h"

namespace timeattack {

cSequence* makeTimeAttackMode(uint32_t flags) { return new seqTimeAttackMode(flags); }

}  // namespace timeattack

namespace {

// The program's mode select starts a real time attack.
struct sInstaller {
  sInstaller() {
    race_modes::sMakers makers;
    makers.timeAttack = &timeattack::makeTimeAttackMode;
    race_modes::installProgramMakers(makers);
  }
};
const sInstaller g_installer;

}  // namespace
