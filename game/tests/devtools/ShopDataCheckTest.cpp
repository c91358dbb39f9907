// The shop data check panel over a car table built here, driven by synthetic mouse input on its
// lists: the layout of its four tabs, the tuning and shop items (the table's pattern texts
// shown with "XX" and never used as formats), a part or tuning choice reported for one frame,
// the open pages kept across another car, and the display model's sliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/devtools/CarPartsShopDataCheckController.h"
#include "game/tests/devtools/CarTableFixture.h"
#include "game/tests/devtools/EditorFixture.h"

namespace {

using car_table_test::TestCarTable;
using Shop = cCarPartsShopDataCheckController;

// Builds a small car table and runs the shop data check panel over it, comparing its lists with
// flat strings and its reports with expected ids. A test initialises the panel for a car id, then
// lets frames run update(), which notices opened pages and chosen items. A report lasts until the
// next update(), so the number of frames between an action and a check matters. Pages are opened
// directly through open(), while list items are chosen with the mouse through pick(). The panel is
// destroyed before the table.
class ShopDataCheck : public editor_test::EditorFrames {
protected:
  void SetUp() override {
    EditorFrames::SetUp();
    // Kite holds the special cases: part 0x0401 appears twice, 0xFE03 is a set, and shop item
    // 0x0999 matches neither. The second number of a shop item is its tab, 4 for wheels and 17 for
    // stickers. A tuning row begins with its category and two numbers that are packed into one
    // parameter: 1, 2, 3 becomes 0x0123.
    db_ = std::make_unique<TestCarTable>(
        std::vector<const char*>{"Arvant", "Brenn"},
        std::vector<car_table_test::Car>{
            {0,
             0x0000,
             "Kite",
             "KITE",
             {{0x0401, "wheel_a", 1, 11}, {0x0402, "wheel_b", 1, 12}, {0x1101, "sticker_a", 0, 13},
              {0x0401, "wheel_a2", 1, 14}},
             {{0xFE03, {0x0401}, "wheel_set", 1}},
             {{"White"}, {"Red"}},
             {{1, 2, 3, 7, {"name", "kind", "%s bonnet", "up %s %n %d"}, "fifth", 0x1234},
              {1, 4, 0, 0, {"b", "c", "", "%s%s"}, "", 7},
              {0, 1, 1, 0, {"e", "f", "g", "h"}, "i", 0}},
             {{0x0401, 4}, {0x0402, 4}, {0xFE03, 4}, {0x1101, 17}, {0x0999, 4}}},
            {0,
             0x0001,
             "Hawk",
             "HAWK",
             {{0x0477, "wheel_h", 1, 1}, {0x1177, "sticker_h", 0, 2}},
             {},
             {{"Black"}},
             {{0, 5, 5, 0, {"", "", "", ""}, "", 0}, {1, 9, 9, 0, {"", "", "", ""}, "", 0}},
             {{0x0477, 4}, {0x1177, 17}}},
            {1, 0x0100, "Brenn One", "BRN"}},
        std::vector<car_table_test::PartsMaker>{{"Stickers"}, {"WheelCo"}});
    editorFrame = [this] { shop_.update(); };
  }
  void release() override {
    // The panel goes first, while the table it was filled from still exists.
    shop_.destroy();
    db_.reset();
  }
  static std::vector<std::string> items(const cRadioButtonUI* r) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < r->getItemNumber(); ++i) {
      cRadioButtonUI::sItem item;
      r->getItem(i, item);
      // Text and parameter are joined, so one comparison covers both: "Hawk=1" is the item Hawk
      // with parameter 1.
      out.push_back(item.strText + "=" + std::to_string(item.ulParam));
    }
    return out;
  }
  static std::vector<std::string> pages(const cTabUI* tab) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < tab->getChildNumber(); ++i) {
      // A star marks a visible page, so the list also tells which page is open.
      out.push_back(tab->getChild(i)->getName() + (tab->getChild(i)->isEnableVisible() ? "*" : ""));
    }
    return out;
  }
  // A page of a tab opened as a click on its header opens it.
  static void open(cTabUI* tab, const char* name) {
    // Hides every page but the named one. No frame runs here, so the panel learns of the change at
    // its next update().
    for (uint32_t i = 0; i < tab->getChildNumber(); ++i) tab->getChild(i)->setEnableVisible(tab->getChild(i)->getName() == name);
  }
  // The tabs overlap: the list's own tab alone is unfolded.
  void pick(const cRadioButtonUI* r, uint32_t item) {
    for (cTabUI* tab : {shop_.getCarSelectorTab(), shop_.getTuneTab(), shop_.getAeroTab(), shop_.getColorTab()}) {
      tab->minimize(true);
    }
    show(r);
    const _sSerial::_sVector2d p = placeOf(r);
    // Aims 6 units into the row, counted from the list's top: item 1 is hit one pitch plus 6 down.
    // The items must therefore be numbered from 0 in list order.
    click({p.x + 6.0f, p.y + r->getItemPitch() * static_cast<float>(item) + 6.0f});
  }

  // Declared before shop_, so that it is destroyed after it.
  std::unique_ptr<TestCarTable> db_;
  Shop shop_;
};

