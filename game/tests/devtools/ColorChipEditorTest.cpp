// The colour chip editor over a car database built here, driven through its sliders by
// synthetic mouse input: the panel's layout, the colour table it copies (keys, what a copy
// holds, a later record under a taken key, ids it has not got), the first draw after a choice
// only loading the sliders, edits written back at 1/255 a step, second-tone sliders inert on a
// single-tone colour, the database never changed, and destroy.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/devtools/ColorChipEditor.h"
#include "game/playerdata/CarDB.h"
#include "game/tests/devtools/EditorFixture.h"

namespace {

using Chip = cColorChipEditor;

// The eleven values stand in the order of afChannel: 0 to 2 base r, g, b; 3 reflect; 4 to 7
// highlight r, g, b, a; 8 to 10 second tone r, g, b. byValue() lists the sliders in the same
// order, so one index serves for both.
struct Colour {
  const char* name;
  // Stored as the record's ulValue4. The second-tone sliders react for a colour with 0x4 here and
  // stay inert for one with 0x0.
  uint32_t flags;
  float values[11];
};

// maker picks the list the record goes into and indexes vectors, so it must not be negative. The
// id is stored on its own and need not agree with the maker, which is how the "Stray" and "Twin"
// records are made.
struct Car {
  int32_t maker;
  uint16_t id;
  const char* name;
  std::vector<Colour> colours;
};

// A car database of the cars given, grouped by maker in order.
class TestCarDB : public cCarDB {
public:
  // Works in two passes, because each maker's array has a fixed size: first count the cars of each
  // maker, then allocate and fill. The default cars have makers 0, 0, 1 and 2, which gives three
  // makers with counts 2, 1 and 1.
  explicit TestCarDB(const std::vector<Car>& cars) {
    for (const Car& c : cars) nMakerCount = std::max(nMakerCount, c.maker + 1);
    carCounts.assign(static_cast<size_t>(nMakerCount), 0);
    for (const Car& c : cars) ++carCounts[static_cast<size_t>(c.maker)];
    carLists.resize(static_cast<size_t>(nMakerCount));
    // The next free slot of each maker. Cars of one maker keep their given order even when other
    // makers' cars stand between them.
    std::vector<int32_t> filled(static_cast<size_t>(nMakerCount), 0);
    for (int32_t m = 0; m < nMakerCount; ++m) {
      carLists[static_cast<size_t>(m)] = std::make_unique<cCarData[]>(static_cast<size_t>(carCounts[m]));
    }
    for (const Car& c : cars) {
      cCarData& d = carLists[static_cast<size_t>(c.maker)][filled[static_cast<size_t>(c.maker)]++];
      d.pszName = tablevalue::copyText(c.name);
      // The id is written through the record's default spec, so a newly made cCarData must already
      // own one.
      d.pDefaultSpec->nCarID = c.id;
      for (const Colour& k : c.colours) {
        auto colour = std::make_unique<cCarColor>();
        colour->pszName = tablevalue::copyText(k.name);
        // This text and the numbers 77 and 66 are there to differ from an empty record: the copy
        // test expects null and 0 in these fields, which shows that the editor leaves them out.
        colour->pszText1 = tablevalue::copyText("text1");
        colour->ulNumber = 77;
        colour->ulValue4 = k.flags;
        colour->ulValue6 = 66;
        for (int i = 0; i < 11; ++i) colour->afChannel[i] = k.values[i];
        d.colors.push_back(std::move(colour));
      }
      // The count is held apart from the vector, so it is set only after the last colour has been
      // added.
      d.nColorCount = static_cast<int32_t>(d.colors.size());
      ++nCarTotal;
    }
    // Comes last, when the lists and counts are complete.
    publish();
  }
  // Runs before the base class's members go, so the records still exist while the database is
  // withdrawn.
  ~TestCarDB() override { unpublish(); }
  // Nothing to load: the constructor has already built every record.
  int32_t prepare() override { return 0; }
};

// The highlight and second-tone values differ within their groups, so a slider tied to the wrong
// channel of its group shows a wrong number.
const Colour kRed = {"Red", 0x4, {1.0f, 0.0f, 0.0f, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f, 0.2f, 0.4f, 0.6f}};
// Single-tone, yet with second-tone values above zero, so a test can see that inert sliders still
// show what the colour holds.
const Colour kBlue = {"Blue", 0x0, {0.0f, 0.0f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 0.8f, 0.9f}};
const Colour kGreen = {"Green", 0x10, {0.0f, 1.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f, 0.0f}};
const Colour kGold = {"Gold", 0x4, {0.9f, 0.8f, 0.1f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 0.1f}};

class ColorChipEditor : public editor_test::EditorFrames {
protected:
  void SetUp() override {
    EditorFrames::SetUp();
    // Lets the fixture's frame() and slide() run the editor's draw, so tests call draw()
    // themselves only where they need it outside a frame.
    editorFrame = [this] { editor_.draw(); };
  }
  // The editor goes before the database. A test may already have called destroy() itself, so a
  // repeated call has to be harmless.
  void release() override {
    editor_.destroy();
    db_.reset();
  }
  // Call it before editor_.initialize(), and once per test: on a second call the new database
  // would be published before the old one's destructor unpublishes.
  void useCars(const std::vector<Car>& cars) { db_ = std::make_unique<TestCarDB>(cars); }
  // Maker 0: car 0 without colours, car 1 "Alpha" in two-tone red and blue; maker 1: "Beta" in
  // green, and a record under the id 0x0300, whose maker does not exist, in gold.
  void useDefaultCars() {
    useCars({{0, 0x0000, "Zero", {}},
             {0, 0x0001, "Alpha", {kRed, kBlue}},
             {1, 0x0100, "Beta", {kGreen}},
             {2, 0x0300, "Stray", {kGold}}});
  }
  cSliderUI* slider(Chip::SLIDER_ID id) const { return editor_.getSlider(id); }
  // The slider of each colour value, in value order.
  std::vector<cSliderUI*> byValue() const {
    // Not the panel's order: reflect is the top slider there but has index 3 here.
    return {slider(Chip::kSLIDER_ID_BASE_R),      slider(Chip::kSLIDER_ID_BASE_G),
            slider(Chip::kSLIDER_ID_BASE_B),      slider(Chip::kSLIDER_ID_REFLECT),
            slider(Chip::kSLIDER_ID_HIGHLIGHT_R), slider(Chip::kSLIDER_ID_HIGHLIGHT_G),
            slider(Chip::kSLIDER_ID_HIGHLIGHT_B), slider(Chip::kSLIDER_ID_HIGHLIGHT_A),
            slider(Chip::kSLIDER_ID_2ND_TONE_R),  slider(Chip::kSLIDER_ID_2ND_TONE_G),
            slider(Chip::kSLIDER_ID_2ND_TONE_B)};
  }
  // Neither the id nor the index is checked, so ask only for a car that getCarByID finds and a
  // colour it has.
  const cCarColor* original(uint16_t id, size_t index) const {
    return db_->getCarByID(id)->colors[index].get();
  }

