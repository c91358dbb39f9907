// Helpers of the input-driver tests.
#include "game/tests/input/InputFixture.h"

#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/window/Joystick.h"
#include "engine/system/Interface.h"
#include "game/input/FeedbackSCI.h"
#include "game/input/Ui.h"
#include "game/input/UiJVS.h"
#include "game/input/UiPc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace input_test {

namespace {

// Puts the process-wide state back to its start values. It runs before and after each test, so
// that a test neither inherits settings nor leaves any behind.
void resetAll() {
  _sInterface::resetForTest();
  // A path that does not exist keeps a joystick plugged into the machine out of the tests.
  _sInterface::setJoystickPath("/nonexistent/js0");
  _sInterfaceJvsManager::resetForTest();
  arcade::board::BaseBoard& board = arcade::board::BaseBoard::instance();
  for (int bit = 0; bit < 2; ++bit) board.setPushSwitch(bit, false);
  for (int dip = 1; dip <= 4; ++dip) board.setDipSwitch(dip, false);
  cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
  cUiJVS::nSteerAdj = 0;
  // The pedal ranges widen as the driver reads. Were a maximum of 240 left over, a raw 208 would
  // scale to (208 - 32) * 255 / 208 = 215 instead of 255.
  cUiJVS::nAccAdjMin = 32;
  cUiJVS::nAccAdjMax = 208;
  cUiJVS::nBrkAdjMin = 32;
  cUiJVS::nBrkAdjMax = 208;
  cUiPc::setJoystickAxes(cUiPc::JoystickAxes());
  cFeedbackSCI::setDevicePath(nullptr);
  cUiHost::set(nullptr);
}

}  // namespace

void InputFixture::SetUp() {
  // The reset comes first, as it clears the host set on the next line.
  resetAll();
  cUiHost::set(&host_);
  _sInterfaceJvsManager::setTransport(&bus_);
}

// Runs while host_ and bus_ still live, so the host pointer is dropped before its object goes.
void InputFixture::TearDown() { resetAll(); }

namespace {
// Each key symbol gets a key code of its own, as keys of a keyboard have.
unsigned int keycodeOf(unsigned long keysym) {
  // Kept for the whole process, so a key's release carries the same code as its press.
  static std::map<unsigned long, unsigned int> codes;
  auto it = codes.find(keysym);
  if (it != codes.end()) return it->second;
  // Codes run from 10 to 249; the 241st symbol would share code 10 with the first.
  const unsigned int code = static_cast<unsigned int>(10 + codes.size() % 240);
  codes.emplace(keysym, code);
  return code;
}
}  // namespace

void InputFixture::press(unsigned long keysym) { _sInterface::onKeyPress(keycodeOf(keysym), keysym); }
void InputFixture::release(unsigned long keysym) { _sInterface::onKeyRelease(keycodeOf(keysym), keysym); }
void InputFixture::engineFrame() { _sInterface::execute(); }

arcade::jvs::SimulatedNode& InputFixture::addNode(const arcade::jvs::NodeConfig& config) {
  // The bus holds a plain pointer. Owned through unique_ptr, a node stays in place when the vector
  // grows, but it must be detached before nodes_ is cleared.
  nodes_.push_back(std::make_unique<arcade::jvs::SimulatedNode>(config));
  bus_.attach(nodes_.back().get());
  return *nodes_.back();
}

FakeJoystick::FakeJoystick() {
  // On a failure here or below writer_ stays -1, which ready() reports.
  if (!dir_.made()) return;
  if (::mkfifo(path_.c_str(), 0600) != 0) return;
  // Read and write: the FIFO keeps a writer as a device would.
  writer_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
}

// The folder, with the FIFO in it, goes after the writer is closed.
FakeJoystick::~FakeJoystick() {
  if (writer_ >= 0) ::close(writer_);
}

void FakeJoystick::send(int16_t value, uint8_t type, uint8_t number) {
  uint8_t record[_sJoystickDevice::kEventSize] = {};
  const uint32_t time = 0;
  // The Linux js_event layout in the machine's byte order: four bytes of time, two of value, then
  // type and number.
  std::memcpy(record, &time, 4);
  std::memcpy(record + 4, &value, 2);
  record[6] = type;
  record[7] = number;
  // The FIFO does not block, so a full one fails here instead of hanging the test.
  ASSERT_EQ(::write(writer_, record, sizeof record), static_cast<ssize_t>(sizeof record));
}

void FakeJoystick::button(uint8_t number, bool down) {
  send(static_cast<int16_t>(down ? 1 : 0), _sJoystickDevice::kEVENT_BUTTON, number);
}

// The init flag marks an event that tells an axis's state at opening rather than a movement.
void FakeJoystick::axis(uint8_t number, int16_t value, bool initial) {
  send(value, static_cast<uint8_t>(_sJoystickDevice::kEVENT_AXIS | (initial ? _sJoystickDevice::kEVENT_INIT : 0)),
       number);
}

}  // namespace input_test
