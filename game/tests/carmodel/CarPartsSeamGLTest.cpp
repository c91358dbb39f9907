// The car builder and the tyre model with the installed parts seam (the real combiners and
// parts textures) on the tests' Mesa with the renderer set up whole: the data tree's reference
// car with its plate and sticker files, built by cCarRenderObj from its own storage and seen
// from the side. The builder makes the plate and sticker objects from their models; the tyre
// model's combine succeeds and the combined wheels draw where the part wheels drew, and follow
// the steering as the parts do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/scene/zirn_model.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarRenderObj.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/seam/CarPartsSeam.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShadowingObject.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

using carmodel_test::TreeCarDB;

class CarPartsSeamGLTest : public carmodel_test::CarFrameFixture {
protected:
  void SetUp() override {
    CarFrameFixture::SetUp();
    if (!made_) return;
    ASSERT_NE(iCarPartsSeam::get(), nullptr) << "the game's parts seam is installed from the start";
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(mkscenedb::writePlateFiles("data/CAR", mkscenedb::plateTexts()));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    camera_.vPosition = {7.0f, 0.7f, 0.0f};
    camera_.vInterest = {0.0f, 0.6f, 0.0f};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {-1, 0, 0};
    camera_.setLookAt();
    camera_.setPerspective(0.8f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
    makeDatabase();
  }
  void TearDown() override {
    car_.reset();
    if (db_ != nullptr) db_->unpublish();
    db_.reset();
    services_.stop();
    CarFrameFixture::TearDown();
  }

  void makeDatabase() { db_ = carmodel_test::makeReferenceCarDB(); }
  static cCarSpec spec() { return carmodel_test::referenceCarSpec(); }
  static cCarState pose(float steer) { return carmodel_test::referenceCarPose(steer); }
  // One frame of the wheels alone.
  std::vector<uint8_t> wheels() {
    return frame([this] { car_->getTireModel()->draw(); });
  }
  void project(const _sVector3d& p, int* x, int* y) const {
    carmodel_test::projectToWindow(camera_, windowWidth(), windowHeight(), p, x, y);
  }
  bool covered(const std::vector<uint8_t>& rgba, const _sVector3d& p) const {
    return carmodel_test::coveredAt(camera_, windowWidth(), windowHeight(), rgba, p);
  }
  // Pixels that differ from the background (the frame's corner).
  static size_t drawn(const std::vector<uint8_t>& rgba) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      bool differs = false;
      for (int k = 0; k < 3; ++k) differs = differs || std::abs(rgba[i + k] - rgba[k]) > 8;
      n += differs ? 1 : 0;
    }
    return n;
  }
  // Pixels drawn in frame a and background in frame b.
  static size_t onlyIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    auto isDrawn = [](const std::vector<uint8_t>& rgba, size_t i) {
      for (int k = 0; k < 3; ++k) {
        if (std::abs(rgba[i + k] - rgba[k]) > 8) return true;
      }
      return false;
    };
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) n += isDrawn(a, i) && !isDrawn(b, i) ? 1 : 0;
    return n;
  }
  static cCarObject* named(const std::vector<cCarObject*>& objects, const char* name) {
    for (cCarObject* object : objects) {
      if (std::string(object->getName()) == name) return object;
    }
    return nullptr;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<TreeCarDB> db_;
  std::unique_ptr<cCarRenderObj> car_;
};

