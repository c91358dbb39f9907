// The peer-to-peer UDP client in the shop's private network (StoreNetFixture.h), the pair a
// scripted socket. The game clock is the test's; every wait is a bounded poll.
#include "game/network/UDPClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/seam/MatchInterface.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/network/NetworkClock.h"
#include "game/network/UDPWatcher.h"
#include "game/util/JobThread.h"
#include "game/util/RingQueueBuffer.h"
#include "game/tests/network/StoreNetFixture.h"

namespace {

// The client's receive socket listens here and the scripted pair binds the next port, so a
// datagram's destination port tells which side it was meant for.
constexpr uint16_t kPort = 13346;
constexpr uint16_t kPairPort = 13347;

// Atomic because the receive job reads the clock on a pool thread while the test sets it. It only
// moves when a test stores a value, so the delays and waits computed from it come out exact.
std::atomic<int32_t> g_clock{1000};
int32_t testClock() { return g_clock.load(); }
// Ignores the duration asked for: the game clock stands still during a sleep, so a short real
// pause is enough to let the other threads run.
void shortSleep(uint32_t) { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

using storenet_test::entry;
using storenet_test::eventually;
using storenet_test::get16;
using storenet_test::get32;
using storenet_test::Peer;
using storenet_test::put16;
using storenet_test::put32;

// Builds a datagram with the tag at offset 0, its own length at 2, a fixed stamp at 4 and the id
// at 8, then fills byte i with i from offset 12 on. A field that does not fit whole is left zero,
// so short sizes work too: size 7 has tag and length, then three zero bytes; size 0 is an empty
// vector.
std::vector<uint8_t> datagram(uint16_t tag, size_t size, uint32_t id = 0) {
  std::vector<uint8_t> d(size, 0);
  if (size >= 2) put16(d.data(), tag);
  if (size >= 4) put16(d.data() + 2, static_cast<uint16_t>(size));
  if (size >= 8) put32(d.data() + 4, 0xA5A5A5A5u);
  if (size >= 12) put32(d.data() + 8, id);
  for (size_t i = 12; i < size; ++i) d[i] = static_cast<uint8_t>(i);
  return d;
}

// A watcher's counters are written by the receive job under the client's table lock; the test
// reads them under it too.
template <class F>
bool underTableLock(cUDPClient& client, F condition) {
  // The lock is taken anew for each poll and released before the sleep. Held across the whole
  // wait, it would keep out the receive job, whose writes are what the condition waits for.
  return eventually([&] {
    pthread_mutex_lock(&client.jobDesc.mutex);
    const bool met = condition();
    pthread_mutex_unlock(&client.jobDesc.mutex);
    return met;
  });
}

// Network status without a carrier unless a test sets the flag; the send test installs it to see
// that nothing leaves.
class NoCarrier : public iNetStatMonitor {
public:
  bool isReady() const override { return false; }
  bool hasEthernetCarrier() const override { return carrier; }
  bool carrier = false;
};

// Every packet through it gets its byte 47 flipped on the way out and back on the way in.
class FlippingMatch : public iMatchInterface {
public:
  void leave() override {}
  int32_t getProgress() const override { return 0; }
  int32_t getStartTime() const override { return 0; }
  void abort() override {}
  // XOR with the same mask undoes itself, so one operation serves for both directions, and a test
  // can play the other cabinet by applying it to byte 47 by hand. The byte is the last of a
  // 48-byte trace packet; anything shorter would be written past its end.
  int32_t encodePacket(void* packet) override {
    static_cast<uint8_t*>(packet)[47] ^= 0x5A;
    ++encoded;
    return 0;
  }
  void decodePacket(void* packet, long) override {
    static_cast<uint8_t*>(packet)[47] ^= 0x5A;
    ++decoded;
  }
  // Counted from the receive job and the test thread alike.
  std::atomic<int> encoded{0};
  std::atomic<int> decoded{0};
};

// The client alone: dispatch and the table, no sockets.
class UDPDispatchTest : public ::testing::Test {
protected:
  // Sets up what create would otherwise provide, but opens no socket and starts no job, so
  // whatever the tests see happens on their own thread.
  void SetUp() override {
    previousClock_ = network::setGameClockFunction(testClock);
    g_clock = 1000;
    client_ = std::make_unique<cUDPClient>();
    cUDPClient::_pInstance = client_.get();
    client_->initialize();
    // create would make the ring of unclaimed datagrams with its sockets.
    client_->pUnclaimed = new cRingQueueBuffer(cUDPClient::kUnclaimedSlot, cUDPClient::kUnclaimedCount);
    pair_ = entry("192.168.66.50", kPort);
    // Makes the pair the accepted sender; a datagram from another address is then counted as
    // foreign.
    client_->setDataPeer(pair_);
  }
  // Uses client_ without a check, so a test that frees the client has to put a new one in its
  // place before it ends.
  void TearDown() override {
    client_->terminate();
    client_.reset();
    cUDPClient::_pInstance = nullptr;
    network::setGameClockFunction(previousClock_);
  }
  // Hands the datagram straight to dispatch, with the game clock as its receive time. True means
  // that dispatch accepted the sender and the length, not that a watcher kept the record: a
  // datagram too short for its watcher still gives true.
  bool deliver(const std::vector<uint8_t>& d, const cHostEntry& from) {
    return client_->dispatch(from, d.data(), static_cast<long>(d.size()), static_cast<uint32_t>(g_clock.load()));
  }

  network::GameClockFunction previousClock_ = nullptr;
  std::unique_ptr<cUDPClient> client_;
  cHostEntry pair_;
};

TEST_F(UDPDispatchTest, EachTagReachesItsOwnWatcherAndASecondWatcherForATagIsRefused) {
  cUDPWatcher condition(0x4353, 33, 64);
  cUDPNotifier goal(0x474C, 32);
  cUDPWatcher second(0x4353, 33, 64);
  EXPECT_EQ(client_->addWatcher(&condition), &condition);
  EXPECT_EQ(client_->addWatcher(&goal), &goal);
  EXPECT_EQ(client_->addWatcher(&second), nullptr);

  auto c = datagram(0x4353, 33, 7);
  auto g = datagram(0x474C, 32, 8);
  EXPECT_TRUE(deliver(c, pair_));
  EXPECT_TRUE(deliver(g, pair_));
  uint8_t out[64] = {};
  ASSERT_TRUE(condition.getData(out));
  EXPECT_EQ(0, std::memcmp(out, c.data(), 33));
  EXPECT_FALSE(condition.getData(out)) << "one record queued, one taken";
  EXPECT_FALSE(second.getData(out)) << "the refused watcher was never initialised nor fed";
  ASSERT_TRUE(goal.getData(out));
  EXPECT_EQ(get32(out + 8), 8u);
  // The stamp that datagram() writes at offset 4; the client keeps the last one for all tags, the
  // notifier the last one of its own.
  EXPECT_EQ(client_->ulLastStamp, 0xA5A5A5A5u);
  EXPECT_EQ(goal.getLastStamp(), 0xA5A5A5A5u);
}

TEST_F(UDPDispatchTest, RemoveWatcherErasesTheEntryOfTheTagWhoeverRegisteredIt) {
  cUDPWatcher owner(0x4353, 33, 64);
  cUDPWatcher other(0x4353, 33, 64);
  cUDPWatcher unrelated(0x1111, 33, 64);
  client_->addWatcher(&owner);
  EXPECT_FALSE(client_->removeWatcher(nullptr));
  EXPECT_FALSE(client_->removeWatcher(&unrelated));
  EXPECT_TRUE(client_->removeWatcher(&other)) << "the entry of the tag goes, though another object made it";
  // The call before has already taken the tag's only entry, so the object that made it finds
  // nothing left to remove.
  EXPECT_FALSE(client_->removeWatcher(&owner));
  deliver(datagram(0x4353, 33), pair_);
  uint8_t out[64];
  EXPECT_FALSE(owner.getData(out));
  ASSERT_TRUE(client_->getUnclaimed(out)) << "a tag without a watcher lands in the unclaimed ring";
}

TEST_F(UDPDispatchTest, AWatcherDestroyedWhileRegisteredLeavesTheTableAndAnotherKeepsItsTag) {
  auto first = std::make_unique<cUDPWatcher>(0x4353, 33, 64);
  client_->addWatcher(first.get());
  // The destructor has to take the watcher out of the table itself, as nobody calls removeWatcher
  // here.
  first.reset();
  // The tag is free again: a datagram of it is unclaimed instead of written into freed memory.
  deliver(datagram(0x4353, 33), pair_);
  uint8_t out[64];
  EXPECT_TRUE(client_->getUnclaimed(out));

  cUDPWatcher owner(0x4353, 33, 64);
  // Has the owner's tag but no entry of its own. If the destructor erased by tag alone, as
  // removeWatcher does, destroying this one would cut the owner off.
  auto stale = std::make_unique<cUDPWatcher>(0x4353, 33, 64);
  ASSERT_EQ(client_->addWatcher(&owner), &owner);
  EXPECT_EQ(client_->addWatcher(stale.get()), nullptr);
  stale.reset();  // never registered: the owner's entry stays
  deliver(datagram(0x4353, 33, 9), pair_);
  ASSERT_TRUE(owner.getData(out));
  EXPECT_EQ(get32(out + 8), 9u);
}

TEST_F(UDPDispatchTest, AWatcherOutlivingItsClientForgetsIt) {
  auto watcher = std::make_unique<cUDPWatcher>(0x4353, 33, 64);
  client_->addWatcher(watcher.get());
  client_->terminate();
  client_.reset();
  cUDPClient::_pInstance = nullptr;
  watcher.reset();  // would reach the freed client without the unlink
  // TearDown terminates client_ unconditionally, so it needs a live one again.
  client_ = std::make_unique<cUDPClient>();
  client_->initialize();
}

// A notifier that can be told to refuse: true from onReceive means that the datagram is not
// stored.
class DroppingNotifier : public cUDPNotifier {
public:
  DroppingNotifier() : cUDPNotifier(0x474C, 32) {}
  bool onReceive(void*) override { return drop; }
  bool drop = false;
};

TEST_F(UDPDispatchTest, ANotifierWhoseReceiveDropsStillRaisesTheFlagAndKeepsTheOldRecord) {
  DroppingNotifier n;
  client_->addWatcher(&n);
  deliver(datagram(0x474C, 32, 1), pair_);
  n.drop = true;
  deliver(datagram(0x474C, 32, 2), pair_);
  uint8_t out[32];
  ASSERT_TRUE(n.getData(out));
  EXPECT_EQ(get32(out + 8), 1u);
  // The successful read has cleared the flag, so the new data reported below can only come from
  // the third datagram, which is dropped as well.
  EXPECT_FALSE(n.getData(out));
  deliver(datagram(0x474C, 32, 3), pair_);
  EXPECT_TRUE(n.hasNewData());
  ASSERT_TRUE(n.getData(out));
  EXPECT_EQ(get32(out + 8), 1u) << "the dropped datagram's record is the old one again";
}

TEST_F(UDPDispatchTest, ForeignAndShortDatagramsAreDroppedAndCounted) {
  cUDPWatcher w(0x564D, 112, 64);
  cUDPNotifier n(0x474C, 32);
  client_->addWatcher(&w);
  client_->addWatcher(&n);
  const cHostEntry stranger = entry("192.168.66.77", kPort);
  EXPECT_FALSE(deliver(datagram(0x564D, 112), stranger));
  EXPECT_EQ(client_->getForeignCount(), 1u);
  EXPECT_NE(client_->getServerEntry()._addr.sin_addr.s_addr, stranger._addr.sin_addr.s_addr)
      << "a stranger never becomes the server entry";

  // Two length checks follow one another. Below 8 bytes the client itself rejects the datagram, so
  // sizes 0 and 7 give false. From 8 bytes on it goes to the watcher of its tag, which compares it
  // with its own record size: 8 and 111 are short of 112, 31 and 12 are short of 32, yet dispatch
  // returns true for all four.
  struct Case {
    uint16_t tag;
    size_t size;
    bool dispatched;
  } cases[] = {{0x564D, 0, false}, {0x564D, 7, false}, {0x564D, 8, true}, {0x564D, 111, true},
               {0x474C, 31, true}, {0x474C, 12, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(deliver(datagram(c.tag, c.size), pair_), c.dispatched) << c.size;
  }
  // Each of the three counters gets exactly its two cases from the table, so no datagram is
  // counted both by the client and by a watcher.
  EXPECT_EQ(client_->getShortCount(), 2u);
  EXPECT_EQ(w.getShortCount(), 2u);
  EXPECT_EQ(n.getShortCount(), 2u);
  uint8_t out[112];
  EXPECT_FALSE(w.getData(out)) << "no record shorter than the ring's slot was queued";
  EXPECT_FALSE(n.hasNewData());

  // A port change of the accepted peer is still the peer (NAT).
  EXPECT_TRUE(deliver(datagram(0x564D, 112), entry("192.168.66.50", 40000)));
  // Senders are matched by address alone, and the entry takes over the port the datagram came
  // from.
  EXPECT_EQ(ntohs(client_->getServerEntry()._addr.sin_port), 40000);
  EXPECT_TRUE(w.getData(out));
  EXPECT_FALSE(deliver(datagram(0x564D, 1473), pair_)) << "longer than any datagram the job reads";
}

TEST_F(UDPDispatchTest, TheUnclaimedRingKeepsOnlyWhatArrived) {
  auto d = datagram(0x7777, 10);
  // The port differs from the one given to setDataPeer, so the port read back below must come from
  // the datagram's source and not from the stored peer.
  const cHostEntry from = entry("192.168.66.50", 5555);
  g_clock = 4242;
  deliver(d, from);
  uint8_t out[32];
  // Filled with a value other than zero, so that the zeros expected behind the payload must have
  // been written by getUnclaimed.
  std::memset(out, 0xEE, sizeof(out));
  ASSERT_TRUE(client_->getUnclaimed(out));
  // An unclaimed record starts with a 16-byte header: the address at 0 and the port at 4, both
  // still in network byte order, the length at 8 and the receive time at 12. The datagram follows
  // at 16.
  EXPECT_EQ(0, std::memcmp(out, &from._addr.sin_addr.s_addr, 4));
  EXPECT_EQ(get32(out + 4), static_cast<uint32_t>(from._addr.sin_port));
  EXPECT_EQ(get32(out + 8), 10u);
  EXPECT_EQ(get32(out + 12), 4242u);
  EXPECT_EQ(0, std::memcmp(out + 16, d.data(), 10));
  // The payload of 10 bytes ends at 16 + 10 = 26; the rest must be cleared, not left over from an
  // earlier record.
  for (int i = 26; i < 32; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST_F(UDPDispatchTest, TheVehicleWatcherCountsEveryDatagramAndKeepsOnlyTheExpectedSender) {
  cUDPVecicleKelmWatcher w(0x1234);
  client_->addWatcher(&w);
  // Three datagrams, three outcomes: the first has the expected id at offset 8 and is queued, the
  // second has another id and is dropped, the third has the right id but is one byte too long for
  // the ring. All three count as received, only the last as refused.
  deliver(datagram(0x564D, 112, 0x1234), pair_);
  deliver(datagram(0x564D, 112, 0x9999), pair_);
  deliver(datagram(0x564D, 113, 0x1234), pair_);
  EXPECT_EQ(w.ulReceiveCount, 3u);
  uint8_t out[112];
  ASSERT_TRUE(w.getData(out));
  EXPECT_EQ(get32(out + 8), 0x1234u);
  EXPECT_FALSE(w.getData(out)) << "the stranger's id was dropped and the longer datagram refused by the ring";
  EXPECT_EQ(w.getRefusedCount(), 1u);
}

// The times in a ping reply are the peer's words: a reply stamped half the clock's range away
// gives the most negative delay, and the clock offset and delay sum pass the ends of 32 bits.
// They wrap round as the clocks do (and no signed overflow happens on the way).
TEST_F(UDPDispatchTest, PingTimesAtTheEndsOfTheClockWrapRound) {
  cUDPPingWatcher w(pair_);
  client_->addWatcher(&w);
  // The watcher takes now minus the time echoed at offset 16 as the delay, and now minus the
  // peer's stamp at offset 4 minus half the delay as the clock offset.
  g_clock = 1000;
  auto reply = datagram(cUDPPingWatcher::kTag, 32);
  put32(reply.data() + 16, 1000u + 0x80000000u);  // sent "2^31 ms after now": delay -2^31
  put32(reply.data() + 4, 1000u - 0x7FFFFFFFu);   // now - stamp: 2^31 - 1
  ASSERT_TRUE(deliver(reply, pair_));
  EXPECT_EQ(w.slCount, 1);
  // 1000 - (1000 + 2^31) is -2^31, the one value whose negation does not fit in 32 bits.
  EXPECT_EQ(w.slMinDelay, INT32_MIN);
  // (2^31 - 1) - (-2^30) = 2^31 + 2^30 - 1, wrapped: -2^30 - 1.
  EXPECT_EQ(w.slClockOffset, -(1 << 30) - 1);
  EXPECT_EQ(w.slDelaySum, INT32_MIN);
  put32(reply.data() + 16, 1001u);  // delay -1: not the smallest, but summed
  ASSERT_TRUE(deliver(reply, pair_));
  EXPECT_EQ(w.slCount, 2);
  EXPECT_EQ(w.slMinDelay, INT32_MIN);
  EXPECT_EQ(w.slClockOffset, -(1 << 30) - 1);
  EXPECT_EQ(w.slDelaySum, INT32_MAX) << "-2^31 - 1 wraps round";
  client_->removeWatcher(&w);
}

TEST_F(UDPDispatchTest, TerminateOfAClientNeverCreatedReturns) {
  // A second client beside the fixture's, initialised but without sockets or a receive job, so
  // terminate must not wait for a job that was never queued.
  cUDPClient fresh;
  EXPECT_TRUE(fresh.initialize());
  EXPECT_TRUE(fresh.isRunning());
  fresh.terminate();
  EXPECT_FALSE(fresh.isRunning());
}

// The client on the private network with a job pool.
class UDPClientNetTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // After a skip the test body does not run but TearDown does, with the pointers still null;
    // hence its checks on client_ and previousClock_.
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    previousClock_ = network::setGameClockFunction(testClock);
    previousSleep_ = network::setSleepFunction(shortSleep);
    g_clock = 1000;
    pool_ = std::make_unique<cJobThread>();
    cJobThread::_pInstance = pool_.get();
    // Two workers: the receive job occupies one for as long as it runs, the other stays free.
    // HeldJobs depends on exactly this number.
    pool_->initialize(2);
    pair_ = std::make_unique<Peer>("192.168.66.50", kPairPort);
    stranger_ = std::make_unique<Peer>("192.168.66.77", kPairPort);
    ASSERT_TRUE(pair_->ok());
    client_ = std::make_unique<cUDPClient>();
    cUDPClient::_pInstance = client_.get();
    client_->initialize();
    // The pair is reached on its port; the own receive socket listens on kPort, as the pair's
    // cabinet would on its side.
    ASSERT_TRUE(client_->create(entry("192.168.66.50", kPort), entry("192.168.66.50", kPort)));
    // create was given kPort as the pair's port; the scripted pair is bound to kPairPort, so the
    // client's data is redirected there.
    client_->setDataPeer(entry("192.168.66.50", kPairPort));
    me_ = entry("192.168.66.49", kPort);
  }
  void TearDown() override {
    // The client goes before the pool, because its receive job runs on a pool worker and the job's
    // descriptor lives inside the client. The clock and sleep functions are put back last, when no
    // job is left to call them.
    if (client_) client_->destroy();
    client_.reset();
    cUDPClient::_pInstance = nullptr;
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    iNetStatMonitor::install(nullptr);
    if (previousClock_ != nullptr) network::setGameClockFunction(previousClock_);
    network::setSleepFunction(previousSleep_);
  }

  network::GameClockFunction previousClock_ = nullptr;
  network::SleepFunction previousSleep_ = nullptr;
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<Peer> pair_;
  std::unique_ptr<Peer> stranger_;
  std::unique_ptr<cUDPClient> client_;
  cHostEntry me_;
};

TEST_F(UDPClientNetTest, TheReceiveJobDispatchesThePairsDatagramsAndDropsTheStrangers) {
  EXPECT_EQ(client_->getBoundPort(), kPort);
  cUDPWatcher w(0x4353, 33, 64);
  client_->addWatcher(&w);
  // The order matters: loopback delivers to one socket in the order sent, so once the last
  // datagram has reached the watcher, the stranger's and the 4-byte one have already been counted
  // and their counters need no wait of their own.
  stranger_->sendTo(datagram(0x4353, 33, 66), me_);
  pair_->sendTo(datagram(0x4353, 4, 0), me_);
  pair_->sendTo(datagram(0x4353, 33, 55), me_);
  uint8_t out[33];
  ASSERT_TRUE(eventually([&] { return w.getData(out); }));
  EXPECT_EQ(get32(out + 8), 55u);
  EXPECT_EQ(client_->getForeignCount(), 1u);
  EXPECT_EQ(client_->getShortCount(), 1u);
  EXPECT_FALSE(w.getData(out));
}

TEST_F(UDPClientNetTest, SendStampsAndMarksWhileTheCarrierIsUpAndSendsNothingWithout) {
  // The stamp sent is the game clock minus this base: 1500 - 400 = 1100. It replaces the one that
  // datagram() put at offset 4.
  client_->slTimeBase = 400;
  g_clock = 1500;
  auto d = datagram(0x474C, 32);
  cHostEntry to = entry("192.168.66.50", kPairPort);
  EXPECT_EQ(client_->send(d.data(), 32, &to), 32);
  EXPECT_TRUE(client_->bSent);
  auto got = pair_->receive();
  ASSERT_EQ(got.size(), 32u);
  EXPECT_EQ(get32(got.data() + 4), 1100u);

  NoCarrier status;
  iNetStatMonitor::install(&status);
  // Still set from the first send; without clearing it the check below could not tell whether the
  // second send touched it.
  client_->bSent = false;
  // Zero means held back for want of a carrier, unlike the -1 of a send on closed sockets.
  EXPECT_EQ(client_->send(d.data(), 32, &to), 0);
  EXPECT_FALSE(client_->bSent);
  // Silence is the expected result, so the whole timeout always runs out; hence a bound much
  // shorter than the default ten seconds.
  EXPECT_TRUE(pair_->receive(200).empty());
}

TEST_F(UDPClientNetTest, RequestsLeaveWithTheirLayouts) {
  g_clock = 7777;
  client_->setRegistrationTarget(entry("192.168.66.50", kPairPort));
  ASSERT_TRUE(client_->sendRegistrationSend(0xCAFE));
  auto r = pair_->receive();
  ASSERT_EQ(r.size(), 24u);
  EXPECT_EQ(get16(r.data()), 0x5052);
  EXPECT_EQ(get16(r.data() + 2), 24);
  // A registration request leaves the stamp field zero and carries the game clock at offset 20
  // instead; the id is there twice, at 8 and 12.
  EXPECT_EQ(get32(r.data() + 4), 0u);
  EXPECT_EQ(get32(r.data() + 8), 0xCAFEu);
  EXPECT_EQ(get32(r.data() + 12), 0xCAFEu);
  EXPECT_EQ(get16(r.data() + 16), 1);
  EXPECT_EQ(get32(r.data() + 20), 7777u);

  ASSERT_TRUE(client_->sendRegistrationRecv(0xBEEF));
  r = pair_->receive();
  ASSERT_EQ(r.size(), 24u);
  // The two registration requests are told apart by this field: 1 from sendRegistrationSend, 2
  // from sendRegistrationRecv.
  EXPECT_EQ(get16(r.data() + 16), 2);

  ASSERT_TRUE(client_->sendFirstPacket(0x42));
  r = pair_->receive();
  ASSERT_EQ(r.size(), 32u);
  EXPECT_EQ(get16(r.data()), 0x5047);
  EXPECT_EQ(get32(r.data() + 8), 0x42u);
  for (size_t i = 16; i < 32; ++i) EXPECT_EQ(r[i], 0);

  cHostEntry to = entry("192.168.66.50", kPairPort);
  EXPECT_EQ(client_->send_KeepAlive(&to, 9), 16);
  r = pair_->receive();
  ASSERT_EQ(r.size(), 16u);
  EXPECT_EQ(get16(r.data()), 0x4B41);
  EXPECT_EQ(get32(r.data() + 12), 9u);
}

TEST_F(UDPClientNetTest, ATraceRequestComesBackAnsweredAndTheReplyIsQueuedWithTheReceiveTime) {
  cGameSession session;
  auto* match = new FlippingMatch;
  session.pMatchInterface = match;
  cUDPTraceWatcher w;
  client_->addWatcher(&w);

  // As cabinet B: A's request (encoded as A would) arrives and is answered.
  sUDPTracePacket request = sUDPTracePacket::request(500);
  request.ulStamp = 480;
  request.ulIdA = 1;
  request.ulIdB = 2;
  std::vector<uint8_t> req(48);
  request.write(req.data());
  // Encodes the request by hand as the sending cabinet's match would; the client's decodePacket
  // flips the byte back.
  req[47] ^= 0x5A;
  // Set before the request is sent, because the receive job reads the clock on its own thread when
  // it answers.
  g_clock = 2000;
  pair_->sendTo(req, me_);
  auto answer = pair_->receive();
  ASSERT_EQ(answer.size(), 48u);
  answer[47] ^= 0x5A;
  sUDPTracePacket a;
  a.read(answer.data());
  EXPECT_EQ(a.ulAnswerStamp, 480u) << "A's stamp in offset 20";
  EXPECT_EQ(a.ulAnswerTime, 2000u) << "B's clock in offset 24";
  // The ids arrive as 1 and 2 and go back exchanged, so each side finds its own id in the same
  // field. The origin time is returned unchanged.
  EXPECT_EQ(a.ulIdA, 2u);
  EXPECT_EQ(a.ulIdB, 1u);
  EXPECT_EQ(a.ulOriginTime, 500u);
  uint8_t out[48];
  EXPECT_FALSE(w.getData(out)) << "a request is consumed";

  // As cabinet A: its own request goes out, B's reply is queued with A's receive time.
  g_clock = 3000;
  EXPECT_EQ(w.send(), 48);
  auto mine = pair_->receive();
  ASSERT_EQ(mine.size(), 48u);
  mine[47] ^= 0x5A;
  sUDPTracePacket m;
  m.read(mine.data());
  EXPECT_TRUE(m.isRequest());
  EXPECT_EQ(m.ulOriginTime, 3000u);
  // Turns the client's own request into the reply cabinet B would send, with the same steps the
  // client took above: the stamp moves to the answer stamp, the answer time is filled in and the
  // ids are exchanged.
  m.ulAnswerStamp = m.ulStamp;
  m.ulAnswerTime = 9000;
  std::swap(m.ulIdA, m.ulIdB);
  std::vector<uint8_t> reply(48);
  m.write(reply.data());
  reply[47] ^= 0x5A;
  g_clock = 3030;
  pair_->sendTo(reply, me_);
  ASSERT_TRUE(eventually([&] { return w.getData(out); }));
  sUDPTracePacket q;
  q.read(out);
  // The scripted pair did not fill this field in; the client wrote its clock into it on receipt.
  // The round trip is thus 3030 - 3000 = 30 ms.
  EXPECT_EQ(q.ulOriginReceive, 3030u);
  EXPECT_EQ(q.ulAnswerTime, 9000u);
  // Decoded were A's request and B's reply, encoded were the answer and the client's own request;
  // a packet passed through the match twice or not at all would change the counts.
  EXPECT_EQ(match->decoded, 2);
  EXPECT_EQ(match->encoded, 2);
  client_->removeWatcher(&w);
}

TEST_F(UDPClientNetTest, ThePingWatcherKeepsTheBestDelayAndItsClockOffset) {
  cUDPPingWatcher w(entry("192.168.66.50", kPairPort));
  client_->addWatcher(&w);
  g_clock = 1000;
  ASSERT_EQ(w.send(), 32);
  auto ping = pair_->receive();
  ASSERT_EQ(ping.size(), 32u);
  EXPECT_EQ(get32(ping.data() + 16), 1000u);
  // The pair echoes it with its own stamp.
  put32(ping.data() + 4, 5000);
  g_clock = 1040;
  pair_->sendTo(ping, me_);
  ASSERT_TRUE(underTableLock(*client_, [&] { return w.slCount == 1; }));
  EXPECT_EQ(w.slMinDelay, 40);
  // The delay is 1040 - 1000 = 40 ms and half of it is taken as the way back: 1040 - 5000 - 20 =
  // -3980.
  EXPECT_EQ(w.slClockOffset, 1040 - 5000 - 20);
  g_clock = 1100;
  // With a delay of 100 ms this reply alone would give 1100 - 5050 - 50 = -4000, so an offset
  // still at -3980 shows that the slower reply did not replace it.
  put32(ping.data() + 4, 5050);
  pair_->sendTo(ping, me_);  // 100 ms: slower, the offset stays
  ASSERT_TRUE(underTableLock(*client_, [&] { return w.slCount == 2; }));
  EXPECT_EQ(w.slMinDelay, 40);
  EXPECT_EQ(w.slClockOffset, -3980);
  EXPECT_EQ(w.slDelaySum, 140);
  client_->removeWatcher(&w);
}

TEST_F(UDPClientNetTest, TheLoadTestSendsThirtyFiveRequestsOnItsScheduleAndCompletesOnTheirReplies) {
  g_clock = 10000;
  // Starts with 5 requests 256 ms apart, then halves the interval and doubles the number until 64
  // ms is done: 5 + 10 + 20 = 35. The last argument is the time in ms to wait for replies after
  // the last send.
  cP2PConditionTestWatcher w(256, 64, 5, 400);
  client_->addWatcher(&w);
  std::vector<uint32_t> sendTimes;
  std::vector<uint16_t> intervals;
  std::vector<std::vector<uint8_t>> requests;
  for (int32_t t = 10000; t < 20000 && !w.bFinished; ++t) {
    g_clock = t;
    const uint32_t before = w.ulSentCount;
    w.sendTrace();
    // sendTrace is called for every millisecond and mostly sends nothing. Only a raised count is
    // followed by receive, which would otherwise block for its full ten seconds.
    if (w.ulSentCount == before) continue;
    auto r = pair_->receive();
    ASSERT_EQ(r.size(), 48u);
    sendTimes.push_back(static_cast<uint32_t>(t));
    intervals.push_back(get16(r.data() + 32));
    requests.push_back(r);
  }
  ASSERT_EQ(sendTimes.size(), 35u);
  EXPECT_TRUE(w.bFinished);
  for (size_t i = 1; i < sendTimes.size(); ++i) {
    // A request leaves once more than the interval has passed, so the gaps are one above it: 257,
    // 129 and 65 ms. Request 5 is the first of the 128 ms group and already comes after the
    // shorter gap.
    const uint32_t expected = i < 5 ? 257 : i < 15 ? 129 : 65;
    EXPECT_EQ(sendTimes[i] - sendTimes[i - 1], expected) << i;
  }
  EXPECT_EQ(intervals[0], 256);
  EXPECT_EQ(intervals[5], 128);
  EXPECT_EQ(intervals[15], 64);
  // Finished only says that everything has been sent; the replies are missing and the 400 ms have
  // not passed.
  EXPECT_FALSE(w.isComplete());

  for (size_t i = 0; i < requests.size(); ++i) {
    sUDPTracePacket p;
    p.read(requests[i].data());
    // Filled-in answer fields make it a reply. No match encodes packets in this test, so byte 47
    // needs no flipping.
    p.ulAnswerStamp = 1;
    p.ulAnswerTime = 1;
    std::vector<uint8_t> reply(48);
    p.write(reply.data());
    pair_->sendTo(reply, me_);
  }
  ASSERT_TRUE(underTableLock(*client_, [&] { return w.ulReplyCount == 35; }));
  EXPECT_TRUE(w.bComplete);
  EXPECT_TRUE(w.isComplete());
  client_->removeWatcher(&w);
}

TEST_F(UDPClientNetTest, AnUnansweredLoadTestIsCompleteOnlyAfterItsWait) {
  g_clock = 10000;
  // Not added to the client's table, so no reply can reach it and only the clock can complete it.
  cP2PConditionTestWatcher w(256, 200, 1, 400);
  for (int32_t t = 10000; t < 12000 && !w.bFinished; ++t) {
    g_clock = t;
    w.sendTrace();
  }
  ASSERT_TRUE(w.bFinished);
  const uint32_t last = w.ulLastSend;
  // The wait must be exceeded, not just reached: exactly 400 ms after the last send is still too
  // early.
  g_clock = static_cast<int32_t>(last + 400);
  EXPECT_FALSE(w.isComplete());
  g_clock = static_cast<int32_t>(last + 401);
  EXPECT_TRUE(w.isComplete());
}

TEST_F(UDPClientNetTest, HolePunchingLeavesThroughTheBoundPortEverySixteenthSend) {
  cUDPHolePunchingWatcher w;
  client_->addWatcher(&w);
  const cHostEntry target = entry("192.168.66.50", kPairPort);
  Peer other("192.168.66.50", kPairPort + 1);
  // Data peer and target get different ports, so that the socket a packet arrives on shows which
  // of the two it was sent to.
  client_->setDataPeer(entry("192.168.66.50", kPairPort + 1));
  std::vector<uint16_t> sourcePorts;
  for (int i = 0; i < 17; ++i) {
    w.holePunching(&target);
    // Sends 0 and 16 go to the target, the 15 between them to the data peer; 17 rounds are the
    // fewest that show the cycle starting again.
    const bool toTarget = i % 16 == 0;
    auto d = (toTarget ? *pair_ : other).receive();
    EXPECT_EQ(d.size(), 48u) << i;
  }
  EXPECT_EQ(w.ulSendCounter, 17u);
  // The pair's reply sets the flag; its request is answered to the data peer.
  sUDPTracePacket request = sUDPTracePacket::request(1);
  std::vector<uint8_t> req(48);
  request.write(req.data());
  pair_->sendTo(req, me_);
  // Arrives at the data peer's socket although the request came from the pair's: answers do not go
  // back to the sender's port.
  auto answer = other.receive();
  ASSERT_EQ(answer.size(), 48u);
  sUDPTracePacket a;
  a.read(answer.data());
  EXPECT_FALSE(a.isRequest());
  // Read under the watcher table's lock: the receive job writes the flag.
  pthread_mutex_lock(&client_->jobDesc.mutex);
  // Answering a request must not count as having seen a reply.
  const bool seenBeforeReply = w.bReplySeen;
  pthread_mutex_unlock(&client_->jobDesc.mutex);
  EXPECT_FALSE(seenBeforeReply);
  // The client's own answer is already a valid reply, so sending it back serves as the pair's.
  pair_->sendTo(answer, me_);
  EXPECT_TRUE(underTableLock(*client_, [&] { return w.bReplySeen; }));
  client_->removeWatcher(&w);
}

// Jobs that hold the pool's workers until released: the first takes the worker the receive job
// leaves free, the second waits in the queue. Released (and waited for) when it goes, so no
// descriptor dies in the pool's hands.
class HeldJobs {
public:
  explicit HeldJobs(cJobThread& pool) : pool_(pool) {
    for (cJobDesc& job : jobs_) {
      job.pJobFunc = &HeldJobs::hold;
      // Both jobs read open_ through this pointer, so the object has to outlive them; the
      // destructor's wait sees to that.
      job.pArg = &open_;
    }
  }
  ~HeldJobs() {
    release();
    for (cJobDesc& job : jobs_) {
      // A job still in the queue would first need a worker to become free, so it is cancelled
      // instead of waited for.
      if (job.getState() == cJobDesc::kSTATE_QUEUED) pool_.cancelJob(&job);
      eventually([&] { return job.isFinished(); });
    }
  }
  HeldJobs(const HeldJobs&) = delete;
  HeldJobs& operator=(const HeldJobs&) = delete;

  // True once the first runs and the second is queued behind it.
  bool take() {
    pool_.addJob(&jobs_[0]);
    // The first job must really occupy the free worker before the second is added; otherwise
    // finding the second queued would not prove that the pool is full.
    if (!eventually([&] { return jobs_[0].getState() == cJobDesc::kSTATE_RUNNING; })) return false;
    pool_.addJob(&jobs_[1]);
    return jobs_[1].getState() == cJobDesc::kSTATE_QUEUED;
  }
  void release() { open_ = true; }

private:
  static int32_t hold(cJobDesc* job) {
    // The stop request is honoured too, so that the job can be ended without release.
    const auto* open = static_cast<const std::atomic<bool>*>(job->pArg);
    while (!open->load() && !job->isStopRequested()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 0;
  }
  cJobThread& pool_;
  std::atomic<bool> open_{false};
  cJobDesc jobs_[2];
};

// True when nothing holds the UDP port any more (a bind without address reuse succeeds).
bool portIsFree(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // The wildcard address collides with a socket bound to the port on any local address, so one
  // bind covers them all.
  const cHostEntry any = entry("0.0.0.0", port);
  const bool free = bind(fd, reinterpret_cast<const sockaddr*>(&any._addr), sizeof(any._addr)) == 0;
  close(fd);
  return free;
}

TEST_F(UDPClientNetTest, ARebindStopsTheReceiveJobForTheChangeAndRunsItAgainOnTheNewPort) {
  constexpr uint16_t kNewPort = 13350;
  ASSERT_TRUE(eventually([&] { return client_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  // With a second job already waiting, the worker the receive job gives up is taken at once and
  // the restarted receive job has to queue. With a worker free it could be running again before
  // the check, looking just like a job that was never stopped.
  HeldJobs held(*pool_);
  ASSERT_TRUE(held.take());
  ASSERT_TRUE(client_->replaceReceiveSocket(kNewPort));
  EXPECT_EQ(client_->getBoundPort(), kNewPort);
  EXPECT_TRUE(portIsFree(kPort)) << "the old socket is closed";
  // The receive job left its worker for the change (the queued job took it) and was queued
  // again: it never reads a socket while it is replaced.
  EXPECT_EQ(client_->jobDesc.getState(), cJobDesc::kSTATE_QUEUED);
  EXPECT_TRUE(client_->isRunning());
  // Both held jobs end and free the workers, so the queued receive job can start.
  held.release();
  ASSERT_TRUE(eventually([&] { return client_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  cUDPWatcher w(0x4353, 33, 64);
  client_->addWatcher(&w);
  pair_->sendTo(datagram(0x4353, 33, 77), entry("192.168.66.49", kNewPort));
  uint8_t out[33];
  ASSERT_TRUE(eventually([&] { return w.getData(out); })) << "the job reads the new socket";
  EXPECT_EQ(get32(out + 8), 77u);
  client_->removeWatcher(&w);
}

TEST_F(UDPClientNetTest, ARebindOfAStoppedClientLeavesItsReceiveJobStopped) {
  constexpr uint16_t kNewPort = 13351;
  ASSERT_TRUE(eventually([&] { return client_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  client_->terminate();
  // The job ended with terminate, so the rebind below has nothing to stop and must not take the
  // finished job for one to be restarted.
  ASSERT_EQ(client_->jobDesc.getState(), cJobDesc::kSTATE_DONE);
  ASSERT_TRUE(client_->replaceReceiveSocket(kNewPort));
  EXPECT_EQ(client_->getBoundPort(), kNewPort);
  EXPECT_FALSE(client_->isRunning());
  EXPECT_EQ(client_->jobDesc.getState(), cJobDesc::kSTATE_DONE) << "no job was started";
  EXPECT_EQ(pool_->getQueuedCount(), 0);
}

TEST_F(UDPClientNetTest, TerminateReturnsOnlyOnceTheReceiveJobHasEnded) {
  // Waits until the job runs, so that terminate has to end one at work on a worker and not merely
  // take it out of the queue.
  EXPECT_TRUE(eventually([&] { return client_->jobDesc.getState() == cJobDesc::kSTATE_RUNNING; }));
  client_->terminate();
  EXPECT_EQ(client_->jobDesc.getState(), cJobDesc::kSTATE_DONE);
  // TearDown calls destroy again on the same client, so a second call has to find nothing left to
  // release.
  client_->destroy();
  EXPECT_EQ(client_->pRecvSocket, nullptr);
  cHostEntry to = entry("192.168.66.50", kPairPort);
  auto d = datagram(0x474C, 32);
  EXPECT_EQ(client_->send(d.data(), 32, &to), -1) << "a send on closed sockets fails";
}

}  // namespace
