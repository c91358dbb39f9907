// The roadside trees without a display: templates from bone names, trees from two vertex
// paths, the poll counts, the shakers' draws and shuffle, the billboard entries and batch
// sizes, the post step's clamping of outside vertex ranges, the sway clock, and the draw's
// level choice read back from the scene managers' packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/scenery/PathTreeObjectEx.h"
#include "game/tests/scenery/PathObjectFixture.h"
#include "game/util/PathUtil.h"

namespace {

using namespace pathscene_test;
using Tree = cPathTreeObjectEx;

PATH_VERTEX treeVertex(float x, float z, float type, float param = 1.0f) {
  PATH_VERTEX v = groundVertex(x, z, type);
  v.v = param;
  return v;
}

std::unique_ptr<cPathUtil> pathOf(const std::vector<PATH_VERTEX>& vertices) {
  auto p = std::make_unique<cPathUtil>();
  const coursewriter::Bytes bytes = vertexPathBytes(vertices);
  EXPECT_TRUE(p->loadFromMemory(bytes.data(), bytes.size()));
  return p;
}

class PathTreeFixture : public PathObjectFixture {
protected:
  PathTreeFixture() : PathObjectFixture("trees") {}
  void SetUp() override {
    PathObjectFixture::SetUp();
    tex_ = addTexture(db_, "tree.dds", 64, 32);
    _sTexture* tex = tex_;
    leaf_ = addState(db_, "leaf", "bgV");
    bill_ = addState(db_, "bill", "bgV", 1);
    giveTexture(bill_, tex);
    full_ = addHeader(db_, "full", leaf_, addPositions(db_, boxCorners({-2, 0, -1}, {2, 10, 1})), {0, 5, 0, 6},
                      {0, 5, 0}, {4, 10, 2});
    reduced_ = addHeader(db_, "reduced", leaf_, addPositions(db_, boxCorners({-2, 0, -1}, {2, 10, 1})), {0, 5, 0, 6},
                         {0, 5, 0}, {4, 10, 2});
    billboard_ = addHeader(db_, "billboard", bill_, addPCT(db_, uvQuad(0, 0, 1, 1, 0xFF336699u)), {0, 1, 0, 2},
                           {0, 1, 0}, {2, 2, 0});
    addSkeleton(db_, "trees", {{"a01", full_, _sMatrix34::unit},
                               {"b01", reduced_, _sMatrix34::unit},
                               {"c01", billboard_, _sMatrix34::unit},
                               {"a02", full_, translation(0, 1, 0)},
                               {"b02", reduced_, _sMatrix34::unit},
                               {"Z12", full_, _sMatrix34::unit},
                               {"a1", full_, _sMatrix34::unit},
                               {"x99", nullptr, _sMatrix34::unit}});
    bill2_ = addState(db_, "bill2", "bgV", 1);
    giveTexture(bill2_, tex);
    billboard2_ = addHeader(db_, "billboard2", bill2_, addPCT(db_, uvQuad(0.25f, 0.5f, 0.75f, 1, 0xFF000000u)),
                            {0, 1, 0, 2}, {0, 1, 0}, {2, 2, 0});
    addSkeleton(db_, "more", {{"a12", full_, _sMatrix34::unit},
                              {"b12", reduced_, _sMatrix34::unit},
                              {"c12", billboard2_, _sMatrix34::unit},
                              {"d12", full_, _sMatrix34::unit},
                              {"b05", reduced_, _sMatrix34::unit}});
  }
  void TearDown() override {
    tree_.reset();
    paths_.clear();
    PathObjectFixture::TearDown();
  }
  // Builds to completion (no tables); returns the number of polls that returned false.
  int build(const std::vector<std::vector<PATH_VERTEX>>& paths, cRenderer::SCENE_MANAGER_ID id = cRenderer::kSCENE_MANAGER_ID_MAIN) {
    tree_ = std::make_unique<Tree>(id);
    std::vector<cPathUtil*> list;
    for (const auto& p : paths) {
      paths_.push_back(pathOf(p));
      list.push_back(paths_.back().get());
    }
    testing::internal::CaptureStderr();
    tree_->initialize(db_, list, nullptr, 2248);
    int polls = 0;
    while (!tree_->createPolling() && polls < 100000) ++polls;
    warnings_ = testing::internal::GetCapturedStderr();
    return polls;
  }
  _sState* leaf_ = nullptr;
  _sState* bill_ = nullptr;
  _sState* bill2_ = nullptr;
  _sTexture* tex_ = nullptr;
  _sShapeHeader* billboard2_ = nullptr;
  _sShapeHeader* full_ = nullptr;
  _sShapeHeader* reduced_ = nullptr;
  _sShapeHeader* billboard_ = nullptr;
  std::unique_ptr<Tree> tree_;
  std::vector<std::unique_ptr<cPathUtil>> paths_;
  std::string warnings_;
};

TEST_F(PathTreeFixture, TemplatesFollowTheBoneNames) {
  build({{treeVertex(0, 0, 1)}});
  auto& t = tree_->mapTemplate;
  ASSERT_EQ(t.size(), 4u);  // types 1, 2, 5 and 12
  EXPECT_EQ(t[1].models.models[0].size(), 1u);
  EXPECT_EQ(t[1].models.models[1].size(), 1u);
  EXPECT_EQ(t[1].models.models[2].size(), 1u);
  EXPECT_EQ(t[2].models.models[2].size(), 0u);
  // a12 and d12 both fill level 0 of type 12.
  EXPECT_EQ(t[12].models.models[0].size(), 2u);
  EXPECT_EQ(t[12].models.models[1].size(), 1u);
  EXPECT_EQ(t[12].models.models[2].size(), 1u);
  // The bone's rest matrix is inverted: a02 stands one unit lower.
  EXPECT_EQ(t[2].models.models[0][0].mtxOwnWorld.m[1][3], -1.0f);
  // Models show the holder's cloned headers, not the database's own.
  EXPECT_NE(t[1].models.models[0][0].getShapeHeader(), full_);
  EXPECT_EQ(t[1].models.models[0][0].getShapeHeader()->sortGroup, 2248);
  EXPECT_NE(warnings_.find("WARNING: scenery bone \"Z12\""), std::string::npos);
  EXPECT_NE(warnings_.find("WARNING: scenery bone \"a1\""), std::string::npos);
}

TEST_F(PathTreeFixture, TwoPathsGiveOneTreeAVertexAndPollsCountTheWork) {
  std::vector<PATH_VERTEX> first = {treeVertex(0, 0, 1), treeVertex(5, 0, 1), treeVertex(10, 0, 1)};
  std::vector<PATH_VERTEX> second;
  for (int i = 0; i < 5; ++i) second.push_back(treeVertex(100.0f + static_cast<float>(i), 0, 2, 0.5f));
  // 2 skeletons + 8 trees + the post step; no visibility request.
  EXPECT_EQ(build({first, second}), 2 + 8 + 1);
  ASSERT_EQ(tree_->vTree.size(), 8u);
  EXPECT_EQ(tree_->vPathVertex[3].x, 100.0f);
  EXPECT_EQ(tree_->vTree[3].fParam, 0.5f);
  EXPECT_TRUE(tree_->createPolling());
  EXPECT_TRUE(tree_->bCreated);
  // A shorter list drops the surplus trees, a longer one adds fresh ones.
  tree_->request_initializePathData({paths_[0].get()});
  EXPECT_EQ(tree_->vTree.size(), 3u);
  tree_->request_initializePathData({paths_[0].get(), paths_[1].get(), paths_[0].get()});
  EXPECT_EQ(tree_->vTree.size(), 11u);
  EXPECT_TRUE(tree_->vTree[10].models.models[0].empty());
}

TEST_F(PathTreeFixture, PlacedTreesCarryWorldModelsSphereAndBox) {
  PATH_VERTEX v = treeVertex(10, 20, 1);
  v.scale = 2.0f;
  build({{v}});
  const Tree::TreeObjectData& t = tree_->vTree[0];
  ASSERT_EQ(t.models.models[0].size(), 1u);
  EXPECT_EQ(t.models.models[0][0].mtxOwnWorld.m[0][3], 10.0f);
  EXPECT_EQ(t.models.models[0][0].mtxOwnWorld.m[0][0], 2.0f);
  // Radius 6 × column length 2; centre (0, 5, 0) scaled and moved.
  EXPECT_FLOAT_EQ(t.sphere.w, 12.0f);
  EXPECT_FLOAT_EQ(t.sphere.y, 10.0f);
  EXPECT_FLOAT_EQ(t.vBoxCenter.x, 10.0f);
  EXPECT_FLOAT_EQ(t.vBoxCenter.y, 10.0f);
  EXPECT_FLOAT_EQ(t.vBoxSize.x, 8.0f);
  EXPECT_FLOAT_EQ(t.vBoxSize.y, 20.0f);
  EXPECT_FLOAT_EQ(t.vBoxSize.z, 4.0f);
}

TEST_F(PathTreeFixture, TypesWithoutTemplateStayFreshWithTheirParameter) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  build({{treeVertex(0, 0, 7.9f, 0.3f), treeVertex(0, 0, -0.5f, 0.4f), treeVertex(0, 0, nan), treeVertex(0, 0, -3),
          treeVertex(0, 0, 1e12f), treeVertex(0, 0, 1.9f), treeVertex(0, 0, 5.0f)}});
  for (size_t i = 0; i < 5; ++i) {
    const Tree::TreeObjectData& t = tree_->vTree[i];
    for (const auto& level : t.models.models) EXPECT_TRUE(level.empty()) << i;
    EXPECT_EQ(t.sphere.w, 0.0f) << i;
    EXPECT_EQ(t.vBoxSize.x, 0.0f) << i;
  }
  EXPECT_EQ(tree_->vTree[0].fParam, 0.3f);
  EXPECT_EQ(tree_->vTree[1].fParam, 0.4f);
  EXPECT_EQ(tree_->vTree[5].models.models[0].size(), 1u);  // 1.9 is type 1
  // Type 5 has only a reduced model: no sphere, and the box keeps its starting limits, which
  // the wall table's entries do not double (they would overflow to −∞).
  const Tree::TreeObjectData& reducedOnly = tree_->vTree[6];
  EXPECT_EQ(reducedOnly.models.models[1].size(), 1u);
  EXPECT_EQ(reducedOnly.sphere.w, 0.0f);
  EXPECT_FLOAT_EQ(reducedOnly.vBoxSize.x, -3.4028235e38f);
  EXPECT_EQ(reducedOnly.vBoxCenter.y, 0.0f);
  cOcclusionRender::Geometry open, placed;
  open.vSize = reducedOnly.vBoxSize;
  placed.vSize = tree_->vTree[5].vBoxSize;
  const std::vector<cOcclusionRender::Geometry> walls = Tree::wallEntries({open, placed});
  EXPECT_FLOAT_EQ(walls[0].vSize.x, -3.4028235e38f);
  EXPECT_TRUE(std::isfinite(walls[0].vSize.y));
  EXPECT_EQ(walls[1].vSize.y, 2.0f * placed.vSize.y);
}

