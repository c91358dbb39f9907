// The in-store match service between two scripted entrants (this cabinet .49 and its pair .50)
// and a stranger (.77) in the shop's private network; the server runs on the test thread.
#include "game/network/StoreMatchServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/network/NetworkClock.h"
#include "game/tests/network/StoreNetFixture.h"

namespace {

using storenet_test::entry;
using storenet_test::get32;
using storenet_test::Peer;
using storenet_test::put32;

// The clock moves only when a test stores a new value, so times the server reports can be compared
// exactly, without tolerance.
std::atomic<int32_t> g_clock{50000};
int32_t testClock() { return g_clock.load(); }

// Builds a full-size datagram: command at byte 0, length at 4, the sender's match clock at 12
// (fixed at 777) and the payload from byte 16. A lengthWord of ~0u means the payload's real size;
// another value lets a test send a length that disagrees with the payload. The payload must fit in
// kSize - 16 bytes, as the copy does not check it.
std::vector<uint8_t> packet(uint32_t command, const std::vector<uint8_t>& payload = {}, uint32_t lengthWord = ~0u) {
  std::vector<uint8_t> p(pktSMServer::kSize, 0);
  put32(p.data(), command);
  put32(p.data() + 4, lengthWord != ~0u ? lengthWord : static_cast<uint32_t>(payload.size()));
  put32(p.data() + 12, 777);
  if (!payload.empty()) std::memcpy(p.data() + 16, payload.data(), payload.size());
  return p;
}

// The mark fills each byte that is not set below, so the first byte of a relayed record tells
// whose login it was. The word at 1072 goes out as all ones, which lets a test see the server
// write the order index there.
std::vector<uint8_t> login(uint32_t slot, int32_t driverClass, uint8_t mark) {
  std::vector<uint8_t> l(cStoreMatchServer::kLoginSize, mark);
  put32(l.data() + 220, static_cast<uint32_t>(driverClass));
  put32(l.data() + 1068, slot);
  put32(l.data() + 1072, 0xFFFFFFFFu);
  return l;
}

std::vector<uint8_t> entryRecord(uint32_t options, uint8_t mark) {
  std::vector<uint8_t> e(cStoreMatchServer::kEntrySize, mark);
  put32(e.data() + 520, options);
  return e;
}

TEST(StoreMatchOrder, TheOrderRuleOverEveryDraw) {
  struct Case {
    uint32_t options0, options1;
    int32_t class0, class1;
    int entrant0FirstOf100;
  } cases[] = {
      {1, 0, 3, 3, 76},   // entrant 0 with the option: index 0 for r 0..75
      {0, 1, 3, 3, 24},   // entrant 1 with it: entrant 1 first in 76
      {1, 1, 9, 2, 76},   // entrant 0's option wins over the classes
      {0, 0, 5, 5, 51},   // equal classes: entrant 0 first for r 0..50
      {0, 0, 7, 5, 100},  // the higher class first, whatever the draw
      {0, 0, 5, 7, 0},
  };
  // Going through all 100 values of r makes the counts exact rather than statistical: with equal
  // classes entrant 0 is first for r 0 to 50, which is 51 times.
  for (const Case& c : cases) {
    int first = 0;
    for (uint32_t r = 0; r < 100; ++r) {
      // Both start at -1, so a rule that wrote nothing would give a sum of -2 and fail the check
      // below.
      int32_t out[2] = {-1, -1};
      cStoreMatchServer::decideOrderWith(c.options0, c.options1, c.class0, c.class1, r, out);
      ASSERT_EQ(out[0] + out[1], 1);
      if (out[0] == 0) ++first;
    }
    EXPECT_EQ(first, c.entrant0FirstOf100) << c.options0 << c.options1 << c.class0 << c.class1;
  }
}

class StoreMatchServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // A skip leaves previous_ and server_ null, and TearDown still runs, so it has to cope with
    // both.
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    previous_ = network::setGameClockFunction(testClock);
    g_clock = 50000;
    own_ = std::make_unique<Peer>("192.168.66.49", 40001);
    pair_ = std::make_unique<Peer>("192.168.66.50", 40002);
    stranger_ = std::make_unique<Peer>("192.168.66.77", 40003);
    server_ = std::make_unique<cStoreMatchServer>();
    server_->setLoginHosts(0xC0A84231u, 0xC0A84232u);
    ASSERT_TRUE(server_->start(kSERVER_STARTER_PAIR));
    EXPECT_EQ(server_->getBoundPort(), cStoreMatchServer::kPort);
    EXPECT_EQ(server_->starter, kSERVER_STARTER_PAIR);
    to_ = entry("192.168.66.49", cStoreMatchServer::kPort);
  }
  void TearDown() override {
    // The server goes first, while the test clock is still installed.
    server_.reset();
    if (previous_ != nullptr) network::setGameClockFunction(previous_);
  }
  // Sends, lets the server handle it, and returns the peer's next reply (empty when none).
  std::vector<uint8_t> ask(const Peer& from, const std::vector<uint8_t>& p, bool expectReply = true) {
    // Waiting until the socket polls non-zero keeps execute() from running before the datagram has
    // arrived. With expectReply false nothing is read, so whatever the server sent stays queued
    // for a later receive(). With true only one datagram is taken, and further ones stay queued
    // too.
    from.sendTo(p, to_);
    storenet_test::eventually([&] { return server_->socket.polling() != 0; });
    server_->execute();
    return expectReply ? from.receive() : std::vector<uint8_t>{};
  }
  // Entrant 0 gets mark 0xA0 and entrant 1 mark 0xB0. A failed ASSERT here leaves only this
  // helper, not the test that called it.
  void loginBoth(int32_t class0, int32_t class1) {
    ASSERT_EQ(get32(ask(*own_, packet(kSMS_LOGIN, login(0, class0, 0xA0))).data()), kSMS_LOGIN_OK);
    ASSERT_EQ(get32(ask(*pair_, packet(kSMS_LOGIN, login(1, class1, 0xB0))).data()), kSMS_LOGIN_OK);
  }

  network::GameClockFunction previous_ = nullptr;
  std::unique_ptr<Peer> own_, pair_, stranger_;
  std::unique_ptr<cStoreMatchServer> server_;
  cHostEntry to_;
};

