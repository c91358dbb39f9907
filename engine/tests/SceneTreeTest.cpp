// Scene trees without a display: building from a skeleton (names, pre-order, world matrices,
// spheres, skinning), the debugging report, a hostile skeleton, and every editing operation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/node/zirn_tree.h"
#include "engine/node/zirn_vb_model_node.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/tests/SceneTreeSupport.h"

namespace {

using tree_test::BoneSpec;
using tree_test::kNone;
using tree_test::kPlain;
using tree_test::kSkinned;

// Common base of the tree tests. Trees declared inside a test body are gone before TearDown runs,
// so their nodes never outlive the skeletons whose bones they point at.
class SceneTree : public schema_test::SchemaFramework {
protected:
  // The skeletons are released here because the member itself is destroyed only after TearDown has
  // returned, when the framework is already down. Its destructor then finds an empty list.
  void TearDown() override {
    bones_.release();
    SchemaFramework::TearDown();
  }
  // The numbers along the thread from the root.
  static std::string order(const _sTree& t) {
    // Follows pNext only, so a node whose bone has no linked parent does not show up here, and an
    // empty tree gives an empty string.
    std::string s;
    for (const _sNode* n = t.pRoot; n != nullptr; n = n->pNext) {
      if (!s.empty()) s += ",";
      s += std::to_string(n->ulID);
    }
    return s;
  }
  static std::string names(const _sTree& t) {
    std::string s;
    for (const _sNode* n = t.pRoot; n != nullptr; n = n->pNext) {
      if (!s.empty()) s += ",";
      s += n->getName();
    }
    return s;
  }
  // Every node's number is its place on the thread, and both indexes hold exactly the nodes.
  static void expectNumberedInPreOrder(const _sTree& t) {
    // Fits only trees whose nodes are all on the thread: a node off it would still be counted in
    // nameTable and modelNodeMap, and the size checks at the end would fail. It holds after a
    // move, which renumbers; a freshly built tree is numbered by bone index instead.
    uint32_t i = 0;
    size_t models = 0;
    for (const _sNode* n = t.pRoot; n != nullptr; n = n->pNext, ++i) {
      EXPECT_EQ(n->ulID, i) << n->getName();
      if ((n->ulType & _sNode::kMODEL_NODE) != 0) {
        ++models;
        auto it = t.modelNodeMap.find(i);
        EXPECT_TRUE(it != t.modelNodeMap.end() && it->second == n) << n->getName();
      }
    }
    EXPECT_EQ(t.ulNextNodeID, i);
    EXPECT_EQ(t.nameTable.size(), i);
    EXPECT_EQ(t.modelNodeMap.size(), models);
  }
  // A tree with the skeleton of bones, on no manager.
  _sSerial::_sSkeleton* skeleton(const std::vector<BoneSpec>& bones, unsigned long blend = 0) {
    // The returned skeleton stays owned by bones_ and is valid until TearDown, so a test may build
    // several and never frees one.
    return bones_.make(bones, blend);
  }

