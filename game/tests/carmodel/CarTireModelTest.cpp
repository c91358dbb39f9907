// The tyre model without a display: the wheel placements taken from a car state (right wheels
// turned, fender pushes), the fender codes, the model files it lists, the objects it makes
// from a parts list and a storage, the brake heat and the draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShadowingObject.h"
#include "game/tests/fakes/CarPartsFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RenderObjectSupport.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sMatrix34;

// A car database that only answers which files exist (on the file system: no archive).
class FileOnlyCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

cCarParts part(uint16_t id, uint32_t attribute, const char* name) {
  cCarParts p;
  p.ulID = id;
  p.ulAttribute = attribute;
  std::snprintf(p.szName, sizeof p.szName, "%s", name);
  return p;
}

// A rotation about y by angle with the translation t.
_sMatrix34 placement(float angle, float tx, float ty, float tz) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][0] = std::cos(angle);
  m.m[0][2] = std::sin(angle);
  m.m[2][0] = -std::sin(angle);
  m.m[2][2] = std::cos(angle);
  m.m[0][3] = tx;
  m.m[1][3] = ty;
  m.m[2][3] = tz;
  return m;
}

void expectNear(const _sMatrix34& a, const _sMatrix34& b, const char* what) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
  }
}

class CarTireModelTest : public renderer_test::RenderObjectFixture {
protected:
  std::vector<std::string> knownShaders() const override { return {"carDSC1GF", "carDF", "add", "shadowMap"}; }
};

