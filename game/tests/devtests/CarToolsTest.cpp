// The car select test and the car shop data check: the preload ranks, the plain menus, the
// background's placement before the camera, the drive-train lines, the tuning model's matrix
// and the category cameras; and (on the tests' Xvfb, with the data tree's reference car) the
// car select test's requests as its menus move and the data check's first car and camera.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/devtests/SeqCarSelectTest.h"
#include "game/devtests/SeqCarShopDataCheck.h"
#include "game/devtests/VostBack.h"
#include "game/devtools/CarPartsShopDataCheckController.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/TreeCarFixture.h"

namespace {

TEST(CarSelectTest, PreloadRanksFromBothEnds) {
  auto ranks = [](uint32_t makers) {
    std::vector<uint32_t> out;
    for (uint32_t j = 0; j < makers; ++j) out.push_back(seqCarSelectTest::makerRank(j, makers));
    return out;
  };
  EXPECT_EQ(ranks(7), (std::vector<uint32_t>{2, 1, 0, 0xFFFFFFFFu, 0, 1, 2}));
  EXPECT_EQ(ranks(6), (std::vector<uint32_t>{2, 1, 0, 0, 1, 2}));
  EXPECT_EQ(ranks(1), (std::vector<uint32_t>{0xFFFFFFFFu}));
}

TEST(CarSelectTest, MenuCursorWrapsAndBothKeysCancel) {
  seqCarSelectTest::cMenu menu;
  menu.move(0x2000);
  EXPECT_EQ(menu.ulCursor, 0u) << "an empty menu keeps the cursor at 0";
  EXPECT_EQ(menu.getSelectedItem(), nullptr);
  for (const char* text : {"a", "bb", "ccc"}) menu.appendItem(static_cast<unsigned long>(std::string(text).size()), text);
  menu.move(0x2000);
  EXPECT_EQ(menu.ulCursor, 2u) << "up from the first wraps to the last";
  menu.move(0x4000);
  EXPECT_EQ(menu.ulCursor, 0u);
  menu.move(0x2000 | 0x4000);
  EXPECT_EQ(menu.ulCursor, 0u);
  EXPECT_STREQ(menu.getSelectedItem()->pszText.get(), "a");
  menu.destroy();
  EXPECT_EQ(menu.size(), 0u);
}

TEST(CarSelectTest, BackgroundStandsBeforeTheCamera) {
  // A view turned a quarter about Y with the eye at (1, 2, 3).
  _sSerial::_sMatrix34 v = _sSerial::_sMatrix34::unit;
  v.m[0][0] = 0.0f, v.m[0][2] = -1.0f, v.m[2][0] = 1.0f, v.m[2][2] = 0.0f;
  const float eye[3] = {1.0f, 2.0f, 3.0f};
  for (int i = 0; i < 3; ++i) v.m[i][3] = -(v.m[i][0] * eye[0] + v.m[i][1] * eye[1] + v.m[i][2] * eye[2]);
  const _sSerial::_sMatrix34 m = cVostBack::placement(v);
  // The object's origin is 927.05 along the view's -z from the eye, and V x M is a pure
  // translation by (0, 0, -927.05).
  for (int i = 0; i < 3; ++i) {
    float t = v.m[i][3];
    for (int k = 0; k < 3; ++k) t += v.m[i][k] * m.m[k][3];
    EXPECT_NEAR(t, i == 2 ? -cVostBack::kDistance : 0.0f, 1e-3f) << i;
    for (int j = 0; j < 3; ++j) {
      float r = 0.0f;
      for (int k = 0; k < 3; ++k) r += v.m[i][k] * m.m[k][j];
      EXPECT_NEAR(r, i == j ? 1.0f : 0.0f, 1e-6f);
    }
  }
  // A singular view: the unit rotation.
  _sSerial::_sMatrix34 flat = _sSerial::_sMatrix34::unit;
  flat.m[1][1] = 0.0f;
  const _sSerial::_sMatrix34 u = cVostBack::placement(flat);
  EXPECT_EQ(u.m[1][1], 1.0f);
  EXPECT_FLOAT_EQ(u.m[2][3], -cVostBack::kDistance);
}

TEST(CarShopDataCheck, DriveLines) {
  char lines[5][96];
  seqCarShopDataCheck::driveLines(0x00000102u, 0x00100623u, lines);
  EXPECT_STREQ(lines[0], "makeID:1 carID:258");
  EXPECT_STREQ(lines[1], "tachoID:3") << "bit 0x100000: the low nibble";
  EXPECT_STREQ(lines[2], "5 MISSION");
  EXPECT_STREQ(lines[3], "4WD:1, FR:0, FF:0, MR:0") << "bits 0x200 and 0x400 both set";
  seqCarShopDataCheck::driveLines(0, 0x00070D50u, lines);
  EXPECT_STREQ(lines[1], "tachoID:5");
  EXPECT_STREQ(lines[2], "6 MISSION");
  EXPECT_STREQ(lines[3], "4WD:0, FR:0, FF:0, MR:1") << "MR clears FR and FF";
  EXPECT_STREQ(lines[4], "TURBO:1, SUPERCHARGER:1, MISSFIRING:1");
  seqCarShopDataCheck::driveLines(0, 0x400u, lines);
  EXPECT_STREQ(lines[3], "4WD:0, FR:1, FF:0, MR:0");
}

TEST(CarShopDataCheck, SlidersAtTheirStartsLeaveTheModelUnchanged) {
  const _sSerial::_sMatrix34 m = seqCarShopDataCheck::tuningMatrix(0, 0, 0, 1, 0, 0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, 1e-7f);
  }
  // X turns first: (0, 1, 0) by X 90 goes to (0, 0, 1), then Y 90 takes it to (1, 0, 0).
  const _sSerial::_sMatrix34 r = seqCarShopDataCheck::tuningMatrix(90, 90, 0, 2, 1, 0);
  EXPECT_NEAR(r.m[0][1], 2.0f, 1e-5f);
  EXPECT_NEAR(r.m[2][3], -1.0f, 1e-5f) << "the offset is turned, not scaled";
}

