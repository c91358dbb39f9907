// The colour column: chips of the selectable colours (at most eight), the wrapping cursor, the
// reset chips past the colours, the second body colour, the Chinese edition's name markup and a
// car the table lacks.
#include <gtest/gtest.h>

#include "game/screens2d/VostColorSelect.h"
#include "game/tests/devtools/CarTableFixture.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/System.h"
#include "tools/velkwriter/VelmMotionBlocks.h"

namespace vostlayer_test {
namespace {

using car_table_test::Car;
using car_table_test::Colour;
using car_table_test::TestCarTable;

// Checks the colour column cVostColorSelect against a small car table and a screen resource built
// in code. The table has a car with ten colours and one with four, of which one is hidden, and
// these codes are what setCar takes. A test sets the car, starts the column and reads back the
// pattern, name and colour of each chip. Most chip parts come as two lists, an odd id for chips
// away from the cursor and an even id for the chip under it, and the unused one stays reset.
constexpr uint16_t kTenColours = 0x0000;
constexpr uint16_t kThreeColours = 0x0001;

// The colour column's resource: pattern lists 1 to 10 and name lines 11 and 12 of eight
// entries each, the cursor mover 16.
ScreenTable colourScreen() {
  ScreenBranch branch;
  velkwriter::ListDrawParam lists;
  // Eight entries match the greatest number of chips the column shows.
  lists.entries.resize(8);
  velkwriter::FitArrayParam names;
  names.lines.resize(8);
  int32_t leaf = 0;
  // Each module gets a leaf of its own. The leaf number runs on through the name lines and the
  // cursor mover, so no two leaves share one.
  for (int32_t id = 1; id <= 10; ++id) branch.leaves.push_back(leafOf(leaf++, {mom(2029, velkwriter::listDrawBlock(lists), id)}));
  for (int32_t id = 11; id <= 12; ++id) {
    branch.leaves.push_back(leafOf(leaf++, {mom(2050, velkwriter::fitArrayTextBlock(names), id)}));
  }
  branch.leaves.push_back(leafOf(leaf++, {mom(2038, velkwriter::transMatrixSoftBlock({}), 16)}));
  return {"JP", "colour_select", {ScreenTrunk{{branch}}}};
}

// Makes n colours with the same flags. The names allow for n up to 10.
std::vector<Colour> colours(int n, uint32_t flags = 0) {
  static const char* names[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
  std::vector<Colour> out;
  for (int i = 0; i < n; ++i) out.push_back({names[i], flags});
  return out;
}

class VostColorSelectTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    // The flags of the second car steer the chips: 0x4 gives a second body colour, 0x2 hides the
    // colour and 0x8 gives a mark. White has none of them.
    table_ = std::make_unique<TestCarTable>(
        std::vector<const char*>{"maker"},
        std::vector<Car>{{0, kTenColours, "ten", "F", {}, {}, colours(10)},
                         {0, kThreeColours, "three", "F", {}, {}, {{"red", 0x4}, {"hidden", 0x2}, {"blue", 0x8}, {"white", 0}}}});
    data_.push_back(std::make_unique<cVostData>());
    data_.back()->initialize(writeScreen(colourScreen()).c_str());
    ASSERT_TRUE(select_.initialize(data_.back()->getDataInst(), 0, 1.0f));
    // The modules come into being when a list runs, and the tests read them directly, so one is
    // run here first.
    select_.swapMomlist(0, 0, 0, 1);  // the modules made
    cSystem::_pInstance = &system_;
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    cSystem::_pInstance = nullptr;
    select_.destroy();
    table_.reset();
    VostScreenFixture::TearDown();
  }
  std::unique_ptr<TestCarTable> table_;
  cVostColorSelect select_;
  cSystem system_;
};

TEST_F(VostColorSelectTest, TenColoursShowEightChipsAndTheCursorWraps) {
  // All ten colours are counted, but the chips stop at eight and the cursor wraps at eight too: 7
  // steps on to 0, and 0 steps back to 7.
  select_.setCar(kTenColours);
  EXPECT_EQ(select_.slColors, 10);
  EXPECT_EQ(select_.getChipNumber(), 8);
  select_.start();
  EXPECT_TRUE(select_.bVisible && select_.bUpdating);
  EXPECT_TRUE(listInForce(select_, 0, 0, 1));
  select_.setCursor(7);
  select_.incCursor();
  EXPECT_EQ(select_.getCursorIndex(), 0);
  select_.decCursor();
  EXPECT_EQ(select_.getCursorIndex(), 7);
  // Values given directly wrap like the steps do: -1 becomes 7 and 8 becomes 0.
  select_.setCursor(-1);
  EXPECT_EQ(select_.getCursorIndex(), 7);
  select_.setCursor(8);
  EXPECT_EQ(select_.getCursorIndex(), 0);
  select_.setCursor(2);
  select_.tick(1.0f);
  // With the cursor on chip 2, list 2 shows pattern 0 there while list 1 is reset to 2. For the
  // other seven chips the two lists change places.
  for (int32_t i = 0; i < 8; ++i) {
    const bool here = i == 2;
    EXPECT_EQ(select_.getPatternList(here ? 2 : 1, i), 0) << i;
    EXPECT_EQ(select_.getPatternList(here ? 1 : 2, i), 2) << "the other frame stays reset, " << i;
    EXPECT_EQ(select_.getPatternList(here ? 10 : 9, i), 1) << i;
  }
  EXPECT_EQ(blockOf(select_, 16).s32(4), 2) << "the cursor mover";
  ASSERT_NE(kept(select_, 11, 0), nullptr);
  EXPECT_STREQ(kept(select_, 11, 0)->text(), "c0");
  EXPECT_STREQ(kept(select_, 12, 2)->text(), "c2");
  select_.end();
  EXPECT_TRUE(listInForce(select_, 3, 0, 1));
}

TEST_F(VostColorSelectTest, ThreeColoursLeaveTheOtherChipsReset) {
  select_.setCar(kThreeColours);
  EXPECT_EQ(select_.getChipNumber(), 3) << "the hidden colour is not offered";
  select_.start();
  EXPECT_EQ(select_.getPatternList(2, 0), 0) << "chip 0: red under the cursor";
  // Chip 0 is under the cursor, so its second colour is read from list 6. Chip 1 is not, so its
  // own is read from list 5, where 7 is the reset pattern.
  EXPECT_EQ(select_.getPatternList(6, 0), 4) << "red has a second colour";
  EXPECT_EQ(select_.getPatternList(5, 1), 7) << "blue has none";
  EXPECT_EQ(select_.getPatternList(7, 1), 3) << "blue's mark";
  // Blue is the third record but the second chip, because the hidden colour before it takes no
  // chip.
  EXPECT_STREQ(kept(select_, 11, 1)->text(), "blue");
  // The walk covers the chip count's colours (the hidden one among them): white is past it,
  // so chip 2 stays reset with the rest.
  for (int32_t i = 2; i < 8; ++i) {
    EXPECT_EQ(select_.getPatternList(1, i), 2) << i;
    EXPECT_EQ(select_.getPatternList(3, i), 7) << i;
    EXPECT_STREQ(kept(select_, 11, i)->text(), " ") << i;
  }
}

TEST_F(VostColorSelectTest, ChipColoursComeFromTheColourRecords) {
  // These indices are those of the records, the hidden colour included, so blue is 2 here although
  // its chip is 1.
  cCarColor& red = *table_->car(kThreeColours).colors[0];
  cCarColor& blue = *table_->car(kThreeColours).colors[2];
  for (int i = 0; i < 11; ++i) {
    // Each of red's channels gets its own value, so a result shows which channel it came from:
    // 0.05 is channel 0, 0.2 channel 3, 0.4 channel 7 and 0.45 channel 8. Blue has 0.5 throughout,
    // so whatever is written from it can be recognised.
    red.afChannel[i] = 0.05f * static_cast<float>(i + 1);
    blue.afChannel[i] = 0.5f;
  }
  select_.setCar(kThreeColours);
  select_.start();
  // Reads one float from a chip's entry in a list. Offset 16 is the red channel and offset 28,
  // three floats further, is alpha.
  const auto colour = [&](int32_t id, int32_t entry, uint32_t at) { return blockOf(select_, id).item(68, static_cast<uint32_t>(entry), 36).f32(at); };
  // Chip 0 (red) is under the cursor: its even ids.
  EXPECT_FLOAT_EQ(colour(4, 0, 16), 0.05f) << "first body colour, red";
  EXPECT_FLOAT_EQ(colour(4, 0, 28), 1.0f) << "alpha 1";
  EXPECT_FLOAT_EQ(colour(6, 0, 16), 0.45f) << "second body colour";
  EXPECT_FLOAT_EQ(colour(8, 0, 16), 0.2f) << "the shade in all channels";
  EXPECT_FLOAT_EQ(colour(8, 0, 28), 0.2f);
  EXPECT_FLOAT_EQ(colour(10, 0, 28), 0.4f) << "the accent's alpha";
  // Chip 1 (blue) has no second colour: its layer keeps pattern 7 and no colour is written.
  const float before = colour(5, 1, 16);
  EXPECT_EQ(select_.getPatternList(5, 1), 7);
  // Blue's channels are all 0.5, so another value here shows that the second colour was not
  // written.
  EXPECT_NE(before, 0.5f);
  EXPECT_FLOAT_EQ(colour(3, 1, 16), 0.5f);
}

TEST_F(VostColorSelectTest, ACarTheTableLacksHasNoChips) {
  // No car has this code. The count falls to 0, and start still runs and leaves the chips at their
  // reset pattern.
  select_.setCar(0x0505);
  EXPECT_EQ(select_.getChipNumber(), 0);
  select_.start();
  EXPECT_EQ(select_.getPatternList(1, 0), 2);
}

TEST_F(VostColorSelectTest, ChineseNamesAreWrappedInSizeMarkup) {
  // The edition is looked up each time a name is formatted, so switching the flag changes the next
  // result without a new column.
  system_.Config.bChinese = true;
  char out[256];
  cVostColorSelect::formatName("red", out, sizeof out);
  EXPECT_STREQ(out, "$x[13]$y[11]$b[1]red$b$y$x");
  select_.setCar(kThreeColours);
  select_.start();
  EXPECT_STREQ(kept(select_, 12, 0)->text(), "$x[13]$y[11]$b[1]red$b$y$x");
  system_.Config.bChinese = false;
  cVostColorSelect::formatName("red", out, sizeof out);
  EXPECT_STREQ(out, "red");
}

}  // namespace
}  // namespace vostlayer_test
