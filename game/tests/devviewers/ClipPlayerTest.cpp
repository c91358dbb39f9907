// The demo-clip player and the scripted demo sequence: the clip list's order, course codes and
// car keys; the demo made for a clip (its course from the course table, "----" where the clip
// has no car); the cursor wrapping both ways; escape ending a playing clip and then the player;
// deciding on nothing doing nothing. The demo sequence: six empty keys load no car, the special
// rival's slot, a kill while cars load releasing them, and the next row of its scene table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/devviewers/SeqAdvClipPlayer.h"
#include "game/devviewers/SeqOutOfKontrol.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "platform/tests/TempDir.h"

namespace {

// A course table of three names.
class FakeCourses : public cCourseDB {
public:
  // The table can be found by other code exactly as long as this object lives.
  FakeCourses() { publish(); }
  ~FakeCourses() override { unpublish(); }
  int32_t getCourseCount() const override { return 3; }
  const char* getCourseName(int32_t course) const override {
    static const char* const kNames[] = {"Harrow", "Cobalt", "Ringwood"};
    // An index outside 0 to 2 gives null, so callers can tell that there is no such course.
    return course >= 0 && course < 3 ? kNames[course] : nullptr;
  }
  int32_t getCourseType(int32_t) const override { return 3; }
};

// Rivals by key, each with the reference car.
class FakeRivals : public cRivalDB {
public:
  // Fills the entries first and publishes last, so no reader sees a half-made table. A key longer
  // than szRivalName is cut to fit and still terminated.
  explicit FakeRivals(const std::vector<std::string>& keys) {
    slRivalCount = static_cast<int32_t>(keys.size());
    pRivals = std::make_unique<cRivalData[]>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      std::snprintf(pRivals[i].szRivalName, sizeof pRivals[i].szRivalName, "%s", keys[i].c_str());
      pRivals[i].carSpec = carmodel_test::referenceCarSpec();
    }
    publish();
  }
  ~FakeRivals() override { unpublish(); }
  // Nothing is left to do here, because the constructor has already filled the table.
  void prepare() override {}
};

class DevviewersClipPlayer : public devtests_test::DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    // The player opens its list by a path relative to the working directory, so each test runs
    // inside its own temporary directory.
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override {
    // The sequences are shut down first, while the working directory is still the test's own.
    // Going back comes before dir_ is destroyed, which happens after TearDown.
    DevFixture::TearDown();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  // Has to run before startPlayer when the player is to see a list. A failed assertion leaves only
  // this helper, not the test that called it.
  void list(const std::string& text) {
    ASSERT_FALSE(dir_.write("data/ADVERTISE/CLIP_LIST.ini", std::vector<unsigned char>(text.begin(), text.end())).empty());
  }
  seqAdvClipPlayer* startPlayer() {
    auto* p = new seqAdvClipPlayer();
    handle_ = add(p);
    // One update brings the new player to its selection phase, where the tests expect it.
    step();
    return p;
  }

  vantortest::TempDir dir_{"vantor-clips-"};
  std::string cwd_;
  // As a member it is destroyed after TearDown, so the course table is still published while the
  // sequences end.
  FakeCourses courses_;
  int32_t handle_ = -1;
};

// The clips are deliberately not in name order. alpha gives no direction, time or weather, and
// bravo has no cars and a course that FakeCourses does not know.
const char kThree[] =
    "[ charlie ]\ncourse = Ringwood\ndirection = forward\ntime = day\nweather = dry\nmixfile = c.mix\ncar1 = Ace\n"
    "[ alpha ]\ncourse = Harrow\nmixfile = a.mix\ncar2 = Drifter\n"
    "[ bravo ]\ncourse = Nowhere\ndirection = forward\ntime = day\nweather = wet\nmixfile = b.mix\n";