TEST(CarShopDataCheck, CategoryCameras) {
  const auto& muffler = seqCarShopDataCheck::vCam[2];
  EXPECT_FLOAT_EQ(muffler.afInterest[0], 0.68f);
  EXPECT_FLOAT_EQ(muffler.afEye[2], -2.79f);
  EXPECT_FLOAT_EQ(muffler.fSecond, 3.5f);
  const auto& sticker = seqCarShopDataCheck::vCam[17];
  EXPECT_FLOAT_EQ(sticker.afEye[2], -20.0f);
  EXPECT_FLOAT_EQ(sticker.afInterest[0], 0.0f);
  EXPECT_STREQ(seqCarShopDataCheck::kMessages[1], "PARTS CHANGE.");
}

// ---- On Mesa ----

class ScriptedUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class CarToolsOnMesa : public carmodel_test::TreeCarFixture {
protected:
  void SetUp() override {
    TreeCarFixture::SetUp();
    if (!made_ || HasFatalFailure()) return;
    modules_.clear();
    cSequenceManager::_pInstance = &sequences_;
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    _sInterface::resetForTest();
    _sInterface::execute();
    db_->carLists[0][0].pszName = tablevalue::copyText("Kite");
    db_->makerNames.push_back(tablevalue::copyText("Arvane"));
    ::testing::internal::CaptureStderr();
    captured_ = true;
  }
  void TearDown() override {
    if (captured_) (void)::testing::internal::GetCapturedStderr();
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      if (sequences_.getSequence(h) == nullptr) continue;
      sequences_.forceTerminate(h);
      sequences_.killSequence(h);
    }
    _sInterface::resetForTest();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    cSequenceManager::_pInstance = nullptr;
    TreeCarFixture::TearDown();
  }
  void step(uint32_t pressed = 0) {
    _sInterface::execute();
    ui_.ulTrg = pressed;
    frame([&] {
      cameras_->updateChannels(false);
      sequences_.routine(false);
    });
    ui_.ulTrg = 0;
  }
  // Three more cars for the first maker, copies of the reference car.
  void addCars(int extra) {
    auto cars = std::make_unique<cCarData[]>(static_cast<size_t>(1 + extra));
    for (int i = 0; i <= extra; ++i) {
      cCarData& c = cars[static_cast<size_t>(i)];
      const cCarData& kite = db_->carLists[0][0];
      c.pszName = tablevalue::copyText(i == 0 ? "Kite" : ("Kite " + std::to_string(i)).c_str());
      c.pszCode = tablevalue::copyText("ARV_KITE");
      c.pDefaultSpec->nCarID = static_cast<uint16_t>(i);
      for (const auto& p : kite.parts) c.parts.push_back(std::make_unique<cCarParts>(*p));
      for (const auto& p : kite.partsSets) c.partsSets.push_back(std::make_unique<cCarParts>(*p));
      c.pSoftParam.reset(new float[cCarData::kSoftParamCount]());
    }
    db_->carLists[0] = std::move(cars);
    db_->carCounts[0] = 1 + extra;
  }

  cAppModules modules_;
  cSequenceManager sequences_{&modules_};
  std::unique_ptr<cCameraInterface> cameras_;
  ScriptedUi ui_;
  bool captured_ = false;
};

