// The traceroute library: the work area's layout and the calls' codes, whole traces over a
// scripted network (the system hooks answer each probe as its hop would, on a test clock),
// the answer decoder on crafted datagrams, and a live trace to the router address in the
// test's private network.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "service/ovtr.h"
#include "service/tests/CorpusSeeds.h"
#include "service/tests/NetNamespace.h"

namespace {

// What a hop does with an echo request that expires there (or reaches the router there).
enum ANSWER { kSilent, kExceeded, kEcho, kPortUnreachable, kHostUnreachable };

// The library calls its system hooks as plain functions, so everything they share sits here. A
// probe passes through it in order: fakeOpen ties a new descriptor to a TTL, fakeSend picks the
// scripted answer and parks it in pending, fakePollRead reports it, fakeRecv takes it out and
// fakeClose forgets the descriptor.
struct FakeNet {
  // Must hold at least one row, and each row at least one answer, before anything is sent:
  // fakeSend clamps to the last entry and has none to clamp to in an empty vector.
  std::vector<std::vector<ANSWER>> hops;  // hops[ttl - 1][probe in row]; the last entry repeats
  std::map<int, int> ttlOf;
  std::map<int, std::vector<uint8_t>> pending;
  // Counts sends per TTL over the life of this object, so a second trace on the same net goes on
  // in the row where the first one stopped.
  std::map<int, int> probesAtTtl;
  int nextFd = 100;
  int opened = 0;
  int closed = 0;
  bool refuseOpen = false;
  uint32_t now = 1000;
  std::vector<uint8_t> lastRequest;
};
// The hooks use this without a null check, so it must be set for as long as the library may call
// them.
FakeNet* g_net = nullptr;

const in_addr kRouter{htonl(0x0A000001u)};

// The smallest IPv4 header: 0x45 is version 4 with five 32-bit words, byte 9 is protocol 1 (ICMP),
// and source goes to offset 12 already in network order. Length, checksum and destination stay
// zero, so these datagrams suit only a decoder that does not check them.
std::vector<uint8_t> ipHeader(uint32_t source) {
  std::vector<uint8_t> ip(20, 0);
  ip[0] = 0x45;
  ip[9] = 1;
  std::memcpy(ip.data() + 12, &source, 4);
  return ip;
}

// An answer to the request req as it would come through a raw socket.
std::vector<uint8_t> answerFor(ANSWER a, const std::vector<uint8_t>& req) {
  std::vector<uint8_t> out = ipHeader(htonl(0x0A000001u));
  // An echo reply is the request with type 8 turned into 0; identifier and sequence must come back
  // unchanged for the probe to be matched. The checksum bytes are still those of the request.
  if (a == kEcho) {
    std::vector<uint8_t> icmp = req;
    icmp[0] = 0;
    out.insert(out.end(), icmp.begin(), icmp.end());
    return out;
  }
  std::vector<uint8_t> icmp(8, 0);
  // ICMP type 11 is time exceeded and type 3 destination unreachable, where code 3 means the port
  // and code 1 the host. kSilent has no datagram and would fall into type 3 here; fakeSend filters
  // it out first.
  icmp[0] = a == kExceeded ? 11 : 3;
  icmp[1] = a == kPortUnreachable ? 3 : a == kHostUnreachable ? 1 : 0;
  std::vector<uint8_t> quoted = ipHeader(htonl(0x0A000002u));
  out.insert(out.end(), icmp.begin(), icmp.end());
  out.insert(out.end(), quoted.begin(), quoted.end());
  // An ICMP error quotes the IP header and the first 8 bytes of what it answers, which is how the
  // sender finds its probe. The result is 20 + 8 + 20 + 8 = 56 bytes; req must have at least 8.
  out.insert(out.end(), req.begin(), req.begin() + 8);
  return out;
}

int fakeOpen(int ttl) {
  // A refused open is not counted, so opened and closed can still be compared afterwards.
  if (g_net->refuseOpen) return -1;
  ++g_net->opened;
  const int fd = g_net->nextFd++;
  g_net->ttlOf[fd] = ttl;
  return fd;
}
int fakePollWrite(int) { return 1; }
long fakeSend(int fd, const void* data, uint32_t length, const sockaddr_in*) {
  const auto* b = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> req(b, b + length);
  g_net->lastRequest = req;
  const int ttl = g_net->ttlOf[fd];
  // TTLs beyond the script use its last row: with two rows, TTL 5 gives min(5, 2) - 1 = 1. The
  // probe index in the row is clamped the same way, so {kEcho} answers all three probes of a hop.
  const auto& row = g_net->hops[static_cast<size_t>(std::min<int>(ttl, static_cast<int>(g_net->hops.size())) - 1)];
  const int index = g_net->probesAtTtl[ttl]++;
  const ANSWER a = row[static_cast<size_t>(std::min<int>(index, static_cast<int>(row.size()) - 1))];
  // A silent hop leaves nothing pending, so fakePollRead keeps returning 0 and only the advancing
  // test clock can end the wait.
  if (a != kSilent) g_net->pending[fd] = answerFor(a, req);
  return static_cast<long>(length);
}
int fakePollRead(int fd) { return g_net->pending.count(fd) != 0 ? 1 : 0; }
// Takes the parked answer out, so each is delivered once; bytes beyond room are lost, as with a
// real datagram. The sender is reported as the router for every kind of answer, which the path
// test relies on.
long fakeRecv(int fd, void* buffer, uint32_t room, sockaddr_in* from) {
  std::vector<uint8_t> d = g_net->pending[fd];
  g_net->pending.erase(fd);
  const size_t n = std::min<size_t>(d.size(), room);
  std::memcpy(buffer, d.data(), n);
  from->sin_family = AF_INET;
  from->sin_addr = kRouter;
  return static_cast<long>(n);
}
void fakeClose(int fd) {
  ++g_net->closed;
  g_net->pending.erase(fd);
}
uint32_t fakeTime() { return g_net->now; }

sockaddr_in routerAddress() {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = kRouter;
  return a;
}

class TracerouteTest : public ::testing::Test {
protected:
  // The library's state is shared by the whole process, so whatever an earlier test left is
  // dropped first. The hook table is static and thus outlives any pointer to it the library may
  // keep.
  void SetUp() override {
    ovtrFinalize();
    g_net = &net_;
    static const ovtrSystemHooks hooks{fakeOpen, fakePollWrite, fakeSend, fakePollRead, fakeRecv, fakeClose, fakeTime};
    ovtrSetSystemHooks(&hooks);
  }
  // The order matters: finalizing may still close sockets through fakeClose, which needs both the
  // hooks and g_net.
  void TearDown() override {
    ovtrFinalize();
    ovtrSetSystemHooks(nullptr);
    g_net = nullptr;
  }
  // Steps until the trace is no longer running, moving the clock 10 ms a step; bounded.
  int32_t trace() {
    const sockaddr_in to = routerAddress();
    EXPECT_EQ(ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&to)), OVTR_OK);
    // Enough for the slowest script: even 30 probes waiting 5000 ms one after another take 150,000
    // ms, while the loop covers 1,000,000 ms of test time. A trace that never ends gives -1.
    for (int i = 0; i < 100000; ++i) {
      const int32_t status = ovtrServer();
      if (status != OVTR_STATUS_TRACING) return status;
      net_.now += 10;
    }
    return -1;
  }
  uint32_t hops() {
    // A start value no script can produce, so a result call that writes nothing shows up as a
    // wrong count.
    uint32_t n = 12345;
    EXPECT_EQ(ovtrGetResult(&n), OVTR_STATUS_FINISHED);
    return n;
  }
  // The 64 spare bytes let the layout test shift the area by up to 31 bytes and stay inside; the
  // alignment of 64 makes offset 0 a true multiple of 32.
  alignas(64) uint8_t area_[4240 + 64] = {};
  FakeNet net_;
};

