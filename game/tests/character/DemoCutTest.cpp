// A cut and the cut array, without a display: what makes a cut valid, its black fades frame by
// frame, the rain of wet weather, the background load of a pack step by step (and stopping it),
// the named cut that stops the course animation, the near clip before characters and cars, and
// the array's cuts with their alternating preloaders.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/zirn_scene_node.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoCut.h"
#include "game/character/DemoCutArray.h"
#include "game/tests/character/DemoCutFixture.h"
#include "game/tests/fakes/RaceFakes.h"

namespace {

using demo_test::Bytes;

class DemoCut : public demo_test::DemoCutFixture {
protected:
  void SetUp() override {
    DemoCutFixture::SetUp();
    makeScene();
    preloader_.initialize(scene_.get());
    // Frames at the display's cadence unless a case says otherwise: one fade step a frame.
    _sSystem::ulIntervalCount = 1;
    frameLasting(16);
  }
  void TearDown() override {
    cut_.terminate();
    preloader_.clear();
    if (race_ != nullptr) {
      session_.pRace = nullptr;
      delete race_;
    }
    DemoCutFixture::TearDown();
  }
  // The session's race on a course of that key (weather bits 24 to 27, time 20 to 23).
  void raceOn(uint32_t key) {
    race_ = new cRace(0);
    auto* course = new race_fakes::FakeCourse;
    course->key = key;
    race_->pCourse = course;
    session_.pRace = race_;
  }
  // A balloon file of the fades (first, last, flags) as the cut's.
  void fades(const std::vector<demowriter::FrameSpan>& spans) {
    const Bytes file = demowriter::balloonFile({}, spans, {});
    auto* image = new DEMO::HEADER;
    ASSERT_TRUE(image->parse(file.data(), file.size()));
    cut_.createBalloon(image);
  }
  // Runs the background load until its state is state (or the load's end).
  int32_t loadTo(int32_t state) {
    int32_t s = cut_.getBgLoadStatus();
    renderer_test::pollUntil([&] { return s == state || s == cDemoCut::kLOAD_PACK_END || s == cDemoCut::kLOAD_LOOSE_END; },
                             [&] { s = cut_.doBgLoad(); });
    return s;
  }

  // The game clock's last frame took ms.
  static void frameLasting(int32_t ms) {
    cTimer::_nPrev = 1000;
    cTimer::_nFrameTime = 1000 + ms;
  }

