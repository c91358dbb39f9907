// The car program base and the player car's set-up: the engine-sound table, the smoke density,
// the time stamp; the car index, course-and-direction index, drive layout, handling and
// top-speed tables; the reference path's reader (short files), its start, end and curvature
// searches and the nearest record; and init placing a car at its start on the data tree's
// circuit with its path read, its state cleared and the settings of the cabinet applied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/OtherCarPath.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/EngineSound.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/sound/SoundFixture.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using _sSerial::_sVector3d;

// A program of the base alone.
class Program : public cCarProgram {
public:
  // Left empty, so what the tests below see on a Program comes from cCarProgram alone.
  void init(unsigned long) override {}
};

// One row of the table below: the car id holds the maker in its high byte and the model in its low
// byte, flags goes into the spec's CarFlags, and id is the engine-sound id expected from the pair.
struct EngineCase {
  uint32_t carId;
  uint32_t flags;
  int32_t id;
};

// Bit 22 is the variant flag, and it does not act alike on the models: it turns 0x0000 from id 0
// into id 2, while 0x0002 with it gives 1. The last rows cover ids past the ordinary range, which
// still land on a valid sound: 0x0807 with the flag ends at the same 2 as 0x0000 with it, since 7
// mod 7 = 0.
TEST(CarProgram, TheEngineSoundIdByMakerAndModel) {
  const EngineCase cases[] = {
      {0x0000, 0, 0},          {0x0000, 1u << 22, 2}, {0x0002, 1u << 22, 1}, {0x0006, 0, 3},
      {0x0100, 0, 4},          {0x0102, 0, 5},        {0x0203, 0, 7},        {0x0303, 0, 9},
      {0x0305, 0, 8},          {0x0400, 0, 10},       {0x0409, 0, 11},       {0x0501, 0, 6},
      {0x0600, 0, 12},         {0x0706, 0, 5},        {0x0F03, 0, 5},        {0x0807, 1u << 22, 2},
      {0x0010, 0, 1} /* model 16: 16 mod 7 = 2 */,
  };
  for (const EngineCase& c : cases) {
    Program p;
    cCarSpec spec{};
    spec.CarFlags = c.flags;
    p.pCarSpec = &spec;
    // Cleared first because a fresh program has the sound enabled already; only so does the check
    // after setEngineID prove that the call switches it on.
    p.bSoundEnabled = false;
    p.setEngineID(c.carId);
    EXPECT_EQ(p.slEngineID, c.id) << std::hex << c.carId << " flags " << c.flags;
    EXPECT_TRUE(p.bSoundEnabled);
  }
  Program bare;
  EXPECT_EQ(bare.slActorIndex, -1);
  EXPECT_EQ(bare.ulCueLatch, 0u);
  EXPECT_EQ(bare.pEngineSound, nullptr);
  EXPECT_TRUE(bare.bSoundEnabled);
  bare.setEngineID(0x0000);
  EXPECT_EQ(bare.slEngineID, 0) << "without a spec the variant flag is not set";
}

TEST(CarProgram, SmokeDensityIsTheSquaredSlideCapped) {
  // The direction has length 1 (0.36 + 0.64), so the dot product with the difference of the two
  // points is the slide in metres along it. The density is 50 times its square, cut off at 0.6:
  // 0.12 * 0.6 + 0.16 * 0.8 = 0.2 gives 2.0 and so 0.6, while 0.018 + 0.032 = 0.05 gives 0.125.
  const _sVector3d dir{0.0f, 0.6f, 0.8f};
  EXPECT_FLOAT_EQ(cCarProgram::calcSmokeDensity({0.0f, 0.12f, 0.16f}, {0, 0, 0}, dir), 0.6f) << "0.2 gives 2.0";
  EXPECT_FLOAT_EQ(cCarProgram::calcSmokeDensity({1.0f, 0.03f, 0.04f}, {0, 0, 0}, dir), 0.125f) << "0.05";
  // The second point lies ahead, so the slide is -0.1 * 0.8 = -0.08. Squaring drops the sign: 50 *
  // 0.0064 = 0.32. The 2.1 is not exact as a float, hence the wider tolerance.
  EXPECT_NEAR(cCarProgram::calcSmokeDensity({5.0f, 1.0f, 2.0f}, {5.0f, 1.0f, 2.1f}, dir), 0.32f, 1e-5f) << "-0.08";
  EXPECT_EQ(cCarProgram::calcSmokeDensity({3.0f, 0, 0}, {0, 0, 0}, dir), 0.0f) << "across dir";
}

TEST(CarProgram, TheBaseTickStampsTheStateWithTheGameClock) {
  // The pause time is static and shared by the whole test process, so the old value is kept here
  // and put back at the end of the test.
  const int32_t saved = cTimer::_nPauseTime;
  cCarState state;
  cCarState* slot = &state;
  Program p;
  p.tick(0);  // no state: nothing
  p.ppCarState = &slot;
  cTimer::_nPauseTime = 123456;
  // Read after the pause time is changed, so that the expected stamp and the one tick writes come
  // from the same clock setting.
  const uint32_t now = static_cast<uint32_t>(cTimer::getGameTime());
  state.ulTime = 7;
  p.tick(0);
  EXPECT_EQ(state.ulTime, now) << "written though the argument is 0";
  cTimer::_nPauseTime = saved;
  EXPECT_EQ(p.getCourse(), nullptr);
}