TEST_F(CarTireModelTest, FenderCodesUseTheLowFourBits) {
  struct Case {
    unsigned long code;
    uint8_t front, rear;  // after the code, starting from front 2, rear 7
  };
  const Case cases[] = {
      {0, 2, 7}, {1, 1, 7}, {3, 3, 7}, {4, 2, 1}, {5, 2, 2}, {15, 2, 12}, {0x10, 2, 7}, {0x25, 2, 2}, {0xFFFFFFF3ul, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    cCarTireModel tires;
    tires.setFenderOffset(2);
    tires.setFenderOffset(10);
    tires.setFenderOffset(c.code);
    EXPECT_EQ(tires.getFrontFenderOffset(), c.front);
    EXPECT_EQ(tires.getRearFenderOffset(), c.rear);
  }
}

TEST_F(CarTireModelTest, HandledPartsAreTyresAndCalipers) {
  const struct {
    uint16_t id;
    bool handled;
  } cases[] = {{0x0000, true}, {0x3FFF, true}, {0x4000, false}, {0x93FF, false},
               {0x9400, true}, {0x94FF, true}, {0x9500, false}, {0xF801, false}};
  for (const auto& c : cases) EXPECT_EQ(cCarTireModel::isHandledParts(c.id), c.handled) << std::hex << c.id;
  EXPECT_STREQ(cCarTireModel::s_szBodySuffix[0], "FL");
  EXPECT_STREQ(cCarTireModel::s_szBodySuffix[1], "FR");
  EXPECT_STREQ(cCarTireModel::s_szBodySuffix[2], "RL");
  EXPECT_STREQ(cCarTireModel::s_szBodySuffix[3], "RR");
}

TEST_F(CarTireModelTest, ListsOnlyTheModelFilesTheCarDataHolds) {
  vantortest::TempDir dir("tires");
  ASSERT_TRUE(dir.made());
  for (const char* file : {"wheelA_FL.zfo", "wheelA_FR.zfo", "wheelB_FL.zfo", "cal.zfo"}) ASSERT_FALSE(dir.write(file, {1}).empty());
  FileOnlyCarDB db;
  db.publish();
  const std::string base = dir.path();
  struct Case {
    cCarParts parts;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {part(0x0001, 0, "wheelA"), {"wheelA_FL.zfo"}},
      {part(0x0001, 1u << 8, "wheelA"), {"wheelA_FL.zfo", "wheelA_FR.zfo"}},
      {part(0x0002, 1u << 8, "wheelB"), {"wheelB_FL.zfo"}},  // its FR model is missing
      {part(0x0003, 0, "wheelC"), {}},
      {part(0x9401, 1u << 8, "cal"), {"cal.zfo"}},
      {part(0x9402, 0, "none"), {}},
      {part(0x4001, 0, "cal"), {}},  // not a tyre or caliper part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.szName + std::string(" ") + std::to_string(c.parts.getPartID()));
    cResourceList list;
    cCarTireModel::getResourceFileName(&c.parts, base.c_str(), &list);
    ASSERT_EQ(list.getResourceNumber(), c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(list.getResourceName(i), base + "/" + c.files[i]);
      EXPECT_EQ(list.getResourceType(i), cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
  db.unpublish();
  // Without a car database nothing is known to exist.
  cResourceList list;
  const cCarParts wheel = part(0x0001, 1u << 8, "wheelA");
  cCarTireModel::getResourceFileName(&wheel, base.c_str(), &list);
  EXPECT_EQ(list.getResourceNumber(), 0u);
}

TEST_F(CarTireModelTest, WheelsFollowTheStateTurnedAndPushedOut) {
  cCarState state;
  // Front wheels steered by 0.3 rad, rear ones straight; hubs placed apart from the spin.
  const float steer[4] = {0.3f, 0.3f, 0.0f, 0.0f};
  const float x[4] = {0.8f, -0.8f, 0.8f, -0.8f};
  const float z[4] = {1.3f, 1.3f, -1.2f, -1.2f};
  for (int i = 0; i < 4; ++i) {
    state.tireMatrix[i] = placement(steer[i], x[i], 0.3f, z[i]);
    state.tireHubMatrix[i] = placement(steer[i], x[i], 0.35f, z[i]);
    state.brakeHeat[i] = 0.0f;
  }
  struct Case {
    unsigned long fenderCodes[2];
    float front, rear;  // outward push
  };
  const Case cases[] = {{{0, 0}, 0.0f, 0.0f}, {{5, 0}, 0.0f, 0.04f}, {{2, 7}, 0.02f, 0.08f}, {{3, 15}, 0.03f, 0.24f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    cCarTireModel tires;
    tires.initialize();
    for (unsigned long code : c.fenderCodes) tires.setFenderOffset(code);
    tires.update(&state);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const bool right = i == 1 || i == 3;
      const float push = (i < 2 ? c.front : c.rear) * (right ? -1.0f : 1.0f);
      // The axle of a steered wheel is its own x axis: (cos, 0, -sin) in the car.
      const float ax = std::cos(steer[i]);
      const float az = -std::sin(steer[i]);
      _sMatrix34 hub = state.tireHubMatrix[i];
      hub.m[0][3] += ax * push;
      hub.m[2][3] += az * push;
      expectNear(tires.getHubMatrix(i), hub, "hub");
      // The right-hand wheels show the left model half a turn about y: x and z flip.
      _sMatrix34 spin = right ? placement(steer[i] + static_cast<float>(M_PI), x[i], 0.3f, z[i]) : state.tireMatrix[i];
      spin.m[0][3] += ax * push;
      spin.m[2][3] += az * push;
      expectNear(tires.getSpinMatrix(i), spin, "spin");
    }
    // The objects follow the model's matrices.
    for (unsigned long i = 0; i < 4; ++i) {
      EXPECT_EQ(tires.getCarObject(i)->getWorldMatrixPtr(), &tires.getSpinMatrix(static_cast<int32_t>(i)));
      EXPECT_EQ(tires.getCarObject(4 + i)->getWorldMatrixPtr(), &tires.getHubMatrix(static_cast<int32_t>(i)));
    }
  }
}

TEST_F(CarTireModelTest, EmptyInitialiseMakesEightObjectsAndClearsOffsets) {
  cCarTireModel tires;
  EXPECT_EQ(tires.getCarObjectNumber(), 0u);
  EXPECT_EQ(tires.getCarObject(0), nullptr);
  tires.setFenderOffset(2);
  tires.setFenderOffset(6);
  tires.initialize();
  EXPECT_EQ(tires.getCarObjectNumber(), 8u);
  EXPECT_EQ(tires.getFrontFenderOffset(), 0);
  EXPECT_EQ(tires.getRearFenderOffset(), 0);
  for (unsigned long i = 0; i < 8; ++i) {
    ASSERT_NE(tires.getCarObject(i), nullptr);
    EXPECT_FALSE(tires.getCarObject(i)->isLoaded());
  }
  EXPECT_EQ(tires.getCarObject(8), nullptr);
  // Empty objects draw nothing.
  tires.draw();
  tires.drawBackMirrorModel();
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR), 0u);
  tires.destroy();
  EXPECT_EQ(tires.getCarObjectNumber(), 0u);
}

TEST_F(CarTireModelTest, HeatDrawOrderAndSwitchesReachTheObjects) {
  cCarTireModel tires;
  tires.initialize();
  // Each object gets its own header, named after its place, with a "_heat" material.
  std::vector<std::string> names;
  for (unsigned long i = 0; i < 8; ++i) {
    names.push_back((i < 4 ? "tire" : "caliper") + std::to_string(i % 4));
    _sSerial::_sSceneDatabase* db = build({names.back()}, {{{"disc_heat", 2, "add"}}});
    tires.getCarObject(i)->load(db, nullptr);
  }
  ASSERT_EQ(tires.getCarObjectNumber(), 8u);
  cCarState state;
  const float heat[4] = {-0.5f, 0.5f, 1.0f, 3.0f};
  const uint8_t stored[4] = {0, 127, 255, 255};
  for (int i = 0; i < 4; ++i) state.brakeHeat[i] = heat[i];
  tires.setEnableDrawShadow(true);
  tires.setEnableClipShadow(true);
  tires.update(&state);
  for (unsigned long i = 0; i < 4; ++i) {
    cCarObject* tire = tires.getCarObject(i);
    ASSERT_EQ(tire->getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).materials.size(), 1u);
    EXPECT_EQ(tire->getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).materials[0]->opacity, stored[i]) << i;
    EXPECT_TRUE(tire->isEnableDrawShadow());
    EXPECT_TRUE(tire->isEnableClipShadow());
  }
  tires.setEnableDrawShadow(false);
  tires.update(&state);
  EXPECT_FALSE(tires.getCarObject(2)->isEnableDrawShadow());
  EXPECT_TRUE(tires.getCarObject(2)->isEnableClipShadow());

  clearQueues();
  tires.draw();
  std::vector<std::string> drawn;
  for (_sModel* model : queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN)) drawn.push_back(model->getName());
  EXPECT_EQ(drawn, (std::vector<std::string>{"tire0", "caliper0", "tire1", "caliper1", "tire2", "caliper2", "tire3", "caliper3"}));
  clearQueues();
  tires.drawBackMirrorModel();
  drawn.clear();
  for (_sModel* model : queuedModels(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR)) drawn.push_back(model->getName());
  EXPECT_EQ(drawn, (std::vector<std::string>{"tire0", "tire1", "tire2", "tire3"}));

  // Scene manager, sort group offset and shadow slot reach the objects they name.
  tires.setSceneManager(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  tires.setSortGroupOffset(7);
  tires.setShadowMapIndex(1);
  for (unsigned long i = 0; i < 8; ++i) {
    EXPECT_EQ(tires.getCarObject(i)->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR));
    EXPECT_EQ(tires.getCarObject(i)->getSortGroupOffset(), 7);
  }
  for (unsigned long i = 0; i < 4; ++i) {
    EXPECT_EQ(tires.getCarObject(i)->getShadowMapIndex(), 1u);
    EXPECT_EQ(tires.getCarObject(i)->ulShadowSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + 1));
    EXPECT_EQ(tires.getCarObject(4 + i)->getShadowMapIndex(), 0u);  // calipers cast no map of their own
  }
}

