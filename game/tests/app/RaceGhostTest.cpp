// The race's ghosts and live cast: the 160-byte packet against golden bytes, when it is sent,
// when the live cast is arranged, arming and saving the ghost recording, the replay ghost
// order, the copy of the shipped replay ghosts into the temporary directory (with files
// planted there beforehand), and the default socket sending over loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/NetLiveRaceInfo.h"
#include "game/app/TempDirectory.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/network/Socket.h"
#include "game/tests/app/RaceFixture.h"

namespace race_test {
namespace {

// Wheel angles below are given as fractions of this, because the packet holds each one as a single
// byte in which pi is 256 steps.
constexpr float kPi = 3.14159265358979f;

// Turns a golden text into bytes. Words split at any whitespace, so the double spaces and line
// joins in the text are only layout, and std::stoul throws on a word that does not start with a
// hex number.
std::vector<uint8_t> hexBytes(const std::string& text) {
  std::vector<uint8_t> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) out.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
  return out;
}

// Reads a whole file unchanged. A file that can't be opened also gives an empty string, so a test
// that must tell a missing file from an empty one has to check existence by itself.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file, then sets its mode with chmod, which the umask does not touch, so
// the tests can compare exact mode bits. Setting the mode last also lets a read-only file such as
// 0444 be written first.
void writeFile(const std::string& path, const std::string& text, mode_t mode) {
  // The stream is a temporary that dies at the end of this statement, so the text is flushed and
  // the file closed before the mode changes.
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// Adds to the race fixture the two car poses that the golden packet was written for. The other
// tests here use the fixture's makeRace and frame, then read what the fakes in world_, ghost_,
// monitor_ and session_ recorded.
class RaceGhost : public RaceFixture {
protected:
  // Fixed poses of two cars.
  void poseCars() {
    // actors_ is filled by makeRace, so poseCars needs a race with two drivers built first; with
    // one driver actors_[1] is still null. A change to any value here needs the matching bytes in
    // kTwoCarPacket changed too.
    cCarState& a = actors_[0]->carState;
    a.simValue = 2.0f;
    a.flags = 3;
    a.steer = -0.5f;
    a.position = {1.0f, 0.5f, -2.0f};
    a.accel = 1.0f;
    // A pedal goes out as a byte, the value times 255 with the fraction cut: 0.5 gives 127.5 and
    // is sent as 127 (7F), while 1.0 gives 255 (FF).
    a.brake = 0.5f;
    a.rotation = {0.0f, 0.25f, -0.25f};
    // Each angle becomes the low byte of angle * 256 / pi. So pi/4 is 64 (40), pi/2 is 128 (80),
    // and -pi/4 is -64, which wraps to C0.
    const float wheels0[4] = {kPi / 4.0f, kPi / 2.0f, -kPi / 4.0f, 0.0f};
    const float strokes0[4] = {0.5f, -0.5f, 1.0f, 0.0f};
    cCarState& b = actors_[1]->carState;
    b.simValue = 0.0f;
    b.flags = 0;
    b.steer = 0.25f;
    b.position = {-1.0f, 0.0f, 4.0f};
    b.accel = -0.5f;  // out of range: held to 0
    b.brake = 2.0f;   // held to 255
    b.rotation = {0.5f, 0.0f, 0.0f};
    // The edge cases of the angle byte: -pi/2 is -128, which is 80 again, and pi is 256, which
    // wraps to 00. NaN and an angle far too large for a 32-bit step count are both expected as 00.
    const float wheels1[4] = {-kPi / 2.0f, kPi, std::nanf(""), 3.0e9f};
    const float strokes1[4] = {0.0f, 0.0f, 0.0f, 0.25f};
    for (int w = 0; w < 4; ++w) {
      a.tireRotation[w] = wheels0[w];
      a.susStrokeCoefficient[w] = strokes0[w];
      b.tireRotation[w] = wheels1[w];
      b.susStrokeCoefficient[w] = strokes1[w];
    }
    // The conditions are set after the poses and differ from each other, so swapped condition
    // words at 144 and 148 would show.
    actors_[0]->setCondition(cActor::kCONDITION_RACING, 0);
    actors_[1]->setCondition(cActor::kCONDITION_END, 0);
  }
};

// ---- The packet ----------------------------------------------------------------------------

// Tag, size, 12 zero bytes, the time since the start base, the car slots at 20 and 84 (60
// bytes each), the two conditions at 144, 8 zero bytes.
const char kTwoCarPacket[] =
    "4C 56 A0 00  00 00 00 00  00 00 00 00  00 00 00 00"
    "  00 20 01 00"
    // car 0: simValue 2, flags 3, steer -0.5, position 1, 0.5, -2, pedals 255 and 127, 2 pad
    "  00 00 00 40  03 00 00 00  00 00 00 BF  00 00 80 3F  00 00 00 3F  00 00 00 C0  FF 7F 00 00"
    // rotation 0, 0.25, -0.25; wheel angles pi/4, pi/2, -pi/4, 0; strokes 0.5, -0.5, 1, 0
    "  00 00 00 00  00 00 80 3E  00 00 80 BE  40 80 C0 00"
    "  00 00 00 3F  00 00 00 BF  00 00 80 3F  00 00 00 00"
    "  00 00 00 00"
    // car 1: simValue 0, flags 0, steer 0.25, position -1, 0, 4, pedals 0 and 255
    "  00 00 00 00  00 00 00 00  00 00 80 3E  00 00 80 BF  00 00 00 00  00 00 80 40  00 FF 00 00"
    // rotation 0.5, 0, 0; wheel angles -pi/2, pi, NaN, 3e9; strokes 0, 0, 0, 0.25
    "  00 00 00 3F  00 00 00 00  00 00 00 00  80 00 00 00"
    "  00 00 00 00  00 00 00 00  00 00 00 00  00 00 80 3E"
    // conditions 4 and 6
    "  04 00 00 00  06 00 00 00  00 00 00 00  00 00 00 00";

// Compares the whole packet with the golden bytes. A store battle arranges no live cast, but
// buildLiveCastPacket only fills the caller's buffer, so the test needs no socket.
TEST_F(RaceGhost, TheLiveCastPacketOfTwoCars) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_, &second_});
  poseCars();
  // The packet carries the clock minus this base: 0x12345 - 0x345 = 0x12000, stored low byte first
  // as 00 20 01 00. Both are set after makeRace, so nothing done while the race is built can alter
  // them.
  race.slStartBase = 0x345;
  cTimer::_nPauseTime = 0x12345;
  uint8_t packet[cRace::kLiveCastPacketSize];
  // Filling with EE first makes a byte that buildLiveCastPacket leaves unwritten show up, the
  // padding and the reserved zeros included.
  std::memset(packet, 0xEE, sizeof packet);
  race.buildLiveCastPacket(packet);
  const std::vector<uint8_t> expected = hexBytes(kTwoCarPacket);
  // Checks the golden text itself, so a byte lost or added while editing it is reported as a wrong
  // size and not as a shifted packet.
  ASSERT_EQ(expected.size(), 160u);
  EXPECT_EQ(std::vector<uint8_t>(packet, packet + 160), expected);
}

