// cCameraInterface: the one owner of the camera channels (sixteen owned slots and an update
// list in attach order), published as tSingletonSupport<cCameraInterface>::_pInstance. The
// application creates it after the renderer with the main channel on scene manager 10 and the
// sequence manager updates every channel once per frame, through the application's camera
// seam (getAppSeam), which this unit's installer puts in the cameras entry of cAppModules.
#pragma once

#include <cstdint>
#include <vector>

#include "game/app/seam/AppCameras.h"
#include "game/camera/CameraChannel.h"
#include "game/util/PointerManager.h"
#include "game/util/SingletonSupport.h"

class cCameraInterface : private tPointerManager<cCameraChannel, 4>, public tSingletonSupport<cCameraInterface> {
public:
  static constexpr int32_t kMainSceneManager = 10;

  cCameraInterface();
  // Deletes the channels that hold no slot (each once), then every channel in a slot.
  ~cCameraInterface();

  // A new initialised channel on the scene manager: its slot, or -1 with the table full (the
  // channel is still updated, and deleted with the interface).
  int32_t attach(int32_t sceneManager);
  // Destroys channel n with its cameras; false for a negative or empty slot. slMainChannel is
  // left as it is.
  bool release(int32_t n);
  cCameraChannel* getChannel(int32_t n) const { return n < 0 ? nullptr : get(n); }
  cCameraChannel* getMainChannel() const { return getChannel(slMainChannel); }
  // update(bPause) of every channel of the update list, in attach order.
  void updateChannels(bool bPause);
  // The eye and interest point of the main channel's active camera; false without one.
  bool getActiveView(_sSerial::_sVector3d& eye, _sSerial::_sVector3d& interest) const;

  // What the application and the sequence manager call.
  iAppCameras* getAppSeam() { return &seam_; }

  std::vector<cCameraChannel*> vpChannel;  // update list; not owning
  int32_t slMainChannel;

private:
  class cAppSeam final : public iAppCameras {
  public:
    explicit cAppSeam(cCameraInterface& owner) : owner_(owner) {}
    void updateChannels(bool paused) override { owner_.updateChannels(paused); }
    int32_t attach(int32_t sceneManager) override { return owner_.attach(sceneManager); }
    void release(int32_t handle) override { owner_.release(handle); }
    bool getActiveView(_sSerial::_sVector3d& eye, _sSerial::_sVector3d& interest) const override {
      return owner_.getActiveView(eye, interest);
    }

  private:
    cCameraInterface& owner_;
  };
  cAppSeam seam_;
};