TEST_F(DevviewersClipPlayer, TheListInNameOrderWithItsCodesAndCars) {
  list(kThree);
  seqAdvClipPlayer::cClipList l;
  ASSERT_TRUE(l.initialize("./data/ADVERTISE/CLIP_LIST.ini"));
  ASSERT_EQ(l.getCount(), 3);
  const struct {
    const char* name;
    const char* path;
    uint32_t code;
    size_t cars;
  } want[] = {
      {"alpha", "./data/ADVERTISE/a.mix", 0u | 0xF0000u | (1u << 20) | (1u << 24) | (1u << 28), 1},
      {"bravo", "./data/ADVERTISE/b.mix", 255u | 0xF0000u | (1u << 24), 0},
      {"charlie", "./data/ADVERTISE/c.mix", 2u | 0xF0000u, 1},
  };
  // The low byte of the code is the course's index: Harrow 0, Ringwood 2, and 255 for a course the
  // table lacks. Bit 24 is the weather, set for the wet bravo and clear for the dry charlie. In
  // alpha bits 20, 24 and 28 are all set, so a setting that is left out counts as 1.
  for (int32_t i = 0; i < 3; ++i) {
    const seqAdvClipPlayer::cClipList::sClip& c = l.getClip(i);
    EXPECT_EQ(c.strName, want[i].name);
    EXPECT_EQ(c.strPath, want[i].path);
    EXPECT_EQ(c.ulCourseCode, want[i].code) << c.strName;
    EXPECT_EQ(c.mapCarKey.size(), want[i].cars) << c.strName;
  }
  // The map key is the car's number less one: car2 is stored under 1 and car1 under 0.
  EXPECT_EQ(l.getClip(0).mapCarKey.at(1), "Drifter");
  EXPECT_EQ(l.getClip(2).mapCarKey.at(0), "Ace");
  seqAdvClipPlayer::cClipList missing;
  EXPECT_FALSE(missing.initialize("./data/ADVERTISE/NONE.ini"));
  EXPECT_EQ(missing.getCount(), 0);
}

TEST_F(DevviewersClipPlayer, TheDemoOfAClip) {
  list(kThree);
  seqAdvClipPlayer* p = startPlayer();
  ASSERT_EQ(p->slPhase, seqAdvClipPlayer::kPHASE_SELECT);
  // "alpha": only car2, reverse, night, wet.
  std::unique_ptr<seqOutOfKontrol> demo(p->makeDemo());
  // A demo returned by makeDemo belongs to the caller, which is why the test holds it in a
  // unique_ptr.
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->scene.strCourse, "Harrow");
  EXPECT_EQ(demo->scene.slDirection, 1);
  EXPECT_EQ(demo->scene.slTime, 1);
  EXPECT_EQ(demo->scene.slWeather, 1);
  EXPECT_EQ(demo->scene.strScript, "./data/ADVERTISE/a.mix");
  // The map key becomes the slot, so car2 fills slot 1 and the other five get the placeholder.
  const char* cars[] = {"----", "Drifter", "----", "----", "----", "----"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(demo->scene.strCar[i], cars[i]) << i;
  // "bravo" names no course of the table: nothing to play, and deciding does nothing.
  p->selector.setCursor(1);
  EXPECT_EQ(p->makeDemo(), nullptr);
  // Button 0x1 decides. With no demo to start, the phase stays and no child is added.
  step(0x1u);
  EXPECT_EQ(p->slPhase, seqAdvClipPlayer::kPHASE_SELECT);
  EXPECT_EQ(p->slFirstChild, cSequence::kNoHandle);
}

TEST_F(DevviewersClipPlayer, TheCursorWrapsBothWays) {
  list(kThree);
  seqAdvClipPlayer* p = startPlayer();
  const struct {
    uint32_t button;
    int32_t cursor;
  } moves[] = {{0x2000u, 2}, {0x2000u, 1}, {0x4000u, 2}, {0x4000u, 0}, {0x4000u, 1}};
  // The moves build on each other from cursor 0. 0x2000 goes back, 0 to 2 to 1, and 0x4000 goes
  // forward, 1 to 2 to 0 to 1.
  for (const auto& m : moves) {
    step(m.button);
    EXPECT_EQ(p->selector.getCursor(), m.cursor) << std::hex << m.button;
  }
}

TEST_F(DevviewersClipPlayer, AnEmptyListDecidesNothing) {
  seqAdvClipPlayer* p = startPlayer();  // no list file
  EXPECT_EQ(p->selector.getSize(), 0);
  // Moving comes before deciding, so both are tried with no item for the cursor to stand on.
  step(0x2000u);
  step(0x1u);
  EXPECT_EQ(p->slPhase, seqAdvClipPlayer::kPHASE_SELECT);
  EXPECT_EQ(p->slFirstChild, cSequence::kNoHandle);
}

