// cAdvCamera: sets up the demo camera. exec switches its mode (its next update acts as after a
// switch), drops its four operators and its roll, then by mode: a chase view takes its target
// car, the custom mode takes the entity's four operators (the camera owns them from then on),
// the animation mode loads the camera clip and its start frame and step. A start frame that is
// not a number is held to the clip's last frame, as the camera clip clamps frames past its end.
#pragma once

#include <cstdint>

#include "game/devviewers/AdvEntity.h"

class cMultiViewCamera;

class cAdvCamera : public cAdvEntity {
public:
  static constexpr int32_t kPathSize = 128;
  static constexpr int32_t kNever = 2147483647;

  explicit cAdvCamera(cMultiViewCamera* camera);
  ~cAdvCamera() override;

  ENTITYID identify() const override { return kENTITYID_CAMERA; }
  void exec() override;

  // By the mode words ("STILL", "XSI", "BACKVIEW_CAR1/2/4/6", "CUSTOM", "ANIMATION"); a chase
  // word also picks its target car state; another word leaves the mode.
  void setCameraMode(const char* word);
  void setResource(const char* path);
  void setStartFrame(const char* text);
  void setFrameStep(const char* text);
  // Each replaces (and destroys) the operator held before.
  void setPositionOperator(cActVector* op);
  void setInterestOperator(cActVector* op);
  void setFovOperator(cActFloat* op);
  void setRollOperator(cActFloat* op);

  cMultiViewCamera* pCamera = nullptr;
  int32_t slMode = 0;
  cCarState* pTarget = nullptr;
  cCarState* apCarState[kCarSlots] = {};
  cActVector* pPosition = nullptr;
  cActVector* pInterest = nullptr;
  cActFloat* pFov = nullptr;
  cActFloat* pRoll = nullptr;
  char szPath[kPathSize] = {};
  int32_t slStartFrame = 0;
  float fFrameStep = 1.0f;
};
