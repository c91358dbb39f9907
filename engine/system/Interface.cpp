// The engine's input service: ports with edges and repeat, the key table, the mouse and the
// joystick port.
#include "engine/system/Interface.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

#include "engine/window/Joystick.h"

namespace {

// Key table entry bits.
constexpr uint8_t kKeyHeld = 0x1;
constexpr uint8_t kKeyDownThisFrame = 0x2;
// Reads up in this frame although held: a press that waits for its own frame (below).
constexpr uint8_t kKeyUpThisFrame = 0x4;
// Was down in the previous frame's words.
constexpr uint8_t kKeyInLastFrame = 0x8;

// Presses remembered between two frames; a burst larger than this drops the rest's edges.
constexpr int32_t kMaxPressesPerFrame = 64;
// Keys held at once that are followed; beyond it a key's press still counts, its hold does not
// keep a second press of it apart.
constexpr int32_t kMaxHeldKeys = 64;

constexpr size_t kJoystickPathSize = 4096;
const char* const kDefaultJoystickPath = "/dev/input/js0";
constexpr int32_t kJoystickRetryFrames = 60;
constexpr int16_t kJoystickThreshold = 16384;

struct KeyBit {
  unsigned long keysym;
  uint32_t bit;
};

// The keyboard word: every key that sets a bit while held.
const KeyBit kKeyboardTable[] = {
    {XK_Up, _sInterface::kKEY_UP},
    {XK_KP_Up, _sInterface::kKEY_UP},
    {XK_Down, _sInterface::kKEY_DOWN},
    {XK_KP_Down, _sInterface::kKEY_DOWN},
    {XK_Left, _sInterface::kKEY_LEFT},
    {XK_KP_Left, _sInterface::kKEY_LEFT},
    {XK_Right, _sInterface::kKEY_RIGHT},
    {XK_KP_Right, _sInterface::kKEY_RIGHT},
    {XK_Escape, _sInterface::kKEY_ESCAPE},
    {XK_Return, _sInterface::kKEY_RETURN},
    {XK_KP_Enter, _sInterface::kKEY_RETURN},
    {XK_space, _sInterface::kKEY_SPACE},
    {XK_Control_L, _sInterface::kKEY_CTRL},
    {XK_Control_R, _sInterface::kKEY_CTRL},
    {XK_Shift_L, _sInterface::kKEY_SHIFT},
    {XK_Shift_R, _sInterface::kKEY_SHIFT},
    {XK_Tab, _sInterface::kKEY_TAB},
    {XK_ISO_Left_Tab, _sInterface::kKEY_TAB},  // Tab as it arrives with Shift held
    {XK_BackSpace, _sInterface::kKEY_BACKSPACE},
    {XK_Alt_L, _sInterface::kKEY_ALT},
    {XK_Alt_R, _sInterface::kKEY_ALT},
    {XK_Meta_L, _sInterface::kKEY_ALT},  // Alt as some keymaps report it with Shift held
    {XK_Meta_R, _sInterface::kKEY_ALT},
    {XK_Insert, _sInterface::kKEY_INSERT},
    {XK_KP_Insert, _sInterface::kKEY_INSERT},
    {XK_Delete, _sInterface::kKEY_DELETE},
    {XK_KP_Delete, _sInterface::kKEY_DELETE},
    {XK_Prior, _sInterface::kKEY_PAGE_UP},
    {XK_KP_Prior, _sInterface::kKEY_PAGE_UP},
    {XK_Next, _sInterface::kKEY_PAGE_DOWN},
    {XK_KP_Next, _sInterface::kKEY_PAGE_DOWN},
    {XK_Home, _sInterface::kKEY_HOME},
    {XK_KP_Home, _sInterface::kKEY_HOME},
    {XK_End, _sInterface::kKEY_END},
    {XK_KP_End, _sInterface::kKEY_END},
    {XK_z, _sInterface::kKEY_Z},
    {XK_Z, _sInterface::kKEY_Z},
    {XK_x, _sInterface::kKEY_X},
    {XK_X, _sInterface::kKEY_X},
    {XK_c, _sInterface::kKEY_C},
    {XK_C, _sInterface::kKEY_C},
    {XK_v, _sInterface::kKEY_V},
    {XK_V, _sInterface::kKEY_V},
    {XK_b, _sInterface::kKEY_B},
    {XK_B, _sInterface::kKEY_B},
    {XK_q, _sInterface::kKEY_Q},
    {XK_Q, _sInterface::kKEY_Q},
    {XK_F1, _sInterface::kKEY_F1},
    {XK_F2, _sInterface::kKEY_F2},
    {XK_F3, _sInterface::kKEY_F3},
    {XK_F4, _sInterface::kKEY_F4},
    {XK_F5, _sInterface::kKEY_F5},
};

// Default meaning of the joystick's buttons on port 2.
const uint32_t kDefaultJoystickButtonBits[_sInterface::kJoystickButtons] = {
    0x20, 0x40000, 0x80000, 0x200000, 0x100000, 0x20000000, 0x40000000, 0x400, 0x800,
};

struct Port {
  uint32_t status;
  uint32_t trigger;
  uint32_t release;
  uint32_t repeat;
  uint16_t held[32];  // frames each bit has been held, saturating
};

uint8_t g_keys[_sInterface::kMaxKeysym + 1];
// The keysym each key code entered at its press, so that its release clears that entry even
// when the modifiers changed while it was held (Shift let go before the key).
unsigned long g_keycodeSym[256];

// Presses not yet shown: those since the previous frame and those still waiting, in order (a
// key pressed twice is in it twice).
unsigned long g_pressed[kMaxPressesPerFrame];
int32_t g_nPressed = 0;
unsigned long g_frameDown[kMaxPressesPerFrame];  // marked down in this frame
int32_t g_nFrameDown = 0;
unsigned long g_frameUp[kMaxPressesPerFrame];  // marked up in this frame
int32_t g_nFrameUp = 0;
unsigned long g_held[kMaxHeldKeys];  // keys held now
int32_t g_nHeld = 0;
unsigned long g_lastFrame[kMaxPressesPerFrame + kMaxHeldKeys];  // marked as down in the previous frame
int32_t g_nLastFrame = 0;

Port g_ports[_sInterface::kPortCount];
int32_t g_repeatFirst = _sInterface::kDefaultRepeatFirst;
int32_t g_repeatInterval = _sInterface::kDefaultRepeatInterval;

bool g_mousePolling = true;
int g_eventMouseX = 0;
int g_eventMouseY = 0;
bool g_eventMouseSeen = false;
int g_wheelSteps = 0;
uint32_t g_mouseHeld = 0;
uint32_t g_mouseDownSinceFrame = 0;
int g_mouseX = 0;
int g_mouseY = 0;
int g_mouseVecX = 0;
int g_mouseVecY = 0;
int g_mouseWheel = 0;
bool g_mouseSampled = false;

_sJoystickDevice g_joystick;
char g_joystickPath[kJoystickPathSize] = {};
bool g_joystickPathSet = false;
uint32_t g_joystickButtonBits[_sInterface::kJoystickButtons] = {
    0x20, 0x40000, 0x80000, 0x200000, 0x100000, 0x20000000, 0x40000000, 0x400, 0x800,
};
int32_t g_joystickRetry = 0;
// Not reset by resetForTest: a driver compares it with the count it saw last.
uint32_t g_joystickOpenCount = 0;
static_assert(_sInterface::kJoystickAxes == _sJoystickDevice::kMaxAxes, "the accessor covers the reader's axes");

// The other case of a Latin-1 letter keysym, or 0 for anything else.
unsigned long otherCase(unsigned long keysym) {
  if (keysym >= 'A' && keysym <= 'Z') return keysym + ('a' - 'A');
  if (keysym >= 'a' && keysym <= 'z') return keysym - ('a' - 'A');
  if (keysym >= 0xC0 && keysym <= 0xDE && keysym != 0xD7) return keysym + 0x20;
  if (keysym >= 0xE0 && keysym <= 0xFE && keysym != 0xF7) return keysym - 0x20;
  return 0;
}

void clearKey(unsigned long keysym) {
  if (keysym > _sInterface::kMaxKeysym) return;
  g_keys[keysym] &= static_cast<uint8_t>(~kKeyHeld);
  for (int32_t i = 0; i < g_nHeld; ++i) {
    if (g_held[i] != keysym) continue;
    g_held[i] = g_held[--g_nHeld];
    break;
  }
}

void markLastFrame(unsigned long keysym) {
  if ((g_keys[keysym] & (kKeyUpThisFrame | kKeyInLastFrame)) != 0) return;
  g_keys[keysym] |= kKeyInLastFrame;
  g_lastFrame[g_nLastFrame++] = keysym;
}

void updatePort(Port& port, uint32_t word) {
  const uint32_t previous = port.status;
  port.status = word;
  port.trigger = word & ~previous;
  port.release = previous & ~word;
  port.repeat = 0;
  for (int bit = 0; bit < 32; ++bit) {
    if ((word & (1u << bit)) == 0) {
      port.held[bit] = 0;
      continue;
    }
    if (port.held[bit] < UINT16_MAX) ++port.held[bit];
    const int32_t frames = port.held[bit];
    const bool repeats = frames == 1 || (frames >= g_repeatFirst && (frames - g_repeatFirst) % g_repeatInterval == 0);
    if (repeats) port.repeat |= 1u << bit;
  }
}

uint32_t joystickWord() {
  if (!g_joystick.isOpen()) {
    if (g_joystickRetry > 0) {
      --g_joystickRetry;
      return 0;
    }
    g_joystickRetry = kJoystickRetryFrames;
    if (!g_joystick.open(_sInterface::getJoystickPath())) return 0;
    ++g_joystickOpenCount;
  }
  if (!g_joystick.poll()) {
    g_joystickRetry = kJoystickRetryFrames;
    return 0;
  }
  uint32_t word = 0;
  const int16_t x = g_joystick.getAxis(0);
  const int16_t y = g_joystick.getAxis(1);
  if (y < -kJoystickThreshold) word |= _sInterface::kJOY_UP;
  if (y > kJoystickThreshold) word |= _sInterface::kJOY_DOWN;
  if (x < -kJoystickThreshold) word |= _sInterface::kJOY_LEFT;
  if (x > kJoystickThreshold) word |= _sInterface::kJOY_RIGHT;
  const uint32_t buttons = g_joystick.getButtons();
  for (int32_t b = 0; b < _sInterface::kJoystickButtons; ++b) {
    if ((buttons & (1u << b)) != 0) word |= g_joystickButtonBits[b];
  }
  return word;
}

bool anyPort(_sInterface::PORT_NUMBER ports, unsigned long bits, uint32_t Port::*word) {
  const uint32_t mask = static_cast<uint32_t>(bits);
  for (int32_t i = 0; i < _sInterface::kPortCount; ++i) {
    if ((ports & (1u << i)) == 0) continue;
    if ((g_ports[i].*word & mask) != 0) return true;
  }
  return false;
}

void resetJoystickTable() {
  std::memcpy(g_joystickButtonBits, kDefaultJoystickButtonBits, sizeof g_joystickButtonBits);
}

}  // namespace

