// The billboard batches without a display: sizes and index pattern, the half axis from the
// view, dropped quads past the capacity, the strip counts and header bounds of a submit, and
// batches that are not submitted.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "game/scenery/Quards.h"
#include "game/tests/scenery/PathSceneSupport.h"

namespace {

using namespace pathscene_test;

// Shares one database and one alpha-tested state among the batch tests. Each batch is a local of
// its test body, so it is destroyed before TearDown unlinks the database that holds its state.
class QuardsBatch : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    db_ = scenedb_test::database("quads");
    state_ = addState(db_, "bill", "bgV", 1);
  }
  void TearDown() override {
    db_->unlink();
    SceneDatabaseFramework::TearDown();
  }
  // Fills four corners in strip order: bit 1 of k moves x by 2 and bit 0 raises y by 1, giving
  // (x,0), (x,1), (x+2,0), (x+2,1), all at z = 0.
  static void quad(_sVertexPCT (&out)[4], float x) {
    for (int k = 0; k < 4; ++k) out[k] = {{x + static_cast<float>(k & 2), static_cast<float>(k & 1), 0}, 0xFFFFFFFFu, {0, 0}};
  }
  _sSceneDatabase* db_ = nullptr;
  _sState* state_ = nullptr;
};

TEST_F(QuardsBatch, SizesAndIndexPattern) {
  struct Case {
    unsigned long asked;
    uint32_t vertices, indices;
  };
  // A batch takes four vertices and six indices a quad, so 3 quads give 12 and 18. The request for
  // 1000 is held to 256 quads: 1024 vertices and 1536 indices.
  for (const Case& c : {Case{16, 64, 96}, Case{1000, 1024, 1536}, Case{3, 12, 18}}) {
    cQuards q(state_, c.asked, 2248);
    EXPECT_EQ(q.ulCapacity, c.vertices) << c.asked;
    EXPECT_EQ(q.vVertex.size(), c.vertices) << c.asked;
    ASSERT_NE(q.resource.pDisplayList, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(q.resource.pDisplayList->index._size), c.indices) << c.asked;
    EXPECT_EQ(q.model.getSortGroup(), 2248);
    EXPECT_EQ(q.model.getShapeHeader(), q.resource.pShapeHeader);
  }
  // Each quad's first and last index is doubled. The repeats form triangles without area, which
  // join separate quads into a single strip.
  EXPECT_EQ(cQuards::indicesOf(2), (std::vector<uint16_t>{0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7}));
}

TEST_F(QuardsBatch, HalfAxisIsTheHorizontalSideDirectionHalved) {
  cQuards q(state_, 16, 0);
  _sMatrix34 view = _sMatrix34::unit;
  view.m[0][0] = 3;
  // The 9 must not count: only x and z are used, so (3, 4) has length 5, becomes (0.6, 0.8) and is
  // halved to (0.3, 0.4).
  view.m[0][1] = 9;
  view.m[0][2] = 4;
  q.reset(view);
  EXPECT_FLOAT_EQ(q.fHalfAxisX, 0.3f);
  EXPECT_FLOAT_EQ(q.fHalfAxisZ, 0.4f);
  EXPECT_TRUE(q.vVertex.empty());
  // The bounds start inside out, minimum high and maximum low, so the first appended quad replaces
  // both.
  EXPECT_EQ(q.vMin.x, cQuards::kBOUND_START);
  EXPECT_EQ(q.vMax.y, -cQuards::kBOUND_START);
  // With no horizontal part left there is no length to divide by, and the axis falls back to half
  // a unit along x.
  view.m[0][0] = 0;
  view.m[0][2] = 0;
  q.reset(view);
  EXPECT_EQ(q.fHalfAxisX, 0.5f);
  EXPECT_EQ(q.fHalfAxisZ, 0.0f);
}