TEST_F(RaceGhost, AOneCarPacketLeavesTheSecondSlotZero) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  actors_[0]->carState.position = {1.0f, 0.5f, -2.0f};
  actors_[0]->setCondition(cActor::kCONDITION_STANDING, 0);
  race.slStartBase = 100;
  // 99 - 100 is -1, so the four time bytes at 16 to 19 are all FF; the first and last of them are
  // checked below.
  cTimer::_nPauseTime = 99;  // before the base: the difference wraps
  uint8_t packet[cRace::kLiveCastPacketSize];
  std::memset(packet, 0xEE, sizeof packet);
  race.buildLiveCastPacket(packet);
  EXPECT_EQ(packet[16], 0xFF);
  EXPECT_EQ(packet[19], 0xFF);
  // The slot starts at 20 and the position 12 bytes into it, after simValue, flags and steer. 1.0f
  // is 3F800000, so its high byte is the fourth of the little-endian float.
  EXPECT_EQ(packet[20 + 12 + 3], 0x3F);  // position x 1.0
  EXPECT_EQ(packet[144], 3);
  // Bytes 84 to 143 are the second car's slot. With one actor they must be cleared, not left at
  // the EE fill.
  for (int i = 84; i < 144; ++i) EXPECT_EQ(packet[i], 0) << i;
  // Byte 148 starts the second car's condition, which is zero without an actor, and the reserved
  // bytes follow it up to the end.
  for (int i = 148; i < 160; ++i) EXPECT_EQ(packet[i], 0) << i;
}

