// The wheel board's line by name: a serial port, or the simulated board on a pseudo-terminal.
#include "cabinet/wheel/WheelLine.h"

#include "cabinet/wheel/WheelBoardSimulator.h"
#include "platform/Platform.h"

#include <cstring>

namespace arcade::wheel {

WheelLine::WheelLine() = default;

WheelLine::~WheelLine() { close(); }

bool WheelLine::open(const char* name, int32_t baud) {
  close();
  if (name == nullptr) return false;
  const char* path = name;
  if (std::strcmp(name, kSimulatedBoard) == 0) {
    _simulator = std::make_unique<WheelBoardSimulator>();
    if (!_simulator->open() || !_simulator->start()) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "wheel: the simulated board could not start\n");
      _simulator.reset();
      return false;
    }
    path = _simulator->devicePath().c_str();
  }
  if (_port.open(path, baud)) return true;
  _simulator.reset();
  return false;
}

void WheelLine::close() {
  // The driver's end first: the board's thread then reads the closed line and has nothing
  // more to answer.
  _port.close();
  _simulator.reset();
}

}  // namespace arcade::wheel
