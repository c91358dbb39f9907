// The development machine's input driver: keyboard and joystick.
#include "game/input/UiPc.h"

#include "cabinet/CabinetControls.h"
#include "engine/system/Interface.h"
#include "platform/Platform.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

cUiPc::JoystickAxes g_axes;
// Set by setJoystickAxes or by the first getJoystickAxes, whichever comes first, so the
// environment is read at most once and never overrides axes set earlier by code.
bool g_axesKnown = false;

bool held(unsigned long a, unsigned long b) { return _sInterface::checkKeyboardSts(a) || _sInterface::checkKeyboardSts(b); }

// Moves value towards target by at most step and stops exactly on it; a value already there stays.
int32_t approach(int32_t value, int32_t target, int32_t step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

// Moves p past the number only on success. Text without digits, a negative number and one beyond
// the last axis all fail, as does an overflowing one, which strtol returns as an extreme long.
bool parseAxis(const char*& p, int32_t* out) {
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  if (end == p || v < 0 || v >= _sInterface::kJoystickAxes) return false;
  *out = static_cast<int32_t>(v);
  p = end;
  return true;
}

}  // namespace

bool cUiPc::parseJoystickAxes(const char* text, JoystickAxes* axes) {
  if (text == nullptr || axes == nullptr) return false;
  JoystickAxes a;
  const char* p = text;
  // The || order matters: each part parses from where the last one stopped, and a text that ends
  // early fails the comma test before anything past its end is read.
  if (!parseAxis(p, &a.steering) || *p++ != ',' || !parseAxis(p, &a.gas) || *p++ != ',' || !parseAxis(p, &a.brake)) {
    return false;
  }
  if (*p == ',') {
    ++p;
    if (std::strcmp(p, "high") == 0) {
      a.rest = kREST_HIGH;
    } else if (std::strcmp(p, "low") == 0) {
      a.rest = kREST_LOW;
    } else {
      return false;
    }
  } else if (*p != '\0') {
    return false;
  }
  *axes = a;
  return true;
}

void cUiPc::setJoystickAxes(const JoystickAxes& axes) {
  g_axes = axes;
  g_axesKnown = true;
}

cUiPc::JoystickAxes cUiPc::getJoystickAxes() {
  if (!g_axesKnown) {
    // Set before parsing, so a malformed value is reported once and not on every call; the failed
    // parse leaves g_axes as it was.
    g_axesKnown = true;
    const char* env = std::getenv("VANTOR_JOYSTICK_AXES");
    if (env != nullptr && *env != '\0' && !parseJoystickAxes(env, &g_axes)) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "input: VANTOR_JOYSTICK_AXES=%s is not \"wheel,gas,brake[,high|low]\"\n",
                                env);
    }
  }
  return g_axes;
}

cUiPc::cUiPc() = default;

cUiPc::~cUiPc() = default;

void cUiPc::watchJoystick() {
  if (!_sInterface::isJoystickOpen()) return;
  const uint32_t opens = _sInterface::getJoystickOpenCount();
  // The rests are taken once per opening; a device opened again raises the count and has them read
  // anew.
  if (opens == _joystickOpens) return;
  // The frame that opened the device read the state it had then.
  const JoystickAxes axes = getJoystickAxes();
  _gasRest = _sInterface::getJoystickAxis(axes.gas);
  _brakeRest = _sInterface::getJoystickAxis(axes.brake);
  _joystickOpens = opens;
}

// Scales the distance from the rest to 0..255. With rest 32767 the travel is 65534, so an axis at
// 0 is pressed by 32767 and gives 127; an axis at -32768 is limited to the travel and gives 255.
uint8_t cUiPc::pedalOf(int32_t axis, int32_t rest) const {
  const JoystickAxes axes = getJoystickAxes();
  if (axes.rest == kREST_HIGH) rest = 32767;
  if (axes.rest == kREST_LOW) rest = -32767;
  const int32_t v = _sInterface::getJoystickAxis(axis);
  // Pressing moves away from the rest towards the axis's other end.
  const int32_t travel = rest > 0 ? rest + 32767 : 32767 - rest;
  const int32_t pressed = rest > 0 ? rest - v : v - rest;
  if (travel <= 0 || pressed <= 0) return 0;
  return static_cast<uint8_t>(std::min(pressed, travel) * 255 / travel);
}

void cUiPc::getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) {
  // Runs first because pedalOf below measures from the rests it stores.
  watchJoystick();
  buttons = readKeyAssignments(kKEYS_PC);
  if (held('a', 'A')) buttons |= kBTN_SHIFT_DOWN;
  if (held('s', 'S')) buttons |= kBTN_SHIFT_UP;
  if (_sInterface::checkKeyboardTrg(XK_F12)) arcade::insertCoinByHand(0);

  // The first two DIP switches always stand in for TEST and SERVICE here.
  buttons |= cabinetSwitchButtons(arcade::getPushSwitches(), arcade::getDipSwitches(), true);

  // The keyboard's wheel and pedals.
  const bool left = held(XK_Left, XK_KP_Left);
  const bool right = held(XK_Right, XK_KP_Right);
  // Both arrows together count as neither, and the wheel returns to centre.
  const int32_t target = left == right ? 0 : (left ? -128 : 127);
  _keySteer = approach(_keySteer, target, target == 0 ? kKeySteerReturn : kKeySteerStep);
  _keyAccel = approach(_keyAccel, held(XK_Up, XK_KP_Up) ? 255 : 0, kKeyPedalStep);
  _keyBrake = approach(_keyBrake, held(XK_Down, XK_KP_Down) ? 255 : 0, kKeyPedalStep);

  int32_t s = _keySteer;
  int32_t a = _keyAccel;
  int32_t b = _keyBrake;
  if (_sInterface::isJoystickOpen()) {
    const JoystickAxes axes = getJoystickAxes();
    // A shift, not a division: both ends of the axis (-32767 and 32767) reach full lock.
    const int32_t wheel = std::clamp(_sInterface::getJoystickAxis(axes.steering) >> 8, -128, 127);
    // The larger deflection wins, and a tie keeps the keyboard's, so a centred joystick does not
    // cancel the arrows.
    if (std::abs(wheel) > std::abs(s)) s = wheel;
    a = std::max<int32_t>(a, pedalOf(axes.gas, _gasRest));
    b = std::max<int32_t>(b, pedalOf(axes.brake, _brakeRest));
  }
  steer = static_cast<int8_t>(s);
  accel = static_cast<uint8_t>(a);
  brake = static_cast<uint8_t>(b);
}
