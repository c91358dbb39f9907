// The parameter senders on writer-made trunks, a recording module as their receiver: the
// receiver search (runs of senders, a sender last in its chain, restarts), the receiver list,
// each value law, the clamps, the walks and their ends, the spline and the equal spacing, and a
// golden hash of seeded random senders and colours.
#include <gtest/gtest.h>

#include <vector>

#include "kit2d/momentum/velm_send_param_add_goal.h"
#include "kit2d/momentum/velm_send_param_goal.h"
#include "kit2d/momentum/velm_send_param_normal.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

class SenderModule : public RecordingFramework {};

// A list with the single entry 0: a sender that uses it makes one send per frame, so the frame's
// sum is that sender's value.
const Receivers kZero = {0};

// keepOn defaults to 1, which ends the walk at its last goal and stops the sends. Tests that
// expect the last value to go on being sent pass 0.
ValueGoal goal(float value, float duration, int32_t keepOn = 1) {
  ValueGoal g;
  g.value = value;
  g.duration = duration;
  g.keepOn = keepOn;
  return g;
}

}  // namespace

TEST_F(SenderModule, TwoSendersBeforeOneReceiverAddUp) {
  VelkTrunk* t = startRecorded(
      {moduleOf(700, sendNormalBlock(kZero, 2.0f)), moduleOf(700, sendNormalBlock(kZero, 3.0f)), recorder()});
  // ServerExec runs alone here because the sum must be read before the rest of the frame clears
  // it. Each sender adds step x value: 1 x 2 + 1 x 3 = 5.
  t->ServerExec(1.0f);
  auto* receiver = chainModule<kit2dtest::RecordingMomentum>(t, 2);
  ASSERT_NE(receiver, nullptr);
  EXPECT_FLOAT_EQ(receiver->extern_, 5.0f);
  // Sender 0 is followed by sender 1, yet its receiver is the recorder: the search passes over
  // senders to the first module that is not one.
  EXPECT_EQ(chainModule<_velmSendParamNormal>(t, 0)->_pReceiver, receiver);
  EXPECT_EQ(chainModule<_velmSendParamNormal>(t, 1)->_pReceiver, receiver);
  t->ServerDraw();
  t->ServerPostExec();
  EXPECT_FLOAT_EQ(receiver->extern_, 0.0f) << "the leaf clears what was sent after every frame";
  // 0.5 x (2 + 3) = 2.5 in both frames, so nothing carries over from one to the next.
  expectValues(sums(t, 2, 0.5f), {2.5f, 2.5f}, 0.0f);
}

TEST_F(SenderModule, ASenderLastInItsChainStaysInactive) {
  // The recorder stands before the sender and does not count: a receiver has to come later in the
  // chain.
  VelkTrunk* t = startRecorded({recorder(), moduleOf(700, sendNormalBlock(kZero, 2.0f))});
  EXPECT_TRUE(sentIn(t).empty());
  const _velkMomBase* sender = chainModule(t, 1);
  EXPECT_FALSE(VelmActive(*sender));
  EXPECT_NE(sender->_flags & kVelmFlagInvalid, 0u);
  EXPECT_TRUE(sentIn(t).empty());
}

TEST_F(SenderModule, EveryEntryOfTheReceiverListGetsTheValueInOrder) {
  // A short list and one longer than the few entries a sender holds from its block (the rest
  // of such a list is read at each send).
  const Receivers lists[] = {{0, 1, 0}, {3, 1, 4, 1, 5, 9, 2}};
  // Both lists repeat an entry, 0 in the first and 1 in the second. Every entry makes a send of
  // its own, so duplicates are not merged.
  for (const Receivers& list : lists) {
    VelkTrunk* t = startRecorded({moduleOf(700, sendNormalBlock(list, 4.0f)), recorder()});
    const std::vector<Sent> sent = sentIn(t, 0.5f);
    ASSERT_EQ(sent.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(sent[i].index, static_cast<long>(list[i])) << "entry " << i << " of " << list.size();
      EXPECT_FLOAT_EQ(sent[i].value, 2.0f);
    }
  }
}

