// The network test probes: the connection probe against a loopback listener and a closed port,
// the name lookup with the system resolver and with stand-in resolvers (failing, out of room,
// an oversized answer, one that holds the lookup until the test lets it go).
#include "game/testmode/TclGeneralNetworkProbes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A bound loopback port (listening or not) and its number.
struct LoopbackPort {
  explicit LoopbackPort(bool listening) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    if (listening) {
      ::listen(fd, 4);
    } else {
      // Nobody listens on the port once it is given back.
      ::close(fd);
      fd = -1;
    }
  }
  ~LoopbackPort() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  uint16_t port = 0;
};

// Polls the request once per "tick" until it answers something else than in progress.
int runProbe(TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER& probe, int* ticks) {
  for (*ticks = 1; *ticks < 20000; ++*ticks) {
    const int r = probe.ConnectTestRequest();
    if (r != TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kIN_PROGRESS) return r;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

TEST(NetworkProbes, ConnectsToAListenerAndFailsOnAClosedPortThenStartsAnew) {
  LoopbackPort open(true);
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER probe;
  ASSERT_EQ(probe.SetTargetPort(open.port), 0);
  ASSERT_EQ(probe.SetTargetInfo("127.0.0.1"), 0);
  int ticks = 0;
  EXPECT_EQ(runProbe(probe, &ticks), TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kCONNECTED);
  EXPECT_GE(ticks, 3) << "the first calls answer in progress";
  // The call after the answer starts a fresh probe.
  EXPECT_EQ(probe.ConnectTestRequest(), TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kIN_PROGRESS);
  EXPECT_EQ(runProbe(probe, &ticks), TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kCONNECTED);

  LoopbackPort closed(false);
  ASSERT_EQ(probe.SetTargetPort(closed.port), 0);
  ASSERT_EQ(probe.SetTargetInfo(htonl(INADDR_LOOPBACK)), 0);
  EXPECT_EQ(runProbe(probe, &ticks), TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kFAILED);
}

TEST(NetworkProbes, TargetsThatAreNoAddressAreRefusedAndResetTheProbe) {
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER probe;
  EXPECT_EQ(probe.SetTargetPort(0), -1);
  probe.SetStatus(TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kFAILED);
  EXPECT_EQ(probe.SetTargetInfo("1.2.3.300"), -1);
  EXPECT_EQ(probe.GetStatus(), TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kNONE);
  EXPECT_EQ(probe.SetTargetInfo(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(probe.SetTargetInfo(0u), -1);
  EXPECT_EQ(probe.SetTargetInfo("10.1.2.3"), 0);
  EXPECT_EQ(probe.GetTarget().sin_port, htons(80));
  EXPECT_EQ(probe.GetTarget().sin_addr.s_addr, htonl(0x0A010203u));
}

TEST(NetworkProbes, SendsItsRequestAndReadsTheReplyOnAnOpenSocket) {
  LoopbackPort open(true);
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER probe;
  probe.SetTimeout(2);
  probe.SetTargetPort(open.port);
  probe.SetTargetInfo("127.0.0.1");
  EXPECT_EQ(probe.SendData(), -1) << "no socket";
  ASSERT_EQ(probe.CreateSocket(), 0);
  ASSERT_EQ(probe.ConnectWithTimeout(2), 0);
  std::string got;
  std::thread server([&] {
    const int peer = ::accept(open.fd, nullptr, nullptr);
    char buffer[128] = {};
    size_t n = 0;
    while (n < 32) {
      const ssize_t r = ::recv(peer, buffer + n, sizeof buffer - 1 - n, 0);
      if (r <= 0) break;
      n += static_cast<size_t>(r);
    }
    got.assign(buffer, n);
    const char reply[] = "HTTP/1.0 200 OK\r\n\r\nfine";
    ::send(peer, reply, sizeof reply - 1, 0);
    ::close(peer);
  });
  EXPECT_EQ(probe.SendData(), 0);
  EXPECT_EQ(probe.ReceiveData(), 0);
  server.join();
  EXPECT_EQ(got, "GET /vorsatest.html HTTP/1.0\r\n\r\n");
  EXPECT_STREQ(probe.GetReply(), "HTTP/1.0 200 OK\r\n\r\nfine");
  probe.CloseSocket();
}

std::atomic<int> g_calls{0};
std::atomic<bool> g_release{false};

int failingResolver(const char*, hostent*, char*, size_t, hostent** result, int* error) {
  ++g_calls;
  *result = nullptr;
  *error = HOST_NOT_FOUND;
  return 0;
}

int outOfRoom(const char*, hostent*, char*, size_t, hostent** result, int*) {
  *result = nullptr;
  return ERANGE;
}

// An answer with more and longer names than the object's storage holds.
int oversized(const char*, hostent* entry, char*, size_t, hostent** result, int*) {
  static std::string longName(300, 'n');
  static char* aliases[40];
  for (int i = 0; i < 39; ++i) aliases[i] = longName.data();
  aliases[39] = nullptr;
  static in_addr address{htonl(0x0A000005u)};
  static char* addresses[] = {reinterpret_cast<char*>(&address), nullptr};
  entry->h_name = longName.data();
  entry->h_aliases = aliases;
  entry->h_addrtype = AF_INET;
  entry->h_length = 4;
  entry->h_addr_list = addresses;
  *result = entry;
  return 0;
}

int holding(const char*, hostent*, char*, size_t, hostent** result, int* error) {
  while (!g_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  *result = nullptr;
  *error = HOST_NOT_FOUND;
  return 0;
}

bool waitDone(TCL_GENERAL_GET_IP_BY_NAME& lookup) {
  for (int i = 0; i < 10000; ++i) {
    if (lookup.GetDnsStatus() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class NameLookup : public ::testing::Test {
protected:
  void TearDown() override { TCL_GENERAL_GET_IP_BY_NAME::setResolver(nullptr); }
};

TEST_F(NameLookup, LocalhostResolvesAndAnUnknownNameEndsWithoutAddress) {
  TCL_GENERAL_GET_IP_BY_NAME lookup;
  EXPECT_EQ(lookup.GetDnsStatus(), 1) << "before any request";
  EXPECT_EQ(lookup.GetDnsRequest(nullptr), 1);
  ASSERT_EQ(lookup.GetDnsRequest("localhost"), 0);
  ASSERT_TRUE(waitDone(lookup));
  EXPECT_EQ(lookup.GetFirstAddress(), htonl(INADDR_LOOPBACK));

  TCL_GENERAL_GET_IP_BY_NAME::setResolver(failingResolver);
  ASSERT_EQ(lookup.GetDnsRequest("no-such-host"), 0);
  ASSERT_TRUE(waitDone(lookup));
  hostent entry{};
  lookup.GetDnsResult(&entry);
  EXPECT_EQ(entry.h_addr_list, nullptr);
  EXPECT_EQ(lookup.GetFirstAddress(), 0u);
}

TEST_F(NameLookup, AnAnswerOutOfRoomFailsAndAnOversizedOneStaysWithinTheObject) {
  TCL_GENERAL_GET_IP_BY_NAME lookup;
  TCL_GENERAL_GET_IP_BY_NAME::setResolver(outOfRoom);
  ASSERT_EQ(lookup.GetDnsRequest("x"), 0);
  ASSERT_TRUE(waitDone(lookup));
  EXPECT_EQ(lookup.GetFirstAddress(), 0u);

  TCL_GENERAL_GET_IP_BY_NAME::setResolver(oversized);
  ASSERT_EQ(lookup.GetDnsRequest("x"), 0);
  ASSERT_TRUE(waitDone(lookup));
  hostent entry{};
  lookup.GetDnsResult(&entry);
  const char* begin = reinterpret_cast<const char*>(&lookup);
  const char* end = begin + sizeof lookup;
  int aliases = 0;
  for (char** a = entry.h_aliases; a != nullptr && *a != nullptr; ++a, ++aliases) {
    EXPECT_TRUE(*a >= begin && *a + std::strlen(*a) < end);
  }
  EXPECT_LE(aliases, TCL_GENERAL_GET_IP_BY_NAME::kMaxEntries);
  EXPECT_EQ(lookup.GetFirstAddress(), htonl(0x0A000005u));
}

TEST_F(NameLookup, TheCallerNeverWaitsForAHeldLookupAndTheObjectOutlivesIt) {
  g_release = false;
  TCL_GENERAL_GET_IP_BY_NAME::setResolver(holding);
  auto* lookup = new TCL_GENERAL_GET_IP_BY_NAME;
  ASSERT_EQ(lookup->GetDnsRequest("held"), 0);
  for (int tick = 0; tick < 50; ++tick) {
    EXPECT_EQ(lookup->GetDnsStatus(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The destructor waits for the thread: released from another thread meanwhile.
  std::thread releaser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    g_release = true;
  });
  delete lookup;
  EXPECT_TRUE(g_release.load());
  releaser.join();
}

}  // namespace
