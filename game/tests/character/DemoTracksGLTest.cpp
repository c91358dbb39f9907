// A cut's tracks on the tests' Mesa, read back by pixels: the data tree's character posed by
// its node track and drawn through its character scene (the track's root moves the whole
// character, frame by frame), and a cut car borrowed from the race, placed by the car track
// (a marker car whose draw puts a bright square at the pose of its last update).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoCar.h"
#include "game/character/DemoCharacter.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/util/Primitive.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkcharacter/CharacterMaker.h"

namespace {

// Draws cut-scene tracks into a 320 by 240 frame and tells by single pixels where the character or
// car stands. A test sets a track frame, draws through mainPassFrame(), projects a world point
// with the camera's own matrices and compares the colour there with the background or the marker.
// The character is drawn by a cRivalScene, while the car is a MarkerCar that cDemoCar reaches
// through the session's race. SetUp() builds services, database and scene in an order that
// TearDown() undoes backwards.
constexpr uint32_t kClear = 0xFFFF00FFu;  // magenta

// A car model that draws a green square, 0.6 wide and high, standing where its last update
// placed the car.
class MarkerCar : public cCarModel {
public:
  MarkerCar() : cCarModel(nullptr) {}
  void update(const cCarState* state, bool) override {
    // The position is the matrix's fourth column. A null state keeps the last one.
    if (state != nullptr) at = {state->matrix.m[0][3], state->matrix.m[1][3], state->matrix.m[2][3]};
  }
  void draw() override {
    // The stored position is the middle of the bottom edge: for a car at the origin the square
    // spans x -0.3 to 0.3 and y 0 to 0.6, so its centre is (0, 0.3, 0), the point the test reads.
    const float h = 0.3f;
    cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
    cPrimitive::setColor(_sSerial::_sColor8{0xFF20FF20u});
    cPrimitive::enableAlphaBlend(false);
    cPrimitive::setVertex(at.x - h, at.y, at.z);
    cPrimitive::setVertex(at.x + h, at.y, at.z);
    cPrimitive::setVertex(at.x - h, at.y + 2.0f * h, at.z);
    cPrimitive::setVertex(at.x + h, at.y + 2.0f * h, at.z);
    cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
  }
  // A car that was not updated draws far below the view, so it cannot pass for one at the origin.
  _sSerial::_sVector3d at{0.0f, -1000.0f, 0.0f};
};

class DemoTracksOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 320; }
  int windowHeight() const override { return 240; }

  void SetUp() override {
    RendererFixture::SetUp();
    // A base SetUp() that skipped or failed leaves nothing to build on. gtest still calls
    // TearDown() then, so TearDown() has to cope with members that were not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start(false));
    ASSERT_TRUE(mkcharacter::writeCharacterTree(temp_.file("data"), mkcharacter::dataTreeCharacters()));
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{kClear});
    scene_ = std::make_unique<cRivalScene>();
    scene_->initialize(cRivalSceneDB::kDataFile);
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    // Standing at x = 0.5 puts the heads at x = 0 and x = 1 equally far left and right of the
    // centre. vDirection below is the unit vector from position to interest, (0, 0, -4) / 4, so a
    // turned camera needs both changed.
    camera->vPosition = {0.5f, 1.5f, 4.0f};
    camera->vInterest = {0.5f, 1.5f, 0.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    camera->vDirection = {0.0f, 0.0f, -1.0f};
    camera->setLookAt();
    camera->setPerspective(0.8f, float(windowWidth()) / float(windowHeight()), 0.1f, 100.0f);
  }
  void TearDown() override {
    // The character was initialised with scene_.get(), so it ends before the scene, and the scene
    // before the database.
    character_.terminate();
    scene_.reset();
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    RendererFixture::TearDown();
  }
  // Applies projection times view to a column vector, divides by w and maps -1 to 1 onto the
  // window: (0.5, 1.5, 0), where the camera looks, lands at the centre, about (160, 120). y is not
  // flipped, so row 0 is the bottom row. The point must lie inside the view, because pixel()
  // indexes with the result as it is.
  void project(const _sSerial::_sVector3d& p, int* x, int* y) const {
    const _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    _sSerial::_sMatrix44 m;
    m.setMul(camera->mtxProjection, camera->mtxView);
    float c[4];
    for (int r = 0; r < 4; ++r) c[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
    *x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowWidth()));
    *y = static_cast<int>((c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowHeight()));
  }
  std::vector<uint8_t> frame() {
    return mainPassFrame([&] {
      scene_->update();
      scene_->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
    });
  }
  const uint8_t* pixel(const std::vector<uint8_t>& rgba, const _sSerial::_sVector3d& p) const {
    int x = 0, y = 0;
    project(p, &x, &y);
    return &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
  }
  bool isClear(const std::vector<uint8_t>& rgba, const _sSerial::_sVector3d& p) const {
    const uint8_t* q = pixel(rgba, p);
    return q[0] > 240 && q[1] < 16 && q[2] > 240;
  }
  bool isMarker(const std::vector<uint8_t>& rgba, const _sSerial::_sVector3d& p) const {
    const uint8_t* q = pixel(rgba, p);
    return q[0] < 64 && q[1] > 200 && q[2] < 64;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<cRivalScene> scene_;
  cDemoCharacter character_;
  // loadAnimation() takes a bare pointer and a size, so the bytes live here until TearDown() has
  // terminated character_.
  demowriter::Bytes anim_;
};

