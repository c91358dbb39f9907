// The scene object: its trees, slots and IDs, the name map, the per-frame walk over the playing
// set, blend rows (per entry and per node) and the refusals of what does not fit, and the
// matching tables.
#include <gtest/gtest.h>

#include "animation/TransformAnimatorPrimitive.h"
#include "animation/tests/AnimSceneSupport.h"

namespace {

using namespace anim_scene_test;
using pelu::Animation;
using pelu::SceneObject;

// Tests read the object's tables directly after each call. Animations are built so that a node's x
// translation tells which one wrote it, and at what frame: a fixed node stands at its given x, a
// moving node's x equals the frame number.
class SceneObjectTest : public AnimSceneFramework {
protected:
  // Skeletons of the given chain lengths ("n0", "n1", ... in each).
  _sSerial::_sSceneDatabase* chains(std::initializer_list<int> lengths) {
    // Every chain starts again at n0, so node names repeat from tree to tree and a node is
    // identified by its tree and number together.
    std::vector<std::vector<Bone>> skeletons;
    for (int n : lengths) skeletons.push_back(SceneMaker::chain(n));
    return scenes_.database(skeletons);
  }
  // An animation of one node standing at x.
  pelu::AnimDatabase* at(const std::string& node, float x, const std::string& name = "still", int frames = 10) {
    return built(animation(name, frames, {fixedNode(node, x)}));
  }
  // Puts a recognisable x into a node's local matrix (row 0, column 3), so that a later read tells
  // whether an update wrote the node or left it alone. It must come after any call that poses the
  // node itself.
  static void marked(_sTree* tree, uint32_t number, float x) {
    _sMatrix34 m = _sMatrix34::unit;
    m.m[0][3] = x;
    static_cast<_sSceneNode*>(tree->getNode(number))->setLocalMatrix(&m);
  }
};

TEST_F(SceneObjectTest, TreesForEverySkeletonOrForTheOneChosen) {
  _sSerial::_sSceneDatabase* db = chains({2, 3, 4});
  // Both ~0ul and 0xFFFFFFFF ask for all skeletons; they are different values where unsigned long
  // has 64 bits, so both are tried. Index 7 is past the three skeletons and gives an object
  // without trees.
  const struct {
    unsigned long skeleton;
    std::vector<uint32_t> nodes;  // per tree
  } cases[] = {
      {~0ul, {2, 3, 4}}, {0xFFFFFFFFul, {2, 3, 4}}, {1, {3}}, {0, {2}}, {7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skeleton);
    SceneObject* object = sceneObject(db, false, c.skeleton);
    ASSERT_EQ(object->_treeNum, c.nodes.size());
    for (size_t t = 0; t < c.nodes.size(); ++t) {
      EXPECT_EQ(object->_ppTree[t]->ulNextNodeID, c.nodes[t]);
      EXPECT_EQ(object->_ppTree[t]->pSceneDatabase, db);
    }
  }
  EXPECT_EQ(sceneObject(nullptr)->_treeNum, 0u);
  // The ID table holds at most 65535 slots.
  EXPECT_EQ(sceneObject(nullptr, false, ~0ul, 70000)->_maxAnimationNum, 65535u);
}

TEST_F(SceneObjectTest, BlendRatesAreOneOrOnePerNodeTreeAfterTree) {
  _sSerial::_sSceneDatabase* db = chains({10, 5});
  SceneObject* shared = sceneObject(db, false);
  EXPECT_EQ(shared->_blendRateNum, 1u);
  SceneObject* perNode = sceneObject(db, true);
  EXPECT_EQ(perNode->_blendRateNum, 15u);
  EXPECT_EQ(perNode->getRateBlockStart(0), 0u);
  // A tree's block starts after the nodes of all trees before it: tree 0 has 10 nodes, so tree 1
  // owns indices 10 to 14 of the 15 rates.
  EXPECT_EQ(perNode->getRateBlockStart(1), 10u);
  EXPECT_EQ(perNode->_blendRowNum, 2u);
  EXPECT_EQ(perNode->_blendEntryNum, 4u);
  EXPECT_EQ(perNode->_pBlendEntryCount[1], 0u);
  // This is the far corner of the storage, the last rate of the last entry in the last row, which
  // must exist and start at zero.
  EXPECT_EQ(perNode->_ppBlendInfo[1][3]._pBlendRate[14], 0.0f);
  EXPECT_EQ(perNode->_settingRow, -1);
}

// With three slots, IDs 1 and 3 are taken first, so ID 0 finds slot 1 and returns 2. The next
// request finds nothing free and returns 0, which can mean failure because real IDs start at 1.
TEST_F(SceneObjectTest, IdZeroTakesTheFirstFreeSlotAndRefusedIdsMakeNothing) {
  SceneObject* object = sceneObject(chains({2}), false, ~0ul, 3);
  pelu::AnimDatabase* db = at("n0", 1.0f);
  EXPECT_EQ(object->addResource(db, 1, true, false), 1u);
  EXPECT_EQ(object->addResource(db, 3, true, false), 3u);
  EXPECT_EQ(object->addResource(db, 0, true, false), 2u);
  EXPECT_EQ(object->_ppAnimation[1]->_id, 2u);
  EXPECT_EQ(object->addResource(db, 0, true, false), 0u) << "no free slot";
  object->destroyAnimation(3);
  // Slot 2 is free again after ID 3 went, but a request for a particular ID does not fall back to
  // another slot.
  EXPECT_EQ(object->addResource(db, 2, true, false), 0u) << "occupied";
  EXPECT_EQ(object->addResource(db, 4, true, false), 0u) << "past the slots";
  EXPECT_EQ(object->addResourceWithTable(db, nullptr, 9, false), 0u);
  EXPECT_EQ(object->addResource(nullptr, 0, true, false), 0u);
  // IDs 1 and 2 are all that remain after five refusals, so a refused request leaves no trace in
  // the map or in the slots.
  EXPECT_EQ(object->_pId2AnimationMap->size(), 2u);
  EXPECT_EQ(object->_ppAnimation[2], nullptr);
  EXPECT_EQ(sceneObject(nullptr, false, ~0ul, 0)->addResource(db, 0, true, false), 0u) << "no slots";
}

TEST_F(SceneObjectTest, TheFirstAnimationOfANameKeepsItUntilAnyOfThatNameGoes) {
  SceneObject* object = sceneObject(chains({2}));
  pelu::AnimDatabase* walk = at("n0", 1.0f, "walk");
  pelu::AnimDatabase* again = at("n0", 2.0f, "walk");
  EXPECT_EQ(object->addResource(walk, 0, true, false), 1u);
  EXPECT_EQ(object->addResource(again, 0, true, false), 2u);
  EXPECT_EQ(object->name2id("walk"), 1u);
  EXPECT_EQ(object->name2id("run"), 0u);
  // An unknown name resolves to no ID, and destroying by it changes nothing.
  object->destroyAnimation("run");
  EXPECT_EQ(object->_pId2AnimationMap->size(), 2u);
  object->destroyAnimation(2);
  // The name entry pointed at ID 1, yet it goes when ID 2 of the same name is destroyed. Animation
  // 1 stays bound and can still be reached by its ID.
  EXPECT_EQ(object->name2id("walk"), 0u);
  EXPECT_NE(object->_ppAnimation[0], nullptr) << "still bound";
  object->destroyAllAnimation();
  EXPECT_EQ(object->_ppAnimation[0], nullptr);
  EXPECT_TRUE(object->_pId2AnimationMap->empty());
}

TEST_F(SceneObjectTest, AnAnimationThatEndsDuringTheWalkDoesNotStopIt) {
  SceneObject* object = sceneObject(chains({3}));
  object->addResource(built(animation("a", 10, {movingNode("n0", 10)})), 0, true, false);
  object->addResource(built(animation("ends", 1, {movingNode("n1", 1)})), 0, true, false);
  object->addResource(built(animation("c", 10, {movingNode("n2", 10)})), 0, true, false);
  object->startAnimation(Animation::kPLAY_MODE_LOOP, 0.0f);
  // startAnimation() gives all animations one mode, so the one-frame animation is switched to play
  // once afterwards; in loop mode it would not end.
  object->_ppAnimation[1]->_playMode = Animation::kPLAY_MODE_ONCE;
  object->update();
  EXPECT_EQ(object->_ppAnimation[1]->_state, Animation::kSTATE_STOP);
  // The ending animation takes itself out of the playing set while update() is walking that set,
  // so the walk must not depend on the entry it has just handled.
  EXPECT_EQ(object->_pPlayingMap->count(2), 0u);
  EXPECT_EQ(object->_ppAnimation[2]->_currentFrame, 1.0f) << "the walk went on past it";
  object->update();
  EXPECT_EQ(tx(object->_ppTree[0], 2), 1.0f);
  EXPECT_EQ(tx(object->_ppTree[0], 0), 1.0f);
  // A destroyed animation is not reached either.
  object->destroyAnimation(3);
  object->update();
  EXPECT_EQ(tx(object->_ppTree[0], 2), 1.0f);
  EXPECT_EQ(tx(object->_ppTree[0], 0), 2.0f);
  EXPECT_EQ(object->_pPlayingMap->size(), 1u);
}

TEST_F(SceneObjectTest, APartnerAtAQuarterMixesIntoTheBaseOnTheNodesBothAnimate) {
  SceneObject* object = sceneObject(chains({3}));
  pelu::AnimDatabase* baseDb = built(animation("base", 10, {fixedNode("n0", 4.0f), fixedNode("n1", 8.0f)}));
  pelu::AnimDatabase* partnerDb = built(animation("partner", 10, {fixedNode("n1", 16.0f), fixedNode("n2", 100.0f)}));
  // addResource() returns the ID, one more than the slot index. Subtracting 1 is valid only when
  // the binding succeeded, because a refusal returns 0 and would index outside the array.
  Animation* base = object->_ppAnimation[object->addResource(baseDb, 0, true, false) - 1];
  Animation* partner = object->_ppAnimation[object->addResource(partnerDb, 0, true, false) - 1];
  _sTree* tree = object->_ppTree[0];
  // The mark goes on after both animations are bound and before the update, so that -1 surviving
  // on n2 proves the blend did not touch it.
  marked(tree, 2, -1.0f);
  object->addAnimBlend(base, 1.0f);
  object->addAnimBlend(partner, 0.25f, 0.0f, 0);
  EXPECT_EQ(base->_state, Animation::kSTATE_BLEND);
  EXPECT_EQ(object->_pBlendEntryCount[0], 2u);
  object->update();
  // On n1 the base counts 0.75 and the partner 0.25: 6 + 4 = 10. On n0 the base has no partner and
  // keeps its full 4 instead of being scaled down.
  EXPECT_FLOAT_EQ(tx(tree, 1), 0.75f * 8.0f + 0.25f * 16.0f);
  EXPECT_EQ(tx(tree, 0), 4.0f);
  EXPECT_EQ(tx(tree, 2), -1.0f) << "only the partner animates it: the blend leaves it";
  EXPECT_EQ(object->_pBlendEntryCount[0], 0u);
  // Without a new row the next update blends nothing.
  marked(tree, 1, -2.0f);
  object->update();
  EXPECT_EQ(tx(tree, 1), -2.0f);
  // Each entry evaluates with its own animation's swap flag: a mirrored partner at rate 1
  // gives its mirrored translation (z negated), the plain base its own.
  pelu::AnimDatabase* deepDb = built(animation("deep", 10, {fixedNode("n1", 16.0f, 0.0f, 4.0f)}));
  // The last argument is the swap flag. Both animations share one database with z = 4 on n1, so
  // the sign of z alone tells which flag was used.
  Animation* mirrored = object->_ppAnimation[object->addResource(deepDb, 0, true, true) - 1];
  Animation* plain = object->_ppAnimation[object->addResource(deepDb, 0, true, false) - 1];
  object->addAnimBlend(base, 1.0f);
  object->addAnimBlend(mirrored, 1.0f);
  object->update();
  EXPECT_EQ(local(tree, 1).m[2][3], -4.0f);
  // Now the mirrored animation is the base. At rate 1 the plain partner replaces it completely, so
  // z must read +4; evaluated with the base's flag it would be -4.
  object->addAnimBlend(mirrored, 1.0f);
  object->addAnimBlend(plain, 1.0f);
  object->update();
  EXPECT_EQ(local(tree, 1).m[2][3], 4.0f) << "the partner's flag, not the base's";
}

TEST_F(SceneObjectTest, PerNodeRatesAddressTheBlockOfTheirTree) {
  SceneObject* object = sceneObject(chains({10, 5}), true);
  Animation* a = object->_ppAnimation[object->addResource(at("n3", 1.0f), 0, true, false) - 1];
  // Per-node blending is a sequence: start reserves an entry in row 1, the rate calls fill it, and
  // end counts it. Until then _settingRow names the row being filled, and it returns to -1 at the
  // end.
  object->startAnimBlendSettingPerBone(a, 2.0f, 1);
  EXPECT_EQ(object->_settingRow, 1);
  EXPECT_EQ(object->_pBlendEntryCount[1], 0u) << "not counted until the end";
  // Node 3 of tree 1 lands at index 10 + 3 = 13, and the entry keeps 10 as its _rateOffset.
  object->setBlendRatePerBone(3, 1.0f, 1);
  object->endAnimBlendSettingPerBone();
  EXPECT_EQ(object->_settingRow, -1);
  ASSERT_EQ(object->_pBlendEntryCount[1], 1u);
  const SceneObject::BlendInfo& entry = object->_ppBlendInfo[1][0];
  EXPECT_EQ(entry._frame, 2.0f);
  EXPECT_EQ(entry._rateOffset, 10u);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(entry._pBlendRate[i], i == 13 ? 1.0f : 0.0f) << i;
  // Node 3 of either tree reads index 13; node 9 of tree 0 reads past the rates.
  EXPECT_EQ(object->getBlendRate(entry, object->_ppTree[0]->getNode(3)), 1.0f);
  EXPECT_EQ(object->getBlendRate(entry, object->_ppTree[1]->getNode(3)), 1.0f);
  // The lookup adds the entry's offset to the node's number without regard to the node's tree: 10
  // + 9 = 19 is beyond the 15 rates and yields 0 instead of reading outside the array.
  EXPECT_EQ(object->getBlendRate(entry, object->_ppTree[0]->getNode(9)), 0.0f);
  object->clearBlendInfo();
  object->startAnimBlendSettingPerBone(a, 0.0f, 0);
  // Filling tree 1 touches indices 10 to 14 only; tree 0 keeps zeros. The call for tree 2 must
  // change nothing, which the loop over all 15 rates confirms.
  object->setBlendRateAllBone(0.5f, 1);
  object->setBlendRateAllBone(0.5f, 2);  // no such tree
  object->endAnimBlendSettingPerBone();
  const SceneObject::BlendInfo& all = object->_ppBlendInfo[0][0];
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(all._pBlendRate[i], i >= 10 ? 0.5f : 0.0f) << i;
}

TEST_F(SceneObjectTest, EveryMemberOfTheUpdateFamilyEmptiesTheRows) {
  SceneObject* object = sceneObject(chains({2}));
  Animation* a = object->_ppAnimation[object->addResource(at("n0", 1.0f), 0, true, false) - 1];
  // Lambdas without captures convert to plain function pointers, which lets the overloads with and
  // without a frame stand in one table.
  void (*const members[])(SceneObject*) = {
      [](SceneObject* o) { o->update(); },          [](SceneObject* o) { o->update(3.0f); },
      [](SceneObject* o) { o->updateLocalMatrix(); }, [](SceneObject* o) { o->updateLocalMatrix(3.0f); },
      [](SceneObject* o) { o->updateLocalMatrixOnly(); }, [](SceneObject* o) { o->updateLocalMatrixOnly(3.0f); },
  };
  for (auto member : members) {
    // Frame and rate are nonzero and both rows are filled, so the zeros read afterwards come from
    // the update having cleared them. Rows left filled would be blended again in the next round of
    // the loop.
    object->addAnimBlend(a, 0.5f, 1.0f, 0);
    object->addAnimBlend(a, 0.5f, 1.0f, 1);
    member(object);
    for (uint16_t r = 0; r < 2; ++r) {
      EXPECT_EQ(object->_pBlendEntryCount[r], 0u);
      EXPECT_EQ(object->_ppBlendInfo[r][0]._pAnimation, nullptr);
      EXPECT_EQ(object->_ppBlendInfo[r][0]._pBlendRate[0], 0.0f);
      EXPECT_EQ(object->_ppBlendInfo[r][0]._frame, 0.0f);
    }
  }
}

TEST_F(SceneObjectTest, EachMemberOfTheUpdateFamilyEvaluatesAdvancesAndComputesWorldMatricesAsItsOwn) {
  SceneObject* object = sceneObject(chains({2}));
  Animation* a = object->_ppAnimation[object->addResource(built(animation("a", 30, {movingNode("n1", 30)})), 0, true, false) - 1];
  Animation* held = object->_ppAnimation[object->addResource(at("n0", 1.0f), 0, true, false) - 1];
  _sTree* tree = object->_ppTree[0];
  // Without a frame argument the playing animation is evaluated at its current frame, 5, and then
  // advances to 6, except in updateLocalMatrixOnly(), which leaves it at 5. With an argument it is
  // set to that frame and stays there.
  const struct {
    const char* what;
    void (*member)(SceneObject*);
    float shown;         // the frame the playing animation was evaluated at
    float next;          // its current frame afterwards
    bool heldAdvances;   // the blend entry's animation takes its frame step
    bool worldMatrices;  // the trees' world matrices follow
  } cases[] = {
      {"update()", [](SceneObject* o) { o->update(); }, 5, 6, true, true},
      {"update(3)", [](SceneObject* o) { o->update(3.0f); }, 3, 3, false, true},
      {"updateLocalMatrix()", [](SceneObject* o) { o->updateLocalMatrix(); }, 5, 6, true, false},
      {"updateLocalMatrix(3)", [](SceneObject* o) { o->updateLocalMatrix(3.0f); }, 3, 3, false, false},
      {"updateLocalMatrixOnly()", [](SceneObject* o) { o->updateLocalMatrixOnly(); }, 5, 5, false, false},
      {"updateLocalMatrixOnly(3)", [](SceneObject* o) { o->updateLocalMatrixOnly(3.0f); }, 3, 3, false, false},
  };
  // The order of the table matters to the world matrix check. Shown frames alternate between 5 and
  // 3, so a world matrix left over from the previous case differs from the expected one: in
  // updateLocalMatrix(3) the old world x is 1 + 5 = 6, while 1 + 3 = 4 would mean it had followed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    a->start(Animation::kPLAY_MODE_LOOP, 5.0f);
    held->_currentFrame = 2.0f;
    object->addAnimBlend(held, 1.0f);
    // World matrices are brought up to date before the mark is set, so the -1 does not enter them
    // and any later change comes from the member under test.
    object->toWorldMatrix();
    marked(tree, 1, -1.0f);
    c.member(object);
    EXPECT_EQ(tx(tree, 1), c.shown);
    EXPECT_EQ(a->_currentFrame, c.next);
    EXPECT_EQ(held->_currentFrame, c.heldAdvances ? 3.0f : 2.0f);
    // n1 hangs below n0, which the held animation places at 1, so a world matrix that followed
    // reads 1 plus the shown frame.
    const _sMatrix34* world = tree->getNodeWorldMatrix(1);
    EXPECT_EQ(world->m[0][3] == 1.0f + c.shown, c.worldMatrices) << world->m[0][3];
  }
}

