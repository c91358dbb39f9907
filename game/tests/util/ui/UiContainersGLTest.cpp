// Tab windows and panes drawn on the tests' Mesa with the text printer, read back by pixels.
#include <memory>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

using ui_test::DebugUiControlsOnMesa;
using ui_test::kH;
using ui_test::kW;

class DebugUiContainersOnMesa : public DebugUiControlsOnMesa {
protected:
  // The most pixels of exactly one grey on one of three rows around y, between x0 and x1.
  int rowCount(const std::vector<uint8_t>& rgba, int y, int x0, int x1, uint8_t grey) const {
    int best = 0;
    for (int row = y - 1; row <= y + 1; ++row) {
      int n = 0;
      for (int x = x0; x <= x1; ++x) n += at(rgba, x, row)[0] == grey && at(rgba, x, row)[1] == grey;
      best = std::max(best, n);
    }
    return best;
  }
};

TEST_F(DebugUiContainersOnMesa, FoldedWindowDrawsOnlyItsTitleBox) {
  ASSERT_TRUE(fix_->isReady());
  cTabUI tab;
  tab.setPosition({100, 100});
  tab.setSize({300, 200});
  tab.setName("Tools");
  const float mw = tab.getMinimizedSize().x;
  const float mh = tab.getMinimizedSize().y;
  ASSERT_GT(mw, 10.0f);
  ASSERT_GT(mh, 6.0f);
  auto* page = ui_test::makeNull("Page", 0, 0, 300, 200);
  ASSERT_TRUE(tab.addChild(page, iUIControl::kAPPEND));
  auto* button = new cButtonUI;
  button->setPosition({150, 100});
  button->setSize({60, 30});
  page->addChild(button, iUIControl::kAPPEND);
  // Open: the body is darkened and the page's button drawn.
  std::vector<uint8_t> rgba = drawn(tab, 1.0f);
  EXPECT_LT(at(rgba, 350, 150)[0], 40);
  EXPECT_EQ(at(rgba, 280, 215)[0], 0x80);  // the button's face
  tab.minimize(true);
  rgba = drawn(tab, 1.0f);
  EXPECT_EQ(at(rgba, 350, 150)[0], 255);  // no body
  EXPECT_EQ(at(rgba, 280, 215)[0], 255);  // no pages
  // The darkened title box and its dark lower edge fill the title box's size.
  Box dark;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (at(rgba, x, y)[0] >= 100) continue;
      dark.x0 = std::min(dark.x0, x);
      dark.x1 = std::max(dark.x1, x);
      dark.y0 = std::min(dark.y0, y);
      dark.y1 = std::max(dark.y1, y);
    }
  }
  ASSERT_FALSE(dark.empty());
  EXPECT_NEAR(dark.x0, 100, 1);
  EXPECT_NEAR(dark.y0, 100, 1);
  EXPECT_NEAR(dark.x1, 100 + mw, 1.5);
  EXPECT_NEAR(dark.y1, 100 + mh, 1.5);
  // Light top edge, dark bottom edge, without blending.
  const int inner = static_cast<int>(mw) - 4;
  EXPECT_GE(rowCount(rgba, 100, 102, 100 + static_cast<int>(mw) - 2, 0x80), inner);
  EXPECT_GE(rowCount(rgba, 100 + static_cast<int>(mh), 102, 100 + static_cast<int>(mw) - 2, 0x40), inner);
  // The title is drawn in its light grey.
  int light = 0;
  for (int y = dark.y0; y <= dark.y1; ++y) {
    for (int x = dark.x0; x <= dark.x1; ++x) light += at(rgba, x, y)[0] > 150;
  }
  EXPECT_GT(light, 4);
}

