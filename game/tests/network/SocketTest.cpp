// The socket layer in the test's private network namespace (loopback only).
#include "game/network/Socket.h"
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Tests host entries and the TCP, UDP and ICMP sockets against real peers that are made with plain
// system calls. The fixture enters the private network before each test, or skips it, and restores
// the resolver afterwards. Since loopback traffic may still take a moment to arrive, tests wait
// with eventually on a polling call before they receive. Return codes are part of what is checked:
// for receive, 0 means nothing is waiting and -1 means closed or refused.
int noEntry(const char*, in_addr*, bool* found) {
  *found = false;
  return 0;
}
// An error code from the lookup itself, with the found flag left unset.
int lookupFails(const char*, in_addr*, bool*) { return 2; }

class SocketTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
  }
  void TearDown() override { network::setResolverFunction(nullptr); }

  // A listener on 127.0.0.1 and its port.
  int listener(uint16_t* port) {
    // No port is set before bind, so the kernel picks a free one and getsockname reads it back.
    // The caller closes the returned descriptor.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
    listen(fd, 4);
    socklen_t len = sizeof(sin);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len);
    *port = ntohs(sin.sin_port);
    return fd;
  }

  // Polls a readiness test a bounded number of times.
  template <typename F>
  static bool eventually(F f) {
    // At most 2000 tries with 1 ms between them, so a condition that never comes true fails the
    // test after a few seconds instead of hanging it.
    for (int i = 0; i < 2000; ++i) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(SocketTest, DetermineDottedQuadAndNoEntry) {
  cHostEntry e;
  const auto* raw = reinterpret_cast<const uint8_t*>(&e._addr);
  for (size_t i = 0; i < sizeof(e._addr); ++i) EXPECT_EQ(raw[i], 0);
  ASSERT_EQ(e.determine("192.168.66.49", 13345), 0);
  EXPECT_EQ(e._addr.sin_family, 2);
  const auto* port = reinterpret_cast<const uint8_t*>(&e._addr.sin_port);
  // The port is stored high byte first: 13345 is 0x3421, so 0x34 comes before 0x21.
  EXPECT_EQ(port[0], 0x34);
  EXPECT_EQ(port[1], 0x21);
  const auto* addr = reinterpret_cast<const uint8_t*>(&e._addr.sin_addr);
  EXPECT_EQ(addr[0], 192);
  EXPECT_EQ(addr[1], 168);
  EXPECT_EQ(addr[2], 66);
  EXPECT_EQ(addr[3], 49);
  network::setResolverFunction(noEntry);
  ASSERT_EQ(e.determine("nowhere.example", 80), 0);
  EXPECT_EQ(e._addr.sin_addr.s_addr, 0u);
  EXPECT_EQ(ntohs(e._addr.sin_port), 80);
  network::setResolverFunction(lookupFails);
  e.determine("10.1.2.3", 5);  // a dotted quad is still known by its address
  cHostEntry before = e;
  EXPECT_EQ(e.determine("not a host", 7), 4);
  EXPECT_EQ(std::memcmp(&before._addr, &e._addr, sizeof(e._addr)), 0) << "left untouched";
  EXPECT_EQ(e.determine(nullptr, 7), 4);
}

// The local address is one line of its own on the error stream: the message after it starts
// on a line of its own.
TEST_F(SocketTest, TheLocalHostLineEndsItsLine) {
  ::testing::internal::CaptureStderr();
  cSocket::initialize();
  std::fputs("next\n", stderr);
  const std::string text = ::testing::internal::GetCapturedStderr();
  const size_t at = text.find("LocalHost IPAddr: ");
  ASSERT_NE(at, std::string::npos) << text;
  // The label is 18 characters long; the 9 after it are eight hex digits and the line end.
  EXPECT_EQ(text.substr(at + 18, 9), "7f000001\n") << text;  // loopback, the namespace's only address
  EXPECT_NE(text.find("\nnext\n"), std::string::npos) << text;
}

TEST_F(SocketTest, TcpReceiveTerminatesAndReportsTheClose) {
  uint16_t port = 0;
  const int server = listener(&port);
  cTCPSocket s(0);
  ASSERT_EQ(s.open(), 0);
  ASSERT_EQ(s._peer.determine("127.0.0.1", port), 0);
  ASSERT_EQ(s.connect(), 0);
  const int peer = accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  char buf[8];
  std::memset(buf, 'x', sizeof(buf));
  // Returns at once although the socket was made with 0, the blocking kind: receive does not wait
  // for data.
  EXPECT_EQ(s.receive(buf, sizeof(buf)), 0) << "nothing waiting";
  ASSERT_EQ(::send(peer, "abcdefghij", 10, 0), 10);
  ASSERT_TRUE(eventually([&] { return s.receivePolling() == 1; }));
  // One byte of the buffer is kept for the terminator, so 8 bytes of room take 7 of the 10 sent
  // and leave "hij" waiting.
  EXPECT_EQ(s.receive(buf, sizeof(buf)), 7);
  EXPECT_EQ(std::string(buf), "abcdefg");
  // A refused call takes nothing from the stream: the three bytes are still there for the next
  // receive.
  EXPECT_EQ(s.receive(buf, 1), -1) << "no room beside the terminator";
  EXPECT_EQ(s.receive(buf, sizeof(buf)), 3);
  EXPECT_STREQ(buf, "hij");
  EXPECT_EQ(s.sendPolling(), 1);
  EXPECT_EQ(s.send("ok", 2), 2);
  close(peer);
  ASSERT_TRUE(eventually([&] { return s.receivePolling() == 1; }));
  // A close by the peer makes the socket readable with no data; it is reported as -1 to keep it
  // apart from the 0 for nothing waiting.
  EXPECT_EQ(s.receive(buf, sizeof(buf)), -1);
  // A broken connection gives -1 and no signal.
  for (int i = 0; i < 3; ++i) s.send("more", 4);
  // The first send after the peer's close can still succeed, because the reset comes back only in
  // answer to it; hence the sends before this check. A SIGPIPE would end the whole test program.
  EXPECT_EQ(s.send("more", 4), -1);
  close(server);
}

TEST_F(SocketTest, NonBlockingConnectIsUnderWay) {
  uint16_t port = 0;
  const int server = listener(&port);
  cTCPSocket s(1);
  ASSERT_EQ(s.open(), 0);
  s._peer.determine("10.0.0.2", port);  // not loopback: the handshake is not immediate
  close(server);
  const int other = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  inet_pton(AF_INET, "10.0.0.2", &sin.sin_addr);
  ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)), 0);
  listen(other, 4);
  const int rc = s.connect();
  // 2 means the connect is still under way; 0 is accepted too, as the handshake may already be
  // finished.
  EXPECT_TRUE(rc == 2 || rc == 0) << rc;
  EXPECT_TRUE(eventually([&] { return s.sendPolling() == 1; }));
  // A blocking socket to a closed port fails at once.
  cTCPSocket b(0);
  ASSERT_EQ(b.open(), 0);
  b._peer.determine("127.0.0.1", 9);
  // A refused connection gives 3.
  EXPECT_EQ(b.connect(), 3);
  close(other);
}

