// Simple buttons and the mouse drag driven by synthetic mouse events; drawing is read back from
// the primitive builder's work buffer (positions in the order the primitives were built).
#include <cstring>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/Primitive.h"
#include "game/util/ui/SimpleButton.h"

namespace {

struct Point {
  float x, y, z;
  bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << "," << p.y << "," << p.z << ")";
}

class DebugUiSimpleButton : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    _sPrimitive::initializeWorkBuffer(1 << 12, 16);
    cPrimitive::initialize();
  }
  void TearDown() override {
    cPrimitive::terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    UiFrames::TearDown();
  }
  // The positions a draw left in the work buffer.
  std::vector<Point> drawn(cSimpleButton& button) {
    const uint32_t before = _sPrimitive::getUsedVertexSize();
    button.draw(nullptr, _sScene::SCENE_CALLBACK_ATTR{});
    std::vector<Point> points((_sPrimitive::getUsedVertexSize() - before) / sizeof(Point));
    std::memcpy(points.data(), _sPrimitive::pVertexBuffer + before, points.size() * sizeof(Point));
    return points;
  }
  // The frame of a button at (10, 20) to (40, 50): the black rectangle behind, the white outline.
  static std::vector<Point> frameOf() {
    return {{10, 20, 0.1f}, {40, 20, 0.1f}, {10, 50, 0.1f}, {40, 50, 0.1f}, {10, 20, 0},
            {40, 20, 0},    {40, 50, 0},    {10, 50, 0},    {10, 20, 0}};
  }
  static std::vector<Point> plus(std::vector<Point> a, const std::vector<Point>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(DebugUiSimpleButton, EdgesAreInsideAndTheTriggerLastsOneFrame) {
  cSimpleButton simple;
  EXPECT_EQ(simple.fRight, 0.0f);
  EXPECT_EQ(simple.getFlags(), 0u);
  simple.initialize(10, 20, 40, 50);
  const struct {
    int x, y;
    bool inside;
  } points[] = {{10, 20, true}, {40, 50, true}, {25, 35, true}, {41, 35, false}, {25, 51, false}, {9, 20, false}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    move(p.x, p.y);
    button(true);
    frame();
    simple.execute();
    EXPECT_EQ(simple.getFlags(), p.inside ? 3u : 0u);
    frame();
    simple.execute();
    EXPECT_EQ(simple.getFlags(), p.inside ? 2u : 0u);  // held: bit 1 every frame, bit 0 once
    frame();
    simple.execute();
    EXPECT_EQ(simple.getFlags(), p.inside ? 2u : 0u);
    button(false);
    frame();
    simple.execute();
    EXPECT_EQ(simple.getFlags(), 0u);
  }
}

TEST_F(DebugUiSimpleButton, PlayTogglesPerClickAndDrawsItsSymbol) {
  cSimpleButtonPlay play;
  play.initialize(10, 20, 40, 50);
  EXPECT_EQ(play.slState, 0);
  const std::vector<Point> playSymbol = {{10, 20, 0}, {40, 35, 0}, {10, 50, 0}};
  const std::vector<Point> pauseSymbol = {{20, 20, 0}, {20, 50, 0}, {16, 20, 0}, {16, 50, 0},
                                          {30, 20, 0}, {30, 50, 0}, {34, 20, 0}, {34, 50, 0}};
  EXPECT_EQ(drawn(play), plus(frameOf(), playSymbol));
  const int expected[] = {1, 0, 1};
  for (int state : expected) {
    click(nullptr, 25, 35);
    play.execute();  // after the release frame: no trigger
    EXPECT_EQ(play.slState, 1 - state);
    move(25, 35);
    button(true);
    frame();
    play.execute();
    EXPECT_EQ(play.slState, state);
    frame();
    play.execute();  // still held: no second toggle
    EXPECT_EQ(play.slState, state);
    // Pressed or not, the play button draws its frame and symbol.
    EXPECT_EQ(drawn(play), plus(frameOf(), state == 1 ? pauseSymbol : playSymbol));
    button(false);
    frame();
  }
  play.slState = 7;
  EXPECT_EQ(drawn(play), frameOf());
}

TEST_F(DebugUiSimpleButton, PlainAndSkipButtonsFillWhilePressed) {
  cSimpleButton plain;
  plain.initialize(10, 20, 40, 50);
  cSimpleButtonSkip skip;
  skip.initialize(10, 20, 40, 50);
  const std::vector<Point> filled = {{10, 20, 0}, {40, 20, 0}, {10, 50, 0}, {40, 50, 0}};
  EXPECT_EQ(drawn(plain), frameOf());
  // Skip back: the bar at a quarter and the triangle pointing left; forward mirrored.
  const std::vector<Point> back = {{17.5f, 20, 0}, {17.5f, 50, 0}, {13.5f, 20, 0}, {13.5f, 50, 0},
                                   {40, 20, 0},    {17.5f, 35, 0}, {40, 50, 0}};
  const std::vector<Point> forward = {{32.5f, 20, 0}, {32.5f, 50, 0}, {36.5f, 20, 0}, {36.5f, 50, 0},
                                      {10, 20, 0},    {32.5f, 35, 0}, {10, 50, 0}};
  EXPECT_EQ(drawn(skip), plus(frameOf(), back));
  skip.slState = 1;
  EXPECT_EQ(drawn(skip), plus(frameOf(), forward));
  skip.slState = 2;
  EXPECT_EQ(drawn(skip), frameOf());
  move(25, 35);
  button(true);
  frame();
  plain.execute();
  skip.execute();
  EXPECT_EQ(skip.slState, 2);  // the owner sets it, clicks do not
  EXPECT_EQ(drawn(plain), filled);
  EXPECT_EQ(drawn(skip), filled);
  frame();
  plain.execute();
  EXPECT_EQ(drawn(plain), filled);  // held
  button(false);
  frame();
}

TEST_F(DebugUiSimpleButton, DragStartsInTheSecondHeldFrameAndEndsForOneEvaluation) {
  cMouseDrag drag;
  drag.slStartX = 5;
  drag.ulFlags = 0xff;
  drag.initialize();
  EXPECT_EQ(drag.slStartX, 0);
  EXPECT_EQ(drag.ulFlags, 0u);
  struct Step {
    int x, y;
    bool held;
    uint32_t flags;
    int startX, currentX;
  };
  const Step steps[] = {
      {10, 10, true, 0x1, 0, 0},   // pending
      {12, 11, true, 0x6, 12, 0},  // started: the start is where the mouse is now
      {20, 15, true, 0x2, 12, 20},  {30, 16, true, 0x2, 12, 30}, {31, 17, false, 0x8, 12, 31},  // ended
      {35, 17, false, 0x0, 12, 31},                                                             // the end bit is gone
      {40, 40, true, 0x1, 12, 31},   // one-frame press: pending,
      {40, 40, false, 0x0, 12, 31},  // then nothing
      {45, 45, false, 0x0, 12, 31},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y << (s.held ? " held" : ""));
    move(s.x, s.y);
    button(s.held);
    frame();
    drag.evaluate();
    EXPECT_EQ(drag.ulFlags, s.flags);
    EXPECT_EQ(drag.slStartX, s.startX);
    EXPECT_EQ(drag.slCurrentX, s.currentX);
  }
  EXPECT_EQ(drag.slStartY, 11);
  EXPECT_EQ(drag.slCurrentY, 17);
  cMouseDrive drive;
  drive.hijack();
  drive.draw(1, 2);
  EXPECT_EQ(cMouseDrive::wSteer, 200.0f);
  EXPECT_EQ(cMouseDrive::wSteerCenter, 16.0f);
}

}  // namespace
