// The check-box list: the items' places, the vertical bar that only more items than lines
// bring, the view at the tracker's end, the clearing of every item, the frame's check boxes
// toggled by the mouse; and, on the tests' Xvfb where the printer measures the items, the
// horizontal bar of a too-wide item with both bars sized round each other, read back by pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devtools/CheckBoxListUI.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

class CheckBoxList : public ::testing::Test {
protected:
  void SetUp() override {
    input_.start();
    list_ = new cCheckBoxListUI;
    list_->setPosition({20.0f, 30.0f});
    list_->setSize({300.0f, 288.0f});
    root_.addChild(list_, iUIControl::kAPPEND);
  }
  void TearDown() override { input_.stop(); }
  void fill(int n) {
    for (int i = 0; i < n; ++i) list_->addItem(("item " + std::to_string(i)).c_str(), 100 + i, true, i % 2 == 0);
  }
  void frame() {
    input_.step();
    root_.update();
  }
  std::vector<int> shown() const {
    std::vector<int> out;
    for (size_t i = 0; i < list_->getCheckBoxArray().size(); ++i) {
      if (list_->getCheckBoxArray()[i]->isEnableVisible()) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  static std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
  }

  ui_test::SyntheticInput input_;
  cNullUI root_;
  cCheckBoxListUI* list_ = nullptr;
};

TEST_F(CheckBoxList, ItemsStandALineApartInTheClipControl) {
  EXPECT_EQ(list_->getType(), "CheckBoxListUI");
  EXPECT_TRUE(list_->isEnableReactWheel());
  ASSERT_EQ(list_->getChildNumber(), 1u);
  EXPECT_EQ(list_->getChild(0), list_->getClip());
  EXPECT_EQ(list_->getClip()->getSize().x, 300.0f);
  list_->addItem("first", 7, false, true);
  list_->addItem("second", 8, true, false);
  const std::vector<cCheckBoxUI*>& items = list_->getCheckBoxArray();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->getParent(), list_->getClip());
  EXPECT_EQ(items[0]->getText(), "first");
  EXPECT_EQ(items[0]->getUserParam(), 7u);
  EXPECT_FALSE(items[0]->isEnableReactUser());
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_EQ(items[0]->getTextScale().x, 0.75f);
  EXPECT_EQ(items[1]->getPosition().x, 5.0f);
  EXPECT_EQ(items[1]->getPosition().y, 16.0f + 3.0f);
  EXPECT_FALSE(items[1]->isChecked());
  EXPECT_GE(list_->getContentWidth(), items[1]->getTextOffset().x + 10.0f);
}

TEST_F(CheckBoxList, EighteenLinesFitWithoutABarAndANineteenthBringsIt) {
  fill(18);
  frame();
  EXPECT_EQ(list_->getVisibleLine(), 18);
  EXPECT_EQ(list_->getVScrollBar(), nullptr);
  EXPECT_EQ(shown(), range(0, 18));
  list_->addItem("item 18", 118, true, false);
  frame();
  cVScrollBarUI* bar = list_->getVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isEnableVisible());
  EXPECT_EQ(bar->getPosition().x, 284.0f);
  EXPECT_EQ(bar->getPosition().y, 0.0f);
  EXPECT_EQ(bar->getSize().x, 16.0f);
  EXPECT_EQ(bar->getSize().y, 288.0f);
  EXPECT_FLOAT_EQ(bar->getTrackerSize(), 288.0f * 288.0f / (19.0f * 16.0f + 6.0f));
  EXPECT_EQ(list_->getHScrollBar(), nullptr);
  EXPECT_EQ(shown(), range(0, 18)) << "the nineteenth waits below";
}