TEST_F(StoreMatchServerTest, TwoEntrantsAreMatchedUpToACommonStartTime) {
  _sRandom::initRandMT(1234);
  loginBoth(4, 4);
  EXPECT_EQ(server_->slLoginCount, 2);
  auto e0 = ask(*own_, packet(kSMS_ENTRY, entryRecord(0, 0xC0)));
  ASSERT_EQ(get32(e0.data()), kSMS_ENTRY_OK);
  EXPECT_TRUE(pair_->receive(100).empty()) << "nothing for the pair before both entries are in";
  // The second entry sets off the pairing as well. ask() takes only the ENTRY_OK, and the pairing
  // packets wait in both sockets until they are read below.
  auto e1 = ask(*pair_, packet(kSMS_ENTRY, entryRecord(0, 0xD0)));
  ASSERT_EQ(get32(e1.data()), kSMS_ENTRY_OK);
  // Equal classes, no options: one draw of the reseeded generator decides.
  init_genrand(1234);
  // Seeding again with 1234 repeats the draw the server made, so this has to come after the
  // pairing, and it holds only if the server's draw was the first since initRandMT. An r of 51 or
  // more gives entrant 0 index 1.
  const uint32_t r = genrand_int32() % 100;
  const int32_t expected0 = r > 50 ? 1 : 0;

  auto p0 = own_->receive();
  auto p1 = pair_->receive();
  ASSERT_EQ(p0.size(), pktSMServer::kSize);
  ASSERT_EQ(p1.size(), pktSMServer::kSize);
  EXPECT_EQ(get32(p0.data()), kSMS_PAIRING);
  EXPECT_EQ(get32(p0.data() + 4), cStoreMatchServer::kLoginSize);
  EXPECT_EQ(p0[16], 0xB0) << "entrant 0 gets entrant 1's login";
  EXPECT_EQ(p1[16], 0xA0);
  // The slot word the opponent sent (1) comes back as all ones, while the word at 1072, sent as
  // all ones, now holds the receiver's own order index.
  EXPECT_EQ(get32(p0.data() + 16 + 1068), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<int32_t>(get32(p0.data() + 16 + 1072)), expected0);
  EXPECT_EQ(static_cast<int32_t>(get32(p1.data() + 16 + 1072)), 1 - expected0);
  EXPECT_EQ(g_anPlayerIndex[0], expected0);

  EXPECT_TRUE(ask(*own_, packet(kSMS_OFFER_OK), false).empty());
  // The second acceptance releases the entry records, each entrant receiving the other's: 0xD0
  // goes to entrant 0 and 0xC0 to entrant 1.
  ask(*pair_, packet(kSMS_OFFER_OK), false);
  auto o0 = own_->receive();
  auto o1 = pair_->receive();
  EXPECT_EQ(get32(o0.data()), kSMS_OPPONENT_ENTRY);
  EXPECT_EQ(get32(o0.data() + 4), cStoreMatchServer::kEntrySize);
  EXPECT_EQ(o0[16], 0xD0);
  EXPECT_EQ(o1[16], 0xC0);

  ask(*own_, packet(kSMS_MATCH_OK), false);
  ask(*pair_, packet(kSMS_MATCH_OK), false);
  EXPECT_EQ(server_->aslStep[0], 4);
  // The count is back at 0 once both have confirmed, ready for the next step that waits for two
  // answers.
  EXPECT_EQ(server_->slStepCount, 0);
  ask(*own_, packet(kSMS_COURSE_SELECT_READY), false);
  ask(*pair_, packet(kSMS_COURSE_SELECT_READY), false);
  EXPECT_EQ(get32(own_->receive().data()), kSMS_COURSE_SELECT_START);
  EXPECT_EQ(get32(pair_->receive().data()), kSMS_COURSE_SELECT_START);

  // A stranger cannot decide the course; either entrant can, whatever the other's step.
  std::vector<uint8_t> course(12);
  // Three payload words, which both entrants must get back unchanged at bytes 16, 20 and 24 of the
  // decision.
  put32(course.data(), 7);
  put32(course.data() + 4, 1);
  put32(course.data() + 8, 42);
  ask(*stranger_, packet(kSMS_COURSE_NUMBER, course), false);
  EXPECT_TRUE(own_->receive(100).empty());
  ask(*pair_, packet(kSMS_COURSE_NUMBER, course), false);
  for (Peer* p : {own_.get(), pair_.get()}) {
    auto c = p->receive();
    ASSERT_EQ(get32(c.data()), kSMS_COURSE_DECIDED);
    EXPECT_EQ(get32(c.data() + 16), 7u);
    EXPECT_EQ(get32(c.data() + 20), 1u);
    EXPECT_EQ(get32(c.data() + 24), 42u);
  }
  g_clock = 60000;
  ask(*own_, packet(kSMS_RACE_START_READY), false);
  ask(*pair_, packet(kSMS_RACE_START_READY), false);
  for (Peer* p : {own_.get(), pair_.get()}) {
    auto s = p->receive();
    ASSERT_EQ(get32(s.data()), kSMS_START_TIME);
    EXPECT_EQ(get32(s.data() + 4), 4u);
    // The start lies 9000 ms after the server's clock: 60000 + 9000 = 69000, the same value for
    // both entrants.
    EXPECT_EQ(get32(s.data() + 16), 69000u);
  }
}

