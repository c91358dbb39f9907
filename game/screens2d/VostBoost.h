// cVostBoost: the roulette that shows a battle's course, route, weather and time being drawn.
// The result is fixed when the roulette is made; the players stop its parts one by one with
// their brake pedals (a player's flag is set while the pedal is up), and the parts still
// turning show random values meanwhile.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostBoost {
public:
  enum RANDOM_SELECT_MODE : int32_t {
    kMODE_ALL = 1,           // everything drawn
    kMODE_COURSE_FIXED = 2,  // the course fixed
    kMODE_ROUTE_FIXED = 3,   // course and route fixed
  };

  cVostBoost(uint32_t selection, RANDOM_SELECT_MODE mode);
  ~cVostBoost();
  cVostBoost(const cVostBoost&) = delete;
  cVostBoost& operator=(const cVostBoost&) = delete;

  void startBoost();
  void updateBoost(bool first, bool second, bool stop);
  void stopBoost();
  void setPlayerName(const char* sjis);
  void setRivalName(const char* sjis);
  // The stage step with the two no-fall results.
  void setCourseInfo(bool firstStays, bool secondStays, bool stop);
  // The stage where every part has stopped.
  int32_t lastStage() const { return slMode == kMODE_ROUTE_FIXED ? 2 : 3; }

  // ---- Fields, in order ----
  uint32_t ulSelection;
  cVostEffect* pEffect = nullptr;
  int32_t slStage = 0;
  bool bFirstCall = true;
  bool bSplitLook = true;
  bool bFirst = true;
  bool bSecond = true;
  int32_t slMode;
  int32_t slTick = 0;

  // The values shown last (course index, route, weather, time).
  uint32_t aulShown[4] = {};

private:
  void showFlags();
};
