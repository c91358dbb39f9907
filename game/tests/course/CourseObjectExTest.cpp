// The course object set's build without a display: one unit of work per poll, the placement of
// identity and degenerate bone matrices, shared world matrices, the material rank and its cap
// at 47, shared ranks for equal names, the signed pixel order of the material keys, object
// boxes from slot-0 models only, a null database, the queued visibility requests, and the draw
// group of a bone's "drawGroup" parameter (good and bad values, and the data tree's pieces
// through a stream).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_bone.h"
#include "game/course/CourseObjectEx.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/CourseDatabase.h"

namespace {

using namespace courseobjects_test;
using _sSerial::_sTexture;

_sTexture* addTexture(_sSceneDatabase* db, const char* file, unsigned short w, unsigned short h) {
  _sTexture* t = scenedb_test::texture(file, file);
  t->width = w;
  t->height = h;
  scenedb_test::add(db, t);
  return db->texture[db->texture._size - 1];
}

void giveTexture(_sState* s, _sTexture* t) {
  s->texture.setArraySize(1);
  s->texture.set(0, t);
}

_sMatrix34 degenerate() {
  _sMatrix34 m = translation(1, 2, 3);
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 0.0f;
  return m;
}

class CourseObjectBuild : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    db_ = scenedb_test::database("pieces");
    _sTexture* big = addTexture(db_, "big.dds", 64, 64);
    _sTexture* small = addTexture(db_, "small.dds", 4, 4);
    a_ = addState(db_, "a", "bgV");
    giveTexture(a_, big);
    b_ = addState(db_, "b", "bgV");
    giveTexture(b_, small);
    c_ = addState(db_, "c", "bgV", 1);  // the names of b with another fill type
    giveTexture(c_, small);
    // 49 more materials on one larger texture, each its own shader: ranks 2 to 50.
    _sTexture* huge = addTexture(db_, "huge.dds", 128, 128);
    for (int i = 0; i < 49; ++i) {
      last_ = addState(db_, ("z" + std::to_string(100 + i)).c_str(), ("z" + std::to_string(100 + i)).c_str());
      giveTexture(last_, huge);
    }
    h1_ = addModel(db_, "h1", {{a_, boxCorners({0, 0, 0}, {1, 1, 1})}, {b_, boxCorners({0, 0, 0}, {2, 1, 1})},
                               {c_, boxCorners({0, 0, 0}, {1, 3, 1})}});
    h2_ = addModel(db_, "h2", {{last_, boxCorners({-1, -1, -1}, {1, 1, 1})}});
    empty_ = addModel(db_, "empty", {});
    addSkeleton(db_, "object0", {{"b0", h1_, _sMatrix34::unit}, {"b1", h2_, translation(10, 0, 0)},
                                 {"none", nullptr, _sMatrix34::unit}, {"e", empty_, _sMatrix34::unit}});
    addSkeleton(db_, "object1", {{"d", h2_, degenerate()}, {"same", h2_, _sMatrix34::unit}});
    far_ = scenedb_test::database("far");
    _sState* s = addState(far_, "f", "bgV");
    _sShapeHeader* h = addModel(far_, "f", {{s, boxCorners({0, 0, 0}, {1, 1, 1})}});
    addSkeleton(far_, "object0", {{"f", h, _sMatrix34::unit}});
    addSkeleton(far_, "object1", {{"f", h, _sMatrix34::unit}});
    addSkeleton(far_, "only", {{"f", h, translation(0, 50, 0)}});
  }
  void TearDown() override {
    set_.reset();
    db_->unlink();
    far_->unlink();
    SceneDatabaseFramework::TearDown();
  }
  void makeSet() {
    set_ = std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
    set_->vPendingArgs.push_back({db_, 100, 0});
    set_->vPendingArgs.push_back({far_, 200, 4});  // slot 4 mod 3 = 1
  }
  _sSceneDatabase* db_ = nullptr;
  _sSceneDatabase* far_ = nullptr;
  _sState *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *last_ = nullptr;
  _sShapeHeader *h1_ = nullptr, *h2_ = nullptr, *empty_ = nullptr;
  std::unique_ptr<cCourseObjectEx> set_;
};

