// The shader model test without a renderer or data: the panel's initial states and what they
// drive every tick (the car turns 0.005 radians a tick, Shift toggles the turn, Escape ends),
// a car without a lamp hinge leaving the slider inert. With its car in the car table on the
// display-less renderer: the render tree's lamp hinge, opened by the slider. The car file lists
// of the checks (side suffixes, parts without a name, lower-case colour files, a name added
// once); and the text of the checks going through the line sink.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarRenderObj.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/ResourceChecker.h"
#include "game/devviewers/SeqShaderModelTest.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/ResourceStorage.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/renderer/RenderNode.h"
#include "game/tests/carmodel/CarBuilderFixture.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "game/tests/devtests/DevCourseTable.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using devtests_test::DevFixture;

class ShaderModelTest : public DevFixture {};

TEST_F(ShaderModelTest, WithoutADebuggerTheCarIsHiddenTheLocatorsShownAndTheCarTurns) {
  auto* test = new seqShaderModelTest;
  const int32_t handle = add(test);
  step();  // onCreate
  ASSERT_NE(test->getShowModelUI(), nullptr);
  EXPECT_FALSE(test->getShowModelUI()->isChecked());
  EXPECT_TRUE(test->getRotateModelUI()->isChecked());
  EXPECT_TRUE(test->getShowLocatorUI()->isChecked());
  EXPECT_FLOAT_EQ(test->getOpenRatioUI()->getValue(), 0.0f);
  const float before = test->getRotation();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_NEAR(test->getRotation() - before, 10 * 0.005f, 1e-5f);
  EXPECT_FLOAT_EQ(test->getCarState()->rotation.y, test->getRotation());
  EXPECT_FLOAT_EQ(test->getCarState()->position.x, 0.0f);
  // No car model, so no lamp hinge: the slider does not react.
  EXPECT_EQ(test->getOpenerNode(), nullptr);
  EXPECT_FALSE(test->getOpenRatioUI()->isEnableReactUser());
  // Shift toggles the turn.
  tap(XK_Shift_L);
  EXPECT_FALSE(test->getRotateModelUI()->isChecked());
  const float stopped = test->getRotation();
  step();
  EXPECT_FLOAT_EQ(test->getRotation(), stopped);
  // Escape ends the test.
  tap(XK_Escape);
  EXPECT_EQ(test->slPendingState, cSequence::kSTATE_EXITING);
  step();
  step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
}

// The test's own car, 0x0301, in the car table (maker 3 holds two cars): a body whose
// retractable-lamp locator hinges a lamp pod by 90 degrees, the car's default set of the two,
// and its wheel geometry; the renderer is the display-less one.
class ShaderModelCar : public carmodel_test::CarBuilderFixture {
protected:
  void SetUp() override {
    CarBuilderFixture::SetUp();
    db_.unpublish();
    db_.nMakerCount = 4;
    db_.carCounts = {1, 1, 1, 2};
    for (int m = 1; m < 4; ++m) db_.carLists.emplace_back(new cCarData[m == 3 ? 2 : 1]);
    db_.carLists[1][0].pDefaultSpec->nCarID = 0x0100;
    db_.carLists[2][0].pDefaultSpec->nCarID = 0x0200;
    db_.carLists[3][0].pDefaultSpec->nCarID = 0x0300;
    cCarData& car = shaderCar();
    car.pszCode = tablevalue::copyText("TESTCAR");  // the fixture's car folder
    car.pDefaultSpec->nCarID = seqShaderModelTest::kCarID;
    car.pDefaultSpec->CarFlags = 0x21;
    car.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
    const float wheels[4] = {1.0f, 0.9f, 1.3f, 1.2f};
    std::memcpy(car.pSoftParam.get(), wheels, sizeof wheels);
    auto noSet = std::make_unique<cCarParts>();  // the first record is no set
    noSet->ulID = 0x7FFE;
    car.parts.push_back(std::move(noSet));
    for (const auto& [id, name] : {std::pair<uint16_t, const char*>{0x4101, "body"}, {0x5001, "lamp_pod"}}) {
      auto p = std::make_unique<cCarParts>();
      p->ulID = id;
      p->ulAttribute = cCarBuilder::kFLAG_HAS_LOCATOR;
      std::snprintf(p->szName, sizeof p->szName, "%s", name);
      car.parts.push_back(std::move(p));
    }
    auto set = std::make_unique<cCarParts>();
    set->ulID = 0xFE01;
    set->nMemberCount = 2;
    set->tail.aMembers[0] = 0x4101;
    set->tail.aMembers[1] = 0x5001;
    set->tail.aMembers[2] = 0xFF00;
    car.partsSets.push_back(std::move(set));
    db_.publish();
    writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body", {{"Locator_RetracL", {0x4101, 0x5001, 0, 90}, {0, 1, 1.5f}}}));
    writePart(part(0x5001, cCarBuilder::kFLAG_HAS_LOCATOR, "lamp_pod"));
  }
  cCarData& shaderCar() { return db_.carLists[3][1]; }
};

