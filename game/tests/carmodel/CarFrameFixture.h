// What the car parts' Mesa tests share: the renderer set up whole in a small window, one frame
// of the main pass (no post effects) with the test's draws read back from the window, and the
// count of pixels two pictures disagree on.
#pragma once

#include <GL/gl.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "game/renderer/Render.h"
#include "game/tests/renderer/RendererFixture.h"

namespace carmodel_test {

class CarFrameFixture : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 320; }
  int windowHeight() const override { return 240; }

  // The window's RGBA pixels after one frame whose main pass holds what draw queues.
  template <class Draw>
  std::vector<uint8_t> frame(Draw&& draw) {
    return mainPassFrame(std::forward<Draw>(draw));
  }

  // Pixels whose colour differs in some channel by more than tolerance.
  static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[i + c] - b[i + c]) > tolerance;
      n += differs ? 1 : 0;
    }
    return n;
  }
};

}  // namespace carmodel_test
