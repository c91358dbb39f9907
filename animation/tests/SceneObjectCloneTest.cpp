// Copies of scene objects: trees, animations under their IDs in their states, the playing set,
// blend rows and names; one and several trees; copies made on a real worker (label "threads").
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "animation/CameraAnimator.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelAnimatorPrimitive.h"
#include "animation/TransformAnimatorPrimitive.h"
#include "animation/tests/AnimSceneSupport.h"

namespace {

using namespace anim_scene_test;
using pelu::Animation;
using pelu::SceneObject;

// Each test fills a source through source(), clones it into an object from empty() and then reads
// both sides. Pointers into animation data must agree, while pointers to trees, nodes and
// animations must lead into the copy. Slot i holds ID i + 1, so ID 5 is read as _ppAnimation[4].
class SceneObjectClone : public AnimSceneFramework {
protected:
  // A scene object over trees of n0..n3 (n1 a model) and, with two trees, m0..m2, with animations
  // under IDs 1, 2 and 5 ("walk", "walk", "run"); only 2 plays.
  SceneObject* source(bool twoTrees = false) {
    // A bone is its name and its parent's index, -1 for the root. n1 adds the model flag and a
    // material, whose name walk repeats so that the model's animator binds one color.
    std::vector<std::vector<Bone>> skeletons = {{{"n0", -1}, {"n1", 0, true, {"paint"}}, {"n2", 1}, {"n3", 2}}};
    if (twoTrees) skeletons.push_back(SceneMaker::chain(3, "m"));
    // Six slots leave gaps at IDs 3, 4 and 6. There are two blend rows of three entries, with one
    // shared rate per entry instead of one per node.
    SceneObject* s = sceneObject(scenes_.database(skeletons), false, ~0ul, 6, 2, 3);
    peluwriter::AnimationDesc walk = animation("walk", 20, {movingNode("n0", 20), movingNode("n1", 20), movingNode("n3", 20)});
    walk.materials.resize(1);
    walk.materials[0].name = "paint";
    walk.parameterSets = {{"set", {{"p", 0.0f, peluwriter::Channel::sampled({0, 1, 2, 3})}}}};
    s->addResource(built(walk), 1, true, false);
    s->addResource(built(walk), 2, true, false);
    // The records switch between the trees: m2, n2, m0. With one tree the m names match nothing
    // and a single animator remains; with two trees all three bind, in this order.
    peluwriter::AnimationDesc run = animation("run", 20, {movingNode("m2", 20), movingNode("n2", 20), movingNode("m0", 20)});
    s->addResource(built(run), 5, true, false);
    // The three animations are given different states, so a mix-up of slots shows: ID 2 plays from
    // frame 3, ID 1 stands at frame 7 without playing, and ID 5 has speed 2.
    s->_ppAnimation[1]->start(Animation::kPLAY_MODE_LOOP, 3.0f);
    s->_ppAnimation[0]->setCurrentFrame(7.0f);
    s->_ppAnimation[4]->_speed = 2.0f;
    return s;
  }
  // The fixture's vector owns the object through a unique_ptr, so the returned pointer stays valid
  // when later calls make the vector grow.
  SceneObject* empty() {
    objects_.push_back(std::make_unique<SceneObject>());
    return objects_.back().get();
  }
};

TEST_F(SceneObjectClone, AnimationsKeepTheirIdsStatesAndOnlyThePlayingOnesPlay) {
  SceneObject* s = source();
  SceneObject* d = empty();
  s->clone(d);
  ASSERT_EQ(d->_treeNum, 1u);
  EXPECT_NE(d->_ppTree[0], s->_ppTree[0]);
  EXPECT_EQ(d->_ppTree[0]->ulNextNodeID, 4u);
  ASSERT_EQ(d->_maxAnimationNum, 6u);
  for (const uint32_t id : {1u, 2u, 5u}) {
    SCOPED_TRACE(id);
    const Animation* from = s->_ppAnimation[id - 1];
    const Animation* to = d->_ppAnimation[id - 1];
    ASSERT_NE(to, nullptr);
    EXPECT_NE(to, from);
    EXPECT_EQ(to->_id, id);
    EXPECT_EQ(to->_currentFrame, from->_currentFrame);
    EXPECT_EQ(to->_state, from->_state);
    EXPECT_EQ(to->_speed, from->_speed);
    // Animation data is shared, not copied, whereas the back pointer must name the copy, or the
    // animation would lead back to the source.
    EXPECT_EQ(to->_pAnimDatabase, from->_pAnimDatabase);
    EXPECT_EQ(to->_pSceneObject, d);
    // The copy has no node map, yet getPrimitiveAnimator() must still find every animator by its
    // node, as the loop over the animators checks.
    EXPECT_EQ(to->_pNode2AnimatorMap, nullptr);
    EXPECT_EQ(d->_pId2AnimationMap->at(id), to);
  }
  EXPECT_EQ(d->_ppAnimation[2], nullptr);
  ASSERT_EQ(d->_pPlayingMap->size(), 1u);
  EXPECT_EQ(d->_pPlayingMap->at(2), d->_ppAnimation[1]);
  // Animators on the copy's nodes of the same numbers, of the same kinds.
  const Animation* walk = d->_ppAnimation[0];
  ASSERT_EQ(walk->_transformAnimatorNum, 3u);
  for (uint16_t i = 0; i < 3; ++i) {
    const pelu::TransformAnimatorPrimitive* a = walk->_ppPrimitiveAnimator[i];
    const pelu::TransformAnimatorPrimitive* b = s->_ppAnimation[0]->_ppPrimitiveAnimator[i];
    // The node number links the two trees: the animator must sit on the node of the same ulID in
    // the copy's own tree. Left on the source's node, it would move the source.
    EXPECT_EQ(a->_pNode, d->_ppTree[0]->getNode(b->_pNode->ulID));
    EXPECT_EQ(a->_pProperty, b->_pProperty);
    EXPECT_EQ(walk->getPrimitiveAnimator(a->_pNode), a);
  }
  // Record 1 of walk drives n1, the model node. The dynamic_cast yields null if the copy made a
  // plain transform animator there.
  const auto* model = dynamic_cast<const pelu::ModelAnimatorPrimitive*>(walk->_ppPrimitiveAnimator[1]);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->_colorNumber, 1);
  EXPECT_EQ(model->_pModel, static_cast<_sModelNode*>(d->_ppTree[0]->getNode(1))->getModel());
  // The run binds only n2 in a single tree.
  EXPECT_EQ(d->_ppAnimation[4]->_transformAnimatorNum, 1u);
  // Custom parameter sets are copies.
  ASSERT_NE(walk->_pCustomParameterSetMap, nullptr);
  EXPECT_NE(walk->_pCustomParameterSetMap->at("set"), s->_ppAnimation[0]->_pCustomParameterSetMap->at("set"));
  EXPECT_EQ(walk->_pCustomParameterSetMap->at("set")->_pProperty,
            s->_ppAnimation[0]->_pCustomParameterSetMap->at("set")->_pProperty);
}

