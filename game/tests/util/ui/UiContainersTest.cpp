// Tab windows, scissor areas, panes and scroll bars driven by synthetic mouse, wheel and keys,
// without the text printer (tab titles are zero wide: each tab is 4 x 2 pixels).
#include <X11/keysym.h>

#include <memory>

#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

using ui_test::makeNull;

class DebugUiContainers : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    root.reset(makeNull("root", 0, 0, 0, 0));
    tab = new cTabUI;
    tab->setPosition({100, 100});
    tab->setSize({200, 150});
    root->addChild(tab, iUIControl::kAPPEND);
  }
  void TearDown() override {
    root.reset();
    UiFrames::TearDown();
  }
  cNullUI* addPage(const char* name) {
    cNullUI* page = makeNull(name, 0, 0, 200, 150);
    EXPECT_TRUE(tab->addChild(page, iUIControl::kAPPEND));
    return page;
  }
  void wheel(int steps) {
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) _sInterface::onMouseButton(steps > 0 ? 4 : 5, true);
  }
  std::unique_ptr<cNullUI> root;
  cTabUI* tab = nullptr;
};

TEST_F(DebugUiContainers, DoubleClickWithin599MsFoldsAndAThirdClickStartsAfresh) {
  const struct {
    uint32_t gap;
    bool folded;
  } cases[] = {{599, true}, {600, false}, {1, true}, {5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    tab->minimize(false);
    tab->setPosition({100, 100});
    now() += 10000;
    click(root.get(), 150, 150);
    EXPECT_FALSE(tab->isMinimized());
    now() += c.gap;
    click(root.get(), 150, 150);
    EXPECT_EQ(tab->isMinimized(), c.folded);
    if (c.folded) {
      // The title box (58 x 16) is centred on the mouse.
      EXPECT_EQ(tab->getPosition().x, 150.0f - 29.0f);
      EXPECT_EQ(tab->getPosition().y, 150.0f - 8.0f);
      // A third quick click counts as a first one.
      now() += 100;
      click(root.get(), 150, 150);
      EXPECT_TRUE(tab->isMinimized());
      now() += 100;
      click(root.get(), 150, 150);
      EXPECT_FALSE(tab->isMinimized());
      EXPECT_EQ(tab->getPosition().x, 121.0f);  // unfolding keeps the place
    }
  }
}

TEST_F(DebugUiContainers, AltBlocksFoldingAndDragging) {
  for (bool alt : {false, true}) {
    SCOPED_TRACE(alt);
    tab->minimize(false);
    tab->setPosition({100, 100});
    key(XK_Alt_L, alt);
    now() += 10000;
    move(150, 150);
    button(true);
    frame(root.get());
    move(170, 160);
    frame(root.get());
    move(180, 175);
    frame(root.get());
    button(false);
    frame(root.get());
    EXPECT_EQ(tab->getPosition().x, alt ? 100.0f : 130.0f);
    EXPECT_EQ(tab->getPosition().y, alt ? 100.0f : 125.0f);
    EXPECT_FALSE(tab->isDragging());
    // Released: further moves do not drag.
    move(250, 250);
    frame(root.get());
    EXPECT_EQ(tab->getPosition().x, alt ? 100.0f : 130.0f);
    now() += 100;
    click(root.get(), 180, 175);
    now() += 100;
    click(root.get(), 180, 175);
    EXPECT_EQ(tab->isMinimized(), !alt);
    key(XK_Alt_L, false);
    frame(root.get());
  }
}

TEST_F(DebugUiContainers, TabClickShowsExactlyItsPage) {
  cNullUI* pages[3] = {addPage("a"), addPage("b"), addPage("c")};
  EXPECT_FALSE(pages[0]->isEnableUpdateOrder());
  // Tabs: x 3 to 7, 10 to 14, 17 to 21; y -2 to 0 (window coordinates).
  const struct {
    float x, y;
    uint32_t tab;
  } hits[] = {{5, -1, 0},    {2.5f, -1, 0},           {2, -1, cTabUI::kNoTab},
              {12, -1, 1},   {19, -2.5f, 2},          {19, -3, cTabUI::kNoTab},
              {19, 0.5f, 2}, {19, 1, cTabUI::kNoTab}, {30, -1, cTabUI::kNoTab}};
  for (const auto& h : hits) EXPECT_EQ(tab->getOverlappedTab({h.x, h.y}), h.tab) << h.x << "," << h.y;
  const struct {
    int x;
    bool shown[3];
  } clicks[] = {{112, {false, true, false}}, {119, {false, false, true}}, {105, {true, false, false}}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.x);
    click(root.get(), c.x, 99);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->isEnableVisible(), c.shown[i]) << i;
    EXPECT_FALSE(tab->isMinimized());
  }
  // A tab hit is a hit on the window.
  EXPECT_TRUE(tab->isOverlapped({12, -1}));
  EXPECT_FALSE(tab->isOverlapped({25, -1}));
}

