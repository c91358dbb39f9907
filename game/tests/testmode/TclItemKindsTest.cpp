// The item kinds of the test-menu library, each in a menu on a root driven by key bits: the
// cursor marker, links, value lists, small integers, titles, guides, IPv4 addresses and
// closing times.
#include "game/testmode/tcl/TclCloseTime.h"
#include "game/testmode/tcl/TclCloseTimeSettingItem.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclIpadrItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclStringItem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"
#include "game/tests/testmode/TclTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace testmode_test;

namespace {

using TclKinds = TclRootFixture;

// Value lists end with a null pointer, and an item's count is the number of entries before it:
// three here.
const char* const kThree[] = {"ZERO", "ONE", "TWO", nullptr};

}  // namespace

// The marker is part of the caption text, "->" at the cursor and two blanks elsewhere, and it
// follows the menu's cursor without the items being told. Key 2 moves to the next item and key 3
// to the previous one.
TEST_F(TclKinds, CursorMarkerFollowsTheMenusCursor) {
  auto* a = menu_.add<TCL_LINK_ITEM>("A", nullptr);
  auto* b = menu_.add<TCL_LINK_ITEM>("B", nullptr);
  start(0);
  EXPECT_STREQ(a->GetCaption(), "->A");
  EXPECT_STREQ(b->GetCaption(), "  B");
  press(kKey2);
  EXPECT_STREQ(a->GetCaption(), "  A");
  EXPECT_STREQ(b->GetCaption(), "->B");
  press(kKey3);
  EXPECT_EQ(menu_.GetCursor(), 0);
  b->SetDisabled(1);
  EXPECT_EQ(b->IsCursorAvailable(), 0);
  // Enabled again before hiding, so that each of the two conditions is shown to bar the cursor by
  // itself.
  b->SetDisabled(0);
  b->SetVisible(0);
  EXPECT_EQ(b->IsCursorAvailable(), 0);
}

TEST_F(TclKinds, LinkOpensItsTargetAndWithoutOneClosesItsMenu) {
  LoggingMenu target("target", nullptr);
  menu_.add<TCL_LINK_ITEM>("OPEN", &target);
  menu_.add<TCL_LINK_ITEM>("EXIT", nullptr);
  start(0);
  press(kKey5);
  EXPECT_EQ(root_.GetTopMenu(), &target);
  // Takes the opened menu off again; the two idle ticks let the root settle on the first menu
  // before keys are sent to it.
  root_.DeleteMenu();
  root_.OnTick(0);
  root_.OnTick(0);
  press(kKey2);
  press(kKey5);
  EXPECT_EQ(root_.GetMenuCount(), 0);
  // A link of a menu that is on no root does nothing.
  LoggingMenu loose("loose", nullptr);
  TCL_LINK_ITEM* link = loose.add<TCL_LINK_ITEM>("X", &target);
  link->OnDecide();
  // The target still names this root as its parent from the first opening, and the decide on the
  // loose link leaves that alone.
  EXPECT_EQ(target.GetParentTest(), &root_);
}

TEST_F(TclKinds, ToggleWrapsToTheFirstEntryAndMarksItselfChanged) {
  uint8_t value = 2;
  auto* toggle = menu_.add<TCL_TOGGLE_ITEM>("MODE ", &value, kThree);
  start(0);
  EXPECT_EQ(toggle->GetCount(), 3);
  EXPECT_STREQ(toggle->GetCaption(), "->MODE TWO");
  EXPECT_EQ(toggle->GetChanged(), 0);
  press(kKey5);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(toggle->GetChanged(), 1);
  EXPECT_STREQ(toggle->GetCaption(), "->MODE ZERO");
  press(kKey5);
  EXPECT_EQ(value, 1);
  // SetValue limits to both ends of the list: 7 becomes 2, the last index, and -3 becomes 0. A
  // decide, in contrast, wraps from 2 to 0.
  toggle->SetValue(7);
  EXPECT_EQ(value, 2) << "limited to the last entry";
  toggle->SetValue(-3);
  EXPECT_EQ(value, 0);
  // Set behind the item's back, so the limit in SetValue does not apply. The caption has to limit
  // the index itself or it would read past the list.
  value = 9;
  EXPECT_STREQ(toggle->GetCaption(), "->MODE TWO") << "a stored value past the list shows the last entry";
  const char* const two[] = {"A", "B", nullptr};
  toggle->SetValueList(two);
  // The value was 9, and a new list starts at its first entry instead of keeping or limiting the
  // old index.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(toggle->GetCount(), 2);
}

