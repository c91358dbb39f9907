// A cabinet platform on a private state directory, for the tests that keep records in the
// backup SRAM.
#pragma once

#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetSettings.h"
#include "platform/tests/TempDir.h"

namespace servicetest {

class TestCabinet {
public:
  TestCabinet() {
    arcade::CabinetSettings s;
    s.stateDir = temp_.path() + "/state";
    s.testModeRoot = temp_.path() + "/root";
    s.swapLibrary = temp_.path() + "/no-such-library.so";
    s.hwmonRoot = temp_.path() + "/hwmon";
    arcade::_sArcadeManager::setSettings(s);
    started_ = temp_.made() && arcade::_sArcadeManager::initialize() == 0;
  }
  ~TestCabinet() { arcade::_sArcadeManager::terminate(); }
  TestCabinet(const TestCabinet&) = delete;
  TestCabinet& operator=(const TestCabinet&) = delete;
  bool started() const { return started_; }

private:
  vantortest::TempDir temp_{"service-test-"};
  bool started_ = false;
};

}  // namespace servicetest