// Parts loaded from a storage: the right-hand model only with bit 8, the calipers of the other
// axle hidden, the fender codes of every part, later parts replacing earlier objects.
class CarTireModelStorageTest : public CarTireModelTest {
protected:
  void SetUp() override {
    CarTireModelTest::SetUp();
    ASSERT_TRUE(dir_.made());
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
  }
  void TearDown() override {
    storage_.destroy();
    services_.stop();
    CarTireModelTest::TearDown();
  }
  // Writes a database of the headers (one shape each) as dir/name.zfo and lists it.
  void writeModel(const std::string& name, const std::vector<std::string>& headers) {
    std::vector<std::vector<renderer_test::ShapeSpec>> shapes(headers.size(), {{"disc_heat", 2, "add"}});
    _sSerial::_sSceneDatabase* db = build(headers, shapes);
    const std::string path = dir_.file(name + ".zfo");
    ASSERT_TRUE(_sSerial::_sSceneDatabase::write(db, path.c_str())) << path;
    list_.addFile(path.c_str(), cResourceList::kTYPE_UNKNOWN);
  }
  void loadStorage() {
    storage_.initialize(&list_);
    storage_.load(true);
    ASSERT_TRUE(storage_.isCompletedLoad());
  }
  std::vector<std::string> shownHeaders(const cCarObject* object) const {
    std::vector<std::string> out;
    for (_sModel* model : object->getModels()) {
      if ((model->getFlags() & _sModel::kFLAG_HIDE) == 0) out.push_back(model->getName());
    }
    return out;
  }

