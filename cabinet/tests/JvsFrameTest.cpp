// The JVS frame encoder and decoder, the feature records and the reply reader: exact bytes,
// round trips, and input that must be dropped without being decoded.
#include "cabinet/jvs/JvsFeatures.h"
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsReply.h"
#include "cabinet/jvs/JvsRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace arcade::jvs;

namespace {

// Returns exactly the bytes encodeFrame wrote. It reports a refused payload as length 0, so a
// refusal arrives here as an empty vector.
std::vector<uint8_t> encode(uint8_t address, const std::vector<uint8_t>& payload) {
  uint8_t out[kMaxEncodedFrame];
  const size_t n = encodeFrame(address, payload.data(), payload.size(), out, sizeof out);
  return std::vector<uint8_t>(out, out + n);
}

// What one burst of bytes gave. The frames are copies, because the decoder that held them ends
// with decodeAll.
struct Decoded {
  std::vector<Frame> frames;
  DecodeCounters counters;
};

// Feeds a burst to a new decoder one byte at a time. push returns true on the byte that completes
// a good frame, and that frame has to be taken before the next byte goes in.
Decoded decodeAll(const std::vector<uint8_t>& bytes, bool finish = true) {
  FrameDecoder d;
  Decoded out;
  for (uint8_t b : bytes) {
    if (d.push(b)) out.frames.push_back(d.frame());
  }
  // Only the end of the burst shows that a frame still open will never complete. finish has to run
  // before the counters are read, or such a frame would be missing from them.
  if (finish) d.finish();
  out.counters = d.counters();
  return out;
}

std::vector<uint8_t> payloadOf(const Frame& f) { return std::vector<uint8_t>(f.payload, f.payload + f.size); }

// The first list is taken by value, so appending to it leaves the caller's bytes as they were.
std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(JvsFrameTest, EncodesSyncLengthChecksumAndEscapes) {
  struct Case {
    uint8_t address;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> wire;
  };
  // The length byte counts the payload and the checksum, so two payload bytes give 03. An escaped
  // byte goes out as D0 and then the byte less one: E0 becomes D0 DF. Length and sum are taken
  // before escaping, so address 01 with payload E0 sums to 01 + 02 + E0 = E3. Only the low byte of
  // the sum is sent.
  const Case cases[] = {
      // Reset broadcast: FF + 03 + F0 + D9 = 0x2CB.
      {0xFF, {0xF0, 0xD9}, {0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0xCB}},
      // A sync byte in the payload.
      {0x01, {0xE0}, {0xE0, 0x01, 0x02, 0xD0, 0xDF, 0xE3}},
      // An escape byte in the payload; 01 + 02 + D0 = D3.
      {0x01, {0xD0}, {0xE0, 0x01, 0x02, 0xD0, 0xCF, 0xD3}},
      // A checksum that is a sync byte: 00 + 02 + DE = E0.
      {0x00, {0xDE}, {0xE0, 0x00, 0x02, 0xDE, 0xD0, 0xDF}},
      // An empty payload: only the checksum.
      {0x02, {}, {0xE0, 0x02, 0x01, 0x03}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode(c.address, c.payload), c.wire);
    // Each row is checked in both directions, decoding from the expected bytes and not from the
    // encoder's output, so a mistake shared by both sides can't hide.
    const Decoded d = decodeAll(c.wire);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0].address, c.address);
    EXPECT_EQ(payloadOf(d.frames[0]), c.payload);
    EXPECT_EQ(d.counters.dropped(), 0u);
  }
}

TEST(JvsFrameTest, LongestPayloadRoundTripsAndLongerIsRefused) {
  std::vector<uint8_t> payload(kMaxPayload);
  // Index 16 gives D0 and index 32 gives E0, so both escaped values occur. The cast wraps the
  // value to 0 after FF.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(0xC0 + i);  // passes E0 and D0
  const std::vector<uint8_t> wire = encode(0x01, payload);
  ASSERT_FALSE(wire.empty());
  EXPECT_LE(wire.size(), kMaxEncodedFrame);
  const Decoded d = decodeAll(wire);
  ASSERT_EQ(d.frames.size(), 1u);
  EXPECT_EQ(payloadOf(d.frames[0]), payload);

  payload.push_back(0);
  // The output has room to spare, so the 0 returned for the longer payload comes from the payload
  // limit and not from a full buffer.
  uint8_t out[kMaxEncodedFrame + 8];
  EXPECT_EQ(encodeFrame(0x01, payload.data(), payload.size(), out, sizeof out), 0u);
  // Too small an output.
  EXPECT_EQ(encodeFrame(0x01, payload.data(), 4, out, 5), 0u);
}