// One case has everything on and each of the others turns off a single condition, so a failure
// names the condition that was not looked at.
TEST_F(RaceGhost, APacketIsSentOnlyWhenAllFourConditionsHold) {
  struct Case {
    const char* name;
    bool enabled, casting, ready, linked;
    size_t sent;
  };
  const std::vector<Case> cases = {
      {"all", true, true, true, true, 1},          {"switch off", false, true, true, true, 0},
      {"not casting", true, false, true, true, 0}, {"network not ready", true, true, false, true, 0},
      {"no socket", true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    world_.sent.clear();
    // The fixture keeps the pointer of the last socket made, even after its race is gone. Without
    // this reset the case with no socket would see the one from the case before.
    world_.socket = nullptr;
    // The switch must be on while the race is built, or no socket would be made and the case
    // "switch off" would pass for the wrong reason. The value under test is set after makeRace.
    system_.Config.bStoreLiveCastEnable = true;
    monitor_.link = c.linked ? iStoreMonitor::kLINK_LINKED : 0;
    monitor_.liveCast = 0;
    monitor_.host = 0x0A000002u;
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
    EXPECT_EQ(world_.socket != nullptr, c.linked) << c.name;
    system_.Config.bStoreLiveCastEnable = c.enabled;
    monitor_.liveCast = c.casting ? iStoreMonitor::kLIVECAST_CASTING : 0;
    netStatus_.ready = c.ready;
    race.update();  // before state 2: never
    EXPECT_TRUE(world_.sent.empty()) << c.name;
    race.slState = cRace::kRACE_STATE_START_WAIT;
    race.update();
    // An assertion that ends the test, because sent[0] is read next.
    ASSERT_EQ(world_.sent.size(), c.sent) << c.name;
    if (c.sent != 0) {
      EXPECT_EQ(world_.sent[0].bytes.size(), 160u);
      EXPECT_EQ(world_.sent[0].address, 0x0A000002u);
      EXPECT_EQ(world_.sent[0].port, cRace::kLiveCastPort);
    }
    session_.destroyRace();
  }
}

// Everything else the live cast needs is switched on, so the session mode alone decides. makeRace
// ends with raceReady and no frame is run, so the request and the socket must both come from
// building the race.
TEST_F(RaceGhost, TheLiveCastIsArrangedAtReadyInTimeAttackStoryAndNetworkBattles) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    bool arranged;
  };
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_DEVELOP, false},   {cGameSession::kSESSION_MODE_TIME_ATTACK, true},
      {cGameSession::kSESSION_MODE_STORY, true},      {cGameSession::kSESSION_MODE_STORE_BATTLE, false},
      {cGameSession::kSESSION_MODE_NET_BATTLE, true}, {cGameSession::kSESSION_MODE_REPLAY, false},
  };
  system_.Config.bStoreLiveCastEnable = true;
  monitor_.link = iStoreMonitor::kLINK_LINKED;
  // The id given to a rival that the fixture's newRival creator makes, here the same as that of
  // the fixture's own rival_.
  world_.rivalId = static_cast<int32_t>(0xFF000001u);
  for (const Case& c : cases) {
    monitor_.requests = 0;
    world_.socket = nullptr;
    cRace& race = makeRace(c.mode, straightCourse(), {&player_});
    // Exactly one request is expected, so asking the store monitor twice for the same race fails
    // as well.
    EXPECT_EQ(monitor_.requests, c.arranged ? 1 : 0) << c.mode;
    EXPECT_EQ(world_.socket != nullptr, c.arranged) << c.mode;
    EXPECT_EQ(race.pLiveCastAddress != nullptr, c.arranged) << c.mode;
    session_.destroyRace();
  }
}

