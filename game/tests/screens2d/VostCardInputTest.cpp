// The card prompt's purchase texts, the new-card input's load and panels: the home menu's
// window, the avatar's lists, the privacy notice's close and the name entry through the owner.
#include <gtest/gtest.h>

#include <unistd.h>

#include "files/FileManager.h"
#include "game/app/Timer.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostAvatorSelect.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostCardInput.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostHomeSelect.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "text/CodeUtils.h"

namespace vostlayer_test {
namespace {

// Exercises the two card screens: cVostCardEntry with its insert prompt and purchase panel, and
// cVostCardInput with the avatar, home area, name entry and privacy panels. The input must be
// loaded before its panels exist, so loadAll requests the storage, pumps the file manager until
// the reads are done and then creates the effects. After that each start call shows a panel, and
// cursor, decide and time-up calls go through the owner to the panels. Both screens are destroyed
// before the base fixture goes.
class VostCardInputTest : public VostScreenFixture {
protected:
  // A failed ASSERT here returns from this helper and not from the test that called it.
  void loadAll() {
    // The first request answers 1. A later one answers 0 and keeps the storage already there.
    ASSERT_EQ(input_.requestLoad(), 1);
    // The file manager's frame step completes the reads the storage asks for.
    for (int i = 0; i < 20000 && !input_.isCompletedLoad(); ++i) {
      // The reads progress when the file manager is stepped, and the input notices finished ones
      // in its own update, so both run in each pass. The pass limit turns a load that never
      // completes into a failed check instead of a hang.
      gorlan::FileManager::_pInstance->execute();
      input_.updateLoadResource();
      if (!input_.isCompletedLoad()) usleep(50);
    }
    ASSERT_TRUE(input_.isCompletedLoad());
    input_.createEffect();
  }
  void TearDown() override {
    input_.destroy();
    entry_.destroy();
    VostScreenFixture::TearDown();
  }
  cVostCardInput input_;
  cVostCardEntry entry_;
};

TEST_F(VostCardInputTest, PurchaseTextsFreeAndCounted) {
  char text[256];
  // A count of -1 selects the text for a free licence, which names no coins.
  cVostCardEntry::formatCoins(-1, text, sizeof text);
  EXPECT_STREQ(text, "免許証を発行します。 ");
  // The number is padded to two places, so 3 gives a space and a digit while 12 fills the field.
  cVostCardEntry::formatCoins(3, text, sizeof text);
  EXPECT_STREQ(text, "免許証発行にはコイン 3枚が必要です。 ") << "the %2ld field";
  cVostCardEntry::formatCoins(12, text, sizeof text);
  EXPECT_STREQ(text, "免許証発行にはコイン12枚が必要です。 ");

  entry_.initialize(1);
  ASSERT_NE(entry_.pPurchase, nullptr);
  EXPECT_FALSE(entry_.pPurchase->bVisible);
  entry_.startPurchase(3);
  EXPECT_TRUE(entry_.pPurchase->bVisible && entry_.pPurchase->bUpdating);
  EXPECT_EQ(textOf(*entry_.pPurchase, 1), u"免許証発行にはコイン 3枚が必要です。 ");
  // Buying sets the state that isBuy reports, and decidePurchase later picks its list from that
  // state: 4 when bought, 3 after a cancel.
  entry_.buyPurchase();
  EXPECT_TRUE(entry_.isBuy());
  EXPECT_TRUE(listInForce(*entry_.pPurchase, 2));
  entry_.decidePurchase();
  EXPECT_TRUE(listInForce(*entry_.pPurchase, 4)) << "bought";
  entry_.cancelPurchase();
  entry_.decidePurchase();
  EXPECT_TRUE(listInForce(*entry_.pPurchase, 3)) << "not bought";
  // Starting the panel again replaces the earlier text, so the coin count of 3 does not linger.
  entry_.startPurchase(-1);
  EXPECT_EQ(textOf(*entry_.pPurchase, 1), u"免許証を発行します。 ");
  entry_.execPurchase();
  EXPECT_FALSE(entry_.pPurchase->bVisible);
}

TEST_F(VostCardInputTest, CardPromptLists) {
  entry_.initialize(0);
  ASSERT_NE(entry_.pPrompt, nullptr);
  entry_.startInsert();
  EXPECT_TRUE(entry_.pPrompt->bVisible);
  entry_.cardInsert();
  EXPECT_TRUE(listInForce(*entry_.pPrompt, 1));
  entry_.skipInsert();
  EXPECT_TRUE(listInForce(*entry_.pPrompt, 2));
  entry_.initialize(7);  // no such phase
  EXPECT_EQ(entry_.pPurchase, nullptr);
}

TEST_F(VostCardInputTest, LoadsOnceAndMakesHiddenPanels) {
  EXPECT_FALSE(input_.isCompletedLoad());
  loadAll();
  EXPECT_EQ(input_.requestLoad(), 0) << "the first storage stays";
  // The casts bring panels of different classes to their common base, so one loop can check them.
  // Each panel is started but neither shown nor updated until its own start call.
  for (cRawVostEffect* p : {static_cast<cRawVostEffect*>(input_.pAvator), static_cast<cRawVostEffect*>(input_.pNameEntry),
                            static_cast<cRawVostEffect*>(input_.pHomeSelect), static_cast<cRawVostEffect*>(input_.pHomeMenu),
                            input_.pPrivacy, input_.pHomeArea, input_.pHomeAreaSub}) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->bStarted);
    EXPECT_FALSE(p->bVisible || p->bUpdating);
  }
  input_.startNameEntry();
  EXPECT_TRUE(input_.pNameEntry->bVisible);
  // Time-up only sets the condition. The name entry acts on it in its next update, hence the frame
  // that follows.
  input_.setTimeup();
  frame();  // the entry ends at once on time-up with the default name
  EXPECT_EQ(input_.pNameEntry->slState, cVostNameEntry::kSTATE_CLOSE);
  EXPECT_TRUE(input_.isPauseTime() || input_.pNameEntry->slState == cVostNameEntry::kSTATE_CLOSE);
}

