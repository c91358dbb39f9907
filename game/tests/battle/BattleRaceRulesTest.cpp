// The battle race's link supervision and goal arbitration as tables: the strict lag
// thresholds, the fault evaluation, the abort-or-alone rule; the record sent until answered,
// the mean stored, a late or missing peer record, the own slot 1's negated value.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/BattleLinkWatch.h"
#include "game/battle/GoalArbiter.h"
#include "game/network/UDPWatcher.h"

namespace {

using battle::cGoalArbiter;
using battle::cNetLinkWatch;

TEST(BattleLinkWatch, StoreAbortsStrictlyAboveThreeSeconds) {
  EXPECT_FALSE(battle::storeLinkBroken(3000));
  EXPECT_TRUE(battle::storeLinkBroken(3001));
}

TEST(BattleLinkWatch, NetworkThresholdsAndLoss) {
  struct Case {
    const char* name;
    std::vector<int32_t> lags;
    cNetLinkWatch::sHealth health;
    float leader;
    int32_t lostBefore;
    std::vector<cNetLinkWatch::ACTION> actions;
    bool atFault;
  };
  using A = cNetLinkWatch::ACTION;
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
void collect(void* context, const uint8_t* bytes, int32_t length) {
  static_cast<Sent*>(context)->packets.emplace_back(bytes, bytes + length);
}

// A received record as the UDP client delivers it: the 16-byte head, then the datagram.
void deliver(cUDPNotifier& notifier, const battle::sGoalRecord& record) {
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
  EXPECT_EQ(a.result().aslTotal[0], 60000);
  EXPECT_EQ(a.result().aslTotal[1], 31000) << "an unfinished car halves";
  EXPECT_FLOAT_EQ(a.result().fRaceValue, 0.375f);
  a.tick(&notifier, nullptr, &collect, &sent);
  EXPECT_EQ(sent.packets.size(), 3u) << "no more sends once arbitrated";
  battle::sGoalRecord back;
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
  a.finish();
  battle::sGoalRecord peer;
  peer.aslTotal[0] = 70000;
  deliver(notifier, peer);
  a.tick(&notifier, nullptr, nullptr, nullptr);
  EXPECT_EQ(a.result().aslTotal[0], 60000);
  EXPECT_NE(a.getState(), cGoalArbiter::kARBITRATED);
}

TEST(GoalArbiter, TotalsOfTheTimedSections) {
  const int32_t all[6] = {10000, 10000, 10000, 10000, 10000, 10000};
  EXPECT_EQ(cGoalArbiter::total(all, 6), 60000);
  const int32_t missing[6] = {10000, 10000, 0, 10000, 10000, 10000};
  EXPECT_EQ(cGoalArbiter::total(missing, 6), 0);
  EXPECT_EQ(cGoalArbiter::total(nullptr, 6), 0);
}

}  // namespace