void _sInterface::initialize() {
  g_joystickRetry = 0;
  g_mouseSampled = false;
}

void _sInterface::terminate() { g_joystick.close(); }

uint32_t _sInterface::buildKeyboardWord() {
  uint32_t word = 0;
  for (const KeyBit& entry : kKeyboardTable) {
    const uint8_t key = g_keys[entry.keysym];
    if ((key & (kKeyHeld | kKeyDownThisFrame)) != 0 && (key & kKeyUpThisFrame) == 0) word |= entry.bit;
  }
  // A pair of opposite arrows held together reports only its first.
  if ((word & kKEY_UP) != 0) word &= ~static_cast<uint32_t>(kKEY_DOWN);
  if ((word & kKEY_LEFT) != 0) word &= ~static_cast<uint32_t>(kKEY_RIGHT);
  return word;
}

void _sInterface::execute() {
  // The presses since the previous frame become this frame's edges; a key pressed and let go
  // between two frames is still seen for one frame. Every press is an edge of its own: a press
  // of a key that was down in the previous frame (held and let go since, or tapped then), or
  // that went down in this frame already, waits, its key reading up for a frame first; on a
  // slow frame two quick taps would otherwise read as one hold.
  for (int32_t i = 0; i < g_nFrameDown; ++i) g_keys[g_frameDown[i]] &= static_cast<uint8_t>(~kKeyDownThisFrame);
  for (int32_t i = 0; i < g_nFrameUp; ++i) g_keys[g_frameUp[i]] &= static_cast<uint8_t>(~kKeyUpThisFrame);
  g_nFrameDown = 0;
  g_nFrameUp = 0;
  int32_t waiting = 0;
  for (int32_t i = 0; i < g_nPressed; ++i) {
    const unsigned long key = g_pressed[i];
    uint8_t& flags = g_keys[key];
    if ((flags & kKeyDownThisFrame) != 0) {
      g_pressed[waiting++] = key;
    } else if ((flags & kKeyInLastFrame) != 0) {
      if ((flags & kKeyUpThisFrame) == 0) g_frameUp[g_nFrameUp++] = key;
      flags |= kKeyUpThisFrame;
      g_pressed[waiting++] = key;
    } else {
      flags |= kKeyDownThisFrame;
      g_frameDown[g_nFrameDown++] = key;
    }
  }
  g_nPressed = waiting;
  for (int32_t i = 0; i < g_nLastFrame; ++i) g_keys[g_lastFrame[i]] &= static_cast<uint8_t>(~kKeyInLastFrame);
  g_nLastFrame = 0;
  for (int32_t i = 0; i < g_nFrameDown; ++i) markLastFrame(g_frameDown[i]);
  for (int32_t i = 0; i < g_nHeld; ++i) markLastFrame(g_held[i]);

  uint32_t keyboard = buildKeyboardWord();
  if (g_mousePolling) {
    keyboard |= g_mouseHeld | g_mouseDownSinceFrame;
    if (g_eventMouseSeen) {
      g_mouseVecX = g_mouseSampled ? g_eventMouseX - g_mouseX : 0;
      g_mouseVecY = g_mouseSampled ? g_eventMouseY - g_mouseY : 0;
      g_mouseX = g_eventMouseX;
      g_mouseY = g_eventMouseY;
      g_mouseSampled = true;
    }
    g_mouseWheel = g_wheelSteps;
  } else {
    g_mouseX = g_mouseY = g_mouseVecX = g_mouseVecY = g_mouseWheel = 0;
    g_mouseSampled = false;
  }
  g_wheelSteps = 0;
  g_mouseDownSinceFrame = 0;

  updatePort(g_ports[0], keyboard);
  updatePort(g_ports[1], joystickWord());
  for (int32_t i = 2; i < kPortCount; ++i) updatePort(g_ports[i], 0);
}