// With its car in the table the test builds the car's render tree, finds the lamp hinge and
// turns it about x by the slider's share of the hinge's 90 degrees every tick.
TEST_F(ShaderModelCar, TheSliderOpensTheRetractableLamps) {
  seqShaderModelTest test;
  test.onCreate(nullptr);
  ASSERT_NE(test.getCarRenderObj(), nullptr);
  EXPECT_EQ(test.getCharacter()->getCurrentCar()->nCarID, seqShaderModelTest::kCarID);
  EXPECT_EQ(test.getCharacter()->getCurrentCar()->CarFlags, 0x21);
  cRenderNullNode* opener = test.getOpenerNode();
  ASSERT_NE(opener, nullptr);
  EXPECT_STREQ(opener->getName(), "<opener>");
  ASSERT_EQ(opener->getChildNumber(), 1);
  EXPECT_STREQ(opener->getChild(0)->getName(), "lamp_pod");
  EXPECT_NEAR(test.getOpenerAngle(), 1.5707963f, 1e-5f);
  EXPECT_TRUE(test.getOpenRatioUI()->isEnableReactUser());
  // The wheels stand where the car's geometry puts them.
  const cCarState& state = *test.getCarState();
  const float want[4][3] = {{1.0f, 0, 1.3f}, {-1.0f, 0, 1.3f}, {0.9f, 0, -1.2f}, {-0.9f, 0, -1.2f}};
  for (int w = 0; w < 4; ++w) {
    EXPECT_FLOAT_EQ(state.tirePosition[w].x, want[w][0]) << w;
    EXPECT_FLOAT_EQ(state.tirePosition[w].z, want[w][2]) << w;
  }
  test.getRotateModelUI()->setCheck(false);  // the body stays put; only the lamps move
  for (const float ratio : {0.0f, 0.5f, 1.0f, 0.25f}) {
    SCOPED_TRACE(ratio);
    test.getOpenRatioUI()->setValue(ratio);
    test.onTick(nullptr);
    test.onUpdate(nullptr);
    const float t = ratio * 1.5707963f;
    const _sSerial::_sMatrix34& m = opener->getLocalMatrix();
    EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
    EXPECT_NEAR(m.m[1][1], std::cos(t), 1e-5f);
    EXPECT_NEAR(m.m[1][2], -std::sin(t), 1e-5f);
    EXPECT_NEAR(m.m[2][1], std::sin(t), 1e-5f);
    EXPECT_NEAR(m.m[2][2], std::cos(t), 1e-5f);
    // The pod under the hinge turns with it in the world.
    const _sSerial::_sMatrix34* pod = opener->getChild(0)->getWorldMatrix();
    ASSERT_NE(pod, nullptr);
    EXPECT_NEAR(pod->m[2][1], std::sin(t), 1e-5f);
  }
  // "show model" draws the car's parts.
  clearQueues();
  test.onDraw(nullptr);
  EXPECT_TRUE(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN).empty());
  test.getShowModelUI()->setCheck(true);
  test.onDraw(nullptr);
  std::vector<std::string> drawn;
  for (_sModel* model : queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN)) drawn.emplace_back(model->getName());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "lamp_pod"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "body"), drawn.end());
  test.onExit(nullptr);
  EXPECT_EQ(test.getCarRenderObj(), nullptr);
  EXPECT_EQ(test.getOpenerNode(), nullptr);
}

