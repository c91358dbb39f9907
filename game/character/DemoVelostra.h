// The 2D overlay track of a cut (DEMOVOST): cDemoVelostra plays it frame by frame through one
// object per track object. A glare (kinds 0 and 1, kind 1 mirrored) fires the rival pack's
// character flash at its animated place when its record's trigger is set and follows it with
// a short white flash of the screen on the second to fourth frame after; focus lines (kind 2)
// flicker the focus-lines texture over the picture. The frame is clamped to the track's frames
// so that no object's records are read past their end.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/character/DemoResource.h"

class cDemoVelostraObject {
public:
  virtual ~cDemoVelostraObject() = default;
  // Stores the object's place in the track and calls setup.
  void initialize(const cDemoVelostraResource* resource, int32_t object);
  void terminate();
  virtual void setup() = 0;
  virtual void cleanup() = 0;
  virtual void update(long frame) = 0;
  virtual void draw() = 0;

  const cDemoVelostraResource* pResource = nullptr;
  int32_t slObject = -1;  // the object's index in the track (its ANIMHEADER), -1 none
  const uint8_t* pFirst = nullptr;
  const uint8_t* pCurrent = nullptr;
  int32_t slFrame = 0;
};

class cDemoVelostraGlare : public cDemoVelostraObject {
public:
  static constexpr int32_t kNever = -10000;
  static constexpr float kScale = 0.066f;
  static const uint32_t alphaTbl[3];

  void setup() override;
  void cleanup() override;
  void update(long frame) override;
  void draw() override;
  // The flash's matrix of the current record (mirrored for kind 1).
  void createMatrix(_sSerial::_sMatrix34& matrix) const;

  int32_t slPrevFrame = kNever;
  int32_t slFlashFrame = kNever;
};

class cDemoVelostraShuchu : public cDemoVelostraObject {
public:
  static const uint8_t triggerTbl[8];

  void setup() override;
  void cleanup() override;
  void update(long frame) override;
  void draw() override;
};

class cDemoVelostra : public cDemoVelostraResource {
public:
  cDemoVelostra() = default;
  ~cDemoVelostra() override { destroyObjects(); }

  // The pack's record (size bytes to the pack's end) or a loose file; false when it does not
  // check (nothing then plays).
  bool initialize(const uint8_t* record, size_t size);
  bool initialize(const char* path);
  void initializeCore();
  void update(long frame);
  void draw();
  void terminate();

  std::vector<cDemoVelostraObject*> objects;  // owned; null for a kind that makes nothing

private:
  void destroyObjects();
};
