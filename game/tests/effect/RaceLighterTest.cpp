// The race lighter on the data tree's circuit with two car models (LighterWorld): the day and
// night course lighting with its shader configuration, the spot lights and the clamped light
// that reaches a car, the car light directions that jump and then move 10 % a frame, the car
// flags of the in-car and outside views, the nearest car, shadows by weather, brightness from
// the road, the tone and its glare, the effect lights, the rear-view mirror swap, the shadow
// casters, the camera's place on the path, the start camera of the race pack (through the race
// screens' seam), and scenes the lighter cannot light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/tests/effect/EffectSupport.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/tests/fakes/RaceFakes.h"

namespace {

using namespace lighter_test;
using SerialPathEvent::cToneAdjuster;

class RaceLighter : public LighterWorld {
protected:
  float pointsOfPath() const { return static_cast<float>(path_->getCount()); }
  float whiteScale() const { return blender()->getConfig()->fCourseWhiteScale; }
  // A viewer camera 6 behind car k and 2 above it, looking at it.
  void viewerBehind(uint32_t k) {
    const Vec p = states_[k].position;
    view(cCamera::kKIND_VIEWER, add(sub(p, scale(forwardOf(k), 6.0f)), {0.0f, 2.0f, 0.0f}), p);
  }
  // The direction a camera light of strength a at eye gives a car at p, with no other light.
  static Vec lit(const Vec& eye, const Vec& p, float a) {
    const Vec u = unit(sub(p, eye));
    return unit(Vec{a * u.x, -1.0f, a * u.z});
  }
  // The race pack's start-camera presentation, playing.
  void playStartCamera() {
    screens_.pack.pStartCamera = &startCamera_;
    startCamera_.bUpdating = true;
    iRaceScreens::install(&screens_);
  }

  race_fakes::FakeScreens screens_;
  race_fakes::FakeVostEffect startCamera_{"start_camera"};
};

// Without a configuration file the spot lights have 15, 500, 30, 1000 and 0.5 for both kinds.
TEST_F(RaceLighter, InitializeLoadsTheDefaultsAndAsksForAJump) {
  ASSERT_NE(lighter_.pConfig, nullptr);
  EXPECT_EQ(lighter_.pConfig->fCamAngleIn, 15.0f);
  EXPECT_EQ(lighter_.pConfig->fCarLengthEx, 1000.0f);
  EXPECT_EQ(lighter_.pConfig->fCarLuminance, 0.5f);
  EXPECT_TRUE(lighter_.bResetTone);
  EXPECT_TRUE(lighter_.bResetLight);
  EXPECT_EQ(lighter_.slCameraPathPoint, 0);
  EXPECT_EQ(lighter_.slPathDirection, 1);
  EXPECT_EQ(lighter_.fCameraPathIndex, course_->getCheckpoint(0));
  recondition(kReverse);
  EXPECT_EQ(lighter_.slPathDirection, -1);
  EXPECT_EQ(lighter_.fCameraPathIndex, course_->getCheckpoint(0));
}

// By day the projected-shadow managers get green 255 (the rest of the colour kept), the blender
// follows track 0 at the camera's path position and loads the light directions 0 and 1 with
// it; the car light 2 is not touched.
TEST_F(RaceLighter, DayLightsTheShadowManagersGreenAndFollowsTrackZero) {
  chase(0);
  lighter_.fCameraPathIndex = 0.5f * pointsOfPath();
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(clearColour(16), 0x8011FF33u);
  EXPECT_EQ(clearColour(17), 0x8011FF33u);
  EXPECT_FLOAT_EQ(whiteScale(), 0.75f) << "set 1, at its event";
  EXPECT_FLOAT_EQ(render()->fSunVisibilityScale, 0.75f) << "loaded";
  EXPECT_TRUE(near(light(0), {0.0f, 0.0f, 1.0f}, 1e-4f));
  EXPECT_TRUE(near(light(1), {0.0f, -0.6f, 0.8f}, 1e-4f));
  EXPECT_TRUE(near(light(2), {0.0f, -1.0f, 0.0f})) << "the second car's light stays";
  EXPECT_FALSE(lighter_.bResetLight);
  lighter_.fCameraPathIndex = 0.0f;
  lighter_.lightCourse(&scene_, true);
  EXPECT_FLOAT_EQ(whiteScale(), 0.25f) << "set 0";
  EXPECT_TRUE(near(light(0), {1.0f, 0.0f, 0.0f}, 1e-4f));
  EXPECT_EQ(green(16), 255u);
}

// At night the blend between the sets of events 0 and 1 goes by the focus car's head lights in
// a player race (weight 1, set 0, only above 0.99) and is always 1 in a race no player drives.
TEST_F(RaceLighter, NightBlendsTheTwoSetsByTheFocusCarsHeadLights) {
  recondition(kNight);
  removeStreetLights();
  struct Case {
    float opacity;
    bool player;
    float white;
  };
  const Case cases[] = {{0.5f, true, 0.75f}, {1.0f, true, 0.25f}, {0.99f, true, 0.75f}, {0.5f, false, 0.25f}, {0.0f, false, 0.25f}};
  chase(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.opacity << (c.player ? " player" : " no player"));
    models_[0]->headLightOpacity = c.opacity;
    scene_.bPlayerRace = c.player;
    lighter_.lightCourse(&scene_, true);
    EXPECT_FLOAT_EQ(whiteScale(), c.white);
    EXPECT_FLOAT_EQ(render()->fSunVisibilityScale, c.white);
  }
  // In the chase view the main light runs along the focus car, tipped down a little: the
  // directions of the sets are not loaded.
  const Vec f = forwardOf(0);
  EXPECT_TRUE(near(light(0), unit(Vec{f.x, -0.1f, f.z}), 1e-5f));
}

