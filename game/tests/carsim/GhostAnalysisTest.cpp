// What replays look for in a ghost: the race start and end searches, the corner analysis on the
// data tree's circuit in both directions, the scene selector (scene count, windows, dropped
// selections, jumps) and the period selector, and the replay stock in a private stock folder
// (eight files kept, event ghosts, the session's previous ghost, names too long).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/TempDirectory.h"
#include "game/carsim/GhostResource.h"
#include "game/carsim/GhostSelector.h"
#include "game/tests/carsim/GhostFixture.h"
#include "platform/tests/TempDir.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace ghost_test {
namespace {

// ---- searches -------------------------------------------------------------------------------

// A two-car ghost of frames at 16 ms; the own car (player) carries the racing bit in the
// frames of the given spans, the other car in none.
Bytes racingGhost(int32_t frames, const std::vector<std::pair<int32_t, int32_t>>& spans, int32_t player) {
  // The fourth value is the course and direction word, 0 here; the last one says which of the two
  // cars is the player's.
  Bytes b = currentHeader(cGhostResource::kVersion, frames, 2, 0, player);
  for (int32_t f = 0; f < frames; ++f) {
    bool on = false;
    // Spans leave out their end: {10, 400} sets the bit in frames 10 to 399, so the fall is seen
    // at frame 400.
    for (const auto& [from, to] : spans) on = on || (f >= from && f < to);
    // Records are stored frame by frame, with both cars of a frame next to each other.
    for (int32_t c = 0; c < 2; ++c) {
      Rec r;
      r.time = 16 * f;
      // Both cars stand still up to frame 29 and then gain 0.02 a frame: frame 30 is at 0.02,
      // frame 31 at 0.04.
      r.pos[2] = f >= 30 ? 0.02f * static_cast<float>(f - 29) : 0.0f;
      r.flags = c == player && on ? 0x100u : 0u;
      appendRecord(b, r);
    }
  }
  return b;
}

TEST(GhostSearch, RisesAndFallsOfTheRacingBit) {
  cGhostResource g;
  EXPECT_EQ(g.searchStartRaceTime(), 0) << "empty";
  EXPECT_EQ(g.searchEndRaceTime(), 0);
  const Bytes b = racingGhost(1000, {{10, 400}, {500, 900}}, 1);
  ASSERT_TRUE(g.loadFromMemory(b.data(), b.size()));
  // The single searches stop at the first rise and the first fall (160 and 6400), while the
  // combined one below reports the last of each.
  EXPECT_EQ(g.searchStartRaceTime(), 16 * 10);
  EXPECT_EQ(g.searchEndRaceTime(), 16 * 400);
  // Start values no search result here can equal, so an output left unwritten would show.
  long start = -1;
  long end = -1;
  g.searchStartEndRaceTime(start, end);
  EXPECT_EQ(start, 16 * 500) << "the last rise";
  EXPECT_EQ(end, 16 * 900) << "the last fall";
  EXPECT_EQ(g.searchFirstMoveTime(), 16 * 30) << "0.02 from frame 29";

  // Loading again into the same object replaces the earlier ghost. The bit is still set in frame
  // 299, the last one, so the end is 16 * 299 = 4784.
  const Bytes never = racingGhost(300, {{10, 300}}, 0);
  ASSERT_TRUE(g.loadFromMemory(never.data(), never.size()));
  EXPECT_EQ(g.searchEndRaceTime(), 16 * 299) << "a bit that never falls: the last record";
  g.searchStartEndRaceTime(start, end);
  EXPECT_EQ(start, 160);
  EXPECT_EQ(end, 16 * 299);

  const Bytes still = racingGhost(20, {}, 0);
  ASSERT_TRUE(g.loadFromMemory(still.data(), still.size()));
  // A ghost that never races gives 0, the same answer as a race that starts at time 0.
  EXPECT_EQ(g.searchStartRaceTime(), 0);
  EXPECT_EQ(g.searchFirstMoveTime(), 0) << "never moved";
  // One frame has no earlier frame to compare with, so no rise can be found even though its bit is
  // set.
  const Bytes one = racingGhost(1, {{0, 1}}, 0);
  ASSERT_TRUE(g.loadFromMemory(one.data(), one.size()));
  g.searchStartEndRaceTime(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0) << "the one record's time";
  EXPECT_EQ(g.searchStartRaceTime(), 0) << "fewer than two frames";
}

// ---- the corner analysis --------------------------------------------------------------------

class GhostAnalysis : public CircuitCourseFixture {
protected:
  // The own car driven along the centre path a point a frame from `from` to `to`.
  void drive(int32_t from, int32_t to, uint32_t direction) {
    const int32_t step = from <= to ? 1 : -1;
    // Counts both ends in either direction: from 155 down to 5 the step is -1 and (5 - 155) * -1 +
    // 1 = 151 frames.
    const int32_t frames = (to - from) * step + 1;
    Bytes b = currentHeader(cGhostResource::kVersion, frames, 1, direction);
    for (int32_t f = 0; f < frames; ++f) {
      const auto& p = circuit.center[static_cast<size_t>(from + step * f)];
      Rec r;
      // The clock starts at 100, not 0, so a frame offset mistaken for a recorded time would show
      // in the results.
      r.time = 100 + 16 * f;
      r.pos[0] = p.x;
      r.pos[1] = p.y;
      r.pos[2] = p.z;
      appendRecord(b, r);
    }
    // A failed assertion here leaves drive() alone; the calling test goes on.
    ASSERT_TRUE(g.loadFromMemory(b.data(), b.size()));
  }
  // The apex is an index into the centre path, the same scale as slPoint and the arguments of
  // drive().
  int32_t apex(int32_t corner) const { return circuit.corners[static_cast<size_t>(corner)].apex; }

