// seqRivalChallengeInfo: the set-up of a rival challenge, a network battle against a computer
// rival of the rival database. A staged opponent search (a timed presentation: no network
// traffic), the challenger banner, the rival's driver profile with its tabs, the boost
// roulette (only shown: the race takes no boost from it), then the loading of the race on the
// challenge's course with the player's car and the rival's recorded-path car. Phases 1 to 7,
// then 9 to 14 (there is no phase 8). Result 0 once the race is loaded.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cCourseRefusal;
class cPlayerData;
class iPlayerRecord;
class cVostCourseSelectTA;
class cVostBGMSelect;
class cVostCourseInfo;

class seqRivalChallengeInfo : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_SEARCH_SETUP = 1,
    kPHASE_SEARCH = 2,
    kPHASE_FOUND = 3,
    kPHASE_LEAVE_SEARCH = 4,
    kPHASE_LOAD_SCREENS = 5,
    kPHASE_RETRIEVE = 6,
    kPHASE_INFORMATION = 7,
    kPHASE_BOOST = 9,
    kPHASE_BOOST_DECIDED = 10,
    kPHASE_DECIDED = 11,
    kPHASE_RACE_SETUP = 12,
    kPHASE_RACE_LOAD = 13,
    kPHASE_KILL = 14,
    kPHASE_COURSE_REFUSED = 15,
  };
  // The result of a course that cannot be raced (its road or paths could not be used), after
  // the error dialog named it; 0 when the race is loaded.
  static constexpr int32_t kRESULT_COURSE_REFUSED = -2;
  static constexpr int32_t kSearchMs = 15999;
  static constexpr int32_t kSearchShownMs = 10000;  // the dialog ends this long before the deadline
  static constexpr int32_t kTabs = 5;
  static constexpr int32_t kHeadline = 20;
  static constexpr uint8_t kBrakeOff = 128;

  explicit seqRivalChallengeInfo(long flags) : slFlags(flags) {}
  ~seqRivalChallengeInfo() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  void updateDriverProfile();

  // ---- Fields ----
  long slFlags = 0;
  const cPlayerData* pPlayerData = nullptr;
  const cPlayerData* pRivalData = nullptr;
  int32_t slDeadline = 0;
  int32_t slWarnings = 6;
  uint32_t ulSelection = 0xFFFF00FFu;
  unsigned long ulTab = 0;
  uint8_t ucBoost = 1;
  uint8_t ucRivalBoost = 1;
  int32_t slBGMKey = -1;
  cVostCourseSelectTA* pCourseSelect = nullptr;
  cVostBGMSelect* pBGMSelect = nullptr;
  cVostCourseInfo* pCourseInfo = nullptr;
  uint8_t ucDecided = 0;
  cCourseRefusal* pRefusal = nullptr;  // owned: the dialog of a course that cannot be raced

private:
  void tickSearchSetup();
  void tickSearch();
  void tickFound();
  void tickLeaveSearch();
  void tickLoadScreens();
  void tickRetrieve();
  void tickInformation();
  void tickBoost();
  void tickBoostDecided();
  void tickDecided();
  void tickRaceSetup();
  void tickRaceLoad();
  void tickCourseRefused();
  // One "time_aleat_light" for each of the last six seconds.
  void warnSeconds();
  const char* playerName() const;
  const char* rivalName() const;
};
