// The after-game screens: the avatar item reel's stop (always on item 0, nudges by weekday,
// the "start" cues), the my-frame choice (name lines, cursor lists, rules texts) and the
// sticker screens (messages, action and place marks), on the data tree's MYC010, MYF010,
// Leve020 and Gstc010 resources.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "engine/math/zirn_random_core.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostMyFrame.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostPutSticker.h"
#include "game/screens2d/VostSelectSticker.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

namespace vostlayer_test {
namespace {

// Reads the first 32-bit value of one entry in the kLayerDraw2 block under the key, which the
// sticker tests take as the pattern shown there. A missing entry gives -99, a value no test here
// expects, so it fails the comparison instead of passing as pattern 0.
int32_t layerPattern(const cVostEffect* e, int32_t key, int32_t entry) {
  const cVostBlock r = e->findEntry(key, vostmom::kLayerDraw2, 56, entry, 52);
  return r ? r.s32(0) : -99;
}

// ---- The reel ----

uint32_t g_now = 0;
// Installed as the wall clock's source in SetUp. It reads g_now on each call, so a test moves the
// date by assigning g_now, without installing the source again.
uint32_t fakeNow() { return g_now; }
// A day of 2026 at noon, local time: 3 January is a Saturday, 7 January a Wednesday.
uint32_t noonOn(int day) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, hence the subtraction and the 0 for January.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = day;
  t.tm_hour = 12;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays noon
  // in the local zone.
  t.tm_isdst = -1;
  return static_cast<uint32_t>(std::mktime(&t));
}

// Stands in for the sound system: counts the "start" cues, ignores others, and hands the player
// back as it came.
class CueCounter : public iAppSound {
public:
  int starts = 0;
  caPlayAudio* play(caCueSheetAudio*, caPlayAudio* player, const char* cue) override {
    if (std::strcmp(cue, "start") == 0) ++starts;
    return player;
  }
};

// Runs the reel to its stop; the frames it took.
int runToStop(cVostMyCharaSlot& slot) {
  // Lets the reel run freely before the stop is asked for, so the stop is planned from a moving
  // reel and not from the position it was built with.
  for (int i = 0; i < 40; ++i) slot.tick();
  slot.slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
  int frames = 0;
  // The cap ends the loop for a reel that never stops; the caller sees that through slState, not
  // through the returned count.
  while (slot.slState != cVostMyCharaSlot::kSTATE_STOPPED && frames < 4000) {
    slot.tick();
    ++frames;
  }
  return frames;
}

class VostMyCharaSlotReel : public ::testing::Test {
protected:
  void SetUp() override {
    cWallClock::setSource(&fakeNow);
    // Wednesday is the default day, the one with the higher nudge odds of the two tested below.
    g_now = noonOn(7);
  }
  void TearDown() override { cWallClock::setSource(nullptr); }
};

TEST_F(VostMyCharaSlotReel, EveryStopEndsOnItemZeroAndShortStopsNeverNudge) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // Seeded before the slot is built, so a failure can be repeated from the seed it prints.
    _sRandom::initRandMT(seed);
    cVostMyCharaSlot slot;
    EXPECT_EQ(slot.slPosition % cVostMyCharaSlot::kUnit, 0);
    runToStop(slot);
    ASSERT_EQ(slot.slState, cVostMyCharaSlot::kSTATE_STOPPED) << "seed " << seed;
    // One unit short of the boundary at 4 * 480 = 1920. Since 1919 / 480 is 3, the reel still
    // counts as being on drum step 3, the step for which getSlotIndex gives 0.
    EXPECT_EQ(slot.slPosition, 1919);
    EXPECT_EQ(slot.getSlotIndex(), 0) << "seed " << seed;
    EXPECT_GE(slot.slDivisor, 60);
    EXPECT_LE(slot.slDivisor, 100);
    if (slot.slFrames <= 80) {
      EXPECT_EQ(slot.slNudge, 0) << "a stop of " << slot.slFrames << " frames";
    }
  }
  // From every start position (the position planned from, with each divisor).
  for (int32_t n = 0; n < 10; ++n) {
    for (int32_t d = 60; d <= 100; d += 10) {
      // Three frames of 48 units into item n, so the start never lies on an item boundary.
      const int32_t p = n * 480 + 48 * 3;
      // The rest of the current item plus the whole items still to pass. For n = 2, p is 1104: 480
      // - 144 = 336, plus (13 - 2) % 10 = 1 item of 480, makes 816, and 1104 + 816 = 1920. Taking
      // 13 rather than 3 keeps the remainder from going negative: n = 9 gives 4 items, ending at
      // 6720, which is 1920 on the drum of 4800.
      const int32_t r = (480 - p % 480) + ((13 - (p / 480) % 10) % 10) * 480;
      EXPECT_EQ((p + r) % 4800, 1920) << "the planned distance ends on drum position 4";
      EXPECT_GT(cVostMyCharaSlot::stopFrames(r, d), 0);
    }
  }
}