TEST_F(DevviewersClipPlayer, EscapeEndsThePlayingClipThenThePlayer) {
  list(kThree);
  seqAdvClipPlayer* p = startPlayer();
  // A child stands in for the playing demo.
  auto* child = new cSequence();
  const int32_t c = add(child, handle_);
  ASSERT_GE(c, 0);
  // The phase is checked only after a further step, with the child already in place for the play
  // phase to find.
  p->setPhase(seqAdvClipPlayer::kPHASE_PLAY);
  step();
  ASSERT_EQ(p->slPhase, seqAdvClipPlayer::kPHASE_PLAY);
  tap(XK_Escape);
  for (int i = 0; i < 4; ++i) step();
  // Looked up by handle, because the child pointer must not be used once the manager has dropped
  // the sequence.
  EXPECT_EQ(manager_.getSequence(c), nullptr);
  ASSERT_EQ(manager_.getSequence(handle_), p);
  EXPECT_EQ(p->slPhase, seqAdvClipPlayer::kPHASE_SELECT);
  tap(XK_Escape);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
}

// ---- The scripted demo sequence ---------------------------------------------------------------

class DevviewersDemoSequence : public devtests_test::DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    db_ = carmodel_test::makeReferenceCarDB();
  }
  void TearDown() override {
    // The fixture ends its sequences while the car table is still published; only then is the
    // table withdrawn.
    DevFixture::TearDown();
    db_->unpublish();
  }
  std::unique_ptr<carmodel_test::TreeCarDB> db_;
};

TEST_F(DevviewersDemoSequence, EmptyKeysLoadNoCar) {
  // One rival is in the table, so the empty slots below come from the empty keys and not from an
  // empty table.
  FakeRivals rivals({"Rookie"});
  seqOutOfKontrol demo;
  demo.slPhase = 2;
  for (int i = 0; i < 6; ++i) {
    // Each call passes one empty slot and moves slStep on by one. The sixth finishes the phase,
    // which shows in slNextPhase.
    demo.loadCar();
    if (i < 5) {
      EXPECT_EQ(demo.slStep, i + 1);
    }
  }
  EXPECT_EQ(demo.slNextPhase, 3);
  for (cCarModel* m : demo.apModel) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(demo.slSpecialSlot, -1);
}

TEST_F(DevviewersDemoSequence, TheSpecialRivalsSlotAndAKillWhileCarsLoad) {
  FakeRivals rivals({"Rookie", seqOutOfKontrol::kSpecialRivalKey});
  auto* demo = new seqOutOfKontrol();
  demo->scene.strCourse = "Nowhere";
  demo->scene.strCar[0] = "Rookie";
  demo->scene.strCar[3] = seqOutOfKontrol::kSpecialRivalKey;
  const int32_t h = add(demo);
  // Both phase fields get the same value, so no change of phase is pending while loadCar is called
  // by hand.
  demo->slPhase = demo->slNextPhase = 2;
  demo->slStep = 0;
  // A slot with a car may need more than one call, hence up to 12. The loop stops at step 4, when
  // slots 0 to 3 are done and loading is still under way.
  for (int i = 0; i < 12 && demo->slStep < 4; ++i) demo->loadCar();
  EXPECT_NE(demo->apModel[0], nullptr);
  EXPECT_NE(demo->apModel[3], nullptr);
  EXPECT_EQ(demo->apModel[1], nullptr);
  EXPECT_EQ(demo->slSpecialSlot, 3);
  // Killed while loading: the exit releases the models (the sanitizers see a leak otherwise).
  demo->kill();
  step();
  step();
  EXPECT_EQ(manager_.getSequence(h), nullptr);
}

TEST_F(DevviewersDemoSequence, ACourseTheTableLacksEndsTheDemo) {
  FakeCourses courses;
  auto* demo = new seqOutOfKontrol();
  demo->scene.strCourse = "Nowhere";
  const int32_t h = add(demo);
  ::testing::internal::CaptureStderr();
  // Eight updates are the upper limit; the loop ends as soon as the handle no longer finds the
  // demo.
  for (int i = 0; i < 8 && manager_.getSequence(h) != nullptr; ++i) step();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager_.getSequence(h), nullptr);
}

TEST(DevviewersDemoScenes, TheTableWrapsToItsFirstRow) {
  // pCurScene is static, so this holds only while nothing earlier in the same process has moved it
  // to another row.
  const seqOutOfKontrol::sSceneDef* first = seqOutOfKontrol::pCurScene;
  ASSERT_EQ(first, seqOutOfKontrol::sceneDef);
  EXPECT_STREQ(first->cars[2], seqOutOfKontrol::kNoCar);
  EXPECT_EQ(first->time, 1);
  EXPECT_EQ(seqOutOfKontrol::getNextCourse(), seqOutOfKontrol::sceneDef);  // one row
}

}  // namespace