TEST_F(TracerouteTest, WorkAreaLayoutAtEveryAlignment) {
  EXPECT_EQ(ovtrInitialize(nullptr, 4240), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrInitialize(area_, 2291), OVTR_E_ARGUMENT);
  for (uint32_t offset = 0; offset < 32; ++offset) {
    SCOPED_TRACE(offset);
    ASSERT_EQ(ovtrInitialize(area_ + offset, 4240), OVTR_OK);
    EXPECT_EQ(ovtrInitialize(area_ + offset, 4240), OVTR_E_INITIALIZED);
    const ovtrWorkRefT* w = ovtrGetWorkRef();
    // The same 36 slots are expected at every offset, so the padding spent on alignment must never
    // cost a slot.
    EXPECT_EQ(w->probeSlots, 36u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w->ctrl) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w->probes) % 32, 0u);
    EXPECT_GE(reinterpret_cast<uint8_t*>(w->probes), area_ + offset + 2048);
    EXPECT_LE(reinterpret_cast<uint8_t*>(w->probes + w->probeSlots), area_ + offset + 4240);
    // The transmit buffer ends exactly 2048 bytes into the area, and the probe table may begin
    // only from there on.
    EXPECT_EQ(w->transmit + w->transmitSize, area_ + offset + 2048);
    EXPECT_GE(w->transmitSize, 1024u);
    const ovtrCtrlWork* c = ovtrGetCtrlWork();
    EXPECT_EQ(c->status, OVTR_STATUS_READY);
    EXPECT_EQ(c->family, AF_INET);
    EXPECT_EQ(c->maxTtl, 10);
    EXPECT_EQ(c->probes, 3);
    EXPECT_EQ(c->eachTimeout, 5000);
    EXPECT_EQ(c->identifier, static_cast<uint16_t>(getpid()));
    ovtrFinalize();
    EXPECT_EQ(ovtrGetStatus(), OVTR_STATUS_NONE);
  }
  // The smallest area still holds three probes.
  ASSERT_EQ(ovtrInitialize(area_ + 31, 2292), OVTR_OK);
  EXPECT_GE(ovtrGetWorkRef()->probeSlots, 3u);
}

