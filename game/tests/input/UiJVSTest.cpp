// The cabinet's input driver on simulated JVS nodes: detection errors, the switch mapping,
// pedals and wheel, steering ticks, lamps and the stand-in keys.
#include "cabinet/CabinetControls.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "game/input/UiJVS.h"
#include "game/tests/input/InputFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace arcade::jvs;
using arcade::board::BaseBoard;

namespace {

class UiJVSTest : public input_test::InputFixture {
protected:
  // One frame as the application runs it: the driver's execute early, postExecute at the end.
  void frame(cUiJVS& ui) {
    engineFrame();
    ui.execute();
    ui.postExecute();
  }
  std::unique_ptr<cUiJVS> start() {
    auto ui = std::make_unique<cUiJVS>();
    ui->initialize();
    if (_sInterfaceJvsManager::_nDetectNodes != 1) _sInterfaceJvsManager::executeReq();
    return ui;
  }
};

}  // namespace

TEST_F(UiJVSTest, NoNodeIsError11) {
  auto ui = start();
  EXPECT_EQ(_sInterfaceJvsManager::_nDetectNodes, 0);
  EXPECT_EQ(host_.errorCode, cUiJVS::kErrorNoNode);
  EXPECT_TRUE(_sInterfaceJvsManager::_bUseCredit);
}

TEST_F(UiJVSTest, ANodeWithoutAnalogInputsIsError12) {
  addNode(NodeConfig::withoutAnalog());
  auto ui = start();
  EXPECT_EQ(_sInterfaceJvsManager::_nDetectNodes, 1);
  EXPECT_EQ(host_.errorCode, cUiJVS::kErrorNodeUnfit);
}

TEST_F(UiJVSTest, TheCabinetNodeIsNoError) {
  addNode();
  auto ui = start();
  EXPECT_EQ(host_.errorCode, 0);
  EXPECT_TRUE(cUiJVS::meetsRequirements(*_sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0)));
}

