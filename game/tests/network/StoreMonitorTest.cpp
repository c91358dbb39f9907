// The store monitors in the shop's private network against scripted peers: the pair cabinet on
// 192.168.66.50, the server box answering from .77 (and hearing the shop's broadcast), a
// stranger elsewhere. The monitors' passes run on the test thread over the test's clocks.
#include "game/network/StoreMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/network/LiveRaceInfo.h"
#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchServer.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/util/JobThread.h"

namespace {

using storenet_test::bytes;
using storenet_test::entry;
using storenet_test::get32;
using storenet_test::parse;
using storenet_test::Peer;

constexpr uint32_t kOwn = 0xC0A84231u;   // .49
constexpr uint32_t kPair = 0xC0A84232u;  // .50
constexpr uint32_t kBox = 0xC0A8424Du;   // .77
constexpr uint16_t kLinkPort = 13345;
constexpr uint16_t kBoxPort = 13346;

std::atomic<int32_t> g_ms{100000};
int32_t testClock() { return g_ms.load(); }
void noSleep(uint32_t) {}
void shortSleep(uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

class FakeHost : public iStoreMonitorHost {
public:
  bool useServerBox() const override { return serverBox; }
  int32_t seat() const override { return seatNumber; }
  uint16_t monitorPort() const override { return kLinkPort; }
  uint16_t storeDbPort() const override { return 9000; }
  uint32_t releaseVersion() const override { return 321; }
  uint16_t placeId() const override { return 0x0ABC; }
  void serial(char out[32]) const override { std::strcpy(out, "ABCD-EFGHIJKLMNOPQRS"); }
  uint32_t ownAddress() const override { return kOwn; }
  uint32_t appModeWord() const override { return modeWord; }
  bool isRootSequenceRunning() const override { return rootRunning; }
  int32_t nowSeconds() const override { return seconds; }
  void pointStoreDatabase(uint32_t address, uint16_t port) override {
    dbAddress = address;
    dbPort = port;
  }
  bool serverBox = false;
  int32_t seatNumber = 1;
  uint32_t modeWord = 0x01000000u;
  bool rootRunning = true;
  int32_t seconds = 5000;
  uint32_t dbAddress = 0;
  uint16_t dbPort = 0;
};

sHostStatus record(uint32_t type, uint8_t seat, char group = 'Z', uint32_t flags = 0) {
  sHostStatus r;
  r.ulType = type;
  r.ucSeat = seat;
  r.cGroup = group;
  r.ulFlags = flags;
  r.cKind = 'E';
  r.cVersion = 'R';
  r.slTime = 5000;
  return r;
}

// The next datagram that is not one of the periodic sends (keep-alive, pairing request, alive).
std::vector<uint8_t> answerFrom(const Peer& peer, int timeoutMs = 10000) {
  for (int i = 0; i < 64; ++i) {
    auto d = peer.receive(timeoutMs);
    if (d.size() < 8) return d;
    const uint32_t type = get32(d.data() + 4);
    if (type != 2 && type != 4 && type != 16) return d;
  }
  return {};
}

// The job pool a monitor's job runs on: one worker, installed as the pool's instance, the
// monitor's sleeps short. The monitor (the fixture's) ends before the pool, also when an
// assertion fails.
template <class M>
class MonitorJobPool {
public:
  explicit MonitorJobPool(std::unique_ptr<M>& monitor) : monitor_(monitor) {
    network::setSleepFunction(shortSleep);
    cJobThread::_pInstance = pool_.get();
    pool_->initialize(1);
  }
  ~MonitorJobPool() {
    monitor_.reset();
    pool_.reset();
    cJobThread::_pInstance = nullptr;
  }
  MonitorJobPool(const MonitorJobPool&) = delete;
  MonitorJobPool& operator=(const MonitorJobPool&) = delete;
  cJobThread* operator->() const { return pool_.get(); }

private:
  std::unique_ptr<M>& monitor_;
  std::unique_ptr<cJobThread> pool_ = std::make_unique<cJobThread>();
};

class MonitorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    previousClock_ = network::setGameClockFunction(testClock);
    previousSleep_ = network::setSleepFunction(noSleep);
    g_ms = 100000;
  }
  void TearDown() override {
    if (previousClock_ != nullptr) network::setGameClockFunction(previousClock_);
    network::setSleepFunction(previousSleep_);
  }
  // Waits until the monitor's socket holds a datagram, then runs one pass.
  template <class M>
  void passAfterArrival(M& monitor) {
    storenet_test::eventually([&] { return monitor.pSocket->polling() != 0; });
    monitor.pass();
  }

  network::GameClockFunction previousClock_ = nullptr;
  network::SleepFunction previousSleep_ = nullptr;
  FakeHost host_;
};

