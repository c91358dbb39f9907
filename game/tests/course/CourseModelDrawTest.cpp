// The course model's drawing switches without graphics: which road-reflection blocks are chosen
// around the current block (forward into the start of a block, backward into its end, the
// circuit's wrap and the ends of an open course), the car-reflection point wrapped or clamped,
// the block under a path position with and without an indexer, the six enables, culling before
// and after the sub-models exist (skies never culled, the trees' table switch), the level draw
// flags, the draw groups of the course pieces and the cheap night shading; and a draw before
// the sub-models exist touches nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/course/CourseModel.h"
#include "game/course/CourseObjectEx.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/tests/course/CourseObjectsSupport.h"

namespace {

using BlockRun = cCourseModel::sBlockRun;

// The sign of the step picks which end of the current block matters. Close to the end just
// entered, the run begins one block behind the direction of travel and is three long. Otherwise it
// begins at the current block and is two long.
TEST(CourseModelDraw, RoadReflectionBlocks) {
  struct Case {
    uint32_t index;
    float fraction;
    int32_t step;
    uint32_t blocks;
    bool circuit;
    uint32_t start, count;
    const char* what;
  };
  // Both limits are strict: 0.10 going forward and 0.90 going backward already give the short run.
  // In the first row the start is 0 - 1, which wraps to 39, so the three blocks cross the seam of
  // the circuit. The last two rows fix the degenerate sizes: with one block the count is still 3,
  // not cut to the number of blocks, and with none the index comes back unchanged, so nothing may
  // be taken modulo a count of 0.
  const std::vector<Case> cases = {
      {0, 0.05f, 1, 40, true, 39, 3, "circuit: forward into block 0 starts one behind, at the last"},
      {0, 0.05f, 1, 40, false, 0, 2, "open course: block 0 has no block behind"},
      {5, 0.05f, 1, 40, false, 4, 3, "forward into the start of an inner block"},
      {5, 0.10f, 1, 40, false, 5, 2, "fraction 0.1 is no longer near the start"},
      {5, 0.95f, 1, 40, false, 5, 2, "forward near the end: two from the current"},
      {5, 0.95f, -1, 40, false, 6, 3, "backward into the end: one behind is the next block"},
      {5, 0.90f, -1, 40, false, 5, 2, "fraction 0.9 is not beyond 0.9"},
      {5, 0.05f, -1, 40, false, 5, 2, "backward near the start"},
      {39, 0.95f, -1, 40, true, 0, 3, "circuit: backward into the last block wraps to 0"},
      {39, 0.95f, -1, 40, false, 39, 2, "open course: the last block has no block after"},
      {38, 0.95f, -1, 40, false, 39, 3, "the block before the last has both sides"},
      {5, 0.05f, 0, 40, true, 5, 2, "a step of 0 always gives two blocks"},
      {5, 0.95f, 0, 40, true, 5, 2, "a step of 0 always gives two blocks"},
      {0, 0.0f, 1, 1, true, 0, 3, "a circuit of one block"},
      {3, 0.05f, 1, 0, true, 3, 2, "no blocks"},
  };
  for (const Case& c : cases) {
    const BlockRun run = cCourseModel::selectMirroredBlocks(c.index, c.fraction, c.step, c.blocks, c.circuit);
    EXPECT_EQ(run.ulStart, c.start) << c.what;
    EXPECT_EQ(run.ulCount, c.count) << c.what;
  }
}

TEST(CourseModelDraw, CarReflectionPointWrapsOnACircuitAndIsClampedElsewhere) {
  struct Case {
    int32_t index, points;
    bool circuit;
    int32_t want;
  };
  // An open course clamps into 0 to points - 1, so -1 gives 0 and 100 gives 99. A circuit wraps by
  // whole laps: -3 becomes 97, and 250 of 100 becomes 50, which takes two laps off, so a single
  // subtraction of the count would not do. With no points there is no valid index and the input is
  // returned as it is.
  const std::vector<Case> cases = {
      {-1, 100, false, 0},  {-1, 100, true, 99},  {-3, 100, true, 97}, {100, 100, false, 99},
      {100, 100, true, 0},  {250, 100, true, 50}, {42, 100, false, 42}, {42, 100, true, 42},
      {-1, 0, false, -1},  // no points: left for the caller, which draws everything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cCourseModel::rangePathIndex(c.index, c.points, c.circuit), c.want)
        << c.index << " of " << c.points << (c.circuit ? " circuit" : " open");
  }
}

TEST(CourseModelDraw, BlockUnderThePathPosition) {
  cCourseModel model;
  // The 99 and the 9.0 are values getBlock could not return here, so the zeros below prove that it
  // writes both outputs even when it finds no block.
  uint32_t block = 99;
  float fraction = 9.0f;
  // No indexer: never on the path, block 0.
  model._fPathPosition = 15.0f;
  // The position of 15 is not enough by itself: without an indexer and a path the model does not
  // count as on the path.
  EXPECT_FALSE(model.isOnPath());
  model.getBlock(15.0f, block, fraction);
  EXPECT_EQ(block, 0u);
  EXPECT_EQ(fraction, 0.0f);

  // Blocks of 10 points along a 40-point path; the position is truncated.
  cPathUtil path;
  auto indexer = std::make_unique<cPathIndexer>();
  // Each line is the first point of a block, and the 40 passed below closes the last one, so block
  // 1 holds points 10 to 19.
  const std::string text = "0\n10\n20\n30\n";
  ASSERT_TRUE(indexer->initializeFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 40, false, "t"));
  model._pPath = &path;
  model._pIndexer = indexer.get();
  EXPECT_TRUE(model.isOnPath());
  model.getBlock(15.9f, block, fraction);
  EXPECT_EQ(block, 1u);
  // 15.9 is cut to point 15, five points into block 1. The tolerance accepts the fraction whether
  // those five are measured against the block's ten points (0.5) or its nine steps (0.556).
  EXPECT_NEAR(fraction, 0.5f / 0.9f, 0.06f);
  // A camera off the path (position -1) is not on it: block 0, fraction 0.
  model._fPathPosition = -1.0f;
  EXPECT_FALSE(model.isOnPath());
  model.getBlock(-1.0f, block, fraction);
  EXPECT_EQ(block, 0u);
  EXPECT_EQ(fraction, 0.0f);
  // The path and the indexer were declared after the model and are destroyed before it, so the
  // model must let go of both while they still exist.
  model._pIndexer = nullptr;
  model._pPath = nullptr;
}