  // Holds the latest drive; each call of drive() loads over the one before.
  cGhostResource g;
};

TEST_F(GhostAnalysis, PassagesInCornerOrderOnePerStep) {
  ASSERT_EQ(circuit.corners.size(), 2u);
  struct Case {
    const char* what;
    int32_t from, to;
    uint32_t direction;
    int32_t firstCorner, secondCorner;
  };
  // Bit 28 of the word means reverse. The car then meets the corners from the higher index down, 1
  // before 0.
  for (const Case& c : {Case{"forward", 5, 155, 0, 0, 1}, Case{"reverse", 155, 5, 1u << 28, 1, 0}}) {
    drive(c.from, c.to, c.direction);
    cGhostResource::cAnalysisHandle* h = g.beginAnalysis();
    ASSERT_NE(h, nullptr) << c.what;
    EXPECT_EQ(h->nDirection, c.direction == 0 ? 1 : -1);
    // The handle starts at the path point of the first frame, so the search for corners begins
    // where the car stands.
    EXPECT_EQ(h->nLastPoint, c.from);
    EXPECT_EQ(h->nPassageMax, 2);
    // False means there is more to do. The caller repeats the call until it gets true.
    EXPECT_FALSE(g.continueAnalysis(h)) << c.what << ": one passage a step";
    ASSERT_EQ(h->nPassage, 1);
    // A step covers the points above its lower end: downwards the apex counts on the step
    // that leaves it.
    const int32_t shift = c.direction == 0 ? 0 : -1;
    EXPECT_EQ(h->pPassage[0].slPoint, apex(c.firstCorner) + shift) << c.what;
    // One path point a frame makes the time follow from the index: a passage 35 points from the
    // start would be at 100 + 16 * 35 = 660.
    EXPECT_EQ(h->pPassage[0].slTime, 100 + 16 * std::abs(apex(c.firstCorner) + shift - c.from)) << c.what;
    EXPECT_TRUE(g.continueAnalysis(h)) << c.what << ": the last corner ends it";
    ASSERT_EQ(h->nPassage, 2);
    EXPECT_EQ(h->pPassage[1].slPoint, apex(c.secondCorner) + shift) << c.what;
    EXPECT_GT(h->pPassage[1].slTime, h->pPassage[0].slTime);
    // Handles from beginAnalysis belong to the caller, who has to end them here.
    cGhostResource::endAnalysis(h);
  }
  // A null handle counts as finished and may be ended, so a failed beginAnalysis needs no special
  // case in a caller's loop.
  EXPECT_TRUE(g.continueAnalysis(nullptr));
  cGhostResource::endAnalysis(nullptr);
}

TEST_F(GhostAnalysis, AWriterGhostPassesBothCornersOfItsFirstLap) {
  ghostwriter::GhostSpec spec = ghostwriter::defaultGhosts(0)[0].spec;  // forward, course 0
  const ghostwriter::Bytes file = ghostwriter::ghostFile(circuit, spec);
  ASSERT_TRUE(g.loadFromMemory(file.data(), file.size()));
  cGhostResource::cAnalysisHandle* h = g.beginAnalysis();
  ASSERT_NE(h, nullptr);
  // Counts the calls that returned false. The limit of 10 makes an analysis that never finishes
  // fail the test, not hang it.
  int steps = 0;
  while (!g.continueAnalysis(h) && steps < 10) ++steps;
  EXPECT_EQ(steps, 1) << "one step a corner";
  ASSERT_EQ(h->nPassage, 2);
  for (int c = 0; c < 2; ++c) {
    // The car drives 1.8 m beside the record path: the nearest centre point is near the apex.
    EXPECT_NEAR(h->pPassage[c].slPoint, apex(c), 2) << c;
  }
  // Passages are timed on the ghost's own clock, so they can be compared with the race start
  // directly.
  EXPECT_GT(h->pPassage[0].slTime, g.searchStartRaceTime()) << "after the start";
  EXPECT_GT(h->pPassage[1].slTime, h->pPassage[0].slTime);
  cGhostResource::endAnalysis(h);
}

TEST_F(GhostAnalysis, NoHandleWithoutCourseOrCornerAhead) {
  // A course with corners is not enough: without one ahead of the first frame there is nothing to
  // wait for and no handle.
  drive(150, 155, 0);  // no corner beyond point 150
  EXPECT_EQ(g.beginAnalysis(), nullptr);
  drive(5, 155, 1);  // course 1 has no path or corner file
  EXPECT_EQ(g.beginAnalysis(), nullptr);
  drive(5, 155, 7);  // not in the table
  EXPECT_EQ(g.beginAnalysis(), nullptr);
  // Nothing was loaded, so there is no first frame to start from.
  cGhostResource empty;
  EXPECT_EQ(empty.beginAnalysis(), nullptr);
  // A drive that stops before the second corner runs out of frames.
  drive(5, 60, 0);
  cGhostResource::cAnalysisHandle* h = g.beginAnalysis();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(g.continueAnalysis(h));
  // True also means that the frames ran out. The passage count, 1 here, tells this from a complete
  // analysis; all 56 frames have been read.
  EXPECT_TRUE(g.continueAnalysis(h));
  EXPECT_EQ(h->nPassage, 1);
  EXPECT_EQ(h->nFrame, g.getFrameCount());
  cGhostResource::endAnalysis(h);
}

TEST_F(GhostAnalysis, TheSelectorRunsTheAnalysisAStepPerCall) {
  drive(5, 155, 0);
  cGhostSelector s;
  // A scene takes twice its length out of the total: 2000 / (2 * 1000) = 1.
  s.initialize(&g, 2000, 1000);  // one scene
  std::vector<unsigned long> entries;
  for (int i = 0; i < 10 && s.getState() != cGhostSelector::kSTATE_SELECTED; ++i) entries.push_back(s.analyze());
  // The first call gives 0, the two steps over the two corners give 1, and the call that makes the
  // selection gives 3.
  EXPECT_EQ(entries, (std::vector<unsigned long>{0, 1, 1, 3}));
  ASSERT_EQ(s.getSceneNum(), 1);
  // step = t1 - t0; the window from t0 + step / 4 to t0 + 3 step / 4 holds no passage, so the
  // scene takes the first one after it, half a scene early.
  const int32_t t1 = 100 + 16 * (apex(1) - 5);
  // A scene starts half its length before the passage, which puts the corner in its middle: 1000 /
  // 2 = 500.
  EXPECT_EQ(s.getSceneTimes()[0], t1 - 500);
  EXPECT_EQ(s.analyze(), 3u) << "nothing more";

  // Never initialized, so the very first call ends in the failed state.
  cGhostSelector none;
  none.analyze();
  EXPECT_EQ(none.getState(), cGhostSelector::kSTATE_FAILED) << "no ghost";
  cGhostSelector failed;
  // This drive has no corner ahead, so beginAnalysis gives no handle. The selector still ends as
  // selected, with an empty selection, one call sooner than above.
  drive(150, 155, 0);
  failed.initialize(&g, 60000, 10000);
  EXPECT_EQ(failed.analyze(), 0u);
  EXPECT_EQ(failed.analyze(), 1u);
  EXPECT_EQ(failed.analyze(), 3u);
  EXPECT_EQ(failed.getState(), cGhostSelector::kSTATE_SELECTED);
  EXPECT_EQ(failed.getSceneNum(), 0) << "a failed analysis selects nothing";
  // With no scenes times pass through unchanged, and the end falls back to the total given to
  // initialize.
  EXPECT_EQ(failed.hookRaceTime(12345), 12345);
  EXPECT_TRUE(failed.isEndRaceTime(60000));
  EXPECT_FALSE(failed.isEndRaceTime(59999));
}

// ---- the scene selector over given passages -------------------------------------------------

class Selector : public cGhostSelector {
public:
  // The handle of a finished analysis with these passages; the selector ends it.
  void passages(const std::vector<cGhostResource::sPassage>& list) {
    // Ends the handle held so far, which may be null, before the new one takes its place;
    // otherwise a second call would leak it.
    cGhostResource::endAnalysis(_pHandle);
    _pHandle = new cGhostResource::cAnalysisHandle;
    _pHandle->pPassage = std::make_unique<cGhostResource::sPassage[]>(list.size());
    std::copy(list.begin(), list.end(), _pHandle->pPassage.get());
    // The count equals the maximum, as it does after a complete analysis.
    _pHandle->nPassageMax = _pHandle->nPassage = static_cast<int32_t>(list.size());
  }
  std::vector<int32_t> scenes() const {
    // Before a selection there may be no array at all, and a range must not be built from null.
    if (getSceneTimes() == nullptr) return {};
    return {getSceneTimes(), getSceneTimes() + getSceneNum()};
  }
};

TEST(GhostSelector, ScenesOverThePassages) {
  struct Case {
    const char* what;
    int32_t total, scene;
    std::vector<cGhostResource::sPassage> passages;
    std::vector<int32_t> scenes;
  };
  // Pairs of time and path point. For 60000 / 10000 there are three scenes, and the span from 5000
  // to 65000 gives steps of 20000. The first window, 10000 to 20000, holds the passage at 15000,
  // so its scene starts at 10000; the next two follow from 35000 and 55000.
  const std::vector<cGhostResource::sPassage> seven = {{5000, 10}, {15000, 20}, {25000, 30}, {35000, 40},
                                                       {45000, 50}, {55000, 60}, {65000, 70}};
  const Case cases[] = {
      {"60000 / 10000: three scenes", 60000, 10000, seven, {10000, 30000, 50000}},
      {"invalid passages before the first valid one are skipped", 60000, 10000,
       {{0, 0}, {-5, 3}, {5000, 10}, {15000, 20}, {25000, 30}, {35000, 40}, {45000, 50}, {55000, 60}, {65000, 70}},
       {10000, 30000, 50000}},
      {"scenes that do not rise are dropped", 60000, 10000, {{5000, 1}, {6000, 2}, {7000, 3}, {65000, 4}}, {}},
      {"no valid passage", 60000, 10000, {{0, 5}, {100, 0}}, {}},
      {"a scene time of zero selects nothing", 60000, 0, seven, {}},
      {"a negative scene time selects nothing", 60000, -10, seven, {}},
      {"less than two scenes' time", 19999, 10000, seven, {}},
      {"one scene: the one passage in its window", 20000, 10000, {{5000, 1}, {30000, 2}, {65000, 3}}, {25000}},
  };
  for (const Case& c : cases) {
    Selector s;
    // No ghost is needed, because selectScene works on the passages handed over next.
    s.initialize(nullptr, c.total, c.scene);
    s.passages(c.passages);
    s.selectScene();
    EXPECT_EQ(s.scenes(), c.scenes) << c.what;
    s.terminate();
  }
}

TEST(GhostSelector, ARandomPassageOfAWindow) {
  // Four passages inside the one window of a single scene: the random source picks among them.
  _sRandom::initRandMT(5489);
  std::vector<int32_t> picked;
  // The span 1000 to 9000 is one step of 8000, so the window runs from 3000 to 7000 and holds the
  // four passages from 4900 to 5200.
  for (int i = 0; i < 20; ++i) {
    Selector s;
    s.initialize(nullptr, 20000, 10000);
    s.passages({{1000, 1}, {4900, 2}, {5000, 3}, {5100, 4}, {5200, 5}, {9000, 6}});
    s.selectScene();
    ASSERT_EQ(s.getSceneNum(), 1);
    // Adding half a scene turns the scene start back into the time of the passage drawn.
    picked.push_back(s.getSceneTimes()[0] + 5000);
  }
  for (int32_t t : picked) EXPECT_TRUE(t == 4900 || t == 5000 || t == 5100 || t == 5200) << t;
  // std::unique removes just neighbouring repeats, so the times must be sorted first.
  std::sort(picked.begin(), picked.end());
  EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 1) << "more than one passage drawn";
}

