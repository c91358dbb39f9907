// The motion-set module on writer-made trunks: the frames it applies to a leaf's 3D object
// (read back from the object), loops, holds, reports to the recording callback, backwards
// runs over an animation of the pack, synchronising, the held random entry, the speed set by
// ControlCallback, and the camera, screen and light kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit2d/momentum/velm_motion_set.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitPackSupport.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

MotionEntry entry(float start, float end, int32_t loops = 0) {
  MotionEntry e;
  e.startFrame = start;
  e.endFrame = end;
  e.loops = loops;
  return e;
}

MotionSet set(std::vector<MotionEntry> entries, int32_t order = 0, uint32_t notify = 1) {
  MotionSet m;
  m.order = order;
  m.entries = std::move(entries);
  m.notify = notify;
  m.notifyA = 7;
  m.notifyB = 8;
  return m;
}

class MotionSetModule : public RecordingFramework {
protected:
  // The leaf over a pack whose slot 0 holds an animation of 30 frames (a leaf is made only
  // when every slot its lists name is filled).
  VelkTrunk* withPack(const LeafControl& l) {
    velkwriter::VlrsWriter p;
    p.entries = {{kitpack_test::animStream("run", 30), 1}};
    const Bytes pack = p.write().bytes;
    return startWith(moduleTrunk({l}), nullptr, &pack);
  }
  // A 3D object leaf whose motion list names slot 0.
  VelkTrunk* objectLeaf(const MotionSet& m, float start = 0.0f) {
    LeafControl l = kindLeaf(0, {moduleOf(500, motionSetBlock(m))});
    l.startTime = start;
    l.motions = {ResourceRef{0, false, 0}};
    return withPack(l);
  }
  // The frame the object was set to in each of n frames.
  static std::vector<float> applied(VelkTrunk* t, int n, float step = 1.0f) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      frame(t, step);
      const _velkLeaf* l = leafOf(t);
      out.push_back(l != nullptr && l->status.pObject != nullptr ? l->status.pObject->_frame : -100.0f);
    }
    return out;
  }
};

long bitsOf(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

TEST_F(MotionSetModule, OneEntryPlayedOnceStaysOnItsLastFrame) {
  VelkTrunk* t = objectLeaf(set({entry(0, 6)}));
  expectValues(applied(t, 8), {0, 1, 2, 3, 4, 5, 5, 5}, 0.0f);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].code, 3u);
  EXPECT_EQ(messages_[0].a, 7);
  EXPECT_EQ(messages_[0].b, 8);
  EXPECT_NE(chainModule(t, 0)->_flags & kVelkFlagEnded, 0u);
}

TEST_F(MotionSetModule, LoopsAreReportedThenTheEnd) {
  VelkTrunk* t = objectLeaf(set({entry(0, 3, 2)}));
  expectValues(applied(t, 11), {0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 2}, 0.0f);
  EXPECT_EQ(messages_.size(), 3u) << "two loop ends and the entry's end";
  // Holds keep the frame: a loop hold of 2 at end frame - 1.
  MotionEntry held = entry(0, 3, 1);
  held.loopHold = 2;
  VelkTrunk* h = objectLeaf(set({held}, 0, 0));
  expectValues(applied(h, 7), {0, 1, 2, 2, 2, 0, 1}, 0.0f);
}

TEST_F(MotionSetModule, BackwardsFromTheAnimationsLastFrame) {
  MotionEntry e = entry(-1, -1);
  e.speed = -1.0f;
  VelkTrunk* t = objectLeaf(set({e}));
  const std::vector<float> frames = applied(t, 3);
  const auto* m = chainModule<_velmMotionSet>(t, 0);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->_pMotion, nullptr);
  expectValues(frames, {29, 28, 27}, 0.0f);
  EXPECT_EQ(m->_endFrame, 0.0f);
}

TEST_F(MotionSetModule, SynchronisingStartsInsideTheLoopAndCountsPassedLoops) {
  // The leaf starts at branch counter 25: 2.5 ranges of 10 have passed.
  MotionEntry e = entry(0, 10, 3);
  e.syncCounter = 1;
  e.countPassedLoops = 1;
  VelkTrunk* t = objectLeaf(set({e}, 0, 0), 25.0f);
  for (int i = 0; i < 25; ++i) frame(t);
  expectValues(applied(t, 2), {5, 6}, 0.0f);
  EXPECT_EQ(chainModule<_velmMotionSet>(t, 0)->_loopsLeft, 1);

  MotionEntry few = e;
  few.loops = 1;
  VelkTrunk* ended = objectLeaf(set({few}, 0, 0), 25.0f);
  for (int i = 0; i < 25; ++i) frame(ended);
  expectValues(applied(ended, 1), {10}, 0.0f);
  EXPECT_EQ(chainModule<_velmMotionSet>(ended, 0)->_loopsLeft, 0);
}

TEST_F(MotionSetModule, TheHeldRandomEntryHoldsSilently) {
  VelkTrunk* t = objectLeaf(set({entry(0, 3)}, 2));
  expectValues(applied(t, 6), {0, 1, 2, 2, 2, 2}, 0.0f);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(chainModule(t, 0)->_flags & kVelkFlagEnded, 0u);
}

