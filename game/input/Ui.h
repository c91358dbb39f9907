// cUi: the game's input, reached through tInterfaceSupport<cUi>::pInstance. Once per frame,
// before the sequences tick, execute reads the device (the driver's getKey) into a button word
// and three analog bytes and derives the pressed word (down now, not in the previous frame),
// the released word, the held word and its complement, the cabinet-switch byte and the start
// flag; it also sets the lamp state from the blink pattern. Game code may write the pressed
// word during the frame: later readers in the frame see what it wrote.
//
// The logical buttons, the same bits in every word, are kBTN_*. Both drivers OR in the
// key-assignment table over the engine's input ports (Ui_keys.cpp).
//
// Lamps: each frame the lamp state is cleared and, with t the milliseconds on the blink timer,
// word 0 of lightPatternMask is ORed in while bit 9 of t is set (512 ms on, 512 off) and word 1
// while bit 9 or 10 is set (lit 1,536 ms of every 2,048). Both 0 switch the lamps off. The
// lamp bits are the general outputs of the first I/O node: bit n is output byte n / 8, bit
// n mod 8 (0x80 START, 0x40 VIEW CHANGE, 0x2 UP, 0x1 DOWN, 0x4000 RIGHT, 0x8000 LEFT).
#pragma once

#include "game/input/InterfaceSupport.h"

#include <cstdint>

class cUi : public tInterfaceSupport<cUi> {
public:
  enum BUTTON : uint32_t {
    kBTN_START = 0x1,
    kBTN_VIEW = 0x2,  // VIEW CHANGE, push button 1
    kBTN_ESCAPE = 0x8,
    kBTN_ACCEL = 0x10,  // accelerator beyond 100 of 255
    kBTN_BRAKE = 0x20,  // brake beyond 100 of 255
    kBTN_EXTRA = 0x40,
    kBTN_STEP_LEFT = 0x80,  // LEFT, or one tick of the wheel held to the left
    kBTN_STEP_RIGHT = 0x100,
    kBTN_LEFT = 0x200,
    kBTN_RIGHT = 0x400,
    kBTN_UP = 0x800,
    kBTN_DOWN = 0x1000,
    kBTN_UP2 = 0x2000,    // UP, or the shift lever moved down
    kBTN_DOWN2 = 0x4000,  // DOWN, or the shift lever moved up
    kBTN_SHIFT_DOWN = 0x8000,
    kBTN_SHIFT_UP = 0x10000,
    kBTN_TEST = 0x40000,
    kBTN_SERVICE = 0x80000,
    kBTN_DIP3 = 0x100000,
    kBTN_DIP4 = 0x200000,
  };
  static constexpr uint8_t kSYSTEM_TEST = 0x1;
  static constexpr uint8_t kSYSTEM_SERVICE = 0x2;
  static constexpr uint8_t kFLAG_START = 0x1;
  static constexpr uint8_t kPEDAL_THRESHOLD = 100;

  // Which driver's part of the key-assignment table applies.
  enum KEY_TABLE : uint8_t { kKEYS_JVS = 1, kKEYS_PC = 2 };

  static uint32_t lightPatternMask[2];
  // Restarts the blink timer at the current game time.
  static void restartLightPattern();

  cUi() = default;
  ~cUi() override;

  void execute() override;

  // This frame's state, in this order.
  uint32_t ulLamp = 0;    // lamp state: general outputs of the first I/O node
  uint32_t ulTrg = 0;     // pressed this frame
  uint32_t ulRel = 0;     // released this frame
  uint32_t ulSts = 0;     // held
  uint32_t ulStsOff = 0;  // not held
  uint8_t ucAccel = 0;    // 0..255
  uint8_t ucBrake = 0;    // 0..255
  int8_t scSteer = 0;     // -128..127, 0 centred
  uint8_t ucSystemSw = 0;  // kSYSTEM_TEST, kSYSTEM_SERVICE
  uint8_t ucFlags = 0;     // kFLAG_START: start pressed this frame

  // The bits of the key-assignment table whose keys are held on the engine's ports.
  static uint32_t readKeyAssignments(KEY_TABLE table);
  // The lamp state for t milliseconds on the blink timer.
  static uint32_t lampsAt(uint32_t elapsed);

protected:
  // The device: the button word and the three analog bytes of this frame.
  virtual void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) = 0;

  // The buttons of the cabinet's switches, for both drivers: TEST and SERVICE from push
  // switches 1 and 2 (and from DIP switches 1 and 2 when dipStandsIn), DIP3 and DIP4 from DIP
  // switches 3 and 4, and TEST and SERVICE from the keyboard's F9 and F10.
  static uint32_t cabinetSwitchButtons(uint8_t push, uint8_t dip, bool dipStandsIn);

private:
  static uint32_t ulLightPatternStart;
  uint32_t _previous = 0;
};
