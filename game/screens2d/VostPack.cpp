/*
 * Keeps the effect packs alive in one slot per type and tracks which of them is current. Each pack
 * owns a clock record from construction to destruction and draws its frame step from it. The
 * manager's static functions work on a single heap instance: initialize must run first, and
 * without it the selectors do nothing and the getters answer null. Selecting a pack and
 * initialising it are separate steps, and a pack can be shut down and used again without being
 * reallocated.
 */
#include "game/screens2d/VostPack.h"

#include "game/screens2d/VostAdvPack.h"

#include "game/app/Timer.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostClock.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostManager.h"


cVostPack::cVostPack() {
  // Without a clock the handle stays -1, which the destructor takes as nothing to free. This class
  // does not try to register again later, so the clock should exist before the packs are made.
  if (cTimer* clock = cTimer::getInstance()) slClockHandle = clock->createTimer();
}

cVostPack::~cVostPack() {
  if (slClockHandle < 0) return;
  if (cTimer* clock = cTimer::getInstance()) clock->deleteTimer(slClockHandle);
}

void cVostPack::initialize() {
  bSecond = false;
  fStep = 0.0f;
  bInitialized = true;
  if (cVostManager* manager = cVostManager::g_pVostManager) manager->FadeReset();
}

float cVostPack::onUpdate() {
  fStep = vostClockStep(slClockHandle);
  return fStep;
}

// ---- cVostPackManager ----

cVostPackManager* cVostPackManager::g_pVostPackManager = nullptr;

// Can be called again: only empty slots are filled, which also rebuilds the packs after clear().
// Packs that are still there keep their state, but the selection is dropped. Slot 0 stays null, so
// selecting kAP_TYPE_NONE gives no pack.
void cVostPackManager::initialize() {
  if (g_pVostPackManager == nullptr) g_pVostPackManager = new cVostPackManager;
  cVostPackManager* m = g_pVostPackManager;
  if (m->apPack[kAP_TYPE_ADV] == nullptr) m->apPack[kAP_TYPE_ADV] = new cVostAdvPack;
  if (m->apPack[kAP_TYPE_PLAIN] == nullptr) m->apPack[kAP_TYPE_PLAIN] = new cVostPack;
  // The race pack, and the race core's view of the 2D layer while the packs exist.
  if (m->apPack[kAP_TYPE_GAME] == nullptr) m->apPack[kAP_TYPE_GAME] = new cVostGamePack;
  iRaceScreens::install(&cVostRaceScreens::instance());
  if (m->apPack[kAP_TYPE_RIVAL] == nullptr) m->apPack[kAP_TYPE_RIVAL] = new cVostRivalPack;
  if (m->apPack[kAP_TYPE_ENTRY] == nullptr) m->apPack[kAP_TYPE_ENTRY] = new cVostEntryPack;
  m->pCurrent = nullptr;
  m->slCurrentType = kAP_TYPE_NONE;
}

void cVostPackManager::destroy() {
  // Uninstalled before the packs are deleted, and only if the installed view is still this one; a
  // view that somebody else put in place is left alone.
  if (iRaceScreens::get() == &cVostRaceScreens::instance()) iRaceScreens::install(nullptr);
  delete g_pVostPackManager;
  g_pVostPackManager = nullptr;
}

cVostPackManager::~cVostPackManager() {
  for (cVostPack*& pack : apPack) {
    // destroy() is virtual and has to run before the delete: called from the base destructor, it
    // would no longer reach the derived pack's version.
    if (pack != nullptr && pack->isInitialized()) pack->destroy();
    delete pack;
    pack = nullptr;
  }
  pCurrent = nullptr;
}

// Deletes the packs but keeps the manager, so initialize() can fill the slots again.
void cVostPackManager::clear() {
  cVostPackManager* m = g_pVostPackManager;
  if (m == nullptr) return;
  for (cVostPack*& pack : m->apPack) {
    if (pack != nullptr && pack->isInitialized()) pack->destroy();
    delete pack;
    pack = nullptr;
  }
  m->pCurrent = nullptr;
  m->slCurrentType = kAP_TYPE_NONE;
}

// Only moves the selection: the outgoing pack is not destroyed and the new one is not initialised.
// The range is checked before the array is indexed, so type 6 ends as no pack and type 0.
void cVostPackManager::setCurrent(AP_TYPE type) {
  cVostPackManager* m = g_pVostPackManager;
  if (m == nullptr) return;
  const bool valid = type >= kAP_TYPE_NONE && type < kAP_TYPE_COUNT;
  m->pCurrent = valid ? m->apPack[type] : nullptr;
  m->slCurrentType = valid ? type : kAP_TYPE_NONE;
}

// Shuts the current pack down and deselects it; the object stays in its slot for a later
// setCurrent.
void cVostPackManager::resetCurrent() {
  cVostPackManager* m = g_pVostPackManager;
  if (m == nullptr) return;
  if (m->pCurrent != nullptr && m->pCurrent->isInitialized()) m->pCurrent->destroy();
  m->pCurrent = nullptr;
  m->slCurrentType = kAP_TYPE_NONE;
}

// Unlike resetCurrent, keeps the pack selected and calls destroy() without asking whether it is
// initialised.
void cVostPackManager::destroyCurrent() {
  cVostPackManager* m = g_pVostPackManager;
  if (m != nullptr && m->pCurrent != nullptr) m->pCurrent->destroy();
}

cVostPack* cVostPackManager::getCurrent(AP_TYPE type) {
  const cVostPackManager* m = g_pVostPackManager;
  return m != nullptr && m->slCurrentType == type ? m->pCurrent : nullptr;
}

cVostPack* cVostPackManager::getCurrent() {
  const cVostPackManager* m = g_pVostPackManager;
  return m != nullptr ? m->pCurrent : nullptr;
}

// The unchecked casts here and below hold because initialize() puts exactly that class in the slot
// of that type; change the two together.
cVostGamePack* cVostPackManager::getGamePack() {
  return static_cast<cVostGamePack*>(getCurrent(kAP_TYPE_GAME));
}
cVostAdvPack* cVostPackManager::getAdvPack() { return static_cast<cVostAdvPack*>(getCurrent(kAP_TYPE_ADV)); }

cVostRivalPack* cVostPackManager::getRivalPack() { return static_cast<cVostRivalPack*>(getCurrent(kAP_TYPE_RIVAL)); }

cVostEntryPack* cVostPackManager::getEntryPack() { return static_cast<cVostEntryPack*>(getCurrent(kAP_TYPE_ENTRY)); }
