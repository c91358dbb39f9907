// The online match interface against the fake online match server (TCP on 127.0.0.1, UDP on
// 192.168.66.77), the offered peer cabinets (.50) and the kernel's echo answers for the router,
// in the test's private network namespace; this cabinet is .49. The game clock runs four times
// as fast as real time, and a test jumps it over a deadline when it means to.
#include "game/network/MatchInterfaceOstrav.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameSession.h"
#include "game/network/NetworkClock.h"
#include "game/network/UDPClient.h"
#include "game/network/VyntMatch.h"
#include "game/playerdata/Player.h"
#include "tools/servers/ScriptedMatch.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"

namespace {

using servers::message;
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
// The login hands out the own id and a relayed decision replaces it with the relay's, so different
// values show which one a packet carries.
constexpr uint32_t kOwnId = 0x01020304;
constexpr uint32_t kRelayId = 0x0A0B0C0D;
constexpr uint32_t kPeerId = 0x55667788;

std::atomic<int32_t> g_offset{0};
// The sum is made in unsigned arithmetic, where wrapping is defined, and its low 32 bits become
// the signed time. 250 ms of real time move the clock by 1000; adding 21000 to g_offset moves it
// 21 game seconds at once.
int32_t testClock() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms * 4) + static_cast<uint32_t>(g_offset.load()));
}
// The length asked for is ignored: a sleep above 0 lasts 200 microseconds of real time, so the
// job's passes follow each other quickly.
void quickSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::microseconds(ms > 0 ? 200 : 0)); }
// The seconds stand still, so a waiting time taken between two readings is 0.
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
  // Runs on the thread that moves the progress while the test reads path_, hence the mutex. Only
  // the new progress is kept, so a path begins with the first change and not with the value before
  // it.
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

// Builds the offer with distinct values, so that a test can tell from the opponent record or the
// settings which byte was read: place 321 at +24, area 13 at +28, tuning from +32, driver class 11
// at +36.
std::vector<uint8_t> offer(uint16_t port, const char* shop) {
  std::vector<uint8_t> m = message(7, 176);
  le::put32(m.data() + 4, hostOrder(kPeer));
  le::put16(m.data() + 8, port);
  le::put16(m.data() + 10, port);
  le::put16(m.data() + 24, 321);
  m[28] = 13;
  m[32] = 5;
  // Stored as 0xFD, which reads as -3 again only when the byte is taken as signed.
  m[33] = static_cast<uint8_t>(-3);
  m[34] = 99;  // not a tuning value
  m[35] = 7;
  m[36] = 11;
  // The terminator is not copied; the zeroed message supplies it. "SHOP ONE" fills +48 to +55 and
  // +56 ends it. The field reaches to the nickname at +112, so a name may have 63 characters at
  // most.
  std::memcpy(m.data() + 48, shop, std::strlen(shop));
  std::memset(m.data() + 112, 'N', 64);  // a full nickname: no terminator
  return m;
}

const uint8_t kKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

// The decision for playing the peer directly: user id at +4, the peer's UDP id at +12, two
// single-byte values, and the key in the last 16 of the 40 bytes. It names no address, so the
// offer's stays in use.
std::vector<uint8_t> direct() {
  std::vector<uint8_t> m = message(12, 40);
  le::put32(m.data() + 4, 777001);
  le::put32(m.data() + 12, kPeerId);
  m[16] = 3;
  m[17] = 0;
  std::memcpy(m.data() + 24, kKey, 16);
  return m;
}

// The user id, the peer's id and the key lie at other offsets than in the direct decision, and the
// user id and the two byte values differ as well, so reading one layout as the other fails the
// checks.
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
std::vector<servers::MatchStep> untilOffer() {
  return {{-1, {login()}}, {1, {message(2, 4), offer(kPeerPort, "SHOP ONE")}}};
}

// Each step pairs a cabinet command with the answer that lets the match go on: the connection
// report (8) with the decision, 13 with the synchronisation, 16 with the course and 20 with the
// start. Emptying one answer therefore holds the cabinet at a known progress.
std::vector<servers::MatchStep> fullRun(const std::vector<uint8_t>& decision) {
  std::vector<servers::MatchStep> s = untilOffer();
  s.push_back({8, {decision}});
  s.push_back({13, {message(17, 4)}});
  s.push_back({16, {course(6, 1)}});
  s.push_back({20, {start(123456)}});
  return s;
}

