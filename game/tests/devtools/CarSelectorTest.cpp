// The simple car selector over a car table built here and model files made in a scratch car
// folder, driven by synthetic mouse input: the maker, car and colour lists, the parts check
// boxes with the builder's rules behind them (the default set and the terminator fixed, the
// temporary part inert, a part whose files are missing disabled), the resource check of parts
// and sets, the event stickers offered only with both files, and the four sticker slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/devtools/CheckBoxListUI.h"
#include "game/devtools/DevText.h"
#include "game/devtools/SimpleCarSelector.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/devtools/CarTableFixture.h"
#include "game/tests/devtools/EditorFixture.h"
#include "game/util/ui/UITextBox.h"
#include "platform/tests/TempDir.h"

namespace {

using car_table_test::TestCarTable;
using Ids = std::vector<uint16_t>;

// The selector with all it reads: a scratch CAR folder, a car table rooted there and synthetic
// mouse frames. SetUp leaves initialize to the test, which passes true to get the panel or false
// for the resource checks alone.
class CarSelector : public editor_test::EditorFrames {
protected:
  // The order matters: the folder is filled and the table published before a test initialises the
  // selector, whose resource checks look below root_.
  void SetUp() override {
    EditorFrames::SetUp();
    ASSERT_TRUE(temp_.made());
    root_ = temp_.file("CAR");
    // The models of the car KITE: parts from 0x4000 (the lamp, the temporary part) in one file,
    // those below in four corners (the second tyre lacks its rear left one).
    for (const char* name : {"lamp", "temporary"}) touch("KITE/" + std::string(name) + ".zfo");
    // Three names by four corners make twelve files, so 0x0101, 0x0102 and 0x2001 pass the
    // resource check.
    for (const char* corner : {"FL", "FR", "RL", "RR"}) {
      for (const char* name : {"engine_a", "engine_b", "tire_a"}) touch("KITE/" + std::string(name) + "_" + corner + ".zfo");
    }
    // Without its RL file part 0x2002 is unavailable, and with it set 0xFE06, which holds it, and
    // set 0xFE05, which holds 0xFE06.
    for (const char* corner : {"FL", "FR", "RR"}) touch("KITE/tire_b_" + std::string(corner) + ".zfo");
    // Stickers: STA and STC have both files, STB only its dark one.
    for (const char* file : {"STA_B__tz", "STA_W__tz", "STB_B__tz", "STC_B__tz", "STC_W__tz"}) {
      touch("EVENT_STICKER/cmn_eventST_" + std::string(file) + ".zfo");
    }
    // The entries carry the edge cases: maker 1 has no cars, the lamp's maker 9 lies past the six
    // parts makers, 0xFE05 contains another set, and Hawk has no parts. A sticker maker gives its
    // name, file code, sticker id and display order, so STC with order 2 is listed before STA with
    // order 5, although STA stands first in the table.
    db_ = std::make_unique<TestCarTable>(
        std::vector<const char*>{"Arvant", "Empty", "Brenn"},
        std::vector<car_table_test::Car>{
            {0,
             0x0000,
             "Kite",
             "KITE",
             {{0x0101, "engine_a", 1}, {0x0102, "engine_b", 1}, {0x2001, "tire_a", 2}, {0x2002, "tire_b", 2},
              {0x4001, "lamp", 9}, {0x9B01, "temporary", 0}, {0xF801, "special", 0}},
             {{0xFE00, {0x0101, 0x2001}}, {0xFE05, {0x4001, 0xFE06}}, {0xFE06, {0x2002}}, {0xFF00, {}}},
             {{"White"}, {"Red"}, {"Blue"}}},
            {0, 0x0001, "Hawk", "HAWK", {}, {}, {{"Black"}}},
            {2, 0x0200, "Brenn One", "BRN"}},
        std::vector<car_table_test::PartsMaker>{
            {"Maker0"}, {"EngineWorks"}, {"TyreCo"}, {"StickA", "STA", 3, 5}, {"StickB", "STB", 4, 1},
            {"StickC", "STC", 6, 2}},
        root_);
    // Runs the selector's update as part of the synthetic frame. A test may put its own step here,
    // as the button test does.
    editorFrame = [this] { selector_.update(); };
  }
  // The selector goes first, while the table it was filled from is still published; resetting db_
  // then unpublishes the table.
  void release() override {
    selector_.destroy();
    db_.reset();
  }
  // An empty file is enough, as the tests depend on files existing and not on their content.
  // ASSERT_FALSE needs a function that returns void, and a failure leaves touch, not its caller.
  void touch(const std::string& relative) { ASSERT_FALSE(temp_.write("CAR/" + relative, {}).empty()) << relative; }
  // Flattens the list so that one comparison covers text, order and enabled state: a disabled
  // "Empty" reads "Empty (off)".
  static std::vector<std::string> items(const cListBoxUI* l) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < l->getItemNumber(); ++i) {
      cListBoxUI::sItem item;
      l->getItem(i, item);
      out.push_back(item.strText + (item.bEnable ? "" : " (off)"));
    }
    return out;
  }
  // Joins text and parameter, so "STC (StickC)=6" checks the label and the sticker id together.
  static std::vector<std::string> items(const cRadioButtonUI* r) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < r->getItemNumber(); ++i) {
      cRadioButtonUI::sItem item;
      r->getItem(i, item);
      out.push_back(item.strText + "=" + std::to_string(item.ulParam));
    }
    return out;
  }
  // Finds a box by the part or set id held as its user parameter; null when no box carries the id.
  cCheckBoxUI* box(uint16_t id) const {
    for (cCheckBoxUI* b : selector_.getPartsList()->getCheckBoxArray()) {
      if (b->getUserParam() == id) return b;
    }
    return nullptr;
  }
  // Copies the ids up to the 0xFF00 terminator. That is the loop's only bound, so the list has to
  // carry it even when nothing is fitted.
  Ids fitted() const {
    const std::unique_ptr<uint16_t[]> list = selector_.getSelectedPartsList();
    Ids out;
    for (size_t i = 0; list[i] != 0xFF00; ++i) out.push_back(list[i]);
    return out;
  }
  // A record for Kite with engine_a, tire_a and colour 2 (Blue). Slot A holds sticker 6 (STC) and
  // slot C sticker 3 (STA); 255 leaves slots B and D without one.
  cCarSpec kite() const {
    cCarSpec spec;
    spec.nCarID = 0x0000;
    spec.nColorIdx = 2;
    // The terminator is copied along with the parts, so a reader of partsInfo stops after two ids
    // whatever the later entries hold.
    const uint16_t parts[] = {0x0101, 0x2001, 0xFF00};
    for (size_t i = 0; i < std::size(parts); ++i) spec.partsInfo[i] = parts[i];
    spec.EvStickerID[0] = 6;
    spec.EvStickerID[1] = 255;
    spec.EvStickerID[2] = 3;
    spec.EvStickerID[3] = 255;
    return spec;
  }
  // A click on a radio button's item.
  void pick(const cRadioButtonUI* r, uint32_t item) {
    // The place is read after show, which may move the control. Item 2 is then clicked two pitches
    // plus 6 below the top, inside its own row.
    show(r);
    const _sSerial::_sVector2d p = placeOf(r);
    click({p.x + 6.0f, p.y + r->getItemPitch() * static_cast<float>(item) + 6.0f});
  }

  // Members are destroyed in reverse order, so the folder outlives both the table and the
  // selector.
  vantortest::TempDir temp_{"vantor-carselector-"};
  std::string root_;
  std::unique_ptr<TestCarTable> db_;
  cSimpleCarSelector selector_;
};

