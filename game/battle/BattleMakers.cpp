// The battle roots' makers and their installer.
#include "game/battle/BattleMakers.h"

#include "game/battle/SeqNetBattleMode.h"
#include "game/battle/SeqVSBattleMode.h"
#include "game/sequence/seam/RaceModes.h"

namespace battle {

// Allocates the root sequence of an in-store or a network battle; both functions reach the
// race-mode table as pointers, passed by a constructor that runs at static initialisation.
cSequence* makeVSBattleMode() { return new seqVSBattleMode(); }
cSequence* makeNetBattleMode(uint32_t flags) { return new seqNetBattleMode(flags); }

namespace {
struct Installer {
  Installer() {
    race_modes::sMakers makers;
    makers.vsBattle = &makeVSBattleMode;
    makers.netBattle = &makeNetBattleMode;
    race_modes::installProgramMakers(makers);
  }
};
// Exists only for its constructor's effect; no code reads it.
const Installer kInstaller;
}  // namespace

}  // namespace battle
