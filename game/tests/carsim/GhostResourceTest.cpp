// The ghost record: packing, recording two cars and the file round trip (save, load, rewrite),
// the header forms of older files, headers that claim more than the file holds, the file names
// of a save, the driver blocks, and the replay of a car at a race time (before, inside and after
// the recording, exact frames, equal times, the rotation's three paths, speed, wheel spin,
// smoke and brake glow).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Rival.h"
#include "game/app/TempDirectory.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/CarProgram.h"
#include "game/carsim/GhostResource.h"
#include "game/playerdata/Player.h"
#include "game/tests/carsim/GhostFixture.h"
#include "game/tests/fakes/RaceFakes.h"
#include "platform/tests/TempDir.h"

namespace ghost_test {
namespace {

using _sSerial::_sQuaternion;

class Program : public cCarProgram {
public:
  explicit Program(const cCarSpec* spec) { pCarSpec = spec; }
  void init(unsigned long) override {}
};

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool loadBytes(cGhostResource& g, const Bytes& b) { return g.loadFromMemory(b.data(), b.size()); }

TEST(GhostPack, TheTableOfPackedValues) {
  struct Case {
    float x;
    int8_t packed;
  };
  const Case cases[] = {{1.5f, 127},  {-1.5f, -127}, {-0.5f, -63}, {0.5f, 63},    {0.0f, 0},
                        {1.0f, 127},  {-1.0f, -127}, {0.999f, 126}, {-0.01f, -1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 127}, {-std::numeric_limits<float>::infinity(), -127}};
  for (const Case& c : cases) EXPECT_EQ(cGhostResource::pack(c.x), c.packed) << c.x;
  EXPECT_FLOAT_EQ(cGhostResource::unpack(-63), -63.0f / 127.0f);
  EXPECT_FLOAT_EQ(cGhostResource::unpack(127), 1.0f);
}

TEST(GhostQuaternion, TheBodyMatrixAsAQuaternionAndBack) {
  // Headings that take every branch of the conversion: trace >= 0, and each axis largest.
  for (float yaw : {0.0f, 0.7f, 2.5f, 3.1f, -2.9f}) {
    const _sSerial::_sMatrix34 m = yawMatrix(yaw, {0, 0, 0});
    const _sQuaternion q = cGhostResource::toQuaternion(m);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << yaw;
    EXPECT_NEAR(std::fabs(q.y), std::fabs(std::sin(yaw / 2)), 1e-5f) << yaw;
    EXPECT_NEAR(std::fabs(q.w), std::fabs(std::cos(yaw / 2)), 1e-5f) << yaw;
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
  }
  // A half turn about x: m00 largest of the diagonal is not the case, m11 = m22 = -1.
  _sSerial::_sMatrix34 flip = _sSerial::_sMatrix34::unit;
  flip.m[1][1] = flip.m[2][2] = -1.0f;
  const _sQuaternion qx = cGhostResource::toQuaternion(flip);
  EXPECT_NEAR(std::fabs(qx.x), 1.0f, 1e-6f);
  // About z: m22 is the largest.
  _sSerial::_sMatrix34 roll = _sSerial::_sMatrix34::unit;
  roll.m[0][0] = roll.m[1][1] = -1.0f;
  EXPECT_NEAR(std::fabs(cGhostResource::toQuaternion(roll).z), 1.0f, 1e-6f);
}

TEST(GhostQuaternion, TheThreePathsOfTheInterpolation) {
  const _sQuaternion a{0, 0, 0, 1};
  const _sQuaternion quarter{0, std::sin(0.7854f / 2), 0, std::cos(0.7854f / 2)};
  // The usual sine weights: half-way is the eighth turn.
  const _sQuaternion h = cGhostResource::slerp(a, quarter, 0.5f);
  EXPECT_NEAR(h.y, std::sin(0.7854f / 4), 1e-5f);
  EXPECT_NEAR(h.w, std::cos(0.7854f / 4), 1e-5f);
  // The shorter arc: the negated quaternion gives the same rotation.
  const _sQuaternion neg{-quarter.x, -quarter.y, -quarter.z, -quarter.w};
  const _sQuaternion hn = cGhostResource::slerp(a, neg, 0.5f);
  EXPECT_NEAR(hn.y, h.y, 1e-5f);
  EXPECT_NEAR(hn.w, h.w, 1e-5f);
  // Nearly equal: linear weights (no division by a vanishing sine).
  const _sQuaternion close{0, 1e-8f, 0, 1};
  const _sQuaternion l = cGhostResource::slerp(a, close, 0.25f);
  EXPECT_TRUE(std::isfinite(l.w));
  EXPECT_NEAR(l.w, 1.0f, 1e-6f);
  // The perpendicular path: only reached once the tolerance covers 1 + c (it is writable).
  const float saved = _sQuaternion::fEpsilon;
  _sQuaternion::fEpsilon = 3.0f;
  const _sQuaternion p = cGhostResource::slerp(quarter, a, 0.5f);
  _sQuaternion::fEpsilon = saved;
  // Weights sin(0) and sin(pi / 2): the perpendicular (-y, x, -w, z) of the first.
  EXPECT_NEAR(p.x, -quarter.y, 1e-5f);
  EXPECT_NEAR(p.y, quarter.x, 1e-5f);
  EXPECT_NEAR(p.z, -quarter.w, 1e-5f);
  EXPECT_NEAR(p.w, quarter.z, 1e-5f);
}

TEST(GhostEntry, TheApplicationsGhostRecordIsMadeEmptyAndDeleted) {
  const tAppModule<iAppNoSeam>& entry = cAppModules::get().ghost;
  ASSERT_NE(entry.create, nullptr);
  ASSERT_NE(entry.destroy, nullptr);
  cApplication app;
  entry.create(app);
  ASSERT_NE(dynamic_cast<cGhostResource*>(app.ghost), nullptr);
  EXPECT_EQ(app.ghost->getState(), iGhostResource::kSTATE_EMPTY);
  entry.destroy(app);
  EXPECT_EQ(app.ghost, nullptr);
}

// ---- recording and the round trip -----------------------------------------------------------

class GhostRecording : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    cTempDirectory::set(dir_.path().c_str());
    iCourseTable::install(&courses_);
    session_.ulModeWord = 0x1003;
    player_.playerData.setDriverName("Kaede");
    player_.playerData.setTeamName("Night Owls");
    player_.playerData.setStoreName("Harbor Arcade");
    std::strcpy(player_.playerData.battleComment, "catch me");
    player_.playerData.homeAreaID = 13;
    player_.playerData.driverClass.classIndex = 20;  // not a class: shown as class 0
    player_.playerData.storeBattle.curStreak = 4;
    player_.playerData.netBattle.curStreak = 9;
    player_.playerData.teamSticker.layout = 3;
    player_.playerData.teamSticker.bgColor[1] = 0x11223344;
    player_.playerData.avatar.bodyType = 1;
    player_.playerData.avatar.frameId = 7;
    player_.playerData.avatar.catalogue.items[2] = 42;
    specs_[0].nCarID = 0x0102;
    specs_[0].nColorIdx = 3;
    specs_[1].nCarID = 0x0203;
    actors_[0] = std::make_unique<cActor>(&player_, new Program(&specs_[0]));
    actors_[1] = std::make_unique<cActor>(&rival_, new Program(&specs_[1]));
  }
  void TearDown() override {
    iCourseTable::install(nullptr);
    cTempDirectory::set(nullptr);
  }

