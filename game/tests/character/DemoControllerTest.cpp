// The cut-scene controller without a display, over packs of the test's own and the data tree's:
// the staged loading, the opening and closing fades, the skip button, the close request, a
// paused game, the preload limit, invalid cuts, missing packs, the clock of a long-running
// cabinet, and the golden trace of a data-tree scene played whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/character/DemoController.h"
#include "game/character/RivalObject.h"
#include "game/tests/character/DemoCutFixture.h"
#include "game/tests/fakes/RaceFakes.h"

namespace {

using demo_test::Bytes;
using Ctl = cDemoController;

class DemoController : public demo_test::DemoCutFixture {
protected:
  void TearDown() override {
    controller_.terminate();
    if (race_ != nullptr) {
      session_.pRace = nullptr;
      delete race_;
    }
    DemoCutFixture::TearDown();
  }
  // Pack HAR01 (the rival Rookie's) with scene 1B: box 001 of the cuts' frame counts (0: a cut
  // the archive lacks); every cut lists the names to preload.
  void writeBox(const std::vector<int32_t>& frames, const std::vector<std::string>& preload = {"Rookie"}) {
    std::vector<uint32_t> numbers;
    std::map<std::string, Bytes> files;
    for (size_t i = 0; i < frames.size(); ++i) {
      numbers.push_back(static_cast<uint32_t>(i + 1));
      const std::string name = "HAR01_1B_001_00" + std::to_string(i + 1);
      if (frames[i] > 0) files[name + ".dpc"] = cutPack(frames[i], {"Rookie"});
      files[name + ".dcc"] = demowriter::preloadList(preload);
    }
    files["HAR01.dph"] = demowriter::packHeader({{"1B", {{"001", numbers}, {"002", {}}}}});
    writePack("HAR01", files);
  }
  // The whole staged load; the number of doInitialization calls.
  int load(const std::vector<const char*>& boxes, uint32_t fadeFlags, const char* rival = "Rookie") {
    setRival(rival_, rival);
    choose(scenario_, boxes, fadeFlags);
    controller_.beginInitialization(&rival_, &scenario_, "C1");
    bool done = false;
    int calls = 0;
    EXPECT_TRUE(renderer_test::pollUntil([&] { return done; }, [&] {
      done = controller_.doInitialization();
      controller_.drawInitialization();
      ++calls;
    }));
    controller_.endInitialization();
    return calls;
  }
  // One frame at game time t: tick, update and draw.
  void frameAt(int32_t t, uint32_t pressed = 0) {
    setClock(t);
    ui_.ulTrg = pressed;
    controller_.tick();
    controller_.update();
    controller_.draw();
  }
  uint8_t opacity() const {
    const cDemoCut* cut = controller_.getCurrentCut();
    return cut != nullptr ? cut->getFadeOpacity() : 0;
  }

