// 3D objects over the lit square's database (tree reads without a display): no model, texture
// offsets by layer, the draw attribute's flags, filter colour and blend code on the tree, the
// current matrix and sort group, node matrices through the parent chain, motions (the spin,
// the camera's eye taken through a matrix, the frame count) and the release of databases with
// delayed release on and off.
#include <gtest/gtest.h>

#include <cmath>

#include "animation/AnimDatabase.h"
#include "animation/SceneObject.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/node/zirn_model_node.h"
#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_model.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"

namespace {

using kitrender_test::KitRenderFramework;
using _sSerial::_sSceneDatabase;

// Destroys of scene databases seen through the engine's hook.
int g_destroyed = 0;
// The argument goes unused because the tests need the number of destroys, not which database went.
void countDestroy(_sSceneDatabase*) { ++g_destroyed; }

// Holds one reference to the database and owns the model, the object and the animations made
// through anim(). Tests that make their own motions or containers release those themselves.
class XolObject3DTest : public KitRenderFramework {
protected:
  void SetUp() override {
    KitRenderFramework::SetUp();
    g_destroyed = 0;
    db_ = mkscenedb::makeQuadLit();
    ASSERT_NE(db_, nullptr);
    // False marks the database as borrowed, so its reference stays with the fixture and is given
    // back in TearDown.
    model_ = new XolModel(db_, false);
  }
  // Runs from user to used: the object refers to the model, and the model to the database. It also
  // runs when the assertion in SetUp fails, hence the null check on db_; deleting a null object_
  // or model_ does nothing.
  void TearDown() override {
    delete object_;
    delete model_;
    for (pelu::AnimDatabase* a : anims_) a->unlink();
    if (db_ != nullptr) db_->unlink();
    KitRenderFramework::TearDown();
  }
  // Call this once per test, and before tree() or model(), which read object_ unchecked. The
  // fixture remembers a single pointer for TearDown to delete.
  XolObject3D* object() {
    object_ = new XolObject3D(model_, nullptr);
    return object_;
  }
  _sTree* tree() const { return object_->_pSceneObject->_ppTree[0]; }
  // The model of the lit square's shape.
  _sModel* model() const {
    // Takes the first entry of the node map, which is enough for a scene with one shape. Null
    // means the tree has no model node, so tests that depend on it assert that first.
    const _sTree* t = tree();
    return t->modelNodeMap.empty() ? nullptr : t->modelNodeMap.begin()->second->pModel;
  }
  // Records the animation so that it outlives the XolMotion built on it: a test deletes its
  // motion, and TearDown drops the reference afterwards. A failed build returns null and is not
  // recorded.
  pelu::AnimDatabase* anim(const peluwriter::AnimationDesc& d) {
    pelu::AnimDatabase* a = peluwriter::build(d);
    if (a != nullptr) anims_.push_back(a);
    return a;
  }

  _sSceneDatabase* db_ = nullptr;
  XolModel* model_ = nullptr;
  XolObject3D* object_ = nullptr;
  std::vector<pelu::AnimDatabase*> anims_;
};

// Starts from the identity, so the offsets land in m[3], m[7] and m[11], the last column of a
// row-major matrix.
QetMatrix translation(float x, float y, float z) {
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, x, y, z);
  return m;
}

// Copies the upper three rows of the row-major 4x4 matrix; row 1, column 3 comes from m[7], the y
// offset. The bottom row is dropped, which loses nothing for the affine matrices used here. The
// cast is unchecked, so the index must name a scene node.
void setLocal(_sTree* tree, uint32_t node, const QetMatrix& m) {
  _sSerial::_sMatrix34 l;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) l.m[r][c] = m.m[r * 4 + c];
  }
  static_cast<_sSceneNode*>(tree->getNode(node))->setLocalMatrix(&l);
}

// Non-fatal checks let one failure report every differing element, with its index.
void expectMatrix(const QetMatrix& a, const QetMatrix& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
}

}  // namespace