// Gives each test its own job pool, session, match server, UDP servers and peers, and replaces the
// clock, sleep and seconds functions for its duration. A test calls begin, then entry, and follows
// the job through reach, path and the fakes' counters; TearDown deletes the interface.
class MatchInterfaceOstravTest : public playerdata_test::PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    // Comes before the fakes start, because they bind to addresses of this network. A skip leaves
    // SetUp here but GoogleTest still calls TearDown, which therefore has to cope with members
    // that were not set.
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    servers::installTestKeyTable();
    previousClock_ = network::setGameClockFunction(testClock);
    previousSleep_ = network::setSleepFunction(quickSleep);
    previousSeconds_ = cMatchInterface::setSecondsFunction(fixedSeconds);
    // The offset is global, so the jumps of an earlier test would otherwise carry over.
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
    // The entry command must bring back this user id and the driver class below.
    session_->pPlayer->playerData.userID = 4242;
    session_->pPlayer->playerData.driverClass.classIndex = 9;
    session_->pOpponent = new cPlayer();
    ASSERT_TRUE(server_.start());
    ASSERT_TRUE(udp_.start(kServer, kUdpSend, kUdpRecv, kCabinet, kUdpSend));
    ASSERT_TRUE(peer_.start(kPeer, kPeerPort, kCabinet, kUdpSend));
    ASSERT_TRUE(secondPeer_.start(kPeer, kSecondPeerPort, kCabinet, kUdpSend));
    // The relay answers at the peer's address; of its two ports the relayed decision names only
    // kRelayPort for registrations.
    ASSERT_TRUE(relay_.start(kPeer, kRelayPort + 1, kRelayPort, kCabinet, kUdpSend));
  }
  // The interface goes first, while the servers, the session and the pool its job uses still
  // exist. The session's pointer is cleared at once, so that nothing reaches the deleted object
  // while the rest is taken down; the pool goes after the session.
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
    // Null when SetUp skipped before it replaced the functions; there is nothing to restore then.
    if (previousClock_ != nullptr) {
      network::setGameClockFunction(previousClock_);
      network::setSleepFunction(previousSleep_);
      cMatchInterface::setSecondsFunction(previousSeconds_);
    }
    servers::installTestKeyTable(false);
    PlayerDataFixture::TearDown();
  }

  // A new interface held by the session, initialised towards the fake server.
  Online* begin(std::vector<servers::MatchStep> steps, uint16_t tcpPort = 0) {
    // The script is set before the interface can connect, so the first connection already plays
    // it. begin does not start the matching: the caller calls entry, after any further settings. A
    // tcpPort of 0 means the fake server's own port.
    server_.setSteps(std::move(steps));
    auto* match = new Online;
    session_->pMatchInterface = match;
    EXPECT_EQ(match->initialize(), 1);
    match->getTCP()->setServer(entry("127.0.0.1", tcpPort != 0 ? tcpPort : server_.port()));
    return match;
  }
  static bool reach(Online* match, int32_t progress) {
    // Polling sees only the progress of the moment, so a stage that passes quickly can be missed.
    // Tests wait here for stages that last and check the short ones in path().
    return eventually([&] { return match->getProgress() == progress; });
  }
  // Commands of a type the server received.
  std::vector<std::vector<uint8_t>> commands(int16_t type) {
    std::vector<std::vector<uint8_t>> out;
    for (const servers::Command& c : server_.commands())
      if (static_cast<int16_t>(le::get16(c.plain.data())) == type) out.push_back(c.plain);
    return out;
  }
  // The run from the decision to the end, as the sequences drive it.
  void finishRun(Online* match) {
    // A failed ASSERT returns only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The job rests at 12, 17 and 18 until the test makes the next call,
    // which is why each of these can be awaited by polling.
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
    // The value is kept at the very call that yields it, since delivering the start also moves the
    // match on to its end.
    ASSERT_TRUE(eventually([&] { return (startTime = match->getStartTime()) > 0; }));
    EXPECT_EQ(startTime, 123456);
    ASSERT_TRUE(reach(match, 20));
    EXPECT_EQ(match->getResult(), 1);
    EXPECT_EQ(match->getSyncTimeOffset(), 0) << "cleared once the start is delivered";
  }

  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cGameSession> session_;
  servers::ScriptedMatchServer server_;
  servers::MatchUdpServer udp_;
  servers::PeerCabinet peer_;
  servers::PeerCabinet secondPeer_;
  servers::MatchUdpServer relay_;
  network::GameClockFunction previousClock_ = nullptr;
  network::SleepFunction previousSleep_ = nullptr;
  cMatchInterface::SecondsFunction previousSeconds_ = nullptr;
};

// As the tests use them, 4 registers the UDP ports, 7 waits for the entry's answer, 8 for an
// offer, 9 punches holes, 11 waits for the decision, 12 is matched, 14 fetches the opponent's
// record, 16 waits for the synchronisation, 17 for the course, and 20 is the end. A run without a
// restart goes through each listed value once.
const std::vector<int32_t> kFullPath = {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20};