TEST_F(DemoTracksOnMesa, ACharacterStandsWhereItsTrackPutsIt) {
  character_.initialize(scene_.get(), "Rookie");
  ASSERT_NE(character_.getModel(), nullptr);
  // The root of frame f at (f, 0, 0).
  anim_ = demowriter::animRecord(4, {"root"}, 0);
  character_.loadAnimation(anim_.data(), anim_.size(), nullptr, 0);
  character_.getModel()->setEnableVisible(true);
  const _sSerial::_sVector3d head0 = {0.0f, mkcharacter::kHeadHeight, 0.0f};
  const _sSerial::_sVector3d head1 = {1.0f, mkcharacter::kHeadHeight, 0.0f};
  character_.update(0L, 0.0f);
  const std::vector<uint8_t> first = frame();
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(isClear(first, head0)) << "frame 0: the head at the origin";
  EXPECT_TRUE(isClear(first, head1));
  character_.update(1L, 0.0f);
  const std::vector<uint8_t> second = frame();
  EXPECT_TRUE(isClear(second, head0));
  EXPECT_FALSE(isClear(second, head1)) << "frame 1: the head one to the right";
}

TEST_F(DemoTracksOnMesa, ACutCarStandsWhereItsTrackPutsIt) {
  const bool ownPrimitive = cPrimitive::pInstance == nullptr;
  if (ownPrimitive) cPrimitive::initialize();
  _sPrimitive::initializeWorkBuffer(1 << 16, 64);
  cGameSession session;
  auto* race = new cRace(0);
  race->slLocalSlot = 0;
  session.pRace = race;
  // Slot 0 is the local player, so the actor in slot 1 is the one that RIVAL_CAR names.
  race->apActor[1] = new cActor(nullptr, new race_fakes::FakeProgram());
  auto* marker = new MarkerCar;
  race->apActor[1]->pCarModel = marker;
  // The rival's car of frame f at (f, 0, 0).
  const demowriter::Bytes track = demowriter::carRecord(4, {"RIVAL_CAR"});
  cDemoCar car;
  car.loadAnimation(track.data(), track.size());
  ASSERT_EQ(car.getCarModel(0), marker);
  auto draw = [&] {
    return mainPassFrame([&] {
      car.update();
      car.draw();
    });
  };
  car.tick(0L);
  const std::vector<uint8_t> first = draw();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(isMarker(first, {0.0f, 0.3f, 0.0f})) << "frame 0: the car at the origin ";
  EXPECT_FALSE(isMarker(first, {2.0f, 0.3f, 0.0f}));
  // The frame goes from 0 to 2 without 1, so the pose has to come from the frame number and not
  // from the count of updates.
  car.tick(2L);
  const std::vector<uint8_t> third = draw();
  EXPECT_FALSE(isMarker(third, {0.0f, 0.3f, 0.0f}));
  EXPECT_TRUE(isMarker(third, {2.0f, 0.3f, 0.0f})) << "frame 2: two to the right";
  // The car only borrows the marker from the race, so it lets go before the race is deleted.
  car.unloadAnimation();
  session.pRace = nullptr;
  delete race;
  _sPrimitive::terminateWorkBuffer();
  if (ownPrimitive) cPrimitive::terminate();
}

}  // namespace