bool _sInterface::checkStsOn(PORT_NUMBER ports, unsigned long bits) { return anyPort(ports, bits, &Port::status); }

bool _sInterface::checkStsOff(PORT_NUMBER ports, unsigned long bits) { return !anyPort(ports, bits, &Port::status); }

bool _sInterface::checkTrgOn(PORT_NUMBER ports, unsigned long bits) { return anyPort(ports, bits, &Port::trigger); }

bool _sInterface::checkRelOn(PORT_NUMBER ports, unsigned long bits) { return anyPort(ports, bits, &Port::release); }

bool _sInterface::checkRepOn(PORT_NUMBER ports, unsigned long bits) { return anyPort(ports, bits, &Port::repeat); }

void _sInterface::setRepeat(int32_t first, int32_t interval) {
  g_repeatFirst = first < 2 ? 2 : first;
  g_repeatInterval = interval < 1 ? 1 : interval;
}

uint32_t _sInterface::getStatus(int32_t port) { return port >= 0 && port < kPortCount ? g_ports[port].status : 0; }
uint32_t _sInterface::getTrigger(int32_t port) { return port >= 0 && port < kPortCount ? g_ports[port].trigger : 0; }
uint32_t _sInterface::getRelease(int32_t port) { return port >= 0 && port < kPortCount ? g_ports[port].release : 0; }
uint32_t _sInterface::getRepeat(int32_t port) { return port >= 0 && port < kPortCount ? g_ports[port].repeat : 0; }

