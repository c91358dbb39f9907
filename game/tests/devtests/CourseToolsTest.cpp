// The course and car loading tools driven through the sequence manager on a course table of
// their own (centre paths written to a scratch folder, a course model that builds after a set
// number of polls): the course table creation's queue of four variants per course, built one at
// a time, and its "Creating" / "Finished" line; the fly-through's course order, camera steps and
// placement, its course without a path, and its run log ring; the all-courses-and-cars loop's
// variant codes, its car counters and its exit waiting for a pending load (its drive along the
// path is CourseLoopOnMesa's); the car load test's part paths, its viewer camera and its exit.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Fix.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/camera/XsiCamera.h"
#include "game/course/Course.h"
#include "game/course/seam/CourseModel.h"
#include "game/camera/PathCamera.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/GUIPack.h"
#include "game/devtests/SeqCourseTracer.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/devtests/SeqCarLoadTest.h"
#include "game/devtests/SeqCreateCourseTbl.h"
#include "game/devtests/SeqLoopAllCourseAndCar.h"
#include "game/devviewers/SeqShowCourse.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/devtests/DevCourseTable.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/playerdata/TableValue.h"
#include "game/util/PathUtil.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"

namespace {

using devtests_test::DevFixture;
using Vec = _sSerial::_sVector3d;

// A course model built after `builtAfter` polls.
class PolledModel : public iCourseModel {
public:
  // The counters are static because the models are made inside the course, out of the tests'
  // reach. They outlive a test, so SetUp resets them.
  static inline int builtAfter = 1;
  static inline int made = 0;
  // Goes down again in the destructor, unlike made: it shows how many models exist at once and
  // whether one was left behind.
  static inline int alive = 0;
  PolledModel() {
    ++made;
    ++alive;
  }
  ~PolledModel() override { --alive; }
  void initialize(const cCourseData*, const cPathUtil*, uint32_t id, int32_t, bool, cCourseCollision*) override {
    // Notes the variant code of each model in build order; the other arguments play no part.
    codes().push_back(id);
  }
  // The poll is counted before the comparison: with builtAfter 1 the first poll succeeds, with 3
  // the third does, and with 1000 a load stays pending for as long as a test needs.
  bool createPolling() override { return ++polls >= builtAfter; }
  void tick() override {}
  void update() override {}
  void draw() override {}
  void reset() override {}
  void loadShaderConfig(bool) override {}
  static std::vector<uint32_t>& codes() {
    static std::vector<uint32_t> list;
    return list;
  }
  int polls = 0;
};

// Runs the tools against globals swapped for the length of one test: the course model maker, the
// camera interface and the debug text's enabled state. A test normally writes its courses with
// table, starts a tool with start, moves it a frame at a time with step, and reads its text
// through draw and shows.
class CourseTools : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    ASSERT_TRUE(temp_.made());
    saved_ = iCourseModel::getMaker();
    // From here on each course model the maker is asked for is a PolledModel, so no course files
    // are needed and the load time is set by the test.
    iCourseModel::install([]() -> iCourseModel* { return new PolledModel; });
    PolledModel::builtAfter = 1;
    PolledModel::made = 0;
    PolledModel::alive = 0;
    PolledModel::codes().clear();
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(10);
    cCameraInterface::_pInstance = cameras_.get();
    _sFix::clear();
    // Read before the text is switched on, so that TearDown can put the earlier state back.
    fixEnabled_ = _sFix::isEnabled();
    _sFix::setEnable(true);
    // The scratch courses have no road files: the course reports each load on the error
    // stream.
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override {
    (void)::testing::internal::GetCapturedStderr();
    _sFix::setEnable(fixEnabled_);
    // The base goes down while the cameras, the course table and the model maker are still in
    // place, so that whatever it ends can still reach them.
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    // A test that never called table has a count of zero and nothing to withdraw.
    if (courses_.slCourseCount != 0) courses_.unpublish();
    iCourseModel::install(saved_);
    _sFix::clear();
  }
  // One entry per course, its value the number of points on the centre path, 0 for a course
  // without one. A failed assertion in here leaves only this helper, not the calling test.
  void table(const std::vector<int>& lengths) { ASSERT_TRUE(devtests_test::writeCourseTable(temp_, lengths, courses_)); }
  // Makes a tool through its row in the tool table, hands it to the manager and runs one frame.
  // The cast is unchecked, so T has to be the class that the name creates. handle_ then refers to
  // this tool, replacing any earlier one.
  template <class T>
  T* start(const char* name) {
    const sDevTool* tool = devtool::byName(name);
    EXPECT_NE(tool, nullptr) << name;
    if (tool == nullptr) return nullptr;
    auto* s = static_cast<T*>(tool->pfnCreate());
    handle_ = add(s);
    step();
    return s;
  }
  // The debug text's lines as text.
  static std::vector<std::string> fixLines() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < _sFix::getLineCount(); ++i) {
      const unsigned short* text = _sFix::getLineText(*_sFix::getLine(i));
      std::string s;
      // The text is 16 bits a character; cutting it to a char is enough for the plain ASCII that
      // the tests look for.
      for (; text != nullptr && *text != 0; ++text) s.push_back(static_cast<char>(*text));
      out.push_back(s);
    }
    return out;
  }
  static bool shows(const std::string& text) {
    for (const std::string& line : fixLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void draw() {
    // Cleared first, so that shows finds only what this one onDraw wrote. The sequence behind
    // handle_ must still be alive.
    _sFix::clear();
    manager_.getSequence(handle_)->onDraw(nullptr);
  }

  const vantortest::TempDir temp_{"devtests-courses-"};
  iCourseModel::Maker saved_ = nullptr;
  bool fixEnabled_ = false;
  cCourseDB courses_;
  std::unique_ptr<cCameraInterface> cameras_;
  int32_t handle_ = -1;
};

// ---- course table creation ----

TEST_F(CourseTools, TheCourseTableRowStartsTheTableCreation) {
  const sDevTool* tool = devtool::byMode(20);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqCreateCourseTbl");
}

TEST_F(CourseTools, EachCourseIsQueuedFourTimesDayDryToNightWet) {
  // The third course has no path points and is queued all the same, which makes 4 x 3 entries.
  table({10, 10, 0});
  auto* tool = start<seqCreateCourseTbl>("seqCreateCourseTbl");
  ASSERT_NE(tool, nullptr);
  const auto& queue = tool->getQueue();
  ASSERT_EQ(queue.size(), 12u) << "4 x 3";
  struct Expected {
    uint32_t code;
    const char* label;
  };
  const Expected first[] = {{0x00000000u, "Course0 DAY DRY"},
                            {0x01000000u, "Course0 DAY WET"},
                            {0x00100000u, "Course0 NIGHT DRY"},
                            {0x01100000u, "Course0 NIGHT WET"}};
  // Within a course the weather changes fastest, then the time of day: bit 24 is wet and bit 20 is
  // night.
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(queue[k].ulCode, first[k].code) << k;
    EXPECT_EQ(queue[k].label, first[k].label) << k;
  }
  EXPECT_EQ(queue[4].ulCode, 0x00010001u) << "course 1, its type in bits 16-19";
  // The last entry taken apart: 0x01000000 wet, 0x00100000 night, 0x00020000 type 2, and 2 for the
  // course itself.
  EXPECT_EQ(queue[11].ulCode, 0x01120002u);
  EXPECT_EQ(queue[11].label, "Course2 NIGHT WET");
}

