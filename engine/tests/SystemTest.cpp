// The engine system: command line, start-up defaults, the order of the engine's and the game's
// calls in a frame and at the ends of the loop, and the clocks.
#include "engine/system/System.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/SceneSeam.h"
#include "engine/tests/FakeGame.h"
#include "platform/ThreadPool.h"

using Log = std::vector<std::string>;

namespace {

// Runs the engine against a seam that writes the name of each call into fake::g_log, so order can
// be compared as a list. The engine's state is static, so it is reset both before and after each
// test.
class SystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake::resetEngine();
    fake::installRecordingSeam();
  }
  void TearDown() override { fake::resetEngine(); }
};

// A clock the test moves by hand.
uint32_t g_nowMs = 0;
// The two clocks are separate variables, so a test can move milliseconds and microseconds
// independently. They sit at namespace scope because the plain functions named in kManualClock
// read them.
uint32_t g_nowUs = 0;
uint32_t g_getTimeCalls = 0;
uint32_t manualTime() {
  ++g_getTimeCalls;
  return g_nowMs;
}
uint32_t manualTimeHighPrec() { return g_nowUs; }
const _sSystem::Clock kManualClock = {manualTime, manualTimeHighPrec};

}  // namespace

TEST(SystemCommandLine, JoinsArgumentsEachFollowedByOneBlank) {
  const std::string longArg(_sSystem::kCommandLineSize - 2, 'a');  // with its blank and the NUL: exactly full
  // With its blank and the NUL this needs kCommandLineSize + 1 bytes, one too many.
  const std::string tooLong(_sSystem::kCommandLineSize - 1, 'b');
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after the program name
    std::string expected;
  };
  // An argument goes in whole with its blank or not at all. The first that does not fit also shuts
  // out the later ones, so "x", tooLong, "y" gives "x " although "y" would have had room.
  const Case cases[] = {
      {"no arguments", {}, ""},
      {"one", {"-t"}, "-t "},
      {"options", {"-i", "game.ini", "-t"}, "-i game.ini -t "},
      {"blanks inside an argument stay", {"a b", "c"}, "a b c "},
      {"empty argument", {""}, " "},
      {"fills the bound exactly", {longArg}, longArg + " "},
      {"one byte over the bound", {tooLong}, ""},
      {"the argument that does not fit ends the line", {"x", tooLong, "y"}, "x "},
  };
  for (const Case& c : cases) {
    // joinArguments() skips the first entry, so the program name stands here but in none of the
    // expected lines.
    std::vector<const char*> argv = {"vantor"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    // Filled with a byte other than zero, so a line without its ending NUL cannot pass by luck,
    // above all where the expected line is empty.
    std::vector<char> out(_sSystem::kCommandLineSize, '\x7f');
    _sSystem::joinArguments(static_cast<int>(argv.size()), argv.data(), out.data(), _sSystem::kCommandLineSize);
    EXPECT_EQ(std::string(out.data()), c.expected) << c.name;
  }
}

TEST_F(SystemTest, StartUpSetsTheDefaultsAndTheCommandLine) {
  const char* argv[] = {"vantor", "-i", "x.ini"};
  _sSystem::startUp(3, argv);
  EXPECT_EQ(_sSystem::ulWindowSizeX, 640u);
  EXPECT_EQ(_sSystem::ulWindowSizeY, 480u);
  EXPECT_EQ(_sSystem::ulIntervalCount, 1u);
  int32_t x = 0;
  int32_t y = 0;
  _sFix::getPosition(&x, &y);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 8);
  EXPECT_STREQ(_sSystem::getCommandLine(), "-i x.ini ");

  // The count decides, not the array: with 1, the two options still present in argv are ignored
  // and the line from the first start is replaced by an empty one.
  _sSystem::startUp(1, argv);
  ASSERT_NE(_sSystem::getCommandLine(), nullptr);
  EXPECT_STREQ(_sSystem::getCommandLine(), "");

  char exe[4096] = {};
  // readlink() writes no ending NUL. The zeroed buffer and the size less one make sure there is
  // one.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  const std::string path(exe);
  // Cuts before the last slash, so the directory is expected without a slash at its end.
  EXPECT_EQ(std::string(_sSystem::getExecutableDirectory()), path.substr(0, path.rfind('/')));
}

