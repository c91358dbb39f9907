// The JVS command list and the three that read it: the request builder, the simulated node
// and the reply reader. Every command's arguments round trip through the list, every answer
// the node gives is as long as the list says and reads back, and the bytes on the wire are
// pinned for each command and each way a request can be refused.
#include "cabinet/jvs/JvsCommands.h"
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsReply.h"
#include "cabinet/jvs/JvsRequest.h"
#include "cabinet/jvs/SimulatedNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace arcade::jvs;

namespace {

using Bytes = std::vector<uint8_t>;

// The reply payload of a node to a payload sent to address 1; empty when it did not answer.
Bytes ask(SimulatedNode& node, const Bytes& payload, uint8_t address = 1) {
  Frame f;
  f.address = address;
  // The size is stored in one byte and the copy trusts it, so a payload has to fit the frame's
  // payload array; the longest one built here is 40 bytes.
  f.size = static_cast<uint8_t>(payload.size());
  std::memcpy(f.payload, payload.data(), payload.size());
  uint8_t out[kMaxEncodedFrame];
  size_t n = 0;
  if (!node.handle(f, true, out, sizeof out, &n)) return Bytes();
  FrameDecoder d;
  // The decoder takes the wire bytes one at a time and reports true when a frame is complete, so
  // the first complete frame is the answer and the loop ends there.
  for (size_t i = 0; i < n; ++i) {
    if (!d.push(out[i])) continue;
    EXPECT_EQ(d.frame().address, kMasterAddress);
    return Bytes(d.frame().payload, d.frame().payload + d.frame().size);
  }
  // Reached when the node claimed an answer but its bytes never completed a frame. The failure
  // recorded here tells this apart from a node that stayed silent, as both return empty bytes.
  ADD_FAILURE() << "the node's answer is not a frame";
  return Bytes();
}

// A node of the driving cabinet with address 1 and a known panel.
struct AddressedNode {
  SimulatedNode node;
  AddressedNode() {
    // The address has to be given first, because ask() sends to address 1 unless told otherwise.
    // The panel set below is what the expected wire bytes are worked out from: the switches read
    // back as 0x80 for the system, 0xA0 0x01 for player 0 and 0x04 0x00 for player 1.
    EXPECT_EQ(ask(node, {kCMD_SET_ADDRESS, 1}, kBroadcastAddress), (Bytes{kSTATUS_NORMAL, kREPORT_NORMAL}));
    node.setSystemSwitches(kSYSTEM_TEST);
    node.setPlayerSwitches(0, 0, kPLAYER_START | kPLAYER_UP);
    node.setPlayerSwitches(0, 1, 0x01);
    node.setPlayerSwitches(1, 0, kPLAYER_RIGHT);
    node.setAnalog(0, 0xFFFF);  // 10 significant bits are reported
    // Slot 0 reads back as 0x01 0x23. Slot 1 has no coins but a jam, which reads as 0x40 0x00,
    // since the condition sits above the 14 bits of the count.
    node.insertCoin(0, 0x123);
    node.setCoinCondition(1, kCOIN_JAM);
  }
};

Bytes argumentBytes(const CommandLayout& c, const Arguments& a) {
  uint8_t out[kMaxPayload];
  size_t n = 0;
  // The marker works as long as no arguments under test encode to the single byte 0xEE. It is not
  // an empty result because a command without arguments encodes to nothing and is accepted.
  if (!writeArguments(c, a, out, sizeof out, &n)) return Bytes{0xEE};  // marks a refusal
  return Bytes(out, out + n);
}

// Arguments of a command at the top of every field's range (or the node's, where lower).
Arguments topArguments(const CommandLayout& c, const NodeFeatures& node, const uint8_t* tail) {
  Arguments a;
  for (size_t i = 0; i < kMaxFields; ++i) {
    const Field& f = c.field[i];
    // A field of width 0 ends the list of fields, so the values after it keep their defaults.
    if (f.width == 0) break;
    uint16_t v = f.high;
    // The node's own limits, so that the answer is a normal one.
    if (f.bound == kBOUND_PLAYERS) v = node.players;
    // For the node used here a switch request becomes 2 players with 2 bytes each; asking it for 3
    // of either is refused.
    if (f.bound == kBOUND_SWITCH_BYTES) v = node.switchBytesPerPlayer();
    if (f.bound == kBOUND_COIN_SLOTS) v = node.coinSlots;
    if (f.bound == kBOUND_ANALOG_CHANNELS) v = node.analogChannels;
    if (f.bound == kBOUND_OUTPUT_BYTES) v = node.generalOutputBytes();
    a.value[i] = v;
  }
  // Field 0 holds the count, and it has been lowered to the node's limit by now, so the tail
  // length follows the final value. The tail is pointed to, not copied: the caller's array must
  // outlive the result and hold at least that many bytes.
  if (c.tail == kTAIL_COUNTED) {
    a.tail = tail;
    a.tailSize = a.value[0];
  } else if (c.tail == kTAIL_TEXT) {
    a.tail = reinterpret_cast<const uint8_t*>("MASTER;1");
    // Eight characters, without the closing NUL: the text's end is added on the wire and is not
    // part of the tail.
    a.tailSize = 8;
  }
  return a;
}

}  // namespace

