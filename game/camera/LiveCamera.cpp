#include "game/camera/LiveCamera.h"

#include <utility>

void cLiveCamera::update(bool bPause) {
  if (!bPause && bSwapRequest) {
    bSwapRequest = false;
    // The slots keep their boxes and the focus index stays: the camera now films the other car.
    if (ulCarCount == 2) {
      std::swap(appCarState[0], appCarState[1]);
      std::swap(apCar[0], apCar[1]);
      std::swap(afPathPos[0], afPathPos[1]);
      bForceCut = true;
    }
  }
  cSuperPlayCamera::update(bPause);
}