TEST_F(DebugUiContainers, OnlyPagesAreTakenAndNoPagesMeansNoTab) {
  EXPECT_EQ(tab->getOverlappedTab({5, -1}), cTabUI::kNoTab);
  auto* text = new cTextUI;
  EXPECT_FALSE(tab->addChild(text, iUIControl::kAPPEND));
  EXPECT_EQ(tab->getChildNumber(), 0u);
  EXPECT_EQ(text->getParent(), nullptr);
  delete text;
  EXPECT_FALSE(tab->addChild(nullptr, 0));
  cNullUI* b = addPage("b");
  cNullUI* a = makeNull("a", 0, 0, 0, 0);
  EXPECT_TRUE(tab->addChild(a, 0));
  EXPECT_EQ(tab->getChild(0), a);
  EXPECT_EQ(tab->getChild(1), b);
  // Without the printer the title box only grows by its margins.
  tab->setName("window");
  EXPECT_EQ(tab->getMinimizedSize().x, 62.0f);
  EXPECT_EQ(tab->getMinimizedSize().y, 2.0f);
}

TEST_F(DebugUiContainers, FoldedWindowPassesNoClicksToItsPages) {
  cNullUI* page = addPage("p");
  auto* btn = new cButtonUI;
  btn->setPosition({10, 10});
  btn->setSize({40, 20});
  page->addChild(btn, iUIControl::kAPPEND);
  EXPECT_EQ(root->getOverlapped({120, 112}), btn);
  tab->minimize(true);
  EXPECT_EQ(root->getOverlapped({120, 112}), tab);      // inside the 58 x 16 title box
  EXPECT_EQ(root->getOverlapped({120, 125}), nullptr);  // below it
  move(120, 112);
  button(true);
  frame(root.get());
  EXPECT_FALSE(btn->isEnableFocus());
  EXPECT_FALSE(btn->isPressed());
  EXPECT_TRUE(tab->isEnableFocus());
}

// A pane of 100 x 80 at (100, 100) in the window's page.
class DebugUiPane : public DebugUiContainers {
protected:
  void SetUp() override {
    DebugUiContainers::SetUp();
    tab->setPosition({0, 0});
    tab->setSize({600, 400});
    page = addPage("page");
    page->setSize({600, 400});
    pane = new cPaneUI;
    pane->setPosition({100, 100});
    pane->setSize({100, 80});
    page->addChild(pane, iUIControl::kAPPEND);
  }
  cNullUI* page = nullptr;
  cPaneUI* pane = nullptr;
};

