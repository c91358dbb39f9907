// The JVS manager against simulated nodes on the in-process bus: detection and addresses,
// the per-frame exchange, general outputs, coins and service credits, and answers that must be
// dropped.
#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetControls.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InProcessTransport.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/SimulatedNode.h"
#include "cabinet/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using arcade::_sArcadeManager;
using arcade::board::BaseBoard;
using namespace arcade::jvs;

namespace {

// The fixture puts a fresh in-process bus under the manager, whose state is static and would
// otherwise pass from one test to the next. Tests attach nodes with addNode, call initialize to
// give them addresses, then change a node's inputs and run cycle to see what reaches the manager's
// records and the board. The fixture owns the nodes, while the bus and the manager work through
// pointers to them and to the bus, so the order of setup and teardown matters.
class JvsManagerTest : public cabinet_test::CabinetFixture {
protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    _sInterfaceJvsManager::resetForTest();
    _sInterfaceJvsManager::setTransport(&bus_);
    // The board's switches live in memory across tests that do not open it.
    for (int bit = 0; bit < 2; ++bit) BaseBoard::instance().setPushSwitch(bit, false);
    // DIP switches are numbered from 1 and push switches from 0, so DIP switch 3 and push switch 1
    // read back as 0x04 and 0x02.
    for (int dip = 1; dip <= 4; ++dip) BaseBoard::instance().setDipSwitch(dip, false);
  }
  void TearDown() override {
    // The manager was given a pointer to bus_, so it is reset here, while the bus and the nodes
    // still exist.
    _sInterfaceJvsManager::resetForTest();
    CabinetFixture::TearDown();
  }

  // Adds a node at the far end of the chain: the first one added is nearest to the master. The
  // unique_ptr keeps each node in place when the vector grows, so the returned reference and the
  // bus's pointer stay valid until nodes_ is cleared.
  SimulatedNode& addNode(const NodeConfig& config = NodeConfig()) {
    nodes_.push_back(std::make_unique<SimulatedNode>(config));
    bus_.attach(nodes_.back().get());
    return *nodes_.back();
  }
  // One full exchange: the request goes out in executeReq and its answer is read in executeAck. A
  // test changes the node's inputs before this call, since the answer reports them as they are
  // when the request arrives.
  static void cycle() {
    _sInterfaceJvsManager::executeReq();
    _sInterfaceJvsManager::executeAck();
  }
  // The record of the node with address 1. With several nodes that is the one added last, not the
  // first.
  static const _sJvsNodeInfo& node0() { return *_sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0); }
  static const _sInterfaceJvsManager::Statistics& stats() { return _sInterfaceJvsManager::getStatistics(); }

  InProcessTransport bus_;
  std::vector<std::unique_ptr<SimulatedNode>> nodes_;
};

// A bus whose adapter has no sense line: the master must find the end by silence.
class NoSenseBus : public Transport {
public:
  explicit NoSenseBus(InProcessTransport* inner) : inner_(inner) {}
  bool send(const uint8_t* b, size_t n) override { return inner_->send(b, n); }
  size_t receive(uint8_t* b, size_t c, int32_t t) override { return inner_->receive(b, c, t); }

private:
  // Not owned; the inner bus has to outlive this wrapper.
  InProcessTransport* inner_;
};

}  // namespace