TEST_F(CourseTools, TheTableCreationBuildsOneCourseAtATimeThenShowsFinished) {
  table({10, 10});
  // Several polls per course stretch each build over frames, giving two courses a chance to
  // overlap if the queue did not wait.
  PolledModel::builtAfter = 3;
  auto* tool = start<seqCreateCourseTbl>("seqCreateCourseTbl");
  ASSERT_NE(tool, nullptr);
  draw();
  EXPECT_TRUE(shows("ESC: Exit"));
  EXPECT_TRUE(shows("Creating"));
  int frames = 0;
  // The frame limit turns a queue that never empties into a failed assertion rather than a hang.
  while (!tool->isFinished() && frames < 100) {
    step();
    ++frames;
    EXPECT_LE(PolledModel::alive, 1) << "one course in memory at a time";
  }
  ASSERT_TRUE(tool->isFinished());
  // Two courses with four variants each.
  EXPECT_EQ(PolledModel::made, 8);
  EXPECT_EQ(PolledModel::codes().size(), 8u);
  for (uint32_t code : PolledModel::codes()) EXPECT_EQ(code & 0xF0000000u, 0u) << "always forward";
  EXPECT_EQ(tool->getCourse(), nullptr);
  draw();
  EXPECT_TRUE(shows("Finished"));
  EXPECT_FALSE(shows("Creating"));
  step(seqCreateCourseTbl::kKEY_EXIT);
  // The key only asks for the end, so the manager gets a few more frames to remove the sequence
  // before the handle is looked up.
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
}

