// The online match protocol: the TCP connection to a fake match server in the test's private
// network (login with certification, framing of several messages per segment, the command
// senders on the wire, the long type 24 and a type without a length), the offer and decision
// readers, and the race datagrams' coding checked against OpenSSL's AES.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/network/NetworkClock.h"
#include "game/network/VyntMatch.h"
#include "tools/servers/ScriptedServers.h"
#include "tools/servers/ScriptedMatch.h"
#include "game/util/LittleEndian.h"
#include "service/tests/CorpusSeeds.h"
#include "service/tests/NetNamespace.h"

namespace {

using servers::MatchStep;
using servers::message;

std::vector<uint8_t> login(uint32_t udpId) {
  std::vector<uint8_t> m = message(0, 8);
  le::put32(m.data() + 4, udpId);
  return m;
}

std::vector<uint8_t> offer() {
  std::vector<uint8_t> m = message(7, 176);
  le::put32(m.data() + 4, 0x7F000002u);
  le::put16(m.data() + 8, 40100);
  le::put16(m.data() + 10, 40101);
  le::put16(m.data() + 24, 0xFFFE);  // place id -2
  m[28] = 13;
  m[32] = 0xFD;  // -3
  m[33] = 4;
  m[34] = 99;    // not one of the car's values
  m[35] = 0x80;  // -128
  m[36] = 7;
  for (int i = 0; i < 64; ++i) m[48 + i] = static_cast<uint8_t>('A' + i % 26);  // full: no terminator
  std::memcpy(m.data() + 112, "Nick", 4);
  return m;
}

class VyntMatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    servers::installTestKeyTable();
    previousIdentity_ = network::setIdentityFunction(servers::testIdentity);
    ASSERT_TRUE(server_.start());
    cHostEntry entry;
    ASSERT_EQ(entry.determine("127.0.0.1", server_.port()), 0);
    tcp_.setServer(entry);
  }
  void TearDown() override {
    tcp_.disconnect();
    server_.stop();
    network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
  }

  // Steps call until it no longer answers 5; bounded in real time.
  template <typename Call>
  static int32_t until(Call call) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const int32_t r = call();
      if (r != Vynt_TCP_Match::kRESULT_BUSY) return r;
      if (std::chrono::steady_clock::now() > limit) return -99;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  int32_t connect() { return until([&] { return tcp_.connect(); }); }
  int32_t receive() { return until([&] { return tcp_.recv_tcp(); }); }

  servers::ScriptedMatchServer server_;
  Vynt_TCP_Match tcp_;
  network::IdentityFunction previousIdentity_ = nullptr;
};

TEST_F(VyntMatchTest, LoginKeepsTheUdpIdAndTwoMessagesOfOneSegmentComeOnePerCall) {
  server_.setSteps({{-1, {login(0xA1B2C3D4u)}}, {1, {message(2, 4), offer()}}});
  ASSERT_EQ(connect(), 0);
  EXPECT_EQ(tcp_.getExtractedType(), 0);
  EXPECT_EQ(tcp_.getUdpId(), 0xA1B2C3D4u);
  EXPECT_EQ(tcp_.isConnected(), 1);
  EXPECT_EQ(tcp_.getConnectStep(), 2);

  vmatch::sEntryRecord entry;
  entry.userId = 777;
  std::strcpy(entry.shopName, "Shop");
  ASSERT_TRUE(tcp_.com_Entry(entry));
  ASSERT_TRUE(server_.waitForCommand(1));
  ASSERT_EQ(receive(), 0);
  EXPECT_EQ(tcp_.getExtractedType(), 2);
  // The offer waits in the receive area until the next call, whether or not a command goes
  // out in between.
  ASSERT_TRUE(tcp_.com_Offer_OK(1, 2, 3));
  const int32_t second = receive();
  ASSERT_EQ(second, 0);
  EXPECT_EQ(tcp_.getExtractedType(), 7);
  EXPECT_EQ(tcp_.getReceivedCount(), 0);
  ASSERT_TRUE(tcp_.keepOffer());
  const vmatch::sOffer& o = tcp_.getOffer();
  EXPECT_EQ(o.peerAddress, 0x7F000002u);
  EXPECT_EQ(o.peerPort, 40100);
  EXPECT_EQ(o.punchPort, 40101);
  EXPECT_EQ(o.placeId, -2);
  EXPECT_EQ(o.areaCode, 13);
  EXPECT_EQ(o.driverClass, 7);
  EXPECT_EQ(o.tuning[0], -3);
  EXPECT_EQ(o.tuning[1], 4);
  EXPECT_EQ(o.tuning[2], -3);
  EXPECT_EQ(o.tuning[3], -128);
  EXPECT_EQ(std::string(o.shopName).size(), 64u);
  EXPECT_STREQ(o.shopNickname, "Nick");
  EXPECT_EQ(ntohs(tcp_.getPunchEntry()._addr.sin_port), 40101);
  EXPECT_EQ(ntohl(tcp_.getPunchEntry()._addr.sin_addr.s_addr), 0x7F000002u);
  // Nothing more is waiting.
  EXPECT_EQ(tcp_.recv_tcp(), 5);
  EXPECT_EQ(tcp_.getExtractedType(), 28);
  EXPECT_FALSE(tcp_.keepOffer());
}

