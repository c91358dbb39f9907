// seqStartup: the root sequence of the game flow. Until the boot and entry sequences exist it
// is a placeholder: it shows the game time, the pause state and the pending system error (with
// the frame rate and the credit text) on the debug-text overlay, waits for the payment of a
// game start, drawing the credit line and the coin prompt as the attract and entry screens do,
// and Escape ends it, which empties the tree and ends the program. It loads the test model
// "TEST/quad_lit.zfo" through a resource storage stepped by 10 ms a frame, as the game's
// screens load theirs, makes it a model object (private copies of its headers and materials,
// shader drivers attached by the renderer's driver manager, textures made resident) and queues
// it each frame into the game renderer's main pass (10), a metre in front of the pass's camera
// and facing it, so the renderer's passes have something to show.
//
// It also plays the 2D kit's demo screen, as the 2D screens will: it makes the kit's binding
// when none exists (scene manager 10 the default, the 2D pass 3 under camera id 1), loads
// "TEST/VELOSTRA/kit_demo" through a resource storage stepped the same way, and runs trunk 0
// of its data instance on manager 3 (exec in the update pass, draw and post-exec in the draw
// pass): three squares of the demo's four-colour sheet across the screen. The demo's camera
// takes the 2D pass while it runs; the pass gets its own camera back when the demo goes.
//
// It opens with a half-second fade from black (the 2D layer's global fade, 30 frames).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_math.h"
#include "game/app/Sequence.h"
#include "game/screens2d/VostAdvPack.h"

class VelkTrunk;
class ZuvoVelostraSystem;
class _sCamera;
class cModelObject;
class cResourceStorage;
namespace _sSerial {
class _sSceneDatabase;
}

class seqStartup : public cSequence {
public:
  static constexpr const char* kTestModelPath = "./data/TEST/quad_lit.zfo";
  static constexpr unsigned long kTestModelPass = 10;
  // The loading budget of one frame.
  static constexpr unsigned long kLoadBudgetMs = 10;
  static constexpr float kOpeningFadeFrames = 30.0f;
  static constexpr const char* kVersionText = "Ver.1.00.00";

  seqStartup();
  ~seqStartup() override;
  seqStartup(const seqStartup&) = delete;
  seqStartup& operator=(const seqStartup&) = delete;

  // Starts loading the test model through the storage (once; nothing while it loads or after
  // it was made or failed).
  void requestTestModel();
  // One frame's loading step within `ms` milliseconds (requesting first when needed); true
  // once the model is made. A missing or broken file ends the loading for good: false.
  bool updateTestModel(unsigned long ms = kLoadBudgetMs);
  // Loads it at once through the storage (a blocking read); false when its file is missing.
  bool loadTestModel();
  bool isTestModelFailed() const { return bFailed; }
  const cResourceStorage* getTestModelStorage() const { return pStorage.get(); }
  // Queues it into pass 10 when that pass's packet list is open this frame; false otherwise.
  bool queueTestModel();
  cModelObject* getTestModel() const { return pModel.get(); }
  const _sSerial::_sMatrix34& getTestModelWorld() const { return m3World; }

  static constexpr const char* kKitDemoPath = "./data/TEST/VELOSTRA/kit_demo";
  static constexpr unsigned long kKitDefaultManager = 10;
  static constexpr unsigned long kKitManager = 3;
  static constexpr unsigned long kKitCameraId = 1;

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

  // Holding the test switch this long hands the cabinet over to its own test mode.
  static constexpr uint32_t kTestSwitchHoldMs = 60;

  // The developer phase: in a developer run (VANTOR_DEVELOPER_MENU set) the developer menu, or
  // the tool the variable names, runs as the child of that phase instead of the first attract
  // loop; when it ends the start goes on as after the start-up chain.
  enum PHASE : int32_t {
    kPHASE_AFTER_CHAIN = 0,
    kPHASE_DEVELOPER = 1,
  };
  static constexpr int32_t kDeveloperPriority = 50;
  bool isInDeveloperPhase() const { return slPhase == kPHASE_DEVELOPER || slNextPhase == kPHASE_DEVELOPER; }
  int32_t getDeveloperChild() const { return slDeveloperChild; }

  // Under "-t" the test mode (seqTestmode) is the first and only child; when it ends this
  // sequence ends too and the program exits. The credit handler waits for a game start while
  // the placeholder runs.
  void onCreate(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  // True once the test switch handed the cabinet over (the marker written, the tree ending).
  bool isEnteringTestMode() const { return bEnteringTestMode; }
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

private:
  // Registers the developer entry's sequence as the child of the developer phase; false when
  // the entry is not set (or the tree refused it).
  bool startDeveloperPhase();
  // What follows the start-up chain: the placeholder's model and demo, and the attract loop.
  void startAfterChain();
  void releaseTestModel();
  void releaseKitDemo();
  void startAttract();
  void endAttract();
  bool stepKitDemo(bool block, unsigned long ms);
  bool startKitDemo();
  // Makes the model once the storage has finished: false when it holds no database.
  bool finishTestModel();
  // A blocking load or one step within `ms`, then the model once the storage has finished.
  bool stepTestModel(bool block, unsigned long ms);

  std::unique_ptr<cResourceStorage> pStorage;  // owns the database
  std::unique_ptr<cModelObject> pModel;
  bool bFailed = false;
  bool bTestMode = false;
  int32_t slDeveloperChild = kNoHandle;
  // The attract pack's logo and the version screen, shown until the boot sequence comes.
  std::unique_ptr<cVostAdvVersion> pVersion;
  bool bEnteringTestMode = false;
  bool bTestSwitchDown = false;
  uint32_t ulTestSwitchDownAt = 0;
  _sSerial::_sMatrix34 m3World = _sSerial::_sMatrix34::unit;

  std::unique_ptr<cResourceStorage> pKitStorage;  // owns the data instance
  std::unique_ptr<VelkTrunk> pKitTrunk;
  ZuvoVelostraSystem* pOwnKit = nullptr;  // the binding this sequence made
  _sCamera* p2DCamera = nullptr;          // the 2D pass's camera before the demo's came
  bool bKitRequested = false;
  bool bKitFailed = false;
  // The opening fade from black was started (at the first update that finds the 2D layer).
  bool bFadeStarted = false;
  // The trunk's message callback has no context word: the count is the sequence's, and one
  // start sequence runs at a time.
  static void countKitNotice(unsigned long code, float value, long a, long b);
  static uint32_t ulKitNotices;
};
