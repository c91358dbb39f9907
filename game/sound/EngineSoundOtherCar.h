// cEngineSoundOtherCar: the engine sound of a rival's, an opponent's or a replayed car, made
// from its speed alone: a pseudo rpm that climbs through five pseudo gears, smoothed over nine
// frames and jittered, drives the engine-only sound; the distance to the player's car sets the
// gain, the speeds of both cars towards each other a pitch shift, and the side of the course
// the car is on a slowly moving pan. The race is read through the views of
// game/sound/seam/RaceView.h.
#pragma once

#include <cstdint>

#include "game/sound/EngineSound.h"

class iSoundRace;
class iSoundCarState;

class cEngineSoundOtherCar : public EngineSound {
public:
  struct History {
    int32_t slControl;
    float fApproachPlayer;
    float fApproachSelf;
  };

  cEngineSoundOtherCar(caManager& manager, int engineId, bool muffler);
  ~cEngineSoundOtherCar() override;

  // One frame; state is this car's current state.
  void execute(const iSoundRace* race, const iSoundCarState* state);

  // Pseudo-gear factor g (1 to 5): the car simulation's gear table, row (0, 0).
  static float gearFactor(int32_t gear);

  float getPseudoRpm() const { return fPseudoRpm; }
  int32_t getPseudoGear() const { return slGear; }
  float getPan() const { return fPan; }
  const History& getHistory(int32_t i) const { return aHistory[i & 7]; }
  int32_t getHistoryIndex() const { return slHistoryIndex; }

  // For tests: the gear the next frame compares with.
  void setPseudoGear(int32_t gear) { slGear = gear; }

private:
  History aHistory[8];
  int32_t slHistoryIndex;
  float fPseudoRpm;
  float fSpeed;
  float fSpeedRatio;
  int32_t slGear;
  float fRefSpeed;
};
