// The 2D layer manager: the frame step, the handle table, the exec list's rules, the paths, the
// archive name, the car and rival tables, the fade and the module registration.
#include <cmath>
#include <limits>

#include "game/screens2d/VostFade.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/VostModuleTable.h"

namespace vostlayer_test {
namespace {

// The step is counted in frames, and 15 is the largest value kept. A larger one becomes 1, not 15,
// so 15.01 gives a shorter step than 15. NaN compares false with everything, so a plain "step >
// 15" test would let it through; the rule has to be that a step which is not within the limit
// becomes 1.
TEST(VostManagerStep, ClampKeepsFifteenAndTurnsLargerOrInvalidStepsIntoOneFrame) {
  struct Case {
    float step;
    float want;
  };
  const Case cases[] = {{0.0f, 0.0f},  {1.0f, 1.0f},   {15.0f, 15.0f},
                        {15.01f, 1.0f}, {1000.0f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
                        {std::nanf(""), 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(cVostManager::clampStep(c.step), c.want) << c.step;
}

// addEffect both returns the number and writes it to slHandle, and a full table yields -1 in both
// places. Freed numbers wait in a queue, so after 7 and then 3 are freed, the next two adds get 7
// and then 3.
TEST(VostManagerHandles, TwoHundredFiftySixThenNoneAndFreedNumbersComeBackOldestFirst) {
  cVostEffectManager table;
  std::vector<std::unique_ptr<cVostEffect>> effects;
  for (int i = 0; i < 256; ++i) {
    effects.push_back(std::make_unique<cVostEffect>("x"));
    EXPECT_EQ(table.addEffect(effects.back().get()), i);
    EXPECT_EQ(effects.back()->slHandle, i);
  }
  cVostEffect extra("x");
  EXPECT_EQ(table.addEffect(&extra), -1);
  EXPECT_EQ(extra.slHandle, -1);
  table.deleteEffect(7);
  table.deleteEffect(3);
  // If the second delete queued 3 again, the used count would be 253 and the last add below would
  // hand out 3 twice instead of returning -1.
  table.deleteEffect(3);  // a free slot: nothing
  EXPECT_EQ(table.getUsedCount(), 254);
  EXPECT_EQ(table.getEffect(7), nullptr);
  EXPECT_EQ(table.addEffect(&extra), 7) << "the oldest freed number first";
  EXPECT_EQ(table.addEffect(effects[3].get()), 3);
  EXPECT_EQ(table.addEffect(effects[3].get()), -1);
  EXPECT_EQ(table.getEffect(-1), nullptr);
  EXPECT_EQ(table.getEffect(256), nullptr);
  // These numbers were given out by the local table, so they must not be left in the effects,
  // where they could be taken for slots of the global one.
  for (auto& e : effects) e->slHandle = -1;  // the table is not the global one
  extra.slHandle = -1;
}

// The high byte of a car id picks a group and the low byte a car in it: 0x0100 gives 8 and 0x0102
// gives 10. The mapping is not a plain sum, since 0x0004 gives 6 and 0x0005 gives 5. An id without
// a picture gives 0, and so does a rival number outside a face table.
TEST(VostManagerTables, CarPicturesAndFaces) {
  struct Case {
    int32_t carId;
    int32_t want;
  };
  const Case cases[] = {{0x0102, 10}, {0x0004, 6}, {0x0005, 5}, {0x0000, 1}, {0x0006, 7}, {0x0007, 0},
                        {0x0100, 8},  {0x0700, 31}, {0x0701, 0}, {0x0900, 0}, {0x0800, 0}, {0x0605, 0}};
  for (const Case& c : cases) EXPECT_EQ(cVostManager::convCarId(c.carId), c.want) << std::hex << c.carId;
  EXPECT_EQ(cVostManager::getRivalFace0(1), 29);
  EXPECT_EQ(cVostManager::getRivalFace0(31), 26);
  EXPECT_EQ(cVostManager::getRivalFace0(32), 0);
  EXPECT_EQ(cVostManager::getRivalFace0(-1), 0);
  EXPECT_EQ(cVostManager::getRivalFace1(15), 44);
  EXPECT_EQ(cVostManager::getRivalFace1(19), 18);
  EXPECT_EQ(cVostManager::getRivalFace1(14), 0);
  EXPECT_EQ(cVostManager::getRivalFace1(40), 0);
}

class VostManagerTest : public VostLayerFixture {};

// The clock runs in milliseconds and the step in frames at 60 per second: 250 ms is 250 * 60 /
// 1000 = 15, the longest time that passes the clamp unchanged, and 50 ms is 3.
TEST_F(VostManagerTest, StepComesFromTheClockRecordAndIsZeroWhilePaused) {
  advance(250);
  EXPECT_EQ(manager_->measureStep(), 15.0f);
  advance(50);
  EXPECT_FLOAT_EQ(manager_->measureStep(), 3.0f);
  cTimer::pause();
  advance(50);
  EXPECT_EQ(manager_->measureStep(), 0.0f);
  // The pause is set through a static call and not on the manager, so the test lifts it itself.
  cTimer::resume();
}

// Type 2 counts from 7 (7 + 3 = 10) and type 5 from 20 (20 + 1 = 21). A type without a base adds
// to the number already stored, 21 + 4 = 25, so the last result depends on the calls before it.
TEST_F(VostManagerTest, RivalNumbersByType) {
  manager_->setRival(2, 3);
  EXPECT_EQ(manager_->slRivalNumber, 10);
  manager_->setRival(5, 1);
  EXPECT_EQ(manager_->slRivalNumber, 21);
  manager_->setRival(9, 4);
  EXPECT_EQ(manager_->slRivalNumber, 25) << "another type adds the index";
  EXPECT_EQ(manager_->slRivalType, 9);
  EXPECT_EQ(manager_->slRivalIndex, 4);
}

TEST_F(VostManagerTest, EraseHandleTakesTheFirstOccurrenceOnly) {
  manager_->execList.clear();
  // addExecHandle appends and accepts duplicates, which is why erasing one 4 leaves the other
  // behind 9.
  for (int32_t h : {4, 9, 4}) manager_->addExecHandle(h);
  EXPECT_FALSE(manager_->eraseHandle(-1));
  EXPECT_FALSE(manager_->eraseHandle(5));
  EXPECT_EQ(manager_->execList.size(), 3u);
  EXPECT_TRUE(manager_->eraseHandle(4));
  EXPECT_EQ(manager_->execList, (std::list<int32_t>{9, 4}));
}

// The draw order is the exec list's: a handle moved before another keeps every other in place;
// an absent, negative or same handle moves nothing.
TEST_F(VostManagerTest, MoveHandleBeforePutsOneHandleJustAheadOfAnother) {
  manager_->execList.clear();
  for (int32_t h : {1, 2, 3, 4}) manager_->addExecHandle(h);
  EXPECT_TRUE(manager_->moveHandleBefore(4, 2));
  EXPECT_EQ(manager_->execList, (std::list<int32_t>{1, 4, 2, 3}));
  // Moving towards the end: the place is found by the handle 3 and not by an index, so taking 1
  // out first does not shift the target.
  EXPECT_TRUE(manager_->moveHandleBefore(1, 3));
  EXPECT_EQ(manager_->execList, (std::list<int32_t>{4, 2, 1, 3}));
  // For {1, 5} the handle exists but the target does not. The move has to check both before it
  // unlinks anything, or 1 would be lost from the list.
  const std::pair<int32_t, int32_t> refused[] = {{5, 1}, {1, 5}, {-1, 1}, {1, -1}, {2, 2}};
  for (const auto& [handle, before] : refused) {
    EXPECT_FALSE(manager_->moveHandleBefore(handle, before)) << handle << " before " << before;
  }
  EXPECT_EQ(manager_->execList, (std::list<int32_t>{4, 2, 1, 3}));
}

TEST_F(VostManagerTest, StandingEffectsArePinnedAndTheInitEffectStaysAfterItsLifeEnds) {
  cVostEffect* init = manager_->pInitEffect;
  ASSERT_NE(init, nullptr);
  ASSERT_NE(init->pData, nullptr);
  EXPECT_TRUE(init->pData->bPinned);
  EXPECT_NE(init->pData->getDataInst(), nullptr) << "the init resource loads";
  EXPECT_TRUE(init->bPinned && init->bTimed && !init->bVisible);
  ASSERT_NE(manager_->getFade(), nullptr);
  EXPECT_NE(manager_->getFade()->pData->getDataInst(), nullptr);
  EXPECT_EQ(manager_->getFade()->records.size(), 1u) << "the fade's one module under key 1";
  // 17 ms is 1.02 frames, so five calls pass about 5.1 frames, enough for the init effect's life
  // to run out.
  for (int i = 0; i < 5; ++i) frame(17);
  EXPECT_TRUE(init->isDone());
  EXPECT_EQ(manager_->find(init->szPath), init) << "pinned: still listed";
}

TEST_F(VostManagerTest, DoneEffectsLeaveTheListWithoutAnUpdateAndLifeCountsFrames) {
  const std::string path = writeScreen({"JP", "life", {ScreenTrunk{{ScreenBranch{0, {leafOf(0, {mom(2081, words({0}), 5)})}}}}}});
  // The override only counts calls, so the fall of fLife seen below comes from code outside tick.
  struct Probe : OwnedEffect {
    using OwnedEffect::OwnedEffect;
    void tick(float) override { ++ticks; }
    int ticks = 0;
  };
  // All five probes share one path, so find(path) can return any that is still listed. The checks
  // on a single probe go by its handle instead.
  auto make = [&] {
    auto* e = new Probe(path.c_str());
    effects_.emplace_back(e);
    e->initialize(0L);
    return e;
  };
  Probe* finished = make();
  Probe* timed = make();
  Probe* forever = make();
  Probe* pinned = make();
  Probe* ended = make();
  finished->bFinished = true;
  timed->bTimed = true;
  timed->fLife = 420.0f;
  forever->bTimed = true;
  // A negative life never runs out: it is not counted down and stays at -1.
  forever->fLife = -1.0f;
  pinned->bFinished = true;
  pinned->bPinned = true;
  ended->pTrunk->_end();  // the animation over: its branches gone, its ended bit set
  // Steps of 3 frames (50 ms): 420 frames are 140 updates.
  for (int i = 0; i < 140; ++i) frame(50);
  EXPECT_EQ(finished->ticks, 0) << "dropped in its first frame without an update";
  EXPECT_EQ(ended->ticks, 0);
  EXPECT_EQ(manager_->find(path.c_str()) != nullptr, true);
  // The 140th update brings the life from 3 to 0 and still ticks. Being done is noticed at the
  // start of the next frame, which drops the effect without a tick.
  EXPECT_EQ(timed->ticks, 140);
  EXPECT_EQ(timed->fLife, 0.0f);
  EXPECT_TRUE(timed->isDone());
  frame(50);
  EXPECT_EQ(timed->ticks, 140) << "its life ran out: dropped";
  EXPECT_EQ(forever->ticks, 141);
  EXPECT_EQ(forever->fLife, -1.0f);
  EXPECT_EQ(pinned->ticks, 141) << "pinned: updated while done";
  EXPECT_FALSE(pinned->bDrawn) << "but neither drawn nor posted";
  EXPECT_TRUE(forever->bDrawn);
  // A dropped effect keeps its slHandle, so a valid number does not prove that it still runs;
  // membership has to be looked up in execList.
  const auto listed = [&](const cVostEffect* e) {
    return std::find(manager_->execList.begin(), manager_->execList.end(), e->slHandle) != manager_->execList.end();
  };
  EXPECT_FALSE(listed(finished));
  EXPECT_FALSE(listed(timed));
  EXPECT_FALSE(listed(ended));
  EXPECT_TRUE(listed(forever));
  EXPECT_TRUE(listed(pinned));
  EXPECT_GE(finished->slHandle, 0) << "the handle stays until its owner destroys it";
}

TEST_F(VostManagerTest, PathsByLanguageAndArchive) {
  cSystem system;
  // The path functions read the language from this instance, which lives on the stack. The pointer
  // is therefore cleared at the end of the test, before the object goes away.
  cSystem::_pInstance = &system;
  system.Config.bChinese = false;
  EXPECT_STREQ(VOST_GAMEPATH("A000_version_m"), "./data/VELOSTRA/JP/A000_version_m");
  EXPECT_STREQ(VOST_GAMEPATH_JP("A000_version_m"), "./data/VELOSTRA/JP/A000_version_m");
  EXPECT_STREQ(VOST_PATH("INI", "x"), "./data/VELOSTRA/INI/x");
  system.Config.bChinese = true;
  // Chinese changes two things, the directory (CH for JP) and the file name, which gains the
  // prefix C_.
  EXPECT_STREQ(VOST_GAMEPATH("A000_version_m"), "./data/VELOSTRA/CH/C_A000_version_m");
  // Each call overwrites the result of the one before, so a caller that needs two paths at once
  // has to copy the first.
  char* first = VOST_GAMEPATH("a");
  EXPECT_EQ(VOST_PATH("b", "c"), first) << "one shared buffer";
  std::string out;
  manager_->getXafName("./data/VELOSTRA/JP/x", out);
  EXPECT_EQ(out, "./data/VELOSTRA/JP/x") << "unmounted: the identity";
  // With an archive name set, the seven characters of "./data/" are replaced by the name and a
  // colon. "./dat" has only five, so nothing of it is left after the colon.
  manager_->strXafName = "VELOSTRA";
  EXPECT_STREQ(VOST_GAMEPATH("A000_version_m"), "VELOSTRA:VELOSTRA/CH/C_A000_version_m");
  system.Config.bChinese = false;
  EXPECT_STREQ(VOST_GAMEPATH("A000_version_m"), "VELOSTRA:VELOSTRA/JP/A000_version_m");
  manager_->getXafName("./dat", out);
  EXPECT_EQ(out, "VELOSTRA:") << "a path shorter than the prefix";
  manager_->strXafName.clear();
  const std::string longName(5000, 'n');
  EXPECT_EQ(std::strlen(VOST_GAMEPATH(longName.c_str())), kVostPathSize - 1) << "cut to the buffer";
  // The effect keeps its own, shorter copy of the path: 255 characters and the terminator.
  cVostEffect e(longName.c_str());
  EXPECT_EQ(std::strlen(e.szPath), 255u);
  cSystem::_pInstance = nullptr;
}

TEST_F(VostManagerTest, FadeOutSpeedAndFinishAndFadeInRemakesItselfWhenItEnds) {
  cVostFade* fade = manager_->getFade();
  manager_->FadeOut(30.0f);
  EXPECT_EQ(fade->fSpeed, 2.0f);
  EXPECT_EQ(manager_->fFadeCount, 30.0f);
  EXPECT_EQ(fade->slMode, cVostFade::kMODE_FADE_OUT);
  EXPECT_TRUE(fade->bVisible && fade->bUpdating);
  // The fade's module record under key 1 got the covering word.
  ASSERT_EQ(fade->records.size(), 1u);
  EXPECT_EQ(cVostBlock(fade->records.begin()->param()).s32(0), 0);
  // 30 frames of one frame each: 500 ms give 30.000001 frames; use 10 steps of 3 frames.
  for (int i = 0; i < 9; ++i) frame(50);
  EXPECT_FALSE(manager_->isFadeFinish());
  frame(50);
  EXPECT_TRUE(manager_->isFadeFinish());
  EXPECT_EQ(fade->slMode, cVostFade::kMODE_FADE_OUT) << "a fade out stays on";

  manager_->FadeIn(30.0f);
  // The same record now holds 1 where the fade out put 0, so the direction is carried by word 0 of
  // the module's parameters.
  EXPECT_EQ(cVostBlock(fade->records.begin()->param()).s32(0), 1);
  const VelkTrunk* before = fade->pTrunk;
  for (int i = 0; i < 9; ++i) frame(50);
  EXPECT_EQ(fade->slMode, cVostFade::kMODE_FADE_IN);
  // Unlike a fade out, a fade in that ends clears its mode, hides itself and stops updating, all
  // within this one update.
  frame(50);
  EXPECT_EQ(fade->slMode, cVostFade::kMODE_NONE);
  EXPECT_FALSE(fade->bVisible);
  EXPECT_FALSE(fade->bUpdating);
  EXPECT_FALSE(fade->isRemake()) << "remade in the update where it ended";
  EXPECT_TRUE(fade->bInitialized);
  (void)before;

  manager_->BlackOut();
  EXPECT_EQ(fade->slMode, cVostFade::kMODE_BLACK);
  // A blackout counts as finished at once, with no frame run in between.
  EXPECT_TRUE(manager_->isFadeFinish());
  manager_->FadeReset();
  EXPECT_FALSE(fade->bVisible);
}

TEST_F(VostManagerTest, PacksByTypeAndThePlainPackResetsTheFade) {
  cVostPackManager::initialize();
  // Selecting a pack does not initialize it, and asking for the current pack under another type
  // gives null.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_PLAIN);
  EXPECT_EQ(cVostPackManager::getCurrent(cVostPackManager::kAP_TYPE_RIVAL), nullptr);
  cVostPack* pack = cVostPackManager::getCurrent(cVostPackManager::kAP_TYPE_PLAIN);
  ASSERT_NE(pack, nullptr);
  EXPECT_FALSE(pack->isInitialized());
  // Makes the fade visible first, so that the reset done by initialize can be seen.
  manager_->FadeOut(10.0f);
  pack->initialize();
  EXPECT_TRUE(pack->isInitialized());
  EXPECT_FALSE(manager_->getFade()->bVisible) << "initialize resets the fade";
  advance(100);
  // onUpdate returns the measured step: 100 ms is 6 frames.
  EXPECT_FLOAT_EQ(pack->onUpdate(), 6.0f);
  cVostPackManager::resetCurrent();
  // The pack is read after resetCurrent, so that call may uninitialize it and drop it as current
  // but must not delete it.
  EXPECT_FALSE(pack->isInitialized());
  EXPECT_EQ(cVostPackManager::getCurrent(), nullptr);
  cVostPackManager::resetCurrent();  // none: only the type
  cVostPackManager::destroy();
}

TEST_F(VostManagerTest, AttachMomentumRegistersEveryModuleClassOfTheTable) {
  // The table's classes are registered by the manager already: a second pass adds none.
  EXPECT_EQ(cVostManager::attachMomentum(), 0);
  VelkMomServer server;
  // The return value counts newly added classes. An empty server gets every table entry but one,
  // the module 2026 checked next.
  EXPECT_EQ(vostAttachModules(&server), static_cast<int>(std::size(kVostModuleTable)) - 1);
  EXPECT_EQ(server._GetMomentumSetup(2026), nullptr) << "the sort-group offset module stays unregistered";
  EXPECT_NE(_velkGetDefaultMomentumServer()->_GetMomentumSetup(2053), nullptr);
}

}  // namespace
}  // namespace vostlayer_test