TEST_F(PathTreeFixture, VisibilityRequestsArePolledAndLabelsNameTheObject) {
  tree_ = std::make_unique<Tree>(cRenderer::kSCENE_MANAGER_ID_MAIN);
  paths_.push_back(pathOf({treeVertex(0, 0, 1), treeVertex(5, 0, 1), treeVertex(9, 0, 2)}));
  testing::internal::CaptureStderr();
  tree_->initialize(db_, {paths_[0].get()}, nullptr, 2248);
  // A request without point path: its tables have nothing to build and report done.
  tree_->initializeVisibleManager("none", nullptr, "", nullptr, nullptr, nullptr, nullptr, false);
  ASSERT_EQ(tree_->queueVisible.size(), 1u);
  EXPECT_TRUE(tree_->queueVisible.front().first.vpSidePath.empty());
  int polls = 0;
  while (!tree_->createPolling() && polls < 100) ++polls;
  testing::internal::GetCapturedStderr();
  // 2 skeletons + 3 trees + the post step + 1 request.
  EXPECT_EQ(polls, 2 + 3 + 1 + 1);
  EXPECT_TRUE(tree_->createPolling());
  // The debugger label: the name and the database's, or the class and a full address.
  EXPECT_EQ(tree_->debuggerLabel("cPathTreeObjectEx"), std::string("cPathTreeObjectEx") + [&] {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%8p", static_cast<const void*>(tree_.get()));
    return std::string(buffer);
  }() + " (trees)");
  tree_->strName = "course tree";
  EXPECT_EQ(tree_->debuggerLabel("cPathTreeObjectEx"), "course tree (trees)");
}

