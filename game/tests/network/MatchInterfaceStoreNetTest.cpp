// The store match interface against the store match service of this seat (.49) and a pair
// cabinet (.50) that the test plays with its own store match client, in the shop network of the
// test's private namespace. The matching job runs on a job pool; the game clock is the test's.
#include "game/network/MatchInterfaceStoreNet.h"
#include "game/network/StoreAbortPacket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameSession.h"
#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchClient.h"
#include "game/network/StoreMatchServer.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/playerdata/Player.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/JobThread.h"
#include "platform/tests/TraceSetting.h"

namespace {

using storenet_test::entry;

std::atomic<int32_t> g_clock{70000};
int32_t testClock() { return g_clock.load(); }
void quickSleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::microseconds(ms > 0 ? 200 : 0));
}

constexpr uint32_t kOwn = 0xC0A84231u;
constexpr uint32_t kPairHost = 0xC0A84232u;

// The store as the monitors would report it.
class StoreNet : public cMatchInterfaceStoreNet {
public:
  bool healthy = true;
  std::atomic<int> matchModeOn{0};
  std::atomic<int> matchModeOff{0};

  // The job calls the hooks below to its end.
  ~StoreNet() override { stopMatching(); }

protected:
  bool isStoreNetworkHealthy() const override { return healthy; }
  bool isPrimarySeat() const override { return true; }
  uint32_t ownAddress() const override { return kOwn; }
  uint32_t pairAddress() const override { return kPairHost; }
  void setStoreMatchMode(bool on) override { (on ? matchModeOn : matchModeOff)++; }
};

class MatchInterfaceStoreNetTest : public playerdata_test::PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    previousClock_ = network::setGameClockFunction(testClock);
    previousSleep_ = network::setSleepFunction(quickSleep);
    g_clock = 70000;
    pool_ = std::make_unique<cJobThread>();
    cJobThread::_pInstance = pool_.get();
    pool_->initialize(3);
    session_ = std::make_unique<cGameSession>();
    cGameSession::_pInstance = session_.get();
    session_->pPlayer = new cPlayer();
    session_->pPlayer->playerData.setDriverName("ALPHA");
    session_->pPlayer->playerData.driverClass.classIndex = 9;
    session_->slLocalSide = 0;
  }
  void TearDown() override {
    if (session_ != nullptr) {
      delete session_->pMatchInterface;
      session_->pMatchInterface = nullptr;
    }
    session_.reset();
    cGameSession::_pInstance = nullptr;
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    if (previousClock_ != nullptr) network::setGameClockFunction(previousClock_);
    network::setSleepFunction(previousSleep_);
    PlayerDataFixture::TearDown();
  }
  // Binds the pair's client to .50 as its cabinet's socket would be.
  static void bindPair(cStoreMatchClient& c) {
    cHostEntry e = entry("192.168.66.50", 0);
    ::bind(c.socket._nDescriptor, reinterpret_cast<const sockaddr*>(&e._addr), sizeof e._addr);
  }
  // Runs the service and the pair (which reacts to its replies as a cabinet would) until the
  // condition holds; bounded.
  template <class F>
  bool runUntil(cStoreMatchServer* server, cStoreMatchClient* pair, F condition) {
    return storenet_test::eventually([&] {
      if (server != nullptr) server->execute();
      if (pair != nullptr) react(*pair);
      return condition();
    });
  }
  void react(cStoreMatchClient& pair) {
    const uint32_t r = pair.receiveCommand();
    if (r == kSMS_LOGIN_OK) pair.entry(&pairPlayer_.playerData, 0);
    if (r == kSMS_PAIRING) pair.sendCommand(kSMS_OFFER_OK);
  }

  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cGameSession> session_;
  cPlayer pairPlayer_;
  network::GameClockFunction previousClock_ = nullptr;
  network::SleepFunction previousSleep_ = nullptr;
};