TEST_F(StoreMatchServerTest, LoginsOnlyFromThePairAndAThirdEntrantIsDropped) {
  EXPECT_TRUE(ask(*stranger_, packet(kSMS_LOGIN, login(0, 1, 1)), false).empty());
  EXPECT_TRUE(stranger_->receive(100).empty());
  EXPECT_EQ(server_->slLoginCount, 0);
  EXPECT_TRUE(ask(*own_, packet(kSMS_LOGIN, login(2, 1, 1)), false).empty());
  EXPECT_TRUE(own_->receive(100).empty()) << "slot word 2 changes nothing";
  EXPECT_EQ(server_->aslStep[0] + server_->aslStep[1], 0);
  loginBoth(1, 2);
  // A repeated login puts the entrant back to step 1 without counting a third.
  ASSERT_EQ(get32(ask(*own_, packet(kSMS_LOGIN, login(0, 1, 0xA1))).data()), kSMS_LOGIN_OK);
  EXPECT_EQ(server_->slLoginCount, 2);
  // The repeated login's record replaces the stored one, so its mark 0xA1 stands where loginBoth
  // had put 0xA0.
  EXPECT_EQ(server_->aucLogin[0][0], 0xA1);
  // An oversized payload word refuses the packet.
  ask(*own_, packet(kSMS_IS_SERVER_ALIVE, {}, 1473), false);
  EXPECT_TRUE(own_->receive(100).empty());
  // A proper request from the same entrant is answered straight after, so the refused packet was
  // consumed and did not block the socket.
  auto alive = ask(*own_, packet(kSMS_IS_SERVER_ALIVE));
  EXPECT_EQ(get32(alive.data()), kSMS_SERVER_ALIVE);
  // A probe comes back with the server clock.
  g_clock = 51234;
  auto probe = ask(*stranger_, packet(kSMS_PING));
  EXPECT_EQ(get32(probe.data()), kSMS_PING);
  EXPECT_EQ(get32(probe.data() + 8), 51234u);
  // The asker's own clock word is echoed untouched, which lets a client work out the trip time
  // without remembering when it asked.
  EXPECT_EQ(get32(probe.data() + 12), 777u);
}

