// _sInterface: the engine's input service. Up to five ports each give a 32-bit button word per
// frame with its edges (pressed, released) and repeats. Port 1 is the keyboard and mouse of
// the development machine, port 2 the Linux joystick device; the others stay zero. Beside the
// ports: a key table indexed by X keysym, and the mouse position, movement and wheel.
// The X event loop feeds key and mouse events in through the on* functions; execute, once per
// frame before the game's frame, turns what arrived into this frame's words.
#pragma once

#include <cstdint>

class _sInterface {
public:
  enum PORT_NUMBER : uint32_t {
    kPORT_1 = 0x1,
    kPORT_2 = 0x2,
    kPORT_3 = 0x4,
    kPORT_4 = 0x8,
    kPORT_5 = 0x10,
  };
  static constexpr int32_t kPortCount = 5;

  // Port 1: the keyboard word built from the held keys. The arrows count with the keypad
  // arrows; of Up and Down held together only Up is reported, of Left and Right only Left.
  enum KEYBOARD_BIT : uint32_t {
    kKEY_UP = 0x1,
    kKEY_DOWN = 0x2,
    kKEY_LEFT = 0x4,
    kKEY_RIGHT = 0x8,
    kKEY_ESCAPE = 0x10,
    kKEY_RETURN = 0x20,
    kKEY_SPACE = 0x40,
    kKEY_CTRL = 0x80,
    kKEY_SHIFT = 0x100,
    kKEY_TAB = 0x200,
    kKEY_BACKSPACE = 0x400,
    kKEY_ALT = 0x800,
    kKEY_INSERT = 0x1000,
    kKEY_DELETE = 0x2000,
    kKEY_PAGE_UP = 0x4000,
    kKEY_PAGE_DOWN = 0x8000,
    kKEY_HOME = 0x10000,
    kKEY_END = 0x20000,
    kKEY_Z = 0x40000,
    kKEY_X = 0x80000,
    kKEY_C = 0x100000,
    kKEY_V = 0x200000,
    kKEY_B = 0x400000,
    kKEY_Q = 0x800000,
    kKEY_F1 = 0x1000000,
    kKEY_F2 = 0x2000000,
    kKEY_F3 = 0x4000000,
    kKEY_F4 = 0x8000000,
    kKEY_F5 = 0x10000000,
    kMOUSE_LEFT = 0x20000000,
    kMOUSE_RIGHT = 0x40000000,
    kMOUSE_MIDDLE = 0x80000000,
  };

  // Port 2: directions from the joystick's first two axes; buttons through a table.
  enum JOYSTICK_BIT : uint32_t {
    kJOY_UP = 0x1,
    kJOY_DOWN = 0x2,
    kJOY_LEFT = 0x4,
    kJOY_RIGHT = 0x8,
  };
  static constexpr int32_t kJoystickButtons = 32;

  // Keysyms up to this one have a table entry; larger ones read false.
  static constexpr unsigned long kMaxKeysym = 0x10000;

  static constexpr int32_t kDefaultRepeatFirst = 30;
  static constexpr int32_t kDefaultRepeatInterval = 4;

  static void initialize();
  static void terminate();
  // Once per frame: samples the keyboard, mouse and joystick into this frame's words.
  static void execute();

  static bool checkStsOn(PORT_NUMBER ports, unsigned long bits);
  static bool checkStsOff(PORT_NUMBER ports, unsigned long bits);
  static bool checkTrgOn(PORT_NUMBER ports, unsigned long bits);
  static bool checkRelOn(PORT_NUMBER ports, unsigned long bits);
  // Pressed this frame, or repeating: a held button repeats in its first-th frame of holding
  // and then every interval frames.
  static bool checkRepOn(PORT_NUMBER ports, unsigned long bits);
  static void setRepeat(int32_t first, int32_t interval);

  // This frame's words of one port (index 0 to 4).
  static uint32_t getStatus(int32_t port);
  static uint32_t getTrigger(int32_t port);
  static uint32_t getRelease(int32_t port);
  static uint32_t getRepeat(int32_t port);

  // The key table: held, and went down this frame (a key tapped between two frames counts).
  // Every press shows as an edge of its own: a press of a key that was down in the previous
  // frame (let go and pressed again, or tapped twice, between two frames) shows a frame later,
  // the key reading up in the frame between.
  static bool checkKeyboardSts(unsigned long keysym);
  static bool checkKeyboardTrg(unsigned long keysym);

  // Mouse, in window pixels with y downwards; all 0 while mouse polling is off.
  static int getMousePosX();
  static int getMousePosY();
  static int getMouseVecX();
  static int getMouseVecY();
  static int getMouseWheelVec();  // wheel steps since the previous frame, up positive
  static void setMousePolling(bool on);
  static bool isMousePolling();

  // The joystick device. The path is a setting: VANTOR_JOYSTICK_DEVICE when set, else
  // "/dev/input/js0". An absent device gives zeros and is looked for again about once a second.
  static void setJoystickPath(const char* path);
  static const char* getJoystickPath();
  static void setJoystickButtonBit(int32_t button, uint32_t bit);

  // The joystick's analog axes, for drivers that read a wheel or pedals beside the port-2 word.
  // They come from the same reader as port 2 (the device is opened once) and change only in
  // execute. A value runs from -32767 to 32767; 0 for an axis the device has not reported, an
  // axis number outside 0 to kJoystickAxes - 1, and while no device is open.
  static constexpr int32_t kJoystickAxes = 16;
  static int16_t getJoystickAxis(int32_t axis);
  static bool isJoystickOpen();
  // Counts the device's successful opens, never going back. A new count means execute has
  // (re)opened the device, and the axes then hold the state the device reported at the open:
  // a driver takes its resting positions from them.
  static uint32_t getJoystickOpenCount();

  // Event entry points of the X event loop.
  static void onKeyPress(unsigned int keycode, unsigned long keysym);
  static void onKeyRelease(unsigned int keycode, unsigned long keysym);
  static void onFocusLost();
  static void onMouseMove(int x, int y);
  static void onMouseButton(unsigned int button, bool pressed);

  // The port-1 word of the keys held now (without mouse buttons), as execute builds it.
  static uint32_t buildKeyboardWord();

  static void resetForTest();
};