// ---- pair link -------------------------------------------------------------------------------

class PairLinkTest : public MonitorFixture {
protected:
  void SetUp() override {
    MonitorFixture::SetUp();
    if (IsSkipped()) return;
    pair_ = std::make_unique<Peer>("192.168.66.50", kLinkPort);
    stranger_ = std::make_unique<Peer>("192.168.66.77", kLinkPort);
    me_ = entry("192.168.66.49", kLinkPort);
  }
  void start(int32_t seat) {
    host_.seatNumber = seat;
    monitor_ = std::make_unique<cStorePairLinkMonitor>(&host_);
    monitor_->initialize();
    ASSERT_EQ(monitor_->getBoundPort(), kLinkPort);
  }
  // Started, with its first request out of the way.
  void startQuiet(int32_t seat) {
    start(seat);
    monitor_->pass();
    while (!pair_->receive(50).empty()) {
    }
  }
  // The pair says something; the monitor reads it; its answer (if any) comes back.
  std::vector<uint8_t> pairSays(const sHostStatus& r, int timeoutMs = 10000) {
    pair_->sendTo(bytes(r), me_);
    passAfterArrival(*monitor_);
    return answerFrom(*pair_, timeoutMs);
  }
  void link() {
    startQuiet(1);
    ASSERT_EQ(parse(pairSays(record(4, 2))).ulType, 5u);
    ASSERT_EQ(parse(pairSays(record(5, 2))).ulType, 6u);
    ASSERT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  }

  std::unique_ptr<Peer> pair_, stranger_;
  std::unique_ptr<cStorePairLinkMonitor> monitor_;
  cHostEntry me_;
};

TEST_F(PairLinkTest, CabinetOneAloneSendsSixteenRequestsThenPlaysStandAloneAndKeepsSearching) {
  start(1);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
  int requests = 0;
  for (int i = 0; i < 40 && requests < 16; ++i) {
    g_ms += 1001;
    monitor_->pass();
    auto got = pair_->receive(2000);
    ASSERT_FALSE(got.empty()) << "one request each second";
    const sHostStatus r = parse(got);
    EXPECT_EQ(r.ulType, 4u);
    EXPECT_EQ(r.ulAddress, kOwn);
    EXPECT_EQ(r.ucSeat, 1);
    EXPECT_EQ(r.cGroup, 'Z');
    EXPECT_STREQ(r.szSerial, "ABCDEFGHIJKLMNO") << "no fifth character, at most 15";
    ++requests;
    if (requests < 16) {
      EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING);
    }
  }
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NO_PAIR);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
  monitor_->pass();
  EXPECT_TRUE(pair_->receive(100).empty()) << "not before the next second";
}

TEST_F(PairLinkTest, TwoCabinetsLinkThroughRequestAcceptAndConfirm) {
  startQuiet(1);
  EXPECT_EQ(parse(pairSays(record(4, 2))).ulType, 5u);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_CANDIDATE);
  EXPECT_FALSE(monitor_->isPrimarySeat());
  host_.seconds = 5003;
  EXPECT_EQ(parse(pairSays(record(5, 2))).ulType, 6u);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  EXPECT_EQ(monitor_->slPairClockOffset, 3);
  EXPECT_TRUE(monitor_->isPrimarySeat());
  EXPECT_EQ(monitor_->seam()->getLinkState(), iStoreMonitor::kLINK_LINKED);
  EXPECT_EQ(monitor_->seam()->getPairHost(), kPair);
}

TEST_F(PairLinkTest, ASeatConflictStopsAStartingCabinetAndStrangersAndShortRecordsAreDropped) {
  startQuiet(1);
  stranger_->sendTo(bytes(record(5, 2)), me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->getForeignCount(), 1u);
  EXPECT_NE(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  auto shortOne = bytes(record(5, 2));
  shortOne.resize(1023);
  pair_->sendTo(shortOne, me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->getShortCount(), 1u);
  EXPECT_NE(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);

  EXPECT_EQ(parse(pairSays(record(4, 1))).ulType, 7u);
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STOPPED);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_ALONE);
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_SEAT_USED_TWICE);
}

TEST_F(PairLinkTest, ALinkedPairSilentForMoreThanTenSecondsIsSearchedAgain) {
  link();
  host_.seconds = 5010;
  monitor_->pass();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  host_.seconds = 5011;
  monitor_->pass();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
}