TEST_F(DebugUiPane, BarsAppearAtTheirThresholds) {
  EXPECT_EQ(pane->getType(), "PaneUI");
  EXPECT_EQ(pane->getChild(0), pane->getScissor());
  EXPECT_EQ(pane->getScissor()->getType(), "ScissorUI");
  EXPECT_TRUE(pane->isEnableReactWheel());
  const struct {
    float rw, rh;
    bool h, v;
  } cases[] = {{100, 80, false, false}, {50, 50, false, false}, {101, 64, true, false}, {101, 65, true, true},
               {100, 81, true, true},   {84, 81, false, true},  {84, 300, false, true}, {0, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rw << " x " << c.rh);
    pane->setRealSize({c.rw, c.rh});
    EXPECT_EQ(pane->getRealSize().y, c.rh);
    cHScrollBarUI* hb = pane->getHScrollBar();
    cVScrollBarUI* vb = pane->getVScrollBar();
    EXPECT_EQ(hb != nullptr && hb->isEnableVisible(), c.h);
    EXPECT_EQ(vb != nullptr && vb->isEnableVisible(), c.v);
    if (c.h) {
      const float w = c.v ? 84.0f : 100.0f;
      EXPECT_EQ(hb->getParent(), pane);
      EXPECT_EQ(hb->getType(), "HScrollBarUI");
      EXPECT_EQ(hb->getPosition().y, 64.0f);
      EXPECT_EQ(hb->getSize().x, w);
      EXPECT_EQ(hb->getSize().y, 16.0f);
      EXPECT_FLOAT_EQ(hb->getTrackerSize(), w * w / c.rw);
    }
    if (c.v) {
      const float h = c.h ? 64.0f : 80.0f;
      EXPECT_EQ(vb->getParent(), pane);
      EXPECT_EQ(vb->getType(), "VScrollBarUI");
      EXPECT_EQ(vb->getWheelStep(), 2.0f);
      EXPECT_EQ(vb->getPosition().x, 84.0f);
      EXPECT_EQ(vb->getSize().y, h);
      EXPECT_FLOAT_EQ(vb->getTrackerSize(), h * h / c.rh);
    }
  }
  // Bars are made once and then only shown or hidden.
  EXPECT_EQ(pane->getChildNumber(), 3u);
}

TEST_F(DebugUiPane, ScrollOffsetFollowsTheThumbsFromStartToEnd) {
  pane->setRealSize({300, 400});
  cHScrollBarUI* hb = pane->getHScrollBar();
  cVScrollBarUI* vb = pane->getVScrollBar();
  ASSERT_NE(hb, nullptr);
  ASSERT_NE(vb, nullptr);
  frame(root.get());
  EXPECT_EQ(pane->getScissor()->getChildBase().x, 0.0f);
  EXPECT_EQ(pane->getScissor()->getChildBase().y, 0.0f);
  hb->setTrackerPosition(hb->getSize().x - hb->getTrackerSize());
  vb->setTrackerPosition(vb->getSize().y - vb->getTrackerSize());
  frame(root.get());
  // The content less the visible area (the pane less the bars).
  EXPECT_EQ(pane->getScissor()->getChildBase().x, 300.0f - 84.0f);
  EXPECT_EQ(pane->getScissor()->getChildBase().y, 400.0f - 64.0f);
}

TEST_F(DebugUiPane, ScrolledChildIsHitHigherAndClipped) {
  auto* btn = new cButtonUI;
  btn->setSize({50, 30});
  EXPECT_TRUE(pane->addChild(btn, iUIControl::kAPPEND));
  EXPECT_EQ(btn->getParent(), pane->getScissor());
  EXPECT_EQ(root->getOverlapped({120, 125}), btn);
  pane->setRealSize({84, 180});
  cVScrollBarUI* vb = pane->getVScrollBar();
  ASSERT_NE(vb, nullptr);
  ASSERT_EQ(pane->getHScrollBar(), nullptr);
  vb->setTrackerPosition((vb->getSize().y - vb->getTrackerSize()) * 0.105f);  // 10.5 of 100 pixels
  frame(root.get());
  ASSERT_EQ(pane->getScissor()->getChildBase().y, 10.0f);
  EXPECT_EQ(root->getOverlapped({120, 125}), pane->getScissor());  // below the moved button
  EXPECT_EQ(root->getOverlapped({120, 115}), btn);
  EXPECT_EQ(root->getOverlapped({120, 95}), page);  // above the pane: clipped away
  // Updates see the moved button too: a press at its new bottom row presses it.
  move(120, 118);
  button(true);
  frame(root.get());
  EXPECT_TRUE(btn->isPressed());
  button(false);
  frame(root.get());
  EXPECT_TRUE(btn->isOnReleased());
}

