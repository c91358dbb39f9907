// The test-menu library: the root's key edges and repeat, the menu stack's enter, exit and
// co-exit protocol, the menu's items and cursor, drawing, and the drawer's text helpers.
#include "game/testmode/tcl/TclCursorItem.h"
#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/tests/testmode/TclTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testmode_test;

namespace {

// Ticks of a key held from a given tick on: which ticks carry the repeat bit.
std::vector<int> repeatTicks(int holdFrom, int ticks, uint32_t key, bool primed) {
  // An item's flag word carries the held keys in bits 0 to 5, the newly pressed ones 8 bits higher
  // and the repeats 16 bits higher, so kKey4 (0x10) repeats as 0x100000. One recording item is
  // enough to see them.
  TCL_TEST root;
  LoggingMenu menu("m", nullptr);
  FlagItem* flags = menu.add<FlagItem>();
  root.AddMenu(&menu);
  if (primed) root.OnTick(0);  // past the first tick, which ignores presses
  // Drops the word of the priming tick. From here each OnTick adds one word, so seen.back()
  // belongs to tick t; this needs the menu to stay on the stack, as back() of an empty vector is
  // undefined.
  flags->seen.clear();
  std::vector<int> out;
  for (int t = 1; t <= ticks; ++t) {
    root.OnTick(t >= holdFrom ? key : 0);
    if ((flags->seen.back() & (key << 16)) != 0) out.push_back(t);
  }
  return out;
}

}  // namespace

TEST(TclRoot, AHeldKeyRepeatsInThePressTickThenFromCounter60Every6ThroughTheWrap) {
  const std::vector<int> ticks = repeatTicks(1, 400, kKey4, true);
  std::vector<int> expected = {1};
  // The series ends at 396. From tick 256 on the counter lags the tick by 192, which is 32 times
  // 6, so the rhythm survives the wrap: counter 252 in tick 252 is followed by counter 66 in tick
  // 258.
  for (int t = 60; t <= 400; t += 6) expected.push_back(t);
  EXPECT_EQ(ticks, expected);

  // The counter itself: 255 is followed by 64.
  TCL_TEST root;
  root.OnTick(0);
  std::vector<int> counters;
  for (int t = 1; t <= 260; ++t) {
    root.OnTick(kKey4);
    // Entry i holds the counter after tick i + 1, so entry 254 is the last value before the wrap.
    // The argument is the key's bit number, not its mask, and the counters run without a menu on
    // the stack.
    counters.push_back(root.GetRepeatCounter(4));
  }
  EXPECT_EQ(counters[254], 255);
  EXPECT_EQ(counters[255], 64);
  EXPECT_EQ(counters[256], 65);
  root.OnTick(0);
  EXPECT_EQ(root.GetRepeatCounter(4), 0) << "a released key's counter goes back to 0";
}

