// Course objects without a display: blocks from the skeletons, the road-shadow removal and
// depth-only split, the four draw forms (neighbours, runs, culling), draw modes, the sky's
// alpha writes, the track camera and the error shader of the object's own database.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_camera.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/renderer/RenderObjectSupport.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using renderer_test::ShapeSpec;

// The tests attach their cameras to this scene manager and read its queues, so a draw that landed
// in another manager would look like no draw at all.
constexpr uint32_t kMain = cRenderer::kSCENE_MANAGER_ID_MAIN;

// Each test builds a database, adds its skeletons and only then calls load, because load makes one
// block from each skeleton it finds.
class CourseBlocks : public renderer_test::RenderObjectFixture {
protected:
  // The material types used below. Three of them change what the course object does: roadShadow
  // shapes are dropped on load, depthOnly shapes are split off, and bgSky has its alpha writes
  // switched.
  std::vector<std::string> knownShaders() const override {
    return {"crsDSC", "road", "roadShadow", "depthOnly", "bgSky"};
  }
  // Skeleton s shows the headers of skeletons[s], each on a bone at (x, 0, 0) for the x given
  // with it, under a root bone at the origin.
  void addSkeletons(_sSerial::_sSceneDatabase* db, const std::vector<std::vector<std::pair<int, float>>>& skeletons) {
    db->createSkeleton(skeletons.size());
    for (size_t s = 0; s < skeletons.size(); ++s) {
      _sSerial::_sSkeleton* skeleton = db->getSkeleton(static_cast<int32_t>(s));
      skeleton->setName(("block" + std::to_string(s)).c_str());
      // One bone more than there are entries: bone 0 is the root, so entry b sits in bone b + 1.
      skeleton->createBone(skeletons[s].size() + 1);
      _sSerial::_sBone* root = skeleton->getBone(0);
      root->setName("root");
      root->parentIndex = -1;
      root->blendIndex = -1;
      // With no shape header the root yields no model, which keeps a block's model count equal to
      // its list of headers before any removal or split.
      root->shapeHeaderIndex = -1;
      root->mtxLocal = root->mtxDefault = _sSerial::_sMatrix34::unit;
      _sSerial::_sBone* previous = nullptr;
      for (size_t b = 0; b < skeletons[s].size(); ++b) {
        _sSerial::_sBone* bone = skeleton->getBone(static_cast<int32_t>(b + 1));
        bone->setName(("bone" + std::to_string(b)).c_str());
        bone->parentIndex = 0;
        bone->blendIndex = -1;
        bone->shapeHeaderIndex = skeletons[s][b].first;
        // Index and pointer are both filled by hand and must name the same header; the same goes
        // for the parent index and parent pointer.
        bone->shapeHeader = db->getShapeHeader(skeletons[s][b].first);
        bone->parent = root;
        bone->mtxLocal = bone->mtxDefault = _sSerial::_sMatrix34::unit;
        // Column 3 holds the translation, so this puts the bone at x. The local and default
        // matrices are kept equal.
        bone->mtxLocal.m[0][3] = bone->mtxDefault.m[0][3] = skeletons[s][b].second;
        // The first bone becomes the root's child and each later one the sibling of the bone
        // before. For two entries that gives root->child = bone 1 and bone 1->sibling = bone 2,
        // the order in which the models are expected.
        if (previous == nullptr) root->child = bone; else previous->sibling = bone;
        previous = bone;
      }
    }
  }
  // Five blocks of one model each, header i at x = 10 i, each with a sphere of radius 1.
  _sSerial::_sSceneDatabase* fiveBlocks() {
    _sSerial::_sSceneDatabase* db =
        build({"b0", "b1", "b2", "b3", "b4"}, {{{"m", 0, "crsDSC"}}, {{"m", 0, "crsDSC"}}, {{"m", 0, "crsDSC"}}, {{"m", 0, "crsDSC"}}, {{"m", 0, "crsDSC"}}});
    // The sphere is centred on the header's own origin; the bone's translation carries it to x =
    // 10 i.
    for (int32_t h = 0; h < 5; ++h) db->getShapeHeader(h)->BSphere = {0, 0, 0, 1};
    // One skeleton for each header, so block i queues exactly the name "b" followed by i.
    addSkeletons(db, {{{0, 0.0f}}, {{1, 10.0f}}, {{2, 20.0f}}, {{3, 30.0f}}, {{4, 40.0f}}});
    return db;
  }
  // The blocks whose models were queued, by the models' header names.
  std::vector<std::string> queuedNames() const {
    // The queue's order is kept, so the comparisons below check the order of drawing as well as
    // which blocks were drawn.
    std::vector<std::string> out;
    for (_sModel* model : queuedModels(kMain)) out.emplace_back(model->getName());
    return out;
  }
  // A frustum that sees everything near the origin: from z = 1000 looking down -z.
  static cArith::cFrustum everything() {
    _sSerial::_sMatrix34 view = _sSerial::_sMatrix34::unit;
    // The matrix and the eye passed below must describe the same camera: an eye at z = 1000 means
    // a shift of -1000, which puts the origin 1000 units in front of it.
    view.m[2][3] = -1000.0f;
    cArith::cFrustum f;
    f.set(view, {0, 0, 1000}, 1.0f, 100000.0f, 3.0f, 1.0f);
    return f;
  }
};