TEST(JvsCommandTest, TheListHasEveryCodeOnceAndFindsOnlyThose) {
  int found = 0;
  for (int code = 0; code < 256; ++code) {
    const CommandLayout* c = findCommand(static_cast<uint8_t>(code));
    if (c == nullptr) continue;
    ++found;
    EXPECT_EQ(c->code, code) << c->name;
  }
  // Each code counts once at most, so two entries sharing a code would leave this total below the
  // length of the list.
  EXPECT_EQ(found, static_cast<int>(commandCount()));
  EXPECT_EQ(findCommand(0x00), nullptr);
  EXPECT_EQ(findCommand(0x23), nullptr);
  ASSERT_NE(findCommand(kCMD_SWITCH_INPUT), nullptr);
  EXPECT_STREQ(findCommand(kCMD_SWITCH_INPUT)->name, "SWITCH_INPUT");
  EXPECT_TRUE(findCommand(kCMD_RESET)->broadcast);
  EXPECT_EQ(findCommand(kCMD_RESET)->answer, kANSWER_NONE);
}

TEST(JvsCommandTest, EveryCommandsArgumentsRoundTripAndCutShortOrOutOfRangeAreRefused) {
  const NodeFeatures node = NodeConfig().features;
  uint8_t tail[kMaxGeneralOutputBytes];
  for (size_t i = 0; i < sizeof tail; ++i) tail[i] = static_cast<uint8_t>(0xE0 + i);
  for (size_t k = 0; k < commandCount(); ++k) {
    const CommandLayout& c = commands()[k];
    SCOPED_TRACE(c.name);
    for (const bool top : {false, true}) {
      Arguments a = topArguments(c, node, tail);
      if (!top) {
        // The second set of values is the bottom of each range. The text tail is kept as it is,
        // but a counted tail has to shrink with its count or the writer would refuse it.
        for (size_t i = 0; i < kMaxFields; ++i) a.value[i] = c.field[i].low;
        if (c.tail == kTAIL_COUNTED) a.tailSize = a.value[0];
      }
      const Bytes bytes = argumentBytes(c, a);
      ASSERT_NE(bytes, Bytes{0xEE});
      Arguments back;
      ASSERT_EQ(readArguments(c, bytes.data(), bytes.size(), &back), kARGS_OK);
      // The size read back is the number of bytes consumed, which is how a reader finds where the
      // next command starts.
      EXPECT_EQ(back.size, bytes.size());
      EXPECT_EQ(back.value[0], a.value[0]);
      EXPECT_EQ(back.value[1], a.value[1]);
      EXPECT_EQ(back.tailSize, a.tailSize);
      if (a.tailSize > 0) {
        EXPECT_EQ(std::memcmp(back.tail, a.tail, a.tailSize), 0);
      }
      EXPECT_TRUE(withinNode(c, back.value, node));
      // Every prefix is too short (bytes after the arguments belong to the next command).
      for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // A command without arguments has no shorter prefix, so the loop does not run for it. For
        // a coin decrease of three bytes the cuts are 0, 1 and 2.
        EXPECT_EQ(readArguments(c, bytes.data(), cut, &back), kARGS_SHORT) << cut;
      }
    }
    // Each field just outside its range, as written and as read.
    for (size_t i = 0; i < kMaxFields; ++i) {
      const Field& f = c.field[i];
      if (f.width == 0) break;
      const uint16_t limit = f.width == 1 ? 0xFF : 0xFFFF;
      for (const bool above : {false, true}) {
        // Skips a side that has no value outside the range: a one-byte field that goes up to 0xFF
        // has nothing above it, and one that starts at 0 has nothing below, where subtracting 1
        // would wrap to 0xFFFF.
        if (above ? f.high == limit : f.low == 0) continue;
        // Starting from valid top values leaves field i as the one value out of range.
        Arguments a = topArguments(c, node, tail);
        a.value[i] = above ? static_cast<uint16_t>(f.high + 1) : static_cast<uint16_t>(f.low - 1);
        EXPECT_EQ(argumentBytes(c, a), Bytes{0xEE}) << "field " << i;
        // The same values as a node would receive them.
        Bytes raw;
        // The bytes are laid out by hand, high byte first, because writeArguments refuses these
        // values and gives nothing to read.
        for (size_t j = 0; j < kMaxFields && c.field[j].width != 0; ++j) {
          if (c.field[j].width == 2) raw.push_back(static_cast<uint8_t>(a.value[j] >> 8));
          raw.push_back(static_cast<uint8_t>(a.value[j]));
        }
        // The tail is made as long as the bad count says, and a text gets its NUL, so that the
        // reader has no reason to answer that the bytes are too short instead of out of range.
        if (c.tail == kTAIL_COUNTED) raw.insert(raw.end(), a.value[0], 0x55);
        if (c.tail == kTAIL_TEXT) raw.insert(raw.end(), {'X', 0});
        Arguments back;
        EXPECT_EQ(readArguments(c, raw.data(), raw.size(), &back), kARGS_RANGE) << "field " << i;
      }
    }
  }
  // A counted tail must be as long as its count, and a text holds no NUL.
  const CommandLayout& gpo = *findCommand(kCMD_GENERAL_OUTPUT);
  // The count says 3 but only 2 bytes are given. Written as it stands, the reader would take the
  // following command's first byte as output data.
  Arguments a;
  a.value[0] = 3;
  a.tail = tail;
  a.tailSize = 2;
  EXPECT_EQ(argumentBytes(gpo, a), Bytes{0xEE});
  const CommandLayout& mainId = *findCommand(kCMD_MAIN_ID);
  Arguments t;
  // Three bytes: A, NUL, B. On the wire the text would end at the inner NUL and B would be read as
  // the next command.
  t.tail = reinterpret_cast<const uint8_t*>("A\0B");
  t.tailSize = 3;
  EXPECT_EQ(argumentBytes(mainId, t), Bytes{0xEE});
}