TEST_F(SystemTest, InitializeBringsUpGraphicsThenSceneAndShaders) {
  // Moves the matrix stack off its base, so that the last two checks show initialize() putting it
  // back.
  _sMatrixStack::push();
  EXPECT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_EQ(fake::g_log, (Log{"initializeGraph", "initialize", "initializeShader"}));
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_STARTED, 0u);
  EXPECT_EQ(_sMatrixStack::mtx_stack_count, 0);
  EXPECT_EQ(_sMatrixStack::pCurrentMtxStack, &_sMatrixStack::mtx_table[0]);
}

TEST_F(SystemTest, WorkerPoolExistsFromInitializeToTerminate) {
  _sSystem::nWorkerThreads = 0;
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_EQ(_sSystem::pThreadPool, nullptr);  // asynchronous loads are then refused
  _sSystem::terminate();

  // The fixture prepares the engine only once per test, so the second half repeats the reset and
  // the recording seam itself.
  fake::resetEngine();
  fake::installRecordingSeam();
  _sSystem::nWorkerThreads = 1;
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  ASSERT_NE(_sSystem::pThreadPool, nullptr);
  EXPECT_EQ(_sSystem::pThreadPool->getNumThreads(), 1);
  // Atomic because the worker thread raises it while this thread reads it. The job and the counter
  // are locals of the test, so the pool has to be idle before the result is read and before they
  // go out of scope.
  std::atomic<int> ran{0};
  tavlo::ThreadPool::Job job = {[](void* argument, tavlo::WorkerThread*) { ++*static_cast<std::atomic<int>*>(argument); },
                                &ran, nullptr};
  ASSERT_TRUE(_sSystem::pThreadPool->addJob(&job));
  ASSERT_TRUE(_sSystem::pThreadPool->waitIdle(5000));
  EXPECT_EQ(ran.load(), 1);
  _sSystem::terminate();
  EXPECT_EQ(_sSystem::pThreadPool, nullptr);
}

TEST_F(SystemTest, ASecondStartKeepsTheWorkerPool) {
  _sSystem::nWorkerThreads = 1;
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  tavlo::ThreadPool* const first = _sSystem::pThreadPool;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_EQ(_sSystem::pThreadPool, first);  // a new pool would leak the first with its worker
  _sSystem::terminate();
  EXPECT_EQ(_sSystem::pThreadPool, nullptr);
}

TEST_F(SystemTest, GraphicsFailureStopsTheStartAndTheLoopTerminates) {
  // The first step fails, so the log ends after "initializeGraph": neither the scene nor the
  // shaders are brought up, and kFLAG_STARTED stays clear.
  fake::installRecordingSeam(/*failGraph=*/true);
  EXPECT_FALSE(_sSystem::initialize(nullptr, 0));
  EXPECT_EQ(fake::g_log, (Log{"initializeGraph"}));
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_STARTED, 0u);

  // Drops the entries of the failed start, so the next comparison holds only what the loop does.
  fake::g_log.clear();
  _sSystem::runMainLoop();
  // No frame runs; the game is still destroyed and the engine taken down.
  EXPECT_EQ(fake::g_log, (Log{"userTerminate", "terminate", "terminateShader", "terminateGraph"}));
}

TEST_F(SystemTest, FrameDrawsThenRunsTheGameThenSweepsAndWaits) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  fake::g_log.clear();
  _sSystem::execute();
  EXPECT_EQ(fake::g_log, (Log{"beginGraph", "execute", "endGraph", "userExecute", "checkKill", "waitFrame"}));
}

