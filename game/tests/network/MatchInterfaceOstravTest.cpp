// The online match interface against the fake online match server (TCP on 127.0.0.1, UDP on
// 192.168.66.77), the offered peer cabinets (.50) and the kernel's echo answers for the router,
// in the test's private network namespace; this cabinet is .49. The game clock runs four times
// as fast as real time, and a test jumps it over a deadline when it means to.
#include "game/network/MatchInterfaceOstrav.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/app/GameSession.h"
#include "game/network/NetworkClock.h"
#include "game/network/UDPClient.h"
#include "game/network/VyntMatch.h"
#include "game/playerdata/Player.h"
#include "game/tests/network/MatchFakes.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"

namespace {

using matchtest::message;
using storenet_test::entry;
using storenet_test::eventually;

constexpr const char* kCabinet = "192.168.66.49";
constexpr const char* kPeer = "192.168.66.50";
constexpr const char* kServer = "192.168.66.77";
constexpr uint16_t kUdpSend = 12353;
constexpr uint16_t kUdpRecv = 12354;
constexpr uint16_t kPeerPort = 40100;
constexpr uint16_t kSecondPeerPort = 40200;
constexpr uint16_t kRelayPort = 40300;
constexpr uint32_t kOwnId = 0x01020304;
constexpr uint32_t kRelayId = 0x0A0B0C0D;
constexpr uint32_t kPeerId = 0x55667788;

std::atomic<int32_t> g_offset{0};
int32_t testClock() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms * 4) + static_cast<uint32_t>(g_offset.load()));
}
void quickSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::microseconds(ms > 0 ? 200 : 0)); }
uint32_t fixedSeconds() { return 1000; }

// Records every change of the progress; the router's clock may run late.
class Online : public cMatchInterfaceOstrav {
public:
  std::vector<int32_t> path() {
    std::lock_guard<std::mutex> lock(m_);
    return path_;
  }
  std::atomic<uint32_t> routerLate{0};

protected:
  void progressChanged(int32_t, int32_t to) override {
    std::lock_guard<std::mutex> lock(m_);
    path_.push_back(to);
  }
  uint32_t routerClock() const override { return cMatchInterfaceOstrav::routerClock() + routerLate.load(); }

private:
  std::mutex m_;
  std::vector<int32_t> path_;
};

uint32_t hostOrder(const char* address) {
  in_addr a{};
  inet_pton(AF_INET, address, &a);
  return ntohl(a.s_addr);
}

std::vector<uint8_t> login() {
  std::vector<uint8_t> m = message(0, 8);
  le::put32(m.data() + 4, kOwnId);
  return m;
}

std::vector<uint8_t> offer(uint16_t port, const char* shop) {
  std::vector<uint8_t> m = message(7, 176);
  le::put32(m.data() + 4, hostOrder(kPeer));
  le::put16(m.data() + 8, port);
  le::put16(m.data() + 10, port);
  le::put16(m.data() + 24, 321);
  m[28] = 13;
  m[32] = 5;
  m[33] = static_cast<uint8_t>(-3);
  m[34] = 99;  // not a tuning value
  m[35] = 7;
  m[36] = 11;
  std::memcpy(m.data() + 48, shop, std::strlen(shop));
  std::memset(m.data() + 112, 'N', 64);  // a full nickname: no terminator
  return m;
}

const uint8_t kKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

std::vector<uint8_t> direct() {
  std::vector<uint8_t> m = message(12, 40);
  le::put32(m.data() + 4, 777001);
  le::put32(m.data() + 12, kPeerId);
  m[16] = 3;
  m[17] = 0;
  std::memcpy(m.data() + 24, kKey, 16);
  return m;
}

std::vector<uint8_t> relayed() {
  std::vector<uint8_t> m = message(11, 48);
  le::put32(m.data() + 4, hostOrder(kPeer));  // the relay: pings on one port, registrations on the other
  le::put16(m.data() + 8, kSecondPeerPort);
  le::put16(m.data() + 10, kRelayPort);
  le::put32(m.data() + 12, 777002);
  le::put32(m.data() + 16, kRelayId);
  le::put32(m.data() + 20, kPeerId);
  m[24] = 4;
  m[25] = 1;
  std::memcpy(m.data() + 32, kKey, 16);
  return m;
}