TEST_F(MotionSetModule, ControlCallbackSetsTheSpeedFromItsBits) {
  VelkTrunk* t = objectLeaf(set({entry(0, 10)}, 0, 0));
  applied(t, 5);
  auto* m = chainModule<_velmMotionSet>(t, 0);
  m->ControlCallback(2, bitsOf(-1.0f));
  expectValues(applied(t, 4), {5, 4, 3, 2}, 0.0f);
  EXPECT_EQ(m->_flags & _velmMotionSet::kBackwards, 0u) << "the end test stays the forward one";
  m->ControlCallback(1, bitsOf(8.5f));
  expectValues(applied(t, 1), {8.5f}, 0.0f);
  // The low 32 bits count: higher bits of the value are not part of the float.
  m->ControlCallback(2, static_cast<long>(static_cast<uint64_t>(static_cast<uint32_t>(bitsOf(2.0f)))));
  expectValues(applied(t, 1), {7.5f}, 0.0f);
  expectValues(applied(t, 1), {9.0f}, 0.0f);  // 9.5 lies past end frame - 1
  m->ControlCallback(0, 1);  // past the list: nothing
  EXPECT_EQ(m->_entryIndex, 0u);
}

TEST_F(MotionSetModule, CameraScreenAndLightKinds) {
  // A camera leaf carries the current camera's eye by the leaf matrix every frame.
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  LeafControl camera = kindLeaf(5, {moduleOf(0, translateNormalBlock({1, 0, 0}, 2)),
                                    moduleOf(500, motionSetBlock(set({entry(0, 100)}, 0, 0)))});
  camera.motions = {ResourceRef{0, false, 0}};
  VelkTrunk* c = withPack(camera);
  frame(c);
  frame(c);
  EXPECT_FLOAT_EQ(defaultCamera_.vPosition.x, 2.0f);
  // Without an entry in the motion list the module is invalid and moves nothing.
  camera.motions.clear();
  VelkTrunk* none = withPack(camera);
  frame(none);
  EXPECT_FLOAT_EQ(defaultCamera_.vPosition.x, 2.0f);
  EXPECT_TRUE(VelmInert(*chainModule(none, 1)));

  // A screen leaf installs its placeholder while it runs and takes it away after its window
  // (the record runs after its window, without a lasting effect).
  ASSERT_EQ(env_->_pScreen, nullptr);
  LeafControl screen = kindLeaf(6, {moduleOf(500, motionSetBlock(set({entry(0, 100)}, 0, 0)), 0.0f, 2.0f, kVelkMomRecordKeepRunning)});
  screen.motions = {ResourceRef{0, false, 0}};
  VelkTrunk* s = withPack(screen);
  frame(s);
  EXPECT_NE(env_->_pScreen, nullptr);
  for (int i = 0; i < 3; ++i) frame(s);
  EXPECT_EQ(env_->_pScreen, nullptr);
  EXPECT_NE(chainModule(s, 0)->_flags & kVelkFlagEnded, 0u);
  screen.motions.clear();
  VelkTrunk* noScreen = withPack(screen);
  frame(noScreen);
  EXPECT_EQ(env_->_pScreen, nullptr);

  // A light leaf holds a default light and takes the entry's light number.
  MotionEntry lit = entry(0, 100);
  lit.kindParam = 2;
  LeafControl light = kindLeaf(7, {moduleOf(500, motionSetBlock(set({lit}, 0, 0)))});
  light.motions = {ResourceRef{0, false, 0}};
  VelkTrunk* l = withPack(light);
  frame(l);
  const auto* m = chainModule<_velmMotionSet>(l, 0);
  EXPECT_NE(m->_pObject, nullptr);
  EXPECT_EQ(m->_kindParam, 2);
  light.motions.clear();
  VelkTrunk* dark = withPack(light);
  frame(dark);
  EXPECT_EQ(chainModule<_velmMotionSet>(dark, 0)->_pObject, nullptr);

  // Kinds the module does not serve make it invalid.
  LeafControl other = kindLeaf(9, {moduleOf(500, motionSetBlock(set({entry(0, 10)}, 0, 0)))});
  other.motions = {ResourceRef{0, false, 0}};
  VelkTrunk* o = withPack(other);
  frame(o);
  EXPECT_TRUE(VelmInert(*chainModule(o, 0)));
}

TEST_F(MotionSetModule, TheCameraKindWithoutAnEngineCameraSkipsTheFrame) {
  // No current camera and no camera in the leaf's resources: the module makes its own, which
  // has no engine camera, and moves nothing.
  env_->_pCurrentCamera = nullptr;
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  LeafControl camera = kindLeaf(5, {moduleOf(0, translateNormalBlock({1, 0, 0}, 2)),
                                    moduleOf(500, motionSetBlock(set({entry(0, 100)}, 0, 0)))});
  camera.motions = {ResourceRef{0, false, 0}};
  VelkTrunk* t = withPack(camera);
  for (int i = 0; i < 3; ++i) frame(t);
  auto* m = chainModule<_velmMotionSet>(t, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_pObject, nullptr) << "its own camera";
  EXPECT_NE(m->_flags & _velmMotionSet::kOwnsObject, 0u);
  EXPECT_EQ(static_cast<const XolCamera*>(m->_pObject)->_pCamera, nullptr);
  EXPECT_FALSE(VelmInert(*m));
  EXPECT_FLOAT_EQ(defaultCamera_.vPosition.x, 0.0f);
  EXPECT_EQ(m->_frame, 3.0f) << "the frame still advances";
}