// A car table of one maker with one car, its code and parts set by the test.
class PartsCarDB : public cCarDB {
public:
  PartsCarDB(const char* code, int32_t colours) {
    nMakerCount = 1;
    carCounts = {1};
    makerNames.push_back(tablevalue::copyText("Maker"));
    carLists.emplace_back(new cCarData[1]);
    carLists[0][0].pszCode = tablevalue::copyText(code);
    carLists[0][0].pDefaultSpec->nCarID = 0x0000;
    carLists[0][0].nColorCount = colours;
    strRoot = "./data/CAR";
    publish();
  }
  ~PartsCarDB() override { unpublish(); }
  void addPart(uint16_t id, const char* name, uint32_t attribute) {
    auto p = std::make_unique<cCarParts>();
    p->ulID = id;
    p->ulAttribute = attribute;
    std::snprintf(p->szName, sizeof p->szName, "%s", name);
    carLists[0][0].parts.push_back(std::move(p));
  }
  int32_t prepare() override { return 0; }
};

std::vector<std::string> names(const cResourceList& list) {
  std::vector<std::string> out;
  for (unsigned long i = 0; i < list.getResourceNumber(); ++i) out.emplace_back(list.getResourceName(i));
  return out;
}

TEST(ShaderModelChecks, TheCarFileListHasSideSuffixesAndLowerCaseColours) {
  PartsCarDB cars("Vx_GT", 2);
  cars.addPart(0x0101, "body", 0x100);   // right-hand flag: _FL and _FR
  cars.addPart(0x0102, "hood", 0);       // _FL only
  cars.addPart(0x4001, "wing", 0x100);   // no side suffix
  cars.addPart(0xFC05, "nameless", 0);   // no name, no file
  cars.addPart(0x0103, "body", 0x100);   // the same names again stand once
  seqShaderModelTest test;
  cResourceList list;
  test.initializeResourceList(&list, 0x0000, true);
  const std::vector<std::string> want = {
      "./data/CAR/Vx_GT/texture.zfo",   "./data/CAR/Vx_GT/body_FL.zfo",   "./data/CAR/Vx_GT/body_FR.zfo",
      "./data/CAR/Vx_GT/hood_FL.zfo",   "./data/CAR/Vx_GT/wing.zfo",      "./data/CAR/COLOR/vx_gt_C00.zfo",
      "./data/CAR/COLOR/vx_gt_C01.zfo"};
  EXPECT_EQ(names(list), want);
  cResourceList plain;
  test.initializeResourceList(&plain, 0x0000, false);
  EXPECT_EQ(names(plain).size(), want.size() - 2) << "without colours";
  // The checker's colour list: the texture file in the code's own case, the colours in lower.
  cResourceList colours;
  cResourceChecker::initializeColorResourceList(&colours, 0x0000);
  EXPECT_EQ(names(colours), (std::vector<std::string>{"./data/CAR/Vx_GT/texture.zfo", "./data/CAR/COLOR/vx_gt_C00.zfo",
                                                      "./data/CAR/COLOR/vx_gt_C01.zfo"}));
  // A car id the table lacks lists nothing.
  cResourceChecker::initializeColorResourceList(&colours, 0x0105);
  EXPECT_EQ(colours.getResourceNumber(), 0u);
}

TEST(ShaderModelChecks, ACarWithoutColoursListsTheSameWithOrWithoutThem) {
  PartsCarDB cars("PLAIN", 0);
  cars.addPart(0x0101, "body", 0);
  seqShaderModelTest test;
  cResourceList with, without;
  test.initializeResourceList(&with, 0x0000, true);
  test.initializeResourceList(&without, 0x0000, false);
  EXPECT_EQ(names(with), names(without));
  cResourceList colours;
  cResourceChecker::initializeColorResourceList(&colours, 0x0000);
  EXPECT_EQ(names(colours), (std::vector<std::string>{"./data/CAR/PLAIN/texture.zfo"}));
}

