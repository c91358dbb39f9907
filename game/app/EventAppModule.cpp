// The events' entries of the application's modules: the event manager, made after the
// online-service wrapper and reading its name tables at once, and the event server's request
// object, made with the other request objects.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/EventDB.h"
#include "game/app/EventManager.h"

namespace {

void createEvents(cApplication&) {
  auto* manager = new cEventManager;
  cEventManager::_pInstance = manager;
  manager->initialize();
}

void destroyEvents(cApplication&) {
  cEventManager* manager = cEventManager::_pInstance;
  if (manager == nullptr) return;
  manager->terminate();
  cEventManager::_pInstance = nullptr;
  delete manager;
}

void createEventDB(cApplication&) { cEventDB::_pInstance = new cEventDB_C; }

void destroyEventDB(cApplication&) {
  delete cEventDB::_pInstance;
  cEventDB::_pInstance = nullptr;
}

void install(cAppModules& modules) {
  modules.events.create = createEvents;
  modules.events.destroy = destroyEvents;
  modules.eventDB.create = createEventDB;
  modules.eventDB.destroy = destroyEventDB;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