TEST_F(UiJVSTest, RequirementsOfTheFirstNode) {
  struct Row {
    const char* name;
    void (*change)(NodeFeatures&);
    bool meets;
  };
  const Row rows[] = {
      {"the cabinet node", [](NodeFeatures&) {}, true},
      {"one player", [](NodeFeatures& f) { f.players = 1; }, false},
      {"six switches", [](NodeFeatures& f) { f.switchesPerPlayer = 6; }, false},
      {"two analog channels", [](NodeFeatures& f) { f.analogChannels = 2; }, false},
      {"no coin slot", [](NodeFeatures& f) { f.coinSlots = 0; }, false},
      {"no outputs", [](NodeFeatures& f) { f.generalOutputs = 0; }, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    _sJvsNodeInfo info{};
    info.features = NodeConfig().features;
    r.change(info.features);
    EXPECT_EQ(cUiJVS::meetsRequirements(info), r.meets);
  }
}

TEST_F(UiJVSTest, TestModeGivesNoErrorAndSwitchesCreditsOff) {
  host_.testMode = true;
  auto ui = start();  // no node at all
  EXPECT_EQ(host_.errorCode, 0);
  EXPECT_FALSE(_sInterfaceJvsManager::_bUseCredit);
}

TEST_F(UiJVSTest, ToleranceAndAPendingErrorLeaveTheErrorAlone) {
  host_.tolerate = true;
  {
    auto ui = start();
    EXPECT_EQ(host_.errorCode, 0);
  }
  host_.tolerate = false;
  host_.errorCode = 5;
  auto ui = start();
  EXPECT_EQ(host_.errorCode, 5);
}

TEST_F(UiJVSTest, NodeSwitchBytesToLogicalBits) {
  SimulatedNode& node = addNode();
  auto ui = start();
  struct Row {
    const char* name;
    int player;  // -1: the system byte
    uint8_t mask;
    uint32_t bits;
  };
  const Row rows[] = {
      {"START", 0, kPLAYER_START, cUi::kBTN_START},
      {"VIEW CHANGE", 0, kPLAYER_PUSH1, cUi::kBTN_VIEW},
      {"UP", 0, kPLAYER_UP, cUi::kBTN_UP | cUi::kBTN_UP2},
      {"DOWN", 0, kPLAYER_DOWN, cUi::kBTN_DOWN | cUi::kBTN_DOWN2},
      {"LEFT", 0, kPLAYER_LEFT, cUi::kBTN_LEFT | cUi::kBTN_STEP_LEFT},
      {"RIGHT", 0, kPLAYER_RIGHT, cUi::kBTN_RIGHT | cUi::kBTN_STEP_RIGHT},
      {"SERVICE of player 1", 0, kPLAYER_SERVICE, cUi::kBTN_SERVICE},
      {"lever up", 1, kPLAYER_UP, cUi::kBTN_SHIFT_UP | cUi::kBTN_DOWN2},
      {"lever down", 1, kPLAYER_DOWN, cUi::kBTN_SHIFT_DOWN | cUi::kBTN_UP2},
      {"TEST of the system byte", -1, kSYSTEM_TEST, cUi::kBTN_TEST},
      {"START of player 2", 1, kPLAYER_START, 0},
      {"PUSH2", 0, kPLAYER_PUSH2, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.player < 0) {
      node.setSystemSwitches(r.mask);
    } else {
      node.setPlayerSwitches(r.player, 0, r.mask);
    }
    frame(*ui);  // the exchange started at the end of this frame ...
    frame(*ui);  // ... is read in the next
    EXPECT_EQ(ui->ulSts, r.bits);
    EXPECT_EQ(ui->ulTrg, r.bits);
    frame(*ui);
    EXPECT_EQ(ui->ulSts, r.bits);
    EXPECT_EQ(ui->ulTrg, 0u) << "already held in the previous frame";
    node.setSystemSwitches(0);
    node.setPlayerSwitches(r.player < 0 ? 0 : r.player, 0, 0);
    frame(*ui);
    frame(*ui);
    EXPECT_EQ(ui->ulSts, 0u);
  }
}

TEST_F(UiJVSTest, TestAndServiceFromEachSource) {
  struct Row {
    const char* name;
    bool withNode;
    void (*set)(SimulatedNode*);
    uint32_t bits;
    uint8_t systemByte;
  };
  const Row rows[] = {
      {"JVS system switch", true, [](SimulatedNode* n) { n->setSystemSwitches(kSYSTEM_TEST); }, cUi::kBTN_TEST,
       cUi::kSYSTEM_TEST},
      {"player-1 SERVICE", true, [](SimulatedNode* n) { n->setPlayerSwitches(0, 0, kPLAYER_SERVICE); },
       cUi::kBTN_SERVICE, cUi::kSYSTEM_SERVICE},
      {"push TEST", true, [](SimulatedNode*) { BaseBoard::instance().setPushSwitch(0, true); }, cUi::kBTN_TEST,
       cUi::kSYSTEM_TEST},
      {"push SERVICE", true, [](SimulatedNode*) { BaseBoard::instance().setPushSwitch(1, true); }, cUi::kBTN_SERVICE,
       cUi::kSYSTEM_SERVICE},
      {"push TEST without JVS", false, [](SimulatedNode*) { BaseBoard::instance().setPushSwitch(0, true); },
       cUi::kBTN_TEST, cUi::kSYSTEM_TEST},
      {"DIP 1 with JVS is no TEST", true, [](SimulatedNode*) { BaseBoard::instance().setDipSwitch(1, true); }, 0, 0},
      {"DIP 1 without JVS", false, [](SimulatedNode*) { BaseBoard::instance().setDipSwitch(1, true); },
       cUi::kBTN_TEST, cUi::kSYSTEM_TEST},
      {"DIP 2 without JVS", false, [](SimulatedNode*) { BaseBoard::instance().setDipSwitch(2, true); },
       cUi::kBTN_SERVICE, cUi::kSYSTEM_SERVICE},
      {"DIP 3", true, [](SimulatedNode*) { BaseBoard::instance().setDipSwitch(3, true); }, cUi::kBTN_DIP3, 0},
      {"DIP 4 without JVS", false, [](SimulatedNode*) { BaseBoard::instance().setDipSwitch(4, true); },
       cUi::kBTN_DIP4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    SimulatedNode* node = r.withNode ? &addNode() : nullptr;
    auto ui = start();
    r.set(node);
    frame(*ui);
    frame(*ui);
    EXPECT_EQ(ui->ulSts, r.bits);
    EXPECT_EQ(ui->ucSystemSw, r.systemByte);
    ui.reset();
    bus_.detachAll();
    nodes_.clear();
  }
}

TEST_F(UiJVSTest, PedalRangeWideningAndScaling) {
  struct Row {
    uint8_t raw, min, max;
    uint8_t out, minAfter, maxAfter;
  };
  const Row rows[] = {
      {32, 32, 208, 0, 32, 208},      // at the bottom of the range
      {208, 32, 208, 255, 32, 208},   // at the top
      {120, 32, 208, 127, 32, 208},   // (120 - 32) * 255 / 176
      {10, 32, 208, 0, 10, 208},      // below: the range widens
      {240, 32, 208, 255, 32, 240},   // above
      {100, 100, 100, 0, 100, 100},   // a range of one value
  };
  for (const Row& r : rows) {
    uint8_t min = r.min;
    uint8_t max = r.max;
    EXPECT_EQ(cUiJVS::scalePedal(r.raw, min, max), r.out) << int(r.raw);
    EXPECT_EQ(min, r.minAfter);
    EXPECT_EQ(max, r.maxAfter);
  }

  // Through the driver: gas on channel 1, brake on channel 2, each with its own range.
  SimulatedNode& node = addNode();
  auto ui = start();
  node.setAnalog8(1, 120);
  node.setAnalog8(2, 240);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->ucAccel, 127);
  EXPECT_EQ(ui->ucBrake, 255);
  EXPECT_EQ(cUiJVS::nBrkAdjMax, 240);
  EXPECT_EQ(cUiJVS::nAccAdjMax, 208);
  EXPECT_EQ(ui->ulSts & (cUi::kBTN_ACCEL | cUi::kBTN_BRAKE), static_cast<uint32_t>(cUi::kBTN_ACCEL | cUi::kBTN_BRAKE));
  // 100 of 255 is not beyond the threshold; 101 is.
  cUiJVS::nAccAdjMin = 0;
  cUiJVS::nAccAdjMax = 255;
  node.setAnalog8(1, 100);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->ucAccel, 100);
  EXPECT_EQ(ui->ulSts & cUi::kBTN_ACCEL, 0u);
  node.setAnalog8(1, 101);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->ulTrg & cUi::kBTN_ACCEL, static_cast<uint32_t>(cUi::kBTN_ACCEL));
}

