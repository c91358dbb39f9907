// cLiveCamera: the race director of the live view of a race on a linked cabinet. Its owner can
// ask it to swap the two filmed cars; the swap takes effect at the next frame that is not
// paused and ends the running shot there, so the camera cuts to the other car.
#pragma once

#include "game/camera/SuperPlayCamera.h"

class cLiveCamera : public cSuperPlayCamera {
public:
  cLiveCamera() : bSwapRequest(false) { slKind = kKIND_LIVE; }

  void update(bool bPause) override;
  void requestSwap() { bSwapRequest = true; }
  bool isSwapRequested() const { return bSwapRequest; }

private:
  bool bSwapRequest;
};
