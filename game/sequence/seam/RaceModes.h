// The race modes the play's root starts after the mode select: time attack, story, the
// in-store and the network battle. Their sequences live in the race-mode folders; each
// installs its maker here. Until one is installed its maker gives a stand-in that ends at its
// first tick with result 0, so the play goes on to the after-game steps.
//
// Main thread only.
#pragma once

#include <cstdint>

class cSequence;

namespace race_modes {

// The flags word the event root gives the time attack and the network battle.
inline constexpr uint32_t kFLAG_EVENT = 8;

struct sMakers {
  cSequence* (*timeAttack)(uint32_t flags) = nullptr;
  cSequence* (*story)(uint32_t flags) = nullptr;
  cSequence* (*vsBattle)() = nullptr;
  cSequence* (*netBattle)(uint32_t flags) = nullptr;
};

// A null field keeps the program's maker of that mode (or its stand-in); null restores them.
void install(const sMakers* makers);
// A mode's own unit gives its maker from a static installer: the program's maker of each
// non-null field, which install(nullptr) brings back.
void installProgramMakers(const sMakers& makers);
// The story's maker alone (the story folder's static installer); null restores its stand-in.
void installStory(cSequence* (*maker)(uint32_t flags));

cSequence* makeTimeAttackMode(uint32_t flags);
cSequence* makeStoryMode(uint32_t flags);
cSequence* makeVSBattleMode();
cSequence* makeNetBattleMode(uint32_t flags);

// The stand-in's names ("TimeAttackMode", ...): what a test or the flow log finds when no unit
// installed the mode's maker.
bool isStandIn(const cSequence* sequence);

}  // namespace race_modes
