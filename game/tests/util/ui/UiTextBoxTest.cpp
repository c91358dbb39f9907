// Text and list boxes without the text printer: line limits and recycling, removal, printf,
// item copies and selection by value. (Rows and scrolling need measured lines: see the Mesa
// tests.)
#include <memory>
#include <string>

#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIScrollBar.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Gives the tests below a whole box as one string, so that a single comparison covers the number
// of lines, their order and their text. Settings of single lines, such as colour and scale, are
// checked through getLine instead.
class DebugUiTextBox : public ui_test::UiFrames {
protected:
  static std::string lines(const cTextBoxUI& box) {
    std::string all;
    // The mark goes after each line rather than between lines, so a box holding one empty line
    // gives ";" and differs from a box without lines, which gives an empty string.
    for (uint32_t i = 0; i < box.getLineNumber(); ++i) all += box.getLine(i)->getText() + ";";
    return all;
  }
};

TEST_F(DebugUiTextBox, StartsWithTwoBarsThatAreNotLines) {
  cTextBoxUI box;
  EXPECT_EQ(box.getType(), "TextBoxUI");
  EXPECT_TRUE(box.isEnableReactWheel());
  ASSERT_EQ(box.getChildNumber(), 2u);
  EXPECT_EQ(box.getChild(0), box.getHScrollBar());
  EXPECT_EQ(box.getChild(1), box.getVScrollBar());
  EXPECT_EQ(box.getVScrollBar()->getWheelStep(), 1.0f);
  EXPECT_EQ(box.getLineNumberMax(), 40u);
  EXPECT_EQ(box.getMargin().x, 5.0f);
  EXPECT_EQ(box.getMargin().y, 3.0f);
  box.addLine(_sSerial::_sColor8::white, {1, 1}, "a");
  EXPECT_EQ(box.getChildNumber(), 2u);  // lines are not children
  EXPECT_EQ(box.getLine(0)->getParent(), nullptr);
  cTextBoxUI named("LogUI");
  EXPECT_EQ(named.getType(), "LogUI");
  box.destroy();
  EXPECT_EQ(box.getLineNumber(), 0u);
  EXPECT_EQ(box.getChildNumber(), 0u);
  EXPECT_EQ(box.getVScrollBar(), nullptr);
  box.onUpdate({0, 0});  // still safe to update before deletion
}

TEST_F(DebugUiTextBox, OldestLineIsRecycledAtTheLimit) {
  cTextBoxUI box;
  const _sSerial::_sColor8 red = _sSerial::_sColor8::fromARGB(255, 255, 0, 0);
  // The loop adds one line more than the 40 a new box keeps. The text "0" drops out, so "1" moves
  // to index 0 and "40" ends up at index 39.
  for (int i = 0; i < 41; ++i)
    box.addLine(i == 40 ? red : _sSerial::_sColor8::white, {2, 3}, std::to_string(i).c_str());
  ASSERT_EQ(box.getLineNumber(), 40u);
  EXPECT_EQ(box.getLine(0)->getText(), "1");
  EXPECT_EQ(box.getLine(39)->getText(), "40");
  EXPECT_EQ(box.getLine(39)->getColor().ulColor, red.ulColor);
  EXPECT_EQ(box.getLine(39)->getTextScale().y, 3.0f);
  EXPECT_EQ(box.getLine(38)->getColor().ulColor, 0xffffffffu);
  // A new limit empties the box and puts the first line back to 0, so the seven lines added next
  // start from nothing: 0 and 1 fall out and 2 to 6 stay.
  box.setLineNumberMax(5);
  EXPECT_EQ(box.getLineNumber(), 0u);
  EXPECT_EQ(box.getFirstLine(), 0u);
  for (int i = 0; i < 7; ++i) box.addLine(_sSerial::_sColor8::white, {1, 1}, std::to_string(i).c_str());
  EXPECT_EQ(lines(box), "2;3;4;5;6;");
  box.setLineNumberMax(0);
  box.addLine(_sSerial::_sColor8::white, {1, 1}, "none");
  EXPECT_EQ(box.getLineNumber(), 0u);
}

TEST_F(DebugUiTextBox, RemoveLineIgnoresIndicesPastTheEnd) {
  cTextBoxUI box;
  for (const char* t : {"a", "b", "c"}) box.addLine(_sSerial::_sColor8::white, {1, 1}, t);
  box.removeLine(3);
  // The largest 32-bit index would wrap to 0 if one were added to it, so it tests the bound check
  // apart from the index just past the end.
  box.removeLine(0xfffffffful);
  EXPECT_EQ(lines(box), "a;b;c;");
  box.removeLine(1);
  EXPECT_EQ(lines(box), "a;c;");
  // The first removal moved "c" from index 2 to 1, so the same index now takes "c" away and index
  // 0 takes "a".
  box.removeLine(1);
  box.removeLine(0);
  EXPECT_EQ(lines(box), "");
  box.removeLine(0);
}

