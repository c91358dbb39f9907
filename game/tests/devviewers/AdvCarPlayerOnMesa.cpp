// A car clip player drawing the data tree's first car on the tests' Mesa: while the clip plays
// the pixels where the body stands differ from the cleared picture, and once the player has
// passed the clip's last frame the car is drawn no more.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/devviewers/AdvCarPlayer.h"
#include "game/tests/carmodel/TreeCarFixture.h"
#include "game/util/Arith.h"
#include "tools/clipwriter/ClipWriter.h"

namespace {

using Vec = _sSerial::_sVector3d;

class AdvCarPlayerOnMesa : public carmodel_test::TreeCarFixture {
protected:
  // Pixels that differ in the 9 x 9 box around the window pixel where a point of the car's
  // own frame is seen.
  size_t differingAtBody(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const cCarState& state,
                         const Vec& local) const {
    float x = 0.0f, y = 0.0f;
    cArith::calcScreenCoordinate(state.matrix.transformPoint(local), camera_.mtxView, camera_.mtxProjection,
                                 static_cast<float>(windowWidth()), static_cast<float>(windowHeight()), x, y);
    const int px = static_cast<int>(std::lround(x));
    const int py = windowHeight() - 1 - static_cast<int>(std::lround(y));  // rows bottom first
    size_t n = 0;
    for (int j = py - 4; j <= py + 4; ++j) {
      for (int i = px - 4; i <= px + 4; ++i) {
        if (i < 0 || j < 0 || i >= windowWidth() || j >= windowHeight()) continue;
        const size_t at = (static_cast<size_t>(j) * windowWidth() + i) * 4;
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[at + c] - b[at + c]) > 8;
        n += differs ? 1 : 0;
      }
    }
    return n;
  }
};

TEST_F(AdvCarPlayerOnMesa, TheCarShowsWhileItsClipPlays) {
  const std::vector<uint8_t> cleared = frame([] {});
  // The car creeping forward through the middle of the view.
  const std::vector<Vec> points = {{0, 0, -0.2f}, {0, 0, 0}, {0, 0, 0.2f}};
  const clipwriter::Bytes bytes = clipwriter::carClip(clipwriter::alongPoints(points), 0);
  cAdvCarPlayer player;
  player.initialize(nullptr, model_.get());
  ASSERT_TRUE(player.clip.initializeFromMemory(bytes.data(), bytes.size()));
  player.start(0, 1.0f);
  int shown = 0;
  for (int tick = 0; tick < 10; ++tick) {
    player.tick();
    player.update();
    const bool playing = player.bPlaying;
    const std::vector<uint8_t> picture = frame([&] { player.draw(); });
    const size_t body = differingAtBody(cleared, picture, player.carState, Vec{0.0f, 0.6f, 0.0f});
    if (playing) {
      EXPECT_EQ(body, 81u) << "tick " << tick << ": the body covers its place";
      ++shown;
    } else {
      EXPECT_EQ(differing(cleared, picture, 8), 0u) << "tick " << tick << ": past the last frame nothing is drawn";
    }
  }
  EXPECT_EQ(shown, 2) << "frames 0 and 1 show; the tick that samples frame 2 ends the run";
  player.terminate();
}

}  // namespace