// The high byte picks the maker and the low four bits the model, so 0x0115 reads as 0x0105 and
// gives 10. The indices do not follow the order of the ids (0x0005 is 28, 0x0304 is 31), so an
// index cannot be worked out from its neighbour's. An id outside the table gives 0, which is also
// the index of car 0x0000; a caller cannot tell the two apart by the result.
TEST(KelmCarTables, TheCarIndexOfACarId) {
  struct Case {
    uint32_t id;
    int32_t index;
  };
  for (const Case& c : {Case{0x0000, 0}, Case{0x0005, 28}, Case{0x0006, 29}, Case{0x0100, 5}, Case{0x0105, 10},
                        Case{0x0203, 14}, Case{0x0304, 31}, Case{0x0305, 15}, Case{0x0402, 22}, Case{0x0503, 30},
                        Case{0x0600, 26}, Case{0x0700, 27}, Case{0x0701, 0}, Case{0x0115, 10} /* 0x15 mod 16 */,
                        Case{0x0800, 0}, Case{0x0F05, 0}, Case{0xFFFF, 0}}) {
    EXPECT_EQ(getCarIndex(c.id), c.index) << std::hex << c.id;
  }
}

TEST(KelmCarTables, TheCourseAndDirectionIndex) {
  // The index is twice the course number, plus 1 for forward: course 6 gives 13, and with bit 28
  // set, for backward, 12. A course number past the last pair gives -1, which must not be used as
  // a table index.
  EXPECT_EQ(getPathFileIndex(6), 13) << "forward: the second of the course's pair";
  EXPECT_EQ(getPathFileIndex(6 | 1u << 28), 12);
  EXPECT_EQ(getPathFileIndex(6 | 2u << 28), 13) << "only bit 28 counts";
  EXPECT_EQ(getPathFileIndex(8), -1);
  EXPECT_STREQ(kReferencePathName[13], "Ringwood_F");
  EXPECT_EQ(SetMaxV[14], 199.5f);
  EXPECT_EQ(TuneEngine[15], TuneEngine[7]);
  EXPECT_EQ(TuneElectrical[9], 0.00692308f);
  for (float rate : R8SetCarMaxVRate) EXPECT_EQ(rate, 1.0f);
}

// The flags do not follow a plain order of priority, so each pattern has its own expected value:
// bits 8 and 10 together give 0, yet adding bit 9 gives 1, and bits 9 and 10 give 3, which no
// other pattern does.
TEST(KelmCar, TheDriveLayoutChainForEveryPattern) {
  // Bits 8, 9, 10 of the spec flags: none, 8, 9, 8+9, 10, 8+10, 9+10, all.
  const int32_t layout[8] = {0, 1, 2, 1, 0, 0, 3, 1};
  for (uint32_t bits = 0; bits < 8; ++bits) {
    // Bits 0 to 7 and 16 to 31 are set as well, to show that they have no say in the layout.
    EXPECT_EQ(cKelmCar::driveLayout(bits << 8 | 0xFFFF00FFu), layout[bits]) << bits;
  }
}

// The value 0 is neutral and gives 1. Positive values are scaled by 127 and negative ones by 128,
// so both ends of the signed byte reach their limit exactly. For byte 0, whose limits are 4.5 and
// 0, 1 gives 1 + 3.5 / 127 and -64 gives 1 - 64 / 128 = 0.5. The byte number selects the limits:
// byte 1 runs from 0.5 to 1.1.
TEST(KelmCar, HandlingBytesAsFactors) {
  struct Case {
    int32_t byte;
    int8_t value;
    float factor;
  };
  for (const Case& c : {Case{0, 127, 4.5f}, Case{0, 0, 1.0f}, Case{0, -128, 0.0f}, Case{0, -64, 0.5f},
                        Case{1, 127, 1.1f}, Case{1, -128, 0.5f}, Case{2, 127, 2.5f}, Case{3, 127, 4.5f},
                        Case{3, -32, 0.75f}, Case{0, 1, 1.0f + 3.5f / 127.0f}}) {
    EXPECT_FLOAT_EQ(cKelmCar::handlingFactor(c.byte, c.value), c.factor) << c.byte << " " << int(c.value);
  }
}