  vantortest::TempDir dir_{"tirestore"};
  renderer_test::LoadingServices services_;
  cResourceList list_;
  cResourceStorage storage_;
};

TEST_F(CarTireModelStorageTest, PartsBuildTheirObjectsFromTheStorage) {
  writeModel("wA_FL", {"left"});
  writeModel("wA_FR", {"right"});
  writeModel("wB_FL", {"plain"});
  writeModel("cal", {"CALIPER_Fr_Shape", "CALIPER_Rr_Shape"});
  loadStorage();
  const cCarParts ownRight = part(0x0001, (1u << 8) | 5, "wA");
  const cCarParts shared = part(0x0002, 0, "wB");
  const cCarParts caliper = part(0x9401, 2, "cal");
  const cCarParts missing = part(0x9402, 0, "nothing");
  struct Case {
    std::vector<const cCarParts*> parts;
    std::vector<std::string> tires;  // the header of each tyre object, "" when empty
    bool calipers;
    uint8_t front, rear;
  };
  const Case cases[] = {
      {{&ownRight, &caliper}, {"left", "right", "left", "right"}, true, 2, 2},
      {{&shared}, {"plain", "plain", "plain", "plain"}, false, 0, 0},
      // A later tyre part replaces the earlier one's objects (ASan sees the earlier freed).
      {{&ownRight, &shared, &caliper}, {"plain", "plain", "plain", "plain"}, true, 2, 2},
      {{&caliper, &missing}, {"", "", "", ""}, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tires[0]);
    cCarTireModel tires;
    tires.initialize(c.parts, &storage_, dir_.path().c_str(), 1, nullptr);
    EXPECT_EQ(tires.getFrontFenderOffset(), c.front);
    EXPECT_EQ(tires.getRearFenderOffset(), c.rear);
    for (unsigned long i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      cCarObject* tire = tires.getCarObject(i);
      if (c.tires[i].empty()) {
        EXPECT_EQ(tire, nullptr);
      } else {
        ASSERT_NE(tire, nullptr);
        EXPECT_EQ(shownHeaders(tire), std::vector<std::string>{c.tires[i]});
        EXPECT_EQ(tire->getShadowMapIndex(), 1u);
        EXPECT_EQ(tire->ulShadowSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + 1));
        EXPECT_EQ(tire->getWorldMatrixPtr(), &tires.getSpinMatrix(static_cast<int32_t>(i)));
        // The models the load made follow the wheel, not the object's own matrix.
        for (_sModel* model : tire->getModels()) EXPECT_EQ(model->getWorldMatrix(), &tires.getSpinMatrix(static_cast<int32_t>(i)));
      }
      cCarObject* cal = tires.getCarObject(4 + i);
      if (!c.calipers) {
        // A caliper part without its model leaves an empty object that draws nothing.
        if (cal != nullptr) {
          EXPECT_FALSE(cal->isLoaded());
        }
        continue;
      }
      ASSERT_NE(cal, nullptr);
      EXPECT_EQ(shownHeaders(cal), std::vector<std::string>{i < 2 ? "CALIPER_Fr_Shape" : "CALIPER_Rr_Shape"});
      EXPECT_EQ(cal->getWorldMatrixPtr(), &tires.getHubMatrix(static_cast<int32_t>(i)));
      for (_sModel* model : cal->getModels()) EXPECT_EQ(model->getWorldMatrix(), &tires.getHubMatrix(static_cast<int32_t>(i)));
    }
  }
}