TEST_F(CourseTools, AnEmptyTableIsFinishedAtOnceAndTheExitKeyDropsACourseMidBuild) {
  // table has not been called yet, so the queue starts out empty.
  auto* tool = start<seqCreateCourseTbl>("seqCreateCourseTbl");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isFinished());
  draw();
  EXPECT_TRUE(shows("Finished"));
  step(seqCreateCourseTbl::kKEY_EXIT);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);

  table({10});
  // Far more polls than this test has frames: the course is sure to be unfinished when the key
  // arrives.
  PolledModel::builtAfter = 1000;
  tool = start<seqCreateCourseTbl>("seqCreateCourseTbl");
  ASSERT_NE(tool, nullptr);
  step();
  ASSERT_NE(tool->getCourse(), nullptr);
  step(seqCreateCourseTbl::kKEY_EXIT);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
  EXPECT_EQ(PolledModel::alive, 0) << "the course being built went with it";
}

// ---- the fly-through ----

// The fly-through without the 128 ms block of its collect.
class QuickShowCourse : public seqShowCourse {
public:
  int collects = 0;

protected:
  // Counts instead of blocking, so the test can still tell that collect was reached.
  void collect() override { ++collects; }
};

// The first frames pass through one state each, which is why single steps can be matched with
// states. The points lie 2 apart along -z, so point n is at z = -2n.
TEST_F(CourseTools, TheFlyThroughStartsOnCourseZeroAndStepsThreeThereAndSixElsewhere) {
  table({40, 40, 40, 40, 40, 40});
  auto* show = new QuickShowCourse;
  handle_ = add(show);
  step();  // state 0: course 0
  EXPECT_EQ(show->getCourseCounter(), 0);
  EXPECT_EQ(show->getCourseCode(), 0u);
  ASSERT_GE(show->getCameraSlot(), 0);
  EXPECT_EQ(cameras_->getMainChannel()->slActive, show->getCameraSlot());
  step();  // state 1: load
  step();  // state 2: built
  EXPECT_EQ(show->getStartPoint(), 2) << "Checkpoint0 2.7 truncated";
  EXPECT_EQ(show->getEndPoint(), 30);
  step();  // state 3: the first placement
  // The frame places the camera for point 2 and then moves on by course 0's three points: 5 is the
  // point for the next frame, not the one shown.
  EXPECT_EQ(show->getCurrentPoint(), 5);
  // p = point 2, q = point 7: the camera five points behind, 3 up.
  const Vec p{0.0f, 0.0f, -4.0f}, q{0.0f, 0.0f, -14.0f};
  EXPECT_FLOAT_EQ(show->getCamera()->v3Interest.z, p.z);
  // In numbers: -4 - (-14 + 4) = 6, so the camera is 10 behind the point it looks at.
  EXPECT_FLOAT_EQ(show->getCamera()->v3Position.z, p.z - (q.z - p.z));
  EXPECT_FLOAT_EQ(show->getCamera()->v3Position.y, 3.0f);
  while (show->getState() != 5) step();
  // The course is already gone in state 5, before collect runs and the run is counted.
  EXPECT_EQ(show->getCourse(), nullptr);
  step(0, 0, 5001);
  EXPECT_EQ(show->collects, 1);
  EXPECT_EQ(show->getRunCount(), 1);
  step();  // state 0: course 1
  EXPECT_EQ(show->getCourseCounter(), 1);
  step();
  step();
  step();
  // Taken after course 1's first placement, so the difference is one plain step.
  const int32_t before = show->getCurrentPoint();
  step();
  EXPECT_EQ(show->getCurrentPoint() - before, 6);
}