TEST_F(CarPartsSeamGLTest, BuilderListsAndMakesThePlateAndStickerObjects) {
  const iCarPartsSeam* seam = iCarPartsSeam::get();
  EXPECT_STREQ(seam->getNumberPlateModelFileName(), "/NUMBER_PLATE/LicensePlate.zfo");
  EXPECT_STREQ(seam->getMOTModelFileName(), "/MOT/MOT.zfo");
  // The car's files name the plate's and the sticker's below the car data root.
  cResourceList list;
  cCarRenderObj::addResource(mkscenedb::kReferenceCar, spec().partsInfo, &list, true);
  std::vector<std::string> files;
  for (unsigned long i = 0; i < list.getResourceNumber(); ++i) files.emplace_back(list.getResourceName(i));
  for (const char* file : {"./data/CAR/NUMBER_PLATE/LicensePlate.zfo", "./data/CAR/NUMBER_PLATE/lp_homecity_k.tga",
                           "./data/CAR/NUMBER_PLATE/lp_numeric_k.tga", "./data/CAR/MOT/MOT.zfo",
                           "./data/CAR/MOT/mot_all_k.tga"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
  }

  car_ = std::make_unique<cCarRenderObj>();
  car_->initialize(spec(), nullptr);
  const std::vector<cCarObject*>& objects = car_->getPartsObjects();
  cCarObject* plate = named(objects, "number plate");
  cCarObject* sticker = named(objects, "mot");
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(sticker, nullptr);
  EXPECT_TRUE(plate->isLoaded());
  EXPECT_TRUE(sticker->isLoaded());
  EXPECT_EQ(plate->usPartsID, cCarBuilder::kFUNC_NUMBER_PLATE_LIGHT);
  EXPECT_EQ(sticker->usPartsID, cCarBuilder::kFUNC_MOT);
  // Each made from its own model, loaded from the data tree's files.
  ASSERT_NE(plate->getSceneDatabase(), nullptr);
  ASSERT_NE(sticker->getSceneDatabase(), nullptr);
  EXPECT_NE(plate->getSceneDatabase(), sticker->getSceneDatabase());
  // The nine part objects of the car without them, and these two.
  EXPECT_EQ(objects.size(), 11u);
}

TEST_F(CarPartsSeamGLTest, CombinedWheelsDrawWhereThePartWheelsDrew) {
  car_ = std::make_unique<cCarRenderObj>();
  car_->initialize(spec(), nullptr);
  cCarTireModel* tires = car_->getTireModel();
  ASSERT_NE(tires, nullptr);
  cCarState straight = pose(0.0f);
  car_->update(&straight);

  // Without a combine the combined switch draws nothing.
  tires->setEnableCombinedObject(true);
  EXPECT_EQ(drawn(wheels()), 0u);
  tires->setEnableCombinedObject(false);
  ASSERT_GT(drawn(wheels()), 200u);

  // The combine attaches the wheels' materials anew; the parts are drawn after it, as the
  // combined objects are.
  ASSERT_TRUE(tires->combine(nullptr, nullptr, 0));
  car_->update(&straight);
  const std::vector<uint8_t> parts = wheels();
  for (int32_t i = 0; i < cCarTireModel::kWheels; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(tires->getCombinedTireObject(i), nullptr);
    ASSERT_NE(tires->getCombinedCaliperObject(i), nullptr);
    ASSERT_NE(tires->getCombinedShadowObject(i), nullptr);
    EXPECT_TRUE(tires->getCombinedTireObject(i)->isLoaded());
  }
  tires->setEnableCombinedObject(true);
  car_->update(&straight);
  const std::vector<uint8_t> combined = wheels();
  for (float z : {1.3f, -1.3f}) {
    EXPECT_TRUE(covered(parts, {0.86f, 0.32f, z})) << "the part wheel at " << z;
    EXPECT_TRUE(covered(combined, {0.86f, 0.32f, z})) << "the combined wheel at " << z;
  }
  EXPECT_FALSE(covered(combined, {0.86f, 0.32f, 0.0f})) << "between the wheels";
  // The combined wheels look like the part wheels: the calipers' two boxes (triangle lists of
  // one material) join into one strip that keeps every triangle, so the calipers and the discs
  // they pass behind agree but for a few edge pixels.
  EXPECT_LE(differing(parts, combined, 8), drawn(parts) / 100);
  EXPECT_LE(onlyIn(combined, parts) + onlyIn(parts, combined), drawn(parts) / 100);
  // Each wheel's shadow copy holds its tyre, a caster by name (8 box corners); the disc inside
  // it is named a non-caster.
  for (int32_t i = 0; i < cCarTireModel::kWheels; ++i) {
    const std::vector<_sModel*>& models = tires->getCombinedShadowObject(i)->getModels();
    ASSERT_EQ(models.size(), 1u);
    const _sSerial::_sShapeHeader* header = models[0]->getShapeHeader();
    ASSERT_EQ(header->getShapeNumber(), 1);
    EXPECT_EQ(header->getShape(0)->displayList->geometry->vertexNumber, 8u) << i;
  }

  // Steered, the combined front wheels turn with the parts' and the rear ones stay.
  cCarState steered = pose(1.2f);
  car_->update(&steered);
  const std::vector<uint8_t> turnedCombined = wheels();
  EXPECT_GT(differing(combined, turnedCombined, 8), 20u);
  tires->setEnableCombinedObject(false);
  car_->update(&steered);
  const std::vector<uint8_t> turnedParts = wheels();
  EXPECT_LE(differing(turnedParts, turnedCombined, 8), drawn(turnedParts) / 100);

  // A second combine rebuilds every wheel from the same objects.
  ASSERT_TRUE(tires->combine(nullptr, nullptr, 0));
  tires->setEnableCombinedObject(true);
  car_->update(&steered);
  const std::vector<uint8_t> again = wheels();
  EXPECT_EQ(onlyIn(again, turnedCombined) + onlyIn(turnedCombined, again), 0u);
}

}  // namespace
