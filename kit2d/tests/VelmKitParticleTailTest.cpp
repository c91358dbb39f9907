// Module 105 in trunks: the start delay, the head's history and the particles spread on its
// path (segments, Bezier curve, spline), the pause, the head on a node of the followed object
// (or on the leaf), the limits, the count when the range is upside down, the colour clamp, the
// surface read at every draw, refused blocks; and the companion _ElementCtrl.
#include <cmath>

#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "animation/SceneObject.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/VelmKitParticleSupport.h"

namespace {

using namespace velmparticle_test;

// Runs the tail module in trunks and compares the places of its active particles with paths worked
// out here. A test fills the block begun by tail(), whose equal bounds fix the count per frame at
// k and whose capacity and life of 1000 outlast a short run. It starts the block with begin(), or
// beside a followed object with following(), then moves the trunk's matrix and runs frames. A move
// has to come before its frame, because the exec places the head. Active lists run newest first,
// so index 0 is the last particle made. The companion blend is checked on its own, without a
// trunk.
SparklingTailParam tail(int32_t shape, int32_t k) {
  SparklingTailParam p;
  p.shape = shape;
  p.minimum = k;
  p.maximum = k;
  p.common.capacity = 1000;
  p.common.life = 1000.0f;
  return p;
}

// A branch that follows the first leaf of branch 0 and runs the tail on a sheet leaf.
Branch following(const SparklingTailParam& p) {
  // The followed leaf has to sit in branch 0, so callers list this branch second and reach its
  // module with mod(1). The node to ride on is chosen by the tail's own block (p.node), while
  // coordNode stays at -1 whatever the test.
  Branch b = branchOf({sheetLeaf({module(105, sparklingTailBlock(p))})});
  b.coordMode = 2;
  b.coordBranch = 0;
  b.coordNode = -1;
  b.coordKeepRotation = 1;
  return b;
}

// Starts from an initialised matrix, so a rotation applied to the result afterwards turns the axes
// and leaves x, y and z as the place.
QetMatrix translation(float x, float y, float z) {
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, x, y, z);
  return m;
}

// Copies the upper three rows of four, with the translation in column 3, and drops the last row.
// The cast is unchecked: the index must name a scene node that exists, so callers check the node
// count first.
void setLocal(_sTree* tree, uint32_t node, const QetMatrix& m) {
  _sSerial::_sMatrix34 l;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) l.m[r][c] = m.m[r * 4 + c];
  }
  static_cast<_sSceneNode*>(tree->getNode(node))->setLocalMatrix(&l);
}