  cGameSession session_;
  cRace* race_ = nullptr;
  cRival rival_;
  cDemoScenario scenario_;
  cDemoController controller_;
};

TEST_F(DemoController, LoadingPreloadsBuildsAndLoadsEveryCutOnABlackScreen) {
  writeBox({40, 50});
  const int calls = load({"HAR01_1B_001"}, 0);
  EXPECT_GT(calls, 2 + 2 * 14) << "one step a call";
  ASSERT_EQ(controller_.getCutCount(), 2);
  EXPECT_EQ(controller_.getLoading(), nullptr);
  EXPECT_EQ(controller_.getFlags(), Ctl::kFLAG_PACK | Ctl::kFLAG_CUTS | Ctl::kFLAG_PLAYING);
  for (int32_t i = 0; i < 2; ++i) {
    const cDemoCut* cut = controller_.getCuts().get(i);
    EXPECT_TRUE(cut->isValid()) << i;
    EXPECT_EQ(cut->getBgLoadStatus(), -1) << i;
    EXPECT_EQ(cut->getFrameCount(), 40 + 10 * i);
  }
  EXPECT_NE(controller_.getPreloader(0).get("Rookie"), nullptr);
  EXPECT_NE(controller_.getPreloader(1).get("Rookie"), nullptr);
  EXPECT_EQ(controller_.getPreplay(), &Ctl::fnPreplay_loadAtOnce_firstFrame);
  EXPECT_TRUE(controller_.isBeforeScene());
}

TEST_F(DemoController, TheClosingFadeStartsTwentyFramesBeforeTheEnd) {
  writeBox({100});
  load({"HAR01_1B_001"}, cDemoScenario::kFLAG_FADE_OUT);
  const int32_t t0 = 5000;
  int reached = -1, black = -1, finished = -1;
  for (int k = 0; k < 200 && finished < 0; ++k) {
    frameAt(at30Hz(t0, k));
    if (reached < 0 && controller_.getFrame() >= 80) {
      reached = k;
      EXPECT_EQ(controller_.getFrame(), 80);
      EXPECT_EQ(controller_.getPreplay(), &Ctl::fnPreplay_loadAtOnce_fadeOut) << "pending for the next tick";
      EXPECT_EQ(opacity(), 0);
    }
    if (reached >= 0 && k == reached + 1) {
      EXPECT_EQ(opacity(), 12) << "the fade-out's first step";
    }
    if (black < 0 && opacity() == 255) black = k;
    if (controller_.isFinished()) finished = k;
  }
  ASSERT_GE(reached, 0);
  EXPECT_EQ(black, reached + 20);
  EXPECT_EQ(finished, black + 10);
  EXPECT_EQ(controller_.getFlags() & Ctl::kFLAG_LAST_CUT_END, Ctl::kFLAG_LAST_CUT_END);
}

TEST_F(DemoController, TheOpeningFadeHoldsBlackThenFadesInWhileTheClockRuns) {
  writeBox({100});
  load({"HAR01_1B_001"}, cDemoScenario::kFLAG_FADE_IN);
  const int32_t t0 = 5000;
  int previous = 256;
  for (int k = 0; k < 40; ++k) {
    frameAt(at30Hz(t0, k));
    if (k < 9) {
      EXPECT_EQ(opacity(), 255) << k;
      EXPECT_FALSE(controller_.isClockRunning()) << k;
      EXPECT_EQ(controller_.getFrame(), 0) << k;
    } else if (k < 29) {
      EXPECT_LT(opacity(), previous) << k;
      EXPECT_EQ(controller_.isClockRunning(), k >= 10) << k;
    } else {
      EXPECT_EQ(opacity(), 0) << k;
    }
    if (k == 9) {
      EXPECT_EQ(opacity(), 242);
    }
    if (k == 10) {
      EXPECT_EQ(controller_.getFrame(), 0) << "the clock starts at frame 0";
    }
    if (k == 28) {
      EXPECT_EQ(opacity(), 0) << "twenty frames of fade";
    }
    previous = opacity();
  }
  // The clock runs from tick 10.
  EXPECT_EQ(controller_.getFrame(), (at30Hz(t0, 39) - at30Hz(t0, 10)) * 30 / 1000);
}

TEST_F(DemoController, TheSkipButtonEndsACutOrTellsTheOwnerOnTheLast) {
  writeBox({50, 50, 50});
  load({"HAR01_1B_001"}, 0);
  const int32_t t0 = 5000;
  int k = 0;
  for (; k < 5; ++k) frameAt(at30Hz(t0, k));
  for (int32_t cut = 0; cut < 2; ++cut) {
    ASSERT_EQ(controller_.getCuts().slCurrent, cut);
    frameAt(at30Hz(t0, k++), Ctl::kSkipButton);
    EXPECT_EQ(controller_.getFrame(), 49) << "cut " << cut << " ends in that tick";
    EXPECT_NE(controller_.getFlags() & Ctl::kFLAG_CUT_END, 0u);
    EXPECT_EQ(controller_.getPreplay(), &Ctl::fnPreplay_loadAtOnce_toggleCut);
    EXPECT_EQ(ui_.ulTrg, Ctl::kSkipButton) << "not passed on";
    frameAt(at30Hz(t0, k++));
    EXPECT_EQ(controller_.getCuts().slCurrent, cut + 1) << "the next starts at the next tick";
    EXPECT_EQ(controller_.getFrame(), 0);
    EXPECT_EQ(controller_.getCuts().get(cut)->getCharacterCount(), 0) << "the cut before is unloaded";
    EXPECT_EQ(controller_.getCuts().get(cut)->getCamera()->getResource().isValid(), false);
  }
  frameAt(at30Hz(t0, k++));
  frameAt(at30Hz(t0, k++), Ctl::kSkipButton);
  EXPECT_EQ(ui_.ulTrg, Ctl::kSkipButton | Ctl::kCloseButton) << "the owner sees the second button";
  EXPECT_EQ(controller_.getCuts().slCurrent, 2);
  EXPECT_LT(controller_.getFrame(), 49) << "the last cut plays on";
  EXPECT_FALSE(controller_.isFinished());
}

TEST_F(DemoController, ACloseRequestIsTakenOnce) {
  struct Case {
    const char* what;
    uint32_t fade;
    int finishTicks;  // after the request's tick
  } const cases[] = {
      // First: the renderer keeps a snapshot request until it has taken it.
      {"with the fade-out: twenty frames to black and ten more", cDemoScenario::kFLAG_FADE_OUT, 30},
      {"without the fade-out: the snapshot, then the end", 0, 1},
  };
  for (const Case& c : cases) {
    writeBox({200});
    load({"HAR01_1B_001"}, c.fade);
    const int32_t t0 = 5000;
    int k = 0;
    for (; k < 10; ++k) frameAt(at30Hz(t0, k));
    controller_.requestClose();
    controller_.requestClose();
    EXPECT_EQ(controller_.getFlags() & (Ctl::kFLAG_CLOSE_REQUEST | Ctl::kFLAG_CLOSING), Ctl::kFLAG_CLOSE_REQUEST) << c.what;
    frameAt(at30Hz(t0, k++));
    EXPECT_FALSE(controller_.isClockRunning()) << c.what;
    EXPECT_EQ(controller_.getFlags() & Ctl::kFLAG_CLOSE_REQUEST, 0u) << c.what;
    controller_.requestClose();
    EXPECT_EQ(controller_.getFlags() & Ctl::kFLAG_CLOSE_REQUEST, 0u) << c.what << ": the second does nothing";
    EXPECT_EQ(renderer_.isSnapshotRequested(), c.fade == 0) << c.what;
    const long frame = controller_.getFrame();
    int ticks = 0;
    while (!controller_.isFinished() && ticks < 100) {
      frameAt(at30Hz(t0, k++));
      ++ticks;
    }
    EXPECT_EQ(ticks, c.finishTicks) << c.what;
    EXPECT_EQ(controller_.getFrame(), frame) << c.what << ": the scene stood";
    if (c.fade != 0) {
      EXPECT_EQ(opacity(), 255) << c.what;
    }
    controller_.terminate();
  }
}

TEST_F(DemoController, APausedGameHoldsTheFrame) {
  writeBox({200});
  load({"HAR01_1B_001"}, 0);
  const int32_t t0 = 5000;
  for (int k = 0; k <= 10; ++k) frameAt(at30Hz(t0, k));
  ASSERT_EQ(controller_.getFrame(), 10);
  cTimer::pause();
  for (int i = 0; i < 30; ++i) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += 17;
    controller_.tick();
    EXPECT_EQ(controller_.getFrame(), 10) << i;
  }
  cTimer::resume();
  const int32_t resumed = gameTime();
  for (int k = 1; k <= 5; ++k) {
    setClock(resumed + (k * 1000 + 29) / 30);
    controller_.tick();
  }
  EXPECT_EQ(controller_.getFrame(), 15) << "on from where it stood";
}