// Checks one complete run from several sides: the progress path, the packets the UDP fakes
// counted, the commands the server deciphered, the opponent record, the settings and the database
// request.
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
  // UDP packets may be repeated while an answer is awaited, so the packet counts are checked as
  // lower bounds.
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
  // 1000 is what the report carries when nothing was measured, as the tests with poor conditions
  // show, so a smaller value proves a measurement.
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
  // The length is given because the 64 characters have no terminator.
  EXPECT_EQ(std::string(o.acShopNickname, 64), std::string(64, 'N'));
  EXPECT_EQ(o.ucDriverClass, 11);
  EXPECT_EQ(match->getMatchingWaitTime(), 0) << "decided in the second the entry went out";

  // The match settings take the offer's four tuning bytes (+32, +33, +32, +35).
  EXPECT_EQ(system_.ascHandlingAdjust[0], 5);
  EXPECT_EQ(system_.ascHandlingAdjust[1], -3);
  // The byte at +34 holds 99, which would show up here if the third setting were read from it.
  EXPECT_EQ(system_.ascHandlingAdjust[2], 5);
  EXPECT_EQ(system_.ascHandlingAdjust[3], 7);

  // The opponent's player data, and the record request with it.
  auto* other = dynamic_cast<cPlayer*>(session_->pOpponent);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->playerData.userID, 777001);
  EXPECT_STREQ(other->playerData.storeName, "SHOP ONE");
  EXPECT_EQ(other->playerData.driverClass.classIndex, 11);
  // Exactly one call, though the fetch lasts for many passes.
  ASSERT_EQ(db.calls.size(), 1u);
  EXPECT_EQ(db.calls[0], "getEnemy");
  EXPECT_EQ(db.records[0], &other->playerData);

  // Pings went to the peer with the cabinet's id in both words; the router was pinged.
  EXPECT_GT(peer_.pings.load(), 4);
  EXPECT_EQ(peer_.pingIdA.load(), kOwnId);
  EXPECT_EQ(peer_.pingIdB.load(), kOwnId);
  EXPECT_TRUE(eventually([&] { return match->getJob().isFinished(); }));
  match->leave();
  EXPECT_EQ(match->getProgress(), 20) << "leave at 20 returns at once";
  EXPECT_TRUE(commands(4).empty()) << "and sends nothing";
}

// The job's passes one at a time: the matching thread's sleep between two passes waits until
// the test lets the next pass run. Armed for the thread that moves the progress to `armAt`.
struct PassGate {
  // The mutex guards all the fields below. One condition variable serves both directions: the test
  // waits for done to rise, the job thread for granted.
  std::mutex m;
  std::condition_variable cv;
  bool on = false;
  std::thread::id thread;
  int done = 0;     // passes the thread has ended since it was armed
  int granted = 0;  // passes it may end before it waits
  // A single shared gate, because the sleep hook is a plain function and has no object to find it
  // by.
  static PassGate& get() {
    static PassGate gate;
    return gate;
  }
  // Has to be called on the job thread itself, since it takes the calling thread as the one to
  // hold. Both counters start again at 0.
  void arm() {
    std::lock_guard<std::mutex> lock(m);
    on = true;
    thread = std::this_thread::get_id();
    done = granted = 0;
  }
  // Turning the gate off satisfies the waiting predicate whatever the counters say; later sleeps
  // are then quick ones.
  void release() {
    std::lock_guard<std::mutex> lock(m);
    on = false;
    cv.notify_all();
  }
  // The sleep after a pass: counted, then held until the next pass is granted.
  static void sleep(uint32_t ms) {
    PassGate& g = get();
    {
      std::unique_lock<std::mutex> lock(g.m);
      if (g.on && std::this_thread::get_id() == g.thread) {
        ++g.done;
        g.cv.notify_all();
        // After arm the first sleep makes done 1 against granted 0 and holds. grant() makes
        // granted 1 and lets the thread go; its next sleep makes done 2 and holds again, so one
        // grant is worth exactly one pass.
        g.cv.wait(lock, [&] { return !g.on || g.granted >= g.done; });
        return;
      }
    }
    // Reached by other threads or with the gate off, and outside the lock's scope, so that an
    // ordinary sleep does not block the gate.
    quickSleep(ms);
  }
  // Waits until the thread has ended n passes (and waits at the n-th's end).
  bool awaitDone(int n) {
    std::unique_lock<std::mutex> lock(m);
    // The limit is 60 seconds of real time, untouched by the frozen game clock; false means the
    // passes did not come.
    return cv.wait_for(lock, std::chrono::seconds(60), [&] { return done >= n; });
  }
  void grant(int passes = 1) {
    std::lock_guard<std::mutex> lock(m);
    granted += passes;
    cv.notify_all();
  }
};