TEST_F(SceneObjectClone, WithTwoTreesEachAnimatorBindsInTheTreeOfItsNode) {
  SceneObject* s = source(true);
  SceneObject* d = empty();
  s->clone(d);
  ASSERT_EQ(d->_treeNum, 2u);
  const Animation* run = d->_ppAnimation[4];
  ASSERT_EQ(run->_transformAnimatorNum, 3u);
  EXPECT_EQ(run->_ppPrimitiveAnimator[0]->_pNode, d->_ppTree[1]->getNode(2));
  EXPECT_EQ(run->_ppPrimitiveAnimator[1]->_pNode, d->_ppTree[0]->getNode(2));
  EXPECT_EQ(run->_ppPrimitiveAnimator[2]->_pNode, d->_ppTree[1]->getNode(0));
}

// After n3 the search for n1 has to wrap around the end of the chain; n4 then lies ahead, n0 needs
// another wrap, and n2 lies ahead again. A search that ran forward without wrapping would lose n1
// and n0.
TEST_F(SceneObjectClone, OnOneTreeTheWalkWrapsToNodesBeforeThePreviousOne) {
  SceneObject* s = sceneObject(scenes_.database({SceneMaker::chain(5)}));
  // Bound by name out of the tree's order: each search starts at the node found last.
  s->addResource(built(animation("back", 10, {movingNode("n3", 10), movingNode("n1", 10), movingNode("n4", 10),
                                              movingNode("n0", 10), movingNode("n2", 10)})),
                 0, true, false);
  SceneObject* d = empty();
  s->clone(d);
  const Animation* from = s->_ppAnimation[0];
  const Animation* to = d->_ppAnimation[0];
  ASSERT_EQ(to->_transformAnimatorNum, 5u);
  for (uint16_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(to->_ppPrimitiveAnimator[i]->_pNode, d->_ppTree[0]->getNode(from->_ppPrimitiveAnimator[i]->_pNode->ulID));
  }
}