TEST(JvsFrameTest, BadFramesAreDroppedCountedAndTheNextFrameStillDecodes) {
  const std::vector<uint8_t> good = encode(0x00, {0x01, 0x01, 0x55});
  ASSERT_EQ(good.size(), 7u);  // sync, address, length, three bytes, sum
  std::vector<uint8_t> badSum = good;
  // The sum is 00 + 04 + 01 + 01 + 55 = 5B, and the flipped bit makes it 5A. Neither value needs
  // an escape, so index 6 is the whole sum.
  badSum[6] ^= 0x01;  // the sum
  std::vector<uint8_t> cut = good;
  cut.pop_back();  // cut short; the next sync ends it
  // Even an empty payload has length 1 for its checksum, so 0 can't be a real length.
  const std::vector<uint8_t> zeroLength = {0xE0, 0x00, 0x00};
  // The first byte of the good frame that follows is E0. A raw E0 starts a new frame even after an
  // escape, so the open frame is lost and the new one is kept.
  const std::vector<uint8_t> escapeThenSync = {0xE0, 0x00, 0x03, 0x01, 0xD0};

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t badChecksum, badLength, badEscape, noise;
  };
  // Each row raises one counter, so a fault is counted under one reason. In the noise row the D0
  // stands outside a frame, where it counts as noise and not as a bad escape.
  const Case cases[] = {
      {"bad checksum", badSum, 1, 0, 0, 0},
      {"cut short by a sync", cut, 0, 1, 0, 0},
      {"length 0", zeroLength, 0, 1, 0, 0},
      {"escape followed by a sync", escapeThenSync, 0, 0, 1, 0},
      {"noise before the sync", {0x12, 0x34, 0xD0}, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good frame follows with no gap, which shows that the decoder finds its place again
    // without a reset.
    const Decoded d = decodeAll(cat(c.bytes, good));
    ASSERT_EQ(d.frames.size(), 1u) << "only the good frame comes out";
    EXPECT_EQ(payloadOf(d.frames[0]), (std::vector<uint8_t>{0x01, 0x01, 0x55}));
    EXPECT_EQ(d.counters.badChecksum, c.badChecksum);
    EXPECT_EQ(d.counters.badLength, c.badLength);
    EXPECT_EQ(d.counters.badEscape, c.badEscape);
    EXPECT_EQ(d.counters.noise, c.noise);
  }
}

TEST(JvsFrameTest, AFrameOpenAtTheEndOfTheBurstIsDropped) {
  std::vector<uint8_t> cut = encode(0x00, {0x01, 0x01});
  cut.pop_back();
  Decoded d = decodeAll(cut);
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(d.counters.badLength, 1u);

  // An escape as the very last byte.
  std::vector<uint8_t> escapeAtEnd = {0xE0, 0x00, 0x03, 0x01, 0xD0};
  // The same bytes as in the sync case above, but here finish closes the frame. The pending escape
  // decides the counter, so this is a bad escape and not a bad length.
  d = decodeAll(escapeAtEnd);
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(d.counters.badEscape, 1u);

  // A length longer than what follows: the frame never completes.
  d = decodeAll({0xE0, 0x00, 0x40, 0x01, 0x02, 0x03});
  // The length 0x40 promises 64 bytes, the checksum among them, and only three arrive.
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(d.counters.badLength, 1u);

  // A length shorter than the bytes sent: the checksum lands on a payload byte.
  std::vector<uint8_t> shortLength = encode(0x00, {0x01, 0x01, 0x20, 0x30});
  // With length 3 the decoder takes 01 01 as the payload and 20 as the sum, but 00 + 03 + 01 + 01
  // is 05. The bytes left over are 30 and the real sum 57.
  shortLength[2] = 0x03;
  d = decodeAll(shortLength);
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(d.counters.badChecksum, 1u);
  EXPECT_EQ(d.counters.noise, 2u);  // the rest of the frame, outside any frame now
}