TEST_F(CourseBlocks, EverySkeletonBecomesABlockAndRoadShadowsLeave) {
  _sSerial::_sSceneDatabase* db = build(
      {"plain", "shadowOnly", "mixed"},
      {{{"grass", 0, "crsDSC"}}, {{"rs", 0, "roadShadow"}}, {{"rs", 0, "roadShadow"}, {"asphalt", 0, "road"}, {"line", 1, "crsDSC"}}});
  // Header 0 serves both the first and the third skeleton: sharing a header does not merge blocks.
  addSkeletons(db, {{{0, 0.0f}}, {{1, 5.0f}, {2, 6.0f}}, {{0, 7.0f}}});
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  ASSERT_TRUE(course.load(db, nullptr));
  ASSERT_EQ(course.getBlocks().size(), 3u);
  const auto& blocks = course.getBlocks();
  EXPECT_EQ(blocks[0]->getModels().size(), 1u);
  ASSERT_EQ(blocks[1]->getModels().size(), 1u);  // the shadow-only model left its block
  const _sSerial::_sShapeHeader* mixed = blocks[1]->getModels()[0]->getShapeHeader();
  // Three shapes went in and the roadShadow one came out; the two left keep their order and move
  // up to indices 0 and 1.
  ASSERT_EQ(mixed->getShapeNumber(), 2);
  EXPECT_STREQ(mixed->getShape(0)->state->getName(), "asphalt");
  EXPECT_STREQ(mixed->getShape(1)->state->getName(), "line");
  // A block owns only headers it had to rebuild. The cast merely drops const so that the vectors
  // can be compared.
  EXPECT_EQ(blocks[1]->getOwnedHeaders(), std::vector<_sSerial::_sShapeHeader*>{const_cast<_sSerial::_sShapeHeader*>(mixed)});
  EXPECT_EQ(blocks[0]->getModels()[0]->getShapeHeader(), db->getShapeHeader(0));  // nothing removed: its own
  // The object's models are the blocks' in order.
  std::vector<_sModel*> all;
  // getModelArray appends to the vector it is given, so calling it block after block builds the
  // complete list.
  for (const cCourseObject::cBlock* b : blocks) b->getModelArray(all);
  EXPECT_EQ(course.getModels(), all);
  // The caller's database: no driver attached, no error shader.
  EXPECT_EQ(cShaderState::getShaderState(db->getState(0)), nullptr);
  course.destroy();
  EXPECT_TRUE(course.getBlocks().empty());
  EXPECT_TRUE(course.getModels().empty());
  // A second destroy meets empty lists and must cope with them; only a crash could fail this line.
  course.destroy();
}

