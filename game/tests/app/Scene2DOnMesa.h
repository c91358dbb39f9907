// The 2D scene manager on the tests' Mesa under Xvfb, which the drawing tests read back from:
// the object system, the engine's scene and graph in a window of the given size with the test
// shader tree, the immediate work buffer, and a scene manager of the 2D slot cleared to black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class _sSceneManager;

namespace gametest {

// The scene without a manager of its own; false with the failure recorded when the graph does
// not come up. stop2DOnMesa (with null) is due either way.
bool startSceneOnMesa(int width, int height, const char* title);
// The scene and the 2D manager, or null with the failure recorded when the graph does not come
// up; stop2DOnMesa is due either way.
_sSceneManager* start2DOnMesa(int width, int height, const char* title);
// Takes down what start2DOnMesa brought up; the manager may be null (not made or already gone).
void stop2DOnMesa(_sSceneManager* manager);

// The game's 2D pass cleared to an even grey at each frame and the back buffer's pass not
// cleared over it: the ground the pixel tests tell the 2D layer's screens from. False, with the
// failure recorded, when either pass is missing.
bool greyGroundUnderThe2DLayer(uint8_t grey);

// A frame of the window read back (RGBA, the bottom row first), looked at in the 2D layer's
// design units: the origin at the window's middle, y up.
struct DesignFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at a design point.
  std::array<uint8_t, 3> at(float x, float y) const;
  // Pixels of the design box [x0, x1) x [y0, y1) that differ from the other frame's.
  int diff(const DesignFrame& other, float x0, float y0, float x1, float y1) const;
};
// The window of that size read back as the passes last rendered it.
DesignFrame readFrame(int width, int height);

}  // namespace gametest
