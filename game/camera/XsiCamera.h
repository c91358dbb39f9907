// cXsiCamera: a controllable camera steered with the mouse while a letter key is held: "O"
// orbits, "P" dollies, "Z" pans (left button; keeping the interest under the pointer) or zooms
// (right button), "T" turns. cMultiViewCamera, the demo-clip engine's and the part-replay
// editor's camera, places itself in one of seven ways chosen by slMode: fixed, steered, a
// smoothed chase view, a game-like chase view with delayed heading, an in-car view, driven by
// four value operators, or played from a recorded camera clip.
#pragma once

#include <cstdint>

#include "game/camera/CarCameras.h"
#include "game/camera/RinCamera.h"
#include "game/devviewers/AdvCameraClip.h"

class cActFloat;
class cActVector;
class cCarState;
class cCourse;

class cXsiCamera : public cRinCamera {
public:
  void update(bool bPause) override;
  void doUiCamera();
};

class cMultiViewCamera : public cXsiCamera {
public:
  enum MODE : int32_t {
    kMODE_FIXED = 0,
    kMODE_USER = 1,
    kMODE_BACK_VIEW = 2,
    kMODE_GAME_BACK_VIEW = 3,
    kMODE_GAME_ONBOARD = 4,
    kMODE_CUSTOM = 5,
    kMODE_ANIMATION = 6,
  };
  static constexpr int32_t kHistory = 16;

  cMultiViewCamera();
  // Destroys the attached operators and frees the clip.
  ~cMultiViewCamera() override;
  cMultiViewCamera(const cMultiViewCamera&) = delete;
  cMultiViewCamera& operator=(const cMultiViewCamera&) = delete;

  void update(bool bPause) override;

  // Each attaches a new operator (the camera owns it) and returns the previous one, which the
  // caller then owns; with destroy set the previous one is destroyed and null returned.
  cActVector* attachPositionOperator(cActVector* op, bool destroy);
  cActVector* attachInterestOperator(cActVector* op, bool destroy);
  cActFloat* attachFovOperator(cActFloat* op, bool destroy);
  cActFloat* attachRollOperator(cActFloat* op, bool destroy);

  // Moves eye and interest together so that the interest lies on the centre path at P, for
  // 0 <= P < point count - 1; nothing otherwise.
  void moveOnPath(float pathPosition);

  void updateBackView(bool bPause);
  void updateGameBackView(bool bPause);
  void updateGameOnboard(bool bPause);
  void updateCustom(bool bPause);
  void updateAnimation(bool bPause);

  cCourse* pCourse;
  cCarState* pCarState;
  int32_t slMode;
  int32_t slPrevMode;
  bool bModeChanged;
  sCameraHeading asHeading[kHistory];
  float fDistance;
  float fInterestOffsetZ;
  float fHeight;
  float fEyeHeight;
  float fEyeSide;
  float fEyeForward;
  float fInterestSide;
  float fInterestAhead;
  float fSeatHeight;
  float fInterestLift;
  cActVector* pPositionOperator;
  cActVector* pInterestOperator;
  cActFloat* pFovOperator;
  cActFloat* pRollOperator;
  cAdvCameraClip clip;
  float fClipFrame;
  float fClipStep;
};
