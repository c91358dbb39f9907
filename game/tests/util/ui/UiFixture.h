// The debug GUI's test fixture: synthetic mouse and key events through the engine's input
// service, one engine frame at a time, then the root's update.
#pragma once

#include <gtest/gtest.h>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/util/ui/UIControl.h"
#include "game/util/ui/UIInterface.h"

namespace ui_test {

// The game clock the controls read, in milliseconds, moved by hand.
struct TestClock {
  static uint32_t& now() {
    static uint32_t ms = 0;
    return ms;
  }
  static uint32_t time() { return now(); }
  static uint32_t timeHighPrec() { return now() * 1000u; }
  static constexpr _sSystem::Clock kClock{&TestClock::time, &TestClock::timeHighPrec};
};

// Synthetic input for any fixture: the hand-moved clock, the engine's input service and the
// key table, started and stopped by the fixture.
struct SyntheticInput {
  void start() {
    TestClock::now() = 10000;
    _sSystem::setClock(&TestClock::kClock);
    _sInterface::resetForTest();
    _sInterface::onMouseMove(0, 0);
    _sInterface::execute();
    keys = new cUIInterface;
    cUIInterface::_pInstance = keys;
    keys->initialize();
  }
  void stop() {
    cUIInterface::_pInstance = nullptr;
    delete keys;
    keys = nullptr;
    _sInterface::resetForTest();
    _sSystem::setClock(nullptr);
  }
  static void key(unsigned long keysym, bool down) {
    const unsigned int code = static_cast<unsigned int>(keysym & 0xff) + 8;
    if (down) {
      _sInterface::onKeyPress(code, keysym);
    } else {
      _sInterface::onKeyRelease(code, keysym);
    }
  }
  static void move(int x, int y) { _sInterface::onMouseMove(x, y); }
  static void button(bool down) { _sInterface::onMouseButton(1, down); }
  // The input service and the key table of one engine frame.
  void step() {
    _sInterface::execute();
    keys->update();
  }

  cUIInterface* keys = nullptr;
};

class UiFrames : public ::testing::Test {
protected:
  void SetUp() override {
    input.start();
    keys = input.keys;
  }
  void TearDown() override {
    input.stop();
    keys = nullptr;
  }
  static uint32_t& now() { return TestClock::now(); }
  void key(unsigned long keysym, bool down) { SyntheticInput::key(keysym, down); }
  void move(int x, int y) { SyntheticInput::move(x, y); }
  void button(bool down) { SyntheticInput::button(down); }
  // One engine frame: the input service, the key table, then the tree.
  void frame(iUIControl* root = nullptr) {
    input.step();
    if (root != nullptr) root->update();
  }
  // A click at (x, y): pressed in one frame, released in the next.
  void click(iUIControl* root, int x, int y) {
    move(x, y);
    button(true);
    frame(root);
    button(false);
    frame(root);
  }

  SyntheticInput input;
  cUIInterface* keys = nullptr;
};

inline cNullUI* makeNull(const char* name, float x, float y, float w, float h) {
  auto* c = new cNullUI;
  c->setName(name);
  c->setPosition({x, y});
  c->setSize({w, h});
  return c;
}

}  // namespace ui_test
