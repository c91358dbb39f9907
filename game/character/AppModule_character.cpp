// The characters' entry of the application's modules: the character database, made after the
// game databases and before the 2D layer and published as its singleton; deleted again (its
// archive unmounted) in the application's teardown.
#include "game/app/AppModules.h"
#include "game/character/RivalSceneDB.h"

namespace {

void createRivalScenes(cApplication&) {
  if (cRivalSceneDB::_pInstance == nullptr) cRivalSceneDB::_pInstance = new cRivalSceneDB;
}

void destroyRivalScenes(cApplication&) {
  delete cRivalSceneDB::_pInstance;
  cRivalSceneDB::_pInstance = nullptr;
}

void install(cAppModules& modules) {
  modules.rivalScenes.create = createRivalScenes;
  modules.rivalScenes.destroy = destroyRivalScenes;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
