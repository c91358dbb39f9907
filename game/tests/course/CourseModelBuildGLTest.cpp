// The course model's build on the tests' Mesa: the sub-models onEndLoad makes for each
// condition record (night shading, tree copies, lowest-detail slots, the visibility suffix and
// paths, shadow by day only, the back mirror's reach), the 14 ms budget of each poll under a
// hand-set clock (also across the clock's wrap), completion reported on the call after the
// completing one with the memory copies of the databases released, the night circuit's slot 1
// shaded "bgV" again at the end, the luminance bake writing its file, and the course making and
// building the real model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_vertex_array.h"
#include "game/course/Course.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/Navimap.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/tests/course/CourseModelFixture.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "tools/mkscenedb/RendererDatabases.h"

namespace {

using namespace coursemodel_test;
using _sSerial::_sSceneDatabase;
using _sSerial::_sState;

// The shader names of the database's states, in state order.
std::vector<std::string> shaders(const _sSceneDatabase* db) {
  std::vector<std::string> names;
  if (db == nullptr) return names;
  for (int32_t i = 0; i < db->getStateNumber(); ++i) names.emplace_back(db->getState(i)->shaderName.getText());
  return names;
}

// The states the tree database's shapes draw with, by the first letter of the shape's name.
std::set<const _sState*> treeStates(const _sSceneDatabase* db, bool billboards) {
  std::set<const _sState*> states;
  for (int32_t h = 0; h < db->getShapeHeaderNumber(); ++h) {
    const _sSerial::_sShapeHeader* header = db->getShapeHeader(h);
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      if ((shape->name.getText()[0] == 'c') == billboards) states.insert(shape->state);
    }
  }
  return states;
}

bool inDatabase(const _sSceneDatabase* db, const _sState* state) {
  for (int32_t i = 0; i < db->getStateNumber(); ++i) {
    if (db->getState(i) == state) return true;
  }
  return false;
}

class CourseModelBuildOnMesa : public CourseModelFixture {};