// f = 0 gives a and f = 1 gives b. Tests pass the newest head as a, so a growing f walks back
// along the path: from (10, 1) to (0, 0), f = 0.25 gives (7.5, 0.75).
KfVector lerp(const KfVector& a, const KfVector& b, float f) {
  return KfVector{(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z, 0.0f};
}

// Compares x, y and z and leaves w out. The curve tests pass a wider tolerance of 1e-3 than the
// straight ones.
void expectAt(const VelmParticlePV* p, const KfVector& at, float tolerance = 1e-4f) {
  EXPECT_NEAR(p->position.x, at.x, tolerance);
  EXPECT_NEAR(p->position.y, at.y, tolerance);
  EXPECT_NEAR(p->position.z, at.z, tolerance);
}

class VelmKitParticleTail : public VelmParticleFramework {
protected:
  void begin(const SparklingTailParam& p) { trunk_ = start(oneModule(module(105, sparklingTailBlock(p)))); }
  // Gives null when the branch has no leaf 0 or when its first module is of another type, so a
  // test can ask only after a frame has put the leaf there.
  _velmSparklingTail* mod(uint32_t branch = 0) { return moduleOf<_velmSparklingTail>(trunk_, 0, branch); }
  // The trunk's coordinate (every leaf's parent) moved to the point.
  void moveTo(float x, float y, float z = 0.0f) { trunk_->_status.matrix = translation(x, y, z); }
  void execOnly(float step = 1.0f) {
    beginFrame();
    trunk_->ServerExec(step);
    trunk_->ServerPostExec();
  }
  // Not owned: the fixture's trunks_ holds the trunk, so after reset() this points at a destroyed
  // one until the next begin() or start().
  VelkTrunk* trunk_ = nullptr;
};

TEST_F(VelmKitParticleTail, TheStartDelayWaitsThenOneParticleStandsAtTheHead) {
  SparklingTailParam p = tail(0, 2);
  // Frames advance by 1, so frames 1 to 29 make nothing and the 30th makes the first particle. It
  // is a single one although the range asks for 2, because one head gives no path to spread along.
  p.startDelay = 30.0f;
  p.offset[0] = 1.0f;
  p.offset[1] = 2.0f;
  p.offset[2] = 3.0f;
  begin(p);
  moveTo(5.0f, 0.0f);
  for (int f = 1; f < 30; ++f) {
    frame(trunk_);
    ASSERT_EQ(mod()->_madeNum, 0u) << f;
    EXPECT_TRUE(packets().empty());
  }
  frame(trunk_);
  const auto active = activeOf(mod());
  ASSERT_EQ(active.size(), 1u);
  expectAt(active[0], KfVector{6.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_EQ(packets().size(), 1u);
}

TEST_F(VelmKitParticleTail, FourPerFrameGoOneThenOnTheSegmentThenOnTheSpline) {
  begin(tail(2, 4));
  std::vector<KfVector> heads;
  for (int f = 0; f < 7; ++f) {
    const float x = 10.0f * static_cast<float>(f);
    const float y = static_cast<float>(f * f);
    moveTo(x, y);
    heads.insert(heads.begin(), KfVector{x, y, 0.0f, 0.0f});
    // The count before the first frame is taken as 0 without asking the module, which need not
    // exist before an exec has run.
    const uint32_t before = f == 0 ? 0 : mod()->_madeNum;
    frame(trunk_);
    _velmSparklingTail* m = mod();
    const auto active = activeOf(m);
    const uint32_t made = m->_madeNum - before;
    if (f == 0) {
      ASSERT_EQ(made, 1u) << "one particle at the first head";
      expectAt(active[0], heads[0]);
      continue;
    }
    ASSERT_EQ(made, 4u) << f;
    // Newest first: particle j of the frame is active[3 - j].
    if (f < 4) {
      // With two to four heads known, the particles share the straight piece between the two
      // newest. Particle 0 stands on the new head and particle 3 three quarters of the way back;
      // the old head is not repeated, as the frame before already put a particle there.
      for (int j = 0; j < 4; ++j) expectAt(active[3 - j], lerp(heads[0], heads[1], j / 4.0f));
      continue;
    }
    QetInterpolationKBSpline::Key keys[5];
    // Five heads, newest first, become keys at 0, 0.2, 0.4, 0.6 and 0.8. The newest piece
    // therefore spans 0 to 0.2, and four particles sample it at 0, 0.05, 0.1 and 0.15.
    for (int i = 0; i < 5; ++i) {
      QetInterpolationKBSpline::SetKey(keys[i], 0.2f * static_cast<float>(i), heads[i].x, heads[i].y, 0.0f, 0, 0, 0,
                                       0, 0);
    }
    const QetInterpolationKBSpline path(keys, 5);
    bool curved = false;
    for (int j = 0; j < 4; ++j) {
      KfVector at = {0, 0, 0, 0};
      path.GetPosition(at, static_cast<float>(j) * (0.2f / 4.0f));
      expectAt(active[3 - j], at, 1e-3f);
      const KfVector straight = lerp(heads[0], heads[1], j / 4.0f);
      // One particle off the straight line is enough, since particle 0 stands on the newest head
      // on either path.
      curved = curved || std::fabs(straight.y - at.y) > 0.01f;
    }
    EXPECT_TRUE(curved) << "the spline bends through the older heads";
  }
}

TEST_F(VelmKitParticleTail, TheBezierShapeFollowsTheCurveOverTheThreeNewestHeads) {
  begin(tail(1, 5));
  std::vector<KfVector> heads;
  for (int f = 0; f < 4; ++f) {
    const float x = 10.0f * static_cast<float>(f);
    const float y = 3.0f * static_cast<float>(f * f);
    moveTo(x, y);
    heads.insert(heads.begin(), KfVector{x, y, 0.0f, 0.0f});
    frame(trunk_);
  }
  const auto active = activeOf(mod());
  for (int j = 0; j < 5; ++j) {
    // The newest piece is the first half of the curve, so t runs over 0, 0.1, 0.2, 0.3 and 0.4 and
    // stops short of 0.5. With heads (30, 27), (20, 12) and (10, 3), the last particle lands at
    // (22, 15.96).
    const float t = 0.5f * static_cast<float>(j) / 5.0f;
    const float xs[3] = {heads[0].x, heads[1].x, heads[2].x};
    const float ys[3] = {heads[0].y, heads[1].y, heads[2].y};
    expectAt(active[4 - j], KfVector{QetInterpolationBezier3(xs, t), QetInterpolationBezier3(ys, t), 0.0f, 0.0f},
             1e-3f);
  }
}

TEST_F(VelmKitParticleTail, EqualBoundsGiveThatManyAtEvenSteps) {
  begin(tail(0, 3));
  moveTo(0.0f, 0.0f);
  frame(trunk_);
  for (int f = 1; f < 4; ++f) {
    moveTo(9.0f * static_cast<float>(f), 0.0f);
    frame(trunk_);
    const auto active = activeOf(mod());
    EXPECT_EQ(mod()->_madeNum, 1u + 3u * static_cast<uint32_t>(f));
    const float head = 9.0f * static_cast<float>(f);
    // Steps of a third of the way: in frame 1 the head goes from 0 to 9 and the particles stand at
    // 9, 6 and 3.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(active[2 - j]->position.x, head - 3.0f * static_cast<float>(j), 1e-4f);
  }
}

TEST_F(VelmKitParticleTail, AnUpsideDownRangeMakesTheMinimumOrNone) {
  struct Case {
    int32_t min, max;
    uint32_t perFrame;
  };
  // The trunk is never moved here, so the count cannot come from the distance travelled. Bounds 3
  // and 1 give 1 + 3 x 3 = 10 particles in four frames; -2 and -5 give just the first one.
  for (const Case c : {Case{3, 1, 3}, Case{-2, -5, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.min * 10 + c.max);
    SparklingTailParam p = tail(0, 0);
    p.minimum = c.min;
    p.maximum = c.max;
    begin(p);
    frames(trunk_, 4);
    EXPECT_EQ(mod()->_madeNum, 1u + 3u * c.perFrame) << "one at the first head, whatever the count";
    reset();
  }
}

TEST_F(VelmKitParticleTail, APauseMakesOneParticleAtTheHeadAndThenNothing) {
  // Every particle at rest is marked by its first draw (speed at or below 0.5), so each exec's
  // removal pass takes the particles of the frame before.
  SparklingTailParam p = tail(0, 2);
  // With this removal and a life below one step, a particle lasts until the next running exec,
  // which makes the active count tell whether a removal pass ran.
  p.common.removal = 2;
  p.common.life = 0.5f;
  begin(p);
  moveTo(0.0f, 0.0f);
  frame(trunk_);
  moveTo(10.0f, 0.0f);
  frame(trunk_);
  _velmSparklingTail* m = mod();
  EXPECT_EQ(m->_madeNum, 3u);
  EXPECT_EQ(activeOf(m).size(), 2u);
  // Kept by value, because the history slot itself may be written by the next frame. The heads are
  // at 10 and 0 now; a shift in the paused frame would put 10 into slot 1, while re-placing the
  // head leaves 0 there.
  const KfVector older = m->_pHistory[1];
  moveTo(20.0f, 0.0f);
  frame(trunk_, 0.0f);
  EXPECT_EQ(m->_madeNum, 4u);
  ASSERT_EQ(activeOf(m).size(), 1u) << "the first paused frame still removes";
  expectAt(activeOf(m)[0], KfVector{20.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(m->_pHistory[1].x, older.x) << "the head is re-placed without a shift";
  EXPECT_TRUE(m->_paused);
  moveTo(30.0f, 0.0f);
  frames(trunk_, 3, 0.0f);
  EXPECT_EQ(m->_madeNum, 4u);
  EXPECT_EQ(activeOf(m).size(), 1u) << "no removal pass while paused";
  EXPECT_EQ(m->_pHistory[0].x, 20.0f) << "no head is placed while paused";
  frame(trunk_, 1.0f);
  EXPECT_FALSE(m->_paused);
  EXPECT_EQ(m->_madeNum, 6u);
  // The resumed exec removes the lone particle of the pause and makes two, so 4 made become 6 and
  // two are active.
  EXPECT_EQ(activeOf(m).size(), 2u);
  EXPECT_EQ(m->_pHistory[1].x, 20.0f) << "the history goes on from where it stood";
}

TEST_F(VelmKitParticleTail, WithoutANodeTheHeadIsTheLeafsTranslationPlusTheUnturnedOffset) {
  SparklingTailParam p = tail(0, 1);
  p.offset[0] = 1.0f;
  begin(p);
  QetMatrix m = translation(7.0f, 0.0f, 0.0f);
  // A quarter turn, there to show that the offset ignores it: a turned offset would put the head
  // at (7, 1) and not at (8, 0).
  QetMatrixRotateZ(&m, 16384);
  trunk_->_status.matrix = m;
  frame(trunk_);
  expectAt(activeOf(mod())[0], KfVector{8.0f, 0.0f, 0.0f, 0.0f});
  // The draw is in world space whatever the leaf matrix: the quad stands where the particle is.
  float x = 0.0f;
  const std::vector<Vertex> v = vertices(packets()[0]);
  for (const Vertex& q : v) x += q.x / static_cast<float>(v.size());
  EXPECT_NEAR(x, 8.0f, 1e-3f);
}

TEST_F(VelmKitParticleTail, OnANodeTheHeadTakesTheNodesTurnAndPlace) {
  SparklingTailParam p = tail(0, 1);
  p.node = 1;
  p.offset[0] = 3.0f;
  trunk_ = start(trunkOf({branchOf({modelLeaf()}), following(p)}));
  // The object and its node tree are reached through the running leaf, so one frame has to pass
  // before local matrices can be written. The next frame then places the head from them.
  frame(trunk_);
  XolObject3D* object = leafOf(trunk_, 0, 0)->status.pObject;
  ASSERT_NE(object, nullptr);
  ASSERT_GE(object->GetNodeCount(), 2u);
  _sTree* tree = object->_pSceneObject->_ppTree[0];
  setLocal(tree, 0, translation(10.0f, 0.0f, 0.0f));
  QetMatrix child = translation(0.0f, 5.0f, 0.0f);
  QetMatrixRotateZ(&child, 16384);
  setLocal(tree, 1, child);
  trunk_->_status.matrix = translation(0.0f, 0.0f, 100.0f);
  frame(trunk_);
  _velmSparklingTail* m = mod(1);
  ASSERT_NE(m, nullptr);
  // (10, 5) on the leaf at z 100, and the offset (3, 0) turned a quarter: (0, 3).
  expectAt(activeOf(m)[0], KfVector{10.0f, 8.0f, 100.0f, 0.0f});
}

TEST_F(VelmKitParticleTail, AFollowedObjectWithoutANodeTreeLeavesTheHeadOnTheBaseMatrix) {
  SparklingTailParam p = tail(0, 1);
  p.node = 1;
  p.offset[1] = 4.0f;
  LeafControl bare = modelLeaf();
  // Compare the test without a followed object: there the offset stays unturned, here the followed
  // object's base matrix turns it even though node 1 cannot be found.
  bare.resources = {ResourceRef{0}};  // the sheet: an object without a model
  trunk_ = start(trunkOf({branchOf({bare}), following(p)}));
  QetMatrix base = translation(20.0f, 0.0f, 0.0f);
  QetMatrixRotateZ(&base, 16384);
  trunk_->_status.matrix = base;
  frames(trunk_, 2);
  XolObject3D* object = leafOf(trunk_, 0, 0)->status.pObject;
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetNodeCount(), 0u);
  // The base (the leaf's matrix) turns the offset (0, 4) to (-4, 0).
  expectAt(activeOf(mod(1))[0], KfVector{16.0f, 0.0f, 0.0f, 0.0f});
}

TEST_F(VelmKitParticleTail, WhenTheFollowedLeafEndsTheHeadFallsBackToTheLeaf) {
  SparklingTailParam p = tail(0, 1);
  p.node = 1;
  p.offset[0] = 2.0f;
  LeafControl shortLived = modelLeaf();
  // Equal bounds fix the life at 3 frames, so the leaf is alive after the first two and gone after
  // the six that follow.
  shortLived.lifeMin = shortLived.lifeMax = 3.0f;
  trunk_ = start(trunkOf({branchOf({shortLived}), following(p)}));
  trunk_->_status.matrix = translation(50.0f, 0.0f, 0.0f);
  frames(trunk_, 2);
  EXPECT_NE(trunk_->_ppBranch[1]->status.pTopObject, nullptr);
  frames(trunk_, 6);
  ASSERT_EQ(leafOf(trunk_, 0, 0), nullptr) << "the model's leaf has ended";
  EXPECT_EQ(trunk_->_ppBranch[1]->status.pTopObject, nullptr) << "and left nothing to follow";
  // The head stands on the tail's own leaf (the trunk's coordinate) plus the unturned offset.
  expectAt(activeOf(mod(1))[0], KfVector{52.0f, 0.0f, 0.0f, 0.0f});
}

TEST_F(VelmKitParticleTail, TheTimeLimitStopsMakingAndTheParticlesLiveOn) {
  SparklingTailParam p = tail(0, 1);
  p.common.limitKind = 2;
  p.common.limitValue = 60.0f;
  begin(p);
  frames(trunk_, 70);
  EXPECT_EQ(mod()->_madeNum, 59u) << "frames 1 to 59";
  EXPECT_EQ(activeOf(mod()).size(), 59u);
  reset();
  p.common.limitKind = 1;
  p.common.limitValue = 10.5f;
  // The limit is looked at per frame and not per particle. The count goes 1, 5, 9, and as 9 is
  // still under the limit a whole four follow, ending at 13.
  p.minimum = p.maximum = 4;
  begin(p);
  frames(trunk_, 10);
  EXPECT_EQ(mod()->_madeNum, 13u) << "1, then 4 a frame until 10 are made";
}

TEST_F(VelmKitParticleTail, KeyColoursClampAndTheSurfaceIsReadAtEveryDraw) {
  SparklingTailParam p = tail(0, 1);
  ParticleColourKey bright;
  bright.r = 1.5f;
  bright.g = 0.5f;
  bright.b = -0.2f;
  p.common.colourKeys = {bright};
  begin(p);
  frame(trunk_);
  ASSERT_EQ(packets().size(), 1u);
  // Channels are held to 0..1 and then scaled by 255 with the fraction dropped: 1.5 gives FF, 0.5
  // gives 127 (7F) and -0.2 gives 00.
  EXPECT_EQ(vertices(packets()[0])[0].colour, 0xFFFF7F00u);
  EXPECT_NE(packets()[0]->pAttribute->pTexture, nullptr);
  // The block is read where it lies: a surface index written now is the next draw's.
  _velmSparklingTail* m = mod();
  QetStoreU32(m->_pMomParam.bytes() + 0x0B4, 1);
  frame(trunk_);
  ASSERT_EQ(packets().size(), 1u);
  EXPECT_EQ(packets()[0]->pAttribute->pTexture, nullptr) << "the sheet has no texture 1";
}

TEST_F(VelmKitParticleTail, BlocksItRefuses) {
  struct Case {
    const char* what;
    SparklingTailParam p;
  };
  std::vector<Case> cases;
  const SparklingTailParam base = tail(0, 1);
  Case c{"tail shape 3", base};
  c.p.shape = 3;
  cases.push_back(c);
  // Each case starts again from the valid base block, so exactly one fault is present and the
  // refusal can be put down to it.
  c = Case{"no colour key with key colours", base};
  c.p.common.colourKeys.clear();
  cases.push_back(c);
  c = Case{"scale animation with one key", base};
  c.p.common.scaleAnimation = 1;
  c.p.common.scaleKeys = {ParticleScaleKey{}};
  cases.push_back(c);
  c = Case{"an end cell past the grid", base};
  c.p.common.pattern.on = 1;
  c.p.common.pattern.grid = 3;
  // A grid of 3 has 9 cells, numbered 0 to 8, so 9 is the first index past it.
  c.p.common.pattern.last = 9;
  cases.push_back(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    begin(k.p);
    frames(trunk_, 3);
    // A refused module stays on its leaf with the error flag set; it makes and draws nothing, but
    // it can still be asked.
    ASSERT_NE(mod(), nullptr);
    EXPECT_NE(mod()->_flags & kVelkFlagError, 0u);
    EXPECT_EQ(mod()->_madeNum, 0u);
    EXPECT_TRUE(packets().empty());
    reset();
  }
  trunk_ = start(oneModule(cutByEnd(module(105, sparklingTailBlock(base)))));
  frame(trunk_);
  EXPECT_NE(mod()->_flags & kVelkFlagError, 0u);
  reset();
  // The spline's keys cannot be had.
  velmSetAllocationLimit(100);
  SparklingTailParam small = tail(2, 1);
  small.common.capacity = 1;
  begin(small);
  frame(trunk_);
  EXPECT_NE(mod()->_flags & kVelkFlagError, 0u);
}

TEST(VelmKitElementCtrl, ABlendOverFramesTakesEachStepOneCallLate) {
  _ElementCtrl e = {};
  for (int i = 0; i < 4; ++i) {
    e.start[i] = 0.0f;
    e.end[i] = static_cast<float>(10 * (i + 1));
  }
  e.startFrame = 10;
  e.endFrame = 20;
  e._InitElement();
  EXPECT_EQ(e.active, 1);
  EXPECT_EQ(e.span, 10);
  EXPECT_EQ(e.remaining, 10.0f);
  e._CalcCurElemnt(5.0f, 1.0f);
  EXPECT_EQ(e.current[0], 0.0f) << "before the start frame nothing moves";
  // A call adds the step handed to the call before it. Over a span of 10, a step of 2 covers a
  // fifth of the way, so the next call moves the four values to 2, 4, 6 and 8.
  e._CalcCurElemnt(11.0f, 2.0f);
  EXPECT_EQ(e.current[0], 0.0f) << "the first call takes the previous step, 0";
  e._CalcCurElemnt(12.0f, 2.0f);
  EXPECT_FLOAT_EQ(e.current[0], 2.0f);
  EXPECT_FLOAT_EQ(e.current[3], 8.0f);
  EXPECT_FLOAT_EQ(e.offset[1], 4.0f);
  // Past the end frame the values are set to their ends whatever steps were taken, and the blend
  // switches itself off.
  e._CalcCurElemnt(21.0f, 2.0f);
  EXPECT_EQ(e.current[2], 30.0f);
  EXPECT_EQ(e.active, 0);
  e._CalcCurElemnt(15.0f, 2.0f);
  EXPECT_EQ(e.current[2], 30.0f) << "an ended blend stays";
  _ElementCtrl none = e;
  none.startFrame = 20;
  none.endFrame = 20;
  none._InitElement();
  EXPECT_EQ(none.active, 0);
  // Arguments are value, lower bound and upper bound; a value inside the bounds comes back
  // unchanged.
  EXPECT_EQ(_velmSparklingTail::_Crumple(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(_velmSparklingTail::_Crumple(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(_velmSparklingTail::_Crumple(2.0f, 0.0f, 3.0f), 2.0f);
}

}  // namespace