TEST_F(CourseBlocks, DepthOnlyShapesMoveIntoCompanions) {
  _sSerial::_sSceneDatabase* db = build({"both", "depth", "normal"},
                                        {{{"wall", 0, "crsDSC"}, {"occluder", 0, "depthOnly"}},
                                         {{"occluder", 0, "depthOnly"}},
                                         {{"wall", 0, "crsDSC"}}});
  // With every header in group 100 the results read as offsets: 101 for a model that is wholly
  // depth-only, 102 for ordinary shapes, 103 for a companion split off a mixed model.
  for (int32_t h = 0; h < 3; ++h) db->getShapeHeader(h)->sortGroup = 100;
  addSkeletons(db, {{{0, 0.0f}, {1, 1.0f}, {2, 2.0f}}});
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  course.load(db, nullptr);
  const cCourseObject::cBlock* block = course.getBlocks()[0];
  // Three bones give four models. The companion goes behind all the others, so the indices of the
  // bones' own models do not shift.
  ASSERT_EQ(block->getModels().size(), 4u);
  const auto& m = block->getModels();
  EXPECT_EQ(m[0]->getSortGroup(), 102);
  EXPECT_EQ(m[0]->getShapeHeader()->getShapeNumber(), 1);
  EXPECT_STREQ(m[0]->getShapeHeader()->getShape(0)->state->getName(), "wall");
  EXPECT_EQ(m[1]->getSortGroup(), 101);
  EXPECT_EQ(m[2]->getSortGroup(), 102);
  EXPECT_NE(m[2]->getShapeHeader(), db->getShapeHeader(2));  // rebuilt
  EXPECT_EQ(m[3]->getSortGroup(), 103);                        // the companion
  EXPECT_STREQ(m[3]->getShapeHeader()->getShape(0)->state->getName(), "occluder");
  // These are pointers: the companion shares the matrix of the model it was split from, so moving
  // one moves both.
  EXPECT_EQ(m[3]->getWorldMatrix(), m[0]->getWorldMatrix());
  // Only the companion is listed as the block's own model, for it is the one that no bone stands
  // behind.
  EXPECT_EQ(block->getOwnedModels(), std::vector<_sModel*>{m[3]});
  // Three headers rebuilt for the bones' models and one for the companion.
  EXPECT_EQ(block->getOwnedHeaders().size(), 4u);

  // Without a depth-only material nothing is split.
  _sSerial::_sSceneDatabase* plain = build({"normal"}, {{{"wall", 0, "crsDSC"}}});
  // Group 100 again, so that a split made by mistake would show as 101 or 102.
  plain->getShapeHeader(0)->sortGroup = 100;
  addSkeletons(plain, {{{0, 0.0f}}});
  cCourseObject other(static_cast<cCourseObject::COURSE_TYPE>(0));
  other.load(plain, nullptr);
  EXPECT_EQ(other.getModels()[0]->getSortGroup(), 100);
  EXPECT_EQ(other.getModels()[0]->getShapeHeader(), plain->getShapeHeader(0));
}

TEST_F(CourseBlocks, ABlockAndItsNeighbourByTypeAndFraction) {
  _sSerial::_sSceneDatabase* db = fiveBlocks();
  struct Case {
    int32_t type;
    unsigned long block;
    float fraction;
    std::vector<std::string> drawn;
  };
  // Fraction 0.7 adds the next block, 0.2 and 0.5 the previous one. Type 3 wraps: from block 4 the
  // next is 5, taken as 0, and from block 0 the previous is 4. Type 0 has no neighbour past either
  // end and draws the block alone. Block 9 of five draws nothing.
  const Case cases[] = {
      {3, 4, 0.7f, {"b4", "b0"}}, {0, 4, 0.7f, {"b4"}},       {3, 0, 0.2f, {"b0", "b4"}},
      {0, 0, 0.2f, {"b0"}},       {0, 2, 0.5f, {"b2", "b1"}}, {0, 9, 0.7f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.block) + " " + std::to_string(c.fraction));
    // The type is fixed at construction, so each case needs an object of its own; all of them can
    // load the same database.
    cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(c.type));
    course.load(db, nullptr);
    // Queued models stay until cleared, so without this a case would also see those of the case
    // before it.
    clearQueues();
    course.draw(c.block, c.fraction);
    EXPECT_EQ(queuedNames(), c.drawn);
  }
  // No blocks: nothing, and no division by zero.
  _sSerial::_sSceneDatabase* empty = build({"b"}, {{{"m", 0, "crsDSC"}}});
  // The database has a shape header but no skeleton, so load finds no blocks. The looping type is
  // used because wrapping is where a block count of zero would matter.
  cCourseObject course(cCourseObject::kCOURSE_TYPE_LOOP);
  course.load(empty, nullptr);
  clearQueues();
  course.draw(0, 0.7f);
  EXPECT_EQ(queued(kMain), 0u);
}