TEST_F(SocketTest, DescriptorsFrom1024AreNeverPolled) {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  rlimit raised = lim;
  // dup2 to 1024 needs a limit above 1024. The soft limit is raised to 1100, or to the hard limit
  // if that is lower, in which case the test is skipped.
  if (raised.rlim_cur < 1100) raised.rlim_cur = raised.rlim_max < 1100 ? raised.rlim_max : 1100;
  if (raised.rlim_cur < 1100 || setrlimit(RLIMIT_NOFILE, &raised) != 0) GTEST_SKIP() << "cannot raise the limit";
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // 1024 is the first number that does not fit an fd_set of 1024 bits. It is a real, open UDP
  // socket, so the 0 from sendPolling comes from the number and not from a bad descriptor.
  ASSERT_EQ(dup2(fd, 1024), 1024);
  cTCPSocket t(0);
  t._nDescriptor = 1024;
  EXPECT_EQ(t.sendPolling(), 0);
  EXPECT_EQ(t.receivePolling(), 0);
  // Takes the descriptor away from the object, since the test closes 1024 itself; the other two
  // sockets are treated alike.
  t._nDescriptor = -1;
  cUDPSocket u;
  u._nDescriptor = 1024;
  EXPECT_EQ(u.polling(), 0);
  u._nDescriptor = -1;
  cICMPSocket i;
  i._nDescriptor = 1024;
  EXPECT_EQ(i.polling(), 0);
  i._nDescriptor = -1;
  close(1024);
  close(fd);
  // The limit holds for the whole process, so later tests need the old one back.
  setrlimit(RLIMIT_NOFILE, &lim);
}