TEST_F(ShopDataCheck, ThePanelHasItsFourTabsWithTheCarsListsAndSliders) {
  shop_.initialize(0x0000);
  ASSERT_NE(shop_.getRoot(), nullptr);
  EXPECT_EQ(shop_.getRoot()->getName(), "ShopDataChecker");
  EXPECT_EQ(shop_.getRoot()->getParent(), &top());
  const struct {
    const cTabUI* tab;
    const char* name;
    float x, y, w, h;
  } tabs[] = {{shop_.getCarSelectorTab(), "car selector", 1240, 143, 360, 540},
              {shop_.getTuneTab(), "tune", 1240, 163, 1000, 600},
              {shop_.getAeroTab(), "aero", 1240, 183, 1000, 600},
              {shop_.getColorTab(), "color", 1240, 203, 500, 300}};
  // The tabs lie 20 apart vertically and start minimised; unfolded, they would cover one another.
  for (const auto& t : tabs) {
    ASSERT_NE(t.tab, nullptr) << t.name;
    EXPECT_EQ(t.tab->getName(), t.name);
    EXPECT_EQ(t.tab->getParent(), shop_.getRoot());
    EXPECT_TRUE(t.tab->isMinimized()) << t.name;
    EXPECT_EQ(t.tab->getPosition().x, t.x);
    EXPECT_EQ(t.tab->getPosition().y, t.y) << t.name;
    EXPECT_EQ(t.tab->getSize().x, t.w);
    EXPECT_EQ(t.tab->getSize().y, t.h);
  }
  // The parameter is the car's id, not its place in the list: Brenn One is third and carries
  // 0x0100, which is 256.
  EXPECT_EQ(items(shop_.getCarList()), (std::vector<std::string>{"Kite=0", "Hawk=1", "Brenn One=256"}));
  EXPECT_EQ(shop_.getCarList()->getName(), "car select");
  EXPECT_EQ(pages(shop_.getTuneTab()),
            (std::vector<std::string>{"engine*", "body", "suspension", "airintake", "electrical"}));
  EXPECT_EQ(pages(shop_.getAeroTab()),
            (std::vector<std::string>{"muffler*", "wheel", "aeroset", "front", "side", "rearbumper", "rearspoiler",
                                      "bonnet", "mirror", "other", "sticker"}));
  EXPECT_EQ(pages(shop_.getColorTab()), (std::vector<std::string>{"Body Color Select*"}));
  EXPECT_EQ(shop_.getColorList()->getName(), "BODY COLOR RADIO");
  EXPECT_EQ(items(shop_.getColorList()), (std::vector<std::string>{"White=0", "Red=1"}));
  EXPECT_EQ(shop_.getPartsList(3), nullptr) << "no page for the suspension tab";
  // The number identifies the shop tab, not the page's index: muffler is page 0 but tab 2, and
  // wheel is page 1 but tab 4.
  EXPECT_EQ(shop_.getSelectedTabNumber(), 2);
  // 0xFFFF means no part and 0x00FF no tuning; nothing is reported before the first update().
  EXPECT_EQ(shop_.getChangedPartsID(), 0xFFFF);
  EXPECT_EQ(shop_.getChangedTuningID(), 0x00FF);
  // The display model: the scale slider is what getTrsX reads.
  EXPECT_EQ(shop_.getTrsX(), 1.0f);
  EXPECT_EQ(shop_.getTrsY(), 0.0f);
  EXPECT_EQ(shop_.getTrsZ(), 0.0f);
  EXPECT_EQ(shop_.getRotX(), 0.0f);
}