// The two cases differ in tick 1 alone. A key already down in the root's first tick makes no press
// and so no immediate repeat, but its counter starts there, which puts the later repeats at 60,
// 66, 72 and 78 in both.
TEST(TclRoot, TheFirstTickIgnoresHeldKeysButTheirCounterRuns) {
  struct Case {
    const char* what;
    bool primed;
    std::vector<int> repeats;
  };
  std::vector<int> fromStart;
  for (int t = 60; t <= 80; t += 6) fromStart.push_back(t);
  std::vector<int> pressed = {1};
  for (int t = 60; t <= 80; t += 6) pressed.push_back(t);
  const Case cases[] = {
      {"held when the root starts", false, fromStart},
      {"pressed after the first tick", true, pressed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(repeatTicks(1, 80, kKey2, c.primed), c.repeats);
  }
  // The held bit is there in the first tick, the pressed and next bits are not.
  TCL_TEST root;
  LoggingMenu menu("m", nullptr);
  FlagItem* flags = menu.add<FlagItem>();
  root.AddMenu(&menu);
  // The menu is added before the first tick, so seen is indexed by tick: 0 is the first tick with
  // the keys down, 1 the same keys still held, 2 the release and 3 the new press. Without the
  // release there would be no edge and no decide.
  root.OnTick(kKey2 | kKey5);
  EXPECT_EQ(flags->seen[0] & 0xFF, kKey2 | kKey5);
  EXPECT_EQ(flags->seen[0] & (TCL_FLAG_PRESSED | TCL_FLAG_NEXT), 0u);
  root.OnTick(kKey2 | kKey5);
  EXPECT_EQ(flags->seen[1] & TCL_FLAG_PRESSED, 0u) << "still held: no press";
  root.OnTick(0);
  root.OnTick(kKey5);
  EXPECT_NE(flags->seen[3] & TCL_FLAG_DECIDE, 0u);
}

TEST(TclRoot, PressedKeysGiveNextAndPrevious) {
  struct Case {
    uint32_t key;
    uint32_t expected;
  };
  const Case cases[] = {
      {kKey0, 0}, {kKey1, 0}, {kKey2, TCL_FLAG_NEXT}, {kKey3, TCL_FLAG_PREVIOUS}, {kKey4, TCL_FLAG_NEXT}, {kKey5, 0},
  };
  for (const Case& c : cases) {
    // Each key gets a fresh root, so no key is still held from the case before, and the tick
    // without keys uses up the first tick, in which a press would be ignored.
    TCL_TEST root;
    LoggingMenu menu("m", nullptr);
    FlagItem* flags = menu.add<FlagItem>();
    root.AddMenu(&menu);
    root.OnTick(0);
    root.OnTick(c.key);
    EXPECT_EQ(flags->seen[1] & (TCL_FLAG_NEXT | TCL_FLAG_PREVIOUS), c.expected) << c.key;
    // In its press tick a key stands in all three groups at once: kKey2 gives 0x040404. The mask
    // keeps the six key bits of each group and leaves out command bits such as next.
    EXPECT_EQ(flags->seen[1] & 0x3F3F3F, c.key | c.key << 8 | c.key << 16) << c.key;
  }
}

namespace {

// A stack of two logging menus; each tick's log lines are kept per tick.
class TclStack : public ::testing::Test {
protected:
  // Each test starts from a settled stack: bottom_ has index 0 and its enter tick is over, so what
  // is logged later comes from the test's own calls. top_ has its recording item but is not on the
  // stack yet.
  void SetUp() override {
    bottomFlags_ = bottom_.add<FlagItem>();
    topFlags_ = top_.add<FlagItem>();
    ASSERT_EQ(root_.AddMenu(&bottom_), 0);
    tick();  // bottom entered
    log_.clear();
  }
  // Runs one tick without keys and files its log lines as one entry, so ticks_.back() is the log
  // of the latest tick, empty if nothing was called. The result is the number of menus left on the
  // stack.
  int tick() {
    const int n = root_.OnTick(0);
    ticks_.push_back(log_);
    log_.clear();
    return n;
  }
  // Declared before the menus that are given its address, so it is constructed before them and
  // destroyed after them.
  std::vector<std::string> log_;
  std::vector<std::vector<std::string>> ticks_;
  TCL_TEST root_;
  LoggingMenu bottom_{"bottom", &log_};
  LoggingMenu top_{"top", &log_};
  FlagItem* bottomFlags_ = nullptr;
  FlagItem* topFlags_ = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TclStack, AnAddedMenuIsEnteredInTheNextTickAndTheOneBelowIsNotTicked) {
  // AddMenu answers with the index of the new menu, here 1, while the tick below answers with the
  // count, here 2.
  EXPECT_EQ(root_.AddMenu(&top_), 1);
  EXPECT_EQ(top_.GetParentTest(), &root_);
  const size_t bottomTicks = bottomFlags_->seen.size();
  EXPECT_EQ(tick(), 2);
  EXPECT_EQ(ticks_.back(), Log{"top enter"});
  EXPECT_NE(topFlags_->seen.back() & TCL_FLAG_ENTER, 0u);
  EXPECT_EQ(bottomFlags_->seen.size(), bottomTicks);
  tick();
  EXPECT_EQ(topFlags_->seen.back() & TCL_FLAG_ENTER, 0u) << "enter comes once";
}

TEST_F(TclStack, ExitThenPopThenCoExitBelow) {
  root_.AddMenu(&top_);
  tick();
  // DeleteMenu only asks for the close. The menu gets one more tick, with the exit bit, and leaves
  // the stack at its end; the menu below hears of it a tick later, so a close takes two ticks to
  // settle.
  root_.DeleteMenu();
  EXPECT_EQ(tick(), 1) << "popped at the end of the exit tick";
  EXPECT_EQ(ticks_.back(), Log{"top exit"});
  EXPECT_NE(topFlags_->seen.back() & TCL_FLAG_EXIT, 0u) << "the items are ticked once more with the exit bit";
  tick();
  EXPECT_EQ(ticks_.back(), Log{"bottom coexit"});
  root_.DeleteMenu();
  EXPECT_EQ(tick(), 0) << "the last menu popped ends the test";
}

TEST_F(TclStack, AddAndDeleteInOneTickGiveExitAndEnterTogetherExitFirst) {
  // Neither call acts before the next tick, so both requests are pending when it comes. The items
  // see them in one flag word, and an item that looks for the enter bit has to expect the exit bit
  // beside it.
  root_.AddMenu(&top_);
  root_.DeleteMenu();
  EXPECT_EQ(tick(), 1);
  EXPECT_EQ(ticks_.back(), (Log{"top exit", "top enter"}));
  EXPECT_EQ(topFlags_->seen.back() & (TCL_FLAG_EXIT | TCL_FLAG_ENTER), TCL_FLAG_EXIT | TCL_FLAG_ENTER);
  tick();
  EXPECT_EQ(ticks_.back(), Log{"bottom coexit"});
}

namespace {
// Closes its menu again from inside the closing tick.
class ReclosingItem : public TCL_ITEM {
public:
  ReclosingItem() : TCL_ITEM("again") {}
  void OnTick(uint32_t flags) override {
    // The count goes down in each closing tick: at 1 the first one asks again, at 0 the second
    // does not. Without the limit every closing tick would ask for another and the menu would
    // never be popped. The parent chain needs the item in a menu and the menu on the stack.
    if ((flags & TCL_FLAG_EXIT) != 0 && times-- > 0) GetParentMenu()->GetParentTest()->DeleteMenu();
  }
  int times = 1;
};
}  // namespace

TEST_F(TclStack, ADeleteMenuInTheClosingTickPostponesThePop) {
  top_.add<ReclosingItem>();
  root_.AddMenu(&top_);
  tick();
  root_.DeleteMenu();
  EXPECT_EQ(tick(), 2) << "closed again in its closing tick: not popped";
  EXPECT_EQ(ticks_.back(), Log{"top exit"});
  // The test makes no new request here: the DeleteMenu the item issued during the previous tick
  // causes this second closing tick.
  EXPECT_EQ(tick(), 1);
  EXPECT_EQ(ticks_.back(), Log{"top exit"}) << "exit again, popped then";
  tick();
  EXPECT_EQ(ticks_.back(), Log{"bottom coexit"});
}

TEST_F(TclStack, TwoMenusAddedInOneTickOnlyTheUpperIsEntered) {
  LoggingMenu third("third", &log_);
  // top_ is covered before any tick has run, so this tick does not call its OnEnter. Nothing may
  // count on a menu having been entered just because it is on the stack.
  root_.AddMenu(&top_);
  root_.AddMenu(&third);
  EXPECT_EQ(tick(), 3);
  EXPECT_EQ(ticks_.back(), Log{"third enter"});
}

TEST_F(TclStack, TheNinthMenuIsRefusedAndChangesNothing) {
  std::vector<std::unique_ptr<LoggingMenu>> menus;
  // Starts at 1 because bottom_ already holds index 0. The menus sit behind unique_ptr so that a
  // growing vector does not move the objects whose addresses the root was given.
  for (int i = 1; i < TCL_TEST::kMaxMenus; ++i) {
    menus.push_back(std::make_unique<LoggingMenu>("m" + std::to_string(i), &log_));
    EXPECT_EQ(root_.AddMenu(menus.back().get()), i);
  }
  tick();
  log_.clear();
  LoggingMenu ninth("ninth", &log_);
  // A full stack and a null menu are both refused with -1, which cannot be mistaken for an index,
  // since the lowest is 0.
  EXPECT_EQ(root_.AddMenu(&ninth), -1);
  EXPECT_EQ(root_.AddMenu(nullptr), -1);
  EXPECT_EQ(ninth.GetParentTest(), nullptr);
  EXPECT_EQ(root_.GetMenuCount(), TCL_TEST::kMaxMenus);
  tick();
  EXPECT_TRUE(ticks_.back().empty()) << "no enter is pending";
}

namespace {
// A plain item that can hold the cursor and records its flag words.
class AvailableFlagItem : public FlagItem {
public:
  // Without this override the item would not be offered to the cursor, and its cursor bit would
  // stay clear.
  int IsCursorAvailable() override { return 1; }
};
// A selectable item that counts the keys it handled.
class CountingItem : public TCL_CURSOR_ITEM {
public:
  CountingItem() : TCL_CURSOR_ITEM("count") {}
  void OnNext() override {
    ++nexts;
    // The base handler moves the cursor on. OnDecide leaves its base out, so a decide is counted
    // and has no other effect.
    TCL_CURSOR_ITEM::OnNext();
  }
  void OnDecide() override { ++decides; }
  int nexts = 0;
  int decides = 0;
};
}  // namespace

TEST_F(TclStack, ItemsOfAnEnteredMenuSeeTheCursorAsItStoodBeforeOnEnter) {
  // A menu whose OnEnter moves the cursor from its first item to its second.
  class Moving : public LoggingMenu {
  public:
    using LoggingMenu::LoggingMenu;
    void OnEnter() override { SetCursor(1); }
  };
  Moving menu("moving", nullptr);
  AvailableFlagItem* a = menu.add<AvailableFlagItem>();
  AvailableFlagItem* b = menu.add<AvailableFlagItem>();
  menu.SetCursor(0);
  root_.AddMenu(&menu);
  // The cursor bits of a tick follow the cursor as it was before OnEnter ran, so the move made
  // there reaches the items one tick later: a has the bit in the enter tick, b in the next.
  tick();
  EXPECT_NE(a->seen.back() & TCL_FLAG_CURSOR, 0u);
  EXPECT_EQ(b->seen.back() & TCL_FLAG_CURSOR, 0u);
  tick();
  EXPECT_EQ(a->seen.back() & TCL_FLAG_CURSOR, 0u);
  EXPECT_NE(b->seen.back() & TCL_FLAG_CURSOR, 0u);
}

TEST(TclMenuItems, The33rdItemIsRefusedAndNotLinked) {
  LoggingMenu menu("m", nullptr);
  for (int i = 0; i < TCL_MENU::kMaxItems; ++i) menu.add<FlagItem>();
  FlagItem extra;
  // add() drops the result of AddItem, so the refusal is checked on AddItem itself, with an item
  // the menu does not own.
  EXPECT_EQ(menu.AddItem(&extra), -1);
  EXPECT_EQ(extra.GetParentMenu(), nullptr);
  EXPECT_EQ(menu.AddItem(nullptr), -1);
  EXPECT_EQ(menu.GetItemCount(), TCL_MENU::kMaxItems);
  EXPECT_EQ(menu.GetItem(0)->GetParentMenu(), &menu);
}

TEST(TclMenuItems, DeleteItemDropsTheLastAndACursorBeyondIt) {
  LoggingMenu menu("m", nullptr);
  menu.add<SelectableItem>(true);
  menu.add<SelectableItem>(true);
  // An argument of -1 selects the last available item. DeleteItem returns the number of items
  // left, and a cursor on the dropped item goes to none, not to a neighbour, so it has to be set
  // again.
  EXPECT_EQ(menu.SetCursor(-1), 1);
  EXPECT_EQ(menu.DeleteItem(), 1);
  EXPECT_EQ(menu.GetCursor(), -1);
  EXPECT_EQ(menu.SetCursor(0), 0);
  EXPECT_EQ(menu.DeleteItem(), 0);
  // An empty menu has nothing to drop, and the call again returns 0.
  EXPECT_EQ(menu.DeleteItem(), 0);
  EXPECT_EQ(menu.GetCursor(), -1);
}

TEST(TclMenuCursor, SetAndMoveOverAvailableItems) {
  struct Case {
    std::vector<bool> available;
    int start;  // the cursor before (set directly), -1 none
    int setK;   // SetCursor argument, or unused when move is given
    // When true, setK is the step given to MoveCursor.
    bool move;
    int expected;
  };
  // Both calls count in available items and wrap. With items 0, 2 and 3 available, SetCursor(5)
  // takes 5 mod 3 = 2, which is item 3. A move counts from the number of available items before
  // the cursor: from item 1 that is 1, so a step of 1 leads to 2, item 3 and not item 2, and a
  // step of -1 to 0, item 0. With none available both give -1.
  const Case cases[] = {
      // Four items, the second unavailable and holding the cursor.
      {{true, false, true, true}, 1, -1, true, 0},     {{true, false, true, true}, 1, 1, true, 3},
      {{true, false, true, true}, 0, 1, true, 2},      {{true, false, true, true}, 3, 1, true, 0},  // wraps
      {{true, false, true, true}, 0, -1, true, 3},     {{true, false, true, true}, 2, 3, true, 2},  // a whole turn
      {{true, false, true, true}, -1, 0, false, 0},    {{true, false, true, true}, -1, -1, false, 3},
      {{true, false, true, true}, -1, 1, false, 2},    {{true, false, true, true}, -1, 5, false, 3},  // 5 mod 3
      {{false, false, false, true}, -1, -1, false, 3}, {{false, true, false, true}, -1, 0, false, 1},
      {{false, false, false}, -1, -1, false, -1},      {{false, false, false}, -1, 1, true, -1},
  };
  // A menu whose cursor the test can put on any item (SetCursor reaches available ones only).
  class PlacedMenu : public LoggingMenu {
  public:
    PlacedMenu() : LoggingMenu("m", nullptr) {}
    // Gives the state of an item that became unavailable while it held the cursor, as in the cases
    // that start at 1.
    void place(int k) { m_cursor = k; }
  };
  for (const Case& c : cases) {
    PlacedMenu menu;
    for (bool a : c.available) menu.add<SelectableItem>(a);
    if (c.start >= 0) menu.place(c.start);
    const int got = c.move ? menu.MoveCursor(c.setK) : menu.SetCursor(c.setK);
    EXPECT_EQ(got, c.expected) << "start " << c.start << (c.move ? " move " : " set ") << c.setK;
    EXPECT_EQ(menu.GetCursor(), c.expected);
  }
}

TEST(TclMenuCursor, WithoutAvailableItemsNoItemGetsTheCursorBit) {
  TCL_TEST root;
  LoggingMenu menu("m", nullptr);
  FlagItem* a = menu.add<FlagItem>();
  FlagItem* b = menu.add<FlagItem>();
  // Finds nothing to select and leaves the cursor at none. The items are still ticked, in the
  // enter tick and with the press of a next key.
  menu.SetCursor(-1);
  root.AddMenu(&menu);
  root.OnTick(0);
  root.OnTick(kKey4);
  for (uint32_t f : a->seen) EXPECT_EQ(f & TCL_FLAG_CURSOR, 0u);
  for (uint32_t f : b->seen) EXPECT_EQ(f & TCL_FLAG_CURSOR, 0u);
}

TEST(TclMenuCursor, APressIsHandledByOneItemOnly) {
  TCL_TEST root;
  LoggingMenu menu("m", nullptr);
  CountingItem* first = menu.add<CountingItem>();
  CountingItem* second = menu.add<CountingItem>();
  menu.SetCursor(0);
  root.AddMenu(&menu);
  root.OnTick(0);
  // When the first item moves the cursor, the second item's turn in the same tick is still to
  // come. If it took the press too, the cursor would go from 0 to 1 and back to 0, and the key
  // would seem to do nothing.
  root.OnTick(kKey4);
  EXPECT_EQ(menu.GetCursor(), 1);
  EXPECT_EQ(first->nexts, 1);
  EXPECT_EQ(second->nexts, 0) << "the cursor moved during the tick: the second item waits";
  EXPECT_FALSE(second->HasCursor());
  root.OnTick(0);
  EXPECT_TRUE(second->HasCursor());
  // Decide and next together: decide wins, the cursor stays.
  root.OnTick(kKey4 | kKey5);
  EXPECT_EQ(second->decides, 1);
  EXPECT_EQ(second->nexts, 0);
  EXPECT_EQ(menu.GetCursor(), 1);
}

TEST(TclDrawing, ItemsTakeTheirRowsDisabledOnesGreyAndInvisibleOnesNone) {
  // Constructing the recorder registers it in TCL_DRAW::m_this, so it has to be alive before
  // anything is rendered.
  RecordingDraw draw;
  ASSERT_EQ(TCL_DRAW::m_this, &draw);
  TCL_TEST root;
  LoggingMenu menu("m", nullptr);
  menu.add<TCL_TITLE_ITEM>("TITLE", "SUB");
  menu.add<TCL_ITEM>("hidden")->SetVisible(0);
  menu.add<TCL_ITEM>("grey")->SetDisabled(1);
  menu.add<TCL_ITEM>("white", 7u);
  EXPECT_EQ(root.OnRender(TCL_LOCATOR(5, 2)).y, 2) << "nothing drawn with an empty stack";
  root.AddMenu(&menu);
  // Rows from 2 on: title 2, subtitle 3, blank 4, grey 5, white 6. The returned locator stands on
  // row 7, the first free one, with its column unchanged. The menu is drawn although it has not
  // been ticked yet.
  const TCL_LOCATOR end = root.OnRender(TCL_LOCATOR(5, 2));
  ASSERT_EQ(draw.texts.size(), 4u);
  EXPECT_EQ(draw.texts[0].text, "TITLE");
  EXPECT_EQ(draw.texts[0].y, 2);
  EXPECT_EQ(draw.texts[0].align, TCL_TEXT_ALIGN_CENTER);
  EXPECT_EQ(draw.texts[1].text, "SUB");
  EXPECT_EQ(draw.texts[1].y, 3);
  EXPECT_EQ(draw.texts[2].text, "grey");
  EXPECT_EQ(draw.texts[2].y, 5) << "the title's blank row, then no row for the hidden item";
  EXPECT_EQ(draw.texts[2].colour, 0x808080FFu);
  EXPECT_EQ(draw.texts[3].text, "white");
  EXPECT_EQ(draw.texts[3].colour, 0xFFFFFFFFu);
  EXPECT_EQ(draw.texts[3].option, 7u);
  EXPECT_EQ(draw.texts[3].x, 5);
  EXPECT_EQ(end.y, 7);
  EXPECT_EQ(end.x, 5);
}

TEST(TclDrawing, OnlyTheTopMenuIsDrawn) {
  RecordingDraw draw;
  TCL_TEST root;
  LoggingMenu below("below", nullptr), above("above", nullptr);
  below.add<TCL_ITEM>("BELOW");
  above.add<TCL_ITEM>("ABOVE");
  root.AddMenu(&below);
  root.AddMenu(&above);
  root.OnRender(TCL_LOCATOR());
  ASSERT_EQ(draw.texts.size(), 1u);
  EXPECT_EQ(draw.texts[0].text, "ABOVE");
}

TEST(TclDraw, OneDrawerIsRegisteredAtATime) {
  // Holds only when each earlier test has destroyed its drawer, since the destructor is what sets
  // the pointer back to null.
  EXPECT_EQ(TCL_DRAW::m_this, nullptr);
  {
    RecordingDraw draw;
    EXPECT_EQ(TCL_DRAW::m_this, &draw);
  }
  EXPECT_EQ(TCL_DRAW::m_this, nullptr);
}

TEST(TclDraw, TheBlinkFilterDropsTabsAndBlanksWhatStandsBetweenThem) {
  RecordingDraw draw;
  struct Case {
    const char* text;
    int blink;
    size_t size;
    const char* expected;
  };
  // The size includes the closing zero, so 4 leaves three characters and 1 leaves none. Blanked
  // text keeps its length, four characters in both phases of the first text, so what follows it
  // does not shift. A tab without a partner blanks to the end.
  const Case cases[] = {
      {"A\tBC\tD", 0, 64, "ABCD"},
      {"A\tBC\tD", 1, 64, "A  D"},
      {"\tCLEARED\t", 1, 64, "       "},
      {"AB\tC", 1, 64, "AB "},
      {"ABCDEF", 0, 4, "ABC"},
      {"A\tBCDEF\t", 1, 4, "A  "},
      {"", 1, 64, ""},
      {"ABC", 0, 1, ""},
  };
  for (const Case& c : cases) {
    draw.SetBlink(c.blink);
    char out[64];
    // The filler shows a write beyond the given size: with size 4, out[4] must still be x. Size 64
    // is the whole buffer and has no byte behind it to look at.
    std::memset(out, 'x', sizeof out);
    draw.GetTextString(out, c.size, c.text);
    EXPECT_STREQ(out, c.expected) << c.text << " blink " << c.blink << " size " << c.size;
    if (c.size < sizeof out) {
      EXPECT_EQ(out[c.size], 'x') << "written past the size";
    }
  }
}

TEST(TclDraw, TextLocatorOfTheAlignments) {
  RecordingDraw draw;
  struct Case {
    int vertical;
    TCL_TEXT_ALIGN align;
    int column;
    const char* text;
    int expected;
  };
  // Alignments 1 and 3 ignore the column: the results are 26 less half the length rounded down, 26
  // - 5 = 21 and 26 - 4 = 22, or 12 - 5 = 7 when vertical. Alignment 2 ends the text at the
  // column, 40 - 10 = 30, and may go negative, 3 - 10 = -7. Values 0 and 7 keep the column.
  const Case cases[] = {
      {0, 1, 40, "0123456789", 21}, {0, 3, 40, "0123456789", 21}, {0, 2, 40, "0123456789", 30},
      {0, 0, 40, "0123456789", 40}, {0, 7, 40, "0123456789", 40}, {1, 1, 40, "0123456789", 7},
      {0, 1, 0, "012345678", 22},   {0, 2, 3, "0123456789", -7},
  };
  for (const Case& c : cases) {
    draw.setVertical(c.vertical);
    const TCL_LOCATOR at = draw.GetTextLocator(TCL_LOCATOR(c.column, 9), c.text, c.align);
    EXPECT_EQ(at.x, c.expected) << "align " << c.align << " vertical " << c.vertical;
    EXPECT_EQ(at.y, 9);
  }
}

TEST(TclItemCaption, CutAt63AndNullShownAsNull) {
  const std::string seventy(70, 'Q');
  TCL_ITEM item(seventy.c_str());
  EXPECT_EQ(std::string(item.GetCaption()), seventy.substr(0, 63));
  item.SetCaption(nullptr);
  EXPECT_STREQ(item.GetCaption(), "(null)");
  // The temporary string is gone after this statement, so the next line also relies on the item
  // having its own copy of the text. 63 characters is the longest caption kept whole.
  TCL_ITEM exact(std::string(63, 'R').c_str());
  EXPECT_EQ(std::strlen(exact.GetCaption()), 63u);
}

TEST(TclLocator, MoveAndOperatorsChangeTheLeftOperand) {
  TCL_LOCATOR a(3, 4);
  const TCL_LOCATOR b(10, 20);
  // The result is a reference to a and not a new locator, so using a sum inside a larger
  // expression changes a for good.
  TCL_LOCATOR& sum = a + b;
  EXPECT_EQ(&sum, &a);
  EXPECT_EQ(a.x, 13);
  EXPECT_EQ(a.y, 24);
  // Evaluated from the left, b is taken off twice: 13 - 20 = -7 and 24 - 40 = -16.
  a - b - b;
  EXPECT_EQ(a.x, -7);
  EXPECT_EQ(a.y, -16);
  EXPECT_EQ(a.Move(7, 16).x, 0);
  a.Locate(74, 3);
  EXPECT_EQ(a.x, 74);
  EXPECT_EQ(a.y, 3);
  EXPECT_EQ(TCL_LOCATOR().x, 0);
}