TEST(GhostSelector, JumpsFromSceneToScene) {
  Selector s;
  s.initialize(nullptr, 60000, 10000);
  s.passages({{5000, 10}, {15000, 20}, {25000, 30}, {35000, 40}, {45000, 50}, {55000, 60}, {65000, 70}});
  s.selectScene();
  ASSERT_EQ(s.getSceneNum(), 3);
  EXPECT_EQ(s.hookRaceTime(0), 10000) << "the first call jumps to the first scene";
  EXPECT_EQ(s.hookRaceTime(15000), 15000);
  // The scene from 10000 lasts up to and including 20000; one tick more jumps to 30000.
  EXPECT_EQ(s.hookRaceTime(20000), 20000) << "exactly one scene later: not yet";
  EXPECT_EQ(s.hookRaceTime(20001), 30000);
  EXPECT_EQ(s.hookRaceTime(40001), 50000);
  EXPECT_EQ(s.hookRaceTime(60001), 60001) << "no scene left";
  EXPECT_FALSE(s.isEndRaceTime(59999));
  // The end is the last scene's start plus one scene, 50000 + 10000, which here equals the total.
  EXPECT_TRUE(s.isEndRaceTime(60000)) << "the last scene's end";
  // Drops the scenes, after which times are no longer redirected.
  s.terminate();
  EXPECT_EQ(s.getSceneNum(), 0);
  EXPECT_EQ(s.hookRaceTime(5), 5);
}

