// seqStartup: the root of the sequence tree. The application makes it once; the program ends
// when it ends. It runs the operator test mode (under "-t") or the start-up chain, then
// alternates the attract loop with the play's root for the life of the program, issues an
// interim card when the attract loop asks for one, and watches every frame the cabinet's test
// switch, the network service's shutdown request and the application's error code. Besides it
// paces the platform's swap collection and shows the frame load on the main board's LEDs.
//
// Phases: 0 start-up chain, 1 attract loop, 3 play root, 4 test mode, 5 error display, and 6
// the developer phase: in a developer run (VANTOR_DEVELOPER_MENU set) the developer menu, or
// the tool the variable names, runs after the chain in place of the first attract loop.
//
// Results (no parent takes them): 0 after the test switch, 2 after the shutdown request, 1
// after the test mode or the error display ended. Every way of ending leaves the test-mode
// marker written, so the platform then starts the cabinet's own test mode.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqStartup : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_ADVERTISE = 1,
    kPHASE_GAME = 3,
    kPHASE_TESTMODE = 4,
    kPHASE_ERROR = 5,
    kPHASE_DEVELOPER = 6,
  };
  enum RESULT : int32_t { kRESULT_TEST_SWITCH = 0, kRESULT_CHILD_ENDED = 1, kRESULT_SHUTDOWN = 2 };
  // The test switch hands over once held longer than this.
  static constexpr int32_t kTestSwitchHoldMs = 60;
  // The swap collection: its amount, the first call a second after creation, then every 10 ms.
  static constexpr int32_t kSwapCollectAmount = 256;
  static constexpr int32_t kSwapCollectFirstMs = 1000;
  static constexpr int32_t kSwapCollectStepMs = 10;
  // The LED pattern by the previous frame's processing time (µs): at most the first bound 3,
  // the second 2, the third 1, else 0.
  static constexpr uint32_t kLedBoundsUs[3] = {17241, 20000, 35714};
  static constexpr int32_t kDeveloperPriority = 50;
  // The held buttons that block the test switch: START, and in the start-up chain also VIEW
  // CHANGE and DOWN.
  static constexpr uint32_t kBlockAlways = 0x1;
  static constexpr uint32_t kBlockInChain = 0x1 | 0x2 | 0x4000;

  seqStartup();
  ~seqStartup() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long childSlot, long result) override;
  void makeName() override;

  // The maker of the start-up chain (seqInitialize when null); tests that need the tree past
  // the chain put a shorter one in its place.
  static inline cSequence* (*_pMakeInitialize)() = nullptr;

  // The LED pattern for a frame's processing time.
  static uint8_t ledPattern(uint32_t cpuUs);

  bool isInDeveloperPhase() const { return slPhase == kPHASE_DEVELOPER || slNextPhase == kPHASE_DEVELOPER; }
  int32_t getDeveloperChild() const { return slDeveloperChild; }
  // The handle of the running child of the current phase (-1 none).
  int32_t getChild() const { return slChild; }

  // ---- Fields ----
  int32_t slTestSwitchDownTime = 0;
  bool bTestSwitchArmed = false;
  int32_t slSwapCollectResult = 0;
  int32_t slSwapCollectDeadline = 0;

private:
  // The test switch watch; true when it ended the tree.
  bool watchTestSwitch();
  // Ends the tree: the handover written, the children gone, the result set.
  void endTree(int32_t result);
  void startAdvertise();
  void startGame();
  void registerChild(cSequence* child, bool restart);
  // Registers the developer entry's sequence; false when the entry is not set.
  bool startDeveloperPhase();
  int32_t slDeveloperChild = kNoHandle;
  int32_t slChild = kNoHandle;
};