TEST_F(CourseModelBuildOnMesa, SubModelsFollowTheConditionRecord) {
  struct Case {
    uint32_t word;
    int32_t courseType;
    bool cullTreePath;
    const char* suffix;
  };
  const Case cases[] = {
      {0, 3, true, ".Test_day_dry"},
      {kRain, 3, false, ".Test_day_ran"},
      {kNight, 3, true, ".Test_ngt_dry"},
      {kNight | kRain | kReverse, 3, true, ".Test_ngt_ran"},
      {kNight, 1, true, ".Test_ngt_dry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word << " type " << c.courseType);
    record_.slCourseType = c.courseType;
    record_.strCullTreePath = c.cullTreePath ? file("cull_tree.path") : "";
    cCourseModel& model = make(c.word);
    ASSERT_TRUE(untilCreated(model));
    const bool night = (c.word & kNight) != 0;
    const bool circuit = c.courseType == 3;
    _sSceneDatabase* modelDb = model.getSceneDatabase(model.conditionFile(cCourseModel::kFILE_MODEL));
    _sSceneDatabase* lowest = model.getSceneDatabase(file("lowest.zfo").c_str());
    _sSceneDatabase* mountain = model.getSceneDatabase(file("mountain.zfo").c_str());
    _sSceneDatabase* trees = model.getSceneDatabase(file("tree.zfo").c_str());
    ASSERT_NE(modelDb, nullptr);
    ASSERT_NE(lowest, nullptr);
    ASSERT_NE(mountain, nullptr);
    ASSERT_NE(trees, nullptr);

    // Night shading of the lowest detail and the mountains; the main pieces keep "bgV".
    for (const _sSceneDatabase* db : {lowest, mountain}) {
      for (const std::string& s : shaders(db)) {
        if (s == "bgV" || s == "bgVN") {
          EXPECT_EQ(s, night ? "bgVN" : "bgV");
        }
      }
    }
    const std::vector<std::string> own = shaders(modelDb);
    EXPECT_EQ(std::count(own.begin(), own.end(), std::string("bgVN")), 0);

    // The course pieces and their slots.
    ASSERT_NE(model._pNormal, nullptr);
    EXPECT_EQ(model._pNormal->strName, "course normal");
    EXPECT_EQ(model._pNormal->pShaderMap, &model._mShaderConfig);
    std::vector<std::vector<uint32_t>> args;
    for (const auto& a : model._pNormal->vPendingArgs) {
      args.push_back({a.pDatabase == modelDb ? 0u : a.pDatabase == lowest ? 1u : 9u,
                      static_cast<uint32_t>(a.slSortGroup), a.ulLOD});
    }
    const bool twoLowest = night && circuit;
    const std::vector<std::vector<uint32_t>> wantArgs =
        twoLowest ? std::vector<std::vector<uint32_t>>{{0, 2048, 0}, {1, 2348, 1}, {1, 2448, 2}}
                  : std::vector<std::vector<uint32_t>>{{0, 2048, 0}, {1, 2448, 1}};
    EXPECT_EQ(args, wantArgs);
    EXPECT_EQ(model._pNormal->ulMaxLOD, twoLowest ? 2u : 1u);
    ASSERT_EQ(model._pNormal->vPendingVisibleArgs.size(), 1u);
    const auto& visible = model._pNormal->vPendingVisibleArgs[0];
    ASSERT_EQ(visible.vArgs.size(), twoLowest ? 3u : 2u);
    EXPECT_EQ(visible.vArgs[0].strFileName, model.conditionFile(cCourseModel::kFILE_MODEL));
    EXPECT_EQ(visible.vArgs[1].strFileName, file("lowest.zfo"));
    EXPECT_EQ(visible.vArgs[0].strSuffix, c.suffix);
    EXPECT_EQ(visible.vArgs[0].pDatabase1, mountain);
    EXPECT_EQ(visible.ulStep, 4u);
    EXPECT_EQ(visible.fFar, 3000.0f);
    // The walls: the cull-tree path when the record has one, else both tree paths.
    EXPECT_EQ(visible.wallArgs.vpSidePath.size(), c.cullTreePath ? 1u : 2u);
    EXPECT_EQ(visible.wallArgs.strCheckFileName, c.cullTreePath ? file("cull_tree.path") : file("tree0.path"));

    ASSERT_NE(model._pNormalBM, nullptr);
    EXPECT_EQ(model._pNormalBM->sceneManagerID, cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
    EXPECT_EQ(model._pNormalBM->cullingParam.fFar, circuit ? 500.0f : 150.0f);
    ASSERT_EQ(model._pNormalBM->vPendingArgs.size(), 2u);
    EXPECT_EQ(model._pNormalBM->vPendingArgs[1].slSortGroup, 2048);
    EXPECT_EQ(model._pNormalBM->vPendingVisibleArgs[0].vArgs.size(), 2u) << "no third table for the mirror";

    // The shadow caster by day only; the other course objects on their managers.
    if (night) {
      EXPECT_EQ(model._pscoShadow, nullptr);
    } else {
      ASSERT_NE(model._pscoShadow, nullptr);
      EXPECT_EQ(model._pscoShadow->ulSceneManagerID, uint32_t(cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0));
      EXPECT_STREQ(model._pscoShadow->getName(), "course shadow");
    }
    struct Object {
      const cCourseObject* object;
      const char* name;
      uint32_t manager;
    };
    const Object objects[] = {{model._pSky, "course sky", cRenderer::kSCENE_MANAGER_ID_MAIN},
                              {model._pSpecular, "course specular", cRenderer::kSCENE_MANAGER_ID_MAIN},
                              {model._pSpecularSky, "course specular sky", cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR},
                              {model._pMirrored, "course mirrored", cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR},
                              {model._pMirroredSky, "course mirrored sky", cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR}};
    for (const Object& o : objects) {
      ASSERT_NE(o.object, nullptr) << o.name;
      EXPECT_STREQ(o.object->getName(), o.name);
      EXPECT_EQ(o.object->ulSceneManagerID, o.manager) << o.name;
      EXPECT_TRUE(o.object->isLoaded()) << o.name;
      EXPECT_EQ(o.object->getCourseType(), c.courseType) << o.name;
    }
    ASSERT_NE(model._pMountain, nullptr);
    EXPECT_EQ(model._pMountain->vPendingArgs[0].slSortGroup, 2548);
    EXPECT_EQ(model._pMountain->vPendingVisibleArgs[0].fFar, 10000.0f);
    EXPECT_EQ(model._pMountain->vPendingVisibleArgs[0].vArgs[0].strFileName, file("mountain.zfo"));

    // Trees: every non-billboard state a "bgTree" copy; billboards copied ("bgVN") at night only.
    ASSERT_NE(model._pPathTreeObject, nullptr);
    ASSERT_NE(model._pPathTreeObjectBM, nullptr);
    EXPECT_EQ(model._pPathTreeObject->strName, "course tree");
    EXPECT_EQ(model._pPathTreeObjectBM->strName, "course tree (backmirror)");
    EXPECT_EQ(model._pPathTreeObjectBM->sceneManagerID, cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
    EXPECT_EQ(model._pPathTreeObject->fLODBias[1], 22.0f);
    ASSERT_FALSE(model._mTreeClone.empty());
    for (const _sState* state : treeStates(trees, false)) {
      EXPECT_FALSE(inDatabase(trees, state)) << "a copy";
      EXPECT_STREQ(state->shaderName.getText(), "bgTree");
    }
    for (const auto& [source, copy] : model._mTreeClone) EXPECT_TRUE(inDatabase(trees, source));
    const std::set<const _sState*> billboards = treeStates(trees, true);
    ASSERT_FALSE(billboards.empty());
    EXPECT_EQ(model._mNightTreeClone.size(), night ? billboards.size() : 0u);
    for (const _sState* state : billboards) {
      EXPECT_EQ(inDatabase(trees, state), !night);
      EXPECT_STREQ(state->shaderName.getText(), night ? "bgVN" : "bgV");
    }
    ASSERT_NE(model._pPathGalleryObject, nullptr);
    EXPECT_EQ(model._pPathGalleryObject->strName, "course gallery");
    ASSERT_NE(model.getLuminanceMesh(), nullptr);
    EXPECT_TRUE(model.getLuminanceMesh()->isBaking()) << "no file yet: baked";
    EXPECT_EQ(model.getLuminanceMesh()->getTime(), night ? kCOURSE_TIME_NIGHT : kCOURSE_TIME_DAY);
  }
}

TEST_F(CourseModelBuildOnMesa, WithoutGalleryPathsOrFilesThoseModelsAreLeftOut) {
  record_.galleryPaths.clear();
  for (cCourseModel::FILE_SLOT slot :
       {cCourseModel::kFILE_DETAILED_SKY_MODEL, cCourseModel::kFILE_SPECULAR_MODEL, cCourseModel::kFILE_TREE_MODEL,
        cCourseModel::kFILE_MOUNTAIN_MODEL}) {
    env(0, slot, "");
  }
  env(0, cCourseModel::kFILE_MIRRORED_MODEL, "no_such_file.zfo");
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  EXPECT_EQ(model._pPathGalleryObject, nullptr);
  EXPECT_EQ(model._pSky, nullptr);
  EXPECT_EQ(model._pPathTreeObject, nullptr);
  EXPECT_EQ(model._pMountain, nullptr);
  EXPECT_EQ(model._pMirrored, nullptr) << "a file that did not load";
  ASSERT_NE(model._pSpecular, nullptr) << "always made";
  EXPECT_FALSE(model._pSpecular->isLoaded());
  EXPECT_TRUE(model._mTreeClone.empty());
}

TEST_F(CourseModelBuildOnMesa, TheDebuggerHearsOfUnknownShadersAndTextures) {
  ASSERT_TRUE(mkscenedb::writeColourSlab(file("odd.zfo"), "odd", 0xFF808080u, 5.0f, "noSuchShader"));
  env(0, cCourseModel::kFILE_MIRRORED_MODEL, "odd.zfo");
  // Without a debugger nothing is listed and the storage's own fallback names the shader.
  cCourseModel& quiet = make(0);
  ASSERT_TRUE(untilCreated(quiet));
  _sSceneDatabase* odd = quiet.getSceneDatabase(file("odd.zfo").c_str());
  ASSERT_NE(odd, nullptr);
  EXPECT_STREQ(odd->getState(0)->shaderName.getText(), "courseError");

  debugger_fake::UiDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  const std::vector<std::string>& lines = debugger.lines;
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("リソース(" + file("odd.zfo") + ")内のマテリアル(ground)に問題があります"));
  EXPECT_TRUE(has("未知のシェーダ(noSuchShader)が指定されています"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("未知のシェーダ") != std::string::npos; }),
            1)
      << "every other state has a known shader";
  EXPECT_TRUE(has("リソース(" + file("tree.zfo") + ")内のテクスチャ一覧"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("総テクスチャ容量 ", 0), 0u) << lines.back();
  EXPECT_STREQ(model.getSceneDatabase(file("odd.zfo").c_str())->getState(0)->shaderName.getText(), "courseError");
  model_.reset();
  renderer_->pRendererDebugger = nullptr;
}

TEST_F(CourseModelBuildOnMesa, EachPollStopsOnce14MillisecondsHavePassed) {
  // A first build writes the visibility tables and the luminance file, so the builds below
  // take the same steps.
  ASSERT_TRUE(untilBuilt(make(kNight)));

  // Count the steps after the sub-models exist.
  cCourseModel& counted = make(kNight);
  ASSERT_TRUE(untilCreated(counted));
  int steps = 1;
  while (!counted.createPollingSub(cCourseModel::kStepBudgetMs)) ++steps;
  ASSERT_GT(steps, 2);

  // 15 ms pass between reads, across the clock's wrap: one step per poll.
  cCourseModel& slow = make(kNight);
  ASSERT_TRUE(untilCreated(slow));
  TestClock::install(0xFFFFFFF0u, 15);
  int polls = 0;
  bool done = false;
  while (!done && polls < steps + 5) {
    ++polls;
    done = slow.createPolling();
  }
  EXPECT_EQ(polls, steps + 1) << "each poll one step, then the call that reports completion";

  // The clock standing still: one poll runs every step, returns false, and the next true.
  cCourseModel& quick = make(kNight);
  _sSystem::setClock(nullptr);
  ASSERT_TRUE(untilCreated(quick));
  TestClock::install(100, 0);
  EXPECT_FALSE(quick.createPolling()) << "the completing call";
  EXPECT_TRUE(quick._bCompleted);
  EXPECT_TRUE(quick.createPolling());
  EXPECT_TRUE(quick.createPollingSub(cCourseModel::kStepBudgetMs));
}

TEST_F(CourseModelBuildOnMesa, CompletionReleasesMemoryCopiesAndShadesTheNightCircuitsSlot1) {
  cCourseModel& model = make(kNight);
  ASSERT_TRUE(untilBuilt(model));
  EXPECT_TRUE(model._bCompleted);
  EXPECT_TRUE(model._vpCullTreePath.empty()) << "freed at the end of the build";
  EXPECT_EQ(model._vpTreePath.size(), 2u);
  for (const std::string& name : model._pResourceStorage->_vResourceName) {
    const _sSceneDatabase* db = model.getSceneDatabase(name.c_str());
    ASSERT_NE(db, nullptr) << name;
    for (int32_t i = 0; i < db->getTextureImageNumber(); ++i) {
      EXPECT_EQ(db->getTextureImage(i)->getFileSize(), 0u) << name;
    }
    for (int32_t i = 0; i < db->getGeometryNumber(); ++i) {
      const auto* array = db->getGeometry(i)->vertexArray;
      if (array != nullptr) {
        EXPECT_EQ(array->getVertexNumber(), 0u) << name;
      }
    }
  }
  // Slot 1 of the night circuit goes back to "bgV"; slot 2 stays cheap.
  ASSERT_EQ(model._pNormal->ulMaxLOD, 2u);
  for (const _sState* state : model._pNormal->pSceneDatabase[1]._vpAttachedState) {
    EXPECT_STRNE(state->shaderName.getText(), "bgVN");
  }
  int cheap = 0;
  for (const _sState* state : model._pNormal->pSceneDatabase[2]._vpAttachedState) {
    cheap += std::string(state->shaderName.getText()) == "bgVN";
  }
  EXPECT_GT(cheap, 0);
  // The bake wrote its file: the next build reads it.
  ASSERT_NE(model.getLuminanceMesh(), nullptr);
  EXPECT_FALSE(model.getLuminanceMesh()->isBaking());
  cCourseModel& again = make(kNight);
  ASSERT_TRUE(untilCreated(again));
  EXPECT_FALSE(again.getLuminanceMesh()->isBaking());

  // By day there is no replacement: slot 1 keeps the database's own "bgV".
  cCourseModel& day = make(0);
  ASSERT_TRUE(untilBuilt(day));
  EXPECT_EQ(day._pNormal->ulMaxLOD, 1u);
  EXPECT_NE(day._pscoShadow, nullptr);
  day.tick();
  day.update();
  EXPECT_EQ(day._uAppliedDrawMode, uint32_t(cCourseObjectEx::kDOWNHILL)) << "the requested mode applied";
}

// The prefixes of the material names slot 0 of the object set draws.
std::set<std::string> drawnKinds(const cCourseObjectEx* set) {
  std::set<std::string> kinds;
  for (const _sState* state : set->pSceneDatabase[0]._vpAttachedState) {
    const std::string name = state->getName();
    for (const char* prefix : {"downhill_", "hillclimb_", "makersign_"}) {
      if (name.rfind(prefix, 0) == 0) kinds.insert(prefix);
    }
  }
  return kinds;
}

TEST_F(CourseModelBuildOnMesa, UpdateAppliesANewDrawModeOnceAndSimplifiesTheMirror) {
  record_.bSimplifyBM = true;
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilBuilt(model));
  const std::set<std::string> all = {"downhill_", "hillclimb_", "makersign_"};
  ASSERT_EQ(drawnKinds(model._pNormal), all) << "nothing applied before the first update";
  model.update();
  EXPECT_EQ(drawnKinds(model._pNormal), (std::set<std::string>{"downhill_", "makersign_"})) << "downhill";
  EXPECT_TRUE(drawnKinds(model._pNormalBM).empty()) << "the simplified mirror draws as the demo";
  // Applied once: a second update leaves the sets as they are.
  model._pNormal->pSceneDatabase[0].detachShader("makersign_");
  model.update();
  EXPECT_EQ(drawnKinds(model._pNormal), std::set<std::string>{"downhill_"});
  // A new request reaches the pieces at the next update; the mirror stays simplified.
  model.setDrawMode(cCourseObjectEx::kALL_SHAPES);
  model.update();
  EXPECT_EQ(drawnKinds(model._pNormal), all);
  EXPECT_TRUE(drawnKinds(model._pNormalBM).empty());

  // Without the record's switch the mirror follows the request.
  record_.bSimplifyBM = false;
  cCourseModel& plain = make(kReverse);
  ASSERT_TRUE(untilBuilt(plain));
  plain.update();
  EXPECT_EQ(drawnKinds(plain._pNormal), (std::set<std::string>{"hillclimb_", "makersign_"})) << "hill climb";
  EXPECT_EQ(drawnKinds(plain._pNormalBM), drawnKinds(plain._pNormal));
}

TEST_F(CourseModelBuildOnMesa, TheBuildAndResetLoadTheConditionsDiffuseMap) {
  ASSERT_TRUE(mkscenedb::writeRendererDatabase("diffuse", file("diffuse.zfo")));
  env(0, cCourseModel::kFILE_DIFFUSE_MAP, "diffuse.zfo");
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  ASSERT_NE(renderer_->pDiffuseMapDatabase, nullptr);
  EXPECT_EQ(renderer_->pDiffuseMapTexture->width, 4u) << "the build loads the map";
  // The file changes under the model: reset loads it again.
  ASSERT_TRUE(mkscenedb::writeRendererDatabase("morphmap", file("diffuse.zfo")));
  model.reset();
  EXPECT_EQ(renderer_->pDiffuseMapTexture->width, 64u);
  // A condition without a map leaves the renderer's as it is.
  cCourseModel& rain = make(kRain);
  ASSERT_TRUE(untilCreated(rain));
  rain.reset();
  EXPECT_EQ(renderer_->pDiffuseMapTexture->width, 64u);
}

TEST_F(CourseModelBuildOnMesa, DestroyKeepsTheSwitchesAndReleasesTheRest) {
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  model.setEnableDraw(cCourseModel::MODEL_LUMINANCE, true);
  model.setDrawMode(cCourseObjectEx::kDEMO);
  renderer_->setStretchCombinerFlag(7);
  model.destroy();
  EXPECT_EQ(renderer_->getStretchCombinerFlag(), 0u);
  EXPECT_EQ(model._pResourceStorage, nullptr);
  EXPECT_EQ(model._pNormal, nullptr);
  EXPECT_EQ(model._pPathTreeObject, nullptr);
  EXPECT_EQ(model._pscoShadow, nullptr);
  EXPECT_EQ(model.getLuminanceMesh(), nullptr);
  EXPECT_EQ(model.getToneAdjuster(), nullptr);
  EXPECT_TRUE(model._mTreeClone.empty());
  EXPECT_TRUE(model._vpTreePath.empty());
  EXPECT_EQ(model._pCollision, nullptr);
  EXPECT_FALSE(model._bCreatedObject);
  EXPECT_EQ(model._pCourseData, &record_) << "the record remains";
  EXPECT_EQ(model.getDrawMode(), uint32_t(cCourseObjectEx::kDEMO));
  EXPECT_TRUE(model._abEnableDraw[cCourseModel::MODEL_LUMINANCE]);
  // A new start after a destroy builds again.
  model.initialize(&record_, &center_, kNight, 0, false, nullptr);
  ASSERT_TRUE(untilCreated(model));
  EXPECT_NE(model._pNormal, nullptr);
}

TEST_F(CourseModelBuildOnMesa, TheCourseMakesAndBuildsTheRealModel) {
  std::string table = "[ CourseOrder ]\n1 = Test\n[ Test ]\nCourseType = 3\nNumLaps = 2\nCheckpoint0 = 4.0\n"
                      "Checkpoint1 = 4.0\nCenterPath = " +
                      file("center.path") + "\nCollision = " + file("collision.bin") +
                      "\nSidePathL = " + file("side_l.path") + "\nSidePathR = " + file("side_r.path") +
                      "\nNavimap = " + file("navi.zfo") + "\nTreePath0 = " + file("tree0.path") +
                      "\nModelIndexData = " + file("model_index.txt") + "\nNaviLength = 150\n[ Test_Day_Dry ]\n"
                      "ModelData = " + file("model_day_dry.zfo") + "\nLowestModelData = " + file("lowest.zfo") +
                      "\nDetailedSkyModelData = " + file("sky.zfo") + "\n";
  FILE* f = std::fopen(temp_.file("data/COURSE/COURSE_DATA.ini").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(table.data(), 1, table.size(), f);
  std::fclose(f);
  std::unique_ptr<cCourseDB> courses(cCourseDB_Dynamic::create());
  ASSERT_EQ(courses->getCourseCount(), 1);

  EXPECT_EQ(iCourseModel::getMaker(), &cCourseModel::make) << "installed by the course module";
  iCourseModel::install(cCourseModel::make);
  cCourse course;
  testing::internal::CaptureStderr();
  course.create(0, true);
  testing::internal::GetCapturedStderr();
  auto* model = dynamic_cast<cCourseModel*>(course.pModel);
  ASSERT_NE(model, nullptr) << "the installed maker's model";
  EXPECT_EQ(model->_pCourseData, course.getData());
  EXPECT_EQ(model->_pPath, course.getCenterPath());
  ASSERT_NE(model->_pNavimap, nullptr) << "the course's flag is the mini-map flag";
  EXPECT_EQ(model->_pNavimap->getLength(), 150.0f);
  bool ready = false;
  ASSERT_TRUE(renderer_test::pollUntil([&] { return ready; }, [&] {
    _sScene::initializePacket();
    ++_sSystem::ulCount;
    ready = course.waitCreateAsyncModel();
  }));
  EXPECT_TRUE(model->_bCompleted);
  ASSERT_NE(model->_pNormal, nullptr);
  ASSERT_NE(model->_pSky, nullptr);
  // The race's calls reach it.
  course.tickModel();
  course.updateModel();
  EXPECT_EQ(model->_uAppliedDrawMode, uint32_t(cCourseObjectEx::kDOWNHILL));
  course.drawModel();
  course.resetModel();
  iCourseModel::install(cCourseModel::make);
}

// The mountain's table is measured over the course pieces and the mountain itself: the slab the
// fixture stands in for the mountain lies around the circuit's start, so the eyes above the road
// see it from the points near it, and it enters the table there (it never did while the queries
// were drawn through whatever program had been made last).
TEST_F(CourseModelBuildOnMesa, TheMountainSlabEntersItsTable) {
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilBuilt(model));
  ASSERT_NE(model._pMountain, nullptr);
  ASSERT_EQ(model._pMountain->mapObject.size(), 1u);
  const uint16_t slab = static_cast<uint16_t>(model._pMountain->mapObject.begin()->first & 0xFFFF);
  const cVisibleManager& table = model._pMountain->visibleManager[0];
  ASSERT_FALSE(table.mapSortedIndex.empty());
  size_t seen = 0;
  for (const auto& [point, list] : table.mapSortedIndex) {
    for (uint16_t id : list) EXPECT_EQ(id, slab) << "point " << point;
    seen += std::find(list.begin(), list.end(), slab) != list.end();
  }
  EXPECT_GT(seen, 0u) << "of " << table.mapSortedIndex.size() << " points";
}

// Culling turned off while the course pieces are still being built stays off once they are.
TEST_F(CourseModelBuildOnMesa, CullingTurnedOffDuringTheBuildStaysOff) {
  for (const bool enable : {false, true}) {
    SCOPED_TRACE(enable ? "on" : "off");
    cCourseModel& model = make(0);
    ASSERT_TRUE(untilCreated(model));
    ASSERT_NE(model._pNormal, nullptr);
    ASSERT_FALSE(model._pNormal->vPendingArgs.empty()) << "the sets are not yet initialised";
    model.setEnableCulling(enable);
    ASSERT_TRUE(untilBuilt(model));
    EXPECT_TRUE(model._pNormal->vPendingArgs.empty());
    EXPECT_EQ(model._pNormal->bEnableCulling, enable);
  }
}

}  // namespace