TEST_F(TracerouteTest, CallCodes) {
  const sockaddr_in to = routerAddress();
  const auto* target = reinterpret_cast<const sockaddr*>(&to);
  EXPECT_EQ(ovtrSetProbes(3), OVTR_E_NOT_INITIALIZED);
  EXPECT_EQ(ovtrSetMaxTimeToLive(10), OVTR_E_NOT_INITIALIZED);
  EXPECT_EQ(ovtrSetEachTimeout(5000), OVTR_E_NOT_INITIALIZED);
  EXPECT_EQ(ovtrStartTraceroute(target), OVTR_E_NOT_INITIALIZED);
  // One count word, then seven words for each of the 36 slots.
  uint32_t path[1 + 7 * 36];
  EXPECT_EQ(ovtrGetPathData(path), OVTR_E_NOT_INITIALIZED);
  ASSERT_EQ(ovtrInitialize(area_, 4240), OVTR_OK);
  EXPECT_EQ(ovtrGetPathData(path), OVTR_E_NO_TRACE);
  // No trace has run either, so this also fixes that the argument is checked first.
  EXPECT_EQ(ovtrGetPathData(nullptr), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrStartTraceroute(nullptr), OVTR_E_ARGUMENT);
  sockaddr_in6 six{};
  six.sin6_family = AF_INET6;
  EXPECT_EQ(ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&six)), OVTR_E_NOT_IPV4);
  EXPECT_EQ(ovtrSetMaxTimeToLive(100), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrSetMaxTimeToLive(0), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrSetProbes(0), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrSetEachTimeout(999), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrSetEachTimeout(10001), OVTR_E_ARGUMENT);
  EXPECT_EQ(ovtrSetEachTimeout(1000), OVTR_OK);
  EXPECT_EQ(ovtrSetEachTimeout(5000), OVTR_OK);
  // The setter accepts 99 by its own range; only the start compares 99 * 3 = 297 probes with the
  // 36 slots, and its refusal leaves the status at ready.
  ASSERT_EQ(ovtrSetMaxTimeToLive(99), OVTR_OK);
  EXPECT_EQ(ovtrStartTraceroute(target), OVTR_E_TOO_SMALL);
  EXPECT_EQ(ovtrGetStatus(), OVTR_STATUS_READY);
  ASSERT_EQ(ovtrSetMaxTimeToLive(12), OVTR_OK);
  EXPECT_EQ(ovtrStartTraceroute(target), OVTR_OK);  // 36 probes: exactly the slots
  EXPECT_EQ(ovtrStartTraceroute(target), OVTR_E_TRACING);
  EXPECT_EQ(ovtrSetMaxTimeToLive(10), OVTR_E_TRACING);
  EXPECT_EQ(ovtrSetProbes(2), OVTR_E_TRACING);
  EXPECT_EQ(ovtrSetEachTimeout(2000), OVTR_E_TRACING);
  uint32_t n = 77;
  EXPECT_EQ(ovtrGetResult(&n), OVTR_STATUS_TRACING);
  // The count is written only for a finished trace; until then the caller's value stays.
  EXPECT_EQ(n, 77u);
  EXPECT_EQ(ovtrGetResult(nullptr), 0);
  EXPECT_EQ(ovtrAbort(), OVTR_OK);
  EXPECT_EQ(ovtrGetStatus(), OVTR_STATUS_READY);
  EXPECT_NE(std::strstr(ovtrVersion, "ovtr Ver.1.00"), nullptr);
}

