// seqCarLoadTest: the part models of one fixed car (the car table's first car of maker 0, model
// id 0) loaded straight from their scene files, each as a model object of its own, and drawn
// together under a free viewer camera, so that a car's raw files can be looked at without the
// car builder. Escape (the game input) ends it. Only the developer entry starts it, by name.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/Sequence.h"

class cModelObject;
class cViewerCamera;

class seqCarLoadTest : public cSequence {
public:
  static constexpr uint32_t kKEY_EXIT = 0x8;
  static constexpr uint16_t kCarId = 0x0000;
  // Part ids from here up name no file.
  static constexpr uint16_t kNoFilePart = 0xFC00;
  // Part ids below this are stored with the "_FL" suffix.
  static constexpr uint16_t kSuffixedBelow = 0x4000;

  seqCarLoadTest() = default;
  ~seqCarLoadTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;

  // The scene file of a part of the car in that folder; empty for a part without a file.
  static std::string partPath(const char* carFolder, uint16_t partId, const char* fileName);

  int32_t getTimerHandle() const { return slTimer; }
  int32_t getModelCount() const { return slModelCount; }
  cModelObject* getModel(int32_t i) const { return i >= 0 && i < slModelCount ? ppModel[i] : nullptr; }
  int32_t getCameraSlot() const { return slCameraSlot; }

private:
  void releaseModels();

  int32_t slTimer = -1;
  cModelObject** ppModel = nullptr;  // owned, one per part (null for a part without a file)
  int32_t slModelCount = 0;
  cViewerCamera* pCamera = nullptr;  // owned by the camera channel
  int32_t slCameraSlot = -1;
};