TEST_F(CarSelector, ThePanelListsMakersCarsAndColoursAndAMakerWithoutCarsIsOff) {
  // The panel comes up with the first maker and its first car selected, so Kite's colours are
  // listed without a click.
  selector_.initialize(true);
  cTabUI* tab = selector_.getTabUI();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getName(), "car");
  EXPECT_EQ(tab->getParent(), &top());
  EXPECT_TRUE(tab->isMinimized());
  EXPECT_EQ(tab->getPosition().x, 1240.0f);
  EXPECT_EQ(tab->getSize().y, 552.0f);
  EXPECT_EQ(tab->getChild(0)->getName(), "car factory");
  EXPECT_EQ(items(selector_.getMakerListBox()), (std::vector<std::string>{"Arvant", "Empty (off)", "Brenn"}));
  EXPECT_EQ(selector_.getMakerListBox()->getSize().x, 300.0f);
  EXPECT_EQ(items(selector_.getCarListBox()), (std::vector<std::string>{"Kite [KITE]", "Hawk [HAWK]"}));
  EXPECT_EQ(items(selector_.getColorListBox()), (std::vector<std::string>{"White", "Red", "Blue"}));
  EXPECT_EQ(selector_.getPartsList()->getSize().x, 432.0f);
  EXPECT_EQ(selector_.getPartsList()->getSize().y, 288.0f);
  EXPECT_EQ(items(selector_.getStickerSlotRadio()),
            (std::vector<std::string>{"eventST_A=0", "eventST_B=1", "eventST_C=2", "eventST_D=3"}));
  // Another maker: its cars, the first selected.
  selector_.getMakerListBox()->setSelectedItemByIndex(2);
  // No frame runs here, so the dependent lists are refreshed by hand: cars before colours, because
  // the colours are those of the selected car.
  selector_.updateCarListBox();
  selector_.updateBodyColorListBox();
  EXPECT_EQ(items(selector_.getCarListBox()), (std::vector<std::string>{"Brenn One [BRN]"}));
  EXPECT_EQ(selector_.getCarIndex(), 0u);
  // Brenn One has no colours, so Kite's three must be cleared rather than left standing.
  EXPECT_TRUE(items(selector_.getColorListBox()).empty());
  // A maker index past the table leaves both lists empty.
  selector_.getMakerListBox()->setSelectedItemByIndex(7);
  selector_.updateCarListBox();
  selector_.updateBodyColorListBox();
  EXPECT_TRUE(items(selector_.getCarListBox()).empty());
  EXPECT_TRUE(items(selector_.getColorListBox()).empty());
}

