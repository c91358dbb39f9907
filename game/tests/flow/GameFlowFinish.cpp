// Races finished at a player's speed: the road driver at its race pace (full gas where the road
// runs straight, braking for the bends it sees) takes every offered course from its start to its
// finish, and the race trace (VANTOR_RACE_TRACE, a line a second of race time) shows the course
// position growing to the finish at 50 km/h or more on average. A course that cannot be finished
// so fails by its name. The races start as directly as the program allows: the developer's race
// test (VANTOR_DEVELOPER_MENU=seqRaceTest) picks the course after the start-up and drives the
// race's own code (the road, the car, the course position) without the menus; each play boots
// the program anew, so ctest runs them side by side. The scene is drawn at half the cabinet's
// size each way (drawTheSceneSmaller): the golden frame of each course's start is that picture
// stretched over the window, which shows the course's road, scenery and sky all the same (the
// golden frames are box averages 16 pixels wide). The story's race is the one play through the
// menus, at the cabinet's size; its result screen's time is checked against the trace. In the
// release build each play's program runs under glibc's heap checks, with the driver's threads
// left to the program (heapCheckedProgramEnv): a damaged heap ends the play at the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/scenery/PathGalleryObject.h"
#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"

using namespace gameflowtest;

namespace {

using gametest::Rect;

// The race test's meter at the bottom right, its dial and the gear's column left of it (the
// needle and the figures move with the engine).
const std::vector<Rect> kMeterMasks{{1016, 504, 1360, 768}};

// The story result: the inside of its panel masked, where the times, the verdict and the
// rivals' lines stand (they follow the driving), and the race's scene around it (where the car
// came to stand); the panel's frame is what stays.
const std::vector<Rect> kStoryResultMasks{{200, 84, 1160, 684}, {0, 0, 1360, 84}, {0, 684, 1360, 768},
                                          {0, 84, 80, 684}, {1280, 84, 1360, 684}};
// The story's race, a new player's first: against the first rival on the pass by day, uphill,
// from the view from the car (the driver changes a view behind the car to it) at a player's
// speed: kPlayerKmh on average over the race from its standing start to the goal.
// A player's speed, on average over a lap. The driver's fastest laps run at 71 to 98 km/h and
// its story race at 68 to 71 on a quiet machine; beside a full run of the other plays, with the
// driver's looks at the window coming later, the circuit's fastest lap has come down to 60 (a
// wall met in a bend and left again costs it some seconds, as it costs a player). The cruise the
// driver held before (about 30 km/h), a car held at a wall or crawling the wrong way stay well
// below the bound.
constexpr double kPlayerKmh = 50.0;
// The gallery paths of each course in the data tree (tools/mkgamedata: GalleryPath0 to 2).
constexpr size_t kGalleryPaths = 3;
constexpr double kStoryLeastKmh = kPlayerKmh;

// A course: the play's name, the name the race test's list shows, the laps to its finish (the
// circuit's three, one for the roads from the start to the goal) and its lap in centre path
// points, as the data tree's writer lays it out (2 m apart).
struct FinishCourse {
  const char* name;
  const char* shown;
  int laps;
  int points;
};
constexpr int kCircuitPoints = 160;
const FinishCourse kFinishCourses[] = {
    {"Ringwood", "Ringwood Circuit", 3, kCircuitPoints}, {"Harrow", "Harrow Pass", 1, 700},
    {"Lindmoor", "Lindmoor", 1, 900},  {"Cobalt", "Cobalt Ridge", 1, 800},
    {"Sable", "Sable Lake", 1, 600},   {"Tallow", "Tallow Hill", 1, 500},
    {"Vesper", "Vesper Gorge", 1, 750}};
constexpr int kCourseCount = static_cast<int>(sizeof kFinishCourses / sizeof kFinishCourses[0]);

// A player's race from its trace: the player's lines, a second each. The course position counts
// the course's centre path points (2 m apart); the distance driven is the trace's speed summed
// over its seconds.
struct RaceRun {
  std::vector<roaddrive::TraceReading> lines;
  float lap = 0.0f;      // the lap (or the road) in path points
  int laps = 0;          // laps completed: the falls of the course position past the line
  double finish = -1.0;  // s of race time at the line's crossing that made `laps` (-1: none)
  double distance = 0.0; // m driven from the first line to the finish (or to the last line)
  bool growing = true;   // the course position never fell back by more than a point
  std::string fallBack;  // the first fall back, when there was one
  // Each completed lap's end: s of race time and m driven from the first line.
  std::vector<std::pair<double, double>> lapEnds;

