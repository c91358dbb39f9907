// The tuning shop's preview: the model files of a part as a table (a set with a modelless and
// a skipped member, a single model, corner parts one- and two-sided, an overlong name left
// out), the shop's model files by kind, the car's turn the short way across 0/360, the pose
// table, the parts window's field of view, and when the car is rebuilt.
#include "game/attract/ShopPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/playerdata/CarData.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/carmodel/CarModelFakes.h"

namespace {

using namespace shop_preview;

cCarParts* addPart(cCarData& car, uint16_t id, const char* name, uint32_t attribute = 0, bool set = false) {
  auto p = std::make_unique<cCarParts>();
  p->ulID = id;
  p->ulAttribute = attribute;
  std::snprintf(p->szName, sizeof p->szName, "%s", name);
  cCarParts* raw = p.get();
  (set ? car.partsSets : car.parts).push_back(std::move(p));
  return raw;
}

TEST(ShopPreviewFiles, EachPartGivesItsModelFiles) {
  cCarData car;
  addPart(car, 0x8801, "sticker");               // a top bit: one model
  addPart(car, 0x0201, "wheel", 0x100);           // a corner part, two-sided
  addPart(car, 0x0301, "mirror");                // a corner part, one side
  addPart(car, 0xFC10, "none");                  // top six bits: no model
  addPart(car, 0x04FF, "skipped");               // low byte 0xFF in a set: skipped
  cCarParts* set = addPart(car, 0xFE05, "kit", 0, true);
  const uint16_t members[] = {0x8801, 0x04FF, 0xFC10, 0x0301, 0x9999, 0xFF00};
  std::copy(std::begin(members), std::end(members), set->tail.aMembers);
  std::string longName(300, 'x');
  addPart(car, 0x8802, longName.c_str());
  struct Row {
    uint16_t id;
    std::vector<std::string> files;
  };
  const Row rows[] = {
      {0x8801, {"R/CAR_A/sticker.zfo"}},
      {0x0201, {"R/CAR_A/wheel_FL.zfo", "R/CAR_A/wheel_FR.zfo"}},
      {0x0301, {"R/CAR_A/mirror_FL.zfo"}},
      {0xFC10, {}},
      {0xFE05, {"R/CAR_A/sticker.zfo", "R/CAR_A/mirror_FL.zfo"}},
      {0x7777, {}},
  };
  for (const Row& r : rows) {
    std::vector<std::string> out;
    addResourceList(car, "R", "CAR_A", r.id, out);
    EXPECT_EQ(out, r.files) << std::hex << r.id;
  }
  // A name longer than the field keeps to the field; a path beyond the buffer is left out.
  std::vector<std::string> out;
  addResourceList(car, std::string(200, 'r').c_str(), "CAR_A", 0x8802, out);
  EXPECT_TRUE(out.empty());
}

TEST(ShopPreviewFiles, TheFunctionalShopStopsACategoryAtAStepWithoutItsPart) {
  cCarData car;
  addPart(car, 0x1201, "PORT_POLISH");
  addPart(car, 0x1202, "BOA_UP");
  for (uint16_t id : {uint16_t{0x1201}, uint16_t{0x1299}, uint16_t{0x1202}}) {
    auto t = std::make_unique<cCarTuning>();
    t->nValue9 = id;
    car.tuning[0].push_back(std::move(t));
  }
  EXPECT_EQ(shopModelFiles(car, "R", "F", shop_catalogue::kFUNCTIONAL), (std::vector<std::string>{"R/F/PORT_POLISH.zfo"}));
}

TEST(ShopPreviewTurn, TheCarTurnsTheShortWayAndSnaps) {
  // From 10 toward 350: down through 0.
  float a = 10.0f;
  a = stepCarAngle(a, 350);
  EXPECT_FLOAT_EQ(a, 7.0f);
  a = stepCarAngle(a, 350);
  EXPECT_FLOAT_EQ(a, 4.0f);
  a = stepCarAngle(a, 350);
  EXPECT_FLOAT_EQ(a, 1.0f);
  a = stepCarAngle(a, 350);
  EXPECT_FLOAT_EQ(a, 358.0f) << "across 0";
  a = stepCarAngle(a, 350);
  EXPECT_FLOAT_EQ(a, 350.0f) << "355 is within 6 degrees: snapped";
  EXPECT_FLOAT_EQ(stepCarAngle(350.0f, 350), 350.0f) << "at the target it stays";
  EXPECT_FLOAT_EQ(stepCarAngle(100.0f, 190), 103.0f);
  EXPECT_NEAR(stepCarAngle(359.8f, kKeepTurning), 0.2f, 1e-4f);
  EXPECT_EQ(targetAngle(shop_catalogue::kACCESSORY, 11, -1), 10);
  EXPECT_EQ(targetAngle(shop_catalogue::kAERO, 5, -1), kKeepTurning);
  EXPECT_EQ(targetAngle(shop_catalogue::kFUNCTIONAL, 2, 2), 343);
  EXPECT_EQ(targetAngle(shop_catalogue::kFUNCTIONAL, 0, 0), 0);
  EXPECT_EQ(targetAngle(shop_catalogue::kFUNCTIONAL, shop_catalogue::kCategoryExit, 0), kKeepTurning);
}

TEST(ShopPreviewPose, TheTuningModelsPoseAndTheWindowsFieldOfView) {
  struct Row {
    const char* name;
    int32_t kind;
  };
  const Row rows[] = {{"LIGHTWEIGHT_LV2", 1}, {"SPOT", 1}, {"PORT_POLISH", 2}, {"PORT_POLISH_ROTARY", 3}, {"BOA_UP", 4},
                      {"LIGHTWEIGHT_LV1", 5}, {"SIDE_PORT_TUNING", 6}, {"RACE_ENGINE", 7}, {"SUPER_CHARGER", 8},
                      {"SUPER_CHARGER2", 0},  {"spot", 0}, {nullptr, 0}};
  for (const Row& r : rows) EXPECT_EQ(poseKindOf(r.name), r.kind) << (r.name != nullptr ? r.name : "null");
  // A radius seen from the eye (0, 5, 10) fills the window: tan(fov / 2) = r / sqrt(125).
  for (float r : {0.5f, 2.0f, 11.18034f}) EXPECT_NEAR(std::tan(fieldOfViewFor(r) / 2.0f), r / std::sqrt(125.0f), 1e-5f) << r;
  EXPECT_NEAR(fieldOfViewFor(11.18034f), 3.14159265f / 2.0f, 1e-4f);
}

TEST(ShopPreviewReload, BrowsingRebuildsOnlyChangedPartsAPurchaseRebuildsBoth) {
  auto db = carmodel_test::makeFixtureCarDB({{0x0001, 3, 0}});
  carmodel_test::ModelWorld world;
  carmodel_test::ModelCreators creators(&world);
  cShopPreview preview;
  preview.setUp();
  cCarSpec car;
  car.nCarID = 0x0001;
  car.partsInfo[0] = 0x0101;
  car.partsInfo[1] = 0x4101;
  car.partsInfo[2] = cCarSpec::kPartsEnd;
  car.nColorIdx = 2;
  cCarPartsChangeManager parts;
  parts.initialize(0x0001, car.partsInfo, 0);
  // The same parts in another order: no request.
  parts.testList[0] = 0x4101;
  parts.testList[1] = 0x0101;
  parts.testList[2] = cCarSpec::kPartsEnd;
  preview.reloadCar(car, parts, false, false, 1);
  EXPECT_EQ(preview.aulRequests[0], 0u);
  EXPECT_EQ(preview.aulRequests[1], 0u);
  EXPECT_EQ(preview.slHold, 0);
  EXPECT_EQ(car.nColorIdx, 1) << "outside paint the remembered colour";
  // Another part: the main selector only.
  parts.testList[1] = 0x7C01;
  preview.reloadCar(car, parts, false, true, 0);
  EXPECT_EQ(preview.aulRequests[0], 1u);
  EXPECT_EQ(preview.aulRequests[1], 0u);
  EXPECT_EQ(preview.slHold, 2);
  EXPECT_EQ(car.partsInfo[1], 0x7C01);
  EXPECT_EQ(car.nColorIdx, 1) << "in the paint category the colour is left";
  // A purchase, even of unchanged parts: both.
  preview.reloadCar(car, parts, true, false, 1);
  EXPECT_EQ(preview.aulRequests[0], 2u);
  EXPECT_EQ(preview.aulRequests[1], 1u);
  preview.release();
  db->unpublish();
}

}  // namespace