TEST_F(CarSelector, StickersNeedBothFilesAndComeInDisplayOrderAfterNoSticker) {
  selector_.initialize(true);
  // STB's display order 1 would put it ahead of both, but its missing W file keeps it out.
  EXPECT_EQ(items(selector_.getStickerRadio()),
            (std::vector<std::string>{"no sticker=255", "STC (StickC)=6", "STA (StickA)=3"}));
  // The radio button lies two levels below its pane. The static_cast checks nothing, so the type
  // name is compared before the sizes.
  auto* pane = static_cast<cPaneUI*>(selector_.getStickerRadio()->getParent()->getParent());
  EXPECT_EQ(pane->getType(), "PaneUI");
  EXPECT_EQ(pane->getSize().x, 328.0f);
  EXPECT_EQ(pane->getSize().y, 128.0f);
  // "STC (StickC)" has 12 characters, which gives 12 * 8 + 16 = 112, within the pane's 328.
  EXPECT_EQ(pane->getRealSize().x, 12.0f * 8.0f + 16.0f) << "the longest label";
  EXPECT_EQ(pane->getRealSize().y, 18.0f + 15.0f * 2.0f);
}

TEST_F(CarSelector, ACarRecordShowsItsPartsColourAndStickers) {
  selector_.initialize(true);
  const cCarSpec spec = kite();
  selector_.initializePartsList(&spec);
  std::vector<std::string> labels;
  for (const cCheckBoxUI* b : selector_.getPartsList()->getCheckBoxArray()) labels.push_back(b->getText());
  // The lamp's maker index is past the table, so this text takes the place of a name. It goes
  // through the same conversion as the label it is compared with.
  const std::string invalid = devtext::forControls(cSimpleCarSelector::kInvalidMakerText);
  // Sets come before parts, both in table order. A label is the id in four hex digits, the parts
  // maker and the resource name.
  EXPECT_EQ(labels, (std::vector<std::string>{"fe00 Maker0/set", "fe05 Maker0/set", "fe06 Maker0/set",
                                               "ff00 Maker0/set", "0101 EngineWorks/engine_a",
                                               "0102 EngineWorks/engine_b", "2001 TyreCo/tire_a", "2002 TyreCo/tire_b",
                                               "4001 " + invalid + "/lamp", "9b01 Maker0/temporary",
                                               "f801 Maker0/special"}));
  const struct {
    // A box that does not react can be held either way: 0xFE00, 0xFF00 and 0x9B01 stay checked,
    // while 0xFE05, 0xFE06 and 0x2002 stay unchecked for want of one tyre file. 0xF801 has no file
    // either, yet reacts, because the resource check asks none of it.
    uint16_t id;
    bool checked, reacts;
  } states[] = {
      {0xFE00, true, false},  {0xFF00, true, false},  {0xFE05, false, false}, {0xFE06, false, false},
      {0x0101, true, true},   {0x0102, false, true},  {0x2001, true, true},   {0x2002, false, false},
      {0x4001, false, true},  {0x9B01, true, false},  {0xF801, false, true},
  };
  for (const auto& s : states) {
    const cCheckBoxUI* b = box(s.id);
    ASSERT_NE(b, nullptr) << std::hex << s.id;
    EXPECT_EQ(b->isChecked(), s.checked) << std::hex << s.id;
    EXPECT_EQ(b->isEnableReactUser(), s.reacts) << std::hex << s.id;
  }
  EXPECT_EQ(selector_.getMakerID(), 0u);
  EXPECT_EQ(selector_.getCarIndex(), 0u);
  EXPECT_EQ(selector_.getBodyColorIndex(), 2u);
  EXPECT_EQ(selector_.getSelectedSticker(0), 6u);
  EXPECT_EQ(selector_.getSelectedSticker(2), 3u);
  // The slots are 0 to 3; an index past them reads as no sticker.
  EXPECT_EQ(selector_.getSelectedSticker(4), 255u);
  // Item 0 is "no sticker", item 1 STC and item 2 STA, so the id 6 in slot A selects item 1.
  EXPECT_EQ(selector_.getStickerRadio()->getSelectedItemIndex(), 1u) << "slot A's sticker shown";
  // 0xFE00 and 0x9B01 are checked as well, but they are not reported as fitted.
  EXPECT_EQ(fitted(), (Ids{0x0101, 0x2001}));
}