// Without its events the blender keeps its set; the light steps still run.
TEST_F(RaceLighter, NightWithTooFewEventsKeepsTheSet) {
  recondition(kNight);
  removeStreetLights();
  blender()->getPathEvent(0)->_vEvent._size = 1;
  blender()->update(1u);
  chase(0);
  models_[0]->headLightOpacity = 1.0f;
  lighter_.lightCourse(&scene_, true);
  EXPECT_FLOAT_EQ(whiteScale(), 0.75f) << "set 1 stays current";
  EXPECT_FALSE(lighter_.bResetLight);
  EXPECT_LT(green(16), 255u);
}

// The spot light: the full strength at its position (pulling x and z toward its own direction)
// and on its axis up to fLengthIn; nothing at fLengthEx or outside the outer angle; accum is not
// clamped here.
TEST_F(RaceLighter, TheSpotLightsStrengthByAngleAndDistance) {
  constexpr float kDeg = 0.017453292f;
  struct Case {
    const char* name;
    Vec point;
    float a;
    Vec target;  // where x and z are pulled (unit)
  };
  const Case cases[] = {
      {"at its position", {0, 0, 0}, 1.0f, {0, 0, 1}},
      {"on its axis at fLengthIn", {0, 0, 100}, 1.0f, {0, 0, 1}},
      {"halfway to fLengthEx", {0, 0, 125}, 0.5f, {0, 0, 1}},
      {"on its axis at fLengthEx", {0, 0, 150}, 0.0f, {0, 0, 1}},
      {"outside the outer angle", {50 * std::sin(40 * kDeg), 0, 50 * std::cos(40 * kDeg)}, 0.0f, {1, 0, 0}},
      {"between the angles",
       {50 * std::sin(22.5f * kDeg), 0, 50 * std::cos(22.5f * kDeg)},
       (std::cos(22.5f * kDeg) - std::cos(30 * kDeg)) / (std::cos(15 * kDeg) - std::cos(30 * kDeg)),
       {std::sin(22.5f * kDeg), 0, std::cos(22.5f * kDeg)}},
  };
  cRaceLighter::cSpotLight spot;
  EXPECT_NEAR(spot.fAngleIn, 15 * kDeg, 1e-6f);
  EXPECT_EQ(spot.fLengthEx, 150.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float accum = 2.0f;
    Vec dir = {0.6f, -0.8f, 0.0f};
    spot.light(c.point, accum, dir);
    EXPECT_NEAR(accum, 2.0f + c.a, 1e-5f);
    const Vec want = unit(Vec{c.a * c.target.x + (1 - c.a) * 0.6f, -0.8f, c.a * c.target.z});
    EXPECT_TRUE(near(dir, want, 1e-5f));
  }
  // A light of strength 0.25 pulls by that.
  spot.initialize();
  spot.fLuminance = 0.25f;
  float accum = 0.0f;
  Vec dir = {0.0f, -1.0f, 0.0f};
  spot.light({0, 0, 50}, accum, dir);
  EXPECT_FLOAT_EQ(accum, 0.25f);
  EXPECT_TRUE(near(dir, unit(Vec{0.0f, -1.0f, 0.25f}), 1e-6f));
}

// The light that reaches a car is clamped to 1 before use: fog (1 - accum)^2 x 255 and the
// projected shadow's green accum x 255, both truncated.
TEST_F(RaceLighter, TheLightReachingACarIsClampedForItsFogAndShadow) {
  recondition(kNight);
  removeStreetLights();
  buildScene(1);
  viewerBehind(0);
  struct Case {
    float luminance;
    uint32_t fog, green;
  };
  const Case cases[] = {{0.0f, 255, 0}, {0.5f, 63, 127}, {0.25f, 143, 63}, {5.0f, 0, 255}, {1.0f, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.luminance);
    lighter_.pConfig->fCamLuminance = c.luminance;
    lighter_.lightCourse(&scene_, true);
    EXPECT_EQ(models_[0]->fogScale, c.fog);
    EXPECT_EQ(green(16), c.green);
    EXPECT_EQ(clearColour(16) & 0xFFFF00FFu, 0x80110033u) << "only the green byte";
  }
  // With the head lights off the camera light is dark in a player race, not in others.
  placeCar(0, 20, 0.0f, false);
  lighter_.pConfig->fCamLuminance = 0.5f;
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(green(16), 0u);
  scene_.bPlayerRace = false;
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(green(16), 127u) << "the camera light shines for a race no player drives";
}