TEST_F(SystemTest, NoDrawFlagSkipsOnlyTheDrawing) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  // Takes the three graph and scene calls out of the frame. The game, the sweep and the wait still
  // run, so game logic goes on at the usual pace without a picture.
  _sSystem::ulFlags |= _sSystem::kFLAG_NO_DRAW;
  fake::g_log.clear();
  _sSystem::execute();
  EXPECT_EQ(fake::g_log, (Log{"userExecute", "checkKill", "waitFrame"}));
}

TEST_F(SystemTest, FalseGameFrameTerminatesInThatFrameAndEndsTheLoop) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  int frames = 0;
  // The game's frame result: false in the third frame, as a finished sequence tree gives.
  fake::g_game.execute = [&] {
    // Called from inside a frame that the loop is still running, so execute() has to notice on
    // return that the engine is gone.
    if (++frames == 3) _sSystem::terminate();
  };
  fake::g_log.clear();
  _sSystem::runMainLoop();

  EXPECT_EQ(frames, 3);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE, 0u);
  const Log frame = {"beginGraph", "execute", "endGraph", "userExecute", "checkKill", "waitFrame"};
  Log expected;
  // Two whole frames of 6 calls and a last one of 8 make 20 entries in all.
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  // The last frame: terminate runs inside the game's frame; no sweep, no wait afterwards.
  for (const char* step : {"beginGraph", "execute", "endGraph", "userExecute", "userTerminate", "terminate",
                           "terminateShader", "terminateGraph"}) {
    expected.push_back(step);
  }
  EXPECT_EQ(fake::g_log, expected);
}

TEST_F(SystemTest, CloseRequestFinishesTheFrameThenTerminates) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  int frames = 0;
  bool sawCloseBit = false;
  fake::g_game.execute = [&] {
    ++frames;
    // Made in the second frame, the request does not cut that frame short; the third still runs
    // and sees kFLAG_ABORT from within the game's call.
    if (frames == 2) _sSystem::requestClose();  // as SIGTERM does
    if (frames == 3) sawCloseBit = (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
  };
  fake::g_log.clear();
  _sSystem::runMainLoop();

  // The request raises 0x2 before the next frame; that frame finishes whole, then the engine ends.
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(sawCloseBit);
  // The next line steps back six entries from the end, which is only valid if there are that many.
  ASSERT_GE(fake::g_log.size(), 6u);
  const Log tail(fake::g_log.end() - 6, fake::g_log.end());
  EXPECT_EQ(tail, (Log{"checkKill", "waitFrame", "userTerminate", "terminate", "terminateShader", "terminateGraph"}));
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE, 0u);
}

TEST_F(SystemTest, TerminateTwiceTearsDownOnce) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  // This makes terminate() call itself while the first call is still under way. With the second
  // call below there are three in all, yet each step of the shutdown may appear in the log just
  // once.
  fake::g_game.terminate = [] { _sSystem::terminate(); };  // a game that ends the engine from its own shutdown
  fake::g_log.clear();
  _sSystem::terminate();
  _sSystem::terminate();
  EXPECT_EQ(fake::g_log, (Log{"userTerminate", "terminate", "terminateShader", "terminateGraph"}));
}

TEST_F(SystemTest, TerminateEndsTheOverlay) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  // Enables the overlay and gives it a line first; otherwise the two checks at the end could pass
  // without terminate() doing anything.
  _sFix::setEnable(true);
  _sFix::put(0, 0, "line");
  _sSystem::terminate();
  EXPECT_FALSE(_sFix::isEnabled());
  EXPECT_EQ(_sFix::getLineCount(), 0);
}

