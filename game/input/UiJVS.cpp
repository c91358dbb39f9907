// The cabinet's input driver on the JVS I/O board.
#include "game/input/UiJVS.h"

#include "cabinet/CabinetControls.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "engine/system/Interface.h"
#include "game/input/UiHost.h"

#include <X11/keysym.h>

#include <algorithm>

int8_t cUiJVS::nSteerAdj = 0;
uint8_t cUiJVS::nAccAdjMin = 32;
uint8_t cUiJVS::nAccAdjMax = 208;
uint8_t cUiJVS::nBrkAdjMin = 32;
uint8_t cUiJVS::nBrkAdjMax = 208;

namespace {

using arcade::jvs::NodeFeatures;

struct Requirement {
  const char* what;
  bool (*met)(const NodeFeatures& f);
};
// What the cabinet needs of its first node: the player 1 buttons and the lever on player 2,
// the wheel and both pedals, and a coin slot.
const Requirement kRequirements[] = {
    {"two players", [](const NodeFeatures& f) { return f.players >= 2; }},
    {"seven switches per player", [](const NodeFeatures& f) { return f.switchesPerPlayer >= 7; }},
    {"three analog channels", [](const NodeFeatures& f) { return f.analogChannels >= 3; }},
    {"a coin slot", [](const NodeFeatures& f) { return f.coinSlots >= 1; }},
};

struct SwitchBit {
  int32_t player;
  uint8_t mask;  // of the player's first switch byte
  uint32_t buttons;
  uint32_t panel;  // the hand panel's button that sets the switch on the stand-in node, or 0
};
const SwitchBit kSwitchMap[] = {
    {0, arcade::jvs::kPLAYER_START, cUi::kBTN_START, arcade::kHAND_START},
    {0, arcade::jvs::kPLAYER_PUSH1, cUi::kBTN_VIEW, arcade::kHAND_VIEW_CHANGE},
    {0, arcade::jvs::kPLAYER_SERVICE, cUi::kBTN_SERVICE, 0},
    {0, arcade::jvs::kPLAYER_UP, cUi::kBTN_UP | cUi::kBTN_UP2, arcade::kHAND_UP},
    {0, arcade::jvs::kPLAYER_DOWN, cUi::kBTN_DOWN | cUi::kBTN_DOWN2, arcade::kHAND_DOWN},
    {0, arcade::jvs::kPLAYER_LEFT, cUi::kBTN_LEFT | cUi::kBTN_STEP_LEFT, arcade::kHAND_LEFT},
    {0, arcade::jvs::kPLAYER_RIGHT, cUi::kBTN_RIGHT | cUi::kBTN_STEP_RIGHT, arcade::kHAND_RIGHT},
    // The shift lever on player 2: up is one gear up, down one gear down.
    {1, arcade::jvs::kPLAYER_UP, cUi::kBTN_SHIFT_UP | cUi::kBTN_DOWN2, arcade::kHAND_LEVER_UP},
    {1, arcade::jvs::kPLAYER_DOWN, cUi::kBTN_SHIFT_DOWN | cUi::kBTN_UP2, arcade::kHAND_LEVER_DOWN},
};

constexpr uint8_t kLampAddress = 1;
// A node that stopped answering for this many frames reads as released: a pulled cable must
// not leave the accelerator down.
constexpr int32_t kLostFrames = 30;

const _sJvsNodeInfo* firstNode() {
  if (_sInterfaceJvsManager::_nDetectNodes <= 0) return nullptr;
  return _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0);
}

}  // namespace

cUiJVS::cUiJVS() {
  _sInterfaceJvsManager::initialize();
  cUiHost& host = cUiHost::get();
  nSteerAdj = host.getSteeringOffset();
  if (host.isTestMode()) {
    _sInterfaceJvsManager::setUseCredit(false);
    return;
  }
  if (host.toleratesMissingNodes() || host.getErrorCode() != 0) return;
  const _sJvsNodeInfo* node = firstNode();
  if (node == nullptr) {
    host.setErrorCode(kErrorNoNode);
  } else if (!meetsRequirements(*node)) {
    host.setErrorCode(kErrorNodeUnfit);
  }
}