// The pair's time is its word: a pair clock half the range from ours gives an offset that
// wraps round, and the silence measured against it wraps back, so the pair links and is
// searched again after ten silent seconds as any other (no signed overflow on the way).
TEST_F(PairLinkTest, APairClockHalfTheRangeAwayLinksAndFallsSilentAsAnyOther) {
  startQuiet(1);
  sHostStatus request = record(4, 2);
  request.slTime = INT32_MIN + 4000;
  ASSERT_EQ(parse(pairSays(request)).ulType, 5u);
  host_.seconds = 5003;
  sHostStatus accepted = record(5, 2);
  accepted.slTime = INT32_MIN + 4000;
  ASSERT_EQ(parse(pairSays(accepted)).ulType, 6u);
  ASSERT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  // 5003 - (-2^31 + 4000) = 2^31 + 1003, wrapped.
  EXPECT_EQ(monitor_->slPairClockOffset, INT32_MIN + 1003);
  host_.seconds = 5013;
  monitor_->pass();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  host_.seconds = 5014;
  monitor_->pass();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
}

TEST_F(PairLinkTest, TheStoreMatchServerRunsUntilBothSidesTurnedItOff) {
  link();
  ASSERT_NE(monitor_->pServer, nullptr) << "seat 1 hosts the server";
  struct Step {
    bool fromPair;
    bool on;
    int32_t requests;
    bool active;
    int32_t period;
  } steps[] = {
      {true, true, 2, true, 10},    // the pair's request starts it
      {false, true, 3, true, 10},   // the own request only adds its bit
      {true, false, 1, true, 10},   // one side off: still running
      {false, false, 0, false, 500},
  };
  for (const Step& s : steps) {
    if (s.fromPair) {
      sHostStatus r = record(9, 2);
      r.ulParam = s.on ? 1 : 0;
      EXPECT_TRUE(pairSays(r, 100).empty());
    } else {
      monitor_->setEnableStoreMatchMode(s.on);
    }
    EXPECT_EQ(monitor_->slStoreMatchRequests, s.requests);
    EXPECT_EQ(monitor_->bServerActive, s.active);
    EXPECT_EQ(monitor_->slPeriodMs, s.period);
  }
  EXPECT_EQ(monitor_->pServer->starter, kSERVER_STARTER_PAIR);
  EXPECT_EQ(monitor_->pServer->slState, cStoreMatchServer::kSTATE_SHUT_DOWN);
}

TEST_F(PairLinkTest, TheSecondSeatAsksItsPairForTheStoreMatchMode) {
  // Seat 2's pair is seat 1 on .49: the scripted pair moves there and this cabinet is .50.
  pair_ = std::make_unique<Peer>("192.168.66.49", kLinkPort);
  me_ = entry("192.168.66.50", kLinkPort);
  startQuiet(2);
  ASSERT_EQ(parse(pairSays(record(4, 1))).ulType, 5u);
  EXPECT_TRUE(pairSays(record(6, 1), 100).empty()) << "a confirmation is not answered";
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  EXPECT_EQ(monitor_->pServer, nullptr);
  EXPECT_FALSE(monitor_->isPrimarySeat());
  monitor_->setEnableStoreMatchMode(true);
  const sHostStatus r = parse(answerFrom(*pair_));
  EXPECT_EQ(r.ulType, 9u);
  EXPECT_EQ(r.ulParam, 1u);
}

TEST_F(PairLinkTest, TheCasterAsksAndStartsOnTheWatchersReady) {
  link();
  cNetLiveRaceInfo info;
  network::clearLiveRaceInfo(info);
  info.slMusic = 4;
  info.ulCourseKey = 0x00000005u;
  monitor_->requestLiveCasting(info);
  EXPECT_EQ(monitor_->slLiveCastState, cStoreMonitor::kLIVECAST_CASTING);
  auto request = answerFrom(*pair_);
  ASSERT_EQ(request.size(), sHostStatus::kSize);
  EXPECT_EQ(get32(request.data() + 4), 12u);
  EXPECT_EQ(get32(request.data() + 48 + 20), 4u);
  EXPECT_EQ(get32(request.data() + 48 + 24), 5u);

  sHostStatus ready = record(13, 2);
  ready.ulParam = kLIVECAST_WATCHER_READY;
  const sHostStatus starts = parse(pairSays(ready));
  EXPECT_EQ(starts.ulType, 13u);
  EXPECT_EQ(starts.ulParam, static_cast<uint32_t>(kLIVECAST_CASTER_STARTS));
  EXPECT_TRUE(monitor_->bLiveCastRunning);
  monitor_->sendLiveCastingCtrl(kLIVECAST_CASTER_ENDS);
  EXPECT_EQ(parse(answerFrom(*pair_)).ulParam, static_cast<uint32_t>(kLIVECAST_CASTER_ENDS));
  EXPECT_EQ(monitor_->slLiveCastState, cStoreMonitor::kLIVECAST_IDLE);

  monitor_->requestLiveCasting(info);
  answerFrom(*pair_);
  sHostStatus cancel = record(13, 2);
  cancel.ulParam = kLIVECAST_WATCHER_CANCELS;
  EXPECT_TRUE(pairSays(cancel, 100).empty());
  EXPECT_EQ(monitor_->slLiveCastState, cStoreMonitor::kLIVECAST_IDLE);
  EXPECT_FALSE(monitor_->bLiveCastRunning);
}

