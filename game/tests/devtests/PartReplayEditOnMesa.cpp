// The part replay editor's curve graph on the tests' Mesa, read back by pixels: the white frame
// at x 128 and 640, the selected curve's line at its values, the cyan range marks, and nothing
// at all before a recording exists.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/Primitive.h"
#include "game/tests/devtests/ReplayEditFixture.h"

namespace {

class PartReplayGraphOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    _sInterface::resetForTest();
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    cPrimitive::initialize();
    primitives_ = true;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeY = static_cast<uint32_t>(windowHeight());
  }
  void TearDown() override {
    if (primitives_) _sSystem::ulWindowSizeY = savedY_;
    RendererFixture::TearDown();
    if (primitives_) {
      cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    _sInterface::resetForTest();
  }
  // The pixel at (x, top-down y).
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(windowHeight() - 1 - y) * windowWidth() + x) * 4];
  }
  // Whether a pixel within 1 of (x, y) is near the colour.
  bool near(const std::vector<uint8_t>& rgba, int x, int y, int r, int g, int b) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint8_t* p = at(rgba, x + dx, y + dy);
        if (std::abs(p[0] - r) < 60 && std::abs(p[1] - g) < 60 && std::abs(p[2] - b) < 60) return true;
      }
    }
    return false;
  }
  bool primitives_ = false;
  uint32_t savedY_ = 0;
};

TEST_F(PartReplayGraphOnMesa, TheFrameTheSelectedCurveAndTheRangeMarksAppear) {
  ASSERT_TRUE(made_);
  seqPartReplayEdit edit;
  const int yc = windowHeight() / 2;
  const std::vector<uint8_t> empty = mainPassFrame([&] { edit.drawGraph(); });
  EXPECT_FALSE(near(empty, 128, yc + 100, 255, 255, 255)) << "no graph without a recording";

  edit.quickLoadReplayFromSlot(0);
  for (int32_t f = 0; f < seqPartReplayEdit::kFrames; ++f) edit.setReplay(seqPartReplayEdit::kCURVE_ACCEL, f, 200);
  edit.setCaret(40, 60);
  edit.setGraphFirstFrame(0);
  const std::vector<uint8_t> atStart = mainPassFrame([&] { edit.drawGraph(); });
  EXPECT_TRUE(near(atStart, 128, yc + 100, 255, 0, 255)) << "the replay position, frame 0, over the frame line";
  // From frame 10 the replay position (frame 0) is off the graph.
  edit.setGraphFirstFrame(10);
  const std::vector<uint8_t> rgba = mainPassFrame([&] { edit.drawGraph(); });
  EXPECT_TRUE(near(rgba, 128, yc + 100, 255, 255, 255)) << "left frame line";
  EXPECT_TRUE(near(rgba, 640, yc - 100, 255, 255, 255)) << "right frame line";
  EXPECT_TRUE(near(rgba, 128 + 4 * 20, yc - 200, 255, 64, 64)) << "the accelerator at 200";
  EXPECT_TRUE(near(rgba, 128 + 4 * 30, yc + 150, 0, 255, 255)) << "the range start";
  EXPECT_TRUE(near(rgba, 128 + 4 * 50, yc + 150, 0, 255, 255)) << "the range end";
  EXPECT_FALSE(near(rgba, 128 + 4 * 60, yc + 150, 0, 255, 255)) << "no mark past the range";
  EXPECT_FALSE(near(rgba, 700, yc - 200, 255, 64, 64)) << "no curve past the graph's 129 frames";
}

// A one-frame clip whose body stands at (0, -0.4, -10) and whose wheels stand off to the side:
// seen from the fixture's camera at (0, 0, 2), the red wire car's front and back edges cross the
// middle column where the projection puts them, and nothing is drawn between them.
TEST_F(PartReplayGraphOnMesa, AWireCarsOutlineAppearsWhereItsEdgesProject) {
  ASSERT_TRUE(made_);
  replayedit_test::Bytes clip(76 + 244, 0);
  replayedit_test::put32(clip, 0, 1);
  for (int k = 0; k < 5; ++k) {
    for (int d = 0; d < 3; ++d) replayedit_test::putFloat(clip, 76 + 48 * k + 4 * (4 * d + d), 1.0f);
    replayedit_test::putFloat(clip, 76 + 48 * k + 12, k == 0 ? 0.0f : 6.0f);
    replayedit_test::putFloat(clip, 76 + 48 * k + 28, k == 0 ? -0.4f : 0.0f);
    replayedit_test::putFloat(clip, 76 + 48 * k + 44, -10.0f);
  }
  const std::string file = temp_.file("wire.clip");
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(clip.data(), 1, clip.size(), f), clip.size());
    std::fclose(f);
  }
  seqPartReplayEdit::cWireCar wire;
  wire.initialize();
  ASSERT_TRUE(wire.load(file.c_str()));
  wire.update();
  const std::vector<uint8_t> rgba =
      mainPassFrame([&] { wire.draw(_sSerial::_sColor8::fromARGB(255, 255, 160, 160)); });
  // The pixel row of a point at height y and depth z in front of the camera.
  const auto row = [this](float y, float z) {
    const float ndc = (y / (2.0f - z)) / std::tan(0.5f);
    return static_cast<int>(std::lround(windowHeight() / 2.0 - ndc * windowHeight() / 2.0));
  };
  const int x = windowWidth() / 2;
  EXPECT_TRUE(near(rgba, x, row(-0.4f, -10.0f + 2.0975f), 255, 160, 160)) << "the lower front edge";
  EXPECT_TRUE(near(rgba, x, row(-0.4f, -10.0f - 2.0453f), 255, 160, 160)) << "the lower back edge";
  EXPECT_TRUE(near(rgba, x, row(0.4f, -10.0f + 2.0975f), 255, 160, 160)) << "the upper front edge";
  EXPECT_FALSE(near(rgba, x, (row(-0.4f, -7.9025f) + row(0.4f, -7.9025f)) / 2, 255, 160, 160))
      << "the outline is hollow";
}

}  // namespace