// Without a model the scene object still exists but has zero trees. Draw then answers 1, while the
// node queries answer 0.
TEST_F(XolObject3DTest, WithoutAModelThereIsNoTreeButDrawStillAnswers) {
  XolObject3D bare(nullptr, nullptr);
  EXPECT_EQ(bare._pDatabase, nullptr);
  EXPECT_EQ(bare._pModel, nullptr);
  ASSERT_NE(bare._pSceneObject, nullptr);
  EXPECT_EQ(bare._pSceneObject->_treeNum, 0u);
  EXPECT_EQ(bare.Draw(), 1);
  EXPECT_EQ(bare.GetTextureSurfaceNumber(), 0);
  EXPECT_EQ(bare.GetNodeCount(), 0u);
  // The output starts as a recognisable translation, so a failed query that wrote the identity or
  // zeros would be noticed.
  QetMatrix out = translation(1, 2, 3);
  const QetMatrix before = out;
  EXPECT_EQ(bare.GetNodeMatrix(&out, 0), 0);
  EXPECT_EQ(bare.GetNodeConverted(&out, nullptr, nullptr, nullptr, 0), 0);
  expectMatrix(out, before);
  bare.SetFrameMotion(3.0f, nullptr);  // no motion: only the frame is kept
  EXPECT_EQ(bare._frame, 3.0f);
  EXPECT_EQ(primitives(defaultManager_).size(), 0u);
}

TEST_F(XolObject3DTest, OffsetsOfLayersZeroAndOneReachTheTree) {
  XolObject3D* o = object();
  ASSERT_EQ(o->_pSceneObject->_treeNum, 1u);
  ASSERT_NE(model(), nullptr);
  EXPECT_GT(o->GetTextureSurfaceNumber(), 0);
  o->SetUvOffset(2, 0.5f, 0.5f);
  // The 9s are sentinels: a read of a refused layer must leave the caller's variables as they
  // were.
  float u = 9, v = 9;
  o->GetUvOffset(2, &u, &v);
  EXPECT_EQ(u, 9.0f) << "layer 2 writes nothing";
  // The overloads differ in argument order: layer first here, layer last in the next call. The
  // offsets are sums of powers of two, so exact comparison is sound.
  o->SetUvOffset(1, 0.5f, 0.25f);
  o->AddUvOffset(0.125f, 0.0f, 0);
  o->AddUvOffset(5, 1.0f, 1.0f);
  o->GetUvOffset(&u, &v, 1);
  EXPECT_EQ(u, 0.5f);
  EXPECT_EQ(v, 0.25f);
  EXPECT_EQ(o->Draw(), 1);
  EXPECT_EQ(model()->getUVOffset(1).x, 0.5f);
  EXPECT_EQ(model()->getUVOffset(1).y, 0.25f);
  EXPECT_EQ(model()->getUVOffset(0).x, 0.125f);
}

// Bit 2 forces blend and alpha together, bit 3 forces alpha alone, and bit 27 cancels what bit 3
// asks for. One object serves all the cases, so each Draw must also clear flags left by the case
// before: 0x08000008 follows 0x8, whose forced alpha has to disappear.
TEST_F(XolObject3DTest, AttributeFlagsChooseForcedBlendAlphaAndFilter) {
  XolObject3D* o = object();
  struct Case {
    uint32_t flags;
    bool blend, alpha, filter;
  };
  const Case cases[] = {
      {0x4, true, true, false},                 // bit 2
      {0x8, false, true, false},                // bit 3
      {0x08000008, false, false, false},        // bits 27 and 3
      {0x1, false, false, true},                // bit 0
      {0x10000000, false, false, true},         // bit 28
      {0x0, false, false, false},
  };
  // Additive blending corresponds to the source alpha and one factors checked below when blend is
  // forced.
  env_->_pAttribute->blendCode = kXolBlendAdd;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    env_->_pAttribute->flags = c.flags;
    o->Draw();
    const uint32_t f = model()->getFlags();
    EXPECT_EQ((f & _sModel::kFLAG_FORCED_BLEND) != 0, c.blend);
    EXPECT_EQ((f & _sModel::kFLAG_FORCED_ALPHA) != 0, c.alpha);
    EXPECT_EQ((f & _sModel::kFLAG_FILTER_COLOR) != 0, c.filter);
    if (c.blend) {
      EXPECT_EQ(model()->getBlendFactorSrc(), _sScene::kBLENDFACTOR_SRCALPHA);
      EXPECT_EQ(model()->getBlendFactorDst(), _sScene::kBLENDFACTOR_ONE);
    }
  }
}