TEST_F(PairLinkTest, TheWatcherTakesTheRaceOnlyWhileItsRootSequenceRuns) {
  link();
  cNetLiveRaceInfo info;
  network::clearLiveRaceInfo(info);
  info.slActorCount = 1;
  sHostStatus castRequest = record(12, 2);
  castRequest.ulAddress = kPair;
  network::writeLiveRaceInfo(info, castRequest.aucPayload);

  // Not running: refused to the source, only when the record's own address names it.
  host_.rootRunning = false;
  castRequest.ulAddress = kBox;
  EXPECT_TRUE(pairSays(castRequest, 200).empty()) << "an address not the sender's gets nothing";
  castRequest.ulAddress = kPair;
  const sHostStatus refused = parse(pairSays(castRequest));
  EXPECT_EQ(refused.ulType, 13u);
  EXPECT_EQ(refused.ulParam, static_cast<uint32_t>(kLIVECAST_REFUSED));
  EXPECT_FALSE(monitor_->bLiveRaceInfo);
  EXPECT_EQ(monitor_->slLiveCastState, cStoreMonitor::kLIVECAST_IDLE);

  host_.rootRunning = true;
  EXPECT_TRUE(pairSays(castRequest, 200).empty()) << "a watcher that takes it sends nothing";
  EXPECT_TRUE(monitor_->bLiveRaceInfo);
  EXPECT_EQ(monitor_->slLiveCastState, cStoreMonitor::kLIVECAST_WATCHING);
  EXPECT_EQ(monitor_->liveRaceInfo.slActorCount, 1);

  // The four controls as the watcher sees them.
  struct Ctrl {
    uint32_t code;
    bool fromPair;
    int32_t state;
    bool running;
    bool infoFlag;
  } steps[] = {
      {kLIVECAST_WATCHER_READY, false, cStoreMonitor::kLIVECAST_WATCHING, false, false},
      {kLIVECAST_CASTER_STARTS, true, cStoreMonitor::kLIVECAST_WATCHING, true, false},
      {kLIVECAST_REFUSED, true, cStoreMonitor::kLIVECAST_WATCHING, true, false},
      {kLIVECAST_CASTER_ENDS, true, cStoreMonitor::kLIVECAST_IDLE, false, false},
  };
  for (const Ctrl& c : steps) {
    if (c.fromPair) {
      sHostStatus r = record(13, 2);
      r.ulParam = c.code;
      EXPECT_TRUE(pairSays(r, 100).empty());
    } else {
      monitor_->sendLiveCastingCtrl(static_cast<CMD_LIVECAST_CTRL>(c.code));
      EXPECT_EQ(parse(answerFrom(*pair_)).ulParam, c.code);
    }
    EXPECT_EQ(monitor_->slLiveCastState, c.state) << c.code;
    EXPECT_EQ(monitor_->bLiveCastRunning, c.running) << c.code;
    EXPECT_EQ(monitor_->bLiveRaceInfo, c.infoFlag) << c.code;
  }
}

TEST_F(PairLinkTest, TheMonitorJobRunsOnThePoolAndTerminateWaitsForIt) {
  const MonitorJobPool<cStorePairLinkMonitor> pool(monitor_);
  start(1);
  ASSERT_TRUE(storenet_test::eventually([&] { return !pair_->receive(10).empty(); })) << "requests from the job";
  monitor_->terminate();
  EXPECT_EQ(monitor_->jobDesc.getState(), cJobDesc::kSTATE_DONE);
}