TEST_F(SceneObjectClone, BlendRowsPointAtTheCopysAnimations) {
  SceneObject* s = source();
  // Row 1 gets its base from ID 1 at frame 4, then ID 5 at frame 6 with rate 0.5. The row has room
  // for three, so entry 2 must come out empty in the copy.
  s->addAnimBlend(s->_ppAnimation[0], 1.0f, 4.0f, 1);
  s->addAnimBlend(s->_ppAnimation[4], 0.5f, 6.0f, 1);
  SceneObject* d = empty();
  s->clone(d);
  ASSERT_EQ(d->_pBlendEntryCount[1], 2u);
  EXPECT_EQ(d->_ppBlendInfo[1][0]._pAnimation, d->_ppAnimation[0]);
  EXPECT_EQ(d->_ppBlendInfo[1][1]._pAnimation, d->_ppAnimation[4]);
  EXPECT_EQ(d->_ppBlendInfo[1][1]._frame, 6.0f);
  EXPECT_EQ(d->_ppBlendInfo[1][1]._pBlendRate[0], 0.5f);
  EXPECT_EQ(d->_ppBlendInfo[1][2]._pAnimation, nullptr);
  // Each side needs its own rate storage because an update resets the rates it has used; a shared
  // array would clear the source's rates along with the copy's.
  EXPECT_NE(d->_ppBlendInfo[1][1]._pBlendRate, s->_ppBlendInfo[1][1]._pBlendRate);
  EXPECT_EQ(d->_settingRow, -1);
  // The copy's update blends its own nodes: n0 from the base at frame 4 (only the base has it).
  d->update();
  // The playing walk of ID 2 stands at frame 3 and would put n0 at 3, so reading 4 shows that the
  // blend's value is the one that remains.
  EXPECT_EQ(tx(d->_ppTree[0], 0), 4.0f);
  EXPECT_EQ(d->_pBlendEntryCount[1], 0u);
  EXPECT_EQ(s->_pBlendEntryCount[1], 2u) << "the source's rows are its own";
}

TEST_F(SceneObjectClone, TheCopyEntersNamesInSlotOrder) {
  SceneObject* s = sceneObject(scenes_.database({SceneMaker::chain(2)}));
  pelu::AnimDatabase* walk = built(animation("walk", 10, {movingNode("n0", 10)}));
  s->addResource(walk, 1, true, false);
  s->addResource(walk, 4, true, false);
  s->addResource(built(animation("run", 10, {})), 2, true, false);
  EXPECT_EQ(s->name2id("walk"), 1u);
  SceneObject* d = empty();
  s->clone(d);
  // In the source, walk stayed with ID 1 when ID 4 arrived. The copy enters slots 0, 1 and 3 in
  // turn and overwrites, so the two objects answer the same name differently.
  EXPECT_EQ(d->name2id("walk"), 4u) << "each name replacing the one before";
  EXPECT_EQ(d->name2id("run"), 2u);
  EXPECT_EQ(d->_pId2AnimationMap->size(), 3u);
}