TEST_F(SceneObjectTest, BlendingThatDoesNotFitIsIgnored) {
  // Four slots and one row of two entries: a and b fill the row, and the third entry, the missing
  // row 1 and the null animation are each dropped without changing the count.
  SceneObject* object = sceneObject(chains({2}), false, ~0ul, 4, 1, 2);
  Animation* a = object->_ppAnimation[object->addResource(at("n0", 1.0f), 0, true, false) - 1];
  Animation* b = object->_ppAnimation[object->addResource(at("n0", 2.0f), 0, true, false) - 1];
  object->addAnimBlend(a, 1.0f);
  object->addAnimBlend(b, 1.0f);
  object->addAnimBlend(a, 1.0f);  // the row is full
  EXPECT_EQ(object->_pBlendEntryCount[0], 2u);
  object->addAnimBlend(a, 1.0f, 0.0f, 1);  // no row 1
  object->addAnimBlend(nullptr, 1.0f);
  EXPECT_EQ(object->_pBlendEntryCount[0], 2u);
  // Per-node operations without per-node blending, and without a setting under way.
  object->startAnimBlendSettingPerBone(a, 0.0f, 0);
  EXPECT_EQ(object->_settingRow, -1);
  object->setBlendRatePerBone(0, 1.0f, 0);
  object->setBlendRateAllBone(1.0f, 0);
  object->endAnimBlendSettingPerBone();
  EXPECT_EQ(object->_pBlendEntryCount[0], 2u);
  // This object does blend per node but has one row with one entry. Setting a rate or ending
  // without a start must not count an entry.
  SceneObject* perNode = sceneObject(chains({2}), true, ~0ul, 4, 1, 1);
  Animation* c = perNode->_ppAnimation[perNode->addResource(at("n0", 1.0f), 0, true, false) - 1];
  perNode->setBlendRatePerBone(0, 1.0f, 0);
  perNode->endAnimBlendSettingPerBone();
  EXPECT_EQ(perNode->_pBlendEntryCount[0], 0u);
  perNode->startAnimBlendSettingPerBone(c, 0.0f, 0);
  // With a chain of two there are two rates, so node 5 is ignored; the setting itself stays open
  // and its entry is still counted at the end.
  perNode->setBlendRatePerBone(5, 1.0f, 0);  // past the rates
  perNode->endAnimBlendSettingPerBone();
  perNode->startAnimBlendSettingPerBone(c, 0.0f, 0);  // the row is full
  EXPECT_EQ(perNode->_settingRow, -1);
  EXPECT_EQ(perNode->_pBlendEntryCount[0], 1u);
  // An animation destroyed while a row holds it leaves the row blending nothing.
  object->destroyAnimation(1);
  object->update();
  EXPECT_EQ(tx(object->_ppTree[0], 0), 2.0f) << "the partner is not a base";
}