TEST_F(StoreMatchServerTest, ALeaveEndsTheMatchForBothAndShutdownTellsEveryEntrant) {
  loginBoth(1, 1);
  ask(*stranger_, packet(kSMS_ABORT), false);
  EXPECT_EQ(server_->slState, cStoreMatchServer::kSTATE_RUNNING) << "a stranger cannot end it";
  ask(*pair_, packet(kSMS_ABORT), false);
  EXPECT_EQ(get32(own_->receive().data()), kSMS_SERVER_GOING_AWAY);
  EXPECT_EQ(get32(pair_->receive().data()), kSMS_SERVER_GOING_AWAY);
  EXPECT_EQ(server_->slState, cStoreMatchServer::kSTATE_LEFT);
  // Leaving closes the socket as well, so the server has to be started again before it can be used
  // below.
  EXPECT_EQ(server_->socket._nDescriptor, -1);

  // The same object starts again without setLoginHosts, and the login that follows shows the hosts
  // are kept from before.
  ASSERT_TRUE(server_->start(kSERVER_STARTER_OWN));
  ASSERT_EQ(get32(ask(*own_, packet(kSMS_LOGIN, login(0, 1, 1))).data()), kSMS_LOGIN_OK);
  EXPECT_TRUE(server_->shutdown());
  EXPECT_EQ(get32(own_->receive().data()), kSMS_SERVER_GOING_AWAY);
  // The pair was logged in to the first match, so its silence also shows that the restart forgot
  // the earlier logins.
  EXPECT_TRUE(pair_->receive(100).empty()) << "only logged-in entrants are told";
  EXPECT_EQ(server_->slState, cStoreMatchServer::kSTATE_SHUT_DOWN);
}

}  // namespace