TEST(GhostPeriodSelector, PeriodsInBeginOrder) {
  cGhostPeriodSelector s;
  // Each pair is a begin and a length, given out of order: 120000 to 200000 and 0 to 10000.
  s.initialize(nullptr, {{120000, 80000}, {0, 10000}});
  ASSERT_EQ(s.getPeriods().size(), 2u);
  EXPECT_EQ(s.getPeriods()[0].ulBegin, 0u) << "sorted by begin";
  // The periods are given ready made, so a single call reaches the selected state, with no ghost
  // to analyse.
  EXPECT_EQ(s.analyze(), 3u);
  EXPECT_EQ(s.getState(), cGhostSelector::kSTATE_SELECTED);
  EXPECT_EQ(s.hookRaceTime(5000), 5000);
  EXPECT_EQ(s.hookRaceTime(10000), 10000) << "the period's end itself";
  // A time in the gap between periods moves to the begin of the next one.
  EXPECT_EQ(s.hookRaceTime(10001), 120000);
  EXPECT_EQ(s.hookRaceTime(150000), 150000);
  EXPECT_FALSE(s.isEndRaceTime(199999));
  // The last period's end, 120000 + 80000, and not the sum of the lengths, which is 90000.
  EXPECT_TRUE(s.isEndRaceTime(200000));
  EXPECT_EQ(s.hookRaceTime(200001), 200001) << "past the last period";
  EXPECT_EQ(s.hookRaceTime(250000), 250000);

  cGhostPeriodSelector late;
  late.initialize(nullptr, {{1000, 500}});
  late.analyze();
  EXPECT_EQ(late.hookRaceTime(10), 1000) << "before the first period";
  EXPECT_EQ(late.hookRaceTime(-5), -5) << "a negative time is a large unsigned one: past the period";
  late.terminate();
  EXPECT_TRUE(late.getPeriods().empty());
  EXPECT_EQ(late.hookRaceTime(10), 10);
  // While the period stood its end was 1000 + 500 = 1500; once it is gone the total length of 500
  // decides.
  EXPECT_FALSE(late.isEndRaceTime(499)) << "no periods: the total of the periods given";
  EXPECT_TRUE(late.isEndRaceTime(500));
}

