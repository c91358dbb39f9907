// Text and list boxes with measured lines on the tests' Mesa: bars by the lines' sizes,
// following the bottom, list rows, opening, picking and scrolling, and what is drawn.
#include <memory>
#include <string>

#include "game/tests/util/ui/UiFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UIScrollBar.h"
#include "game/util/ui/UITextBox.h"

namespace {

using ui_test::DebugUiControlsOnMesa;

class DebugUiTextBoxOnMesa : public DebugUiControlsOnMesa {
protected:
  void SetUp() override {
    DebugUiControlsOnMesa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    _sInterface::resetForTest();
    _sInterface::onMouseMove(600, 470);
    _sInterface::execute();
    float ascent = 0;
    _sSerial::_sVector2d s{};
    fix_->getSize(s, ascent, {1, 1}, "%s", lineText(0).c_str());
    h_ = s.y;
  }
  void TearDown() override {
    _sInterface::resetForTest();
    DebugUiControlsOnMesa::TearDown();
  }
  // One text, so that every line has the same height.
  static std::string lineText(int i) {
    (void)i;
    return "ITEM";
  }
  // Lines of one height, h_.
  void add(cTextBoxUI& box, int count, int from = 0) {
    for (int i = from; i < from + count; ++i) {
      box.addLine(_sSerial::_sColor8::white, {1, 1}, lineText(i).c_str());
      ASSERT_EQ(box.getLine(box.getLineNumber() - 1)->getRectSize().y, h_);
    }
  }
  void click(iUIControl* root, int x, int y) {
    mouseFrame(root, x, y, true);
    mouseFrame(root, x, y, false);
  }
  float h_ = 0;  // a line's height at scale 1
};

TEST_F(DebugUiTextBoxOnMesa, VerticalBarAppearsForOneLineTooManyAndFollowsTheBottom) {
  ASSERT_TRUE(fix_->isReady());
  ASSERT_GT(h_, 4.0f);
  cNullUI root;
  auto* box = new cTextBoxUI;
  box->setPosition({100, 100});
  // Room for four lines: the height less both margins is four lines and a pixel.
  box->setSize({200, 6 + 4 * h_ + 1});
  root.addChild(box, iUIControl::kAPPEND);
  add(*box, 4);
  mouseFrame(&root, 600, 470, false);
  EXPECT_FALSE(box->getVScrollBar()->isEnableVisible());
  EXPECT_FALSE(box->getHScrollBar()->isEnableVisible());
  EXPECT_EQ(box->getFirstLine(), 0u);
  EXPECT_EQ(box->calcLastVisibleLineNumber(), 4u);
  add(*box, 1, 4);
  mouseFrame(&root, 600, 470, false);
  cVScrollBarUI* bar = box->getVScrollBar();
  ASSERT_TRUE(bar->isEnableVisible());
  EXPECT_EQ(bar->getTrackerPosition(), 1.0f);
  EXPECT_EQ(box->getFirstLine(), 0u);
  EXPECT_EQ(box->getVisibleLine(), 4u);
  // Lines added with the thumb away from the end leave the view.
  add(*box, 3, 5);
  mouseFrame(&root, 600, 470, false);
  EXPECT_EQ(box->getFirstLine(), 0u);
  // Drag the thumb to the end: the last line is the last shown, and new lines keep it so.
  const int tx = 100 + 200 - 8;
  const int ty = 100 + static_cast<int>(bar->getTrackerPosition() + bar->getTrackerSize() / 2);
  mouseFrame(&root, tx, ty, true);
  ASSERT_TRUE(bar->isEnableFocus());
  mouseFrame(&root, tx, ty + 300, true);
  mouseFrame(&root, tx, ty + 300, false);
  EXPECT_EQ(bar->getTrackerPosition(), bar->getSize().y - bar->getTrackerSize());
  EXPECT_EQ(box->getFirstLine(), 8u - 4u);
  add(*box, 2, 8);
  mouseFrame(&root, 600, 470, false);
  EXPECT_EQ(box->getFirstLine(), 10u - 4u);
  EXPECT_FLOAT_EQ(bar->getTrackerPosition(), bar->getSize().y - bar->getTrackerSize());
  // The wheel step is one line's share of the track.
  const uint32_t fitting = static_cast<uint32_t>(box->getSize().y / h_);
  EXPECT_FLOAT_EQ(bar->getWheelStep(), (bar->getSize().y - bar->getTrackerSize()) / static_cast<float>(10 - fitting));
  // Drawn: the last line's text is in the box, the first one's is not.
  const std::vector<uint8_t> all = drawn(root);
  box->removeLine(9);
  EXPECT_FALSE(all == drawn(root));
}

TEST_F(DebugUiTextBoxOnMesa, WideLineShowsTheHorizontalBarAndScrollsToItsEnd) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* box = new cTextBoxUI;
  box->setPosition({100, 100});
  box->setSize({120, 60});
  root.addChild(box, iUIControl::kAPPEND);
  box->addLine(_sSerial::_sColor8::white, {2, 1}, "AAAAAAAAAAAA");
  mouseFrame(&root, 600, 470, false);
  cHScrollBarUI* bar = box->getHScrollBar();
  ASSERT_TRUE(bar->isEnableVisible());
  EXPECT_FALSE(box->getVScrollBar()->isEnableVisible());
  const float w = static_cast<float>(static_cast<int>(box->getLine(0)->getRectSize().x));
  EXPECT_EQ(box->getContentWidth(), w + 10);
  EXPECT_FLOAT_EQ(bar->getTrackerSize(), 120.0f * 120.0f / (w + 10));
  // The rightmost light ink of the line: the text lies 2 scaled pixels left of its shadow, so it
  // ends a few pixels before the measured right end.
  const auto rightEnd = [&]() {
    const std::vector<uint8_t> rgba = drawn(root);
    int right = -1;
    for (int y = 101; y < 140; ++y) {
      for (int x = 100; x < 230; ++x) {
        if (at(rgba, x, y)[0] > 160 && at(rgba, x, y)[1] > 160) right = std::max(right, x);
      }
    }
    return right;
  };
  // At the start the line runs on under the clip edge (x 219); at the end its right end meets
  // the visible area's right edge less the margin (x 215).
  EXPECT_GE(rightEnd(), 217);
  bar->setTrackerPosition(bar->getSize().x - bar->getTrackerSize());
  const int right = rightEnd();
  EXPECT_LE(right, 215);
  EXPECT_GE(right, 205);
}

