// The small developer viewers: the 2D-object list ends after one tick and releases its objects
// (entries without one skipped), the generator steps its object by the game time in frames of
// 1/60 s (0 while the game clock is paused), the screenshot and news tests wait for their way
// out (Escape on the keyboard, or the window's close request).
#include "engine/system/System.h"
#include "game/devviewers/SeqModelTest.h"
#include "game/devviewers/SeqNewsTest.h"
#include "game/devviewers/SeqScreenshotTest.h"
#include "game/devviewers/SeqVelostra.h"
#include "game/devviewers/SeqVostGenerator.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/screens2d/VostObject.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

class SmallViewers : public DevFixture {};

// A screen object that counts its destruction.
class CountedObject : public cVostObject {
public:
  explicit CountedObject(int* destroyed) : destroyed_(destroyed) {}
  // Counts first, then hands on to cVostObject::destroy(), so the object still goes through its
  // normal release.
  void destroy() override {
    ++*destroyed_;
    cVostObject::destroy();
  }

private:
  // Points at a local of the test, which has to outlive the list.
  int* destroyed_;
};

// A list filled while it runs, as its users fill it.
class FilledVelostra : public seqVelostra {
public:
  explicit FilledVelostra(int* destroyed) : destroyed_(destroyed) {}
  void onCreate(void* arg) override {
    seqVelostra::onCreate(arg);
    vEntry.push_back({"first", new CountedObject(destroyed_), ""});
    // Three entries but only two objects, which is why the test expects a count of 2.
    vEntry.push_back({"none", nullptr, ""});
    vEntry.push_back({"third", new CountedObject(destroyed_), ""});
  }

private:
  int* destroyed_;
};

TEST_F(SmallViewers, TheObjectListEndsAfterOneTickAndReleasesItsObjects) {
  int destroyed = 0;
  auto* list = new FilledVelostra(&destroyed);
  const int32_t handle = add(list);
  // Registering alone does not set _pMy; the first step does.
  EXPECT_EQ(seqVelostra::_pMy, nullptr);
  step();
  EXPECT_EQ(seqVelostra::_pMy, list) << "running";
  // Ending is spread over frames: the first step only marks the list as exiting, the second
  // releases the objects and clears _pMy, and after the third the manager no longer finds the
  // handle. The list pointer is not dereferenced after this check.
  EXPECT_EQ(list->slPendingState, cSequence::kSTATE_EXITING) << "killed at its first tick";
  step();
  EXPECT_EQ(destroyed, 2) << "the entry without an object is skipped";
  EXPECT_EQ(seqVelostra::_pMy, nullptr);
  step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
}

TEST_F(SmallViewers, TheGeneratorStepsByTheGameTimeInFramesOfASixtieth) {
  auto* generator = new seqVostGenerator(nullptr, nullptr);
  // Checked before add(): the constructor has already taken the timer slot and started the object.
  EXPECT_GE(generator->getTimerHandle(), 0);
  EXPECT_TRUE(generator->getObject().bStarted);
  add(generator);
  step(0, 0, 50);
  step(0, 0, 50);
  // The value belongs to the last frame and is not a sum: 50 * 60 / 1000 = 3, where both frames
  // together would give 6.
  EXPECT_FLOAT_EQ(generator->getLastStep(), 3.0f);
  step(0, 0, 100);
  EXPECT_FLOAT_EQ(generator->getLastStep(), 6.0f);
  cTimer::pause();
  step(0, 0, 50);
  EXPECT_FLOAT_EQ(generator->getLastStep(), 0.0f) << "a paused game steps by 0";
  cTimer::resume();
  // Read while the generator is still registered, because its pointer must not be used once the
  // sequence has ended.
  const int32_t handle = generator->slHandle;
  step(0x8);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
  EXPECT_EQ(timer_->getTimerCount(), 1) << "its timer slot freed";
}

TEST_F(SmallViewers, TheScreenshotAndNewsTestsWaitForTheirWayOut) {
  for (int way = 0; way < 2; ++way) {
    for (int kind = 0; kind < 2; ++kind) {
      SCOPED_TRACE(std::to_string(way) + "/" + std::to_string(kind));
      // The cast gives the conditional one common type, which pointers to two sibling classes do
      // not have by themselves.
      cSequence* test = kind == 0 ? static_cast<cSequence*>(new seqScreenshotTest) : new seqNewsTest;
      const int32_t handle = add(test);
      for (int i = 0; i < 5; ++i) step(0x8 | 0x1);
      // Fatal on failure, because the lines below dereference the pointer, which is only valid
      // while the sequence is registered.
      ASSERT_EQ(manager_.getSequence(handle), test) << "the game input's keys do not end it";
      if (kind == 1) {
        EXPECT_EQ(std::string(test->strName), "NewsTest");
        EXPECT_TRUE(static_cast<seqNewsTest*>(test)->isStarted());
      }
      if (way == 0) {
        tap(XK_Escape);
      } else {
        // The flag is static and outlives this round, so it is raised for a single frame and
        // cleared again; left set, it would also reach the test started in the next round.
        _sSystem::ulFlags |= _sSystem::kFLAG_ABORT;
        step();
        _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_ABORT);
      }
      for (int i = 0; i < 3; ++i) step();
      EXPECT_EQ(manager_.getSequence(handle), nullptr);
    }
  }
}

TEST_F(SmallViewers, TheModelTestIgnoresEscapeUntilBothModelsAreMade) {
  auto* test = new seqModelTest;
  const int32_t handle = add(test);
  tap(XK_Escape);  // the first model is made in this frame
  EXPECT_EQ(test->slPhase, seqModelTest::kPHASE_LOADING);
  step();
  step();
  // The early Escape is not kept for later either: loading is over by now and the test still runs,
  // so only the second tap ends it.
  EXPECT_EQ(manager_.getSequence(handle), test) << "ignored while loading";
  ASSERT_EQ(test->slPhase, seqModelTest::kPHASE_SHOWING);
  EXPECT_NE(test->getModel(0), nullptr);
  EXPECT_NE(test->getModel(1), nullptr);
  tap(XK_Escape);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
  EXPECT_EQ(timer_->getTimerCount(), 1);
}

TEST(SimpleCharacter, IsTheCameraTestsMinimalDriver) {
  cSimpleCharacter driver;
  cCharacter& base = driver;
  EXPECT_EQ(base.slKind, 1);
  EXPECT_EQ(static_cast<uint32_t>(base.getCharaID()), 0xFEFFFFFFu);
  EXPECT_STREQ(base.getName(), "SIMPLE");
  EXPECT_EQ(base.getTeamName(), nullptr);
  EXPECT_EQ(base.getTeamStickerTexture(), nullptr);
  // The car is the driver's own member, so the returned pointer is valid only as long as the
  // driver.
  ASSERT_EQ(base.getCurrentCar(), &driver.car);
  EXPECT_EQ(driver.car.nCarID, cCarSpec().nCarID) << "a car of default settings";
  EXPECT_EQ(driver.slClassCode, 0);
}

}  // namespace
