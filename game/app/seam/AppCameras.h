// iAppCameras: what the application and the sequence manager call of the camera interface:
// the per-frame update of every live channel, and attaching and releasing the channel of a
// scene manager. The camera subsystem implements it and fills the cameras entry of
// cAppModules; with the entry empty no channel is updated.
#pragma once

#include <cstdint>

class iAppCameras {
public:
  virtual ~iAppCameras() = default;

  // cCameraChannel::update(paused) for every live channel.
  virtual void updateChannels(bool paused) = 0;
  // The new channel's handle for a scene manager; -1 when none is free.
  virtual int32_t attach(int32_t sceneManager) = 0;
  // Does nothing for -1.
  virtual void release(int32_t handle) = 0;
};
