// cGhostSelector and cGhostPeriodSelector: the two ways a replay jumps from scene to scene by
// rewriting the race time it shows. The scene selector analyses a ready ghost a step per call
// (the own car's corner passages), then picks scene start times spread over the race, half a
// scene before a corner; the period selector plays a fixed list of periods. Each frame the
// replay passes the race time it would show to hookRaceTime and, when another time comes back,
// moves its clock there and tells the camera that the scene was cut.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/carsim/GhostResource.h"

class cGhostSelector {
public:
  enum STATE : int32_t {
    kSTATE_NONE = 0,
    kSTATE_ANALYSING = 1,
    kSTATE_ANALYSED = 2,
    kSTATE_SELECTED = 3,
    kSTATE_FAILED = 4,
  };
  static constexpr int32_t kNoJump = -1000000;

  cGhostSelector() = default;
  // Does what terminate does.
  virtual ~cGhostSelector();
  cGhostSelector(const cGhostSelector&) = delete;
  cGhostSelector& operator=(const cGhostSelector&) = delete;

  // For a new or terminated selector: the ghost, the replay length wanted and one scene's
  // length (ms); state 0 without scenes.
  virtual void initialize(cGhostResource* resource, long totalTime, long sceneTime);
  // Ends an analysis in progress, forgets the ghost and frees the scene times.
  virtual void terminate();
  // One step of the selection; the state found on entry (3 for the step from 2).
  virtual unsigned long analyze();
  // The next scene's start when its time has come, else time unchanged.
  virtual long hookRaceTime(long time);
  virtual bool isEndRaceTime(long time) const;

  // The passages of the finished analysis turned into scene start times.
  void selectScene();

  int32_t getState() const { return _nState; }
  int32_t getSceneNum() const { return _nSceneNum; }
  const int32_t* getSceneTimes() const { return _pSceneTime.get(); }

protected:
  void freeScenes();

  cGhostResource* _pResource = nullptr;
  cGhostResource::cAnalysisHandle* _pHandle = nullptr;
  int32_t _nTotalTime = 0;
  int32_t _nSceneTime = 0;
  int32_t _nState = kSTATE_NONE;
  int32_t _nSceneNum = 0;
  std::unique_ptr<int32_t[]> _pSceneTime;
  int32_t _nNextScene = 0;
  int32_t _nLastJump = kNoJump;
};

class cGhostPeriodSelector : public cGhostSelector {
public:
  // Times compare as unsigned 32-bit numbers.
  struct sPeriod {
    uint32_t ulBegin;
    uint32_t ulLength;
  };
  static bool sortWithBeginTime(const sPeriod& a, const sPeriod& b) { return a.ulBegin < b.ulBegin; }

  cGhostPeriodSelector() = default;
  ~cGhostPeriodSelector() override;

  // The period selector takes its periods from the other initialize.
  void initialize(cGhostResource* resource, long totalTime, long sceneTime) override;
  // The ghost and the periods (sorted by begin time); the replay length is their sum.
  void initialize(cGhostResource* resource, const std::vector<sPeriod>& periods);
  void terminate() override;
  // Nothing to analyse: the first period is where the replay stands; 3.
  unsigned long analyze() override;
  long hookRaceTime(long time) override;
  bool isEndRaceTime(long time) const override;

  const std::vector<sPeriod>& getPeriods() const { return _vPeriod; }

private:
  std::vector<sPeriod> _vPeriod;
};