TEST_F(QuardsBatch, FiveQuadsSubmitTheirStripAndBounds) {
  SceneManagers managers;
  cQuards q(state_, 16, 0);
  q.reset(_sMatrix34::unit);
  _sVertexPCT v[4];
  for (int i = 0; i < 5; ++i) {
    quad(v, static_cast<float>(i));
    // The z bounds of -1 and 1 are wider than the flat quad, so the box depth of 2 checked below
    // can only come from these arguments, not from the vertices.
    EXPECT_TRUE(q.append(v, {static_cast<float>(i), 0, -1}, {static_cast<float>(i) + 2, 1, 1}));
  }
  EXPECT_TRUE(q.submit(&managers.manager[0]));
  const _sPrimitiveList* run = q.resource.pDisplayList->primitiveList[0];
  // Five quads of six indices make 30, and a strip has two triangles fewer than indices, hence 28
  // with the empty ones counted.
  EXPECT_EQ(run->indexNumber, 30u);
  EXPECT_EQ(run->primitiveNumber, 28u);
  EXPECT_EQ(run->endNumber, 30u);
  EXPECT_EQ(run->vertexNumber, 18u);
  const _sShapeHeader* h = q.resource.pShapeHeader;
  EXPECT_EQ(h->BBoxCenter.x, 3.0f);
  EXPECT_EQ(h->BBoxSize.x, 6.0f);
  EXPECT_EQ(h->BBoxSize.z, 2.0f);
  // The radius is half the diagonal of the 6 × 1 × 2 box.
  EXPECT_FLOAT_EQ(h->BSphere.w, 0.5f * std::sqrt(36.0f + 1.0f + 4.0f));
  EXPECT_EQ(h->alphaTestShapeNumber, 1);
  EXPECT_EQ(h->shape[0]->state, state_);
  EXPECT_EQ(managers.queued(0), (std::vector<const _sModel*>{&q.model}));
}

TEST_F(QuardsBatch, QuadsPastTheCapacityAreDroppedWithoutWideningTheBounds) {
  cQuards q(state_, 16, 0);
  q.reset(_sMatrix34::unit);
  _sVertexPCT v[4];
  quad(v, 0);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(q.append(v, {0, 0, 0}, {1, 1, 1}));
  // Sixteen quads have filled all 64 vertices. The huge bounds would show in vMin and vMax if
  // append widened them before checking for room.
  EXPECT_FALSE(q.append(v, {-100, -100, -100}, {100, 100, 100}));
  EXPECT_EQ(q.vVertex.size(), 64u);
  EXPECT_EQ(q.vMin.x, 0.0f);
  EXPECT_EQ(q.vMax.x, 1.0f);
  // A batch is full until its next reset: the constructor's zero vertices fill it too.
  cQuards fresh(state_, 16, 0);
  EXPECT_FALSE(fresh.append(v, {0, 0, 0}, {1, 1, 1}));
}

TEST_F(QuardsBatch, EmptyOrStatelessBatchesAreNotSubmitted) {
  SceneManagers managers;
  cQuards empty(state_, 16, 0);
  empty.reset(_sMatrix34::unit);
  EXPECT_FALSE(empty.submit(&managers.manager[0]));
  cQuards stateless(nullptr, 16, 0);
  stateless.reset(_sMatrix34::unit);
  _sVertexPCT v[4];
  quad(v, 0);
  // Appending needs no state; only submit refuses the batch, so the quad is accepted here.
  EXPECT_TRUE(stateless.append(v, {0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(stateless.submit(&managers.manager[0]));
  EXPECT_TRUE(managers.queued(0).empty());
  // A pack owns and releases its batches.
  auto* pack = new cQuardsPack;
  pack->mapQuards[state_] = new cQuards(state_, 16, 0);
  pack->mapQuards[nullptr] = new cQuards(nullptr, 16, 0);
  pack->mapShapeAttr[nullptr] = ShapeAttr();
  delete pack;
}

}  // namespace