TEST_F(VostMyCharaSlotReel, NudgeOddsBySaturdayAndWednesday) {
  struct Case {
    int day;
    double odds;
  };
  // The odds are about 0.057 and 0.133. With the tolerance of 0.03 the accepted ranges, 0.027 to
  // 0.087 and 0.103 to 0.163, don't overlap, so mixing up the two days fails the test.
  for (const Case c : {Case{3, 2.0 / 35.0}, Case{7, 2.0 / 15.0}}) {
    g_now = noonOn(c.day);
    int nudges = 0;
    int long_stops = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
      // Both days use the same seeds, so a difference in the counts comes from the date alone.
      _sRandom::initRandMT(seed * 7919u);
      cVostMyCharaSlot slot;
      slot.slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
      slot.tick();  // plans the stop
      // Short stops never nudge, so counting them would pull the ratio below the odds.
      if (slot.slFrames <= 80) continue;
      ++long_stops;
      if (slot.slNudge != 0) ++nudges;
      // The amplitudes are a quarter, a half and three quarters of an item of 480; without a nudge
      // the value is left unchecked.
      EXPECT_TRUE(slot.slAmplitude == 120 || slot.slAmplitude == 240 || slot.slAmplitude == 360 || slot.slNudge == 0);
    }
    // Guards the division below and keeps the sample large enough: with 1000 stops at odds of
    // 0.133 the standard deviation is about 0.011, well inside the tolerance.
    ASSERT_GT(long_stops, 1000);
    const double seen = static_cast<double>(nudges) / long_stops;
    EXPECT_NEAR(seen, c.odds, 0.03) << "day " << c.day;
  }
}

TEST_F(VostMyCharaSlotReel, AForwardNudgeRunsAheadAndComesBack) {
  // Searches for the first seed that draws a forward nudge of 240, follows that one stop to its
  // end and returns. Reaching the end of the loop means none was drawn, which is a failure.
  for (uint32_t seed = 1; seed < 20000; ++seed) {
    _sRandom::initRandMT(seed);
    cVostMyCharaSlot slot;
    slot.slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
    slot.tick();
    if (slot.slNudge != cVostMyCharaSlot::kNUDGE_FORWARD || slot.slAmplitude != 240) continue;
    int32_t most = 0;
    while (slot.slState != cVostMyCharaSlot::kSTATE_STOPPED) {
      most = std::max(most, slot.slOffset);
      EXPECT_GE(slot.slOffset, 0);
      EXPECT_LE(slot.slOffset, 240) << "at most half an item ahead";
      slot.tick();
    }
    // More than a quarter of an item shows that the offset really ran ahead, while the final
    // position is the same as for a stop without a nudge.
    EXPECT_GT(most, 120);
    EXPECT_EQ(slot.slPosition, 1919);
    return;
  }
  FAIL() << "no forward nudge of 240 drawn";
}

