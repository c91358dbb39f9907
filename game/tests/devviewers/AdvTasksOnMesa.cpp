// The demo clip's fades and overlays drawn by the renderer on the tests' Xvfb, read back by
// pixels: a fade out of one second half dark at 500 ms and black from 1000 ms on, over a white
// picture; a centred overlay covering exactly its rectangle; an overlay without a colour drawing
// nothing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/devviewers/AdvTask.h"
#include "game/renderer/Renderer.h"
#include "game/tests/app/ClockFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/ActionParam.h"
#include "game/util/Primitive.h"
#include "game/util/PetitTaskManager.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Draws petit tasks over a white main scene and reads the frame back. Each test adds tasks to
// tasks_, calls show() for one update and draw, then looks up single pixels with at().
class AdvTasksOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return kW; }
  int windowHeight() const override { return kH; }
  void SetUp() override {
    RendererFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the renderer is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // An existing primitive instance is borrowed; only one created here is terminated in TearDown.
    ownPrimitive_ = cPrimitive::pInstance == nullptr;
    if (ownPrimitive_) cPrimitive::initialize();
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8::white);
    savedW_ = _sSystem::ulWindowSizeX;
    savedH_ = _sSystem::ulWindowSizeY;
    // These sizes are global to the process, so the old values are kept and put back in TearDown.
    _sSystem::ulWindowSizeX = kW;
    _sSystem::ulWindowSizeY = kH;
    clock_.SetUp();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The tasks go first, while the clock and the primitive work buffer they were run with still
      // exist.
      tasks_.removeAll();
      clock_.TearDown();
      _sSystem::ulWindowSizeX = savedW_;
      _sSystem::ulWindowSizeY = savedH_;
      _sPrimitive::terminateWorkBuffer();
      if (ownPrimitive_) cPrimitive::terminate();
    }
    RendererFixture::TearDown();
  }
  std::vector<uint8_t> show() {
    tasks_.update();
    return mainPassFrame([&] { tasks_.draw(); });
  }
  // The read-back has its bottom row first, while top counts down from the upper edge. For x 320,
  // top 240 the row is 479 - 240 = 239, giving byte (239 * 640 + 320) * 4 = 613120.
  static const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int top) {
    return &rgba[(static_cast<size_t>(kH - 1 - top) * kW + x) * 4];
  }

  // The game clock on a wall clock the test moves.
  struct Clock : clock_test::ClockFixture {
    // An empty body makes the gtest fixture concrete, so it can be a plain member; the using lines
    // open its functions to the tests.
    void TestBody() override {}
    using ClockFixture::SetUp;
    using ClockFixture::TearDown;
    using ClockFixture::frame;
  } clock_;
  cPetitTaskManager tasks_;
  bool ownPrimitive_ = false;
  unsigned long savedW_ = 0, savedH_ = 0;
};

TEST_F(AdvTasksOnMesa, AFadeOutDarkensToBlackAndHolds) {
  auto* fader = new cAdvTaskFader();
  fader->initialize(_sSerial::_sColor8{0u}, _sSerial::_sColor8::black, 1000);
  tasks_.addTail(fader);
  const struct {
    uint32_t ms;
    int low, high;
  } steps[] = {{0, 250, 255}, {500, 120, 136}, {500, 0, 4}, {700, 0, 4}};
  for (const auto& s : steps) {
    clock_.frame(s.ms);
    const std::vector<uint8_t> rgba = show();
    ASSERT_FALSE(rgba.empty());
    for (const int x : {5, 320, 630}) {
      const uint8_t* p = at(rgba, x, 240);
      EXPECT_GE(p[0], s.low) << fader->slElapsed << " ms at x " << x;
      EXPECT_LE(p[0], s.high) << fader->slElapsed << " ms at x " << x;
      EXPECT_EQ(p[0], p[2]);
    }
  }
  // The list must keep a finished task, since fader is still read here.
  EXPECT_TRUE(fader->isFinished()) << "finished, and still drawn";
}

// Builds a 100 x 50 overlay centred on (320, 240), spanning x 270 to 370 and y 215 to 265.
cAdvTaskPoly2d* overlay(uint32_t colour, bool withColour) {
  auto* t = new cAdvTaskPoly2d();
  auto* p = new cActVector2dFix();
  p->vecValue = {320.0f, 240.0f};
  auto* w = new cActFloatFix();
  w->fValue = 100.0f;
  auto* h = new cActFloatFix();
  h->fValue = 50.0f;
  t->attachPositionOperator(p, true);
  t->attachWidthOperator(w, true);
  t->attachHeightOperator(h, true);
  if (withColour) {
    auto* c = new cActColor8Fix();
    c->colValue = _sSerial::_sColor8{colour};
    t->attachColorOperator(c, true);
  }
  t->slOrigin = 4;  // CENTER_CENTER
  t->slDuration = 10000;
  return t;
}

TEST_F(AdvTasksOnMesa, ACentredOverlayCoversItsRectangle) {
  tasks_.addTail(overlay(0xFFFF0000u, true));
  const std::vector<uint8_t> rgba = show();
  ASSERT_FALSE(rgba.empty());
  const auto red = [&](int x, int y) {
    const uint8_t* p = at(rgba, x, y);
    return p[0] > 200 && p[1] < 40 && p[2] < 40;
  };
  // Inside, at its corners and middle.
  for (const auto& [x, y] : {std::pair{271, 216}, {368, 216}, {271, 263}, {368, 263}, {320, 240}}) {
    // The samples stay one pixel clear of the edge pixels, so rounding at the border cannot decide
    // the result.
    EXPECT_TRUE(red(x, y)) << x << "," << y;
  }
  // Just outside each side.
  for (const auto& [x, y] : {std::pair{268, 240}, {372, 240}, {320, 213}, {320, 267}}) {
    EXPECT_FALSE(red(x, y)) << x << "," << y;
  }
}

TEST_F(AdvTasksOnMesa, AnOverlayWithoutColourDrawsNothing) {
  tasks_.addTail(overlay(0, false));
  const std::vector<uint8_t> rgba = show();
  ASSERT_FALSE(rgba.empty());
  for (const auto& [x, y] : {std::pair{320, 240}, {275, 220}}) {
    const uint8_t* p = at(rgba, x, y);
    // White sums to 765; an opaque overlay lacking even one channel could reach 510 at most and
    // would fail.
    EXPECT_GT(p[0] + p[1] + p[2], 3 * 240) << "the white picture at " << x << "," << y;
  }
}

}  // namespace
