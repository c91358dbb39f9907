// The stand-alone car on the tests' Mesa with the renderer set up whole: the data tree's
// reference car (tools/mkscenedb's car writer) built by cCarRenderObj from its own storage,
// once from the data folder and once from the car archive, seen from the side. The body and
// the wheels show where they project; steering moves the front wheels' pixels and no others.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/zirn_shader.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarRenderObj.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Render.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

using carmodel_test::TreeCarDB;

class CarRenderObjGLTest : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (!made_) return;
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    camera_.vPosition = {7.0f, 0.7f, 0.0f};
    camera_.vInterest = {0.0f, 0.6f, 0.0f};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {-1, 0, 0};
    camera_.setLookAt();
    camera_.setPerspective(0.8f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
  }
  void TearDown() override {
    car_.reset();
    if (db_ != nullptr) db_->unpublish();
    db_.reset();
    services_.stop();
    RendererFixture::TearDown();
  }
  int windowWidth() const override { return 320; }
  int windowHeight() const override { return 240; }

  void makeDatabase() { db_ = carmodel_test::makeReferenceCarDB(); }
  static cCarSpec spec() { return carmodel_test::referenceCarSpec(); }
  static cCarState pose(float steer) { return carmodel_test::referenceCarPose(steer); }
  std::vector<uint8_t> frame() {
    return mainPassFrame([this] { car_->draw(); });
  }
  void project(const _sVector3d& p, int* x, int* y) const {
    carmodel_test::projectToWindow(camera_, windowWidth(), windowHeight(), p, x, y);
  }
  bool covered(const std::vector<uint8_t>& rgba, const _sVector3d& p) const {
    return carmodel_test::coveredAt(camera_, windowWidth(), windowHeight(), rgba, p);
  }
  // Pixels that differ between two frames inside the window's columns of a car z range.
  size_t changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float z0, float z1) const {
    int xa = 0, xb = 0, y = 0;
    project({0, 0, z0}, &xa, &y);
    project({0, 0, z1}, &xb, &y);
    if (xa > xb) std::swap(xa, xb);
    size_t n = 0;
    for (int row = 0; row < windowHeight(); ++row) {
      for (int col = std::max(xa, 0); col <= std::min(xb, windowWidth() - 1); ++col) {
        const size_t at = (static_cast<size_t>(row) * windowWidth() + col) * 4;
        for (int k = 0; k < 3; ++k) {
          if (a[at + k] != b[at + k]) {
            ++n;
            break;
          }
        }
      }
    }
    return n;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<TreeCarDB> db_;
  std::unique_ptr<cCarRenderObj> car_;
};

TEST_F(CarRenderObjGLTest, TheReferenceCarFromFolderAndArchive) {
  for (bool archive : {false, true}) {
    SCOPED_TRACE(archive ? "archive" : "folder");
    if (archive) {
      const std::string command = std::string(MKXAF_PATH) + " data/CAR data/CAR.xaf";
      ASSERT_EQ(std::system(command.c_str()), 0);
    }
    car_.reset();
    if (db_ != nullptr) db_->unpublish();
    makeDatabase();
    EXPECT_EQ(db_->isXafOpen(), archive);
    EXPECT_STREQ(db_->getRoot(), archive ? "CAR:CAR" : "./data/CAR");
    car_ = std::make_unique<cCarRenderObj>();
    car_->initialize(spec(), nullptr);
    // Body, lamp pod, glass, driver, stickers, decal, muffler; the tyres and calipers apart.
    EXPECT_EQ(car_->getPartsObjects().size(), 9u);
    EXPECT_EQ(car_->getLightConeObjects().size(), 2u);
    for (cCarObject* object : car_->getPartsObjects()) EXPECT_TRUE(object->isLoaded()) << object->getName();

    cCarState straight = pose(0.0f);
    car_->update(&straight);
    const std::vector<uint8_t> still = frame();
    EXPECT_TRUE(covered(still, {0.86f, 0.65f, 0.0f})) << "the body's flank";
    EXPECT_FALSE(covered(still, {0.86f, 2.2f, 0.0f})) << "above the roof";
    for (float z : {1.3f, -1.3f}) {
      EXPECT_TRUE(covered(still, {0.86f, 0.1f, z})) << "the wheel below the body at " << z;
    }
    EXPECT_FALSE(covered(still, {0.86f, 0.1f, 0.0f})) << "between the wheels, under the sill";

    cCarState steered = pose(1.2f);
    car_->update(&steered);
    const std::vector<uint8_t> turned = frame();
    EXPECT_GT(changed(still, turned, 0.8f, 1.8f), 20u) << "the front wheels turn";
    EXPECT_EQ(changed(still, turned, -1.8f, -0.8f), 0u) << "the rear wheels stay";
    car_.reset();
    if (archive) db_->closeXaf();
  }
}

// Every material of the car's parts and wheels draws with the program it names: none falls to
// the driver's error look (opaque magenta) for a texture its program samples and the material
// lacks, and the body shows its paint, red, where its flanks project.
TEST_F(CarRenderObjGLTest, EveryMaterialDrawsItsOwnProgramAndTheBodyItsPaint) {
  makeDatabase();
  car_ = std::make_unique<cCarRenderObj>();
  car_->initialize(spec(), nullptr);
  cCarState straight = pose(0.0f);
  car_->update(&straight);
  const std::vector<uint8_t> still = frame();

  std::vector<cCarObject*> objects = car_->getPartsObjects();
  cCarTireModel* tires = car_->getTireModel();
  ASSERT_NE(tires, nullptr);
  for (unsigned long i = 0; i < tires->getCarObjectNumber(); ++i) {
    if (tires->getCarObject(i) != nullptr) objects.push_back(tires->getCarObject(i));
  }
  size_t materials = 0;
  for (cCarObject* object : objects) {
    for (_sModel* model : object->getModels()) {
      const _sSerial::_sShapeHeader* header = model->getShapeHeader();
      for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
        const _sSerial::_sState* state = header->getShape(i)->state;
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->shader, nullptr) << state->getName();
        EXPECT_STREQ(state->shader->getName(), state->shaderName.getText()) << object->getName() << " " << state->getName();
        ++materials;
      }
    }
  }
  EXPECT_GE(materials, 16u) << "the parts' and wheels' shapes were all seen";

  for (float z : {1.6f, -1.6f}) {
    int x = 0, y = 0;
    project({0.86f, 0.9f, z}, &x, &y);
    ASSERT_TRUE(x >= 0 && x < windowWidth() && y >= 0 && y < windowHeight());
    const uint8_t* rgb = &still[(static_cast<size_t>(y) * windowWidth() + x) * 4];
    SCOPED_TRACE(::testing::Message() << "the flank at z " << z << ": " << int(rgb[0]) << "," << int(rgb[1]) << ","
                                      << int(rgb[2]));
    EXPECT_GT(rgb[0], 40) << "lit paint";
    EXPECT_GT(rgb[0], 3 * rgb[1]);
    EXPECT_GT(rgb[0], 3 * rgb[2]) << "red, not the error magenta";
  }
}

}  // namespace