TEST_F(TracerouteTest, HopCountsFromScriptedAnswers) {
  struct Case {
    const char* name;
    std::vector<std::vector<ANSWER>> hops;
    uint32_t hops_;
    int rows;
  };
  // A hop count of 0 means no distance was found, even if the router answered: with a wholly
  // silent first row the trace still stops at row 2 but reports 0. Scripts that never reach the
  // router run to the default limit of 10 rows.
  const Case cases[] = {
      {"echo at hop 1", {{kEcho}}, 1, 1},
      {"silent first hop before the router", {{kSilent}, {kEcho}}, 0, 2},
      {"time exceeded then echo", {{kExceeded}, {kExceeded}, {kEcho}}, 3, 3},
      {"port unreachable counts as reached", {{kExceeded}, {kPortUnreachable}}, 2, 2},
      {"host unreachable ends without a count", {{kExceeded}, {kHostUnreachable}}, 0, 2},
      {"one reply and two time-outs", {{kEcho, kSilent, kSilent}}, 1, 1},
      {"nothing answers up to the last hop", {{kSilent}}, 0, 10},
      {"exceeded at every hop", {{kExceeded}}, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning in place clears the counters while g_net keeps pointing at the same object.
    net_ = FakeNet();
    net_.hops = c.hops;
    ASSERT_EQ(ovtrInitialize(area_, 4240), OVTR_OK);
    ASSERT_EQ(trace(), OVTR_STATUS_FINISHED);
    EXPECT_EQ(hops(), c.hops_);
    EXPECT_EQ(ovtrGetCtrlWork()->ttl, c.rows);
    // Each probe has a socket of its own: 3 rows open 9.
    EXPECT_EQ(net_.opened, 3 * c.rows);
    EXPECT_EQ(net_.closed, net_.opened);  // no socket is left open
    uint32_t path[1 + 7 * 36];
    ASSERT_EQ(ovtrGetPathData(path), OVTR_OK);
    EXPECT_EQ(path[0], static_cast<uint32_t>(3 * c.rows));
    // Needed before the next case, as initializing twice is refused.
    ovtrFinalize();
  }
}

TEST_F(TracerouteTest, PathEntriesAndTheEchoRequest) {
  net_.hops = {{kExceeded, kSilent, kExceeded}, {kEcho}};
  ASSERT_EQ(ovtrInitialize(area_, 4240), OVTR_OK);
  ASSERT_EQ(trace(), OVTR_STATUS_FINISHED);
  EXPECT_EQ(hops(), 2u);
  uint32_t path[1 + 7 * 36];
  ASSERT_EQ(ovtrGetPathData(path), OVTR_OK);
  ASSERT_EQ(path[0], 6u);
  const uint32_t results[] = {OVTR_PATH_EXCEEDED, OVTR_PATH_TIMEOUT, OVTR_PATH_EXCEEDED,
                              OVTR_PATH_REACHED, OVTR_PATH_REACHED, OVTR_PATH_REACHED};
  for (uint32_t i = 0; i < 6; ++i) {
    // An entry is seven words: the hop, a value that is zero for a time-out, a 16-byte socket
    // address in words 2 to 5, and the result. Entries 0 to 2 belong to hop 1 and 3 to 5 to hop 2.
    const uint32_t* e = path + 1 + 7 * i;
    EXPECT_EQ(e[0], i / 3 + 1) << i;
    EXPECT_EQ(e[6], results[i]) << i;
    sockaddr_in from{};
    std::memcpy(&from, e + 2, 16);
    EXPECT_EQ(from.sin_addr.s_addr, results[i] == OVTR_PATH_TIMEOUT ? 0u : kRouter.s_addr) << i;
    if (results[i] == OVTR_PATH_TIMEOUT) {
      EXPECT_EQ(e[1], 0u);
    }
  }
  // The last request: an echo of 8 bytes with the identifier, the slot's sequence and a
  // checksum that sums to zero.
  const std::vector<uint8_t>& r = net_.lastRequest;
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0], 8);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[4] << 8 | r[5], static_cast<uint16_t>(getpid()));
  // Sequences are slot numbers from 0, so the sixth probe carries 5.
  EXPECT_EQ(r[6] << 8 | r[7], 5);
  EXPECT_EQ(ovtrCalcIpCheckSum(r.data(), 8), 0);
}