TEST_F(DebugUiTextBox, PrintfFormatsOnceAndCutsLongOutput) {
  cTextBoxUI box;
  // The result holds a percent sign of its own. Using it as a format a second time would read that
  // sign as the start of a conversion.
  cTextBoxUI::printf(&box, "%d%%", 50);
  ASSERT_EQ(box.getLineNumber(), 1u);
  EXPECT_EQ(box.getLine(0)->getText(), "50%");
  EXPECT_EQ(box.getLine(0)->getColor().ulColor, 0xffffffffu);
  EXPECT_EQ(box.getLine(0)->getTextScale().x, 1.0f);
  EXPECT_EQ(box.getLine(0)->getTextScale().y, 0.75f);
  cTextBoxUI::printf(&box, _sSerial::_sColor8::black, "%s %d", "x", 7);
  EXPECT_EQ(box.getLine(1)->getText(), "x 7");
  EXPECT_EQ(box.getLine(1)->getColor().ulColor, 0xff000000u);
  const std::string longText(3000, 'y');
  cTextBoxUI::printf(&box, "%s", longText.c_str());
  EXPECT_EQ(box.getLine(2)->getText(), std::string(1023, 'y'));
  cTextBoxUI::printf(nullptr, "%s", "nobody");
}

TEST_F(DebugUiTextBox, ListItemsCopyTheirFieldsAndSelectByValue) {
  cListBoxUI list;
  EXPECT_EQ(list.getType(), "ListBoxUI");
  EXPECT_TRUE(list.isEnableReactUser());
  EXPECT_EQ(list.getOpenedHeight(), 96.0f);
  list.setSize({120, 20});
  EXPECT_EQ(list.getClosedHeight(), 20.0f);
  list.setOpenedHeight(50);
  EXPECT_EQ(list.getOpenedHeight(), 50.0f);
  list.addItem("a", 7, true);
  list.addItem("b", 0xfffffffful, false);
  cListBoxUI::sItem item;
  list.getItem(0, item);
  EXPECT_EQ(item.strText, "a");
  EXPECT_EQ(item.ulParam, 7u);
  EXPECT_TRUE(item.bEnable);
  EXPECT_EQ(item.cColor.ulColor, 0xffffffffu);
  list.getItem(1, item);
  EXPECT_EQ(item.ulParam, 0xffffffffu);
  EXPECT_FALSE(item.bEnable);
  EXPECT_EQ(item.cColor.ulColor, 0xff606060u);
  list.setItem(1, cListBoxUI::sItem{"c", 9, true, _sSerial::_sColor8{0xff00ff00u}});
  list.getItem(1, item);
  EXPECT_EQ(item.strText, "c");
  EXPECT_EQ(item.cColor.ulColor, 0xff00ff00u);
  // A disabled item does not keep the colour it is given: the green passed here is replaced by the
  // shared invalid colour, while the enabled item above kept its green.
  list.setItem(0, cListBoxUI::sItem{"d", 1, false, _sSerial::_sColor8{0xff00ff00u}});
  list.getItem(0, item);
  EXPECT_EQ(item.cColor.ulColor, iUIControl::s_cInvalid.ulColor);
  // Items added while the list does not react are dim.
  list.setEnableReactUser(false);
  list.addItem("e", 2, true);
  list.getItem(2, item);
  EXPECT_EQ(item.cColor.ulColor, 0x60ffffffu);
  list.setSelectedItemByParam(9);
  EXPECT_EQ(list.getSelectedItemIndex(), 1u);
  list.setSelectedItemByParam(12345);
  EXPECT_EQ(list.getSelectedItemIndex(), 1u);
  list.setSelectedItemByIndex(70);  // stored as given
  EXPECT_EQ(list.getSelectedItemIndex(), 70u);
  // The line limit does not bind items, but the line form of addLine keeps it.
  list.setTextScale({2, 2});
  EXPECT_EQ(list.getItemNumber(), 3u);
  list.addLine("f");
  EXPECT_EQ(list.getItemNumber(), 4u);
  EXPECT_EQ(list.getLine(3)->getTextScale().x, 2.0f);
  list.removeItem(0);
  EXPECT_EQ(list.getItemNumber(), 3u);
  // Clearing the list must also leave the selection at 0, whatever index was stored before.
  list.removeAllItems();
  EXPECT_EQ(list.getItemNumber(), 0u);
  EXPECT_EQ(list.getSelectedItemIndex(), 0u);
}

TEST_F(DebugUiTextBox, EmptyListOpensAndClosesByClicks) {
  std::unique_ptr<cNullUI> root(ui_test::makeNull("root", 0, 0, 0, 0));
  auto* list = new cListBoxUI;
  list->setPosition({100, 100});
  list->setSize({120, 16});
  root->addChild(list, iUIControl::kAPPEND);
  // The closed list covers y 100 to 116, so a click at 108 hits it. Open, it reaches down to 196,
  // which is why 150 below is inside only while it is open.
  click(root.get(), 150, 108);
  EXPECT_TRUE(list->isOpened());
  EXPECT_EQ(list->getSize().y, 96.0f);
  click(root.get(), 150, 150);  // inside the open, empty list
  EXPECT_FALSE(list->isOpened());
  EXPECT_EQ(list->getSize().y, 16.0f);
  click(root.get(), 150, 108);
  EXPECT_TRUE(list->isOpened());
  click(root.get(), 400, 400);  // elsewhere: the focus leaves
  EXPECT_FALSE(list->isOpened());
  click(root.get(), 150, 108);
  ASSERT_TRUE(list->isOpened());
  // Turning the reaction off while the list is open closes it by the next frame, and the click
  // after that must not open it again.
  list->setEnableReactUser(false);
  frame(root.get());
  EXPECT_FALSE(list->isOpened());
  click(root.get(), 150, 108);
  EXPECT_FALSE(list->isOpened());
}

}  // namespace
