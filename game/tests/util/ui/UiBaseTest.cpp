// The control tree: focus by clicks, hidden subtrees, hit margins, child order and sorting,
// the key table's counts and characters, and the pending-draw guard.
#include <X11/keysym.h>

#include <memory>

#include "engine/scene/zirn_screen_coord.h"
#include "game/tests/util/ui/UiFixture.h"

namespace {

using ui_test::makeNull;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class DebugUiBase : public ui_test::UiFrames {};

TEST_F(DebugUiBase, ClickOnEmptyScreenClearsTheFocus) {
  std::unique_ptr<cNullUI> root(makeNull("root", 0, 0, 0, 0));
  // Without a size the root is not hit at (300, 300), so the second click lands on no control at
  // all.
  root->setSize({0, 0});
  cNullUI* a = makeNull("a", 10, 10, 50, 20);
  root->addChild(a, iUIControl::kAPPEND);
  click(root.get(), 20, 20);
  EXPECT_TRUE(a->isEnableFocus());
  EXPECT_EQ(a->getSortKey() & iUIControl::kSORT_FOCUS, iUIControl::kSORT_FOCUS);
  // Focus marks the path as well as the control: the clicked child gets the focus bit, its parent
  // the sub-focus bit.
  EXPECT_EQ(root->getSortKey() & iUIControl::kSORT_SUBFOCUS, iUIControl::kSORT_SUBFOCUS);
  click(root.get(), 300, 300);
  EXPECT_FALSE(a->isEnableFocus());
  EXPECT_EQ(a->getSortKey(), 0u);
  EXPECT_EQ(root->getSortKey(), 0u);
  EXPECT_EQ(root->getFocused(), nullptr);
}

TEST_F(DebugUiBase, HiddenParentBlocksItsChildren) {
  std::unique_ptr<cNullUI> root(makeNull("root", 0, 0, 0, 0));
  cNullUI* parent = makeNull("p", 100, 100, 100, 100);
  cNullUI* child = makeNull("c", 10, 10, 20, 20);
  parent->addChild(child, iUIControl::kAPPEND);
  root->addChild(parent, iUIControl::kAPPEND);
  EXPECT_EQ(root->getOverlapped({115, 115}), child);  // child is absolute (110, 110) to (130, 130)
  // Only the parent's flag changes; the child's own one stays set, so the search has to stop at
  // the parent.
  parent->setEnableVisible(false);
  EXPECT_EQ(root->getOverlapped({115, 115}), nullptr);
  click(root.get(), 115, 115);
  EXPECT_FALSE(child->isEnableFocus());
  EXPECT_EQ(root->getFocused(), nullptr);
}

TEST_F(DebugUiBase, HitMarginIsOnePixelStrict) {
  // x counts from the left edge of a box 40 wide. The margin is open at both ends: -0.5 and 40.5
  // hit, exactly -1 and 41 miss.
  struct Case {
    float x;
    bool hit;
  } const cases[] = {{-1.0f, false}, {-0.5f, true}, {0.0f, true}, {40.0f, true}, {40.5f, true}, {41.0f, false}};
  cNullUI c;
  c.setPosition({100, 50});
  c.setSize({40, 10});
  for (const Case& k : cases) {
    EXPECT_EQ(c.getOverlapped({100 + k.x, 55}) == &c, k.hit) << "x " << k.x;
    // The static check takes the point, position and size directly and must agree with the member
    // for the same table.
    EXPECT_EQ(iUIControl::isOverlapped({k.x, 5}, {0, 0}, {40, 10}), k.hit) << "x " << k.x;
  }
}

TEST_F(DebugUiBase, AddChildAtFrontAndAppendRemoveOfOthers) {
  cNullUI root;
  cNullUI other;
  cNullUI* a = makeNull("a", 0, 0, 1, 1);
  cNullUI* b = makeNull("b", 0, 0, 1, 1);
  cNullUI* c = makeNull("c", 0, 0, 1, 1);
  EXPECT_TRUE(root.addChild(a, iUIControl::kAPPEND));
  EXPECT_TRUE(root.addChild(b, 0));
  // An index far past the end appends instead of failing.
  EXPECT_TRUE(root.addChild(c, 0xffffffffUL));
  ASSERT_EQ(root.getChildNumber(), 3u);
  EXPECT_EQ(root.getChild(0), b);
  EXPECT_EQ(root.getChild(1), a);
  EXPECT_EQ(root.getChild(2), c);
  EXPECT_EQ(a->getParent(), &root);

  cNullUI* foreign = makeNull("f", 0, 0, 1, 1);
  other.addChild(foreign, iUIControl::kAPPEND);
  // Only direct children can be removed; for a control under another parent the call returns false
  // and both lists stay as they are.
  EXPECT_FALSE(root.removeChild(foreign));
  EXPECT_EQ(other.getChildNumber(), 1u);
  EXPECT_EQ(root.getChildNumber(), 3u);

  EXPECT_TRUE(root.removeChild(a));
  EXPECT_EQ(root.getChildNumber(), 2u);
  EXPECT_EQ(root.getChild(0), b);
  EXPECT_EQ(root.getChild(1), c);
  EXPECT_EQ(a->getParent(), &root);  // the parent pointer is left alone
  // After removal the caller has to delete the control, since destroy below no longer reaches it
  // through the list.
  delete a;
  root.destroy();
  EXPECT_EQ(root.getChildNumber(), 0u);
}

TEST_F(DebugUiBase, FocusedSubtreeSortsFirstOnlyWithUpdateOrder) {
  for (const bool updateOrder : {true, false}) {
    cNullUI root;
    cNullUI* high = makeNull("high", 0, 0, 10, 10);
    cNullUI* low = makeNull("low", 100, 0, 50, 50);
    cNullUI* inner = makeNull("inner", 5, 5, 10, 10);
    high->setOrder(9);
    low->setOrder(2);
    low->setEnableUpdateOrder(updateOrder);
    low->addChild(inner, iUIControl::kAPPEND);
    root.addChild(low, iUIControl::kAPPEND);
    root.addChild(high, iUIControl::kAPPEND);
    // inner covers (105, 5) to (115, 15) on screen, so the click focuses it and not low itself.
    click(&root, 110, 10);
    ASSERT_TRUE(inner->isEnableFocus());
    // Larger keys come first. The sub-focus bit outweighs any order, so low with order 2 passes
    // high with order 9, but low only gets that bit while its update-order flag is on.
    EXPECT_EQ(root.getChild(0), updateOrder ? low : high) << updateOrder;
    EXPECT_EQ((low->getSortKey() & iUIControl::kSORT_SUBFOCUS) != 0, updateOrder);
    EXPECT_EQ(low->getSortKey() & iUIControl::kSORT_ORDER, 2u);
  }
}

TEST_F(DebugUiBase, SortKeyKeepsItsBits) {
  cNullUI c;
  c.setEnableFocus(true);
  c.setSubFocusBit(true);
  c.setOrder(0x12345);
  // Focus is the top bit and sub-focus the next one, 0xc0000000 together. The order 0x12345 loses
  // its 0x10000 bit, so it cannot run into the flags.
  EXPECT_EQ(c.getSortKey(), 0xc0002345u);
  c.setOrder(7);
  c.setEnableFocus(false);
  // The new order replaces the old bits, as 0x2345 combined with 7 would leave 0x2347; clearing
  // the focus keeps the sub-focus bit.
  EXPECT_EQ(c.getSortKey(), 0x40000007u);
}

TEST_F(DebugUiBase, RepeatCountsAndCharacters) {
  for (uint32_t n = 0; n <= 40; ++n) {
    keys->setCount(cUIInterface::kKEY_A, n);
    // The count is the number of frames a key has been held. Repeats start at frame 32 and come
    // every 4 frames; the first press at 1 is not a repeat.
    const bool expected = n == 32 || n == 36 || n == 40;
    EXPECT_EQ(keys->isInRepeated(cUIInterface::kKEY_A), expected) << n;
    EXPECT_EQ(keys->isInPressed(cUIInterface::kKEY_A), n != 0) << n;
    EXPECT_EQ(keys->isOnPressed(cUIInterface::kKEY_A), n == 1) << n;
  }
  key(XK_minus, true);
  frame();
  EXPECT_TRUE(keys->isOnPressed(static_cast<unsigned char>('-')));
  // A character without a key maps to kKEY_NONE, which must read as not pressed.
  EXPECT_EQ(keys->toKey('#'), cUIInterface::kKEY_NONE);
  EXPECT_FALSE(keys->isOnPressed(static_cast<unsigned char>('#')));
  // No new event arrives, but the key is still held, so the count goes from 1 to 2 and the press
  // is no longer fresh.
  frame();
  EXPECT_FALSE(keys->isOnPressed(static_cast<unsigned char>('-')));
  EXPECT_TRUE(keys->isInPressed(static_cast<unsigned char>('-')));
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_MINUS).ulCount, 2u);
  key(XK_minus, false);
  frame();
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_MINUS).ulCount, 0u);
}