TEST_F(CarToolsOnMesa, CarSelectRequestsAMakersCarsAndTurnsTheCar) {
  ASSERT_TRUE(made_);
  auto* test = new seqCarSelectTest;
  sequences_.regist(test, -1, false);
  step();
  ASSERT_FALSE(test->vecRequests.empty());
  EXPECT_EQ(test->vecRequests[0].usCarId, 0);
  EXPECT_EQ(test->vecRequests[0].ulRank, 0xFFFFFFFFu) << "one maker: the middle maker's rank";
  const float heading = test->fHeading;
  // A one-car maker: car 0 at rank 2, then again as the last car at rank 0; no car 1.
  test->vecRequests.clear();
  step(0x10);
  EXPECT_EQ(test->slLevel, seqCarSelectTest::kLEVEL_CAR);
  ASSERT_EQ(test->vecRequests.size(), 2u);
  EXPECT_EQ(test->vecRequests[0].ulRank, 2u);
  EXPECT_EQ(test->vecRequests[1].usCarId, 0);
  EXPECT_EQ(test->vecRequests[1].ulRank, 0u);
  EXPECT_NEAR(test->fHeading, heading + 0.02f, 1e-6f);
  // Into the colours and back out with the brake.
  step(0x10);
  EXPECT_EQ(test->slLevel, seqCarSelectTest::kLEVEL_COLOR);
  step(0x20);
  EXPECT_EQ(test->slLevel, seqCarSelectTest::kLEVEL_CAR);
  step(0x8);
  EXPECT_EQ(test->slLevel, seqCarSelectTest::kLEVEL_MAKER);
}

TEST_F(CarToolsOnMesa, CarSelectWrapsUpToTheLastCar) {
  ASSERT_TRUE(made_);
  addCars(3);
  auto* test = new seqCarSelectTest;
  sequences_.regist(test, -1, false);
  step();
  step(0x10);
  ASSERT_EQ(test->slLevel, seqCarSelectTest::kLEVEL_CAR);
  test->vecRequests.clear();
  step(0x2000);  // up from the first car wraps to the last, car 3
  ASSERT_EQ(test->vecRequests.size(), 2u) << "the last car and the one before; none after it";
  EXPECT_EQ(test->vecRequests[0].usCarId, 3);
  EXPECT_EQ(test->vecRequests[0].ulRank, 1u);
  EXPECT_EQ(test->vecRequests[1].usCarId, 2);
  EXPECT_EQ(test->vecRequests[1].ulRank, 0u);
}

TEST_F(CarToolsOnMesa, DataCheckOpensOnTheFirstCarAtTheMufflerCamera) {
  ASSERT_TRUE(made_);
  auto* check = new seqCarShopDataCheck;
  sequences_.regist(check, -1, false);
  step();
  EXPECT_EQ(check->usCarId, 0);
  EXPECT_EQ(check->slSelectedTab, 2);
  ASSERT_NE(check->pViewerCamera, nullptr);
  EXPECT_FLOAT_EQ(check->pViewerCamera->v3Interest.x, 0.68f);
  ASSERT_NE(check->pCarModel, nullptr);
  EXPECT_EQ(check->spec.nCarID, 0);
  EXPECT_EQ(check->slMessage, 0);
  step(0x8);
  step();
}

// A second car chosen on the panel: its own parts list, and its files read into the storage
// before the car is rebuilt.
TEST_F(CarToolsOnMesa, DataCheckSecondCarShowsItsOwnParts) {
  ASSERT_TRUE(made_);
  addCars(1);
  // The second car is fitted with the body kit set; the first with nothing beyond its own.
  db_->carLists[0][1].pDefaultSpec->partsInfo[0] = 0xFE03;
  db_->carLists[0][1].pDefaultSpec->partsInfo[1] = 0xFF00;
  auto* check = new seqCarShopDataCheck;
  sequences_.regist(check, -1, false);
  step();
  const std::vector<uint16_t> first(std::begin(check->pParts->equippedList), std::end(check->pParts->equippedList));
  ASSERT_NE(check->pPanel->getCarList(), nullptr);
  check->pPanel->getCarList()->setSelectedItemByParam(0x0001);
  step();
  EXPECT_EQ(check->usCarId, 0x0001);
  EXPECT_EQ(check->spec.nCarID, 0x0001);
  EXPECT_EQ(first[0], cCarPartsChangeManager::kEnd) << "the first car shows no custom part";
  EXPECT_EQ(check->pParts->equippedList[0], 0xFE03) << "the second car shows its own parts";
  EXPECT_EQ(check->spec.partsInfo[0], 0xFE03);
  EXPECT_TRUE(check->pCarStorage->isCompletedLoad());
  ASSERT_NE(check->pCarModel, nullptr);
  EXPECT_TRUE(check->pCarModel->isCompletedLoading());
  step(0x8);
  step();
}

}  // namespace