// The interface whose job thread arms the pass gate as it takes up the record fetch.
class GatedOnline : public Online {
protected:
  void progressChanged(int32_t from, int32_t to) override {
    // Arming happens inside the pass that changes the progress, so the sleep that ends this very
    // pass is already counted as the first.
    Online::progressChanged(from, to);
    if (to == cMatchInterface::kPROGRESS_INFO_FETCH) PassGate::get().arm();
  }
};

std::atomic<int32_t> g_frozen{0};
int32_t frozenClock() { return g_frozen.load(); }

// The opponent's record fetch pings the opponent as it asks for the record, on the fetch's
// first pass and then on every sixth (its replies, more than four, let the fetch go on): the
// passes counted one by one, the clock standing so that no deadline passes meanwhile.
TEST_F(MatchInterfaceOstravTest, TheRecordFetchPingsOnItsFirstPassAndEverySixthAfter) {
  peer_.answerPings = false;  // the fetch stays: no replies, no deadline
  server_.setSteps(fullRun(direct()));
  auto* match = new GatedOnline;
  session_->pMatchInterface = match;
  ASSERT_EQ(match->initialize(), 1);
  match->getTCP()->setServer(entry("127.0.0.1", server_.port()));
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, cMatchInterface::kPROGRESS_MATCHED)) << match->getProgress();
  EXPECT_EQ(peer_.pings.load(), 0) << "no ping before the record is asked for";
  // The frozen value is taken from the running clock before the switch, so time stops without a
  // jump. Clock and sleep are both replaced before the record is asked for, because the gate is
  // armed by that request's pass.
  g_frozen = testClock();
  network::setGameClockFunction(frozenClock);
  network::setSleepFunction(&PassGate::sleep);
  // Undoes the hooks on every way out, a failed ASSERT included. Without the release the job
  // thread would stay held in its sleep and could not end when the interface is deleted.
  struct Ungate {
    ~Ungate() {
      PassGate::get().release();
      network::setSleepFunction(quickSleep);
      network::setGameClockFunction(testClock);
    }
  } ungate;
  ASSERT_TRUE(match->requestOpponentInfo());
  PassGate& gate = PassGate::get();
  // Pass 1 asked for the record (one ping); the fetch's pass k is pass k + 1.
  ASSERT_TRUE(gate.awaitDone(1));
  EXPECT_TRUE(eventually([&] { return peer_.pings.load() == 1; })) << peer_.pings.load();
  int pass = 1;
  const auto runTo = [&](int fetchPass) {
    // Grants just the passes still missing. From pass 1, runTo(1) grants 1 and waits for 2;
    // runTo(6) then grants 5 and waits for 7.
    gate.grant(fetchPass + 1 - pass);
    pass = fetchPass + 1;
    return gate.awaitDone(pass);
  };
  // Fetch pass 1: the second ping.
  ASSERT_TRUE(runTo(1));
  EXPECT_TRUE(eventually([&] { return peer_.pings.load() == 2; })) << "the fetch's first pass pings: " << peer_.pings.load();
  // Passes 2 to 6 send none, pass 7 the third, pass 13 the fourth.
  ASSERT_TRUE(runTo(6));
  EXPECT_EQ(peer_.pings.load(), 2);
  ASSERT_TRUE(runTo(7));
  EXPECT_TRUE(eventually([&] { return peer_.pings.load() == 3; })) << "the fetch's seventh pass pings: " << peer_.pings.load();
  ASSERT_TRUE(runTo(12));
  EXPECT_EQ(peer_.pings.load(), 3);
  ASSERT_TRUE(runTo(13));
  EXPECT_TRUE(eventually([&] { return peer_.pings.load() == 4; })) << peer_.pings.load();
  EXPECT_EQ(match->getProgress(), cMatchInterface::kPROGRESS_INFO_FETCH);
  // The job thread has to run again before leave, which has the job finished when it returns.
  gate.release();
  match->leave();
}

// Only the decision differs from the direct run, so the path must be the same. What changes is the
// id, from the login's to the relay's, and the endpoints: pings go to 40200 and the registration
// to 40300.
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
  // Taking the offset from the first ping would give about 50000 instead of 1234. The hold makes
  // that ping the slowest: 200 ms of real time are 800 on the game clock.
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
  // With a lead of 1234 the bound leaves up to 765 for half the round trip, far from the first
  // answer's 50000.
  EXPECT_LT(offset, 2000) << "the lead plus half the shortest round trip";
  EXPECT_EQ(match->getUDPClient()->slTimeBase, offset);
  match->leave();
  EXPECT_EQ(match->getProgress(), 0);
  EXPECT_TRUE(server_.waitForCommand(4)) << "leave sends its command";
  EXPECT_TRUE(match->getJob().isFinished());
}

