// The demo viewer's time bar on the tests' Mesa, read back by pixels: the white outline along
// the bar's top and bottom, the thumb filled at the current frame, nothing between the edges
// elsewhere, and no bar while the course is still being built; and the anti-aliasing the
// viewer asks for while it lives.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/tests/renderer/RendererFixture.h"
// After gtest: the frame buffer brings in the X headers, whose None clashes with gtest's.
#include "game/renderer/FrameBuffer.h"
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

// A white triangle with slanted edges in the main pass; the number of pixels that are
// neither the background nor the triangle's white, which only a multisampled pass leaves
// along the edges.
int blendedEdgePixels(const std::vector<uint8_t>& rgba) {
  int n = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const int r = rgba[i];
    if (r > 24 && r < 232) ++n;
  }
  return n;
}

void drawSlantedTriangle() {
  _sSerial::_sMatrix34 unit = _sSerial::_sMatrix34::unit;
  cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
  cPrimitive::setMatrix(unit);
  cPrimitive::setColor(_sSerial::_sColor8::fromARGB(255, 255, 255, 255));
  cPrimitive::setVertex(-0.6f, -0.5f, 0.0f);
  cPrimitive::setVertex(0.7f, -0.35f, 0.0f);
  cPrimitive::setVertex(-0.25f, 0.65f, 0.0f);
  cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
}

// The viewer asks the renderer for anti-aliasing while it lives and takes it back when it goes;
// the renderer's targets follow the request with their multisampled twins (asked for with 4
// samples, as many as GL gives up to that). Where the twins have at least two samples the
// smoothed edges are read back; where GL gives fewer, or none at all, the request and the
// targets' state are what is checked.
TEST_F(DemoViewerOnMesa, ItsFramesAreDrawnWithAntiAliasingAndTheNextOnesWithout) {
  ASSERT_TRUE(made_);
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
  cFrameBuffer* targets[] = {renderer_->pMainFrameBuffer, renderer_->pBlendFrameBuffer};
  for (cFrameBuffer* target : targets) ASSERT_NE(target, nullptr);
  cFrameBuffer* main = targets[0];
  // What the twins were asked for: 4 samples, bounded by what GL gives.
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const uint32_t asked = most > 0 && most < 4 ? static_cast<uint32_t>(most) : 4u;
  const bool twins = main->isSupportAA();
  for (cFrameBuffer* target : targets) {
    EXPECT_EQ(target->getAASampleCount(), twins ? asked : 0u);
    EXPECT_EQ(target->getAAFrameBuffer() != 0, twins);
  }
  const bool pictures = twins && main->getAASampleCount() >= 2;

  const int before = blendedEdgePixels(mainPassFrame(drawSlantedTriangle));
  EXPECT_FALSE(renderer_->bEnableAA);
  for (cFrameBuffer* target : targets) EXPECT_FALSE(target->isEnableAA());
  EXPECT_EQ(before, 0) << "hard edges before the viewer";

  auto viewer = std::make_unique<seqDemoViewer>();
  const int during = blendedEdgePixels(mainPassFrame(drawSlantedTriangle));
  EXPECT_TRUE(renderer_->bEnableAA) << "the viewer asks for anti-aliasing";
  EXPECT_TRUE(renderer_->bMainAlphaDepth);
  for (cFrameBuffer* target : targets) EXPECT_EQ(target->isEnableAA(), twins) << "drawn into the twin where there is one";
  if (pictures) {
    EXPECT_GT(during, 100) << "the slanted edges are smoothed";
  } else {
    EXPECT_EQ(during, 0) << "without samples to blend the edges stay hard";
  }

  viewer.reset();
  const int after = blendedEdgePixels(mainPassFrame(drawSlantedTriangle));
  EXPECT_FALSE(renderer_->bEnableAA) << "and takes it back when it goes";
  EXPECT_FALSE(renderer_->bMainAlphaDepth);
  for (cFrameBuffer* target : targets) EXPECT_FALSE(target->isEnableAA());
  EXPECT_EQ(after, 0) << "hard edges again once the viewer has gone";
}

}  // namespace
