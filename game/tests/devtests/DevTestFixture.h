// The developer tests' fixture: a game clock on a hand-moved wall clock, a sequence manager
// without modules, a scripted game input (cUi words set per frame), the engine's key input of
// port 1 fed with key symbols, and an environment variable set for a fixture's life.
#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/input/Ui.h"
#include "game/tests/app/ClockFixture.h"

namespace devtests_test {

// An environment variable set (or unset) for the object's life and put back afterwards.
class EnvVar {
public:
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* before = std::getenv(name);
    had_ = before != nullptr;
    if (had_) before_ = before;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      setenv(name_.c_str(), before_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

private:
  std::string name_;
  bool had_ = false;
  std::string before_;
};

class ScriptedUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class DevFixture : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    ClockFixture::SetUp();
    modules_.clear();
    cSequenceManager::_pInstance = &manager_;
    tInterfaceSupport<cUi>::pInstance = &ui_;
    _sInterface::resetForTest();
    _sInterface::execute();
  }
  void TearDown() override {
    // Whatever is still in the tree leaves before the services it uses.
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      const cSequence* s = manager_.getSequence(h);
      if (s == nullptr || s->slParent >= 0) continue;
      manager_.forceTerminate(h);
      manager_.killSequence(h);
    }
    _sInterface::resetForTest();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cSequenceManager::_pInstance = nullptr;
    ClockFixture::TearDown();
  }
  // Port-1 keys held during the next frame (key symbols); released by release().
  static void press(unsigned long keysym) { _sInterface::onKeyPress(static_cast<unsigned int>(keysym & 0xff) + 8, keysym); }
  static void release(unsigned long keysym) {
    _sInterface::onKeyRelease(static_cast<unsigned int>(keysym & 0xff) + 8, keysym);
  }
  // One frame of ms milliseconds: the clock, the engine's keys, the game input's words (pressed
  // this frame and held) and the whole tree.
  void step(uint32_t pressed = 0, uint32_t held = 0, uint32_t ms = 16) {
    frame(ms);
    _sInterface::execute();
    ui_.ulTrg = pressed;
    ui_.ulSts = held | pressed;
    manager_.routine(false);
    ui_.ulTrg = 0;
    ui_.ulSts = 0;
  }
  // A key of port 1 tapped within one frame.
  void tap(unsigned long keysym, uint32_t ms = 16) {
    press(keysym);
    step(0, 0, ms);
    release(keysym);
    // The release seen, so that the next tap of the same key goes down again.
    _sInterface::execute();
  }
  int32_t add(cSequence* s, int32_t parent = -1) { return manager_.regist(s, parent, false); }

  cAppModules modules_;
  cSequenceManager manager_{&modules_};
  ScriptedUi ui_;
};

}  // namespace devtests_test