TEST_F(RaceGhost, TheLiveRaceInformation) {
  // Static so that the lambda below can count in it without a capture. It keeps its value between
  // cases, hence the reset in the loop.
  static int written = 0;
  // Replaces an entry of the global module table; the fixture's TearDown puts the saved table
  // back.
  cAppModules::get().race.setLiveCharaInfo = [](cLiveCharaInfo& info, const cActor* actor) {
    // Slot plus one, so that a written slot 0 gives 1 and can't be taken for a cleared entry.
    info.aucData[0] = static_cast<uint8_t>(actor->slSlot + 1);
    ++written;
  };
  struct Case {
    cGameSession::SESSION_MODE mode;
    unsigned long flags;
    int32_t reported;
  };
  // The mode word 0x1003 (story mode with flag bit 4) is reported as mode 5.
  const std::vector<Case> cases = {{cGameSession::kSESSION_MODE_STORY, 0x10, 5},
                                   {cGameSession::kSESSION_MODE_STORY, 0x11, 3},
                                   {cGameSession::kSESSION_MODE_TIME_ATTACK, 0x10, 2}};
  for (const Case& c : cases) {
    written = 0;
    // The key goes in with the course, makeRace hands it to createCourse, and it must come back
    // out as ulCourseKey.
    cRace& race = makeRace(c.mode, straightCourse(0x00100000u), {&player_}, 0.0f, c.flags);
    race.slStartBase = 1234;
    race.slBGMIndex = 7;
    cNetLiveRaceInfo info;
    race.buildLiveRaceInfo(info);
    EXPECT_EQ(info.slSessionMode, c.reported) << c.flags;
    EXPECT_EQ(info.slModeFlags, static_cast<int32_t>(c.flags));
    EXPECT_EQ(info.slActorCount, 1);
    EXPECT_EQ(info.slStartBase, 1234);
    EXPECT_EQ(info.slMusic, 7);
    EXPECT_EQ(info.ulCourseKey, 0x00100000u);
    EXPECT_EQ(info.chara[0].aucData[0], 1);
    EXPECT_EQ(info.chara[1].aucData[0], 0);  // no actor: cleared
    EXPECT_EQ(written, 1);
    session_.destroyRace();
  }
}

// ---- Recording -------------------------------------------------------------------------------

TEST_F(RaceGhost, RecordingIsArmedOnlyInModesTwoToFive) {
  // Checks arming twice per mode: once by calling initGhostRecord directly and once by letting
  // frames run from start-ready.
  struct Case {
    cGameSession::SESSION_MODE mode;
    bool armed;
  };
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_DEVELOP, false},   {cGameSession::kSESSION_MODE_TIME_ATTACK, true},
      {cGameSession::kSESSION_MODE_STORY, true},      {cGameSession::kSESSION_MODE_STORE_BATTLE, true},
      {cGameSession::kSESSION_MODE_NET_BATTLE, true}, {cGameSession::kSESSION_MODE_6, false},
      {cGameSession::kSESSION_MODE_LIVE_VIEW, false},
  };
  for (const Case& c : cases) {
    // Assigning a new value keeps the address, so the pointer app_.ghost set up by the fixture
    // still leads to this object.
    ghost_ = FakeGhost();
    cRace& race = makeRace(c.mode, straightCourse(), {&player_, &second_});
    // A sequence that records arms it itself; the mode decides all the same.
    race.initGhostRecord();
    // armedCars is the number of cars the recording was armed for, and -1 means it was never
    // armed.
    EXPECT_EQ(ghost_.armedCars, c.armed ? 2 : -1) << c.mode;
    // Forgets the direct call, so that the arming seen after the frames can only come from the
    // race itself.
    ghost_ = FakeGhost();
    race.slState = cRace::kRACE_STATE_START_READY;
    for (int i = 0; i < 3; ++i) frame(race);
    EXPECT_EQ(ghost_.armedCars, c.armed ? 2 : -1) << c.mode;
    // Each frame from state 2 on stores both cars.
    EXPECT_EQ(ghost_.frames.size(), c.armed ? 6u : 0u) << c.mode;
    if (c.armed) {
      // Three frames with two cars give six entries, ordered by frame and then by car. Entries 4
      // and 5 are thus the third frame, numbered 2 because the count starts at 0.
      EXPECT_EQ(ghost_.frames[4].car, 0);
      EXPECT_EQ(ghost_.frames[5].car, 1);
      EXPECT_EQ(ghost_.frames[5].frame, 2);
      EXPECT_EQ(ghost_.frames[5].raceState, cRace::kRACE_STATE_START_WAIT);
    }
    session_.destroyRace();
  }
}