TEST(JvsCommandTest, TheNodesAnswerToEveryCommandIsAsLongAsTheListSaysAndReadsBack) {
  const NodeFeatures features = NodeConfig().features;
  uint8_t tail[kMaxGeneralOutputBytes] = {0x12, 0xE0, 0xD0};
  int answered = 0;
  for (size_t k = 0; k < commandCount(); ++k) {
    const CommandLayout& c = commands()[k];
    // Broadcast commands are refused when sent to one node, and a retransmission has no answer of
    // its own to measure, so both are left out.
    if (c.broadcast || c.answer == kANSWER_REPEAT) continue;
    SCOPED_TRACE(c.name);
    // A new node for each command, so that a coin decrease or an output does not change what the
    // next command reads.
    AddressedNode n;
    const Arguments a = topArguments(c, features, tail);
    Bytes request = {c.code};
    const Bytes args = argumentBytes(c, a);
    request.insert(request.end(), args.begin(), args.end());
    const Bytes reply = ask(n.node, request);
    ASSERT_GE(reply.size(), 2u);
    EXPECT_EQ(reply[0], kSTATUS_NORMAL);
    EXPECT_EQ(reply[1], kREPORT_NORMAL);
    size_t used = 0;
    // The measured part starts after the status and the command's report. For 2 players with 2
    // bytes each it is 1 system byte and 4 player bytes, 5 in all, and nothing may be left over.
    ASSERT_TRUE(measureAnswer(c, a.value, reply.data() + 2, reply.size() - 2, &used));
    EXPECT_EQ(used, reply.size() - 2);
    // For a sized answer the arguments alone give the length, so the two ways of finding it have
    // to agree.
    if (c.answer == kANSWER_SIZED) {
      EXPECT_EQ(sizedAnswerBytes(c, a.value), reply.size() - 2);
    }
    // The reader takes the answer against what was asked.
    ExpectedAnswer e;
    e.command = c.code;
    e.value[0] = a.value[0];
    e.value[1] = a.value[1];
    Reply r;
    EXPECT_EQ(r.read(reply.data(), reply.size(), &e, 1), kREPLY_OK);
    ++answered;
  }
  // Pins how many commands got past the skip above; a new command in the list that a node answers
  // changes this number.
  EXPECT_EQ(answered, 12);
}