  // Records cars over frames: car c at x = 3 c, z = frame / 2, heading turning slowly, inputs
  // sweeping through their ranges, racing from frame 20.
  void record(cGhostResource& g, int32_t cars, int32_t frames) {
    g.openRecording(cars);
    cCarState state;
    for (int32_t f = 0; f < frames; ++f) {
      for (int32_t c = 0; c < cars; ++c) {
        state.matrix = yawMatrix(0.01f * static_cast<float>(f), {3.0f * static_cast<float>(c), 0.5f, 0.5f * static_cast<float>(f)});
        state.steer = std::sin(0.05f * static_cast<float>(f));
        state.accel = static_cast<float>(f % 10) / 9.0f;
        state.brake = f % 7 == 0 ? 1.0f : 0.0f;
        state.flags = static_cast<uint32_t>(f) & 3u;
        state.susStrokeCoefficient[0] = 0.25f;
        ASSERT_TRUE(g.set(c, f, 16 * f, f >= 20 ? 4 : 2, &state));
      }
    }
  }

  vantortest::TempDir dir_{"vantor-ghost-"};
  cGameSession session_;
  cPlayer player_;
  cRival rival_;
  cCarSpec specs_[2];
  std::unique_ptr<cActor> actors_[2];

  class Courses : public iCourseTable {
  public:
    int32_t getCourseCount() const override { return 7; }
    const char* getCourseName(int32_t course) const override { return course == 6 ? "Ringwood" : nullptr; }
    int32_t getCourseType(int32_t) const override { return 3; }
    int32_t getCheckpointCount(int32_t) const override { return 2; }
    int32_t getLapCount(int32_t) const override { return 3; }
  } courses_;
};

TEST_F(GhostRecording, SetRefusesWhatLiesOutsideTheArray) {
  cGhostResource g;
  cCarState state;
  EXPECT_FALSE(g.set(0, 0, 0, 0, &state)) << "nothing open";
  g.openRecording(2);
  EXPECT_EQ(g.getState(), iGhostResource::kSTATE_RECORDING);
  EXPECT_EQ(g.getFrameCount(), cGhostResource::kCapacity);
  EXPECT_FALSE(g.set(2, 0, 0, 0, &state));
  EXPECT_FALSE(g.set(-1, 0, 0, 0, &state));
  EXPECT_FALSE(g.set(0, cGhostResource::kCapacity, 0, 0, &state));
  EXPECT_FALSE(g.set(0, -1, 0, 0, &state));
  EXPECT_TRUE(g.set(1, 500, 7, 4, &state));
  EXPECT_TRUE(g.set(1, 20, 7, 4, &state));
  EXPECT_EQ(g.getLastFrame(), 500) << "the highest frame stored";
  EXPECT_EQ(g.record(1, 500)->ulFlags, cGhostResource::kFLAG_RACING);
  EXPECT_EQ(g.record(0, 500)->scSteer, 0) << "the array starts zeroed";
}