// Sets the abort reason by hand and calls exit, which ends the recording with either a save or a
// close. The name prefix is 9_ for a network battle with flag 0x08 and 8_ for the other saved
// cases.
TEST_F(RaceGhost, TheGhostIsSavedOnlyAtTheGoal) {
  struct Case {
    const char* name;
    cGameSession::SESSION_MODE mode;
    unsigned long flags;
    cRace::ABORT_REASON reason;
    bool saves;
    const char* prefix;
  };
  const std::vector<Case> cases = {
      {"goal", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, cRace::kABORT_REASON_GOAL, true, "8_"},
      {"event battle goal", cGameSession::kSESSION_MODE_NET_BATTLE, 0x08, cRace::kABORT_REASON_GOAL, true, "9_"},
      {"battle goal", cGameSession::kSESSION_MODE_NET_BATTLE, 0x04, cRace::kABORT_REASON_GOAL, true, "8_"},
      {"time up", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, cRace::kABORT_REASON_TIME_UP, false, ""},
      {"not ended", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, cRace::kABORT_REASON_NONE, false, ""},
      {"incoming", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, cRace::kABORT_REASON_INCOMING, false, ""},
  };
  for (const Case& c : cases) {
    ghost_ = FakeGhost();
    // A mark that has to survive whenever nothing is saved.
    std::strcpy(session_.szTempGhostPath, "/old/ghost");
    cRace& race = makeRace(c.mode, straightCourse(), {&player_}, 0.0f, c.flags);
    race.slState = cRace::kRACE_STATE_START_READY;
    // One frame from start-ready arms the recording, so that exit has something to save or close.
    frame(race);
    // The index is static and outlives the race, so it is set in each case. 5 differs from the 1
    // that a save leaves behind.
    cRace::_idxGhostFile = 5;
    race.slAbortReason = c.reason;
    race.exit();
    EXPECT_EQ(ghost_.calls.back(), c.saves ? "save" : "close") << c.name;
    if (c.saves) {
      const std::string prefix = temp_.path() + "/" + c.prefix;
      EXPECT_EQ(ghost_.savedPrefix, prefix) << c.name;
      EXPECT_EQ(cRace::_idxGhostFile, 1) << c.name;
      // After a save the last request to the stock is for -1 and the index ends at 1; without a
      // save the index stays at 5.
      EXPECT_EQ(ghost_.stockAsked.back(), -1) << c.name;
      // The session path is the prefix followed by the name that the ghost service gives back for
      // the saved file.
      EXPECT_EQ(std::string(session_.szTempGhostPath), prefix + "ghost.gst") << c.name;
    } else {
      EXPECT_EQ(cRace::_idxGhostFile, 5) << c.name;
      EXPECT_STREQ(session_.szTempGhostPath, "/old/ghost") << c.name;
    }
    session_.destroyRace();
  }
}

// The service gives back a 400-character name, far more than the session's path holds. The path is
// cut to 259 characters plus the terminator, and its start must still be the temporary directory.
TEST_F(RaceGhost, ALongGhostNameKeeps259Characters) {
  ghost_.saveName = std::string(400, 'g');
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.slState = cRace::kRACE_STATE_START_READY;
  frame(race);
  race.slAbortReason = cRace::kABORT_REASON_GOAL;
  race.exit();
  EXPECT_EQ(std::strlen(session_.szTempGhostPath), 259u);
  EXPECT_EQ(std::string(session_.szTempGhostPath).substr(0, temp_.path().size()), temp_.path());
}

// Reaching the goal is not enough: the index and the session path change only once the service
// reports that the save worked.
TEST_F(RaceGhost, AFailedSaveLeavesTheReplayIndexAndPath) {
  ghost_.saveResult = false;
  std::strcpy(session_.szTempGhostPath, "/old/ghost");
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.slState = cRace::kRACE_STATE_START_READY;
  frame(race);
  cRace::_idxGhostFile = 4;
  race.slAbortReason = cRace::kABORT_REASON_GOAL;
  race.exit();
  EXPECT_EQ(cRace::_idxGhostFile, 4);
  EXPECT_STREQ(session_.szTempGhostPath, "/old/ghost");
}

// ---- Replays ------------------------------------------------------------------------------------

TEST_F(RaceGhost, ReplayGhostsStartAtRandomThenFollowInOrder) {
  ghost_.stock = {"a.gst", "b.gst", "c.gst", "d.gst", "e.gst", "f.gst", "g.gst", "h.gst"};
  std::srand(77);
  // Draws the number the race is going to draw. The same seed is set again below, so the race's
  // first std::rand gives the same value, provided nothing else calls it in between.
  const int32_t first = std::rand() % cRace::kGhostFiles;
  std::srand(77);
  // -1 means no replay has been chosen yet, which is what makes the next one start at random.
  cRace::_idxGhostFile = -1;
  std::vector<long> asked;
  for (int i = 0; i < 10; ++i) {
    // The replay before left a loaded ghost. In kSESSION_MODE_REPLAY a ready ghost is played
    // without asking the stock, so the state is emptied to force a request each time.
    ghost_.state = iGhostResource::kSTATE_EMPTY;
    // Both replay modes take turns on one shared index, and the ghost is chosen as the race is
    // created, so no course or actors are needed.
    session_.createRace(0, i % 2 == 0 ? cGameSession::kSESSION_MODE_REPLAY : cGameSession::kSESSION_MODE_REPLAY_2, 0,
                        nullptr);
    session_.destroyRace();
  }
  std::vector<long> expected;
  // With 8 files and a first index of 6 the requests would run 6, 7, 0, 1 and so on. Ten races are
  // enough to pass the wrap from any start.
  for (int i = 0; i < 10; ++i) expected.push_back((first + i) % cRace::kGhostFiles);
  EXPECT_EQ(ghost_.stockAsked, expected);
  ASSERT_EQ(ghost_.loaded.size(), 10u);
  EXPECT_EQ(ghost_.loaded[0], ghost_.stock[static_cast<size_t>(first)]);
}

