// The value animators over the examples of their rules, each built from its script words and
// updated frame by frame; the path, car and shot animators on their own inputs; the divisions
// by zero the rules leave open; and the finished test of holders that configure the linear
// animators by their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/devviewers/ActColor8.h"
#include "game/devviewers/ActFloat.h"
#include "game/devviewers/ActLinear.h"
#include "game/devviewers/ActVector.h"
#include "game/tests/devviewers/DevviewersFixtures.h"

namespace devviewers_test {
namespace {

constexpr float kDeg = 0.017453292f;

// The value after update n (1-based).
struct Check {
  int update;
  Values value;
};

// Checks for updates 1, 2, ... of a single-number value.
std::vector<Check> series(std::initializer_list<float> values) {
  std::vector<Check> out;
  int n = 0;
  for (float v : values) out.push_back({++n, {v}});
  return out;
}
// The same for a colour whose red, green and blue run alike and whose alpha is fixed.
std::vector<Check> greys(std::initializer_list<float> values, float alpha) {
  std::vector<Check> out;
  int n = 0;
  for (float v : values) out.push_back({++n, {v, v, v, alpha}});
  return out;
}

struct Case {
  const char* what;
  Kind kind;
  cAdvEntity::FLOATCONVMODE mode;
  std::string line;
  int32_t used;
  std::vector<Check> checks;
  float tolerance = 1e-5f;
};

// The nested interpolation: the inner one runs 0 to 1 over 5 frames, the outer one from it
// to 2 over 10.
std::vector<Check> nested() {
  std::vector<Check> out;
  for (int n = 1; n <= 14; ++n) {
    const float c = static_cast<float>(n - 1);
    const float inner = std::min(c / 5.0f, 1.0f);
    out.push_back({n, {inner + std::min(c / 10.0f, 1.0f) * (2.0f - inner)}});
  }
  return out;
}

TEST(DevviewersAnimator, TheRulesExamples) {
  constexpr auto kAsWritten = cAdvEntity::kFLOATCONVMODE_AS_WRITTEN;
  constexpr auto kDegree = cAdvEntity::kFLOATCONVMODE_DEGREE;
  const Case cases[] = {
      {"linear with STOP holds its end", Kind::kFloat, kAsWritten, "LINEAR 0 10 10 STOP", 5,
       series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10})},
      {"linear with another word runs on", Kind::kFloat, kAsWritten, "LINEAR 0 10 10 GO", 5,
       series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"the stop word in any case", Kind::kFloat, kAsWritten, "linear 0 10 10 stop", 5, {{12, {10}}, {20, {10}}}},
      {"duration 0 shows the end at once", Kind::kFloat, kAsWritten, "LINEAR 3 7 0 STOP", 5, series({7, 7, 7})},
      {"an angle line in degrees", Kind::kFloat, kDegree, "LINEAR 0 90 30 STOP", 5,
       {{1, {0}}, {31, {90 * kDeg}}, {40, {90 * kDeg}}}},
      {"white to opaque black over 2", Kind::kColour, kAsWritten, "LINEAR 255 255 255 255 0 0 0 255 2", 10,
       greys({255, 128, 0, 0}, 255)},
      {"there and back over 4", Kind::kColour, kAsWritten, "LINEAR2 0 0 0 0 200 200 200 200 4", 10,
       {{1, {0, 0, 0, 0}}, {2, {100, 100, 100, 100}}, {3, {200, 200, 200, 200}}, {4, {100, 100, 100, 100}},
        {5, {0, 0, 0, 0}}, {6, {0, 0, 0, 0}}}},
      {"there and back over 5, one step past the start", Kind::kColour, kAsWritten,
       "LINEAR2 50 50 50 255 200 200 200 255 5", 10, greys({50, 125, 200, 125, 50, 0, 0}, 255)},
      {"there and back over 61 turns at 30", Kind::kColour, kAsWritten, "LINEAR2 0 0 0 255 240 240 240 255 61", 10,
       {{31, {240, 240, 240, 255}}, {61, {0, 0, 0, 255}}}},
      {"a strip through 0:0 30:90 60:0", Kind::kFloat, kAsWritten, "STRIP 3 0:0 30:90 60:0", 5,
       {{1, {0}}, {16, {45 * kDeg}}, {31, {90 * kDeg}}, {46, {45 * kDeg}}, {61, {0}}, {80, {0}}}},
      {"a strip from frame 10 waits", Kind::kFloat, kAsWritten, "STRIP 2 10:90 20:0", 4,
       {{1, {0}}, {10, {0}}, {11, {90 * kDeg}}, {16, {45 * kDeg}}, {21, {0}}}},
      {"a strip of two nodes holds its last", Kind::kFloat, kAsWritten, "STRIP 2 0:0 60:90", 4,
       {{61, {90 * kDeg}}, {70, {90 * kDeg}}}},
      {"a strip of one node never moves", Kind::kFloat, kAsWritten, "STRIP 1 0:45", 3, {{1, {0}}, {5, {0}}}},
      {"rational homing is constant", Kind::kFloat, kAsWritten, "RATIONAL 0 10 0.5", 4, series({5, 5, 5})},
      {"damping lags a line", Kind::kFloat, kAsWritten, "DAMPINGOP 0.5 LINEAR 0 10 10 STOP", 7,
       series({0, 0.5f, 1.25f, 2.125f})},
      {"damping a constant copies it first", Kind::kVector, kAsWritten, "DAMPINGOP 0.1 FIX 4 5 6", 6,
       {{1, {4, 5, 6}}, {2, {4, 5, 6}}}},
      {"a shot slows to rest", Kind::kVector, kAsWritten, "SHOOT 0 0 0 10 0 0 2 0.5", 9,
       {{1, {2, 0, 0}}, {2, {3, 0, 0}}, {3, {3.5f, 0, 0}}, {4, {3.75f, 0, 0}}, {40, {4, 0, 0}}}},
      {"interpolating two constants", Kind::kFloat, kAsWritten, "INTERPOLATEOP 10 FIX 0 FIX 100", 6,
       series({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}), 1e-4f},
      {"interpolating without duration runs the second operand alone", Kind::kFloat, kAsWritten,
       "INTERPOLATEOP 0 FIX 5 LINEAR 0 10 10 STOP", 9, series({0, 1, 2, 3})},
      {"the same for vectors", Kind::kVector, kAsWritten, "INTERPOLATEOP 0 FIX 9 9 9 LINEAR 0 0 0 10 20 30 10 STOP", 15,
       {{1, {0, 0, 0}}, {2, {1, 2, 3}}, {3, {2, 4, 6}}}},
      {"a vector line with another word runs on", Kind::kVector, kAsWritten, "LINEAR 0 0 0 1 2 3 2 GO", 9,
       {{1, {0, 0, 0}}, {2, {0.5f, 1, 1.5f}}, {3, {1, 2, 3}}, {4, {1.5f, 3, 4.5f}}}},
      {"a vector damper lags a line", Kind::kVector, kAsWritten, "DAMPINGOP 0.25 LINEAR 0 0 0 10 20 30 10 STOP", 11,
       {{1, {0, 0, 0}}, {2, {0.25f, 0.5f, 0.75f}}, {3, {0.6875f, 1.375f, 2.0625f}}}},
      {"interpolating a vector line to a constant", Kind::kVector, kAsWritten,
       "INTERPOLATEOP 2 LINEAR 0 0 0 4 4 4 4 STOP FIX 8 8 8", 15,
       {{1, {0, 0, 0}}, {2, {4.5f, 4.5f, 4.5f}}, {3, {8, 8, 8}}}},
      {"nested interpolations in ten words", Kind::kFloat, kAsWritten, "INTERPOLATEOP 10 INTERPOLATEOP 5 FIX 0 FIX 1 FIX 2",
       10, nested()},
      {"a quarter blend", Kind::kVector, kAsWritten, "BLENDOP 0.25 FIX 0 0 0 FIX 4 8 12", 10,
       {{1, {1, 2, 3}}, {7, {1, 2, 3}}}},
      {"a 2D constant", Kind::kVector2d, kAsWritten, "FIX 3 -4", 3, {{1, {3, -4}}, {9, {3, -4}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int32_t used = -7;
    std::unique_ptr<cActionParam> a(build(k.kind, k.line, k.mode, &used));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(used, k.used);
    int n = 0;
    for (const Check& c : k.checks) {
      while (n < c.update) {
        a->update();
        ++n;
      }
      EXPECT_TRUE(near(valueOf(a.get()), c.value, k.tolerance)) << "update " << c.update;
    }
  }
}

TEST(DevviewersAnimator, ThePathRunsToEitherEndAndStays) {
  const std::unique_ptr<cCourse> course = pathCourse(straightPoints(100));
  ContextScope scope(course.get(), nullptr);
  struct Run {
    const char* line;
    int updates;
    float position;
    Vec value;  // at the last update
  };
  // Travelling +x the side is +z; travelling -x it is -z. Offsets: 1 sideways, 2 up, 3 forward.
  const Run runs[] = {
      {"PATH CENTER 50 1 1 2 3", 49, 99.0f, {98 + 3, 2, 1}},
      {"PATH CENTER 50 1 1 2 3", 60, 99.0f, {99 + 3, 2, 1}},
      {"PATH CENTER 50 -1 1 2 3", 50, 0.0f, {1 - 3, 2, -1}},
      {"PATH CENTER 50 -1 1 2 3", 70, 0.0f, {0 - 3, 2, -1}},
      {"path record 10 0.5 0 0 0", 4, 12.0f, {11.5f, 1, 0}},
      // 99.5 is not past the last point (its whole part is 99): it stays until the next step.
      {"PATH CENTER 98.5 0.5 0 0 0", 2, 99.5f, {99, 0, 0}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.line);
    int32_t used = 0;
    std::unique_ptr<cActionParam> a(build(Kind::kVector, r.line, cAdvEntity::kFLOATCONVMODE_AS_WRITTEN, &used));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(used, 7);
    for (int i = 0; i < r.updates; ++i) a->update();
    auto* path = static_cast<cActVectorPath*>(a.get());
    EXPECT_FLOAT_EQ(path->fPosition, r.position);
    EXPECT_TRUE(near(valueOf(a.get()), {r.value.x, r.value.y, r.value.z}, 1e-4f));
  }
}

TEST(DevviewersAnimator, ACarOffsetFollowsTheBody) {
  cCarState car;
  car.init();
  // Turned a quarter about y (+z forward becomes +x) and standing at (10, 0, 5).
  car.matrix = _sSerial::_sMatrix34::unit;
  car.matrix.m[0][0] = 0;
  car.matrix.m[0][2] = 1;
  car.matrix.m[2][0] = -1;
  car.matrix.m[2][2] = 0;
  car.matrix.m[0][3] = 10;
  car.matrix.m[2][3] = 5;
  cCarState* cars[cAdvEntity::kCarSlots] = {nullptr, nullptr, nullptr, &car, nullptr, nullptr};
  ContextScope scope(nullptr, cars);
  int32_t used = 0;
  std::unique_ptr<cActionParam> a(build(Kind::kVector, "CAR4 1 2 3", cAdvEntity::kFLOATCONVMODE_AS_WRITTEN, &used));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(used, 4);
  EXPECT_EQ(static_cast<cActVectorCar*>(a.get())->pCarState, &car) << "car 4 is entry 3";
  a->update();
  EXPECT_TRUE(near(valueOf(a.get()), {13, 2, 4}, 1e-5f));
  car.matrix.m[1][3] = 7;  // the car moves; the value follows on the next update
  a->update();
  EXPECT_TRUE(near(valueOf(a.get()), {13, 9, 4}, 1e-5f));
  cActVectorCar none;
  none.vecValue = {1, 1, 1};
  none.update();
  EXPECT_TRUE(near(valueOf(&none), {1, 1, 1}, 0.0f)) << "without a car nothing moves";
}

// The divisions by zero the rules leave open each give a sound value.
TEST(DevviewersAnimator, DivisionsByZeroGiveTheirEnds) {
  EXPECT_EQ(cActColor8Linear::fade(10, 200, 5, 0), 200) << "a fade without duration gives its to";
  EXPECT_EQ(cActColor8Linear::fade(10, 300, 0, 0), 255) << "clamped";
  {
    // Duration 1 has half 0: the back leg's end, the start colour.
    std::unique_ptr<cActionParam> a(
        build(Kind::kColour, "LINEAR2 10 20 30 40 200 200 200 200 1", cAdvEntity::kFLOATCONVMODE_AS_WRITTEN, nullptr));
    for (int i = 0; i < 3; ++i) {
      a->update();
      EXPECT_TRUE(near(valueOf(a.get()), {10, 20, 30, 40}, 0.0f)) << i;
    }
  }
  {
    // Two nodes at frame 5: the segment's second node.
    cActFloatStrip s;
    s.create(3);
    s.setNode(0, 0, 0.0f);
    s.setNode(1, 5, 1.0f);
    s.setNode(2, 5, 2.0f);
    s.slCount = 5;
    s.update();
    EXPECT_EQ(s.fValue, 1.0f) << "the first segment that encloses 5 ends there";
    cActFloatStrip t;
    t.create(2);
    t.setNode(0, 5, 1.0f);
    t.setNode(1, 5, 2.0f);
    t.slCount = 5;
    t.update();
    EXPECT_EQ(t.fValue, 2.0f);
  }
  {
    cActVectorShoot shot;
    shot.initialize(1, 2, 3, 1, 2, 3, 5.0f, 0.5f);
    for (int i = 0; i < 3; ++i) shot.update();
    EXPECT_TRUE(near(valueOf(&shot), {1, 2, 3}, 0.0f)) << "start and target coincide: no velocity";
  }
  {
    // Two coincident points: no side or forward offset, the up offset stays.
    std::unique_ptr<cCourse> course = pathCourse({{4, 0, 4, 0}, {4, 0, 4, 0}});
    cActVectorPath p;
    p.pPath = course->pCenterPath;
    p.fPosition = 0.0f;
    p.vecOffset = {1, 2, 3};
    p.update();
    EXPECT_TRUE(near(valueOf(&p), {4, 2, 4}, 1e-6f));
    // A path of one point does nothing.
    std::unique_ptr<cCourse> single = pathCourse({{9, 9, 9, 0}});
    cActVectorPath q;
    q.pPath = single->pCenterPath;
    q.vecValue = {-1, -1, -1};
    q.update();
    EXPECT_TRUE(near(valueOf(&q), {-1, -1, -1}, 0.0f));
    EXPECT_EQ(q.fPosition, 50.0f);
  }
}

// The rival-talk overlay's way: configured by the fields, finished by the one test, restarted.
TEST(DevviewersAnimator, HoldersConfigureFinishAndRestart) {
  cActFloatLinear x;
  EXPECT_EQ(x.fValue, 0.0f);
  EXPECT_TRUE(act_linear::isFinished(x)) << "no duration";
  x.fStart = x.fValue = -100.0f;
  x.fEnd = 0.0f;
  x.slDuration = 4;
  x.bStop = true;
  cActColor8Linear fade;
  EXPECT_EQ(fade.colValue.ulColor, 0xFFFFFFFFu) << "white when built";
  EXPECT_EQ(fade.colStart.ulColor, 0xFF000000u);
  EXPECT_EQ(fade.colEnd.ulColor, 0xFFFFFFFFu);
  fade.colStart = fade.colValue = _sSerial::_sColor8{0x00FFFFFFu};
  fade.colEnd = _sSerial::_sColor8{0xFFFFFFFFu};
  fade.slDuration = 4;
  int frames = 0;
  while (!act_linear::isFinished(x) || !act_linear::isFinished(fade)) {
    x.update();
    fade.update();
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(x.fValue, -25.0f) << "the value of count 3";
  x.update();
  EXPECT_EQ(x.fValue, 0.0f);
  // Restarted: new ends, the value at the start, the count 0.
  x.fStart = x.fValue = 0.0f;
  x.fEnd = 50.0f;
  x.slCount = 0;
  EXPECT_FALSE(act_linear::isFinished(x));
  x.update();
  x.update();
  EXPECT_EQ(x.fValue, 12.5f);
}

TEST(DevviewersAnimator, CompositesOwnTheirOperands) {
  struct Counted : cActFloatFix {
    explicit Counted(int& n) : count(n) {}
    ~Counted() override { ++count; }
    int& count;
  };
  int gone = 0;
  {
    cActFloatInterpolate i;
    i.pFrom = new Counted(gone);
    auto* d = new cActFloatDamper;
    d->pSource = new Counted(gone);
    i.pTo = d;
  }
  EXPECT_EQ(gone, 2) << "the whole tree goes with its root";
  // A composite without both operands does nothing and keeps its value.
  cActVectorBlend blend;
  blend.pFrom = new cActVectorFix;
  blend.vecValue = {5, 5, 5};
  blend.update();
  EXPECT_TRUE(near(valueOf(&blend), {5, 5, 5}, 0.0f));
  cActFloatDamper alone;
  alone.update();
  EXPECT_TRUE(alone.bFirst) << "without a source not even the first update happens";
}

}  // namespace
}  // namespace devviewers_test
