// pelu::Environment: the animation library's settings, static members only. Playback is
// frame-stepped (an animation advances by its speed at each update) unless dependOnTime switched
// it to time-based playback at a number of frames per second; _invSlerpEpsilon is the threshold
// of the reference-based arc choice of SceneElementProperty::slerp (0: always the shorter arc).
#pragma once

#include <cstdint>

namespace pelu {

class Environment {
public:
  static int32_t _updateMode;       // 0 frame-stepped, 1 time-based
  static uint16_t _framePerSecond;  // frames per second of time-based playback
  static float _invSlerpEpsilon;    // a public setting; the library never changes it

  // Switches to time-based playback at fps frames per second. 0 takes the engine's rate: 60
  // divided by its frame interval, or 60 when the interval is 0 (no wait). There is no way
  // back to frame-stepped playback.
  static void dependOnTime(uint16_t fps);
};

}  // namespace pelu