TEST_F(CourseBlocks, RunsOfBlocksWrapOrStopAtTheEnd) {
  _sSerial::_sSceneDatabase* db = fiveBlocks();
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  course.load(db, nullptr);
  // Nothing falls outside this frustum, so a block absent from a result was left out by the run's
  // own rules and not by culling.
  const cArith::cFrustum all = everything();
  struct Case {
    unsigned long first;
    unsigned long count;
    long step;
    bool wrap;
    std::vector<std::string> drawn;
  };
  // A wrapping run shows no block twice: ten blocks from 3 give 3, 4, 0, 1, 2 and end there.
  // Backwards from 1 the run goes 1, 0, then 4 when it wraps, or stops below 0 when it does not,
  // though the block number is unsigned. Step 2 from block 2 gives 2 and 4.
  const Case cases[] = {
      {3, 10, 1, true, {"b3", "b4", "b0", "b1", "b2"}}, {3, 10, 1, false, {"b3", "b4"}},
      {1, 3, -1, true, {"b1", "b0", "b4"}},             {1, 3, -1, false, {"b1", "b0"}},
      {0, 0, 1, true, {}},                              {2, 2, 2, false, {"b2", "b4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.count) + " " + std::to_string(c.step));
    clearQueues();
    course.draw(c.first, c.count, c.step, c.wrap, all);
    EXPECT_EQ(queuedNames(), c.drawn);
  }
  // The frustum form tests each block's sphere, then its models.
  clearQueues();
  course.draw(all);
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4"}));
  EXPECT_TRUE(course.beginDraw());
  // beginDraw tells whether there is anything to draw, so an object that never loaded answers
  // false.
  cCourseObject unloaded(static_cast<cCourseObject::COURSE_TYPE>(0));
  EXPECT_FALSE(unloaded.beginDraw());
}

TEST_F(CourseBlocks, CullingDrawsOnlyTheFirstHundredBeyondTheNearPlane) {
  // Block 0 at z = -50 (in reach), block 1 at z = -300 (beyond 100 past the near plane).
  _sSerial::_sSceneDatabase* db = build({"near", "far"}, {{{"m", 0, "crsDSC"}}, {{"m", 0, "crsDSC"}}});
  // With radius 5 block 0 spans z = -45 to -55 and block 1 starts at -295. The reach ends at 1 +
  // 100 = 101 units, so neither sphere comes near the limit.
  for (int32_t h = 0; h < 2; ++h) db->getShapeHeader(h)->BSphere = {0, 0, 0, 5};
  addSkeletons(db, {{{0, 0.0f}}, {{1, 0.0f}}});
  // The shift is made before load and in mtxLocal alone, which is enough to place the block.
  db->getSkeleton(0)->getBone(1)->mtxLocal.m[2][3] = -50.0f;
  db->getSkeleton(1)->getBone(1)->mtxLocal.m[2][3] = -300.0f;
  _sCamera camera;
  camera.vPosition = {0, 0, 0};
  camera.vInterest = {0, 0, -1};
  camera.vUp = {0, 1, 0};
  camera.vDirection = {0, 0, -1};
  // setLookAt takes no arguments: it works from the vectors above, which must therefore be set
  // first.
  camera.setLookAt();
  // The far plane at 10000 lies well behind block 1, so only the shorter culling distance can
  // remove it.
  camera.setPerspective(1.0f, 1.0f, 1.0f, 10000.0f);
  _sSceneManager::get(kMain)->attachCamera(&camera);
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  course.load(db, nullptr);
  course.bCulling = true;
  // This form gets no frustum and has to take its view from the camera attached to the scene
  // manager.
  course.draw();
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"near"});
  clearQueues();
  course.bCulling = false;
  course.draw();
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"near", "far"}));
  // The camera is a local variable while the scene manager outlives this body, so the pointer must
  // be taken back before it dangles.
  _sSceneManager::get(kMain)->attachCamera(nullptr);
}