TEST_F(ShopDataCheck, TuningItemsCarryTheirParameterAndShowThePatternsWithXX) {
  shop_.initialize(0x0000);
  // The list number is the tuning category. In the first item 4660 is 0x1234, and 291 is the
  // parameter 0x0123. Only the first "%s" of each text is replaced, so "%s%s" becomes "XX%s" while
  // "%n" and "%d" stay; empty texts leave empty places between the slashes.
  EXPECT_EQ(items(shop_.getTuneList(1)),
            (std::vector<std::string>{"2:3/name/kind/XX bonnet/up XX %n %d/fifth/7/4660/123=291",
                                      "4:0/b/c//XX%s//0/7/140=320"}));
  EXPECT_EQ(items(shop_.getTuneList(0)), (std::vector<std::string>{"1:1/e/f/g/h/i/0/0/11=17"}));
  // A category without rows still has its list, only an empty one.
  EXPECT_TRUE(items(shop_.getTuneList(4)).empty());
  EXPECT_EQ(Shop::fillPattern("%n%s%s"), "%nXX%s");
  EXPECT_EQ(Shop::fillPattern("no placeholder %d"), "no placeholder %d");
  // A null pattern counts as an empty text.
  EXPECT_EQ(Shop::fillPattern(nullptr), "");
}

TEST_F(ShopDataCheck, ShopItemsNameTheLastMatchingPartOrTheSet) {
  shop_.initialize(0x0000);
  // The items keep the shop's order. For 0x0401 the later wheel_a2 with 14 wins over wheel_a with
  // 11. The set 0xFE03 takes its name and maker from the set table and shows 0, and 0x0999, found
  // nowhere, keeps its row with an empty maker and name.
  EXPECT_EQ(items(shop_.getPartsList(4)),
            (std::vector<std::string>{"WheelCo/wheel_a2/14/(1025 0x401)=1025", "WheelCo/wheel_b/12/(1026 0x402)=1026",
                                      "WheelCo/wheel_set/0/(65027 0xfe03)=65027", "//0/(2457 0x999)=2457"}));
  EXPECT_EQ(items(shop_.getPartsList(17)), (std::vector<std::string>{"Stickers/sticker_a/13/(4353 0x1101)=4353"}));
  EXPECT_TRUE(items(shop_.getPartsList(2)).empty());
}

TEST_F(ShopDataCheck, AChoiceIsReportedForOneFrame) {
  shop_.initialize(0x0000);
  frame();
  // The first items of the open pages (muffler: none; engine tuning: 0x0011) count as chosen.
  EXPECT_EQ(shop_.getChangedPartsID(), 0xFFFF);
  // Category 0 with the numbers 1 and 1 packs to 0x0011.
  EXPECT_EQ(shop_.getChangedTuningID(), 0x0011);
  frame();
  EXPECT_EQ(shop_.getChangedTuningID(), 0x00FF) << "one frame only";
  // The wheel page opened: its first item is reported, then the part the developer picks.
  open(shop_.getAeroTab(), "wheel");
  frame();
  EXPECT_EQ(shop_.getSelectedTabNumber(), 4);
  EXPECT_EQ(shop_.getChangedPartsID(), 0x0401);
  std::vector<uint16_t> reported;
  // Notes the report of each frame, so the lists below show in which frame it came as well as its
  // value.
  editorFrame = [&] {
    shop_.update();
    reported.push_back(shop_.getChangedPartsID());
  };
  pick(shop_.getPartsList(4), 1);
  // The click runs two frames: the choice is reported in the first and has lapsed in the second.
  EXPECT_EQ(reported, (std::vector<uint16_t>{0x0402, 0xFFFF}));
  reported.clear();
  pick(shop_.getPartsList(4), 1);
  EXPECT_EQ(reported, (std::vector<uint16_t>{0xFFFF, 0xFFFF})) << "picked again: no change";
  // A tuning entry of the body category.
  open(shop_.getTuneTab(), "body");
  // The plain hook is put back, so this frame's report of the page's first item stays out of the
  // record.
  editorFrame = [this] { shop_.update(); };
  frame();
  EXPECT_EQ(shop_.getTuningCategory(), 1);
  EXPECT_EQ(shop_.getChangedTuningID(), 0x0123);
  reported.clear();
  editorFrame = [&] {
    shop_.update();
    reported.push_back(shop_.getChangedTuningID());
  };
  pick(shop_.getTuneList(1), 1);
  // The second body row, 1, 4, 0, packs to 0x0140.
  EXPECT_EQ(reported, (std::vector<uint16_t>{0x0140, 0x00FF}));
  editorFrame = [this] { shop_.update(); };
  // The colour the developer picks.
  pick(shop_.getColorList(), 1);
  EXPECT_EQ(shop_.getSelectedBodyColor(), 1u);
}