TEST_F(PathTreeFixture, ShakersAreSeededByRandAndTheirPhasesDeranged) {
  std::srand(1);
  build({{treeVertex(0, 0, 1)}});
  ASSERT_EQ(tree_->vShaker.size(), 20u);
  std::vector<float> phases;
  for (size_t i = 0; i < 20; ++i) {
    const Tree::sShaker& s = tree_->vShaker[i];
    EXPECT_GE(s.fAmplitude, 0.18f);
    EXPECT_LE(s.fAmplitude, 0.2f);
    EXPECT_GE(s.fSpeed, 0.012f);
    EXPECT_LE(s.fSpeed, 0.032f);
    EXPECT_NE(s.fPhase, static_cast<float>(i) * (Tree::kTWO_PI / 20.0f)) << i;
    phases.push_back(s.fPhase);
  }
  std::sort(phases.begin(), phases.end());
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(phases[i], static_cast<float>(i) * (Tree::kTWO_PI / 20.0f));
  // The same seed gives the same shakers: amplitude first, then speed, then the shuffle.
  std::srand(1);
  const int r1 = std::rand(), r2 = std::rand();
  EXPECT_FLOAT_EQ(tree_->vShaker[0].fAmplitude, static_cast<float>(r1 & 0xFFFF) / 65535.0f * 0.02f + 0.18f);
  EXPECT_FLOAT_EQ(tree_->vShaker[0].fSpeed, static_cast<float>(r2 & 0xFFFF) / 65535.0f * 0.02f + 0.012f);
  EXPECT_EQ(tree_->getShaker(25), &tree_->vShaker[5]);
}