TEST_F(VyntMatchTest, CommandsOnTheWire) {
  server_.setSteps({{-1, {login(1)}}});
  ASSERT_EQ(connect(), 0);
  vmatch::sEntryRecord e;
  e.userId = 0x01020304;
  e.placeId = 0x0A0B0C0D;
  e.matchClass = 0x85;
  e.carIndex = 2;
  e.winRate = 6667;
  e.areaCode = 9;
  e.classState = 1;
  e.classPoints = 321;
  std::memset(e.shopName, 'S', 64);
  std::strcpy(e.shopNickname, "nick");
  e.wins = 0xBEEF;
  e.streak = 3;
  e.losingStreak = 1;
  e.driverClass = 16;
  e.eventId = 0xFFFF;
  e.eventProgress = 5;
  e.areaValue0 = 11;
  e.areaValue1 = 12;
  ASSERT_TRUE(tcp_.com_Entry(e));
  ASSERT_TRUE(tcp_.com_Offer_OK(1000, 50, 7));
  ASSERT_TRUE(tcp_.com_SelectCourse(5, true));
  ASSERT_TRUE(tcp_.com_Leav());
  ASSERT_TRUE(tcp_.com_Match_OK());
  ASSERT_TRUE(tcp_.com_SelectCourseReady());
  ASSERT_TRUE(tcp_.com_Game());
  ASSERT_TRUE(tcp_.com_Offer_NG());
  ASSERT_TRUE(tcp_.com_Match_NG());
  ASSERT_TRUE(tcp_.com_Mess());
  ASSERT_TRUE(tcp_.com_Errs());
  ASSERT_TRUE(tcp_.com_Tudp());
  ASSERT_TRUE(server_.waitForCommand(25));
  const std::vector<servers::Command> c = server_.commands();
  ASSERT_EQ(c.size(), 12u);
  const int16_t types[] = {1, 8, 18, 4, 13, 16, 20, 9, 14, 22, 23, 25};
  const int lengths[] = {176, 10, 12, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  for (size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(le::get16(c[i].plain.data()), static_cast<uint16_t>(types[i]));
    EXPECT_EQ(le::get16(c[i].plain.data() + 2), lengths[i]);
    EXPECT_EQ(c[i].wireBytes, (lengths[i] + 15) / 16 * 16);
  }
  const uint8_t* p = c[0].plain.data();
  EXPECT_EQ(le::get32(p + 4), 0u);
  EXPECT_EQ(le::get32(p + 8), 0x01020304u);
  EXPECT_EQ(le::get32(p + 12), 0x0A0B0C0Du);
  EXPECT_EQ(p[16], 0x85);
  EXPECT_EQ(p[17], 2);
  EXPECT_EQ(le::get16(p + 18), 6667);
  EXPECT_EQ(p[20], 9);
  EXPECT_EQ(p[21], 1);
  EXPECT_EQ(le::get16(p + 22), 321);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 24), 64), std::string(64, 'S'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 88)), "nick");
  EXPECT_EQ(p[88 + 4], 0);
  EXPECT_EQ(le::get16(p + 152), 0xBEEF);
  EXPECT_EQ(le::get16(p + 154), 3);
  EXPECT_EQ(p[156], 1);
  EXPECT_EQ(p[157], 16);
  EXPECT_EQ(p[158] | p[159], 0);
  EXPECT_EQ(le::get32(p + 160), 0xFFFFu);
  EXPECT_EQ(le::get32(p + 164), 5u);
  EXPECT_EQ(le::get32(p + 168), 11u);
  EXPECT_EQ(le::get32(p + 172), 12u);
  EXPECT_EQ(le::get16(c[1].plain.data() + 4), 1000);
  EXPECT_EQ(le::get16(c[1].plain.data() + 6), 50);
  EXPECT_EQ(le::get16(c[1].plain.data() + 8), 7);
  EXPECT_EQ(le::get32(c[2].plain.data() + 4), 5u);
  EXPECT_EQ(le::get32(c[2].plain.data() + 8), 1u);
  // Once the socket is closed nothing is sent.
  tcp_.disconnect();
  EXPECT_FALSE(tcp_.com_Game());
}

