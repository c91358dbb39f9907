// Text, button, check box and radio buttons driven by synthetic mouse events, without the text
// printer (so labels are unmeasured and hits come from the boxes).
#include <memory>

#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"

namespace {

// Each test gets a fresh tree with a window at (100, 50). Controls are placed relative to that
// window while mouse positions are absolute, so a control at (10, 10) is clicked from (110, 60).
class DebugUiBasic : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    root.reset(ui_test::makeNull("root", 0, 0, 0, 0));
    window = ui_test::makeNull("window", 100, 50, 300, 300);
    root->addChild(window, iUIControl::kAPPEND);
  }
  void TearDown() override {
    // The tree goes first, while the state set up by the base fixture still exists.
    root.reset();
    UiFrames::TearDown();
  }
  std::unique_ptr<cNullUI> root;
  // Borrowed: the window hangs in the tree under root, so it must not be used after root is reset.
  cNullUI* window = nullptr;
};

TEST_F(DebugUiBasic, TextStartsWithItsDefaultsAndKeepsSizesWithoutPrinter) {
  cTextUI text;
  EXPECT_EQ(text.getType(), "TextUI");
  EXPECT_EQ(text.getText(), "UNKNOWN");
  EXPECT_EQ(text.getColor().getAlpha(), 0xff);
  EXPECT_EQ(text.getTextScale().x, 1.0f);
  // The percent sign must come back unchanged, so the text is stored as it is and not read as a
  // format.
  text.setText("100% sure");
  text.setTextScale({2, 3});
  EXPECT_EQ(text.getText(), "100% sure");
  EXPECT_EQ(text.getTextScale().y, 3.0f);
  EXPECT_EQ(text.getRectSize().x, 0.0f);
  EXPECT_EQ(text.getFontOffset().y, 0.0f);
  cButtonUI button;
  EXPECT_EQ(button.getType(), "ButtonUI");
  EXPECT_EQ(button.getTextOffset().x, 6.0f);
  EXPECT_EQ(button.getTextOffset().y, 19.0f);
  cCheckBoxUI box;
  EXPECT_EQ(box.getType(), "CheckBoxUI");
  EXPECT_EQ(box.getSize().x, 12.0f);
  EXPECT_EQ(box.getTextOffset().x, 20.0f);
  EXPECT_EQ(box.getTextOffset().y, 14.0f);
}

// Button at absolute (110, 60) to (190, 80).
struct ButtonCase {
  const char* name;
  int pressX, pressY, releaseX, releaseY;
  // react is whether the button accepts the user at all; fires is what isOnReleased must say in
  // the frame of the release.
  bool react;
  bool fires;
};

TEST_F(DebugUiBasic, ButtonFiresOnceWhenReleasedOverIt) {
  const ButtonCase cases[] = {
      {"inside", 120, 70, 150, 75, true, true},
      {"edge margin", 110, 60, 190, 80, true, true},
      {"released outside", 120, 70, 250, 70, true, false},
      {"pressed outside", 250, 70, 120, 70, true, false},
      {"not reacting", 120, 70, 120, 70, false, false},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button for each case, so no pressed state carries over.
    auto* btn = new cButtonUI;
    btn->setPosition({10, 10});
    btn->setSize({80, 20});
    btn->setEnableReactUser(c.react);
    window->addChild(btn, iUIControl::kAPPEND);
    move(c.pressX, c.pressY);
    button(true);
    frame(root.get());
    EXPECT_FALSE(btn->isOnReleased());
    // The presses inside have x 110 or 120 and the one outside 250, so comparing with 200 tells
    // them apart.
    EXPECT_EQ(btn->isPressed(), c.react && c.pressX < 200);
    frame(root.get());  // still held
    EXPECT_FALSE(btn->isOnReleased());
    move(c.releaseX, c.releaseY);
    button(false);
    frame(root.get());
    // Both ends of the click count: a press at (250, 70) released over the button does not fire,
    // nor does a press on it released at (250, 70).
    EXPECT_EQ(btn->isOnReleased(), c.fires);
    EXPECT_FALSE(btn->isPressed());
    frame(root.get());
    EXPECT_FALSE(btn->isOnReleased());  // one frame only
    // Detached before it is deleted, so the window keeps no pointer to a dead child.
    window->removeChild(btn);
    delete btn;
    // (5, 5) is outside the window and the sizeless root, so the click lands on nothing.
    click(root.get(), 5, 5);  // drop any focus
  }
}