  Chip editor_;
  // Members are destroyed in reverse order, which alone would take the database before the editor;
  // release() settles the order first.
  std::unique_ptr<TestCarDB> db_;
};

TEST_F(ColorChipEditor, ThePanelIsAMinimisedTabOfElevenSlidersUnderTheName) {
  useDefaultCars();
  // Counted first, so the test holds whatever the top control already contains; the new tab's
  // child index equals this count.
  const uint32_t before = top().getChildNumber();
  editor_.initialize();
  cTabUI* tab = editor_.getTabUI();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(top().getChildNumber(), before + 1);
  EXPECT_EQ(top().getChild(before), tab);
  EXPECT_EQ(tab->getName(), "color chip");
  EXPECT_TRUE(tab->isMinimized());
  EXPECT_EQ(tab->getPosition().x, 1240.0f);
  EXPECT_EQ(tab->getPosition().y, 60.0f);
  EXPECT_EQ(tab->getSize().x, 384.0f);
  EXPECT_EQ(tab->getSize().y, 464.0f);
  ASSERT_EQ(tab->getChildNumber(), 1u);
  const iUIControl* page = tab->getChild(0);
  EXPECT_EQ(page->getType(), "NullUI");
  EXPECT_EQ(page->getName(), "color chip");
  ASSERT_EQ(page->getChildNumber(), 12u);
  EXPECT_EQ(page->getChild(0), editor_.getNameLabel());
  EXPECT_EQ(editor_.getNameLabel()->getText(), "name");
  EXPECT_EQ(editor_.getNameLabel()->getTextScale().x, 0.75f);
  EXPECT_EQ(editor_.getNameLabel()->getTextScale().y, 1.0f);
  EXPECT_EQ(editor_.getNameLabel()->getPosition().y, 32.0f);
  // Rows lie 32 apart within a group and 48 apart between groups, as from 64 to 112 and from 176
  // to 224.
  const struct {
    Chip::SLIDER_ID id;
    const char* label;
    float y;
  } rows[] = {{Chip::kSLIDER_ID_REFLECT, "reflect", 64},
              {Chip::kSLIDER_ID_BASE_R, "base color r", 112},
              {Chip::kSLIDER_ID_BASE_G, "base color g", 144},
              {Chip::kSLIDER_ID_BASE_B, "base color b", 176},
              {Chip::kSLIDER_ID_HIGHLIGHT_R, "high light color r", 224},
              {Chip::kSLIDER_ID_HIGHLIGHT_G, "high light color g", 256},
              {Chip::kSLIDER_ID_HIGHLIGHT_B, "high light color b", 288},
              {Chip::kSLIDER_ID_HIGHLIGHT_A, "high light color a", 320},
              {Chip::kSLIDER_ID_2ND_TONE_R, "2nd tone color r", 368},
              {Chip::kSLIDER_ID_2ND_TONE_G, "2nd tone color g", 400},
              {Chip::kSLIDER_ID_2ND_TONE_B, "2nd tone color b", 432}};
  for (uint32_t i = 0; i < 11; ++i) {
    const cSliderUI* s = slider(rows[i].id);
    ASSERT_NE(s, nullptr);
    // Child 0 is the name label, so row i is child i + 1.
    EXPECT_EQ(page->getChild(i + 1), s) << "in the table's order";
    EXPECT_EQ(s->getText(), rows[i].label);
    EXPECT_EQ(s->getPosition().x, 8.0f);
    EXPECT_EQ(s->getPosition().y, rows[i].y);
    EXPECT_EQ(s->getSize().x, 368.0f);
    EXPECT_EQ(s->getSize().y, 12.0f);
    // Both start outside the expected range, so a getRange that wrote nothing would fail the
    // checks.
    float min = -1, max = -1;
    s->getRange(min, max);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 255.0f);
  }
  editor_.destroy();
  EXPECT_EQ(top().getChildNumber(), before);
  EXPECT_EQ(editor_.getTabUI(), nullptr);
  EXPECT_EQ(editor_.getColor(0x0001, 0), nullptr) << "the copies go too";
  editor_.draw();  // nothing to do
}