// The combined branch: every wheel's tyre and caliper merged through the combiners of the seam
// (in object space), the combined objects following the wheel's matrices, drawn, heated and
// offset in place of the part objects while switched on.
TEST_F(CarTireModelTest, CombineMergesEachWheelAndDrawsTheCombinedObjects) {
  cCarTireModel tires;
  tires.initialize();
  for (unsigned long i = 0; i < 8; ++i) {
    const std::string name = (i < 4 ? "tire" : "caliper") + std::to_string(i % 4);
    tires.getCarObject(i)->load(build({name, name + "_b"}, {{{"disc_heat", 2, "add"}}, {{"rim"}, {"rim2"}}}), nullptr);
  }
  cCarState state;
  for (int i = 0; i < 4; ++i) {
    state.tireMatrix[i] = placement(0.2f * static_cast<float>(i), 1, 0, 0);
    state.tireHubMatrix[i] = placement(0.0f, 2, 0, 0);
    state.brakeHeat[i] = 0.25f * static_cast<float>(i);
  }
  tires.update(&state);
  {
    carmodel_test::NoCarPartsSeam none;
    EXPECT_FALSE(tires.combine(nullptr, nullptr, 1)) << "no combiners without the seam";
  }

  carmodel_test::FakeCarPartsSeam seam;
  seam.combinedModel = build({"combined"}, {{{"combined_heat", 2, "add"}}});
  ASSERT_TRUE(tires.combine(nullptr, nullptr, 1));
  ASSERT_EQ(seam.made.size(), 12u);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (auto* c : {seam.made[static_cast<size_t>(i)], seam.made[static_cast<size_t>(4 + i)], seam.made[static_cast<size_t>(8 + i)]}) {
      cCarObject* from = tires.getCarObject(static_cast<unsigned long>(c == seam.made[static_cast<size_t>(4 + i)] ? 4 + i : i));
      ASSERT_EQ(c->combined.size(), 2u);
      EXPECT_EQ(c->combined[0].pShapeHeader, from->getModels()[0]->getShapeHeader());
      EXPECT_EQ(c->combined[0].ulFirst, 0u);
      EXPECT_EQ(c->combined[0].ulCount, 1u);
      EXPECT_EQ(c->combined[1].ulCount, 2u);
      EXPECT_EQ(c->combined[1].usSortGroup, from->getSortGroup());
      // Merged in object space: the owner matrix was the unit one.
      expectNear(*c->combined[0].pOwnerMatrix, _sMatrix34::unit, "owner");
    }
    EXPECT_TRUE(seam.made[static_cast<size_t>(8 + i)]->shadow);
    // The part objects follow the wheel again; the combined ones follow it too.
    EXPECT_EQ(tires.getCarObject(static_cast<unsigned long>(i))->getWorldMatrixPtr(), &tires.getSpinMatrix(i));
    EXPECT_EQ(tires.getCarObject(static_cast<unsigned long>(4 + i))->getWorldMatrixPtr(), &tires.getHubMatrix(i));
    ASSERT_NE(tires.getCombinedTireObject(i), nullptr);
    EXPECT_EQ(tires.getCombinedTireObject(i)->getWorldMatrixPtr(), &tires.getSpinMatrix(i));
    EXPECT_FALSE(tires.getCombinedTireObject(i)->isEnableDrawShadow());
    EXPECT_EQ(tires.getCombinedCaliperObject(i)->getWorldMatrixPtr(), &tires.getHubMatrix(i));
    cShadowModelObject* shadow = tires.getCombinedShadowObject(i);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getShadowMapIndex(), 1u);
    EXPECT_EQ(shadow->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + 1));
  }

  tires.setEnableCombinedObject(true);
  tires.update(&state);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(tires.getCombinedTireObject(i)->getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).fOpacity,
                    0.25f * static_cast<float>(i));
  }
  clearQueues();
  tires.draw();
  std::vector<std::string> drawn;
  for (_sModel* model : queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN)) drawn.push_back(model->getName());
  EXPECT_EQ(drawn, std::vector<std::string>(8, "combined")) << "only the combined objects draw";
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 8u);
  tires.setSortGroupOffset(9);
  EXPECT_EQ(tires.getCombinedCaliperObject(2)->getSortGroupOffset(), 9);
  EXPECT_EQ(tires.getCarObject(6)->getSortGroupOffset(), 0);
  tires.setShadowMapIndex(0);
  EXPECT_EQ(tires.getCombinedShadowObject(3)->getShadowMapIndex(), 0u);

  // Combining again reuses the combiners; one failed combine of the twelve fails the whole.
  seam.failFrom = seam.combines + 11;
  EXPECT_FALSE(tires.combine(nullptr, nullptr, 1));
  EXPECT_EQ(seam.made.size(), 12u);
  EXPECT_EQ(tires.getCombinedShadowObject(3), nullptr);
  tires.destroy();
  EXPECT_EQ(tires.getCombinedTireObject(0), nullptr);
}

}  // namespace