// A ready ghost is played as it is in the replay and ending modes, which leave the index at 2.
// kSESSION_MODE_REPLAY_2 asks the stock even then and moves the index on to 3.
TEST_F(RaceGhost, AReplayOfAReadyGhostPlaysIt) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    bool asks;
  };
  const std::vector<Case> cases = {{cGameSession::kSESSION_MODE_REPLAY, false},
                                   {cGameSession::kSESSION_MODE_ENDING, false},
                                   {cGameSession::kSESSION_MODE_REPLAY_2, true}};
  ghost_.stock = {"a.gst"};
  for (const Case& c : cases) {
    ghost_.state = iGhostResource::kSTATE_READY;
    ghost_.stockAsked.clear();
    cRace::_idxGhostFile = 2;
    session_.createRace(0, c.mode, 0, nullptr);
    EXPECT_EQ(!ghost_.stockAsked.empty(), c.asks) << c.mode;
    EXPECT_EQ(cRace::_idxGhostFile, c.asks ? 3 : 2) << c.mode;
    session_.destroyRace();
  }
}

// The time of emptying differs: other modes drop a ready ghost when the race is created, while a
// replay has to keep it until exit.
TEST_F(RaceGhost, OtherModesEmptyTheGhostAndReplaysEmptyItAtTheEnd) {
  ghost_.state = iGhostResource::kSTATE_READY;
  session_.createRace(0, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, nullptr);
  EXPECT_EQ(ghost_.state, iGhostResource::kSTATE_EMPTY);
  session_.destroyRace();
  ghost_.stock = {"a.gst"};
  session_.createRace(0, cGameSession::kSESSION_MODE_REPLAY, 0, nullptr);
  ASSERT_EQ(ghost_.state, iGhostResource::kSTATE_READY);
  session_.pRace->exit();
  EXPECT_EQ(ghost_.state, iGhostResource::kSTATE_EMPTY);
}

// ---- The replay stock copy ------------------------------------------------------------------------

TEST_F(RaceGhost, TheStockIsCopiedIntoTheTemporaryDirectory) {
  const vantortest::TempDir source("ghost-source-");
  const vantortest::TempDir target("ghost-target-");
  ASSERT_TRUE(source.made() && target.made());
  struct File {
    int index;
    std::string text;
    mode_t mode;
  };
  // Indexes 1 and 6 are missing; 3 has the set-user-id bit, which is not copied.
  const std::vector<File> files = {{0, "ghost zero", 0640}, {2, std::string(10000, 'x'), 0644},
                                   {3, "three", 04755},     {4, "four", 0600},
                                   {5, "", 0644},           {7, "seven", 0444}};
  for (const File& f : files) writeFile(source.file(cRace::_szGhostFileName[f.index]), f.text, f.mode);
  // An older copy of 4 that is longer than the new one, and the temporary of a copy of it killed
  // before (its process gone).
  writeFile(target.file(std::string("04_") + cRace::_szGhostFileName[4]), "an older and longer ghost", 0600);
  // Gives a process id that no longer has a process. The child leaves at once through _exit, which
  // skips the test program's exit handlers, and waitpid reaps it so that the id is really free.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The copy's temporary is the target name with .tmp. and the id of the copying process added,
  // which is how a leftover can be traced to a process that has ended.
  const std::string stale = target.file(std::string("04_") + cRace::_szGhostFileName[4] + ".tmp." + std::to_string(child));
  writeFile(stale, "a cut gho", 0600);
  // Dated a minute back, so the leftover does not look like a file that is being written right
  // now.
  std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
  // Both directories are passed with a trailing slash, the form cTempDirectory::get returns. The
  // result counts the files copied, so the two missing ones are not in it.
  EXPECT_EQ(cRace::copyReplayStock((source.path() + "/").c_str(), (target.path() + "/").c_str()), 6);
  EXPECT_FALSE(std::filesystem::exists(stale)) << "the killed copy's temporary";
  for (const File& f : files) {
    char name[64];
    std::snprintf(name, sizeof name, "%02d_%s", f.index, cRace::_szGhostFileName[f.index]);
    const std::string path = target.file(name);
    // An exact match also shows that nothing of the older, longer copy of file 4 is left behind
    // the new text.
    EXPECT_EQ(readFile(path), f.text) << name;
    struct stat st {};
    // Needed for the empty file 5, for which readFile alone would also accept a missing copy.
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << name;
    // The left side keeps the special bits and the right side drops them, so 04755 must arrive as
    // 0755.
    EXPECT_EQ(st.st_mode & 07777, f.mode & 0777) << name;
  }
  struct stat st {};
  // A missing source must not leave an empty file under its target name.
  EXPECT_NE(::stat(target.file(std::string("01_") + cRace::_szGhostFileName[1]).c_str(), &st), 0);
  EXPECT_NE(::stat(target.file(std::string("06_") + cRace::_szGhostFileName[6]).c_str(), &st), 0);
}