TEST_F(CourseObjectBuild, OneUnitOfWorkPerPoll) {
  makeSet();
  struct Step {
    size_t pendingArgs, loads, objects, slot0Headers;
    bool done;
  };
  const Step steps[] = {
      {1, 2, 0, 0, false},  // slot 0's database: its two skeletons queued
      {0, 5, 0, 0, false},  // slot 1's database: three more
      {0, 4, 1, 4, false},  // object 0 of slot 0: h1's three shapes and h2's one
      {0, 3, 2, 6, false},  // object 1 of slot 0
      {0, 2, 2, 6, false},  // slot 1's skeletons
      {0, 1, 2, 6, false},
      {0, 0, 3, 6, false},
      {0, 0, 3, 6, true},   // no tables: complete
      {0, 0, 3, 6, true},
  };
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    const Step& s = steps[i];
    EXPECT_EQ(set_->createPolling(), s.done) << i;
    EXPECT_EQ(set_->vPendingArgs.size(), s.pendingArgs) << i;
    EXPECT_EQ(set_->queueLoadArg.size(), s.loads) << i;
    EXPECT_EQ(set_->mapObject.size(), s.objects) << i;
    EXPECT_EQ(set_->shapeHeaderArray[0].size(), s.slot0Headers) << i;
  }
  EXPECT_TRUE(set_->bCreated);
  EXPECT_TRUE(set_->bDrawLOD[0] && set_->bDrawLOD[1]);
  EXPECT_FALSE(set_->bDrawLOD[2]);
  // One warm-up model per slot-0 header, its box centre moved to the origin.
  ASSERT_EQ(set_->vWarmUpModel.size(), 6u);
  EXPECT_EQ(set_->vWarmUpModel[0].getShapeHeader(), set_->shapeHeaderArray[0][0]);
  EXPECT_EQ(set_->vWarmUpModel[0].getWorldMatrix(), &set_->vWarmUpModel[0].mtxOwnWorld);
  // The road-shadow shader is skipped on every slot used.
  EXPECT_EQ(set_->pSceneDatabase[0]._setSkipShaderName.count("roadShadow"), 1u);
}

TEST_F(CourseObjectBuild, PlacementsRanksSharedMatricesAndBoxes) {
  makeSet();
  while (!set_->createPolling()) {
  }
  const cCourseObjectEx::sObject& o0 = set_->mapObject.at(0);
  ASSERT_EQ(o0.vModel[0].size(), 4u);  // no model for the bone without a header or the empty one
  // The identity bone places h1's shapes with the identity, all three on one shared matrix.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(o0.vModel[0][k].model.getWorldMatrix(), o0.vModel[0][0].model.getWorldMatrix());
  EXPECT_EQ(o0.vModel[0][0].model.getWorldMatrix()->m[0][3], 0.0f);
  // A translated bone is placed by the inverse.
  EXPECT_EQ(o0.vModel[0][3].model.getWorldMatrix()->m[0][3], -10.0f);
  EXPECT_FLOAT_EQ(o0.vModel[0][3].vCenter.x, -10.0f);
  // A degenerate bone matrix: the identity rotation and the negated translation.
  const cCourseObjectEx::sObject& o1 = set_->mapObject.at(1);
  const _sMatrix34* d = o1.vModel[0][0].model.getWorldMatrix();
  EXPECT_EQ(d->m[0][0], 1.0f);
  EXPECT_EQ(d->m[1][1], 1.0f);
  EXPECT_EQ(d->m[1][3], -2.0f);
  // The identity of object 1 shares object 0's matrix; there are three distinct matrices.
  EXPECT_EQ(o1.vModel[0][1].model.getWorldMatrix(), o0.vModel[0][0].model.getWorldMatrix());
  // Identity, the inverses of the translated and the degenerate bones, and slot 1's lifted one.
  EXPECT_EQ(set_->matrixArray.vMatrix.size(), 4u);
  // Ranks: the small texture first (b and c share rank 0 though their fill types differ), the
  // big one next; the last of the larger texture's materials, rank 50, is capped at base + 47.
  const auto& headers = set_->shapeHeaderArray[0];
  EXPECT_EQ(headers[1]->sortGroup, 100);
  EXPECT_EQ(headers[2]->sortGroup, 100);
  EXPECT_EQ(headers[0]->sortGroup, 101);
  EXPECT_EQ(headers[3]->sortGroup, 100 + 47);
  for (const _sShapeHeader* h : headers) EXPECT_EQ(h->getShapeNumber(), 1);
  // The one-shape headers carry the whole model's volumes.
  EXPECT_EQ(headers[0]->BBoxSize.x, h1_->BBoxSize.x);
  // Object 0's box covers its slot-0 models only (h1 at the origin, h2 around x = -10); the
  // object that only slot 1 has keeps a zero box.
  EXPECT_FLOAT_EQ(o0.vCenter.x, (-11.0f + 2.0f) / 2);
  EXPECT_FLOAT_EQ(o0.vSize.y, 4.0f);
  const cCourseObjectEx::sObject& only = set_->mapObject.at(2);
  EXPECT_TRUE(only.vModel[0].empty());
  EXPECT_EQ(only.vModel[1].size(), 1u);
  EXPECT_EQ(only.vSize.x, 0.0f);
  EXPECT_EQ(only.vCenter.y, 0.0f);
  EXPECT_EQ(set_->shapeHeaderArray[1][0]->sortGroup, 200);
}