cUiJVS::~cUiJVS() = default;

bool cUiJVS::meetsRequirements(const _sJvsNodeInfo& node) {
  for (const Requirement& r : kRequirements) {
    if (!r.met(node.features)) return false;
  }
  return true;
}

uint8_t cUiJVS::scalePedal(uint8_t raw, uint8_t& min, uint8_t& max) {
  if (raw < min) min = raw;
  if (raw > max) max = raw;
  // A range of one value cannot be scaled; such a pedal reads as released.
  if (max <= min) return 0;
  return static_cast<uint8_t>((raw - min) * 255 / (max - min));
}

int8_t cUiJVS::steeringPosition(uint8_t raw, int8_t adjust) {
  // Limited rather than wrapped: a wheel at full lock must not read as full lock the other way.
  const int32_t position = static_cast<int32_t>(raw) + adjust - 128;
  return static_cast<int8_t>(std::clamp(position, -128, 127));
}

int32_t cUiJVS::stepInterval(int32_t position) {
  // 1 just past the threshold, 63 at full lock either way (127 right, -128 left).
  const int32_t beyond = std::clamp((position < 0 ? -position : position) - kStepThreshold, 1, 63);
  return kStepSlowest - (kStepSlowest - kStepFastest) * (beyond - 1) / 62;
}

uint32_t cUiJVS::stepBits(int8_t steer) {
  uint32_t bits = 0;
  auto side = [&](int32_t index, bool beyond, uint32_t bit) {
    if (!beyond) {
      _stepCountdown[index] = 0;
      return;
    }
    // One tick as the wheel passes the threshold, then one every interval frames.
    if (_stepCountdown[index] == 0) {
      bits |= bit;
      _stepCountdown[index] = stepInterval(steer);
    }
    --_stepCountdown[index];
  };
  side(0, steer < -kStepThreshold, kBTN_STEP_LEFT);
  side(1, steer > kStepThreshold, kBTN_STEP_RIGHT);
  return bits;
}

void cUiJVS::getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) {
  buttons = readKeyAssignments(kKEYS_JVS);
  accel = 0;
  brake = 0;
  steer = 0;

  const _sJvsNodeInfo* node = firstNode();
  if (node != nullptr) _lostFrames = node->bAnswered ? 0 : std::min(_lostFrames + 1, kLostFrames);
  if (node != nullptr && _lostFrames < kLostFrames) {
    // A switch the hand panel held in this frame or the last is the keyboard's, whose own bits
    // are in already: the node's copy, an exchange late, would bridge the frame a key reads up
    // between two presses, and the second press would be lost.
    const uint32_t panel = _panelHeld[0] | _panelHeld[1];
    for (const SwitchBit& s : kSwitchMap) {
      if ((s.panel & panel) != 0) continue;
      if ((node->ucPlayerSw[s.player * _sJvsNodeInfo::kPlayerBytes] & s.mask) != 0) buttons |= s.buttons;
    }
    if ((node->ucSystemSw & arcade::jvs::kSYSTEM_TEST) != 0) buttons |= kBTN_TEST;
    const uint8_t channels = node->features.analogChannels;
    if (channels >= 1) steer = steeringPosition(node->getAnalog8(0), nSteerAdj);
    if (channels >= 2) accel = scalePedal(node->getAnalog8(1), nAccAdjMin, nAccAdjMax);
    if (channels >= 3) brake = scalePedal(node->getAnalog8(2), nBrkAdjMin, nBrkAdjMax);
  }

  // Without a JVS board the first two DIP switches stand in for TEST and SERVICE.
  buttons |= cabinetSwitchButtons(_sInterfaceJvsManager::_nPushswData, _sInterfaceJvsManager::_nDipswData,
                                  _sInterfaceJvsManager::_nDetectNodes <= 0);

  if (accel > kPEDAL_THRESHOLD) buttons |= kBTN_ACCEL;
  if (brake > kPEDAL_THRESHOLD) buttons |= kBTN_BRAKE;
  // The stand-in's arrows give their steps themselves (the key table's step bits, in the
  // frame a key goes down); the wheel they ramp reaches the threshold frames later and would
  // tick the same bits as a press of its own: a second step after a short press, or no gap
  // between two quick ones.
  const uint32_t ticks = stepBits(steer);
  if (!_standInWheel) buttons |= ticks;
}