// The car ahead is lit by the head lights of the car behind it; a street light nearby adds its
// glow and pulls the light toward the lamp.
TEST_F(RaceLighter, CarsAreLitByTheOtherCarAndByStreetLights) {
  recondition(kNight);
  removeStreetLights();
  viewerBehind(0);
  lighter_.pConfig->fCamLuminance = 0.0f;
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(green(17), 127u) << "car 1 in car 0's beam";
  EXPECT_EQ(green(16), 0u) << "car 0 behind car 1's beam";
  placeCar(0, 20, 0.0f, false);
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(green(17), 0u) << "its lights off";

  // A lamp at car 0's point, glowing over 10 points and pulling fully over 5.
  cCourseLight::sLight lamp{};
  lamp.ulPathPoint = 20;
  lamp.v3Direction = {1, 0, 0};
  lamp.fDirectionRange = 5.0f;
  lamp.fIntensityRange = 10.0f;
  lamp.v3Offset = {0, 6, 0};
  lamp.fDirectionBlend = 0.0f;
  course_->getLight()->appendLight(lamp);
  scene_.vCar[0].fPathIndex = 21.0f;
  lighter_.bResetLight = true;
  lighter_.lightCourse(&scene_, true);
  EXPECT_EQ(green(16), static_cast<uint32_t>(0.3f * (1.0f - 1.0f / 10.0f) * 255.0f));
  // w = 0.8 toward the lamp above the road: d = 0.2 (0, -1, 0) + 0.8 D, D from the lamp to the car.
  const Vec lampAt = add(path_->getPoint(20), lamp.v3Offset);
  const Vec D = unit(sub(states_[0].position, lampAt));
  EXPECT_TRUE(near(light(1), unit(add(scale(Vec{0, -1, 0}, 0.2f), scale(D, 0.8f))), 1e-5f));
}

// After initialize (and whenever the owner asks) the car light jumps to its target; otherwise
// it moves 10 % of the way a frame.
TEST_F(RaceLighter, CarLightsJumpFirstThenMoveTenPercentAFrame) {
  recondition(kNight);
  removeStreetLights();
  buildScene(1);
  viewerBehind(0);
  const Vec p = states_[0].position;
  const Vec eye1 = add(sub(p, scale(forwardOf(0), 6.0f)), {0.0f, 2.0f, 0.0f});
  lighter_.lightCourse(&scene_, true);
  const Vec first = lit(eye1, p, 0.5f);
  EXPECT_TRUE(near(light(1), first, 1e-5f)) << "exact on the first night frame";
  EXPECT_FALSE(lighter_.bResetLight);
  // The camera moves to the car's side.
  const Vec side = {forwardOf(0).z, 0.0f, -forwardOf(0).x};
  const Vec eye2 = add(add(p, scale(side, 8.0f)), {0.0f, 2.0f, 0.0f});
  view(cCamera::kKIND_VIEWER, eye2, p);
  lighter_.lightCourse(&scene_, true);
  const Vec second = unit(add(scale(first, 0.9f), scale(lit(eye2, p, 0.5f), 0.1f)));
  EXPECT_TRUE(near(light(1), second, 1e-5f));
  lighter_.lightCourse(&scene_, true);
  const Vec third = unit(add(scale(second, 0.9f), scale(lit(eye2, p, 0.5f), 0.1f)));
  EXPECT_TRUE(near(light(1), third, 1e-5f));
  lighter_.bResetLight = true;
  lighter_.lightCourse(&scene_, true);
  EXPECT_TRUE(near(light(1), lit(eye2, p, 0.5f), 1e-5f)) << "a jump asked for";
}

// In the in-car view the focus car casts no shadow; another car is flagged visible even out of
// the frustum (only its shadow follows the test) and the specular map follows its flag; alone,
// the focus car is flagged not visible and the specular map is off.
TEST_F(RaceLighter, TheInCarViewHidesTheFocusCarAndShowsTheOther) {
  render()->bDrawBackMirror = true;
  placeCar(1, 8, 0.0f);  // behind car 0: out of the in-car frustum
  buildScene(2);
  const Vec p = states_[0].position;
  view(cCamera::kKIND_ONBOARD, add(p, {0.0f, 1.0f, 0.0f}), add(add(p, scale(forwardOf(0), 10.0f)), {0.0f, 1.0f, 0.0f}));
  models_[1]->enableDrawCarSpecularMap = false;
  lighter_.lightCar(&scene_);
  EXPECT_FALSE(models_[0]->enableDrawShadow);
  EXPECT_TRUE(models_[1]->enableDrawCarSpecularMap) << "visible whatever the frustum";
  EXPECT_FALSE(models_[1]->enableDrawShadow) << "its shadow follows the frustum";
  EXPECT_TRUE(render()->isEnableDrawCarSpecularMap());
  EXPECT_FALSE(models_[0]->isEnableDrawBackMirrorModel());
  EXPECT_TRUE(models_[1]->isEnableDrawBackMirrorModel()) << "the mirror is up";
  placeCar(1, 26, 0.0f);  // ahead, in view
  lighter_.lightCar(&scene_);
  EXPECT_TRUE(models_[1]->enableDrawShadow);
  render()->bDrawBackMirror = false;
  lighter_.lightCar(&scene_);
  EXPECT_FALSE(models_[1]->isEnableDrawBackMirrorModel());

  buildScene(1);
  models_[0]->enableDrawCarSpecularMap = true;
  models_[0]->setEnableDrawBackMirrorModel(true);
  lighter_.lightCar(&scene_);
  EXPECT_FALSE(models_[0]->enableDrawCarSpecularMap);
  EXPECT_FALSE(models_[0]->isEnableDrawBackMirrorModel());
  EXPECT_FALSE(models_[0]->enableDrawShadow);
  EXPECT_FALSE(render()->isEnableDrawCarSpecularMap());
}