TEST_F(JvsManagerTest, DetectionCountsTheNodesAndTheFarthestTakesTheFirstAddress) {
  // The counts include an empty bus, the limit of five, and one node more than the manager takes.
  for (int count : {0, 1, 2, 5, 6}) {
    SCOPED_TRACE(count);
    // The bus holds plain pointers to the nodes, so they are detached before clear destroys them.
    bus_.detachAll();
    nodes_.clear();
    for (int i = 0; i < count; ++i) addNode();
    const int expected = count > 5 ? 5 : count;
    EXPECT_EQ(_sInterfaceJvsManager::initialize(), expected);
    EXPECT_EQ(_sInterfaceJvsManager::_nDetectNodes, expected);
    for (int i = 0; i < count; ++i) {
      // Addresses go from the far end of the chain towards the master.
      const int address = count - i;
      // With two nodes the near one gets 2 and the far one 1. With six, the near one would get 6,
      // which is over the limit, so it stays at 0, without an address.
      EXPECT_EQ(nodes_[static_cast<size_t>(i)]->address(), address <= 5 ? address : 0);
    }
    for (int i = 0; i < 5; ++i) {
      const _sJvsNodeInfo* info = _sInterfaceJvsManager::getNodeInfo(static_cast<_sInterfaceJvsManager::NODE_NUMBER>(i));
      ASSERT_NE(info, nullptr);
      // Records are ordered by address, so index 0 belongs to address 1. A record without a node
      // has address 0.
      EXPECT_EQ(info->ucAddress, i < expected ? i + 1 : 0);
    }
    // The casts make numbers just outside the range on both sides. They must give null and not a
    // neighbouring record.
    EXPECT_EQ(_sInterfaceJvsManager::getNodeInfo(static_cast<_sInterfaceJvsManager::NODE_NUMBER>(5)), nullptr);
    EXPECT_EQ(_sInterfaceJvsManager::getNodeInfo(static_cast<_sInterfaceJvsManager::NODE_NUMBER>(-1)), nullptr);
  }
}

TEST_F(JvsManagerTest, IdentificationFillsTheRecord) {
  NodeConfig config;
  std::strcpy(config.ident, "TEST;NODE;Ver2.00");
  // The configuration is completed before addNode, which builds the node from it.
  config.features.switchesPerPlayer = 13;
  addNode(config);
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  const _sJvsNodeInfo& n = node0();
  EXPECT_STREQ(n.strIdent, "TEST;NODE;Ver2.00");
  // Only the text and the switch count were set above. The values from here on are the defaults of
  // NodeConfig, so a change to those defaults has to be made here too.
  EXPECT_EQ(n.ucCommandRevision, 0x13);
  EXPECT_EQ(n.ucJvsRevision, 0x30);
  EXPECT_EQ(n.ucCommVersion, 0x10);
  EXPECT_EQ(n.features.players, 2);
  EXPECT_EQ(n.features.switchesPerPlayer, 13);
  EXPECT_EQ(n.features.analogChannels, 8);
  EXPECT_EQ(n.features.coinSlots, 2);
  EXPECT_EQ(n.features.generalOutputs, 24);
}

TEST_F(JvsManagerTest, WithoutASenseLineDetectionEndsAtTheFirstSilence) {
  addNode();
  addNode();
  NoSenseBus plain(&bus_);
  _sInterfaceJvsManager::setTransport(&plain);
  // The wrapper carries the same traffic to the same two nodes, so the count must not depend on
  // how the end of the chain is found.
  EXPECT_EQ(_sInterfaceJvsManager::initialize(), 2);
  EXPECT_EQ(stats().timeouts, 1u);  // the third address found nobody
}

TEST_F(JvsManagerTest, TheExchangeReadsSwitchesAnalogInputsAndTheBoardsSwitches) {
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  node.setSystemSwitches(kSYSTEM_TEST);
  node.setPlayerSwitches(0, 0, kPLAYER_START | kPLAYER_PUSH1);
  node.setPlayerSwitches(0, 1, 0x40);
  node.setPlayerSwitches(1, 0, kPLAYER_UP);
  // An 8-bit value is the upper byte of the 16-bit channel, which is why 0x12 and 0xF0 come back
  // whole from a 10-bit node.
  node.setAnalog8(0, 0x12);
  node.setAnalog8(1, 0xF0);
  node.setAnalog(2, 0x7FFF);  // a 10-bit node drops the low 6 bits
  // These two belong to the cabinet's board and not to the node. The exchange picks them up in the
  // same cycle and gives them out as bit masks.
  BaseBoard::instance().setPushSwitch(1, true);
  BaseBoard::instance().setDipSwitch(3, true);

  cycle();
  const _sJvsNodeInfo& n = node0();
  EXPECT_TRUE(n.bAnswered);
  EXPECT_EQ(n.ucSystemSw, kSYSTEM_TEST);
  EXPECT_EQ(n.ucPlayerSw[0], kPLAYER_START | kPLAYER_PUSH1);
  EXPECT_EQ(n.ucPlayerSw[1], 0x40);
  EXPECT_EQ(n.ucPlayerSw[2], 0);  // the node has two bytes per player
  EXPECT_EQ(n.ucPlayerSw[4], kPLAYER_UP);  // player 2 four bytes after player 1
  EXPECT_EQ(n.getAnalog8(0), 0x12);
  EXPECT_EQ(n.getAnalog8(1), 0xF0);
  // 0x7FFF without its low six bits is 0x7FC0.
  EXPECT_EQ(n.usAnalog[2], 0x7FC0);
  EXPECT_EQ(_sInterfaceJvsManager::_nPushswData, 0x02);
  EXPECT_EQ(_sInterfaceJvsManager::_nDipswData, 0x04);
}

