// Recording fakes of what the sound reads of the rest of the game: the application's mode
// levels, and a race with its course path, two actors and their car states.
#pragma once

#include <array>
#include <memory>

#include "game/sound/seam/RaceView.h"
#include "game/sound/seam/SoundLevels.h"

namespace soundtest {

class FakeLevels : public iSoundLevels {
public:
  uint8_t engine = 255;
  uint8_t squeal = 255;
  uint8_t getEngineModeVol() const override { return engine; }
  uint8_t getSquealModeVol() const override { return squeal; }
};

// Installs the levels for a scope.
class InstalledLevels {
public:
  explicit InstalledLevels(iSoundLevels* levels) { iSoundLevels::install(levels); }
  ~InstalledLevels() { iSoundLevels::install(nullptr); }
};

class FakeCarState : public iSoundCarState {
public:
  float speed = 0.0f;
  _sSerial::_sVector3d position{0.0f, 0.0f, 0.0f};
  float getSpeed() const override { return speed; }
  _sSerial::_sVector3d getPosition() const override { return position; }
};

class FakeActor : public iSoundActor {
public:
  float pathIndex = 0.0f;
  FakeCarState current;
  std::array<FakeCarState, kRingSize> ring;
  int32_t ringIndex = 0;

  float getPathIndex() const override { return pathIndex; }
  const iSoundCarState* getCurrentState() const override { return &current; }
  const iSoundCarState* getRingState(int32_t i) const override { return &ring[static_cast<size_t>(i)]; }
  int32_t getRingIndex() const override { return ringIndex; }
  // The car stands at p, and has stood there for the whole ring.
  void placeAt(const _sSerial::_sVector3d& p) {
    current.position = p;
    for (FakeCarState& s : ring) s.position = p;
  }
};

class FakeRace : public iSoundRace {
public:
  uint32_t courseId = 0;
  const cPathUtil* path = nullptr;
  FakeActor* actors[2] = {nullptr, nullptr};

  uint32_t getCourseId() const override { return courseId; }
  const cPathUtil* getCenterPath() const override { return path; }
  const iSoundActor* getActor(int32_t index) const override {
    return index >= 0 && index < 2 ? actors[index] : nullptr;
  }
};

}  // namespace soundtest