TEST_F(UiJVSTest, SteeringOffset) {
  struct Row {
    uint8_t raw;
    int8_t adjust;
    int8_t position;
  };
  const Row rows[] = {
      {0x80, 0, 0},     {0x70, 0x10, 0},  {0x90, -0x10, 0}, {0xFF, 0, 127},   {0x00, 0, -128},
      {0xF0, 40, 127},  // limited, not wrapped to the other side
      {0x10, -40, -128},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(cUiJVS::steeringPosition(r.raw, r.adjust), r.position) << int(r.raw) << " " << int(r.adjust);
  }

  // The offset starts from the host (the EEPROM settings) and applies to the wheel reading.
  host_.steeringOffset = 0x10;
  SimulatedNode& node = addNode();
  auto ui = start();
  EXPECT_EQ(cUiJVS::nSteerAdj, 0x10);
  node.setAnalog8(0, 0x70);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->scSteer, 0);
  // The calibration's rule, 0x80 - raw, centres the wheel where it stands.
  node.setAnalog8(0, 0x5A);
  cUiJVS::nSteerAdj = static_cast<int8_t>(0x80 - 0x5A);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->scSteer, 0);
}

TEST_F(UiJVSTest, TheWheelHeldOverTicksFasterTheFurtherItIsTurned) {
  EXPECT_EQ(cUiJVS::stepInterval(65), cUiJVS::kStepSlowest);
  EXPECT_EQ(cUiJVS::stepInterval(-128), cUiJVS::kStepFastest);
  EXPECT_GT(cUiJVS::stepInterval(80), cUiJVS::stepInterval(110));

  SimulatedNode& node = addNode();
  auto ui = start();
  auto pressedFrames = [&](uint8_t raw, int frames, uint32_t bit) {
    node.setAnalog8(0, raw);
    frame(*ui);  // the reading arrives with the next frame
    std::vector<int> at;
    for (int f = 0; f < frames; ++f) {
      frame(*ui);
      if ((ui->ulTrg & bit) != 0) at.push_back(f);
    }
    return at;
  };
  // Full lock right: a tick every 4 frames, the first at once.
  EXPECT_EQ(pressedFrames(0xFF, 12, cUi::kBTN_STEP_RIGHT), (std::vector<int>{0, 4, 8}));
  // Back inside the threshold: nothing, and the left side has not ticked.
  EXPECT_TRUE(pressedFrames(0x80 + 64, 30, cUi::kBTN_STEP_RIGHT).empty());
  // Just past the threshold to the left: every 24 frames.
  EXPECT_EQ(pressedFrames(0x80 - 65, 50, cUi::kBTN_STEP_LEFT), (std::vector<int>{0, 24, 48}));
}