TEST_F(JvsManagerTest, ANodeWithoutAnalogInputsIsNotAskedForThem) {
  SimulatedNode& node = addNode(NodeConfig::withoutAnalog());
  // Detection reads the feature list, and the request sent in the cycle has to follow it: with 0
  // channels, no analog command.
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  EXPECT_EQ(node0().features.analogChannels, 0);
  node.setPlayerSwitches(0, 0, kPLAYER_START);
  cycle();
  EXPECT_TRUE(node0().bAnswered);  // no parameter error from a request it cannot answer
  // The switches still arrive, so leaving out the analog command doesn't disturb the rest of the
  // answer.
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_START);
  EXPECT_EQ(node0().usAnalog[0], 0);
}

TEST_F(JvsManagerTest, GeneralOutputErrors) {
  // Added first, so it is the near node and gets address 2. The calls below that should succeed go
  // to that address.
  SimulatedNode& node = addNode();
  NodeConfig noOutputs;
  noOutputs.features.generalOutputs = 0;
  SimulatedNode& second = addNode(noOutputs);  // gets address 1
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 2);
  const uint8_t lamps[2] = {0x80, 0x40};
  const uint8_t other[2] = {0x01, 0x02};

  // The arguments are the node's address, the number of bytes and the data. Each refusal here must
  // leave the queue empty, or the first valid request below would be turned away.
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 2, nullptr), -1);
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(7, 2, lamps), -1) << "no node has address 7";
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 0, lamps), -1);
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 4, lamps), -1) << "24 outputs take 3 bytes";
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(1, 1, lamps), -1) << "node 1 has no outputs";
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 2, lamps), 0);
  // A node has room for one waiting request. A second one is refused and doesn't replace the
  // first, so the caller has to try again after the next exchange.
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 2, other), -1) << "one already queued";
  cycle();
  ASSERT_EQ(node.generalOutputBytes(), 2);
  EXPECT_EQ(node.generalOutput()[0], 0x80) << "the earlier request stayed";
  EXPECT_EQ(node.generalOutput()[1], 0x40);
  // The other node took part in the exchange but must not have been sent an output command.
  EXPECT_EQ(second.generalOutputWrites(), 0u);

  // Sent, so the next may be queued; forcing off five times in one tick works.
  for (int i = 0; i < 5; ++i) {
    const uint8_t off[2] = {0, 0};
    EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 2, off), 0);
    cycle();
  }
  // One write from the lamps and five from the loop. The refused requests add none.
  EXPECT_EQ(node.generalOutputWrites(), 6u);
  EXPECT_EQ(node.generalOutput()[0], 0);

  // Without a detected node nothing can be queued.
  _sInterfaceJvsManager::terminate();
  EXPECT_EQ(_sInterfaceJvsManager::setGeneralOutput(2, 2, lamps), -1);
}