TEST_F(DebugUiContainersOnMesa, OpenWindowDrawsTabsOverItsTopEdge) {
  ASSERT_TRUE(fix_->isReady());
  cTabUI tab;
  tab.setPosition({100, 100});
  tab.setSize({300, 200});
  auto* first = ui_test::makeNull("First", 0, 0, 300, 200);
  auto* second = ui_test::makeNull("Second", 0, 0, 300, 200);
  ASSERT_TRUE(tab.addChild(first, iUIControl::kAPPEND));
  ASSERT_TRUE(tab.addChild(second, iUIControl::kAPPEND));
  second->setEnableVisible(false);
  const cTabUI::sTab t0 = tab.getTab(0);
  const cTabUI::sTab t1 = tab.getTab(1);
  ASSERT_GT(t0.width, 4.0f);
  EXPECT_EQ(t0.x, 3.0f);
  EXPECT_EQ(t1.x, 3.0f + t0.width + 3.0f);
  const std::vector<uint8_t> rgba = drawn(tab, 1.0f);
  // The shown page's tab is as dark as the body, the hidden one's lighter; above the tabs the
  // background stays.
  const int y = 100 - static_cast<int>(t0.height) + 1;
  const uint8_t shownTab = at(rgba, 100 + static_cast<int>(t0.x) + 1, y)[0];
  const uint8_t hiddenTab = at(rgba, 100 + static_cast<int>(t1.x) + 1, y)[0];
  EXPECT_LT(shownTab, 40);
  EXPECT_GT(hiddenTab, shownTab + 40);
  EXPECT_EQ(at(rgba, 100 + static_cast<int>(t0.x) + 1, 100 - static_cast<int>(t0.height) - 3)[0], 255);
  // The body's right edge is dark, its left edge light.
  int right = 0, left = 0;
  for (int row = 120; row < 280; ++row) {
    right += at(rgba, 400, row)[0] == 0x40 || at(rgba, 399, row)[0] == 0x40;
    left += at(rgba, 100, row)[0] == 0x80 || at(rgba, 99, row)[0] == 0x80;
  }
  EXPECT_GT(right, 150);
  EXPECT_GT(left, 150);
}

TEST_F(DebugUiContainersOnMesa, ScrolledChildIsDrawnHigherAndClipped) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* pane = new cPaneUI;
  pane->setPosition({100, 100});
  pane->setSize({100, 80});
  root.addChild(pane, iUIControl::kAPPEND);
  auto* button = new cButtonUI;
  button->setSize({50, 30});
  pane->addChild(button, iUIControl::kAPPEND);
  pane->setRealSize({84, 180});
  cVScrollBarUI* bar = pane->getVScrollBar();
  ASSERT_NE(bar, nullptr);
  _sInterface::resetForTest();
  const struct {
    float share;
    uint8_t at97, at118, at125;
  } cases[] = {{0.0f, 0, 0x80, 0x80}, {0.105f, 0, 0x80, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    bar->setTrackerPosition((bar->getSize().y - bar->getTrackerSize()) * c.share);
    mouseFrame(&root, 600, 400, false);
    const std::vector<uint8_t> rgba = drawn(root, 0.0f);
    EXPECT_EQ(at(rgba, 120, 97)[0], c.at97);  // clipped above the pane
    EXPECT_EQ(at(rgba, 120, 118)[0], c.at118);
    EXPECT_EQ(at(rgba, 120, 125)[0], c.at125);
    bool scissor = true;
    _sRender::getEnableScissorTest(&scissor);
    EXPECT_FALSE(scissor);  // restored
  }
  EXPECT_EQ(pane->getScissor()->getSize().x, 84.0f);  // the bar's strip is left out
  // A child of the unscrolled part beyond the clip rectangle's width is cut at the bar.
  button->setSize({120, 30});
  bar->setTrackerPosition(0);
  mouseFrame(&root, 600, 400, false);
  const std::vector<uint8_t> rgba = drawn(root, 0.0f);
  EXPECT_EQ(at(rgba, 170, 115)[0], 0x80);
  EXPECT_NE(at(rgba, 190, 115)[0], 0x80);
  _sInterface::resetForTest();
}

}  // namespace