TEST_F(PathTreeFixture, BillboardEntriesTakeTheTextureRectangleAndBatchSizes) {
  std::vector<PATH_VERTEX> many;
  for (int i = 0; i < 300; ++i) many.push_back(treeVertex(static_cast<float>(i), 0, 1));
  for (int i = 0; i < 10; ++i) many.push_back(treeVertex(static_cast<float>(i), 50, 12));
  build({many});
  const _sShapeHeader* h1 = tree_->vTree[0].models.models[2][0].getShapeHeader();
  const _sShapeHeader* h12 = tree_->vTree[300].models.models[2][0].getShapeHeader();
  for (const cQuardsPack& pack : tree_->quardsPack) {
    ASSERT_EQ(pack.mapShapeAttr.size(), 2u);
    EXPECT_EQ(pack.mapShapeAttr.at(h1).ulCount, 300u);
    EXPECT_EQ(pack.mapShapeAttr.at(h12).ulCount, 10u);
    ASSERT_EQ(pack.mapQuards.size(), 2u);
  }
  const cQuardsPack& pack = tree_->quardsPack[0];
  // 64 × 32 texels, u and v from 0 to 1: one texel cut from every side.
  const ShapeAttr& a = pack.mapShapeAttr.at(h1);
  EXPECT_FLOAT_EQ(a.fLeftU, 1.0f / 64);
  EXPECT_FLOAT_EQ(a.fRightU, 63.0f / 64);
  EXPECT_FLOAT_EQ(a.fTopV, 1.0f / 32);
  EXPECT_FLOAT_EQ(a.fBottomV, 31.0f / 32);
  EXPECT_EQ(a.ulColor, 0xFF336699u);
  const ShapeAttr& b = pack.mapShapeAttr.at(h12);
  EXPECT_FLOAT_EQ(b.fLeftU, 0.25f + 1.0f / 64);
  EXPECT_FLOAT_EQ(b.fBottomV, 1.0f - 1.0f / 32);
  EXPECT_EQ(pack.mapQuards.at(a.pState)->ulCapacity, 256u * 4);
  EXPECT_EQ(pack.mapQuards.at(b.pState)->ulCapacity, 16u * 4);
  EXPECT_NE(a.pState, b.pState);
}