// The start-up's pair-link step initializes the monitor again after the program's start: the
// pairing starts over, its 16 requests counted anew, on the one job that was already running.
TEST_F(PairLinkTest, ASecondInitializeStartsThePairingOverOnTheOneJob) {
  start(1);
  for (int i = 0; i < 16; ++i) {
    g_ms += 1001;
    monitor_->pass();
    ASSERT_FALSE(pair_->receive(2000).empty());
  }
  ASSERT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NO_PAIR);
  monitor_->initialize();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING);
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
  EXPECT_EQ(monitor_->getBoundPort(), kLinkPort);
  for (int i = 0; i < 15; ++i) {
    g_ms += 1001;
    monitor_->pass();
    ASSERT_FALSE(pair_->receive(2000).empty());
    EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING) << "request " << i + 1;
  }
  monitor_.reset();

  const MonitorJobPool<cStorePairLinkMonitor> pool(monitor_);
  start(1);
  ASSERT_TRUE(storenet_test::eventually([&] { return monitor_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  EXPECT_TRUE(monitor_->initialize());
  EXPECT_EQ(pool->getQueuedCount(), 0) << "a second job on the monitor's descriptor";
  EXPECT_EQ(monitor_->jobDesc.getState(), cJobDesc::kSTATE_RUNNING);
  EXPECT_TRUE(storenet_test::eventually([&] { return !pair_->receive(10).empty(); })) << "requests from the job";
  monitor_->terminate();
  EXPECT_EQ(monitor_->jobDesc.getState(), cJobDesc::kSTATE_DONE);
}

// ---- server box ------------------------------------------------------------------------------

class ServerBoxTest : public MonitorFixture {
protected:
  void SetUp() override {
    MonitorFixture::SetUp();
    if (IsSkipped()) return;
    host_.serverBox = true;
    box_ = std::make_unique<Peer>("192.168.66.77", kBoxPort);
    broadcast_ = std::make_unique<Peer>("192.168.66.255", kBoxPort);
    pair_ = std::make_unique<Peer>("192.168.66.50", kBoxPort);
    me_ = entry("192.168.66.49", kBoxPort);
  }
  void start(int32_t seat) {
    host_.seatNumber = seat;
    monitor_ = std::make_unique<cStoreServerMonitor>(&host_);
    monitor_->initialize();
    ASSERT_EQ(monitor_->getBoundPort(), kBoxPort);
  }
  void says(const Peer& who, const sHostStatus& r) {
    who.sendTo(bytes(r), me_);
    passAfterArrival(*monitor_);
  }
  sHostStatus boxRecord(uint32_t type) {
    sHostStatus r = record(type, 0xFF, 'Z', sHostStatus::kFLAG_SERVER_BOX);
    r.cKind = 'S';
    return r;
  }
  void findBox() {
    monitor_->pass();
    const sHostStatus search = parse(broadcast_->receive());
    ASSERT_EQ(search.ulType, 14u);
    EXPECT_EQ(search.ulParam, 321u);
    EXPECT_EQ(search.cKind, 'E');
    EXPECT_EQ(search.cVersion, 'R');
    EXPECT_EQ(search.acMark[0], 'Q');
    EXPECT_EQ(search.acMark[1], 'V');
    EXPECT_EQ(search.ulFlags & 3u, 3u);
    EXPECT_EQ(search.usPlaceId, 0x0ABC);
    says(*box_, boxRecord(15));
    ASSERT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  }
  // The pair's request relayed by the box, then its alives: linked.
  void pairUp() {
    sHostStatus request = record(4, 2, 'A', sHostStatus::kFLAG_SERVER_BOX);
    request.ulAddress = kPair;
    says(*box_, request);
    ASSERT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_CANDIDATE);
    sHostStatus alive = record(16, 2, 'A', sHostStatus::kFLAG_SERVER_BOX);
    alive.ulAddress = kPair;
    for (int i = 0; i < 11; ++i) says(*pair_, alive);
  }

  std::unique_ptr<Peer> box_, broadcast_, pair_;
  std::unique_ptr<cStoreServerMonitor> monitor_;
  cHostEntry me_;
};

TEST_F(ServerBoxTest, TheBoxIsFoundByBroadcastAndTheStoreDatabaseFollowsIt) {
  start(1);
  EXPECT_EQ(monitor_->getOwnHost()->cGroup, 'A');
  findBox();
  EXPECT_EQ(monitor_->getBoxHost()->ulAddress, kBox);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
  EXPECT_EQ(host_.dbAddress, kBox);
  EXPECT_EQ(host_.dbPort, 9000);
  // Once a second: alive to the box and the pairing request to it.
  for (int i = 0; i < 2; ++i) monitor_->pass();
  EXPECT_EQ(parse(box_->receive()).ulType, 16u);
  EXPECT_EQ(parse(box_->receive()).ulType, 4u);
}

TEST_F(ServerBoxTest, SeatZeroStaysUngroupedAndNeverAsksForAPair) {
  start(0);
  EXPECT_EQ(monitor_->getOwnHost()->cGroup, 'Z');
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_ALONE);
  findBox();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_ALONE);
  monitor_->pass();
  monitor_->pass();
  EXPECT_EQ(parse(box_->receive()).ulType, 16u);
  EXPECT_TRUE(box_->receive(200).empty()) << "no type 4 from seat 0";
}

TEST_F(ServerBoxTest, SeatConflictAndVersionMismatchStopTheCabinet) {
  start(1);
  findBox();
  sHostStatus conflict = boxRecord(7);
  conflict.ulParam = 6001;
  says(*box_, conflict);
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STOPPED);
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_SEAT_USED_TWICE);

  start(3);
  findBox();
  sHostStatus other = record(4, 4, 'B', sHostStatus::kFLAG_SERVER_BOX);
  other.cVersion = 'Q';
  says(*box_, other);
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STOPPED);
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_VERSION);
}