TEST(KelmCar, TheTopSpeedRate) {
  // Five tuning levels of 0 to 7, the engine's first, so a fully tuned car has 35 in all. The last
  // set, one part at 3, is 4 levels short of that.
  const uint8_t full[5] = {7, 7, 7, 7, 7};
  const uint8_t engine[5] = {7, 0, 0, 0, 0};
  const uint8_t none[5] = {0, 0, 0, 0, 0};
  const uint8_t most[5] = {7, 7, 7, 7, 3};
  const int32_t ta = cGameSession::kSESSION_MODE_TIME_ATTACK;
  struct Case {
    const char* what;
    const uint8_t* level;
    int32_t car, course;
    bool session;
    int32_t mode;
    bool wet;
    float rate;
  };
  // Both battle modes give a flat 1.006, even to a favoured car. Elsewhere a full engine earns a
  // gain, less 0.0003 for each level the other parts lack: the engine alone lacks 4 * 7 = 28, so
  // 1.00769231 - 0.0084 = 0.99929231, below an untuned car. Without a full engine the rate stays
  // 1, with no deduction and no favourite's bonus. Being wet multiplies the result by 0.96 last,
  // also when there is no session.
  const Case cases[] = {
      {"in-store battle, fully tuned", full, 5, 0, true, cGameSession::kSESSION_MODE_STORE_BATTLE, false, 1.006f},
      {"online battle, fully tuned", full, 21, 0, true, cGameSession::kSESSION_MODE_NET_BATTLE, false, 1.006f},
      {"outside battles, fully tuned", full, 5, 0, true, ta, false, 1.03f},
      {"the favoured car 11", full, 11, 3, true, ta, false, 1.03f + 0.009f + 0.004f},
      {"the favoured car 12", full, 12, 13, true, ta, false, 1.03f + 0.009f + 0.003f},
      {"the favoured car 21", full, 21, 0, true, ta, false, 1.03f + 0.009f},
      {"the second favourite", full, 10, 0, true, ta, false, 1.03f + 0.006f},
      {"the favoured car in a battle", full, 11, 3, true, cGameSession::kSESSION_MODE_STORE_BATTLE, false, 1.006f},
      {"a full engine alone", engine, 5, 0, true, ta, false, 1.0f + 0.00769231f - 0.0003f * 28.0f},
      {"the favoured car without a full engine", none, 11, 3, true, ta, false, 1.0f},
      {"less what the other parts lack", most, 5, 0, true, ta, false, 1.0f + 0.03f - 0.00692308f + 0.00230769f - 0.0003f * 4.0f},
      {"wet", full, 5, 0, true, ta, true, 1.03f * 0.96f},
      {"without a session", full, 11, 3, false, ta, false, 1.0f},
      {"without a session, wet", full, 11, 3, false, ta, true, 0.96f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(cKelmCar::calcTopRate(c.level, c.car, c.course, c.session, c.mode, c.wet), c.rate, 2e-6f) << c.what;
  }
}

TEST(KelmCar, TheSizeFactorFromTheBody) {
  // Only values 4 to 7 enter the result: 0.9 + 0.9 = 1.8 and 2.1 + 2.1 = 4.2 are the two sides,
  // with a diagonal of about 4.57. Against the neutral 4.256 that is a ratio of about 1.074 and a
  // factor of about 1.037. The other values are non-zero here so that reading a wrong index would
  // show.
  float soft[cKelmCar::kSoftValues] = {0.7f, 0.7f, 1.2f, 1.2f, 0.9f, 0.9f, 2.1f, 2.1f, 0.3f, 0.3f, 0.1f};
  EXPECT_NEAR(cKelmCar::calcSizeFactor(soft), 1.0f - 0.5001f * (1.0f - std::sqrt(1.8f * 1.8f + 4.2f * 4.2f) / 4.256f),
              1e-6f);
  float exact[cKelmCar::kSoftValues] = {0, 0, 0, 0, 0.0f, 0.0f, 2.128f, 2.128f, 0, 0, 0};
  EXPECT_NEAR(cKelmCar::calcSizeFactor(exact), 1.0f, 1e-6f) << "a body of 4.256 m is the neutral size";
  // With no dimensions at all the factor is 0.4999 and not 0, the lowest that lengths can give, as
  // the diagonal is never negative.
  float nothing[cKelmCar::kSoftValues] = {};
  EXPECT_NEAR(cKelmCar::calcSizeFactor(nothing), 1.0f - 0.5001f, 1e-6f);
}

// A path of records along x, one metre apart, from record `from` on; equal records before.
std::vector<OtherCarPath> path(int32_t count, int32_t from, int32_t until) {
  std::vector<OtherCarPath> p(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Clamping makes the records after `until` equal too. The end search depends on this: it stops
    // at the first record whose successor lies at the same place.
    const int32_t k = std::clamp(i, from, until);
    p[static_cast<size_t>(i)] = {static_cast<float>(k), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};
  }
  return p;
}

TEST(OtherCarPath, TheUsableStartAndEnd) {
  float length = 0.0f;
  std::vector<OtherCarPath> p = path(1000, 0, 400);
  EXPECT_EQ(findOtherCarPathStart(p.data(), 1000), 50) << "records 50 and 51 differ";
  // Records 400 and 401 are the first equal pair after the start. From 50 to 400 there are 350
  // segments of one metre, and leaving out the first gives 349.
  EXPECT_EQ(findOtherCarPathEnd(p.data(), 1000, 50, length), 400);
  EXPECT_FLOAT_EQ(length, 349.0f) << "the segment from the start on is not counted";
  p = path(1000, 80, 400);
  EXPECT_EQ(findOtherCarPathStart(p.data(), 1000), 80) << "50 to 80 equal: the first differing from its successor";
  // Only the ground counts: a change of height alone is no difference.
  p[80].y = 5.0f;
  EXPECT_EQ(findOtherCarPathStart(p.data(), 1000), 80);
  // With no two records apart, both searches must still end: the start search gives up at 10001,
  // and the end search then finds the next records equal at once and returns 10002 with a length
  // of 0.
  const std::vector<OtherCarPath> zeros(30000, OtherCarPath{});
  EXPECT_EQ(findOtherCarPathStart(zeros.data(), 30000), 10001) << "a path of zeros: the search's limit";
  EXPECT_EQ(findOtherCarPathEnd(zeros.data(), 30000, 10001, length), 10002);
  EXPECT_EQ(length, 0.0f);
  // The opposite case, where no two neighbours are equal: the end search stops at 29001, before
  // the last of the 30000 records.
  const std::vector<OtherCarPath> endless = path(30000, 0, 30000);
  EXPECT_EQ(findOtherCarPathEnd(endless.data(), 30000, 50, length), 29001) << "the end search's limit";
}

TEST(OtherCarPath, TheCurveLimitBelowWhichFortyPercentLie) {
  // Straight: every change 0.
  std::vector<OtherCarPath> p = path(2000, 0, 1600);
  EXPECT_EQ(calcOtherCarPathCurveLimit(p.data(), 2000, 50, 1600), 0.0f);
  // A circle turning 0.005 rad a record: 1.1 rad over 220 records wherever it is measured.
  std::vector<OtherCarPath> circle(3000);
  for (int32_t i = 0; i < 3000; ++i) {
    const float a = 0.005f * static_cast<float>(i);
    circle[static_cast<size_t>(i)] = {100.0f * std::sin(a), 0.0f, 100.0f * std::cos(a), 0, 0, 0, 0};
  }
  EXPECT_NEAR(calcOtherCarPathCurveLimit(circle.data(), 3000, 50, 2000), 1.10f, 0.0051f);
  // Half turns of more than 1.57 rad: the largest slot, then the limit 1.59 when too few.
  for (int32_t i = 0; i < 3000; ++i) {
    // Over 220 records this turns 4.4 rad, more than half a circle, so the change wraps around.
    // Only the range of the result is checked here, not a value.
    const float a = 0.02f * static_cast<float>(i);
    circle[static_cast<size_t>(i)] = {100.0f * std::sin(a), 0.0f, 100.0f * std::cos(a), 0, 0, 0, 0};
  }
  const float wrapped = calcOtherCarPathCurveLimit(circle.data(), 3000, 50, 2000);
  EXPECT_GE(wrapped, 0.0f);
  EXPECT_LE(wrapped, 1.59f);
  // 40 % of 50000 is 20000 counts, which a path of 2000 records cannot supply, so the search falls
  // through to its upper limit.
  EXPECT_EQ(calcOtherCarPathCurveLimit(p.data(), 2000, 50, 50000), 1.59f) << "never 40 % of a far end";
  // Straight up to record 1000, then turning 0.005 rad a record. Records 50 to 780 look ahead
  // onto the straight (731 counts of 0), from 780 on the look-ahead change grows by 0.005 a
  // record: 40 % of the end, 800 counts, are reached 69 records later, at about 0.345 rad;
  // 60 % would reach into the constant 1.1 rad of the turn.
  std::vector<OtherCarPath> bend(3000);
  // The bend is built step by step, each record one metre on from the last along the heading h, so
  // that the turn per record is exactly 0.005 rad from record 1000 on.
  float x = 0.0f, z = 0.0f;
  for (int32_t i = 0; i < 3000; ++i) {
    bend[static_cast<size_t>(i)] = {x, 0.0f, z, 0, 0, 0, 0};
    const float h = i < 1000 ? 0.0f : 0.005f * static_cast<float>(i - 1000);
    x -= std::sin(h);
    z -= std::cos(h);
  }
  // 731 + 69 = 800 counts, and 69 * 0.005 = 0.345. The tolerance is narrow enough to tell 40 % of
  // the end index from 40 % of the 1950 records searched: that would be 780 counts, reached 49
  // records on at about 0.245 rad.
  EXPECT_NEAR(calcOtherCarPathCurveLimit(bend.data(), 3000, 50, 2000), 0.345f, 0.0151f);
}

TEST(OtherCarPath, TheReaderTakesWhatTheFileHolds) {
  vantortest::TempDir dir("vantor-refpath-");
  std::vector<coursewriter::RefRecord> records;
  for (int i = 0; i < 100; ++i) {
    records.push_back({static_cast<float>(i), 1.0f, 2.0f, 0.5f, -0.25f, 9.0f, 0xDEADBEEFu + static_cast<uint32_t>(i)});
  }
  coursewriter::Bytes bytes = coursewriter::referencePath(records);
  // A record is seven fields of four bytes. The 2800 bytes shrink to 2782: 99 whole records and 10
  // bytes of the last.
  bytes.resize(bytes.size() - 28 + 10);  // record 99: x and y, two bytes of z
  const std::string file = dir.write("short.dat", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  // Filled with -1 and 7, values the file does not hold in the fields checked, so that a field the
  // reader left alone can be told from one it wrote.
  std::vector<OtherCarPath> out(200, OtherCarPath{-1, -1, -1, -1, -1, -1, 7});
  ASSERT_TRUE(loadOtherCarPath(file.c_str(), out.data(), 200));
  EXPECT_EQ(out[98].x, 98.0f);
  EXPECT_EQ(out[98].fSteer, -0.25f);
  EXPECT_EQ(out[98].fUnused, 9.0f);
  EXPECT_EQ(out[98].ulRivalWord, 0xDEADBEEFu + 98) << "raw bits";
  EXPECT_EQ(out[99].x, 99.0f);
  EXPECT_EQ(out[99].y, 1.0f);
  EXPECT_EQ(out[99].z, -1.0f) << "a field cut short stays as it was";
  EXPECT_EQ(out[100].x, -1.0f);
  EXPECT_EQ(out[150].ulRivalWord, 7u);
  // A missing file is reported by the return value and leaves the buffer as it was: record 0 still
  // holds the 0 read from the first file.
  EXPECT_FALSE(loadOtherCarPath(dir.file("none.dat").c_str(), out.data(), 200));
  EXPECT_EQ(out[0].x, 0.0f);
  // The capacity bounds the read.
  std::vector<OtherCarPath> small(10, OtherCarPath{-1, -1, -1, -1, -1, -1, 7});
  // The data holds more than the target can take. The result is the number of records stored, and
  // the read stops there rather than running past the buffer.
  EXPECT_EQ(readOtherCarPath(bytes.data(), bytes.size(), small.data(), 10), 10);
  EXPECT_EQ(small[9].x, 9.0f);
}

// The search walks the path in segments of 32 records and then looks at single records around the
// segment it stopped at. Too short a path, or no record within reach, gives 50. That is also an
// ordinary record number, so the caller cannot read a failure from it.
TEST(KelmCar, TheClosestPathRecord) {
  std::vector<OtherCarPath> p = path(1000, 0, 999);
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 32, {10.0f, 0.0f, 0.0f}), 50) << "too short";
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 1000, {500.3f, 3.0f, 2.0f}), 500);
  // The nearest record counts, not the one last passed: 10.6 is 0.4 from record 11 and 0.6 from
  // record 10. An offset of 5 to the side is still within the limit of 6.
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 1000, {10.6f, 0.0f, -5.0f}), 11);
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 1000, {990.0f, 0.0f, 1.0f}), 990) << "near the end";
  // Near segments 0 and 1, the walk stops at segment 2 (record 64): the search reaches 64
  // records back from there.
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 1000, {29.2f, 0.0f, 1.0f}), 29) << "two segments back";
  EXPECT_EQ(cKelmCar::findClosestPathPoint(p.data(), 1000, {500.0f, 0.0f, 40.0f}), 50) << "nothing within 6";
}

