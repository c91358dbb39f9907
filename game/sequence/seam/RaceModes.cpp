// The race modes' makers and the stand-in that ends at once.
#include "game/sequence/seam/RaceModes.h"

#include <cstdio>
#include <cstring>

#include "game/app/Sequence.h"

namespace race_modes {
namespace {

// A mode whose maker no unit installed: it ends at its first tick with result 0.
class seqModeStandIn : public cSequence {
public:
  seqModeStandIn(const char* name, uint32_t flags) : pszName(name), ulFlags(flags) {}
  void onTick(void*) override {
    slResult = 0;
    kill();
  }
  void makeName() override {
    delete[] strName;
    const size_t n = std::strlen(pszName) + 1;
    strName = new char[n];
    std::memcpy(strName, pszName, n);
  }
  const char* pszName;
  uint32_t ulFlags;
};

// Function statics: a static installer of another unit may run before this unit's globals.
sMakers& programMakers() {
  static sMakers makers;
  return makers;
}
sMakers& installed() {
  static sMakers makers = programMakers();
  return makers;
}

template <class F>
void take(F& into, F from) {
  if (from != nullptr) into = from;
}
void merge(sMakers& into, const sMakers& from) {
  take(into.timeAttack, from.timeAttack);
  take(into.story, from.story);
  take(into.vsBattle, from.vsBattle);
  take(into.netBattle, from.netBattle);
}

}  // namespace

void install(const sMakers* makers) {
  installed() = programMakers();
  if (makers != nullptr) merge(installed(), *makers);
}

void installProgramMakers(const sMakers& makers) {
  merge(programMakers(), makers);
  merge(installed(), makers);
}

void installStory(cSequence* (*maker)(uint32_t flags)) {
  programMakers().story = maker;
  installed().story = maker;
}

cSequence* makeTimeAttackMode(uint32_t flags) {
  return installed().timeAttack != nullptr ? installed().timeAttack(flags) : new seqModeStandIn("TimeAttackMode", flags);
}
cSequence* makeStoryMode(uint32_t flags) {
  return installed().story != nullptr ? installed().story(flags) : new seqModeStandIn("StoryMode", flags);
}
cSequence* makeVSBattleMode() {
  return installed().vsBattle != nullptr ? installed().vsBattle() : new seqModeStandIn("VSBattleMode", 0);
}
cSequence* makeNetBattleMode(uint32_t flags) {
  return installed().netBattle != nullptr ? installed().netBattle(flags) : new seqModeStandIn("NetBattleMode", flags);
}

bool isStandIn(const cSequence* sequence) { return dynamic_cast<const seqModeStandIn*>(sequence) != nullptr; }

}  // namespace race_modes
