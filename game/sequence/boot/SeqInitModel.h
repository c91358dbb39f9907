// seqInitModel: the car-model cache fill of the start-up chain. It makes and owns the
// cCarModelCacher singleton for its life, steps its loads every frame with the cache's own
// time budget, shows the completed rate on the progress bar ("DIA000_progress_bar_m_R8") and
// a blinking "Initializing Model..." line, and ends 2000 ms after the cache completed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"

class cCarModelCacher;
class cVostProgressBar;

class seqInitModel : public cSequence {
public:
  enum STEP : int32_t { kSTEP_START = 0, kSTEP_LOADING = 1, kSTEP_DONE = 2 };
  static constexpr int32_t kHoldMs = 2000;
  // The cache fill runs unless this variable is "0": then the step shows a full bar and ends
  // without loading a car (test runs that never look at a car's first frame skip the fill,
  // which is most of the start-up's time on a software renderer).
  static constexpr const char* kCacheFillSwitch = "VANTOR_MODEL_CACHE";
  static bool isCacheFillOn();

  seqInitModel();
  ~seqInitModel() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  int32_t slCompletionTime = 0;
  cVostProgressBar* pProgressBar = nullptr;
  int32_t slModelStep = kSTEP_START;

private:
  void showRate();
  std::unique_ptr<cCarModelCacher> pCacher;
};
