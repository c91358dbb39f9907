// The network test pages in a private network namespace whose lo carries the shop's fixed
// cabinet addresses (192.168.66.49, .50 and a stranger on .77, with the shop mask, so that the
// broadcast reaches lo): a stand-in server box and pair cabinet answer the status queries, a
// raw socket plays the paired cabinet's echo replies (the kernel's own are switched off).
#include "cabinet/ArcadeManager.h"
#include "cabinet/Osinfo.h"
#include "game/testmode/MenuNetworkTest.h"
#include "game/testmode/TclNetworkReplies.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/Backup_eeprom.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace testmode_test;

namespace {

void noSleep(uint32_t) {}

// A UDP socket on any address of port 13346: the shop's other stations.
class Station {
public:
  Station() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(TCL_MENU_NETWORK_TEST_ORVO::kStatusPort);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Station() { ::close(fd_); }
  bool ok() const { return ok_; }
  // Each waiting query answered with one reply per given (seat, letter, board id).
  struct Answer {
    uint8_t seat;
    char letter;
    const char* board;
  };
  int answer(const std::vector<Answer>& answers) {
    int queries = 0;
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) break;
      uint8_t q[1024];
      sockaddr_in from{};
      socklen_t n = sizeof from;
      const ssize_t got = ::recvfrom(fd_, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &n);
      if (got < 44 || storenet_test::get32(q + 4) != 3) continue;
      ++queries;
      lastQuery.assign(q, q + got);
      for (const Answer& a : answers) {
        uint8_t r[1024] = {};
        std::memcpy(r, "QVER", 4);
        storenet_test::put32(r + 4, 16);
        std::snprintf(reinterpret_cast<char*>(r + 16), 16, "%s", a.board);
        storenet_test::put32(r + 32, 1);
        r[42] = a.seat;
        r[43] = static_cast<uint8_t>(a.letter);
        ::sendto(fd_, r, sizeof r, 0, reinterpret_cast<sockaddr*>(&from), n);
      }
    }
    return queries;
  }
  std::vector<uint8_t> lastQuery;

private:
  int fd_ = -1;
  bool ok_ = false;
};

class NetworkPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    // No default gateway: the online rows read N/A without touching the network.
    arcade::_sArcadeManager::_arcadeContext.eth0.flags = 0;
    arcade::_sArcadeManager::_arcadeContext.eth0.gateway = 0;
    TCL_MENU_NETWORK_TEST_ORVOE::setSleepFunction(noSleep);
  }
  void TearDown() override {
    TCL_MENU_NETWORK_TEST_ORVOE::setSleepFunction(nullptr);
    closePing();
    PagesFixture::TearDown();
  }
  void seat(uint8_t byte) { record()[orvo::cBackup_eeprom::kOFS_SEAT] = byte; }
};

struct LinkCase {
  const char* name;
  uint8_t seat;  // the record's byte (with a server box)
  std::vector<Station::Answer> answers;
  const char* inShop;
  const char* pair;
  const char* status;
  int queries;
};