TEST_F(JvsManagerTest, CoinsReachTheBoardOnceAndLeaveTheNode) {
  startPlatform();
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  ASSERT_TRUE(node.insertCoin(0, 3));
  ASSERT_TRUE(node.insertCoin(1, 1));
  // This exchange reads 3 and 1 from the node's counters and adds them to the board. The node
  // keeps its coins until a decrease reaches it, which happens with the next request.
  cycle();
  EXPECT_EQ(BaseBoard::instance().coinCounter(0), 3u);
  EXPECT_EQ(BaseBoard::instance().coinCounter(1), 1u);
  cycle();  // the decrease goes out, and nothing is counted twice
  EXPECT_EQ(node.coinCount(0), 0);
  EXPECT_EQ(node.coinCount(1), 0);
  EXPECT_EQ(BaseBoard::instance().coinCounter(0), 3u);

  // A lost answer to the request that carried the decrease: the coins are not counted again.
  node.insertCoin(0, 2);
  cycle();
  EXPECT_EQ(BaseBoard::instance().coinCounter(0), 5u);
  // The filter empties only the answer. The node has already carried out the decrease, but the
  // master sees a timeout and can't tell whether the request arrived.
  bus_.setReplyFilter([](std::vector<uint8_t>& bytes) { bytes.clear(); });
  cycle();
  bus_.setReplyFilter(nullptr);
  cycle();
  cycle();
  // Counting the same two coins again would make this 7.
  EXPECT_EQ(BaseBoard::instance().coinCounter(0), 5u);
  EXPECT_EQ(node.coinCount(0), 0);
}

TEST_F(JvsManagerTest, CoinsWhileCreditUseIsOffAreCountedButGiveNoCredit) {
  startPlatform();
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  // Credits are compared with this starting value and not with a fixed number.
  const uint32_t creditsBefore = _sArcadeManager::_arcadeContext.creditBookkeeping.coinCredit;

  _sInterfaceJvsManager::_bUseCredit = false;  // followed by the next executeReq
  node.insertCoin(0, 4);
  cycle();
  // The exchange only brings the coins as far as the board. execute carries them on into the
  // bookkeeping, so it has to run before the totals are checked.
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin, 4u);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coinCredit, creditsBefore);

  // A restart of the platform turns its credit use back on; the next exchange turns it off.
  restartPlatform();
  const uint32_t coinsBefore = _sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin;
  // The node still holds the four coins counted before the restart, since their decrease was
  // waiting for the next request. It goes out with the first cycle here, so only the two new coins
  // may be added.
  node.insertCoin(0, 2);
  cycle();
  cycle();
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin, coinsBefore + 2);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coinCredit, creditsBefore);

  _sInterfaceJvsManager::setUseCredit(true);
  node.insertCoin(0, 4);
  cycle();
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  // The two coins from before and the four new ones, as the total counts coins whether or not they
  // give credit.
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin, coinsBefore + 6);
  // Compared only as greater, because the number of credits for four coins depends on the coin
  // settings, which this test doesn't set.
  EXPECT_GT(_sArcadeManager::_arcadeContext.creditBookkeeping.coinCredit, creditsBefore);
}

TEST_F(JvsManagerTest, AServicePressGivesOneServiceCreditOutsideTheTestMode) {
  startPlatform();
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  BaseBoard& board = BaseBoard::instance();

  // A credit comes from the change from released to pressed, so holding the switch through the
  // second cycle gives nothing more.
  node.setSwitch(0, 0, kPLAYER_SERVICE, true);
  cycle();
  cycle();  // held: no second credit
  EXPECT_EQ(board.serviceCounter(0), 1u);
  node.setSwitch(0, 0, kPLAYER_SERVICE, false);
  // The first player's switch is released and the second's pressed before the same exchange: each
  // player has their own edge and their own counter.
  node.setSwitch(1, 0, kPLAYER_SERVICE, true);
  cycle();
  EXPECT_EQ(board.serviceCounter(1), 1u);

  // The board's push switch 1 is a second source of service credits and counts on counter 0, which
  // goes from 1 to 2.
  board.setPushSwitch(1, true);
  cycle();
  EXPECT_EQ(board.serviceCounter(0), 2u);
  // The release has to be seen by a cycle before the switch is pressed again below. Otherwise that
  // press would be no change, and the last check would prove nothing.
  board.setPushSwitch(1, false);

  // With credit use off both sources are pressed anew, one after the other, and neither may move
  // the counter.
  _sInterfaceJvsManager::setUseCredit(false);
  node.setSwitch(0, 0, kPLAYER_SERVICE, true);
  cycle();
  board.setPushSwitch(1, true);
  cycle();
  EXPECT_EQ(board.serviceCounter(0), 2u);
}