TEST_F(GhostRecording, TwoCarsSurviveSaveLoadAndRewrite) {
  cGhostResource g;
  record(g, 2, 300);
  g.closeRecording(6 | 1u << 20, actors_[0].get(), actors_[1].get(), 1, 0x1F7);
  EXPECT_EQ(g.getState(), iGhostResource::kSTATE_READY);
  EXPECT_EQ(g.slFrameNum, 300);
  EXPECT_EQ(g.ulSessionMode, 0x1005u) << "0x1003 is stored as 0x1005";
  EXPECT_EQ(g.scBGMIndex, static_cast<int8_t>(0xF7)) << "the low byte of the music index";
  EXPECT_EQ(g.getCursor(), g.record(0, 0));
  EXPECT_EQ(g.getTeamSticker(0).bgColor[1], 0x11223344u);

  char name[cGhostResource::kNameSize];
  const std::string path = dir_.file("race.gst");
  ASSERT_TRUE(g.save(path.c_str(), 6 | 1u << 20, actors_[0].get(), actors_[1].get(), 1, 0x1F7, name));
  EXPECT_EQ(std::string(name), path);
  const Bytes saved = readFile(path);
  ASSERT_EQ(saved.size(), 2000u + 300u * 2u * 44u);

  cGhostResource back;
  ASSERT_TRUE(back.load(path.c_str()));
  EXPECT_EQ(back.getState(), iGhostResource::kSTATE_READY);
  EXPECT_EQ(back.slCarNum, 2);
  EXPECT_EQ(back.slPlayerIndex, 1);
  EXPECT_EQ(back.ulCourseID, 6u | 1u << 20);
  for (int32_t f : {0, 1, 150, 299}) {
    for (int32_t c : {0, 1}) {
      const auto* a = g.record(c, f);
      const auto* b = back.record(c, f);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->slTime, b->slTime);
      EXPECT_EQ(a->v3Pos.z, b->v3Pos.z);
      EXPECT_EQ(a->qRot.y, b->qRot.y);
      EXPECT_EQ(a->scSteer, b->scSteer);
      EXPECT_EQ(a->scAccel, b->scAccel);
      EXPECT_EQ(a->scBrake, b->scBrake);
      EXPECT_EQ(a->scSusStroke[0], b->scSusStroke[0]);
      EXPECT_EQ(a->ulFlags, b->ulFlags);
    }
  }
  const std::string again = dir_.file("again.gst");
  back.rewrite(again.c_str());
  EXPECT_EQ(readFile(again), saved) << "rewrite gives the same bytes";

  // The drivers: the card player, then the story rival.
  const PLAYERINFO& me = back.aPlayerInfo[0];
  EXPECT_STREQ(me.szName, "Kaede");
  EXPECT_STREQ(me.szTeamName, "Night Owls");
  EXPECT_STREQ(me.szStoreName, "Harbor Arcade");
  EXPECT_STREQ(me.szBattleComment, "catch me");
  EXPECT_EQ(std::string(me.szPrefName), std::string(cPrefNameDB::getPrefName(13)).substr(0, 6))
      << "at most 6 bytes of the prefecture's name";
  EXPECT_STREQ(me.szDriverClassName, cDriverClass::static_getClassLetter(0));
  EXPECT_EQ(me.slWinningCount, 4) << "the in-store run outside online battles";
  EXPECT_EQ(me.ulFlags, 0u);
  EXPECT_EQ(me.carSpec.nCarID, 0x0102);
  EXPECT_EQ(me.carSpec.nColorIdx, 3);
  EXPECT_EQ(me.avatar.usBodyType, 1);
  EXPECT_EQ(me.avatar.ucFrameId, 7);
  EXPECT_EQ(me.avatar.aslItems[2], 42);
  EXPECT_EQ(me.teamSticker.layout, 3);
  const PLAYERINFO& rival = back.aPlayerInfo[1];
  EXPECT_EQ(rival.ulFlags, PLAYERINFO::kStoryCharacter);
  EXPECT_EQ(rival.slWinningCount, -1);
  EXPECT_STREQ(rival.szPrefName, "\x81\x7C\x81\x7C");
  EXPECT_STREQ(rival.szStoreName, "Vantor");
  EXPECT_STREQ(rival.szDriverClassName, "??");
  EXPECT_EQ(rival.carSpec.nCarID, 0x0203);
  // The reserved word in both blocks is 0 in a save.
  for (size_t at : {32u + 980u, 1016u + 980u}) EXPECT_EQ(le::get32(saved.data() + at), 0u);
}

