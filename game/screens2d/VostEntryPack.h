// cVostEntryPack: the pack of the entry and pre-race menus of the network, in-store and rival
// modes. It holds the matching screens (cVostMatchingSubPack) between startMatching and
// endMatching and steps their load with its own frame step.
//
// Main thread only.
#pragma once

#include "game/screens2d/VostPack.h"

class cVostMatchingSubPack;

class cVostEntryPack : public cVostPack {
public:
  cVostEntryPack() = default;
  ~cVostEntryPack() override;

  void initialize() override;
  void destroy() override;
  float onUpdate() override;
  void onDraw() override {}

  void startMatching();
  void endMatching();
  cVostMatchingSubPack* getMatching() const { return pMatching; }

  cVostMatchingSubPack* pMatching = nullptr;
};
