/*
 * Plugs the storage manager and the factory into the application through an entry that holds a
 * create and a destroy function. Create publishes a file-scope seam object for the frame to call;
 * the seam looks up both singletons on each draw and update, so it keeps no pointer to them.
 */
#include "game/renderer/ResourcesAppModule.h"

#include "game/app/Application.h"
#include "game/renderer/ResourceFactory.h"
#include "game/renderer/ResourceStorage.h"

namespace {

class cResourcesSeam : public iAppResources {
public:
  void draw() override {
    if (cResourceStorageManager::_pResourceStorageManager != nullptr) {
      cResourceStorageManager::_pResourceStorageManager->draw();
    }
  }
  void update() override {
    if (cResourceFactory* factory = cResourceFactory::getInstance()) factory->update();
  }
  void terminateStorage() override { cResourceStorageManager::terminate(); }
};

cResourcesSeam g_seam;

void createResources(cApplication& app) {
  cResourceStorageManager::initialize();
  // A factory that already exists is kept.
  if (cResourceFactory::getInstance() == nullptr) cResourceFactory::_pInstance = new cResourceFactory;
  app.getModules()->resources.pSeam = &g_seam;
}

void destroyResources(cApplication& app) {
  // The seam goes first, so the entry no longer leads to objects about to be torn down.
  app.getModules()->resources.pSeam = nullptr;
  cResourceStorageManager::terminate();
  delete cResourceFactory::_pInstance;
  cResourceFactory::_pInstance = nullptr;
}

void install(cAppModules& modules) { sResourcesAppModule_fill(modules.resources); }

const cAppModuleInstaller g_installer(install);

}  // namespace

void sResourcesAppModule_fill(tAppModule<iAppResources>& entry) {
  entry.create = createResources;
  entry.destroy = destroyResources;
  entry.pSeam = nullptr;
}