TEST_F(UiJVSTest, LampsGoToNode1UnlessAnotherRequestIsQueued) {
  SimulatedNode& node = addNode();
  auto ui = start();
  cUi::lightPatternMask[0] = 0x80 | 0x4000;  // START and RIGHT
  host_.time = 0;
  cUi::restartLightPattern();
  host_.time = 600;
  frame(*ui);
  frame(*ui);  // the lamps of the first frame went out with its exchange
  ASSERT_EQ(node.generalOutputBytes(), 2);
  EXPECT_EQ(node.generalOutput()[0], 0x80);
  EXPECT_EQ(node.generalOutput()[1], 0x40);

  // The output test queues its bytes during the tick; the lamp state does not replace them.
  const uint8_t test[2] = {0x01, 0x80};
  engineFrame();
  ui->execute();
  ASSERT_EQ(_sInterfaceJvsManager::setGeneralOutput(1, 2, test), 0);
  ui->postExecute();
  ui->execute();
  EXPECT_EQ(node.generalOutput()[0], 0x01);
  EXPECT_EQ(node.generalOutput()[1], 0x80);

  // Off in the blink's dark half.
  host_.time = 1100;
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(node.generalOutput()[0], 0);
  EXPECT_EQ(node.generalOutput()[1], 0);

  // terminate puts the lamps out.
  host_.time = 600;
  frame(*ui);
  frame(*ui);
  ASSERT_EQ(node.generalOutput()[0], 0x80);
  ui->terminate();
  EXPECT_EQ(node.generalOutput()[0], 0);
  EXPECT_EQ(_sInterfaceJvsManager::_nDetectNodes, 0);
}

TEST_F(UiJVSTest, ASilentNodeReadsAsReleasedAfterHalfASecond) {
  SimulatedNode& node = addNode();
  auto ui = start();
  cUiJVS::nAccAdjMin = 0;
  cUiJVS::nAccAdjMax = 255;
  node.setAnalog8(1, 255);
  node.setPlayerSwitches(0, 0, kPLAYER_START);
  frame(*ui);
  frame(*ui);
  ASSERT_EQ(ui->ucAccel, 255);
  bus_.setReplyFilter([](std::vector<uint8_t>& b) { b.clear(); });
  // The first of these frames still reads the answer to the request sent before the gap.
  for (int i = 0; i < 30; ++i) frame(*ui);
  EXPECT_EQ(ui->ucAccel, 255) << "a short gap keeps the last reading";
  frame(*ui);
  EXPECT_EQ(ui->ucAccel, 0);
  EXPECT_EQ(ui->ulSts & cUi::kBTN_START, 0u);
  bus_.setReplyFilter(nullptr);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->ucAccel, 255);
}

