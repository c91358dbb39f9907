// The serial force-feedback driver: the line, the effect commands and the board's reports.
#include "game/input/FeedbackSCI.h"

#include "cabinet/wheel/WheelProtocol.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

using namespace arcade::wheel;

namespace {

constexpr size_t kPathCapacity = 4096;
char g_devicePath[kPathCapacity] = {};
bool g_devicePathSet = false;

}  // namespace

// The constructor reads the path once, so a call made later does not move an open line. Null hands
// the choice back to the environment variable or the default; a path that does not fit leaves the
// previous setting in force.
void cFeedbackSCI::setDevicePath(const char* path) {
  if (path == nullptr) {
    g_devicePathSet = false;
    return;
  }
  const size_t length = std::strlen(path);
  if (length >= kPathCapacity) return;
  std::memcpy(g_devicePath, path, length + 1);
  g_devicePathSet = true;
}

const char* cFeedbackSCI::getDevicePath() {
  if (g_devicePathSet) return g_devicePath;
  const char* env = std::getenv("VANTOR_WHEEL_SERIAL");
  return env != nullptr && env[0] != '\0' ? env : kDefaultDevice;
}

cFeedbackSCI::cFeedbackSCI() {
  const char* name = getDevicePath();
  if (!_line.open(name, kBaudRate)) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "wheel: no force feedback (line %s)\n", name);
  }
}

cFeedbackSCI::~cFeedbackSCI() {
  // The servo is released while the line is still open, since send() drops commands on a closed
  // one.
  if (_servo) servoOff();
  _line.close();
}

void cFeedbackSCI::terminate() { servoOff(); }

void cFeedbackSCI::send(const Command& command) {
  // Fire and forget: a line that is gone or full costs only this command.
  if (_line.port().isOpen()) _line.port().write(command.bytes, kCommandSize);
}

// Takes what has arrived on the line; fault is 0 whenever the result is false.
bool cFeedbackSCI::readStatus(uint8_t* fault) {
  *fault = 0;
  uint8_t buffer[64];
  const size_t n = _line.port().read(buffer, sizeof buffer);
  // A status of another length is no status: it is ignored as a whole.
  if (n != kStatusSize) return false;
  *fault = faultOf(buffer, n);
  return true;
}

void cFeedbackSCI::servoOn() {
  send(servoCommand(true));
  // Records the last command sent, not an answer from the board.
  _servo = true;
}

void cFeedbackSCI::servoOff() {
  send(servoCommand(false));
  _servo = false;
}

void cFeedbackSCI::centering() { send(makeCommand(kCMD_CENTERING, 0, 0)); }

void cFeedbackSCI::InitAdvTest_() {
  // Old input goes before the command is sent: ExecAdvTest_ takes the next status for the test's
  // result.
  _line.port().discardInput();
  send(makeCommand(kCMD_ADV_TEST, 0, 0));
}

int32_t cFeedbackSCI::ExecAdvTest_() {
  uint8_t fault = 0;
  if (!readStatus(&fault)) return 0;
  return fault != 0 ? -1 : 1;
}

void cFeedbackSCI::addTorque(TQ_DIR dir, int amount) { send(torqueCommand(dir, amount)); }

void cFeedbackSCI::setViscosity(int first, int second) { send(makeCommand(kCMD_VISCOSITY, first, second)); }

void cFeedbackSCI::addVibration(int amplitude, int rate) { send(makeCommand(kCMD_VIBRATION, amplitude, rate)); }

// Reads from the same input as ExecAdvTest_, so a call during the self test can take its answer. 0
// means either no report or a report without a fault.
int32_t cFeedbackSCI::GetRecv_() {
  uint8_t fault = 0;
  if (!readStatus(&fault)) return 0;
  return fault;
}

void cFeedbackSCI::SetRequest_(unsigned long request) {
  // The board takes a 14-bit request word.
  send(makeCommand(kCMD_REQUEST, static_cast<int32_t>(request >> 7 & 0x7F), static_cast<int32_t>(request & 0x7F)));
}

void cFeedbackSCI::SoftReset_() {
  send(makeCommand(kCMD_SOFT_RESET, 0, 0));
  // The servo counts as off after a reset, so the destructor sends no servo-off command.
  _servo = false;
}

void cFeedbackSCI::BaseCenter_() { send(makeCommand(kCMD_BASE_CENTER, 0, 0)); }

void cFeedbackSCI::SetDummy_() { send(makeCommand(kCMD_DUMMY, 0, 0)); }

void cFeedbackSCI::setNStest(int mode) { send(makeCommand(kCMD_NS_TEST, 0, mode)); }
