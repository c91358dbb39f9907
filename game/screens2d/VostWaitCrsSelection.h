// cVostWaitCrsSelection: follows the opponent's course choice while the player waits in a
// network battle: each new selection word moves the panel on by a stage (course, route,
// weather, time); a word that skips stages stops it following.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostWaitCrsSelection {
public:
  enum STAGE : int32_t { kNONE = 0, kCOURSE = 1, kROUTE = 2, kWEATHER = 3, kTIME = 4, kSTOPPED = 5 };

  cVostWaitCrsSelection() = default;
  virtual ~cVostWaitCrsSelection();
  cVostWaitCrsSelection(const cVostWaitCrsSelection&) = delete;
  cVostWaitCrsSelection& operator=(const cVostWaitCrsSelection&) = delete;

  void initialize();
  virtual void tick() {}
  void updateTab(uint32_t word);
  void decideEffect();
  void end();

  cVostEffect* pView = nullptr;
  cVostEffect* pPanel = nullptr;
  uint32_t ulLastWord = 0xFFFF00FFu;
  int32_t slStage = kNONE;

private:
  void picture(int32_t firstKey, int32_t pattern);
  void list(unsigned long second);
};
