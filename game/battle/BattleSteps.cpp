// The battle roots' step table: the real steps and a test's scripted table.
#include "game/battle/BattleSteps.h"

#include "game/app/Sequence.h"
#include "game/battle/SeqDrvClassResult.h"
#include "game/battle/SeqNetAvatarSlot.h"
#include "game/battle/SeqNetCondSelect.h"
#include "game/battle/SeqNetContinue.h"
#include "game/battle/SeqNetMatchingSelect.h"
#include "game/battle/SeqNetRace.h"
#include "game/battle/SeqNetResult.h"
#include "game/battle/SeqRivalChallengeInfo.h"
#include "game/battle/SeqRivalChallengeRace.h"
#include "game/battle/SeqVSAvatarPoint.h"
#include "game/battle/SeqVSCondSelect.h"
#include "game/battle/SeqVSContinue.h"
#include "game/battle/SeqVSMatchingSelect.h"
#include "game/battle/SeqVSRace.h"
#include "game/battle/SeqVSResult.h"
#include "game/sequence/aftergame/SeqEventResult.h"
#include "game/sequence/entry/SeqGameModeSelect.h"
#include "game/sequence/seam/RaceModes.h"

namespace battle {
namespace {

// Keeps the one table of factory functions through which battle sequences are created, and
// attaches a created child to its parent. The table starts out with the real steps; setBattleSteps
// rebuilds it and lays a caller's non-null entries over it, so the table battleSteps hands out has
// no null entry. The lambdas capture nothing, which is what lets them convert to the table's plain
// function pointers. A sequence made by an entry is meant to go straight to startStep, which
// registers or deletes it.
sBattleSteps realSteps() {
  sBattleSteps s;
  s.vsMatching = [](bool repeat) -> cSequence* { return new seqVSMatchingSelect(repeat); };
  s.netMatching = [](uint32_t flags) -> cSequence* { return new seqNetMatchingSelect(flags); };
  s.vsCondSelect = [](int32_t mode) -> cSequence* { return new seqVSCondSelect(mode); };
  s.netCondSelect = [](uint32_t flags, int32_t mode) -> cSequence* { return new seqNetCondSelect(flags, mode); };
  s.vsRace = []() -> cSequence* { return new seqVSRace(); };
  s.netRace = []() -> cSequence* { return new seqNetRace(); };
  s.timeAttack = [](uint32_t flags) { return race_modes::makeTimeAttackMode(flags); };
  s.story = [](uint32_t flags) { return race_modes::makeStoryMode(flags); };
  s.modeSelect = [](uint32_t flags) -> cSequence* { return new seqGameModeSelect(flags); };
  s.vsDriverClass = []() -> cSequence* { return new seqVSDrvClassResult(); };
  s.netDriverClass = []() -> cSequence* { return new seqNetDrvClassResult(); };
  s.vsResult = []() -> cSequence* { return new seqVSResult(); };
  s.netResult = []() -> cSequence* { return new seqNetResult(); };
  s.eventResult = []() -> cSequence* { return new seqEventVSResult(); };
  s.avatarSlot = []() -> cSequence* { return new seqNetAvatarSlot(); };
  s.avatarPoint = []() -> cSequence* { return new seqVSAvatarPoint(); };
  s.vsContinue = [](int32_t kind, bool limit) -> cSequence* { return new seqVSContinue(kind, limit); };
  s.netContinue = [](int32_t kind, bool limit) -> cSequence* { return new seqNetContinue(kind, limit); };
  s.rivalChallengeInfo = [](uint32_t flags) -> cSequence* { return new seqRivalChallengeInfo(static_cast<long>(flags)); };
  s.rivalChallengeRace = []() -> cSequence* { return new seqRivalChallengeRace(); };
  return s;
}

// Filled during this unit's static initialization, so static initializers of other units must not
// count on its entries yet.
sBattleSteps g_steps = realSteps();

// F is deduced from both arguments, so an entry of another signature does not compile; entries
// that share one, such as vsRace and netRace, can still be mixed up unnoticed.
template <class F>
void take(F& into, F from) {
  if (from != nullptr) into = from;
}

}  // namespace

void setBattleSteps(const sBattleSteps* steps) {
  // Starting from the real steps drops the overrides of an earlier call: a table that sets only
  // vsRace leaves the other 19 entries real. A new entry in the struct needs a line in realSteps
  // and one below.
  g_steps = realSteps();
  if (steps == nullptr) return;
  take(g_steps.vsMatching, steps->vsMatching);
  take(g_steps.netMatching, steps->netMatching);
  take(g_steps.vsCondSelect, steps->vsCondSelect);
  take(g_steps.netCondSelect, steps->netCondSelect);
  take(g_steps.vsRace, steps->vsRace);
  take(g_steps.netRace, steps->netRace);
  take(g_steps.timeAttack, steps->timeAttack);
  take(g_steps.story, steps->story);
  take(g_steps.modeSelect, steps->modeSelect);
  take(g_steps.vsDriverClass, steps->vsDriverClass);
  take(g_steps.netDriverClass, steps->netDriverClass);
  take(g_steps.vsResult, steps->vsResult);
  take(g_steps.netResult, steps->netResult);
  take(g_steps.eventResult, steps->eventResult);
  take(g_steps.avatarSlot, steps->avatarSlot);
  take(g_steps.avatarPoint, steps->avatarPoint);
  take(g_steps.vsContinue, steps->vsContinue);
  take(g_steps.netContinue, steps->netContinue);
  take(g_steps.rivalChallengeInfo, steps->rivalChallengeInfo);
  take(g_steps.rivalChallengeRace, steps->rivalChallengeRace);
}

// The reference is to the live table, so a later setBattleSteps call shows through it.
const sBattleSteps& battleSteps() { return g_steps; }

void startStep(cSequence& parent, cSequence* child, int32_t phase) {
  // Set before the registration, so the parent is already in its new phase when the manager
  // receives the child.
  parent.setPhase(phase);
  if (child == nullptr) return;
  if (cSequenceManager* m = cSequenceManager::_pInstance) {
    m->regist(child, parent.slHandle, false);
  } else {
    // The caller has handed the child over, and without a manager nothing else would own it. The
    // parent keeps the new phase all the same.
    delete child;
  }
}

}  // namespace battle