bool _sInterface::checkKeyboardSts(unsigned long keysym) {
  if (keysym > kMaxKeysym) return false;
  // A press that waits for its own frame reads up until then, as in the port's word: a key let
  // go and pressed again between two frames is two presses, not one hold.
  const uint8_t key = g_keys[keysym];
  return (key & kKeyHeld) != 0 && (key & kKeyUpThisFrame) == 0;
}

bool _sInterface::checkKeyboardTrg(unsigned long keysym) {
  if (keysym > kMaxKeysym) return false;
  return (g_keys[keysym] & kKeyDownThisFrame) != 0;
}

int _sInterface::getMousePosX() { return g_mouseX; }
int _sInterface::getMousePosY() { return g_mouseY; }
int _sInterface::getMouseVecX() { return g_mouseVecX; }
int _sInterface::getMouseVecY() { return g_mouseVecY; }
int _sInterface::getMouseWheelVec() { return g_mouseWheel; }
void _sInterface::setMousePolling(bool on) { g_mousePolling = on; }
bool _sInterface::isMousePolling() { return g_mousePolling; }

void _sInterface::setJoystickPath(const char* path) {
  g_joystick.close();
  g_joystickRetry = 0;
  if (path == nullptr) {
    g_joystickPathSet = false;
    return;
  }
  const size_t length = std::strlen(path);
  if (length >= sizeof g_joystickPath) return;
  std::memcpy(g_joystickPath, path, length + 1);
  g_joystickPathSet = true;
}

