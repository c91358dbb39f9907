// cCarProgram: the base of every car driver (the player's car on the driving model, the
// computer rival, the network opponent, the stream, live-cast, ghost and path cars), the real
// class behind the race's iCarProgram. A race actor owns one program and one car state: the
// program moves the car, the actor draws it. The base keeps the four links the actor binds
// (the slot of the actor's current car state, the course, the car spec, the actor's slot), the
// car's engine sound, and two small services of all drivers: the engine-sound id of a car and
// the tyre-smoke density of a slide.
//
// Virtual slots in order: the destructor, init (the race start time, ms), tick (the race time,
// ms), exit, customUpdate, customDraw, changeCondition; then the seam's setEngineID.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "engine/system/Fix.h"
#include "game/app/seam/CarProgram.h"

class EngineSound;
class cCarState;
class cCourse;

class cCarProgram : public iCarProgram {
public:
  // slKind: which driver a program is.
  enum KIND : int32_t {
    kKIND_OTHER_CAR = 1,  // shown but not driven here
    kKIND_PLAYER = 2,     // the player's car on the driving model
    kKIND_RIVAL = 3,      // the computer rival
    kKIND_PLAYER_SENDER = 4,
    kKIND_NETWORK = 5,
    kKIND_STREAM = 6,
    kKIND_LIVE_CAST = 7,
    kKIND_GHOST = 8,
    kKIND_PATH_TRACE = 9,
    kKIND_PATH = 11,
    kKIND_PATH_POINT = 12,
    kKIND_PATH_TRACE_TEST = 13,
  };
  static constexpr int32_t kMakers = 8;
  static constexpr int32_t kModelsPerMaker = 7;
  // The engine-sound id by maker x 7 + model mod 7.
  static const int32_t ENGINE_SOUND_TBL[kMakers * kModelsPerMaker];
  // The spec flag that chooses the engine-sound variant (id 2 in place of 0).
  static constexpr uint32_t kSPEC_FLAG_SOUND_VARIANT = 1u << 22;

  // No car state, course or spec, actor slot -1, sound enabled, no engine sound.
  cCarProgram();
  // Deletes the engine sound.
  ~cCarProgram() override;
  cCarProgram(const cCarProgram&) = delete;
  cCarProgram& operator=(const cCarProgram&) = delete;

  void init(unsigned long raceStart) override = 0;
  // Stamps the car state with the race time now (the game clock less the race's start and
  // offset); the argument is not used.
  void tick(unsigned long time) override;
  void exit() override {}
  void customUpdate() override {}
  void customDraw() override {}
  void changeCondition(long condition) override { (void)condition; }
  // The engine-sound id of a car id: maker bits 8 to 10, model the low byte; an entry of 0
  // becomes 2 when the spec asks for the sound variant. Sound is enabled.
  void setEngineID(unsigned long carID) override;

  // How hard a tyre slides along dir in a frame: ((now - before) . dir)^2 x 50, at most 0.6.
  static float calcSmokeDensity(const _sSerial::_sVector3d& now, const _sSerial::_sVector3d& before,
                                const _sSerial::_sVector3d& dir);
  // Debug text at a screen position; the car code's calls of them have no effect.
  static void screenDummyPut(long x, long y, const char* format, ...);
  static void screenDummyPut(long x, long y, _sFix::FIX_COLOR_TYPE colour, const char* format, ...);

  // The current car state (null until the actor binds one).
  cCarState* getCarState() const { return ppCarState != nullptr ? *ppCarState : nullptr; }
  // The race course as the course class (null without one or for another kind of course).
  cCourse* getCourse() const;

  int32_t slEngineID;
  bool bSoundEnabled;
  uint32_t ulCueLatch;  // bit 0: the player car's blow-off latch
  EngineSound* pEngineSound;  // owned
};
