// cFeedbackSCI: the force-feedback driver of the cabinet's wheel board on its serial line
// (38400 baud, the 4-byte commands of cabinet/wheel/WheelProtocol.h).
//
// The line is a setting: setDevicePath, else the environment variable VANTOR_WHEEL_SERIAL,
// else "/dev/ttyS0", the first serial port. The cabinet library opens it by that name
// (arcade::wheel::WheelLine; "sim" is the simulated board of this machine) and the driver
// only talks to the port. A line that cannot be opened leaves the driver without a board:
// commands go nowhere, the start-up still ends on time and the board never reports.
//
// initPolling steps the board's start-up by the milliseconds since the driver was made: from
// 1,000 ms on it sends its commands at the fixed times of one table (kStartUpSchedule in
// FeedbackSCI_init.cpp) and reads the board's status twice. With no status byte of 192 or
// more the start-up is done at 22,000 ms; after such a fault it runs once more from
// 20,000 ms and is done at 41,000 ms.
#pragma once

#include "cabinet/wheel/WheelLine.h"
#include "game/input/Feedback.h"

#include <cstdint>

namespace arcade::wheel {
struct Command;
}  // namespace arcade::wheel

class cFeedbackSCI : public cFeedback {
public:
  static constexpr int32_t kBaudRate = 38400;
  static constexpr const char* kDefaultDevice = "/dev/ttyS0";

  // One step of the start-up.
  enum STARTUP_ACTION : uint8_t {
    kSTART_SOFT_RESET,
    kSTART_SERVO_OFF,
    kSTART_SERVO_ON,
    kSTART_STATUS_REQUEST,
    kSTART_STATUS_READ,
    kSTART_BASE_CENTER,
    kSTART_CENTERING,
    kSTART_TORQUE,
  };
  struct StartUpStep {
    int32_t at;  // ms since the driver was made, in the first run
    STARTUP_ACTION action;
    int8_t dir;  // torque steps
    uint8_t power;
  };
  static const StartUpStep kStartUpSchedule[];
  static const int32_t kStartUpSteps;
  static constexpr int32_t kStartUpDone = 22000;
  static constexpr int32_t kRerunAt = 20000;  // the second run starts here after a fault
  static constexpr int32_t kRerunShift = kRerunAt - 1000;
  static constexpr int32_t kStartUpDoneAfterFault = kStartUpDone + kRerunShift;  // 41,000

  // Opens the line at 38400 baud; servo off, start-up at its first step.
  cFeedbackSCI();
  // Switches a running servo off (a torque must not outlive its driver) and closes the line.
  ~cFeedbackSCI() override;

  bool initPolling(long elapsed) override;
  // Ends every effect.
  void terminate() override;

  void servoOn() override;
  void servoOff() override;
  void centering() override;
  void InitAdvTest_() override;
  int32_t ExecAdvTest_() override;
  void addTorque(TQ_DIR dir, int amount) override;
  void setViscosity(int first, int second) override;
  void addVibration(int amplitude, int rate) override;
  int32_t GetRecv_() override;
  void SetRequest_(unsigned long request) override;
  void SoftReset_() override;
  void BaseCenter_() override;
  void SetDummy_() override;
  void setNStest(int mode) override;

  bool isOpen() const { return _line.port().isOpen(); }
  bool isServoOn() const { return _servo; }
  // The speed the line reports; 0 without a line.
  int32_t getBaudRate() const { return _line.port().baudRate(); }
  // Status answers of the start-up that were read whole, and whether one reported a fault.
  int32_t getStatusReads() const { return _statusReads; }
  bool isFaultReported() const { return _faultSeen; }

  // The line for the drivers made from now on; null returns to the environment and default.
  static void setDevicePath(const char* path);
  static const char* getDevicePath();

private:
  void send(const arcade::wheel::Command& command);
  // One status answer, if exactly four bytes are waiting; the rest is thrown away. Returns
  // the fault byte through *fault.
  bool readStatus(uint8_t* fault);
  void runStep(const StartUpStep& step);

  arcade::wheel::WheelLine _line;
  bool _servo = false;
  int32_t _step = 0;
  bool _rerun = false;
  bool _done = false;
  bool _faultSeen = false;
  int32_t _statusReads = 0;
};
