// seqDefaultAttract: the attract loop when no unit installed its own maker. It plays the 2D
// kit's demo screen, shows the attract pack's logo and the version, draws the credit line and
// the coin prompt, and ends with result 1 (game start) once START is pressed with the game
// start paid (or in free play). It opens with a half-second fade from black.
//
// The demo: it makes the kit's binding when none exists (scene manager 10 the default, the 2D
// pass 3 under camera id 1), loads "TEST/VELOSTRA/kit_demo" through a resource storage stepped
// by 10 ms a frame, and runs trunk 0 of its data instance on manager 3 (exec in the update
// pass, draw and post-exec in the draw pass): three squares of the demo's four-colour sheet
// across the screen. The demo's camera takes the 2D pass while it runs; the pass gets its own
// camera back when the demo goes.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/screens2d/VostAdvPack.h"

class VelkTrunk;
class ZuvoVelostraSystem;
class _sCamera;
class cResourceStorage;

class seqDefaultAttract : public cSequence {
public:
  static constexpr unsigned long kLoadBudgetMs = 10;
  static constexpr float kOpeningFadeFrames = 30.0f;
  static constexpr const char* kVersionText = "Ver.1.00.00";
  static constexpr const char* kKitDemoPath = "./data/TEST/VELOSTRA/kit_demo";
  static constexpr unsigned long kKitDefaultManager = 10;
  static constexpr unsigned long kKitManager = 3;
  static constexpr unsigned long kKitCameraId = 1;
  static constexpr int32_t kRESULT_GAME_START = 1;

  seqDefaultAttract();
  ~seqDefaultAttract() override;

  // Makes the binding when none exists and starts loading the demo (once; nothing without the
  // two scene managers, while it loads, after it started or failed).
  void requestKitDemo();
  // One frame's loading step within `ms` milliseconds (requesting first when needed); true
  // once the demo's trunk runs. Missing or broken files end the loading for good: false.
  bool updateKitDemo(unsigned long ms = kLoadBudgetMs);
  // Loads it at once (a blocking read); false when it cannot run.
  bool loadKitDemo();
  bool isKitDemoFailed() const { return bKitFailed; }
  VelkTrunk* getKitDemoTrunk() const { return pKitTrunk.get(); }
  // The demo's notices (its modules' message-callback calls of code 3) since its trunk started;
  // the debug overlay shows them as "kit notices: N".
  static uint32_t getKitNotices() { return ulKitNotices; }
  ZuvoVelostraSystem* getKit() const;
  // The frame steps of the running demo: exec; and draw, then post-exec. False when no trunk
  // runs.
  bool execKitDemo();
  bool drawKitDemo();
  // The logo and version screen is up.
  bool isShowingVersion() const { return pVersion != nullptr; }

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

private:
  void startAttract();
  void endAttract();
  void releaseKitDemo();
  bool stepKitDemo(bool block, unsigned long ms);
  bool startKitDemo();

  std::unique_ptr<cVostAdvVersion> pVersion;
  std::unique_ptr<cResourceStorage> pKitStorage;  // owns the data instance
  std::unique_ptr<VelkTrunk> pKitTrunk;
  ZuvoVelostraSystem* pOwnKit = nullptr;  // the binding this sequence made
  _sCamera* p2DCamera = nullptr;          // the 2D pass's camera before the demo's came
  bool bKitRequested = false;
  bool bKitFailed = false;
  bool bFadeStarted = false;
  // The trunk's message callback has no context word: the count is the sequence's, and one
  // attract loop runs at a time.
  static void countKitNotice(unsigned long code, float value, long a, long b);
  static uint32_t ulKitNotices;
};
