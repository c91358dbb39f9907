// What the other cars' engine sound reads of a race, its actors and a car state: the race core
// adapts its records (the race, its actors, their car states, the course) to these views.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"

class cPathUtil;

// A car state: its speed and position.
class iSoundCarState {
public:
  virtual ~iSoundCarState() = default;
  virtual float getSpeed() const = 0;
  virtual _sSerial::_sVector3d getPosition() const = 0;
};

// An actor: its position along the course's centre path, its current car state and its ring of
// the last 8 car states.
class iSoundActor {
public:
  static constexpr int32_t kRingSize = 8;

  virtual ~iSoundActor() = default;
  virtual float getPathIndex() const = 0;
  virtual const iSoundCarState* getCurrentState() const = 0;
  // Entry i (0 to 7) of the ring.
  virtual const iSoundCarState* getRingState(int32_t i) const = 0;
  // The ring's current index; it may lie outside 0 to 7 by up to 8.
  virtual int32_t getRingIndex() const = 0;
};

// The race: its course's id word (bits 28 to 31 the direction, 0 forward) and centre path, and
// its two actors (0 the player's car, 1 the other car; either may be absent).
class iSoundRace {
public:
  virtual ~iSoundRace() = default;
  virtual uint32_t getCourseId() const = 0;
  virtual const cPathUtil* getCenterPath() const = 0;
  virtual const iSoundActor* getActor(int32_t index) const = 0;
};
