// cUiPc: the input driver of a development machine: the keyboard and, when one is there, the
// Linux joystick (a wheel with pedals, or a game pad).
//
// Buttons come from the key-assignment table (Ui_keys.cpp, the PC part) and, beside it, from
// keys of this driver: 'a' shifts down (0x8000) and 's' up (0x10000), F9 holds TEST and F10
// SERVICE, and F12 puts a coin by hand into slot 1 (the cabinet library's hand coin, which goes
// to the base board when no JVS node takes it). The base board's push switches
// give TEST and SERVICE as on the cabinet; there is no JVS board, so DIP switches 1 and 2
// also do, and DIP switches 3 and 4 are 0x100000 and 0x200000.
//
// Analog values come from the joystick's axes as the engine's input service reads them (the
// device of port 2, opened once; its path is the engine's setting), JoystickAxes saying which
// axis is the wheel and which the pedals (VANTOR_JOYSTICK_AXES="wheel,gas,brake" with an
// optional ",high" or ",low"). A
// pedal at rest sits at one end of its axis: the top on wheel pedals, the bottom on pad
// triggers. Unless the setting says which, the rest is where the axis stood when the joystick
// was opened, so that a pedal nobody touches never reads as pressed. The arrow
// keys drive as well: Up is the accelerator, Down the brake and Left and Right turn the wheel,
// each moving smoothly to its end while held and back when let go. Of the joystick and the
// keys the stronger input counts.
#pragma once

#include "game/input/Ui.h"

#include <cstdint>

class cUiPc : public cUi {
public:
  enum PEDAL_REST : uint8_t { kREST_AT_OPEN, kREST_HIGH, kREST_LOW };
  struct JoystickAxes {
    int32_t steering = 0;
    int32_t gas = 2;
    int32_t brake = 3;
    PEDAL_REST rest = kREST_AT_OPEN;
  };
  // Per frame of a held key: how far the keyboard's wheel and pedals move.
  static constexpr int32_t kKeySteerStep = 16;
  static constexpr int32_t kKeySteerReturn = 32;
  static constexpr int32_t kKeyPedalStep = 64;

  cUiPc();
  ~cUiPc() override;

  static void setJoystickAxes(const JoystickAxes& axes);
  static JoystickAxes getJoystickAxes();
  // "wheel,gas,brake" axis numbers and optionally ",high" or ",low"; false (and the axes
  // unchanged) for anything else.
  static bool parseJoystickAxes(const char* text, JoystickAxes* axes);

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override;

private:
  // Takes the pedals' resting positions when the engine has (re)opened the joystick.
  void watchJoystick();
  uint8_t pedalOf(int32_t axis, int32_t rest) const;

  uint32_t _joystickOpens = 0;  // the engine's open count when the rest was taken
  int32_t _gasRest = 0;
  int32_t _brakeRest = 0;
  int32_t _keySteer = 0;
  int32_t _keyAccel = 0;
  int32_t _keyBrake = 0;
};