// Channels become bytes by clamping and then truncating: 1.5 gives 255, and 0.5 times 255 is
// 127.5, which gives 0x7F where rounding would give 0x80. Likewise 0.25 gives 63, or 0x3F. The
// mask leaves the top byte out of the comparison.
TEST_F(XolObject3DTest, TheFilterWordClampsAboveOneAndTruncates) {
  XolObject3D* o = object();
  env_->_pAttribute->flags = kXolAttributeFilter;
  env_->_pAttribute->color = {1.5f, 0.5f, 0.0f, 1.0f};
  o->Draw();
  EXPECT_EQ(model()->getFilterColor().ulColor & 0x00FFFFFFu, 0x00FF7F00u);
  env_->_pAttribute->color = {-2.0f, NAN, 0.25f, 1.0f};
  o->Draw();
  EXPECT_EQ(model()->getFilterColor().ulColor & 0x00FFFFFFu, 0x0000003Fu) << "negative and NaN give 0";
  // Forced alpha carries the attribute's alpha as the transparency.
  env_->_pAttribute->flags = kXolAttributeForcedAlpha;
  env_->_pAttribute->color.a = 0.5f;
  o->Draw();
  // The tolerance is wider than one step of 1/255, about 0.0039, so an alpha held in eight bits
  // still passes.
  EXPECT_NEAR(model()->getTransparency(), 0.5f, 0.005f);
}

TEST_F(XolObject3DTest, DrawCopiesTheCurrentMatrixAndSortGroupAndQueuesTheModel) {
  XolObject3D* o = object();
  XolMatrixTranslateXYZ(1.0f, 2.0f, 3.0f);
  env_->SetSortGroup(7);
  // Counted before the draw, so that the check depends on what Draw adds and not on packets
  // already queued.
  const uint32_t before = defaultManager_->getPacketNumber();
  o->Draw();
  EXPECT_EQ(tree()->mtxBase.m[0][3], 1.0f);
  EXPECT_EQ(tree()->mtxBase.m[2][3], 3.0f);
  EXPECT_EQ(model()->getSortGroup(), 7u);
  EXPECT_GT(defaultManager_->getPacketNumber(), before) << "the tree's model was queued";
}