TEST_F(DebugUiBase, UnshiftedLetterHoldsItsRecordAndCountSaturates) {
  key(XK_q, true);
  frame();
  EXPECT_TRUE(keys->isOnPressed(static_cast<unsigned char>('Q')));
  key(XK_q, false);
  frame();
  EXPECT_FALSE(keys->isInPressed(static_cast<unsigned char>('Q')));
  // The shifted and unshifted symbols share one record, so either of them sets the state read
  // through 'Q'.
  key(XK_Q, true);
  frame();
  EXPECT_TRUE(keys->isOnPressed(static_cast<unsigned char>('Q')));
  keys->setCount(cUIInterface::kKEY_Q, 0xffffffffu);
  frame();
  // The count stops at 0x7fffffff. Wrapping from 0xffffffff to 0 would make a held key look
  // released.
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_Q).ulCount, 0x7fffffffu);
  key(XK_Return, true);
  frame();
  EXPECT_TRUE(keys->isOnPressed(cUIInterface::kKEY_RETURN));
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_RETURN).ulSource, 0x20u);
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_9).ulSource, static_cast<uint32_t>('9'));
  EXPECT_EQ(keys->getKey(cUIInterface::kKEY_NONE).ulSource, 0u);
}

TEST_F(DebugUiBase, ScissorVisibilityAndTrim) {
  _sScreenCoord r{10, 10, 20, 20};
  // r spans 10 to 30 on both axes and the clip 20 to 120 by 0 to 15, so 20 to 30 by 10 to 15 is
  // left: 10 wide and 5 high.
  iUIControl::trimRect(r, _sScreenCoord{20, 0, 100, 15});
  EXPECT_EQ(r.slX, 20);
  EXPECT_EQ(r.slWidth, 10);
  EXPECT_EQ(r.slY, 10);
  EXPECT_EQ(r.slHeight, 5);
  _sScreenCoord apart{0, 0, 10, 10};
  iUIControl::trimRect(apart, _sScreenCoord{10, 0, 10, 10});  // touching edges do not overlap
  EXPECT_EQ(apart.slWidth, 0);
}

}  // namespace