TEST_F(PathTreeFixture, OutsideVertexRangesAreClampedAndAbsentPartsSkipped) {
  // A run naming vertices 2 to 1000 of a four-vertex geometry reads vertices 2 and 3 only.
  _sState* s = addState(db_, "clamped", "bgV", 1);
  giveTexture(s, tex_);
  _sShapeHeader* h = addHeader(db_, "clamped", s, addPCT(db_, uvQuad(0, 0, 0.5f, 0.5f, 1u), 2, 1000), {0, 0, 0, 1},
                               {0, 0, 0}, {1, 1, 1});
  ShapeAttr attr;
  Tree::searchTextureRect(h, &attr);
  EXPECT_EQ(attr.pState, s);
  // Vertices 2 and 3 both have u 0.5 (0 and 1 would give a left u of 1/64).
  EXPECT_FLOAT_EQ(attr.fLeftU, 0.5f + 1.0f / 64);
  EXPECT_FLOAT_EQ(attr.fRightU, 0.5f - 1.0f / 64);
  // A geometry claiming more vertices than its array holds reads only what the array has.
  _sShapeHeader* lying = addHeader(db_, "lying", s, addPCT(db_, uvQuad(0, 0, 1, 1, 2u), 0, 1000, 100000),
                                   {0, 0, 0, 1}, {0, 0, 0}, {1, 1, 1});
  ShapeAttr second;
  Tree::searchTextureRect(lying, &second);
  EXPECT_EQ(second.ulColor, 2u);
  // Shapes without display list, or on a 12-byte stride, set nothing; the defaults stay.
  _sShapeHeader* bare = addHeader(db_, "bare", s, nullptr, {0, 0, 0, 1}, {0, 0, 0}, {1, 1, 1});
  _sShapeHeader* narrow = addHeader(db_, "narrow", s, addPositions(db_, boxCorners({0, 0, 0}, {1, 1, 1})),
                                    {0, 0, 0, 1}, {0, 0, 0}, {1, 1, 1});
  for (_sShapeHeader* none : {bare, narrow}) {
    ShapeAttr d;
    Tree::searchTextureRect(none, &d);
    EXPECT_EQ(d.pState, nullptr);
    EXPECT_EQ(d.ulColor, 0x80808080u);
    EXPECT_EQ(d.fRightU, 1.0f);
  }
  Tree::searchTextureRect(nullptr, &attr);  // nothing to read
  // Without an alpha-tested candidate the search takes any 24-byte shape.
  _sState* opaque = addState(db_, "opaque", "bgV", 0);
  giveTexture(opaque, tex_);
  _sShapeHeader* plain = addHeader(db_, "plain", opaque, addPCT(db_, uvQuad(0, 0, 1, 1, 3u)), {0, 0, 0, 1}, {0, 0, 0},
                                   {1, 1, 1});
  ShapeAttr fallback;
  Tree::searchTextureRect(plain, &fallback);
  EXPECT_EQ(fallback.pState, opaque);
}

// ---- Sway and drawing ----

class PathTreeDraw : public PathTreeFixture {
protected:
  // Six type-1 trees along x at z = 0, in front of the camera, all of parameter param.
  void buildRow(cRenderer::SCENE_MANAGER_ID id, float param = 1.0f) {
    std::vector<PATH_VERTEX> row;
    for (int i = 0; i < 6; ++i) row.push_back(treeVertex(-5.0f + 2.0f * static_cast<float>(i), 0, 1, param));
    build({row}, id);
  }
  // One table point holding the list; the wall table the same point with its own list.
  void giveTables(const std::vector<uint16_t>& list, const std::vector<uint16_t>& walls) {
    tree_->visibleManager.vPoint = {{0, 0, -30}};
    tree_->visibleManager.mapSortedIndex[0] = list;
    tree_->wallVisibleManager.vPoint = {{0, 0, -30}};
    tree_->wallVisibleManager.mapSortedIndex[0] = walls;
  }
  // Per listed tree: the level it was queued at (0, 1), 2 when its batch got a quad, −1 unseen.
  std::vector<int> levels(int manager) const {
    const std::vector<const _sModel*> queued = managers_->queued(manager);
    auto has = [&](const _sModel* m) { return std::find(queued.begin(), queued.end(), m) != queued.end(); };
    std::vector<int> out;
    for (const Tree::TreeObjectData& t : tree_->vTree) {
      int level = -1;
      for (int l = 0; l < 2; ++l) {
        if (!t.models.models[l].empty() && has(&t.models.models[l][0])) level = l;
      }
      out.push_back(level);
    }
    return out;
  }
  // Quads written into the batches of the pack the last draw used.
  size_t billboards() const {
    const cQuardsPack& pack = tree_->quardsPack[(tree_->ulPackCursor + 3) & 3];
    size_t n = 0;
    for (const auto& q : pack.mapQuards) n += q.second->vVertex.size() / 4;
    return n;
  }
};

