/*
 * Creates the matching screens on demand, updates them with the step that the base update returns,
 * and ends them before the base pack goes. A null pointer marks them as not running, which makes
 * repeated starts and ends harmless.
 */
#include "game/screens2d/VostEntryPack.h"

#include "game/screens2d/VostMatchingSubPack.h"

cVostEntryPack::~cVostEntryPack() { endMatching(); }

void cVostEntryPack::initialize() { cVostPack::initialize(); }

void cVostEntryPack::destroy() {
  if (bInitialized) endMatching();
  cVostPack::destroy();
}

float cVostEntryPack::onUpdate() {
  const float step = cVostPack::onUpdate();
  if (pMatching != nullptr) pMatching->update(step);
  return step;
}

void cVostEntryPack::startMatching() {
  if (pMatching != nullptr) return;
  pMatching = new cVostMatchingSubPack;
  pMatching->initialize();
}

void cVostEntryPack::endMatching() {
  if (pMatching == nullptr) return;
  pMatching->destroy();
  delete pMatching;
  pMatching = nullptr;
}