TEST_F(ServerBoxTest, ThePairLinksAfterElevenAlivesAndTheOddSeatHostsTheServer) {
  start(1);
  findBox();
  pairUp();
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_LINKED);
  EXPECT_TRUE(monitor_->isPrimarySeat());
  ASSERT_NE(monitor_->pServer, nullptr);
  monitor_->setEnableStoreMatchMode(true);
  EXPECT_TRUE(monitor_->bServerActive);
  EXPECT_EQ(monitor_->pServer->starter, kSERVER_STARTER_OWN);
  // A record of another group asking for the mode is not honoured.
  sHostStatus off = record(9, 2, 'B', sHostStatus::kFLAG_SERVER_BOX);
  off.ulParam = 0;
  says(*pair_, off);
  EXPECT_EQ(monitor_->slStoreMatchRequests, 1);
}

TEST_F(ServerBoxTest, StrangersAreHeardOnlyForStatusQueries) {
  start(1);
  findBox();
  Peer stranger("192.168.66.49", 40100);  // a station on the shop network, not box nor pair
  const uint32_t foreignBefore = monitor_->getForeignCount();
  sHostStatus fakeAnswer = boxRecord(15);
  stranger.sendTo(bytes(fakeAnswer), me_);
  passAfterArrival(*monitor_);
  sHostStatus conflict = boxRecord(7);
  conflict.ulParam = 6001;
  Peer elsewhere("192.168.66.50", 40101);
  elsewhere.sendTo(bytes(conflict), me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING) << "the pair record holds no address yet";
  EXPECT_EQ(monitor_->getForeignCount(), foreignBefore + 2);
  sHostStatus query = record(3, 9, 'Z', sHostStatus::kFLAG_SERVER_BOX);
  stranger.sendTo(bytes(query), me_);
  passAfterArrival(*monitor_);
  const sHostStatus answer = parse(stranger.receive());
  EXPECT_EQ(answer.ulType, 16u);
  EXPECT_EQ(answer.ulAddress, kOwn);
  // A shorter datagram is the query again (its first 600 bytes over the last one's), and one
  // that does not even carry the flags word is none.
  auto shortOne = bytes(query);
  shortOne.resize(600);
  stranger.sendTo(shortOne, me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(parse(stranger.receive()).ulType, 16u);
  shortOne.resize(sHostStatus::kMinSize - 1);
  stranger.sendTo(shortOne, me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->getShortCount(), 1u);
  EXPECT_TRUE(stranger.receive(100).empty());
}

// A datagram shorter than the record, after a whole one of the same sender, gives the bytes it
// carries and keeps the rest of the whole one: the box's 40 bytes renew its time and flags and
// keep its seat (0xFF, so it is still the box's alive), place id and parameter. Shorter than
// the header through the flags word, it is dropped; so is a short one whose sender sent no
// record before.
TEST_F(ServerBoxTest, AShortDatagramKeepsTheRestOfTheSendersLastOne) {
  start(1);
  findBox();
  sHostStatus alive = boxRecord(16);
  alive.slTime = 5000;
  alive.usPlaceId = 0x0777;
  alive.ulParam = 4242;
  says(*box_, alive);
  ASSERT_EQ(monitor_->getBoxHost()->ulParam, 4242u);
  sHostStatus renewed = alive;
  renewed.slTime = 5003;
  renewed.ulModeWord = 0x02000000u;
  renewed.usPlaceId = 0x0111;  // beyond the 40 bytes: not sent
  renewed.ulParam = 1;
  auto head = bytes(renewed);
  head.resize(40);
  box_->sendTo(head, me_);
  passAfterArrival(*monitor_);
  const sHostStatus& box = *monitor_->getBoxHost();
  EXPECT_EQ(box.slTime, 5003) << "bytes 0 to 39 are the new datagram's";
  EXPECT_EQ(box.ulModeWord, 0x02000000u);
  EXPECT_EQ(box.usPlaceId, 0x0777) << "the rest the last one's";
  EXPECT_EQ(box.ulParam, 4242u);
  EXPECT_EQ(box.ulAddress, kBox);
  EXPECT_EQ(monitor_->getShortCount(), 0u);

  renewed.slTime = 5009;
  head = bytes(renewed);
  head.resize(sHostStatus::kMinSize - 1);
  box_->sendTo(head, me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->getShortCount(), 1u);
  EXPECT_EQ(monitor_->getBoxHost()->slTime, 5003);
  // The pair has sent nothing yet: its short datagram is not laid over the box's.
  sHostStatus request = record(4, 2, 'A', sHostStatus::kFLAG_SERVER_BOX);
  head = bytes(request);
  head.resize(40);
  pair_->sendTo(head, me_);
  passAfterArrival(*monitor_);
  EXPECT_EQ(monitor_->getShortCount(), 2u);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
}

// No box answers: its record stays cleared (time 0), so once the wall clock is more than 20 s
// past it the box counts as lost on every pass, and a grouped cabinet searches for its pair
// (pair state 1) while an ungrouped one stays alone. The search's own 30 s limit still runs
// from its start.
TEST_F(ServerBoxTest, WithoutABoxAnswerAGroupedCabinetSearchesForItsPair) {
  struct Step {
    int32_t seconds;
    int32_t grouped, alone;
  } steps[] = {
      {10, cStoreMonitor::kPAIR_ALONE, cStoreMonitor::kPAIR_ALONE},
      {20, cStoreMonitor::kPAIR_ALONE, cStoreMonitor::kPAIR_ALONE},
      {21, cStoreMonitor::kPAIR_SEARCHING, cStoreMonitor::kPAIR_ALONE},
      {40, cStoreMonitor::kPAIR_SEARCHING, cStoreMonitor::kPAIR_ALONE},
  };
  for (int32_t seat : {1, 0}) {
    SCOPED_TRACE(seat);
    host_.seconds = steps[0].seconds;
    host_.modeWord = 0;  // the start-up still runs
    start(seat);
    for (const Step& step : steps) {
      host_.seconds = step.seconds;
      monitor_->pass();
      EXPECT_EQ(monitor_->slPairState, seat == 1 ? step.grouped : step.alone) << step.seconds;
      EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING) << step.seconds;
      EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE) << step.seconds;
    }
    host_.seconds = 41;
    monitor_->pass();
    EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NO_BOX) << "30 s after the search began";
    while (!broadcast_->receive(50).empty()) {
    }
  }
}

