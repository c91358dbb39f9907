/*
 * Builds, terminates and empties the array of cuts; create clears the earlier set through destroy
 * first, so an n of zero or less leaves an empty array with no current cut.
 */
#include "game/character/DemoCutArray.h"

#include "game/character/DemoCharacter.h"

void cDemoCutArray::create(long n, cRivalScene* scene, cDemoCharacterPreloader* preloaders, float height) {
  destroy();
  if (n <= 0) return;
  pCut = std::make_unique<cDemoCut[]>(static_cast<size_t>(n));
  slCount = static_cast<int32_t>(n);
  for (int32_t i = 0; i < slCount; ++i) pCut[i].initialize(scene, preloaders != nullptr ? &preloaders[i & 1] : nullptr, height);
}

void cDemoCutArray::destroy() {
  // Cuts are terminated while the array still owns them.
  for (int32_t i = 0; i < slCount; ++i) pCut[i].terminate();
  pCut.reset();
  slCount = 0;
  slCurrent = -1;
}

void cDemoCutArray::initialize() {
  // A cut's destructor still releases what it holds; the array only forgets them.
  pCut.reset();
  slCount = 0;
}