// The UCS-2 of a home area's Shift-JIS name in the prefecture table.
std::u16string areaName(int32_t area) {
  unsigned short ucs[64];
  dastel::CodeUtils::convertStrSJIStoUCS2(ucs, cPrefNameDB::getPrefName(area), 64);
  return std::u16string(reinterpret_cast<const char16_t*>(ucs));
}

// One cursor position of the home menu and the window expected for it. The values 47 and 48 stand
// for the up and down markers instead of an area, and row is the cursor's line within the window,
// which is cursor minus top.
struct MenuCase {
  int32_t cursor;
  int32_t top;
  int32_t first, last;  // texts of lines 0 and 12
  int32_t row;
};

TEST_F(VostCardInputTest, HomeMenuWindows) {
  loadAll();
  input_.startHomeSelect();
  frame();  // the shown panels' trunks run and make their modules
  // The expected tops equal cursor - 6 held between 0 and 34. Cursor 20 gives 14 and row 6. Cursor
  // 41 would give 35, is held at 34 and lands on row 7. At top 34 the last line is 34 + 12 = 46,
  // the final area, so no down marker is needed.
  const MenuCase cases[] = {{0, 0, 0, 48, 0}, {20, 14, 47, 48, 6}, {46, 34, 47, 46, 12}, {41, 34, 47, 46, 7}};
  for (const MenuCase& c : cases) {
    input_.setCursor(c.cursor);
    // The cursor goes in through the owner, and the menu's tick then writes the lines and the
    // highlighted row, so it must run before they are read.
    input_.pHomeMenu->tick(0.0f);
    EXPECT_EQ(cVostHomeMenu::top(c.cursor), c.top);
    const cVostHomeMenu& m = *input_.pHomeMenu;
    ASSERT_NE(kept(m, 1, 0), nullptr);
    EXPECT_EQ(kept(m, 1, 0)->slValue, c.first) << c.cursor;
    for (int32_t line = 1; line <= 11; ++line) EXPECT_EQ(kept(m, 1, line)->slValue, c.top + line) << c.cursor;
    EXPECT_EQ(kept(m, 1, 12)->slValue, c.last) << c.cursor;
    EXPECT_EQ(blockOf(m, 2).s32(4), c.row) << c.cursor;
    // The lines show the home areas' names of the prefecture table and the markers.
    for (int32_t line = 1; line <= 11; ++line) EXPECT_EQ(lineOf(m, 1, line), areaName(c.top + line)) << c.cursor;
    EXPECT_EQ(lineOf(m, 1, 0), c.first == 47 ? u"▲" : areaName(0)) << c.cursor;
    EXPECT_EQ(lineOf(m, 1, 12), c.last == 48 ? u"▼" : areaName(46)) << c.cursor;
    input_.pHomeSelect->tick(0.0f);
    EXPECT_EQ(textOf(*input_.pHomeSelect, 3), areaName(c.cursor)) << "the home select names the area";
  }
  // Areas count from 0, so Tokyo, the thirteenth prefecture in the standard order, has index 12.
  EXPECT_EQ(areaName(12), u"東京都");
}

TEST_F(VostCardInputTest, AvatarListsRunOnlyOnAChange) {
  loadAll();
  cVostAvatorSelect& a = *input_.pAvator;
  // List 7 is not one that the cursor calls below select. If it is still in force, nothing was
  // swapped in its place.
  a.swapMomlist(0, 0, 7, 0);  // a marker list
  input_.setCursor(0);
  EXPECT_TRUE(listInForce(a, 7)) << "the same cursor runs no list";
  input_.setCursor(1);
  EXPECT_TRUE(listInForce(a, 2));
  input_.decideAvator();
  EXPECT_TRUE(listInForce(a, 4));
  // The move back from 1 to 0 is a change, so it runs list 1 even after the decision.
  input_.setCursor(0);
  EXPECT_TRUE(listInForce(a, 1));
  input_.decideHomeSelect();
  EXPECT_TRUE(listInForce(*input_.pHomeSelect, 4));
  ASSERT_NE(kept(*input_.pHomeSelect, 3), nullptr);
  EXPECT_EQ(kept(*input_.pHomeSelect, 3)->slValue, 0) << "the area's name";
}

TEST_F(VostCardInputTest, PrivacyPanelEndsInTheFirstUpdateAfterHalfASecond) {
  loadAll();
  input_.startPrivacyPolicy();
  frame();
  input_.update();
  EXPECT_EQ(textOf(*input_.pPrivacy, 0).substr(0, 5), u"入力される");
  input_.endPrivacyPolicy();
  EXPECT_TRUE(listInForce(*input_.pPrivacy, 10));
  // The wait must be longer than 500 ms: at exactly 500 the panel still stands, and one
  // millisecond more ends it. The end happens inside update, so time passing alone does not close
  // the panel.
  advance(500);
  input_.update();
  EXPECT_TRUE(input_.pPrivacy->bStarted) << "500 ms: not yet";
  advance(1);
  input_.update();
  EXPECT_FALSE(input_.pPrivacy->bStarted) << "the trunk has ended";
  // The closing time returns to -1 once the panel has ended.
  EXPECT_EQ(input_.slPrivacyClose, -1);
}

}  // namespace
}  // namespace vostlayer_test