TEST_F(XolObject3DTest, NodeMatricesFollowTheParentChain) {
  XolObject3D* o = object();
  _sTree* t = tree();
  ASSERT_EQ(o->GetNodeCount(), 2u);  // "root" and its child "quad_lit"
  ASSERT_EQ(t->getNode(1)->getParent(), t->getNode(0));
  QetMatrix root = translation(10, 0, 0);
  // An angle of 16384 is a quarter turn, 65536 being the full circle. The turn is applied inside
  // the translation, so the root stays at x 10 and only its children swing round.
  QetMatrixRotateZ(&root, 16384);
  const QetMatrix child = translation(0, 5, 0);
  setLocal(t, 0, root);
  setLocal(t, 1, child);
  QetMatrix expected;
  // The parent goes on the left. The reverse product would put the child at x 10 instead of 5, so
  // the x check below tells the two orders apart.
  QetMatrixMul(&expected, &root, &child);
  QetMatrix out;
  ASSERT_EQ(o->GetNodeMatrix(&out, 1), 1);
  expectMatrix(out, expected);
  EXPECT_NEAR(out.m[3], 5.0f, 1e-5f);  // (10, 0) + a quarter turn of (0, 5)
  ASSERT_EQ(o->GetNodeConverted(&out, nullptr, nullptr, nullptr, 1), 1);
  expectMatrix(out, expected);
  const QetMatrix base = translation(0, 0, 100);
  ASSERT_EQ(o->GetNodeConverted(&out, &base, 1), 1);
  QetMatrix withBase;
  QetMatrixMul(&withBase, &base, &expected);
  expectMatrix(out, withBase);
  // A null rotation means none. The scale acts on the node matrix before the translation, so the
  // node's x of 5 becomes 10.
  const KfVector t3 = {0, 0, 100, 0};
  const KfVector s3 = {2, 2, 2, 0};
  ASSERT_EQ(o->GetNodeConverted(&out, &t3, nullptr, &s3, 1), 1);
  QetMatrix trs = translation(0, 0, 100);
  QetMatrixScaleXYZ(&trs, 2, 2, 2);
  QetMatrixMul(&trs, &expected);
  expectMatrix(out, trs);
  // A node that does not exist gives the identity and still 1.
  ASSERT_EQ(o->GetNodeMatrix(&out, 50), 1);
  QetMatrix identity;
  QetMatrixInit(&identity);
  expectMatrix(out, identity);
}

TEST_F(XolObject3DTest, TheSpinMotionTurnsTheSquareNode) {
  XolObject3D* o = object();
  auto* motion = new XolMotion(anim(mkanimation::quadLitSpin(false)));
  ASSERT_NE(motion->_pAnimDatabase, nullptr);
  EXPECT_EQ(motion->GetMaxMotionFrame(), static_cast<float>(mkanimation::kSpinFrames));
  // Setting a motion binds its animation to the tree, and SetFrameMotion then poses the nodes, so
  // the node matrix is read after both.
  o->SetMotion(motion);
  EXPECT_EQ(o->_pMotion, motion);
  ASSERT_NE(o->_pSceneObject->_ppAnimation[0], nullptr);
  o->SetFrameMotion(15.0f, nullptr);
  EXPECT_EQ(o->_frame, 15.0f);
  QetMatrix out;
  ASSERT_EQ(o->GetNodeMatrix(&out, 1), 1);
  // A quarter turn about z: x goes to y.
  EXPECT_NEAR(out.m[0], 0.0f, 1e-4f);
  // Elements 0 and 4 are the first column, the image of the x axis: (cos, sin) is (0, 1) after a
  // quarter turn.
  EXPECT_NEAR(out.m[4], 1.0f, 1e-4f);
  // Unbinding clears the tree's animation, so the later frame call has nothing to pose and the
  // motion can be deleted.
  o->SetMotion(nullptr);
  EXPECT_EQ(o->_pSceneObject->_ppAnimation[0], nullptr);
  o->SetFrameMotion(5.0f, nullptr);
  delete motion;
}

TEST_F(XolObject3DTest, ACameraMotionMovesTheAttachedCameraThroughTheMatrix) {
  defaultCamera_.fNear = 0.5f;
  defaultCamera_.fFar = 100.0f;
  defaultCamera_.fAspect = 1.0f;
  XolObject3D* o = object();
  auto* motion = new XolMotion(anim(mkanimation::quadLitSpin(true)));
  o->SetMotion(motion);
  o->SetFrameMotion(0.0f, nullptr);
  const float eyeZ = defaultCamera_.vPosition.z;
  EXPECT_NEAR(eyeZ, 3.0f, 1e-4f) << "the animation's camera starts at z 3";
  const QetMatrix m = translation(0, 0, 10);
  // The same frame is set again, so the matrix alone accounts for the change: the eye goes from z
  // 3 to 13. The up vector is a direction and ignores the translation. With no rotation, the
  // view's z offset is the negated eye, -13.
  o->SetFrameMotion(0.0f, &m);
  EXPECT_NEAR(defaultCamera_.vPosition.z, eyeZ + 10.0f, 1e-4f);
  EXPECT_EQ(defaultCamera_.vUp.y, 1.0f);
  EXPECT_NEAR(defaultCamera_.mtxView.m[2][3], -(eyeZ + 10.0f), 1e-3f) << "the view was rebuilt";
  delete motion;
}