  cGameSession session_;
  cRace* race_ = nullptr;
  cDemoCharacterPreloader preloader_;
  cDemoCut cut_;
};

TEST_F(DemoCut, ItIsValidWithFramesAndACameraTrack) {
  struct Case {
    const char* what;
    Bytes pack;
    int32_t frames;
    bool valid;
  } const cases[] = {
      {"no characters, no camera", cutPack(30, {}, false), 0, false},
      {"a character without a camera", cutPack(30, {"Rookie"}, false), 30, false},
      {"a camera only", cutPack(25, {}), 25, true},
      {"camera and character", cutPack(40, {"Rookie"}), 40, true},
  };
  cut_.initialize(scene_.get(), &preloader_, 0.0f);
  preloader_.create("Rookie");
  for (const Case& c : cases) {
    cut_.unload(true);
    cut_.setCutPack(inMemory(c.pack, "HAR01_1B_002", 1), false);
    EXPECT_EQ(cut_.getFrameCount(), c.frames) << c.what;
    EXPECT_EQ(cut_.isValid(), c.valid) << c.what;
  }
  // A pack without data (a missing file) loads nothing, and its camera leaves the track alone.
  cut_.setCutPack(new cDemoCutPack(nullptr, nullptr, 0, "HAR01_1B_002", 1), true);
  cut_.activate();
  EXPECT_EQ(cut_.getFrameCount(), 0);
  EXPECT_FALSE(cut_.isValid());
  EXPECT_EQ(cut_.getCamera()->ucTrackEnabled, 0);
  EXPECT_EQ(cut_.getBalloonCount(), 0);
}

TEST_F(DemoCut, ABlackFadeRunsItsLengthFromTheFirstFrameOfItsRange) {
  struct Case {
    const char* what;
    demowriter::FrameSpan span;
    uint8_t first, last;
  } const cases[] = {
      {"fade-out of 20", {10, 29, DEMO::FADE::kFLAG_OUT}, 12, 255},
      {"fade-in of 20", {10, 29, DEMO::FADE::kFLAG_IN}, 242, 0},
      {"fade-out of 1", {10, 10, DEMO::FADE::kFLAG_OUT}, 255, 255},
  };
  cut_.initialize(scene_.get(), &preloader_, 0.0f);
  for (const Case& c : cases) {
    cut_.setFade(0, 0);
    fades({c.span});
    for (long f = 0; f < 10; ++f) cut_.play(f, false);
    EXPECT_EQ(cut_.getFadeOpacity(), 0) << c.what << ": nothing before the range";
    const int32_t length = c.span.last - c.span.first + 1;
    int32_t previous = -1;
    for (int32_t k = 0; k < length; ++k) {
      cut_.play(c.span.first + k, false);
      const int32_t o = cut_.getFadeOpacity();
      if (k == 0) {
        EXPECT_EQ(o, c.first) << c.what;
      } else if ((c.span.flags & DEMO::FADE::kFLAG_OUT) != 0) {
        EXPECT_GT(o, previous) << c.what << " rises, step " << k;
      } else {
        EXPECT_LT(o, previous) << c.what << " falls, step " << k;
      }
      previous = o;
    }
    EXPECT_EQ(cut_.getFadeOpacity(), c.last) << c.what;
    EXPECT_EQ(cut_.getFadeRate(), 255) << c.what << ": the fade is over";
    cut_.play(c.span.last + 1, false);
    EXPECT_EQ(cut_.getFadeOpacity(), c.last) << c.what << ": the opacity stays";
  }
}

TEST_F(DemoCut, TheSameFrameTwiceStartsNoSecondFade) {
  cut_.initialize(scene_.get(), &preloader_, 0.0f);
  fades({{5, 14, DEMO::FADE::kFLAG_OUT}});
  cut_.play(5, false);
  EXPECT_EQ(cut_.getFadeOpacity(), 25);  // one step of ten
  EXPECT_EQ(cut_.getFadeRate(), 229);
  cut_.play(5, false);
  EXPECT_EQ(cut_.getFadeOpacity(), 51) << "the running fade steps on; a new one would show 25 again";
  // A fade as long as a frame number can make: its steps stay in range.
  fades({{0, INT32_MAX - 1, DEMO::FADE::kFLAG_OUT}});
  cut_.setFade(0, 0);
  cut_.play(0, false);
  EXPECT_EQ(cut_.getFadeOpacity(), 0);
  EXPECT_EQ(cut_.getFadeRate(), 254);
}

// A fade counts frames of the display's cadence: on a machine whose frames come late it takes
// as many steps as they lasted, so that it is over when the cut's clock (game time) says; at
// the cadence, with its jitter, one a frame.
TEST_F(DemoCut, AFadeKeepsPaceWithFramesThatComeLate) {
  struct Case {
    const char* what;
    uint32_t interval;
    std::vector<int32_t> frameMs;  // the frames' lengths, over and over
    int32_t plays;                 // to the end of a fade-in of 20
  } const cases[] = {
      {"60 Hz at its cadence", 1, {16, 17, 17}, 20},
      {"30 Hz at its cadence", 2, {33, 33, 34}, 20},
      {"60 Hz, a late frame and an early one", 1, {25, 8}, 20},
      {"30 Hz, a late frame and an early one", 2, {50, 17}, 20},
      {"30 Hz, every frame a third late", 2, {45}, 15},
      {"60 Hz, frames four times as long", 1, {67}, 5},
      {"30 Hz, frames of a quarter second", 2, {250}, 3},
      {"a frame of a minute", 1, {60000}, 1},
      {"a clock that went back", 1, {-500}, 20},
  };
  cut_.initialize(scene_.get(), &preloader_, 0.0f);
  for (const Case& c : cases) {
    _sSystem::ulIntervalCount = c.interval;
    cut_.setFade(255, -20);
    int32_t plays = 0;
    while (cut_.getFadeOpacity() != 0 && plays < 40) {
      frameLasting(c.frameMs[static_cast<size_t>(plays) % c.frameMs.size()]);
      cut_.play(plays++, false);
    }
    EXPECT_EQ(plays, c.plays) << c.what;
    EXPECT_EQ(cut_.getFadeRate(), 255) << c.what << ": the fade is over";
  }
  // A paused clock still steps once a frame.
  _sSystem::ulIntervalCount = 1;
  cTimer::pause();
  frameLasting(1000);
  cut_.setFade(0, 10);
  cut_.play(0, false);
  EXPECT_EQ(cut_.getFadeOpacity(), 25) << "one step of ten";
  cTimer::resume();
}

TEST_F(DemoCut, RainFallsOnlyInWetWeather) {
  struct Case {
    const char* what;
    uint32_t key;
    bool rain;
  } const cases[] = {
      {"dry day", 0x00000002u, false},
      {"wet night", 0x01100002u, true},
      {"wet day", 0x01000002u, true},
      {"no race", 0u, false},
  };
  for (const Case& c : cases) {
    if (c.key != 0) raceOn(c.key);
    std::srand(7);
    cDemoCut cut;
    cut.initialize(scene_.get(), &preloader_, 0.0f);
    cut.setCutPack(inMemory(cutPack(10, {}), "HAR01_1B_002", 1), false);
    for (long f = 0; f < 3; ++f) cut.play(f, false);
    EXPECT_EQ(cut.isWet(), c.rain) << c.what;
    const _sSerial::_sVector3d& p = cut.getRain(0).v3Position;
    const bool moved = p.x != 0.0f || p.y != 0.0f || p.z != 0.0f;
    EXPECT_EQ(moved, c.rain) << c.what;
    if (c.key != 0) {
      EXPECT_EQ(cDemoDatabase::courseIndex, 2) << c.what;
      EXPECT_EQ(cDemoDatabase::courseTime, static_cast<int32_t>(c.key >> 20 & 0xF)) << c.what;
    }
    cut.terminate();
    session_.pRace = nullptr;
    delete race_;
    race_ = nullptr;
  }
}

// A race car that notes, each update, whether it would place the car-specular camera.
class SpecularSpy : public cCarModel {
public:
  SpecularSpy() : cCarModel(nullptr) {}
  void update(const cCarState*, bool) override { seen.push_back(getUpdateFlag() != 0); }
  std::vector<bool> seen;
};

TEST_F(DemoCut, InOneBoxTheCarsLeaveTheSpecularCameraAlonePastFrameFive) {
  struct Case {
    const char* box;
    bool own;
  } const cases[] = {{"HAR02_1B_001", true}, {"HAR02_1B_002", false}, {"HAR01_1B_001", false}};
  for (const Case& c : cases) {
    race_ = new cRace(0);
    race_->slLocalSlot = 0;
    session_.pRace = race_;
    race_->apActor[1] = new cActor(nullptr, new race_fakes::FakeProgram());
    auto* spy = new SpecularSpy;
    race_->apActor[1]->pCarModel = spy;
    demowriter::Cut cut;
    cut.camera = demowriter::cameraRecord(10);
    cut.car = demowriter::carRecord(10, {"RIVAL_CAR"});
    {
      cDemoCut demo;
      demo.initialize(scene_.get(), &preloader_, 0.0f);
      demo.setCutPack(inMemory(demowriter::cutPack(cut), c.box, 2), false);
      ASSERT_EQ(demo.getCar().getCarModel(0), spy) << c.box;
      for (long f = 0; f < 9; ++f) {
        demo.play(f, false);
        demo.update();
        EXPECT_EQ(spy->getUpdateFlag(), 1) << c.box << ": restored after the update, frame " << f;
      }
      ASSERT_EQ(spy->seen.size(), 9u);
      for (size_t f = 0; f < 9; ++f) EXPECT_EQ(spy->seen[f], !(c.own && f > 5)) << c.box << " frame " << f;
      demo.terminate();
    }
    session_.pRace = nullptr;
    delete race_;
    race_ = nullptr;
  }
}

// The background load of a pack: one step a call, three characters take four calls of their
// state, and a stop after the file has arrived changes nothing.
class DemoCutLoad : public DemoCut {
protected:
  void SetUp() override {
    DemoCut::SetUp();
    writePack("HAR01", {{"HAR01.dph", demowriter::packHeader({{"1B", {{"001", {1, 2}}}}})},
                        {"HAR01_1B_001_001.dpc", cutPack(30, {"Rookie", "Rookie", "Ace"})},
                        {"HAR01_1B_001_002.dpc", cutPack(20, {})}});
    pack_.initialize();
    pack_.attach("HAR01");
    pack_.setCurrentBox("HAR01_1B_001");
    ASSERT_EQ(pack_.getCutCount(), 2);
    preloader_.create("Rookie");
    cut_.initialize(scene_.get(), &preloader_, 0.0f);
  }
  void TearDown() override {
    cut_.terminate();
    pack_.terminate();
    DemoCut::TearDown();
  }
  cDemoPack pack_;
};

TEST_F(DemoCutLoad, ThreeCharactersTakeFourCallsOfTheirState) {
  cut_.beginBgLoad(&pack_, 0);
  EXPECT_EQ(cut_.getBgLoadStatus(), cDemoCut::kLOAD_PACK_BEGIN);
  EXPECT_EQ(cut_.getBgLoadSubMode(), 0);
  ASSERT_EQ(loadTo(cDemoCut::kLOAD_PACK_CHARACTER_INIT), cDemoCut::kLOAD_PACK_CHARACTER_INIT);
  EXPECT_EQ(cut_.doBgLoad(), cDemoCut::kLOAD_PACK_CHARACTER);
  int calls = 0;
  while (cut_.getBgLoadStatus() == cDemoCut::kLOAD_PACK_CHARACTER && calls < 10) {
    cut_.doBgLoad();
    ++calls;
  }
  EXPECT_EQ(calls, 4);
  ASSERT_EQ(cut_.getCharacterCount(), 3);
  EXPECT_EQ(cut_.getCharacter(0)->getModel(), preloader_.get("Rookie")) << "borrowed from the preloader";
  EXPECT_EQ(cut_.getCharacter(2)->getModel(), nullptr) << "a name the preloader lacks has no model";
  EXPECT_EQ(loadTo(cDemoCut::kLOAD_PACK_END), cDemoCut::kLOAD_PACK_END);
  EXPECT_EQ(cut_.getFrameCount(), 30);
  EXPECT_TRUE(cut_.isValid());
  cut_.endBgLoad();
  EXPECT_EQ(cut_.getBgLoadStatus(), -1);
  EXPECT_EQ(cut_.getBgLoadSubMode(), -1);
}

TEST_F(DemoCutLoad, StoppingAfterTheFileArrivedChangesNothing) {
  // The states this cut's load passes after the file has come.
  std::vector<int32_t> states;
  cut_.beginBgLoad(&pack_, 0);
  int32_t s = cut_.getBgLoadStatus();
  ASSERT_TRUE(renderer_test::pollUntil([&] { return s == cDemoCut::kLOAD_PACK_END; }, [&] {
    if (s >= cDemoCut::kLOAD_PACK_CHARACTER_INIT && (states.empty() || states.back() != s)) states.push_back(s);
    s = cut_.doBgLoad();
  }));
  states.push_back(cDemoCut::kLOAD_PACK_END);
  cut_.endBgLoad();
  EXPECT_GE(states.size(), 10u);
  for (int32_t state : states) {
    cut_.beginBgLoad(&pack_, 0);
    ASSERT_EQ(loadTo(state), state);
    cut_.stopBgLoad();
    EXPECT_EQ(cut_.getBgLoadStatus(), state);
    EXPECT_EQ(loadTo(cDemoCut::kLOAD_PACK_END), cDemoCut::kLOAD_PACK_END) << state;
    EXPECT_TRUE(cut_.isValid()) << state;
    EXPECT_EQ(cut_.getCharacterCount(), 3) << state;
    cut_.endBgLoad();
  }
  // Stopped while the file is on its way, the load ends without data.
  cut_.beginBgLoad(&pack_, 0);
  EXPECT_EQ(cut_.doBgLoad(), cDemoCut::kLOAD_PACK_WAIT);
  cut_.stopBgLoad();
  EXPECT_EQ(loadTo(cDemoCut::kLOAD_PACK_END), cDemoCut::kLOAD_PACK_END);
  EXPECT_FALSE(cut_.isValid());
  EXPECT_EQ(cut_.getCharacterCount(), 0);
}

TEST_F(DemoCut, OneNamedCutStandsTheCourseAnimation) {
  struct Case {
    const char* box;
    int32_t cut;
    float factor;
  } const cases[] = {
      {"HAR01_1B_001", 1, 0.0f},
      {"HAR01_1B_001", 2, 1.0f},
      {"HAR01_1B_002", 1, 1.0f},
      {"HAR02_1B_001", 1, 1.0f},
  };
  for (const Case& c : cases) {
    cDemoCut cut;
    cut.initialize(scene_.get(), &preloader_, 0.0f);
    cut.setCutPack(inMemory(cutPack(10, {}), c.box, c.cut), false);
    EXPECT_EQ(cut.fCourseAnimFactor, c.factor) << c.box << " " << c.cut;
    cut.terminate();
  }
}

TEST_F(DemoCut, TheNearClipStopsShortOfCharactersAndCarsInFront) {
  preloader_.create("Rookie");
  // The camera 1.5 above the ground looking along -z: the distance ahead of a point is eye.z - z.
  // The character stands at the origin, the cars at z 0 and 1.
  struct Case {
    const char* what;
    bool character, cars;
    float eyeZ;          // from the character's shadow (or the rear car when there is none)
    const char* bound;   // what sets the clip
    float distance;      // ahead, less the margin (1 for a character, 2.75 for a car)
  } const cases[] = {
      {"a character 3.5 ahead", true, false, 3.5f, "object", 2.5f},
      {"the rear car 3.5 ahead", false, true, 3.5f, "object", 0.75f},
      {"a car too close", false, true, 2.0f, "minimum", 0.1f},
      {"a character behind", true, false, -5.0f, "minimum", 0.1f},
      {"nothing", false, false, 3.5f, "lens", 0.0f},
  };
  for (const Case& k : cases) {
    demowriter::Cut c;
    c.camera = demowriter::cameraRecord(10);
    if (k.character) c.characters.push_back({"Rookie", demowriter::animRecord(10, {"root"}, 0), {}});
    if (k.cars) c.car = demowriter::carRecord(10, {"PLAYER_CAR", "RIVAL_CAR"});
    cDemoCut cut;
    cut.initialize(scene_.get(), &preloader_, 0.0f);
    cut.setCutPack(inMemory(demowriter::cutPack(c), "HAR01_1B_002", 1), false);
    cut.play(0, false);
    float from = 0.0f;
    if (k.character) {
      const _sSceneNode* shadow = cut.getCharacter(0)->getShadowNode();
      ASSERT_NE(shadow, nullptr);
      from = shadow->mtxWorld.m[2][3];
    }
    if (k.cars) {
      ASSERT_NE(cut.getCar().getCarState(1), nullptr);
      from = cut.getCar().getCarState(1)->matrix.m[2][3];
      EXPECT_FLOAT_EQ(from, 1.0f);
    }
    cDemoCamera* camera = cut.getCamera();
    camera->v3Position = {0.0f, 1.5f, from + k.eyeZ};
    camera->v3Interest = {0.0f, 1.5f, from + k.eyeZ - 10.0f};
    camera->update(true);
    const float lens = 0.7f * camera->calcNearClip({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    ASSERT_TRUE(std::isfinite(lens));
    ASSERT_GT(lens, 2.5f) << "the lens alone would clip further";
    cut.trimNearClip(0.0f);
    const float expected = std::string(k.bound) == "lens" ? lens : k.distance;
    EXPECT_NEAR(camera->fNearClip, expected, 1e-4f) << k.what;
    EXPECT_EQ(camera->ucNearClipOverride, 1) << k.what;
    // The camera's next update takes the clip into its lens.
    camera->update(true);
    EXPECT_EQ(camera->fNear, camera->fNearClip) << k.what;
    cut.terminate();
  }
}

// ---- The array ---------------------------------------------------------------------------------

class DemoCutArray : public demo_test::DemoCutFixture {};

TEST_F(DemoCutArray, CutsAlternateTheirPreloadersAndGoWithTheirCameras) {
  makeScene();
  cDemoCharacterPreloader preloaders[2];
  for (cDemoCharacterPreloader& p : preloaders) p.initialize(scene_.get());
  preloaders[1].create("Rookie");
  cCameraChannel* channel = cameras_->getMainChannel();
  const size_t before = channel->vpCamera.size();
  cDemoCutArray cuts;
  EXPECT_EQ(cuts.getCurrent(), nullptr);
  cuts.create(3, scene_.get(), preloaders, 1.5f);
  ASSERT_EQ(cuts.getCount(), 3);
  EXPECT_EQ(channel->vpCamera.size(), before + 3) << "each cut's camera in the main channel";
  const Bytes pack = cutPack(10, {"Rookie"});
  for (int32_t i = 0; i < 3; ++i) {
    cDemoCut* cut = cuts.get(i);
    EXPECT_GE(cut->getCameraSlot(), 0);
    EXPECT_FLOAT_EQ(cut->fCharacterHeight, 1.5f);
    cut->setCutPack(inMemory(pack, "HAR01_1B_002", 1), false);
    const bool borrowed = cut->getCharacter(0)->getModel() != nullptr;
    EXPECT_EQ(borrowed, i % 2 == 1) << "cut " << i << " takes preloader " << (i & 1);
  }
  cuts.slCurrent = 2;
  EXPECT_TRUE(cuts.isLast());
  EXPECT_EQ(cuts.get(3), nullptr);
  cuts.destroy();
  EXPECT_EQ(cuts.getCount(), 0);
  EXPECT_EQ(cuts.slCurrent, -1);
  EXPECT_EQ(channel->vpCamera.size(), before) << "the cameras leave the channel";
  for (cDemoCharacterPreloader& p : preloaders) p.clear();
}

}  // namespace
