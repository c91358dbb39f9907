// The wrong-way notice in a race as a player meets it: a guest time attack on the circuit whose
// car the road driver turns round at the start and drives against the course. The "WRONG WAY"
// panel comes (its golden frame), stays while the car goes on the wrong way, and goes once the
// car is turned round again and drives the course's way. The race runs on the frame clock, and
// every wait is on the race's own seconds (the race trace's lines), so that a loaded machine
// only stretches the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"

using namespace gameflowtest;

namespace {

using gametest::Rect;

// The notice's panel: 440 x 80 about the window's middle, 120 above it (its word in the
// middle); its golden frame is this rectangle at half the size each way.
constexpr Rect kWrongWayPanel{460, 224, 900, 304};
constexpr const char* kWrongWayGolden = "ta-wrong-way-text1.ppm";
// Race seconds: the car's first seconds going against the course before the notice comes (it
// comes after six in a row, once the driver has turned the car round), and the seconds without
// the panel, the car going the course's way, that tell it has gone (it blinks off a quarter of
// every second while it stands).
constexpr int kWrongWayLongest = 60;
constexpr int kGoneSeconds = 3;

// A guest time attack on the circuit, the frame clock from the race's start on and the race trace
// in the test's folder, as the time attack's plays; the scene at a quarter of the pixels (the
// panel is drawn in the 2D layer at the cabinet's size).
class GameFlowWrongWay : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    trace_ = temp_.path() + "/race-trace.txt";
    setenv("VANTOR_GAME_CLOCK_FPS", kRaceFrameRate.c_str(), 1);
    setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
    setenv("VANTOR_RACE_TRACE", trace_.c_str(), 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
    unsetenv("VANTOR_GAME_CLOCK_FROM");
    unsetenv("VANTOR_RACE_TRACE");
  }
  void prepareRun() override { drawTheSceneSmaller(run_); }

  // From the boot into the circuit's race: the card declined, the car shown first, the time
  // attack (Down from the story), the circuit by its name on the course menu, START at each
  // choice. Each key goes in once the flow log shows the screen taking buttons.
  bool intoTheRace() {
    bootToAttract();
    if (HasFatalFailure()) return false;
    payAPlay();
    if (HasFatalFailure()) return false;
    if (!await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); })) return false;
    if (!await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); })) return false;
    if (!await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 60, [&] {
          if (!logged("regist GameModeSelect")) tap(XK_Return);
        })) {
      return false;
    }
    if (!await({"input GameModeSelect"}, 120)) return false;
    tap(XK_Down);
    if (!await({"regist TimeAttackMode", "end GameModeSelect 2", "regist TACondSelect"}, 60, [&] { tap(XK_Return); }))
      return false;
    if (!cursorTo("TACondSelect", "Course", kTimeAttackCourse, XK_Down, 16)) return false;
    return await({"regist TARace", "end TACondSelect 0"}, 240, [&] {
      if (!logged("regist TARace")) tap(XK_Return);
    });
  }

  // Whether the window shows the notice's panel: its rectangle matches the golden frame. While
  // the golden frames are rewritten, a panel-like frame instead (one colour, not the white of a
  // wall, over most of the rectangle, with the word's white ink in its middle), and the frame is
  // stored.
  bool panelShown() {
    XSync(display, False);
    const gametest::GoldenImage got = gametest::grabGolden(display, window, kWrongWayPanel, gametest::kTextScale);
    if (got.empty()) return false;
    const std::string path = std::string(VANTOR_FLOW_GOLDEN_DIR) + "/" + kWrongWayGolden;
    if (!gametest::rewritingGoldenFrames()) {
      if (golden_.empty()) golden_ = gametest::readGolden(path);
      const gametest::GoldenDiff diff = gametest::compareGolden(got, golden_, {});
      return diff.sameShape && diff.over == 0;
    }
    // A panel still fading in differs from the frame before it: the one stored holds still over
    // kSettledFrames frames of the program (a frame of a loaded machine can stand for longer
    // than the time between two looks), so a grab is compared with one that many frames before.
    if (frames_ == nullptr) frames_ = std::make_unique<gametest::FrameCounter>(display, window);
    const long drawn = frames_->frames();
    if (!lastGrab_.empty() && drawn - lastGrabFrame_ < gametest::kSettledFrames) return false;
    const bool settled = !lastGrab_.empty() && gametest::compareGolden(got, lastGrab_, {}, gametest::kSettledTolerance).over == 0;
    lastGrab_ = got;
    lastGrabFrame_ = drawn;
    if (!settled || !panelLike(got) || gametest::inkIn(display, window, 580, 244, 780, 284) < 200) return false;
    bool written = false;
    EXPECT_TRUE(gametest::refreshGolden(path, got, {}, &written)) << path;
    if (written) std::printf("rewrote %s\n", kWrongWayGolden);
    golden_ = got;
    return true;
  }
  static bool panelLike(const gametest::GoldenImage& image) {
    const uint8_t* first = image.rgb.data();
    if (std::max({first[0], first[1], first[2]}) > 200) return false;
    long same = 0;
    const long pixels = static_cast<long>(image.width) * image.height;
    for (long i = 0; i < pixels; ++i) {
      const uint8_t* p = &image.rgb[static_cast<size_t>(i) * 3u];
      same += std::abs(p[0] - first[0]) <= 8 && std::abs(p[1] - first[1]) <= 8 && std::abs(p[2] - first[2]) <= 8 ? 1 : 0;
    }
    // The word and its outline take some of it.
    return same * 10 >= pixels * 6;
  }

  std::string trace_;
  gametest::GoldenImage golden_;
  gametest::GoldenImage lastGrab_;  // while rewriting: the grab before
  long lastGrabFrame_ = 0;          // and the program's frames counted at it
  std::unique_ptr<gametest::FrameCounter> frames_;
};

}  // namespace

