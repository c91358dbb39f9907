// The race's 2D display as the race core reaches it (the 2D layer and the race screens):
// - iVostEffect, one screen object (cVostEffect) made from a path of the 2D kit's data: its
//   visible and updating flags, the start-up call made right after creation, restart, a step,
//   a draw, switching its animation lists, setting a text, and the stop before deletion; and
//   what tells whether it still plays: its finished mark, whether its animation finished, and
//   its life with the timed mark;
// - iGamePack, the in-race display pack: its right block (race time, time left in seconds,
//   four section times, scores and score signs, a restart byte per section, and the new-record
//   test of updateSectionTime), its meter block (speed, the two car-state values beside it,
//   the gear-mode bit, two restart bytes), the wrong-way sign, the gap, the other car's
//   headlight, the lap-course and start flags, the lap (or section) of how many the car is on,
//   and the screen object of its start-camera presentation (cVostStartCamera);
// - iRaceScreens, the 2D layer's services: VOST_GAMEPATH, createPointString and the current
//   game pack (null when none).
// The 2D layer implements them and installs iRaceScreens; screen objects come from the screen
// object creator of the race modules (game/app/RaceModules.h).
#pragma once

#include <cstddef>
#include <cstdint>

class iVostEffect {
public:
  virtual ~iVostEffect() = default;
  // The start-up call right after creation.
  virtual void start() = 0;
  virtual void Restart() = 0;
  virtual void update(float step) = 0;
  virtual void draw() = 0;
  virtual void swapMomlist(unsigned long a, unsigned long b, unsigned long list, long flag) = 0;
  virtual void setFitTextArray2SJIS(long a, long b, const char* text) = 0;
  // Before deletion.
  virtual void stop() = 0;
  // cVostObject::CheckFinish: the animation reached its end.
  virtual bool CheckFinish() const = 0;

  bool bVisible = false;
  bool bUpdating = false;
  // The owner's mark that the object is done.
  bool bFinished = false;
  // Frames of life left; while bTimed is set the object is done once it has run down.
  float fLife = 0.0f;
  bool bTimed = false;
};

class iGamePack {
public:
  static constexpr int32_t kSections = 4;

  struct sRightBlock {
    int32_t slRaceTime = 0;
    int32_t slTimeLeft = 0;  // whole seconds
    int32_t aslSectionTime[kSections] = {};
    int32_t aslSectionScore[kSections] = {};
    bool abScorePositive[kSections] = {};
    uint8_t aucRestart[kSections] = {};  // set when a section's value changed
  };
  struct sMeterBlock {
    bool bGearMode = false;
    int32_t slSpeed = 0;
    float fTacho = 0.0f;
    int32_t slGear = 0;
    uint8_t aucRestart[2] = {};  // [0] on a gear-mode change, [1] on a gear change
  };

  virtual ~iGamePack() = default;
  // cVost2DRightBlock::updateSectionTime: records the player's section time; true for a new
  // record.
  virtual bool updateSectionTime(long time, long section) = 0;

  sRightBlock rightBlock;
  sMeterBlock meter;
  bool bWrongWay = false;
  float fGap = 0.0f;
  bool bOtherHeadlight = false;
  bool bLapCourse = false;
  bool bStart = false;
  // Where the local car is: its lap of slLapCount on a lap course, else its section of
  // slLapCount (both from 1; 0 of 0 before the race knows its course).
  int32_t slLap = 0;
  int32_t slLapCount = 0;
  // The start-camera presentation's screen object; null when it has none.
  iVostEffect* pStartCamera = nullptr;
};

class iRaceScreens {
public:
  virtual ~iRaceScreens() = default;
  // The 2D kit data path of a screen resource for the build's language, in out (size bytes).
  virtual void VOST_GAMEPATH(const char* name, char* out, size_t size) const = 0;
  // cVostObject::createPointString: the text of a point value.
  virtual void createPointString(long value, char* buffer, unsigned int size) const = 0;
  virtual iGamePack* getGamePack() = 0;

  static iRaceScreens* get() { return _pInstalled; }
  static void install(iRaceScreens* screens) { _pInstalled = screens; }

private:
  static inline iRaceScreens* _pInstalled = nullptr;
};