TEST_F(ShopDataCheck, OpeningTheStickerPageSelectsTab17FromTheNextFrame) {
  shop_.initialize(0x0000);
  frame();
  open(shop_.getAeroTab(), "sticker");
  // Still the muffler's tab: opening a page only changes visibility until update() has run.
  EXPECT_EQ(shop_.getSelectedTabNumber(), 2);
  frame();
  EXPECT_EQ(shop_.getSelectedTabNumber(), 17);
  EXPECT_EQ(shop_.getChangedPartsID(), 0x1101);
}

TEST_F(ShopDataCheck, AnotherCarKeepsTheOpenPagesAndReportsTheirFirstItems) {
  shop_.initialize(0x0000);
  open(shop_.getAeroTab(), "wheel");
  open(shop_.getTuneTab(), "body");
  frame();
  // The first frame uses up the reports for the opened pages and this one ends them, so whatever
  // is reported later is due to the new car.
  frame();
  ASSERT_EQ(shop_.getChangedPartsID(), 0xFFFF);
  pick(shop_.getCarList(), 1);
  EXPECT_EQ(shop_.getCarID(), 0x0001);
  // Choosing in the list only changes the id; the test looks the car up and hands it to arrange(),
  // which refills the lists.
  shop_.arrange(db_->getCarByID(shop_.getCarID()));
  EXPECT_EQ(pages(shop_.getAeroTab())[1], "wheel*");
  EXPECT_EQ(pages(shop_.getTuneTab())[1], "body*");
  frame();
  EXPECT_EQ(shop_.getSelectedTabNumber(), 4);
  EXPECT_EQ(shop_.getChangedPartsID(), 0x0477);
  // Hawk's body row 1, 9, 9 packs to 0x0199. Its engine row would give 0x0055, so this also shows
  // that the body page stayed open.
  EXPECT_EQ(shop_.getChangedTuningID(), 0x0099 + 0x0100);
  EXPECT_EQ(items(shop_.getColorList()), (std::vector<std::string>{"Black=0"}));
}

TEST_F(ShopDataCheck, WithoutADebuggerThePanelStandsAloneAndAnUnknownCarHasEmptyLists) {
  withoutDebugger();
  // No car in the table has this id.
  shop_.initialize(0x0500);
  ASSERT_NE(shop_.getRoot(), nullptr);
  EXPECT_EQ(shop_.getRoot()->getParent(), nullptr);
  // items() reads through the pointer, so the lists have to exist even for an unknown car.
  EXPECT_TRUE(items(shop_.getTuneList(0)).empty());
  EXPECT_TRUE(items(shop_.getColorList()).empty());
  // The panel has no parent here, so frames must be sent to it directly.
  root = shop_.getRoot();
  frame();
  // Empty lists have no first item to count as chosen, so a frame leaves both reports at their
  // "none" values.
  EXPECT_EQ(shop_.getChangedPartsID(), 0xFFFF);
  EXPECT_EQ(shop_.getChangedTuningID(), 0x00FF);
  shop_.destroy();
  root = nullptr;
  EXPECT_EQ(shop_.getRoot(), nullptr);
  EXPECT_EQ(shop_.getTuneList(0), nullptr);
}

}  // namespace