std::vector<uint8_t> course(uint32_t number, uint32_t boost) {
  std::vector<uint8_t> m = message(19, 12);
  le::put32(m.data() + 4, number);
  le::put32(m.data() + 8, boost);
  return m;
}

std::vector<uint8_t> start(uint32_t time) {
  std::vector<uint8_t> m = message(21, 8);
  le::put32(m.data() + 4, time);
  return m;
}

// Everything up to the match decision: login, entry accepted, one offer.
std::vector<matchtest::MatchStep> untilOffer() {
  return {{-1, {login()}}, {1, {message(2, 4), offer(kPeerPort, "SHOP ONE")}}};
}

std::vector<matchtest::MatchStep> fullRun(const std::vector<uint8_t>& decision) {
  std::vector<matchtest::MatchStep> s = untilOffer();
  s.push_back({8, {decision}});
  s.push_back({13, {message(17, 4)}});
  s.push_back({16, {course(6, 1)}});
  s.push_back({20, {start(123456)}});
  return s;
}

class MatchInterfaceOstravTest : public playerdata_test::PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    gstest::installTestKeyTable();
    previousClock_ = network::setGameClockFunction(testClock);
    previousSleep_ = network::setSleepFunction(quickSleep);
    previousSeconds_ = cMatchInterface::setSecondsFunction(fixedSeconds);
    g_offset = 0;
    cConfig& c = system_.Config;
    std::snprintf(c.strMatchServerAddr, sizeof c.strMatchServerAddr, "%s", kServer);
    c.usMatchServerPortUdpSend = kUdpSend;
    c.usMatchServerPortUdpRecv = kUdpRecv;
    c.usMatchPortPairCount = 1;
    c.usMatchPortPairIndex = 0;
    c.nSeatNumber = 1;
    c.bOwnUdpPortFromHost = true;
    c.bConnectionTest = true;
    std::snprintf(c.strRouterHost, sizeof c.strRouterHost, "localhost");
    pool_ = std::make_unique<cJobThread>();
    cJobThread::_pInstance = pool_.get();
    pool_->initialize(4);
    session_ = std::make_unique<cGameSession>();
    cGameSession::_pInstance = session_.get();
    session_->pPlayer = new cPlayer();
    session_->pPlayer->playerData.userID = 4242;
    session_->pPlayer->playerData.driverClass.classIndex = 9;
    session_->pOpponent = new cPlayer();
    ASSERT_TRUE(server_.start());
    ASSERT_TRUE(udp_.start(kServer, kUdpSend, kUdpRecv, kCabinet, kUdpSend));
    ASSERT_TRUE(peer_.start(kPeer, kPeerPort, kCabinet, kUdpSend));
    ASSERT_TRUE(secondPeer_.start(kPeer, kSecondPeerPort, kCabinet, kUdpSend));
    ASSERT_TRUE(relay_.start(kPeer, kRelayPort + 1, kRelayPort, kCabinet, kUdpSend));
  }
  void TearDown() override {
    if (session_ != nullptr) {
      delete session_->pMatchInterface;
      session_->pMatchInterface = nullptr;
    }
    udp_.stop();
    peer_.stop();
    secondPeer_.stop();
    relay_.stop();
    server_.stop();
    session_.reset();
    cGameSession::_pInstance = nullptr;
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    if (previousClock_ != nullptr) {
      network::setGameClockFunction(previousClock_);
      network::setSleepFunction(previousSleep_);
      cMatchInterface::setSecondsFunction(previousSeconds_);
    }
    gstest::installTestKeyTable(false);
    PlayerDataFixture::TearDown();
  }

  // A new interface held by the session, initialised towards the fake server.
  Online* begin(std::vector<matchtest::MatchStep> steps, uint16_t tcpPort = 0) {
    server_.setSteps(std::move(steps));
    auto* match = new Online;
    session_->pMatchInterface = match;
    EXPECT_EQ(match->initialize(), 1);
    match->getTCP()->setServer(entry("127.0.0.1", tcpPort != 0 ? tcpPort : server_.port()));
    return match;
  }
  static bool reach(Online* match, int32_t progress) {
    return eventually([&] { return match->getProgress() == progress; });
  }
  // Commands of a type the server received.
  std::vector<std::vector<uint8_t>> commands(int16_t type) {
    std::vector<std::vector<uint8_t>> out;
    for (const matchtest::Command& c : server_.commands())
      if (static_cast<int16_t>(le::get16(c.plain.data())) == type) out.push_back(c.plain);
    return out;
  }
  // The run from the decision to the end, as the sequences drive it.
  void finishRun(Online* match) {
    ASSERT_TRUE(reach(match, 12)) << match->getProgress();
    EXPECT_TRUE(match->requestOpponentInfo());
    ASSERT_TRUE(reach(match, 17)) << match->getProgress() << " result " << match->getResult();
    EXPECT_FALSE(match->isCourseDecided());
    match->sendCourseSelectReady();
    ASSERT_TRUE(reach(match, 18));
    EXPECT_TRUE(match->isCourseDecided());
    EXPECT_EQ(match->getCourseNumber(), 6);
    EXPECT_TRUE(match->isBoostEnable());
    EXPECT_EQ(session_->ucBoost, 1);
    EXPECT_EQ(match->getStartTime(), -1) << "before the start message";
    EXPECT_EQ(match->getProgress(), 18);
    match->sendRaceStartReady();
    int32_t startTime = -1;
    ASSERT_TRUE(eventually([&] { return (startTime = match->getStartTime()) > 0; }));
    EXPECT_EQ(startTime, 123456);
    ASSERT_TRUE(reach(match, 20));
    EXPECT_EQ(match->getResult(), 1);
    EXPECT_EQ(match->getSyncTimeOffset(), 0) << "cleared once the start is delivered";
  }

  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cGameSession> session_;
  matchtest::FakeMatchServer server_;
  matchtest::FakeMatchUdpServer udp_;
  matchtest::FakePeerCabinet peer_;
  matchtest::FakePeerCabinet secondPeer_;
  matchtest::FakeMatchUdpServer relay_;
  network::GameClockFunction previousClock_ = nullptr;
  network::SleepFunction previousSleep_ = nullptr;
  cMatchInterface::SecondsFunction previousSeconds_ = nullptr;
};

