// The driver-class screens: the level table, the panels' values, the lamp lists, the notices'
// and overlays' messages in both languages, and the demotion's class titles.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/race_screens/VostClassChangeMain.h"
#include "game/race_screens/VostClassChangePanel.h"
#include "game/race_screens/VostClassDemote.h"
#include "game/race_screens/VostClassEvents.h"
#include "game/race_screens/VostClassLevel.h"
#include "game/race_screens/VostClassNormal.h"
#include "game/race_screens/VostClassPanel.h"
#include "game/race_screens/VostClassPreDemote.h"
#include "game/race_screens/VostClassPrePromote.h"
#include "game/race_screens/VostClassPromote.h"
#include "game/race_screens/VostClassRemainFail.h"
#include "game/race_screens/VostClassRemainSuccess.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostData.h"
#include "game/tests/race_screens/ResultScreensFixture.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "tools/mkvelostra/ResultScreens.h"

namespace resultscreens_test {
namespace {

// Turns UTF-8 expectations into the 16-bit text the screens hold. It handles sequences of one to
// three bytes and makes one unit of each, so its input must be well-formed text without characters
// above U+FFFF, which would need surrogate pairs.
std::u16string utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t code = c;
    size_t n = 1;
    if (c >= 0xE0) {
      // Four bits come from the lead byte and six from each of the two that follow: E6 AC A1 gives
      // 0x6000 | 0xB00 | 0x21 = 0x6B21.
      code = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0) {
      code = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      n = 2;
    }
    out.push_back(static_cast<char16_t>(code));
    i += n;
  }
  return out;
}

class VostClassTest : public ResultScreensFixture {
protected:
  // The kit data instance of a class resource, kept by the fixture.
  VelkDataInst* instance(const char* name) {
    // Each call makes a new cVostData, even for a name used before, so two calls give two separate
    // owners. They are held by pointer in the vector, so its growth does not move them, and they
    // live until TearDown.
    datas_.push_back(std::make_unique<cVostData>());
    datas_.back()->initialize((std::string("./data/VELOSTRA/JP/") + name).c_str());
    return datas_.back()->getDataInst();
  }
  void TearDown() override {
    // The datas are released before the fixture tears down. Screens started on them are therefore
    // destroyed inside the test bodies, ahead of this point.
    datas_.clear();
    ResultScreensFixture::TearDown();
  }
  std::vector<std::unique_ptr<cVostData>> datas_;
};

TEST(VostClassLevel, TableOfEveryLevel) {
  struct Row {
    int32_t level;
    const char* text;
    int32_t sub, band, pattern, colour;
    char title;
    const char* promote;
  };
  // Levels 1 to 15 are five letters of three steps, counted down from 3: level 6 has band (6 - 1)
  // / 3 = 1 and step 3 - (6 - 1) % 3 = 1, which is C1. 16 is SS with no step and band 0. Level 0
  // has the text "--", while levels outside 0 to 16 have an empty one; all of these fall back to
  // the promotion letter D.
  const Row rows[] = {
      {0, "--", 0, 0, 0, 0, 0, "D"},     {1, "D3", 3, 0, 3, 2, 'D', "D"},  {3, "D1", 1, 0, 3, 2, 'D', "D"},
      {4, "C3", 3, 1, 4, 3, 'C', "C"},   {6, "C1", 1, 1, 4, 3, 'C', "C"},  {7, "B3", 3, 2, 5, 4, 'B', "B"},
      {10, "A3", 3, 3, 6, 5, 'A', "A"},  {12, "A1", 1, 3, 6, 5, 'A', "A"}, {13, "S3", 3, 4, 7, 6, 's', "S"},
      {15, "S1", 1, 4, 7, 6, 's', "S"},  {16, "SS", 0, 0, 8, 7, 's', "SS"}, {17, "", 0, 0, 0, 0, 0, "D"},
      {-3, "", 0, 0, 0, 0, 0, "D"},
  };
  for (const Row& r : rows) {
    const vostclass::sLevel l = vostclass::levelOf(r.level);
    EXPECT_STREQ(vostclass::levelText(r.level), r.text) << r.level;
    EXPECT_EQ(l.subLevel, r.sub) << r.level;
    EXPECT_EQ(l.colorBand, r.band) << r.level;
    EXPECT_EQ(l.letterPattern, r.pattern) << r.level;
    EXPECT_EQ(l.letterColorId, r.colour) << r.level;
    EXPECT_EQ(l.titleLetter, r.title) << r.level;
    EXPECT_STREQ(l.promoteLetter, r.promote) << r.level;
  }
  // The gauge maps 0 to 0 and 100 to 228. The panel tests look for the same 228 in the scale
  // module after setting the gauge to 100.
  EXPECT_FLOAT_EQ(classpanel::gaugeScale(100.0f), 228.0f);
  EXPECT_FLOAT_EQ(classpanel::gaugeScale(0.0f), 0.0f);
}

