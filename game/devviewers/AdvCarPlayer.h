// cAdvCarPlayer: plays a recorded car clip into its own car state and drives a car model from
// it, one per car slot of a demo clip. Started at a frame with a frame step, each tick samples
// the clip at the (fractional) frame, follows the car along the course's centre path, applies
// the script's headlight control and steps the frame; the player stops once the frame passes
// the clip's last frame, after which the car is neither updated nor drawn.
#pragma once

#include <cstdint>

#include "game/carmodel/CarState.h"
#include "game/devviewers/AdvClip.h"

class cCarModel;
class cCourse;

class cAdvCarPlayer {
public:
  // Bits of the light flags.
  enum LIGHT_FLAG : uint32_t {
    kLIGHT_FLAG_CONTROLLED = 0x1u,   // the script controls the headlights
    kLIGHT_FLAG_ON = 0x2u,           // and has them on
    kLIGHT_FLAG_KEEP_POPUP = 0x4u,   // the pop-up headlights' mechanism is left alone
  };

  cAdvCarPlayer() = default;
  cAdvCarPlayer(const cAdvCarPlayer&) = delete;
  cAdvCarPlayer& operator=(const cAdvCarPlayer&) = delete;

  // Keeps both. With a model: the car state reset, its wheels placed from the car's record in
  // the car table (left at the body's origin for a car the table lacks) and its body matrix
  // built from the model's car.
  void initialize(cCourse* course, cCarModel* model);
  // Plays from the frame at step frames a tick; only with a model.
  void start(int32_t frame, float step);
  void tick();
  // The model follows the car state while playing.
  void update();
  // Draws the model while playing, once it is built and has no commands left.
  void draw();
  // Frees the clip and forgets everything else.
  void terminate();
  // The car's forward direction: the unit third column of its body matrix.
  void createLightVector(_sSerial::_sVector3d& v) const;

  cCarModel* pModel = nullptr;  // not owned
  cCarState carState;
  cAdvClip clip;
  cCourse* pCourse = nullptr;  // not owned
  float fFrame = 0.0f;
  float fFrameStep = 0.0f;
  int32_t slPathPoint = 0;  // the last centre-path point found near the car
  bool bPlaying = false;
  uint32_t ulLightFlags = 0;
};
