// What the value modules share, shown on writer-made trunks: the time window as the modules
// apply through it, the random modes (table seeds per leaf and per restart, the shared
// generator's order, mode 3's redraws), the goal curves and the walk's stop rules on a walk of
// the test's own, the order in which rotations compose, and a golden hash of 120 frames of a
// trunk whose random kinds draw from the seeded generator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/tests/ModuleSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"

namespace {

using namespace module_test;

class ModuleLaws : public ModuleFramework {};

// A walk over plain goals: value, duration, continue flag; the output is the value itself.
struct PlainGoal {
  float value;
  float duration;
  bool keepOn;
};

struct PlainWalk {
  std::vector<PlainGoal> goals;
  int32_t _goalIndex = 0;
  float _remaining = 0.0f;
  float _consume = 0.0f;
  float start = 0.0f;
  float goal = 0.0f;
  float output = 0.0f;
  int loads = 0;

  uint32_t walkCount() const { return static_cast<uint32_t>(goals.size()); }
  void walkLoad(uint32_t i) {
    goal = goals[i].value;
    _remaining = goals[i].duration;
    ++loads;
  }
  void walkLeave() { start = goal; }
  void walkJumpFrom() { start = goal = output; }
  bool walkInstant() const { return goals[static_cast<size_t>(_goalIndex)].duration == 0.0f; }
  float walkDuration() const { return goals[static_cast<size_t>(_goalIndex)].duration; }
  bool walkContinues() const { return goals[static_cast<size_t>(_goalIndex)].keepOn; }
  int32_t walkNext() const { return 0; }
  void walkOnGoal() { output = goal; }
  void walkBlend(float t) { output = start + (goal - start) * t; }
};

uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

TEST_F(ModuleLaws, WindowsAsTheModulesApplyThroughThem) {
  // A translate Normal of (2, 0, 0) set as the translation, windows of every kind.
  const Block block = translateNormalBlock({2, 0, 0}, 2);
  struct Case {
    const char* name;
    float start, end;
    uint32_t flags;
    std::vector<float> x;  // frames 1, 2, ...: local times 0, 1, ...
  } cases[] = {
      {"a negative end stays open", 2, -1, 0, {0, 0, 2, 2, 2, 2, 2, 2}},
      {"start 5 with flag bit 0: Exec from the first frame, nothing before the window",
       5,
       -1,
       1,
       {0, 0, 0, 0, 0, 2, 2}},
      {"flag bits 0 and 1 hold the last value after the window", 0, 2, 3, {2, 2, 2, 2, 2}},
      {"flag bit 0 alone stops at the window's end", 0, 2, 1, {2, 2, 2, 0, 0}},
      {"flag bit 1 alone stops too", 0, 2, 2, {2, 2, 2, 0, 0}},
      {"no flags stop too", 0, 2, 0, {2, 2, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start({moduleOf(0, block, c.start, c.end, c.flags)});
    for (size_t f = 0; f < c.x.size(); ++f) EXPECT_EQ(matrixAfter(t).m[3], c.x[f]) << "frame " << f + 1;
  }

  // ExecCallingFinished comes once, on the first frame after the window, beside a real module.
  std::vector<kit2dtest::MomCall> log;
  kit2dtest::RecordingMomentum::log = &log;
  kit2dtest::RecordingMomentum::Attach(&server_, {900});
  VelkTrunk* t = start({moduleOf(1, translateAddBlock({1, 0, 0}, 0, 2), 0, 3), moduleOf(900, Block{}, 0, 3, 1)});
  std::vector<float> finished;
  for (int f = 0; f < 8; ++f) {
    frame(t);
    for (const kit2dtest::MomCall& call : log) {
      if (std::string(call.hook) == "ExecCallingFinished") finished.push_back(call.localTime);
    }
    log.clear();
  }
  EXPECT_EQ(finished, std::vector<float>{4.0f});
  kit2dtest::RecordingMomentum::log = nullptr;
  trunks_.clear();
}

TEST_F(ModuleLaws, TableModesDifferPerLeafAndRepeatAfterARestart) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    VelkTrunk* t = start(
        moduleTrunk({moduleLeaf({moduleOf(3, translateRandomNormalBlock({0, 0, 0}, {256, 256, 256}, mode, 2))}, 3)}));
    frame(t);
    std::vector<KfVector> drawn;
    for (uint32_t i = 0; i < 3; ++i) {
      const auto* m = dynamic_cast<const _velmTranslateRandomNormal*>(leafOf(t, i)->status.pMomentum);
      ASSERT_NE(m, nullptr);
      drawn.push_back(m->_vDrawn);
      // Seeds: the counter (0 at the first frame) + the leaf's index + the value's offset.
      EXPECT_EQ(m->_vDrawn.x, 256.0f * _velkGetEasyRndFloat(i + 0));
      EXPECT_EQ(m->_vDrawn.y, 256.0f * _velkGetEasyRndFloat(i + 1));
      EXPECT_EQ(m->_vDrawn.z, 256.0f * _velkGetEasyRndFloat(i + 2));
    }
    EXPECT_NE(drawn[0].x, drawn[1].x);
    EXPECT_NE(drawn[1].x, drawn[2].x);
    for (int f = 0; f < 5; ++f) frame(t);
    t->setFrame(0.0f);
    for (uint32_t i = 0; i < 3; ++i) {
      const auto* m = dynamic_cast<const _velmTranslateRandomNormal*>(leafOf(t, i)->status.pMomentum);
      EXPECT_EQ(m->_vDrawn.x, drawn[i].x) << "restarted at the same time, leaf " << i;
      EXPECT_EQ(m->_vDrawn.z, drawn[i].z);
    }
  }
}

TEST_F(ModuleLaws, GeneratorModesDrawInTheListedOrder) {
  // Modules 3 and 7 on one leaf in mode 3: at every frame with a step after their first, 3
  // draws z, y, x and 7 draws period, second z, y, x, first z, y, x, phase, all from the one
  // generator in chain order. The generator is seeded again before such a frame, so that the
  // emission's own draws are out of the way.
  RandomSine s;
  s.period = {4, 8};
  s.first = {{0, 1}, {0, 2}, {0, 3}};
  s.second = {{0, 4}, {0, 5}, {0, 6}};
  s.phase = {0, 90};
  VelkTrunk* t = start({moduleOf(3, translateRandomNormalBlock({0, 0, 0}, {1, 2, 3}, 3, 2)),
                        moduleOf(7, translateRandomSinBlock(s, 3, 0, 2))});
  frame(t);
  _sRandom::initRandMT(kSeed);
  frame(t);
  MtRandom oracle(kSeed);
  auto next = [&](float lo, float hi) { return lo + (hi - lo) * _sRandom::wordToF32(oracle.Rand()); };
  const auto* normal = chainModule<_velmTranslateRandomNormal>(t, 0);
  const float z = next(0, 3), y = next(0, 2), x = next(0, 1);
  EXPECT_EQ(normal->_vDrawn.z, z);
  EXPECT_EQ(normal->_vDrawn.y, y);
  EXPECT_EQ(normal->_vDrawn.x, x);
  const auto* sine = chainModule<_velmTranslateRandomSin>(t, 1);
  const float period = next(4, 8);
  const float sz = next(0, 6), sy = next(0, 5), sx = next(0, 4);
  const float fz = next(0, 3), fy = next(0, 2), fx = next(0, 1);
  const float phase = next(0, 90);
  EXPECT_EQ(sine->_fSpeed, 360.0f / period);
  EXPECT_EQ(sine->_vCentre.x, (fx + sx) * 0.5f);
  EXPECT_EQ(sine->_vCentre.y, (fy + sy) * 0.5f);
  EXPECT_EQ(sine->_vCentre.z, (fz + sz) * 0.5f);
  EXPECT_EQ(sine->_fPhase, phase);
}

TEST_F(ModuleLaws, Mode3DrawsAgainOnlyInFramesWithAStep) {
  VelkTrunk* t = start({moduleOf(3, translateRandomNormalBlock({0, 0, 0}, {1, 1, 1}, 3, 2)),
                        moduleOf(43, scaleRandomNormalBlock({1, 1, 1}, {2, 2, 2}, 2, false))});
  frame(t);
  auto* m = chainModule<_velmTranslateRandomNormal>(t);
  auto* two = chainModule<_velmScaleRandomNormal>(t, 1);
  const KfVector first = m->_vDrawn;
  const KfVector fixed = two->_vDrawn;
  frame(t, 0.0f);
  EXPECT_EQ(m->_vDrawn.x, first.x) << "a step of 0 keeps the values";
  EXPECT_EQ(m->_vDrawn.z, first.z);
  frame(t);
  EXPECT_NE(m->_vDrawn.x, first.x) << "a frame with a step draws again";
  EXPECT_EQ(two->_vDrawn.x, fixed.x) << "mode 2 draws once";
  EXPECT_EQ(two->_vDrawn.z, fixed.z);
}

TEST_F(ModuleLaws, ModesOutsideTheTableDrawZero) {
  VelkTrunk* t = start({moduleOf(0, translateNormalBlock({0, 0, 0}, 2))});
  frame(t);
  const _velkMomBase* m = chainModule(t);
  for (int32_t mode : {4, 5, -1, 100}) {
    const VelmRandom r(*m, mode);
    EXPECT_EQ(r.draw(0, 5.0f, 9.0f), 0.0f) << "mode " << mode << ": 0, not the lower bound";
  }
  for (int32_t mode : {0, 1, 2, 3}) {
    const float v = VelmRandom(*m, mode).draw(3, 5.0f, 9.0f);
    EXPECT_GE(v, 5.0f) << "mode " << mode;
    EXPECT_LE(v, 9.0f) << "mode " << mode;
  }
}

TEST_F(ModuleLaws, GoalCurves) {
  struct Case {
    int32_t curve, ease;
    float p, t, f;
  } cases[] = {
      {0, 0, 1, 0.25f, 0.25f},
      {0, 1, 1, 0.25f, 0.25f},
      {1, 0, 1, 0.5f, std::sin(8192 * 9.58738e-5f)},
      {1, 1, 1, 0.5f, 1.0f - std::cos(8192 * 9.58738e-5f)},
      {1, 0, 1, 1.0f, std::sin(16383 * 9.58738e-5f)},
      {2, 0, 2, 0.5f, 0.75f},
      {2, 1, 2, 0.5f, 0.25f},
      {2, 1, 3, 0.5f, 0.125f},
      {3, 0, 1, 0.5f, 0.0f},
      {-1, 1, 1, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(VelmGoalCurve(c.curve, c.ease, c.p, c.t), c.f) << "curve " << c.curve << " ease " << c.ease;
  }
}

TEST_F(ModuleLaws, WalkStopRules) {
  // Goal kind: a pass over goals of duration 0 only ends the walk; one goal with duration
  // keeps it going.
  PlainWalk zero{{{1, 0, true}, {2, 0, true}, {3, 0, true}}};
  VelmWalkEnter(zero, 0);
  EXPECT_EQ(VelmWalkStep(zero, 1.0f, VelmWalkKind::kGoal), 0);
  EXPECT_EQ(zero._goalIndex, 0);
  EXPECT_EQ(zero.output, 1.0f) << "on the goal where the pass began";
  PlainWalk mixed{{{1, 0, true}, {2, 3, true}}};
  VelmWalkEnter(mixed, 0);
  EXPECT_EQ(VelmWalkStep(mixed, 1.0f, VelmWalkKind::kGoal), 1);
  EXPECT_EQ(mixed._goalIndex, 1);

  // AddGoal kind: coming back where the frame began ends it, before the goal is loaded.
  PlainWalk once{{{5, 2, true}}};
  VelmWalkEnter(once, 0);
  const int loads = once.loads;
  EXPECT_EQ(VelmWalkStep(once, 1.0f, VelmWalkKind::kAddGoal), 1);
  EXPECT_EQ(VelmWalkStep(once, 1.0f, VelmWalkKind::kAddGoal), 1);
  EXPECT_EQ(VelmWalkStep(once, 1.0f, VelmWalkKind::kAddGoal), 0);
  EXPECT_EQ(once.loads, loads);
  // ... while the Goal kind holds a one-goal list.
  PlainWalk holds{{{5, 2, true}}};
  VelmWalkEnter(holds, 0);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(VelmWalkStep(holds, 1.0f, VelmWalkKind::kGoal), 1);

  // A time to consume that no goal can use up (not a number, or far beyond the durations'
  // float steps) stops the frame's walk instead of looping for ever.
  for (float consume : {std::nanf(""), 1e30f}) {
    PlainWalk stuck{{{1, 1, true}, {2, 1, true}}};
    VelmWalkEnter(stuck, 0);
    stuck._consume = consume;
    EXPECT_EQ(VelmWalkStep(stuck, 1.0f, VelmWalkKind::kGoal), 1);
    EXPECT_LE(stuck.loads, static_cast<int>(2 * kVelmWalkMovesMax) + 1);
  }
  // A late window catches up: the time left over is carried through the goals.
  PlainWalk late{{{0, 4, true}, {8, 4, true}}};
  VelmWalkEnter(late, 0);
  late._consume = 6.0f;
  EXPECT_EQ(VelmWalkStep(late, 1.0f, VelmWalkKind::kGoal), 1);
  EXPECT_EQ(late._goalIndex, 1);
  EXPECT_EQ(late.output, 4.0f) << "2 of goal 1's 4 frames from 0 towards 8";
}

TEST_F(ModuleLaws, RotationsComposeAsRzRyRxInListOrder) {
  // (90, 0, 90): Rx takes (0, 0, 1) to (0, -1, 0), then Rz to (1, 0, 0); the other order would
  // leave (0, -1, 0).
  const QetMatrix one = matrixAfter(start({moduleOf(20, rotateNormalBlock({90, 0, 90}))}));
  KfVector z = {0, 0, 1, 0};
  QetMatrixCalcVector(&z, &one, &z);
  EXPECT_NEAR(z.x, 1.0f, 1e-6f);
  EXPECT_NEAR(z.y, 0.0f, 1e-6f);
  EXPECT_NEAR(z.z, 0.0f, 1e-6f);
  // Two modules post-multiply in list order: M Rz(90) then M Rx(90).
  const QetMatrix two =
      matrixAfter(start({moduleOf(20, rotateNormalBlock({0, 0, 90})), moduleOf(20, rotateNormalBlock({90, 0, 0}))}));
  expectMatrixNear(two, one, 1e-6f);
}

TEST_F(ModuleLaws, GoldenHashOfSeededRandomKinds) {
  auto run = [&](uint32_t seed) {
    _sRandom::initRandMT(seed);
    RandomSine sine;
    sine.period = {30, 90};
    sine.first = {{-40, -20}, {-10, 10}, {0, 0}};
    sine.second = {{20, 40}, {-10, 10}, {0, 0}};
    sine.phase = {0, 180};
    RandomGoal grow;
    grow.value = {{0.5f, 1.5f}, {0.5f, 1.5f}, {1, 1}};
    grow.duration = {10, 30};
    grow.exponent = {1, 3};
    grow.curve = 2;
    grow.keepOn = 1;
    RandomGoal wander;
    wander.value = {{-50, 50}, {-50, 50}, {0, 0}};
    wander.duration = {20, 40};
    wander.curve = 1;
    wander.keepOn = 1;
    wander.positionMode = 2;
    LeafControl l = moduleLeaf(
        {moduleOf(60, placeFanBlock(2, 0, 0, 120, true)), moduleOf(7, translateRandomSinBlock(sine, 3, 0, 0)),
         moduleOf(24, rotateRandomAddBlock({0, 0, -3}, {0, 0, 3}, 2, 0)),
         moduleOf(49, scaleRandomGoalBlock({grow, grow}, 3, 0, false)),
         moduleOf(11, translateRandomGoalBlock({wander, wander}, 2, 0)),
         moduleOf(45, scaleRandomAccelBlock({0, 0, 0}, {0.001f, 0.001f, 0}, 3, 0, true))},
        5);
    l.interval = 30.0f;
    l.lifeMin = 70.0f;
    VelkTrunk* t = start(moduleTrunk({l}));
    uint64_t h = 1469598103934665603ull;
    int leaves = 0;
    for (int f = 0; f < 120; ++f) {
      frame(t);
      const _velkBranch* b = t->_ppBranch[0];
      for (const _velkLeaf* leaf = b->status.ppLeafList[0]; leaf != nullptr; leaf = leaf->status.pNext) {
        h = fnv(h, leaf->matrix.m, sizeof leaf->matrix.m);
        ++leaves;
      }
    }
    EXPECT_GT(leaves, 120 * 5) << "emissions of five leaves every 30 frames, living 70";
    return h;
  };
  const uint64_t golden = run(kSeed);
  EXPECT_EQ(golden, run(kSeed)) << "deterministic";
  EXPECT_NE(golden, run(kSeed + 1)) << "the generator reaches the leaves";
  EXPECT_EQ(golden, 2722849510041694428ull) << golden;
}

// A module's block is the bytes its kind's layout reads, as the module table registers them:
// the record's paramNum (the authoring tool's own count, in a unit of its own) neither refuses
// the image nor shortens the block. With paramNum 0, smaller than the block, or junk, every
// kit module gets its whole block, and a translate module applies its last field.
TEST_F(ModuleLaws, EveryModuleReadsItsWholeBlockWhateverParamNumHolds) {
  for (const uint32_t paramNum : {0u, 1u, 0x88888888u}) {
    SCOPED_TRACE(paramNum);
    for (const VelmModuleRow& row : kVelmModuleTable) {
      if (row.setUp == nullptr) break;
      const auto id = static_cast<uint32_t>(row.getId());
      SCOPED_TRACE(id);
      Block block;
      block.words.assign(row.blockBytes / 4, 0);
      Mom m = moduleOf(id, block);
      m.overrideParamNum = true;
      m.paramNum = paramNum;
      Bytes image = moduleTrunk({moduleLeaf({m})}).write().bytes;
      EXPECT_TRUE(VelkSolveChunkVLDA(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), &server_));
      VelkTrunk* t = start(moduleTrunk({moduleLeaf({m})}));
      frame(t);
      const _velkMomBase* module = chainModule(t);
      EXPECT_NE(module, nullptr);
      if (module == nullptr) continue;
      EXPECT_EQ(module->GetParamSize(), row.blockBytes);
      EXPECT_EQ(module->_pMomParam.offset(), module->_pMomRecord.pParam());
    }
    // The translate type is the block's fourth word: with the whole block the leaf moves.
    Mom normal = moduleOf(0, translateNormalBlock({2, 4, 6}, 2));
    normal.overrideParamNum = true;
    normal.paramNum = paramNum;
    for (const KfVector& v : translations(start({normal}), 2, 0.5f)) {
      EXPECT_EQ(v.x, 1.0f);
      EXPECT_EQ(v.y, 2.0f);
      EXPECT_EQ(v.z, 3.0f);
    }
  }
}

// A block that runs past the image's end is refused with the image, by the size the module
// table gives its kind; the same bytes under an id without a registration are no block.
TEST_F(ModuleLaws, ABlockTheImageEndCutsIsRefusedByItsKindsSize) {
  const Mom cut = cutByEnd(moduleOf(0, translateNormalBlock({2, 4, 6}, 2)));
  Bytes image = moduleTrunk({moduleLeaf({cut})}).write().bytes;
  testing::internal::CaptureStdout();
  const _velqHeader refused = VelkSolveChunkVLDA(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), &server_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Velk][Err]VLDA parameter block lies outside the data.\n");
  EXPECT_FALSE(refused);
  Mom unknown = cut;
  unknown.momId = 0x7FFF0000;
  Bytes other = moduleTrunk({moduleLeaf({unknown})}).write().bytes;
  EXPECT_TRUE(VelkSolveChunkVLDA(QetChunkOf(other.data()), static_cast<uint32_t>(other.size()), &server_));
  // Solved without the table, the module itself finds no block inside the image: inert.
  VelkTrunk* t = start(moduleTrunk({moduleLeaf({cut})}));
  for (const KfVector& v : translations(t, 2, 0.5f)) EXPECT_EQ(v.x, 0.0f);
  ASSERT_NE(chainModule(t), nullptr) << "made, and inert";
  EXPECT_EQ(chainModule(t)->GetParamSize(), 0u);
}
