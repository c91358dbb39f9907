// The store match client: two cabinets' clients (this one on .49, the pair's on .50) through a
// real store match service, the opponent's record taken over, stale and foreign replies, and
// the match clock converging on the server's.
#include "game/network/StoreMatchClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchServer.h"
#include "game/playerdata/Player.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/tests/playerdata/PlayerDataFixture.h"

namespace {

using playerdata_test::PlayerDataFixture;
using storenet_test::entry;
using storenet_test::Peer;
using storenet_test::put32;

std::atomic<int32_t> g_clock{70000};
int32_t testClock() { return g_clock.load(); }

constexpr uint32_t kOwn = 0xC0A84231u;
constexpr uint32_t kPairHost = 0xC0A84232u;
constexpr uint32_t kFake = 0xC0A8424Du;

// Binds a client's socket to one address of the shop network, as its cabinet's would be.
void bindTo(cStoreMatchClient& c, const char* address) {
  cHostEntry e = entry(address, 0);
  ::bind(c.socket._nDescriptor, reinterpret_cast<const sockaddr*>(&e._addr), sizeof e._addr);
}

class StoreMatchClientTest : public PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    previous_ = network::setGameClockFunction(testClock);
    g_clock = 70000;
  }
  void TearDown() override {
    if (previous_ != nullptr) network::setGameClockFunction(previous_);
    PlayerDataFixture::TearDown();
  }
  // Runs the server until the client has a reply (bounded), returning it.
  uint32_t replyOf(cStoreMatchClient& c, cStoreMatchServer* server) {
    uint32_t got = 0;
    storenet_test::eventually([&] {
      if (server != nullptr) server->execute();
      got = c.receiveCommand();
      return got != 0;
    });
    return got;
  }
  network::GameClockFunction previous_ = nullptr;
};

TEST_F(StoreMatchClientTest, TwoClientsAreMatchedAndTakeEachOthersRecords) {
  cStoreMatchServer server;
  server.setLoginHosts(kOwn, kPairHost);
  ASSERT_TRUE(server.start(kSERVER_STARTER_OWN));
  cStoreMatchClient a, b;
  a.connect(kOwn);
  b.connect(kOwn);
  bindTo(a, "192.168.66.49");
  bindTo(b, "192.168.66.50");

  cPlayer pa, pb;
  pa.playerData.setDriverName("ALPHA");
  pa.playerData.driverClass.classIndex = 9;
  pb.playerData.setDriverName("BRAVO");
  pb.playerData.driverClass.classIndex = 3;
  pb.playerData.storyRounds = 140;
  pb.playerData.storeBattle.wins = 12;
  pb.playerData.taRecords[5].carID = 0x0105;
  pb.playerData.taRecords[5].time = 65432;
  pb.playerData.winRate.counters[23][1] = 7;
  const cCarSpec spec = car(0x0203);
  pb.playerData.garage.add(&spec, false);
  pb.playerData.garage.current = 0;

  a.login(&pa.playerData, 0);
  EXPECT_EQ(replyOf(a, &server), kSMS_LOGIN_OK);
  b.login(&pb.playerData, 1);
  EXPECT_EQ(replyOf(b, &server), kSMS_LOGIN_OK);
  EXPECT_TRUE(a.abReply[cStoreMatchClient::kFLAG_LOGIN_OK]);
  a.entry(&pa.playerData, 0);
  EXPECT_EQ(replyOf(a, &server), kSMS_ENTRY_OK);
  b.entry(&pb.playerData, 0);
  EXPECT_EQ(pb.playerData.storyRounds, 99) << "clamped in the sender's record too";
  EXPECT_EQ(replyOf(b, &server), kSMS_ENTRY_OK);
  EXPECT_EQ(replyOf(a, &server), kSMS_PAIRING);
  EXPECT_EQ(replyOf(b, &server), kSMS_PAIRING);
  EXPECT_EQ(a.slPlayerIndex, 0) << "the higher class starts first";
  EXPECT_EQ(b.slPlayerIndex, 1);

  a.sendCommand(kSMS_OFFER_OK);
  b.sendCommand(kSMS_OFFER_OK);
  EXPECT_EQ(replyOf(a, &server), kSMS_OPPONENT_ENTRY);
  EXPECT_EQ(replyOf(b, &server), kSMS_OPPONENT_ENTRY);
  storenet_test::eventually([&] {
    server.execute();
    return server.aslStep[0] == 4 && server.aslStep[1] == 4;
  });
  EXPECT_EQ(server.aslStep[0], 4) << "each client confirmed the opponent's entry itself";

  cPlayer opponent;
  a.setOpponentInfo(&opponent.playerData);
  const cPlayerData& o = opponent.playerData;
  EXPECT_STREQ(o.driverName, "BRAVO");
  EXPECT_EQ(o.driverClass.classIndex, 3);
  EXPECT_EQ(o.storyRounds, 99);
  EXPECT_EQ(o.storeBattle.wins, 12u);
  EXPECT_EQ(o.taRecords[5].carID, 0x0105);
  EXPECT_EQ(o.taRecords[5].time, 65432u);
  EXPECT_EQ(o.taRecords[5].extra[0], 0xFFFF);
  EXPECT_EQ(o.winRate.counters[23][1], 7);
  EXPECT_EQ(o.garage.cars[0].nCarID, 0x0203) << "the opponent's car in the garage";

  pktSMServer course;
  course.ulCommand = kSMS_COURSE_NUMBER;
  course.ulLength = 12;
  course.setPayloadWord(0, 4);
  course.setPayloadWord(4, 1);
  course.setPayloadWord(8, 77);
  b.sendCommand(course);
  EXPECT_EQ(replyOf(a, &server), kSMS_COURSE_DECIDED);
  EXPECT_EQ(a.ulCourse, 4u);
  EXPECT_TRUE(a.bBoost);
  EXPECT_EQ(a.ulThirdValue, 77u);
  EXPECT_EQ(replyOf(b, &server), kSMS_COURSE_DECIDED);

  a.sendCommand(kSMS_ABORT);
  EXPECT_EQ(replyOf(a, &server), kSMS_SERVER_GOING_AWAY);
  EXPECT_EQ(replyOf(b, &server), kSMS_SERVER_GOING_AWAY);
  EXPECT_TRUE(b.abReply[cStoreMatchClient::kFLAG_GOING_AWAY]);
}

