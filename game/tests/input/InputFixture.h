// Helpers of the input-driver tests: a host whose game-side values the test sets, a fixture
// that resets the engine's input service, the JVS manager, the base board's switches and the
// drivers' statics around every test, and a joystick fed through a FIFO.
#pragma once

#include "cabinet/jvs/InProcessTransport.h"
#include "cabinet/jvs/SimulatedNode.h"
#include "game/input/UiHost.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace input_test {

class FakeHost : public cUiHost {
public:
  bool isTestMode() const override { return testMode; }
  int32_t getErrorCode() const override { return errorCode; }
  void setErrorCode(int32_t code) override { errorCode = code; }
  bool toleratesMissingNodes() const override { return tolerate; }
  int8_t getSteeringOffset() const override { return steeringOffset; }
  uint32_t getGameTime() const override { return time; }

  bool testMode = false;
  int32_t errorCode = 0;
  bool tolerate = false;
  int8_t steeringOffset = 0;
  uint32_t time = 0;
};

class InputFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Keys through the engine's event entry points; frame() makes them this frame's words.
  static void press(unsigned long keysym);
  static void release(unsigned long keysym);
  static void engineFrame();

  arcade::jvs::SimulatedNode& addNode(const arcade::jvs::NodeConfig& config = arcade::jvs::NodeConfig());

  FakeHost host_;
  arcade::jvs::InProcessTransport bus_;
  std::vector<std::unique_ptr<arcade::jvs::SimulatedNode>> nodes_;
};

// A joystick device: js_event records written into a FIFO.
class FakeJoystick {
public:
  FakeJoystick();
  ~FakeJoystick();
  bool ready() const { return writer_ >= 0; }
  const std::string& path() const { return path_; }
  void button(uint8_t number, bool down);
  void axis(uint8_t number, int16_t value, bool initial = false);

private:
  void send(int16_t value, uint8_t type, uint8_t number);
  const vantortest::TempDir dir_{"game-js-"};
  const std::string path_ = dir_.file("js0");
  int writer_ = -1;
};

}  // namespace input_test
