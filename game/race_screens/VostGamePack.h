// cVostGamePack: the race pack, the set of 2D screen objects of one race (the in-race
// display): the right and left blocks, the meter, the back-mirror frame, the wrong-way notice,
// the start presentation and its camera captions, and five plain effects (the finish, time-up,
// win and lose messages and the navi-map frame). A race-mode sequence makes it the current
// pack and walks it through the race (initialize, initRace, onBeforeStart, onDrawStanding,
// onFinish, onResult or clear2D, setBestTimeString, destroy); the sequence manager ticks it
// every unpaused frame while it is current.
//
// It is also the race core's view of the display (iGamePack): at the start of each tick it
// moves the values the race wrote into the blocks and the meter, and clears the written flags
// the race's restart bytes name.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/seam/RaceScreens.h"
#include "game/screens2d/VostPack.h"

class cRace;
class cVostEffect;
class cVost2DLeftBlock;
class cVost2DRightBlock;
class cVost2DTacho;
class cVost2DBackMirror;
class cVostStart;
class cVostStartCamera;
class cVostWrongWay;

class cVostGamePack : public cVostPack, public iGamePack {
public:
  enum _RESULT : int32_t {
    kRESULT_WON = 0,
    kRESULT_LOST = 1,
    kRESULT_TIME_UP = 2,
  };
  static constexpr int32_t kCourses = 8;
  // The navi-map frame's course-name pattern by course number (5 and 6 swapped).
  static const int32_t course_name_pattern[kCourses];
  static constexpr float kAutoReleaseFrames = 420.0f;
  static constexpr int32_t kMaxSplits = 4;

  cVostGamePack();
  ~cVostGamePack() override;

  using cVostPack::initialize;
  void initialize(long mode, bool isEvent);
  void initRace(long n);
  void onBeforeStart();
  void onDrawStanding(bool showNaviMap);
  void onFinish(cRace* race);
  void onResult(_RESULT result, cRace* race);
  void clear2D(cRace* race);
  void setBestTimeString(bool personalBest, bool eventBest);
  void hideFinish();
  void destroy() override;
  void onTick() override;
  float onUpdate() override { return 1.0f; }
  void onDraw() override {}

  // iGamePack: the right block's.
  bool updateSectionTime(long time, long section) override;

  // The start-camera effect still runs: it exists, is not ended, its trunk has not finished,
  // and its auto-release countdown has not run out.
  bool isStartCameraRunning() const;

  // ---- Fields, in order ----
  int32_t slMode = 0;
  cVost2DLeftBlock* pLeftBlock = nullptr;
  cVost2DRightBlock* pRightBlock = nullptr;
  cVost2DTacho* pTacho = nullptr;
  cVost2DBackMirror* pBackMirror = nullptr;
  cVostStart* pStart = nullptr;
  cVostStartCamera* pStartCamera = nullptr;
  cVostWrongWay* pWrongWay = nullptr;
  cVostEffect* pFinishMsg = nullptr;
  cVostEffect* pWinMsg = nullptr;
  int32_t slWinTime = -1;
  cVostEffect* pLoseMsg = nullptr;
  cVostEffect* pTimeUpMsg = nullptr;
  cVostEffect* pNaviMapFrame = nullptr;
  // bWrongWay is iGamePack's (written by the race every drawn frame).
  bool bStanding = false;
  int32_t slRivalNo = 0;

private:
  void takeRaceValues();
  void hideRunningDisplay();
  void setNaviMapPass(bool on) const;
  void playRecordSound() const;
};

// The race core's services of the 2D layer (iRaceScreens): the language path, the point text
// and the current race pack. Installed while the pack manager exists.
class cVostRaceScreens final : public iRaceScreens {
public:
  void VOST_GAMEPATH(const char* name, char* out, size_t size) const override;
  void createPointString(long value, char* buffer, unsigned int size) const override;
  iGamePack* getGamePack() override;

  static cVostRaceScreens& instance();
};