TEST_F(StoreMatchClientTest, StaleForeignAndMalformedRepliesChangeNothing) {
  Peer fakeServer("192.168.66.77", cStoreMatchServer::kPort);
  Peer stranger("192.168.66.50", cStoreMatchServer::kPort);
  cStoreMatchClient c;
  c.connect(kFake);
  bindTo(c, "192.168.66.49");
  // Learn the client's address from one request.
  c.sendCommand(kSMS_IS_SERVER_ALIVE);
  cHostEntry client;
  ASSERT_EQ(fakeServer.receive(10000, &client).size(), pktSMServer::kSize);

  auto reply = [](uint32_t command, uint32_t length = 0, uint32_t word1072 = 0) {
    std::vector<uint8_t> p(pktSMServer::kSize, 0);
    put32(p.data(), command);
    put32(p.data() + 4, length);
    put32(p.data() + 16 + 1072, word1072);
    return p;
  };
  stranger.sendTo(reply(kSMS_PAIRING, 1076, 1), client);
  EXPECT_EQ(replyOf(c, nullptr), 0u) << "not from the server";
  EXPECT_EQ(c.slPlayerIndex, -1);
  fakeServer.sendTo(reply(kSMS_PAIRING, 1473, 1), client);
  EXPECT_EQ(c.slPlayerIndex, -1);
  auto shortOne = reply(kSMS_PAIRING, 1076, 1);
  shortOne.resize(1487);
  fakeServer.sendTo(shortOne, client);
  fakeServer.sendTo(reply(kSMS_PAIRING, 1076, 1), client);
  EXPECT_EQ(replyOf(c, nullptr), kSMS_PAIRING) << "the malformed ones were consumed and dropped";
  EXPECT_EQ(c.slPlayerIndex, 1);
  fakeServer.sendTo(reply(kSMS_ENTRY_OK), client);
  EXPECT_EQ(replyOf(c, nullptr), cStoreMatchClient::kStale);
  EXPECT_FALSE(c.abReply[cStoreMatchClient::kFLAG_ENTRY_OK]);
}

