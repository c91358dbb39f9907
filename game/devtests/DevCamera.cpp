// The developer tests' viewer camera in a channel.
#include "game/devtests/DevCamera.h"

#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"

namespace devcamera {

cCameraChannel* current() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

cCameraChannel* first() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getChannel(0) : nullptr;
}

int32_t addActive(cCameraChannel* channel, cCamera* camera) {
  if (channel == nullptr) {
    // Without a channel nothing would own the camera, so the caller must not use its pointer after
    // this.
    delete camera;
    return -1;
  }
  const int32_t slot = channel->addCamera(camera);
  // A negative slot skips the activation and goes back to the caller.
  if (slot >= 0) channel->setActive(slot);
  return slot;
}

void remove(cCameraChannel* channel, int32_t& slot) {
  if (channel != nullptr && slot >= 0) channel->remove(slot);
  // Reset even without a channel, so a second call removes nothing.
  slot = -1;
}

}  // namespace devcamera