TEST(CourseModelDraw, SixEnablesLuminanceOffAtFirst) {
  cCourseModel model;
  const cCourseModel::MODEL_ID ids[] = {cCourseModel::MODEL_SPECULAR, cCourseModel::MODEL_MIRRORED,
                                        cCourseModel::MODEL_SKY,      cCourseModel::MODEL_GALLERY,
                                        cCourseModel::MODEL_MOUNTAIN, cCourseModel::MODEL_LUMINANCE};
  for (cCourseModel::MODEL_ID id : ids) EXPECT_EQ(model.getEnableDraw(id), id != cCourseModel::MODEL_LUMINANCE) << id;
  // Each id is switched to the opposite of its starting value, and the ids handled so far are read
  // back each time, which shows that one switch does not disturb another. Higher ids are skipped
  // because their turn has not come, so the list has to stay in ascending order.
  for (cCourseModel::MODEL_ID id : ids) {
    model.setEnableDraw(id, id == cCourseModel::MODEL_LUMINANCE);
    for (cCourseModel::MODEL_ID other : ids) {
      if (other > id) continue;
      EXPECT_EQ(model.getEnableDraw(other), other == cCourseModel::MODEL_LUMINANCE) << id << " " << other;
    }
  }
  // Ids outside the table are ignored.
  model.setEnableDraw(cCourseModel::MODEL_MAX, true);
  model.setEnableDraw(static_cast<cCourseModel::MODEL_ID>(-1), true);
  EXPECT_FALSE(model.getEnableDraw(cCourseModel::MODEL_MAX));
  // This switch was turned off in the loop, so reading it as off shows that neither out-of-range
  // write of true landed on it.
  EXPECT_FALSE(model.getEnableDraw(cCourseModel::MODEL_SPECULAR));
}

// A model whose sub-models the test owns; the model's pointers are cleared before it goes.
class CourseModelParts : public ::testing::Test {
protected:
  // The model receives plain pointers and the fixture keeps ownership. _bCreatedObject is
  // deliberately not set here, so a test can look at the model both before and after its
  // sub-models count as created.
  void SetUp() override {
    model_._pNormal = normal_.get();
    model_._pNormalBM = normalBM_.get();
    model_._pPathTreeObject = trees_.get();
    model_._pPathTreeObjectBM = treesBM_.get();
    model_._pscoShadow = shadow_.get();
    model_._pSpecular = specular_.get();
    model_._pMirrored = mirrored_.get();
    model_._pSky = sky_.get();
    model_._pMirroredSky = mirroredSky_.get();
    model_._pSpecularSky = specularSky_.get();
  }
  // The unique_ptrs free these parts, so the model may not hold them when its own destructor runs.
  // The created flag goes back with them, because it would otherwise promise sub-models that are
  // no longer there.
  void TearDown() override {
    model_._pNormal = model_._pNormalBM = nullptr;
    model_._pPathTreeObject = model_._pPathTreeObjectBM = nullptr;
    model_._pscoShadow = nullptr;
    model_._pSpecular = model_._pMirrored = model_._pSky = model_._pMirroredSky = model_._pSpecularSky = nullptr;
    model_._bCreatedObject = false;
  }
  // The order matters to the expected lists in the tests: course pieces, trees, shadow, specular
  // and mirrored first, then the three skies in the last three places.
  std::vector<bool> culling() const {
    return {normal_->bEnableCulling, trees_->bEnableVisibleTable, shadow_->bCulling,    specular_->bCulling,
            mirrored_->bCulling,     sky_->bCulling,              mirroredSky_->bCulling, specularSky_->bCulling};
  }

