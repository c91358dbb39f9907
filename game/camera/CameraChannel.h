// cCameraChannel: the cameras of one scene manager. Sixteen owned slots (slot handles are what
// clients keep), an update list in the order cameras were added, the active camera, and a
// blending camera in slot 15. Once per frame update runs the enabled cameras, advances a
// running blend, rebuilds the projection and copies the active camera into the scene
// manager's engine camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/camera/Camera.h"
#include "game/camera/InterpolateCamera.h"
#include "game/util/PointerManager.h"

class cCameraChannel : private tPointerManager<cCamera, 4> {
public:
  static constexpr int32_t kSlotCount = tPointerManager<cCamera, 4>::kSlotCount;
  static constexpr int32_t kInterpolateSlot = kSlotCount - 1;

  // aspect 0: initialize takes it from the window size.
  cCameraChannel(int32_t sceneManager, float aspect);
  // Deletes the cameras that hold no slot (each once), then every camera in a slot.
  ~cCameraChannel();
  cCameraChannel(const cCameraChannel&) = delete;
  cCameraChannel& operator=(const cCameraChannel&) = delete;

  // The default camera (slot 0 of a fresh channel) and the blending camera (slot 15).
  void initialize();

  // Takes ownership; the next free slot by the circular search, or -1 with the table full (the
  // camera is still updated, and deleted with the channel). Null is refused (-1).
  int32_t addCamera(cCamera* camera) {
    if (camera == nullptr) return -1;
    const int32_t slot = regist(camera);
    vpCamera.push_back(camera);
    return slot;
  }
  // A cut to slot n.
  void setActive(int32_t n) {
    slPrevious = slActive;
    slActive = n;
    bUpdateProjection = true;
  }
  cCamera* getCamera(int32_t n) const { return n < 0 ? nullptr : get(n); }

  // A blend from the active camera to camera n over durationMs of game time.
  void interpolate(int32_t n, int32_t durationMs);
  // Removes and destroys camera n; false for a negative or empty slot. Removing either end of
  // a running blend ends the blend at once.
  bool remove(int32_t n);
  void update(bool bPause);
  float getInterpolateRate() const;
  // Replaces the blending camera (the old one is destroyed); its slot (15, or -1 when that is
  // taken).
  int32_t setInterporateCamera(cInterpolateCamera* camera);

  int32_t slSceneManager;
  int32_t slActive;
  int32_t slPrevious;
  int32_t slDefault;
  cCamera* pDefaultCamera;
  int32_t slInterpolateSlot;
  cInterpolateCamera* pInterpolateCamera;
  int32_t slInterpolateTarget;
  bool bInterpolating;
  _sSerial::_sMatrix44 mtxProjection;
  bool bUpdateProjection;
  float fAspect;
  bool bOrtho;
  float fOrthoBottom;
  float fOrthoTop;
  float fOrthoLeft;
  float fOrthoRight;
  std::vector<cCamera*> vpCamera;  // update list; not owning

private:
  void endInterpolation();
  bool holdsSlot(const cCamera* camera) const;
};