TEST_F(CourseTools, TheFlyThroughSkipsACourseWithoutAPathAndItsLogRingWrapsAtThirtyTwo) {
  table({0, 0, 0, 0, 0, 0});
  auto* show = new QuickShowCourse;
  handle_ = add(show);
  // One run more than the ring holds, the least that overwrites a record.
  for (int run = 0; run < seqShowCourse::kLogSize + 1; ++run) {
    // Ten frames are the most a skipped course may take to reach state 5; the assertion after the
    // loop catches one that does not.
    for (int i = 0; i < 10; ++i) {
      step();
      EXPECT_NE(show->getState(), 3) << "a course without a path is shown for no frame";
      if (show->getState() == 5) break;
    }
    ASSERT_EQ(show->getState(), 5);
    step(0, 0, 5001);
    ASSERT_EQ(show->getRunCount(), run + 1);
    // The counter follows the run number modulo the course count, so run 6 is on course 0 and the
    // last run, 32, is on course 2.
    EXPECT_EQ(show->getCourseCounter(), run % seqShowCourse::kCourses) << "after course 5 comes course 0";
  }
  EXPECT_EQ(show->getLogIndex(), 1) << "33 runs: the index wrapped from 31 to 0 and moved on";
  EXPECT_EQ(show->getLog(0).slRun, 32) << "the oldest record overwritten";
  // Slot 1 still holds its record from the first round, so only one slot was written twice.
  EXPECT_EQ(show->getLog(1).slRun, 1);
  EXPECT_EQ(show->getLog(0).slValue, 0);
}

// ---- the courses and cars loop ----

TEST(LoopVariants, CodesRunCourseMajorThenTimeWeatherDirection) {
  struct Case {
    int32_t n;
    uint32_t code;
  };
  // n is course x 8 + night x 4 + wet x 2 + reverse. For 47 that is 5 x 8 + 7: course 5 with all
  // three set, giving 0x11100005. Reverse is bit 28, wet bit 24, night bit 20.
  for (const Case& c : {Case{0, 0x00000000u}, Case{1, 0x10000000u}, Case{2, 0x01000000u}, Case{4, 0x00100000u},
                        Case{7, 0x11100000u}, Case{8, 0x00000001u}, Case{47, 0x11100005u}}) {
    EXPECT_EQ(seqLoopAllCourseAndCar::variantCode(c.n), c.code) << c.n;
  }
}

// A car table of counts only (no car records): each car of it is skipped, so the counters run
// quickly.
class CountsOnlyCarDB : public cCarDB {
public:
  // Reads nothing, so the counts filled in by the test stand as they are.
  int32_t prepare() override { return 0; }
};

// Six courses with eight variants each make the 48 variants that a car goes through. The table
// holds three cars, (0,0), (0,1) and (1,0), and the id carries the maker in its high byte and the
// car in its low byte.
TEST_F(CourseTools, TheLoopsCarAdvancesEveryFortyEightVariantsAndWraps) {
  table({20, 20, 20, 20, 20, 20});
  CountsOnlyCarDB cars;
  cars.nMakerCount = 2;
  cars.carCounts = {2, 1};
  cars.carLists.resize(2);
  cars.publish();
  auto* loop = start<seqLoopAllCourseAndCar>("seqLoopAllCourseAndCar");
  ASSERT_NE(loop, nullptr);
  std::vector<uint16_t> carIds;
  uint32_t codes = 0;
  // Allows five frames for each of 48 variants and five cars, 1200 in all, and stops early once
  // five ids are in.
  for (int frame = 0; frame < 5 * 48 * 5 && carIds.size() < 5; ++frame) {
    const int32_t before = loop->getVariantCounter();
    step();
    if (loop->getVariantCounter() != before) {
      ++codes;
      // A counter back at 0 means that the 48 variants are through and the loop has just taken its
      // next car id.
      if (loop->getVariantCounter() == 0) carIds.push_back(loop->getCarId());
    }
  }
  // Before the assertions, because a failing one returns at once and would leave this local table
  // published.
  cars.unpublish();
  ASSERT_EQ(carIds.size(), 5u);
  // The id takes the counters before their step: (0,0) twice, then (0,1), (1,0) and (0,0).
  const uint16_t expected[] = {0x0000, 0x0001, 0x0100, 0x0000, 0x0001};
  for (size_t i = 0; i < carIds.size(); ++i) EXPECT_EQ(carIds[i], expected[i]) << i;
  // Between the first and the fifth recorded id lie four whole rounds of variants.
  EXPECT_GE(codes, 4u * 48u);
}

