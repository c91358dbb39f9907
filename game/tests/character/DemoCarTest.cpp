// A cut's cars without drawable cars: the race sides of PLAYER_CAR and RIVAL_CAR, the ground
// plane, the suspension's limits, the tyres' rolling, the end of the track, and the lights by
// night and day.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/app/Actor.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/renderer/Renderer.h"
#include "game/character/DemoCamera.h"
#include "game/character/DemoCar.h"
#include "game/character/DemoCharacter.h"
#include "game/character/DemoDatabase.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

using _sSerial::_sMatrix34;

class DemoCar : public ::testing::Test {
protected:
  // These are statics shared by all tests, so a night course or a character's height left by one
  // would change the lights or the ground plane of the next.
  void SetUp() override {
    cDemoDatabase::flags = 0;
    cDemoDatabase::courseTime = 0;
    cDemoCharacter::_fCharacterHeight = 0.0f;
  }
  // The fixture owns race_, and the session only points at it. The pointer is cleared before the
  // delete so that the session is not left holding a freed race. Deleting null is fine for the
  // tests that make no race.
  void TearDown() override {
    session_.pRace = nullptr;
    delete race_;
    cDemoDatabase::courseTime = 0;
  }
  // A car at rest 1 above the ground with wheels of radius 0.5 at (+-1, 0, +-1.5).
  static void standCar(cDemoCarModel& m, float height) {
    // Static, because setDimension takes an address: the values must outlive any model that keeps
    // it.
    static const cDemoCarModel::sDimension d = {1.0f, 1.0f, 1.5f, 1.5f, 1.0f, 1.0f};
    m.setDimension(&d);
    for (float& r : m.afRadius) r = 0.5f;
    m.carState.matrix = at(0.0f, height);
  }
  static _sMatrix34 at(float x, float y) {
    _sMatrix34 m = _sMatrix34::unit;
    m.m[0][3] = x;
    m.m[1][3] = y;
    return m;
  }

  cGameSession session_;
  cRace* race_ = nullptr;
};

// The player's car takes the local slot as its side, 1 here, and the rival the other one, 0. With
// the slot at 0 a mix-up of slot and car index would go unnoticed.
TEST_F(DemoCar, ThePlayerCarTakesThePlayersSide) {
  race_ = new cRace(0);
  race_->slLocalSlot = 1;
  session_.pRace = race_;
  const demowriter::Bytes track = demowriter::carRecord(5, {"PLAYER_CAR", "RIVAL_CAR", "THIRD"});
  cDemoCar car;
  car.loadAnimation(track.data(), track.size());
  ASSERT_EQ(car.getCarNumber(), 2) << "a third car is cut";
  EXPECT_EQ(car.getModel(0).slCarId, cDemoCarModel::kPLAYER_CAR);
  EXPECT_EQ(car.getModel(0).slSide, 1);
  EXPECT_EQ(car.getModel(1).slCarId, cDemoCarModel::kRIVAL_CAR);
  EXPECT_EQ(car.getModel(1).slSide, 0);
  EXPECT_EQ(car.getCarModel(0), nullptr) << "no racers, no drawable cars";
  EXPECT_EQ(car.getCarState(2), nullptr);
  // An unknown name falls back to the rival's car, while a name that is recognised gives its own
  // number, here 0.
  EXPECT_EQ(cDemoCarModel::getCarId("SOMEONE_ELSES_CAR"), cDemoCarModel::kRIVAL_CAR);
  EXPECT_EQ(cDemoCarModel::getCarId("ARV_KITE_Rookie"), 0);
}

