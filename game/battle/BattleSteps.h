// The steps the two battle mode roots run one after the other, made through one table so that
// a test can put scripted steps in their place. A null entry (or no table) makes the real step.
//
// Main thread only.
#pragma once

#include <cstdint>

class cSequence;

namespace battle {

struct sBattleSteps {
  // Matching and condition select, race.
  cSequence* (*vsMatching)(bool repeat) = nullptr;
  cSequence* (*netMatching)(uint32_t flags) = nullptr;
  cSequence* (*vsCondSelect)(int32_t mode) = nullptr;
  cSequence* (*netCondSelect)(uint32_t flags, int32_t mode) = nullptr;
  cSequence* (*vsRace)() = nullptr;
  cSequence* (*netRace)() = nullptr;
  // The single-player modes and the mode select a battle falls back to.
  cSequence* (*timeAttack)(uint32_t flags) = nullptr;
  cSequence* (*story)(uint32_t flags) = nullptr;
  cSequence* (*modeSelect)(uint32_t flags) = nullptr;
  // The outcome steps.
  cSequence* (*vsDriverClass)() = nullptr;
  cSequence* (*netDriverClass)() = nullptr;
  cSequence* (*vsResult)() = nullptr;
  cSequence* (*netResult)() = nullptr;
  cSequence* (*eventResult)() = nullptr;
  cSequence* (*avatarSlot)() = nullptr;
  cSequence* (*avatarPoint)() = nullptr;
  cSequence* (*vsContinue)(int32_t kind, bool winLimit) = nullptr;
  cSequence* (*netContinue)(int32_t kind, bool winLimit) = nullptr;
  cSequence* (*rivalChallengeInfo)(uint32_t flags) = nullptr;
  cSequence* (*rivalChallengeRace)() = nullptr;
};

// Null restores the real steps.
void setBattleSteps(const sBattleSteps* steps);
// The table in use: every entry filled (the scripted one where the test set it).
const sBattleSteps& battleSteps();

// Registers the child under the parent and sets the parent's phase; a null child only sets
// the phase.
void startStep(cSequence& parent, cSequence* child, int32_t phase);

}  // namespace battle