const char* _sInterface::getJoystickPath() {
  if (g_joystickPathSet) return g_joystickPath;
  const char* env = std::getenv("VANTOR_JOYSTICK_DEVICE");
  return env != nullptr && env[0] != '\0' ? env : kDefaultJoystickPath;
}

void _sInterface::setJoystickButtonBit(int32_t button, uint32_t bit) {
  if (button < 0 || button >= kJoystickButtons) return;
  g_joystickButtonBits[button] = bit;
}

int16_t _sInterface::getJoystickAxis(int32_t axis) { return g_joystick.getAxis(axis); }

bool _sInterface::isJoystickOpen() { return g_joystick.isOpen(); }

uint32_t _sInterface::getJoystickOpenCount() { return g_joystickOpenCount; }

void _sInterface::onKeyPress(unsigned int keycode, unsigned long keysym) {
  if (keysym > kMaxKeysym) return;
  if (keycode < 256) g_keycodeSym[keycode] = keysym;
  // A key already down (the server's auto-repeat) is no new press.
  if ((g_keys[keysym] & kKeyHeld) != 0) return;
  g_keys[keysym] |= kKeyHeld;
  if (g_nHeld < kMaxHeldKeys) g_held[g_nHeld++] = keysym;
  if (g_nPressed < kMaxPressesPerFrame) g_pressed[g_nPressed++] = keysym;
}

void _sInterface::onKeyRelease(unsigned int keycode, unsigned long keysym) {
  clearKey(keysym);
  if (const unsigned long other = otherCase(keysym)) clearKey(other);
  if (keycode < 256 && g_keycodeSym[keycode] != 0) {
    const unsigned long entered = g_keycodeSym[keycode];
    clearKey(entered);
    if (const unsigned long other = otherCase(entered)) clearKey(other);
    g_keycodeSym[keycode] = 0;
  }
}

void _sInterface::onFocusLost() {
  // Releases that happen while another window has the focus never reach us.
  for (unsigned long k = 0; k <= kMaxKeysym; ++k) g_keys[k] &= static_cast<uint8_t>(~kKeyHeld);
  g_nHeld = 0;
  std::memset(g_keycodeSym, 0, sizeof g_keycodeSym);
  g_mouseHeld = 0;
}

void _sInterface::onMouseMove(int x, int y) {
  g_eventMouseX = x;
  g_eventMouseY = y;
  g_eventMouseSeen = true;
}

void _sInterface::onMouseButton(unsigned int button, bool pressed) {
  uint32_t bit = 0;
  switch (button) {
    case 1: bit = kMOUSE_LEFT; break;
    case 2: bit = kMOUSE_MIDDLE; break;
    case 3: bit = kMOUSE_RIGHT; break;
    case 4:
      if (pressed) ++g_wheelSteps;
      return;
    case 5:
      if (pressed) --g_wheelSteps;
      return;
    default: return;
  }
  if (pressed) {
    g_mouseHeld |= bit;
    g_mouseDownSinceFrame |= bit;
  } else {
    g_mouseHeld &= ~bit;
  }
}

void _sInterface::resetForTest() {
  std::memset(g_keys, 0, sizeof g_keys);
  std::memset(g_keycodeSym, 0, sizeof g_keycodeSym);
  g_nPressed = 0;
  g_nFrameDown = 0;
  g_nFrameUp = 0;
  g_nHeld = 0;
  g_nLastFrame = 0;
  std::memset(g_ports, 0, sizeof g_ports);
  g_repeatFirst = kDefaultRepeatFirst;
  g_repeatInterval = kDefaultRepeatInterval;
  g_mousePolling = true;
  g_eventMouseX = g_eventMouseY = 0;
  g_eventMouseSeen = false;
  g_wheelSteps = 0;
  g_mouseHeld = g_mouseDownSinceFrame = 0;
  g_mouseX = g_mouseY = g_mouseVecX = g_mouseVecY = g_mouseWheel = 0;
  g_mouseSampled = false;
  g_joystick.close();
  g_joystickPathSet = false;
  g_joystickRetry = 0;
  resetJoystickTable();
}
