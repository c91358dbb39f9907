// The cabinet's own controls: switches and the hand coin, over the base board and the JVS bus.
#include "cabinet/CabinetControls.h"

#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "cabinet/jvs/JvsTransport.h"
#include "cabinet/jvs/SimulatedNode.h"

namespace arcade {

namespace {

// The node whose coin mechanism a hand coin stands for: the far end of the chain.
constexpr uint8_t kHandCoinAddress = 1;

// The node the hand panel stands for: the one the game reads its controls from.
constexpr uint8_t kHandPanelAddress = 1;

struct PanelSwitch {
  uint32_t button;
  int player;
  uint8_t mask;  // of the player's first switch byte
};
const PanelSwitch kPanelSwitches[] = {
    {kHAND_START, 0, jvs::kPLAYER_START},     {kHAND_VIEW_CHANGE, 0, jvs::kPLAYER_PUSH1},
    {kHAND_UP, 0, jvs::kPLAYER_UP},           {kHAND_DOWN, 0, jvs::kPLAYER_DOWN},
    {kHAND_LEFT, 0, jvs::kPLAYER_LEFT},       {kHAND_RIGHT, 0, jvs::kPLAYER_RIGHT},
    {kHAND_LEVER_UP, 1, jvs::kPLAYER_UP},     {kHAND_LEVER_DOWN, 1, jvs::kPLAYER_DOWN},
};

// What the panel last gave, and to which node (a new bus starts with nothing held).
struct PanelState {
  const jvs::SimulatedNode* node = nullptr;
  uint32_t held = 0;
};
PanelState g_panel;

// The wheel and pedals the panel last gave (8-bit channel values), and to which node.
struct AxisState {
  const jvs::SimulatedNode* node = nullptr;
  int32_t wheel = kHandWheelCentre;
  int32_t gas = kHandPedalRest;
  int32_t brake = kHandPedalRest;
};
AxisState g_axes;

int32_t approach(int32_t value, int32_t target, int32_t step) {
  if (value < target) return value + step < target ? value + step : target;
  if (value > target) return value - step > target ? value - step : target;
  return value;
}

jvs::SimulatedNode* handPanelNode() {
  for (int32_t i = 0; i < _sInterfaceJvsManager::kMaxNodes; ++i) {
    jvs::SimulatedNode* node = _sInterfaceJvsManager::getSimulatedNode(i);
    if (node == nullptr) return nullptr;
    if (node->address() == kHandPanelAddress) return node;
  }
  return nullptr;
}

}  // namespace

bool setHandPanelButtons(uint32_t held) {
  jvs::SimulatedNode* node = handPanelNode();
  if (node == nullptr) {
    g_panel = PanelState();
    return false;
  }
  if (node != g_panel.node) g_panel = PanelState{node, 0};
  const uint32_t changed = held ^ g_panel.held;
  for (const PanelSwitch& s : kPanelSwitches) {
    if ((changed & s.button) != 0) node->setSwitch(s.player, 0, s.mask, (held & s.button) != 0);
  }
  g_panel.held = held;
  return true;
}

bool setHandPanelAxes(uint32_t held) {
  jvs::SimulatedNode* node = handPanelNode();
  if (node == nullptr) {
    g_axes = AxisState();
    return false;
  }
  if (node != g_axes.node) g_axes = AxisState{node};
  const bool left = (held & kHAND_WHEEL_LEFT) != 0;
  const bool right = (held & kHAND_WHEEL_RIGHT) != 0;
  const int32_t target = left == right ? kHandWheelCentre : (left ? 0x00 : 0xFF);
  g_axes.wheel = approach(g_axes.wheel, target, target == kHandWheelCentre ? kHandWheelReturn : kHandWheelStep);
  g_axes.gas = approach(g_axes.gas, (held & kHAND_GAS) != 0 ? 0xFF : kHandPedalRest, kHandPedalStep);
  g_axes.brake = approach(g_axes.brake, (held & kHAND_BRAKE) != 0 ? 0xFF : kHandPedalRest, kHandPedalStep);
  node->setAnalog8(0, static_cast<uint8_t>(g_axes.wheel));
  node->setAnalog8(1, static_cast<uint8_t>(g_axes.gas));
  node->setAnalog8(2, static_cast<uint8_t>(g_axes.brake));
  return true;
}

uint8_t getPushSwitches() { return board::BaseBoard::instance().pushSwitches(); }

uint8_t getDipSwitches() { return board::BaseBoard::instance().dipSwitches(); }

bool insertCoinByHand(int slot) {
  // Only a bus whose nodes have their addresses can take one; asking for the transport
  // otherwise would set up the stand-in bus as a side effect.
  if (_sInterfaceJvsManager::_nDetectNodes > 0) {
    jvs::Transport* bus = _sInterfaceJvsManager::getTransport();
    if (bus != nullptr && bus->dropCoin(kHandCoinAddress, slot)) return true;
  }
  return board::insertCoin(slot);
}

}  // namespace arcade
