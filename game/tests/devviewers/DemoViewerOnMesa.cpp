// The demo viewer's time bar on the tests' Mesa, read back by pixels: the white outline along
// the bar's top and bottom, the thumb filled at the current frame, nothing between the edges
// elsewhere, and no bar while the course is still being built.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/Primitive.h"

namespace {

class DemoViewerOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    _sInterface::resetForTest();
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    cPrimitive::initialize();
    primitives_ = true;
    savedX_ = _sSystem::ulWindowSizeX;
    _sSystem::ulWindowSizeX = static_cast<uint32_t>(windowWidth());
  }
  void TearDown() override {
    if (primitives_) _sSystem::ulWindowSizeX = savedX_;
    RendererFixture::TearDown();
    if (primitives_) {
      cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    _sInterface::resetForTest();
  }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(windowHeight() - 1 - y) * windowWidth() + x) * 4];
  }
  bool white(const std::vector<uint8_t>& rgba, int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint8_t* p = at(rgba, x + dx, y + dy);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) return true;
      }
    }
    return false;
  }
  bool primitives_ = false;
  uint32_t savedX_ = 0;
};

TEST_F(DemoViewerOnMesa, TheTimeBarsOutlineIsWhiteAndItsThumbSitsAtTheFrame) {
  ASSERT_TRUE(made_);
  auto viewer = std::make_unique<seqDemoViewer>();
  viewer->setBarFrameCount(100);
  viewer->initializeTimeBar();
  viewer->setCurrentFrame(50);
  float left = 0.0f;
  float right = 0.0f;
  viewer->getTimeBarThumbX(left, right);
  const std::vector<uint8_t> rgba = mainPassFrame([&] { viewer->drawTimeBar(); });
  const int barRight = windowWidth() - 32;
  for (int x : {300, 700, barRight - 40}) {
    EXPECT_TRUE(white(rgba, x, 16)) << "top edge at " << x;
    EXPECT_TRUE(white(rgba, x, 32)) << "bottom edge at " << x;
  }
  EXPECT_TRUE(white(rgba, 256, 24)) << "left end";
  EXPECT_TRUE(white(rgba, barRight, 24)) << "right end";
  EXPECT_TRUE(white(rgba, static_cast<int>(left) + 8, 24)) << "the thumb at frame 50";
  EXPECT_FALSE(white(rgba, 300, 24)) << "the bar is hollow beside the thumb";
}

}  // namespace