TEST_F(UiJVSTest, TheStandInKeysDropACoinAndHoldTestAndService) {
  // The built-in stand-in: its node 1 counts the coin, and the manager hands it on.
  _sInterfaceJvsManager::setTransport(nullptr);
  _sInterfaceJvsManager::setSimulatedNodeCount(1);
  auto ui = start();
  ASSERT_EQ(_sInterfaceJvsManager::_nDetectNodes, 1);
  press(XK_F12);
  frame(*ui);
  release(XK_F12);
  EXPECT_EQ(_sInterfaceJvsManager::getSimulatedNode(0)->coinCount(0), 1);
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(_sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0)->usCoin[0], 1)
      << "read by the exchange (the board is not open here, so the coin waits on the node)";

  press(XK_F9);
  press(XK_F10);
  frame(*ui);
  EXPECT_EQ(ui->ulTrg & (cUi::kBTN_TEST | cUi::kBTN_SERVICE), static_cast<uint32_t>(cUi::kBTN_TEST | cUi::kBTN_SERVICE));
}

namespace {

// A bus whose nodes are real as far as the driver can tell: it passes every byte on to the
// in-process nodes but takes no coin by hand.
class WireOnly : public Transport {
public:
  explicit WireOnly(Transport& wire) : wire_(wire) {}
  bool send(const uint8_t* bytes, size_t count) override { return wire_.send(bytes, count); }
  size_t receive(uint8_t* buffer, size_t capacity, int32_t timeoutMs) override {
    return wire_.receive(buffer, capacity, timeoutMs);
  }
  Sense sense() const override { return wire_.sense(); }

private:
  Transport& wire_;
};

}  // namespace