TEST_F(SceneObjectTest, OperationsOnEveryAnimationGoInIdOrder) {
  SceneObject* object = sceneObject(chains({2}));
  // The higher ID is added first, so slot order and order of arrival differ: slot 0 holds the
  // second animation added.
  object->addResource(at("n0", 1.0f), 2, true, false);
  object->addResource(at("n1", 1.0f), 1, true, false);
  object->startAnimation(Animation::kPLAY_MODE_ONCE, 3.0f);
  EXPECT_EQ(object->_pPlayingMap->size(), 2u);
  EXPECT_EQ(object->_ppAnimation[0]->_playMode, Animation::kPLAY_MODE_ONCE);
  EXPECT_EQ(object->_ppAnimation[1]->_currentFrame, 3.0f);
  object->setAnimationSpeed(0.5f);
  // Only the state moves on here: at speed 0.5 one step takes frame 3 to 3.5.
  object->updateAnimationState();
  EXPECT_EQ(object->_ppAnimation[0]->_currentFrame, 3.5f);
  // The advance comes before the end handling: a step onto the last frame stops at once.
  object->_ppAnimation[1]->_currentFrame = 8.5f;
  object->updateAnimationState();
  // Ten frames end at frame 9, and 8.5 + 0.5 lands exactly on it. Ending this way keeps the frame
  // at 9, whereas stopAnimation() below resets it to 0.
  EXPECT_EQ(object->_ppAnimation[1]->_currentFrame, 9.0f);
  EXPECT_EQ(object->_ppAnimation[1]->_state, Animation::kSTATE_STOP);
  object->_ppAnimation[1]->start(Animation::kPLAY_MODE_KEEP, 3.5f);
  object->suspendAnimation();
  EXPECT_TRUE(object->_pPlayingMap->empty());
  object->restartAnimation();
  EXPECT_EQ(object->_ppAnimation[1]->_state, Animation::kSTATE_PLAY);
  object->stopAnimation();
  EXPECT_EQ(object->_ppAnimation[1]->_currentFrame, 0.0f);
  EXPECT_EQ(object->_ppAnimation[0]->_state, Animation::kSTATE_STOP);
  EXPECT_TRUE(object->_pPlayingMap->empty());
  // The playing set by hand: an entry of the same ID is replaced, an absent one not removed.
  object->addPlayingAnimation(object->_ppAnimation[0]);
  // The second argument selects the entry to remove: nothing is stored under 7, so the set keeps
  // its one entry, while 0 stands for the animation's own ID.
  object->removePlayingAnimation(object->_ppAnimation[0], 7);
  EXPECT_EQ(object->_pPlayingMap->size(), 1u);
  object->removePlayingAnimation(object->_ppAnimation[0], 0);
  EXPECT_TRUE(object->_pPlayingMap->empty());
}

