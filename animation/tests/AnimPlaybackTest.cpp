// Animation playback: the range rule, play modes and states, frame-stepped and time-based
// advance, and binding by name, by order, by matching table and with swapped sides, in both
// forms; the default pose; cameras and custom parameters.
#include <gtest/gtest.h>

#include <string>

#include "animation/CameraAnimator.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelAnimator.h"
#include "animation/ModelAnimatorPrimitive.h"
#include "animation/TransformAnimator.h"
#include "animation/TransformAnimatorPrimitive.h"
#include "animation/tests/AnimSceneSupport.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"

namespace {

using namespace anim_scene_test;
using pelu::Animation;
using pelu::SceneObject;

// Binds animations made by the writer to small scene trees and reads the result back from the
// nodes' matrices. Most tests let a node's x translation equal the frame number, so the pose
// itself tells which frame was evaluated. A test first fills `object_`, through `moving` or
// directly, then starts, updates or blends the animation and checks its frame, state and nodes.
class AnimPlayback : public AnimSceneFramework {
protected:
  // A scene object of one chain "n0" ... with an animation of `frames` frames moving n0 by a
  // frame a frame.
  Animation* moving(int frames, int nodes = 2) {
    // Each call makes a new scene object and points `object_` at it, so a test that loops over
    // `moving` gets untouched nodes every time.
    object_ = sceneObject(scenes_.database({SceneMaker::chain(nodes)}));
    const unsigned long id = object_->addResource(built(animation("move", frames, {movingNode("n0", frames)})), 0, true, false);
    // The id that addResource returns counts from 1, the array from 0.
    return object_->_ppAnimation[id - 1];
  }
  // The x of node 0 in the first tree, which for an animation from `moving` is the frame last
  // evaluated.
  float shown() const { return tx(object_->_ppTree[0], 0); }
  // The nodes driven, as "tree.number" in animator order.
  static std::string driven(const Animation& a) {
    // Only one of the two animator arrays is in use, according to the form of the database, and
    // the test for null picks it.
    std::string s;
    for (uint16_t i = 0; i < a._transformAnimatorNum; ++i) {
      const _sSceneNode* n = a._ppPrimitiveAnimator != nullptr ? a._ppPrimitiveAnimator[i]->_pNode
                                                                : a._ppTransformAnimator[i]->_pNode;
      for (uint32_t t = 0; t < a._pSceneObject->_treeNum; ++t) {
        // Node numbers repeat from tree to tree, so the node found under the number is compared by
        // address. Two "hand" nodes numbered 1 in two trees come out as "0.1,1.1".
        if (a._pSceneObject->_ppTree[t]->getNode(n->ulID) == n) s += (s.empty() ? "" : ",") + std::to_string(t) + "." + std::to_string(n->ulID);
      }
    }
    return s;
  }

