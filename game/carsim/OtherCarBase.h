// cOtherCarBase: the base of the car programs that show a car the player does not drive (the
// computer rival, the network opponent, the stream cars). A car whose pose comes from elsewhere
// still needs the road and wall queries that the car state's readers expect, the tyre smoke
// and brake-disc glow that the pose change implies, and the exhaust cues that every such car
// plays from the car state's flag word.
//
// The stream cars call initCollyAndEffect from their init and tickCollyAndEffect after placing
// the car each frame; the rival and the network opponent use only tickSE and the engine-sound
// ownership of the base (the car program base deletes the engine sound).
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/carsim/CarProgram.h"

class cCourseCollision;

class cOtherCarBase : public cCarProgram {
public:
  // The car state's flag bits that choose the exhaust cue.
  static constexpr uint32_t kFLAG_AFTERFIRE = 0x2u;
  static constexpr uint32_t kFLAG_MISFIRE = 0x40u;
  static constexpr const char* kCueMisfire = "missfiresys_rival";
  static constexpr const char* kCueAfterfire = "afterfire";
  // The car state's result slots: under the body, then the four wheels, then the four corners.
  static constexpr int32_t kSlotBody = 0;
  static constexpr int32_t kSlotWheel = 1;
  static constexpr int32_t kSlotCorner = 5;
  // Metres per frame at 60 frames a second in km/h.
  static constexpr float kFrameToKmh = 216.0f;
  // A move along the car's axis this long or longer is a new placement, not motion.
  static constexpr float kJump = 2.0f;
  static constexpr float kSmokeScale = 0.52f;

  cOtherCarBase();
  ~cOtherCarBase() override;

  // The body corners from the car's soft parameters; the previous pose cleared, the previous
  // wheels from the car state when the actor has given one.
  void initCollyAndEffect();
  // Speed and tyre smoke from the pose change, the brake-disc glow, the road under the body and
  // the wheels and the walls at the corners, kept in the car state.
  void tickCollyAndEffect();
  // The exhaust cue of this frame's flag word on the application's other-car player.
  void tickSE();
  // With sound on, a new other-car engine sound in place of the earlier one, with the custom
  // muffler when the actor's car model has one; none without the application's sound manager.
  void createOtherCarEngineSound();

  // The road the queries run on: the one set here, else the course's; null: no queries.
  cCourseCollision* road() const;
  // The first n soft parameters of the car spec's record in the car table; zeros for a car the
  // table does not hold.
  static void softParameters(const cCarSpec* spec, float* out, int32_t n);

  _sSerial::_sVector3d v3BodyCorner[4];  // car-state frame: y up, z forward; front pair first
  _sSerial::_sVector3d v3PrevPosition;
  _sSerial::_sVector3d v3PrevWheel[4];  // front left, front right, rear left, rear right
  cCourseCollision* pRoad;              // null: the course's road
};
