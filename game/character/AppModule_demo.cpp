// The cut scenes' entry of the application's modules: the cut-scene database starts after the
// 2D layer (its letterbox reads the 2D scene manager) and ends first in the teardown.
#include "game/app/AppModules.h"
#include "game/character/DemoDatabase.h"

namespace {

void createDemoDatabase(cApplication&) { cDemoDatabase::initialize(); }
void destroyDemoDatabase(cApplication&) { cDemoDatabase::terminate(); }

void install(cAppModules& modules) {
  modules.demoDatabase.create = createDemoDatabase;
  modules.demoDatabase.destroy = destroyDemoDatabase;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