  // The scene object under test, null until the test or `moving` sets it; `shown` needs it.
  SceneObject* object_ = nullptr;
};

TEST_F(AnimPlayback, ALoopWrapsAtItsLastFrame) {
  // With 30 frames the last is 29. A step past it to 29.5 comes back as 0.5, and a whole step from
  // 29 lands on 0. Going down, 29 is added: -1 becomes 28.
  const struct {
    float from;
    float speed;
    float to;
  } cases[] = {{29.0f, 1.0f, 0.0f}, {29.0f, 0.5f, 0.5f}, {0.0f, -1.0f, 28.0f}, {10.0f, 1.0f, 11.0f}, {28.5f, 1.0f, 0.5f}};
  Animation* a = moving(30);
  EXPECT_EQ(a->getLastFrame(), 29.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    a->start(Animation::kPLAY_MODE_LOOP, c.from);
    // The speed is set after start and before the single step, so each row tests one advance from
    // a known frame.
    a->_speed = c.speed;
    a->updateFrame();
    EXPECT_FLOAT_EQ(a->_currentFrame, c.to) << c.speed;
  }
  // A jump of more than a period ends on the last frame; one before the start wraps.
  a->setCurrentFrame(65.0f);
  // 65 is more than one period too far, so the result is the last frame and not a remainder; -3
  // takes the same way as above, -3 + 29 = 26.
  EXPECT_EQ(a->_currentFrame, 29.0f);
  a->setCurrentFrame(-3.0f);
  EXPECT_EQ(a->_currentFrame, 26.0f);
}

TEST_F(AnimPlayback, PlayingOnceShowsEveryFrameUpToTheLastThenStops) {
  for (const float speed : {1.0f, 0.75f}) {
    SCOPED_TRACE(speed);
    Animation* a = moving(3);
    a->start(Animation::kPLAY_MODE_ONCE, 0.0f);
    a->_speed = speed;
    std::vector<float> seen;
    // The limit of six ends the loop even if the animation never stops; the expected runs need
    // three and four updates.
    for (int i = 0; i < 6 && a->_state == Animation::kSTATE_PLAY; ++i) {
      object_->update();
      seen.push_back(shown());
    }
    // At speed 0.75 the frames are 0, 0.75 and 1.5; the next would be 2.25 and is held to the last
    // frame, 2, so the end pose is shown exactly. All these values are exact in binary, so
    // comparing with == is sound.
    const std::vector<float> expected = speed == 1.0f ? std::vector<float>{0, 1, 2} : std::vector<float>{0, 0.75f, 1.5f, 2};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(a->_state, Animation::kSTATE_STOP);
    // Stopping also takes the animation out of the playing map, so the update after it leaves the
    // pose alone.
    EXPECT_EQ(object_->_pPlayingMap->count(a->_id), 0u);
    object_->update();
    EXPECT_EQ(shown(), 2.0f) << "the last pose stays";
  }
}

TEST_F(AnimPlayback, StartFramesRestartsAndTheFirstUpdateShowsTheStart) {
  Animation* a = moving(30);
  // start puts the nodes into the default pose (frame 0) before anything is evaluated.
  _sMatrix34 moved = _sMatrix34::unit;
  // An x of 40 is a value the animation never gives, so reading 0 after start shows that start
  // itself reset the node.
  moved.m[0][3] = 40.0f;
  static_cast<_sSceneNode*>(object_->_ppTree[0]->getNode(0))->setLocalMatrix(&moved);
  a->start(Animation::kPLAY_MODE_LOOP, 6.0f);
  // The start frame is 6 but the node shows 0: start only applies the default pose, and frame 6
  // waits for the first update.
  EXPECT_EQ(shown(), 0.0f);
  EXPECT_EQ(object_->_pPlayingMap->at(a->_id), a);
  a->setCurrentFrame(10.0f);
  // This mode keeps the play mode set before, here the loop, but not the frame: 0 is taken as a
  // frame and replaces 10.
  a->start(Animation::kPLAY_MODE_KEEP, 0.0f);
  EXPECT_EQ(a->_currentFrame, 0.0f) << "frame 0 is the start frame";
  EXPECT_EQ(a->_playMode, Animation::kPLAY_MODE_LOOP);
  a->start(Animation::kPLAY_MODE_ONCE, 7.5f);
  EXPECT_EQ(a->_currentFrame, 7.5f);
  object_->update();
  // An update evaluates first and advances afterwards, so the node shows 7.5 while the current
  // frame is already 8.5.
  EXPECT_EQ(shown(), 7.5f);
  EXPECT_EQ(a->_currentFrame, 8.5f);
  a->stop(4.0f);
  a->restart();
  EXPECT_EQ(a->_state, Animation::kSTATE_STOP) << "only a suspended animation restarts";
  object_->update();
  EXPECT_EQ(shown(), 7.5f) << "stopping does not evaluate";
  a->start(Animation::kPLAY_MODE_LOOP, 5.0f);
  a->suspend();
  // A suspended animation leaves the playing map. The update that follows does not advance it, and
  // it restarts at frame 5.
  EXPECT_EQ(object_->_pPlayingMap->size(), 0u);
  object_->update();
  a->restart();
  EXPECT_EQ(a->_state, Animation::kSTATE_PLAY);
  EXPECT_EQ(a->_currentFrame, 5.0f);
  // update with a frame: only while playing, and nothing advances.
  a->update(12.0f);
  EXPECT_EQ(shown(), 12.0f);
  EXPECT_EQ(a->_currentFrame, 12.0f);
  a->suspend();
  // Suspended again, the animation ignores the frame it is given and stays at 12.
  a->update(3.0f);
  EXPECT_EQ(a->_currentFrame, 12.0f);
}

TEST_F(AnimPlayback, TimeBasedPlaybackAdvancesByTheFrameTimeAndHeldAnimationsBySpeed) {
  // Playback now runs at 60 frames a second of clock time. The 50 ms between 1000 and 1050 make 50
  // * 60 / 1000 = 3 frames.
  pelu::Environment::dependOnTime(60);
  Animation* a = moving(30);
  ManualClock::frameAt(1000);
  a->start(Animation::kPLAY_MODE_LOOP, 0.0f);
  ManualClock::frameAt(1050);
  a->updateFrame();
  EXPECT_FLOAT_EQ(a->_currentFrame, 3.0f);
  // The clock wraps: the difference is taken in 32 bits.
  a->_lastTime = 0xFFFFFFF0u;
  // From 0xFFFFFFF0 to 0x20 is 0x30, or 48 ms, when subtracted in 32 unsigned bits; that adds 2.88
  // frames.
  ManualClock::frameAt(0x20u);
  a->updateFrame();
  EXPECT_FLOAT_EQ(a->_currentFrame, 3.0f + 48.0f * 60.0f / 1000.0f);
  // Suspended time is not played.
  a->suspend();
  ManualClock::frameAt(5000);
  // Restarting takes the clock anew at 5000. Only the 100 ms up to 5100 count, 6 frames at full
  // speed and 3 at half.
  a->restart();
  ManualClock::frameAt(5100);
  a->_currentFrame = 0.0f;
  a->_speed = 0.5f;
  a->updateFrame();
  EXPECT_FLOAT_EQ(a->_currentFrame, 3.0f);
  // Held for blending, it steps by its speed, whatever the time.
  object_->addAnimBlend(a, 1.0f);
  ManualClock::frameAt(9000);
  a->updateFrame();
  EXPECT_FLOAT_EQ(a->_currentFrame, 3.5f);
}

TEST_F(AnimPlayback, AHeldAnimationIsSuspendedAtItsNextUpdateAndSteppedByItsRows) {
  Animation* a = moving(30);
  a->start(Animation::kPLAY_MODE_LOOP, 0.0f);
  object_->update();
  EXPECT_EQ(a->_currentFrame, 1.0f);
  // From here on the animation belongs to the blend. It is still playing at this point; the next
  // update suspends it and takes it out of the playing map.
  object_->addAnimBlend(a, 1.0f);
  object_->update();
  EXPECT_EQ(a->_state, Animation::kSTATE_SUSPEND);
  EXPECT_EQ(object_->_pPlayingMap->count(a->_id), 0u);
  EXPECT_EQ(shown(), 1.0f) << "the row evaluates it at the frame it was appended with";
  for (int i = 0; i < 3; ++i) {
    object_->addAnimBlend(a, 1.0f);
    object_->update();
  }
  // After four rows in all the counter stands at 4 while frame 3 is shown: the pose stays one step
  // behind the counter.
  EXPECT_EQ(a->_currentFrame, 4.0f);
  EXPECT_EQ(shown(), 3.0f);
}

TEST_F(AnimPlayback, ADatabaseOfOneFrame) {
  // With a single frame the last frame is 0, so the loop has nowhere to go and every step comes
  // back to it.
  Animation* a = moving(1);
  a->start(Animation::kPLAY_MODE_LOOP, 0.0f);
  object_->update();
  object_->update();
  EXPECT_EQ(a->_currentFrame, 0.0f) << "a loop stays on frame 0";
  EXPECT_EQ(a->_state, Animation::kSTATE_PLAY);
  a->start(Animation::kPLAY_MODE_ONCE, 0.0f);
  object_->update();
  EXPECT_EQ(a->_state, Animation::kSTATE_STOP) << "once: one evaluation";
}

TEST_F(AnimPlayback, ByNameThePropertiesOfOneNameBindAcrossTheTrees) {
  object_ = sceneObject(scenes_.database({{{"root", -1}, {"hand", 0}}, {{"root", -1}, {"hand", 0}}}));
  peluwriter::AnimationDesc d = animation("hands", 10, {fixedNode("hand", 1), fixedNode("hand", 2)}, false);
  // The database goes through bytes and createFromMemory here, so the binding works on one that
  // has been read and not on the built object.
  const Bytes image = imageOf(d);
  pelu::AnimDatabase* db = pelu::AnimDatabase::createFromMemory(image.data(), image.size(), 0);
  ASSERT_NE(db, nullptr);
  Animation* a = object_->_ppAnimation[object_->addResource(db, 0, true, false) - 1];
  // The first property named "hand" goes to the first tree and the second to the second, instead
  // of both binding to the first match.
  EXPECT_EQ(driven(*a), "0.1,1.1");
  // Neither start nor update has run: adding the resource already puts the bound nodes into the
  // default pose.
  EXPECT_EQ(tx(object_->_ppTree[0], 1), 1.0f);
  EXPECT_EQ(tx(object_->_ppTree[1], 1), 2.0f);
  // The full form answers only through getAnimator. The compact look-up gives null for the same
  // node, and a node that nothing drives gives null as well.
  EXPECT_NE(a->getAnimator(object_->_ppTree[1]->getNode(1)), nullptr);
  EXPECT_EQ(a->getPrimitiveAnimator(object_->_ppTree[1]->getNode(1)), nullptr);
  EXPECT_EQ(a->getAnimator(object_->_ppTree[1]->getNode(0)), nullptr);
}

TEST_F(AnimPlayback, ByOrderRecordsFollowTheTreesAndTheirNodes) {
  object_ = sceneObject(scenes_.database({SceneMaker::chain(3, "a"), SceneMaker::chain(2, "b")}));
  for (const bool compact : {true, false}) {
    SCOPED_TRACE(compact);
    std::vector<peluwriter::NodeDesc> nodes;
    // The names "x0" to "x5" occur in no tree, so only order can bind them. There are six records
    // for five nodes, and the last is left over.
    for (int i = 0; i < 6; ++i) nodes.push_back(fixedNode("x" + std::to_string(i), static_cast<float>(i)));
    Animation* a = object_->_ppAnimation[object_->addResource(built(animation("order", 5, nodes, compact)), 0, false, false) - 1];
    // Compact: record i to the i-th scene node; full form: node k of each tree to property k.
    EXPECT_EQ(driven(*a), "0.0,0.1,0.2,1.0,1.1");
    EXPECT_EQ(a->_transformAnimatorNum, 5u);
    // Node 1 of the second tree is the fifth scene node, so the compact form gives it record 4.
    // The full form starts again with each tree and gives it property 1.
    EXPECT_EQ(tx(object_->_ppTree[1], 1), compact ? 4.0f : 1.0f);
    // Both forms use the same scene object, so the first animation has to go before the second is
    // added.
    object_->destroyAllAnimation();
  }
}

TEST_F(AnimPlayback, ATableBindsOnlyNamesThatAreSingleInTheirTree) {
  object_ = sceneObject(scenes_.database({{{"root", -1}, {"dup", 0}, {"dup", 0}, {"solo", 0}}}));
  pelu::AnimDatabase* db = built(animation("dups", 5, {fixedNode("dup", 7), fixedNode("solo", 9)}));
  // Index 1 picks the second of the two nodes named "dup", which is node 2 of the tree.
  db->_sceneNodePrimitiveVector[0]._sameNameIndex = 1;
  Animation* byName = object_->_ppAnimation[object_->addResource(db, 0, true, false) - 1];
  EXPECT_EQ(driven(*byName), "0.2,0.3") << "the second node named dup";
  Animation::MatchingTableElement table[2];
  object_->createMatchingTableByName(db, table);
  EXPECT_STREQ(table[0]._pName, "dup");
  Animation* byTable = object_->_ppAnimation[object_->addResourceWithTable(db, table, 0, false) - 1];
  // The same database binds one node fewer through a table: the index that chose among the two by
  // name does not help here.
  EXPECT_EQ(driven(*byTable), "0.3") << "dup is not single in its tree";
  // A table element of a tree the scene object does not have binds nothing.
  table[1]._treeIndex = 4;
  Animation* outside = object_->_ppAnimation[object_->addResourceWithTable(db, table, 0, false) - 1];
  // The "solo" element now points at tree 4 of an object with one tree, and "dup" stays unbound as
  // before, so no animator is left.
  EXPECT_EQ(outside->_transformAnimatorNum, 0u);
}

TEST_F(AnimPlayback, SwappedSidesBindTheOtherSidesNodeAndPlayMirrored) {
  // The nodes are numbered 0 to 4 in this order: arm_L is 1 and arm_R is 2, so a swapped arm_L has
  // to drive node 2.
  object_ = sceneObject(scenes_.database({{{"root", -1}, {"arm_L", 0}, {"arm_R", 0}, {"L", 0}, {"arm_X", 0}}}));
  const std::string longName(128, 'q');
  for (const bool compact : {true, false}) {
    SCOPED_TRACE(compact);
    peluwriter::AnimationDesc d = animation(
        "swap", 5, {fixedNode("arm_L", 1, 0, 2), fixedNode("L", 3), fixedNode("arm_X", 4), fixedNode(longName + "_L", 5)},
        compact);
    Animation* a = object_->_ppAnimation[object_->addResource(built(d), 0, true, true) - 1];
    // "L" and "arm_X" name no side to swap and bind to their own nodes, 3 and 4.
    EXPECT_EQ(driven(*a), "0.2,0.3,0.4") << "a name of 128 characters finds nothing";
    EXPECT_TRUE(a->_bSwapLR);
    const _sMatrix34& m = local(object_->_ppTree[0], 2);
    // The arm's translation is (1, 0, 2): x stays and only z changes its sign.
    EXPECT_EQ(m.m[0][3], 1.0f);
    EXPECT_EQ(m.m[2][3], -2.0f) << "mirrored through z = 0";
    object_->destroyAllAnimation();
  }
  char buffer[Animation::kNAME_BUFFER_SIZE];
  ASSERT_TRUE(Animation::otherSideName("leg_R", buffer));
  EXPECT_STREQ(buffer, "leg_L");
  ASSERT_TRUE(Animation::otherSideName("_", buffer));
  // A lone underscore has no side letter after it and comes back as it is.
  EXPECT_STREQ(buffer, "_");
  // 127 characters and their terminator still fit the buffer; one more is refused with false.
  EXPECT_TRUE(Animation::otherSideName(std::string(127, 'a').c_str(), buffer));
  EXPECT_FALSE(Animation::otherSideName(longName.c_str(), buffer));
}

TEST_F(AnimPlayback, AModelPropertyDrivesAModelNodeAsAModelAnimatorAndAnyOtherAsATransform) {
  object_ = sceneObject(scenes_.database({{{"body", -1, true, {"paint"}}, {"bare", 0}}}));
  peluwriter::NodeDesc body = fixedNode("body", 1);
  body.model = true;
  peluwriter::NodeDesc bare = fixedNode("bare", 2);
  // Both properties claim to be models, but only the node "body" is one, so the scene node decides
  // the kind of animator.
  bare.model = true;
  for (const bool byName : {true, false}) {
    SCOPED_TRACE(byName);
    Animation* a = object_->_ppAnimation[object_->addResource(built(animation("m", 5, {body, bare}, false)), 0, byName, false) - 1];
    ASSERT_EQ(a->_transformAnimatorNum, 2u);
    EXPECT_NE(dynamic_cast<pelu::ModelAnimator*>(a->_ppTransformAnimator[0]), nullptr);
    EXPECT_EQ(dynamic_cast<pelu::ModelAnimator*>(a->_ppTransformAnimator[1]), nullptr);
    // One update runs the model animator as well as the transform one before both are destroyed.
    object_->update();
    object_->destroyAllAnimation();
  }
  // The compact form: a model animator for the model node, bound by name.
  pelu::AnimDatabase* compact = built(animation("c", 5, {fixedNode("body", 1)}));
  Animation* c = object_->_ppAnimation[object_->addResource(compact, 0, true, false) - 1];
  EXPECT_NE(dynamic_cast<pelu::ModelAnimatorPrimitive*>(c->_ppPrimitiveAnimator[0]), nullptr);
  // A matching table, and the full form's swap, make transform animators only.
  Animation::MatchingTableElement table[1];
  object_->createMatchingTableByName(compact, table);
  Animation* t = object_->_ppAnimation[object_->addResourceWithTable(compact, table, 0, false) - 1];
  ASSERT_EQ(t->_transformAnimatorNum, 1u);
  EXPECT_EQ(t->_ppPrimitiveAnimator[0]->_pNode, object_->_ppTree[0]->getNode(0));
  EXPECT_EQ(dynamic_cast<pelu::ModelAnimatorPrimitive*>(t->_ppPrimitiveAnimator[0]), nullptr);
  // "body" has no side in its name, so swapping binds it to the node itself and changes only the
  // kind of animator.
  Animation* s = object_->_ppAnimation[object_->addResource(built(animation("s", 5, {body}, false)), 0, true, true) - 1];
  ASSERT_EQ(s->_transformAnimatorNum, 1u);
  EXPECT_EQ(s->_ppTransformAnimator[0]->_pNode, object_->_ppTree[0]->getNode(0));
  EXPECT_EQ(dynamic_cast<pelu::ModelAnimator*>(s->_ppTransformAnimator[0]), nullptr);
}

TEST_F(AnimPlayback, CamerasAndCustomParametersFollowTheFrame) {
  _sCamera camera;
  camera.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
  _sSceneManager manager;
  manager.attachCamera(&camera);
  peluwriter::AnimationDesc d = animation("cut", 10, {movingNode("n0", 10)}, false);
  peluwriter::CameraDesc cam;
  cam.name = "eye";
  cam.position = {0, 0, 5};
  cam.fovY = 0.5f;
  // Channel 1 moves the camera's y, with sample i equal to i, so y reads as the frame.
  cam.channels[1] = peluwriter::Channel::sampled({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // A still camera after it drives the same camera only at the default pose: an update
  // evaluates animated cameras alone.
  peluwriter::CameraDesc still;
  still.name = "still";
  still.position = {0, -7, 5};
  still.fovY = 0.5f;
  d.cameras = {cam, still};
  // Two sets share a name and the second is empty. If it replaced the first, "p" could not be
  // found below.
  d.parameterSets = {{"set", {{"p", 0.0f, peluwriter::Channel::sampled({0, 10, 20, 30})}}}, {"set", {}}};
  object_ = sceneObject(scenes_.database({SceneMaker::chain(2)}), false, ~0ul, 8, 2, 4, &manager);
  Animation* a = object_->_ppAnimation[object_->addResource(built(d), 0, true, false) - 1];
  ASSERT_EQ(a->_cameraAnimatorNum, 2u);
  EXPECT_EQ(a->_ppCameraAnimator[0]->_pCamera, &camera);
  // The moving camera has y = 0 at frame 0 and the still one -7. Both write to the same camera,
  // and the still one comes last.
  EXPECT_EQ(camera.vPosition.y, -7.0f) << "the default pose runs every camera animator";
  EXPECT_EQ(camera.fFovY, 0.5f) << "bound at frame 0";
  ASSERT_NE(a->_pCustomParameterSetMap, nullptr);
  EXPECT_EQ(a->_pCustomParameterSetMap->size(), 1u) << "the first set of a name is kept";
  a->start(Animation::kPLAY_MODE_LOOP, 3.0f);
  object_->update();
  EXPECT_EQ(camera.vPosition.y, 3.0f);
  pelu::CustomParameterSet* set = a->_pCustomParameterSetMap->at("set");
  // Sample 3 of "p" is 30, so the update evaluated the set at frame 3, the same frame as the
  // camera.
  EXPECT_EQ(set->getValue("p"), 30.0f);
  a->updateCustomParameterSet();
  // The update has moved the animation on to frame 4, and this call passes that frame to the set.
  EXPECT_EQ(set->_frame, 4.0f);
}

TEST_F(AnimPlayback, TheDefaultPoseTurnsSwappedRootsAndPutsNodesAtFrameZero) {
  object_ = sceneObject(scenes_.database({SceneMaker::chain(3)}));
  _sTree* tree = object_->_ppTree[0];
  Animation* plain = object_->_ppAnimation[object_->addResource(built(animation("d", 10, {movingNode("n2", 10)})), 0, true, false) - 1];
  plain->start(Animation::kPLAY_MODE_LOOP, 5.0f);
  object_->update();
  EXPECT_EQ(tx(tree, 2), 5.0f);
  // The arguments are the node's number and then the tree's. Only this node is put back to frame
  // 0; the animation itself plays on.
  plain->setDefaultData(2ul, 0ul);
  EXPECT_EQ(tx(tree, 2), 0.0f);
  // Another update moves the node off its default again, so the call by name has something to
  // undo.
  object_->update();
  plain->setDefaultData("n2", 0);
  EXPECT_EQ(tx(tree, 2), 0.0f);
  plain->setDefaultData("none", 0);
  plain->setDefaultData(9ul, 0ul);
  // Tree 3 does not exist, just as the name "none" and node 9 above do not. These calls must
  // simply change nothing.
  plain->setDefaultData(0ul, 3ul);
  // The reference follows the node's live matrix, so the checks after the next animation is added
  // see the turned root without fetching it again.
  const _sMatrix34& root = local(tree, 0);
  EXPECT_EQ(root.m[0][0], 1.0f);
  // The animation has no nodes at all, so the turn comes from the swap flag and not from an
  // animator.
  Animation* swapped = object_->_ppAnimation[object_->addResource(built(animation("s", 10, {})), 0, true, true) - 1];
  (void)swapped;
  EXPECT_EQ(root.m[0][0], -1.0f) << "a half turn about Y, the default's translation kept";
  EXPECT_EQ(root.m[2][2], -1.0f);
  EXPECT_EQ(root.m[1][1], 1.0f);
  // The sine of a half turn is not exactly 0 in float, so this entry needs a tolerance, while the
  // cosines come out as exactly -1.
  EXPECT_NEAR(root.m[0][2], 0.0f, 1e-6f);
  EXPECT_EQ(root.m[0][3], 1.0f);
}

}  // namespace
