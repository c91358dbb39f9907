// arcade::wheel::WheelBoardSimulator: the force-feedback wheel board of the cabinet, for a
// machine without it. It holds the master side of a pseudo-terminal; the driver opens the
// other side as it would open the serial port. The simulator reads the 4-byte commands as the
// board does, keeps what they set (servo, torque, damping, vibration, centring) and answers
// the status and request commands with the board's 4-byte status.
//
// A fault byte (192 or more) can be injected: the board then reports it as its state until a
// soft reset, and, when asked to, sends one status report at once as the board does when a
// fault appears.
//
// Tests call service() between the driver's steps, so that every answer is there when the
// driver reads; start() runs the same work on a thread of its own, for a running game.
//
// The bytes and commands received are kept for takeReceived and takeCommands, up to a limit
// each (kKeptBytes, kKeptCommands, or setKeptLimits): a board on its own thread in a running
// game, whose record nobody takes, keeps the newest and drops the oldest, counting them.
#pragma once

#include "cabinet/wheel/WheelProtocol.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace arcade::wheel {

class WheelBoardSimulator {
public:
  struct Observed {
    bool servoOn = false;
    int32_t torque = 0;  // dir * power of the last torque command
    uint8_t viscosity[2] = {0, 0};
    uint8_t vibration[2] = {0, 0};  // amplitude, rate
    uint16_t request = 0;
    uint8_t springTest = 0;
    uint32_t commands = 0;     // good commands
    uint32_t badCommands = 0;  // bytes or commands that failed the frame rule
    uint32_t statusAnswers = 0;
    uint32_t centerings = 0;
    uint32_t softResets = 0;
    uint32_t baseCenters = 0;
    uint32_t torqueCommands = 0;
    uint64_t receivedBytes = 0;    // every byte read from the line
    uint64_t droppedBytes = 0;     // received bytes the record no longer holds
    uint64_t droppedCommands = 0;  // good commands the record no longer holds
  };

  static constexpr size_t kKeptBytes = 65536;
  static constexpr size_t kKeptCommands = 16384;

  WheelBoardSimulator() = default;
  ~WheelBoardSimulator();
  WheelBoardSimulator(const WheelBoardSimulator&) = delete;
  WheelBoardSimulator& operator=(const WheelBoardSimulator&) = delete;

  // Makes a new pseudo-terminal; false when the system gives none.
  bool open();
  void close();
  bool isOpen() const { return _master >= 0; }
  // The device path the driver opens.
  const std::string& devicePath() const { return _slavePath; }

  // Handles the commands waiting on the line; the number of good commands handled.
  size_t service();
  // The same on a thread of its own until stop().
  bool start();
  void stop();

  // The fault byte (192 or more; a smaller value clears the fault). With report, one status
  // goes out at once.
  void injectFault(uint8_t fault, bool report);
  // Answers with this many status bytes instead of four (tests of a broken board).
  void setStatusLength(size_t length);
  // The most received bytes and good commands kept (each at least 1); the newest stay.
  void setKeptLimits(size_t bytes, size_t commands);

  Observed observed() const;
  // The bytes the board received since the last call (the newest, up to the limit).
  std::vector<uint8_t> takeReceived();
  // The good commands received since the last call, in order (the newest, up to the limit).
  std::vector<Command> takeCommands();

private:
  void handle(const DecodedCommand& command, const uint8_t* bytes);
  void sendStatus();
  void run();

  int _master = -1;
  std::string _slavePath;
  mutable std::mutex _mutex;
  std::thread _thread;
  std::atomic<bool> _running{false};

  uint8_t _partial[kCommandSize] = {};
  size_t _partialLength = 0;
  uint8_t _fault = 0;
  uint8_t _lastCode = 0;
  size_t _statusLength = kStatusSize;
  size_t _keptBytes = kKeptBytes;
  size_t _keptCommands = kKeptCommands;
  Observed _observed;
  std::vector<uint8_t> _received;
  std::vector<Command> _commands;
};

}  // namespace arcade::wheel