TEST_F(JvsManagerTest, BrokenAnswersAreDroppedCountedAndNeverDecoded) {
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  node.setPlayerSwitches(0, 0, kPLAYER_START);
  node.setAnalog8(1, 0x40);
  // One good exchange gives the record known values, which the broken answers must leave alone.
  cycle();
  ASSERT_EQ(node0().ucPlayerSw[0], kPLAYER_START);

  // What the tampered answers would have said, had they been decoded.
  node.setPlayerSwitches(0, 0, kPLAYER_UP);
  node.setAnalog8(1, 0xFF);

  // Rewrites a frame's address (fixing its checksum, so only the address is wrong).
  auto readdress = [](std::vector<uint8_t>& b) {
    FrameDecoder d;
    for (uint8_t x : b) {
      if (!d.push(x)) continue;
      const Frame& f = d.frame();
      uint8_t out[kMaxEncodedFrame];
      // The payload is kept and encodeFrame works out a new sum, so the decoder accepts the frame.
      // Only the check of the address can refuse it.
      const size_t n = encodeFrame(0x05, f.payload, f.size, out, sizeof out);
      // assign replaces the bytes the loop is walking over, so the function has to return at once
      // and not take another step.
      b.assign(out, out + n);
      return;
    }
  };
  struct Case {
    const char* name;
    InProcessTransport::ReplyFilter filter;
    // A pointer to the counter the row should raise, so that one loop can check a different field
    // for each fault.
    uint32_t _sInterfaceJvsManager::Statistics::*counter;
  };
  // The rows work on the encoded answer, where index 2 is the length byte. A length two too small
  // makes the decoder take a payload byte for the sum, so that row counts as a bad checksum and
  // not as a bad length.
  const Case cases[] = {
      {"bad checksum", [](std::vector<uint8_t>& b) { b.back() ^= 0x5A; }, &_sInterfaceJvsManager::Statistics::badChecksum},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, &_sInterfaceJvsManager::Statistics::badLength},
      {"length byte too small",
       [](std::vector<uint8_t>& b) { b[2] = static_cast<uint8_t>(b[2] - 2); },
       &_sInterfaceJvsManager::Statistics::badChecksum},
      {"escape at the end",
       [](std::vector<uint8_t>& b) {
         // Two bytes go and one is added, so the frame is still open when the burst ends, with the
         // escape waiting for its second byte.
         b.resize(b.size() - 2);
         b.push_back(kEscape);
       },
       &_sInterfaceJvsManager::Statistics::badEscape},
      {"from an unknown node", readdress, &_sInterfaceJvsManager::Statistics::unknownNode},
      {"no answer", [](std::vector<uint8_t>& b) { b.clear(); }, &_sInterfaceJvsManager::Statistics::timeouts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters run on from row to row, so each row compares with its own starting value.
    const uint32_t before = stats().*c.counter;
    bus_.setReplyFilter(c.filter);
    cycle();
    EXPECT_EQ(stats().*c.counter, before + 1);
    // bAnswered tells whether the last exchange brought a usable answer. It must be false even
    // though the switches below still show the last good values.
    EXPECT_FALSE(node0().bAnswered);
    EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_START) << "the record keeps what it had";
    EXPECT_EQ(node0().getAnalog8(1), 0x40);
  }
  bus_.setReplyFilter(nullptr);
  cycle();
  EXPECT_TRUE(node0().bAnswered);
  // The first good answer brings the value set before the loop. No new detection is needed after
  // the faults.
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_UP);
}

TEST_F(JvsManagerTest, AnAnswerThatDoesNotMatchItsRequestIsNotDecoded) {
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  node.setPlayerSwitches(0, 0, kPLAYER_START);
  cycle();
  // A good frame whose payload is one byte short of what was asked.
  bus_.setReplyFilter([](std::vector<uint8_t>& b) {
    FrameDecoder d;
    for (uint8_t x : b) {
      if (!d.push(x)) continue;
      const Frame& f = d.frame();
      uint8_t out[kMaxEncodedFrame];
      // The shortened payload gets a matching length and sum, so the frame itself is good. The
      // fault shows only when the reply is read against the commands of its request.
      const size_t n = encodeFrame(kMasterAddress, f.payload, f.size - 1u, out, sizeof out);
      b.assign(out, out + n);
      return;
    }
  });
  // A decoded answer would now clear the switch, so the start bit that remains below shows that
  // the answer was refused as a whole.
  node.setPlayerSwitches(0, 0, 0);
  const uint32_t before = stats().badReply;
  cycle();
  EXPECT_EQ(stats().badReply, before + 1);
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_START);
}