TEST_F(ColorChipEditor, EveryColourIsCopiedUnderItsCarAndIndex) {
  useDefaultCars();
  editor_.initialize();
  const struct {
    uint16_t id;
    unsigned long index;
    const char* name;
    uint32_t flags;
  } present[] = {{0x0001, 0, "Red", 0x4}, {0x0001, 1, "Blue", 0x0}, {0x0100, 0, "Green", 0x10}, {0x0300, 0, "Gold", 0x4}};
  for (const auto& p : present) {
    const cCarColor* copy = editor_.getColor(p.id, p.index);
    ASSERT_NE(copy, nullptr) << p.name;
    EXPECT_STREQ(copy->pszName.get(), p.name);
    EXPECT_EQ(copy->ulValue4, p.flags) << "the flag word";
    EXPECT_EQ(copy->pszText1, nullptr) << "no other text";
    EXPECT_EQ(copy->ulNumber, 0u) << "no other number";
    EXPECT_EQ(copy->ulValue6, 0u);
  }
  // Compares the pointers, not the text: the copy must own separate storage.
  EXPECT_NE(editor_.getColor(0x0001, 0)->pszName.get(), original(0x0001, 0)->pszName.get()) << "its own name";
  for (int i = 0; i < 11; ++i) EXPECT_EQ(editor_.getColor(0x0001, 0)->afChannel[i], kRed.values[i]) << i;
  const struct {
    uint16_t id;
    // The last two guard against indexes wider than 16 bits. If the index were packed below the id
    // without a check, id 0x0001 with 0x10000 could pass for colour 0 of car 0x0001, and id 0x0000
    // with 0x10001 for its colour 1.
    unsigned long index;
  } absent[] = {{0x0000, 0}, {0x0001, 2}, {0x0101, 0}, {0x0500, 0}, {0x0001, 0x10000}, {0x0000, 0x10001}};
  for (const auto& a : absent) EXPECT_EQ(editor_.getColor(a.id, a.index), nullptr) << a.id << " " << a.index;
}