class LinkChecks : public NetworkPages, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkChecks, CollectTheRepliesForThreeHundredFrames) {
  const LinkCase& c = GetParam();
  Station station;
  ASSERT_TRUE(station.ok());
  seat(c.seat);
  TCL_MENU_NETWORK_TEST_ORVO page;
  open(page);
  int queries = 0;
  for (int i = 0; i < 700 && !TCL_MENU_NETWORK_TEST_ORVO::isResting(); ++i) {
    frame();
    queries += station.answer(c.answers);
  }
  ASSERT_TRUE(TCL_MENU_NETWORK_TEST_ORVO::isResting());
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVO::inShopText(), c.inShop) << c.name;
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVO::pairText(), c.pair) << c.name;
  for (int row = 0; row < 4; ++row) EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVO::onlineText(row), "N/A  ") << row;
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVO::statusText(), c.status) << c.name;
  EXPECT_EQ(queries, c.queries) << c.name;
  // The query: the cabinet's own record, type 3, valid, seat and letter.
  ASSERT_GE(station.lastQuery.size(), 44u);
  EXPECT_EQ(std::memcmp(station.lastQuery.data(), "QVER", 4), 0);
  EXPECT_EQ(station.lastQuery[32] & 1, 1);
  EXPECT_EQ(station.lastQuery[42], c.seat);
  EXPECT_NE(line("PRESS TEST BUTTON TO EXIT"), "");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(root_.GetMenuCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkChecks,
    ::testing::Values(LinkCase{"box_twice_and_partner",
                               1,
                               {{0xFF, ' ', "BOX-0001"}, {0xFF, ' ', "BOX-0001"}, {2, 'A', "CAB-0002"}},
                               "GOOD ",
                               "GOOD ",
                               "GOOD ",
                               8},
                      LinkCase{"two_boxes", 1, {{0xFF, ' ', "BOX-0001"}, {0xFF, ' ', "BOX-0002"}, {2, 'A', "CAB-2"}},
                               "BAD  ", "GOOD ", "BAD  ", 8},
                      LinkCase{"single_seat_sends_no_pair_query", 0, {{0xFF, ' ', "BOX-0001"}}, "GOOD ", "N/A  ",
                               "GOOD ", 4},
                      LinkCase{"other_pair_and_own_seat_ignored", 3,
                               {{0xFF, ' ', "BOX-1"}, {4, 'A', "CAB-A"}, {3, 'B', "CAB-SELF"}}, "GOOD ", "BAD  ",
                               "BAD  ", 8}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The paired cabinet played by a raw socket bound to its address: it sees the echo requests
// and answers the chosen one.
class PingPeer {
public:
  explicit PingPeer(const char* address) {
    fd_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    sendFd_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    // The replies leave from the peer's address; the requests are watched on any.
    ok_ = fd_ >= 0 && sendFd_ >= 0 && ::bind(sendFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~PingPeer() {
    if (fd_ >= 0) ::close(fd_);
    if (sendFd_ >= 0) ::close(sendFd_);
  }
  bool ok() const { return ok_; }
  // The echo requests to 192.168.66.50 seen; the answerAt-th (1-based) is answered.
  void serve(int answerAt) {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return;
      uint8_t d[2000];
      const ssize_t n = ::recv(fd_, d, sizeof d, 0);
      if (n < 28) continue;
      const size_t header = 4u * (d[0] & 0xFu);
      uint32_t destination = 0;
      std::memcpy(&destination, d + 16, 4);
      if (d[header] != 8 || destination != htonl(0xC0A84232u)) continue;
      if (++requests != answerAt && answerAt != kEvery) continue;
      const uint8_t reply[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(0xC0A84231u);
      ::sendto(sendFd_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }
  static constexpr int kEvery = -1;
  int requests = 0;

private:
  int fd_ = -1;
  int sendFd_ = -1;
  bool ok_ = false;
};

class PingChecks : public NetworkPages {
protected:
  void SetUp() override {
    NetworkPages::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FILE* f = std::fopen("/proc/sys/net/ipv4/icmp_echo_ignore_all", "w");
    if (f == nullptr) GTEST_SKIP() << "the namespace's echo replies cannot be switched off";
    std::fputs("1", f);
    std::fclose(f);
  }
  // Frames until the verdict; the count of frames.
  int run(PingPeer* peer, int answerAt) {
    int frames = 0;
    while (TCL_MENU_NETWORK_TEST_ORVOE::phase() < 3 && frames < 2000) {
      frame();
      ++frames;
      if (peer != nullptr) peer->serve(answerAt);
    }
    return frames;
  }
};

TEST_F(PingChecks, APartnerAnsweringTheFourthRequestIsGood) {
  PingPeer partner("192.168.66.50");
  if (!partner.ok()) GTEST_SKIP() << "no raw socket (needs root)";
  seat(0x81);
  TCL_MENU_NETWORK_TEST_ORVOE page;
  open(page);
  run(&partner, 4);
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::pairText(), "GOOD ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::statusText(), "GOOD ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::seatText(), "1P");
  EXPECT_EQ(TCL_MENU_NETWORK_TEST_ORVOE::pingsSent(), 4);
}

TEST_F(PingChecks, SilenceAndAStrangersRepliesAreBadAfterNineHundredFrames) {
  PingPeer stranger("192.168.66.77");
  if (!stranger.ok()) GTEST_SKIP() << "no raw socket (needs root)";
  seat(0x81);
  TCL_MENU_NETWORK_TEST_ORVOE page;
  open(page);
  const int frames = run(&stranger, PingPeer::kEvery);
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::pairText(), "BAD  ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::statusText(), "BAD  ");
  EXPECT_EQ(TCL_MENU_NETWORK_TEST_ORVOE::pingsSent(), 5);
  EXPECT_GE(frames, 900);
  EXPECT_LT(frames, 910);
  EXPECT_EQ(stranger.requests, 5);
}

TEST_F(PingChecks, ASingleSeatIsNotApplicableAndAWrongAddressIsBadWithoutAPing) {
  seat(0x80);
  TCL_MENU_NETWORK_TEST_ORVOE page;
  open(page);
  run(nullptr, 0);
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::pairText(), "N/A  ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::statusText(), "GOOD ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::seatText(), "SINGLE");
  EXPECT_EQ(TCL_MENU_NETWORK_TEST_ORVOE::pingsSent(), 0);
  root_.DeleteMenu();
  frame();

  seat(0x82);
  open(page);  // the address of seat 2 applied in this frame...
  amOsinfoModifyNetworkAdr(orvo::seatAddress(1), orvo::ipv4(255, 255, 255, 0));  // ...and changed behind it
  const int frames = run(nullptr, 0);
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::statusText(), "BAD  ");
  EXPECT_STREQ(TCL_MENU_NETWORK_TEST_ORVOE::pairText(), "----");
  EXPECT_EQ(TCL_MENU_NETWORK_TEST_ORVOE::pingsSent(), 0);
  EXPECT_LE(frames, 2);
}

TEST(NetworkReplies, StatusRepliesNeedTheirFirst44BytesAndBoundTheBoardId) {
  uint8_t r[64] = {};
  storenet_test::put32(r + 4, 16);
  r[32] = 1;
  std::memset(r + 16, 'X', 16);  // no terminator within 16..31
  tclnet::StatusReply reply{};
  EXPECT_FALSE(tclnet::readStatusReply(r, 43, &reply));
  ASSERT_TRUE(tclnet::readStatusReply(r, 44, &reply));
  EXPECT_EQ(std::string(reply.boardId), std::string(15, 'X'));
  r[32] = 0;
  EXPECT_FALSE(tclnet::readStatusReply(r, 44, &reply));
  r[32] = 1;
  storenet_test::put32(r + 4, 3);
  EXPECT_FALSE(tclnet::readStatusReply(r, 44, &reply));
}

TEST(NetworkReplies, EchoRepliesCountOnlyFromThePartnerWithTheirHeaderInside) {
  uint8_t d[40] = {};
  d[0] = 0x46;  // 24-byte header with options
  d[24] = 0;
  const uint32_t partner = htonl(0xC0A84232u), other = htonl(0xC0A8424Du);
  EXPECT_EQ(tclnet::readPingDatagram(d, 25, partner, partner), 1);
  EXPECT_EQ(tclnet::readPingDatagram(d, 24, partner, partner), 0) << "the type lies outside";
  EXPECT_EQ(tclnet::readPingDatagram(d, 25, other, partner), 0);
  d[24] = 8;
  EXPECT_EQ(tclnet::readPingDatagram(d, 25, partner, partner), 0);
  d[24] = 3;
  EXPECT_EQ(tclnet::readPingDatagram(d, 25, partner, partner), 2);
  d[0] = 0x44;  // a header length below 20
  EXPECT_EQ(tclnet::readPingDatagram(d, 40, partner, partner), 0);
}

}  // namespace