// The car driven against the course brings the wrong-way notice; driven the course's way again,
// the notice goes within a few seconds and stays gone.
TEST_F(GameFlowWrongWay, TheNoticeComesAgainstTheCourseAndGoesOnceTheCarGoesTheCoursesWay) {
  if (kSlowBuild > 1) GTEST_SKIP() << "the road driver steers by the frames it reads: a sanitizer build draws too few";
  ASSERT_TRUE(intoTheRace());
  ASSERT_NE(window, 0u);
  const auto reading = roaddrive::traceSpeed(trace_);
  roaddrive::RoadDriver driver(display, window, [&](KeySym key, bool down) { press(key, down); }, reading);
  driveLog_.clear();
  driver.setLog([&](const std::string& line) { driveLog_.push_back(line); });
  const auto raceEnded = [&] {
    if (!running()) return true;
    for (const std::string& l : log())
      if (l.rfind("end TARace ", 0) == 0) return true;
    return false;
  };

  // Against the course: the driver turns the car round at the start and follows the road back.
  driver.setWay(-1);
  int shownAt = -1;
  const bool shown = driver.driveUntil(
      [&] {
        if (raceEnded()) return true;
        const roaddrive::TraceReading r = reading();
        if (r.second > kWrongWayLongest) return true;
        if (!driver.turning() && r.second >= 0 && panelShown()) shownAt = r.second;
        return shownAt >= 0;
      },
      std::chrono::seconds(600));
  turnArounds_ = driver.turnArounds();
  ASSERT_TRUE(shown && shownAt >= 0) << "no wrong-way notice by second " << kWrongWayLongest << " of the race ("
                                     << roaddrive::traceSummary(trace_) << ")\n"
                                     << driveReport(trace_) << "flow log:\n" << logText();
  ASSERT_FALSE(raceEnded()) << "the race ended; flow log:\n" << logText();
  EXPECT_GE(turnArounds_, 1) << "the car was never turned round to go against the course";

  // The course's way again: the driver turns the car round; the notice goes once the car goes
  // the course's way, and stays gone.
  driver.setWay(1);
  const int turnsBefore = driver.turnArounds();
  int rightWayFrom = -1, lastSeen = shownAt, lastSecond = -1;
  float lastPosition = 0.0f;
  bool seenAfterRightWay = false;
  const bool gone = driver.driveUntil(
      [&] {
        if (raceEnded()) return true;
        const roaddrive::TraceReading r = reading();
        if (r.second != lastSecond) {
          // The first line of the course's way once the car is round: the notice goes after it.
          const float moved = r.position - lastPosition;
          const bool forwards = moved > 1.0f || moved < -roaddrive::kLapJump;
          if (rightWayFrom < 0 && lastSecond >= 0 && !driver.turning() && driver.turnArounds() > turnsBefore && forwards) {
            rightWayFrom = r.second;
          }
          lastSecond = r.second;
          lastPosition = r.position;
        }
        if (panelShown()) {
          lastSeen = r.second;
          if (rightWayFrom >= 0 && r.second > rightWayFrom + 1) seenAfterRightWay = true;
        }
        return rightWayFrom >= 0 && r.second >= lastSeen + kGoneSeconds && r.second >= rightWayFrom + kGoneSeconds;
      },
      std::chrono::seconds(600));
  turnArounds_ = driver.turnArounds();
  const std::string race = roaddrive::traceSummary(trace_);
  ASSERT_TRUE(gone) << "the drive did not end (" << race << ")\n" << driveReport(trace_);
  ASSERT_FALSE(raceEnded()) << "the race ended before the car went the course's way again; flow log:\n" << logText();
  ASSERT_GE(rightWayFrom, 0) << "the car never went the course's way again (" << race << ")\n" << driveReport(trace_);
  EXPECT_FALSE(seenAfterRightWay) << "the notice still showed more than a second after the car went the course's way "
                                  << "(from second " << rightWayFrom << ", last seen at " << lastSeen << ")";
  std::printf("wrong-way notice at second %d; the course's way from second %d, the notice last seen at %d; %s\n", shownAt,
              rightWayFrom, lastSeen, race.c_str());
}
