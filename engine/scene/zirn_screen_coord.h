// _sScreenCoord: a pixel rectangle of a render target, origin at the target's top-left, y
// growing downwards. A frame size of -1 means the window (_sSystem::ulWindowSizeX/Y); the GL
// back end flips y against the frame height.
#pragma once

#include <cstdint>

struct _sScreenCoord {
  int32_t slX = 0;
  int32_t slY = 0;
  int32_t slWidth = 0;
  int32_t slHeight = 0;
  int32_t slFrameWidth = -1;
  int32_t slFrameHeight = -1;
};
