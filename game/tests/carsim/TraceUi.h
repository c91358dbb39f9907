// The wheel, pedals and pressed buttons of the player car's tests: a script sets the frame's
// values directly (execute is not run, so nothing of the device or the cabinet is read), and
// the device read gives the same values.
#pragma once

#include <cstdint>

#include "game/input/Ui.h"

namespace carsim_test {

class TraceUi : public cUi {
public:
  void execute() override {}
  void postExecute() override {}
  void set(uint8_t accel, uint8_t brake, int8_t steer, uint32_t pressed = 0) {
    ucAccel = accel;
    ucBrake = brake;
    scSteer = steer;
    ulTrg = pressed;
  }

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = ulTrg;
    accel = ucAccel;
    brake = ucBrake;
    steer = scSteer;
  }
};

}  // namespace carsim_test
