/*
 * Connects the 2D layer to the application through function pointers and one seam object. The fill
 * function stores the create, destroy and screen object hooks; create later builds the managers
 * and publishes the seam. From then on frame calls pass through the seam, which holds no state and
 * looks up the current manager or pack on every call.
 */
#include "game/screens2d/App2DLayer.h"

#include "game/app/Application.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"

namespace {

cVostLayerSeam g_seam;

// A pack that exists but is not yet initialized counts as none, so the pack hooks skip it.
cVostPack* readyPack() {
  cVostPack* pack = cVostPackManager::getCurrent();
  return pack != nullptr && pack->isInitialized() ? pack : nullptr;
}

void create2DLayer(cApplication& app) {
  cVostEffectManager::create();
  cVostManager::initialize();
  cVostPackManager::initialize();
  // Published last, when the managers behind it exist.
  app.getModules()->layer2D.pSeam = &g_seam;
}

void destroy2DLayer(cApplication& app) {
  // Withdrawn first, so that the modules no longer offer the seam while its managers go down.
  app.getModules()->layer2D.pSeam = nullptr;
  cVostPackManager::destroy();
  cVostManager::destroy();
  cVostEffectManager::destroy();
}

// Nothing here keeps the new object; the caller gets the only pointer.
iVostEffect* newVostEffect(const char* path) { return new cVostEffect(path); }

const cAppModuleInstaller g_installer(sVostAppModule_fill);

}  // namespace

void sVostAppModule_fill(cAppModules& modules) {
  modules.layer2D.create = create2DLayer;
  modules.layer2D.destroy = destroy2DLayer;
  modules.race.newVostEffect = newVostEffect;
}

void cVostLayerSeam::ServerPostExec() {
  if (cVostManager* m = cVostManager::g_pVostManager) m->ServerPostExec();
}
void cVostLayerSeam::update() {
  if (cVostManager* m = cVostManager::g_pVostManager) m->update();
}
void cVostLayerSeam::begin() {
  if (cVostManager* m = cVostManager::g_pVostManager) m->begin();
}
void cVostLayerSeam::draw() {
  if (cVostManager* m = cVostManager::g_pVostManager) m->draw();
}
void cVostLayerSeam::end() {
  if (cVostManager* m = cVostManager::g_pVostManager) m->end();
}
bool cVostLayerSeam::isPackReady() { return readyPack() != nullptr; }
void cVostLayerSeam::packOnTick() {
  if (cVostPack* p = readyPack()) p->onTick();
}
void cVostLayerSeam::packOnUpdate() {
  if (cVostPack* p = readyPack()) p->onUpdate();
}
void cVostLayerSeam::packOnDraw() {
  if (cVostPack* p = readyPack()) p->onDraw();
}