TEST_F(DebugUiBasic, CheckBoxTogglesPerClickOnItsBox) {
  auto* box = new cCheckBoxUI;
  box->setPosition({20, 20});  // absolute (120, 70) to (132, 82)
  window->addChild(box, iUIControl::kAPPEND);
  const struct {
    int x, y;
    // The state after this click, carried on from the steps before: a miss such as (140, 75), past
    // the right edge at 132, keeps the last value.
    bool checked;
  } steps[] = {{125, 75, true}, {131, 81, false}, {200, 200, false}, {120, 70, true}, {140, 75, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
    click(root.get(), s.x, s.y);
    EXPECT_EQ(box->isChecked(), s.checked);
  }
  frame(root.get());
  EXPECT_TRUE(box->isChecked());  // no release, no toggle
  // Cleared by code first, so the refused click below would show up as a change to checked.
  box->setCheck(false);
  EXPECT_FALSE(box->isChecked());
  box->setEnableReactUser(false);
  click(root.get(), 125, 75);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(DebugUiBasic, RadioGroupSelectsEnabledChoicesByClick) {
  auto* radio = new cRadioButtonUI;
  radio->setPosition({0, 0});  // rows at absolute y 50, 65, 80 (x 100 to 112)
  window->addChild(radio, iUIControl::kAPPEND);
  radio->addItem("zero", 10, true);
  radio->addItem("one", 11, false);
  radio->addItem("two", 12, true);
  EXPECT_EQ(radio->getItemNumber(), 3u);
  EXPECT_EQ(radio->getChildNumber(), 0u);  // labels are not children
  const struct {
    const char* name;
    int x, y;
    // The selection after the step, carried on from the one before, so a click that selects
    // nothing repeats the last index.
    uint32_t selected;
    bool changed;
  } steps[] = {
      {"third row", 106, 86, 2, true},   {"disabled row", 106, 71, 2, false},
      {"same row", 106, 86, 2, false},   {"first row", 100, 50, 0, true},
      {"between rows", 106, 63, 0, false}, {"outside", 300, 300, 0, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    move(s.x, s.y);
    button(true);
    // The choice is made in the frame of the press, not on release. isOnChanged is set only if the
    // index really moves, so pressing the selected row again reports nothing.
    frame(root.get());
    EXPECT_EQ(radio->getSelectedItemIndex(), s.selected);
    EXPECT_EQ(radio->isOnChanged(), s.changed);
    button(false);
    frame(root.get());
    EXPECT_FALSE(radio->isOnChanged());  // one frame only
  }
  radio->setEnableReactUser(false);
  // This is the third row, which was selectable before; without user reaction the first stays
  // selected.
  click(root.get(), 106, 86);
  EXPECT_EQ(radio->getSelectedItemIndex(), 0u);
}

TEST_F(DebugUiBasic, RadioItemsCopyParamsAndSelectByParam) {
  cRadioButtonUI radio;
  EXPECT_EQ(radio.getType(), "RadioButtonUI");
  radio.setSize({16, 16});
  radio.addItem("a", 7, true);
  radio.addItem("b", 0xfffffffful, false);
  cRadioButtonUI::sItem item;
  // getItem fills the caller's struct, so later edits to it reach the group only through setItem.
  radio.getItem(1, item);
  EXPECT_EQ(item.strText, "b");
  EXPECT_EQ(item.ulParam, 0xffffffffu);
  EXPECT_FALSE(item.bEnable);
  item = {"c", 42, true};
  radio.setItem(0, item);
  radio.getItem(0, item);
  EXPECT_EQ(item.strText, "c");
  EXPECT_EQ(item.ulParam, 42u);
  EXPECT_TRUE(item.bEnable);
  // Selection by code ignores the enable flag: "b" is disabled and could not be picked by a click.
  radio.setSelectedItemByParam(0xffffffffu);
  EXPECT_EQ(radio.getSelectedItemIndex(), 1u);
  // setItem replaced 7 with 42, so nothing matches and the selection stays where it was.
  radio.setSelectedItemByParam(7);  // no longer any choice's value
  EXPECT_EQ(radio.getSelectedItemIndex(), 1u);
  radio.setSelectedItemByParam(42);
  EXPECT_EQ(radio.getSelectedItemIndex(), 0u);
  // There are only two items, yet 9 is kept, so a caller must compare the index with getItemNumber
  // before using it.
  radio.setSelectedItemIndex(9);  // stored as given
  EXPECT_EQ(radio.getSelectedItemIndex(), 9u);
  radio.removeAllItems();
  EXPECT_EQ(radio.getItemNumber(), 0u);
  // Removing the items also resets the selection, here from 9 to 0.
  EXPECT_EQ(radio.getSelectedItemIndex(), 0u);
  EXPECT_FALSE(radio.isOverlapped({5, 5}));  // no choices, no hit
  radio.addItem("d", 1, true);
  // The hit area comes from the rows: with one item its 16 x 16 box covers (5, 5) again.
  EXPECT_TRUE(radio.isOverlapped({5, 5}));
  radio.destroy();
  EXPECT_EQ(radio.getItemNumber(), 0u);
}

}  // namespace
