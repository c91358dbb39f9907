// Course model cases on the tests' Mesa that the other suites leave open: the road reflection
// follows the way the main camera looks along the path (a backward view runs its blocks
// backward), and the built reflection and sky objects carry their own sort groups, the sky its
// own depth bias whatever its database held; the developer's debugger hears nothing of the
// shadow's "roadShadow" materials, lists the trees' "bgTree" copies as "tree shaker" (not the
// night copies of the billboards) and loses them again when the model goes; the trees, the
// mirror trees and the galleries sort in their own groups; a circuit's path indexer is a loop;
// the trees sway only once the build has finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/system/System.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/tests/course/CourseModelDrawFixture.h"
#include "game/tests/course/CourseModelFixture.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "tools/mkscenedb/RendererDatabases.h"

namespace {

using _sSerial::_sSceneDatabase;
using _sSerial::_sState;

class CourseModelAuditDrawOnMesa : public coursemodeldraw_test::CourseModelDrawFixture {};

TEST_F(CourseModelAuditDrawOnMesa, RoadReflectionRunsTheWayTheCameraLooks) {
  using coursemodeldraw_test::kMain;
  using coursemodeldraw_test::kRoadSpecular;
  struct Case {
    bool circuit;
    bool reversed;
    float z;
    bool forward;
    std::vector<int> want;
  };
  const Case cases[] = {
      // The middle of block 5: the current block and the one the view runs into.
      {false, false, 110.0f, true, {5, 6}},
      {false, false, 110.0f, false, {5, 4}},
      // A reversed indexer turns the backward view forward again.
      {false, true, 110.0f, false, {5, 6}},
      // Looking back from the start of block 0 of a circuit: block 0 and the last one.
      {true, false, 1.0f, false, {0, 39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "circuit " << c.circuit << " reversed " << c.reversed << " z " << c.z
                                    << " forward " << c.forward);
    assemble(c.circuit);
    indexer_->bReversed = c.reversed;
    placeCamera(kMain, c.z, c.forward);
    drawFrame();
    EXPECT_EQ(blocksIn(kRoadSpecular, *mirrored_), c.want);
    indexer_->bReversed = false;
  }
}

class CourseModelAuditBuildOnMesa : public coursemodel_test::CourseModelFixture {};

std::set<unsigned short> sortGroups(const cModelObject* object) {
  std::set<unsigned short> groups;
  for (const _sModel* model : object->getModels()) groups.insert(model->getSortGroup());
  return groups;
}

TEST_F(CourseModelAuditBuildOnMesa, ReflectionAndSkyObjectsTakeTheirSortGroupsAndTheSkyItsDepthBias) {
  cCourseModel& model = make(0);
  // Once the files are in, give the sky's materials a bias of their own: the build replaces it.
  ASSERT_TRUE(renderer_test::pollUntil([&] { return model._pResourceStorage->isCompletedLoad(); },
                                       [&] { model.createPollingSub(cCourseModel::kStepBudgetMs); }));
  ASSERT_FALSE(model._bCreatedObject);
  _sSceneDatabase* sky = model.getSceneDatabase(file("sky.zfo").c_str());
  ASSERT_NE(sky, nullptr);
  ASSERT_GT(sky->getStateNumber(), 0);
  for (int32_t i = 0; i < sky->getStateNumber(); ++i) {
    sky->getState(i)->depthBias = 5;
    sky->getState(i)->depthBiasRate = 0.25f;
  }
  ASSERT_TRUE(untilCreated(model));

  struct Case {
    const cModelObject* object;
    const char* name;
    unsigned short group;
  };
  const Case cases[] = {
      {model._pscoShadow, "shadow", 2048},        {model._pSky, "sky", 2648},
      {model._pSpecular, "specular", 2051},       {model._pSpecularSky, "specular sky", 2052},
      {model._pMirroredSky, "mirrored sky", 2049},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.name;
    ASSERT_FALSE(c.object->getModels().empty()) << c.name;
    EXPECT_EQ(sortGroups(c.object), std::set<unsigned short>{c.group}) << c.name;
  }

  // The road reflection's groups are moved on by 2050 from what its database gives.
  ASSERT_NE(model._pMirrored, nullptr);
  _sSceneDatabase* mirroredDb = model.getSceneDatabase(file("mirrored.zfo").c_str());
  ASSERT_NE(mirroredDb, nullptr);
  cCourseObject plain(static_cast<cCourseObject::COURSE_TYPE>(record_.slCourseType));
  ASSERT_TRUE(plain.load(mirroredDb, nullptr));
  std::set<unsigned short> moved;
  for (unsigned short g : sortGroups(&plain)) moved.insert(static_cast<unsigned short>(g + 2050));
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(sortGroups(model._pMirrored), moved);
  plain.destroy();

  // Every sky shape draws with bias 0 at the full rate.
  int shapes = 0;
  for (const _sModel* m : model._pSky->getModels()) {
    const _sSerial::_sShapeHeader* header = m->getShapeHeader();
    ASSERT_NE(header, nullptr);
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sState* state = header->getShape(static_cast<unsigned long>(s))->state;
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(state->depthBias, 0);
      EXPECT_FLOAT_EQ(state->depthBiasRate, 1.0f);
      ++shapes;
    }
  }
  EXPECT_GT(shapes, 0);
}

// The sort groups of every bone's shape in the path object's own copy of its database.
std::set<unsigned short> boneSortGroups(const cPathObject* object) {
  std::set<unsigned short> groups;
  for (const _sSerial::_sSkeleton* skeleton : object->sceneDatabase._vpSkeleton) {
    for (int32_t b = 0; skeleton != nullptr && b < skeleton->getBoneNumber(); ++b) {
      const _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone != nullptr && bone->shapeHeader != nullptr) groups.insert(bone->shapeHeader->sortGroup);
    }
  }
  return groups;
}