// init on the data tree's circuit: the reference path of the forward run is read from
// ./data/PATH/Ringwood_F.dat in a private folder.
class KelmCarInit : public ::testing::Test {
protected:
  // init opens the path file relative to the working directory, so the test moves into its private
  // folder, after noting the old one for TearDown. The car state is given a pose and gear here
  // because init takes its start from them.
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    const coursewriter::Circuit circuit = coursewriter::makeCircuit();
    circuit_ = circuit;
    const coursewriter::Bytes f = coursewriter::referencePath(circuit.forward);
    dir_.write("data/PATH/Ringwood_F.dat", std::vector<unsigned char>(f.begin(), f.end()));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    course_.loadPoints(circuit.center);
    course_.key = kRingwood;
    state_.slGear = 0;
    state_.position = {12.0f, 0.5f, -31.8f};
    state_.rotation = {0.0f, -1.5707963f, 0.0f};
  }
  // The working directory belongs to the whole process; without the way back, later tests would
  // look for their files in this folder.
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

  // What init reads must be in place before it runs. The car holds a pointer to the slot rather
  // than to the state, so what it writes shows up in state_, where the tests read it.
  void bind(cKelmCar& car) {
    car.ppCarState = &slot_;
    car.pCourse = &course_;
    car.pCarSpec = &spec_;
    car.slActorIndex = 0;
  }

  static cCarSpec spec(uint16_t id, uint16_t tune, uint32_t flags) {
    cCarSpec s{};
    s.nCarID = id;
    s.Tune = tune;
    s.CarFlags = flags;
    return s;
  }

  static constexpr uint32_t kRingwood = 6;
  vantortest::TempDir dir_{"vantor-kelmcar-"};
  std::string cwd_;
  coursewriter::Circuit circuit_;
  race_fakes::FakeCourse course_;
  cCarState state_;
  cCarState* slot_ = &state_;
  // Maker 2, car 3. 0x7FFF is five levels of three bits, all 7, with the top bit clear for an
  // automatic gearbox; flag bit 9 alone gives drive layout 2.
  cCarSpec spec_ = spec(0x0203, 0x7FFF, 0x00000200u);
};