TEST_F(MatchInterfaceStoreNetTest, AFullRunEndsMatchedWithTheStartTime) {
  cStoreMatchServer server;
  server.setLoginHosts(kOwn, kPairHost);
  ASSERT_TRUE(server.start(kSERVER_STARTER_OWN));
  auto* match = new StoreNet;
  session_->pMatchInterface = match;
  session_->pOpponent = new cPlayer();
  // Without a client there is no course and no start.
  EXPECT_EQ(match->getCourseNumber(), static_cast<int32_t>(0xFFFF00FFu));
  EXPECT_EQ(match->getStartTime(), -1);
  EXPECT_FALSE(match->isBoostEnable());
  ASSERT_EQ(match->initialize(), 1);
  ASSERT_NE(match->getUDPClient(), nullptr);
  ASSERT_NE(match->getClient(), nullptr);
  EXPECT_EQ(match->getStartTime(), -1);
  ASSERT_EQ(match->entry(), 1);

  pairPlayer_.playerData.setDriverName("BRAVO");
  pairPlayer_.playerData.userID = 5150;
  pairPlayer_.playerData.driverClass.classIndex = 3;
  cStoreMatchClient pair;
  pair.init();
  pair.connect(kOwn);
  bindPair(pair);
  ASSERT_TRUE(runUntil(&server, nullptr, [&] { return match->getProgress() >= 7; }));
  pair.login(&pairPlayer_.playerData, 1);
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 12; }))
      << match->getProgress() << " server steps " << server.aslStep[0] << "," << server.aslStep[1];
  EXPECT_EQ(match->getOpponent().slValueB, 0) << "this seat starts first: the higher class";
  EXPECT_EQ(match->getOpponent().slUserId, -1);
  EXPECT_EQ(match->getResult(), 0);
  EXPECT_TRUE(match->requestOpponentInfo());
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 16; }));
  // The opponent's record came over from the pair's login.
  auto* opponent = dynamic_cast<cPlayer*>(session_->pOpponent);
  ASSERT_NE(opponent, nullptr);
  EXPECT_STREQ(opponent->playerData.driverName, "BRAVO");
  EXPECT_EQ(match->getOpponent().slUserId, 5150);
  EXPECT_EQ(match->getOpponent().slPeerUdpId, 1);
  // Asked again after the hand-over, the data is handed over once more.
  EXPECT_TRUE(match->requestOpponentInfo());
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 16; }));
  match->sendCourseSelectReady();
  pair.sendCommand(kSMS_COURSE_SELECT_READY);
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 17; }));
  EXPECT_FALSE(match->isCourseDecided());
  pktSMServer course;
  course.ulCommand = kSMS_COURSE_NUMBER;
  course.ulLength = 12;
  course.setPayloadWord(0, 6);
  course.setPayloadWord(4, 1);
  pair.sendCommand(course);
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 18; }));
  EXPECT_TRUE(match->isCourseDecided());
  EXPECT_EQ(match->getCourseNumber(), 6);
  EXPECT_TRUE(match->isBoostEnable());
  EXPECT_EQ(session_->ucBoost, 1);
  {
    // Asked every frame until it comes: a developer's trace, not an operator's line.
    vantortest::TraceSetting off(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(match->getStartTime(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  {
    vantortest::TraceSetting on(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(match->getStartTime(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "StartTime : -1\n");
  }
  EXPECT_EQ(match->getProgress(), 18);
  match->sendRaceStartReady();
  pair.sendCommand(kSMS_RACE_START_READY);
  int32_t start = -1;
  ASSERT_TRUE(runUntil(&server, &pair, [&] {
    start = match->getStartTime();
    return start > 0;
  }));
  ASSERT_TRUE(runUntil(&server, &pair, [&] { return match->getProgress() == 20; }));
  EXPECT_EQ(match->getResult(), 1);
  EXPECT_TRUE(storenet_test::eventually([&] { return match->getJob().isFinished(); }));
  EXPECT_EQ(match->getClient(), nullptr) << "the client ends with the job";
  EXPECT_EQ(match->matchModeOn.load(), 1);
  EXPECT_EQ(match->matchModeOff.load(), 1);
  EXPECT_GE(match->getMatchingWaitTime(), -1);
  match->leave();  // at 20: at once
}

// The battle's steps (the condition select's selections, the cars, the goal records) send and
// watch through the published UDP client: the interface publishes its own for the battle, a
// datagram of the pair reaches a watcher added there, and the publication goes with the client.
TEST_F(MatchInterfaceStoreNetTest, TheBattlesUdpClientIsThePublishedOneWhileItLasts) {
  auto* match = new StoreNet;
  session_->pMatchInterface = match;
  ASSERT_EQ(cUDPClient::getInstance(), nullptr);
  ASSERT_EQ(match->initialize(), 1);
  cUDPClient* client = match->getUDPClient();
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(cUDPClient::getInstance(), client);
  constexpr uint16_t kTag = 0x5A5A;
  constexpr int32_t kSize = 24;
  cUDPWatcher watcher(kTag, kSize, 4);
  cUDPClient::getInstance()->addWatcher(&watcher);
  const int pair = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(pair, 0);
  const cHostEntry from = entry("192.168.66.50", 0);
  ASSERT_EQ(::bind(pair, reinterpret_cast<const sockaddr*>(&from._addr), sizeof from._addr), 0);
  const cHostEntry to = entry("192.168.66.49", client->getBoundPort());
  uint8_t datagram[kSize] = {};
  datagram[0] = kTag & 0xFF;
  datagram[1] = kTag >> 8;
  datagram[2] = kSize;
  datagram[16] = 0x77;
  uint8_t got[kSize] = {};
  int polls = 0;
  EXPECT_TRUE(storenet_test::eventually([&] {
    // Sent again now and then: the receive job may not have begun to read yet.
    if (polls++ % 200 == 0) ::sendto(pair, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&to._addr), sizeof to._addr);
    return watcher.getData(got);
  })) << "the pair's datagram never reached the watcher";
  EXPECT_EQ(got[16], 0x77) << "the datagram as the pair sent it";
  ::close(pair);
  client->removeWatcher(&watcher);
  match->cleanup();
  EXPECT_EQ(cUDPClient::getInstance(), nullptr) << "no client left published after the battle's";
}

TEST_F(MatchInterfaceStoreNetTest, CableOutRefusesTheEntryAndQueuesNothing) {
  auto* match = new StoreNet;
  session_->pMatchInterface = match;
  match->healthy = false;
  EXPECT_EQ(match->initialize(), 0);
  EXPECT_EQ(match->getUDPClient(), nullptr);
  EXPECT_EQ(match->entry(), 0);
  EXPECT_EQ(match->getProgress(), 0);
  EXPECT_EQ(match->getJob().getState(), cJobDesc::kSTATE_IDLE);
  EXPECT_EQ(pool_->getQueuedCount(), 0);
  EXPECT_FALSE(match->isEntered());
}

TEST_F(MatchInterfaceStoreNetTest, LoginTimeOutsAndAnotherReplyDuringTheWait) {
  // Nothing answers at .49: three login waits of 3000 ms, then result 2.
  auto* match = new StoreNet;
  session_->pMatchInterface = match;
  ASSERT_EQ(match->initialize(), 1);
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(storenet_test::eventually([&] { return match->getProgress() == 5; }));
  // A reply that is not the login answer does not move the job nor count as a time-out.
  {
    pktSMServer alive;
    alive.ulCommand = kSMS_COURSE_SELECT_START;
    std::vector<uint8_t> bytes(pktSMServer::kSize);
    alive.write(bytes.data());
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const cHostEntry server = entry("192.168.66.49", cStoreMatchServer::kPort);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&server._addr), sizeof server._addr), 0);
    // The job's client sends its login to the service's port: answer it from there.
    uint8_t in[2048];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    pollfd p{fd, POLLIN, 0};
    g_clock += 3001;  // the login is resent after the first wait
    ASSERT_GT(::poll(&p, 1, 10000), 0);
    ASSERT_GT(::recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len), 0);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), len);
    ::close(fd);
  }
  ASSERT_TRUE(storenet_test::eventually([&] { return match->getClient() != nullptr &&
                                                     match->getClient()->abReply[cStoreMatchClient::kFLAG_COURSE_SELECT]; }));
  EXPECT_EQ(match->getProgress(), 5);
  for (int i = 0; i < 3; ++i) {
    g_clock += 3001;
    storenet_test::eventually([&] { return match->getProgress() != 5; });
    if (match->getProgress() == 20) break;
    ASSERT_TRUE(storenet_test::eventually([&] { return match->getProgress() == 5; }));
  }
  ASSERT_TRUE(storenet_test::eventually([&] { return match->getProgress() == 20; }));
  EXPECT_EQ(match->getResult(), 2);
}