// Looks for the part as an unbroken run: {9, 11, 12} is not found in 9, 10, 11, 12, so a match
// also proves that no stage came between.
bool contains(const std::vector<int32_t>& path, std::vector<int32_t> part) {
  return std::search(path.begin(), path.end(), part.begin(), part.end()) != path.end();
}

// initialize alone neither connects nor queues the job, so leave has nothing to end and no command
// to send.
TEST_F(MatchInterfaceOstravTest, LeaveBeforeTheEntryReturnsAtOnce) {
  Online* match = begin({{-1, {login()}}});
  match->leave();
  EXPECT_EQ(match->getProgress(), 0);
  EXPECT_EQ(match->getJob().getState(), cJobDesc::kSTATE_IDLE) << "nothing was queued";
  EXPECT_EQ(server_.accepted(), 0u);
  EXPECT_EQ(match->getResult(), 0);
}

TEST_F(MatchInterfaceOstravTest, NoOpponentBeforeTheDecisionAndTheDecisionTimeOutRestarts) {
  std::vector<servers::MatchStep> steps = untilOffer();
  steps.push_back({8, {}});  // the decision never comes
  Online* match = begin(steps);
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 11));
  EXPECT_FALSE(match->requestOpponentInfo());
  EXPECT_EQ(match->getProgress(), 11);
  EXPECT_EQ(match->getResult(), 0) << "no result while matching";
  // Progress 11 is awaited first, so that the jump passes the decision's deadline and not an
  // earlier stage's. Without it the test would spend 21000 / 4 = 5250 ms of real time.
  g_offset += 21000;
  ASSERT_TRUE(eventually([&] { return contains(match->path(), {11, 3}); }));
  EXPECT_EQ(match->getAttempt(), 1);
  EXPECT_TRUE(eventually([&] { return server_.accepted() >= 2; })) << "logged in again";
  match->leave();
}

TEST_F(MatchInterfaceOstravTest, WithdrawnOfferDuringHolePunchingWaitsForTheNextOffer) {
  // With silent traces the punching cannot succeed, so the withdrawal, sent together with the
  // offer, meets the cabinet while it is still in progress 9.
  peer_.answerTraces = false;
  Online* match = begin({{-1, {login()}}, {1, {message(2, 4), offer(kPeerPort, "SHOP ONE"), message(15, 4)}}});
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(eventually([&] { return contains(match->path(), {8, 9, 8}); })) << match->getProgress();
  EXPECT_EQ(match->getProgress(), 8);
  EXPECT_EQ(match->getJob().slResult, 0);
  match->leave();
  EXPECT_EQ(match->getResult(), 0);
}

TEST_F(MatchInterfaceOstravTest, ANewOfferDuringHolePunchingPunchesTowardsTheNewPeer) {
  // Only the first peer is silent. The two offers differ in port and shop name, so the endpoint
  // and the opponent record both show that the second offer replaced the first.
  peer_.answerTraces = false;
  Online* match = begin({{-1, {login()}},
                         {1, {message(2, 4), offer(kPeerPort, "SHOP ONE"), offer(kSecondPeerPort, "SHOP TWO")}},
                         {8, {direct()}}});
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 12)) << match->getProgress();
  const std::vector<int32_t> path = match->path();
  EXPECT_TRUE(contains(path, {8, 9, 10, 11, 12})) << "punched again, then reached";
  EXPECT_GT(secondPeer_.traces.load(), 0);
  EXPECT_EQ(ntohs(match->getUDPClient()->getDataPeer()._addr.sin_port), kSecondPeerPort);
  EXPECT_STREQ(match->getOpponent().acShopName, "SHOP TWO");
  match->leave();
}

// Progress 10 is still passed, but no measurement is made: the report carries 1000, 50 and 0, and
// the decision is awaited as usual.
TEST_F(MatchInterfaceOstravTest, WithTheConnectionTestOffPoorConditionsAreReportedAtOnce) {
  system_.Config.bConnectionTest = false;
  std::vector<servers::MatchStep> steps = untilOffer();
  steps.push_back({8, {direct()}});
  Online* match = begin(steps);
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 12));
  EXPECT_TRUE(contains(match->path(), {9, 10, 11, 12}));
  const auto reports = commands(8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(le::get16(reports[0].data() + 4), 1000);
  EXPECT_EQ(le::get16(reports[0].data() + 6), 50);
  EXPECT_EQ(le::get16(reports[0].data() + 8), 0);
  match->leave();
}

