// cDemoCamera: the camera of a cut. While its cut has enabled the track it takes eye, target,
// field of view and the renderer's depth of field from the camera track each update (stepping
// one record unless held); otherwise it is the plain steerable camera it derives from.
//
// cDemoLight feeds the renderer's light 3 from a cut's light track, one record a frame, and
// holds the last direction once the track has ended; without a track it gives the scene light
// of the cut-scene database. Main thread only.
#pragma once

#include <cstdint>

#include "game/camera/XsiCamera.h"
#include "game/character/DemoResource.h"

class iRaceCourse;

class cDemoCamera : public cXsiCamera {
public:
  cDemoCamera() = default;
  // Switches the renderer's depth of field off and releases the track.
  ~cDemoCamera() override;
  cDemoCamera(const cDemoCamera&) = delete;
  cDemoCamera& operator=(const cDemoCamera&) = delete;

  // Borrows a camera record of the cut pack.
  void loadAnimation(const uint8_t* record, size_t size);
  // Reads a loose track file (a file that does not open or check gives no track).
  void loadAnimation(const char* path);
  void loadAnimationCore();
  void unloadAnimation();
  // With the near-clip override set, every update puts fNearClip into the lens.
  void update(bool hold) override;
  // The track's values of the current record (no enabled test, no base update).
  void updateAnimation(bool hold);
  void updateRainInSight();

  cDemoCameraIterator& getIterator() { return iterator; }
  const cDemoCameraResource& getResource() const { return resource; }

  uint8_t ucTrackEnabled = 0;
  float fNearClip = kDefaultNear;
  uint8_t ucNearClipOverride = 0;
  const iRaceCourse* pCourse = nullptr;
  bool bWet = false;

private:
  cDemoCameraResource resource;
  cDemoCameraIterator iterator;
};

class cDemoLight : public cDemoLightResource {
public:
  static constexpr uint32_t kFLAG_FINISHED = 1u << 0;
  static constexpr uint32_t kFLAG_NO_TRACK = 1u << 1;

  cDemoLight() = default;
  ~cDemoLight() override = default;

  void loadAnimation(const uint8_t* record, size_t size);
  // Reads a loose track file; one that does not open or check leaves the light without a track.
  void loadAnimation(const char* path);
  void loadAnimationCore();
  void unloadAnimation();
  long update();
  long update(long target);

  cDemoLightIterator& getIterator() { return iterator; }
  long getFrame() const { return slFrame; }
  uint32_t getLightFlags() const { return ulLightFlags; }

private:
  void setLight(const _sSerial::_sVector3d& direction) const;
  cDemoLightIterator iterator;
  long slFrame = 0;
  uint32_t ulLightFlags = kFLAG_NO_TRACK;
};