// The monitor runs from the program's start; the carrier comes with the start-up's network step,
// which an operator's prompt can put off: the 30 s of the box search count from the first pass
// with the carrier, and the box answering then finds no error.
TEST_F(ServerBoxTest, TheBoxSearchBeginsWithTheCarrier) {
  struct NoCarrier : iNetStatMonitor {
    bool isReady() const override { return false; }
    bool hasEthernetCarrier() const override { return carrier; }
    bool carrier = false;
  } status;
  iNetStatMonitor::install(&status);
  struct Uninstall {
    ~Uninstall() { iNetStatMonitor::install(nullptr); }
  } uninstall;
  host_.seconds = 100;
  start(1);
  monitor_->pass();
  host_.seconds = 200;
  monitor_->pass();
  EXPECT_TRUE(broadcast_->receive(50).empty()) << "a search without the carrier";
  status.carrier = true;
  findBox();
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
  // While the start-up runs and no box answers, the limit holds, counted from the carrier.
  monitor_.reset();
  status.carrier = false;
  host_.modeWord = 0;
  host_.seconds = 300;
  start(1);
  monitor_->pass();
  host_.seconds = 400;
  status.carrier = true;
  monitor_->pass();
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE) << "at the carrier";
  host_.seconds = 431;
  monitor_->pass();
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NO_BOX) << "30 s after the carrier";
  while (!broadcast_->receive(50).empty()) {
  }
}

TEST_F(ServerBoxTest, ABoxSilentForTwentySecondsIsSearchedAgainAndThePairWithIt) {
  start(1);
  findBox();
  pairUp();
  ASSERT_NE(monitor_->pServer, nullptr);
  host_.seconds = 5020;
  monitor_->pass();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  host_.seconds = 5021;
  monitor_->pass();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING);
  EXPECT_EQ(monitor_->slPairState, cStoreMonitor::kPAIR_SEARCHING);
  EXPECT_EQ(monitor_->getBoxHost()->ulAddress, 0u);
  EXPECT_EQ(monitor_->getPairHost()->ulAddress, 0u);
  EXPECT_EQ(monitor_->pServer, nullptr);
  EXPECT_FALSE(monitor_->isPrimarySeat());
}