TEST(JvsFeatureTest, RecordsReadBackAndBrokenListsAreRefused) {
  NodeFeatures f;
  f.players = 2;
  f.switchesPerPlayer = 13;
  f.coinSlots = 2;
  f.analogChannels = 3;
  f.analogBits = 8;
  f.generalOutputs = 16;
  uint8_t bytes[64];
  const size_t n = f.write(bytes, sizeof bytes);
  // Four records of four bytes, a code and three values each, and then the end code.
  ASSERT_EQ(n, 4u * 4u + 1u);
  NodeFeatures back;
  size_t used = 0;
  ASSERT_TRUE(back.read(bytes, n, &used));
  EXPECT_EQ(used, n);
  EXPECT_EQ(back.players, 2);
  // 13 switches need two bytes, as 16 outputs do below: counts are rounded up to whole bytes.
  EXPECT_EQ(back.switchBytesPerPlayer(), 2);
  EXPECT_EQ(back.analogChannels, 3);
  EXPECT_EQ(back.generalOutputBytes(), 2);

  // No end code, and a record cut short.
  EXPECT_FALSE(back.read(bytes, n - 1, &used));
  // Six bytes hold the first record and half of the second.
  EXPECT_FALSE(back.read(bytes, 6, &used));
  EXPECT_FALSE(back.read(bytes, 0, &used));
  // An unknown feature is skipped.
  const uint8_t unknown[] = {0x7E, 1, 2, 3, kFEATURE_COIN, 1, 0, 0, kFEATURE_END};
  ASSERT_TRUE(back.read(unknown, sizeof unknown, &used));
  EXPECT_EQ(back.coinSlots, 1);
  // The list has no switch record, so the two players of the first read must not survive: a read
  // replaces the whole record.
  EXPECT_EQ(back.players, 0);
}

TEST(JvsReplyTest, ReadsEachAnswerAgainstItsRequest) {
  Request r;
  ASSERT_TRUE(r.coinDecrease(0, 2));
  ASSERT_TRUE(r.switchInput(2, 2));
  ASSERT_TRUE(r.coinInput(2));
  ASSERT_TRUE(r.analogInput(3));
  const uint8_t gpo[2] = {0x80, 0x40};
  ASSERT_TRUE(r.generalOutput(gpo, 2));
  // Reports carry no command code. The reader can only tell them apart by walking the request's
  // expected list, so they have to stand in the order the commands were added above.
  const std::vector<uint8_t> reply = {
      kSTATUS_NORMAL,
      kREPORT_NORMAL,                                      // coin decrease
      kREPORT_NORMAL, 0x80, 0xA2, 0x00, 0x20, 0x00,        // switches
      kREPORT_NORMAL, 0x40, 0x05, 0x00, 0x00,              // coins: slot 1 jammed with 5
      kREPORT_NORMAL, 0x80, 0x00, 0x12, 0xC0, 0xFF, 0xC0,  // analog
      kREPORT_NORMAL,                                      // general output
  };
  Reply rep;
  ASSERT_EQ(rep.read(reply.data(), reply.size(), r.expected(), r.expectedCount()), kREPLY_OK);
  // This marks the slot's decrease as done. It isn't the amount, which was 2.
  EXPECT_EQ(rep.coinDecreased, 0x01);
  EXPECT_EQ(rep.systemSwitch, 0x80);
  EXPECT_EQ(rep.playerSwitch[0][0], 0xA2);
  EXPECT_EQ(rep.playerSwitch[1][0], 0x20);
  // The two bytes 40 05 hold both the condition and the count: the top bits say jammed, the rest
  // is 5.
  EXPECT_EQ(rep.coinCount[0], 5);
  EXPECT_EQ(rep.coinCondition[0], kCOIN_JAM);
  EXPECT_EQ(rep.analog[0], 0x8000);
  EXPECT_EQ(rep.analog[1], 0x12C0);
  EXPECT_EQ(rep.analog[2], 0xFFC0);
  EXPECT_TRUE(rep.generalOutputDone);
}