TEST_F(CheckBoxList, TheTrackerAtTheEndShowsTheLastItems) {
  fill(30);
  frame();
  cVScrollBarUI* bar = list_->getVScrollBar();
  ASSERT_NE(bar, nullptr);
  bar->setTrackerPosition(bar->getSize().y - bar->getTrackerSize());
  frame();
  EXPECT_EQ(list_->getFirstVisible(), 12);
  EXPECT_EQ(shown(), range(12, 30));
  EXPECT_EQ(list_->getCheckBoxArray()[12]->getPosition().y, 3.0f);
  EXPECT_EQ(list_->getCheckBoxArray()[0]->getPosition().y, 3.0f - 12 * 16.0f);
  // Half way: first visible is trunc(12 x half).
  bar->setTrackerPosition((bar->getSize().y - bar->getTrackerSize()) / 2.0f);
  frame();
  EXPECT_EQ(list_->getFirstVisible(), 6);
  EXPECT_EQ(shown(), range(6, 24));
  // A wheel notch moves a line's share of the travel.
  EXPECT_FLOAT_EQ(bar->getWheelStep(), (bar->getSize().y - bar->getTrackerSize()) / (30.0f - 24.0f));
}

TEST_F(CheckBoxList, RemovingEveryItemResetsTheView) {
  fill(30);
  frame();
  cVScrollBarUI* bar = list_->getVScrollBar();
  ASSERT_NE(bar, nullptr);
  bar->setTrackerPosition(40.0f);
  frame();
  ASSERT_GT(list_->getFirstVisible(), 0);
  list_->removeAllItems();
  EXPECT_TRUE(list_->getCheckBoxArray().empty());
  EXPECT_EQ(list_->getClip()->getChildNumber(), 0u);
  EXPECT_EQ(list_->getFirstVisible(), 0);
  EXPECT_EQ(list_->getContentWidth(), 1.0f);
  EXPECT_EQ(bar->getTrackerPosition(), 0.0f);
  frame();
  EXPECT_FALSE(bar->isEnableVisible());
  fill(2);
  frame();
  EXPECT_EQ(shown(), range(0, 2));
}

TEST_F(CheckBoxList, AClickTogglesTheItemUnderThePointer) {
  fill(3);
  frame();
  const cCheckBoxUI* item = list_->getCheckBoxArray()[1];
  ASSERT_FALSE(item->isChecked());
  // The box of item 1: list + clip + its place, at its middle.
  ui_test::SyntheticInput::move(20 + 5 + 6, 30 + 19 + 6);
  ui_test::SyntheticInput::button(true);
  frame();
  ui_test::SyntheticInput::button(false);
  frame();
  EXPECT_TRUE(item->isOnReleased());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(list_->getCheckBoxArray()[0]->isChecked()) << "the others stay";
  EXPECT_TRUE(list_->getCheckBoxArray()[2]->isChecked());
}

// ---- On Mesa ----

class CheckBoxListOnMesa : public ui_test::DebugUiControlsOnMesa {
protected:
  void SetUp() override {
    DebugUiControlsOnMesa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Room for the wide item's text.
    fix_->initialize(128, nullptr);
    list_ = new cCheckBoxListUI;
    list_->setPosition({20.0f, 30.0f});
    list_->setSize({300.0f, 288.0f});
    root_.addChild(list_, iUIControl::kAPPEND);
  }
  void TearDown() override {
    root_.destroy();
    DebugUiControlsOnMesa::TearDown();
  }
  // The box of the pixels of one colour within a rectangle.
  Box boxIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, uint8_t grey) const {
    Box box;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const uint8_t* p = at(rgba, x, y);
        if (p[0] != grey || p[1] != grey || p[2] != grey) continue;
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
      }
    }
    return box;
  }

  cNullUI root_;
  cCheckBoxListUI* list_ = nullptr;
};

