// seqStartup: the root sequence of the game flow. Until the boot and entry sequences exist it
// is a placeholder: it shows the game time, the pause state and the pending system error (with
// the frame rate and the credit text) on the debug-text overlay, waits for the payment of a
// game start, drawing the credit line and the coin prompt as the attract and entry screens do,
// and Escape ends it, which empties the tree and ends the program. Each frame it queues the
// test model "TEST/quad_lit.zfo" into the game renderer's main pass (10), a metre in front of
// the pass's camera and facing it, so the renderer's passes have something to show.
#pragma once

#include <memory>

#include "engine/math/zirn_math.h"
#include "game/app/Sequence.h"

class _sStandardModel;
namespace _sSerial {
class _sSceneDatabase;
}

class seqStartup : public cSequence {
public:
  static constexpr const char* kTestModelPath = "./data/TEST/quad_lit.zfo";
  static constexpr unsigned long kTestModelPass = 10;

  seqStartup();
  ~seqStartup() override;
  seqStartup(const seqStartup&) = delete;
  seqStartup& operator=(const seqStartup&) = delete;

  // Loads the test model (once; false when its file is missing).
  bool loadTestModel();
  // Queues it into pass 10 when that pass's packet list is open this frame; false otherwise.
  bool queueTestModel();
  _sStandardModel* getTestModel() const { return pModel.get(); }
  const _sSerial::_sMatrix34& getTestModelWorld() const { return m3World; }

  // The credit handler waits for a game start while it runs.
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

private:
  void releaseTestModel();

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  std::unique_ptr<_sStandardModel> pModel;
  _sSerial::_sMatrix34 m3World = _sSerial::_sMatrix34::unit;
};
