// The road driver's choice of keys on drawn frames: a road of the circuit's colours seen from
// the race's view (8 m of asphalt between white lines, shoulders, walls, the fog above the
// horizon), straight or bending to the right, with the car at a given place across it. Each
// case says which way the wheel must go and whether the gas or the brake is wanted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/tests/flow/RoadDriver.h"

namespace {

using roaddrive::RoadFrame;
using roaddrive::RoadKeys;

constexpr uint32_t kAsphalt = 0x47474D;
constexpr uint32_t kLine = 0xFFFFFF;
constexpr uint32_t kShoulder = 0xE7C283;
constexpr uint32_t kWall = 0xFFFFFF;
constexpr uint32_t kFog = 0x3C3F58;
// The view's geometry as the race shows the circuit's straights: how many columns a metre
// across the road spans per row below the horizon (the road spans about 700 columns 65 rows
// below it), and the asphalt's width between the edge lines.
constexpr double kColumnsPerMetrePerRow = 1.34;
constexpr double kRoadWidth = 7.7;

// The road as the view shows it. `car`: the car's place across the road in metres from its
// centre (right positive); `radius`: the curve ahead (0: straight), turning right; `visible`:
// how far ahead the road is seen before a wall closes the view (metres).
RoadFrame drawRoad(double car, double radius, double visible = 200.0) {
  RoadFrame f;
  f.pixels.assign(static_cast<size_t>((f.bottom - f.top) * f.width), kFog);
  for (int y = roaddrive::kHorizonRow + 1; y < f.bottom; ++y) {
    const double rows = y - roaddrive::kHorizonRow;
    const double ahead = 520.0 / rows;  // metres to the row's ground
    const double perMetre = kColumnsPerMetrePerRow * rows;
    const double bend = radius > 0.0 ? ahead * ahead / (2.0 * radius) : 0.0;
    for (int x = 0; x < f.width; ++x) {
      const double across = (x - roaddrive::kMiddle) / perMetre + car - bend;  // metres from the centre
      uint32_t p = kWall;
      if (ahead > visible) {
        p = kWall;  // the wall that closes the view
      } else if (std::abs(across) < kRoadWidth / 2) {
        p = kAsphalt;
      } else if (std::abs(across) < 4.0) {
        p = kLine;
      } else if (std::abs(across) < 5.0) {
        p = kShoulder;
      }
      f.pixels[static_cast<size_t>((y - f.top) * f.width + x)] = p;
    }
  }
  return f;
}

struct KeyCase {
  const char* name;
  double car;
  double radius;
  double visible;
  float speed;
  int steer;  // -1 left, 0 none, 1 right
  bool gas;
  bool brake;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class RoadDriverKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(RoadDriverKeys, SteerAndPedals) {
  const KeyCase& c = GetParam();
  const RoadKeys keys = roaddrive::chooseKeys(drawRoad(c.car, c.radius, c.visible), c.speed);
  const int steer = keys.right ? 1 : keys.left ? -1 : 0;
  EXPECT_FALSE(keys.left && keys.right);
  EXPECT_EQ(steer, c.steer) << "aim " << keys.aim << " far " << keys.far;
  EXPECT_EQ(keys.gas, c.gas) << "wanted " << keys.wanted;
  EXPECT_EQ(keys.brake, c.brake) << "wanted " << keys.wanted;
}

// The line kept is the road's middle; the straight's speed 34 km/h, less where the view closes.
INSTANTIATE_TEST_SUITE_P(Frames, RoadDriverKeys,
                         testing::Values(KeyCase{"OnTheMiddleOfAStraight", 0.0, 0.0, 200.0, 10.0f, 0, true, false},
                                         KeyCase{"RightOfTheMiddle", 2.0, 0.0, 200.0, 10.0f, -1, true, false},
                                         KeyCase{"LeftOfTheMiddle", -2.0, 0.0, 200.0, 10.0f, 1, true, false},
                                         KeyCase{"FarLeftOnTheShoulder", -3.6, 0.0, 200.0, 10.0f, 1, true, false},
                                         KeyCase{"ACurveAhead", 0.0, 30.0, 200.0, 10.0f, 1, true, false},
                                         KeyCase{"TooFastForAClosedView", 0.0, 30.0, 12.0, 50.0f, 1, false, true},
                                         KeyCase{"AtTheStraightsSpeed", 0.0, 0.0, 200.0, 40.0f, 0, false, false},
                                         KeyCase{"FacingTheWallSlowly", 0.0, 0.0, 0.5, 4.0f, 1, true, false},
                                         KeyCase{"FacingTheWallFast", 0.0, 0.0, 0.5, 30.0f, 1, false, true}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The race pace: full gas while the road is seen far ahead, the brake when the road seen is
// shorter than the car needs to slow to a bend's speed, the gas again once it has.
struct PaceCase {
  const char* name;
  double radius;
  double visible;
  float speed;
  bool gas;
  bool brake;
};

void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }

class RoadDriverPace : public testing::TestWithParam<PaceCase> {};

TEST_P(RoadDriverPace, GasAndBrake) {
  const PaceCase& c = GetParam();
  const RoadKeys keys = roaddrive::chooseKeys(drawRoad(0.0, c.radius, c.visible), c.speed, -1, roaddrive::kRacePace);
  EXPECT_EQ(keys.gas, c.gas) << "wanted " << keys.wanted << " far " << keys.far;
  EXPECT_EQ(keys.brake, c.brake) << "wanted " << keys.wanted << " far " << keys.far;
}

INSTANTIATE_TEST_SUITE_P(Frames, RoadDriverPace,
                         testing::Values(PaceCase{"AStraightAtSpeedIsFullGas", 0.0, 200.0, 110.0f, true, false},
                                         PaceCase{"AWideCurveSeenFarIsFullGas", 120.0, 200.0, 90.0f, true, false},
                                         PaceCase{"AWallAt35mFromHighSpeedBrakes", 0.0, 35.0, 95.0f, false, true},
                                         PaceCase{"AWallAt35mAtAMiddleSpeedHoldsTheGas", 0.0, 35.0, 60.0f, true, false},
                                         PaceCase{"AWallAt12mBrakesFrom70", 0.0, 12.0, 70.0f, false, true},
                                         PaceCase{"AWallAt12mAtTheBendsSpeedGoesOn", 0.0, 12.0, 40.0f, true, false},
                                         PaceCase{"ABendFarToTheSideSlowsToTheBendsSpeed", 30.0, 35.0, 60.0f, false, true}),
                         [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// The race pace's speed grows with the road seen, from the bend's speed near the car to the top
// speed with the road seen to the horizon; the cruise never goes past its straight's 38 km/h.
TEST(RoadDriverPaceSpeed, TheFurtherTheRoadIsSeenTheFaster) {
  float last = 0.0f;
  for (int far = roaddrive::kBandBottom; far > roaddrive::kHorizonRow; --far) {
    const float v = roaddrive::raceSpeed(roaddrive::kRacePace, far);
    EXPECT_GE(v, last) << "row " << far;
    last = v;
  }
  const float nearest = roaddrive::raceSpeed(roaddrive::kRacePace, roaddrive::kBandBottom);
  EXPECT_GE(nearest, roaddrive::kRacePace.bend);
  EXPECT_LT(nearest, roaddrive::kRacePace.bend + 5.0f);
  EXPECT_EQ(roaddrive::raceSpeed(roaddrive::kRacePace, roaddrive::kHorizonRow), roaddrive::kRacePace.top);
  EXPECT_FALSE(roaddrive::chooseKeys(drawRoad(0.0, 0.0), 40.0f).gas);
}

// The keyboard's wheel as the driver follows it: a key held moves it a step a frame towards its
// lock, neither key brings it back twice as fast, both keys as neither; a share of a frame moves
// it by its share.
TEST(RoadDriverWheel, TheKeyboardsWheelFollowsTheKeysFrameByFrame) {
  struct Case {
    float wheel;
    bool left, right;
    float frames;
    float after;
  } cases[] = {
      {0.0f, false, true, 1.0f, 16.0f},     {0.0f, true, false, 1.0f, -16.0f},  {100.0f, false, true, 8.0f, 127.0f},
      {-100.0f, true, false, 8.0f, -128.0f}, {100.0f, false, false, 1.0f, 68.0f}, {-50.0f, false, false, 2.0f, 0.0f},
      {40.0f, true, true, 1.0f, 8.0f},       {0.0f, false, true, 0.5f, 8.0f},    {-20.0f, false, true, 1.0f, -4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wheel << (c.left ? " L" : "") << (c.right ? " R" : "") << " x" << c.frames);
    EXPECT_FLOAT_EQ(roaddrive::keyWheelAfter(c.wheel, c.left, c.right, c.frames), c.after);
  }
}

// The wheel wanted grows with the aim's error, straight close to the aim, twice as fast past the
// knee, full lock far off, alike to both sides.
TEST(RoadDriverWheel, TheWheelWantedGrowsWithTheError) {
  EXPECT_EQ(roaddrive::wantedWheel(0), 0.0f);
  EXPECT_EQ(roaddrive::wantedWheel(roaddrive::kWheelDead - 1), 0.0f);
  EXPECT_GT(roaddrive::wantedWheel(roaddrive::kWheelDead), 0.0f);
  const float atKnee = roaddrive::wantedWheel(roaddrive::kWheelKnee);
  EXPECT_LT(atKnee, 64.0f) << "an aim off the middle by the knee asks for less than half the lock";
  EXPECT_FLOAT_EQ(roaddrive::wantedWheel(roaddrive::kWheelKnee + 50) - atKnee,
                  2.0f * (atKnee - roaddrive::wantedWheel(roaddrive::kWheelKnee - 50)));
  EXPECT_EQ(roaddrive::wantedWheel(680), 127.0f);
  EXPECT_EQ(roaddrive::wantedWheel(-680), -128.0f);
  for (int e = 0; e < 700; e += 7) {
    if (roaddrive::wantedWheel(e) < 127.0f) EXPECT_FLOAT_EQ(roaddrive::wantedWheel(-e), -roaddrive::wantedWheel(e)) << e;
    else EXPECT_EQ(roaddrive::wantedWheel(-e), -128.0f) << e;
    EXPECT_LE(roaddrive::wantedWheel(e), roaddrive::wantedWheel(e + 7)) << e;
  }
}

// The keys chosen for a wheel and the wheel wanted.
TEST(RoadDriverWheel, TheKeysBringTheWheelToTheWheelWanted) {
  struct Case {
    const char* name;
    float wheel, wanted;
    bool heldLeft, heldRight;
    int steer;  // -1 left, 0 none, 1 right
  } cases[] = {
      {"short of a right lock: right", 10.0f, 40.0f, false, false, 1},
      {"short of a left lock: left", -10.0f, -40.0f, false, false, -1},
      {"left of a right lock: back first", -30.0f, 40.0f, true, false, 0},
      {"past a right lock: back", 60.0f, 20.0f, false, true, 0},
      {"past the middle to the left: left", 0.0f, -40.0f, false, false, -1},
      {"at the lock: the key held stays", 36.0f, 40.0f, false, true, 1},
      {"at the lock: no key stays none", 36.0f, 40.0f, false, false, 0},
      {"straight wanted: no key", 4.0f, 0.0f, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roaddrive::RoadKeys keys;
    roaddrive::steerTheWheel(keys, c.wheel, c.wanted, c.heldLeft, c.heldRight);
    EXPECT_FALSE(keys.left && keys.right);
    EXPECT_EQ(keys.right ? 1 : keys.left ? -1 : 0, c.steer);
  }
}

// Looked at twice a frame, once a frame or once in two, the keys hold the keyboard's wheel about the share of
// the lock the aim asks for, never at full lock: a key held for every look off the middle
// would turn the car to full lock for the smallest error.
TEST(RoadDriverWheel, TheWheelIsHeldAboutAShareOfTheLock) {
  for (const float framesALook : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(framesALook);
    const float wanted = roaddrive::wantedWheel(200);
    ASSERT_GT(wanted, 20.0f);
    ASSERT_LT(wanted, 100.0f);
    float wheel = 0.0f, least = 1000.0f, most = -1000.0f;
    bool left = false, right = false;
    for (int look = 0; look < 200; ++look) {
      wheel = roaddrive::keyWheelAfter(wheel, left, right, framesALook);
      if (look > 40) {
        least = std::min(least, wheel);
        most = std::max(most, wheel);
      }
      roaddrive::RoadKeys keys;
      roaddrive::steerTheWheel(keys, wheel, wanted, left, right);
      left = keys.left;
      right = keys.right;
    }
    const float swing = (cUiPc::kKeySteerStep + cUiPc::kKeySteerReturn) * framesALook + roaddrive::kWheelNear;
    EXPECT_GE(least, wanted - swing);
    EXPECT_LE(most, wanted + swing);
    EXPECT_LT(most, 127.0f);
  }
}

// The view is looked at for the car's body until three checks in a row found none; a body seen
// later (a dark stretch, a car close ahead) is then no reason for a view change.
TEST(RoadDriverView, TheViewIsSettledAfterThreeChecksWithoutTheCar) {
  roaddrive::ViewWatch view;
  for (const bool car : {true, false, false, true, false, false}) {
    ASSERT_TRUE(view.checking());
    view.checked(car);
  }
  EXPECT_TRUE(view.checking());
  view.checked(false);
  EXPECT_FALSE(view.checking());
  view.checked(true);
  EXPECT_FALSE(view.checking());
}

// With no road in view the wheel turns to where the road was last seen.
TEST(RoadDriverRoad, ARoadLostOnTheLeftIsLookedForOnTheLeft) {
  const RoadFrame wall = drawRoad(0.0, 0.0, 0.5);
  const RoadKeys left = roaddrive::chooseKeys(wall, 5.0f, 200);
  EXPECT_TRUE(left.left);
  EXPECT_FALSE(left.right);
  const RoadKeys right = roaddrive::chooseKeys(wall, 5.0f, 1200);
  EXPECT_TRUE(right.right);
  EXPECT_FALSE(right.left);
}

// The aim's drift since the last look is led: a road sliding to the right across the view
// turns the wheel to the right before its middle has passed the screen's.
TEST(RoadDriverKeysDrift, AnAimDriftingRightIsLed) {
  const RoadFrame frame = drawRoad(-0.2, 0.0);
  const RoadKeys still = roaddrive::chooseKeys(frame, 10.0f);
  ASSERT_FALSE(still.right);
  ASSERT_FALSE(still.left);
  EXPECT_TRUE(roaddrive::chooseKeys(frame, 10.0f, still.aim - 40).right);
  EXPECT_TRUE(roaddrive::chooseKeys(frame, 10.0f, still.aim + 40).left);
}

// The road followed is the one under the car: asphalt seen elsewhere (another part of the
// circuit, off to the side and not joined to it) does not pull the aim.
TEST(RoadDriverRoad, AnotherPatchOfAsphaltBesideTheRoadIsNotFollowed) {
  RoadFrame frame = drawRoad(0.0, 0.0);
  const RoadKeys alone = roaddrive::chooseKeys(frame, 10.0f);
  for (int y = 400; y < 430; ++y)
    for (int x = 1200; x < 1350; ++x) frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = kAsphalt;
  // (Row 400 to 430 at the right: the straight's own asphalt there is narrow and left of it.)
  const RoadKeys keys = roaddrive::chooseKeys(frame, 10.0f);
  EXPECT_EQ(keys.aim, alone.aim);
  EXPECT_EQ(keys.far, alone.far);
}

// The view behind the car: its body in the band's lower middle, over the road.
TEST(RoadDriverRoad, TheCarsOwnBodyInTheViewIsSeen) {
  RoadFrame frame = drawRoad(0.0, 0.0);
  EXPECT_FALSE(roaddrive::carInView(frame));
  for (int y = 420; y < frame.bottom; ++y)
    for (int x = 440; x < 920; ++x) frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = 0xB02020;
  EXPECT_TRUE(roaddrive::carInView(frame));
}

// The road's colours by day and under the night's lights are asphalt; the fog, the gutters, the
// walls far off in the fog, the shoulders and the lines are not.
TEST(RoadDriverRoad, AsphaltByDayAndByNight) {
  for (uint32_t p : {0x47474Du, 0x606066u, 0x8A8A92u, 0xA0A0A8u, 0xB0B0B2u}) EXPECT_TRUE(roaddrive::asphaltPixel(p)) << std::hex << p;
  for (uint32_t p : {0x3C3F58u, 0x7A8C9Cu, 0x9D9FABu, 0xE7C283u, 0xFFFFFFu, 0xC8C8CCu})
    EXPECT_FALSE(roaddrive::asphaltPixel(p)) << std::hex << p;
}

// A dark car, as grey as the road, is still seen by its white number plate between its red
// tail lamps.
TEST(RoadDriverRoad, ADarkCarIsSeenByItsPlateAndLamps) {
  RoadFrame frame = drawRoad(0.0, 0.0);
  for (int y = 440; y < frame.bottom; ++y)
    for (int x = 470; x < 890; ++x) frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = kAsphalt;
  EXPECT_FALSE(roaddrive::carInView(frame));
  // (The plate's top at the band's bottom: most of the car's middle stays road-grey.)
  for (int y = 496; y < frame.bottom; ++y) {
    for (int x = 560; x < 800; ++x) frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = 0xF4F4F0;
    for (int x : {490, 810})
      for (int dx = 0; dx < 60; ++dx) frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x + dx)] = 0xE01818;
  }
  EXPECT_TRUE(roaddrive::carInView(frame));
}

// The rows of the car's own body (below the band) in one colour, with boxes painted on them.
struct Box {
  int left, top, right, bottom;
  uint32_t colour;
};
RoadFrame carRows(uint32_t ground, std::initializer_list<Box> boxes = {}) {
  RoadFrame f;
  f.top = roaddrive::kCarTop;
  f.bottom = roaddrive::kCarBottom;
  f.pixels.assign(static_cast<size_t>((f.bottom - f.top) * f.width), ground);
  for (const Box& b : boxes)
    for (int y = std::max(b.top, f.top); y < std::min(b.bottom, f.bottom); ++y)
      for (int x = b.left; x < b.right; ++x) f.pixels[static_cast<size_t>((y - f.top) * f.width + x)] = b.colour;
  return f;
}

// The view behind the car in the story's race at night: a black body, its light grey plate and
// red tail lamps below the band, the road's light asphalt around it.
TEST(RoadDriverRoad, TheCarAtNightIsSeenBelowTheBand) {
  constexpr uint32_t kNightAsphalt = 0x9A9AA3;
  EXPECT_FALSE(roaddrive::carInView(carRows(kNightAsphalt)));
  EXPECT_TRUE(roaddrive::carInView(carRows(kNightAsphalt, {{480, 470, 880, 600, 0x1B1B1B},
                                                            {560, 490, 800, 600, 0xC2C2C2},
                                                            {524, 510, 560, 556, 0xDF0C00},
                                                            {836, 510, 904, 556, 0xDF0C00}})));
  // A car ahead seen from ours: its lamps and plate stand higher up, above its shadow.
  EXPECT_FALSE(roaddrive::carInView(carRows(kNightAsphalt, {{600, 470, 760, 484, 0x1B1B1B},
                                                             {640, 470, 720, 484, 0xC2C2C2},
                                                             {610, 470, 630, 484, 0xDF0C00},
                                                             {730, 470, 750, 484, 0xDF0C00}})));
}

// A wall or the roadside the car faces hides its lane as the car's body does, but it is no car:
// a view change there would turn the view from the car into the one behind it. By day white
// walls, tan shoulders and blue-grey gutters; at night the lit walls and shoulders light grey.
TEST(RoadDriverRoad, AWallOrTheRoadsideAheadIsNoCar) {
  struct Side {
    const char* name;
    RoadFrame frame;
  };
  const Side sides[] = {
      {"a wall by day, in the band", drawRoad(0.0, 0.0, 2.0)},
      {"a wall by day", carRows(kWall)},
      {"a shoulder and a wall", carRows(kWall, {{0, 540, 1360, 600, kShoulder}})},
      {"a gutter before a wall", carRows(0x7A8C9C, {{0, 470, 1360, 520, kWall}})},
      {"a lit wall at night", carRows(0xCBCBCB)},
      {"a lit shoulder at night", carRows(0xC2C2A4, {{0, 470, 1360, 500, 0xFFFFFF}})},
      {"a wall with its lines and a skid mark", carRows(0xCBCBCB, {{600, 500, 760, 520, 0x2E2F32}})},
  };
  for (const Side& s : sides) EXPECT_FALSE(roaddrive::carInView(s.frame)) << s.name;
}

// The wrong way round, from the course position a second after another: a fall within the lap,
// or a rise by most of a lap (the line crossed backwards); not the fall of a lap's end, nor a
// car standing or barely creeping.
TEST(RoadDriverHeading, TheWrongWayIsTheCoursePositionFalling) {
  struct Step {
    float before, after;
    bool backwards;
  };
  for (const Step& step : {Step{40.0f, 45.0f, false}, Step{45.0f, 40.0f, true}, Step{155.0f, 2.0f, false},
                           Step{2.0f, 155.0f, true}, Step{80.0f, 80.0f, false}, Step{80.0f, 79.5f, false},
                           Step{117.7f, 116.4f, true}})
    EXPECT_EQ(roaddrive::wentBackwards(step.before, step.after), step.backwards) << step.before << " -> " << step.after;
}

// Turning round: full lock to the side asked (the right unless asked otherwise), the gas to a
// crawl and the brake above it.
TEST(RoadDriverHeading, TurningRoundCrawlsAtFullLock) {
  const RoadKeys slow = roaddrive::turnAroundKeys(0.0f);
  EXPECT_TRUE(slow.right);
  EXPECT_FALSE(slow.left);
  EXPECT_TRUE(slow.gas);
  EXPECT_FALSE(slow.brake);
  const RoadKeys fast = roaddrive::turnAroundKeys(35.0f);
  EXPECT_TRUE(fast.right);
  EXPECT_FALSE(fast.gas);
  EXPECT_TRUE(fast.brake);
  const RoadKeys left = roaddrive::turnAroundKeys(roaddrive::kTurnRoundKmh - 5.0f, -1);
  EXPECT_TRUE(left.left);
  EXPECT_FALSE(left.right);
  EXPECT_EQ(left.aim, 0);
  EXPECT_TRUE(left.gas);
}

// The side with room for a turn: the one the road's lowest row reaches further on from the
// screen's middle, the car being near the road's other edge.
TEST(RoadDriverHeading, TheTurnGoesToTheSideWithMoreRoad) {
  EXPECT_EQ(roaddrive::roomSide(drawRoad(-2.5, 0.0)), 1) << "the car near the left edge";
  EXPECT_EQ(roaddrive::roomSide(drawRoad(2.5, 0.0)), -1) << "the car near the right edge";
  RoadFrame wall;
  wall.pixels.assign(static_cast<size_t>((wall.bottom - wall.top) * wall.width), kWall);
  EXPECT_EQ(roaddrive::roomSide(wall), 0) << "a wall ahead";
}

// The turn round line by line: each line the car's course position and place on the ground a
// second after the last (the points 2 m apart), its speed and the side the view has room on;
// after each, whether the car is being turned round and to which side.
TEST(RoadDriverHeading, TheTurnRoundEndsOnlyWhenTheCarGoesTheRoadsWay) {
  struct Line {
    float position, x, z, speed;
    int room;
    bool turning;
    int side;  // when turning (0: either)
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    int turnArounds;
  };
  // A road along +x (the course position x / 2) and the car at z across it.
  const Case cases[] = {
      {"driven forwards", {{10, 20, 0, 60, 1, false, 0}, {18, 36, 0, 60, -1, false, 0}, {26, 52, 0, 60, -1, false, 0}}, 0},
      {"a single line backwards (a spin) is no turn",
       {{10, 20, 0, 30, 1, false, 0}, {8, 16, 0, 20, 1, false, 0}, {9, 18, 0, 20, 1, false, 0}},
       0},
      {"two lines backwards start a turn to the side with room; across the road is not yet round",
       {{40, 80, 0, 40, -1, false, 0},
        {36, 72, 0, 30, -1, false, 0},
        {32, 64, 0, 20, -1, true, -1},
        {31.5f, 62, 1.5f, 10, 1, true, -1},   // heading some 135 degrees from the road's way
        {31.6f, 62.2f, 4, 10, 1, true, -1},   // across the road: the fall has stopped
        {33, 65, 5, 10, 1, false, 0}},        // the road's way: handed back
       1},
      {"held at a wall the lock changes sides",
       {{40, 80, 0, 40, 1, false, 0},
        {36, 72, 0, 30, 1, false, 0},
        {32, 64, 0, 12, 1, true, 1},
        {31.9f, 63.9f, 0.1f, 0, 1, true, 1},
        {31.9f, 63.9f, 0.2f, 0, 1, true, -1},
        {32.5f, 65, 0.5f, 8, 1, false, 0}},
       1},
      {"sliding along a wall at the crawl, its motion not turning, the lock changes sides",
       {{40, 80, 0, 20, 1, false, 0},
        {38, 76, 0, 12, 1, false, 0},
        {36.5f, 73, 0, 10, 1, true, 1},
        {35.2f, 70.4f, 0.1f, 10, 1, true, 1},
        {33.9f, 67.8f, 0.1f, 10, 1, true, -1},
        {32.6f, 65.2f, 0.1f, 10, 1, true, -1}},
       1},
      {"braking from speed at full lock is given its time",
       {{40, 80, 0, 60, 1, false, 0},
        {32, 64, 0, 55, 1, false, 0},
        {24, 48, 0, 50, 1, true, 1},
        {17, 34, 0, 45, 1, true, 1},
        {11, 22, 0, 40, 1, true, 1},
        {6, 12, 0, 35, 1, true, 1}},
       1},
      {"a turn that does not bring the car round is given up, and begun again",
       [] {
         std::vector<Line> lines{{200, 400, 0, 20, 1, false, 0}, {198, 396, 0, 12, 1, false, 0}};
         // Circling on the spot at the road's edge, never along the road, never standing.
         for (int n = 0; n <= roaddrive::kTurnRoundLongest; ++n) {
           const float a = 2.0f + 0.3f * static_cast<float>(n % 2), k = static_cast<float>(n);
           lines.push_back({196.0f - 1.5f * k, 392.0f - 3.0f * k + std::cos(a), std::sin(a), 8, 1,
                            n < roaddrive::kTurnRoundLongest, 0});
         }
         lines.push_back({160, 320, 0, 20, 1, false, 0});
         lines.push_back({157, 314, 0, 20, 1, true, 1});
         return lines;
       }(),
       2},
      {"the line crossed backwards and forwards",
       {{3, 6, 0, 30, 1, false, 0},
        {1, 2, 0, 20, 1, false, 0},
        {158, -2, 0, 15, 1, true, 1},
        {1, 2, 0.5f, 15, 1, false, 0}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roaddrive::TurnRound turn;
    int second = 0;
    for (const Line& l : c.lines) {
      turn.line({second++, l.position, l.speed, l.x, l.z}, l.room);
      EXPECT_EQ(turn.turning(), l.turning) << "after line " << second;
      if (l.turning && turn.turning() && l.side != 0) {
        EXPECT_EQ(turn.side(), l.side) << "after line " << second;
      }
    }
    EXPECT_EQ(turn.turnArounds(), c.turnArounds);
  }
}

// A play that drives against the course on purpose: there the course position falling is the
// way wanted, and a car going the course's way is turned round as a car going the wrong way is
// otherwise (each line a second after the last, the road along +x: the position x / 2).
TEST(RoadDriverHeading, AgainstTheCourseTheCarGoingTheCoursesWayIsTurnedRound) {
  struct Line {
    float position, x, z, speed;
    bool turning;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    int turnArounds;
  };
  const Case cases[] = {
      {"driven against the course", {{40, 80, 0, 30, false}, {36, 72, 0, 30, false}, {32, 64, 0, 30, false}}, 0},
      {"across the line against the course is no turn",
       {{3, 6, 0, 30, false}, {1, 2, 0, 30, false}, {157, -2, 0, 30, false}},
       0},
      // The course's turn round (RoadDriverHeading.TheTurnRoundEndsOnlyWhenTheCarGoesTheRoadsWay)
      // mirrored: the course's way for two lines, halfway round across the road, then handed back
      // going against the course.
      {"the course's way for two lines starts a turn, handed back once going against it",
       {{60, 120, 0, 40, false},
        {64, 128, 0, 30, false},
        {68, 136, 0, 20, true},
        {68.5f, 138, 1.5f, 10, true},
        {68.4f, 137.8f, 4, 10, true},
        {67, 135, 5, 10, false}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roaddrive::TurnRound turn(-1);
    int second = 0;
    for (const Line& l : c.lines) {
      turn.line({second++, l.position, l.speed, l.x, l.z}, 1);
      EXPECT_EQ(turn.turning(), l.turning) << "after line " << second;
    }
    EXPECT_EQ(turn.turnArounds(), c.turnArounds);
  }
}

// The race trace as the driver reads it: the player's lines only (another car's, and a line cut
// short, passed over), its last line the speed and position, each fall past the line a lap.
TEST(RoadDriverTrace, ThePlayersLinesGiveTheLastReadingAndTheLaps) {
  const std::string path = testing::TempDir() + "/road-driver-trace-" + std::to_string(::getpid()) + ".txt";
  {
    std::ofstream out(path);
    char line[160];
    const float positions[] = {3.0f, 80.0f, 155.0f, 2.0f, 150.0f, 1.0f, 152.0f, 0.5f, 0.9f};
    int second = 0;
    for (float position : positions) {
      std::snprintf(line, sizeof line, "%d 0 %a %a %a %a %a\n", second, 1.0, 2.0, 3.0, static_cast<double>(position),
                    30.0 + second);
      out << line;
      std::snprintf(line, sizeof line, "%d 1 %a %a %a %a %a\n", second, 1.0, 2.0, 3.0, 500.0, 99.0);
      out << line;
      ++second;
    }
    out << "9 0 0x1p+0 0x1p+1\n";
  }
  const roaddrive::TraceReading last = roaddrive::traceSpeed(path)();
  EXPECT_EQ(last.second, 8);
  EXPECT_FLOAT_EQ(last.position, 0.9f);
  EXPECT_FLOAT_EQ(last.speed, 38.0f);
  EXPECT_EQ(roaddrive::traceSummary(path), "race trace: second 8, course position 0.9, 38.0 km/h, 3 laps completed");
  std::remove(path.c_str());
  EXPECT_EQ(roaddrive::traceSpeed(path)().second, -1);
  EXPECT_EQ(roaddrive::traceSummary(path), "no race trace at " + path);
}

}  // namespace