TEST_F(VostMyCharaSlotReel, OneStartCuePerItemPassingAndOneAtTheStop) {
  cApplication app;
  // CueCounter never looks at the sheet, so the address of app serves as one.
  caCueSheetAudio* sheet = reinterpret_cast<caCueSheetAudio*>(&app);
  app.pCueSheetSE = sheet;
  CueCounter cues;
  // The counter is a local, so the previous sound object must be put back before the test ends.
  // The checks up to there are EXPECTs, which carry on after a failure; an ASSERT would return
  // early and leave a dangling pointer installed.
  iAppSound* previous = iAppSound::get();
  iAppSound::install(&cues);
  _sRandom::initRandMT(5);
  cVostMyCharaSlot slot;
  int passed = 0;
  for (int i = 0; i < 35; ++i) {
    // An item passing shows as a change of position / 480. In 35 frames at ten frames an item that
    // happens three times; a fourth would need 40.
    const int32_t before = slot.slPosition / 480;
    slot.tick();
    if (slot.slPosition / 480 != before) ++passed;
  }
  EXPECT_EQ(cues.starts, passed);
  EXPECT_EQ(passed, 3) << "ten frames an item";
  cues.starts = 0;
  int frames = 0;
  slot.slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
  // The comparison runs after every frame, so a doubled or missing cue shows where it happens. A
  // frame that both enters an item and stops is counted once.
  while (slot.slState != cVostMyCharaSlot::kSTATE_STOPPED) {
    const int32_t before = slot.slPosition / 480;
    slot.tick();
    // A frame of a new item, or the stop, sounds once.
    if (slot.slPosition / 480 != before || slot.slState == cVostMyCharaSlot::kSTATE_STOPPED) ++frames;
    EXPECT_EQ(cues.starts, frames);
  }
  EXPECT_GT(frames, 3);
  app.pCueSheetSE = nullptr;
  iAppSound::install(previous);
}

class VostMyCharaSlotScreen : public VostLayerFixture {};

TEST_F(VostMyCharaSlotScreen, TheMiddleRowsShineAndTheOuterRowsFadeOnTheDrum) {
  cVostMyCharaSlot slot;
  for (long i = 0; i < 10; ++i) {
    const std::string a = "item" + std::to_string(i);
    slot.setSlotItem(i, i == 0, static_cast<unsigned short>(i), a.c_str(), "b");
  }
  // One index past either end of the ten items, with texts of their own.
  slot.setSlotItem(10, true, 1, "x", "y");
  slot.setSlotItem(-1, true, 1, "x", "y");
  slot.initialize();
  ASSERT_NE(slot.pReel, nullptr);
  ASSERT_TRUE(slot.pReel->bInitialized);
  // Three and a half items: 1680 / 480 is 3, so item 0 is in the middle, and the remaining 240 is
  // the half turn checked below.
  slot.slPosition = 3 * 480 + 240;
  slot.setSlotPanel();
  EXPECT_EQ(slot.getSlotIndex(), 0);
  frame();
  slot.setSlotPanel();
  // Reads the first float of block 2007 under a key. A missing block gives -1, which the checks
  // for 1.0 reject.
  auto light = [&](int32_t key) {
    const cVostBlock b = slot.pReel->findBlock(key, 2007);
    return b ? b.f32(0) : -1.0f;
  };
  for (int32_t r = 2; r <= 4; ++r) EXPECT_FLOAT_EQ(light(cVostMyCharaSlot::softid_fit_light[r]), 1.0f) << r;
  // Rows run from 0 to 6, so rows 0 and 6 are the outermost; each must be darker than its
  // neighbour towards the middle.
  EXPECT_LT(light(cVostMyCharaSlot::softid_fit_light[0]), light(cVostMyCharaSlot::softid_fit_light[1]));
  EXPECT_LT(light(cVostMyCharaSlot::softid_icon_light[6]), light(cVostMyCharaSlot::softid_icon_light[5]));
  EXPECT_LT(light(cVostMyCharaSlot::softid_panel_alpha[0]), 1.0f);
  // The icon's alpha stays full in the outer row, where the panel's alpha already falls.
  EXPECT_FLOAT_EQ(light(cVostMyCharaSlot::softid_icon_alpha[0]), 1.0f);
  const cVostBlock rotate = slot.pReel->findBlock(1, vostmom::kRotateNormal2);
  ASSERT_TRUE(rotate);
  // Half an item turned: 8 degrees.
  bool eight = false;
  // Accepts the angle in any of the block's first three floats, so the test doesn't fix which one
  // carries it.
  for (uint32_t at = 0; at < 12; at += 4) eight = eight || rotate.f32(at) == 8.0f;
  EXPECT_TRUE(eight);

  slot.stopSlotEffect(false);
  EXPECT_TRUE(slot.bStopped);
  EXPECT_EQ(slot.pFrame->ulSwapSecond, 1u);
  EXPECT_EQ(slot.pReel->ulSwapSecond, 1u);
  const float frozen = light(cVostMyCharaSlot::softid_fit_light[0]);
  // Moves the reel by half an item, so that setSlotPanel has a new position to show if it still
  // acts after the stop.
  slot.slPosition = 3 * 480;
  slot.setSlotPanel();
  EXPECT_FLOAT_EQ(light(cVostMyCharaSlot::softid_fit_light[0]), frozen) << "frozen after the stop";
}