TEST_F(PathTreeDraw, FarDistanceFollowsTheThirdBias) {
  Tree t(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const std::pair<float, float> cases[] = {{400, 800}, {1000, 2000}, {1000.5f, 2000}, {1, 2}};
  for (const auto& c : cases) {
    t.fLODBias[2] = c.first;
    EXPECT_EQ(t.farDistance(), c.second) << c.first;
  }
}

TEST_F(PathTreeDraw, SwayAdvancesOnTheFrameClockUnlessTheGapIsLong) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  Tree::sShaker& s = tree_->vShaker[0];
  s.fPhase = 1.0f;
  tree_->ulLastTickTime = 1000;
  tree_->tick(1499);
  EXPECT_FLOAT_EQ(s.fPhase, 1.0f + 499.0f / 16.667f * s.fSpeed);
  EXPECT_FLOAT_EQ(s.fOffsetX, std::cos(s.fPhase) * s.fAmplitude);
  EXPECT_FLOAT_EQ(s.fOffsetZ, std::sin(s.fPhase) * s.fAmplitude);
  EXPECT_EQ(s.fOffsetY, 0.0f);
  const float before = s.fPhase;
  tree_->tick(1999);
  EXPECT_EQ(s.fPhase, before);
  EXPECT_EQ(tree_->ulLastTickTime, 1999u);
  // Phases wrap past 2π; exactly 2π stays.
  s.fPhase = 6.3f;
  tree_->tick(1999);
  EXPECT_FLOAT_EQ(s.fPhase, 6.3f - 6.2831855f);
  s.fPhase = 6.2831855f;
  tree_->tick(1999);
  EXPECT_EQ(s.fPhase, 6.2831855f);
  // The clock wraps: from 0xFFFFFF00 to 0x10 is 271 ms in the cabinet's formula.
  s.fPhase = 1.0f;
  tree_->ulLastTickTime = 0xFFFFFF00u;
  tree_->tick(0x10u);
  EXPECT_FLOAT_EQ(s.fPhase, 1.0f + 271.0f / 16.667f * s.fSpeed);
  // tick() reads the frame clock (0 before any frame).
  tree_->ulLastTickTime = 5;
  tree_->tick();
  EXPECT_EQ(tree_->ulLastTickTime, _sSystem::getFrameTime());
}

TEST_F(PathTreeDraw, WallMarkedTreesTakeFullDetailFirstInTheMainView) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  giveTables({0, 1, 2, 3, 4, 5, 900}, {0, 1, 2, 3, 4, 5, 901});
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(billboards(), 0u);
  // The sway offset of the tree's shaker is set on its models.
  const Tree::sShaker* s = tree_->getShaker(2);
  EXPECT_EQ(tree_->vTree[2].models.models[0][0].getUVOffset(0).x, s->fOffsetX);
  EXPECT_EQ(tree_->vTree[2].models.models[0][0].getUVOffset(0).y, s->fOffsetZ);
}

TEST_F(PathTreeDraw, TheMirrorStartsItsDetailCountAtFifty) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  giveTables({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
  tree_->draw(true);
  EXPECT_EQ(levels(1), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(PathTreeDraw, NearUnmarkedTreesTakeLevelOneThenBillboards) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN, 0.0f);
  giveTables({0, 1, 2, 3, 4, 5}, {});
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>{1, 1, 1, 1, 1, -1}));
  EXPECT_EQ(billboards(), 1u);
  // Far parameters (and NaN) go straight to billboards.
  for (Tree::TreeObjectData& t : tree_->vTree) t.fParam = std::numeric_limits<float>::quiet_NaN();
  managers_->begin();
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, -1)));
  EXPECT_EQ(billboards(), 6u);
}