TEST_F(SystemTest, FrameTimeIsTakenBeforeTheGameFrameAndStaysForTheFrame) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  _sSystem::setClock(&kManualClock);
  g_nowMs = 5000;
  std::vector<uint32_t> seen;
  fake::g_game.execute = [&] {
    seen.push_back(_sSystem::getFrameTime());
    // The clock now stands at 5007, but the second reading must still be 5000. Game code can thus
    // ask for the frame time at several points and get one value per frame; the next frame takes
    // 5100.
    g_nowMs += 7;  // the game's frame takes time
    seen.push_back(_sSystem::getFrameTime());
  };
  _sSystem::execute();
  g_nowMs = 5100;
  _sSystem::execute();
  EXPECT_EQ(seen, (std::vector<uint32_t>{5000, 5000, 5100, 5100}));
}

TEST_F(SystemTest, PhaseTimesAreMeasuredWithTheHighPrecisionClock) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  _sSystem::setClock(&kManualClock);
  g_nowUs = 1000;
  // Only the game's call moves the microsecond clock, so the whole 250 falls into the user phase
  // and the draw phase measures 0.
  fake::g_game.execute = [] { g_nowUs += 250; };
  _sSystem::execute();
  EXPECT_EQ(_sSystem::ulPhaseTime[_sSystem::kPHASE_USER], 250u);
  EXPECT_EQ(_sSystem::ulPhaseTime[_sSystem::kPHASE_DRAW], 0u);
}

TEST(SystemClock, MillisecondsFromTheTimeOfDayWrapIn32Bits) {
  struct Case {
    int64_t seconds;
    int64_t microseconds;
    uint32_t expected;
  };
  // Microseconds are cut down to whole milliseconds, not rounded: 999 gives 0, and 1 s with 999999
  // gives 1999. The last three rows cross the 32-bit limit: 4294967295 is the highest value, one
  // more is 0, and 4294968000 - 4294967296 = 704.
  const Case cases[] = {
      {0, 0, 0},
      {0, 999, 0},
      {1, 999, 1000},
      {1, 999999, 1999},
      {1700000000, 123456, static_cast<uint32_t>(1700000000ull * 1000 + 123)},
      {4294967, 295000, 4294967295u},
      {4294967, 296000, 0},  // 2^32 ms
      {4294968, 0, 704},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_sSystem::timeMillisecondsOf(c.seconds, c.microseconds), c.expected) << c.seconds << "." << c.microseconds;
  }
}

TEST(SystemClock, GetTimeFollowsTheTimeOfDay) {
  // Null selects the built-in clock again, in case an earlier test left the manual one in place.
  _sSystem::setClock(nullptr);
  timeval tv;
  gettimeofday(&tv, nullptr);
  const uint32_t expected = _sSystem::timeMillisecondsOf(tv.tv_sec, tv.tv_usec);
  const uint32_t now = _sSystem::getTime();
  // The unsigned difference stays right if the counter wraps between the two readings. A time
  // earlier than expected would become a huge number and fail as well.
  EXPECT_LT(now - expected, 1000u);
}

TEST_F(SystemTest, FpsIsRecomputedOnlyAfterMoreThanOneSecond) {
  _sSystem::setClock(&kManualClock);
  g_nowMs = 10000;
  // A start value other than zero shows that frames are counted from the first call and not from
  // 0.
  _sSystem::ulCount = 100;
  EXPECT_FLOAT_EQ(_sSystem::getFPS(), 0.0f);  // starts the measurement

  struct Step {
    uint32_t advanceMs;
    uint32_t frames;
    float expected;
  };
  // Time and frames add up until a new figure is due, and both then start again. The fourth step
  // is only 999 ms after the last figure, so the old one stays. The fifth makes 2999 ms with 50 +
  // 10 = 60 frames, about 20 per second.
  const Step steps[] = {
      {500, 30, 0.0f},                    // 500 ms: not yet
      {500, 30, 0.0f},                    // exactly 1000 ms: still not
      {1, 0, 60.0f * 1000.0f / 1001.0f},  // 1001 ms, 60 frames
      {999, 50, 60.0f * 1000.0f / 1001.0f},
      {2000, 10, 60.0f * 1000.0f / 2999.0f},  // 2999 ms since the last figure, 60 frames
  };
  for (const Step& s : steps) {
    g_nowMs += s.advanceMs;
    _sSystem::ulCount += s.frames;
    EXPECT_NEAR(_sSystem::getFPS(), s.expected, 1e-3) << "after " << s.advanceMs << " ms";
  }
}