TEST_F(MatchInterfaceOstravTest, HolePunchingTimeOutReportsPoorConditions) {
  peer_.answerTraces = false;
  std::vector<servers::MatchStep> steps = untilOffer();
  steps.push_back({8, {direct()}});
  Online* match = begin(steps);
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 9));
  g_offset += 21000;
  ASSERT_TRUE(reach(match, 12));
  // Progress 10 is left out here: with no hole punched there is no connection to test, yet the
  // report still goes out and the match can be decided.
  EXPECT_TRUE(contains(match->path(), {9, 11, 12}));
  const auto reports = commands(8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(le::get16(reports[0].data() + 4), 1000);
  EXPECT_EQ(le::get16(reports[0].data() + 6), 50);
  match->leave();
}

// Failures that end the matching: what is set up, at which progress the test then jumps the
// clock (0: no jump), and the end.
class MatchInterfaceOstravFailures;
struct FailureCase {
  const char* name;
  // Takes the fixture as its argument, because the table is built before any test object exists.
  std::function<void(MatchInterfaceOstravFailures*)> setUp;
  int32_t jumpAt;
  int32_t jumpMs;
  int32_t progress;
  int32_t result;
};

// The cases' functions stand outside the class and the base keeps its members protected, so what
// they change is offered here publicly.
class MatchInterfaceOstravFailures : public MatchInterfaceOstravTest,
                                     public testing::WithParamInterface<FailureCase> {
public:
  std::vector<servers::MatchStep> steps;
  uint16_t tcpPort = 0;
  void setTcpPort(uint16_t port) { tcpPort = port; }
  servers::PeerCabinet& peer() { return peer_; }
  cConfig& config() { return system_.Config; }
  playerdata_fakes::FakePlayerDB& database() { return db; }
  std::atomic<uint32_t> routerLate{0};
  // Starts from the complete direct run and lets the case spoil it. The case's function comes
  // before begin, which hands over the steps and the port; routerLate waits in the fixture because
  // the interface does not exist until then.
  void run(const FailureCase& c) {
    tcpPort = 0;
    steps = fullRun(direct());
    c.setUp(this);
    Online* match = begin(steps, tcpPort);
    match->routerLate = routerLate.load();
    ASSERT_EQ(match->entry(), 1);
    // The sequence asks for the opponent as soon as it is matched.
    const bool ended = eventually([&] {
      match->requestOpponentInfo();
      const int32_t p = match->getProgress();
      if (c.jumpAt != 0 && p == c.jumpAt) {
        // The loop jumps again whenever it still finds the stage. The 5 ms leave the job room for
        // several passes, whose sleeps last 200 microseconds, to act on the deadline first.
        g_offset += c.jumpMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // Either value ends a run: in the table, failures before an opponent is decided finish at 20
      // with result 2 or 3, later ones at -1 with 4 or 5.
      return p == 20 || p == -1;
    });
    ASSERT_TRUE(ended) << c.name << " stuck at " << match->getProgress();
    EXPECT_EQ(match->getProgress(), c.progress) << c.name;
    EXPECT_EQ(match->getResult(), c.result) << c.name;
    EXPECT_TRUE(eventually([&] { return match->getJob().isFinished(); })) << c.name;
  }
};

// The step stays and still waits for its command; only its answer is gone, so the order of the
// remaining steps is kept. The steps come by value, so the caller's script is unchanged.
std::vector<servers::MatchStep> without(std::vector<servers::MatchStep> steps, int16_t await) {
  for (servers::MatchStep& s : steps)
    if (s.awaitCommand == await) s.messages.clear();
  return steps;
}

const FailureCase kFailureCases[] = {
    {"unreachable twice",
     [](MatchInterfaceOstravFailures* t) {
       // Binding to port 0 lets the kernel pick a free port, getsockname reads it back, and
       // closing the socket leaves a port where a connection is refused.
       const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
       cHostEntry e = entry("127.0.0.1", 0);
       ::bind(fd, reinterpret_cast<const sockaddr*>(&e._addr), sizeof e._addr);
       socklen_t len = sizeof e._addr;
       ::getsockname(fd, reinterpret_cast<sockaddr*>(&e._addr), &len);
       ::close(fd);  // nobody listens there
       t->setTcpPort(ntohs(e._addr.sin_port));
     },
     0, 0, 20, 2},
    {"entry refused",
     [](MatchInterfaceOstravFailures* t) { t->steps = {{-1, {login()}}, {1, {message(9, 4)}}}; }, 0, 0, 20, 3},
    {"withdrawn after the decision",
     [](MatchInterfaceOstravFailures* t) {
       // Sent once the cabinet fetches the record (progress 14), its pings unanswered.
       t->peer().answerPings = false;
       // Replaces the synchronisation's step in place, so login, offer and decision still arrive
       // as in the full run.
       for (servers::MatchStep& s : t->steps)
         if (s.awaitCommand == 13) s = {13, {message(15, 4)}, false, false, 300};
     },
     0, 0, -1, 4},
    {"opponent record time-out",
     [](MatchInterfaceOstravFailures* t) { t->peer().answerPings = false; }, 14, 16000, -1, 4},
    {"record missing", [](MatchInterfaceOstravFailures* t) { t->database().answer = 1; }, 0, 0, -1, 5},
    {"no synchronisation",
     [](MatchInterfaceOstravFailures* t) { t->steps = without(t->steps, 13); }, 16, 31000, -1, 4},
    {"no course decision",
     [](MatchInterfaceOstravFailures* t) { t->steps = without(t->steps, 16); }, 17, 91000, -1, 4},
};

TEST_P(MatchInterfaceOstravFailures, EndTheMatchingWithTheirResult) { run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, MatchInterfaceOstravFailures, testing::ValuesIn(kFailureCases),
                       [](const testing::TestParamInfo<FailureCase>& info) {
                         // GoogleTest takes only letters, digits and underscores in these names:
                         // "opponent record time-out" becomes "opponent_record_time_out". The
                         // names must still differ afterwards.
                         std::string name = info.param.name;
                         for (char& ch : name)
                           if (ch == ' ' || ch == '-') ch = '_';
                         return name;
                       });

// A plain TEST_F on the parameterised fixture has no parameter, so it builds its own case and
// hands it to run. The synchronisation is withheld, which keeps the match waiting at 16 until the
// router's lateness ends it; no clock jump is needed.
TEST_F(MatchInterfaceOstravFailures, ASlowRouterFailsAndMarksTheSession) {
  routerLate = 1500;
  const FailureCase c{"slow router", [](MatchInterfaceOstravFailures* t) { t->steps = without(t->steps, 13); },
                      0, 0, -1, 4};
  run(c);
  auto* match = static_cast<Online*>(session_->pMatchInterface);
  EXPECT_TRUE(session_->bNetworkTrouble);
  EXPECT_GE(match->getRouterPings(), 1u);
  EXPECT_EQ(match->getRouterReplies(), 1u) << "only the kernel's echo reply counts, not the request";
  EXPECT_GE(match->getRouterLongest(), 1500u);
}

// The counterpart of the slow router: a reply is counted, but the match stays where it was and the
// session is not marked.
TEST_F(MatchInterfaceOstravFailures, AFastRouterIsCountedAndLeavesTheMatchRunning) {
  steps = without(fullRun(direct()), 16);  // stays at the course selection
  Online* match = begin(steps);
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 12));
  match->requestOpponentInfo();
  ASSERT_TRUE(reach(match, 17));
  g_offset += 6000;  // past the first ping's deadline
  ASSERT_TRUE(eventually([&] { return match->getRouterCounts().replies >= 1; })) << match->getRouterCounts().pings;
  EXPECT_LT(match->getRouterCounts().longest, 1001u);
  EXPECT_EQ(match->getProgress(), 17);
  EXPECT_FALSE(session_->bNetworkTrouble);
  match->leave();
}