TEST_F(DemoController, APreloadListGivesItsFirstEighteenNames) {
  struct Case {
    int32_t at;  // Rookie's place among twenty names the database lacks otherwise
    bool preloaded;
  } const cases[] = {{0, true}, {17, true}, {18, false}, {19, false}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < 20; ++i) names.push_back(i == c.at ? "Rookie" : "Nobody" + std::to_string(i));
    writeBox({30}, names);
    load({"HAR01_1B_001"}, 0);
    EXPECT_EQ(controller_.getPreloader(0).get("Rookie") != nullptr, c.preloaded) << c.at;
    controller_.terminate();
  }
}

TEST_F(DemoController, AnInvalidCutLastsSixtyFrames) {
  writeBox({0, 40});
  load({"HAR01_1B_001"}, 0);
  ASSERT_EQ(controller_.getCutCount(), 2);
  EXPECT_FALSE(controller_.getCuts().get(0)->isValid());
  const int32_t t0 = 5000;
  int k = 0;
  for (; controller_.getCuts().slCurrent == 0 && k < 200; ++k) frameAt(at30Hz(t0, k));
  EXPECT_EQ(k, 61) << "frames 0 to 59, then the next cut";
  EXPECT_EQ(controller_.getFrame(), 0) << "its clock started in the tick that switched";
  for (int i = 0; i < 10; ++i) frameAt(at30Hz(t0, k++));
  EXPECT_EQ(controller_.getFrame(), 10);
  EXPECT_EQ(controller_.getCurrentCut()->getLastFrame(), 10) << "the valid cut plays";
}