TEST_F(JvsManagerTest, StaleBytesAreNotTakenForTheNextAnswer) {
  SimulatedNode& node = addNode();
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  // A complete, well-formed answer that nobody asked for, waiting on the line.
  const uint8_t forged[] = {kSTATUS_NORMAL, kREPORT_NORMAL, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  uint8_t wire[kMaxEncodedFrame];
  const size_t n = encodeFrame(kMasterAddress, forged, sizeof forged, wire, sizeof wire);
  // The bytes wait on the line before the request is sent. An answer can only follow its request,
  // so anything already there has to be thrown away and counted as stale.
  bus_.injectInput(wire, n);
  node.setPlayerSwitches(0, 0, kPLAYER_PUSH1);
  cycle();
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_PUSH1);
  EXPECT_GE(stats().stale, 1u);

  // A second executeReq before the answer was read finishes the open cycle first.
  _sInterfaceJvsManager::executeReq();
  node.setPlayerSwitches(0, 0, kPLAYER_START);
  // The first request was answered while the push button was down, the second with the start
  // button. The record has to end with the later answer, so the two must not get out of step.
  _sInterfaceJvsManager::executeReq();
  _sInterfaceJvsManager::executeAck();
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_START);
}

TEST_F(JvsManagerTest, TheBuiltInStandInHasTheConfiguredNodes) {
  // Without a transport of its own the manager uses its built-in bus, whose number of simulated
  // nodes is set before initialize looks for them.
  _sInterfaceJvsManager::setTransport(nullptr);
  _sInterfaceJvsManager::setSimulatedNodeCount(2);
  EXPECT_EQ(_sInterfaceJvsManager::initialize(), 2);
  ASSERT_NE(_sInterfaceJvsManager::getSimulatedNode(1), nullptr);
  // The index counts from 0 along the chain, so 2 is already past the end of two nodes. Index 1 is
  // the far one.
  EXPECT_EQ(_sInterfaceJvsManager::getSimulatedNode(2), nullptr);
  _sInterfaceJvsManager::getSimulatedNode(1)->setPlayerSwitches(0, 0, kPLAYER_START);
  cycle();
  EXPECT_EQ(node0().ucPlayerSw[0], kPLAYER_START) << "the far node has address 1";

  _sInterfaceJvsManager::setSimulatedNodeCount(0);
  EXPECT_EQ(_sInterfaceJvsManager::initialize(), 0);
  _sInterfaceJvsManager::setTransport(&bus_);
  EXPECT_EQ(_sInterfaceJvsManager::getSimulatedNode(0), nullptr);
}

