// seqLocatorTest: the game clock beside a sequence timer that the End key pauses and resumes,
// over an empty scene tree and a free viewer camera in the first camera channel; BackSpace
// returns. Nothing creates it but the developer entry (VANTOR_DEVELOPER_MENU=seqLocatorTest).
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"

class _sTree;

class seqLocatorTest : public cSequence {
public:
  seqLocatorTest();
  ~seqLocatorTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  int32_t getTimerHandle() const { return slTimer; }
  int32_t getCameraSlot() const { return slCamera; }
  const _sTree* getTree() const { return pTree.get(); }

private:
  int32_t slTimer = -1;
  int32_t slPausePresses = 0;
  int32_t slCamera = -1;
  std::unique_ptr<_sTree> pTree;
};