void cUiJVS::handleStandInKeys() {
  // The coin goes where the cabinet's coins come from (the cabinet library knows which).
  if (_sInterface::checkKeyboardTrg(XK_F12)) arcade::insertCoinByHand(0);
  // The panel's buttons reach the simulated node's switches (the cabinet library applies them
  // only to a simulated bus), so that what reads the node sees them as the cabinet's.
  const uint32_t panel = handPanelButtons(_sInterface::getStatus(0));
  _panelHeld[1] = _panelHeld[0];
  _panelHeld[0] = arcade::setHandPanelButtons(panel) ? panel : 0;
  // The wheel and pedals on the arrows and on a and d (not Up and Down: they move the menus).
  struct AxisKey {
    unsigned long key, other;
    uint32_t axis;
  };
  static const AxisKey kAxisKeys[] = {
      {XK_Left, XK_KP_Left, arcade::kHAND_WHEEL_LEFT},
      {XK_Right, XK_KP_Right, arcade::kHAND_WHEEL_RIGHT},
      {'a', 'A', arcade::kHAND_GAS},
      {'d', 'D', arcade::kHAND_BRAKE},
  };
  uint32_t axes = 0;
  for (const AxisKey& k : kAxisKeys) {
    if (_sInterface::checkKeyboardSts(k.key) || _sInterface::checkKeyboardSts(k.other)) axes |= k.axis;
  }
  _standInWheel = arcade::setHandPanelAxes(axes);
}

uint32_t cUiJVS::handPanelButtons(uint32_t keyboard) {
  struct PanelKey {
    uint32_t keys;
    uint32_t buttons;
  };
  static const PanelKey kPanelKeys[] = {
      {_sInterface::kKEY_SPACE | _sInterface::kKEY_RETURN, arcade::kHAND_START},
      {_sInterface::kKEY_SHIFT, arcade::kHAND_VIEW_CHANGE},
      {_sInterface::kKEY_PAGE_UP, arcade::kHAND_UP},
      {_sInterface::kKEY_PAGE_DOWN, arcade::kHAND_DOWN},
      {_sInterface::kKEY_Z, arcade::kHAND_LEFT | arcade::kHAND_LEVER_DOWN},
      {_sInterface::kKEY_X, arcade::kHAND_RIGHT | arcade::kHAND_LEVER_UP},
  };
  uint32_t buttons = 0;
  for (const PanelKey& k : kPanelKeys) {
    if ((keyboard & k.keys) != 0) buttons |= k.buttons;
  }
  return buttons;
}

void cUiJVS::initialize() {
  if (_sInterfaceJvsManager::_nDetectNodes == 1) _sInterfaceJvsManager::executeReq();
}

void cUiJVS::terminate() {
  if (_sInterfaceJvsManager::_nDetectNodes > 0) {
    const uint8_t off[2] = {0, 0};
    const _sJvsNodeInfo* node = firstNode();
    const int32_t count = std::min<int32_t>(2, node->features.generalOutputBytes());
    if (count > 0 && _sInterfaceJvsManager::setGeneralOutput(kLampAddress, count, off) == 0) {
      _sInterfaceJvsManager::executeReq();
      _sInterfaceJvsManager::executeAck();
    }
  }
  _sInterfaceJvsManager::terminate();
}

void cUiJVS::execute() {
  handleStandInKeys();
  _sInterfaceJvsManager::executeAck();
  cUi::execute();
}

void cUiJVS::postExecute() {
  const _sJvsNodeInfo* node = firstNode();
  if (node != nullptr && node->ucAddress == kLampAddress) {
    const uint8_t lamps[2] = {static_cast<uint8_t>(ulLamp), static_cast<uint8_t>(ulLamp >> 8)};
    const int32_t count = std::min<int32_t>(2, node->features.generalOutputBytes());
    // Refused when another request for the node is queued (the output test's): that one goes.
    if (count > 0) _sInterfaceJvsManager::setGeneralOutput(kLampAddress, count, lamps);
  }
  _sInterfaceJvsManager::executeReq();
}
