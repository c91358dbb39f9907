// The race modes' makers and the stand-in that ends at once.
#include "game/sequence/seam/RaceModes.h"

#include <cstdio>
#include <cstring>

#include "game/app/Sequence.h"

namespace race_modes {
namespace {

// A mode not yet built: it ends at its first tick with result 0.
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

sMakers g_makers;

}  // namespace

void install(const sMakers* makers) { g_makers = makers != nullptr ? *makers : sMakers(); }
void installStory(cSequence* (*maker)(uint32_t flags)) { g_makers.story = maker; }

cSequence* makeTimeAttackMode(uint32_t flags) {
  return g_makers.timeAttack != nullptr ? g_makers.timeAttack(flags) : new seqModeStandIn("TimeAttackMode", flags);
}
cSequence* makeStoryMode(uint32_t flags) {
  return g_makers.story != nullptr ? g_makers.story(flags) : new seqModeStandIn("StoryMode", flags);
}
cSequence* makeVSBattleMode() {
  return g_makers.vsBattle != nullptr ? g_makers.vsBattle() : new seqModeStandIn("VSBattleMode", 0);
}
cSequence* makeNetBattleMode(uint32_t flags) {
  return g_makers.netBattle != nullptr ? g_makers.netBattle(flags) : new seqModeStandIn("NetBattleMode", flags);
}

bool isStandIn(const cSequence* sequence) { return dynamic_cast<const seqModeStandIn*>(sequence) != nullptr; }

}  // namespace race_modes