TEST_F(SceneObjectTest, MatchingTablesNameTheNodesOfEveryRecord) {
  _sSerial::_sSceneDatabase* db =
      scenes_.database({{{"root", -1}, {"arm_L", 0}, {"arm_R", 0}}, {{"root", -1}, {"leg", 0}}});
  SceneObject* object = sceneObject(db);
  pelu::AnimDatabase* anim = built(animation("t", 5, {fixedNode("arm_L", 1), fixedNode("leg", 2), fixedNode("tail", 3)}));
  // The table has one element per record of the animation, here three, and the caller provides the
  // storage.
  Animation::MatchingTableElement table[3];
  // With the first flag off, records are matched by position: record 0 gets node 0 and record 2
  // gets node 2, whatever the records are called.
  object->createMatchingTable(anim, false, false, table);
  EXPECT_STREQ(table[0]._pName, "root");
  EXPECT_STREQ(table[2]._pName, "arm_R");
  object->createMatchingTable(anim, true, false, table);
  EXPECT_STREQ(table[0]._pName, "arm_L");
  EXPECT_STREQ(table[1]._pName, "leg");
  EXPECT_EQ(table[1]._treeIndex, 1u);
  // No skeleton has a node called tail, so its element stays null and the binding further down
  // ends with two animators for three records.
  EXPECT_EQ(table[2]._pName, nullptr);
  // The second flag matches each record to the opposite side, so arm_L finds arm_R; the tree index
  // still says where the node was found.
  object->createMatchingTable(anim, true, true, table);
  EXPECT_STREQ(table[0]._pName, "arm_R");
  EXPECT_EQ(table[0]._treeIndex, 0u);
  // A second scene object of the same database binds through the table without a search.
  SceneObject* other = sceneObject(db);
  const unsigned long id = other->addResourceWithTable(anim, table, 0, false);
  Animation* bound = other->_ppAnimation[id - 1];
  EXPECT_EQ(bound->_transformAnimatorNum, 2u);
  // No update runs between binding and reading, so the positions are already in place once the
  // table has been applied.
  EXPECT_EQ(tx(other->_ppTree[0], 2), 1.0f) << "arm_L's record drives arm_R";
  EXPECT_EQ(tx(other->_ppTree[1], 1), 2.0f);
}

}  // namespace