TEST_F(GhostRecording, AOneCarGhostHasAZeroSecondDriver) {
  cGhostResource g;
  record(g, 1, 40);
  char name[cGhostResource::kNameSize];
  const std::string path = dir_.file("one.gst");
  ASSERT_TRUE(g.save(path.c_str(), 6, actors_[0].get(), nullptr, 0, 0, name));
  const Bytes saved = readFile(path);
  ASSERT_EQ(saved.size(), 2000u + 40u * 44u);
  EXPECT_EQ(le::get32(saved.data() + 28), 1u);
  EXPECT_TRUE(std::all_of(saved.begin() + 1016, saved.begin() + 2000, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(g.getState(), iGhostResource::kSTATE_RECORDING) << "save leaves the resource as it was";
}

TEST_F(GhostRecording, TheNamesOfASave) {
  cGhostResource g;
  record(g, 1, 3);
  char name[cGhostResource::kNameSize];
  const std::string prefix = dir_.path() + "/9_";
  ASSERT_TRUE(g.save(prefix.c_str(), 6 | 1u << 20, actors_[0].get(), nullptr, 0, 0, name));
  const std::regex dated(std::regex_replace(prefix, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                         R"(\d{6}_\d{6}_Ringwood_FDN\.gst)");
  EXPECT_TRUE(std::regex_match(std::string(name), dated)) << name;
  EXPECT_FALSE(readFile(name).empty());

  struct Case {
    uint32_t course;
    const char* letters;
  };
  for (const Case& c : {Case{6u | 1u << 28, "_BDD.gst"}, Case{6u | 1u << 24, "_FWD.gst"},
                        Case{6u | 1u << 28 | 1u << 24 | 1u << 20, "_BWN.gst"}}) {
    ASSERT_TRUE(g.save(prefix.c_str(), c.course, actors_[0].get(), nullptr, 0, 0, name));
    const std::string n(name);
    EXPECT_EQ(n.substr(n.size() - 8), c.letters);
  }

  // In the working folder: "replay.gst" is kept, "a.gs" (4 characters) is a prefix.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  EXPECT_TRUE(g.save("replay.gst", 6, actors_[0].get(), nullptr, 0, 0, name));
  EXPECT_STREQ(name, "replay.gst");
  EXPECT_TRUE(g.save("a.gs", 6, actors_[0].get(), nullptr, 0, 0, name));
  EXPECT_TRUE(std::regex_match(std::string(name), std::regex(R"(a\.gs\d{6}_\d{6}_Ringwood_FDD\.gst)"))) << name;
  ASSERT_EQ(chdir(here), 0);

  // A name that would not fit 256 bytes is neither written nor handed out.
  const std::string longPrefix = dir_.path() + "/" + std::string(240, 'x');
  std::memset(name, 'z', sizeof name);
  EXPECT_FALSE(g.save(longPrefix.c_str(), 6, actors_[0].get(), nullptr, 0, 0, name));
  EXPECT_STREQ(name, "");
  // A folder that does not exist: nothing written, but the name is handed out.
  const std::string missing = dir_.path() + "/none/x.gst";
  EXPECT_FALSE(g.save(missing.c_str(), 6, actors_[0].get(), nullptr, 0, 0, name));
  EXPECT_EQ(std::string(name), missing);
}

TEST_F(GhostRecording, TheDriverBlockOfEachKindOfDriver) {
  PLAYERINFO info;
  cGhostResource::fillPlayerInfo(nullptr, info);
  Bytes zero(PLAYERINFO::kStoredSize, 0);
  Bytes bytes(PLAYERINFO::kStoredSize);
  info.encode(bytes.data());
  EXPECT_EQ(bytes, zero) << "no actor: all zero";

  // Online battle: the network run, the flag.
  session_.ulModeWord = 8;
  cGhostResource::fillPlayerInfo(actors_[0].get(), info);
  EXPECT_EQ(info.ulFlags, PLAYERINFO::kOnlineBattle);
  EXPECT_EQ(info.slWinningCount, 9);

  // Texts longer than their fields are cut two bytes short of the field.
  player_.playerData.setDriverName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  player_.playerData.homeAreaID = 255;
  cGhostResource::fillPlayerInfo(actors_[0].get(), info);
  EXPECT_STREQ(info.szName, "ABCDEFGHIJKLMN");
  EXPECT_EQ(info.szName[15], '\0');
  EXPECT_STREQ(info.szPrefName, "") << "255 is no prefecture";
  player_.playerData.homeAreaID = 200;
  cGhostResource::fillPlayerInfo(actors_[0].get(), info);
  EXPECT_EQ(std::string(info.szPrefName), std::string(cPrefNameDB::getPrefName(53)).substr(0, 6));

  // Any other driver: "no data".
  race_fakes::FakeCharacter other;
  cActor stranger(&other, new Program(&specs_[0]));
  cGhostResource::fillPlayerInfo(&stranger, info);
  EXPECT_STREQ(info.szName, "no data");
  EXPECT_STREQ(info.szStoreName, "no data");
  EXPECT_STREQ(info.szDriverClassName, "");
  EXPECT_EQ(info.slWinningCount, 0);
}

// ---- older files and damaged headers --------------------------------------------------------

TEST(GhostLoad, TheOldestHeaderForm) {
  Bytes b(872, 0);
  put32(b, 0, 0x10000);
  put32(b, 4, 0x10000006);  // course word
  put32(b, 8, 3);           // frames
  put32(b, 12, 2);          // cars
  le::put16(b.data() + 16, 0x0102);        // car spec 0
  le::put16(b.data() + 112, 0x0203);       // car spec 1
  std::memcpy(b.data() + 208 + 80, "Old", 3);   // driver head 0: name
  std::memcpy(b.data() + 380 + 96, "Crew", 4);  // driver head 1: team
  put32(b, 208 + 168, 0xDEADBEEF);              // the head's last unused word
  b[552 + 4] = 2;                               // sticker 0: layout
  put32(b, 552 + 152, 0x12345678);              // sticker 0's old pointer word
  b[708 + 4] = 5;
  put32(b, 864, 0x0102);  // session
  put32(b, 868, 1);       // player index
  for (int f = 0; f < 3; ++f) {
    for (int c = 0; c < 2; ++c) {
      Rec r;
      r.time = 100 * f;
      r.pos[2] = static_cast<float>(f + 10 * c);
      appendRecord(b, r);
    }
  }
  cGhostResource g;
  ASSERT_TRUE(loadBytes(g, b));
  EXPECT_EQ(g.ulVersion, cGhostResource::kVersion);
  EXPECT_EQ(g.ulCourseID, 0x10000006u);
  EXPECT_EQ(g.ulSessionMode, 0x0102u);
  EXPECT_EQ(g.slPlayerIndex, 1);
  EXPECT_EQ(g.slFrameNum, 3);
  EXPECT_EQ(g.scBGMIndex, 0);
  EXPECT_EQ(g.aPlayerInfo[0].carSpec.nCarID, 0x0102);
  EXPECT_EQ(g.aPlayerInfo[1].carSpec.nCarID, 0x0203);
  EXPECT_STREQ(g.aPlayerInfo[0].szName, "Old");
  EXPECT_STREQ(g.aPlayerInfo[1].szTeamName, "Crew");
  EXPECT_EQ(g.aPlayerInfo[0].avatar.usBodyType, 0) << "the head's last word is not the avatar";
  EXPECT_EQ(g.aPlayerInfo[0].teamSticker.layout, 2);
  EXPECT_EQ(g.aPlayerInfo[1].teamSticker.layout, 5);
  EXPECT_EQ(g.getTeamSticker(1).layout, 5);
  EXPECT_EQ(g.record(1, 2)->v3Pos.z, 12.0f) << "records start at 872";
  EXPECT_EQ(g.record(0, 2)->slTime, 200);
}

TEST(GhostLoad, Version20000BecomesTheCurrentForm) {
  Bytes b(1992, 0);
  put32(b, 0, 0x20000);
  put32(b, 4, 1);      // player index
  put32(b, 8, 0x06);   // course
  put32(b, 12, 0x05);  // session
  put32(b, 16, 2);     // frames
  put32(b, 20, 1);     // cars
  std::memcpy(b.data() + 24 + 80, "Mid", 3);
  le::put16(b.data() + 24 + 168, 0x0102);
  le::put16(b.data() + 24 + 264, 1);  // avatar body type
  for (int f = 0; f < 2; ++f) {
    Rec r;
    r.time = 10 * f;
    r.pos[1] = 4.0f;
    appendRecord(b, r);
  }
  cGhostResource g;
  ASSERT_TRUE(loadBytes(g, b));
  EXPECT_EQ(g.ulVersion, cGhostResource::kVersion);
  EXPECT_EQ(g.scBGMIndex, 0);
  EXPECT_EQ(g.slPlayerIndex, 1);
  EXPECT_EQ(g.ulSessionMode, 5u);
  EXPECT_STREQ(g.aPlayerInfo[0].szName, "Mid");
  EXPECT_EQ(g.aPlayerInfo[0].carSpec.nCarID, 0x0102);
  EXPECT_EQ(g.aPlayerInfo[0].avatar.usBodyType, 1);
  EXPECT_EQ(g.record(0, 1)->slTime, 10);
  EXPECT_EQ(g.record(0, 1)->v3Pos.y, 4.0f) << "records start at 1992";
}

TEST(GhostLoad, Version20100KeepsItsVersionAndLosesItsMusic) {
  Bytes b = currentHeader(0x20100, 2, 1);
  for (int f = 0; f < 2; ++f) appendRecord(b, Rec{});
  cGhostResource g;
  ASSERT_TRUE(loadBytes(g, b));
  EXPECT_EQ(g.ulVersion, 0x20100u);
  EXPECT_EQ(g.scBGMIndex, 0);
  EXPECT_EQ(g.aucReserved[0], 0);
  EXPECT_STREQ(g.aPlayerInfo[0].szName, "First");
  // The current form keeps both.
  Bytes c = currentHeader(cGhostResource::kVersion, 2, 1);
  for (int f = 0; f < 2; ++f) appendRecord(c, Rec{});
  ASSERT_TRUE(loadBytes(g, c));
  EXPECT_EQ(g.scBGMIndex, 5);
  EXPECT_EQ(g.aucReserved[0], 0xAA);
  // Texts that fill their fields end inside them all the same.
  Bytes full = currentHeader(cGhostResource::kVersion, 2, 1);
  std::memset(full.data() + 32 + 8, 'A', 160);  // every text field of the first driver
  for (int f = 0; f < 2; ++f) appendRecord(full, Rec{});
  ASSERT_TRUE(loadBytes(g, full));
  EXPECT_EQ(std::string(g.aPlayerInfo[0].szName), std::string(15, 'A'));
  EXPECT_EQ(std::string(g.aPlayerInfo[0].szBattleComment), std::string(31, 'A'));
  EXPECT_EQ(std::string(g.aPlayerInfo[0].szPrefName), std::string(7, 'A'));
}

// A current-form file is held as read: loaded and rewritten, it keeps every byte, those that
// are no field's value too (the header's reserved words, each driver block's reserved word at
// 980 and the last byte of its text fields, each record's padding byte 39).
TEST(GhostLoad, ACurrentFileKeepsEveryByteThroughLoadAndRewrite) {
  Bytes b = currentHeader(cGhostResource::kVersion, 3, 2);
  put32(b, 16, 0x01020304);  // slReserved
  b[22] = 0x33;
  b[23] = 0x44;
  for (size_t block : {32u, 1016u}) {
    put32(b, block + 980, 0xCAFEF00D ^ static_cast<uint32_t>(block));
    // The last byte of each text field: prefecture, store, name, team, class, comment.
    for (size_t end : {8u + 7u, 16u + 63u, 80u + 15u, 96u + 31u, 128u + 7u, 136u + 31u}) b[block + end] = 0xE0 | (end & 0xF);
  }
  for (int i = 0; i < 6; ++i) {
    Rec r;
    r.time = 16 * (i / 2);
    r.pos[2] = static_cast<float>(i);
    appendRecord(b, r);
    b[b.size() - 44 + 39] = static_cast<uint8_t>(0x50 + i);
  }
  cGhostResource g;
  ASSERT_TRUE(loadBytes(g, b));
  EXPECT_STREQ(g.aPlayerInfo[0].szName, "First") << "a text still ends inside its field";
  EXPECT_EQ(g.aPlayerInfo[1].szPrefName[7], '\0');
  vantortest::TempDir dir("vantor-ghost-bytes-");
  ASSERT_TRUE(dir.made());
  const std::string path = dir.file("kept.gst");
  g.rewrite(path.c_str());
  const Bytes again = readFile(path);
  ASSERT_EQ(again.size(), b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    if (again[i] != b[i]) {
      ADD_FAILURE() << "byte " << i << " is " << int{again[i]} << ", was " << int{b[i]};
      break;
    }
  }
}

TEST(GhostLoad, HeadersThatClaimMoreThanTheFileHolds) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Bytes bare = straightGhost(0);
  Bytes truncated = straightGhost(10);
  truncated.resize(truncated.size() - 1);
  Bytes oldShort(871, 0);
  Bytes midShort(1991, 0);
  put32(midShort, 0, 0x20000);
  midShort.resize(1991);
  Bytes oldClaim(872, 0);
  put32(oldClaim, 8, 100);
  put32(oldClaim, 12, 1);
  Bytes midClaim(1992, 0);
  put32(midClaim, 0, 0x20000);
  put32(midClaim, 16, 0x7FFFFFFF);
  put32(midClaim, 20, 2);
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {0, 0, 2}},
      {"a current header cut short", Bytes(bare.begin(), bare.begin() + 1999)},
      {"the oldest header cut short", oldShort},
      {"the 0x20000 header cut short", midShort},
      {"no cars", currentHeader(cGhostResource::kVersion, 0, 0)},
      {"three cars", currentHeader(cGhostResource::kVersion, 0, 3)},
      {"negative cars", currentHeader(cGhostResource::kVersion, 0, -1)},
      {"negative frames", currentHeader(cGhostResource::kVersion, -1, 1)},
      {"a record short", truncated},
      {"frames x cars x 44 beyond 32 bits", currentHeader(cGhostResource::kVersion, 0x7FFFFFFF, 2)},
      {"the oldest form's claim", oldClaim},
      {"the 0x20000 form's claim", midClaim},
  };
  for (const Case& c : cases) {
    cGhostResource g;
    ASSERT_TRUE(loadBytes(g, straightGhost(4)));
    EXPECT_FALSE(loadBytes(g, c.bytes)) << c.what;
    EXPECT_EQ(g.getState(), iGhostResource::kSTATE_EMPTY) << c.what;
    EXPECT_EQ(g.getFrameCount(), 0) << c.what;
    EXPECT_EQ(g.record(0, 0), nullptr) << c.what;
    EXPECT_EQ(g.slFrameNum, 4) << c.what << ": the header stays as it was";
    cCarState state;
    EXPECT_FALSE(g.get(0, 0, &state)) << c.what;
  }
  cGhostResource g;
  EXPECT_FALSE(g.load("/nonexistent/ghost.gst"));
  EXPECT_EQ(g.getState(), iGhostResource::kSTATE_EMPTY);
  // A ghost of no frames is a valid file, with nothing to replay.
  ASSERT_TRUE(loadBytes(g, currentHeader(cGhostResource::kVersion, 0, 2)));
  EXPECT_EQ(g.getState(), iGhostResource::kSTATE_READY);
  cCarState state;
  EXPECT_FALSE(g.get(0, 0, &state));
  EXPECT_FALSE(g.createState(0, 0, &state));
}