  using Type = cCourseObject::COURSE_TYPE;
  std::unique_ptr<cCourseObjectEx> normal_ = std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
  std::unique_ptr<cCourseObjectEx> normalBM_ =
      std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  std::unique_ptr<cPathTreeObjectEx> trees_ = std::make_unique<cPathTreeObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
  std::unique_ptr<cPathTreeObjectEx> treesBM_ =
      std::make_unique<cPathTreeObjectEx>(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  std::unique_ptr<cShadowCourseObject> shadow_ = std::make_unique<cShadowCourseObject>(Type(0));
  std::unique_ptr<cCourseObject> specular_ = std::make_unique<cCourseObject>(Type(0));
  std::unique_ptr<cCourseObject> mirrored_ = std::make_unique<cCourseObject>(Type(0));
  std::unique_ptr<cCourseObject> sky_ = std::make_unique<cCourseObject>(Type(0));
  std::unique_ptr<cCourseObject> mirroredSky_ = std::make_unique<cCourseObject>(Type(0));
  std::unique_ptr<cCourseObject> specularSky_ = std::make_unique<cCourseObject>(Type(0));
  cCourseModel model_;
};

TEST_F(CourseModelParts, CullingReachesTheSubModelsOnceTheyExistSkiesNever) {
  // The flags are raised by hand so that a switch to false is visible, on the skies as well.
  for (cCourseObject* o : {specular_.get(), mirrored_.get(), sky_.get(), mirroredSky_.get(), specularSky_.get()}) {
    o->bCulling = true;
  }
  shadow_->bCulling = true;
  // Before the sub-models exist only the request is kept.
  model_.setEnableCulling(false);
  EXPECT_FALSE(model_._bEnableCulling);
  EXPECT_EQ(culling(), (std::vector<bool>{true, true, true, true, true, true, true, true}));
  model_._bCreatedObject = true;
  // The same request as before is repeated on purpose: the value has not changed, yet it must now
  // be passed on to the sub-models.
  model_.setEnableCulling(false);
  EXPECT_EQ(culling(), (std::vector<bool>{false, false, false, false, false, false, false, false}));
  model_.setEnableCulling(true);
  EXPECT_TRUE(model_._bEnableCulling);
  // Switching culling on leaves the last three entries, the skies, at false.
  EXPECT_EQ(culling(), (std::vector<bool>{true, true, true, true, true, false, false, false}));
  // The back-mirror trees keep their own switch.
  EXPECT_TRUE(treesBM_->bEnableVisibleTable);
}

TEST_F(CourseModelParts, LevelDrawFlags) {
  model_.setDrawFlagCourse(false, true);
  EXPECT_FALSE(normal_->bDrawLOD[0]);
  EXPECT_TRUE(normal_->bDrawLOD[1]);
  model_.setDrawFlagCourse(true, false);
  EXPECT_TRUE(normal_->bDrawLOD[0]);
  EXPECT_FALSE(normal_->bDrawLOD[1]);
  EXPECT_FALSE(normal_->bDrawLOD[2]) << "the third slot is not the flags'";
  model_.setDrawFlagTrees(false, true, false);
  EXPECT_FALSE(trees_->bDrawHigh);
  EXPECT_TRUE(trees_->bDrawMiddle);
  EXPECT_FALSE(trees_->bDrawLowest);
  EXPECT_TRUE(treesBM_->bDrawHigh) << "the back-mirror trees are not switched";
  // Without the sub-models nothing happens.
  cCourseModel bare;
  // The bare model has no pieces or trees, so these calls pass by returning without touching a
  // missing sub-model.
  bare.setDrawFlagCourse(false, false);
  bare.setDrawFlagTrees(false, false, false);
}

// The requested mode and the applied mode are separate values. setDrawMode changes the first, and
// the second follows at the next updateDrawMode, so each request needs that call before it shows
// in _uAppliedDrawMode.
TEST_F(CourseModelParts, DrawModeIsAppliedOnceAndOnlyWhenItChanged) {
  EXPECT_EQ(model_.getDrawMode(), 0u);
  model_.updateDrawMode();
  EXPECT_EQ(model_._uAppliedDrawMode, 0u) << "nothing requested";
  model_.setDrawMode(cCourseObjectEx::kDEMO);
  EXPECT_EQ(model_.getDrawMode(), 1u);
  EXPECT_EQ(model_._uAppliedDrawMode, 0u) << "stored only until it is applied";
  model_.updateDrawMode();
  EXPECT_EQ(model_._uAppliedDrawMode, 1u);
  model_.setDrawMode(cCourseObjectEx::kHILL_CLIMB);
  model_.updateDrawMode();
  EXPECT_EQ(model_._uAppliedDrawMode, 2u);
}

TEST_F(CourseModelParts, DrawGroupsReachBothPieceSetsGroupZeroAlwaysDrawn) {
  for (uint32_t g : {0u, 1u, 3u, 31u, 32u}) EXPECT_TRUE(model_.isEnableDrawGroup(g)) << g;
  model_.setEnableDrawGroup(3, false);
  model_.setEnableDrawGroup(31, false);
  EXPECT_FALSE(model_.isEnableDrawGroup(3));
  EXPECT_FALSE(model_.isEnableDrawGroup(31));
  EXPECT_TRUE(model_.isEnableDrawGroup(2));
  // A set bit hides a group, so hiding 3 and 31 gives 0x80000008. The constant has to be unsigned
  // for bit 31 to be usable.
  EXPECT_EQ(normal_->ulDisabledDrawGroup, (1u << 3) | (1u << 31));
  EXPECT_EQ(normalBM_->ulDisabledDrawGroup, (1u << 3) | (1u << 31)) << "the back mirror hides them too";
  // Group 0 (pieces without a group) and groups that do not exist cannot be hidden.
  model_.setEnableDrawGroup(0, false);
  // Group 32 has no bit in a 32-bit mask, and a shift by 32 is undefined, so the number must be
  // checked before it is shifted.
  model_.setEnableDrawGroup(32, false);
  EXPECT_TRUE(model_.isEnableDrawGroup(0));
  EXPECT_TRUE(model_.isEnableDrawGroup(32));
  EXPECT_EQ(normal_->ulDisabledDrawGroup, (1u << 3) | (1u << 31));
  model_.setEnableDrawGroup(3, true);
  EXPECT_TRUE(model_.isEnableDrawGroup(3));
  // Showing group 3 again clears its own bit and leaves group 31 hidden.
  EXPECT_EQ(normal_->ulDisabledDrawGroup, 1u << 31);
  // The request outlives the pieces: a bare model keeps it for the build.
  cCourseModel bare;
  bare.setEnableDrawGroup(5, false);
  // destroy must leave the mask alone, since it is a request to the model and not a state of the
  // pieces.
  bare.destroy();
  EXPECT_FALSE(bare.isEnableDrawGroup(5));
  EXPECT_EQ(bare._ulDisabledDrawGroup, 1u << 5);
}

class CourseModelShading : public scenedb_test::SceneDatabaseFramework {};

// The whole shader name has to match. A prefix test would also change bgVx and would turn bgVN
// into bgVNN.
TEST_F(CourseModelShading, CheapShadingTurnsExactlyBgVIntoBgVN) {
  using courseobjects_test::addState;
  _sSerial::_sSceneDatabase* db = scenedb_test::database("cheap");
  // bgV stands both first and last, so a pass that stopped at its first match would fail.
  _sSerial::_sState* states[] = {addState(db, "a", "bgV"), addState(db, "b", "bgVN"), addState(db, "c", "bgVx"),
                                 addState(db, "d", "road"), addState(db, "e", "bgV")};
  cCourseModel::toCheapShading(db);
  const char* want[] = {"bgVN", "bgVN", "bgVx", "road", "bgVN"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(states[i]->shaderName.getText(), want[i]) << i;
  // A null database is accepted and ignored.
  cCourseModel::toCheapShading(nullptr);
  db->unlink();
}

TEST(CourseModelDraw, NothingIsDrawnBeforeTheSubModelsExist) {
  cRenderer renderer;
  cRenderer* previous = cRenderer::_pInstance;
  // The local renderer becomes the global instance while the test runs, and the previous one is
  // remembered for the end.
  cRenderer::_pInstance = &renderer;
  renderer.setStretchCombinerFlag(0);
  cCourseModel model;
  // The 7 is a marker: a draw that got as far as working out the camera's place on the path would
  // overwrite it.
  model._fPathPosition = 7.0f;
  model.draw();
  EXPECT_EQ(renderer.getStretchCombinerFlag(), 0u);
  EXPECT_EQ(model._fPathPosition, 7.0f);
  // The renderer dies with this scope, so the global pointer must not stay on it. The checks above
  // are EXPECTs, which carry on after a failure, so this line is still reached.
  cRenderer::_pInstance = previous;
}

}  // namespace
