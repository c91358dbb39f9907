// _sJoystickDevice: reader of the Linux joystick device (the js_event stream of
// /dev/input/jsN, or any file or pipe that carries it). Keeps the current axis values and
// button states; a device that goes away leaves everything at zero.
#pragma once

#include <cstdint>

class _sJoystickDevice {
public:
  static constexpr int32_t kMaxAxes = 16;
  static constexpr int32_t kMaxButtons = 32;
  static constexpr uint32_t kEventSize = 8;

  enum EVENT_TYPE : uint8_t {
    kEVENT_BUTTON = 0x01,
    kEVENT_AXIS = 0x02,
    kEVENT_INIT = 0x80,  // or'ed into the events that report the state at open
  };

  struct Event {
    uint32_t time;  // milliseconds
    int16_t value;
    uint8_t type;
    uint8_t number;
  };

  _sJoystickDevice() = default;
  ~_sJoystickDevice();
  _sJoystickDevice(const _sJoystickDevice&) = delete;
  _sJoystickDevice& operator=(const _sJoystickDevice&) = delete;

  // Opens without blocking; false (and closed) when the path cannot be opened.
  bool open(const char* path);
  void close();
  bool isOpen() const { return _fd >= 0; }

  // Reads the waiting events. False when the device ended or failed: it is then closed and
  // its state zero.
  bool poll();

  // Takes bytes of the stream as they were read: whole records are applied, a record cut at
  // the end waits for the bytes of the next call.
  void consume(const uint8_t* bytes, uint32_t length);
  // Applies one event; events for axes or buttons beyond the tables are ignored.
  void apply(const Event& event);
  // One record of the stream: 32-bit time, 16-bit value, type byte, number byte, in the
  // machine's byte order as the kernel writes them.
  static Event decode(const uint8_t* record);

  int16_t getAxis(int32_t axis) const;
  uint32_t getButtons() const { return _buttons; }

private:
  void zero();

  int _fd = -1;
  uint8_t _partial[kEventSize] = {};
  uint32_t _partialLength = 0;
  int16_t _axes[kMaxAxes] = {};
  uint32_t _buttons = 0;
};