// Nothing is bound here, so these values come from the constructor alone. The index 29999 is the
// last record of the car's path buffer, which is cleared to its end.
TEST_F(KelmCarInit, AFreshCarIsResetAndNotPlaced) {
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  EXPECT_EQ(car.slKind, cCarProgram::kKIND_PLAYER);
  EXPECT_EQ(car.ulKelmWord, 456u);
  EXPECT_EQ(car.slLastTick, -1000000);
  EXPECT_FLOAT_EQ(car.fSteerGain, 3.14159265f / 6.0f);
  EXPECT_EQ(car.fCatchUpGain, 1.0f);
  EXPECT_EQ(car.slWallHitHold, 30);
  EXPECT_EQ(car.slRivalHitCount, 0);
  EXPECT_FALSE(car.bFFEnabled) << "no cabinet";
  EXPECT_EQ(car.pWork->fSpeed, 0.0f);
  EXPECT_EQ(car.pPath[29999].x, 0.0f);
  EXPECT_EQ(car.slDriveMode, kCAR_DRIVE_MODE_PLAYER);
}

TEST_F(KelmCarInit, InitPlacesTheCarAtItsStartWithThePathRead) {
  cSystem system;
  system.ascHandlingAdjust[0] = 127;
  system.ucForceFeedbackSwitch = 1;
  // Set before the car is made, because the constructor already reads the force-feedback switch.
  // The object is local to the test, so the pointer is cleared again at the end, after the inner
  // block has destroyed the car.
  cSystem::_pInstance = &system;
  {
    cKelmCar car(kCAR_DRIVE_MODE_AUTO, nullptr);
    EXPECT_TRUE(car.bFFEnabled);
    bind(car);
    course_.key = kRingwood | 0x01100000u;  // night, wet
    car.init(0);
    const CAR_WORK& w = *car.pWork;
    EXPECT_EQ(car.slPathFile, 13);
    // The settling steps track the path from its start (50) to the record nearest the car.
    size_t nearest = 0;
    float nearestSq = INFINITY;
    for (size_t i = 0; i < std::min<size_t>(400, circuit_.forward.size()); ++i) {
      const float dx = circuit_.forward[i].x - 12.0f, dz = circuit_.forward[i].z + 31.8f;
      // With <= the later of two equally near records wins, as it does in the car's own search.
      // With < the expected record could differ where the path passes the same spot twice.
      if (dx * dx + dz * dz <= nearestSq) nearestSq = dx * dx + dz * dz, nearest = i;
    }
    ASSERT_NE(nearest, 50u) << "the start place lies off the path's start record";
    EXPECT_EQ(car.fPathIndex, static_cast<float>(nearest));
    // One lap is 160 records, from the start record 50 to 210. The length leaves out the first of
    // the 160 segments, so about 159 * 2 m = 318 m is expected.
    EXPECT_EQ(car.fPathEnd, 50.0f + 160.0f);
    EXPECT_FLOAT_EQ(car.fPathRatio, static_cast<float>(nearest) / 210.0f);
    EXPECT_EQ(car.fPacePointer, 50.0f) << "the pointer moves only in a race";
    EXPECT_EQ(w.fAutoPrevIndex, static_cast<float>(nearest));
    EXPECT_NEAR(car.fPathLength, 2.0f * 159.0f, 6.0f) << "a lap of the record path but its first segment";
    EXPECT_GE(car.fCurveLimit, 0.0f);
    EXPECT_LE(car.fCurveLimit, 1.59f);
    EXPECT_EQ(w.slCarIndex, 14);
    EXPECT_EQ(w.slDriveLayout, 2);
    EXPECT_EQ(w.ucTune[0], 7);
    EXPECT_EQ(w.ucTune[4], 7);
    EXPECT_EQ(w.bWet, 1);
    EXPECT_EQ(w.bManual, 0);
    EXPECT_FLOAT_EQ(w.fTopRate, 0.96f) << "no session: 1, then wet";
    // The table is indexed by the path file, 13, and not by the car index, 14. It holds km/h, and
    // 3.6 turns that into m/s. The wet rate is kept apart in fTopRate and is not in this value.
    EXPECT_FLOAT_EQ(w.fVmax, SetMaxV[13] / 3.6f);
    // The cabinet's adjustment 0 was set to 127, which handlingFactor turns into the upper limit
    // of 4.5.
    EXPECT_FLOAT_EQ(car.fCatchUpFactor, 4.5f);
    EXPECT_EQ(car.ulStoryEvents, 0x20000000u) << "night";
    // The start pose from the car state, kept through init.
    EXPECT_EQ(car.v3Start.x, 12.0f);
    EXPECT_EQ(w.v3Pos.z, -31.8f);
    EXPECT_EQ(w.fYaw, -1.5707963f);
    EXPECT_EQ(w.fHeading, -1.5707963f);
    EXPECT_EQ(car.geoOwn.v3Position.y, 0.5f);
    EXPECT_EQ(car.geoOwn.ucFlags & CAR_GEO::kFLAG_VALID, CAR_GEO::kFLAG_VALID);
    EXPECT_EQ(state_.position.x, 12.0f);
    // The car state shows first gear, with the shift direction taken from the gear it held before
    // (0 to 1 is up), while the work data stays in neutral. The two gears differ on purpose until
    // the race starts.
    EXPECT_EQ(state_.slGear, 1);
    EXPECT_EQ(state_.slShiftDir, 1) << "from below first gear";
    EXPECT_EQ(state_.strokeFactor[0][0], 0.0f) << "no car table: limits 0";
    EXPECT_EQ(w.slGear, 0) << "settled in neutral before the race";
    EXPECT_EQ(w.fRpmIdle, 800.0f);
    EXPECT_EQ(w.fSndThrottle, 0.3f);
    EXPECT_TRUE(car.bInputOff);
    EXPECT_FALSE(car.bRacing);
    EXPECT_TRUE(car.bLanded);
    EXPECT_LT(car.fSteerAssist, 1.0f) << "five settling frames moved the assist from 1";
    EXPECT_GT(car.fSteerAssist, 0.95f);
    EXPECT_EQ(car.slFrame, 5) << "five settling steps";
    // The settling steps run the car's normal frame and may move it, so init puts the start pose
    // back afterwards; the frame count and the steering assist keep what the steps did to them.
    EXPECT_EQ(w.v3Pos.x, 12.0f) << "back at the start after settling";
    EXPECT_EQ(w.fPitch, 0.0f);
    for (float r : car.fProgressRing) EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(car.pEngineSound, nullptr) << "no session: no engine sound";
    EXPECT_EQ(car.pPath[50].x, circuit_.forward[50].x);
    EXPECT_EQ(car.pPath[210].ulRivalWord, circuit_.forward[210].word);
  }
  cSystem::_pInstance = nullptr;
}