TEST(VostClassLevel, DemotionTitlesInLoadOrder) {
  struct Row {
    long oldLevel;
    std::vector<char> letters;
  };
  // The old class's letter comes first, then that of the level below if it differs: 4 is C3 and
  // falls to D1, so C and D load, while 5 falls to C3 and needs C alone. 1 has no lower class and
  // loads just D, 16 needs only the S title, and levels outside 1 to 16 load nothing.
  const Row rows[] = {{1, {'D'}},      {2, {'D'}},      {4, {'D', 'C'}}, {5, {'C'}}, {7, {'C', 'B'}}, {10, {'B', 'A'}},
                      {13, {'A', 's'}}, {14, {'s'}},     {16, {'s'}},     {0, {}},    {17, {}}};
  for (const Row& r : rows) {
    cResourceList list;
    cVostClassDemote::titleList(r.oldLevel, list);
    ASSERT_EQ(list.getResourceNumber(), r.letters.size()) << r.oldLevel;
    for (size_t i = 0; i < r.letters.size(); ++i) {
      const std::string expected = std::string("./data/VELOSTRA/Resource/Z410/Zcla120_class_title_") + r.letters[i] + "_n_R8.zfo";
      EXPECT_EQ(list.getResourceName(static_cast<unsigned long>(i)), expected) << r.oldLevel;
      EXPECT_EQ(list.getResourceType(static_cast<unsigned long>(i)), cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
  EXPECT_STREQ(cVostClassPromote::getResourceFileName(0), "./data/VELOSTRA/JP/Zcla410_class_promote_D_n_R8");
  // 17 is outside the table and gets the file for D, the same as level 0, so the name is usable
  // for any of the levels tried here. 9 is B1 and gets the B file.
  EXPECT_STREQ(cVostClassPromote::getResourceFileName(17), "./data/VELOSTRA/JP/Zcla410_class_promote_D_n_R8");
  EXPECT_STREQ(cVostClassPromote::getResourceFileName(9), "./data/VELOSTRA/JP/Zcla410_class_promote_B_n_R8");
  EXPECT_STREQ(cVostClassPromote::getResourceFileName(16), "./data/VELOSTRA/JP/Zcla410_class_promote_SS_n_R8");
}

TEST_F(VostClassTest, GaugePanelValuesFromTheLevel) {
  cVostClassNormal gauge;
  EXPECT_FALSE(gauge.bVisible || gauge.bUpdating) << "created hidden";
  ASSERT_TRUE(gauge.initialize(instance("Zcla100_class_gauge_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  gauge.openGauge();
  EXPECT_TRUE(gauge.bVisible && gauge.bUpdating);
  gauge.setGauge(100.0f);
  EXPECT_FLOAT_EQ(gauge.findBlock(0, vostmom::kScaleNormal2).f32(4), 228.0f);
  // Setting the class reaches several modules at once: the band's pattern and colour, a pattern
  // list that takes the level itself, and the letter. For SS the letter uses pattern 8 and colour
  // 7, the values of the level table.
  gauge.setClass(16);
  EXPECT_EQ(layerPattern(gauge, 1, 0), 0) << "SS has the band of D";
  EXPECT_EQ(layerColorId(gauge, 2, 0), 0);
  EXPECT_EQ(gauge.getPatternListDraw2(5, 0), 16);
  EXPECT_EQ(layerPattern(gauge, 3, 1), 25);
  EXPECT_EQ(layerPattern(gauge, 4, 2), 24);
  EXPECT_EQ(layerPattern(gauge, 4, 1), 8);
  EXPECT_EQ(layerColorId(gauge, 4, 2), 7);
  // 8 is B2, so the band is (8 - 1) / 3 = 2 and the letter pattern 5. Going down from SS also
  // shows that the earlier values are replaced.
  gauge.setClass(8);
  EXPECT_EQ(layerPattern(gauge, 1, 0), 2);
  EXPECT_EQ(layerPattern(gauge, 4, 1), 5);
  gauge.setCenterClassUp(8);
  EXPECT_EQ(layerPattern(gauge, 3, 1), 16);
  gauge.setPride(1234);
  const cVostBlock counter = gauge.findBlock(6, vostmom::kCounterDraw2);
  EXPECT_EQ(counter.s32(0x58), 1234);
  EXPECT_NE(counter.s32(0x20), 0) << "the sign floats before the first significant digit";
  EXPECT_EQ(gauge.findEntry(6, vostmom::kCounterDraw2, 0x60, 4, 44).s32(40), 1) << "digit 4 is significant";
  _sSerial::_sTexture avatar;
  // The panel keeps the texture by address, as the comparison below shows, so the texture must
  // stay alive while the panel may draw it. Here destroy() comes before the local goes out of
  // scope.
  gauge.setAvatar(&avatar);
  EXPECT_EQ(userTexture(gauge, 7), &avatar);
  gauge.setDriverName("DRIVER");
  gauge.setTeamName("TEAM");
  EXPECT_EQ(text(gauge, 8), u16("DRIVER"));
  EXPECT_EQ(text(gauge, 9), u16("TEAM"));
  // The panel's movements are told apart by the second each call jumps to. For the gauge blinking
  // is 1 and closing 9; for the pride opening is 2 and closing 10.
  gauge.blinkGauge();
  EXPECT_EQ(gauge.ulSwapSecond, 1u);
  gauge.closeGauge();
  EXPECT_EQ(gauge.ulSwapSecond, 9u);
  gauge.openPride();
  EXPECT_EQ(gauge.ulSwapSecond, 2u);
  gauge.closePride();
  EXPECT_EQ(gauge.ulSwapSecond, 10u);
  gauge.skip();
  gauge.destroy();

  cVostClassChangeMain main;
  ASSERT_TRUE(main.initialize(instance("Zcla400_class_change_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  main.setGauge(100L);
  EXPECT_FLOAT_EQ(main.findBlock(0, vostmom::kScaleNormal2).f32(4), 228.0f);
  // This panel has jump seconds of its own: 1 closes the gauge, 3 the pride and 9 everything. They
  // must not be mixed with the gauge panel's, where 1 means blinking.
  main.closeGauge();
  EXPECT_EQ(main.ulSwapSecond, 1u);
  main.closePride();
  EXPECT_EQ(main.ulSwapSecond, 3u);
  main.closeAll();
  EXPECT_EQ(main.ulSwapSecond, 9u);
  main.destroy();
}

TEST_F(VostClassTest, LampListsByLevel) {
  VelkDataInst* data = instance("Zcla400_class_change_n_R8");
  cVostClassChangePanel panel;
  ASSERT_TRUE(panel.initialize(data, 1, 1.0f));
  frame();  // the trunk runs: its modules are made
  // Finds which lamp list a branch is on by asking for the modules of each list in turn. It gives
  // the first one present, or -1 when the branch is on none of them, so a missing list fails the
  // comparison instead of passing unseen.
  const auto list = [&](int32_t branch) {
    for (int32_t l : {0, 1, 2, 3, 9, 10}) {
      if (panel.getMom(mkvelostra::lampListKey(branch, l)) != nullptr) return l;
    }
    return -1;
  };
  // Opening puts unlit lamps on list 0 and lit ones on list 1. Zero and sixteen are the two ends,
  // where the sixteen branches must all agree.
  panel.setPanelLightOpen(0);
  for (int32_t b = 1; b <= 16; ++b) EXPECT_EQ(list(b), 0) << b;
  panel.setPanelLightOpen(16);
  for (int32_t b = 1; b <= 16; ++b) EXPECT_EQ(list(b), 1) << b;
  panel.setPanelLightOpen(5);  // lamps 1 to 5: branches 16 to 12
  for (int32_t b = 1; b <= 16; ++b) EXPECT_EQ(list(b), b >= 12 ? 1 : 0) << b;
  // Single lamps use lists of their own, 3 for switching on and 2 for switching off. Lamp n is on
  // branch 17 - n, so lamp 5 is branch 12.
  panel.lightOnPanel(16);
  EXPECT_EQ(list(1), 3) << "lamp 16 is branch 1";
  panel.lightOffPanel(5);
  EXPECT_EQ(list(12), 2);
  // Closing sets the sixteen branches again, lit lamps to list 10 and the rest to 9, including the
  // two just switched one by one. Six lit lamps are branches 16 down to 11.
  panel.setPanelLightClose(6);
  for (int32_t b = 1; b <= 16; ++b) EXPECT_EQ(list(b), b >= 11 ? 10 : 9) << b;
  panel.openPanel();
  EXPECT_EQ(panel.ulSwapBranch, 0u);
  panel.closePanel();
  EXPECT_EQ(panel.ulSwapSecond, 9u);
  panel.skip();
  panel.destroy();
}

TEST_F(VostClassTest, NoticesNameTheNextClassInEitherLanguage) {
  cVostClassPrePromote up;
  cVostClassPreDemote down;
  ASSERT_TRUE(up.initialize(instance("Zcla300_class_prePromote_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  ASSERT_TRUE(down.initialize(instance("Zcla300_class_preDemote_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  up.setNextClass(16);
  EXPECT_EQ(text(up, 0), utf16("次回の店内対戦に勝利すると、SSクラスに昇格します。 "));
  // A level above the table is taken as SS for the promotion notice, unlike level 0 below, which
  // gives the empty text.
  up.setNextClass(20);
  EXPECT_EQ(text(up, 0), utf16("次回の店内対戦に勝利すると、SSクラスに昇格します。 "));
  up.setNextClass(5);
  EXPECT_EQ(text(up, 0), utf16("次回の店内対戦に勝利すると、C2クラスに昇格します。 "));
  down.setNextClass(3);
  EXPECT_EQ(text(down, 0), utf16("次回の店内対戦に敗北すると、D1クラスに降格します。 "));
  // The previous call left a D1 message in place, so the empty text proves that the old message is
  // cleared and not merely kept from changing.
  down.setNextClass(16);
  EXPECT_EQ(text(down, 0), u"") << "no SS demotion text: the empty text";
  up.setNextClass(0);
  EXPECT_EQ(text(up, 0), u"");
  // The language is looked up when the text is set, so it has to be switched before setNextClass.
  // It is put back afterwards because the checks that follow expect the default language.
  system_.Config.bChinese = true;
  down.setNextClass(14);
  EXPECT_EQ(text(down, 0), utf16("下次店内对战失败的话，将会降级至S2等级。 "));
  system_.Config.bChinese = false;
  up.open();
  EXPECT_TRUE(up.bVisible);
  up.close();
  EXPECT_EQ(up.ulSwapSecond, 9u);
  up.destroy();
  down.destroy();

  cVostClassRemainSuccess success;
  ASSERT_TRUE(success.initialize(instance("Zcla500_class_remain_success_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  success.open();
  // The message inside the overlay runs on branch 1 with its own seconds, 1 to open and 9 to
  // close, apart from the opening and closing of the overlay itself.
  success.openRemainMessage();
  EXPECT_EQ(success.ulSwapBranch, 1u);
  EXPECT_EQ(success.ulSwapSecond, 1u);
  success.closeRemainMessage();
  EXPECT_EQ(success.ulSwapSecond, 9u);
  success.close();
  success.destroy();
  cVostClassRemainFail fail;
  ASSERT_TRUE(fail.initialize(instance("Zcla500_class_remain_fail_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  fail.open();
  fail.close();
  EXPECT_EQ(fail.ulSwapSecond, 9u);
  fail.destroy();
}

TEST_F(VostClassTest, PromotionOverlays) {
  cVostClassPromote s;
  ASSERT_TRUE(s.initialize(instance("Zcla410_class_promote_S_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  // 13 is S3. The overlay shows it through the patterns on keys 0 and 1 and through the message on
  // key 2.
  s.setClass(13);
  EXPECT_EQ(layerPattern(s, 0, 0), 2);
  EXPECT_EQ(layerPattern(s, 1, 0), 2);
  EXPECT_EQ(text(s, 2), utf16("S3クラスに昇格！ "));
  // The pattern is changed by hand from 2 to 1, so that any write made by setClass(0) would show.
  // Without this, a call that set the old value again would look the same as one that did nothing.
  s.setLayerDraw2(0, 0, 1, false);
  s.setClass(0);
  EXPECT_EQ(layerPattern(s, 0, 0), 1) << "a level of 0 changes nothing";
  s.destroy();
  cVostClassPromote ss;
  ASSERT_TRUE(ss.initialize(instance("Zcla410_class_promote_SS_n_R8"), 0, 1.0f));
  frame();  // the trunk runs: its modules are made
  system_.Config.bChinese = true;
  // The SS overlay has its message on key 0, where the S overlay has it on key 2, so the text key
  // depends on which resource is loaded.
  ss.setClass(16);
  EXPECT_EQ(text(ss, 0), utf16("升级至SS等级！ "));
  system_.Config.bChinese = false;
  ss.destroy();
}

TEST_F(VostClassTest, DemotionTableAndTitles) {
  struct Row {
    long oldLevel;
    int32_t uvOld, uvNew;
    const char* message;
    const char* chinese;
  };
  // The two UV values are the step numbers of the old and the new class, with 0 for SS, which has
  // none. 4 is C3 falling to D1, so 3 and 1; 16 falls to S1, so 0 and 1.
  const Row rows[] = {
      {16, 0, 1, "S1クラスに降格 ", "降级至S1等级  "},
      {4, 3, 1, "D1クラスに降格 ", "降级至D1等级  "},
      {5, 2, 3, "C3クラスに降格 ", "降级至C3等级 "},
      {2, 2, 3, "D3クラスに降格 ", "降级至D3等级  "},
  };
  VelkDataInst* data = instance("Zcla410_class_demote_n_R8");
  for (const Row& r : rows) {
    cVostClassDemote demote;
    ASSERT_TRUE(demote.initialize(data, 0, 1.0f));
  frame();  // the trunk runs: its modules are made
    const auto uv = [&](int32_t key) { return demote.findEntry(key, vostmom::kUVSet, 28, 0, 24).s32(0); };
    demote.setClass(r.oldLevel);
    EXPECT_EQ(uv(3), r.uvOld) << r.oldLevel;
    EXPECT_EQ(uv(4), r.uvNew) << r.oldLevel;
    EXPECT_EQ(text(demote, 0), utf16(r.message)) << r.oldLevel;
    system_.Config.bChinese = true;
    // Changing the language does not touch a text already written, so the class is set again
    // before the Chinese message is read.
    demote.setClass(r.oldLevel);
    EXPECT_EQ(text(demote, 0), utf16(r.chinese)) << "trailing blanks kept, " << r.oldLevel;
    system_.Config.bChinese = false;
    // 17 has no row in the table. Both UV values must go back to 0 and not keep those of the level
    // set just before.
    demote.setClass(17);
    EXPECT_EQ(uv(3), 0);
    EXPECT_EQ(uv(4), 0);
    demote.destroy();
  }
}

TEST_F(VostClassTest, DemotionLoadsItsTitlesAndPutsThemIn) {
  VelkDataInst* data = instance("Zcla410_class_demote_n_R8");
  ASSERT_NE(data, nullptr);
  services_.startJobs(1);  // the scene databases are read on a job thread
  cVostClassDemote demote;
  EXPECT_FALSE(demote.isCompletedLoad());
  demote.updateLoadResource();  // no storage: nothing
  // Level 4 needs two titles, C and D, so the load covers more than one file. A second start is
  // refused while it runs, which keeps the first request's list from being replaced halfway.
  ASSERT_TRUE(demote.startLoadResource(4));
  EXPECT_FALSE(demote.startLoadResource(7)) << "a load runs";
  // Bounded by time: on a loaded machine the loading job may not run during many passes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!demote.isCompletedLoad() && std::chrono::steady_clock::now() < until) {
    // Completion takes both calls: the frame moves the loading services on, and updateLoadResource
    // lets the screen notice the result. Yielding afterwards gives the job thread a chance to run.
    renderer_test::LoadingServices::frame();
    demote.updateLoadResource();
    std::this_thread::yield();
  }
  ASSERT_TRUE(demote.isCompletedLoad());
  // The screen's own completed flag is not taken as proof. Each resource must have reached the
  // complete state, and the file name in the message tells which one did not.
  for (const cAsyncResource* r : demote.pStorage->getResources()) {
    EXPECT_EQ(r->getState(), cAsyncResource::kSTATE_COMPLETE) << r->getFileName();
  }
  // The loaded databases are remembered by pointer, C for the old class and D for the new, so the
  // slots can later be checked for these very objects.
  _sSerial::_sSceneDatabase* c = demote.pStorage->getSceneDatabase(cVostClassDemote::titlePath(4).c_str());
  _sSerial::_sSceneDatabase* d = demote.pStorage->getSceneDatabase(cVostClassDemote::titlePath(3).c_str());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(d, nullptr);
  demote.initAndSet(data, 4);
  EXPECT_TRUE(demote.bInitialized);
  EXPECT_FALSE(demote.bVisible || demote.bUpdating) << "started hidden";
  // Slots 4 to 7 are the titles of ids 0 to 3.
  const auto texture = [&](unsigned long slot) -> _sSerial::_sSceneDatabase* {
    if (data->GetResourceType(slot) != kVelkResourceTexture) return nullptr;
    return static_cast<XolTexture*>(data->GetResourcePtr(slot))->_pDatabase;
  };
  EXPECT_EQ(texture(4), c) << "id 0: the old title";
  EXPECT_EQ(texture(5), d) << "id 1: the new title";
  // The last two slots repeat the pair, old title and then new, so the same two databases serve
  // four texture slots.
  EXPECT_EQ(texture(6), c);
  EXPECT_EQ(texture(7), d);
  demote.open();
  EXPECT_TRUE(demote.bVisible);
  demote.close();
  demote.destroy();

  cVostClassDemote none;
  // A new instance is needed because the titles already put into data stay there. Its slot pointer
  // is noted first, so that any replacement can be seen.
  VelkDataInst* other = instance("Zcla410_class_demote_n_R8");
  void* before = other->GetResourcePtr(4);
  // Nothing was loaded for this object and 20 has no titles, so the slot keeps its pointer. The
  // screen still gets initialized and stays hidden, as it does with a valid level.
  none.initAndSet(other, 20);
  EXPECT_EQ(other->GetResourcePtr(4), before) << "no title for a level outside 1 to 16";
  EXPECT_TRUE(none.bInitialized);
  EXPECT_FALSE(none.bVisible);
  none.destroy();
}

}  // namespace
}  // namespace resultscreens_test