TEST_F(MatchInterfaceStoreNetTest, EncodeStampsBothSidesAndTheAbortGoesToThePair) {
  auto* match = new StoreNet;
  session_->pMatchInterface = match;
  session_->slLocalSide = 1;
  uint8_t packet[32];
  std::memset(packet, 0xAB, sizeof packet);
  EXPECT_EQ(match->encodePacket(packet), 0);
  EXPECT_EQ(storenet_test::get32(packet + 8), 1u);
  EXPECT_EQ(packet[12], 255) << "no opponent yet";
  EXPECT_EQ(packet[13], 0xAB);
  session_->pOpponent = new cPlayer();
  EXPECT_EQ(match->encodePacket(packet), 0);
  EXPECT_EQ(storenet_test::get32(packet + 8), 1u);
  EXPECT_EQ(packet[12], 0);
  EXPECT_EQ(packet[16], 0xAB) << "the payload stays plain";
  match->decodePacket(packet, 32);
  EXPECT_EQ(packet[16], 0xAB);
  // The abort packet as this cabinet sends it is its partner's (side 0) to read, not its own.
  uint8_t abortPacket[sStoreAbortPacket::kSize];
  sStoreAbortPacket().encode(abortPacket, match);
  sStoreAbortPacket read;
  ASSERT_TRUE(read.read(abortPacket, sizeof abortPacket));
  EXPECT_TRUE(read.isFromPartnerOf(0));
  EXPECT_FALSE(read.isFromPartnerOf(1));
}