TEST_F(TracerouteTest, WithoutRawSocketsTheStepFailsAndTheTraceIsReadyAgain) {
  net_.refuseOpen = true;
  net_.hops = {{kEcho}};
  ASSERT_EQ(ovtrInitialize(area_, 4240), OVTR_OK);
  EXPECT_EQ(trace(), OVTR_STATUS_READY);
  uint32_t n = 9;
  EXPECT_EQ(ovtrGetResult(&n), OVTR_STATUS_READY);
  // A failed trace leaves the caller's count alone, just like a running one.
  EXPECT_EQ(n, 9u);
  // A new trace may start.
  net_.refuseOpen = false;
  EXPECT_EQ(trace(), OVTR_STATUS_FINISHED);
  EXPECT_EQ(hops(), 1u);
}

TEST_F(TracerouteTest, DecoderChecksEveryLengthAndTheProbe) {
  ASSERT_EQ(ovtrInitialize(area_, 4240), OVTR_OK);
  const sockaddr_in to = routerAddress();
  ovtrSetMaxTimeToLive(2);
  ASSERT_EQ(ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&to)), OVTR_OK);
  // With 2 hops of 3 probes, slots 0 to 5 are in use. Slot 4 is paired with sequence 4 in the
  // request below; the decoder takes an answer only if the two agree.
  ovtrProbeWork* probe = ovtrGetProbeWork() + 4;
  const uint16_t id = ovtrGetCtrlWork()->identifier;
  std::vector<uint8_t> req(8, 0);
  ovtrSetProbeIcmp(req.data(), 8, id, 4);
  const std::vector<uint8_t> exceeded = answerFor(kExceeded, req);
  const std::vector<uint8_t> echo = answerFor(kEcho, req);
  std::vector<uint8_t> ownRequest = echo;
  // Offset 20 is the ICMP type behind the IP header, and 8 marks a request. Below, 27 is the low
  // byte of the echo's sequence, 52 the high byte of the quoted identifier, and 37 the quoted
  // protocol, where 17 is UDP.
  ownRequest[20] = 8;
  std::vector<uint8_t> otherSeq = echo;
  otherSeq[27] = 5;
  std::vector<uint8_t> otherId = exceeded;
  otherId[20 + 8 + 20 + 4] ^= 1;
  std::vector<uint8_t> notIcmp = exceeded;
  notIcmp[20 + 8 + 9] = 17;
  std::vector<uint8_t> longHeader = exceeded;
  longHeader[0] = 0x4F;  // 60 bytes of IP header: longer than the datagram
  std::vector<uint8_t> longQuoted = exceeded;
  longQuoted[28] = 0x4F;
  // The length is kept apart from the data so that a case can cut a datagram short: a whole echo
  // has 28 bytes and a whole error 56.
  struct Case { const char* name; std::vector<uint8_t> data; size_t length; int32_t taken; };
  const Case cases[] = {
      {"echo reply", echo, echo.size(), 1},
      {"time exceeded", exceeded, exceeded.size(), 1},
      {"own request seen on loopback", ownRequest, ownRequest.size(), 0},
      {"another sequence", otherSeq, otherSeq.size(), 0},
      {"another identifier quoted", otherId, otherId.size(), 0},
      {"quoted protocol not ICMP", notIcmp, notIcmp.size(), 0},
      {"error cut inside the quoted ICMP bytes", exceeded, exceeded.size() - 1, 0},
      {"echo cut inside its head", echo, 27, 0},
      {"header longer than the datagram", longHeader, longHeader.size(), 0},
      {"quoted header longer than the datagram", longQuoted, longQuoted.size(), 0},
      {"under an IP header", echo, 19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted answer changes the probe, so each case starts again from a sent one.
    probe->state = OVTR_PROBE_SENT;
    probe->icmpType = OVTR_TYPE_NONE;
    probe->sock = -1;
    EXPECT_EQ(ovtrDecodePacket(probe, c.data.data(), static_cast<uint32_t>(c.length), nullptr), c.taken);
    EXPECT_EQ(probe->state, c.taken ? OVTR_PROBE_ANSWERED : OVTR_PROBE_SENT);
    if (!c.taken) {
      EXPECT_EQ(probe->icmpType, OVTR_TYPE_NONE);
    }
  }
  ovtrAbort();
}