TEST_F(CourseModelAuditBuildOnMesa, TreesAndGalleriesTakeTheirSortGroups) {
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  struct Case {
    const cPathObject* object;
    const char* name;
    unsigned short group;
  };
  const Case cases[] = {{model._pPathTreeObject, "trees", 2248},
                        {model._pPathTreeObjectBM, "mirror trees", 2148},
                        {model._pPathGalleryObject, "galleries", 2148}};
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.name;
    EXPECT_EQ(boneSortGroups(c.object), std::set<unsigned short>{c.group}) << c.name;
  }
}

TEST_F(CourseModelAuditBuildOnMesa, ACircuitsIndexerJoinsItsLastBlockToTheFirst) {
  // On a loop the last block runs on into the first, which then starts before point 0.
  for (const int32_t type : {3, 1}) {
    SCOPED_TRACE(type);
    record_.slCourseType = type;
    cCourseModel& model = make(0);
    ASSERT_NE(model._pIndexer, nullptr);
    ASSERT_GE(model._pIndexer->vpBlock.size(), 2u);
    const cPathIndexer::sBlock* first = model._pIndexer->vpBlock.front();
    const cPathIndexer::sBlock* last = model._pIndexer->vpBlock.back();
    if (type == 3) {
      EXPECT_LT(first->slFirst, 0);
      EXPECT_GE(last->slLast, center_.getCount());
    } else {
      EXPECT_EQ(first->slFirst, 0);
      EXPECT_LT(last->slLast, center_.getCount());
    }
  }
}

TEST_F(CourseModelAuditBuildOnMesa, TreesAreTickedOnlyOnceTheBuildHasFinished) {
  constexpr uint32_t kUntouched = 0x12345u;
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilCreated(model));
  ASSERT_FALSE(model._bCompleted);
  for (cPathTreeObjectEx* trees : {model._pPathTreeObject, model._pPathTreeObjectBM}) {
    ASSERT_NE(trees, nullptr);
    trees->ulLastTickTime = kUntouched;
  }
  model.tick();
  EXPECT_EQ(model._pPathTreeObject->ulLastTickTime, kUntouched);
  EXPECT_EQ(model._pPathTreeObjectBM->ulLastTickTime, kUntouched);
  ASSERT_TRUE(untilBuilt(model));
  model.tick();
  EXPECT_EQ(model._pPathTreeObject->ulLastTickTime, _sSystem::getFrameTime());
  EXPECT_EQ(model._pPathTreeObjectBM->ulLastTickTime, _sSystem::getFrameTime());
}

// The debugger's material lists as the model fills and empties them.
class MaterialDebugger : public debugger_fake::UiDebugger {
public:
  void addMaterial(const std::string& group, _sState* state) override { added.emplace_back(group, state); }
  void removeMaterial(_sState* state) override { removed.push_back(state); }
  std::vector<std::pair<std::string, _sState*>> added;
  std::vector<_sState*> removed;
};

TEST_F(CourseModelAuditBuildOnMesa, TheDebuggerListsTreeCopiesAndSkipsRoadShadowMaterials) {
  ASSERT_TRUE(mkscenedb::writeColourSlab(file("shadowed.zfo"), "shadowed", 0xFF808080u, 5.0f, "roadShadow"));
  env(2, cCourseModel::kFILE_MIRRORED_MODEL, "shadowed.zfo");
  MaterialDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  cCourseModel& model = make(coursemodel_test::kNight);
  ASSERT_TRUE(untilCreated(model));

  for (const std::string& line : debugger.lines) EXPECT_EQ(line.find("roadShadow"), std::string::npos) << line;
  EXPECT_TRUE(std::any_of(debugger.lines.begin(), debugger.lines.end(), [&](const std::string& l) {
    return l == "リソース(" + file("shadowed.zfo") + ")内のテクスチャ一覧";
  })) << "the database was looked at";

  std::set<_sState*> shaker;
  for (const auto& [group, state] : debugger.added) {
    if (group == "tree shaker") shaker.insert(state);
  }
  std::set<_sState*> copies;
  for (const auto& [source, copy] : model._mTreeClone) copies.insert(copy);
  ASSERT_FALSE(copies.empty());
  EXPECT_EQ(shaker, copies);
  ASSERT_FALSE(model._mNightTreeClone.empty());
  for (const auto& [source, copy] : model._mNightTreeClone) EXPECT_EQ(shaker.count(copy), 0u) << "a night copy";

  model_.reset();
  for (_sState* copy : copies) {
    EXPECT_EQ(std::count(debugger.removed.begin(), debugger.removed.end(), copy), 1) << "taken off once";
  }
  renderer_->pRendererDebugger = nullptr;
}

}  // namespace