// A ghost named as a folder, a FIFO without a writer or an endless device is refused with a
// line naming it, before anything is measured or read, and leaves the ghost empty.
TEST(GhostResourceFile, NamesThatAreNoRegularFilesAreRefusedNamingThem) {
  vantortest::TempDir dir("vantor-ghost-");
  ASSERT_TRUE(dir.made()) << dir.why();
  const std::string fifo = dir.file("ghost.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir.path(), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    cGhostResource g;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(g.load(path.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: ghost " + path + " is not a regular file\n"), std::string::npos) << err;
    EXPECT_EQ(g.getState(), iGhostResource::kSTATE_EMPTY);
    EXPECT_EQ(g.getFrameCount(), 0);
  }
}

// ---- replay ---------------------------------------------------------------------------------

class GhostReplay : public ::testing::Test {
protected:
  // Frames at the given times, car 0 at z = frame, car 1 at x = 5.
  void build(const std::vector<int32_t>& times, const std::vector<Rec>& custom = {}) {
    Bytes b = currentHeader(cGhostResource::kVersion, static_cast<int32_t>(times.size()), 2);
    for (size_t f = 0; f < times.size(); ++f) {
      Rec r = f < custom.size() ? custom[f] : Rec{};
      r.time = times[f];
      if (f >= custom.size()) r.pos[2] = static_cast<float>(f);
      appendRecord(b, r);
      Rec other;
      other.time = times[f];
      other.pos[0] = 5.0f;
      appendRecord(b, other);
    }
    ASSERT_TRUE(g.loadFromMemory(b.data(), b.size()));
  }
  SuspensionCarDB cars_;
  cGhostResource g;
  cCarState state;
};