TEST_F(StoreMatchClientTest, AConvergedClientSeesTheStartNineSecondsAhead) {
  cStoreMatchServer server;
  server.setLoginHosts(kOwn, kPairHost);
  ASSERT_TRUE(server.start(kSERVER_STARTER_OWN));
  cStoreMatchClient c;
  c.connect(kOwn);
  bindTo(c, "192.168.66.49");
  c.slTimeBase = -4000;  // this cabinet's clock runs 4 s ahead of the server's
  for (int pass = 0; pass < 5 && c.slMinOffset > 2; ++pass) {
    c.checkLatency();
    EXPECT_EQ(replyOf(c, &server), kSMS_PING);
  }
  EXPECT_LE(c.slMinOffset, 2);
  EXPECT_EQ(c.slTimeBase, 0);
  c.checkLatency();
  server.execute();
  EXPECT_EQ(c.receiveCommand(), 0u) << "no probe once converged";

  cPlayer p;
  // The start time as the server sends it, read on the converged match clock.
  cStoreMatchClient other;
  other.connect(kOwn);
  bindTo(other, "192.168.66.50");
  c.login(&p.playerData, 0);
  other.login(&p.playerData, 1);
  replyOf(c, &server);
  replyOf(other, &server);
  server.aslStep[0] = server.aslStep[1] = 6;
  g_clock = 80000;
  c.sendCommand(kSMS_RACE_START_READY);
  other.sendCommand(kSMS_RACE_START_READY);
  EXPECT_EQ(replyOf(c, &server), kSMS_START_TIME);
  EXPECT_EQ(c.ulStartTime - c.matchClock(), 9000u);
}

}  // namespace

// A ping reply's clocks are the server's words: the client's offset, its smallest size and the
// time base it moves wrap round in 32 bits when the clocks lie half their range apart, as the
// clocks themselves do (and no signed overflow happens on the way). No socket is needed.
TEST(StoreMatchClientLatency, ClocksHalfTheirRangeApartWrapRound) {
  const network::GameClockFunction previous = network::setGameClockFunction(testClock);
  struct Case {
    const char* what;
    int32_t gameClock;
    int32_t timeBase;      // before the reply
    uint32_t serverClock;  // the reply's words
    uint32_t matchClock;   // our clock when we asked
    int32_t timeBaseAfter;  // moved by the offset
    int32_t minOffset;
  } const cases[] = {
      // local 1000, half trip 5: 1000 - 1500 - 5.
      {"near clocks", 1000, 0, 1500, 990, -505, 505},
      // local - server = 2^31, half trip -2^30: 2^31 + 2^30, wrapped (a size above the
      // smallest kept at first).
      {"server and trip half the range away", 1000, 0, 1000u + 0x80000000u, 1000u + 0x80000000u, -(1 << 30),
       cStoreMatchClient::kNoOffset},
      // An offset of -2^31 has no positive size: it counts as the largest, never the smallest.
      {"an offset of -2^31", 1000, 0, 1000u + 0x80000000u, 1000, INT32_MIN, cStoreMatchClient::kNoOffset},
      // local = 1000 - (2^31 - 1); the server 100 behind: offset 100, and the base passes
      // 2^31 - 1 to wrap round to -2^31 + 99.
      {"a time base passing 2^31 - 1", 1000, INT32_MAX, 1000u - 0x7FFFFFFFu - 100u, 1000u - 0x7FFFFFFFu, INT32_MIN + 99,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_clock = c.gameClock;
    cStoreMatchClient client;
    client.slTimeBase = c.timeBase;
    pktSMServer reply;
    reply.ulCommand = kSMS_PING;
    reply.ulServerClock = c.serverClock;
    reply.ulMatchClock = c.matchClock;
    client.calcLatency(reply);
    EXPECT_EQ(client.slTimeBase, c.timeBaseAfter);
    EXPECT_EQ(client.slMinOffset, c.minOffset);
  }
  network::setGameClockFunction(previous);
}
