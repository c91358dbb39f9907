// seqModelTest: loads the two primitive test models, one a frame, and shows them through a
// free viewer camera or a fixed default camera at (20, 10, 20) looking at the origin, with a
// sequence timer in debug text. Game input: 0x10 the viewer camera, 0x20 the default camera;
// End pauses and resumes the timer; Escape (port 1) returns once both models are made.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cModelObject;

class seqModelTest : public cSequence {
public:
  static constexpr int32_t kModels = 2;
  static const char* const aszModelList[kModels];
  enum PHASE : int32_t { kPHASE_LOADING = 0, kPHASE_SHOWING = 1 };

  seqModelTest() = default;
  ~seqModelTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;

  void tickInitialize();
  void tickModelTest();

  cModelObject* getModel(int32_t i) const { return i >= 0 && i < kModels ? apModel[i] : nullptr; }
  int32_t getViewerCamera() const { return slViewerCamera; }
  int32_t getDefaultCamera() const { return slDefaultCamera; }

private:
  void release();

  int32_t slTimer = -1;
  int32_t slPausePresses = 0;
  cModelObject* apModel[kModels] = {};
  int32_t slNext = 0;
  int32_t slViewerCamera = -1;
  int32_t slDefaultCamera = -1;
};