TEST_F(VyntMatchTest, Type24ComesWholeAndATypeWithoutLengthEndsTheConnection) {
  std::vector<uint8_t> big = message(24, 512);
  for (int i = 4; i < 512; ++i) big[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13);
  server_.setSteps({{-1, {login(1)}}, {13, {big, message(25, 16)}}});
  ASSERT_EQ(connect(), 0);
  ASSERT_TRUE(tcp_.com_Match_OK());
  ASSERT_EQ(receive(), 0);
  ASSERT_EQ(tcp_.getExtractedType(), 24);
  EXPECT_EQ(std::vector<uint8_t>(tcp_.getMessage(), tcp_.getMessage() + 512), big);
  EXPECT_EQ(receive(), 4);
  EXPECT_EQ(tcp_.isConnected(), 0);
  EXPECT_FALSE(tcp_.com_Game());
}

TEST_F(VyntMatchTest, ServerClosingDuringLoginGives6AndLossAfterLoginGives4) {
  servers::ConnectionScript early;
  early.closeAt = servers::ConnectionScript::kBeforeBlock;
  server_.setScripts({early, servers::ConnectionScript()});
  EXPECT_EQ(connect(), 6);
  EXPECT_EQ(tcp_.isConnected(), 0);
  ASSERT_TRUE(server_.waitForConnections(1));

  // The second connection is certified and then closed before any message.
  MatchStep close;
  close.close = true;
  server_.setSteps({close});
  tcp_.disconnect();
  tcp_.init();
  EXPECT_EQ(connect(), 4);
  EXPECT_EQ(tcp_.isConnected(), 0);
  EXPECT_EQ(tcp_.getReceivedCount(), 0);

  Vynt_TCP_Match other;
  cHostEntry nowhere;
  ASSERT_EQ(nowhere.determine("127.0.0.1", 1), 0);
  other.setServer(nowhere);
  EXPECT_EQ(other.connect(), 2);
  EXPECT_EQ(other.isConnected(), 0);
}

TEST_F(VyntMatchTest, ClosedBeforeTheBlockGives6) {
  servers::installTestKeyTable(false);  // the block cannot be answered: the login ends
  server_.setSteps({{-1, {login(1)}}});
  EXPECT_EQ(connect(), 6);
  EXPECT_EQ(tcp_.isConnected(), 0);
}