TEST_F(DebugUiTextBoxOnMesa, PercentLineIsDrawnAsPlainText) {
  ASSERT_TRUE(fix_->isReady());
  cTextBoxUI box;
  box.setPosition({100, 100});
  box.setSize({200, 40});
  cTextBoxUI::printf(&box, "%d%%", 50);
  box.onUpdate({0, 0});
  const std::vector<uint8_t> shown = drawn(box);
  const cTextUI* line = box.getLine(0);
  clearScreen();
  iUIControl::drawFrame({100, 100}, {200, 40}, _sSerial::_sColor8{0xff202020u}, _sSerial::_sColor8{0x80808080u});
  fix_->addText({105, 103 + line->getRectSize().y}, {1, 0.75f}, _sSerial::_sColor8::white, _sSerial::_sColor8::black,
                "%s", "50%");
  fix_->flush();
  glFinish();
  const std::vector<uint8_t> direct = readAll();
  int differ = 0, ink = 0;
  for (size_t i = 0; i < shown.size(); i += 4) {
    differ += shown[i] != direct[i] || shown[i + 1] != direct[i + 1] || shown[i + 2] != direct[i + 2];
    ink += direct[i] == 255;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(ink, 10);
}

class DebugUiListOnMesa : public DebugUiTextBoxOnMesa {
protected:
  void SetUp() override {
    DebugUiTextBoxOnMesa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    list = new cListBoxUI;
    list->setPosition({100, 100});
    list->setSize({120, 16});
    root.addChild(list, iUIControl::kAPPEND);
  }
  // The mouse y of the middle of item k's row in the open list.
  int rowY(uint32_t k) const {
    return 100 + static_cast<int>((static_cast<float>(k - list->getFirstLine()) + 0.5f) * h_);
  }
  cNullUI root;
  cListBoxUI* list = nullptr;
};

TEST_F(DebugUiListOnMesa, OpensKeepingTheSelectionAndPicksOnlyEnabledItems) {
  ASSERT_TRUE(fix_->isReady());
  list->addItem("Zero", 10, true);
  list->addItem("One", 11, false);
  list->addItem("Two", 12, true);
  list->setSelectedItemByIndex(1);
  mouseFrame(&root, 600, 470, false);
  EXPECT_EQ(list->getFirstLine(), 1u);  // closed, it shows the selected item
  // The opening click lies on item 0's row of the open list: the selection stays.
  click(&root, 150, 104);
  ASSERT_TRUE(list->isOpened());
  EXPECT_EQ(list->getSize().y, 96.0f);
  EXPECT_EQ(list->getFirstLine(), 0u);
  EXPECT_EQ(list->getSelectedItemIndex(), 1u);
  EXPECT_FALSE(list->isOnChangeItem());
  const struct {
    const char* name;
    uint32_t row;
    bool click;
    uint32_t highlighted, selected;
    bool opened, changed;
  } steps[] = {
      {"over item 0", 0, false, 0, 1, true, false},
      {"over the disabled item", 1, false, 0, 1, true, false},
      {"click on the disabled item", 1, true, 0, 1, true, false},
      {"click on item 2", 2, true, 2, 2, false, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    mouseFrame(&root, 150, rowY(s.row), s.click);
    EXPECT_EQ(list->getHighlightedItemIndex(), s.highlighted);
    EXPECT_EQ(list->getSelectedItemIndex(), s.selected);
    EXPECT_EQ(list->isOpened(), s.opened);
    EXPECT_EQ(list->isOnChangeItem(), s.changed);
    mouseFrame(&root, 150, rowY(s.row), false);
    EXPECT_FALSE(list->isOnChangeItem());  // one update only
  }
  EXPECT_EQ(list->getSize().y, 16.0f);
  EXPECT_EQ(list->getFirstLine(), 2u);
  // The selected item again: closed, unchanged.
  click(&root, 150, 104);
  ASSERT_TRUE(list->isOpened());
  mouseFrame(&root, 150, rowY(2), true);
  EXPECT_FALSE(list->isOpened());
  EXPECT_FALSE(list->isOnChangeItem());
  mouseFrame(&root, 150, rowY(2), false);
  // A click elsewhere closes without a change.
  click(&root, 150, 104);
  ASSERT_TRUE(list->isOpened());
  mouseFrame(&root, 400, 300, true);
  EXPECT_FALSE(list->isOpened());
  EXPECT_EQ(list->getSelectedItemIndex(), 2u);
  EXPECT_FALSE(list->isOnChangeItem());
  mouseFrame(&root, 400, 300, false);
  // Removing the selected last item leaves an index naming no item.
  list->removeItem(2);
  mouseFrame(&root, 400, 300, false);
  EXPECT_EQ(list->getSelectedItemIndex(), 2u);
  EXPECT_EQ(list->getSelectedItemIndex(), list->getItemNumber());
  EXPECT_TRUE(list->isOnChangeItem() == false);
  list->setSelectedItemByParam(99);
  EXPECT_EQ(list->getSelectedItemIndex(), 2u);
}

TEST_F(DebugUiListOnMesa, OpeningScrollsSoThatTheSelectionOrTheEndIsShown) {
  ASSERT_TRUE(fix_->isReady());
  for (int i = 0; i < 20; ++i) {
    list->addItem(lineText(i).c_str(), i, true);
    ASSERT_EQ(list->getLine(static_cast<uint32_t>(i))->getRectSize().y, h_);
  }
  list->setOpenedHeight(6 + 6 * h_ + 1);  // six rows
  const struct { uint32_t selected, first; } cases[] = {{18, 14}, {3, 3}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    list->setSelectedItemByIndex(c.selected);
    click(&root, 150, 104);
    ASSERT_TRUE(list->isOpened());
    EXPECT_TRUE(list->getVScrollBar()->isEnableVisible());
    EXPECT_EQ(list->getVisibleLine(), 6u);
    EXPECT_EQ(list->getFirstLine(), c.first);
    cVScrollBarUI* bar = list->getVScrollBar();
    EXPECT_FLOAT_EQ(bar->getTrackerPosition(),
                    static_cast<float>(c.first) / 14.0f * (bar->getSize().y - bar->getTrackerSize()));
    // The first row shown is the first line.
    mouseFrame(&root, 150, rowY(c.first), false);
    EXPECT_EQ(list->getHighlightedItemIndex(), c.first);
    click(&root, 400, 300);
    EXPECT_FALSE(list->isOpened());
    EXPECT_FALSE(list->getVScrollBar()->isEnableVisible());
  }
}

TEST_F(DebugUiListOnMesa, OpenListMarksSelectionAndHighlightAndReactOffDimsAndCloses) {
  ASSERT_TRUE(fix_->isReady());
  list->addItem("Zero", 0, true);
  list->addItem("One", 1, true);
  list->addItem("Two", 2, false);
  list->setSelectedItemByIndex(0);
  click(&root, 150, 104);
  ASSERT_TRUE(list->isOpened());
  mouseFrame(&root, 215, rowY(1), false);
  ASSERT_EQ(list->getHighlightedItemIndex(), 1u);
  const std::vector<uint8_t> rgba = drawn(root);
  // Blue rows at the right end (no text there): the selection 0xc0 blue, the highlight 0xc0 of
  // full blue; below the items only the darkened box.
  const uint8_t* selected = at(rgba, 215, rowY(0));
  const uint8_t* highlighted = at(rgba, 215, rowY(1));
  const uint8_t* plain = at(rgba, 215, rowY(2));
  EXPECT_GT(selected[2], 100);
  EXPECT_GT(highlighted[2], selected[2]);
  EXPECT_LT(plain[2], 10);
  // A disabled item keeps the highlight where it was.
  mouseFrame(&root, 215, rowY(2), false);
  EXPECT_EQ(list->getHighlightedItemIndex(), 1u);
  list->setEnableReactUser(false);
  mouseFrame(&root, 215, rowY(2), false);
  EXPECT_FALSE(list->isOpened());
  drawn(root);
  cListBoxUI::sItem item;
  list->getItem(0, item);
  EXPECT_EQ(item.cColor.ulColor, 0x60ffffffu);
  list->getItem(2, item);
  EXPECT_EQ(item.cColor.ulColor, 0x60606060u);
  list->setEnableReactUser(true);
  root.onDraw({0, 0});
  list->getItem(0, item);
  EXPECT_EQ(item.cColor.ulColor, 0xffffffffu);
}

}  // namespace