TEST_F(UiJVSTest, TheCoinKeyGoesToTheBusNodeOrElseToTheBaseBoard) {
  const vantortest::TempDir state("game-coin-");
  ASSERT_TRUE(state.made());
  BaseBoard& board = BaseBoard::instance();
  ASSERT_TRUE(board.open(state.path().c_str()));
  WireOnly wire(bus_);
  struct Row {
    const char* name;
    Transport* transport;
    uint16_t nodeCoins;
    uint32_t boardCoins;
  };
  const Row rows[] = {
      {"simulated nodes take it at address 1", &bus_, 1, 0},
      {"a real bus leaves it to the board", &wire, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bus_.detachAll();
    nodes_.clear();
    SimulatedNode& node = addNode();
    _sInterfaceJvsManager::setTransport(r.transport);
    auto ui = start();
    ASSERT_EQ(node.address(), 1);
    const uint32_t boardBefore = board.coinCounter(0);
    engineFrame();  // the last row's tap over: the key up for a frame
    press(XK_F12);
    engineFrame();
    ui->execute();  // the stand-in keys only; the exchange would take the node's coin off
    release(XK_F12);
    EXPECT_EQ(node.coinCount(0), r.nodeCoins);
    EXPECT_EQ(board.coinCounter(0) - boardBefore, r.boardCoins);
    ui.reset();
  }
  board.close();
}

namespace {

class StandInKeys : public UiJVSTest {
protected:
  // The built-in stand-in bus with its node 1, and a driver on it.
  std::unique_ptr<cUiJVS> startSimulated() {
    _sInterfaceJvsManager::setTransport(nullptr);
    _sInterfaceJvsManager::setSimulatedNodeCount(1);
    auto ui = start();
    return ui;
  }
  static SimulatedNode* panelNode() { return _sInterfaceJvsManager::getSimulatedNode(0); }
  // One frame's stand-in keys (the driver's early step).
  void keys(cUiJVS& ui) {
    engineFrame();
    ui.execute();
  }
};

}  // namespace

TEST_F(StandInKeys, TheArrowsRampTheWheelAndAAndDThePedals) {
  auto ui = startSimulated();
  ASSERT_NE(panelNode(), nullptr);
  struct Axis {
    unsigned long key;
    int channel;
    std::vector<uint8_t> held, released;  // the channel after each frame
  };
  const Axis axes[] = {
      {XK_Left, 0, {0x70, 0x60, 0x50, 0x40, 0x30, 0x20, 0x10, 0x00, 0x00}, {0x20, 0x40, 0x60, 0x80, 0x80}},
      {XK_Right, 0, {0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF, 0xFF}, {0xDF, 0xBF, 0x9F, 0x80, 0x80}},
      {'a', 1, {0x60, 0xA0, 0xE0, 0xFF, 0xFF}, {0xBF, 0x7F, 0x3F, 0x20, 0x20}},
      {'d', 2, {0x60, 0xA0, 0xE0, 0xFF}, {0xBF, 0x7F, 0x3F, 0x20}},
  };
  for (const Axis& a : axes) {
    SCOPED_TRACE(a.channel);
    press(a.key);
    for (uint8_t v : a.held) {
      keys(*ui);
      EXPECT_EQ(panelNode()->analog(a.channel) >> 8, v);
    }
    release(a.key);
    for (uint8_t v : a.released) {
      keys(*ui);
      EXPECT_EQ(panelNode()->analog(a.channel) >> 8, v);
    }
  }
  // Both arrows held: the wheel stays centred.
  press(XK_Left);
  press(XK_Right);
  keys(*ui);
  EXPECT_EQ(panelNode()->analog(0) >> 8, 0x80);
  release(XK_Left);
  release(XK_Right);
  // Up and Down stay the menus' keys: no pedal moves.
  press(XK_Up);
  press(XK_Down);
  keys(*ui);
  EXPECT_EQ(panelNode()->analog(1) >> 8, 0x20);
  EXPECT_EQ(panelNode()->analog(2) >> 8, 0x20);
  release(XK_Up);
  release(XK_Down);
}

TEST_F(StandInKeys, NothingMovesWithoutSimulatedNodes) {
  SimulatedNode& node = addNode();
  _sInterfaceJvsManager::setTransport(&bus_);
  auto ui = start();
  const uint16_t before[3] = {node.analog(0), node.analog(1), node.analog(2)};
  EXPECT_FALSE(arcade::setHandPanelAxes(arcade::kHAND_WHEEL_LEFT | arcade::kHAND_GAS));
  press(XK_Left);
  press('a');
  for (int i = 0; i < 5; ++i) keys(*ui);
  release(XK_Left);
  release('a');
  for (int c = 0; c < 3; ++c) EXPECT_EQ(node.analog(c), before[c]) << c;
}

TEST_F(StandInKeys, TheGasKeyPastTheThresholdIsTheAccelerator) {
  auto ui = startSimulated();
  frame(*ui);
  frame(*ui);
  EXPECT_EQ(ui->ulSts & cUi::kBTN_ACCEL, 0u);
  press('a');
  for (int i = 0; i < 8; ++i) frame(*ui);
  EXPECT_GT(ui->ucAccel, 100);
  EXPECT_NE(ui->ulSts & cUi::kBTN_ACCEL, 0u);
  release('a');
  for (int i = 0; i < 8; ++i) frame(*ui);
  EXPECT_EQ(ui->ulSts & cUi::kBTN_ACCEL, 0u);
  EXPECT_EQ(ui->ulSts & cUi::kBTN_BRAKE, 0u);
}

// z and x are a menu button and the shift lever at once: all of a key's direction bits go down
// in the frame the key does (the node's copy of the lever, a frame later, is no second press),
// whether the key is held for frames or tapped between two.
TEST_F(StandInKeys, TheLeverKeysGiveAllTheirDirectionsInOneFrame) {
  constexpr uint32_t kDirections = cUi::kBTN_STEP_LEFT | cUi::kBTN_STEP_RIGHT | cUi::kBTN_UP2 | cUi::kBTN_DOWN2;
  struct Key {
    unsigned long keysym;
    uint32_t directions;
  };
  const Key keys[] = {{XK_z, cUi::kBTN_STEP_LEFT | cUi::kBTN_UP2}, {XK_x, cUi::kBTN_STEP_RIGHT | cUi::kBTN_DOWN2}};
  auto ui = startSimulated();
  for (int f = 0; f < 3; ++f) frame(*ui);
  for (const Key& k : keys) {
    for (int held : {0, 1, 2, 5, 12}) {
      SCOPED_TRACE(testing::Message() << "key " << k.keysym << " held " << held << " frames");
      std::vector<uint32_t> pressed;
      press(k.keysym);
      if (held == 0) release(k.keysym);
      for (int f = 0; f < held + 6; ++f) {
        if (f == held && held > 0) release(k.keysym);
        frame(*ui);
        pressed.push_back(ui->ulTrg & kDirections);
      }
      EXPECT_EQ(pressed.front(), k.directions);
      for (size_t f = 1; f < pressed.size(); ++f) EXPECT_EQ(pressed[f], 0u) << "frame " << f;
    }
  }
}


// The arrows' steps on the stand-in: a press of Left or Right is one step, however long it is
// held and however short the gap before the next one; the wheel it ramps (it still turns)
// adds none of its own.
TEST_F(StandInKeys, AnArrowPressIsOneStepHoweverLongAndHoweverClose) {
  auto ui = startSimulated();
  for (int f = 0; f < 3; ++f) frame(*ui);
  for (int down = 1; down <= 12; ++down) {
    for (int up = 1; up <= 4; ++up) {
      SCOPED_TRACE(testing::Message() << down << " frames down, " << up << " up");
      int steps = 0, turned = 0;
      for (int tap = 0; tap < 4; ++tap) {
        press(XK_Left);
        for (int f = 0; f < down + up; ++f) {
          if (f == down) release(XK_Left);
          frame(*ui);
          steps += (ui->ulTrg & cUi::kBTN_STEP_LEFT) != 0 ? 1 : 0;
          turned = std::min<int>(turned, ui->scSteer);
        }
      }
      for (int f = 0; f < 12; ++f) {
        frame(*ui);
        steps += (ui->ulTrg & cUi::kBTN_STEP_LEFT) != 0 ? 1 : 0;
      }
      EXPECT_EQ(steps, 4);
      if (down >= 6) {
        EXPECT_LT(turned, -cUiJVS::kStepThreshold) << "the wheel turned";
      }
    }
  }
}

// The hand panel's keys reach the stand-in node as its switches, which the driver reads an
// exchange late; the keyboard gives their bits in the frame itself. A press of any of them is
// one press of each of its buttons, however short the gap before the next: the node's late
// copy of the last press must not fill the frame the key reads up in between.
TEST_F(StandInKeys, APanelKeyPressIsOnePressOfItsButtonsHoweverClose) {
  struct Key {
    unsigned long keysym;
    uint32_t buttons;
  };
  const Key keys[] = {
      {XK_space, cUi::kBTN_START},
      {XK_Shift_L, cUi::kBTN_VIEW},
      {XK_Page_Up, cUi::kBTN_UP | cUi::kBTN_UP2},
      {XK_Page_Down, cUi::kBTN_DOWN | cUi::kBTN_DOWN2},
      {XK_z, cUi::kBTN_LEFT | cUi::kBTN_STEP_LEFT | cUi::kBTN_SHIFT_DOWN | cUi::kBTN_UP2},
      {XK_x, cUi::kBTN_RIGHT | cUi::kBTN_STEP_RIGHT | cUi::kBTN_SHIFT_UP | cUi::kBTN_DOWN2},
  };
  constexpr int kTaps = 3;
  auto ui = startSimulated();
  for (int f = 0; f < 3; ++f) frame(*ui);
  for (const Key& k : keys) {
    for (int down = 0; down <= 4; ++down) {
      for (int up = 1; up <= 3; ++up) {
        SCOPED_TRACE(testing::Message() << "key " << k.keysym << ", " << down << " frames down, " << up << " up");
        std::vector<uint32_t> pressed;  // the key's buttons pressed in each frame they were
        for (int tap = 0; tap < kTaps; ++tap) {
          press(k.keysym);
          if (down == 0) release(k.keysym);  // a tap between two frames
          for (int f = 0; f < std::max(down, 1) + up; ++f) {
            if (f == down && down > 0) release(k.keysym);
            frame(*ui);
            if ((ui->ulTrg & k.buttons) != 0) pressed.push_back(ui->ulTrg & k.buttons);
          }
        }
        for (int f = 0; f < 6; ++f) {
          frame(*ui);
          if ((ui->ulTrg & k.buttons) != 0) pressed.push_back(ui->ulTrg & k.buttons);
        }
        EXPECT_EQ(pressed, std::vector<uint32_t>(kTaps, k.buttons));
      }
    }
  }
}