  // The fastest lap's average in km/h (the first lap timed from the first line), 0 without one.
  double bestLapKmh() const {
    double best = 0.0;
    double time = lines.empty() ? 0.0 : lines.front().second, driven = 0.0;
    for (const auto& [end, at] : lapEnds) {
      if (end > time) best = std::max(best, (at - driven) / (end - time) * 3.6);
      time = end;
      driven = at;
    }
    return best;
  }
};

// Whether the race runs the course backwards (its course positions falling as the cars go), as
// the other car's first seconds in the trace show (it starts on the line, at 0, and crosses it
// backwards at once); false without another car.
bool runsBackwards(const std::string& trace) {
  std::vector<float> rival;
  for (const std::string& line : readLines(trace)) {
    int second = 0, slot = -1;
    double x, y, z, position, speed;
    if (std::sscanf(line.c_str(), "%d %d %la %la %la %la %la", &second, &slot, &x, &y, &z, &position, &speed) == 7 &&
        slot == 1)
      rival.push_back(static_cast<float>(position));
  }
  return rival.size() >= 2 && roaddrive::wentBackwards(rival[0], rival[1]);
}

// The player's last trace line with its course position counted the race's way: negated in a race
// run backwards, so that the driver sees it grow as the car goes on.
std::function<roaddrive::TraceReading()> directedTrace(const std::string& trace) {
  return [trace, read = roaddrive::traceSpeed(trace)] {
    roaddrive::TraceReading r = read();
    if (r.second >= 1 && runsBackwards(trace)) r.position = -r.position;
    return r;
  };
}

RaceRun readRun(const std::string& trace, int wantedLaps, int points) {
  RaceRun run;
  run.lap = static_cast<float>(points);
  roaddrive::TraceReading reading;
  for (const std::string& line : readLines(trace))
    if (roaddrive::playerLine(line, reading)) run.lines.push_back(reading);
  // A race run backwards: its positions counted from the far end, so that they grow.
  if (runsBackwards(trace))
    for (roaddrive::TraceReading& r : run.lines) r.position = run.lap - r.position;
  float since = 0.0f;  // points driven since the start or the last lap
  for (size_t i = 1; i < run.lines.size(); ++i) {
    const roaddrive::TraceReading& a = run.lines[i - 1];
    const roaddrive::TraceReading& b = run.lines[i];
    const double seconds = b.second - a.second;
    const float moved = b.position - a.position;
    double part = 1.0;  // of the second up to the finish
    since += std::max(0.0f, moved);
    if (moved < -100.0f && since < run.lap / 2.0f) {
      // The line crossed right after the start: a grid behind the line, not a lap.
      since = 0.0f;
    } else if (moved < -100.0f) {
      // Across the line: the rest of the lap, then from the line on.
      since = 0.0f;
      const float rest = run.lap - a.position;
      const double cross = rest + b.position > 0.0f ? std::clamp(rest / (rest + b.position), 0.0f, 1.0f) : 1.0;
      run.lapEnds.emplace_back(a.second + cross * seconds, run.distance + (a.speed + b.speed) / 2.0 / 3.6 * seconds * cross);
      if (++run.laps >= wantedLaps) {
        part = cross;
        run.finish = a.second + part * seconds;
      }
    } else if (moved < -1.0f && run.growing) {
      run.growing = false;
      char text[96];
      std::snprintf(text, sizeof text, "second %d: %.1f -> %.1f", b.second, static_cast<double>(a.position),
                    static_cast<double>(b.position));
      run.fallBack = text;
    }
    run.distance += (a.speed + b.speed) / 2.0 / 3.6 * seconds * part;
    if (run.finish >= 0.0) break;
  }
  return run;
}

class GameFlowFinish : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const FinishCourse& c : kFinishCourses)
      if (name == c.name) course_ = &c;
    trace_ = temp_.path() + "/race-trace.txt";
    setenv("VANTOR_GAME_CLOCK_FPS", kRaceFrameRate.c_str(), 1);
    setenv("VANTOR_RACE_TRACE", trace_.c_str(), 1);
    if (course_ != nullptr) setenv("VANTOR_DEVELOPER_MENU", "seqRaceTest", 1);
    // The races run the longest of the plays: the heap is checked through them.
    programEnv_ = heapCheckedProgramEnv();
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
    unsetenv("VANTOR_RACE_TRACE");
    unsetenv("VANTOR_DEVELOPER_MENU");
  }
  void prepareRun() override {
    if (course_ != nullptr) drawTheSceneSmaller(run_);
  }

  // The race test's course, from the boot: the start-up's prompts answered until its course
  // list is in, then the course by the name the list shows under its cursor, and the list's
  // direction, time and weather (the first of each). The brake is held from the pick on, so
  // that the car stands at the start until the driver goes.
  void startTheRaceTest(const FinishCourse& course) {
    int answers = 0;
    ASSERT_TRUE(await({"regist Startup", "regist Initialize", "end Initialize 1", "regist SimpleCourseSelect"}, 180,
                      [&] {
                        if (!logged("regist SimpleCourseSelect")) tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L);
                      }));
    // A late START of the boot's may have taken the list's first steps: the view button steps
    // back to the course list from any of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (int i = 0; i < 3; ++i) {
      tap(XK_Shift_L);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Down until the list shows the course under its cursor (a tap the list missed tapped again).
    ASSERT_TRUE(cursorTo("SimpleCourseSelect", "Course Select", course.shown, XK_Down, 4 * kCourseCount));
    press(XK_d, true);
    // START for each of the four lists; a press on the frame a list comes in is not taken,
    // so START again until the pick ends (its result the course code).
    for (const auto until = Clock::now() + std::chrono::seconds(60); !pickDone() && Clock::now() < until;) {
      tap(XK_Return);
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    ASSERT_TRUE(pickDone()) << "the race test took no course; flow log:\n" << logText();
    // The course list's last row under the cursor, the one the pick took.
    std::string picked;
    for (const ListRow& row : listRows(log(), "SimpleCourseSelect"))
      if (row.list == "Course Select") picked = row.item;
    ASSERT_EQ(picked, course.shown) << "the race test took another course; flow log:\n" << logText();
    // The race runs from its first frame: its trace's first line.
    const auto until = Clock::now() + std::chrono::seconds(240);
    while (roaddrive::traceSpeed(trace_)().second < 0 && running() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(roaddrive::traceSpeed(trace_)().second, 0) << "no race; flow log:\n" << logText() << output();
    // The renderer's debug interface, which a developer run shows over the race, hidden.
    tap(XK_F2);
  }
  bool pickDone() const {
    for (const std::string& line : log())
      if (line.rfind("end SimpleCourseSelect ", 0) == 0) return true;
    return false;
  }

  // The index of the gallery path the program reads now (the data tree gives each course
  // kGalleryPaths of them).
  static size_t galleryOfTheDay() {
    return cPathGalleryObject::pathIndexOfDay(static_cast<uint32_t>(std::time(nullptr)), kGalleryPaths);
  }

  // The road driver at its race pace until the trace shows `laps` laps completed.
  void driveTheLaps(int laps) {
    roaddrive::RoadDriver driver(
        display, window, [&](KeySym key, bool down) { press(key, down); }, roaddrive::traceSpeed(trace_));
    driver.setPace(roaddrive::kRacePace);
    driveLog_.clear();
    driver.setLog([&](const std::string& line) { driveLog_.push_back(line); });
    const bool done = driver.driveUntil(
        [&] { return !running() || readRun(trace_, laps, course_->points).finish >= 0.0; }, std::chrono::seconds(1500));
    turnArounds_ = driver.turnArounds();
    ASSERT_TRUE(running()) << "the program ended in the race (status " << status_ << ")\n" << output();
    ASSERT_TRUE(done) << "no finish in 1500 s of driving (" << roaddrive::traceSummary(trace_) << ")\n"
                      << driveReport(trace_);
  }

  // The course's play: its start (a golden frame of the car standing on it, the meter masked),
  // then its laps; the trace's course position grows to the finish at kPlayerKmh or more, and the
  // race's time at its goal (the flow log's "time <ms>", its time counter's figure) is the
  // trace's finish, within the trace's second of the crossing.
  void finishTheCourse() {
    if (kSlowBuild > 1) GTEST_SKIP() << "the road driver steers by the frames it reads: a sanitizer build draws too few";
    ASSERT_NE(course_, nullptr) << "no course of that name";
    const FinishCourse& course = *course_;
    const size_t galleryBefore = galleryOfTheDay();
    startTheRaceTest(course);
    if (HasFatalFailure()) return;
    // The spectators stand along the course's gallery path of the day (the day of the month in
    // the local time, which the program shares with this test): each course start has a golden
    // frame for each of its paths. A day that turned while the course loaded leaves the start
    // unchecked, since either path may be the one it read.
    const size_t gallery = galleryOfTheDay();
    if (gallery == galleryBefore) {
      gametest::expectGoldenFrame(display, window,
                                  std::string("finish-start-") + course.name + "-gallery" + std::to_string(gallery),
                                  kMeterMasks, {}, true, {}, 60);
    } else {
      std::printf("the day turned while %s loaded: its start frame is not compared\n", course.name);
    }
    press(XK_d, false);
    driveTheLaps(course.laps);
    if (HasFatalFailure()) return;
    const RaceRun run = readRun(trace_, course.laps, course.points);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_TRUE(run.growing) << "the course position fell back at " << run.fallBack << "\n" << driveReport(trace_);
    long shown = -1;
    for (const auto until = Clock::now() + std::chrono::seconds(60); running() && Clock::now() < until;) {
      if ((shown = loggedTime(log(), "")) >= 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GT(shown, 0) << "the race logged no time at its goal; " << roaddrive::traceSummary(trace_) << "\nflow log:\n"
                        << logText();
    EXPECT_GT(shown, static_cast<long>(std::floor(run.finish)) * 1000 - 1000) << "the race's finish at " << run.finish << " s";
    EXPECT_LE(shown, static_cast<long>(std::ceil(run.finish)) * 1000 + 1000) << "the race's finish at " << run.finish << " s";
    const double from = run.lines.front().second;
    const double kmh = run.distance / (run.finish - from) * 3.6;
    // kPlayerKmh on average over a lap: the circuit's standing start weighs on its first lap alone,
    // so its fastest lap counts; a road from the start to the goal is its one lap.
    const double lapKmh = run.bestLapKmh();
    EXPECT_GE(lapKmh, kPlayerKmh) << course.name << ": " << run.distance << " m in " << run.finish - from << " s, "
                            << run.lapEnds.size() << " laps\n"
                            << driveReport(trace_);
    std::printf("%s: %d laps of %.0f path points, the finish at %.2f s of race time (the goal's time %ld ms), %.1f m "
                "from second %.0f at %.1f km/h on average, the fastest lap at %.1f km/h; %ld looks, turned round %d "
                "times\n",
                course.name, run.laps, static_cast<double>(run.lap), run.finish, shown, run.distance, from, kmh, lapKmh,
                static_cast<long>(driveLog_.size()), turnArounds_);
  }

  // The story's play, the one through the menus at the cabinet's size: a guest's first story
  // race (the car and the rival shown first) driven to its goal at the race pace; the result
  // screen's time is the race's (its total in the flow log, within the trace's second of the
  // crossing), and its frame is golden with the times masked.
  void finishTheStory() {
    if (kSlowBuild > 1) GTEST_SKIP() << "the road driver steers by the frames it reads: a sanitizer build draws too few";
    bootToAttract();
    if (HasFatalFailure()) return;
    payAPlay();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 90, [&] {
      if (!logged("regist GameModeSelect")) tap(XK_Return);
    }));
    ASSERT_TRUE(await({"regist StoryMode", "regist RivalSelect"}, 90, [&] { tap(XK_Return); }));
    // The rival select, the load and the rival's talk each take a START.
    ASSERT_TRUE(await({"regist StoryRace"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
    roaddrive::RoadDriver driver(
        display, window, [&](KeySym key, bool down) { press(key, down); }, directedTrace(trace_));
    driver.setPace(roaddrive::kRacePace);
    driveLog_.clear();
    driver.setLog([&](const std::string& line) { driveLog_.push_back(line); });
    const bool ended = driver.driveUntil(
        [&] { return !running() || logged("regist StoryResult"); }, std::chrono::seconds(1500));
    turnArounds_ = driver.turnArounds();
    const int viewChanges = driver.viewChanges();
    ASSERT_TRUE(ended) << "no result in 1500 s of driving (" << roaddrive::traceSummary(trace_) << ")\n"
                       << driveReport(trace_);
    ASSERT_TRUE(await({"regist StoryResult"}, 60));
    // The total the result shows, "time <ms> StoryResult".
    long shown = -1;
    for (const auto until = Clock::now() + std::chrono::seconds(60); shown < 0 && Clock::now() < until;) {
      for (const std::string& line : log())
        if (line.rfind("time ", 0) == 0 && line.find(" StoryResult") != std::string::npos) shown = std::atol(line.c_str() + 5);
      if (shown < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GT(shown, 0) << "the result shows no time (no goal?); " << roaddrive::traceSummary(trace_) << "\n"
                        << driveReport(trace_) << "flow log:\n" << logText();
    // A new player's first story race: the first rival's, on the pass from its start to its goal.
    const FinishCourse& pass = kFinishCourses[1];
    const RaceRun run = readRun(trace_, pass.laps, pass.points);
    ASSERT_GE(run.finish, 0.0) << "the trace shows no finish\n" << driveReport(trace_);
    EXPECT_TRUE(run.growing) << "the course position fell back at " << run.fallBack << "\n" << driveReport(trace_);
    // The crossing lies in the second between the two trace lines about it.
    EXPECT_GT(shown, static_cast<long>(std::floor(run.finish)) * 1000 - 1000) << "the race's finish at " << run.finish << " s";
    EXPECT_LE(shown, static_cast<long>(std::ceil(run.finish)) * 1000 + 1000) << "the race's finish at " << run.finish << " s";
    const double from = run.lines.front().second;
    const double kmh = run.distance / (run.finish - from) * 3.6;
    EXPECT_GE(kmh, kStoryLeastKmh) << run.distance << " m in " << run.finish - from << " s\n" << driveReport(trace_);
    gametest::expectGoldenFrame(display, window, "finish-story-result", kStoryResultMasks, {}, true,
                                [&] { return logged("end StoryResult 0"); }, 60);
    std::printf("Story: the result's time %ld ms, the trace's finish at %.2f s; %.1f m from second %.0f at %.1f km/h "
                "on average; %ld looks, %d view changes, turned round %d times\n",
                shown, run.finish, run.distance, from, kmh, static_cast<long>(driveLog_.size()), viewChanges, turnArounds_);
  }

  const FinishCourse* course_ = nullptr;
  std::string trace_;
};

}  // namespace

TEST_F(GameFlowFinish, Ringwood) { finishTheCourse(); }
TEST_F(GameFlowFinish, Harrow) { finishTheCourse(); }
TEST_F(GameFlowFinish, Lindmoor) { finishTheCourse(); }
TEST_F(GameFlowFinish, Cobalt) { finishTheCourse(); }
TEST_F(GameFlowFinish, Sable) { finishTheCourse(); }
TEST_F(GameFlowFinish, Tallow) { finishTheCourse(); }
TEST_F(GameFlowFinish, Vesper) { finishTheCourse(); }
TEST_F(GameFlowFinish, Story) { finishTheStory(); }