TEST_F(DemoController, NothingToLoadEndsTheSceneAtTheFirstDraw) {
  struct Case {
    const char* what;
    const char* rival;
    std::vector<const char*> boxes;
  } const cases[] = {
      {"no pack", "Nobody", {"HAR01_1B_001"}},
      {"no box chosen", "Rookie", {}},
      {"a second box the pack lacks", "Rookie", {"HAR01_1B_001", "HAR01_1B_009"}},
      {"a second box without cuts", "Rookie", {"HAR01_1B_001", "HAR01_1B_002"}},
  };
  for (const Case& c : cases) {
    writeBox({30});
    load(c.boxes, 0, c.rival);
    EXPECT_EQ(controller_.getCutCount(), 0) << c.what;
    EXPECT_EQ(controller_.getCuts().getCount(), 0) << c.what;
    frameAt(6000);
    EXPECT_EQ(controller_.getFlags(), Ctl::kFLAG_FINISHED) << c.what;
    controller_.terminate();
  }
}

TEST_F(DemoController, FramesStayOnePerThirtiethOfASecondOnALongRunningCabinet) {
  writeBox({400});
  const int32_t starts[] = {1000, (1 << 24) + 12345, (1 << 28) + 7, 0x7FFFFF00};
  for (int32_t t0 : starts) {
    load({"HAR01_1B_001"}, 0);
    for (int k = 0; k < 300; ++k) {
      frameAt(at30Hz(t0, k));
      ASSERT_EQ(controller_.getFrame(), k) << "start " << t0;
    }
    controller_.terminate();
  }
}

// ---- The golden trace ------------------------------------------------------------------------