// Both pointers may be null. Without a value the item reads as 0, shows the first entry and does
// not mark itself changed; without a list it counts no entries and prints "(null)".
TEST(TclToggle, WithoutAValueOrAListItDoesNothing) {
  TCL_TOGGLE_ITEM noValue("X ", nullptr, kThree);
  noValue.OnDecide();
  EXPECT_EQ(noValue.GetValue(), 0);
  EXPECT_EQ(noValue.GetChanged(), 0);
  EXPECT_STREQ(noValue.GetCaption(), "  X ZERO");
  uint8_t value = 1;
  TCL_TOGGLE_ITEM noList("X ", &value, nullptr);
  EXPECT_EQ(noList.GetCount(), 0);
  EXPECT_STREQ(noList.GetCaption(), "  X (null)");
}

// The caption doubles as the print format, so it must hold one conversion for an int. A decide at
// the maximum goes to the minimum and not to zero: 5 becomes 1 in the range 1 to 5.
TEST_F(TclKinds, IntegerCaptionIsItsFormatAndItWrapsToTheMinimum) {
  uint8_t value = 5;
  auto* number = menu_.add<TCL_INTEGER_ITEM>("LEVEL %d", &value, 1, 5);
  start(0);
  EXPECT_STREQ(number->GetCaption(), "->LEVEL 5");
  press(kKey5);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(number->GetChanged(), 1);
  EXPECT_STREQ(number->GetCaption(), "->LEVEL 1");
  press(kKey5);
  EXPECT_EQ(value, 2);
  TCL_INTEGER_ITEM loose("N%d", nullptr, 3, 9);
  loose.OnDecide();
  // Without a value the item stands at its minimum, so the caption prints 3.
  EXPECT_EQ(loose.GetValue(), 3);
  EXPECT_EQ(loose.GetChanged(), 0);
  EXPECT_STREQ(loose.GetCaption(), "  N3");
}

TEST(TclStringItem, CaptionAndTheOwnersTextReadAtEveryDraw) {
  char text[16] = "ONE";
  TCL_STRING_ITEM line("VALUE ", text);
  EXPECT_STREQ(line.GetCaption(), "VALUE ONE");
  // Changes the buffer and not the item: the pointer is kept and read again for the next caption.
  // The owner's buffer must therefore outlive the item.
  std::strcpy(text, "TWO");
  EXPECT_STREQ(line.GetCaption(), "VALUE TWO");
  EXPECT_EQ(line.IsCursorAvailable(), 0);
  TCL_STRING_ITEM none("VALUE ", nullptr);
  EXPECT_STREQ(none.GetCaption(), "VALUE (null)");
  const std::string long60(60, 'L');
  TCL_STRING_ITEM cut(long60.c_str(), "ABCDEFGH");
  // The joined text is cut at 63 characters: the caption takes 60, which leaves room for three of
  // the eight letters.
  EXPECT_EQ(std::string(cut.GetCaption()), long60 + "ABC");
}

