// The tiny bookkeeping view: the page limits of its two pages, the pedal-stroke history (a
// held pedal records nothing, a rise of 4 or more per frame above 100 one entry per frame) and
// its way out.
#include <algorithm>
#include <vector>

#include "game/devtests/SeqBookkeeping.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

class BookkeepingTest : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    seqBookkeeping::i1_old = 0;
    std::fill(std::begin(seqBookkeeping::acc_i), std::end(seqBookkeeping::acc_i), 0u);
    std::fill(std::begin(seqBookkeeping::acc_sp), std::end(seqBookkeeping::acc_sp), 0u);
    view_ = new seqBookkeeping;
    handle_ = add(view_);
    step();
  }
  void pedal(uint8_t value) {
    ui_.ucAccel = value;
    step();
  }
  static std::vector<uint32_t> strokes() { return {std::begin(seqBookkeeping::acc_i), std::end(seqBookkeeping::acc_i)}; }
  static std::vector<uint32_t> rises() { return {std::begin(seqBookkeeping::acc_sp), std::end(seqBookkeeping::acc_sp)}; }

  seqBookkeeping* view_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(BookkeepingTest, ThePageStaysWithinItsTwoPages) {
  EXPECT_EQ(std::string(view_->strName), "seqBookkeeping");
  step();
  EXPECT_EQ(view_->slPhase, seqBookkeeping::kPHASE_LOOP) << "after the totals were brought up to date";
  const struct {
    uint32_t key;
    int32_t page;
  } moves[] = {{0x80, 0}, {0x100, 1}, {0x100, 1}, {0x80, 0}, {0x80, 0}, {0x180, 1}};
  for (const auto& m : moves) {
    step(m.key);
    EXPECT_EQ(view_->getPage(), m.page) << std::hex << m.key;
  }
}

TEST_F(BookkeepingTest, StrokesAboveOneHundredAreRecordedOldestFirst) {
  pedal(90);
  pedal(100);  // not above 100
  pedal(100);  // held
  pedal(104);  // +4
  pedal(107);  // +3: too slow
  pedal(200);  // +93
  pedal(200);  // held
  std::vector<uint32_t> expected(10, 0u);
  expected[8] = 104;
  expected[9] = 200;
  EXPECT_EQ(strokes(), expected);
  std::vector<uint32_t> sp(10, 0u);
  sp[8] = 4;
  sp[9] = 93;
  EXPECT_EQ(rises(), sp);
  // Eleven strokes: the first falls out.
  pedal(0);
  for (int i = 0; i < 11; ++i) {
    pedal(static_cast<uint8_t>(110 + 10 * i));
  }
  EXPECT_EQ(strokes().front(), 120u);
  EXPECT_EQ(strokes().back(), 210u);
  EXPECT_EQ(rises().front(), 10u);
  EXPECT_EQ(seqBookkeeping::i1_old, 210);
}

TEST_F(BookkeepingTest, EscapeOnTheKeyboardEndsIt) {
  tap(XK_Escape);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
}

}  // namespace
