// arcade::wheel::WheelLine: the force-feedback wheel board's serial line, opened by name. A
// device path opens that serial port; kSimulatedBoard ("sim") starts the simulated board of
// this machine on a pseudo-terminal, on its own thread, and opens the line's end of it. The
// driver only ever sees the port: which board answers on the other side stays here.
#pragma once

#include "cabinet/wheel/SerialPort.h"

#include <cstdint>
#include <memory>

namespace arcade::wheel {

class WheelBoardSimulator;

class WheelLine {
public:
  static constexpr const char* kSimulatedBoard = "sim";

  WheelLine();
  // Closes the line, then stops a simulated board.
  ~WheelLine();
  WheelLine(const WheelLine&) = delete;
  WheelLine& operator=(const WheelLine&) = delete;

  // Opens the line by name at baud (see SerialPort::open); false (and closed) when the port
  // cannot be opened or the simulated board cannot start.
  bool open(const char* name, int32_t baud);
  void close();

  SerialPort& port() { return _port; }
  const SerialPort& port() const { return _port; }
  // The line goes to the simulated board.
  bool isSimulated() const { return _simulator != nullptr; }

private:
  SerialPort _port;
  std::unique_ptr<WheelBoardSimulator> _simulator;
};

}  // namespace arcade::wheel
