// arcade::wheel::SerialPort: a serial line in raw mode (8 data bits, no parity, one stop bit,
// no flow control, no modem control) at a fixed speed. Reads never wait: they return what has
// arrived. Writes wait a short while for room and then give up, so that a stuck line cannot
// hold the game's frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace arcade::wheel {

class SerialPort {
public:
  // How long a write may wait for room in the line's buffer.
  static constexpr int32_t kWriteWaitMs = 50;

  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens a terminal device and sets it up; false (and closed) when the path is not a
  // terminal, cannot be opened or refuses the settings. baud is one of 9600, 19200, 38400,
  // 57600, 115200.
  bool open(const char* path, int32_t baud);
  void close();
  bool isOpen() const { return _fd >= 0; }
  const std::string& path() const { return _path; }

  // All bytes or false.
  bool write(const uint8_t* bytes, size_t count);
  // What has arrived, up to capacity bytes; 0 when nothing (or on an error).
  size_t read(uint8_t* buffer, size_t capacity);
  // Throws away what arrived and was not read.
  void discardInput();

  // The output speed the line reports now; 0 when closed or not one of the speeds above.
  int32_t baudRate() const;

private:
  int _fd = -1;
  std::string _path;
};

}  // namespace arcade::wheel