uint64_t mix(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

class DemoControllerDataTree : public DemoController {
protected:
  // The first rival's opening scene (two cuts, fading in and out) on a wet course, played
  // whole on a 60 Hz clock; the hash of every frame's camera, character root, fade and rain.
  struct Seen {
    int cuts = 0;             // the highest cut index played, plus one
    float eyeSpan = 0.0f;     // how far the camera's eye travelled along x
    bool rained = false;
    bool black = false, clear = false;
    int snapshotOpacity = -1;  // the fade over the picture on the tick the snapshot is asked for
  };
  uint64_t play(int* ticks, Seen* seen, const char* scene = "1B") {
    race_ = new cRace(0);
    auto* course = new race_fakes::FakeCourse;
    course->key = 0x01000000u;
    race_->pCourse = course;
    session_.pRace = race_;
    setRival(rival_, "Rookie");
    scenario_.initialize("HAR01.scn", scene);
    EXPECT_EQ(scenario_.getBoxCount(), 1);
    // The rain drops are placed as the cuts are made.
    std::srand(20261220);
    controller_.beginInitialization(&rival_, &scenario_, "C1");
    bool done = false;
    EXPECT_TRUE(renderer_test::pollUntil([&] { return done; }, [&] {
      done = controller_.doInitialization();
      controller_.drawInitialization();
    }));
    controller_.endInitialization();
    uint64_t h = 1469598103934665603ull;
    const int32_t t0 = 7000;
    int k = 0;
    for (; !controller_.isFinished() && k < 2000; ++k) {
      setClock(t0 + k * 1000 / 60);
      ui_.ulTrg = 0;
      controller_.tick();
      controller_.update();
      cameras_->updateChannels(false);
      controller_.draw();
      const cDemoCut* cut = controller_.getCurrentCut();
      if (cut == nullptr) break;
      const cDemoCamera* camera = cut->getCamera();
      h = mix(h, &camera->v3Position, sizeof camera->v3Position);
      h = mix(h, &camera->v3Interest, sizeof camera->v3Interest);
      const cDemoCharacter* character = cut->getCharacter(0);
      if (character != nullptr && character->getBodyRoot() != nullptr) {
        h = mix(h, &character->getBodyRoot()->mtxWorld, sizeof(_sSerial::_sMatrix34));
      }
      const uint8_t o = cut->getFadeOpacity();
      h = mix(h, &o, 1);
      for (int32_t i = 0; i < cDemoCut::kRainDrops; ++i) h = mix(h, &cut->getRain(i).v3Position, sizeof(_sSerial::_sVector3d));
      const int32_t index = controller_.getCuts().slCurrent;
      h = mix(h, &index, sizeof index);
      seen->cuts = std::max(seen->cuts, index + 1);
      seen->eyeSpan = std::max(seen->eyeSpan, camera->v3Position.x);
      const _sSerial::_sVector3d& drop = cut->getRain(0).v3Position;
      seen->rained = seen->rained || drop.x != 0.0f || drop.y != 0.0f;
      seen->black = seen->black || o == 255;
      seen->clear = seen->clear || o == 0;
      // A scene without a closing fade asks for the snapshot of its next frame as it ends.
      if (seen->snapshotOpacity < 0 && (controller_.getFlags() & Ctl::kFLAG_FADED) != 0) seen->snapshotOpacity = o;
    }
    *ticks = k;
    controller_.terminate();
    session_.pRace = nullptr;
    delete race_;
    race_ = nullptr;
    return h;
  }
};

TEST_F(DemoControllerDataTree, ATwoCutSceneOfTheDataTreePlaysTheSameEveryTime) {
  writeDataTree();
  int ticks = 0, again = 0;
  Seen seen, seenAgain;
  const uint64_t first = play(&ticks, &seen);
  const uint64_t second = play(&again, &seenAgain);
  EXPECT_EQ(seen.cuts, 2);
  EXPECT_GT(seen.eyeSpan, 80.0f) << "the camera track moves the eye a unit a frame";
  EXPECT_TRUE(seen.rained);
  EXPECT_TRUE(seen.black);
  EXPECT_TRUE(seen.clear);
  EXPECT_EQ(first, second);
  EXPECT_EQ(ticks, again);
  // Ten black frames, the two cuts (90 and 120 frames at 30 per second on a 60 Hz clock, the
  // fade-out over the last twenty) and ten black frames after it.
  EXPECT_GT(ticks, 2 * (90 + 120));
  EXPECT_LT(ticks, 2 * (90 + 120) + 60);
  EXPECT_EQ(first, 1394746948532705675ull) << "golden trace of " << ticks << " ticks";
}

// The scenes after a race (won, lost; met for the first time, battled before, beaten before)
// end on their picture: the snapshot the story's continue shows behind its question is taken
// of a frame that no fade darkens.
TEST_F(DemoControllerDataTree, TheScenesAfterARaceEndOnTheirPictureForTheContinue) {
  writeDataTree();
  for (const char* scene : {"1W", "1L", "2L", "3W", "3L"}) {
    SCOPED_TRACE(scene);
    int ticks = 0;
    Seen seen;
    play(&ticks, &seen, scene);
    EXPECT_TRUE(seen.clear);
    EXPECT_EQ(seen.snapshotOpacity, 0) << "the last picture under a fade (" << ticks << " ticks)";
  }
}

}  // namespace
