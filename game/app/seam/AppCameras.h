// iAppCameras: what the application and the sequence manager call of the camera interface:
// the per-frame update of every live channel, and attaching and releasing the channel of a
// scene manager; and the one read the car model makes to know whether it lies in front of the
// viewer. The camera subsystem implements it and fills the cameras entry of cAppModules; with
// the entry empty no channel is updated.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"

class iAppCameras {
public:
  virtual ~iAppCameras() = default;

  // cCameraChannel::update(paused) for every live channel.
  virtual void updateChannels(bool paused) = 0;
  // The new channel's handle for a scene manager; -1 when none is free.
  virtual int32_t attach(int32_t sceneManager) = 0;
  // Does nothing for -1.
  virtual void release(int32_t handle) = 0;
  // The eye and the point of interest of the main channel's active camera; false (both left
  // alone) when there is none.
  virtual bool getActiveView(_sSerial::_sVector3d& eye, _sSerial::_sVector3d& interest) const {
    (void)eye;
    (void)interest;
    return false;
  }
};