// ---- replay stock ---------------------------------------------------------------------------

class GhostStock : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    // From here on the stock is looked up in this private folder, so deletions cannot reach other
    // files.
    cTempDirectory::set(dir_.path().c_str());
  }
  // Runs before dir_, a member, is destroyed, so the setting does not outlive the folder.
  void TearDown() override { cTempDirectory::set(nullptr); }
  void make(const std::string& name) { std::ofstream(dir_.file(name)) << "x"; }
  std::vector<std::string> left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    // A directory listing comes in no fixed order, so it is sorted to make comparisons repeatable.
    std::sort(names.begin(), names.end());
    return names;
  }

  vantortest::TempDir dir_{"vantor-stock-"};
};

TEST_F(GhostStock, TenFilesKeepEight) {
  std::vector<std::string> names;
  // The names differ in one digit, so name order is the order of i, and names[9] is the greatest.
  for (int i = 0; i < 10; ++i) names.push_back("8_24010" + std::to_string(i) + "_120000_Ringwood_FDD.gst");
  for (const std::string& n : names) make(n);
  // Not a ghost file: it takes no place among the eight and must survive the clean-up.
  make("notes.txt");
  const char* nine = cGhostResource::getReplayStock(9);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(std::string(nine), dir_.file(names[9])) << "n = 9 counts as 0: the greatest name";
  std::vector<std::string> expected(names.begin() + 2, names.end());
  expected.insert(expected.begin(), "notes.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left(), expected) << "the two smallest names (positions 8 and 9) deleted";
  // Positions count down from the greatest name: 0 is names[9], so 3 is names[6].
  const char* three = cGhostResource::getReplayStock(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(std::string(three), dir_.file(names[6]));
  // The clean-up runs even when no name is asked for. Eight ghosts and notes.txt make nine.
  EXPECT_EQ(cGhostResource::getReplayStock(-1), nullptr) << "a negative index only keeps the stock";
  EXPECT_EQ(left().size(), 9u);
}

TEST_F(GhostStock, EventGhostsWhileAnEventIsCurrentAndWithout) {
  // The leading 9 marks an event ghost, the leading 8 below an ordinary one.
  for (int i = 1; i <= 6; ++i) make("9_2401" + std::to_string(i) + "_120000_Ringwood_FDD.gst");
  make("8_240101_120000_Ringwood_FDD.gst");
  {
    // An event manager whose network is not ready does not say "no event".
    cEventManager events;
    cEventManager::_pInstance = &events;
    const char* first = cGhostResource::getReplayStock(0);
    // Cleared before the assertion, which could leave the function and keep a pointer to the
    // destroyed local manager.
    cEventManager::_pInstance = nullptr;
    ASSERT_NE(first, nullptr);
    // Of the six event ghosts 1 to 4 stay. The greatest of them comes first, since 9 sorts above
    // the 8 of the ordinary ghost.
    EXPECT_EQ(std::string(first), dir_.file("9_24014_120000_Ringwood_FDD.gst"));
  }
  EXPECT_EQ(left(), (std::vector<std::string>{"8_240101_120000_Ringwood_FDD.gst", "9_24011_120000_Ringwood_FDD.gst",
                                              "9_24012_120000_Ringwood_FDD.gst", "9_24013_120000_Ringwood_FDD.gst",
                                              "9_24014_120000_Ringwood_FDD.gst"}))
      << "the two greatest event ghosts deleted";
  // Without a current event every event ghost goes.
  const char* first = cGhostResource::getReplayStock(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first), dir_.file("8_240101_120000_Ringwood_FDD.gst"));
  // Asking for a name deletes files: the four event ghosts that survived the first call are gone
  // after this one.
  EXPECT_EQ(left(), (std::vector<std::string>{"8_240101_120000_Ringwood_FDD.gst"}));
}

TEST_F(GhostStock, ThePreviousGhostGoesFirstAndLongNamesAreSkipped) {
  cGameSession session;
  // This name sorts above 00_Harrow, so it would be the answer for index 0 if it were not removed
  // first.
  make("8_previous.gst");
  make("00_Harrow_FDD.gst");
  const std::string previous = dir_.file("8_previous.gst");
  std::snprintf(session.szTempGhostPath, sizeof session.szTempGhostPath, "%s", previous.c_str());
  // With the folder, 263 characters: more than the 260-byte path buffer holds.
  const std::string tooLong = std::string(258 - dir_.path().size(), 'y') + ".gst";
  // The letter y sorts above the digits, so this file would come first if it counted as stock.
  make(tooLong);
  const char* got = cGhostResource::getReplayStock(0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), dir_.file("00_Harrow_FDD.gst"));
  EXPECT_EQ(cGhostResource::getReplayStock(1), nullptr) << "the long name is not stock";
  const std::vector<std::string> names = left();
  EXPECT_EQ(std::count(names.begin(), names.end(), "8_previous.gst"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), tooLong), 1) << "skipped, not deleted";
  // The same through the race's seam.
  cGhostResource g;
  // The interface must give the same name as the static call for the same folder.
  iGhostResource& seam = g;
  EXPECT_STREQ(seam.getReplayStockFile(0), got);
}

TEST_F(GhostStock, AnEmptyOrMissingFolderHasNoStock) {
  EXPECT_EQ(cGhostResource::getReplayStock(0), nullptr);
  // A folder that cannot be listed gives null, just like an empty one, so callers have one case to
  // handle.
  cTempDirectory::set((dir_.path() + "/missing").c_str());
  EXPECT_EQ(cGhostResource::getReplayStock(0), nullptr);
}

}  // namespace
}  // namespace ghost_test