const std::vector<int32_t> kFullPath = {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20};

TEST_F(MatchInterfaceOstravTest, DirectDecisionRunsTheWholePathToAMatch) {
  Online* match = begin(fullRun(direct()));
  EXPECT_EQ(match->getStartTime(), -1);
  EXPECT_EQ(match->getCourseNumber(), static_cast<int32_t>(0xFFFF00FFu));
  ASSERT_EQ(match->entry(), 1);
  ASSERT_NO_FATAL_FAILURE(finishRun(match));
  EXPECT_EQ(match->path(), kFullPath);
  EXPECT_EQ(match->getOwnUdpId(), kOwnId);

  // The UDP side: registered both ports with the login's id, the first packet went out.
  EXPECT_GE(udp_.kind2.load(), 1);
  EXPECT_GE(udp_.kind1.load(), 1);
  EXPECT_EQ(udp_.lastRegistrationId.load(), kOwnId);
  EXPECT_EQ(udp_.lastPunchId.load(), kOwnId);
  EXPECT_GE(udp_.firstPackets.load(), 1);

  // The entry record and the connection test's report.
  const auto entries = commands(1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(le::get32(entries[0].data() + 8), 4242u);
  EXPECT_EQ(entries[0][16], 9) << "the driver class outside an event";
  EXPECT_EQ(entries[0][157], 9);
  const auto reports = commands(8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_LT(le::get16(reports[0].data() + 4), 1000) << "the peer answered: a measured round trip";
  EXPECT_EQ(le::get16(reports[0].data() + 6), 0) << "no probe lost";
  EXPECT_GE(peer_.traces.load(), 10) << "hole punching and the load test";
  EXPECT_EQ(commands(13).size(), 1u);

  // The opponent record: the decision's fields and the stored offer's.
  const cMatchInterface::sOpponent& o = match->getOpponent();
  EXPECT_EQ(o.slUserId, 777001);
  EXPECT_EQ(o.slPeerUdpId, static_cast<int32_t>(kPeerId));
  EXPECT_EQ(o.slValueA, 3);
  EXPECT_EQ(o.slValueB, 0);
  EXPECT_EQ(std::memcmp(o.aucKey, kKey, 16), 0);
  EXPECT_EQ(o.ucAreaCode, 13);
  EXPECT_EQ(o.ssPlaceId, 321);
  EXPECT_STREQ(o.acShopName, "SHOP ONE");
  EXPECT_EQ(std::string(o.acShopNickname, 64), std::string(64, 'N'));
  EXPECT_EQ(o.ucDriverClass, 11);
  EXPECT_EQ(match->getMatchingWaitTime(), 0) << "decided in the second the entry went out";

  // The match settings take the offer's four tuning bytes (+32, +33, +32, +35).
  EXPECT_EQ(system_.ascHandlingAdjust[0], 5);
  EXPECT_EQ(system_.ascHandlingAdjust[1], -3);
  EXPECT_EQ(system_.ascHandlingAdjust[2], 5);
  EXPECT_EQ(system_.ascHandlingAdjust[3], 7);

  // The opponent's player data, and the record request with it.
  auto* other = dynamic_cast<cPlayer*>(session_->pOpponent);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->playerData.userID, 777001);
  EXPECT_STREQ(other->playerData.storeName, "SHOP ONE");
  EXPECT_EQ(other->playerData.driverClass.classIndex, 11);
  ASSERT_EQ(db.calls.size(), 1u);
  EXPECT_EQ(db.calls[0], "getEnemy");
  EXPECT_EQ(db.records[0], &other->playerData);

  // Pings went to the peer with the cabinet's id in both words; the router was pinged.
  EXPECT_GT(peer_.pings.load(), 4);
  EXPECT_EQ(peer_.pingIdA.load(), kOwnId);
  EXPECT_EQ(peer_.pingIdB.load(), kOwnId);
  EXPECT_TRUE(eventually([&] { return match->getJob().isFinished(); }));
}

TEST_F(MatchInterfaceOstravTest, RelayedDecisionMovesTheEndpointsAndTheId) {
  Online* match = begin(fullRun(relayed()));
  ASSERT_EQ(match->entry(), 1);
  ASSERT_NO_FATAL_FAILURE(finishRun(match));
  EXPECT_EQ(match->path(), kFullPath);
  EXPECT_EQ(match->getOwnUdpId(), kRelayId);
  EXPECT_EQ(relay_.punchRequests.load(), 1) << "the relay registration";
  EXPECT_EQ(relay_.lastPunchId.load(), kRelayId) << "with the new id";
  EXPECT_EQ(udp_.lastPunchId.load(), kOwnId) << "the server saw only the login's id";
  const cUDPClient* client = match->getUDPClient();
  EXPECT_EQ(ntohs(client->getDataPeer()._addr.sin_port), kSecondPeerPort);
  EXPECT_GT(secondPeer_.pings.load(), 4) << "the pings go to the first relay endpoint";
  EXPECT_EQ(secondPeer_.pingIdA.load(), kRelayId);
  EXPECT_EQ(match->getOpponent().slUserId, 777002);
  EXPECT_EQ(match->getOpponent().slValueA, 4);
  EXPECT_EQ(match->getOpponent().slValueB, 1);
}

TEST_F(MatchInterfaceOstravTest, SyncOffsetComesFromTheShortestPing) {
  // The first ping is answered late and with another clock: its round trip is the longest.
  peer_.lead = 1234;
  peer_.firstLead = 50000;
  peer_.holdFirstMs = 200;
  Online* match = begin(fullRun(direct()));
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 12));
  EXPECT_EQ(match->getSyncTimeOffset(), 0) << "not measured before the synchronisation";
  match->requestOpponentInfo();
  ASSERT_TRUE(reach(match, 17));
  const int32_t offset = match->getSyncTimeOffset();
  EXPECT_GE(offset, 1234);
  EXPECT_LT(offset, 2000) << "the lead plus half the shortest round trip";
  EXPECT_EQ(match->getUDPClient()->slTimeBase, offset);
  match->leave();
  EXPECT_EQ(match->getProgress(), 0);
  EXPECT_EQ(commands(4).size(), 1u) << "leave sends its command";
  EXPECT_TRUE(match->getJob().isFinished());
}

}  // namespace
