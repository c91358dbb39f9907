// Helpers of the test-menu tests: a drawer that records what it is given, the key bits of the
// host's mapping, a menu that owns plain items and logs its enter, exit and co-exit, a root
// with such a menu, and an input driver whose words the test sets.
#pragma once

#include "game/input/Ui.h"
#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclItem.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testmode_test {

// The six keys as the root numbers them (the cabinet's mapping in brackets).
constexpr uint32_t kKey0 = 0x01;  // (RIGHT)
constexpr uint32_t kKey1 = 0x02;  // (LEFT)
constexpr uint32_t kKey2 = 0x04;  // next (DOWN, lever up)
constexpr uint32_t kKey3 = 0x08;  // previous (UP, lever down)
constexpr uint32_t kKey4 = 0x10;  // next (SERVICE, START)
constexpr uint32_t kKey5 = 0x20;  // decide (TEST, VIEW CHANGE)

class RecordingDraw : public TCL_DRAW {
public:
  struct Text {
    int x;
    int y;
    std::string text;
    uint32_t colour;
    TCL_TEXT_ALIGN align;
    uint32_t option;
  };

  void DrawText(const TCL_LOCATOR& at, const char* text, uint32_t colour, TCL_TEXT_ALIGN align,
                uint32_t option) override {
    texts.push_back({at.x, at.y, text != nullptr ? text : "", colour, align, option});
  }
  void setVertical(int vertical) { m_vertical = vertical; }

  // The first text drawn at the row, or null.
  const Text* atRow(int row) const {
    for (const Text& t : texts) {
      if (t.y == row) return &t;
    }
    return nullptr;
  }
  // The first text that starts with the prefix, or null.
  const Text* find(const std::string& prefix) const {
    for (const Text& t : texts) {
      if (t.text.compare(0, prefix.size(), prefix) == 0) return &t;
    }
    return nullptr;
  }

  // The texts as the cabinet's drawer lays them out: a text with line breaks on consecutive
  // rows, one row a line, empty lines skipped.
  std::vector<Text> rows() const {
    std::vector<Text> out;
    for (const Text& t : texts) {
      int row = t.y;
      size_t from = 0;
      while (from <= t.text.size()) {
        const size_t end = std::min(t.text.find('\n', from), t.text.size());
        if (end > from) out.push_back({t.x, row++, t.text.substr(from, end - from), t.colour, t.align, t.option});
        from = end + 1;
      }
    }
    return out;
  }

  std::vector<Text> texts;
};

// A menu of items it owns, with the log of its enter, exit and co-exit calls.
class LoggingMenu : public TCL_MENU {
public:
  explicit LoggingMenu(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  ~LoggingMenu() override {
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->reset();
  }
  template <class Item, class... Args>
  Item* add(Args&&... args) {
    owned_.push_back(std::make_unique<Item>(std::forward<Args>(args)...));
    AddItem(owned_.back().get());
    return static_cast<Item*>(owned_.back().get());
  }
  void OnEnter() override { log("enter"); }
  void OnExit() override { log("exit"); }
  void OnCoExit() override { log("coexit"); }

private:
  void log(const char* what) {
    if (log_ != nullptr) log_->push_back(name_ + " " + what);
  }
  std::string name_;
  std::vector<std::string>* log_;
  std::vector<std::unique_ptr<TCL_ITEM>> owned_;
};

// An item that records the flag words it is ticked with.
class FlagItem : public TCL_ITEM {
public:
  FlagItem() : TCL_ITEM("flags") {}
  void OnTick(uint32_t flags) override { seen.push_back(flags); }
  std::vector<uint32_t> seen;
};

// A selectable item whose availability the test sets.
class SelectableItem : public TCL_ITEM {
public:
  explicit SelectableItem(bool available) : TCL_ITEM("selectable"), available_(available) {}
  int IsCursorAvailable() override { return available_ ? 1 : 0; }

private:
  bool available_;
};

// A root with one logging menu: start() pushes a menu (the logging one by default) with its
// cursor and runs its enter tick; press() gives a key for one tick, then a tick without it.
class TclRootFixture : public ::testing::Test {
protected:
  void start(int cursor = 0) { start(menu_, cursor); }
  void start(TCL_MENU& menu, int cursor) {
    menu.SetCursor(cursor);
    root_.AddMenu(&menu);
    root_.OnTick(0);
  }
  void press(uint32_t key) {
    root_.OnTick(key);
    root_.OnTick(0);
  }
  TCL_TEST root_;
  LoggingMenu menu_{"m", nullptr};
};

// The input driver without a device: the test writes its words.
class FakeUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

}  // namespace testmode_test