TEST_F(ColorChipEditor, ALaterRecordUnderATakenKeyReplacesTheEarlierCopy) {
  // Maker 1's second record carries the id 0x0001 as well: its colour 0 comes later.
  useCars({{0, 0x0000, "Zero", {}},
           {0, 0x0001, "Alpha", {kRed, kBlue}},
           {1, 0x0100, "Beta", {kGreen}},
           {1, 0x0001, "Twin", {kGold}}});
  editor_.initialize();
  // Only the shared key is replaced. "Twin" has a single colour, so index 0 becomes Gold while
  // index 1 keeps Alpha's Blue.
  EXPECT_STREQ(editor_.getColor(0x0001, 0)->pszName.get(), "Gold");
  EXPECT_STREQ(editor_.getColor(0x0001, 1)->pszName.get(), "Blue");
}

TEST_F(ColorChipEditor, TheFirstDrawAfterAChoiceLoadsTheSlidersAndLaterDrawsWriteThemBack) {
  useDefaultCars();
  editor_.initialize();
  editor_.setCarID(0x0001);
  editor_.setColorIndex(0);
  // The values moved before the load: the load shows the copy, not the sliders.
  slider(Chip::kSLIDER_ID_BASE_G)->setValue(200.0f);
  frame();
  EXPECT_EQ(editor_.getNameLabel()->getText(), "Alpha (Red)");
  const std::vector<cSliderUI*> sliders = byValue();
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(sliders[i]->getValue(), 255.0f * kRed.values[i]) << i;
  EXPECT_FLOAT_EQ(slider(Chip::kSLIDER_ID_BASE_R)->getValue(), 255.0f) << "1.0 shows as 255";
  // Had the loading draw also written back, the 200 set above would have left about 0.784 here.
  EXPECT_EQ(editor_.getColor(0x0001, 0)->afChannel[1], 0.0f) << "nothing written in the loading draw";
  // Edits land from the next draw, a step of 1/255 each.
  slide(slider(Chip::kSLIDER_ID_BASE_G), 128.0f);
  EXPECT_FLOAT_EQ(slider(Chip::kSLIDER_ID_BASE_G)->getValue(), 128.0f);
  // 128 steps of 0.003921569 make 0.5019608.
  EXPECT_FLOAT_EQ(editor_.getColor(0x0001, 0)->afChannel[1], 0.5019608f);
  slide(slider(Chip::kSLIDER_ID_REFLECT), 64.0f);
  EXPECT_FLOAT_EQ(editor_.getColor(0x0001, 0)->afChannel[3], 64.0f * 0.003921569f);
  slide(slider(Chip::kSLIDER_ID_2ND_TONE_B), 10.0f);
  EXPECT_FLOAT_EQ(editor_.getColor(0x0001, 0)->afChannel[10], 10.0f * 0.003921569f) << "a two-tone colour";
  // The database keeps its values.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(original(0x0001, 0)->afChannel[i], kRed.values[i]) << i;
  // Another colour: loaded first, the edited one kept.
  editor_.setColorIndex(1);
  frame();
  EXPECT_EQ(editor_.getNameLabel()->getText(), "Alpha (Blue)");
  EXPECT_FLOAT_EQ(slider(Chip::kSLIDER_ID_BASE_B)->getValue(), 255.0f);
  // Loading Blue into the shared sliders must neither undo Red's edit nor write Blue's values into
  // Red.
  EXPECT_FLOAT_EQ(editor_.getColor(0x0001, 0)->afChannel[1], 0.5019608f);
}