// ---- My frame ----

TEST(VostMyFrameNames, LinesSplitAfterTheEighthCharacterOrTheNinthInChinese) {
  struct Case {
    const char* name;
    bool chinese;
    const char* line1;
    const char* line2;
  };
  // The limit counts characters, not bytes. The second line tells the cases apart: a name shorter
  // than the limit gives a single space, one that fills it exactly gives an empty string, and a
  // longer one gives the rest. A null name gives a space on both lines.
  const Case cases[] = {
      {"あいうえおかき", false, "あいうえおかき", " "},
      {"あいうえおかきく", false, "あいうえおかきく", ""},
      {"あいうえおかきくけ", false, "あいうえおかきく", "け"},
      {"あいうえおかきくけ", true, "あいうえおかきくけ", ""},
      {"abcdefghijk", true, "abcdefghi", "jk"},
      {nullptr, false, " ", " "},
  };
  for (const Case& c : cases) {
    char a[256];
    char b[256];
    cVostMyFramePanel::splitName(c.name, c.chinese, a, b, sizeof a);
    EXPECT_STREQ(a, c.line1) << (c.name ? c.name : "null");
    EXPECT_STREQ(b, c.line2) << (c.name ? c.name : "null");
  }
  EXPECT_STREQ(cVostMyFrame::_pTextureName[0].japanese, "付けない ");
}

TEST(VostMyFrameNames, RulesTextsByMembershipAndStock) {
  namespace m = rscMessagesUTF8::nscVostMyFrame;
  const sMsgOne* a = nullptr;
  const sMsgOne* b = nullptr;
  // Without membership the second flag makes no difference; it chooses between the two pairs only
  // for members.
  for (bool full : {false, true}) {
    cVostMyFrameBack::infoTexts(false, full, &a, &b);
    EXPECT_EQ(a, &m::info4);
    EXPECT_EQ(b, &m::info5);
  }
  cVostMyFrameBack::infoTexts(true, true, &a, &b);
  EXPECT_EQ(a, &m::info0);
  EXPECT_EQ(b, &m::info1);
  cVostMyFrameBack::infoTexts(true, false, &a, &b);
  EXPECT_EQ(a, &m::info2);
  EXPECT_EQ(b, &m::info3);
}

class VostMyFrameScreen : public VostLayerFixture {};