TEST_F(CheckBoxListOnMesa, ATooWideItemBringsTheHorizontalBarAndBothBarsLeaveRoomForEachOther) {
  ASSERT_TRUE(fix_->isReady());
  list_->addItem("short", 1, true, false);
  mouseFrame(&root_, 600, 460, false);
  EXPECT_EQ(list_->getHScrollBar(), nullptr) << "a short item fits";
  list_->addItem(std::string(90, 'W').c_str(), 2, true, false);
  ASSERT_GT(list_->getContentWidth(), 300.0f);
  mouseFrame(&root_, 600, 460, false);
  cHScrollBarUI* across = list_->getHScrollBar();
  ASSERT_NE(across, nullptr);
  EXPECT_EQ(across->getPosition().y, 288.0f - 16.0f);
  EXPECT_EQ(across->getSize().x, 300.0f);
  EXPECT_EQ(list_->getVisibleLine(), 17) << "the bar takes a line's room";
  EXPECT_EQ(list_->getVScrollBar(), nullptr);
  for (int i = 0; i < 20; ++i) list_->addItem("more", 10 + i, true, false);
  mouseFrame(&root_, 600, 460, false);
  cVScrollBarUI* down = list_->getVScrollBar();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->getSize().x, 16.0f);
  EXPECT_EQ(down->getSize().y, 288.0f - 16.0f);
  EXPECT_EQ(across->getSize().x, 300.0f - 16.0f);
  EXPECT_EQ(across->getSize().y, 16.0f);
  EXPECT_FLOAT_EQ(across->getTrackerSize(), 284.0f * 284.0f / list_->getContentWidth());

  // Drawn: the sunken frame of the list and the raised thumbs of both bars, at their places.
  const std::vector<uint8_t> rgba = drawn(root_, 0.0f);
  // Lines land within a pixel of their coordinates.
  const Box topEdge = boxIn(rgba, 18, 29, 321, 31, 0x20);
  ASSERT_FALSE(topEdge.empty());
  EXPECT_NEAR(topEdge.x0, 20, 1) << "dark along the top";
  EXPECT_NEAR(topEdge.y0, 30, 1);
  const Box rightEdge = boxIn(rgba, 318, 40, 321, 290, 0x80);
  ASSERT_FALSE(rightEdge.empty()) << "grey along the right";
  EXPECT_NEAR(rightEdge.x0, 320, 1);
  // The vertical thumb: its grey left edge at the bar's left, from the list's top down.
  const Box vThumb = boxIn(rgba, 300, 70, 307, 298, 0x80);  // below the wide item's text
  ASSERT_FALSE(vThumb.empty());
  EXPECT_NEAR(vThumb.x0, 304, 1);
  EXPECT_NEAR(vThumb.y1 - 30, down->getTrackerSize(), 2.0f);
  // The horizontal thumb: its grey top edge along the bar's top, from the list's left.
  const Box hThumb = boxIn(rgba, 80, 298, 300, 306, 0x80);  // right of the items' texts
  ASSERT_FALSE(hThumb.empty());
  EXPECT_NEAR(hThumb.y0, 30 + 272, 1);
  EXPECT_NEAR(hThumb.x1 - 20, across->getTrackerSize(), 2.0f);
  // Nothing of the bars beyond the list's right edge.
  EXPECT_TRUE(boxIn(rgba, 323, 25, 400, 330, 0x80).empty());
  // The clip control leaves both strips out.
  EXPECT_EQ(list_->getClip()->getSize().x, 284.0f);
  EXPECT_EQ(list_->getClip()->getSize().y, 272.0f);
}

TEST_F(CheckBoxListOnMesa, TheHorizontalTrackerShiftsTheItemsLeft) {
  ASSERT_TRUE(fix_->isReady());
  list_->addItem(std::string(90, 'W').c_str(), 2, true, false);
  mouseFrame(&root_, 600, 460, false);
  cHScrollBarUI* across = list_->getHScrollBar();
  ASSERT_NE(across, nullptr);
  across->setTrackerPosition(across->getSize().x - across->getTrackerSize());
  mouseFrame(&root_, 600, 460, false);
  const float hidden = list_->getContentWidth() - 300.0f;
  EXPECT_EQ(list_->getCheckBoxArray()[0]->getPosition().x, 5.0f - static_cast<float>(static_cast<int>(hidden)));
  // Cleared, the bar goes at the next update.
  list_->removeAllItems();
  EXPECT_EQ(across->getTrackerPosition(), 0.0f);
  mouseFrame(&root_, 600, 460, false);
  EXPECT_FALSE(across->isEnableVisible());
}

}  // namespace