// Outside the in-car view every car's shadow and flag follow the cut-short frustum (35 units
// beyond the near distance at 57.5 degrees); the focus car is never drawn in the mirror, the
// other one while the mirror is up; the scene camera keeps its far distance.
TEST_F(RaceLighter, OutsideViewsShowTheCarsTheShortenedFrustumSees) {
  render()->bDrawBackMirror = true;
  placeCar(1, 50, 0.0f);
  buildScene(2);
  chase(0);
  const Vec at1 = states_[1].position;
  const float distance = std::sqrt(dot(sub(at1, sceneCamera_->vPosition), sub(at1, sceneCamera_->vPosition)));
  ASSERT_GT(distance, 36.0f) << "beyond the reach";
  lighter_.lightCar(&scene_);
  EXPECT_TRUE(models_[0]->enableDrawCarSpecularMap);
  EXPECT_TRUE(models_[0]->enableDrawShadow);
  EXPECT_FALSE(models_[1]->enableDrawCarSpecularMap) << "in the frustum, but farther than the test reaches";
  EXPECT_FALSE(models_[1]->enableDrawShadow);
  EXPECT_FALSE(models_[0]->isEnableDrawBackMirrorModel());
  EXPECT_TRUE(models_[1]->isEnableDrawBackMirrorModel());
  EXPECT_TRUE(render()->isEnableDrawCarSpecularMap()) << "the focus car's flag";
  EXPECT_EQ(sceneCamera_->fFar, 1000.0f);
  // A narrower view reaches farther.
  view(cCamera::kKIND_BACK_VIEW, sceneCamera_->vPosition, at1, 0.4f);
  lighter_.lightCar(&scene_);
  EXPECT_TRUE(models_[1]->enableDrawCarSpecularMap);
}

// The car nearest to the active camera is drawn first; on equal distances car 0.
TEST_F(RaceLighter, TheNearestCarIsRaisedAndCarZeroWinsATie) {
  placeCarAt(0, {2, 0, 10}, {0, 0, 1});
  placeCarAt(1, {-2, 0, 10}, {0, 0, 1});
  buildScene(2);
  view(cCamera::kKIND_BACK_VIEW, {0, 2, 0}, {0, 0, 10});
  lighter_.lightCar(&scene_);
  EXPECT_EQ(models_[0]->raisedSortGroup, 1u);
  EXPECT_EQ(models_[1]->raisedSortGroup, 0u);
  placeCarAt(1, {-2, 0, 9}, {0, 0, 1});
  lighter_.lightCar(&scene_);
  EXPECT_EQ(models_[0]->raisedSortGroup, 0u);
  EXPECT_EQ(models_[1]->raisedSortGroup, 1u);
}