TEST_F(CourseObjectBuild, NullDatabaseSwitchesItsSlotOnWithoutObjects) {
  cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  set.bEnableCulling = false;
  set.vPendingArgs.push_back({nullptr, 0, 2});
  EXPECT_FALSE(set.createPolling());
  EXPECT_TRUE(set.bDrawLOD[2]);
  EXPECT_TRUE(set.bEnableCulling);
  EXPECT_TRUE(set.queueLoadArg.empty());
  EXPECT_TRUE(set.createPolling());
  EXPECT_TRUE(set.mapObject.empty());
}

TEST(CourseObjectSortKey, PixelsComparedSignedThenNamesThenShader) {
  using Key = cSortStateDB::sSortState;
  auto key = [](const char* t0, uint32_t p0, const char* t1, const char* shader) {
    Key k;
    k.texture[0] = {t0, p0};
    k.texture[1] = {t1, 0};
    k.strShaderName = shader;
    return k;
  };
  struct Case {
    Key a, b;
    bool less;
  };
  const Case cases[] = {
      {key("a", 16, "", "s"), key("a", 4096, "", "s"), true},
      {key("z", 0xFFFE0001u, "", "s"), key("a", 16, "", "s"), true},  // 65535² is negative as signed
      {key("a", 16, "", "s"), key("b", 16, "", "s"), true},
      {key("ab", 16, "", "s"), key("abc", 16, "", "s"), true},
      {key("a", 16, "x", "s"), key("a", 16, "y", "s"), true},
      {key("a", 16, "x", "s"), key("a", 16, "x", "t"), true},
      {key("a", 16, "x", "t"), key("a", 16, "x", "s"), false},
      {key("a", 16, "x", "s"), key("a", 16, "x", "s"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a < c.b, c.less) << c.a.texture[0].strTextureName << " " << c.b.texture[0].strTextureName;
  }
  EXPECT_TRUE(key("a", 16, "x", "s").sameNames(key("a", 99, "x", "s")));
  const Key none(nullptr);
  EXPECT_TRUE(none.strShaderName.empty() && none.texture[0].ulPixels == 0);
}

TEST_F(CourseObjectBuild, VisibilityRequestsAreQueuedAndStarted) {
  const coursewriter::Bytes bytes = coursewriter::pointPath({{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 20, 0}, {0, 0, 30, 0}});
  cPathUtil path;
  ASSERT_TRUE(path.loadFromMemory(bytes.data(), bytes.size()));
  std::vector<cPathUtil*> sides;
  struct Case {
    const char* name1;
    const char* name2;
    bool sidePaths;
    std::vector<std::string> bases;
    bool wall;
  };
  const Case cases[] = {
      {"one", "two", true, {"zero", "one", "two"}, true},
      {nullptr, "two", false, {"zero", "two"}, false},  // a missing name 1 moves name 2 up
      {nullptr, nullptr, true, {"zero"}, true},
  };
  for (const Case& c : cases) {
    cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_MAIN);
    set.initializeVisibleManager(&path, c.sidePaths ? &sides : nullptr, "zero", c.name1, c.name2, nullptr, "_sfx", db_,
                                 nullptr, 6, 0.5f, 900.0f, true);
    ASSERT_EQ(set.vPendingVisibleArgs.size(), 1u);
    const cCourseObjectEx::sVisibleArgs& r = set.vPendingVisibleArgs[0];
    ASSERT_EQ(r.vArgs.size(), c.bases.size());
    for (size_t i = 0; i < c.bases.size(); ++i) {
      EXPECT_EQ(r.vArgs[i].strFileName, c.bases[i]);
      EXPECT_EQ(r.vArgs[i].strSuffix, "_sfx");
      EXPECT_TRUE(r.vArgs[i].strCheckFileName.empty());
      EXPECT_TRUE(r.vArgs[i].vpSidePath.empty());
      EXPECT_EQ(r.vArgs[i].pPath, &path);
    }
    EXPECT_EQ(r.wallArgs.strFileName, c.wall ? "zero" : "");
    EXPECT_EQ(r.wallArgs.pPath, c.wall ? &path : nullptr);
    EXPECT_EQ(r.ulStep, 6u);
    EXPECT_TRUE(r.bRebuild);
    // Started with no base files: every manager it names gets its table path, none builds.
    set.initializeVisibleManager(r);
    for (size_t i = 0; i < c.bases.size(); ++i) EXPECT_EQ(set.visibleManager[i].strTablePath, c.bases[i] + "_sfx.tbl");
    for (size_t i = c.bases.size(); i < 3; ++i) EXPECT_TRUE(set.visibleManager[i].strTablePath.empty());
    EXPECT_EQ(set.visibleManager[3].strTablePath, c.wall ? "zero_sfx.wall.tbl" : "");
    EXPECT_TRUE(cVisibleManager::createReq.empty());
  }
  // An empty request starts nothing.
  cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_MAIN);
  set.initializeVisibleManager(cCourseObjectEx::sVisibleArgs{});
  for (const cVisibleManager& m : set.visibleManager) EXPECT_TRUE(m.strTablePath.empty());
}

