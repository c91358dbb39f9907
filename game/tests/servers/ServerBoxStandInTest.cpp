// The server box's status side against the cabinet's own server-box monitor, inside a private
// network namespace: the monitor finds the box by its broadcast search, the box relays the
// pairing requests of seats 1 and 2 with their true addresses (the monitor then links with its
// pair's alives and hosts the store match server as the odd seat), keeps answering the alives,
// and tells a cabinet whose seat another address holds that the seat is used twice. The record
// reader's refusals are a table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>

#include "game/network/HostStatus.h"
#include "game/network/StoreMonitor.h"
#include "game/tests/network/StoreNetFixture.h"
#include "tools/servers/StoreBoxStatus.h"

namespace {

using storenet_test::bytes;
using storenet_test::entry;
using storenet_test::parse;
using storenet_test::Peer;

constexpr uint16_t kPort = cStoreServerMonitor::kPort;
constexpr uint32_t kSeat1 = 0xC0A84231u;  // 192.168.66.49
constexpr uint32_t kSeat2 = 0xC0A84232u;  // .50
constexpr uint32_t kBox = 0x0A000001u;    // 10.0.0.1

class CabinetHost : public iStoreMonitorHost {
public:
  bool useServerBox() const override { return true; }
  int32_t seat() const override { return seatNumber; }
  uint16_t monitorPort() const override { return 13345; }
  uint16_t storeDbPort() const override { return 11876; }
  uint32_t releaseVersion() const override { return 321; }
  uint16_t placeId() const override { return 0x0ABC; }
  void serial(char out[32]) const override { std::strcpy(out, "ABCD-EFGHIJKLMNOPQRS"); }
  uint32_t ownAddress() const override { return kSeat1; }
  uint32_t appModeWord() const override { return 0x01000000u; }
  bool isRootSequenceRunning() const override { return true; }
  int32_t nowSeconds() const override { return static_cast<int32_t>(std::time(nullptr)); }
  void pointStoreDatabase(uint32_t address, uint16_t port) override {
    dbAddress = address;
    dbPort = port;
  }
  int32_t seatNumber = 1;
  uint32_t dbAddress = 0;
  uint16_t dbPort = 0;
};

// A record as a cabinet's monitor writes it.
sHostStatus cabinetRecord(uint32_t type, uint8_t seat, char group) {
  sHostStatus r;
  r.clear();
  r.ulType = type;
  r.ucSeat = seat;
  r.cGroup = group;
  r.ulFlags = sHostStatus::kFLAG_SERVER_BOX;
  r.slTime = static_cast<int32_t>(std::time(nullptr));
  return r;
}

TEST(ServerBoxStatusReader, AnswersSearchesQueriesAndAlivesAndRefusesWhatNoCabinetSends) {
  struct Case {
    const char* what;
    sHostStatus record;
    size_t size;
    int32_t answers;
    uint32_t answerType;
  };
  auto with = [](sHostStatus r, auto change) {
    change(r);
    return r;
  };
  const sHostStatus search = cabinetRecord(sHostStatus::kTYPE_BOX_SEARCH, 1, 'A');
  const Case cases[] = {
      {"search", search, sHostStatus::kSize, 1, sHostStatus::kTYPE_BOX_ANSWER},
      {"query", cabinetRecord(sHostStatus::kTYPE_QUERY, 0, 'Z'), sHostStatus::kSize, 1, sHostStatus::kTYPE_ALIVE},
      {"alive", cabinetRecord(sHostStatus::kTYPE_ALIVE, 3, 'B'), sHostStatus::kSize, 1, sHostStatus::kTYPE_ALIVE},
      {"lone pairing request", cabinetRecord(sHostStatus::kTYPE_PAIRING_REQUEST, 1, 'A'), sHostStatus::kSize, 0, 0},
      {"short record", search, sHostStatus::kMinSize, 0, 0},
      {"long record", search, sHostStatus::kSize + 1, 0, 0},
      {"other marks", with(search, [](sHostStatus& r) { r.acMark[1] = 'W'; }), sHostStatus::kSize, 0, 0},
      {"another box", with(search, [](sHostStatus& r) { r.cKind = 'S'; }), sHostStatus::kSize, 0, 0},
      {"box seat", with(search, [](sHostStatus& r) { r.ucSeat = 0xFF; }), sHostStatus::kSize, 0, 0},
      {"pair-link record", with(search, [](sHostStatus& r) { r.ulFlags = 0; }), sHostStatus::kSize, 0, 0},
      {"store match mode", cabinetRecord(sHostStatus::kTYPE_STORE_MATCH_MODE, 1, 'A'), sHostStatus::kSize, 0, 0},
  };
  for (const Case& c : cases) {
    servers::StoreBoxStatus box(kBox);
    std::vector<uint8_t> b(sHostStatus::kSize + 1, 0);
    c.record.write(b.data());
    const auto out = box.take(kSeat1, kPort, b.data(), c.size, 1000);
    ASSERT_EQ(static_cast<int32_t>(out.size()), c.answers) << c.what;
    if (c.answers == 0) continue;
    EXPECT_EQ(out[0].address, kSeat1) << c.what;
    EXPECT_EQ(out[0].port, kPort) << c.what;
    const sHostStatus a = parse(out[0].bytes);
    EXPECT_EQ(a.ulType, c.answerType) << c.what;
    // What the monitor takes a box's record by.
    EXPECT_EQ(a.cKind, 'S') << c.what;
    EXPECT_EQ(a.cVersion, 'R') << c.what;
    EXPECT_EQ(a.ucSeat, 0xFF) << c.what;
    EXPECT_NE(a.ulFlags & sHostStatus::kFLAG_SERVER_BOX, 0u) << c.what;
    EXPECT_EQ(a.ulAddress, kBox) << c.what;
    EXPECT_EQ(a.slTime, 1000) << c.what;
  }
}

TEST(ServerBoxStatusReader, ASeatIsHeldByItsAddressUntilItFallsSilent) {
  servers::StoreBoxStatus box(kBox);
  const auto alive = bytes(cabinetRecord(sHostStatus::kTYPE_ALIVE, 1, 'A'));
  ASSERT_EQ(box.take(kSeat1, kPort, alive.data(), alive.size(), 1000).size(), 1u);
  const auto twice = box.take(kSeat2, kPort, alive.data(), alive.size(), 1010);
  ASSERT_EQ(twice.size(), 1u);
  const sHostStatus conflict = parse(twice[0].bytes);
  EXPECT_EQ(conflict.ulType, sHostStatus::kTYPE_SEAT_CONFLICT);
  EXPECT_EQ(conflict.ulParam, sHostStatus::kSEAT_CONFLICT_PARAM);
  EXPECT_EQ(twice[0].address, kSeat2);
  EXPECT_EQ(box.seats().at(1), kSeat1);
  // Seat 0 is never a conflict; a seat silent past the limit is free again.
  const auto ungrouped = bytes(cabinetRecord(sHostStatus::kTYPE_ALIVE, 0, 'Z'));
  EXPECT_EQ(parse(box.take(kSeat2, kPort, ungrouped.data(), ungrouped.size(), 1010)[0].bytes).ulType,
            sHostStatus::kTYPE_ALIVE);
  const auto later = box.take(kSeat2, kPort, alive.data(), alive.size(), 1000 + servers::StoreBoxStatus::kSeatHoldS + 1);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(parse(later[0].bytes).ulType, sHostStatus::kTYPE_ALIVE);
  EXPECT_EQ(box.seats().at(1), kSeat2);
  EXPECT_EQ(box.conflicts, 1);
}

TEST(ServerBoxStatusReader, PairingRequestsAreRelayedOnlyWithinAGroupWithTheirSendersAddresses) {
  servers::StoreBoxStatus box(kBox);
  // On the namespace's loopback a datagram to the box leaves from the box's address: seat 1's
  // record names its own; seat 2's names none and is known by its source.
  sHostStatus one = cabinetRecord(sHostStatus::kTYPE_PAIRING_REQUEST, 1, 'A');
  one.ulAddress = kSeat1;
  const auto a = bytes(one);
  const auto other = bytes(cabinetRecord(sHostStatus::kTYPE_PAIRING_REQUEST, 4, 'B'));
  const auto two = bytes(cabinetRecord(sHostStatus::kTYPE_PAIRING_REQUEST, 2, 'A'));
  EXPECT_TRUE(box.take(kBox, kPort, a.data(), a.size(), 1000).empty());
  EXPECT_TRUE(box.take(0xC0A84234u, kPort, other.data(), other.size(), 1000).empty());
  const auto out = box.take(kSeat2, kPort, two.data(), two.size(), 1001);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].address, kSeat2);
  EXPECT_EQ(parse(out[0].bytes).ucSeat, 1);
  EXPECT_EQ(parse(out[0].bytes).ulAddress, kSeat1);
  EXPECT_EQ(out[1].address, kSeat1);
  EXPECT_EQ(parse(out[1].bytes).ucSeat, 2);
  EXPECT_EQ(parse(out[1].bytes).ulAddress, kSeat2);
  EXPECT_EQ(box.relayed, 2);
  // A record from the box's own address naming no cabinet is the box's own echo: unanswered.
  EXPECT_TRUE(box.take(kBox, kPort, two.data(), two.size(), 1002).empty());
}