TEST_F(RaceGhost, ALongTemporaryDirectoryGetsWholeNames) {
  const vantortest::TempDir source("ghost-source-");
  const vantortest::TempDir target("ghost-target-");
  ASSERT_TRUE(source.made() && target.made());
  for (int n = 0; n < cRace::kGhostFiles; ++n) writeFile(source.file(cRace::_szGhostFileName[n]), "ghost", 0644);
  // Folders nested deep enough that the copies' names pass 512 characters.
  std::string dir = target.path();
  // Each turn adds 61 characters, and every level is made on its own since mkdir creates only the
  // last one. Each folder name stays at 60 characters, because a single name has a far lower limit
  // than a whole path.
  while (dir.size() < 520) {
    dir += "/" + std::string(60, 'd');
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  }
  EXPECT_EQ(cRace::copyReplayStock((source.path() + "/").c_str(), (dir + "/").c_str()), cRace::kGhostFiles);
  std::vector<std::string> names;
  // Lists everything in the folder, so a shortened name or a leftover temporary fails the
  // comparison too.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified. The two-digit prefix makes name order equal to index order, so
  // the expected list needs no sorting.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (int n = 0; n < cRace::kGhostFiles; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%02d_%s", n, cRace::_szGhostFileName[n]);
    expected.push_back(name);
  }
  EXPECT_EQ(names, expected);
}

TEST_F(RaceGhost, PlantedLinksAndPipesInTheTargetAreRefused) {
  const vantortest::TempDir source("ghost-source-");
  const vantortest::TempDir target("ghost-target-");
  const vantortest::TempDir elsewhere("ghost-victim-");
  ASSERT_TRUE(source.made() && target.made() && elsewhere.made());
  for (int n = 0; n < cRace::kGhostFiles; ++n) writeFile(source.file(cRace::_szGhostFileName[n]), "ghost", 0644);
  const std::string victim = elsewhere.file("victim");
  writeFile(victim, "keep me", 0600);
  ASSERT_EQ(::symlink(victim.c_str(), target.file(std::string("00_") + cRace::_szGhostFileName[0]).c_str()), 0);
  // A dangling link would otherwise create the file it names.
  const std::string made = elsewhere.file("made");
  ASSERT_EQ(::symlink(made.c_str(), target.file(std::string("01_") + cRace::_szGhostFileName[1]).c_str()), 0);
  // A FIFO without a reader must neither block nor be written.
  ASSERT_EQ(::mkfifo(target.file(std::string("02_") + cRace::_szGhostFileName[2]).c_str(), 0600), 0);
  // Of the eight files, 0, 1 and 2 meet a link, a dangling link and a FIFO and are not counted.
  // The other five must still be copied, so one refusal does not end the run.
  EXPECT_EQ(cRace::copyReplayStock((source.path() + "/").c_str(), (target.path() + "/").c_str()), 5);
  EXPECT_EQ(readFile(victim), "keep me");
  struct stat st {};
  // The file named by the dangling link must not have come into being.
  EXPECT_NE(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(readFile(target.file(std::string("03_") + cRace::_szGhostFileName[3])), "ghost");
}

TEST(TempDirectory, TheSettingComesFromTheEnvironmentWithATrailingSlash) {
  const char* saved = std::getenv("VANTOR_TEMP_DIR");
  // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer from
  // getenv. The pointer is used afterwards only to tell set from unset.
  const std::string before = saved != nullptr ? saved : "";
  struct Case {
    const char* value;  // null: unset
    const char* dir;
  };
  const std::vector<Case> cases = {
      {nullptr, "/tmp/"}, {"", "/tmp/"}, {"/var/tmp/game", "/var/tmp/game/"}, {"/run/game/", "/run/game/"}};
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      ::setenv("VANTOR_TEMP_DIR", c.value, 1);
    } else {
      ::unsetenv("VANTOR_TEMP_DIR");
    }
    // Drops a directory set for the process, so that get goes by the variable again.
    cTempDirectory::set(nullptr);
    EXPECT_EQ(cTempDirectory::get(), c.dir) << (c.value != nullptr ? c.value : "unset");
  }
  // A directory set for the process wins over the variable until it is set back.
  cTempDirectory::set("/srv/ghosts");
  // The trailing slash is added to a directory set by hand as well.
  EXPECT_EQ(cTempDirectory::get(), "/srv/ghosts/");
  // The environment is shared by all tests of the process, so a variable that was unset has to be
  // unset again, not set to an empty text.
  if (saved != nullptr) {
    ::setenv("VANTOR_TEMP_DIR", before.c_str(), 1);
  } else {
    ::unsetenv("VANTOR_TEMP_DIR");
  }
  cTempDirectory::set(nullptr);
}