TEST_F(CourseBlocks, DrawModesHideByMaterialPrefixAndTheSkyStopsWritingAlpha) {
  _sSerial::_sSceneDatabase* db =
      build({"signs", "sky"}, {{{"makersign_billboard", 0, "crsDSC"}, {"downhill_arrow", 0, "crsDSC"}, {"hillclimb_flag", 0, "crsDSC"}, {"kerb", 0, "crsDSC"}},
                               {{"dome", 0, "bgSky"}}});
  // Both headers hang in one skeleton, which makes the signs model 0 and the sky model 1 of a
  // single block.
  addSkeletons(db, {{{0, 0.0f}, {1, 0.0f}}});
  manager_->attachShaderDriver(db, nullptr);  // the caller attaches its own database
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  course.load(db, nullptr);
  // The table holds a header for each model and draw mode; setDrawMode picks from it, so it has to
  // exist before the first mode is set.
  course.createRemovalTable();
  _sModel* signs = course.getModels()[0];
  // Remembered before any mode is set, to check at the end that the very same header comes back.
  _sSerial::_sShapeHeader* own = signs->getShapeHeader();
  struct Case {
    cCourseObject::DRAW_MODE mode;
    std::vector<std::string> shown;
    bool skyAlpha;
  };
  // NO_SIGN hides all three kinds of sign and is the one mode that stops the sky's alpha writes;
  // the other two each hide a single prefix. ALL stands last because the checks after the loop
  // expect the model's own header to be back in place.
  const Case cases[] = {
      {cCourseObject::kDRAW_MODE_NO_SIGN, {"kerb"}, false},
      {cCourseObject::kDRAW_MODE_NO_DOWNHILL, {"makersign_billboard", "hillclimb_flag", "kerb"}, true},
      {cCourseObject::kDRAW_MODE_NO_HILLCLIMB, {"makersign_billboard", "downhill_arrow", "kerb"}, true},
      {cCourseObject::kDRAW_MODE_ALL, {"makersign_billboard", "downhill_arrow", "hillclimb_flag", "kerb"}, true},
  };
  // The signs' four materials take states 0 to 3, so the dome's is state 4.
  const cShaderState* sky = cShaderState::getShaderState(db->getState(4));
  ASSERT_NE(sky, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    course.setDrawMode(c.mode);
    std::vector<std::string> shown;
    // Fetched anew for each mode, since setDrawMode swaps the model's header and an earlier
    // pointer would show the earlier mode's shapes.
    const _sSerial::_sShapeHeader* header = signs->getShapeHeader();
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) shown.emplace_back(header->getShape(i)->state->getName());
    EXPECT_EQ(shown, c.shown);
    // A mode's header is prepared for the shapes it keeps, not for those it was cloned from.
    EXPECT_EQ(header->opaqueShapeNumber + header->alphaTestShapeNumber + header->transparentShapeNumber, shown.size());
    EXPECT_EQ(static_cast<size_t>(header->stateNameList._size), shown.size());
    EXPECT_EQ(sky->getEnableWriteAlpha(), c.skyAlpha);
  }
  EXPECT_EQ(signs->getShapeHeader(), own);
  EXPECT_EQ(course.getRemovalTable(cCourseObject::kDRAW_MODE_ALL).at(signs), own);

  // isVisibleShape by itself.
  const _sSerial::_sShape* billboard = own->getShape(0);
  EXPECT_FALSE(course.isVisibleShape(billboard, cCourseObject::kDRAW_MODE_NO_SIGN));
  EXPECT_TRUE(course.isVisibleShape(billboard, cCourseObject::kDRAW_MODE_NO_DOWNHILL));
  EXPECT_TRUE(course.isVisibleShape(billboard, cCourseObject::kDRAW_MODE_ALL));
  // A mode outside the known ones hides the shape instead of showing it.
  EXPECT_FALSE(course.isVisibleShape(billboard, static_cast<cCourseObject::DRAW_MODE>(7)));
  // The object is destroyed with a mode still active, so the model is using a header from the
  // table at the moment the table is released.
  course.setDrawMode(cCourseObject::kDRAW_MODE_NO_SIGN);
  course.destroy();  // the mode headers released with the models back on their own
  manager_->detachShaderDriver(db);
}

