// seqTest: the developer test menu. It holds a fixed list of 17 named rows, moves a cursor over
// them with the cabinet's input and, on selection, creates the row's tool (by its mode id, from
// the tool table) as its own child; while the tool runs the menu waits and ignores its keys,
// and when the tool ends the list is shown again with the cursor where it was. "Return to
// Game", or the leave key (Escape), ends the menu with the result 1.
//
// The list itself has no printer (ModeSelector::putList is silent); the menu's onDraw puts the
// labels on the debug-text overlay, one row each with ">" on the cursor's row, while the list
// shows. A selection that creates nothing (a mode id without a tool, or a sequence tree
// without a free slot) returns to the list at once.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

// One row of the menu table.
struct sSeqInfo {
  const char* name;
  int32_t mode;
  bool enabled;
};

inline constexpr int32_t kSeqInfoCount = 17;
extern const sSeqInfo seqInfo[kSeqInfoCount];

// The menu rows' list: the shared selector, whose listing visits the items and shows nothing.
class ModeSelector : public tSelector<sSeqInfo> {
public:
  ~ModeSelector() override;
  int32_t putList(long x, long y, const char* title, bool active) const override;
};

class seqTest : public cSequence {
public:
  // The pressed-this-frame bits of the game input.
  static constexpr uint32_t kKEY_LEAVE = 0x8u | 0x20000u;
  static constexpr uint32_t kKEY_UP = 0x2000u;
  static constexpr uint32_t kKEY_DOWN = 0x4000u;
  static constexpr uint32_t kKEY_SELECT = 0x1u | 0x10u;
  // The application's mode word while the menu runs: mode 5, no sub-mode.
  static constexpr uint32_t kGameMode = 0x05FF0000u;
  static constexpr int32_t kListColumn = 3;
  static constexpr int32_t kListRow = 3;

  seqTest() = default;
  ~seqTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  const ModeSelector* getSelector() const { return pSelector.get(); }
  int32_t getRunningMode() const { return slRunningMode; }
  int32_t getChildResult() const { return slChildResult; }

private:
  // Creates the tool of a mode id as the first child; false when nothing was created.
  bool startTool(int32_t mode);
  void leave();

  int32_t slChildResult = -1;
  int32_t slRunningMode = -1;
  std::unique_ptr<ModeSelector> pSelector;
};