TEST_F(GhostReplay, TimesBeforeInsideAndAfterTheRecording) {
  build({100, 116, 132, 148});
  EXPECT_FALSE(g.get(0, 50, &state)) << "before the first frame";
  EXPECT_FLOAT_EQ(state.position.z, 0.0f);
  EXPECT_FALSE(g.get(0, 500, &state)) << "after the last";
  EXPECT_FLOAT_EQ(state.position.z, 3.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[2][3], 3.0f);
  EXPECT_TRUE(g.get(0, 132, &state)) << "exactly frame 2: t = 1 on the segment from 1";
  EXPECT_FLOAT_EQ(state.position.z, 2.0f);
  EXPECT_TRUE(g.get(0, 124, &state)) << "half-way";
  EXPECT_FLOAT_EQ(state.position.z, 1.5f);
  EXPECT_TRUE(g.get(1, 124, &state));
  EXPECT_FLOAT_EQ(state.position.x, 5.0f) << "car 1's records";
  EXPECT_TRUE(g.get(0, 100, &state));
  EXPECT_FLOAT_EQ(state.position.z, 0.0f);
  // The arm angles of the car table entry of car 0's car (0x0102).
  EXPECT_FLOAT_EQ(state.strokeFactor[0][0], std::atan2(SuspensionCarDB::kSoft[11], 0.675f));
  EXPECT_FLOAT_EQ(state.strokeFactor[1][1], std::atan2(SuspensionCarDB::kSoft[10], 0.675f));
  EXPECT_FLOAT_EQ(state.strokeFactor[2][0], std::atan2(SuspensionCarDB::kSoft[13], 0.675f));
  EXPECT_FLOAT_EQ(state.strokeFactor[3][1], std::atan2(1.04f, 0.675f)) << "the rear extension capped at 1.04";
}

