// The stand-alone car without a display: built from a storage it is given or from one it
// loads itself, placed by a car state, drawing its parts, wheels and plate light but never its
// light cones, and empty again after destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/carmodel/CarRenderObj.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/renderer/CarObject.h"
#include "game/tests/carmodel/CarBuilderFixture.h"

namespace {

using mkscenedb::CarPart;

// Builds a small car from files written to a temporary folder and checks the car object through
// build, placement, drawing and teardown. SetUp writes a body with two locators, one tyre, a light
// cone and a plate light; each test then calls loadStorage() before handing storage_ to the car.
// What was drawn is read back as model names from the main scene's queue, so the names given to
// the written models must match those the tests look up.
class CarRenderObjTest : public carmodel_test::CarBuilderFixture {
protected:
  void SetUp() override {
    CarBuilderFixture::SetUp();
    addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
    addPart(0x0101, 0, "tire");
    // The licence locator leads to the one plate light and the head lamp locator to the one light
    // cone that the tests count.
    writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body",
                   {{"Locator_License", {0x4101, 0xF801, 0, 0}, {0, 0.5f, -2}},
                    {"Locator_HeadL_L", {0x4101, 0xF8FF, 0, 0}, {0.6f, 0.6f, 2}}}));
    writePart(part(0x0101, 0, "tire"), "tire_FL.zfo");
    writeText("body.ini", "[ irradiate_effect_Locator_HeadL_L ]\ncolor_type = 1\n");
    for (const char* f : {"LIGHT/LightConeYellowDry.zfo", "NUMBER_PLATE/LicensePlateLight.zfo"}) {
      // The model is named by the file's stem: "LIGHT/LightConeYellowDry.zfo" gives
      // "LightConeYellowDry", the name looked up after drawing.
      _sSerial::_sSceneDatabase* db = mkscenedb::makeLightModel(std::filesystem::path(f).stem().c_str(), 0xFFFFFFFFu);
      writeDatabase(db, dir_.path() + "/" + f);
      db->unlink();
    }
  }
  // A set folds repeats, so several wheels sharing the model "tire" give one entry; it shows
  // whether a model was queued, not how often.
  std::set<std::string> drawnModels() const {
    std::set<std::string> out;
    for (_sModel* model : queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN)) out.insert(model->getName());
    return out;
  }
};

TEST_F(CarRenderObjTest, BuildsFromAGivenOrItsOwnStorage) {
  loadStorage();
  for (bool own : {false, true}) {
    SCOPED_TRACE(own);
    cCarRenderObj car;
    car.initialize(spec({0x4101, 0x0101}), own ? nullptr : &storage_);
    EXPECT_EQ(car.ownsStorage(), own);
    EXPECT_EQ(car.getStorage() == &storage_, !own);
    ASSERT_NE(car.getRoot(), nullptr);
    EXPECT_STREQ(car.getRoot()->getName(), "root");
    // Two parts go in but one part object comes out: the tyre 0x0101 is held by the tyre model
    // instead.
    ASSERT_EQ(car.getPartsObjects().size(), 1u);
    EXPECT_TRUE(car.getPartsObjects()[0]->isLoaded());
    ASSERT_EQ(car.getLightConeObjects().size(), 1u);
    ASSERT_EQ(car.getPlateLightObjects().size(), 1u);
    ASSERT_NE(car.getTireModel(), nullptr);
    EXPECT_TRUE(car.getTireModel()->getCarObject(3)->isLoaded());
    EXPECT_FALSE(car.isCompleted());

    // The state places the body and the wheels.
    cCarState state;
    state.matrix = _sSerial::_sMatrix34::unit;
    state.matrix.m[0][3] = 5.0f;
    for (int i = 0; i < 4; ++i) state.tireMatrix[i] = state.tireHubMatrix[i] = _sSerial::_sMatrix34::unit;
    state.tireMatrix[2].m[2][3] = -1.25f;
    car.update(&state);
    EXPECT_FLOAT_EQ(car.getPartsObjects()[0]->getWorldMatrixPtr()->m[0][3], 5.0f);
    // The licence locator's x is 0, so the plate light's x equals the body's 5.
    EXPECT_FLOAT_EQ(car.getPlateLightObjects()[0]->getWorldMatrixPtr()->m[0][3], 5.0f);
    EXPECT_FLOAT_EQ(car.getTireModel()->getCarObject(2)->getWorldMatrixPtr()->m[2][3], -1.25f);

    // Without this, models queued earlier, such as in the loop's first pass, could satisfy the
    // checks below.
    clearQueues();
    car.draw();
    const std::set<std::string> drawn = drawnModels();
    EXPECT_TRUE(drawn.count("body")) << "part objects draw";
    EXPECT_TRUE(drawn.count("tire")) << "the wheels draw";
    EXPECT_TRUE(drawn.count("LicensePlateLight")) << "the plate light draws";
    EXPECT_FALSE(drawn.count("LightConeYellowDry")) << "the cones never draw";

    car.destroy();
    EXPECT_EQ(car.getRoot(), nullptr);
    EXPECT_TRUE(car.getPartsObjects().empty());
    EXPECT_TRUE(car.getLightConeObjects().empty());
    EXPECT_EQ(car.getStorage(), nullptr);
    EXPECT_EQ(car.getTireModel(), nullptr);
    car.draw();  // empty: nothing, no crash
  }
  // The given storage is the caller's and still holds its files.
  EXPECT_NE(storage_.getSceneDatabase((carDir() + "/body.zfo").c_str()), nullptr);
}

// The second spec drops the body with no destroy() between, so a body or cone left from the first
// build would show in the lists.
TEST_F(CarRenderObjTest, InitialisingAgainRebuildsFromScratch) {
  loadStorage();
  cCarRenderObj car;
  car.initialize(spec({0x4101}), &storage_);
  car.initialize(spec({0x0101}), &storage_);
  EXPECT_NE(car.getRoot(), nullptr);
  EXPECT_TRUE(car.getPartsObjects().empty());
  EXPECT_TRUE(car.getLightConeObjects().empty());
  EXPECT_TRUE(car.getTireModel()->getCarObject(0)->isLoaded());
}

}  // namespace