TEST(JvsReplyTest, BrokenRepliesAreNotDecoded) {
  Request r;
  ASSERT_TRUE(r.ident());
  ASSERT_TRUE(r.switchInput(1, 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ReplyError error;
  };
  // A full answer to this request is 1, 1, 'A', 0, then 1 and three switch bytes. In the checksum
  // error row all of that is present, and the status alone refuses it.
  const Case cases[] = {
      {"empty", {}, kREPLY_EMPTY},
      {"status: unknown command", {kSTATUS_UNKNOWN_COMMAND}, kREPLY_STATUS},
      {"status: checksum error", {kSTATUS_CHECKSUM_ERROR, 1, 'A', 0, 1, 0, 0, 0}, kREPLY_STATUS},
      {"report: busy", {1, kREPORT_BUSY}, kREPLY_REPORT},
      {"identification without its end", {1, 1, 'A', 'B'}, kREPLY_TRUNCATED},
      {"switches cut short", {1, 1, 'A', 0, 1, 0x80, 0x00}, kREPLY_TRUNCATED},
      {"a byte too many", {1, 1, 'A', 0, 1, 0x80, 0x00, 0x00, 0x99}, kREPLY_TRAILING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reply rep;
    EXPECT_EQ(rep.read(c.bytes.data(), c.bytes.size(), r.expected(), r.expectedCount()), c.error);
    // In the row with a byte too many the switch bytes themselves are complete, and they still
    // must not be reported as read.
    EXPECT_FALSE(rep.hasSwitches && c.error != kREPLY_OK);
  }
  // An identification text longer than a node may send is kept to its first 100 characters.
  std::vector<uint8_t> longIdent = {1, 1};
  longIdent.insert(longIdent.end(), 150, 'x');
  // The reader has to pass over the 50 characters it doesn't keep, up to the zero, to find the
  // switch report behind them.
  longIdent.insert(longIdent.end(), {0, 1, 0, 0, 0});
  Reply rep;
  ASSERT_EQ(rep.read(longIdent.data(), longIdent.size(), r.expected(), r.expectedCount()), kREPLY_OK);
  EXPECT_EQ(std::string(rep.ident), std::string(kMaxIdentLength, 'x'));
}

TEST(JvsRequestTest, AddersRefuseValuesOutsideTheLimits) {
  Request r;
  // Players, bytes and channels are counts, so their first refused value is the limit plus one.
  // Coin slots are numbered from 0, so the limit itself is already refused.
  EXPECT_FALSE(r.switchInput(0, 1));
  EXPECT_FALSE(r.switchInput(kMaxPlayers + 1, 1));
  EXPECT_FALSE(r.switchInput(1, kMaxSwitchBytes + 1));
  EXPECT_FALSE(r.coinInput(0));
  EXPECT_FALSE(r.analogInput(kMaxAnalogChannels + 1));
  EXPECT_FALSE(r.coinDecrease(kMaxCoinSlots, 1));
  EXPECT_FALSE(r.coinDecrease(0, 0));
  EXPECT_FALSE(r.generalOutput(nullptr, 1));
  EXPECT_FALSE(r.setAddress(0));
  // A refused adder must leave nothing behind, or half a command would go out with the next
  // request.
  EXPECT_TRUE(r.empty());
  // The payload fills up: every adder then refuses.
  const uint8_t bytes[kMaxGeneralOutputBytes] = {};
  int added = 0;
  while (r.generalOutput(bytes, kMaxGeneralOutputBytes)) ++added;
  // Each command takes its code, a byte count and the data, hence the 2. The division drops the
  // rest that is too short for another whole command.
  EXPECT_EQ(added, static_cast<int>(kMaxPayload / (2 + kMaxGeneralOutputBytes)));
  EXPECT_LE(r.size(), kMaxPayload);
}