TEST(TracerouteSums, InternetChecksum) {
  const uint8_t rfc[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  // The words add up to 0x2DDF0; folding the carry back in gives 0xDDF0 + 2 = 0xDDF2, and the
  // checksum is its complement.
  EXPECT_EQ(ovtrCalcIpCheckSum(rfc, 8), static_cast<uint16_t>(~0xDDF2u));
  const uint8_t odd[] = {0x12, 0x34, 0x56};
  // An odd last byte counts as the high half of a word padded with zero.
  EXPECT_EQ(ovtrCalcIpCheckSum(odd, 3), static_cast<uint16_t>(~(0x1234u + 0x5600u)));
  const uint8_t carry[] = {0xFF, 0xFF, 0x00, 0x02};
  // 0xFFFF + 0x0002 = 0x10001, which folds to 0x0002.
  EXPECT_EQ(ovtrCalcIpCheckSum(carry, 4), static_cast<uint16_t>(~0x0002u));
  // This call returns the plain sum, with carries not yet folded.
  EXPECT_EQ(ovtrCalcIpSum(rfc, 8), 0x0001u + 0xF203u + 0xF4F5u + 0xF6F7u);
  EXPECT_EQ(ovtrCalcSocketLength(AF_INET), 16u);
  EXPECT_EQ(ovtrCalcSocketLength(AF_INET6), 28u);
  EXPECT_EQ(ovtrCalcSocketLength(0), 0u);
}

TEST(TracerouteLive, RouterOnTheNamespacesLoopbackIsOneHop) {
  std::string reason;
  if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
  // Opened only to learn whether raw sockets are allowed, so that a missing privilege skips the
  // test instead of failing it.
  const int probe = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (probe < 0) GTEST_SKIP() << "no privilege for raw sockets here";
  ::close(probe);
  ovtrFinalize();
  alignas(32) static uint8_t area[4240];
  ASSERT_EQ(ovtrInitialize(area, sizeof area), OVTR_OK);
  ovtrSetProbes(3);
  ovtrSetMaxTimeToLive(10);
  const sockaddr_in to = routerAddress();
  ASSERT_EQ(ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&to)), OVTR_OK);
  int32_t status = OVTR_STATUS_TRACING;
  // Real time runs here, so the loop is bounded by a steady clock; if it runs out, the status is
  // still tracing and the assertion after it fails.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (status == OVTR_STATUS_TRACING && std::chrono::steady_clock::now() < until) {
    status = ovtrServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(status, OVTR_STATUS_FINISHED);
  uint32_t n = 0;
  EXPECT_EQ(ovtrGetResult(&n), OVTR_STATUS_FINISHED);
  EXPECT_EQ(n, 1u);
  ovtrFinalize();
}

// The ICMP seeds of the match fuzz target (mode 2): the scripted network's answers. With
// VANTOR_WRITE_NETWORK_CORPUS=1 the test writes them; otherwise it checks the committed ones.
TEST(TracerouteCorpus, IcmpSeeds) {
  std::vector<uint8_t> req(8, 0);
  // A fixed identifier instead of the process id keeps the seed bytes the same in every run.
  ovtrSetProbeIcmp(req.data(), 8, 0x1234, 1);
  std::string seed(1, '\x02');
  for (ANSWER a : {kEcho, kExceeded, kPortUnreachable, kHostUnreachable}) {
    const std::vector<uint8_t> d = answerFor(a, req);
    // Each datagram follows its length in one byte, which is enough for 28 and 56.
    seed += static_cast<char>(d.size());
    seed.append(reinterpret_cast<const char*>(d.data()), d.size());
  }
  servicetest::checkOrWriteSeeds(std::string(SERVICE_CORPUS_DIR) + "/network_match", {{"icmp_answers", seed}},
                                 "VANTOR_WRITE_NETWORK_CORPUS");
}

}  // namespace