TEST_F(JvsManagerTest, ACoinByHandReachesTheNodeOfThatAddressOnlyOnASimulatedBus) {
  SimulatedNode& near = addNode();
  SimulatedNode& far = addNode();
  // The coin is addressed by node, and addresses are given only by initialize.
  EXPECT_FALSE(bus_.dropCoin(1, 0)) << "no node has an address before detection";
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 2);
  ASSERT_EQ(far.address(), 1);
  ASSERT_EQ(near.address(), 2);

  struct Row {
    const char* name;
    uint8_t address;
    int slot;
    bool taken;
  };
  // The rows that are refused cover both ways to miss: an address that no node has, and a slot
  // that the addressed node lacks.
  const Row rows[] = {
      {"the far node, slot 1", 1, 0, true},
      {"the near node, slot 2", 2, 1, true},
      {"no node has address 3", 3, 0, false},
      {"address 0 is no node's", 0, 0, false},
      {"a slot the node does not have", 1, 2, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SimulatedNode* const node = r.address == 1 ? &far : (r.address == 2 ? &near : nullptr);
    // The counter is read only for a slot the node has. For the other rows the return value of
    // dropCoin is the whole check.
    const uint16_t before = node != nullptr && r.slot < 2 ? node->coinCount(r.slot) : 0;
    EXPECT_EQ(bus_.dropCoin(r.address, r.slot), r.taken);
    if (node != nullptr && r.slot < 2) {
      EXPECT_EQ(node->coinCount(r.slot) - before, r.taken ? 1 : 0);
    }
  }
  // The rows put coins in the far node's first slot and the near node's second, so the two other
  // slots must still be at 0.
  EXPECT_EQ(far.coinCount(1) + near.coinCount(0), 0) << "the other slots and nodes are untouched";

  // The same nodes are behind this wrapper, but it doesn't pass dropCoin on, so the base class
  // refuses. The far node's count stays at the 1 it got from the table.
  NoSenseBus wire(&bus_);
  EXPECT_FALSE(wire.dropCoin(1, 0)) << "a bus of real nodes takes no coin by hand";
  EXPECT_EQ(far.coinCount(0), 1);
  cycle();
  EXPECT_EQ(node0().usCoin[0], 1) << "the exchange reads the coin from the node's counter";
}