TEST_F(SystemTest, FpsSurvivesTheClockWrap) {
  _sSystem::setClock(&kManualClock);
  g_nowMs = 0xFFFFFF00u;
  _sSystem::getFPS();
  // The start lies 256 ms below the wrap, so the clock now reads 1744. Subtracted as unsigned
  // 32-bit numbers, the two still give 2000 ms, and 120 frames in that time make 60 per second.
  g_nowMs += 2000;  // wraps past zero
  _sSystem::ulCount += 120;
  EXPECT_NEAR(_sSystem::getFPS(), 60.0f, 1e-3);
}

TEST(MatrixStack, ResetPushAndPop) {
  // Spoils the bottom matrix, so that the zero found after reset() is its work.
  _sMatrixStack::mtx_table[0].m[0][3] = 5.0f;
  _sMatrixStack::reset();
  EXPECT_EQ(_sMatrixStack::mtx_table[0].m[0][3], 0.0f);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(_sMatrixStack::mtx_table[0].m[r][r], 1.0f);

  // Writes through the current pointer, which is at the bottom entry after reset(). push() then
  // copies this matrix one level up, and the 9 written there must not reach the entry below.
  _sMatrixStack::pCurrentMtxStack->m[1][3] = 2.0f;
  ASSERT_TRUE(_sMatrixStack::push());
  EXPECT_EQ(_sMatrixStack::mtx_stack_count, 1);
  EXPECT_EQ(_sMatrixStack::pCurrentMtxStack->m[1][3], 2.0f);  // the copy
  _sMatrixStack::pCurrentMtxStack->m[1][3] = 9.0f;
  ASSERT_TRUE(_sMatrixStack::pop());
  EXPECT_EQ(_sMatrixStack::pCurrentMtxStack->m[1][3], 2.0f);
  // The bottom entry cannot be popped; with the count at 0 the call only reports false.
  EXPECT_FALSE(_sMatrixStack::pop());

  // Starts at 1 because the bottom entry already takes one of the kDepth places, so kDepth - 1
  // pushes fit. The next is refused, and the current pointer stays on the last entry and not past
  // the table.
  for (int i = 1; i < _sMatrixStack::kDepth; ++i) ASSERT_TRUE(_sMatrixStack::push());
  EXPECT_FALSE(_sMatrixStack::push());
  EXPECT_EQ(_sMatrixStack::pCurrentMtxStack, &_sMatrixStack::mtx_table[_sMatrixStack::kDepth - 1]);
  // The stack is static and this test has no fixture to reset it, so it puts the stack back
  // itself.
  _sMatrixStack::reset();
}

TEST_F(SystemTest, WithoutASeamInFrontTheScenesOwnSeamIsReached) {
  // The recording seam is in front; null, and a reset, go back to the one the renderer
  // installed, never to an empty one.
  EXPECT_NE(_sSystem::getSceneSeam().waitFrame, &_sScene::waitFrame);
  _sSystem::setSceneSeam(nullptr);
  EXPECT_EQ(_sSystem::getSceneSeam().waitFrame, &_sScene::waitFrame);
  EXPECT_EQ(_sSystem::getSceneSeam().initialize, &_sScene::initialize);
  EXPECT_EQ(_sSystem::getSceneSeam().terminateGraph, &_sScene::terminateGraph);
  fake::installRecordingSeam();
  // The recorder was installed again just before, so this shows that the reset alone also takes it
  // away.
  _sSystem::resetForTest();
  EXPECT_EQ(_sSystem::getSceneSeam().execute, &_sScene::execute);
  EXPECT_NE(_sSystem::getSceneSeam().initializeGraph, nullptr);
}