TEST(TclTitle, SubtitleKeeps62CharactersAndTakesARow) {
  // Not passed to the items, yet their texts end up in it, so it has to exist before anything is
  // rendered.
  RecordingDraw draw;
  const std::string seventy(70, 'S');
  TCL_TITLE_ITEM title("TITLE", seventy.c_str());
  EXPECT_EQ(std::string(title.GetSubTitle()), seventy.substr(0, 62));
  EXPECT_EQ(title.GetCaptionAlign(), TCL_TEXT_ALIGN_CENTER);
  // OnRender returns where the next item starts. From row 10 the title takes three rows with a
  // subtitle, which stands on row 11, two without, and none when hidden.
  EXPECT_EQ(title.OnRender(TCL_LOCATOR(0, 10)).y, 13);
  ASSERT_EQ(draw.texts.size(), 2u);
  EXPECT_EQ(draw.texts[1].y, 11);
  title.SetSubTitle(nullptr);
  EXPECT_EQ(title.OnRender(TCL_LOCATOR(0, 10)).y, 12);
  title.SetVisible(0);
  EXPECT_EQ(title.OnRender(TCL_LOCATOR(0, 10)).y, 10);
  // An unsigned second argument selects the constructor with a text option. The subtitle then is
  // an empty string, not a null pointer.
  TCL_TITLE_ITEM withOption("T", 1u);
  EXPECT_EQ(withOption.GetCaptionOption(), 1u);
  EXPECT_STREQ(withOption.GetSubTitle(), "");
}

TEST_F(TclKinds, AGuideThatClosesOnDecideClosesFromAnyCursor) {
  uint8_t first = 0, second = 0;
  menu_.add<TCL_TOGGLE_ITEM>("A ", &first, kThree);
  menu_.add<TCL_TOGGLE_ITEM>("B ", &second, kThree);
  menu_.add<TCL_GUIDE_ITEM>("PRESS", 1);
  start(1);
  // The cursor starts on B; the guide cannot take it, so next wraps to A. That is why the decide
  // below changes the first value and not the second.
  press(kKey2);  // a next press does not close
  EXPECT_EQ(root_.GetMenuCount(), 1);
  // A single tick, so the decided value can be checked before the next tick, after which the menu
  // is seen to be gone.
  root_.OnTick(kKey5);
  EXPECT_EQ(first, 1) << "the item at the cursor still decides";
  EXPECT_EQ(second, 0);
  root_.OnTick(0);
  EXPECT_EQ(root_.GetMenuCount(), 0) << "and the guide closed the menu";
  TCL_GUIDE_ITEM guide("G", 0);
  EXPECT_EQ(guide.IsCursorAvailable(), 0);
  EXPECT_EQ(guide.GetExitOnDecide(), 0);
  guide.SetExitOnDecide(1);
  EXPECT_EQ(guide.GetExitOnDecide(), 1);
  guide.OnTick(TCL_FLAG_DECIDE);  // on no menu: nothing to close, no crash
}

TEST(TclGuide, ABlankRowThenItsTextOrCentredAtTheFoot) {
  RecordingDraw draw;
  TCL_GUIDE_ITEM guide("0123456789", 0);
  // Row 10 stays blank, the text goes on row 11 and the next item starts at 12.
  EXPECT_EQ(guide.OnRender(TCL_LOCATOR(4, 10)).y, 12);
  ASSERT_EQ(draw.texts.size(), 1u);
  EXPECT_EQ(draw.texts[0].y, 11);
  EXPECT_EQ(draw.texts[0].align, TCL_TEXT_ALIGN_CENTER);
  guide.SetVisible(0);
  EXPECT_EQ(guide.OnRender(TCL_LOCATOR(4, 10)).y, 11) << "an invisible guide keeps its blank row";
  draw.texts.clear();
  TCL_GUIDE_ITEM centred("0123456789", 0, 0, 1);
  // The centred form ignores the given position and takes no rows, so the items after it do not
  // shift. Ten characters from column 21 are centred on column 26.
  EXPECT_EQ(centred.OnRender(TCL_LOCATOR(4, 10)).y, 10);
  ASSERT_EQ(draw.texts.size(), 1u);
  EXPECT_EQ(draw.texts[0].x, 21);
  EXPECT_EQ(draw.texts[0].y, 21);
  draw.setVertical(1);
  draw.texts.clear();
  // The same guide moves after the screen is turned: the position is worked out at each draw and
  // not on construction.
  centred.OnRender(TCL_LOCATOR(4, 10));
  EXPECT_EQ(draw.texts[0].x, 7);
  EXPECT_EQ(draw.texts[0].y, 50);
}