TEST_F(GhostReplay, EqualFirstTimesShowTheFirstFrame) {
  build({100, 100, 132});
  EXPECT_TRUE(g.get(0, 100, &state));
  EXPECT_FLOAT_EQ(state.position.z, 0.0f) << "t = 0 on a segment of no length";
}

TEST_F(GhostReplay, CarsAndFramesOutsideLeaveTheStateAlone) {
  build({0, 16, 32});
  state.position = {7, 7, 7};
  EXPECT_FALSE(g.get(2, 16, &state));
  EXPECT_FALSE(g.get(-1, 16, &state));
  EXPECT_FALSE(g.createState(0, 3, &state));
  EXPECT_FALSE(g.createState(2, 0, &state));
  EXPECT_FALSE(g.createState(0, -1, &state));
  EXPECT_FLOAT_EQ(state.position.x, 7.0f);
  EXPECT_FLOAT_EQ(state.strokeFactor[0][0], cCarState().strokeFactor[0][0]) << "not even the arm angles";
  build({0});
  EXPECT_FALSE(g.get(0, 0, &state)) << "one frame is no segment";
  EXPECT_FLOAT_EQ(state.position.x, 7.0f);
  EXPECT_TRUE(g.createState(0, 0, &state));
  EXPECT_FLOAT_EQ(state.position.x, 0.0f);
}

TEST_F(GhostReplay, HalfWayPoseAndRotation) {
  Rec a;
  Rec b;
  const float yaw = 1.2f;
  b.q[1] = std::sin(yaw / 2);
  b.q[3] = std::cos(yaw / 2);
  a.pos[0] = 2.0f;
  b.pos[0] = 4.0f;
  b.pos[1] = 1.0f;
  b.steer = 127;
  a.stroke[0] = -127;
  b.stroke[0] = 127;
  build({0, 16}, {a, b});
  ASSERT_TRUE(g.get(0, 8, &state));
  EXPECT_FLOAT_EQ(state.position.x, 3.0f);
  EXPECT_FLOAT_EQ(state.position.y, 0.5f);
  // The body matrix turned by half the heading.
  EXPECT_NEAR(state.matrix.m[0][2], std::sin(yaw / 2), 1e-5f);
  EXPECT_NEAR(state.matrix.m[2][2], std::cos(yaw / 2), 1e-5f);
  EXPECT_NEAR(state.steer, 0.5f, 1e-6f);
  EXPECT_NEAR(state.susStrokeCoefficient[0], 0.0f, 1e-6f);
}