// A wet day uses clipped shadows (a drawn one is switched off); every other condition draws
// them; the clipped switch is then left alone.
TEST_F(RaceLighter, AWetDayClipsTheShadowsAndEveryOtherConditionDrawsThem) {
  struct Case {
    const char* name;
    uint32_t conditions;
    bool clipped;
  };
  const Case cases[] = {{"dry day", 0, false}, {"wet day", kWet, true}, {"wet night", kWet | kNight, false},
                        {"dry night", kNight, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recondition(c.conditions);
    placeCar(1, 60, 0.0f);  // far out of the test's reach
    buildScene(2);
    chase(0);
    for (auto& m : models_) {
      m->setEnableDrawShadow(true);
      m->setEnableClipShadow(true);
    }
    models_[1]->setEnableClipShadow(false);
    lighter_.lightCar(&scene_);
    if (c.clipped) {
      EXPECT_FALSE(models_[0]->enableDrawShadow);
      EXPECT_TRUE(models_[0]->isEnableClipShadow());
      EXPECT_FALSE(models_[1]->enableDrawShadow);
      EXPECT_FALSE(models_[1]->isEnableClipShadow());
    } else {
      EXPECT_TRUE(models_[0]->enableDrawShadow);
      EXPECT_FALSE(models_[1]->enableDrawShadow);
      EXPECT_TRUE(models_[0]->isEnableClipShadow()) << "left alone";
      EXPECT_FALSE(models_[1]->isEnableClipShadow());
    }
    // The same rule for one model.
    cCarModel model(nullptr);
    lighter_.setEnableShadowingCar(&model, false, static_cast<COURSE_TIME>(c.conditions >> 20 & 0xF),
                                   static_cast<COURSE_WEATHER>(c.conditions >> 24 & 0xF));
    EXPECT_FALSE(model.enableDrawShadow);
  }
}

// By day a car's brightness is the road's baked colour under its body, else a quarter of it
// under each wheel on the road; unitary shading when it casts no shadow. At night 255. The
// vertices of triangle 0 are baked kBodyColour and the rest kRoadColour, so the body and the
// wheels can stand on roads of their own brightness.
TEST_F(RaceLighter, BrightnessComesFromTheRoadUnderTheCar) {
  constexpr uint32_t kBodyColour = 0xFF20C012u;
  const _cRoadCollision* road = cGetCurrentRoad();
  const uint32_t vertices = road->count(_cRoadCollision::kTABLE_VERTEX);
  int32_t first[3];
  std::memcpy(first, road->record(_cRoadCollision::kTABLE_TRIANGLE, 0), sizeof first);
  std::vector<uint32_t> colours(vertices, kRoadColour);
  for (const int32_t v : first) colours[static_cast<uint32_t>(v)] = kBodyColour;
  // A triangle away from triangle 0: none of its corners baked kBodyColour.
  int32_t away = -1;
  for (uint32_t t = 1; t < road->count(_cRoadCollision::kTABLE_TRIANGLE) && away < 0; ++t) {
    int32_t corner[3];
    std::memcpy(corner, road->record(_cRoadCollision::kTABLE_TRIANGLE, t), sizeof corner);
    if (std::none_of(corner, corner + 3, [&](int32_t v) { return colours[static_cast<uint32_t>(v)] == kBodyColour; })) {
      away = static_cast<int32_t>(t);
    }
  }
  ASSERT_GE(away, 0);
  std::vector<uint8_t> lm(4 + 4 * vertices);
  std::memcpy(lm.data(), &vertices, 4);
  std::memcpy(lm.data() + 4, colours.data(), 4 * vertices);
  ASSERT_TRUE(courseModel()->_pLuminanceMesh->deserialize(lm.data(), lm.size()));

  buildScene(1);
  chase(0);
  cCarState& s = states_[0];
  auto hit = [](cCrsColliResult& r, int32_t triangle) {
    r.bHit = true;
    r.slTriangle = triangle;
  };
  constexpr uint32_t kBody = kBodyColour & 0xFFu;
  constexpr uint32_t kRoad = kRoadColour & 0xFFu;
  struct Case {
    const char* name;
    int32_t body;    // the body's triangle, -1 off the road
    int wheels;      // this many wheels on the road
    int32_t wheel;   // on this triangle
    uint32_t want;
  };
  const Case cases[] = {{"the body's own road, not the wheels'", 0, 4, away, kBody},
                        {"the body on the road, its wheels off it", away, 0, 0, kRoad},
                        {"the body beside its wheels", away, 4, 0, kRoad},
                        {"two wheels", -1, 2, away, 2 * (kRoad >> 2)},
                        {"four wheels", -1, 4, 0, 4 * (kBody >> 2)},
                        {"off the road", -1, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& r : s.collision) r = cCrsColliResult();
    if (c.body >= 0) hit(s.collision[0], c.body);
    for (int w = 0; w < c.wheels; ++w) hit(s.collision[1 + w], c.wheel);
    models_[0]->setBrightness(7);
    lighter_.lightCar(&scene_);
    EXPECT_EQ(models_[0]->brightness, c.want);
  }
  models_[0]->setEnableDrawShadow(false);
  models_[0]->setEnableClipShadow(false);
  view(cCamera::kKIND_BACK_VIEW, {0, 500, 0}, {0, 600, 1});  // the car out of view: no shadow
  lighter_.lightCar(&scene_);
  EXPECT_TRUE(models_[0]->isEnableUnitaryShading());
  chase(0);
  lighter_.lightCar(&scene_);
  EXPECT_FALSE(models_[0]->isEnableUnitaryShading()) << "it casts a shadow";
  // Without a luminance mesh nothing changes.
  models_[0]->setBrightness(9);
  delete courseModel()->_pLuminanceMesh;
  courseModel()->_pLuminanceMesh = nullptr;
  lighter_.lightCar(&scene_);
  EXPECT_EQ(models_[0]->brightness, 9u);

  recondition(kNight);
  buildScene(1);
  chase(0);
  models_[0]->setEnableUnitaryShading(true);
  lighter_.lightCar(&scene_);
  EXPECT_EQ(models_[0]->brightness, 255u);
  EXPECT_FALSE(models_[0]->isEnableUnitaryShading());
}

// Head-light objects show at night in the chase and viewer views, never during the start
// camera; the day and the in-car view show none.
TEST_F(RaceLighter, HeadLightObjectsShowAtNightFromOutside) {
  struct Case {
    const char* name;
    uint32_t conditions;
    int32_t kind;
    bool start;
    bool on;
  };
  const Case cases[] = {{"night chase", kNight, cCamera::kKIND_BACK_VIEW, false, true},
                        {"night viewer", kNight, cCamera::kKIND_VIEWER, false, true},
                        {"night in car", kNight, cCamera::kKIND_ONBOARD, false, false},
                        {"night, other camera", kNight, cCamera::kKIND_PLAIN, false, false},
                        {"day chase", 0, cCamera::kKIND_BACK_VIEW, false, false},
                        {"night chase, start camera", kNight, cCamera::kKIND_BACK_VIEW, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recondition(c.conditions);
    chase(0, c.kind);
    lighter_.bStartCamera = c.start;
    for (auto& m : models_) m->enableHeadLight = !c.on;
    lighter_.lightCar(&scene_);
    EXPECT_EQ(models_[0]->enableHeadLight, c.on);
    EXPECT_EQ(models_[1]->enableHeadLight, c.on);
  }
}

// The tone at night: the focus car's head lights aimed at the camera glare; the night start
// camera takes tone 5; with bGlare false nothing glares. Otherwise the tone follows the path
// track of the direction. (The sun's glare by day runs on Mesa, where the sun is measured.)
TEST_F(RaceLighter, TheToneGlaresOnlyWhereItShould) {
  struct Case {
    const char* name;
    uint32_t conditions;
    bool facing;  // the camera in front of the focus car, looking back at it
    bool lightsOn;
    bool start;
    bool bGlare;
    cToneAdjuster::TONE_CONFIG_ID want;
  };
  const auto kOver = cToneAdjuster::TONE_CONFIG_OVER;
  const auto kBack = cToneAdjuster::TONE_CONFIG_BACK_LIGHT;
  const auto kStart = cToneAdjuster::TONE_CONFIG_START;
  const Case cases[] = {
      {"night, lights at the camera", kNight, true, true, false, true, kBack},
      {"wet night, lights at the camera", kNight | kWet, true, true, false, true, kBack},
      {"night, lights at the camera, no glare asked", kNight, true, true, false, false, kOver},
      {"night, lights off", kNight, true, false, false, true, kOver},
      {"night, lights away", kNight, false, true, false, true, kOver},
      {"night start camera", kNight, true, false, true, true, kStart},
      {"wet night start camera", kNight | kWet, false, true, true, false, kStart},
      {"day, lights at the camera", 0, true, true, false, true, kOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recondition(c.conditions);
    placeCar(0, 20, 0.0f, c.lightsOn);
    const Vec p = states_[0].position;
    if (c.facing) {
      view(cCamera::kKIND_VIEWER, add(p, scale(forwardOf(0), 10.0f)), p);
    } else {
      chase(0);
    }
    lighter_.bStartCamera = c.start;
    // At 0.3 of the path the forward track last passed the event of the over tone.
    lighter_.fCameraPathIndex = 0.3f * pointsOfPath();
    lighter_.updateTone(&scene_, c.bGlare);
    EXPECT_EQ(tone()->_eConfigID, c.want);
    EXPECT_EQ(tone()->_fPathIndex, lighter_.fCameraPathIndex);
    EXPECT_FALSE(lighter_.bResetTone);
  }
  recondition(kReverse);
  chase(0);
  lighter_.updateTone(&scene_, false);
  EXPECT_EQ(tone()->_ulPathEventIndex, 1u) << "track 1 in reverse";
}

// The effect lights in the chase and in-car views follow the cars by their list index (light 6
// only gets intensity 1.0 with one car); otherwise light 5 follows the focus car and light 6
// the camera along the main light.
TEST_F(RaceLighter, EffectLightsFollowTheCarsOrTheCamera) {
  recondition(kNight);
  buildScene(1);
  chase(0);
  lighter_.lightEffect(&scene_);
  const Vec p0 = states_[0].position, f0 = forwardOf(0);
  EXPECT_TRUE(near(render()->getLightDirection(cRenderer::kLIGHT_5), f0));
  EXPECT_TRUE(near(render()->getLightPosition(cRenderer::kLIGHT_5), add(p0, scale(f0, 1.5f))));
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_5), 0.8f);
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_6), 1.0f);
  EXPECT_TRUE(near(render()->getLightDirection(cRenderer::kLIGHT_6), {0, -1, 0})) << "kept";
  EXPECT_TRUE(near(render()->getLightPosition(cRenderer::kLIGHT_6), {0, 0, 0})) << "kept";

  buildScene(2, 1);
  placeCar(1, 24, 0.0f, false);
  chase(1, cCamera::kKIND_ONBOARD);
  lighter_.lightEffect(&scene_);
  EXPECT_TRUE(near(render()->getLightDirection(cRenderer::kLIGHT_6), forwardOf(1)));
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_6), 1.0f) << "car 1's lights off";
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_5), 0.8f) << "car 0 by its index";

  buildScene(2, 0);
  viewerBehind(0);
  render()->setLightDirection(cRenderer::kLIGHT_0, {0.6f, -0.8f, 0.0f});
  lighter_.lightEffect(&scene_);
  EXPECT_TRUE(near(render()->getLightPosition(cRenderer::kLIGHT_5), add(p0, scale(f0, 1.5f))));
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_5), 0.6f);
  EXPECT_TRUE(near(render()->getLightPosition(cRenderer::kLIGHT_6), sceneCamera_->vPosition));
  EXPECT_TRUE(near(render()->getLightDirection(cRenderer::kLIGHT_6), {0.6f, -0.8f, 0.0f}));
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_6), 0.6f);
  recondition(0);
  viewerBehind(0);
  lighter_.lightEffect(&scene_);
  EXPECT_FLOAT_EQ(render()->getLightIntensity(cRenderer::kLIGHT_5), 1.0f) << "by day";
}