TEST(VyntMatchReaders, DecisionsFieldByFieldAndOnlyWhole) {
  std::vector<uint8_t> relay = message(11, 48);
  le::put32(relay.data() + 4, 0x0A000001u);
  le::put16(relay.data() + 8, 5000);
  le::put16(relay.data() + 10, 5001);
  le::put32(relay.data() + 12, 4242);
  le::put32(relay.data() + 16, 0x11111111u);
  le::put32(relay.data() + 20, 0x22222222u);
  relay[24] = 3;
  relay[25] = 200;
  for (int i = 0; i < 16; ++i) relay[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(0xC0 + i);
  vmatch::sDecision d;
  ASSERT_TRUE(vmatch::parseDecision(relay.data(), 48, &d));
  EXPECT_TRUE(d.relayed);
  EXPECT_EQ(d.relayAddress, 0x0A000001u);
  EXPECT_EQ(d.relayPort0, 5000);
  EXPECT_EQ(d.relayPort1, 5001);
  EXPECT_EQ(d.opponentId, 4242);
  EXPECT_EQ(d.newUdpId, 0x11111111u);
  EXPECT_EQ(d.peerUdpId, 0x22222222u);
  EXPECT_EQ(d.valueA, 3);
  EXPECT_EQ(d.valueB, 200);
  EXPECT_EQ(d.key[0], 0xC0);
  EXPECT_EQ(d.key[15], 0xCF);

  std::vector<uint8_t> direct = message(12, 40);
  le::put32(direct.data() + 4, 99);
  le::put32(direct.data() + 12, 0x33333333u);
  direct[16] = 1;
  direct[17] = 2;
  direct[24] = 0xAA;
  direct[39] = 0xBB;
  vmatch::sDecision e;
  ASSERT_TRUE(vmatch::parseDecision(direct.data(), 40, &e));
  EXPECT_FALSE(e.relayed);
  EXPECT_EQ(e.opponentId, 99);
  EXPECT_EQ(e.peerUdpId, 0x33333333u);
  EXPECT_EQ(e.valueA, 1);
  EXPECT_EQ(e.valueB, 2);
  EXPECT_EQ(e.key[0], 0xAA);
  EXPECT_EQ(e.key[15], 0xBB);

  vmatch::sDecision untouched;
  untouched.opponentId = -7;
  EXPECT_FALSE(vmatch::parseDecision(relay.data(), 47, &untouched));
  EXPECT_FALSE(vmatch::parseDecision(direct.data(), 39, &untouched));
  EXPECT_FALSE(vmatch::parseDecision(offer().data(), 176, &untouched));
  EXPECT_EQ(untouched.opponentId, -7);
  vmatch::sOffer o;
  EXPECT_FALSE(vmatch::parseOffer(offer().data(), 175, &o));
  EXPECT_EQ(o.placeId, -1);
}

TEST(VyntMatchReaders, LengthTable) {
  struct Case { int16_t type; int16_t length; };
  const Case cases[] = {{0, 8}, {21, 8}, {1, 176}, {7, 176}, {8, 10}, {10, 32}, {11, 48}, {12, 40}, {18, 12},
                        {19, 12}, {24, 512}, {2, 4}, {15, 4}, {23, 4}, {25, -1}, {-1, -1}, {0x7FFF, -1}};
  for (const Case& c : cases) EXPECT_EQ(Vynt_TCP_Match::get_com_size(c.type), c.length) << c.type;
}

class VyntUdpMatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 16; ++i) key_.push_back(static_cast<uint8_t>(0x30 + 7 * i));
    udp_.setSessionKey(key_.data());
    udp_.ulOwnId = 0x01010101u;
    udp_.ulPeerId = 0x02020202u;
  }
  static std::vector<uint8_t> packet(uint16_t type, size_t length) {
    std::vector<uint8_t> p(length + 16, 0xEE);  // room past the packet must stay untouched
    le::put16(p.data(), type);
    le::put16(p.data() + 2, static_cast<uint32_t>(length));
    for (size_t i = 16; i < length; ++i) p[i] = static_cast<uint8_t>(i * 3);
    return p;
  }
  std::vector<uint8_t> key_;
  Vynt_UDP_Match udp_;
};

