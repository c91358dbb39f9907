// The library-wide settings.
#include "animation/Environment.h"

#include "engine/system/System.h"

namespace pelu {

int32_t Environment::_updateMode = 0;
uint16_t Environment::_framePerSecond = 0;
float Environment::_invSlerpEpsilon = 0.0f;

void Environment::dependOnTime(uint16_t fps) {
  if (fps == 0) {
    // A frame interval of 0 means the engine does not wait for the display: it still runs its
    // animations at the display's 60 frames a second rather than dividing by nothing.
    const uint32_t interval = _sSystem::ulIntervalCount;
    fps = static_cast<uint16_t>(interval == 0 ? 60u : 60u / interval);
  }
  _framePerSecond = fps;
  _updateMode = 1;
}

}  // namespace pelu
