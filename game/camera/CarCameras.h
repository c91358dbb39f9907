// The cameras that follow a car. cBackViewCamera (the chase view) hangs behind and above the
// car, turns with the heading the car had 65 ms earlier and tilts with the road under it.
// cOnboardCamera (the in-car view) sits at the driver's eye and looks along the body.
// cAroundCarCamera is placed by two offsets in the car's frame that direction inputs move.
// The chase and in-car cameras keep the address of an actor's current car-state pointer, so
// they always read the newest state, and the course's road collision.
#pragma once

#include <cstdint>

#include "game/camera/Camera.h"
#include "game/camera/RinCamera.h"
#include "game/course/CrsColliResult.h"

class cCarState;
class cCourseCollision;

// One entry of a heading history: heading (radians) at a game time (ms).
struct sCameraHeading {
  float fHeading;
  int32_t slTime;
};

// The heading delayMs before now from a history of count records, oldest first: linear between
// the two records around that time (their difference taken the short way round); the later
// heading when both share one time stamp; current when no record is younger than delayMs.
float delayedHeading(const sCameraHeading* history, int32_t count, int32_t now, int32_t delayMs, float current);

class cBackViewCamera : public cCamera {
public:
  static constexpr int32_t kHistory = 16;
  static constexpr int32_t kDelayMs = 65;
  static constexpr float kFovY = 1.0035644f;  // 57.5 degrees
  static constexpr float kTiltBlend = 0.007f;
  static constexpr float kBlendGrowth = 0.01f;

  cBackViewCamera();
  void update(bool bPause) override;
  // The lens and placement defaults; history and links stay.
  void setDefaultCameraSetting() override;

  cCarState** ppCarState;
  cCourseCollision* pCollision;
  sCameraHeading asHeading[kHistory];
  float fDistance;
  float fEyeHeight;
  float fHeight;
  float fInterestOffsetZ;
  _sSerial::_sVector3d v3UpSmooth;
  _sSerial::_sVector3d v3Normal;
  float fTiltCos;
  float fBlend;

private:
  cCrsColliResult result_;
  // Whether the camera has updated once. Until then a history still all zero (as constructed)
  // holds no heading the car ever had.
  bool bHistoryStarted_ = false;
};

class cOnboardCamera : public cCamera {
public:
  static constexpr float kFovY = 0.8726646f;  // 50 degrees

  cOnboardCamera();
  void update(bool bPause) override;
  void setDefaultCameraSetting() override;

  cCarState** ppCarState;
  cCourseCollision* pCollision;
  float fSlope;
  // The developer camera editor's in-car page; the camera's update does not read them.
  float fEyeOffsetX;
  float fEyeOffsetZ;
  float fInterestOffsetX;
  float fInterestOffsetZ;
  float fEyeHeight;
  float fInterestHeight;
  _sSerial::_sVector3d v3EyeOffset;       // world axes
  _sSerial::_sVector3d v3InterestOffset;  // body axes, from the eye

private:
  cCrsColliResult result_;
};

class cAroundCarCamera : public cRinCamera {
public:
  enum INPUT : uint32_t {
    kINPUT_UP = 0x1,
    kINPUT_DOWN = 0x2,
    kINPUT_LEFT = 0x4,
    kINPUT_RIGHT = 0x8,
    kINPUT_MODE = 0x10,
  };
  using UiMove = void (cAroundCarCamera::*)();
  static const UiMove fnUiTbl[3];

  cAroundCarCamera();
  // The mode switch and the move, then the placement on the player's car of the current race
  // (without a race only the offsets move).
  void update(bool bPause) override;
  void doUi();
  void fnUiMovePosition();
  void fnUiMoveInterest();
  void fnUiMoveAll();

  _sSerial::_sVector3d v3PositionOffset;
  _sSerial::_sVector3d v3InterestOffset;
  uint32_t ulHold;
  uint32_t ulTrigger;
  int32_t slUiMode;
};