TEST(ShaderModelChecks, TheChecksTextGoesThroughTheSinkOnce) {
  std::vector<std::string> lines;
  cResourceChecker::setLineSink([&lines](const char* line) { lines.emplace_back(line); });
  PartsCarDB cars("NONE", 0);
  seqShaderModelTest test;
  cResourceChecker::dumpWrongCarResourceStates(nullptr, nullptr);
  cResourceChecker::output("\t%24s [%s(%s)] lacked texture %s\n", "db", "state", "shader", "s2GrossMap");
  cResourceChecker::setLineSink(nullptr);
  cResourceChecker::output("dropped\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\t                      db [state(shader)] lacked texture s2GrossMap\n");
}

}  // namespace

namespace {

// A course table of one course, "Course0", whose day-and-dry model is a box of one skeleton
// round (0, 0, -54), about 49 from the first checkpoint; the cut-out runs in a scratch working folder.
class CutOut : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(temp_.made());
    ASSERT_TRUE(devtests_test::writeCourseTable(temp_, {8}, courses_));
    const std::string model = temp_.file("model.zfo");
    ASSERT_TRUE(mkscenedb::writeDatabase(
        mkscenedb::makeColourBox("box", 0xFF808080u, {-1.0f, -1.0f, -55.0f}, {1.0f, 1.0f, -53.0f}, "bgV"), model));
    for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
      if (std::strcmp(cCourseData::kEnvironmentKey[k], "ModelData") == 0) {
        std::snprintf(courses_.pCourses[0].szEnvironment[0][k], cCourseData::kPathSize, "%s", model.c_str());
      }
    }
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  }
  void TearDown() override {
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    courses_.unpublish();
    kormelin::System::terminateSystem();
  }
  // The cut-out read back, or null.
  _sSerial::_sSceneDatabase* readBack() {
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    if (_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, seqShaderModelTest::kCutOutFile, 0, 0) != 0) {
      delete serializer;  // a failed read leaves it with the caller
      return nullptr;
    }
    return db;
  }
  vantortest::TempDir temp_{"vantor-cutout-"};
  cCourseDB courses_;
  std::string cwd_;
};

TEST_F(CutOut, ATinyRadiusWritesAnEmptyDatabaseThatLoadsBack) {
  seqShaderModelTest test;
  test.createDefaultCourse("Course0", 0.001f, true);
  _sSerial::_sSceneDatabase* db = readBack();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->getGeometryNumber(), 0);
  EXPECT_EQ(db->getDisplayListNumber(), 0);
  EXPECT_EQ(db->getTextureImageNumber(), 0);
  EXPECT_EQ(db->getTextureNumber(), 0);
  EXPECT_EQ(db->getStateNumber(), 0);
  EXPECT_EQ(db->getShapeHeaderNumber(), 0);
  EXPECT_EQ(db->getSkeletonNumber(), 0);
  db->kill();
}

TEST_F(CutOut, AWideRadiusCopiesTheSkeletonAndEverythingItReaches) {
  seqShaderModelTest test;
  test.createDefaultCourse("Course0", 50.0f, true);
  _sSerial::_sSceneDatabase* db = readBack();
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->getSkeletonNumber(), 1);
  ASSERT_EQ(db->getShapeHeaderNumber(), 1);
  EXPECT_EQ(db->getStateNumber(), 1);
  EXPECT_GE(db->getGeometryNumber(), 1);
  EXPECT_GE(db->getDisplayListNumber(), 1);
  // The links point at the copies of the new database.
  const _sSerial::_sShape* shape = db->getShapeHeader(0)->getShape(0);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->state, db->getState(0));
  EXPECT_EQ(db->getSkeleton(0)->bone[0]->shapeHeader, db->getShapeHeader(0));
  db->kill();
  // A course no record carries writes nothing.
  std::remove(seqShaderModelTest::kCutOutFile);
  test.createDefaultCourse("Nowhere", 50.0f, true);
  EXPECT_EQ(readBack(), nullptr);
}

}  // namespace