// The length comes from the animation database; a motion without one, and a morph motion, answer
// 0.
TEST_F(XolObject3DTest, GetMaxMotionFrameReadsTheFrameCount) {
  peluwriter::AnimationDesc d;
  d.name = "long";
  d.frames = 120;
  XolMotion motion(anim(d));
  EXPECT_EQ(motion.GetMaxMotionFrame(), 120.0f);
  XolMotion none(nullptr);
  EXPECT_EQ(none.GetMaxMotionFrame(), 0.0f);
  XolMorphMotion morph;
  EXPECT_EQ(morph.GetMaxMotionFrame(), 0.0f);
}

// With the delay on, Destroy leaves both databases alone, the first pass does too, and the second
// destroys them. With it off, Destroy releases at once and the passes must not release again.
TEST_F(XolObject3DTest, DelayedReleaseKeepsAnOwnedDatabaseUntilTheDeletionPass) {
  _sSceneDatabase::_fpPreDestroy = countDestroy;
  for (bool delayed : {true, false}) {
    SCOPED_TRACE(delayed ? "delayed" : "at once");
    // SetUp runs once per test, not once per round, so the count is reset here.
    g_destroyed = 0;
    ZuvoVelostraSystem::_bEnableDelayRelease = delayed;
    auto* owned = new XolModel(mkscenedb::makeQuadLit(), true);
    auto* texture = new XolTexture(reinterpret_cast<QetChunk*>(mkscenedb::makeQuad(false)), true);
    owned->Destroy();
    texture->Destroy();
    EXPECT_EQ(g_destroyed, delayed ? 0 : 2);
    EXPECT_EQ(owned->_pDatabase == nullptr, !delayed);
    XolContainer::DeleteCheck();
    EXPECT_EQ(g_destroyed, delayed ? 0 : 2);
    XolContainer::DeleteCheck();
    EXPECT_EQ(g_destroyed, 2) << "the pass deletes them; nothing is destroyed twice";
  }
}

// Replacing differs from ordinary release: the old database goes even when it was borrowed, and
// the owner flag stays false. The test therefore unlinks neither database itself.
TEST_F(XolObject3DTest, ReplaceResourceDestroysTheOldDatabaseOwnedOrNot) {
  _sSceneDatabase::_fpPreDestroy = countDestroy;
  _sSceneDatabase* old = mkscenedb::makeQuadLit();
  XolModel borrowed(old, false);
  _sSceneDatabase* next = mkscenedb::makeQuadLit();
  borrowed.replaceResource(next);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(borrowed._pDatabase, next);
  EXPECT_FALSE(borrowed._bOwner);
  borrowed.replaceResource(nullptr);
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(XolObject3DTest, AFontAndAMotionReleaseAtDestroy) {
  auto* table = static_cast<dastel_text_table_kormelin::DastelTextTable*>(
      dastel_text_table_kormelin::DastelTextTable::getClassObject()->_create());
  // This reference belongs to the test and makes the count 1; the font adds its own. Destroy gives
  // back the font's alone, so the table can still be read until the unlink below.
  table->link();
  auto* font = new XolDastelFont(table);
  EXPECT_EQ(table->getRefCount(), 2);
  font->Destroy();
  EXPECT_EQ(font->_pTextTable, nullptr);
  EXPECT_EQ(table->getRefCount(), 1);
  table->unlink();
  auto* motion = new XolMotion(nullptr);
  // Destroy does not free the object itself, so its members can still be read afterwards.
  EXPECT_EQ(motion->Destroy(), 1);
  EXPECT_EQ(motion->_deleteDelay, 1);
}