class ServerBoxStandIn : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(servicetest::addLoopbackAddress("lo:7", "10.0.0.1"));
    ASSERT_TRUE(box_.start("10.0.0.1", "192.168.66.255", kPort));
    seat2_ = std::make_unique<Peer>("192.168.66.50", kPort);
    ASSERT_TRUE(seat2_->ok());
    monitor_ = std::make_unique<cStoreServerMonitor>(&host_);
    // Without the pool the monitor is set up and its passes are the test's to run.
    monitor_->initialize();
  }
  void TearDown() override {
    monitor_.reset();
    box_.stop();
  }
  // Passes until the condition holds, at most ten seconds: each as soon as a datagram waits or
  // after at most 20 ms (a pass without one makes the monitor's periodic sends). The monitor
  // hears its own broadcast search, so a datagram nearly always waits while it searches: every
  // pass leaves the box's thread a moment, and the bound is time, not a count of passes, which
  // a loaded machine would use up before the box ever ran.
  template <class F>
  bool passUntil(F condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      for (int j = 0; j < 36 && monitor_->pSocket->polling() == 0; ++j)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      monitor_->pass();
    }
    return condition();
  }
  // Seat 2's record, with its own address as a monitor writes it, to the box or to seat 1.
  void says(sHostStatus r, const char* to = "10.0.0.1") {
    r.ulAddress = kSeat2;
    seat2_->sendTo(bytes(r), entry(to, kPort));
  }

  servers::StoreBoxStatus box_;
  CabinetHost host_;
  std::unique_ptr<Peer> seat2_;
  std::unique_ptr<cStoreServerMonitor> monitor_;
};