TEST_F(KelmCarInit, AManualGearboxAndAMissingPath) {
  // The top bit selects the manual gearbox, and the lowest three bits put the first tuning level
  // at 7 and leave the other four at 0.
  spec_.Tune = static_cast<uint16_t>(0x8000u | 7u);
  spec_.nCarID = 0x0900;  // a maker beyond the table
  state_.slGear = 3;
  course_.key = kRingwood | 1u << 28;  // backward: Ringwood_B.dat is not there
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  bind(car);
  car.init(0);
  const CAR_WORK& w = *car.pWork;
  EXPECT_EQ(w.bManual, 1);
  EXPECT_FLOAT_EQ(w.fTopRate, 1.004f);
  EXPECT_EQ(w.slCarIndex, 0);
  EXPECT_EQ(car.slPathFile, 12);
  // A path of zeros: its start is 10001, and each settling step takes the last of the 400
  // equally near records it searches (a tie goes to the later one), 199 further on.
  EXPECT_EQ(car.fPathIndex, 10001.0f + 5.0f * 199.0f);
  EXPECT_EQ(car.fPathEnd, 10002.0f);
  EXPECT_EQ(state_.slShiftDir, -1) << "from above first gear";
  EXPECT_EQ(state_.slGear, 1);
  EXPECT_FLOAT_EQ(car.fCatchUpFactor, 1.0f) << "no cabinet: neutral";
  EXPECT_EQ(car.ulStoryEvents, 0u);
}

TEST_F(KelmCarInit, StandaloneUseSetsTheRivalModeAndStart) {
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  car.supplyInitializationForStandalone(0x1234, cGameSession::kSESSION_MODE_STORY, kCAR_DRIVE_MODE_HOLD, 0);
  // Only the low byte of the id is kept: 0x1234 becomes 0x34.
  EXPECT_EQ(car.pWork->slRivalID, 0x34);
  EXPECT_EQ(car.slSessionMode, cGameSession::kSESSION_MODE_STORY);
  EXPECT_EQ(car.slDriveMode, kCAR_DRIVE_MODE_HOLD);
  EXPECT_EQ(car.slLastTick, -1000000) << "a start time of 0 leaves it";
  car.supplyInitializationForStandalone(1, cGameSession::kSESSION_MODE_STORY, kCAR_DRIVE_MODE_HOLD, 5000);
  EXPECT_EQ(car.slLastTick, 5000);
  EXPECT_EQ(car.pEngineSound, nullptr);
}