TEST_F(DebugUiPane, ThumbIsDraggedWithinItsTrackAndTheTrackIsNotHit) {
  pane->setRealSize({84, 160});  // vertical bar of 80 at (184, 100), thumb 40
  cVScrollBarUI* vb = pane->getVScrollBar();
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->getTrackerSize(), 40.0f);
  // The pane's draw leaves the bar's strip out of the clipping area; no GL here, so as it would.
  pane->getScissor()->setSize({84, 80});
  // A click on the track below the thumb: the pane's scissor takes it, the thumb stays.
  click(root.get(), 190, 160);
  EXPECT_FALSE(vb->isEnableFocus());
  EXPECT_EQ(vb->getTrackerPosition(), 0.0f);
  const struct {
    int dy;
    float pos;
  } drags[] = {{15, 15}, {100, 40}, {-70, 0}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.dy);
    const int y = 100 + static_cast<int>(vb->getTrackerPosition()) + 5;
    move(190, y);
    button(true);
    frame(root.get());
    EXPECT_TRUE(vb->isEnableFocus());
    move(190, y + d.dy);
    frame(root.get());
    button(false);
    frame(root.get());
    EXPECT_EQ(vb->getTrackerPosition(), d.pos);
  }
  // The horizontal bar likewise.
  cHScrollBarUI bar;
  bar.setSize({100, 16});
  EXPECT_EQ(bar.getTrackerSize(), 10.0f);
  EXPECT_TRUE(bar.isOverlapped({-0.5f, 5}));
  EXPECT_TRUE(bar.isOverlapped({10.5f, 5}));
  EXPECT_FALSE(bar.isOverlapped({11, 5}));
  EXPECT_FALSE(bar.isOverlapped({5, 17}));
  bar.setTrackerPosition(50);
  EXPECT_FALSE(bar.isOverlapped({5, 5}));
  EXPECT_TRUE(bar.isOverlapped({55, 5}));
}

TEST_F(DebugUiPane, WheelScrollsOnlyInsideAFocusedTabWindowWithoutAlt) {
  pane->setRealSize({84, 160});
  cVScrollBarUI* vb = pane->getVScrollBar();
  ASSERT_NE(vb, nullptr);
  auto* inPane = makeNull("in", 0, 0, 10, 10);
  pane->addChild(inPane, iUIControl::kAPPEND);
  // Focus on a control in the page: the window's page holds a focused control.
  click(root.get(), 105, 105);
  ASSERT_TRUE(inPane->isEnableFocus());
  const struct {
    const char* name;
    int x, y, steps;
    bool alt;
    float pos;
  } steps[] = {
      {"down two", 150, 150, -2, false, 4},       {"up one", 150, 150, 1, false, 2},
      {"alt held", 150, 150, -3, true, 2},        {"mouse outside the pane", 300, 300, -3, false, 2},
      {"past the end", 150, 150, -50, false, 40}, {"past the start", 150, 150, 50, false, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    key(XK_Alt_L, s.alt);
    move(s.x, s.y);
    wheel(s.steps);
    frame(root.get());
    EXPECT_EQ(vb->getTrackerPosition(), s.pos);
    key(XK_Alt_L, false);
    frame(root.get());
  }
  // With the focus outside the window, the wheel does nothing.
  click(root.get(), 700, 700);
  ASSERT_EQ(root->getFocused(), nullptr);
  move(150, 150);
  wheel(-2);
  frame(root.get());
  EXPECT_EQ(vb->getTrackerPosition(), 0.0f);
  // Nor outside any tab window: the same pane in a plain group.
  auto* group = makeNull("group", 0, 500, 300, 300);
  root->addChild(group, iUIControl::kAPPEND);
  auto* loose = new cPaneUI;
  loose->setSize({100, 80});
  loose->setRealSize({84, 160});
  group->addChild(loose, iUIControl::kAPPEND);
  click(root.get(), 50, 540);
  ASSERT_EQ(root->getFocused(), loose->getScissor());
  wheel(-2);
  frame(root.get());
  EXPECT_EQ(loose->getVScrollBar()->getTrackerPosition(), 0.0f);
}

}  // namespace