TEST_F(SenderModule, BlocksThatNameTooLittleAreInert) {
  // Each case takes away one thing a sender needs: the receivers, the end of the sine block, the
  // goals, or the second key of the spline.
  const std::vector<Mom> cases[] = {
      {moduleOf(700, sendNormalBlock({}, 4.0f)), recorder()},
      {cutByEnd(moduleOf(703, sendSinBlock(kZero, 4, 2, 4, 0, 0))), recorder()},
      {moduleOf(708, sendGoalBlock(kZero, {}, 0)), recorder()},
      {moduleOf(710, sendSplineBlock(kZero, {ValueKey{}}, 0)), recorder()},
  };
  for (const auto& moms : cases) {
    VelkTrunk* t = startRecorded(moms);
    EXPECT_TRUE(sentIn(t).empty());
    t->setFrame(0.0f);
    EXPECT_TRUE(sentIn(t).empty()) << "a restart does not revive it";
  }
}

TEST_F(SenderModule, ValueLawsFrameByFrame) {
  struct Case {
    const char* name;
    Mom sender;
    float step;
    std::vector<float> sent;
    float tolerance;
  };
  // The counter is 0 in the first frame, so 702 with a = 2 gives 0.5 x 2 x c^2 = 0, 1, 4, 9. The
  // sine between 2 and 4 has centre 3 and amplitude 1; a period of 4 takes it through 3, 4, 3, 2.
  // 700 and 704 multiply by the step: 0.5 x 4 = 2 and 0.5 x 3 = 1.5. Ranges with equal ends make a
  // draw known. 708 climbs 2 / 4 = 0.5 a frame and, with keepOn 0, goes on sending 2.
  const Case cases[] = {
      {"700: step x value", moduleOf(700, sendNormalBlock(kZero, 4)), 0.5f, {2, 2}, 0.0f},
      {"701: rate x counter", moduleOf(701, sendAddBlock(kZero, 2, 0)), 1.0f, {0, 2, 4}, 0.0f},
      {"702: 0.5 a c^2", moduleOf(702, sendAccelBlock(kZero, 2, 0)), 1.0f, {0, 1, 4, 9}, 0.0f},
      {"703: extremes 2 and 4, period 4", moduleOf(703, sendSinBlock(kZero, 4, 2, 4, 0, 0)), 1.0f, {3, 4, 3, 2},
       2e-4f},
      {"703: a period of 0 sends the centre", moduleOf(703, sendSinBlock(kZero, 0, 2, 4, 30, 0)), 1.0f, {3, 3},
       0.0f},
      {"704: step x a drawn value", moduleOf(704, sendRandomNormalBlock(kZero, {3, 3}, 2)), 0.5f, {1.5f, 1.5f},
       0.0f},
      {"704: mode 4 draws 0", moduleOf(704, sendRandomNormalBlock(kZero, {3, 4}, 4)), 1.0f, {0, 0}, 0.0f},
      {"705: counter x rate, then + step x rate", moduleOf(705, sendRandomAddBlock(kZero, {2, 2}, 2, 0)), 1.0f,
       {0, 2, 4}, 0.0f},
      {"706: kind 0 starts at 0 and accumulates 0.5 c^2 a",
       moduleOf(706, sendRandomAccelBlock(kZero, {2, 2}, 2, 0)), 1.0f, {0, 1, 4, 9}, 0.0f},
      {"707: a drawn sine of fixed bounds", moduleOf(707, sendRandomSinBlock(kZero, {4, 4}, {2, 2}, {4, 4}, {0, 0}, 2, 0)),
       1.0f, {3, 4, 3, 2}, 2e-4f},
      {"707: a drawn period of 0 sends the centre",
       moduleOf(707, sendRandomSinBlock(kZero, {0, 0}, {2, 2}, {4, 4}, {0, 0}, 2, 0)), 1.0f, {3, 3}, 0.0f},
      {"708: linear to 2 over 4", moduleOf(708, sendGoalBlock(kZero, {goal(2, 4, 0)}, 0)), 1.0f,
       {0, 0.5f, 1, 1.5f, 2, 2}, 1e-5f},
      {"711: drawn goals of fixed ranges walk like fixed ones",
       moduleOf(711, sendRandomGoalBlock(kZero, {RandomValueGoal{{2, 2}, 0, {4, 4}, {1, 1}, 0, 0, -1}}, 2, 0)), 1.0f,
       {0, 0.5f, 1, 1.5f, 2, 2}, 1e-5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = startRecorded({c.sender, recorder()});
    expectValues(sums(t, static_cast<int>(c.sent.size()), c.step), c.sent, c.tolerance);
  }
}

TEST_F(SenderModule, ClampsHoldOrWrapTheSentValueAndKeepTheStoredOne) {
  // Clamp kind 1 holds at the limits. The law gives 0, 3, 6, 9, 12, 15; the last two are sent as
  // 10 while _fValue keeps 15, so the clamp does not feed back into the law.
  VelkTrunk* held = startRecorded({moduleOf(701, sendAddBlock(kZero, 3, 0, Clamp{1, 0, 10})), recorder()});
  expectValues(sums(held, 6), {0, 3, 6, 9, 10, 10}, 0.0f);
  EXPECT_FLOAT_EQ(chainModule<_velmSendParamBase>(held, 0)->_fValue, 15.0f) << "the stored value is not clamped";

  // Counter 1 in the second frame: 12 and -3 wrap into [0, 10].
  VelkTrunk* above = startRecorded({moduleOf(701, sendAddBlock(kZero, 12, 0, Clamp{2, 0, 10})), recorder()});
  // 12 lies 2 above the upper limit and is sent as 2. The 0 of the first frame is on the lower
  // limit and stays as it is.
  expectValues(sums(above, 2), {0, 2}, 1e-5f);
  VelkTrunk* below = startRecorded({moduleOf(701, sendAddBlock(kZero, -3, 0, Clamp{2, 0, 10})), recorder()});
  // -3 lies 3 below the lower limit and comes in again from the top: 10 - 3 = 7.
  expectValues(sums(below, 2), {0, 7}, 1e-5f);
}

TEST_F(SenderModule, AGoalWalkOfZeroDurationsEndsAfterOnePass) {
  // Both goals take no time and have keepOn 1, so the walk runs through the whole list in the
  // first frame, marks the sender invalid and sends neither 1 nor 2.
  VelkTrunk* t = startRecorded({moduleOf(708, sendGoalBlock(kZero, {goal(1, 0), goal(2, 0)}, 0)), recorder()});
  EXPECT_TRUE(sentIn(t).empty());
  EXPECT_NE(chainModule(t, 0)->_flags & kVelmFlagInvalid, 0u);
  EXPECT_TRUE(sentIn(t).empty());
  t->setFrame(0.0f);
  EXPECT_TRUE(sentIn(t).empty()) << "after a restart the same pass ends it again";
}

TEST_F(SenderModule, GoalJumpsOutsideTheListChangeNothing) {
  VelkTrunk* t = startRecorded({moduleOf(708, sendGoalBlock(kZero, {goal(2, 4, 0), goal(8, 0, 0)}, 0)), recorder()});
  frame(t);
  frame(t);
  auto* sender = chainModule<_velmSendParamGoal>(t, 0);
  // The list has indices 0 and 1, so 2 is the first one outside it and the walk must stay on goal
  // 0. The same call with 1 is accepted below, so the refusal is due to the index.
  sender->ControlCallback(1, 2);
  EXPECT_EQ(sender->_walk._goalIndex, 0);
  sender->ControlCallback(1, 1);
  EXPECT_EQ(sender->_walk._goalIndex, 1);
  // Goal 1 has a duration of 0, so its 8 is sent in the very next frame; keepOn 0 keeps the sender
  // alive once there.
  expectValues(sums(t, 1), {8}, 0.0f);
}

TEST_F(SenderModule, TheAddedGoalWalkSumsAClimbingRateAndEndsAtItsGoal) {
  // The rate grows by 2 / 10 = 0.2 a frame from 0, so frame n sends 0.1 x n x (n - 1), for example
  // 0.1 x 10 x 9 = 9 in frame 10.
  VelkTrunk* t = startRecorded({moduleOf(709, sendAddGoalBlock(kZero, {goal(2, 10)}, 0)), recorder()});
  // The rate climbs 0, 0.2, 0.4, ...; the sum of step x rate is sent.
  expectValues(sums(t, 10), {0, 0.2f, 0.6f, 1.2f, 2.0f, 3.0f, 4.2f, 5.6f, 7.2f, 9.0f}, 1e-4f);
  // _output is the rate, not the sum: 9 x 0.2 = 1.8 after ten frames. The eleventh frame reaches
  // the goal of 2, keepOn 1 ends the walk, and that 2 is not added to the sum.
  EXPECT_FLOAT_EQ(chainModule<_velmSendParamAddGoal>(t, 0)->_walk._output, 1.8f);
  EXPECT_TRUE(sentIn(t).empty()) << "the goal reached ends the walk";
  EXPECT_NE(chainModule(t, 0)->_flags & kVelmFlagInvalid, 0u);
}

TEST_F(SenderModule, TheSplineRunsThroughItsKeys) {
  ValueKey first;
  // dt is the time from this key to the next. The key's value stays at its default, which the
  // check on the first frame takes to be 0.
  first.dt = 10.0f;
  ValueKey second;
  second.value = 1.0f;
  VelkTrunk* t = startRecorded({moduleOf(710, sendSplineBlock(kZero, {first, second}, 0)), recorder()});
  // Eleven frames take the counter from 0 to 10, the full span between the two keys.
  const std::vector<float> values = sums(t, 11);
  EXPECT_NEAR(values.front(), 0.0f, 1e-5f);
  EXPECT_NEAR(values.back(), 1.0f, 1e-3f);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(SenderModule, EqualSpacingSpreadsOverTheEmission) {
  VelkTrunk* t = startRecorded(
      moduleTrunk({moduleLeaf({moduleOf(712, sendEqualSpaceBlock(kZero, 0, 1)), recorder()}, 5.0f)}));
  frame(t, 0.5f);
  for (uint32_t j = 0; j < 5; ++j) {
    _velkLeaf* leaf = leafOf(t, j);
    ASSERT_NE(leaf, nullptr) << j;
    // Five leaves leave 5 - 1 = 4 gaps in the range 0 to 1, hence 0, 0.25, 0.5, 0.75, 1 with both
    // ends included. _fValue is the value before the step is applied, so the step of 0.5 does not
    // show. The cast fits because the sender is first in its chain.
    EXPECT_FLOAT_EQ(static_cast<_velmSendParamBase*>(leaf->status.pMomentum)->_fValue, 0.25f * j);
  }
  VelkTrunk* alone = startRecorded({moduleOf(712, sendEqualSpaceBlock(kZero, 0, 1)), recorder()});
  // A single leaf has no gap to divide and gets the middle of the range.
  expectValues(sums(alone, 1, 0.5f), {0.25f}, 0.0f);  // 0.5 x the step
}

TEST_F(SenderModule, ARestartedRunOfSendersStillDrivesItsReceiver) {
  VelkTrunk* t = startRecorded(
      {moduleOf(700, sendNormalBlock(kZero, 1.0f)), moduleOf(703, sendSinBlock(kZero, 4, 2, 4, 90, 0)), recorder()});
  // At 90 degrees the sine starts on its upper extreme of 4, and the first sender adds 1.
  expectValues(sums(t, 1), {5}, 1e-4f);
  t->setFrame(0.0f);
  EXPECT_NE(chainModule(t, 1)->IsSendParam(), 0) << "the mark survives the state reset";
  const std::vector<Sent> sent = sentIn(t);
  // If the mark were lost, the first sender would take the second for its receiver, and one send
  // would be missing here.
  ASSERT_EQ(sent.size(), 2u) << "both senders reach the recorder, not the second sender";
  EXPECT_NEAR(sent[0].value + sent[1].value, 5.0f, 1e-4f);
}

TEST_F(SenderModule, GoldenHashOfSeededRandomSendersAndColours) {
  // The FNV-1a loop: xor a byte, then multiply. The result depends on the order of the bytes, and
  // so on the order of sends and leaves.
  auto fnv = [](uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  };
  auto run = [&](uint32_t seed) {
    // The seed is set before the trunk is built; otherwise draws made while building would start
    // from the state the previous run left.
    _sRandom::initRandMT(seed);
    RandomValueGoal wander;
    wander.value = {-2, 2};
    wander.duration = {5, 15};
    wander.exponent = {1, 3};
    wander.curve = 2;
    wander.keepOn = 1;
    // The senders stand in front of the recorder and the colour modules behind it, so the sends
    // are recorded and the colours show in the leaf's status. The receiver lists hold 1 + 1 + 2 +
    // 1 = 5 entries, which makes five sends per leaf and frame.
    LeafControl l = moduleLeaf(
        {moduleOf(704, sendRandomNormalBlock(kZero, {0, 1}, 3)),
         moduleOf(705, sendRandomAddBlock({1}, {-1, 1}, 2, 0, Clamp{2, -5, 5})),
         moduleOf(707, sendRandomSinBlock({0, 2}, {20, 60}, {-1, 0}, {0, 1}, {0, 180}, 3, 0)),
         moduleOf(711, sendRandomGoalBlock({3}, {wander, wander}, 3, 0)), recorder(),
         moduleOf(202, colorRandomNormalBlock({{0, 1}, {0, 1}, {0, 1}, {1, 1}}, 3, 0, 0)),
         moduleOf(203, colorRandomSinBlock({20, 60}, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1, 1}},
                                           {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {1, 1}}, {0, 90}, 2, 0, 1, 0)),
         moduleOf(205, colorRandomGoalBlock({{wander}, {wander}, {wander}, {wander}}, 3, 0, 1, 1))},
        4);
    l.interval = 20.0f;
    l.lifeMin = 50.0f;
    VelkTrunk* t = startRecorded(moduleTrunk({l}));
    uint64_t h = 1469598103934665603ull;
    size_t sent = 0;
    for (int f = 0; f < 90; ++f) {
      // sentIn runs the frame, so it has to come before the colours are read.
      for (const Sent& s : sentIn(t)) {
        // Raw bytes are hashed, so the golden value depends on the width and byte order of these
        // fields too.
        h = fnv(h, &s.index, sizeof s.index);
        h = fnv(h, &s.value, sizeof s.value);
        ++sent;
      }
      for (const _velkLeaf* leaf = t->_ppBranch[0]->status.ppLeafList[0]; leaf != nullptr; leaf = leaf->status.pNext) {
        h = fnv(h, &leaf->status.color, sizeof leaf->status.color);
        h = fnv(h, &leaf->status.color2, sizeof leaf->status.color2);
      }
    }
    // A run that sent nothing would be just as deterministic, so the amount is checked as well.
    EXPECT_GT(sent, 90u * 4) << "four senders of every leaf send every frame";
    return h;
  };
  const uint64_t golden = run(kSeed);
  EXPECT_EQ(golden, run(kSeed)) << "deterministic";
  EXPECT_NE(golden, run(kSeed + 1)) << "the generator reaches the leaves";
  // A change in the order or number of random draws shows up here; the message prints the new
  // hash.
  EXPECT_EQ(golden, 9656364663030051587ull) << golden;
}