TEST(TclIpadr, DigitSteps) {
  struct Case {
    bool up;
    int octet;
    int digit;
    int expected;
  };
  // Digit 0 is the hundreds, 2 the units. A step changes that digit alone, without carry, and
  // skips results above 255. Up on the tens of 250 would give 260, so it wraps to 200; down on the
  // tens of 205 passes 295, 285, 275 and 265 and stops at 255.
  const Case cases[] = {
      {true, 249, 2, 240}, {true, 250, 1, 200}, {true, 199, 0, 99}, {false, 55, 0, 255}, {false, 205, 1, 255},
      {false, 100, 0, 0},  {true, 1, 2, 2},     {false, 0, 0, 200}, {true, 255, 2, 250}, {false, 0, 2, 9},
  };
  for (const Case& c : cases) {
    const uint8_t got =
        c.up ? TCL_IPADR_ITEM::IncrementIpAdr(c.octet, c.digit) : TCL_IPADR_ITEM::DecrementIpAdr(c.octet, c.digit);
    EXPECT_EQ(got, c.expected) << (c.up ? "up " : "down ") << c.octet << " digit " << c.digit;
  }
}

namespace {
// Lays the octets out in memory in the order they are written, so the word means the same address
// whatever the byte order of the machine.
uint32_t address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
}  // namespace

TEST_F(TclKinds, IpAddressEditsFromCancelAndCommitsOnSet) {
  uint8_t lock = 0;
  int mode = 0;
  uint32_t target = address(192, 168, 0, 1);
  auto* ip = menu_.add<TCL_IPADR_ITEM>("ADDRESS", &lock, &mode, &target);
  menu_.add<TCL_LINK_ITEM>("EXIT", nullptr);
  start(0);
  // Called for its effect, the result being unused: the address and marker lines are looked at
  // after it.
  ip->GetCaption();
  EXPECT_STREQ(ip->GetAddressLine(), "    192.168.  0.  1           ");

  // Decide starts at CANCEL; a second decide leaves everything as it was.
  press(kKey5);
  ASSERT_TRUE(ip->IsEditing());
  // Positions 0 to 11 are the digits, three to an octet, 12 is SET and 13 is CANCEL. Starting on
  // CANCEL means that two decides in a row change nothing.
  EXPECT_EQ(ip->GetEditPosition(), TCL_IPADR_ITEM::kPositionCancel);
  ip->GetCaption();
  EXPECT_STREQ(ip->GetAddressLine(), "    192.168.  0.  1 SET CANCEL");
  // The marker is as wide as the address line, 30 columns between its tabs. Its underscores start
  // at column 24, where CANCEL starts in the line above.
  EXPECT_EQ(std::string(ip->GetMarkerLine()), "\t" + std::string(24, ' ') + "______\t");
  press(kKey5);
  EXPECT_FALSE(ip->IsEditing());
  EXPECT_EQ(target, address(192, 168, 0, 1));
  EXPECT_EQ(ip->GetChanged(), 0);

  // Edit again: right from CANCEL wraps to the first digit, left from it back to CANCEL.
  press(kKey5);
  press(kKey0);
  EXPECT_EQ(ip->GetEditPosition(), 0);
  press(kKey1);
  EXPECT_EQ(ip->GetEditPosition(), 13);
  press(kKey1);
  EXPECT_EQ(ip->GetEditPosition(), 12);
  ip->GetCaption();
  EXPECT_EQ(std::string(ip->GetMarkerLine()), "\t" + std::string(20, ' ') + "___" + std::string(7, ' ') + "\t");
  // To the units of the first octet: right three times from CANCEL (0, 1, 2).
  press(kKey0);
  press(kKey0);
  press(kKey0);
  press(kKey0);
  // The cursor stood on SET, so the four presses went 12, 13, 0, 1, 2.
  EXPECT_EQ(ip->GetEditPosition(), 2);
  ip->GetCaption();
  EXPECT_EQ(std::string(ip->GetMarkerLine()), "\t      _" + std::string(23, ' ') + "\t");
  press(kKey5);  // decide on a digit steps it up
  EXPECT_EQ(ip->GetWorkingCopy(), address(193, 168, 0, 1));
  EXPECT_EQ(target, address(192, 168, 0, 1)) << "only SET stores";
  // Key 3 steps up, key 2 down; while editing they move no cursor.
  press(kKey3);
  EXPECT_EQ(ip->GetWorkingCopy(), address(194, 168, 0, 1));
  press(kKey2);
  press(kKey2);
  EXPECT_EQ(ip->GetWorkingCopy(), address(192, 168, 0, 1));
  EXPECT_EQ(menu_.GetCursor(), 0);
  // The hundreds of the third octet (position 6), down from 0: 0 -> 9 -> 900 ... 200.
  for (int i = 0; i < 4; ++i) press(kKey0);
  EXPECT_EQ(ip->GetEditPosition(), 6);
  press(kKey2);
  // Going down from 0 the hundreds would become 9, but 900 to 300 do not fit in an octet, so 200
  // is the first that does.
  EXPECT_EQ(ip->GetWorkingCopy(), address(192, 168, 200, 1));
  // Key 4 (its repeat) moves right as key 0 does.
  for (int i = 0; i < 6; ++i) press(kKey4);
  EXPECT_EQ(ip->GetEditPosition(), 12);
  press(kKey5);
  EXPECT_FALSE(ip->IsEditing());
  EXPECT_EQ(target, address(192, 168, 200, 1));
  EXPECT_EQ(ip->GetChanged(), 1);
  // Browsing again: the item follows the live setting, and next moves the cursor.
  target = address(10, 0, 0, 7);
  press(kKey4);
  // While not editing, a tick refreshes the working copy from the target, so the next edit starts
  // from the live address.
  EXPECT_EQ(ip->GetWorkingCopy(), address(10, 0, 0, 7));
  EXPECT_EQ(menu_.GetCursor(), 1);
}