TEST_F(CourseTools, TheLoopsEscapeWaitsForThePendingCourseLoad) {
  table({20});
  // Long enough for the load to be still pending when Escape arrives two steps later.
  PolledModel::builtAfter = 6;
  auto* loop = start<seqLoopAllCourseAndCar>("seqLoopAllCourseAndCar");
  ASSERT_NE(loop, nullptr);
  step();  // the course load starts
  ASSERT_NE(loop->getCourse(), nullptr);
  tap(XK_Escape);
  step();
  // The kill phase is reached at once, but the sequence stays registered until the course has been
  // built.
  EXPECT_EQ(loop->slPhase, seqLoopAllCourseAndCar::kPHASE_KILL);
  step();
  EXPECT_NE(manager_.getSequence(handle_), nullptr) << "the course is still loading";
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr) << "ended once the load finished";
}

// ---- the car load test ----

TEST(CarLoadPaths, SuffixedBelow0x4000PlainAboveAndNoneFrom0xFC00) {
  struct Case {
    uint16_t id;
    const char* path;
  };
  // Each limit is tried from both sides: 0x3FFF against 0x4000 for the suffix, 0xFBFF against
  // 0xFC00 for having a path at all.
  for (const Case& c : {Case{0x0101, "./data/CAR/ARV_KITE/body_FL.zfo"}, Case{0x3FFF, "./data/CAR/ARV_KITE/body_FL.zfo"},
                        Case{0x4000, "./data/CAR/ARV_KITE/body.zfo"}, Case{0xFBFF, "./data/CAR/ARV_KITE/body.zfo"},
                        Case{0xFC00, ""}, Case{0xFF00, ""}}) {
    EXPECT_EQ(seqCarLoadTest::partPath("ARV_KITE", c.id, "body"), c.path) << std::hex << c.id;
  }
  EXPECT_EQ(seqCarLoadTest::partPath("ARV_KITE", 0x0101, ""), "") << "a part without a name";
}

TEST_F(CourseTools, TheCarLoadTestWithoutPartsDrawsNothingAndRunsUntilTheExitKey) {
  auto* test = start<seqCarLoadTest>("seqCarLoadTest");
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->getModelCount(), 0) << "no car table: no parts";
  ASSERT_GE(test->getCameraSlot(), 0);
  // The channel belongs to the fixture's camera interface, so this pointer can still be used after
  // the tool has gone.
  cCameraChannel* channel = cameras_->getMainChannel();
  EXPECT_EQ(channel->slActive, test->getCameraSlot());
  auto* camera = dynamic_cast<cViewerCamera*>(channel->getCamera(test->getCameraSlot()));
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fFovY, 3.14159265f / 4.0f);
  EXPECT_GE(test->getTimerHandle(), 0);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_NE(manager_.getSequence(handle_), nullptr);
  // Read while the tool exists; after the exit its pointer must not be used.
  const int32_t slot = test->getCameraSlot();
  step(seqCarLoadTest::kKEY_EXIT);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
  EXPECT_EQ(channel->getCamera(slot), nullptr) << "the camera went with it";
  EXPECT_EQ(timer_->getTimerCount(), 1) << "its timer slot was released";
}

}  // namespace