TEST_F(ColorChipEditor, ASingleToneColoursSecondToneSlidersShowButDoNotReact) {
  useDefaultCars();
  editor_.initialize();
  editor_.setCarID(0x0001);
  editor_.setColorIndex(1);
  frame();
  for (Chip::SLIDER_ID id : {Chip::kSLIDER_ID_2ND_TONE_R, Chip::kSLIDER_ID_2ND_TONE_G, Chip::kSLIDER_ID_2ND_TONE_B}) {
    EXPECT_FALSE(slider(id)->isEnableReactUser()) << id;
  }
  // 0.8 shows as 204, and the slide to 20 below must leave it there.
  EXPECT_FLOAT_EQ(slider(Chip::kSLIDER_ID_2ND_TONE_G)->getValue(), 255.0f * 0.8f);
  slide(slider(Chip::kSLIDER_ID_2ND_TONE_G), 20.0f);
  EXPECT_FLOAT_EQ(slider(Chip::kSLIDER_ID_2ND_TONE_G)->getValue(), 255.0f * 0.8f);
  // The expected value goes through both factors because 255 times 0.003921569 is not exactly 1;
  // the comparison allows for that rounding.
  EXPECT_FLOAT_EQ(editor_.getColor(0x0001, 1)->afChannel[9], 0.8f * 255.0f * 0.003921569f);
  EXPECT_TRUE(slider(Chip::kSLIDER_ID_BASE_R)->isEnableReactUser());
  // A two-tone colour makes them react again.
  editor_.setColorIndex(0);
  frame();
  EXPECT_TRUE(slider(Chip::kSLIDER_ID_2ND_TONE_G)->isEnableReactUser());
}

TEST_F(ColorChipEditor, AChoiceWithoutAColourChangesNothingAndAStrayRecordIsNamedByItsId) {
  useDefaultCars();
  editor_.initialize();
  editor_.setCarID(0x0000);
  frame();
  // "name" is the label's text from initialize(), so a choice that finds no colour leaves the
  // panel as it was.
  EXPECT_EQ(editor_.getNameLabel()->getText(), "name") << "car 0 has no colours";
  editor_.setCarID(0x0300);
  frame();
  // The colour is found by its key although the car lookup fails, so the id stands in for the name
  // as four hex digits.
  EXPECT_EQ(editor_.getNameLabel()->getText(), "0300 (Gold)") << "no car record under its id";
  editor_.setCarID(0x0100);
  frame();
  EXPECT_EQ(editor_.getNameLabel()->getText(), "Beta (Green)");
}

TEST_F(ColorChipEditor, WithoutADebuggerOrADatabaseThePanelStandsAlone) {
  // Must come before initialize(), which otherwise attaches the tab to the top control. No
  // database is made here either, so there is nothing to copy.
  withoutDebugger();
  const uint32_t before = top().getChildNumber();
  editor_.initialize();
  ASSERT_NE(editor_.getTabUI(), nullptr);
  EXPECT_EQ(editor_.getTabUI()->getParent(), nullptr);
  EXPECT_EQ(top().getChildNumber(), before);
  editor_.setCarID(0x0001);
  editor_.draw();
  EXPECT_EQ(editor_.getColor(0x0001, 0), nullptr);
  EXPECT_EQ(editor_.getNameLabel()->getText(), "name");
  // The tab has no parent here, so the editor has to let go of it without one.
  editor_.destroy();
  EXPECT_EQ(editor_.getTabUI(), nullptr);
}

}  // namespace