TEST(TclIpadr, LockedItShowsDashesIsGreyAndCannotTakeTheCursor) {
  RecordingDraw draw;
  uint8_t lock = 1;
  int mode = 2;
  uint32_t target = address(10, 1, 2, 3);
  TCL_IPADR_ITEM ip("ADDRESS", &lock, &mode, &target);
  EXPECT_EQ(ip.GetDisabled(), 1);
  // The lock is read through its pointer at each call: clearing the variable further down enables
  // the item again without a call to it.
  EXPECT_EQ(ip.IsCursorAvailable(), 0);
  EXPECT_EQ(ip.OnRender(TCL_LOCATOR(0, 4)).y, 6) << "two rows";
  ASSERT_EQ(draw.texts.size(), 2u);
  EXPECT_EQ(draw.texts[0].text, "  ADDRESS");
  EXPECT_EQ(draw.texts[1].text, "    ---.---.---.---           ");
  EXPECT_EQ(draw.texts[1].y, 5);
  EXPECT_EQ(draw.texts[1].colour, 0x808080FFu);
  // Product display shows the address in the modes other than 2 and 3.
  ip.SetProductDisp(1);
  ip.GetCaption();
  EXPECT_STREQ(ip.GetAddressLine(), "    ---.---.---.---           ");
  // The lock is still set; the mode alone now decides between dashes and address.
  mode = 1;
  ip.GetCaption();
  EXPECT_STREQ(ip.GetAddressLine(), "     10.  1.  2.  3           ");
  lock = 0;
  EXPECT_EQ(ip.GetDisabled(), 0);
  ip.SetVisible(0);
  draw.texts.clear();
  EXPECT_EQ(ip.OnRender(TCL_LOCATOR(0, 4)).y, 4);
  EXPECT_TRUE(draw.texts.empty());
  // Without a target decide does nothing.
  TCL_IPADR_ITEM none("NONE", &lock, &mode, nullptr);
  none.OnDecide();
  EXPECT_FALSE(none.IsEditing());
}

