// The battle race's link supervision and goal arbitration as tables: the strict lag
// thresholds, the fault evaluation, the abort-or-alone rule; the record sent until answered,
// the mean stored, a late or missing peer record, the own slot 1's negated value; two cabinets'
// arbiters wired to each other's notifier, which must store the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "game/battle/BattleLinkWatch.h"
#include "game/battle/GoalArbiter.h"
#include "game/app/seam/MatchInterface.h"
#include "game/network/UDPWatcher.h"

namespace {

using battle::cGoalArbiter;
using battle::cNetLinkWatch;

// The bound is exclusive. The function keeps no state between calls, so the two neighbouring
// values are enough to pin the comparison.
TEST(BattleLinkWatch, StoreAbortsStrictlyAboveThreeSeconds) {
  EXPECT_FALSE(battle::storeLinkBroken(3000));
  EXPECT_TRUE(battle::storeLinkBroken(3001));
}

// A case feeds its lags, one per tick, to a fresh watch while health, leader share and earlier
// losses stay fixed. Which action comes out depends on the earlier ticks too: 3001 requests a
// check, but 3100 right after it requests nothing because that check already stands.
TEST(BattleLinkWatch, NetworkThresholdsAndLoss) {
  struct Case {
    const char* name;
    std::vector<int32_t> lags;
    // The first flag says a check is still running, the second that the monitor is healthy. They
    // matter once a lag passes 6000: {true, true} and {false, false} both put the fault on the own
    // side, {false, true} does not.
    cNetLinkWatch::sHealth health;
    float leader;
    int32_t lostBefore;
    std::vector<cNetLinkWatch::ACTION> actions;
    bool atFault;
  };
  using A = cNetLinkWatch::ACTION;
  // Take lags 3001, 6001, 30001 with leader 0.2 and no earlier loss: 3001 requests the check, 6001
  // evaluates the fault without an action, and 30001 is the loss, which aborts because 0.2 is
  // below 0.25. A first lag of 30001 goes straight to the loss with no check requested.
  const Case cases[] = {
      {"3000 starts no check", {3000}, {}, 0.0f, 0, {A::kNONE}, false},
      {"3001 starts one, once", {3001, 3100}, {}, 0.0f, 0, {A::kREQUEST_CHECK, A::kNONE}, false},
      {"back under: a new check later", {3001, 100, 3001}, {}, 0.0f, 0, {A::kREQUEST_CHECK, A::kNONE, A::kREQUEST_CHECK}, false},
      {"30000 changes nothing", {3001, 30000}, {false, true}, 0.0f, 0, {A::kREQUEST_CHECK, A::kNONE}, false},
      {"first loss, leader below a quarter: abort", {3001, 6001, 30001}, {false, true}, 0.2f, 0,
       {A::kREQUEST_CHECK, A::kNONE, A::kLOST_ABORT}, false},
      {"leader at a quarter: alone", {3001, 30001}, {false, true}, 0.25f, 0, {A::kREQUEST_CHECK, A::kLOST_ALONE}, false},
      {"an earlier loss: alone", {3001, 30001}, {false, true}, 0.0f, 1, {A::kREQUEST_CHECK, A::kLOST_ALONE}, false},
      {"check still running: own side at fault", {3001, 6001, 30001}, {true, true}, 0.5f, 0,
       {A::kREQUEST_CHECK, A::kNONE, A::kLOST_ALONE}, true},
      {"unhealthy monitor: at fault", {3001, 6001}, {false, false}, 0.5f, 0, {A::kREQUEST_CHECK, A::kNONE}, true},
      {"6000 is not yet evaluated", {3001, 6000}, {false, false}, 0.5f, 0, {A::kREQUEST_CHECK, A::kNONE}, false},
      {"after the loss nothing more", {30001, 40000, 100}, {false, true}, 0.5f, 1, {A::kLOST_ALONE, A::kNONE, A::kNONE}, false},
  };
  for (const Case& c : cases) {
    cNetLinkWatch w;
    // The loop below indexes actions by the position in lags, so a shorter action list would be
    // read past its end. A failure here leaves the whole test, not just the case.
    ASSERT_EQ(c.lags.size(), c.actions.size()) << c.name;
    for (size_t i = 0; i < c.lags.size(); ++i) {
      EXPECT_EQ(w.tick(c.lags[i], c.health, c.leader, c.lostBefore), c.actions[i]) << c.name << " tick " << i;
    }
    EXPECT_EQ(w.isOwnSideAtFault(), c.atFault) << c.name;
  }
}

struct Sent {
  std::vector<std::vector<uint8_t>> packets;
};
// The send callback handed to tick(), whose context comes back as the first argument. The bytes
// are copied, so the packets can be read after the tick that produced them.
void collect(void* context, const uint8_t* bytes, int32_t length) {
  static_cast<Sent*>(context)->packets.emplace_back(bytes, bytes + length);
}

// A received record as the UDP client delivers it: the 16-byte head, then the datagram.
void deliver(cUDPNotifier& notifier, const battle::sGoalRecord& record) {
  // The array has room for the head, but the length given to notify() counts the datagram alone.
  uint8_t delivery[16 + battle::sGoalRecord::kSize] = {};
  record.write(delivery + 16);
  notifier.notify(delivery, battle::sGoalRecord::kSize);
}

TEST(GoalArbiter, SendsUntilAnsweredThenStoresTheMean) {
  cUDPNotifier notifier(battle::sGoalRecord::kTag, battle::sGoalRecord::kSize);
  notifier.init();
  cGoalArbiter a;
  const int32_t totals[2] = {60000, 0};
  a.begin(totals, 0.5f, 0);
  Sent sent;
  a.tick(&notifier, nullptr, &collect, &sent);
  a.tick(&notifier, nullptr, &collect, &sent);
  EXPECT_EQ(sent.packets.size(), 2u) << "sent again every tick while unanswered";
  EXPECT_EQ(a.getState(), cGoalArbiter::kSENDING);
  battle::sGoalRecord peer;
  peer.aslTotal[0] = 60001;
  peer.aslTotal[1] = 62000;
  peer.fRaceValue = 0.25f;
  deliver(notifier, peer);
  a.tick(&notifier, nullptr, &collect, &sent);
  EXPECT_EQ(a.getState(), cGoalArbiter::kARBITRATED);
  // Integer mean: (60000 + 60001) / 2 drops the half. The zero of car 1 is averaged like any
  // number, (0 + 62000) / 2 = 31000.
  EXPECT_EQ(a.result().aslTotal[0], 60000);
  EXPECT_EQ(a.result().aslTotal[1], 31000) << "an unfinished car halves";
  EXPECT_FLOAT_EQ(a.result().fRaceValue, 0.375f);
  // The changed total makes a second averaging visible: 31000 with 64000 would give 47500, and the
  // own 0 with 64000 would give 32000.
  battle::sGoalRecord second = peer;
  second.aslTotal[1] = 64000;
  deliver(notifier, second);
  a.tick(&notifier, nullptr, &collect, &sent);
  EXPECT_EQ(sent.packets.size(), 4u) << "sent on once arbitrated: the peer may have had none";
  EXPECT_EQ(a.result().aslTotal[1], 31000) << "a second record is not averaged in again";
  a.finish();
  a.tick(&notifier, nullptr, &collect, &sent);
  EXPECT_EQ(sent.packets.size(), 4u) << "no more sends after the goal wait";
  battle::sGoalRecord back;
  // The packets went out with no match interface, so they are read back with none. The first one
  // left before the peer answered and carries the own totals.
  ASSERT_TRUE(back.read(sent.packets[0].data(), sent.packets[0].size(), nullptr));
  EXPECT_EQ(back.aslTotal[0], 60000);
}

TEST(GoalArbiter, NoPeerRecordKeepsTheOwnValuesAndSlotOneNegates) {
  cUDPNotifier notifier(battle::sGoalRecord::kTag, battle::sGoalRecord::kSize);
  notifier.init();
  cGoalArbiter a;
  const int32_t totals[2] = {61000, 59000};
  a.begin(totals, 0.75f, 1);
  a.tick(&notifier, nullptr, nullptr, nullptr);
  EXPECT_EQ(a.getState(), cGoalArbiter::kSENDING);
  EXPECT_EQ(a.result().aslTotal[0], 61000);
  // The value handed to begin() is the own car's advantage. Slot 1 flips it to car 0's view, so
  // that both cabinets average numbers of the same sign convention.
  EXPECT_FLOAT_EQ(a.result().fRaceValue, -0.75f) << "car 0's sense";
  // A foreign record on the notifier is not arbitrated.
  uint8_t delivery[16 + 32] = {};
  notifier.notify(delivery, 32);
  a.tick(&notifier, nullptr, nullptr, nullptr);
  EXPECT_EQ(a.getState(), cGoalArbiter::kSENDING);
}

TEST(GoalArbiter, APeerRecordAfterTheGoalWaitIsIgnored) {
  cUDPNotifier notifier(battle::sGoalRecord::kTag, battle::sGoalRecord::kSize);
  notifier.init();
  cGoalArbiter a;
  const int32_t totals[2] = {60000, 61000};
  a.begin(totals, 0.5f, 0);
  a.tick(&notifier, nullptr, nullptr, nullptr);
  // finish() comes before the delivery, and that order is the point: an accepted record would move
  // the total to (60000 + 70000) / 2 = 65000.
  a.finish();
  battle::sGoalRecord peer;
  peer.aslTotal[0] = 70000;
  deliver(notifier, peer);
  a.tick(&notifier, nullptr, nullptr, nullptr);
  EXPECT_EQ(a.result().aslTotal[0], 60000);
  EXPECT_NE(a.getState(), cGoalArbiter::kARBITRATED);
}

// One cabinet of a battle at its goal wait: its arbiter and goal notifier, the partner its
// records go to (the first ones lost as the case says), the tick it reached the goal.
struct GoalCabinet {
  cUDPNotifier notifier{battle::sGoalRecord::kTag, battle::sGoalRecord::kSize};
  cGoalArbiter arbiter;
  GoalCabinet* partner = nullptr;
  // Counts down by one per dropped send; sends get through once it is 0. The sent counter includes
  // the dropped ones.
  int lose = 0;
  int sent = 0;
};

// Runs inside the sender's tick() and puts the record straight into the partner's notifier. The
// partner takes it up on its own next tick, or after its begin() if it has not reached the goal
// yet.
void overTheLink(void* context, const uint8_t* bytes, int32_t length) {
  auto* from = static_cast<GoalCabinet*>(context);
  ++from->sent;
  if (from->lose > 0) {
    --from->lose;
    return;
  }
  // As the UDP client's receive job hands it over: the 16-byte head, then the datagram.
  std::vector<uint8_t> delivery(16 + static_cast<size_t>(length), 0);
  std::memcpy(delivery.data() + 16, bytes, static_cast<size_t>(length));
  from->partner->notifier.notify(delivery.data(), length);
}

// A cipher of the network battle's kind: bytes 16 on enciphered on the way out, deciphered on
// the receiver's copy.
class XorCipher : public iMatchInterface {
public:
  void leave() override {}
  int32_t getProgress() const override { return 0; }
  int32_t getStartTime() const override { return -1; }
  void abort() override {}
  int32_t encodePacket(void* packet) override {
    auto* p = static_cast<uint8_t*>(packet);
    // XOR with the same byte undoes itself, so encoding and decoding share one loop.
    // encodePacket() is told no length and uses the record's size; decodePacket() uses the length
    // it is given.
    for (int i = 16; i < battle::sGoalRecord::kSize; ++i) p[i] ^= 0x6B;
    return 0;
  }
  void decodePacket(void* packet, long length) override {
    auto* p = static_cast<uint8_t*>(packet);
    for (long i = 16; i < length; ++i) p[i] ^= 0x6B;
  }
};

TEST(GoalArbiter, TwoCabinetsWiredToEachOtherStoreTheSameMean) {
  struct View {
    int32_t totals[2];
    float ownValue;  // the race's value on that cabinet (its own car's advantage)
    int32_t slot;
    int goalTick;
    int lose;
  };
  struct Case {
    const char* name;
    View a, b;
    bool ciphered;
    // The expected totals are truncated means, for example (0 + 61000) / 2 = 30500. In the last
    // case 0x7FFFFFF0 + 0x7FFFFFF2 does not fit in 32 signed bits, yet the mean 0x7FFFFFF1 does,
    // so the sum has to be formed in a wider type.
    int32_t total0, total1;
    // In car 0's sense: 0.5 from A and -0.25 from B, negated to 0.25, give 0.375.
    float value;
  };
  // A is car 0, B car 1: B's own advantage is the negation of car 0's.
  const Case cases[] = {
      {"both at the goal in one tick", {{60000, 60012}, 0.5f, 0, 0, 0}, {{60001, 60013}, -0.25f, 1, 0, 0}, false,
       60000, 60012, 0.375f},
      {"B two seconds later", {{60000, 60012}, 0.5f, 0, 0, 0}, {{60001, 60013}, -0.25f, 1, 125, 0}, false, 60000,
       60012, 0.375f},
      {"A's first five records lost", {{60000, 60012}, 0.5f, 0, 0, 5}, {{60001, 60013}, -0.25f, 1, 3, 0}, true,
       60000, 60012, 0.375f},
      {"A two seconds later, B's first records lost", {{70000, 0}, -1.0f, 0, 125, 0}, {{70002, 0}, 1.0f, 1, 0, 40},
       true, 70001, 0, -1.0f},
      {"car 1 unfinished on one cabinet", {{60000, 0}, 2.0f, 0, 0, 0}, {{60000, 61000}, -1.0f, 1, 0, 0}, false,
       60000, 30500, 1.5f},
      {"totals whose sum passes 2^31", {{0x7FFFFFF0, 5}, 0.0f, 0, 0, 0}, {{0x7FFFFFF2, 7}, 0.0f, 1, 0, 0}, true,
       0x7FFFFFF1, 6, 0.0f},
  };
  // The division truncates to 187 ticks. A cabinet 125 ticks late therefore still overlaps its
  // partner's wait by 62 ticks.
  constexpr int kWaitTicks = 3000 / 16;  // the 3 s goal wait at 16 ms a frame
  for (const Case& c : cases) {
    GoalCabinet a, b;
    a.partner = &b;
    b.partner = &a;
    a.lose = c.a.lose;
    b.lose = c.b.lose;
    a.notifier.init();
    b.notifier.init();
    XorCipher cipher;
    iMatchInterface* link = c.ciphered ? &cipher : nullptr;
    // Long enough for the later cabinet to finish as well, for example 125 + 187 = 312.
    const int last = std::max(c.a.goalTick, c.b.goalTick) + kWaitTicks;
    for (int t = 0; t <= last; ++t) {
      // A runs before B within a tick, so A's record can reach B in the same tick while B's
      // reaches A for the next one. begin() and finish() come before tick(), so the goal tick
      // already sends and the finishing tick no longer does.
      for (auto [cab, view] : {std::pair{&a, &c.a}, std::pair{&b, &c.b}}) {
        if (t == view->goalTick) cab->arbiter.begin(view->totals, view->ownValue, view->slot);
        if (t == view->goalTick + kWaitTicks) cab->arbiter.finish();
        if (t >= view->goalTick) cab->arbiter.tick(&cab->notifier, link, &overTheLink, cab);
      }
    }
    ASSERT_EQ(a.arbiter.getState(), cGoalArbiter::kARBITRATED) << c.name;
    ASSERT_EQ(b.arbiter.getState(), cGoalArbiter::kARBITRATED) << c.name;
    const battle::sGoalRecord& ra = a.arbiter.result();
    const battle::sGoalRecord& rb = b.arbiter.result();
    EXPECT_EQ(ra.aslTotal[0], rb.aslTotal[0]) << c.name;
    EXPECT_EQ(ra.aslTotal[1], rb.aslTotal[1]) << c.name;
    // The float comparison further down tolerates a few units in the last place, and == takes 0.0
    // and -0.0 as equal. Comparing the bytes catches either difference between the two cabinets.
    EXPECT_EQ(std::memcmp(&ra.fRaceValue, &rb.fRaceValue, sizeof(float)), 0) << c.name << ": bit for bit";
    EXPECT_EQ(ra.aslTotal[0], c.total0) << c.name;
    EXPECT_EQ(ra.aslTotal[1], c.total1) << c.name;
    EXPECT_FLOAT_EQ(ra.fRaceValue, c.value) << c.name;
    EXPECT_GT(a.sent, c.a.lose) << c.name << ": sent until one got through";
    EXPECT_GT(b.sent, c.b.lose) << c.name;
  }
}

// A zero section marks the run as unfinished, so the total becomes 0 and not the 50000 of the
// other five. A null array gives 0 as well.
TEST(GoalArbiter, TotalsOfTheTimedSections) {
  const int32_t all[6] = {10000, 10000, 10000, 10000, 10000, 10000};
  EXPECT_EQ(cGoalArbiter::total(all, 6), 60000);
  const int32_t missing[6] = {10000, 10000, 0, 10000, 10000, 10000};
  EXPECT_EQ(cGoalArbiter::total(missing, 6), 0);
  EXPECT_EQ(cGoalArbiter::total(nullptr, 6), 0);
}

}  // namespace