TEST(JvsCommandTest, TheRequestBuilderLaysOutEachCommandAsTheListDoes) {
  struct Case {
    const char* name;
    std::function<bool(Request&)> add;
    Bytes bytes;
  };
  const uint8_t lamps[3] = {0xE0, 0x00, 0x81};
  // The builder counts coin slots from 0 while the wire counts from 1, so slot 1 goes out as 0x02.
  // The payload is not escaped: the lamp byte 0xE0 stays a single byte.
  const Case cases[] = {
      {"ident", [](Request& r) { return r.ident(); }, {0x10}},
      {"revisions", [](Request& r) { return r.commandRevision() && r.jvsRevision() && r.commVersion(); }, {0x11, 0x12, 0x13}},
      {"features", [](Request& r) { return r.featureCheck(); }, {0x14}},
      {"switches", [](Request& r) { return r.switchInput(2, 3); }, {0x20, 0x02, 0x03}},
      {"coins", [](Request& r) { return r.coinInput(4); }, {0x21, 0x04}},
      {"analog", [](Request& r) { return r.analogInput(8); }, {0x22, 0x08}},
      {"coin decrease: slot from 1, count high byte first", [](Request& r) { return r.coinDecrease(1, 0x1234); },
       {0x30, 0x02, 0x12, 0x34}},
      {"general output", [&](Request& r) { return r.generalOutput(lamps, 3); }, {0x32, 0x03, 0xE0, 0x00, 0x81}},
      {"reset", [](Request& r) { return r.reset(); }, {0xF0, 0xD9}},
      {"address", [](Request& r) { return r.setAddress(0x1F); }, {0xF1, 0x1F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Request r;
    ASSERT_TRUE(c.add(r));
    EXPECT_EQ(Bytes(r.payload(), r.payload() + r.size()), c.bytes);
  }
  Request r;
  ASSERT_TRUE(r.coinDecrease(3, kCoinCountMask));
  EXPECT_FALSE(r.coinDecrease(0, kCoinCountMask + 1));
  EXPECT_FALSE(r.generalOutput(lamps, 0));
  EXPECT_FALSE(r.generalOutput(lamps, kMaxGeneralOutputBytes + 1));
  // The refused calls must not add an expected answer, or the reader would look for answers to
  // commands that were never sent. What remains is the first decrease, with slot 3 recorded as its
  // wire value 4.
  ASSERT_EQ(r.expectedCount(), 1u);
  EXPECT_EQ(r.expected()[0].value[0], 4);
  EXPECT_EQ(r.expected()[0].value[1], kCoinCountMask);
}

TEST(JvsCommandTest, TheNodesBytesOnTheWireForEachCommandAndEachRefusal) {
  const uint8_t st = kSTATUS_NORMAL, ok = kREPORT_NORMAL, count = kREPORT_PARAMETER_COUNT,
                data = kREPORT_PARAMETER_DATA;
  struct Case {
    const char* name;
    Bytes request;
    Bytes reply;
  };
  // A bad argument ends the reply at that command's report and keeps the earlier answers, but an
  // unknown command leaves the status alone. The counters stop at both ends: 0x123 less 2 is
  // 0x121, less 0x7FFF is 0, and 0x3FF0 plus 0x20 would be 0x4010 but stays at 0x3FFF, shown as
  // 0x7F 0xFF with the jam bit of slot 1.
  const Case cases[] = {
      {"revisions", {0x11, 0x12, 0x13}, {st, ok, 0x13, ok, 0x30, ok, 0x10}},
      {"switches", {0x20, 0x02, 0x02}, {st, ok, 0x80, 0xA0, 0x01, 0x04, 0x00}},
      {"switches of one player, one byte", {0x20, 0x01, 0x01}, {st, ok, 0x80, 0xA0}},
      {"more players than the node has", {0x20, 0x03, 0x01}, {st, data}},
      {"more switch bytes than the node has", {0x20, 0x01, 0x03}, {st, data}},
      {"no players", {0x20, 0x00, 0x01}, {st, data}},
      {"switches without their second argument", {0x20, 0x02}, {st, count}},
      {"answers before a refusal stay", {0x11, 0x20, 0x02}, {st, ok, 0x13, count}},
      {"coins: condition and count", {0x21, 0x02}, {st, ok, 0x01, 0x23, 0x40, 0x00}},
      {"more slots than the node has", {0x21, 0x03}, {st, data}},
      {"analog: the significant bits", {0x22, 0x03}, {st, ok, 0xFF, 0xC0, 0x20, 0x00, 0x20, 0x00}},
      {"more channels than the node has", {0x22, 0x09}, {st, data}},
      {"coin decrease, then the coins", {0x30, 0x01, 0x00, 0x02, 0x21, 0x01}, {st, ok, ok, 0x01, 0x21}},
      {"a decrease of more than the counter", {0x30, 0x01, 0x7F, 0xFF, 0x21, 0x01}, {st, ok, ok, 0x00, 0x00}},
      {"coin increase stops at the top", {0x35, 0x02, 0x3F, 0xF0, 0x35, 0x02, 0x00, 0x20, 0x21, 0x02},
       {st, ok, ok, ok, 0x01, 0x23, 0x7F, 0xFF}},
      {"a decrease of a slot the node lacks", {0x30, 0x03, 0x00, 0x01}, {st, data}},
      {"a decrease without its count", {0x30, 0x01, 0x00}, {st, count}},
      {"general output", {0x32, 0x03, 0xAA, 0xBB, 0xCC, 0x11}, {st, ok, ok, 0x13}},
      {"more output bytes than the node has", {0x32, 0x04, 1, 2, 3, 4}, {st, data}},
      {"an output of nothing", {0x32, 0x00}, {st, data}},
      {"an output shorter than its count", {0x32, 0x02, 0xAA}, {st, count}},
      {"the master's text", {0x15, 'M', '1', 0x00, 0x12}, {st, ok, ok, 0x30}},
      {"the master's text without its end", {0x15, 'M', '1'}, {st, count}},
      {"an unknown command", {0x11, 0x7F, 0x11}, {kSTATUS_UNKNOWN_COMMAND}},
      {"a reset addressed to the node", {0xF0, 0xD9}, {kSTATUS_UNKNOWN_COMMAND}},
      {"an address addressed to the node", {0xF1, 0x02}, {kSTATUS_UNKNOWN_COMMAND}},
      {"a retransmission among other commands", {0x11, 0x2F}, {kSTATUS_UNKNOWN_COMMAND}},
      {"an answer longer than a frame", Bytes(), {kSTATUS_OVERFLOW}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressedNode n;
    Bytes request = c.request;
    // The empty request stands for the overflow case. Each analog command asks for 8 channels of 2
    // bytes and adds a report, 17 bytes, so 20 of them with the status need 341, more than a
    // one-byte frame size can tell.
    if (request.empty()) {
      for (int i = 0; i < 20; ++i) request.insert(request.end(), {kCMD_ANALOG_INPUT, 8});
    }
    EXPECT_EQ(ask(n.node, request), c.reply);
  }
  AddressedNode n;
  ask(n.node, {0x32, 0x03, 0xAA, 0xBB, 0xCC});
  ASSERT_EQ(n.node.generalOutputBytes(), 3);
  EXPECT_EQ(Bytes(n.node.generalOutput(), n.node.generalOutput() + 3), (Bytes{0xAA, 0xBB, 0xCC}));
  // A retransmission alone gives the previous frame again.
  const Bytes previous = ask(n.node, {0x22, 0x01});
  // This has to go to the same node straight after the request above, since the node repeats its
  // own last answer.
  EXPECT_EQ(ask(n.node, {kCMD_RETRANSMIT}), previous);
}

TEST(JvsCommandTest, BroadcastsAreTakenOnlyWithTheirArgumentsInRange) {
  AddressedNode n;
  // A broadcast reset gets no answer whether it is taken or not, so the address and the reset
  // count are what tell the two apart.
  EXPECT_TRUE(ask(n.node, {kCMD_RESET, 0x00}, kBroadcastAddress).empty());
  EXPECT_EQ(n.node.address(), 1) << "a reset with the wrong argument is no reset";
  EXPECT_TRUE(ask(n.node, {kCMD_RESET}, kBroadcastAddress).empty());
  EXPECT_EQ(n.node.address(), 1);
  EXPECT_TRUE(ask(n.node, {kCMD_RESET, kResetArgument}, kBroadcastAddress).empty());
  EXPECT_EQ(n.node.address(), 0);
  EXPECT_EQ(n.node.resets(), 1u);
  // 0x20 is one past the highest address accepted below, 0x1F. These three broadcasts get no
  // answer and leave the node without an address.
  EXPECT_TRUE(ask(n.node, {kCMD_SET_ADDRESS, 0x20}, kBroadcastAddress).empty());
  EXPECT_TRUE(ask(n.node, {kCMD_SET_ADDRESS}, kBroadcastAddress).empty());
  EXPECT_TRUE(ask(n.node, {kCMD_IO_IDENT}, kBroadcastAddress).empty());
  EXPECT_EQ(n.node.address(), 0);
  EXPECT_EQ(ask(n.node, {kCMD_SET_ADDRESS, 0x1F}, kBroadcastAddress), (Bytes{kSTATUS_NORMAL, kREPORT_NORMAL}));
  EXPECT_EQ(n.node.address(), 0x1F);
}

TEST(JvsCommandTest, TheReaderRefusesAnswersItCannotMeasure) {
  // A good answer to a switch request for 1 player with 1 byte, so the refusals below come from
  // the expected command and not from the reply.
  const Bytes reply = {kSTATUS_NORMAL, kREPORT_NORMAL, 0x80, 0x00};
  struct Case {
    const char* name;
    ExpectedAnswer expected;
  };
  const Case cases[] = {
      {"a code the list lacks", {0x7F, {0, 0}}},
      {"a retransmission", {kCMD_RETRANSMIT, {0, 0}}},
      {"more players than the master reads", {kCMD_SWITCH_INPUT, {kMaxPlayers + 1, 1}}},
      {"a decrease of slot 0", {kCMD_COIN_DECREASE, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reply r;
    EXPECT_EQ(r.read(reply.data(), reply.size(), &c.expected, 1), kREPLY_UNEXPECTED);
  }
  // The same bytes against what they do answer, and with a byte too many.
  const ExpectedAnswer switches = {kCMD_SWITCH_INPUT, {1, 1}};
  Reply r;
  ASSERT_EQ(r.read(reply.data(), reply.size(), &switches, 1), kREPLY_OK);
  EXPECT_EQ(r.systemSwitch, 0x80);
  EXPECT_EQ(r.playerSwitch[0][0], 0x00);
  Bytes longer = reply;
  longer.push_back(0x20);
  EXPECT_EQ(r.read(longer.data(), longer.size(), &switches, 1), kREPLY_TRAILING);
  // The same Reply held switches from the read before; a failed read has to clear them, or a
  // caller could take old switches for new ones.
  EXPECT_FALSE(r.hasSwitches);
}