// The data tree's circuit (its full-size path and the pieces mkdata writes) built twice: its
// visibility tables as the batched queries measure them, and its luminance bake drawn ahead of
// its read-backs, are byte for byte those of a build that reads each query and each baked
// vertex back before it draws the next.
TEST_F(CourseModelBuildOnMesa, BatchedQueriesAndBakeBuildTheSameFilesAsOneAtATime) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  bytes("collision.bin", coursewriter::roadFile(circuit.mesh));
  bytes("side_l.path", coursewriter::pointPath(circuit.sideL));
  bytes("side_r.path", coursewriter::pointPath(circuit.sideR));
  bytes("center.path", coursewriter::pointPath(circuit.center));
  bytes("tree0.path", coursewriter::vertexPath(coursewriter::treePath(circuit.center, 0)));
  bytes("tree1.path", coursewriter::vertexPath(coursewriter::treePath(circuit.center, 1)));
  bytes("cull_tree.path", coursewriter::vertexPath(coursewriter::cullTreePath(circuit.center)));
  bytes("gallery0.path", coursewriter::vertexPath(coursewriter::galleryPath(circuit.center, 0)));
  text("model_index.txt", coursewriter::modelIndexText(circuit.center.size(), false));
  collision_ = std::make_unique<cCourseCollision>();
  collision_->load(file("collision.bin").c_str(), file("side_l.path").c_str(), file("side_r.path").c_str());
  ASSERT_TRUE(center_.load(file("center.path").c_str()));

  // Builds the day model to the end; its tables' and bake's bytes by file name, the files
  // removed after.
  const auto tables = [&](bool serial) {
    cVisibleManager::sbSerialQueries = serial;
    cLuminanceMesh::cBaker::sbSerialReadback = serial;
    std::map<std::string, std::vector<char>> found;
    cCourseModel& model = make(0);
    const bool built = untilBuilt(model);
    cVisibleManager::sbSerialQueries = false;
    cLuminanceMesh::cBaker::sbSerialReadback = false;
    EXPECT_TRUE(built);
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      if (extension != ".tbl" && extension != ".lm") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      found[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [name, content] : found) std::filesystem::remove(file(name));
    return found;
  };
  const std::map<std::string, std::vector<char>> batched = tables(false);
  // The course's pieces, the mirror's and the mountain's, each with its wall table.
  ASSERT_GE(batched.size(), 4u);
  // The bake's file is among them (its colours are one on these pieces: the bake's own test
  // covers vertices of differing colours).
  EXPECT_EQ(std::count_if(batched.begin(), batched.end(),
                          [](const auto& f) { return std::filesystem::path(f.first).extension() == ".lm"; }),
            1);
  // Some table holds a point from which one of its pieces is hidden, so that the comparison
  // covers queries that counted nothing as well as those that counted samples.
  bool somethingHidden = false;
  for (const auto& [name, b] : batched) {
    if (name.rfind(".tbl") != name.size() - 4) continue;
    ASSERT_GE(b.size(), 4u) << name;
    uint32_t version = 0;
    std::memcpy(&version, b.data(), sizeof version);
    std::vector<_sSerial::_sVector3d> points;
    cVisibleManager::tSortedIndex lists;
    ASSERT_TRUE(cVisibleManager::decodeTable(reinterpret_cast<const uint8_t*>(b.data()), b.size(), version, &points,
                                             &lists))
        << name;
    size_t longest = 0, shortest = SIZE_MAX;
    for (const auto& [point, list] : lists) {
      longest = std::max(longest, list.size());
      shortest = std::min(shortest, list.size());
    }
    if (lists.size() > 10 && shortest < longest) somethingHidden = true;
  }
  EXPECT_TRUE(somethingHidden);
  const std::map<std::string, std::vector<char>> serial = tables(true);
  ASSERT_EQ(serial.size(), batched.size());
  for (const auto& [name, content] : batched) {
    SCOPED_TRACE(name);
    ASSERT_EQ(serial.count(name), 1u);
    EXPECT_TRUE(serial.at(name) == content) << "the files differ";
  }
}
