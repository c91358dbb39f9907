// cAdvCar: starts a recorded car clip on one car player of the mixer (slot 1, 2, 4 or 6 of the
// script; index 0, 1, 3 or 5). exec loads the clip file into the player's clip, takes the clip
// header's start path point, sets the light flags from the script's headlight control and
// starts the player at the start frame with the frame step; a start frame that was not a
// number never starts the car.
#pragma once

#include <cstdint>

#include "game/devviewers/AdvEntity.h"

class cAdvCarPlayer;

class cAdvCar : public cAdvEntity {
public:
  static constexpr int32_t kPathSize = 128;
  static constexpr int32_t kNever = 2147483647;

  // index: 0, 1, 3 or 5.
  cAdvCar(int32_t index, cAdvCarPlayer* player) : slIndex(index), pPlayer(player) {}

  ENTITYID identify() const override;
  void exec() override;

  // The clip file (cut to 127 characters).
  void setResource(const char* path);
  // Begins with a digit: the integer; else kNever.
  void setStartFrame(const char* text);
  // Begins with a digit: the float; else 1.
  void setFrameStep(const char* text);
  // "ON" controlled and on, "OFF" controlled and off, anything else the clip's own lights.
  void setHeadLight(const char* word);

  int32_t slIndex = 0;
  cAdvCarPlayer* pPlayer = nullptr;
  char szPath[kPathSize] = {};
  int32_t slStartFrame = 0;
  float fFrameStep = 1.0f;
  bool bHeadLightControlled = false;
  bool bHeadLightOn = false;
};