// The wheel rests when the car's origin is one radius, 0.5, above the plane. Travel is limited to
// 0.2 radius either way: at height 0.65 the gap is 0.15, or 0.3 radius, and the offset stops at
// -0.2 * 0.5 = -0.1. At 0.55 the gap of 0.1 radius is within the limit and passes unchanged. A
// plane parallel to the drop is never met, so the wheel hangs at its lower limit.
TEST_F(DemoCar, TheSuspensionHangsRestsAndDropsWithinItsLimit) {
  struct Case {
    const char* what;
    _sSerial::_sVector3d normal;
    float height;  // of the car's origin above the ground at 0
    float offset;  // of wheel 0 along the up axis, in radii
  };
  for (const Case& c : {Case{"parallel to the drop", {1, 0, 0}, 0.5f, -0.2f},
                        Case{"resting", {0, 1, 0}, 0.5f, 0.0f},
                        Case{"0.3 radius above", {0, 1, 0}, 0.65f, -0.2f},
                        Case{"0.1 radius above", {0, 1, 0}, 0.55f, -0.1f},
                        Case{"0.3 radius below", {0, 1, 0}, 0.35f, 0.2f}}) {
    SCOPED_TRACE(c.what);
    cDemoCarModel m;
    standCar(m, c.height);
    m.vPlanePoint = {0, 0, 0};
    m.vPlaneNormal = c.normal;
    m.calcSuspension();
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(m.carState.tireOffset[k].y, c.offset * 0.5f, 1e-5f) << k;
      EXPECT_NEAR(m.carState.tireOffset[k].x, 0.0f, 1e-6f);
    }
  }
}

// The plane takes x and z from the matrix but its height from the character, so the matrix's own
// height of 2 must not show up in the result.
TEST_F(DemoCar, TheGroundPlaneStandsOnTheCharactersHeight) {
  cDemoCharacter::_fCharacterHeight = 0.25f;
  cDemoCarModel m;
  standCar(m, 0.5f);
  m.calcGroundPlane(at(3.0f, 2.0f));
  EXPECT_FLOAT_EQ(m.vPlanePoint.x, 3.0f);
  EXPECT_FLOAT_EQ(m.vPlanePoint.y, 0.25f);
  EXPECT_FLOAT_EQ(m.vPlanePoint.z, 0.0f);
  EXPECT_FLOAT_EQ(m.vPlaneNormal.y, 1.0f);
}

// Rolling adds up the distance covered without regard to direction: 1 forwards and 1 back give 2 /
// 0.5 = 4, not 0. The first tick repeats the place where standCar put the car, so it adds nothing.
TEST_F(DemoCar, ForwardsThenBackwardsRollsTheTyresTwoOverR) {
  cDemoCarModel m;
  standCar(m, 0.5f);
  m.tick(at(0.0f, 0.5f));
  m.tick(at(1.0f, 0.5f));
  m.tick(at(0.0f, 0.5f));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.carState.tireRotation[k], 2.0f / 0.5f, 1e-5f) << k;
  // A car without dimensions neither rolls nor springs.
  cDemoCarModel bare;
  bare.tick(at(0.0f, 0.5f));
  bare.tick(at(1.0f, 0.5f));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(bare.carState.tireRotation[k], 0.0f);
}

TEST_F(DemoCar, PastTheEndTheCarsHoldTheLastFrame) {
  const demowriter::Bytes track = demowriter::carRecord(6, {"RIVAL_CAR"});
  cDemoCar car;
  EXPECT_NE(car.getCarFlags() & cDemoCar::kFLAG_UNLOADED, 0u);
  EXPECT_EQ(car.tick(), 0) << "unloaded";
  car.loadAnimation(track.data(), track.size());
  // Six frames are numbered 0 to 5, so target 20 ends on 5 and sets the finished flag.
  car.tick(20L);
  EXPECT_NE(car.getCarFlags() & cDemoCar::kFLAG_FINISHED, 0u);
  EXPECT_EQ(car.getFrame(), 5);
  EXPECT_FLOAT_EQ(car.getCarState(0)->matrix.m[0][3], 5.0f);
  // A mark that no frame of the track holds. It survives the next tick, which shows that a
  // finished car still reports frame 5 but no longer writes its matrix.
  car.getCarState(0)->matrix.m[0][3] = -1.0f;
  EXPECT_EQ(car.tick(), 5);
  EXPECT_FLOAT_EQ(car.getCarState(0)->matrix.m[0][3], -1.0f);
  // Resetting applies frame 0 at once and moves on, which is why the frame reads 1 while the
  // matrix is back at 0.
  car.resetFrame();
  EXPECT_EQ(car.getFrame(), 1);
  EXPECT_FLOAT_EQ(car.getCarState(0)->matrix.m[0][3], 0.0f);
  car.tick(3L);
  EXPECT_FLOAT_EQ(car.getCarState(0)->matrix.m[0][3], 3.0f);
  car.unloadAnimation();
  EXPECT_EQ(car.getCarState(0), car.getCarState(0));
  EXPECT_NE(car.getCarFlags() & cDemoCar::kFLAG_UNLOADED, 0u);
}