TEST_F(SocketTest, UdpReceiveNamesTheSender) {
  cUDPSocket u;
  char buf[16];
  cHostEntry from;
  EXPECT_EQ(u.receiveFrom(&from, buf, sizeof(buf)), -1);
  EXPECT_EQ(u.polling(), 0);
  ASSERT_EQ(u.open(), 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(u._nDescriptor, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)), 0);
  socklen_t len = sizeof(sin);
  getsockname(u._nDescriptor, reinterpret_cast<sockaddr*>(&sin), &len);
  // Open with no datagram waiting gives 0, where the unopened socket above gave -1.
  EXPECT_EQ(u.receiveFrom(&from, buf, sizeof(buf)), 0);
  cUDPSocket sender;
  ASSERT_EQ(sender.open(), 0);
  ASSERT_EQ(sendto(sender._nDescriptor, "report", 6, 0, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)), 6);
  ASSERT_TRUE(eventually([&] { return u.polling() == 1; }));
  EXPECT_EQ(u.receiveFrom(&from, buf, sizeof(buf)), 6);
  EXPECT_EQ(from._addr.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  sockaddr_in mine{};
  len = sizeof(mine);
  // The sender was never bound; the kernel gave it a port on its first sendto, which is read here
  // to compare with the reported one.
  getsockname(sender._nDescriptor, reinterpret_cast<sockaddr*>(&mine), &len);
  EXPECT_EQ(from._addr.sin_port, mine.sin_port);
}

TEST_F(SocketTest, PingSequencesAndChecksums) {
  cICMPSocket p;
  EXPECT_EQ(p.sendPing("127.0.0.1", 0, 0), -1) << "closed";
  EXPECT_EQ(p.receivePing(nullptr), -1);
  if (p.open() != 0) GTEST_SKIP() << "no raw sockets here";
  // The returned sequence number goes up by one from this ping to the next: 2, then 3.
  EXPECT_EQ(p.sendPing("127.0.0.1", 1, 2), 2);
  unsigned short request[6];
  std::memcpy(request, p._packet, 12);
  EXPECT_EQ(p._packet[0], 8);
  EXPECT_EQ(p._packet[4] | p._packet[5], 0) << "identifier 0";
  // Summed together with its own checksum field, an intact message gives 0.
  EXPECT_EQ(cICMPSocket::makeCheckSum(request, 12), 0);
  for (size_t i = 12; i < sizeof(p._packet); ++i) ASSERT_EQ(p._packet[i], 0);
  EXPECT_EQ(p.sendPing("127.0.0.1", 0, 0), 3);
  std::memcpy(request, p._packet, 12);
  EXPECT_EQ(cICMPSocket::makeCheckSum(request, 12), 0);
  network::setResolverFunction(lookupFails);
  EXPECT_EQ(p.sendPing("no such host", 0, 0), -1);
  network::setResolverFunction(nullptr);
  // The raw socket sees the requests and the echo replies; each receive takes one datagram.
  PING_PACKET packet{};
  ASSERT_TRUE(eventually([&] { return p.polling() == 1; }));
  // A null packet is allowed and still takes the datagram; the length counts the 20-byte IP header
  // and the 12-byte message.
  EXPECT_EQ(p.receivePing(nullptr), 20 + 12);
  int replies = 0;
  // Two pings on loopback make four datagrams, two requests and two replies. One was taken above,
  // so three are left, and at least one of them is a reply.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(eventually([&] { return p.polling() == 1; }));
    ASSERT_EQ(p.receivePing(&packet), 32);
    // Type 0 is an echo reply; the requests carry type 8.
    if (packet.type == 0) {
      ++replies;
      EXPECT_EQ(ntohs(packet.sequence) == 0x0300 || ntohs(packet.sequence) == 0x0200 || packet.sequence == 2 ||
                    packet.sequence == 3,
                true);
    }
  }
  EXPECT_GE(replies, 1);
}

TEST(SocketChecksumTest, InternetChecksum) {
  // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2 (network order bytes).
  const uint8_t bytes[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
  unsigned short words[4];
  std::memcpy(words, bytes, sizeof(bytes));
  const unsigned short sum = cICMPSocket::makeCheckSum(words, 8);
  const auto* s = reinterpret_cast<const uint8_t*>(&sum);
  // Compared byte by byte in memory, because the one's complement sum comes out in the byte order
  // of its input: ddf2 inverted is 22 0d.
  EXPECT_EQ(s[0], static_cast<uint8_t>(~0xdd));
  EXPECT_EQ(s[1], static_cast<uint8_t>(~0xf2));
  const uint8_t odd[] = {0x12, 0x34, 0x56};
  unsigned short w[2] = {};
  std::memcpy(w, odd, 3);
  // The odd last byte counts as a word with a zero byte after it: on a little-endian machine
  // 0x3412 + 0x56 = 0x3468, inverted 0xCB97.
  EXPECT_EQ(cICMPSocket::makeCheckSum(w, 3), static_cast<unsigned short>(~(0x3412 + 0x56) & 0xFFFF));
}

}  // namespace