namespace {

// ---- the course tracer and its panel ----

TEST(GUIPack, ALabelAddedTwiceGivesOneBoxAndAnUnknownLabelReadsFalse) {
  // A label is the key to its box: adding it again finds the box already there, and neither the
  // row nor the size moves on.
  cGUIPack pack;
  pack.pTab = new cTabUI;
  auto* panel = new cNullUI;
  pack.pTab->addChild(panel, iUIControl::kAPPEND);
  pack.pPanel = panel;
  pack.slRow = 1;
  pack.addCheckBoxes("a box");
  EXPECT_EQ(pack.slRow, 2);
  pack.addCheckBoxes("a box");
  EXPECT_EQ(pack.slRow, 2) << "the second time moves nothing";
  EXPECT_EQ(pack.mCheckBoxes.size(), 1u);
  EXPECT_TRUE(pack.isChecked("a box")) << "ticked when made";
  EXPECT_FALSE(pack.isChecked("never added"));
  // Changed on the box itself, not through the pack: isChecked has to follow the box's present
  // state.
  pack.mCheckBoxes["a box"]->setCheck(false);
  EXPECT_FALSE(pack.isChecked("a box"));
  EXPECT_FLOAT_EQ(pack.pTab->getSize().x, 272.0f);
  // The height goes by the next free row, 18 a row: 2 x 18 = 36. The tracer's panel below, with
  // its last box in row 11, comes to 12 x 18 = 216.
  EXPECT_FLOAT_EQ(pack.pTab->getSize().y, 36.0f);
}

TEST_F(CourseTools, TheTracerPicksACourseThenFliesItsPathCameraWithEveryBoxTicked) {
  const sDevTool* row = devtool::byMode(3);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->szName, "seqCourseTracer");
  table({30, 30});
  auto* tracer = start<seqCourseTracer>("seqCourseTracer");
  ASSERT_NE(tracer, nullptr);
  EXPECT_EQ(tracer->slPhase, seqCourseTracer::kPHASE_CHOOSING);
  // While it is choosing, the tracer has the picker as its child sequence; the test plays the user
  // by ending that child itself.
  const int32_t picker = tracer->slFirstChild;
  ASSERT_GE(picker, 0);
  EXPECT_NE(dynamic_cast<seqSimpleCourseSelect*>(manager_.getSequence(picker)), nullptr) << "the course picker";
  cGUIPack* pack = tracer->getPack();
  ASSERT_NE(pack, nullptr);
  EXPECT_FLOAT_EQ(pack->pTab->getSize().x, 272.0f);
  EXPECT_FLOAT_EQ(pack->pTab->getSize().y, 216.0f) << "boxes in rows 1-3, 5-7, 9 and 11";
  EXPECT_EQ(pack->mCheckBoxes.size(), 8u);
  for (const auto& [label, box] : pack->mCheckBoxes) EXPECT_TRUE(box->isChecked()) << label;
  EXPECT_TRUE(pack->isChecked("draw High   Course Model")) << "three blanks after High";

  // The picker ends with the whole course code: course 1, night, wet, reverse.
  const uint32_t code = 0x11110001u;
  cSequence* chooser = manager_.getSequence(picker);
  // The result has to be in place before kill, because the tracer takes its course code from the
  // child that ended.
  chooser->slResult = static_cast<int32_t>(code);
  chooser->kill();
  // Up to four frames for the child's end to reach the tracer and the tracing to begin.
  for (int i = 0; i < 4 && tracer->slPhase != seqCourseTracer::kPHASE_TRACING; ++i) step();
  EXPECT_EQ(tracer->slPhase, seqCourseTracer::kPHASE_TRACING);
  ASSERT_NE(tracer->getCourse(), nullptr);
  EXPECT_EQ(tracer->getCourse()->getCourseKey(), code);
  ASSERT_GE(tracer->getPathCameraSlot(), 0);
  cCameraChannel* channel = cameras_->getMainChannel();
  EXPECT_EQ(channel->slActive, tracer->getPathCameraSlot());
  auto* camera = dynamic_cast<cPathCamera*>(channel->getCamera(tracer->getPathCameraSlot()));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->pPath->getCount(), 30) << "course 1's centre path";
  // The same child's end reported once more, now in the tracing phase; a tracer that accepted it
  // would choose its course anew.
  tracer->childTerminationHandler(picker, 0);
  EXPECT_EQ(tracer->getCourse()->getCourseKey(), code) << "only the picker's end in the choosing phase counts";
  draw();
  EXPECT_TRUE(shows("HOME: Stop"));

  // Kept for the check after the exit, when the tracer can no longer be asked.
  const int32_t slot = tracer->getPathCameraSlot();
  step(seqCourseTracer::kKEY_EXIT);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
  EXPECT_EQ(channel->getCamera(slot), nullptr) << "the path camera went with it";
  // The one timer left is not the tracer's own.
  EXPECT_EQ(timer_->getTimerCount(), 1);
}

}  // namespace