TEST_F(SceneObjectClone, SourceAndCopyMoveIndependently) {
  SceneObject* s = source();
  SceneObject* d = empty();
  s->clone(d);
  const float copied = tx(d->_ppTree[0], 0);
  // An update shows the current frame and then advances it: from 3, the first call shows 3 and
  // moves to 4, the second shows 4 and moves to 5. The copy still stands at 3 meanwhile.
  s->update();
  s->update();
  EXPECT_EQ(tx(s->_ppTree[0], 0), 4.0f);
  EXPECT_EQ(tx(d->_ppTree[0], 0), copied);
  d->update();
  EXPECT_EQ(tx(d->_ppTree[0], 0), 3.0f) << "the copy shows its own frame";
  EXPECT_EQ(tx(s->_ppTree[0], 0), 4.0f);
  EXPECT_EQ(d->_ppAnimation[1]->_currentFrame, 4.0f);
  EXPECT_EQ(s->_ppAnimation[1]->_currentFrame, 5.0f);
  // A copy into a scene object that owned things releases them first.
  s->clone(d);
  EXPECT_EQ(d->_ppAnimation[1]->_currentFrame, 5.0f);
  // Cloning an object into itself must leave it intact; releasing the destination first would
  // otherwise destroy the very tree about to be copied.
  s->clone(s);
  EXPECT_EQ(s->_treeNum, 1u);
  // A scene object that owns nothing (destroyed) copies into one that owns nothing either.
  s->destroy();
  s->clone(d);
  EXPECT_EQ(d->_treeNum, 0u);
  EXPECT_EQ(d->_maxAnimationNum, 0u);
  ASSERT_NE(d->_pPlayingMap, nullptr);
  EXPECT_TRUE(d->_pPlayingMap->empty());
  d->update();
}

TEST_F(SceneObjectClone, WithoutAWorkerPoolNothingIsQueued) {
  SceneObject* s = source();
  SceneObject::BackgroundCloneUtil request(s, empty());
  _sSystem::pThreadPool = nullptr;
  EXPECT_FALSE(request.executeClone());
  EXPECT_FALSE(request.isFinished());
  // The refusal leaves the job without a callback, and the same request can still be run directly
  // through proc().
  EXPECT_EQ(request._job.callback, nullptr);
  // proc is the job body: run in place it copies and raises the flag.
  SceneObject::BackgroundCloneUtil::proc(&request, nullptr);
  EXPECT_TRUE(request.isFinished());
  EXPECT_EQ(request._pDestination->_ppAnimation[4]->_speed, 2.0f);
  SceneObject::BackgroundCloneUtil none(nullptr, nullptr);
  EXPECT_FALSE(none.executeClone());
}

// ---- On a real worker ----

using SceneObjectCloneThreads = OnAWorker<SceneObjectClone>;

TEST_F(SceneObjectCloneThreads, ACopyOnTheWorkerIsReadyWhenTheFlagRises) {
  SceneObject* s = source(true);
  SceneObject* d = empty();
  SceneObject::BackgroundCloneUtil request(s, d);
  {
    // The blocker keeps the worker busy, so the first request is certain to be pending when the
    // second call is made. Its scope closes before waitFor(), since the queued copy cannot run
    // until the worker is free.
    WorkerBlocker busy(pool_);
    ASSERT_TRUE(request.executeClone());
    EXPECT_FALSE(request.executeClone()) << "not twice while pending";
  }
  waitFor(request);
  ASSERT_EQ(d->_treeNum, 2u);
  EXPECT_EQ(d->_pPlayingMap->size(), 1u);
  d->update();
  EXPECT_EQ(tx(d->_ppTree[0], 0), 3.0f);
  // Reused for another copy.
  SceneObject* again = empty();
  request.init(d, again);
  EXPECT_FALSE(request.isFinished());
  ASSERT_TRUE(request.executeClone());
  waitFor(request);
  // The update above showed frame 3 and advanced the first copy to 4, so the second copy starts
  // from 4 and not from the original's 3.
  EXPECT_EQ(again->_ppAnimation[1]->_currentFrame, 4.0f);
}

TEST_F(SceneObjectCloneThreads, ARequestDestroyedWhileQueuedWaitsForItsCopy) {
  SceneObject* s = source();
  SceneObject* d = empty();
  auto busy = std::make_unique<WorkerBlocker>(pool_);
  auto request = std::make_unique<SceneObject::BackgroundCloneUtil>(s, d);
  ASSERT_TRUE(request->executeClone());
  // The release needs a thread of its own because request.reset() blocks this one until the queued
  // copy is done. The lambda holds busy by reference, so the thread is joined before busy goes out
  // of scope.
  std::thread releaser([&] { busy->release(); });
  request.reset();
  releaser.join();
  EXPECT_EQ(d->_treeNum, 1u) << "the copy was complete before the request went";
  EXPECT_NE(d->_ppAnimation[4], nullptr);
}

}  // namespace