TEST_F(PathTreeDraw, ClearedDrawFlagsHideLevelsButStillCount) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  giveTables({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
  tree_->bDrawHigh = false;
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>{-1, -1, -1, -1, -1, 1}));
  tree_->bDrawHigh = true;
  tree_->bDrawLowest = false;
  tree_->vTree[5].fParam = 1.0f;
  tree_->wallVisibleManager.mapSortedIndex[0] = {0, 1, 2, 3, 4};
  managers_->begin();
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>{0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(billboards(), 0u);
}

TEST_F(PathTreeDraw, WithoutTablesEveryTreeInViewShowsFullDetailUnswayed) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  tree_->bDrawHigh = false;  // not consulted here
  tree_->vTree[0].models.models[0][0].setUVOffset({0.5f, 0.5f}, 0);
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, 0)));
  EXPECT_EQ(tree_->vTree[0].models.models[0][0].getUVOffset(0).x, 0.5f);
  // The switch off ignores tables that hold points.
  giveTables({0}, {0});
  tree_->bEnableVisibleTable = false;
  managers_->begin();
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, 0)));
  // Looking away shows nothing.
  managers_->begin();
  managers_->look(0, {0, 5, -30}, {0, 5, -60});
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, -1)));
}

TEST_F(PathTreeDraw, NothingIsQueuedBeforeTheBuildOrWithoutACamera) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  tree_->bCreated = false;
  tree_->draw(true);
  EXPECT_EQ(managers_->queued(0).size(), 0u);
  tree_->bCreated = true;
  managers_->manager[0].attachCamera(nullptr);
  const uint32_t cursor = tree_->ulPackCursor;
  tree_->draw(true);
  EXPECT_EQ(managers_->queued(0).size(), 0u);
  EXPECT_EQ(tree_->ulPackCursor, cursor);
}

TEST_F(PathTreeDraw, DrawsTakeTheFourPacksInTurn) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN, 5.0f);
  giveTables({0, 1, 2, 3, 4, 5}, {});
  for (uint32_t i = 0; i < 5; ++i) {
    managers_->begin();
    EXPECT_EQ(tree_->ulPackCursor, i & 3);
    tree_->draw(true);
    EXPECT_EQ(billboards(), 6u) << i;
    // One queued batch model: all six billboards share one render state.
    const std::vector<const _sModel*> q = managers_->queued(0);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], &tree_->quardsPack[i & 3].mapQuards.begin()->second->model);
  }
}

}  // namespace

namespace {

// 600 frames of a scripted frame clock (16 or 17 ms, one gap of 600 ms at frame 300) after
// srand(1): the FNV-1a hash of the 20 shakers' offsets after every tick.
TEST_F(PathTreeFixture, GoldenSwayTrace) {
  std::srand(1);
  build({{treeVertex(0, 0, 1)}});
  tree_->ulLastTickTime = 1000;
  uint32_t now = 1000;
  uint64_t hash = 1469598103934665603ull;
  for (int frame = 0; frame < 600; ++frame) {
    now += frame == 300 ? 600u : (frame % 3 == 2 ? 16u : 17u);
    tree_->tick(now);
    for (const Tree::sShaker& s : tree_->vShaker) {
      for (float f : {s.fOffsetX, s.fOffsetY, s.fOffsetZ, s.fPhase}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int k = 0; k < 4; ++k) {
          hash ^= (bits >> (8 * k)) & 0xFFu;
          hash *= 1099511628211ull;
        }
      }
    }
  }
  EXPECT_EQ(hash, 4215165637650489565ull);
}

}  // namespace

namespace {

// draw(false) keeps the culling camera of the last draw(true): turned away, the trees are still
// chosen as seen from before; the next draw(true) sees the new view.
TEST_F(PathTreeDraw, AnUnrefreshedDrawCullsWithTheEarlierCamera) {
  buildRow(cRenderer::kSCENE_MANAGER_ID_MAIN);
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, 0)));
  managers_->look(0, {0, 5, -30}, {0, 5, -60});
  managers_->begin();
  tree_->draw(false);
  EXPECT_EQ(levels(0), (std::vector<int>(6, 0)));
  managers_->begin();
  tree_->draw(true);
  EXPECT_EQ(levels(0), (std::vector<int>(6, -1)));
}

}  // namespace
