// The animation library's entry of the application's modules: nothing to make (the registry
// makes its table on the first load); the scene's teardown releases every animation database.
#include "animation/AnimDatabase.h"
#include "game/app/AppModules.h"

namespace {

void destroyAnimation(cApplication&) { pelu::AnimDatabase::terminate(); }

void install(cAppModules& modules) { modules.animation.destroy = destroyAnimation; }

const cAppModuleInstaller g_installer(install);

}  // namespace