  tree_test::SkeletonMaker bones_;
};

TEST_F(SceneTree, BuildsInPreOrderWithWorldMatricesAndNames) {
  _sTree t;
  t.initialize(nullptr, nullptr, skeleton({{"root", -1, kNone, -1, 1, 0, 0},
                                           {"a", 0, kPlain, -1, 0, 2, 0},
                                           {"b", 0, kPlain, -1, 0, 0, 3},
                                           {"c", 1, kNone, -1, 10, 0, 0}}));
  // The numbers are bone indexes, the order is that of the thread: c is bone 3 but a child of a,
  // so it comes before b, which is bone 2.
  EXPECT_EQ(order(t), "0,1,3,2");
  EXPECT_EQ(t.ulNextNodeID, 4u);
  // A model node counts as a scene node too, so all four are found here, and the two with a shape
  // again on the next line.
  EXPECT_EQ(t.getNodeNumber(_sNode::kSCENE_NODE), 4u);
  EXPECT_EQ(t.getNodeNumber(_sNode::kMODEL_NODE), 2u);
  EXPECT_EQ(t.getNodeNumber(_sNode::kVB_MODEL_NODE), 0u);
  ASSERT_NE(t.getNodeWorldMatrix(3), nullptr);
  EXPECT_EQ(t.getNodeWorldMatrix(3)->m[0][3], 11);  // root + c
  EXPECT_EQ(t.getNodeWorldMatrix(3)->m[1][3], 2);   // + a
  EXPECT_EQ(t.getNodeWorldMatrix(2)->m[2][3], 3);
  EXPECT_EQ(t.getNodeLocalMatrix(1)->m[1][3], 2);
  // Numbers run from 0 to 3, so 9 names no node and the answer is null rather than a stray read.
  EXPECT_EQ(t.getNodeWorldMatrix(9), nullptr);
  EXPECT_EQ(t.getNode(2)->getParent(), t.pRoot);
  EXPECT_STREQ(t.getNode(1)->getType(), "_sModelNode");
  EXPECT_STREQ(t.getNode(3)->getType(), "_sSceneNode");
  EXPECT_EQ(t.getNode(1)->ulState, 9u);
  // Models follow their nodes' world matrices.
  const _sModelNode* a = static_cast<const _sModelNode*>(t.getNode(1));
  ASSERT_NE(a->pModel, nullptr);
  // Compares addresses, not values: the model points at the matrix inside the node, so a
  // recomputed world matrix needs no copying to the model.
  EXPECT_EQ(a->pModel->getWorldMatrix(), &a->mtxWorld);
  EXPECT_EQ(a->pModel->getShapeHeader(), a->pBone->shapeHeader);
  // Moving the base moves the whole tree.
  t.mtxBase.m[0][3] = 100;
  // mtxBase is written directly, so the world matrices are stale until update. For c the new x is
  // 100 + 1 + 0 + 10 = 111.
  t.update();
  EXPECT_EQ(t.getNodeWorldMatrix(3)->m[0][3], 111);
  // setDefaultData puts the default matrices (identity here) back.
  t.setDefaultData();
  // No update is called in between: setDefaultData recomputes the world matrices itself. With
  // every local matrix back at identity only the 100 of the base is left.
  EXPECT_EQ(t.getNodeWorldMatrix(3)->m[0][3], 100);
  EXPECT_EQ(t.getNodeLocalMatrix(3)->m[0][3], 0);
}

// Without an index a name answers only if a single node has it. With an index, equal names count
// from 0 in the order they were added, so the two nodes called dup, numbers 1 and 3, answer to 0
// and 1. A unique name answers both ways.
TEST_F(SceneTree, DuplicateNamesAnswerOnlyWithAnIndex) {
  _sTree t;
  t.initialize(nullptr, nullptr, skeleton({{"root", -1}, {"dup", 0}, {"one", 0}, {"dup", 0}}));
  EXPECT_EQ(t.getNodeByName("dup"), nullptr);
  EXPECT_EQ(t.getNodeByName("dup", 0), t.getNode(1));
  EXPECT_EQ(t.getNodeByName("dup", 1), t.getNode(3));
  EXPECT_EQ(t.getNodeByName("dup", 2), nullptr);
  EXPECT_EQ(t.getNodeByName("one"), t.getNode(2));
  EXPECT_EQ(t.getNodeByName("one", 0), t.getNode(2));
  EXPECT_EQ(t.getNodeByName("none"), nullptr);
  EXPECT_EQ(t.getNodeByName("none", 0), nullptr);
  // A longer name that starts with an existing one must not match it.
  EXPECT_EQ(t.getNodeByName("dupe"), nullptr);
}

// insert returns the place of the new item among those with the same key, which is the index that
// get takes.
TEST(SceneTreeItemTable, UnsignedByteOrderAndInsertionOrderOfEqualKeys) {
  _sItemTable<int> table;
  EXPECT_EQ(table.insert("b", 1), 0u);
  // As a signed char this byte is negative and would sort before the letters; compared as unsigned
  // it comes after them.
  EXPECT_EQ(table.insert("\xE9", 2), 0u);
  EXPECT_EQ(table.insert("b", 3), 1u);
  EXPECT_EQ(table.insert("ba", 4), 0u);
  EXPECT_EQ(table.insert("b", 5), 2u);
  std::vector<int> values;
  for (const auto& item : table.getItems()) values.push_back(item.second);
  // The three items of b keep their insertion order 1, 3, 5, then ba with 4, then the high byte
  // with 2.
  EXPECT_EQ(values, (std::vector<int>{1, 3, 5, 4, 2})) << "a prefix first, a high byte last";
  // erase needs key and value to match, so the second call finds nothing although b still has
  // other items.
  EXPECT_TRUE(table.erase("b", 3));
  EXPECT_FALSE(table.erase("b", 3));
  // Starts at a value the table cannot give here, so the check below proves that getLastIndex
  // wrote it.
  uint32_t last = 9;
  ASSERT_TRUE(table.getLastIndex("b", &last));
  EXPECT_EQ(last, 1u);
  // With 3 gone the items behind it move up: 5 was at index 2 and is now at 1.
  EXPECT_EQ(table.get("b", 1), 5);
  EXPECT_TRUE(table.erase("ba", 4));
  EXPECT_FALSE(table.getLastIndex("ba", &last)) << "the last item of a key takes the key";
}

// A skinned shape counts with twice its radius, here 2 becoming 4. The root has no shape, so its
// sphere comes from its children alone.
TEST_F(SceneTree, SpheresEncloseChildrenSkinnedDoubledExcludedLeftOut) {
  _sTree t;
  t.initialize(nullptr, nullptr,
               skeleton({{"root", -1, kNone}, {"near", 0, kPlain, -1, 0, 0, 0, 1}, {"far", 0, kPlain, -1, 10, 0, 0, 1},
                         {"skin", 0, kSkinned, 0, 0, 0, 0, 2}},
                        2));
  const _sSceneNode* root = static_cast<const _sSceneNode*>(t.pRoot);
  // near and far make (5, 0, 0, 6); the doubled skin (0, 0, 0, 4) then widens it to -4 .. 11.
  EXPECT_FLOAT_EQ(root->vBSphere.x, 3.5f);
  // The span from -4 to 11 is 15 long, which gives the centre 3.5 and the radius 7.5.
  EXPECT_FLOAT_EQ(root->vBSphere.w, 7.5f);
  // Takes out far, the only sphere away from the origin. near with radius 1 lies inside the
  // doubled skin with radius 4, so that sphere remains alone. The change shows only after update.
  t.getNode(2)->ulState |= _sNode::kSTATE_EXCLUDED;
  t.update();
  EXPECT_FLOAT_EQ(root->vBSphere.x, 0.0f) << "an excluded child is not merged";
  EXPECT_FLOAT_EQ(root->vBSphere.w, 4.0f);
}

// A chain far deeper than the walk's own stack, with a shapeless branch beside it: every node
// still gets the sphere of itself and all below it. Bone k is at x = k + 1 with radius 1, so
// its sphere spans x from k to the chain's end.
TEST_F(SceneTree, SpheresOfADeepChainEncloseEverythingBelow) {
  constexpr int kChain = 300;
  // Sized up front because the specs keep bare pointers into these strings. Growing the vector
  // later would move them and leave the pointers dangling.
  std::vector<std::string> names(kChain);
  std::vector<BoneSpec> bones;
  for (int k = 0; k < kChain; ++k) {
    names[k] = "c" + std::to_string(k);
    bones.push_back({names[k].c_str(), k - 1, kPlain, -1, 1, 0, 0, 1});
  }
  bones.push_back({"side", 0, kNone, -1, 0, 0, 0, 0});
  // The parent index kChain is the side bone, which was added right after the 300 bones of the
  // chain.
  bones.push_back({"sideLeaf", kChain, kPlain, -1, -3, 0, 0, 1});
  _sTree t;
  t.initialize(nullptr, nullptr, skeleton(bones));
  // For k = 200 the span is 200 to 301, so the centre is 250.5 and the radius 50.5. Bone 0 is left
  // out because the side branch widens its sphere; it is checked on its own below.
  for (const int k : {299, 298, 250, 200, 100, 64, 63, 1}) {
    const auto* n = static_cast<const _sSceneNode*>(t.getNode(static_cast<uint32_t>(k)));
    ASSERT_NE(n, nullptr) << k;
    const float from = static_cast<float>(k);
    const float to = static_cast<float>(kChain + 1);
    EXPECT_NEAR(n->vBSphere.x, (from + to) * 0.5f, 1e-2f) << k;
    EXPECT_NEAR(n->vBSphere.w, (to - from) * 0.5f, 1e-2f) << k;
  }
  // The root also takes the side branch's leaf at x = 1 - 3 = -2 (radius 1): -3 to 301.
  const auto* root = static_cast<const _sSceneNode*>(t.pRoot);
  // The middle of -3 and 301 is 149, and half their distance is 152.
  EXPECT_NEAR(root->vBSphere.x, 149.0f, 1e-2f);
  EXPECT_NEAR(root->vBSphere.w, 152.0f, 1e-2f);
  const _sSceneNode* side = t.getNodeByName("side");
  ASSERT_NE(side, nullptr);
  EXPECT_NEAR(side->vBSphere.x, -2.0f, 1e-4f) << "a bone without a shape takes its child's";
  EXPECT_NEAR(side->vBSphere.w, 1.0f, 1e-4f);
}

// Both skinned models share one matrix list per tree. Its entries are relative to the first
// skinned node; if s2 wrote them as well, the last writer would win and s1 would be drawn wrongly.
TEST_F(SceneTree, OnlyTheFirstSkinnedNodeDrivesTheSharedList) {
  _sTree t;
  t.initialize(nullptr, nullptr,
               skeleton({{"root", -1, kNone, 0, 1, 0, 0},
                         {"s1", 0, kSkinned, -1, 5, 0, 0},
                         {"b", 0, kNone, 1, 0, 2, 0},
                         {"s2", 0, kSkinned, -1, 0, 0, 3}},
                        2));
  ASSERT_NE(t.pBlendMatrix, nullptr);
  // The size comes from the skeleton's blendBoneNumber, not from the number of skinned nodes.
  EXPECT_EQ(t.ulBlendMatrixNumber, 2u);
  const auto* s2 = static_cast<const _sModelNode*>(t.getNode(3));
  ASSERT_TRUE(s2->pModel->isVertexBlendModel());
  EXPECT_EQ(static_cast<const _sVertexBlendModel*>(s2->pModel)->getVertexBlendMtxList(), t.pBlendMatrix);
  // Relative to s1 at (6, 0, 0), not to s2 at (1, 0, 3).
  EXPECT_EQ(t.pBlendMatrix[0].m[0][3], -5);
  // Entry 0 is the root at (1, 0, 0) seen from s1, so x is 1 - 6 = -5 and z is 0. Seen from s2 it
  // would be x = 0 and z = -3.
  EXPECT_EQ(t.pBlendMatrix[0].m[2][3], 0);
  EXPECT_EQ(t.pBlendMatrix[1].m[0][3], -5);
  EXPECT_EQ(t.pBlendMatrix[1].m[1][3], 2);
  // A singular world rotation inverts as the identity, keeping the negated translation.
  auto* s1 = static_cast<_sVBModelNode*>(t.getNode(1));
  s1->mtxWorld = {{{0, 0, 0, 7}, {0, 0, 0, 8}, {0, 0, 0, 9}}};
  // Called directly, since update would first compute mtxWorld anew from the local matrices and
  // lose the singular one.
  s1->setVertexBlendMatrix(t.pRoot);
  EXPECT_EQ(t.pBlendMatrix[0].m[0][0], 1);
  EXPECT_EQ(t.pBlendMatrix[0].m[0][3], 1 - 7);
  EXPECT_EQ(t.pBlendMatrix[0].m[1][3], 0 - 8);
}

TEST_F(SceneTree, ReportVisitsEveryNodeAndRenderSettingsReachEveryModel) {
  _sTree t;
  t.reportRoot();  // empty: nothing
  t.initialize(nullptr, nullptr, skeleton({{"root", -1}, {"a", 0, kPlain}, {"b", 1, kPlain}, {"c", 0}}));
  // Both are passed by address and carried through the walk: count has to end at the number of
  // nodes, and depth back at its starting value.
  uint32_t depth = 0, count = 0;
  t.report(t.pRoot, &depth, &count);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(depth, 0u);
  t.reportRoot();
  t.setTransparency(0.5f);
  t.setSortGroup(7);
  // The tree has this setter under two spellings. This one switches the mode on and the other
  // switches it off below, so both are exercised.
  t.setEnalbleForcedBlendMode(true);
  t.setBlendMode(_sScene::kBLENDMODE_SUB, _sScene::kBLENDFACTOR_ONE, _sScene::kBLENDFACTOR_ZERO);
  for (const auto& e : t.modelNodeMap) {
    const _sModel* m = e.second->pModel;
    EXPECT_EQ(m->getSortGroup(), 7);
    EXPECT_NE(m->getFlags() & _sModel::kFLAG_FORCED_BLEND, 0u);
    EXPECT_EQ(m->getBlendMode(), _sScene::kBLENDMODE_SUB);
    EXPECT_EQ(m->getBlendFactorDst(), _sScene::kBLENDFACTOR_ZERO);
    // 0.5 * 255 is 127.5 and is cut to 127, not rounded to 128. The tolerance is tight enough to
    // tell the two apart.
    EXPECT_NEAR(m->getTransparency(), 127.0f / 255.0f, 1e-6);
  }
  t.setEnableForcedBlendMode(false);
  for (const auto& e : t.modelNodeMap) EXPECT_EQ(e.second->pModel->getFlags() & _sModel::kFLAG_FORCED_BLEND, 0u);
}

// Bone 0 becomes the root whatever its parent index says. Bones with an unusable parent get nodes
// that are indexed but linked to nothing above them, and the rest of the tree is built as usual.
TEST_F(SceneTree, HostileSkeletonBuildsWithoutReachingOutside) {
  _sTree t;
  t.initialize(nullptr, nullptr,
               skeleton({{"n0", 5},                          // a root naming a later bone
                         {"n1", 0},                          // fine
                         {"n2", 7, kPlain},                  // out of range
                         {"n3", 3},                          // itself
                         {"n4", -9},                         // negative
                         {"n5", 2},                          // an unlinked parent
                         {"n6", 1, kSkinned, 99},            // past the list of 2
                         {"n7", 0, kNone, 1L << 40}},        // past 32 bits
                        2));
  // n5 does have a linked parent, n2, but n2 itself hangs on nothing, so neither is reached from
  // the root.
  EXPECT_EQ(order(t), "0,1,6,7");
  EXPECT_EQ(t.getNode(2), nullptr) << "unlinked nodes are not on the thread";
  ASSERT_NE(t.getNodeByName("n2"), nullptr) << "but they are indexed";
  EXPECT_EQ(t.getNodeByName("n2")->pParent, nullptr);
  EXPECT_EQ(t.modelNodeMap.count(2), 1u);
  // Cutting 1 << 40 to 32 bits would give 0, a valid entry of the list, and the node would
  // overwrite it. It has to become -1, which is also what a bone without a blend index has.
  EXPECT_EQ(static_cast<_sSceneNode*>(t.getNode(7))->slBlendIndex, -1);
  t.update();
  t.destroy();  // the unlinked nodes go too (the leak check sees it)
  EXPECT_EQ(t.pRoot, nullptr);
  EXPECT_EQ(t.nameTable.size(), 0u);

  // A skinning list the allocator cannot serve leaves the tree empty.
  t.initialize(nullptr, nullptr, skeleton({{"root", -1}, {"a", 0, kSkinned, 0}}, 0xFFFFFFFFul));
  // 0xFFFFFFFF matrices of 48 bytes are about 206 billion bytes. The failed allocation must leave
  // no root, no list and no names behind, so that the same tree can be initialized again right
  // after.
  EXPECT_EQ(t.pRoot, nullptr);
  EXPECT_EQ(t.pBlendMatrix, nullptr);
  EXPECT_EQ(t.nameTable.size(), 0u);
  // No bones, no skeleton: empty as well.
  t.initialize(nullptr, nullptr, skeleton({}));
  EXPECT_EQ(t.pRoot, nullptr);
  t.initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(t.pRoot, nullptr);
}

// Two managers (slots 5 and 6), the first with a camera at z = 10 looking down -z.
class SceneTreeQueue : public SceneTree {
protected:
  // The system, scene and render state is static and outlives a test, so it is reset before the
  // managers are set up. Only own_ gets a camera, which lets the test tell whose camera does the
  // culling.
  void SetUp() override {
    SceneTree::SetUp();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    recgl::install();
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.setLookAt();
    camera_.setPerspective(0.5f, 4.0f / 3.0f, 1.0f, 100.0f);
    own_.initialize(5);
    other_.initialize(6);
    own_.attachCamera(&camera_);
    // Both lists are opened here, so a test can add scenes at once and count from zero.
    own_.beginPacketList();
    other_.beginPacketList();
  }
  void TearDown() override {
    // The managers end while the recording GL is still installed, and the skeletons go last, with
    // the base class.
    own_.terminate();
    other_.terminate();
    recgl::uninstall();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::resetForTest();
    SceneTree::TearDown();
  }
  _sCamera camera_;
  _sSceneManager own_, other_;
};

TEST_F(SceneTreeQueue, CullsWithItsOwnCameraAndQueuesWhereAsked) {
  _sTree t;
  // "in" before the camera, "out" far to the side, "hidden" excluded, "off" not drawn.
  t.initialize(&own_, nullptr,
               skeleton({{"root", -1}, {"in", 0, kPlain}, {"out", 0, kPlain, -1, 500, 0, 0},
                         {"hidden", 0, kPlain}, {"off", 0, kPlain}}));
  // The two ways to keep a node from being queued: the excluded state here and a cleared bDraw on
  // the next line. Both work with culling off as well.
  t.getNode(3)->ulState |= _sNode::kSTATE_EXCLUDED;
  static_cast<_sModelNode*>(t.getNode(4))->bDraw = 0;
  t.update();
  // A null manager stands for the one given to initialize, here own_. The cast picks the overload,
  // as a bare nullptr would be ambiguous.
  t.addScene(static_cast<_sSceneManager*>(nullptr));
  EXPECT_EQ(own_.getPacketNumber(), 2u) << "culling off: in and out";
  // Empties the list; otherwise the packets of the previous addScene would be counted again.
  own_.beginPacketList();
  t.setEnableCulling(true);
  t.update();
  t.addScene(static_cast<_sSceneManager*>(nullptr));
  ASSERT_EQ(own_.getPacketNumber(), 1u) << "culling on: only in";
  EXPECT_EQ(own_.getPacketList()[0]->pModel, static_cast<_sModelNode*>(t.getNode(1))->pModel);
  // Another manager gets the packets, still culled by the tree's own camera (other has none).
  own_.beginPacketList();
  t.addScene(&other_);
  EXPECT_EQ(own_.getPacketNumber(), 0u);
  EXPECT_EQ(other_.getPacketNumber(), 1u);
  // Switching culling off takes effect at the next addScene, with no update in between.
  t.setEnableCulling(false);
  other_.beginPacketList();
  t.addScene(&other_);
  EXPECT_EQ(other_.getPacketNumber(), 2u);
  // Null as a node is a different overload and queues nothing, unlike the null manager above,
  // which falls back to the tree's own.
  t.addScene(static_cast<const _sNode*>(nullptr));  // does nothing
  EXPECT_EQ(other_.getPacketNumber(), 2u);
}

// ---- Editing ----

TEST_F(SceneTree, CloneCopiesEveryNodeWithNewModelsAndStaysApart) {
  _sTree source;
  source.initialize(nullptr, nullptr,
                    skeleton({{"root", -1, kNone, -1, 1, 0, 0},
                              {"a", 0, kPlain, -1, 0, 1, 0},
                              {"c", 1, kNone, 0, 0, 0, 1},
                              {"skin", 0, kSkinned, -1, 2, 0, 0}},
                             1));
  // The base matrix, the culling flag and bDraw are moved off their defaults, so that the copy can
  // match only by taking them over.
  source.mtxBase.m[1][3] = 4;
  source.setEnableCulling(true);
  source.update();
  static_cast<_sModelNode*>(source.getNode(1))->bDraw = 0;
  _sTree copy;
  source.clone(&copy);
  EXPECT_EQ(order(copy), order(source));
  EXPECT_EQ(names(copy), names(source));
  EXPECT_EQ(copy.ulNextNodeID, source.ulNextNodeID);
  EXPECT_EQ(copy.ulFlags, source.ulFlags);
  EXPECT_EQ(copy.mtxBase.m[1][3], 4);
  ASSERT_NE(copy.pBlendMatrix, nullptr);
  EXPECT_NE(copy.pBlendMatrix, source.pBlendMatrix);
  // The skeleton has one blend bone, so these 48 bytes, 3 x 4 floats, are the whole list.
  EXPECT_EQ(std::memcmp(copy.pBlendMatrix, source.pBlendMatrix, 48), 0);
  for (uint32_t n = 0; n < 4; ++n) {
    const auto* q = static_cast<const _sSceneNode*>(source.getNode(n));
    const auto* c = static_cast<const _sSceneNode*>(copy.getNode(n));
    ASSERT_NE(c, nullptr) << n;
    EXPECT_NE(c, q);
    EXPECT_STREQ(c->getType(), q->getType());
    EXPECT_EQ(c->ulType, q->ulType);
    EXPECT_STREQ(c->getName(), q->getName());
    EXPECT_EQ(std::memcmp(&c->mtxWorld, &q->mtxWorld, 48), 0) << n;
    EXPECT_EQ(std::memcmp(&c->mtxLocal, &q->mtxLocal, 48), 0) << n;
    EXPECT_EQ(c->slBlendIndex, q->slBlendIndex);
    // The parents are different objects in the two trees, so first their presence is compared and
    // then their numbers.
    EXPECT_EQ(c->pParent == nullptr, q->pParent == nullptr);
    if (c->pParent != nullptr) {
      EXPECT_EQ(c->pParent->ulID, q->pParent->ulID);
    }
    if ((q->ulType & _sNode::kMODEL_NODE) == 0) continue;
    const auto* qm = static_cast<const _sModelNode*>(q);
    const auto* cm = static_cast<const _sModelNode*>(c);
    EXPECT_NE(cm->pModel, qm->pModel) << "a new model";
    // The new model must point at the matrix of the copied node; with the source's it would follow
    // the source tree around.
    EXPECT_EQ(cm->pModel->getWorldMatrix(), &cm->mtxWorld);
    EXPECT_EQ(cm->pModel->getShapeHeader(), qm->pModel->getShapeHeader());
    EXPECT_EQ(cm->bDraw, qm->bDraw);
  }
  const auto* skin = static_cast<const _sModelNode*>(copy.getNode(3));
  EXPECT_EQ(static_cast<const _sVertexBlendModel*>(skin->pModel)->getVertexBlendMtxList(), copy.pBlendMatrix);
  // Editing the copy leaves the source.
  const _sSerial::_sMatrix34 moved = {{{1, 0, 0, 50}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  static_cast<_sSceneNode*>(copy.getNode(0))->setLocalMatrix(&moved);
  copy.update();
  // The new local matrix replaces the root's x of 1 by 50, and c adds nothing in x. The source
  // keeps its 1.
  EXPECT_EQ(copy.getNodeWorldMatrix(2)->m[0][3], 50);
  EXPECT_EQ(source.getNodeWorldMatrix(2)->m[0][3], 1);
  // Binds c of the copy to the bone of a and so renames it. The source must still find its c,
  // which shows that the name tables are separate.
  copy.setNodeBone(copy.getNode(2), source.getNodeByName("a")->pBone);
  EXPECT_NE(source.getNodeByName("c"), nullptr);
  // An empty tree clones to an empty tree with the same settings.
  _sTree empty, emptyCopy;
  empty.mtxBase.m[0][3] = 3;
  empty.clone(&emptyCopy);
  EXPECT_EQ(emptyCopy.pRoot, nullptr);
  EXPECT_EQ(emptyCopy.mtxBase.m[0][3], 3);
}

// Source r(x, y(y1), z) and destination R(S).
class SceneTreeMove : public SceneTree {
public:
  // In src_ the numbers are r 0, x 1, y 2, y1 3 and z 4; in dst_ R is 0 and S is 1. The moves
  // below pick their nodes by these numbers.
  void build() {
    src_.initialize(nullptr, nullptr, skeleton({{"r", -1}, {"x", 0, kPlain}, {"y", 0}, {"y1", 2, kPlain}, {"z", 0}}));
    dst_.initialize(nullptr, nullptr, skeleton({{"R", -1}, {"S", 0, kPlain}}));
  }
  // As members of the fixture these trees outlive TearDown and the release of the skeletons, so
  // the test calls destroy on both itself. They are public because the operations in the table
  // reach them through a plain reference.
  _sTree src_, dst_;
};

TEST_F(SceneTreeMove, MovesAndRenumbersBothTrees) {
  // Each operation is a lambda without captures, so it fits a function pointer and gets the
  // fixture as its argument.
  const struct {
    const char* what;
    void (*op)(SceneTreeMove&);
    const char* source;
    const char* destination;
  } cases[] = {
      {"middle child into the other tree as a child",
       [](SceneTreeMove& t) { t.dst_.movetoChild(&t.src_, t.src_.getNode(2), t.dst_.pRoot); }, "r,x,z", "R,S,y,y1"},
      {"middle child beside another's child",
       [](SceneTreeMove& t) { t.dst_.movetoSibling(&t.src_, t.src_.getNode(2), t.dst_.getNode(1)); }, "r,x,z",
       "R,S,y,y1"},
      {"first child under another's child",
       [](SceneTreeMove& t) { t.dst_.moveto(&t.src_, t.src_.getNode(1), t.dst_.getNode(1), true); }, "r,y,y1,z",
       "R,S,x"},
      {"the whole tree as a child", [](SceneTreeMove& t) { t.dst_.movetoChild(&t.src_, t.dst_.getNode(1)); }, "",
       "R,S,r,x,y,y1,z"},
      {"the whole tree beside the root", [](SceneTreeMove& t) { t.dst_.movetoSibling(&t.src_, t.dst_.pRoot); }, "",
       "R,S,r,x,y,y1,z"},
      {"within one tree", [](SceneTreeMove& t) { t.src_.movetoChild(&t.src_, t.src_.getNode(4), t.src_.getNode(1)); },
       "r,x,z,y,y1", "R,S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from fresh trees, since the one before has rearranged them and destroyed
    // them at its end.
    build();
    c.op(*this);
    EXPECT_EQ(names(src_), c.source);
    EXPECT_EQ(names(dst_), c.destination);
    expectNumberedInPreOrder(src_);
    expectNumberedInPreOrder(dst_);
    src_.destroy();
    dst_.destroy();
  }
  // A node of a bone without a linked parent is off the thread but still the tree's: a move
  // renumbers the thread and keeps it indexed and queued (and freed with the tree, which the
  // leak check sees), in the tree that it stays in and in the one a move lands in.
  for (const bool within : {false, true}) {
    SCOPED_TRACE(within ? "within one tree" : "into another tree");
    // Parent index 9 does not exist, so lost is built and indexed but not linked. It has a shape,
    // which puts it in the model map too.
    src_.initialize(nullptr, nullptr,
                    skeleton({{"r", -1}, {"x", 0, kPlain}, {"lost", 9, kPlain}, {"y", 0, kPlain}}));
    dst_.initialize(nullptr, nullptr, skeleton({{"R", -1}, {"S", 0, kPlain}, {"gone", 7, kPlain}}));
    _sTree& to = within ? src_ : dst_;
    to.movetoChild(&src_, src_.getNode(1), to.pRoot);
    // The moved node becomes the last child of its new parent, so x ends up behind y even when the
    // parent stays the same.
    EXPECT_EQ(names(src_), within ? "r,y,x" : "r,y");
    EXPECT_EQ(names(dst_), within ? "R,S" : "R,S,x");
    EXPECT_EQ(order(src_), within ? "0,1,2" : "0,1");
    EXPECT_EQ(order(dst_), within ? "0,1" : "0,1,2");
    for (_sTree* t : {&src_, &dst_}) {
      const char* name = t == &src_ ? "lost" : "gone";
      _sSceneNode* orphan = t->getNodeByName(name);
      ASSERT_NE(orphan, nullptr) << name;
      // Moving x to the other tree leaves r 0 and y 1 on the thread, so lost gets 2 and the next
      // number is 3. Without this step its old number could clash with a renumbered node.
      EXPECT_EQ(orphan->ulID, t->ulNextNodeID - 1) << "numbered after the thread";
      ASSERT_EQ(t->modelNodeMap.count(orphan->ulID), 1u);
      EXPECT_EQ(t->modelNodeMap.at(orphan->ulID), orphan);
    }
    // Within one tree x, y and lost all stay; otherwise x leaves src_ and joins S and gone in
    // dst_.
    EXPECT_EQ(src_.modelNodeMap.size(), within ? 3u : 2u);
    EXPECT_EQ(dst_.modelNodeMap.size(), within ? 2u : 3u);
    src_.destroy();
    dst_.destroy();
    EXPECT_EQ(src_.nameTable.size(), 0u);
    EXPECT_EQ(dst_.nameTable.size(), 0u);
  }

  // The first and third siblings stay, in order, after the middle one left.
  build();
  dst_.movetoChild(&src_, src_.getNode(2), dst_.pRoot);
  EXPECT_EQ(src_.pRoot->getChild()->getName(), std::string("x"));
  EXPECT_EQ(src_.pRoot->getChild()->getSibling()->getName(), std::string("z"));
  EXPECT_EQ(src_.pRoot->getChild()->getSibling()->getSibling(), nullptr);
  EXPECT_EQ(dst_.getNodeByName("y")->pParent, dst_.pRoot);
  // Without a node argument the whole remaining source moves over. The source is then a valid
  // empty tree that numbers from 0 again.
  dst_.movetoChild(&src_, dst_.pRoot);
  EXPECT_EQ(src_.pRoot, nullptr);
  EXPECT_EQ(src_.ulNextNodeID, 0u);
  EXPECT_EQ(src_.modelNodeMap.size(), 0u);
  src_.destroy();
  dst_.destroy();
}

// The blocks below share one extra skeleton. Each tree makes its own nodes from it and ends with
// its block, while the skeleton lives until TearDown.
TEST_F(SceneTree, AppendSwapAndRebindBones) {
  // Extra bones: B0 with children B1 (child B3) and B2 (child B4).
  _sSerial::_sSkeleton* extra =
      skeleton({{"B0", -1}, {"B1", 0, kPlain}, {"B2", 0}, {"B3", 1}, {"B4", 2, kPlain}});
  _sSerial::_sBone* b0 = extra->getBone(0);
  {
    _sTree t;
    t.initialize(nullptr, nullptr, skeleton({{"r", -1}, {"a", 0}}));
    t.appendBone(t.getNodeByName("a"), b0, extra);
    // B1 is the first child of B0, so its child B3 comes along. B2 is a later child and is added
    // without B4.
    EXPECT_EQ(names(t), "r,a,B0,B1,B3,B2") << "grandchildren under the first child only";
    EXPECT_EQ(t.ulNextNodeID, 6u);
    EXPECT_EQ(t.getNodeByName("B3")->pParent, t.getNodeByName("B1"));
    EXPECT_EQ(t.getNodeByName("B2")->pParent, t.getNodeByName("B0"));
    EXPECT_EQ(t.modelNodeMap.size(), 1u);
    // An unknown number leaves the tree as it is, and swapBone answers null for it.
    t.appendBone(77u, b0, extra);  // no such node
    EXPECT_EQ(t.ulNextNodeID, 6u);
    EXPECT_EQ(t.swapBone(77u, b0, extra), nullptr);
    EXPECT_EQ(t.swapBone(static_cast<_sSceneNode*>(t.pRoot), b0, extra), nullptr) << "not the root";
  }
  {
    // swapBone of a first child: R takes its place, the later children follow.
    _sTree t;
    t.initialize(nullptr, nullptr, skeleton({{"r", -1}, {"a", 0}, {"a1", 1, kPlain}, {"b", 0}, {"c", 0}}));
    // Swapping a also removes what is below it, so a1 goes too. B4 comes along here because B2 is
    // now the bone at the top and B4 its first child.
    _sSceneNode* r = t.swapBone(t.getNodeByName("a"), extra->getBone(2), extra);  // B2 with B4
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->getName(), "B2");
    EXPECT_EQ(t.pRoot->getChild(), r);
    EXPECT_EQ(names(t), "r,B2,B4,b,c");
    EXPECT_EQ(r->pParent, t.pRoot);
    EXPECT_EQ(t.getNodeByName("a"), nullptr);
    EXPECT_EQ(t.getNodeByName("a1"), nullptr);
    EXPECT_EQ(t.modelNodeMap.count(2), 0u) << "a1's number left the model map";
    // The tree had the numbers 0 to 4. A swap does not reuse the number of the removed node but
    // goes on counting, so B2 gets 5 and, unlike after a move, numbers no longer match places on
    // the thread.
    EXPECT_EQ(r->ulID, 5u) << "new numbers";
    // swapBone of a later child keeps the others' order.
    _sSceneNode* r2 = t.swapBone(t.getNodeByName("b"), extra->getBone(3), extra);  // B3 alone
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(names(t), "r,B2,B4,B3,c");
    // The links on both sides of the new node are checked, since replacing a later child has to
    // mend the one before it as well.
    EXPECT_EQ(r->pSibling, r2);
    EXPECT_EQ(r2->pSibling, t.getNodeByName("c"));
  }
  {
    // setNodeBone to a name another node has: the name no longer answers without an index.
    _sTree t;
    t.initialize(nullptr, nullptr, skeleton({{"r", -1}, {"a", 0, kPlain}, {"b", 0, kPlain}}));
    _sNode* b = t.getNodeByName("b");
    // The node keeps its number and its entry in the model map; its name and the shape of its
    // model change to those of the new bone.
    t.setNodeBone(b, t.getNodeByName("a")->pBone);
    EXPECT_STREQ(b->getName(), "a");
    EXPECT_EQ(t.getNodeByName("a"), nullptr);
    EXPECT_EQ(t.getNodeByName("a", 1), b) << "after the node that had the name";
    EXPECT_EQ(t.getNodeByName("b"), nullptr);
    EXPECT_EQ(b->ulID, 2u);
    EXPECT_EQ(t.modelNodeMap.at(2), b);
    EXPECT_EQ(static_cast<_sModelNode*>(b)->pModel->getShapeHeader(), t.getNodeByName("a", 0)->pBone->shapeHeader);
  }
}

}  // namespace