// At night, with the mirror's packet list open, the draw copies the scene and places the two
// callbacks; the first reverses the main light and takes the set of event 2 or 3 (by the other
// car's head lights), the second blends events 0 and 1 by the focus car's head lights and
// turns the main light back. By day nothing is placed.
TEST_F(RaceLighter, TheMirrorPassSwapsTheLightingAtNightOnly) {
  _sSceneManager* mirror = manager(4);
  auto callbacks = [&] {
    std::vector<const scenePacket*> out;
    for (uint32_t i = 0; i < mirror->getPacketNumber(); ++i) {
      if (mirror->getPacketList()[i]->ulType == scenePacket::kTYPE_CALLBACK) out.push_back(mirror->getPacketList()[i]);
    }
    std::sort(out.begin(), out.end(), [](const scenePacket* a, const scenePacket* b) { return a->ullKey < b->ullKey; });
    return out;
  };
  chase(0);
  effect_test::beginFrame(*mirror);
  lighter_.onBeginDraw(&scene_);
  EXPECT_TRUE(callbacks().empty()) << "by day";

  recondition(kNight);
  // Events 2 and 3 of track 0 name sets 2 and 3.
  blender()->getPathEvent(0)->addEvent(0.6f * pointsOfPath(), 2);
  blender()->getPathEvent(0)->addEvent(0.7f * pointsOfPath(), 3);
  blender()->getConfig(2u)->fCourseWhiteScale = 0.4f;
  blender()->getConfig(3u)->fCourseWhiteScale = 0.6f;
  chase(0);
  mirror->initializePacketList();
  lighter_.onBeginDraw(&scene_);
  EXPECT_TRUE(callbacks().empty()) << "the mirror's list is not open";
  effect_test::beginFrame(*mirror);
  lighter_.onBeginDraw(&scene_);
  const std::vector<const scenePacket*> cb = callbacks();
  ASSERT_EQ(cb.size(), 2u);
  EXPECT_EQ(cb[0]->pCallbackProc, &cRaceLighter::_onBeginDrawBackMirror);
  EXPECT_EQ(cb[1]->pCallbackProc, &cRaceLighter::_onEndDrawBackMirror);
  EXPECT_EQ(cb[0]->pCallbackData, &lighter_.mirrorScene);
  EXPECT_EQ(lighter_.mirrorScene.vCar.size(), 2u);
  EXPECT_EQ(lighter_.mirrorScene.pCourse, scene_.pCourse);

  render()->setLightDirection(cRenderer::kLIGHT_0, {0.6f, -0.8f, 0.0f});
  cb[0]->pCallbackProc(cb[0]->pCallbackData);
  EXPECT_TRUE(near(light(0), {-0.6f, 0.8f, 0.0f}));
  EXPECT_FLOAT_EQ(whiteScale(), 0.4f) << "the other car's lights are on: event 2";
  models_[0]->headLightOpacity = 0.25f;
  cb[1]->pCallbackProc(cb[1]->pCallbackData);
  EXPECT_TRUE(near(light(0), {0.6f, -0.8f, 0.0f}));
  EXPECT_FLOAT_EQ(whiteScale(), 0.25f * 0.25f + 0.75f * 0.75f) << "events 0 and 1 by the opacity";
  placeCar(1, 24, 0.0f, false);
  cb[0]->pCallbackProc(cb[0]->pCallbackData);
  EXPECT_FLOAT_EQ(whiteScale(), 0.6f) << "event 3";
}