TEST_F(VostMyFrameScreen, CursorListsAndThePreview) {
  cVostData data;
  data.initialize(VOST_GAMEPATH("MYF010_myframe_n_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cVostMyFrame frame;
  frame.initialize(data.getDataInst());
  frame.setFrameTexture(0, nullptr, "unused", 1);
  frame.setFrameTexture(1, nullptr, "unused", 999);
  EXPECT_STREQ(frame.apName[1], "付けない ") << "a design outside 0 to 255 names entry 0";
  frame.open();
  EXPECT_TRUE(frame.pBack->bVisible && frame.pAvatar->bVisible && frame.pPanel->bVisible);
  frame.changeCursor(3);
  EXPECT_EQ(frame.pBack->ulSwapSecond, 2u) << "a candidate to 3: keep";
  // The panel's list is the cursor plus one, here 3 + 1 = 4.
  EXPECT_EQ(frame.pPanel->ulSwapSecond, 4u);
  frame.changeCursor(0);
  EXPECT_EQ(frame.pBack->ulSwapSecond, 1u) << "3 to a candidate: new frame";
  EXPECT_EQ(frame.slPrevCursor, 3);
  // A marker that changeCursor doesn't set in this test. Comparing with the 1 already there could
  // not tell an untouched list from one set to 1 again.
  frame.pBack->ulSwapSecond = 77;
  frame.changeCursor(1);
  EXPECT_EQ(frame.pBack->ulSwapSecond, 77u) << "between candidates the back stays";
  frame.changeCursor(3);
  EXPECT_EQ(frame.pBack->ulSwapSecond, 2u);
  frame.decide();
  EXPECT_EQ(frame.pAvatar->ulSwapSecond, 8u);
  EXPECT_EQ(frame.pPanel->ulSwapSecond, 8u);
  frame.close();
  EXPECT_EQ(frame.pPanel->ulSwapSecond, 9u);
  frame.destroy();
  EXPECT_EQ(frame.pBack, nullptr);
}

// ---- Stickers ----

TEST(VostStickerPlace, PlaceMarksActionMarkAndMessages) {
  namespace m = rscMessagesUTF8::nscVostPutSticker;
  cVostPutSticker put;
  put.setStickerID(0, 5);
  put.setStickerID(1, 6);
  put.setStickerID(4, 9);  // ignored
  // A place is marked if it holds a sticker or is the next free one. With places 0 and 1 filled,
  // place 2 is marked too and place 3 is not; with no stickers only place 0 is.
  const int32_t marks[] = {put.placeMark(0), put.placeMark(1), put.placeMark(2), put.placeMark(3)};
  EXPECT_EQ(std::vector<int32_t>(marks, marks + 4), (std::vector<int32_t>{1, 1, 1, 0}));
  cVostPutSticker none;
  const int32_t empty[] = {none.placeMark(0), none.placeMark(1), none.placeMark(2), none.placeMark(3)};
  EXPECT_EQ(std::vector<int32_t>(empty, empty + 4), (std::vector<int32_t>{1, 0, 0, 0}));

  struct Case {
    bool member;
    int32_t cursor;
    const sMsgOne* first;
    const sMsgOne* second;
    int32_t action;
  };
  // Places 0 and 1 are filled, 2 and 3 empty, and cursor 4 means no place. Action 1 goes with an
  // empty place, 2 with the rest. Place 3 gets the empty-place message although its place mark is
  // 0. A null second message means there is one line only.
  const Case cases[] = {
      {true, 4, &m::msg00, &m::msg01, 2},  {false, 4, &m::msg10, nullptr, 2},
      {true, 2, &m::msg40, nullptr, 1},    {false, 3, &m::msg40, nullptr, 1},
      {true, 0, &m::msg20, &m::msg21, 2},  {false, 1, &m::msg30, &m::msg31, 2},
  };
  for (const Case& c : cases) {
    put.setNetMember(c.member);
    put.slCursor = c.cursor;
    // Reset for each case, so a pointer left from the previous one can't satisfy the check.
    const sMsgOne* a = nullptr;
    const sMsgOne* b = nullptr;
    put.message(&a, &b);
    EXPECT_EQ(a, c.first) << c.member << " " << c.cursor;
    EXPECT_EQ(b, c.second) << c.member << " " << c.cursor;
    EXPECT_EQ(put.actionMark(), c.action) << c.member << " " << c.cursor;
  }
  EXPECT_STREQ(m::msg00.pick(true), "未定義 ");
  EXPECT_STREQ(m::msg20.pick(true), "未定義 ");
}

class VostStickerScreens : public VostLayerFixture {};

TEST_F(VostStickerScreens, DecidingOnAPlaceShowsTheStickerThereAndClearsTheMarks) {
  // Declared before the screens built from its instance, so it is destroyed after them.
  cVostData data;
  data.initialize(VOST_GAMEPATH("Gstc010_stickers_A_n_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cVostPutSticker put;
  ASSERT_TRUE(put.initialize(data.getDataInst(), 0, 1.0f));
  put.setGetStickerID(12);
  put.setStickerID(0, 5);
  put.setStickerID(1, 6);
  put.setNetMember(true);
  put.open();
  frame();
  EXPECT_EQ(put.ulSwapSecond, 1u) << "list 0, then list 1";
  put.changeCursor(2);
  EXPECT_EQ(put.ulSwapSecond, 3u);
  // As read here, key 4 holds the action mark, key 2 the place marks, key 0 the obtained sticker
  // and key 3 the stickers in the four places.
  EXPECT_EQ(layerPattern(&put, 4, 0), 1) << "an empty place: nothing leaves the car";
  EXPECT_EQ(layerPattern(&put, 2, 2), 1);
  EXPECT_EQ(layerPattern(&put, 2, 3), 0);
  EXPECT_EQ(layerPattern(&put, 0, 0), 12);
  put.changeCursor(4);
  EXPECT_EQ(layerPattern(&put, 4, 0), 2);
  // Place 1 already holds sticker 6, so deciding here replaces it with 12, while place 0 keeps its
  // 5.
  put.changeCursor(1);
  put.decide();
  EXPECT_EQ(put.ulSwapSecond, 6u);
  EXPECT_EQ(layerPattern(&put, 3, 1), 12) << "the obtained sticker in the place";
  EXPECT_EQ(layerPattern(&put, 3, 0), 5);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(layerPattern(&put, 2, i), 0);
  put.close();
  EXPECT_EQ(put.ulSwapSecond, 9u);
  put.destroy();

  cVostPutSticker noPlace;
  ASSERT_TRUE(noPlace.initialize(data.getDataInst(), 0, 1.0f));
  noPlace.setGetStickerID(12);
  noPlace.setStickerID(0, 5);
  noPlace.open();
  // Cursor 4 with a free place still available: deciding must not drop sticker 12 into place 1,
  // which keeps reading 0.
  noPlace.changeCursor(4);
  noPlace.decide();
  EXPECT_EQ(layerPattern(&noPlace, 3, 0), 5) << "no place: the places stay as they were";
  EXPECT_EQ(layerPattern(&noPlace, 3, 1), 0);
  noPlace.destroy();
}

TEST_F(VostStickerScreens, TheOfferShowsItsCandidatesAndDecides) {
  cVostData data;
  data.initialize(VOST_GAMEPATH("Leve020_select_sticker_m_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cVostSelectSticker select;
  ASSERT_TRUE(select.initialize(data.getDataInst(), 0, 1.0f));
  for (long i = 0; i < 3; ++i) select.setStickerID(i, 7 + i);
  // Only indexes 0 to 2 are candidates; this one lies just past them.
  select.setStickerID(3, 99);
  select.open();
  frame();  // the layer's modules are made by the first update and take the kept values
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(layerPattern(&select, 3, i), 7 + i);
  select.changeCursor(2);
  EXPECT_EQ(select.ulSwapFirst, 1u);
  // The second list follows the cursor plus one, as on the place screen.
  EXPECT_EQ(select.ulSwapSecond, 3u);
  select.decide();
  EXPECT_EQ(select.ulSwapSecond, 6u);
  // Unlike cVostPutSticker, whose close moves on to list 9, this screen keeps the list that decide
  // set.
  select.close();
  EXPECT_EQ(select.ulSwapSecond, 6u) << "close leaves it as it shows";
  select.destroy();
}

}  // namespace
}  // namespace vostlayer_test
