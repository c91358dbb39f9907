// The peer messages of a battle: golden bytes as built, what the readers refuse, the song key's
// sign, a cipher's round trip, the mean both cabinets store, and the in-store abort packet's
// sides. The fuzz seeds are the built messages of every state, boost and song value, and the
// abort packets of both sides.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/app/seam/MatchInterface.h"
#include "game/battle/GoalRecord.h"
#include "game/battle/SelectionMessage.h"
#include "game/network/StoreAbortPacket.h"
#include "game/tests/CorpusSeeds.h"

namespace {

using battle::sGoalRecord;
using battle::sSelectionMessage;
using Bytes = std::vector<uint8_t>;

// A stand-in cipher: xor of every byte from 16 on, with a marker in the interface's words.
class XorCipher : public iMatchInterface {
public:
  void leave() override {}
  int32_t getProgress() const override { return 0; }
  int32_t getStartTime() const override { return -1; }
  void abort() override {}
  // Works in place on a packet that is already written. The length is taken from the packet's own
  // size word, low byte first, so a message must fill in its header before it is enciphered.
  int32_t encodePacket(void* packet) override {
    auto* p = static_cast<uint8_t*>(packet);
    const int32_t length = p[2] | p[3] << 8;
    // Lies within the first 16 bytes, which the xor leaves alone, so the marker shows that the
    // interface was called and is still there after decoding.
    p[8] = 0xA5;
    for (int32_t i = 16; i < length; ++i) p[i] ^= 0x5A;
    return 0;
  }
  // The xor is its own inverse: 0x04 becomes 0x5E and then 0x04 again. Here the length comes from
  // the caller, and the buffer is changed in place.
  void decodePacket(void* packet, long length) override {
    auto* p = static_cast<uint8_t*>(packet);
    for (long i = 16; i < length; ++i) p[i] ^= 0x5A;
  }
};

// The overloads return the plain, unenciphered bytes in a buffer of exactly the message's size, so
// tests can damage single bytes and a wrong length is easy to make.
Bytes built(const sSelectionMessage& m) {
  Bytes b(sSelectionMessage::kSize);
  m.write(b.data());
  return b;
}
Bytes built(const sGoalRecord& r) {
  Bytes b(sGoalRecord::kSize);
  r.write(b.data());
  return b;
}

TEST(SelectionMessage, GoldenBytes) {
  sSelectionMessage m;
  // Each byte differs from its neighbours, so a swapped byte order or a shifted field shows in the
  // comparison.
  m.slGameTime = 0x01020304;
  m.ulCourseCode = 0x10200305;
  m.ucState = 2;
  m.bBoost = true;
  m.scBGMIndex = 7;
  // Two tag bytes, the size 33 as a 16-bit word, and zeros up to byte 16. Then the time at 16 and
  // the course code at 20, both low byte first, the state at 24, the boost at 25, the song key at
  // 26 and six zeros.
  const Bytes expected = {0x53, 0x43, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02,
                          0x01, 0x05, 0x03, 0x20, 0x10, 2,  1, 7, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(built(m), expected);
  m.bBoost = false;
  m.scBGMIndex = -1;
  const Bytes off = built(m);
  EXPECT_EQ(off[25], 0);
  // The signed key -1 travels as the byte 0xFF, which the reader has to turn back into -1 and not
  // 255.
  EXPECT_EQ(off[26], 0xFF);
}

TEST(GoalRecord, GoldenBytes) {
  sGoalRecord r;
  r.aslTotal[0] = 60000;
  r.aslTotal[1] = 0;
  r.fRaceValue = -1.5f;
  // 60000 is 0xEA60, so its bytes run 60 EA 00 00, and -1.5f is 0xBFC00000, stored as 00 00 C0 BF.
  // Four zero bytes fill the record up to 32.
  const Bytes expected = {0x4C, 0x47, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0x60, 0xEA, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xC0, 0xBF, 0, 0, 0, 0};
  EXPECT_EQ(built(r), expected);
}

TEST(SelectionMessage, ReadsBackEverySignedSongKeyAndTheBoostByte) {
  // Covers both ends of the signed byte and the values next to the sign change. The state of 255
  // beside them checks the opposite: that field must stay unsigned.
  for (const int8_t key : {int8_t{-1}, int8_t{0}, int8_t{5}, int8_t{127}, int8_t{-128}}) {
    sSelectionMessage m;
    m.scBGMIndex = key;
    m.ucState = 255;
    m.ulCourseCode = 0xFFFF00FE;
    const Bytes b = built(m);
    sSelectionMessage back;
    ASSERT_TRUE(back.read(b.data(), b.size(), nullptr));
    EXPECT_EQ(back.scBGMIndex, key);
    EXPECT_EQ(back.ucState, 255);
    EXPECT_EQ(back.ulCourseCode, 0xFFFF00FEu);
  }
  // Only a boost byte of exactly 1 is on.
  Bytes b = built(sSelectionMessage{});
  // Patched into the built bytes because a bool in the struct cannot hold 2.
  b[25] = 2;
  sSelectionMessage back;
  ASSERT_TRUE(back.read(b.data(), b.size(), nullptr));
  EXPECT_FALSE(back.bBoost);
}

TEST(SelectionMessage, RefusesShortLongAndForeignDatagramsUnchanged) {
  sSelectionMessage m;
  m.ulCourseCode = 0x00000003;
  m.ucState = 2;
  const Bytes good = built(m);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes longer = good;
  longer.push_back(0);
  Bytes wrongTag = good;
  // The goal record's tag on a message of the selection's length, so that only the tag can give it
  // away.
  wrongTag[0] = 0x4C;
  wrongTag[1] = 0x47;
  Bytes wrongLength = good;
  // The buffer still has 33 bytes while its header claims 32. Both the received length and the
  // size word have to match.
  wrongLength[2] = 32;
  const Case cases[] = {{"empty", {}},
                        {"short", Bytes(good.begin(), good.end() - 1)},
                        {"long", longer},
                        {"wrong tag", wrongTag},
                        {"wrong length word", wrongLength}};
  for (const Case& c : cases) {
    sSelectionMessage into;
    // A value the good message does not carry, so a reader that stored fields before it refused
    // would be caught.
    into.ulCourseCode = 0x12345678;
    EXPECT_FALSE(into.read(c.bytes.data(), c.bytes.size(), nullptr)) << c.name;
    EXPECT_EQ(into.ulCourseCode, 0x12345678u) << c.name << ": nothing read";
  }
  sSelectionMessage none;
  // The length is the right one, so the refusal must come from the null pointer itself.
  EXPECT_FALSE(none.read(nullptr, 33, nullptr));
  // A duplicate is read alike.
  sSelectionMessage a, b;
  ASSERT_TRUE(a.read(good.data(), good.size(), nullptr));
  ASSERT_TRUE(b.read(good.data(), good.size(), nullptr));
  EXPECT_EQ(a.ulCourseCode, b.ulCourseCode);
}

TEST(GoalRecord, RefusesShortLongAndForeignDatagramsUnchanged) {
  sGoalRecord r;
  r.aslTotal[0] = 1;
  const Bytes good = built(r);
  Bytes longer = good;
  longer.push_back(0);
  Bytes selection = built(sSelectionMessage{});
  Bytes wrongSize = good;
  wrongSize[2] = 33;
  // In order: one byte short, one byte long, the first 32 bytes of a selection message, and a size
  // word of 33. The third has the right length and fails on its tag and size word.
  for (const Bytes& bad : {Bytes(good.begin(), good.begin() + 31), longer, Bytes(selection.begin(), selection.begin() + 32), wrongSize}) {
    sGoalRecord into;
    into.aslTotal[0] = 77;
    EXPECT_FALSE(into.read(bad.data(), bad.size(), nullptr));
    EXPECT_EQ(into.aslTotal[0], 77);
  }
}

TEST(BattleMessages, ThroughACipherTheFieldsComeBackAndTheDatagramStaysAsReceived) {
  XorCipher cipher;
  sSelectionMessage m;
  m.slGameTime = 123456;
  m.ulCourseCode = 0x01100204;
  m.ucState = 3;
  m.bBoost = false;
  m.scBGMIndex = -1;
  uint8_t wire[sSelectionMessage::kSize];
  m.encode(wire, &cipher);
  EXPECT_EQ(wire[8], 0xA5) << "the interface fills its words";
  // Byte 20 is the low byte of the course code, 0x04, and goes out as 0x5E. The xor starts at byte
  // 16, so every field of the body is covered.
  EXPECT_NE(wire[20], 0x04) << "the body is enciphered";
  uint8_t copy[sSelectionMessage::kSize];
  // The cipher decodes in place, so the reader has to work on a copy of its own for the received
  // bytes to stay as they were. This snapshot proves it.
  std::memcpy(copy, wire, sizeof copy);
  sSelectionMessage back;
  ASSERT_TRUE(back.read(wire, sizeof wire, &cipher));
  EXPECT_EQ(std::memcmp(copy, wire, sizeof wire), 0);
  EXPECT_EQ(back.ulCourseCode, m.ulCourseCode);
  EXPECT_EQ(back.ucState, 3);
  EXPECT_FALSE(back.bBoost);
  EXPECT_EQ(back.scBGMIndex, -1);

  sGoalRecord r;
  r.aslTotal[0] = 61000;
  r.aslTotal[1] = 62000;
  r.fRaceValue = 0.25f;
  uint8_t goal[sGoalRecord::kSize];
  r.encode(goal, &cipher);
  sGoalRecord rb;
  ASSERT_TRUE(rb.read(goal, sizeof goal, &cipher));
  EXPECT_EQ(rb.aslTotal[0], 61000);
  EXPECT_EQ(rb.aslTotal[1], 62000);
  EXPECT_FLOAT_EQ(rb.fRaceValue, 0.25f);
}

TEST(GoalRecord, TheMeanOfBothViews) {
  struct Case {
    int32_t own, peer, mean;
  };
  const Case cases[] = {
      {60000, 60001, 60000},       // rounded down
      {60000, 0, 30000},           // an unfinished car halves
      {0, 0, 0},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // the sum is taken as unsigned 32 bits
  };
  for (const Case& c : cases) {
    sGoalRecord own, peer;
    own.aslTotal[1] = c.own;
    peer.aslTotal[1] = c.peer;
    // 60000 and 60001 add up to 120001, which halves to 60000. Twice 0x7FFFFFFF is 0xFFFFFFFE:
    // that fits in unsigned 32 bits and halves back to 0x7FFFFFFF, where a signed sum would
    // overflow.
    EXPECT_EQ(sGoalRecord::mean(own, peer).aslTotal[1], c.mean) << c.own << " " << c.peer;
  }
  sGoalRecord own, peer;
  own.fRaceValue = 0.5f;
  peer.fRaceValue = -0.25f;
  // The race value is a plain mean that keeps its sign: 0.5 and -0.25 give 0.125.
  EXPECT_FLOAT_EQ(sGoalRecord::mean(own, peer).fRaceValue, 0.125f);
}

Bytes built(const sStoreAbortPacket& p) {
  Bytes b(sStoreAbortPacket::kSize);
  // Passing null for the cipher leaves the packet plain, as the golden bytes below show.
  p.encode(b.data(), nullptr);
  return b;
}

TEST(StoreAbortPacket, GoldenBytesAndWhoseItIs) {
  sStoreAbortPacket p;
  p.slSenderSide = 1;
  p.ucReceiverSide = 0;
  // This packet's fields start at byte 8, not 16: the sender's side is a 32-bit word there, low
  // byte first, and the receiver's side is the single byte 12.
  const Bytes expected = {0x4C, 0x4B, 16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(built(p), expected);
  struct Case {
    int32_t sender;
    uint8_t receiver;
    int32_t ownSide;
    bool partners;
  };
  // The rows fit one rule: the own side is 0 or 1, the sender is the other side, and the receiver
  // is either the own side or 255. For {1, 1, 0} the sender is right but the packet is meant for
  // side 1, so it is not the partner's.
  const Case cases[] = {
      {1, 0, 0, true},   {0, 1, 1, true},    // the other side, to this one
      {1, 255, 0, true},                     // a partner that had no opponent record
      {0, 1, 0, false},  {1, 0, 1, false},   // this cabinet's own side: an echo, not the partner
      {1, 1, 0, false},                      // to another cabinet
      {1, 0, 2, false},  {1, 0, -1, false},  // no side of a battle
  };
  for (const Case& c : cases) {
    sStoreAbortPacket sent;
    sent.slSenderSide = c.sender;
    sent.ucReceiverSide = c.receiver;
    const Bytes b = built(sent);
    sStoreAbortPacket got;
    // Each row must be readable, even those that are not from the partner. Whether a packet is
    // well formed and whom it concerns are two separate questions.
    ASSERT_TRUE(got.read(b.data(), b.size())) << c.sender << " " << int{c.receiver};
    EXPECT_EQ(got.slSenderSide, c.sender);
    EXPECT_EQ(got.ucReceiverSide, c.receiver);
    EXPECT_EQ(got.isFromPartnerOf(c.ownSide), c.partners) << c.sender << " " << int{c.receiver} << " " << c.ownSide;
  }
}

TEST(StoreAbortPacket, RefusesShortLongForeignAndSidelessDatagramsUnchanged) {
  sStoreAbortPacket p;
  p.slSenderSide = 0;
  p.ucReceiverSide = 1;
  const Bytes good = built(p);
  Bytes longer = good;
  longer.push_back(0);
  Bytes keepAlive = good;  // the pair link's other 16-byte packet
  keepAlive[0] = 0x41;
  Bytes wrongSize = good;
  wrongSize[2] = 32;
  Bytes senderTwo = good;
  senderTwo[8] = 2;
  Bytes senderHigh = good;
  // Byte 11 is the top byte of the sender's side, so 0x80 sets its sign bit and makes the side
  // negative.
  senderHigh[11] = 0x80;
  Bytes receiverSeven = good;
  // 7 is neither a side nor the 255 that stands for no opponent record, so the reader refuses it,
  // while 255 was accepted above.
  receiverSeven[12] = 7;
  // Cut to 16 bytes, the goal record has this packet's length and even its first tag byte. The
  // second tag byte, 0x47 where 0x4B belongs, and the size word tell them apart.
  const Bytes goal = built(sGoalRecord{});
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"empty", {}},
               {"short", Bytes(good.begin(), good.end() - 1)},
               {"long", longer},
               {"other tag", keepAlive},
               {"size word", wrongSize},
               {"sender side 2", senderTwo},
               {"sender side negative", senderHigh},
               {"receiver side 7", receiverSeven},
               {"a goal record's head", Bytes(goal.begin(), goal.begin() + 16)}};
  for (const auto& c : cases) {
    sStoreAbortPacket into;
    // The opposite of what the good packet holds, 0 and 1, so copying either side before refusing
    // would show.
    into.slSenderSide = 1;
    into.ucReceiverSide = 0;
    EXPECT_FALSE(into.read(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_EQ(into.slSenderSide, 1) << c.name;
    EXPECT_EQ(into.ucReceiverSide, 0) << c.name;
  }
  sStoreAbortPacket none;
  EXPECT_FALSE(none.read(nullptr, 16));
}

TEST(BattleMessages, FuzzSeedsAreTheBuiltMessages) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  // Five states with and without boost give ten selection seeds; the goal record and the two abort
  // packets make thirteen. The song key goes with the boost, 3 or -1, so both signs occur.
  for (const uint8_t state : {0, 1, 2, 3, 255}) {
    for (const bool boost : {false, true}) {
      sSelectionMessage m;
      m.ucState = state;
      m.bBoost = boost;
      m.scBGMIndex = boost ? 3 : -1;
      m.ulCourseCode = state == 1 ? 0xFFFF00FEu : 0x01100204u;
      seeds.emplace_back("select_" + std::to_string(state) + (boost ? "_boost" : "_plain"), built(m));
    }
  }
  sGoalRecord r;
  r.aslTotal[0] = 60000;
  r.aslTotal[1] = 61000;
  r.fRaceValue = -0.5f;
  seeds.emplace_back("goal", built(r));
  for (const int32_t side : {0, 1}) {
    sStoreAbortPacket a;
    a.slSenderSide = side;
    // The receiver is the other side: 0 sends to 1 and 1 to 0.
    a.ucReceiverSide = static_cast<uint8_t>(side ^ 1);
    seeds.emplace_back("abort_" + std::to_string(side), built(a));
  }
  corpus_seeds::checkOrWrite("game_battle_messages_fuzz", seeds);
}

}  // namespace