TEST_F(CarSelector, ABoxCheckedReplacesItsCategoryAndUncheckedBringsTheDefaultBack) {
  selector_.initialize(true);
  const cCarSpec spec = kite();
  selector_.initializePartsList(&spec);
  // The two engines share the high byte 0x01 and exclude each other; the tyre 0x2001 is not
  // affected.
  clickOn(box(0x0102));
  EXPECT_TRUE(box(0x0102)->isChecked());
  EXPECT_FALSE(box(0x0101)->isChecked()) << "the other engine unchecked at once";
  // The list is in order of fitting: 0x0101 leaves the front and 0x0102 is added after 0x2001.
  EXPECT_EQ(fitted(), (Ids{0x2001, 0x0102}));
  // The default is 0x0101 because set 0xFE00 names it. It is added at the end in its turn, so the
  // order stays different from the record's.
  clickOn(box(0x0102));
  EXPECT_FALSE(box(0x0102)->isChecked());
  EXPECT_TRUE(box(0x0101)->isChecked()) << "the default engine is back";
  EXPECT_EQ(fitted(), (Ids{0x2001, 0x0101}));
  // The fixed boxes do not toggle.
  clickOn(box(0xFE00));
  EXPECT_TRUE(box(0xFE00)->isChecked());
  clickOn(box(0xFF00));
  EXPECT_TRUE(box(0xFF00)->isChecked());
  // A part whose files are missing cannot be checked.
  clickOn(box(0x2002));
  EXPECT_FALSE(box(0x2002)->isChecked());
  EXPECT_EQ(fitted(), (Ids{0x2001, 0x0101}));
}

