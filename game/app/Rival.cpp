// The story rival as a race driver, and the session's maker of it for story races.
#include "game/app/Rival.h"

#include "game/app/AppModules.h"

cRival::cRival() : cCharacter(kKIND_RIVAL), pCurrentCar_(&record_.carSpec) {}

cRival::~cRival() = default;

int32_t cRival::getCharaID() const { return static_cast<int32_t>(record_.ulRivalID); }

cCarSpec* cRival::getCurrentCar() { return pCurrentCar_; }

const char* cRival::getName() const { return record_.szName; }

const char* cRival::getTeamName() const { return record_.szTeam; }

cCarSpec* cRival::setRivalData(const cRivalData* rival, int32_t carNumber) {
  if (rival == nullptr) return nullptr;
  record_ = *rival;
  pCurrentCar_ = (carNumber & 1) != 0 ? &record_.carSpec2 : &record_.carSpec;
  return pCurrentCar_;
}

namespace {

void install(cAppModules& modules) {
  modules.race.newRival = []() -> cCharacter* { return new cRival(); };
}

const cAppModuleInstaller g_installer(install);

}  // namespace