// The game's view of the cabinet's own controls: the board's switches, and a hand coin that
// goes where the cabinet's coins come from.
TEST_F(JvsManagerTest, TheCabinetControlsReadTheBoardAndPutAHandCoinWhereTheCoinsComeFrom) {
  BaseBoard& board = BaseBoard::instance();
  EXPECT_FALSE(arcade::insertCoinByHand(0)) << "no node and no open board take it";
  // The board takes coins only while it is open. From here on a coin has somewhere to go even
  // without a node.
  ASSERT_TRUE(board.open((dir_ + "/state").c_str()));

  board.setPushSwitch(1, true);
  board.setDipSwitch(3, true);
  EXPECT_EQ(arcade::getPushSwitches(), 0x02);
  EXPECT_EQ(arcade::getDipSwitches(), 0x04);

  NoSenseBus wire(&bus_);
  struct Row {
    const char* name;
    int nodes;
    Transport* transport;
    int slot;
    bool taken;
    uint16_t nodeCoins;  // at the node with address 1
    uint32_t boardCoins;
  };
  // A coin must land in one place only, so each row gives the change expected at the node and at
  // the board. The last row uses a slot that is missing everywhere and expects neither to change.
  const Row rows[] = {
      {"no node on the bus: the board's coin input", 0, &bus_, 0, true, 0, 1},
      {"simulated nodes: the node with address 1", 2, &bus_, 0, true, 1, 0},
      {"simulated nodes, its second slot", 2, &bus_, 1, true, 1, 0},
      {"a bus of real nodes: the board", 2, &wire, 0, true, 0, 1},
      {"a slot neither has", 0, &bus_, 4, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bus_.detachAll();
    nodes_.clear();
    for (int i = 0; i < r.nodes; ++i) addNode();
    _sInterfaceJvsManager::setTransport(r.transport);
    // The bus and its nodes are new in every row, so detection has to run again before a node has
    // address 1.
    ASSERT_EQ(_sInterfaceJvsManager::initialize(), r.nodes);
    // The node added last is the farthest, and so the one with address 1.
    SimulatedNode* far = r.nodes > 0 ? nodes_.back().get() : nullptr;
    // Slot 4 has no counter to read, so that row watches slot 0 and checks that the coin wasn't
    // put there instead.
    const int slot = r.slot < 2 ? r.slot : 0;
    const uint16_t nodeBefore = far != nullptr ? far->coinCount(slot) : 0;
    // The board stays open through all rows and its counters keep growing, so only the difference
    // is compared. No exchange runs in this loop, so a coin at the node can't have moved on to the
    // board.
    const uint32_t boardBefore = board.coinCounter(slot);
    EXPECT_EQ(arcade::insertCoinByHand(r.slot), r.taken);
    if (far != nullptr) {
      ASSERT_EQ(far->address(), 1);
      EXPECT_EQ(far->coinCount(slot) - nodeBefore, r.nodeCoins);
    }
    EXPECT_EQ(board.coinCounter(slot) - boardBefore, r.boardCoins);
  }
  // The board is one shared object that outlives this test, so it is closed here and not left open
  // for the next one.
  board.close();
}

// The hand panel: the keyboard's buttons on the switches of the simulated node with address 1,
// each switch following its button when the button changes, and nothing on another bus.
TEST_F(JvsManagerTest, TheHandPanelSetsTheSimulatedNodesSwitchesOnChangesOnly) {
  _sInterfaceJvsManager::setTransport(nullptr);
  _sInterfaceJvsManager::setSimulatedNodeCount(2);
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 2);
  SimulatedNode* far = _sInterfaceJvsManager::getSimulatedNode(1);
  ASSERT_EQ(far->address(), 1);
  struct Row {
    uint32_t button;
    int player;
    uint8_t mask;
  };
  // The two lever buttons are the up and down switches of the second player. The others all belong
  // to the first.
  const Row rows[] = {
      {arcade::kHAND_START, 0, kPLAYER_START},   {arcade::kHAND_VIEW_CHANGE, 0, kPLAYER_PUSH1},
      {arcade::kHAND_UP, 0, kPLAYER_UP},         {arcade::kHAND_DOWN, 0, kPLAYER_DOWN},
      {arcade::kHAND_LEFT, 0, kPLAYER_LEFT},     {arcade::kHAND_RIGHT, 0, kPLAYER_RIGHT},
      {arcade::kHAND_LEVER_UP, 1, kPLAYER_UP},   {arcade::kHAND_LEVER_DOWN, 1, kPLAYER_DOWN},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    EXPECT_TRUE(arcade::setHandPanelButtons(r.button));
    EXPECT_EQ(far->playerSwitches(r.player, 0), r.mask);
    // 1 - player is the other player, whose switches must not move.
    EXPECT_EQ(far->playerSwitches(1 - r.player, 0), 0);
    cycle();
    // Each player takes kPlayerBytes in the record, so the second player's first byte lies that
    // far in.
    EXPECT_EQ(node0().ucPlayerSw[r.player * _sJvsNodeInfo::kPlayerBytes], r.mask) << "the game reads it from the node";
    // Letting go is a change too, and the call returns true for it: the result says that there is
    // a panel node, not that a switch was set.
    EXPECT_TRUE(arcade::setHandPanelButtons(0));
    EXPECT_EQ(far->playerSwitches(r.player, 0), 0);
  }
  // A switch set otherwise stays while its button rests, and a held button sets it only once.
  far->setSwitch(0, 0, kPLAYER_SERVICE | kPLAYER_START, true);
  // Only the right button has changed since the last call. The start button rests as before, so
  // the start switch set directly on the node isn't cleared.
  arcade::setHandPanelButtons(arcade::kHAND_RIGHT);
  EXPECT_EQ(far->playerSwitches(0, 0), kPLAYER_SERVICE | kPLAYER_START | kPLAYER_RIGHT);
  far->setSwitch(0, 0, kPLAYER_RIGHT, false);
  // The button is still held, so this call brings no change and the switch cleared by hand stays
  // off.
  arcade::setHandPanelButtons(arcade::kHAND_RIGHT);
  EXPECT_EQ(far->playerSwitches(0, 0), kPLAYER_SERVICE | kPLAYER_START);
  arcade::setHandPanelButtons(0);
  // Letting go of the right button touches its own switch only. Writing the whole button state
  // would have cleared the service and start switches here.
  EXPECT_EQ(far->playerSwitches(0, 0), kPLAYER_SERVICE | kPLAYER_START);
  EXPECT_EQ(_sInterfaceJvsManager::getSimulatedNode(0)->playerSwitches(0, 0), 0) << "the near node is not the panel";

  // A bus of its own (or real nodes): nothing changes.
  SimulatedNode& own = addNode();
  // The node on this bus is simulated as well and gets address 1, but the panel works only on the
  // manager's built-in nodes. The call has to say so with false and leave the switches alone.
  _sInterfaceJvsManager::setTransport(&bus_);
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  EXPECT_FALSE(arcade::setHandPanelButtons(arcade::kHAND_START));
  EXPECT_EQ(own.playerSwitches(0, 0), 0);
}
