// The screenshot notice and the shot choice: the request taken once on the view-change button
// after start, its animation time and lamps; the shots arranged by cursor and the captions.
#include <gtest/gtest.h>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/race_screens/VostScreenShotRequest.h"
#include "game/race_screens/VostScreenShotSelect.h"
#include "game/screens2d/VostData.h"
#include "game/tests/race_screens/ResultScreensFixture.h"

namespace resultscreens_test {
namespace {

// The input whose pressed word the tests write.
class ScriptedUi : public cUi {
protected:
  // Reports no buttons and neutral controls, so the only presses a test sees are those it writes
  // to ulTrg itself.
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class VostScreenShotTest : public ResultScreensFixture {
protected:
  void SetUp() override {
    ResultScreensFixture::SetUp();
    // The singleton points at a member of this fixture and is valid only while the fixture lives.
    tInterfaceSupport<cUi>::pInstance = &ui_;
    // Two bits are set so the tests can see that a request clears just one of them.
    cUi::lightPatternMask[0] = 0xC0;
  }
  // The pointer would dangle and the static mask would leak into later tests if they were not
  // reset here.
  void TearDown() override {
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cUi::lightPatternMask[0] = 0;
    ResultScreensFixture::TearDown();
  }
  ScriptedUi ui_;
};

TEST_F(VostScreenShotTest, RequestIsTakenOnceAfterStart) {
  cVostScreenShotRequest notice;
  EXPECT_TRUE(notice.bInitialized) << "started at once";
  EXPECT_FALSE(notice.bArmed);
  EXPECT_TRUE(notice.isAnimationEnd()) << "no request: the end lies in the past";
  ui_.ulTrg = cUi::kBTN_VIEW;
  notice.tick();
  EXPECT_FALSE(notice.isRequested()) << "a press before start is ignored";
  EXPECT_EQ(cUi::lightPatternMask[0], 0xC0u);
  notice.start();
  EXPECT_TRUE(notice.bArmed && notice.bVisible && notice.bUpdating);
  ui_.ulTrg = cUi::kBTN_START;
  notice.tick();
  EXPECT_FALSE(notice.isRequested()) << "another button";
  // Two buttons at once must still count: the view bit is picked out of the word, not compared
  // with the whole of it.
  ui_.ulTrg = cUi::kBTN_VIEW | cUi::kBTN_START;
  // Read just before the tick, with no frame between, so the end time can be checked exactly.
  const int32_t pressed = cTimer::getGameTime();
  notice.tick();
  EXPECT_TRUE(notice.isRequested());
  EXPECT_FALSE(notice.bArmed);
  EXPECT_EQ(notice.slAnimationEnd, pressed + 2000);
  // The request clears bit 0x40 and leaves 0x80 alone: 0xC0 becomes 0x80.
  EXPECT_EQ(cUi::lightPatternMask[0], 0x80u);
  EXPECT_EQ(notice.ulSwapFirst, 1u);
  EXPECT_EQ(notice.ulSwapSecond, 1u);
  EXPECT_FALSE(notice.isAnimationEnd());
  // The end is inclusive: 1999 after the press the animation still runs, and at 2000 it is over.
  frame(1999);
  EXPECT_FALSE(notice.isAnimationEnd());
  frame(1);
  EXPECT_TRUE(notice.isAnimationEnd());
  // A second press changes nothing.
  notice.tick();
  // The view button is still set in ulTrg, but the notice is disarmed, so the end time does not
  // move.
  EXPECT_EQ(notice.slAnimationEnd, pressed + 2000);
  notice.start();
  EXPECT_FALSE(notice.isRequested()) << "start arms the notice afresh";
  notice.destroy();
}

TEST_F(VostScreenShotTest, ShotsAreArrangedByCursorWithTheirCaptions) {
  cVostData data;
  data.initialize("./data/VELOSTRA/JP/Gsss_screenshot_m_R8");
  ASSERT_NE(data.getDataInst(), nullptr);
  cVostScreenShotSelect select;
  EXPECT_EQ(select.slCursor, 0);
  ASSERT_TRUE(select.initialize(data.getDataInst(), 0, 1.0f));
  _sSerial::_sTexture shots[4];
  for (int32_t i = 0; i < 4; ++i) select.setScreenShotTexture(i, &shots[i]);
  // Index 4 is outside the four shots. The loop below still finds all four textures where they
  // were set.
  select.setScreenShotTexture(4, &shots[0]);
  select.bVisible = select.bUpdating = false;
  select.open();
  EXPECT_TRUE(select.bVisible && select.bUpdating);
  EXPECT_EQ(select.ulSwapSecond, 1u);
  // The screen's own captions, by the shape of the shots under the cursor (0 and 1 tall).
  const std::u16string tall = u"写真を選んでください（縦）", wide = u"写真を選んでください（横）";
  EXPECT_EQ(text(select, 10), tall) << "caption text 6";
  for (int32_t cursor : {0, 1, 2, 3}) {
    // Clears the slots first, so each texture found afterwards was placed by changeCursor. The
    // chosen shot goes to key 9 and the others to their own key, index + 1. The chosen shot's own
    // key is left untouched and therefore stays null.
    for (int32_t key : {1, 2, 3, 4, 9}) select.setPrimitiveDraw2_Texture(key, nullptr, false);
    select.changeCursor(cursor);
    EXPECT_EQ(select.ulSwapSecond, static_cast<uint32_t>(cursor + 1));
    EXPECT_EQ(text(select, 10), cursor > 1 ? wide : tall) << cursor;
    EXPECT_EQ(userTexture(select, 9), &shots[cursor]) << cursor;
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(userTexture(select, i + 1), i == cursor ? nullptr : &shots[i]) << cursor << " " << i;
    }
  }
  select.setScreenShotTexture(1, nullptr);
  select.changeCursor(1);
  // Key 9 still held the last shot from the loop, so null here means that it was overwritten.
  EXPECT_EQ(userTexture(select, 9), nullptr) << "a null shot is passed on";
  // Puts a known texture in place, so that an arrangement made for cursor 7 would be noticed.
  select.setPrimitiveDraw2_Texture(9, &shots[3], false);
  select.slCursor = 7;
  select.setData();
  EXPECT_EQ(userTexture(select, 9), &shots[3]) << "no arrangement outside 0 to 3";
  select.slCursor = 2;
  select.decide();
  // List 10 lies apart from lists 1 to 4, which belong to the cursor positions.
  EXPECT_EQ(select.ulSwapSecond, 10u);
  select.close();
  select.destroy();
}

}  // namespace
}  // namespace resultscreens_test