TEST_F(CarSelector, EachStickerSlotKeepsItsOwnSticker) {
  selector_.initialize(true);
  const cCarSpec spec = kite();
  selector_.initializePartsList(&spec);
  frame();
  EXPECT_EQ(selector_.getSelectedSticker(0), 6u);
  // Slot B chosen: its sticker (none) shows; then STA is chosen for it.
  pick(selector_.getStickerSlotRadio(), 1);
  EXPECT_EQ(selector_.getStickerRadio()->getSelectedItemIndex(), 0u);
  // Item 2 is STA with the parameter 3. Slot C already holds it, so one sticker may sit in two
  // slots.
  pick(selector_.getStickerRadio(), 2);
  EXPECT_EQ(selector_.getSelectedSticker(1), 3u);
  EXPECT_EQ(selector_.getSelectedSticker(0), 6u) << "slot A keeps its own";
  // Back to slot A: its sticker shows again.
  pick(selector_.getStickerSlotRadio(), 0);
  EXPECT_EQ(selector_.getStickerRadio()->getSelectedItemIndex(), 1u);
  EXPECT_EQ(selector_.getSelectedSticker(1), 3u);
}

TEST_F(CarSelector, TheButtonsAreReportedInTheFrameOfTheirRelease) {
  selector_.initialize(true);
  bool load = false, change = false;
  // Replaces the fixture's step. The reports are read right after update and collected with "or",
  // because a click can span several frames and a report does not last.
  editorFrame = [&] {
    selector_.update();
    load = load || selector_.isOnLoadCar();
    change = change || selector_.isOnChangeParts();
  };
  clickOn(selector_.getLoadCarButton());
  EXPECT_TRUE(load);
  EXPECT_FALSE(change);
  clickOn(selector_.getChangePartsButton());
  EXPECT_TRUE(change);
  frame();
  EXPECT_FALSE(selector_.isOnLoadCar());
}

TEST_F(CarSelector, PartsAreAvailableOnlyWhenEveryFileOfEveryMemberExists) {
  selector_.initialize(false);
  EXPECT_EQ(selector_.getTabUI(), nullptr);
  // A list ends at 0xFF00 and what follows is ignored, so {0x0101, 0xFF00, 0x2002} passes despite
  // the tyre. One failing member fails the whole list, and sets are followed into nested sets,
  // from 0xFE05 through 0xFE06 to 0x2002. Ids the car lacks differ: 0x0103 fails, while 0x12FF and
  // the set 0xFE77 pass. An empty list passes.
  const struct {
    Ids list;
    bool available;
  } cases[] = {
      {{0x0101, 0xFF00}, true},          {{0x2001, 0xFF00}, true},           {{0x2002, 0xFF00}, false},
      {{0x0101, 0x2002, 0xFF00}, false}, {{0x0101, 0xFF00, 0x2002}, true},   {{0x0103, 0xFF00}, false},
      {{0xF801, 0x12FF, 0xFF00}, true},  {{0xFE00, 0xFF00}, true},           {{0xFE05, 0xFF00}, false},
      {{0xFE77, 0xFF00}, true},          {{0xFF00}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(selector_.isAvailableParts(0x0000, c.list.data()), c.available) << ::testing::PrintToString(c.list);
  }
  // The cast picks the overload for a single id, which needs no terminator.
  EXPECT_TRUE(selector_.isAvailableParts(0x0000, static_cast<unsigned short>(0x4001)));
  EXPECT_FALSE(selector_.isAvailableParts(0x0001, static_cast<unsigned short>(0x0101))) << "another car's parts";
  EXPECT_FALSE(selector_.isAvailableParts(0x0500, static_cast<unsigned short>(0x0101))) << "no such car";
}

}  // namespace