TEST_F(RaceGhost, AnEmptyStockIsFilledFromTheShippedGhostsOnce) {
  // The replay asks the service; with nothing there, it copies the shipped ghosts (none in
  // the tests' working directory) and asks again.
  cRace::_idxGhostFile = 3;
  session_.createRace(0, cGameSession::kSESSION_MODE_REPLAY, 0, nullptr);
  // The same index is asked for twice, before and after the copy, and there is no third try. The
  // index still moves on to 4 although no ghost was loaded.
  EXPECT_EQ(ghost_.stockAsked, (std::vector<long>{3, 3}));
  EXPECT_TRUE(ghost_.loaded.empty());
  EXPECT_EQ(cRace::_idxGhostFile, 4);
}

// ---- The default socket ----------------------------------------------------------------------------

TEST_F(RaceGhost, TheDefaultSocketSendsThePacketOverUdp) {
  // A plain UDP socket on the loopback interface plays the receiving side, so the real sending
  // code runs without a network.
  const int receiver = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(receiver, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // The bind asked for port 0, which lets the system choose a free one. This reads the chosen port
  // back into address, which then serves as the destination.
  ASSERT_EQ(::getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length), 0);

  iLiveCastSocket* socket = cRaceModules::defaultLiveCastSocket();
  EXPECT_FALSE(socket->isOpen());
  uint8_t packet[cRace::kLiveCastPacketSize];
  // Each byte holds its own index, and 160 values fit in a byte without repeating, so shifted or
  // swapped data can't compare equal.
  for (int i = 0; i < 160; ++i) packet[i] = static_cast<uint8_t>(i);
  cHostEntry to;
  to._addr = address;
  // Sending before open must report -1; opening the socket is left to the caller.
  EXPECT_EQ(socket->sendTo(packet, sizeof packet, to), -1);  // not open yet
  ASSERT_EQ(socket->open(), 0);
  EXPECT_TRUE(socket->isOpen());
  EXPECT_EQ(socket->sendTo(packet, sizeof packet, to), 160);
  pollfd wait{receiver, POLLIN, 0};
  // Waits two seconds at most, so a datagram that never arrives fails the test where a bare recv
  // would block.
  ASSERT_EQ(::poll(&wait, 1, 2000), 1);
  // Larger than the packet, so a datagram that is too long shows in the length recv returns and is
  // not cut to 160.
  uint8_t got[200] = {};
  EXPECT_EQ(::recv(receiver, got, sizeof got, 0), 160);
  EXPECT_EQ(std::memcmp(got, packet, 160), 0);
  socket->close();
  EXPECT_FALSE(socket->isOpen());
  // defaultLiveCastSocket hands the object to its caller, so it is deleted here; in a race the
  // race owns its socket.
  delete socket;
  ::close(receiver);
}

}  // namespace
}  // namespace race_test