// The camera's path position from the scene camera's eye, its direction along the path, and the
// car-specular camera above the focus car, or above the other car while the mirror is up.
TEST_F(RaceLighter, TheCameraIsPlacedOnThePathAndTheSpecularCameraOverTheRightCar) {
  const Vec at30 = path_->getPoint(30);
  const Vec ahead = path_->getPoint(34);
  view(cCamera::kKIND_BACK_VIEW, add(at30, {0, 1, 0}), add(ahead, {0, 1, 0}));
  lighter_.fCameraPathIndex = 28.0f;
  lighter_.updateCamera(&scene_);
  EXPECT_NEAR(lighter_.fCameraPathIndex, 30.0f, 0.5f);
  EXPECT_EQ(lighter_.slPathDirection, 1);
  EXPECT_TRUE(near(render()->getCarSpecularCameraPosition(), add(states_[0].position, {0, 0.26f, 0})));
  view(cCamera::kKIND_BACK_VIEW, add(at30, {0, 1, 0}), add(path_->getPoint(26), {0, 1, 0}));
  render()->bDrawBackMirror = true;
  lighter_.updateCamera(&scene_);
  EXPECT_EQ(lighter_.slPathDirection, -1) << "looking back along the path";
  EXPECT_TRUE(near(render()->getCarSpecularCameraPosition(), add(states_[1].position, {0, 0.26f, 0})));
  buildScene(1);
  render()->setCarSpecularCameraPosition({1, 2, 3});
  lighter_.updateCamera(&scene_);
  EXPECT_TRUE(near(render()->getCarSpecularCameraPosition(), {1, 2, 3})) << "no car for the mirror";
  EXPECT_FALSE(lighter_.bStartCamera);
}