// A store match service of this seat that answers as scripted.
class ScriptedService {
public:
  ScriptedService() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    const cHostEntry at = entry("192.168.66.49", cStoreMatchServer::kPort);
    ok_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&at._addr), sizeof at._addr) == 0;
  }
  ~ScriptedService() { ::close(fd_); }
  bool ok() const { return ok_; }
  // Answers each request received with the replies the script gives for its command.
  template <class Script>
  void serveOnce(Script script) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    uint8_t in[2048];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len);
    pktSMServer request;
    if (n <= 0 || !request.read(in, static_cast<size_t>(n))) return;
    for (const pktSMServer& reply : script(request.ulCommand)) {
      std::vector<uint8_t> bytes(pktSMServer::kSize);
      reply.write(bytes.data());
      ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), len);
    }
  }

private:
  int fd_ = -1;
  bool ok_ = false;
};

pktSMServer reply(uint32_t command, uint32_t length = 0) {
  pktSMServer p;
  p.ulCommand = command;
  p.ulLength = length;
  return p;
}

TEST_F(MatchInterfaceStoreNetTest, FailuresAsOneTable) {
  struct Case {
    const char* name;
    std::vector<pktSMServer> (*script)(uint32_t command);
    int32_t progress;
    int32_t result;
  };
  const Case cases[] = {
      {"the service gives up after the entry",
       [](uint32_t c) {
         if (c == kSMS_LOGIN) return std::vector<pktSMServer>{reply(kSMS_LOGIN_OK)};
         if (c == kSMS_ENTRY) return std::vector<pktSMServer>{reply(kSMS_SERVER_GOING_AWAY)};
         return std::vector<pktSMServer>{};
       },
       -1, 4},
      {"the entry is not accepted",
       [](uint32_t c) {
         if (c == kSMS_LOGIN) return std::vector<pktSMServer>{reply(kSMS_LOGIN_OK)};
         if (c == kSMS_ENTRY) return std::vector<pktSMServer>{reply(kSMS_COURSE_SELECT_START)};
         return std::vector<pktSMServer>{};
       },
       20, 3},
      {"no opponent at the match decision",
       [](uint32_t c) {
         if (c == kSMS_LOGIN) return std::vector<pktSMServer>{reply(kSMS_LOGIN_OK)};
         if (c == kSMS_ENTRY) {
           pktSMServer pairing = reply(kSMS_PAIRING, cStoreMatchServer::kLoginSize);
           pairing.setPayloadWord(cStoreMatchServer::kLoginIndexWord, 0xFFFFFFFFu);
           return std::vector<pktSMServer>{reply(kSMS_ENTRY_OK), pairing};
         }
         if (c == kSMS_OFFER_OK) return std::vector<pktSMServer>{reply(kSMS_OPPONENT_ENTRY, cStoreMatchServer::kEntrySize)};
         return std::vector<pktSMServer>{};
       },
       20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedService service;
    ASSERT_TRUE(service.ok());
    auto* match = new StoreNet;
    delete session_->pMatchInterface;
    session_->pMatchInterface = match;
    ASSERT_EQ(match->initialize(), 1);
    ASSERT_EQ(match->entry(), 1);
    ASSERT_TRUE(storenet_test::eventually([&] {
      service.serveOnce(c.script);
      return match->getJob().isFinished() && match->getJob().getState() == cJobDesc::kSTATE_DONE;
    }));
    EXPECT_EQ(match->getProgress(), c.progress);
    EXPECT_EQ(match->getResult(), c.result);
    EXPECT_EQ(match->matchModeOff.load(), 1);
  }
}

}  // namespace