TEST_F(ServerBoxStandIn, TheCabinetFindsTheBoxAndLinksWithItsPairThroughIt) {
  ASSERT_TRUE(passUntil([&] { return monitor_->slLinkState == cStoreMonitor::kLINK_RUNNING; }));
  EXPECT_EQ(monitor_->getBoxHost()->ulAddress, kBox);
  EXPECT_EQ(host_.dbAddress, kBox);
  EXPECT_EQ(host_.dbPort, 11876);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);

  // Seat 2 asks the box for its pair; seat 1's request comes back to it through the box.
  says(cabinetRecord(sHostStatus::kTYPE_PAIRING_REQUEST, 2, 'A'));
  ASSERT_TRUE(passUntil([&] { return monitor_->slPairState == cStoreMonitor::kPAIR_CANDIDATE; }));
  EXPECT_EQ(monitor_->getPairHost()->ulAddress, kSeat2);
  sHostStatus relayed;
  for (int i = 0; i < 16; ++i) {
    relayed = parse(seat2_->receive());
    if (relayed.ulType == sHostStatus::kTYPE_PAIRING_REQUEST) break;
  }
  ASSERT_EQ(relayed.ulType, sHostStatus::kTYPE_PAIRING_REQUEST);
  EXPECT_EQ(relayed.ucSeat, 1);
  EXPECT_EQ(relayed.cGroup, 'A');
  EXPECT_EQ(relayed.ulAddress, kSeat1);

  // The pair's alives straight to seat 1 link it; as the odd seat it hosts the match server.
  for (int i = 0; i < 11; ++i) says(cabinetRecord(sHostStatus::kTYPE_ALIVE, 2, 'A'), "192.168.66.49");
  ASSERT_TRUE(passUntil([&] { return monitor_->slPairState == cStoreMonitor::kPAIR_LINKED; }));
  EXPECT_TRUE(monitor_->isPrimarySeat());
  EXPECT_NE(monitor_->pServer, nullptr);
  EXPECT_EQ(box_.seats().at(1), kSeat1);
  EXPECT_EQ(box_.seats().at(2), kSeat2);
  EXPECT_EQ(box_.conflicts, 0);
}

TEST_F(ServerBoxStandIn, TheBoxAnswersTheAlivesAndStopsACabinetWhoseSeatIsTaken) {
  ASSERT_TRUE(passUntil([&] { return monitor_->slLinkState == cStoreMonitor::kLINK_RUNNING; }));
  // The box's alives carry its clock on: the record the monitor holds is renewed.
  ASSERT_TRUE(passUntil([&] { return monitor_->getBoxHost()->ulType == sHostStatus::kTYPE_ALIVE; }));
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);

  // Another address now claims seat 1 ... and is refused; seat 1 itself goes on.
  says(cabinetRecord(sHostStatus::kTYPE_ALIVE, 1, 'A'));
  sHostStatus answer = parse(seat2_->receive());
  EXPECT_EQ(answer.ulType, sHostStatus::kTYPE_SEAT_CONFLICT);
  EXPECT_EQ(answer.ulParam, sHostStatus::kSEAT_CONFLICT_PARAM);
  EXPECT_EQ(box_.seats().at(1), kSeat1);

  // A cabinet that starts on a seat another one holds is stopped.
  monitor_.reset();
  host_.seatNumber = 2;
  says(cabinetRecord(sHostStatus::kTYPE_ALIVE, 2, 'A'));
  ASSERT_EQ(parse(seat2_->receive()).ulType, sHostStatus::kTYPE_ALIVE);
  monitor_ = std::make_unique<cStoreServerMonitor>(&host_);
  monitor_->initialize();
  ASSERT_TRUE(passUntil([&] { return monitor_->slLinkState == cStoreMonitor::kLINK_STOPPED; }));
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_SEAT_USED_TWICE);
}

}  // namespace