TEST_F(DemoCar, NightSetsTheNightBitDayClearsIt) {
  // The course time is set before the track is loaded and the car ticked. Both cars must follow
  // it, whichever role they have.
  for (int32_t time : {1, 0}) {
    cDemoDatabase::courseTime = time;
    const demowriter::Bytes track = demowriter::carRecord(3, {"RIVAL_CAR", "PLAYER_CAR"});
    cDemoCar car;
    car.loadAnimation(track.data(), track.size());
    car.tick();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(car.getCarState(i)->flags & 1u, time == 1 ? 1u : 0u) << time;
    // Car 1's state word of the writer is 1: its head lights on, the brake off.
    EXPECT_EQ(car.getCarState(1)->brake, 0.0f);
  }
}

TEST_F(DemoCar, RetractableLightsOpenByNightAndCloseByDay) {
  cCarSpec spec;
  cCarModel model(&spec);
  cDemoCarModel m;
  // The model is a local of this test, so terminate may only drop the pointer. Deleting it would
  // free an object on the stack.
  m.pCarModel = &model;  // borrowed
  for (bool night : {true, false}) {
    // One tick takes the lights all the way to 1 or 0, with no steps between. The third flag is
    // the brake, passed as the opposite of night so that it cannot be mistaken for the light
    // flags.
    m.tick(at(0.0f, 0.5f), night, night, !night, false);
    EXPECT_EQ(model.retracLightOpeningRate, night ? 1.0f : 0.0f);
    EXPECT_EQ(model.enableHeadLight, night);
    EXPECT_EQ(m.carState.brake, night ? 0.0f : 1.0f);
  }
  m.terminate();
  EXPECT_EQ(m.pCarModel, nullptr);
}

// The golden trace of a scripted cut: the car, light and camera tracks driven to the frames
// of a script (steps, a repeat, a skip ahead, a jump back, targets past the end), the same
// values on every run.
TEST_F(DemoCar, AScriptedCutPlaysItsGoldenTrace) {
  cRenderer renderer;
  // The light writes its direction through this static pointer. It is cleared at the end because
  // the renderer is a local and goes with the function.
  cRenderer::_pInstance = &renderer;
  constexpr int32_t F = 8;
  const demowriter::Bytes carTrack = demowriter::carRecord(F, {"RIVAL_CAR"});
  const demowriter::Bytes lightTrack = demowriter::lightRecord(F, false);
  const demowriter::Bytes cameraTrack = demowriter::cameraRecord(F);
  cDemoCar car;
  car.loadAnimation(carTrack.data(), carTrack.size());
  static const cDemoCarModel::sDimension d = {1.0f, 1.0f, 1.5f, 1.5f, 1.0f, 1.0f};
  car.getModel(0).setDimension(&d);
  for (float& r : car.getModel(0).afRadius) r = 0.5f;
  cDemoLight light;
  light.loadAnimation(lightTrack.data(), lightTrack.size());
  cDemoCamera camera;
  camera.loadAnimation(cameraTrack.data(), cameraTrack.size());
  camera.ucTrackEnabled = 1;
  struct Row {
    long target;
    float carX, tyre, lightX, eyeX;
  };
  // The car moves 1 a frame on wheels of radius 0.5, so each frame adds 2 to the tyres. The jump
  // back from 5 to 2 adds 3 / 0.5 = 6, giving 16. Target 9 stops on the last frame, 7, which is 5
  // further and gives 26. The repeated 3 and target 12 move nothing, so the tyres stand still.
  const Row golden[] = {
      {0, 0, 0, 0, 0},  {1, 1, 2, 1, 1},   {2, 2, 4, 2, 2},   {3, 3, 6, 3, 3},  {3, 3, 6, 3, 3},
      {5, 5, 10, 5, 5}, {2, 2, 16, 2, 2}, {9, 7, 26, 7, 7}, {12, 7, 26, 7, 7},
  };
  for (const Row& row : golden) {
    SCOPED_TRACE(row.target);
    car.tick(row.target);
    light.update(row.target);
    // The camera has no target argument here: its iterator is placed first and update then applies
    // the record it stands on. Targets 9 and 12 end on the last record, 7.
    camera.getIterator().setFrame(static_cast<int32_t>(row.target));
    camera.update(false);
    EXPECT_FLOAT_EQ(car.getCarState(0)->matrix.m[0][3], row.carX);
    EXPECT_FLOAT_EQ(car.getCarState(0)->tireRotation[0], row.tyre);
    EXPECT_FLOAT_EQ(renderer.getLightDirection(cRenderer::kLIGHT_3).x, row.lightX);
    EXPECT_FLOAT_EQ(camera.v3Position.x, row.eyeX);
  }
  cRenderer::_pInstance = nullptr;
}

