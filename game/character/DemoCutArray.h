// cDemoCutArray: the cuts of one cut scene and the index of the one being played (-1 none).
// Cut i takes its characters from preloader i & 1 of the two it is given, so that one cut can
// load while the cut before it plays.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/character/DemoCut.h"

class cDemoCharacterPreloader;
class cRivalScene;

class cDemoCutArray {
public:
  cDemoCutArray() = default;
  ~cDemoCutArray() { destroy(); }
  cDemoCutArray(const cDemoCutArray&) = delete;
  cDemoCutArray& operator=(const cDemoCutArray&) = delete;

  // Destroys the old cuts and makes n, cut i initialised with preloaders[i & 1].
  void create(long n, cRivalScene* scene, cDemoCharacterPreloader* preloaders, float height);
  // Terminates and destroys every cut; count 0, no current cut.
  void destroy();
  // Empties the array without terminating its cuts (a fresh controller's array).
  void initialize();

  int32_t getCount() const { return slCount; }
  cDemoCut* get(long i) const { return i >= 0 && i < slCount ? &pCut[i] : nullptr; }
  cDemoCut* getCurrent() const { return get(slCurrent); }
  bool isLast() const { return slCurrent >= 0 && slCurrent == slCount - 1; }

  int32_t slCount = 0;
  int32_t slCurrent = -1;

private:
  std::unique_ptr<cDemoCut[]> pCut;
};
