// cVostMatchingSubPack: the matching screens of the battle modes, owned by the entry pack
// between startMatching and endMatching: the matching animation (trunks 0 and 1 of
// "Z010_matching_l", loaded through a resource storage in 10 ms steps), the panel that follows
// the opponent's course choice and the battle information panel (the driver profile).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/race_screens/VostBattleInfo.h"

class cRawVostEffect;
class cResourceStorage;
class cVostWaitCrsSelection;

class cVostMatchingSubPack {
public:
  static constexpr const char* kResource = "Z010_matching_l";
  static constexpr unsigned long kLoadBudgetMs = 10;
  static constexpr float kMissingFadeFrames = 30.0f;

  cVostMatchingSubPack() = default;
  ~cVostMatchingSubPack();
  cVostMatchingSubPack(const cVostMatchingSubPack&) = delete;
  cVostMatchingSubPack& operator=(const cVostMatchingSubPack&) = delete;

  // Applies configuration 0 of the course table's "Selector" entry's shader configuration.
  void initialize();
  // Starts loading the matching resource; false when a load exists already.
  bool requestLoadMatchingWait();
  // Steps the load (10 ms budget) until it completes.
  void update(float step);
  bool isMatchingWaitAvaiable() const;
  // Makes the two matching effects; only after isMatchingWaitAvaiable.
  void startMatchingWait();
  // An opponent was found: both effects to lists (0, 1).
  void Matching();
  // No opponent: a 30-frame fade out.
  void Missing();
  void endMatchingWait();

  void startWaitCrsSelection();
  void endWaitCrsSelection();
  void decideEffect();
  bool isRandomDecide() const;

  void startDriverProfile(cVostBattleInfo::BATTLE_TYPE type, bool unused);
  void endDriverProfile();
  void updateTab(long type, const cPlayerData* player, const cPlayerData* opponent, const unsigned long& tab);

  // Deletes both panels and ends the matching animation.
  void destroy();

  cRawVostEffect* pMatching[2] = {};
  cVostWaitCrsSelection* pWaitCrs = nullptr;
  cVostBattleInfo* pDriverProfile = nullptr;
  cResourceStorage* pStorage = nullptr;
};