TEST_F(GhostReplay, SpeedWheelSpinAndSmokeFromTheMotion) {
  // Car 0 moves 0.5 forward and 0.3 sideways a frame from frame 2 on.
  std::vector<Rec> recs(5);
  for (int f = 0; f < 5; ++f) {
    recs[static_cast<size_t>(f)].pos[2] = 0.5f * static_cast<float>(f);
    recs[static_cast<size_t>(f)].pos[0] = 0.3f * static_cast<float>(f);
  }
  build({0, 16, 32, 48, 64}, recs);
  ASSERT_TRUE(g.get(0, 32, &state));  // from the start position (prevPos 0): a jump
  const float spin = state.tireRotation[0];
  ASSERT_TRUE(g.get(0, 48, &state));
  EXPECT_NEAR(state.speed, 0.5f * 216.0f, 1e-3f);
  EXPECT_NEAR(state.tireRotation[0] - spin, 0.5f / 0.31f, 1e-5f);
  // k = (0.3 - 0.1) x 4 = 0.8: the front smoke 0.4, the rear capped at 0.5.
  EXPECT_FLOAT_EQ(state.tireSmoke[0], 0.4f);
  EXPECT_FLOAT_EQ(state.tireSmoke[3], 0.5f);
  // A small slide: k between 0 and 0.5.
  std::vector<Rec> slide(4);
  for (int f = 0; f < 4; ++f) {
    slide[static_cast<size_t>(f)].pos[2] = 0.5f * static_cast<float>(f);
    slide[static_cast<size_t>(f)].pos[0] = 0.15f * static_cast<float>(f);
  }
  build({0, 16, 32, 48}, slide);
  cCarState s2;
  ASSERT_TRUE(g.get(0, 32, &s2));
  ASSERT_TRUE(g.get(0, 48, &s2));
  EXPECT_NEAR(s2.tireSmoke[0], 0.8f * 0.2f, 1e-5f);
  EXPECT_NEAR(s2.tireSmoke[2], 0.2f, 1e-5f);
  // A jump of 3 m (a cut of the replay): the speed follows, the wheels and smoke do not.
  std::vector<Rec> jump(3);
  for (int f = 0; f < 3; ++f) jump[static_cast<size_t>(f)].pos[2] = 3.0f * static_cast<float>(f);
  build({0, 16, 32}, jump);
  cCarState s3;
  s3.tireSmoke[1] = 0.7f;
  ASSERT_TRUE(g.get(0, 16, &s3));
  EXPECT_NEAR(s3.speed, 3.0f * 216.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s3.tireRotation[0], 0.0f);
  EXPECT_FLOAT_EQ(s3.tireSmoke[1], 0.7f);
  cCarState s4;
  s4.tireSmoke[0] = 0.9f;
  build({0, 16, 32}, {Rec{}, Rec{}, Rec{}});
  ASSERT_TRUE(g.get(0, 0, &s4));
  ASSERT_TRUE(g.get(0, 32, &s4));
  EXPECT_FLOAT_EQ(s4.speed, 0.0f);
  EXPECT_FLOAT_EQ(s4.tireSmoke[0], 0.0f) << "no slide";
}

TEST_F(GhostReplay, BrakeGlowGrowsUnderBrakingAndFades) {
  std::vector<Rec> recs(40);
  for (int f = 0; f < 40; ++f) {
    recs[static_cast<size_t>(f)].pos[2] = 0.5f * static_cast<float>(f);  // 108 km/h
    recs[static_cast<size_t>(f)].brake = 127;
  }
  std::vector<int32_t> times;
  for (int f = 0; f < 40; ++f) times.push_back(16 * f);
  build(times, recs);
  ASSERT_TRUE(g.get(0, 16, &state));
  state.brakeHeat[0] = 0.0f;
  ASSERT_TRUE(g.get(0, 32, &state));
  // x = (0.5 x 1 - 20 / 216) / (40 / 216) = 2.2: one thirtieth a frame.
  EXPECT_NEAR(state.brakeHeat[0], 1.0f / 30.0f, 1e-5f);
  EXPECT_FLOAT_EQ(state.brakeHeat[3], state.brakeHeat[0]);
  for (int f = 3; f < 40; ++f) ASSERT_TRUE(g.get(0, 16 * f, &state));
  EXPECT_FLOAT_EQ(state.brakeHeat[0], 1.0f) << "held at 1";
  std::vector<Rec> still(3);
  build({0, 16, 32}, still);
  state.brakeHeat[0] = 0.5f;
  ASSERT_TRUE(g.get(0, 32, &state));
  EXPECT_NEAR(state.brakeHeat[0], 0.485f, 1e-6f);
}

TEST_F(GhostReplay, TheFlagsOfTheLaterRecord) {
  std::vector<Rec> recs(2);
  recs[1].flags = 0x103;
  build({0, 16}, recs);
  state.flags = 0x10;
  ASSERT_TRUE(g.get(0, 4, &state));
  EXPECT_EQ(state.flags, 0x13u);
}

}  // namespace
}  // namespace ghost_test