// init sets the pace rate to 0 for a race car but leaves the 1 that the standalone set-up gave.
// The set-up must therefore come before init, as it does here.
TEST_F(KelmCarInit, AStandaloneCarKeepsPaceRateOneThroughInit) {
  cKelmCar plain(kCAR_DRIVE_MODE_PLAYER, nullptr);
  bind(plain);
  plain.init(0);
  EXPECT_EQ(plain.fPaceRate, 0.0f) << "a race car waits for its pace";
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  bind(car);
  car.supplyInitializationForStandalone(0, cGameSession::kSESSION_MODE_DEVELOP, kCAR_DRIVE_MODE_PLAYER, 0);
  EXPECT_EQ(car.fPaceRate, 1.0f);
  car.init(0);
  EXPECT_EQ(car.fPaceRate, 1.0f);
  EXPECT_EQ(car.fPaceRateSmooth, 1.0f);
}

// A car table of two makers: maker 1's car 2 (the opponent's) and maker 2's cars 0 to 3, each
// with soft parameters of its own.
class SmallCarDB : public cCarDB {
public:
  // Maker 0 has no cars, so its list stays empty, and the counts 0, 3 and 4 add up to nCarTotal.
  // publish() comes last, when the table is complete; the car is never handed this object and
  // finds it through that call.
  SmallCarDB() {
    nMakerCount = 3;
    carCounts = {0, 3, 4};
    carLists.resize(3);
    for (int32_t maker = 1; maker <= 2; ++maker) {
      const int32_t count = carCounts[static_cast<size_t>(maker)];
      carLists[static_cast<size_t>(maker)] = std::make_unique<cCarData[]>(static_cast<size_t>(count));
      for (int32_t car = 0; car < count; ++car) {
        cCarData& d = carLists[static_cast<size_t>(maker)][static_cast<size_t>(car)];
        d.pDefaultSpec = std::make_unique<cCarSpec>();
        d.pDefaultSpec->nCarID = static_cast<uint16_t>(maker << 8 | car);
        d.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
        for (int32_t k = 0; k < cCarData::kSoftParamCount; ++k) d.pSoftParam[static_cast<size_t>(k)] = soft(maker, car, k);
      }
    }
    nCarTotal = 7;
    publish();
  }
  int32_t prepare() override { return 0; }

  // Soft parameter k of a car; the suspension limits 10 to 13 of car 0x0203 are chosen below.
  static float soft(int32_t maker, int32_t car, int32_t k) {
    if (maker == 2 && car == 3) {
      switch (k) {
        case 10: return 1.2f;   // front extension, above the 1.04 the arm angle allows
        case 11: return 0.3f;   // front compression
        case 12: return 0.5f;   // rear extension
        case 13: return 0.4f;   // rear compression
        default: break;
      }
    }
    return 0.1f * static_cast<float>(k + 1) + static_cast<float>(maker) + 0.01f * static_cast<float>(car);
  }
};

TEST_F(KelmCarInit, TheCarTableGivesTheDimensionsAndTheSuspensionArms) {
  SmallCarDB cars;
  race_fakes::FakeCharacter opponent;  // drives 0x0102
  state_.slGear = 1;
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, &opponent);
  bind(car);
  car.init(0);
  for (int32_t k = 0; k < cKelmCar::kSoftValues; ++k) {
    EXPECT_EQ(car.softOwn[k], SmallCarDB::soft(2, 3, k)) << k;
    EXPECT_EQ(car.softOpponent[k], SmallCarDB::soft(1, 2, k)) << k;
  }
  EXPECT_EQ(car.slCarID, 0x0203);
  EXPECT_EQ(car.slCourseNo, static_cast<int32_t>(kRingwood));
  EXPECT_FLOAT_EQ(car.pWork->fSizeFactor, cKelmCar::calcSizeFactor(car.softOwn));
  // The order is extension then compression, each as front pair and rear pair, taken from
  // parameters 10, 12, 11 and 13. The 1.2 is stored here uncut.
  const float spring[8] = {1.2f, 1.2f, 0.5f, 0.5f, 0.3f, 0.3f, 0.4f, 0.4f};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(car.fSpring[i], spring[i]) << i;
  const float r = cCarState::s_fSuspensionPitchRadius;
  EXPECT_FLOAT_EQ(r, 0.675f);
  // The arm angles are the arctangent of travel over the arm's radius: 0.3 over 0.675 gives about
  // 0.418 rad. Only here is the front extension cut from 1.2 to 1.04, which gives about 0.995 rad.
  for (int32_t wheel = 0; wheel < 4; ++wheel) {
    const bool front = wheel < 2;
    EXPECT_FLOAT_EQ(state_.strokeFactor[wheel][0], std::atan2(front ? 0.3f : 0.4f, r)) << "compression " << wheel;
    EXPECT_FLOAT_EQ(state_.strokeFactor[wheel][1], std::atan2(front ? 1.04f : 0.5f, r)) << "extension " << wheel;
  }
  EXPECT_EQ(state_.slShiftDir, 0) << "already in first gear";
  EXPECT_EQ(state_.slGear, 1);
}

// init's engine sound on the sound data tree: the sound manager of the application, a
// session, the course's weather and the spec's induction flags.
class KelmCarSound : public soundtest::SoundFixture {
protected:
  // The base goes first, since the folder and the sound manager are its own. The manager is then
  // hung on the application, which is where init looks for it.
  void SetUp() override {
    SoundFixture::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
    app_.pSoundManager = &manager();
    course_.loadPoints(race_fakes::FakeCourse::straightPoints(60));
    course_.key = 6;
  }
  // In reverse order: out of the folder before the base takes its things down. EXPECT rather than
  // ASSERT, so that a failed chdir does not skip the base's TearDown.
  void TearDown() override {
    EXPECT_EQ(chdir(cwd_), 0);
    SoundFixture::TearDown();
  }