// One bone's parameters and the draw group read from them.
TEST(CourseObjectDrawGroup, ABonesParameterGivesItsGroupOrIsRefused) {
  struct Param {
    const char* name;
    _sSerial::_sVariant value;
  };
  struct Case {
    const char* what;
    std::vector<Param> params;
    bool ok;
    uint32_t group;
  };
  const _sSerial::_sVariant colour(_sSerial::_sVector4d{3, 0, 0, 0});
  const std::vector<Case> cases = {
      {"no parameters", {}, true, 0},
      {"other parameters only",
       {{"drawGroupX", _sSerial::_sVariant(int32_t{3})}, {"lod", _sSerial::_sVariant(1.0f)}},
       true,
       0},
      {"group 3", {{"drawGroup", _sSerial::_sVariant(int32_t{3})}}, true, 3},
      {"group 0", {{"drawGroup", _sSerial::_sVariant(int32_t{0})}}, true, 0},
      {"the last group", {{"drawGroup", _sSerial::_sVariant(int32_t{31})}}, true, 31},
      {"after another parameter",
       {{"lod", _sSerial::_sVariant(2.0f)}, {"drawGroup", _sSerial::_sVariant(int32_t{5})}},
       true,
       5},
      {"the first of two",
       {{"drawGroup", _sSerial::_sVariant(int32_t{2})}, {"drawGroup", _sSerial::_sVariant(int32_t{7})}},
       true,
       2},
      {"one past the last", {{"drawGroup", _sSerial::_sVariant(int32_t{32})}}, false, 0},
      {"negative", {{"drawGroup", _sSerial::_sVariant(int32_t{-1})}}, false, 0},
      {"the lowest integer", {{"drawGroup", _sSerial::_sVariant(int32_t{INT32_MIN})}}, false, 0},
      {"a float", {{"drawGroup", _sSerial::_sVariant(3.0f)}}, false, 0},
      {"a colour", {{"drawGroup", colour}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _sSerial::_sBone bone;
    bone.userParameter.setArraySize(static_cast<int32_t>(c.params.size()));
    for (size_t i = 0; i < c.params.size(); ++i) {
      bone.userParameter[static_cast<int32_t>(i)].setName(c.params[i].name);
      bone.userParameter[static_cast<int32_t>(i)].setValue(c.params[i].value);
    }
    uint32_t group = 99;
    EXPECT_EQ(cCourseObjectEx::readDrawGroup(&bone, &group), c.ok);
    EXPECT_EQ(group, c.group);
  }
  uint32_t group = 99;
  EXPECT_TRUE(cCourseObjectEx::readDrawGroup(nullptr, &group));
  EXPECT_EQ(group, 0u);
}

// The set's models take their bones' groups; a bad group is drawn always (group 0).
TEST_F(CourseObjectBuild, ModelsTakeTheirBonesDrawGroups) {
  _sSkeleton* k = db_->getSkeleton(0);
  const std::pair<int32_t, _sSerial::_sVariant> given[] = {{0, _sSerial::_sVariant(int32_t{3})},
                                                           {1, _sSerial::_sVariant(int32_t{40})}};
  for (const auto& [bone, value] : given) {
    _sSerial::_sBone* b = k->getBone(bone);
    b->userParameter.setArraySize(1);
    b->userParameter[0].setName(cCourseObjectEx::kDRAW_GROUP_PARAMETER);
    b->userParameter[0].setValue(value);
  }
  makeSet();
  for (int poll = 0; poll < 40 && !set_->createPolling(); ++poll) {
  }
  const std::vector<cCourseObjectEx::sModel>& models = set_->mapObject[0].vModel[0];
  ASSERT_EQ(models.size(), 4u);  // three of h1 (bone b0), one of h2 (b1), none of the empty one
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(models[i].ulDrawGroup, 3u) << i;
  EXPECT_EQ(models[3].ulDrawGroup, 0u) << "group 40 does not exist";
  for (const cCourseObjectEx::sModel& m : set_->mapObject[1].vModel[0]) EXPECT_EQ(m.ulDrawGroup, 0u);
}

// The data tree's course pieces, written and read back as a stream: object 0 is the race-only
// scenery of group 3 in both slots, every other object (the ring's and the road's segments) is
// in group 0.
TEST_F(CourseObjectBuild, TheDataTreesPiecesKeepTheirGroupsThroughTheStream) {
  for (int lod = 0; lod < 2; ++lod) {
    SCOPED_TRACE(lod);
    _sSceneDatabase* written = mkscenedb::makeCoursePieces(lod);
    ASSERT_NE(written, nullptr);
    scenedb_test::Bytes bytes = scenedb_test::image(written);
    written->unlink();
    _sSceneDatabase* read = scenedb_test::load(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getSkeletonNumber(), mkscenedb::kCourseObjectCount + mkscenedb::kCourseRoadSegmentCount);
    for (int32_t k = 0; k < read->getSkeletonNumber(); ++k) {
      const _sSkeleton* skeleton = read->getSkeleton(k);
      ASSERT_GT(skeleton->getBoneNumber(), 0);
      for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
        uint32_t group = 99;
        EXPECT_TRUE(cCourseObjectEx::readDrawGroup(skeleton->getBone(b), &group));
        EXPECT_EQ(group, k == mkscenedb::kRaceOnlyObject ? 3u : 0u) << "object " << k << " bone " << b;
      }
    }
    // The read database is the scene's: its terminate (the fixture's TearDown) frees it.
  }
}

}  // namespace
