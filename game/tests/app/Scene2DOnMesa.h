// The 2D scene manager on the tests' Mesa under Xvfb, which the drawing tests read back from:
// the object system, the engine's scene and graph in a window of the given size with the test
// shader tree, the immediate work buffer, and a scene manager of the 2D slot cleared to black.
#pragma once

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

}  // namespace gametest