TEST_F(VyntUdpMatchTest, EncodeAsOneTable) {
  struct Case { uint16_t type; size_t length; int32_t wire; int32_t enciphered; bool ownTwice; };
  const Case cases[] = {
      {0x4142, 16, 16, 0, true},  {0x4544, 16, 16, 0, true},   {0x544D, 16, 16, 0, true},
      {0x5047, 32, 32, 0, true},  {0x5052, 24, 24, 0, false},  {0x4353, 33, 32, 16, false},
      {0x474C, 32, 32, 16, false}, {0x4752, 32, 32, 16, false}, {0x5452, 48, 48, 32, false},
      {0x5648, 80, 80, 64, false}, {0x564D, 112, 112, 96, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<uint8_t> p = packet(c.type, c.length);
    const std::vector<uint8_t> before = p;
    ASSERT_EQ(udp_.encode_udp(p.data()), c.wire);
    EXPECT_EQ(Vynt_UDP_Match::isAES_udp(c.type), c.enciphered > 0);
    EXPECT_EQ(Vynt_UDP_Match::get_udp_size(c.type), static_cast<int32_t>(c.length));
    // The head stays readable.
    EXPECT_EQ(le::get16(p.data()), c.type);
    EXPECT_EQ(le::get16(p.data() + 2), c.length);
    EXPECT_EQ(le::get32(p.data() + 8), udp_.ulOwnId);
    EXPECT_EQ(le::get32(p.data() + 12), c.ownTwice ? udp_.ulOwnId : udp_.ulPeerId);
    const std::vector<uint8_t> expected =
        c.enciphered > 0 ? servers::aesEcb(key_, before.data() + 16, static_cast<size_t>(c.enciphered), true)
                         : std::vector<uint8_t>();
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 16, p.begin() + 16 + c.enciphered), expected);
    // Everything behind the enciphered blocks is as it was (the selection message's 17th byte
    // and the room past the packet).
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 16 + c.enciphered, p.end()),
              std::vector<uint8_t>(before.begin() + 16 + c.enciphered, before.end()));
    udp_.decode_udp(p.data(), static_cast<long>(c.length));
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 16, p.end()), std::vector<uint8_t>(before.begin() + 16, before.end()));
  }
  std::vector<uint8_t> unknown = packet(0x5645, 32);
  EXPECT_EQ(udp_.encode_udp(unknown.data()), -1);
  EXPECT_TRUE(Vynt_UDP_Match::isAES_udp(0x5645));
  EXPECT_EQ(Vynt_UDP_Match::get_udp_size(0x5645), -1);
}

TEST_F(VyntUdpMatchTest, DecodeTakesOnlyWholeBlocksInsideTheReceivedLength) {
  std::vector<uint8_t> p = packet(0x564D, 112);
  ASSERT_EQ(udp_.encode_udp(p.data()), 112);
  const std::vector<uint8_t> sealed = p;
  std::vector<uint8_t> part = sealed;
  udp_.decode_udp(part.data(), 16 + 16 + 15);  // one whole block and a piece
  EXPECT_EQ(std::vector<uint8_t>(part.begin() + 16, part.begin() + 32),
            servers::aesEcb(key_, sealed.data() + 16, 16, false));
  EXPECT_EQ(std::vector<uint8_t>(part.begin() + 32, part.end()), std::vector<uint8_t>(sealed.begin() + 32, sealed.end()));
  std::vector<uint8_t> tiny = sealed;
  udp_.decode_udp(tiny.data(), 15);
  udp_.decode_udp(tiny.data(), 31);
  EXPECT_EQ(tiny, sealed);
  // A longer datagram than the type's length deciphers only the type's blocks.
  std::vector<uint8_t> goal = packet(0x474C, 32);
  ASSERT_EQ(udp_.encode_udp(goal.data()), 32);
  const std::vector<uint8_t> goalSealed = goal;
  udp_.decode_udp(goal.data(), 48);
  EXPECT_EQ(std::vector<uint8_t>(goal.begin() + 32, goal.end()), std::vector<uint8_t>(goalSealed.begin() + 32, goalSealed.end()));
  udp_.decode_udp(nullptr, 64);
}

