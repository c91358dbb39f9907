// The car simulation's entry of the application's providers: the application's ghost record,
// one cGhostResource for the whole run (empty when made), which the race records into and
// replays from.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/carsim/GhostResource.h"

namespace {

void createGhost(cApplication& app) {
  if (app.ghost == nullptr) app.ghost = new cGhostResource;
}

void destroyGhost(cApplication& app) {
  delete app.ghost;
  app.ghost = nullptr;
}

void install(cAppModules& modules) {
  modules.ghost.create = createGhost;
  modules.ghost.destroy = destroyGhost;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