// The start camera plays while the race pack's presentation runs, is not stopped, has not
// finished and is not an auto-released object at its end.
TEST_F(RaceLighter, TheStartCameraIsThePacksPlayingPresentation) {
  EXPECT_FALSE(cRaceLighter::isStartCameraPlaying()) << "no race screens";
  iRaceScreens::install(&screens_);
  EXPECT_FALSE(cRaceLighter::isStartCameraPlaying()) << "no presentation";
  screens_.pack.pStartCamera = &startCamera_;
  struct Case {
    const char* name;
    bool running, stopped, finished, autoRelease;
    float level;
    bool playing;
  };
  const Case cases[] = {
      {"running", true, false, false, false, 0.0f, true},
      {"not running", false, false, false, false, 0.0f, false},
      {"stopped", true, true, false, false, 0.0f, false},
      {"finished", true, false, true, false, 0.0f, false},
      {"auto-released at its end", true, false, false, true, 0.0f, false},
      {"auto-released, still going", true, false, false, true, 0.5f, true},
      {"at its end, no auto-release", true, false, false, false, 1e-9f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCamera_.bUpdating = c.running;
    startCamera_.bFinished = c.stopped;
    startCamera_.finished = c.finished;
    startCamera_.bTimed = c.autoRelease;
    startCamera_.fLife = c.level;
    EXPECT_EQ(cRaceLighter::isStartCameraPlaying(), c.playing);
    lighter_.updateCamera(&scene_);
    EXPECT_EQ(lighter_.bStartCamera, c.playing);
  }
  screens_.withPack = false;
  EXPECT_FALSE(cRaceLighter::isStartCameraPlaying()) << "no race pack";
}

// During the night start camera the main light runs along the scene camera, the camera light
// stands at its eye, the car lights jump, the cars are shaded unitary and the effect lights
// follow the focus car and the camera.
TEST_F(RaceLighter, TheNightStartCameraLightsFromTheSceneCamera) {
  recondition(kNight);
  removeStreetLights();
  buildScene(1);
  playStartCamera();
  chase(0);
  frame();
  ASSERT_TRUE(lighter_.bStartCamera);
  EXPECT_TRUE(near(light(0), sceneCamera_->vDirection, 1e-6f));
  EXPECT_EQ(tone()->_eConfigID, cToneAdjuster::TONE_CONFIG_START);
  EXPECT_TRUE(models_[0]->isEnableUnitaryShading());
  EXPECT_FALSE(models_[0]->enableHeadLight);
  EXPECT_TRUE(near(render()->getLightPosition(cRenderer::kLIGHT_6), sceneCamera_->vPosition)) << "the camera's";
  const Vec p = states_[0].position;
  EXPECT_TRUE(near(light(1), lit(sceneCamera_->vPosition, p, 0.5f), 1e-5f));
  // A second frame from elsewhere jumps again: no 10 % while the start camera plays.
  const Vec eye2 = add(add(p, scale(Vec{forwardOf(0).z, 0, -forwardOf(0).x}, 8.0f)), {0, 2, 0});
  view(cCamera::kKIND_BACK_VIEW, eye2, p);
  frame();
  EXPECT_TRUE(near(light(1), lit(eye2, p, 0.5f), 1e-5f));
}

// The race's frame on the data tree's night circuit: every step runs on the scene the race
// builds, cars and lights change, and a frame with the owner's light from the camera switched
// off leaves the main light to the owner.
TEST_F(RaceLighter, TheRacesFrameLightsTheNightCircuit) {
  recondition(kNight);
  chase(0);
  frame();
  EXPECT_TRUE(near(light(0), unit(Vec{forwardOf(0).x, -0.1f, forwardOf(0).z}), 1e-5f));
  EXPECT_LT(models_[0]->fogScale, 255u);
  EXPECT_TRUE(models_[0]->enableHeadLight);
  render()->setLightDirection(cRenderer::kLIGHT_0, {0, -1, 0});
  frame(false);
  EXPECT_TRUE(near(light(0), {0, -1, 0})) << "the owner sets the main light itself";
  EXPECT_FALSE(lighter_.bResetLight);
  EXPECT_FALSE(lighter_.bResetTone);
}

// Scenes the lighter cannot light leave everything as it was: no cars, a focus index outside
// the list, a course that is not a cCourse; entries that are not car models are skipped, and
// of more than two cars only the first two are lit.
TEST_F(RaceLighter, ScenesOutsideItsLimitsAreLeftAlone) {
  recondition(kNight);
  chase(0);
  auto untouched = [&](const char* what) {
    SCOPED_TRACE(what);
    render()->setLightDirection(cRenderer::kLIGHT_1, {0, -1, 0});
    models_[0]->setFogScale(7);
    frame();
    lighter_.onBeginDraw(&scene_);
    EXPECT_TRUE(near(light(1), {0, -1, 0}));
    EXPECT_EQ(models_[0]->fogScale, 7u);
  };
  buildScene(2);
  scene_.vCar.clear();
  untouched("no cars");
  buildScene(2);
  scene_.ulFocusCar = 5;
  untouched("focus outside the list");
  buildScene(2);
  race_fakes::FakeCourse other;
  scene_.pCourse = &other;
  untouched("another kind of course");
  buildScene(2);
  race_fakes::FakeCarModel fake;
  scene_.vCar[0].pModel = &fake;
  untouched("a focus car that is not a car model");

  // Three entries: the third is not lit.
  buildScene(2);
  cCarModel third(nullptr);
  third.setFogScale(9);
  third.shadowMapIndex = 1;
  cCarState state;
  state.init();
  iRaceLighter::sScene::sCar extra = scene_.vCar[1];
  extra.pModel = &third;
  extra.pState = &state;
  scene_.vCar.push_back(extra);
  frame();
  EXPECT_EQ(third.fogScale, 9u);
  EXPECT_LT(models_[1]->fogScale, 255u);
}

}  // namespace