TEST_F(VyntUdpMatchTest, IsVyntChecksLengthAndBothIds) {
  std::vector<uint8_t> p = packet(0x564D, 112);
  udp_.encode_udp(p.data());
  const uint32_t a = udp_.ulOwnId, b = udp_.ulPeerId;
  EXPECT_TRUE(udp_.isVYNT_udp(p.data(), 112, a, b));
  EXPECT_TRUE(udp_.isVYNT_udp(p.data(), 112, b, a));
  EXPECT_FALSE(udp_.isVYNT_udp(p.data(), 111, a, b));
  le::put32(p.data() + 12, 0x09090909u);
  EXPECT_FALSE(udp_.isVYNT_udp(p.data(), 112, a, b));
  std::vector<uint8_t> odd(255, 0);
  le::put16(odd.data(), 0x1234);
  le::put32(odd.data() + 8, a);
  le::put32(odd.data() + 12, a);
  EXPECT_TRUE(udp_.isVYNT_udp(odd.data(), 255, a, b));
  EXPECT_FALSE(udp_.isVYNT_udp(odd.data(), 254, a, b));
  EXPECT_FALSE(udp_.isVYNT_udp(odd.data(), 15, a, b));
}

// Seeds of the match fuzz target from the fake server's messages and the coded race packets.
// With VANTOR_WRITE_NETWORK_CORPUS=1 the test writes them; otherwise it checks the committed
// ones.
TEST(NetworkCorpusTest, MatchSeeds) {
  auto chunked = [](uint8_t mode, const std::vector<std::vector<uint8_t>>& pieces) {
    std::string out(1, static_cast<char>(mode));
    for (const std::vector<uint8_t>& p : pieces) {
      for (size_t at = 0; at < p.size(); at += 255) {
        const size_t n = std::min<size_t>(255, p.size() - at);
        out += static_cast<char>(n);
        out.append(reinterpret_cast<const char*>(p.data() + at), n);
      }
    }
    return out;
  };
  std::vector<uint8_t> relay = message(11, 48);
  le::put32(relay.data() + 16, 0x11111111u);
  std::vector<uint8_t> direct = message(12, 40);
  le::put32(direct.data() + 12, 0x22u);
  std::vector<uint8_t> course = message(19, 12);
  le::put32(course.data() + 4, 5);
  std::vector<uint8_t> start = message(21, 8);
  le::put32(start.data() + 4, 123456);
  std::vector<uint8_t> twoInOne = message(2, 4);
  twoInOne.resize(16);
  const std::vector<uint8_t> o = offer();
  twoInOne.insert(twoInOne.end(), o.begin(), o.end());
  Vynt_UDP_Match udp;
  uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  udp.setSessionKey(key);
  udp.ulOwnId = 0x11;
  udp.ulPeerId = 0x22;
  std::vector<std::vector<uint8_t>> packets;
  for (const auto& [type, length] : std::vector<std::pair<uint16_t, size_t>>{
           {0x4142, 16}, {0x5047, 32}, {0x4353, 33}, {0x474C, 32}, {0x5452, 48}, {0x564D, 112}}) {
    std::vector<uint8_t> p = message(static_cast<int16_t>(type), static_cast<int>(length));
    udp.encode_udp(p.data());
    packets.push_back(p);
  }
  // The online job's reactions from a progress (the index into the target's table).
  auto job = [&](uint8_t progressIndex, const std::vector<std::vector<uint8_t>>& pieces) {
    std::string out = chunked(3, pieces);
    out.insert(out.begin() + 1, static_cast<char>(progressIndex));
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"job_entry_answer", job(1, {message(2, 4), o})},
      {"job_decision_to_start", job(5, {direct, message(17, 4), course, start})},
      {"job_relayed", job(5, {relay})},
      {"job_withdrawn_while_punching", job(3, {o, message(15, 4), o})},
      {"job_withdrawn_after_decision", job(8, {message(15, 4)})},
      {"stream_matching", chunked(0, {login(7), message(2, 4), o, direct, message(17, 4), course, start})},
      {"stream_relayed", chunked(0, {login(7), message(2, 4), o, relay, message(15, 4)})},
      {"stream_two_in_one", chunked(0, {twoInOne})},
      {"stream_big_and_unknown", chunked(0, {message(24, 512), message(25, 16)})},
      {"udp_packets", chunked(1, packets)},
  };
  servicetest::checkOrWriteSeeds(std::string(GAME_CORPUS_DIR) + "/network_match", seeds, "VANTOR_WRITE_NETWORK_CORPUS");
}

}  // namespace