// The box's time is its word: a box clock half the range from ours gives an offset that wraps
// round, and the silence measured against it wraps back, so the box is kept and lost after
// twenty silent seconds as any other; a later word half the range from what the offset expects
// is as far from ours as a time can be, and the box is searched again at once (no signed
// overflow on the way, and the most negative silence is not taken for none).
TEST_F(ServerBoxTest, ABoxClockHalfTheRangeAwayIsKeptAndLostAsAnyOther) {
  start(1);
  monitor_->pass();
  ASSERT_EQ(parse(broadcast_->receive()).ulType, 14u);
  host_.seconds = 5003;
  sHostStatus answer = boxRecord(15);
  answer.slTime = INT32_MIN + 4000;
  says(*box_, answer);
  ASSERT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  // 5003 - (-2^31 + 4000) = 2^31 + 1003, wrapped.
  EXPECT_EQ(monitor_->slBoxClockOffset, INT32_MIN + 1003);
  host_.seconds = 5023;
  monitor_->pass();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  host_.seconds = 5024;
  monitor_->pass();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING);

  // Found again with its clock at ours; then an alive whose time is 2^31 s from that.
  sHostStatus again = boxRecord(15);
  again.slTime = host_.seconds;
  says(*box_, again);
  ASSERT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
  ASSERT_EQ(monitor_->slBoxClockOffset, 0);
  sHostStatus alive = boxRecord(sHostStatus::kTYPE_ALIVE);
  alive.slTime = static_cast<int32_t>(static_cast<uint32_t>(host_.seconds) + 0x80000000u);
  says(*box_, alive);
  monitor_->pass();
  EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING) << "a time 2^31 s away is no contact";
}

// The start-up's LAN step initializes the monitor again, long after the program's start: the
// search starts over then, its 30 s counted from the new start, so the box that answers is found
// whether or not the earlier search had found it (or had given up on it).
TEST_F(ServerBoxTest, ASecondInitializeSearchesForTheBoxAfresh) {
  struct Case {
    const char* name;
    bool boxAnsweredBefore;
  };
  const Case cases[] = {{"box found at the program's start", true}, {"no box at the program's start", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.modeWord = 0;
    host_.seconds = 5000;
    start(1);
    monitor_->pass();
    if (c.boxAnsweredBefore) {
      says(*box_, boxRecord(15));
      ASSERT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
    }
    host_.seconds = 5040;
    if (c.boxAnsweredBefore) {
      sHostStatus alive = boxRecord(16);
      alive.slTime = 5040;
      says(*box_, alive);
      ASSERT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
    } else {
      monitor_->pass();
    }
    ASSERT_EQ(monitor_->slErrorCode, c.boxAnsweredBefore ? cStoreMonitor::kERROR_NONE : cStoreMonitor::kERROR_NO_BOX);
    while (!broadcast_->receive(50).empty()) {
    }
    host_.dbAddress = 0;
    monitor_->initialize();
    EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_STARTING);
    EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
    EXPECT_EQ(monitor_->getBoxHost()->ulAddress, 0u);
    EXPECT_EQ(monitor_->getBoundPort(), kBoxPort);
    monitor_->pass();
    EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE) << "no server box at once";
    EXPECT_EQ(parse(broadcast_->receive()).ulType, 14u);
    host_.seconds = 5060;
    says(*box_, boxRecord(15));
    EXPECT_EQ(monitor_->slLinkState, cStoreMonitor::kLINK_RUNNING);
    EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
    EXPECT_EQ(host_.dbAddress, kBox);
    monitor_.reset();
  }
  // The limit still holds, counted from the second initialize.
  host_.seconds = 6000;
  start(1);
  monitor_->pass();
  host_.seconds = 6040;
  monitor_->initialize();
  monitor_->pass();
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
  host_.seconds = 6071;
  monitor_->pass();
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NO_BOX) << "30 s after the second initialize";
  while (!broadcast_->receive(50).empty()) {
  }
}

// The monitor's job on the pool (run again under ThreadSanitizer).
class ServerBoxJobTest : public ServerBoxTest {};

// A second initialize leaves the one job on the descriptor (queued again, a second worker would
// run passes beside the first), and that job searches afresh and takes the box's answer.
TEST_F(ServerBoxJobTest, ASecondInitializeKeepsTheOneJobAndItFindsTheBox) {
  const MonitorJobPool<cStoreServerMonitor> pool(monitor_);
  start(1);
  ASSERT_TRUE(storenet_test::eventually([&] { return monitor_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  ASSERT_EQ(parse(broadcast_->receive()).ulType, 14u) << "the job's search";
  EXPECT_TRUE(monitor_->initialize());
  EXPECT_EQ(pool->getQueuedCount(), 0) << "a second job on the monitor's descriptor";
  EXPECT_EQ(monitor_->jobDesc.getState(), cJobDesc::kSTATE_RUNNING);
  box_->sendTo(bytes(boxRecord(15)), me_);
  EXPECT_TRUE(storenet_test::eventually([&] { return monitor_->slLinkState == cStoreMonitor::kLINK_RUNNING; }));
  EXPECT_EQ(monitor_->slErrorCode, cStoreMonitor::kERROR_NONE);
  monitor_->terminate();
  EXPECT_EQ(monitor_->jobDesc.getState(), cJobDesc::kSTATE_DONE);
  EXPECT_EQ(pool->getQueuedCount(), 0);
  EXPECT_EQ(host_.dbAddress, kBox);
}

}  // namespace