  char cwd_[4096];
  cApplication app_;
  race_fakes::FakeCourse course_;
  cCarState state_;
  cCarState* slot_ = &state_;
};

// The variant bit leaves the model's own induction at 0, yet the engine sound still plays one.
// init must therefore hand the induction to the sound before the variant bit clears it; the other
// way round, the fourth and fifth rows would fall silent.
TEST_F(KelmCarSound, InitMakesTheEngineSoundWithTheInductionBeforeTheVariantBit) {
  struct Case {
    const char* what;
    uint32_t flags;
    uint8_t turbo;   // the model's own induction
    bool induction;  // the engine sound plays one
    int32_t engine;  // the engine-sound id of car 0x0000
  };
  const Case cases[] = {
      {"no induction", 0, 0, false, 0},
      {"a turbo", 1u << 16, 1, true, 0},
      {"a supercharger", 1u << 17, 2, true, 0},
      {"a turbo and the variant bit", 1u << 16 | 1u << 22, 0, true, 2},
      {"a supercharger and the variant bit", 1u << 17 | 1u << 22, 0, true, 2},
      {"the variant bit alone", 1u << 22, 0, false, 2},
  };
  // init makes an engine sound only while a session exists, so this object has to outlive the
  // loop.
  cGameSession session;
  for (const Case& c : cases) {
    cCarSpec spec{};
    spec.nCarID = 0x0000;
    spec.CarFlags = c.flags;
    cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car.ppCarState = &slot_;
    car.pCourse = &course_;
    car.pCarSpec = &spec;
    car.slActorIndex = 0;
    // The id picks the engine's entry in the table, so it is set before init creates the sound
    // from it.
    car.setEngineID(spec.nCarID);
    car.init(0);
    EXPECT_EQ(car.pWork->ucTurbo, c.turbo) << c.what;
    ASSERT_NE(car.pEngineSound, nullptr) << c.what;
    EXPECT_EQ(car.pEngineSound->getEngineInfo(), &EngineSound::eiv_normal[c.engine]) << c.what << ": no muffler";
    EXPECT_EQ(car.pEngineSound->fGain, 1.0f) << c.what;
    // The voices exist only once the sound is started; before this call the induction check would
    // find none in each row.
    car.pEngineSound->start();
    EXPECT_EQ(car.pEngineSound->getInductionVoice() != nullptr, c.induction) << c.what;
    EXPECT_NE(car.pEngineSound->getSquealVoice(false), nullptr) << c.what << ": the whole sound, not engine-only";
  }
}

// Condition 3 starts the voices, 10 stops them and 9 brings them back, while 4 leaves them alone.
// A caller that skips 3 gets a moving car without engine noise.
TEST_F(KelmCarSound, ConditionsStartAndStopTheEngineAndExitSilencesEverySlot) {
  cGameSession session;
  cCarSpec spec{};
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  car.ppCarState = &slot_;
  car.pCourse = &course_;
  car.pCarSpec = &spec;
  car.init(0);
  ASSERT_NE(car.pEngineSound, nullptr);
  EXPECT_EQ(car.pEngineSound->getEngineVoice(), nullptr) << "silent until the start";
  car.changeCondition(4);
  EXPECT_EQ(car.pEngineSound->getEngineVoice(), nullptr) << "4 moves the car, the voices were started at 3";
  car.changeCondition(3);
  EXPECT_NE(car.pEngineSound->getEngineVoice(), nullptr);
  car.changeCondition(10);
  EXPECT_EQ(car.pEngineSound->getEngineVoice(), nullptr) << "suspended";
  car.changeCondition(9);
  EXPECT_NE(car.pEngineSound->getEngineVoice(), nullptr) << "resumed";
  car.exit();
  EXPECT_EQ(car.pEngineSound->getEngineVoice(), nullptr);

  // This car never had init called, so it has no engine sound. The conditions must cope with that
  // and still set the race and input flags.
  cKelmCar quiet(kCAR_DRIVE_MODE_PLAYER, nullptr);
  quiet.bSoundEnabled = false;
  quiet.changeCondition(3);
  quiet.changeCondition(10);
  quiet.exit();  // no engine sound: the conditions still act
  EXPECT_FALSE(quiet.bRacing);
  EXPECT_TRUE(quiet.bInputOff);
}

TEST_F(KelmCarSound, ASecondInitReplacesTheSoundAndADisabledCarMakesNone) {
  cGameSession session;
  cCarSpec spec{};
  spec.CarFlags = 1u << 16;
  cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
  car.ppCarState = &slot_;
  car.pCourse = &course_;
  car.pCarSpec = &spec;
  car.init(0);
  ASSERT_NE(car.pEngineSound, nullptr);
  // The car keeps a pointer to the spec, so the change reaches it at the next init. That one must
  // drop the old sound, or the induction would still be heard.
  spec.CarFlags = 0;
  car.init(0);
  ASSERT_NE(car.pEngineSound, nullptr);
  car.pEngineSound->start();
  EXPECT_EQ(car.pEngineSound->getInductionVoice(), nullptr) << "made again from the new spec";

  cKelmCar quiet(kCAR_DRIVE_MODE_PLAYER, nullptr);
  quiet.ppCarState = &slot_;
  quiet.pCourse = &course_;
  quiet.pCarSpec = &spec;
  // The turbo flag is set again so that the 0 expected below comes from the disabled sound and not
  // from a spec without induction.
  spec.CarFlags = 1u << 16;
  quiet.bSoundEnabled = false;
  quiet.init(0);
  EXPECT_EQ(quiet.pEngineSound, nullptr);
  EXPECT_EQ(quiet.pWork->ucTurbo, 0) << "no sound: the model's induction stays 0";
}

}  // namespace