// Replaces the loading step with one that does nothing and returns 0, so the table holds just what
// the test puts in it.
class OneCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

TEST_F(DemoCar, ABorrowedRaceCarTakesItsWheelsFromTheCarTable) {
  OneCarDB db;
  db.nMakerCount = 1;
  db.carCounts = {1};
  db.carLists.emplace_back(new cCarData[1]);
  cCarData& data = db.carLists[0][0];
  data.pszCode = tablevalue::copyText("ARV_KITE");
  data.pDefaultSpec->nCarID = 0x0000;
  // Of these values, the first gives the x distance of wheel 1, the fourth the z distance of wheel
  // 2, and the ninth and tenth the radii of wheels 0 and 3. Neighbouring values differ, so reading
  // the wrong index shows.
  data.pSoftParam.reset(new float[cCarData::kSoftParamCount]{0.7f, 0.6f, 1.2f, 1.3f, 0, 0, 0, 0, 0.31f, 0.33f});
  // Done after the table is filled. The database is a local, so unpublish at the end takes it back
  // before it is destroyed.
  db.publish();
  race_ = new cRace(0);
  race_->slLocalSlot = 0;
  session_.pRace = race_;
  cCarSpec known, unknown;
  known.nCarID = 0x0000;
  unknown.nCarID = 0x0105;
  race_->apActor[0] = new cActor(nullptr, new race_fakes::FakeProgram());
  race_->apActor[1] = new cActor(nullptr, new race_fakes::FakeProgram());
  race_->apActor[0]->pCarModel = new cCarModel(&known);
  race_->apActor[1]->pCarModel = new cCarModel(&unknown);

  cDemoCarModel player;
  // The second argument is the side, which picks the actor whose model is borrowed: side 0 takes
  // apActor[0], and the rival below takes apActor[1] with side 1.
  player.initialize(cDemoCarModel::kPLAYER_CAR, 0);
  EXPECT_EQ(player.pCarModel, race_->apActor[0]->pCarModel);
  EXPECT_FALSE(player.bOwned);
  ASSERT_NE(player.pDimension, nullptr);
  EXPECT_FLOAT_EQ(player.afRadius[0], 0.31f);
  EXPECT_FLOAT_EQ(player.afRadius[3], 0.33f);
  EXPECT_FLOAT_EQ(player.carState.tirePosition[1].x, -0.7f);
  EXPECT_FLOAT_EQ(player.carState.tirePosition[2].z, -1.3f);
  // A car the table lacks: no wheels, so neither springs nor rolls (no division by 0).
  cDemoCarModel rival;
  rival.initialize(cDemoCarModel::kRIVAL_CAR, 1);
  EXPECT_EQ(rival.pCarModel, race_->apActor[1]->pCarModel);
  EXPECT_EQ(rival.pDimension, nullptr);
  rival.tick(at(0.0f, 0.5f));
  rival.tick(at(2.0f, 0.5f));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rival.carState.tireRotation[k], 0.0f);
  // Both cars let go of their models before the check below, so a model deleted or cleared by
  // mistake would be noticed there.
  player.terminate();
  rival.terminate();
  EXPECT_NE(race_->apActor[0]->pCarModel, nullptr) << "a borrowed car stays the race's";
  db.unpublish();
}

}  // namespace