TEST(TclIpadr, WhileEditingTheMarkerIsDrawnOverTheAddressWithOption1) {
  RecordingDraw draw;
  uint8_t lock = 0;
  uint32_t target = 0;
  TCL_IPADR_ITEM ip("ADDRESS", &lock, nullptr, &target);
  ip.OnDecide();
  ip.OnRender(TCL_LOCATOR(2, 0));
  // Caption, address, then marker. The last two share row and column, so the underscores fall
  // beneath the characters they mark. A null mode pointer is accepted.
  ASSERT_EQ(draw.texts.size(), 3u);
  EXPECT_EQ(draw.texts[1].option, 0u);
  EXPECT_EQ(draw.texts[2].option, 1u);
  EXPECT_EQ(draw.texts[2].y, draw.texts[1].y);
  EXPECT_EQ(draw.texts[2].x, 2);
}

// The sign is the reverse of the usual comparison: it tells where the argument lies relative to
// this time. Hours decide first, so 25:00 is later than 24:15 and 23:59 earlier, whatever their
// minutes.
TEST(TclCloseTime, CompareIsPlusOneWhenTheOtherIsLater) {
  const TCL_CLOSE_TIME t(24, 15);
  EXPECT_EQ(t.Compare(TCL_CLOSE_TIME(24, 15)), 0);
  EXPECT_EQ(t.Compare(TCL_CLOSE_TIME(24, 30)), 1);
  EXPECT_EQ(t.Compare(TCL_CLOSE_TIME(25, 0)), 1);
  EXPECT_EQ(t.Compare(TCL_CLOSE_TIME(23, 59)), -1);
  EXPECT_EQ(t.Compare(TCL_CLOSE_TIME(24, 0)), -1);
}

TEST_F(TclKinds, ClosingTimeStepsBy15AndWrapsPastTheMaximum) {
  TCL_CLOSE_TIME time;
  // After the caption come the default 23:45, the minimum 19:00, the maximum 31:45 and the step of
  // 15 minutes. Hours run past 24 so that times after midnight still belong to the same day.
  auto* item = menu_.add<TCL_CLOSE_TIME_SETTING_ITEM>("MON    ", 23, 45, 19, 0, 31, 45, 15);
  EXPECT_STREQ(item->GetCaption(), "  MON          ") << "six spaces without a time";
  item->SetCloseTimePointer(nullptr);
  EXPECT_EQ(item->GetCloseTimePointer(), nullptr);
  time.SetTime(3, 3);
  item->SetCloseTimePointer(&time);
  // Binding overwrites whatever the time held, here 3:03. A stored time must therefore be set
  // after the pointer is bound.
  EXPECT_EQ(time.m_hour, 23) << "binding sets the default";
  EXPECT_EQ(time.m_minute, 45);
  start(0);
  press(kKey5);
  // 45 + 15 reaches 60, so the minute returns to 0 and the hour goes up by one.
  EXPECT_EQ(time.m_hour, 24);
  EXPECT_EQ(time.m_minute, 0);
  EXPECT_STREQ(item->GetCaption(), "->MON     24:00");
  EXPECT_EQ(item->GetChanged(), 1);
  time.SetTime(31, 45);
  press(kKey5);
  // 31:45 plus a step would be 32:00, past the maximum, so the time restarts at the minimum.
  EXPECT_EQ(time.m_hour, 19);
  EXPECT_EQ(time.m_minute, 0);
  EXPECT_STREQ(item->GetCaption(), "->MON     19:00");
  time.SetTime(24, 10);
  press(kKey5);
  EXPECT_EQ(time.m_minute, 25) << "an off-step minute keeps its offset";
  EXPECT_EQ(item->GetInterval(), 15);
}