// The progress to wait for, the clock jump that passes its deadline, and whether the UDP server
// answers, which decides how far the cabinet gets.
struct RestartCase {
  const char* name;
  bool answerUdp;
  int32_t at;
  int32_t jump;
};

class MatchInterfaceOstravRestarts : public MatchInterfaceOstravTest,
                                     public testing::WithParamInterface<RestartCase> {};

TEST_P(MatchInterfaceOstravRestarts, TimeOutsBeforeTheOfferRestartFromTheConnection) {
  const RestartCase& c = GetParam();
  udp_.answer = c.answerUdp;
  Online* match = begin({{-1, {login()}}});  // the entry is never answered
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, c.at));
  g_offset += c.jump;
  // The restart has to follow directly on the timed-out stage: 4, 3 when the registration goes
  // unanswered, 7, 3 when the entry does.
  ASSERT_TRUE(eventually([&] { return contains(match->path(), {c.at, 3}); }));
  EXPECT_TRUE(eventually([&] { return match->getAttempt() == 1; }));
  EXPECT_TRUE(eventually([&] { return server_.accepted() >= 2; })) << "logged in again";
  EXPECT_EQ(match->getResult(), 0);
  match->leave();
}

const RestartCase kRestartCases[] = {{"registration", false, 4, 8000}, {"entry_answer", true, 7, 21000}};
INSTANTIATE_TEST_SUITE_P(Cases, MatchInterfaceOstravRestarts, testing::ValuesIn(kRestartCases),
                         [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// Registration answers that confirm some of the two ports, every answer the same: the flags,
// what the cabinet then holds confirmed and the progress it is at once the answers were taken.
struct RegistrationCase {
  const char* name;
  int flags;
  bool receiveConfirmed;
  bool sendConfirmed;
  int32_t progress;
};

class MatchInterfaceOstravRegistration : public MatchInterfaceOstravTest,
                                         public testing::WithParamInterface<RegistrationCase> {};

// Repeating an answer adds nothing to it: with the send port alone confirmed the cabinet stays at
// registration however many answers come, while one answer with both flags moves it on to the
// entry.
TEST_P(MatchInterfaceOstravRegistration, EndsOnlyWhenBothPortsAreConfirmed) {
  const RegistrationCase& c = GetParam();
  udp_.answerFlags = c.flags;
  // The passes run on the test's thread: the answers are taken and judged in one pass, seen
  // right after it.
  Online* match = begin({{-1, {login()}}});
  // entry is not called, so no job runs beside the test; the connection is prepared and the
  // progress set by hand before the first pass.
  match->getTCP()->init();
  match->setProgressForPass(cMatchInterface::kPROGRESS_CONNECT);
  ASSERT_TRUE(eventually([&] { return match->runPass() == cMatchInterface::kPROGRESS_REGISTER; }));
  const cUDPClient* client = match->getUDPClient();
  // Two answers at least: the hole punch's to the receive port and a registration's.
  ASSERT_TRUE(eventually([&] {
    // Ends when the registration is left or two answers were taken. One answer can be enough when
    // it confirms both ports, hence the check for at least 1 below.
    return match->runPass() != cMatchInterface::kPROGRESS_REGISTER || client->slReplyCount >= 2;
  }));
  EXPECT_GE(client->slReplyCount, 1);
  EXPECT_EQ(client->bRecvPortConfirmed, c.receiveConfirmed);
  EXPECT_EQ(client->bSendPortConfirmed, c.sendConfirmed);
  EXPECT_EQ(match->getProgress(), c.progress);
  EXPECT_EQ(match->getAttempt(), 0) << "no deadline passed";
}

const RegistrationCase kRegistrationCases[] = {
    {"nothing", 0, false, false, cMatchInterface::kPROGRESS_REGISTER},
    {"send_port_only", cMatchInterfaceOstrav::kREG_SEND, false, true, cMatchInterface::kPROGRESS_REGISTER},
    {"receive_port_only", cMatchInterfaceOstrav::kREG_RECV, true, false, cMatchInterface::kPROGRESS_REGISTER},
    {"both_ports", cMatchInterfaceOstrav::kREG_SEND | cMatchInterfaceOstrav::kREG_RECV, true, true,
     cMatchInterface::kPROGRESS_ENTRY},
};
INSTANTIATE_TEST_SUITE_P(Cases, MatchInterfaceOstravRegistration, testing::ValuesIn(kRegistrationCases),
                         [](const testing::TestParamInfo<RegistrationCase>& info) {
                           return std::string(info.param.name);
                         });

// Without the fixed port a registration time-out first tries another receive port, and the attempt
// count stays at 0; with it, the same time-out is a restart.
TEST_F(MatchInterfaceOstravTest, RegistrationTimeOutsWithoutTheFixedPortRebindTheReceiveSocket) {
  system_.Config.bOwnUdpPortFromHost = false;
  udp_.answer = false;
  Online* match = begin({{-1, {login()}}});
  ASSERT_EQ(match->entry(), 1);
  ASSERT_TRUE(reach(match, 4));
  EXPECT_EQ(match->getReceivePort(), kUdpSend);
  g_offset += 8000;
  // 10000 + 16 x seat 1 + 1.
  ASSERT_TRUE(eventually([&] { return match->getReceivePort() == 10017; }));
  EXPECT_EQ(match->getAttempt(), 0) << "a rebind is not an attempt";
  EXPECT_EQ(match->getRebindStep(), 2);
  // Back at 4 a new registration deadline runs, which the next jump is meant to pass.
  ASSERT_TRUE(eventually([&] { return match->getProgress() == 4 && contains(match->path(), {4, 3, 4}); }));
  // Every further port of the cabinet is taken: after ten the client is left without a socket.
  std::vector<int> blockers;
  // Step n stands for port 10016 + n. Step 1 gave 10017, so steps 2 to 10 are 10018 to 10026;
  // these nine sockets block them all and the step ends at 11.
  for (uint16_t port = 10018; port <= 10026; ++port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    cHostEntry e = entry("0.0.0.0", port);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&e._addr), sizeof e._addr), 0) << port;
    blockers.push_back(fd);
  }
  g_offset += 8000;
  EXPECT_TRUE(eventually([&] { return match->getAttempt() == 100; }));
  EXPECT_EQ(match->getReceivePort(), 0);
  EXPECT_EQ(match->getRebindStep(), 11);
  match->leave();
  // Closed only after leave, so that the running cabinet cannot take one of the ports in between.
  for (int fd : blockers) ::close(fd);
}

}  // namespace
