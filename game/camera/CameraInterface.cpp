/*
 * Owns the camera channels and updates them from a list kept apart from the slots, so a channel
 * that found the table full still runs. slMainChannel starts at -1 and attach does not set it, so
 * getActiveView returns false until a caller stores a slot there.
 */
#include "game/camera/CameraInterface.h"

#include <algorithm>
#include <unordered_set>

cCameraInterface::cCameraInterface() : slMainChannel(-1), seam_(*this) {}

cCameraInterface::~cCameraInterface() {
  std::unordered_set<cCameraChannel*> deleted;
  std::vector<cCameraChannel*> list;
  list.swap(vpChannel);
  for (cCameraChannel* channel : list) {
    bool slotted = false;
    for (int32_t i = 0; i < kSlotCount; ++i) slotted = slotted || pSlot[i] == channel;
    if (slotted || !deleted.insert(channel).second) continue;
    delete channel;
  }
  removeAll();
  // An instance that is not the published one leaves the pointer alone when it dies.
  if (_pInstance == this) _pInstance = nullptr;
}

int32_t cCameraInterface::attach(int32_t sceneManager) {
  auto* channel = new cCameraChannel(sceneManager, 0.0f);
  channel->initialize();
  const int32_t slot = regist(channel);
  vpChannel.push_back(channel);
  return slot;
}

bool cCameraInterface::release(int32_t n) {
  cCameraChannel* channel = getChannel(n);
  if (channel == nullptr) return false;
  // The channel leaves the update list before erase destroys it, or updateChannels would call a
  // dead object.
  vpChannel.erase(std::remove(vpChannel.begin(), vpChannel.end(), channel), vpChannel.end());
  erase(n);
  return true;
}

void cCameraInterface::updateChannels(bool bPause) {
  for (size_t i = 0; i < vpChannel.size(); ++i) vpChannel[i]->update(bPause);
}

bool cCameraInterface::getActiveView(_sSerial::_sVector3d& eye, _sSerial::_sVector3d& interest) const {
  const cCameraChannel* channel = getMainChannel();
  const cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
  if (camera == nullptr) return false;
  eye = camera->v3Position;
  interest = camera->v3Interest;
  return true;
}
