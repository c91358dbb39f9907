// cUiJVS: the input driver of the cabinet, on its JVS I/O board.
//
// Construction detects the nodes. Outside the test mode, and unless the configuration
// tolerates a missing board or an error is already pending, it sets the system error 11 when
// no node answered and 12 when the first node lacks what the cabinet needs (kRequirements:
// two players of at least seven switches, three analog channels, one coin slot). In the test
// mode it switches credit use off.
//
// The JVS cycle is split over the frame: execute reads the answers of the exchange started at
// the end of the previous frame and builds this frame's state; postExecute queues the lamp
// state as the general output of node 1 (unless something else already queued one, such as
// the output test) and starts the next exchange, which also reads the base board's switches.
//
// Node 1's switches give the buttons: player 1 START 0x1, PUSH1 0x2, UP 0x800 | 0x2000, DOWN
// 0x1000 | 0x4000, LEFT 0x200 | 0x80, RIGHT 0x400 | 0x100; player 2's UP and DOWN are the
// shift lever: lever up 0x10000 | 0x4000, lever down 0x8000 | 0x2000. TEST (0x40000) comes
// from the system switch, the base board's push switch, and, without a node, DIP switch 1;
// SERVICE (0x80000) from player 1's SERVICE, the push switch, and, without a node, DIP 2. DIP
// switches 3 and 4 are 0x100000 and 0x200000.
//
// Analog channels 0, 1 and 2 are the wheel, the accelerator and the brake (8-bit readings).
// The wheel is raw + nSteerAdj - 128, limited to -128..127; beyond +-64 it ticks the step
// bits 0x80 or 0x100, every 24 frames just past 64 and faster with the deflection, down to
// every 4 frames at full lock (not for the stand-in's wheel, whose arrows step by themselves).
// A pedal's range [min, max] widens to take in every reading and the reading is scaled within
// it to 0..255; beyond 100 it sets 0x10 or 0x20.
//
// A first node that has not answered for 30 frames reads as released (buttons up, pedals
// released, wheel centred) until it answers again.
//
// For the stand-in of this machine, the coin key (F12) drops a coin into slot 1 of the
// simulated node (or of the base board with another JVS transport); F9 and F10 hold TEST
// and SERVICE. The keyboard's buttons also reach the simulated node's switches (the cabinet's
// hand panel): Space or Return START, Shift VIEW CHANGE, Page Up and Page Down the UP and DOWN
// buttons, z and x the LEFT and RIGHT buttons with the lever down and up.
#pragma once

#include "game/input/Ui.h"

#include <cstdint>

struct _sJvsNodeInfo;

class cUiJVS : public cUi {
public:
  static constexpr int32_t kErrorNoNode = 11;
  static constexpr int32_t kErrorNodeUnfit = 12;
  static constexpr int32_t kStepThreshold = 64;
  static constexpr int32_t kStepSlowest = 24;  // frames between ticks just past the threshold
  static constexpr int32_t kStepFastest = 4;   // at full lock

  // The steering centre offset and the pedal ranges. The offset starts from the EEPROM
  // settings (through the host); the adjustment pages overwrite all five.
  static int8_t nSteerAdj;
  static uint8_t nAccAdjMin;
  static uint8_t nAccAdjMax;
  static uint8_t nBrkAdjMin;
  static uint8_t nBrkAdjMax;

  cUiJVS();
  ~cUiJVS() override;

  // Starts the first exchange when exactly one node was found (otherwise the application
  // starts it).
  void initialize() override;
  // Lamps off, and the bus is let go.
  void terminate() override;
  void execute() override;
  void postExecute() override;

  // Whether a node has what the cabinet needs.
  static bool meetsRequirements(const _sJvsNodeInfo& node);
  // A pedal reading scaled within its range, which widens to take the reading in.
  static uint8_t scalePedal(uint8_t raw, uint8_t& min, uint8_t& max);
  static int8_t steeringPosition(uint8_t raw, int8_t adjust);
  // Frames between two steering ticks at a position beyond the threshold.
  static int32_t stepInterval(int32_t position);
  // The hand panel's buttons (arcade::HAND_PANEL_BUTTON) held on the keyboard port's word.
  static uint32_t handPanelButtons(uint32_t keyboard);

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override;

private:
  uint32_t stepBits(int8_t steer);
  void handleStandInKeys();

  int32_t _stepCountdown[2] = {0, 0};  // left, right
  int32_t _lostFrames = 0;             // frames the first node has not answered
  bool _standInWheel = false;          // the keyboard's arrows drive the simulated wheel
  uint32_t _panelHeld[2] = {0, 0};     // the hand panel's buttons given in this frame and the last
};