TEST_F(CourseBlocks, TheTrackCameraRecentresEveryBlockOnTheEye) {
  _sSerial::_sSceneDatabase* db = build({"dome"}, {{{"sky", 0, "bgSky"}}});
  db->getShapeHeader(0)->BSphere = {0, 0, 0, 500};
  addSkeletons(db, {{{0, 0.0f}}});
  _sCamera camera;
  // Only the eye's position is set, for recentring uses no other part of the camera.
  camera.vPosition = {12, 3, -40};
  _sSceneManager::get(kMain)->attachCamera(&camera);
  cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  course.load(db, nullptr);
  course.setEnableTrackCamera(true);
  course.draw();
  const cCourseObject::cBlock* block = course.getBlocks()[0];
  // The eye goes into the tree's base matrix, above the bones, so the whole block shifts without
  // any bone being edited.
  EXPECT_FLOAT_EQ(block->getTree()->mtxBase.m[0][3], 12);
  EXPECT_FLOAT_EQ(block->getTree()->mtxBase.m[2][3], -40);
  // The sphere has to follow the eye too, or culling would test the block where it was loaded. Its
  // radius stays the same.
  EXPECT_FLOAT_EQ(block->getSphere().vCentre.x, 12);
  EXPECT_FLOAT_EQ(block->getSphere().vCentre.y, 3);
  EXPECT_FLOAT_EQ(block->getSphere().fRadius, 500);
  // The bone sits at x = 0, so its world x is the base matrix's 12. This holds only if draw
  // updates the world matrices after moving the base.
  EXPECT_FLOAT_EQ(course.getModels()[0]->getWorldMatrix()->m[0][3], 12);
  EXPECT_EQ(queued(kMain), 1u);
  _sSceneManager::get(kMain)->attachCamera(nullptr);
}

TEST_F(CourseBlocks, UnknownShadersBecomeTheErrorShaderOnlyInTheObjectsOwnDatabase) {
  vantortest::TempDir temp("course-object");
  ASSERT_TRUE(temp.made());
  const std::string path = temp.file("quad_lit.zfo");
  ASSERT_TRUE(mkscenedb::writeQuadLit(path));  // its material names no shader
  cCourseObject own(static_cast<cCourseObject::COURSE_TYPE>(0));
  // Loading by path gives the object a database of its own, which it may alter; a database passed
  // by pointer remains the caller's.
  ASSERT_TRUE(own.load(path.c_str(), nullptr));
  ASSERT_EQ(own.getModels().size(), 1u);
  const _sSerial::_sState* material = own.getModels()[0]->getShapeHeader()->getShape(0)->state;
  EXPECT_STREQ(material->shaderName.getText(), "courseError");
  // The replaced material loses its texture as well: the same quad keeps one in the borrowed case
  // below.
  EXPECT_EQ(material->getTextureNumber(), 0);
  own.destroy();

  _sSerial::_sSceneDatabase* callers = mkscenedb::makeQuadLit();
  cCourseObject borrowed(static_cast<cCourseObject::COURSE_TYPE>(0));
  borrowed.load(callers, nullptr);
  const _sSerial::_sState* kept = borrowed.getModels()[0]->getShapeHeader()->getShape(0)->state;
  EXPECT_STREQ(kept->shaderName.getText(), "");
  EXPECT_EQ(kept->getTextureNumber(), 1);
  borrowed.destroy();
  // The test made this database and releases it itself, after destroy, because the borrowed
  // object's models point at its headers until then.
  callers->unlink();
}

}  // namespace
