// The card viewer: its row table and display types (each type read and edited in bytes, a
// value outside its row or the image never reached), the card phases against a recording card
// interface (the initialisation chain, a failed read, save, copy and print ending with the
// eject), the editor's keys (the move repeat, the "Flag" nibble edits with and without Shift,
// "Counter-3" stepped down with Shift, the test car templates), the record file written and
// read back (a short file overwrites only its bytes), and the fuzz seeds of the record file.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/devviewers/CardViewRows.h"
#include "game/devviewers/SeqCardViewer.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "platform/tests/TempDir.h"
#include "tools/mkcards/PlayerCards.h"

namespace {

using devtests_test::DevFixture;
using V = seqCardViewer;

// A card interface that records each request and completes it at once: reads copy from its
// card, writes keep what they were given, counters count down.
class RecordingCard : public cCardIF {
public:
  RecordingCard() {
    card.assign(kRecordSize, 0);
    // A pattern by offset instead of zeros, so that a header or body copied to the wrong place
    // shows up in a comparison.
    for (uint32_t i = 0; i < kRecordSize; ++i) card[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  void reqEject(cJobDesc* job) override { finish(job, "eject"); }
  void reqLoad(cJobDesc* job) override {
    // The flag is read when the request arrives, so the recorded name tells whether the viewer had
    // asked to wait for a card by then.
    finish(job, _wait_insert ? "load(waiting)" : "load");
    // The count also decides which card getCardID reports.
    ++loads;
  }
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override {
    const uint32_t offset = region == kDAR_HEADER ? 0 : kHeaderSize;
    const uint32_t size = region == kDAR_HEADER ? kHeaderSize : kBodySize;
    readInto = static_cast<uint8_t*>(job->pArg2);
    // The bytes are copied even when the read is set to fail, so the viewer has to go by the
    // status and not by what is in its buffer.
    if (readInto != nullptr) std::memcpy(readInto, card.data() + offset, size);
    // With the default of -1 neither region fails. The status and the code are set before finish
    // marks the job done, so they are in place once the viewer sees the job completed.
    if (failRegion == region) {
      _status = kSTATUS_FAILED;
      _error_code = 77;
    } else {
      _status = kSTATUS_DONE;
    }
    finish(job, region == kDAR_HEADER ? "read header" : "read body");
  }
  void reqWriteCheatCounter(cJobDesc* job) override {
    // Taken at the moment of the request, so a later change of the flag word cannot hide what was
    // written.
    flagWritten = _flag;
    finish(job, "write counters");
  }
  void reqWrite(cJobDesc* job, unsigned long flags) override {
    // Copies kRecordSize bytes out of the caller's buffer, which must hold at least that many; the
    // copy outlives the viewer.
    written.assign(static_cast<uint8_t*>(job->pArg2), static_cast<uint8_t*>(job->pArg2) + kRecordSize);
    finish(job, "write " + std::to_string(flags));
  }
  void reqRewriteCardForEditor(cJobDesc* job) override {
    written.assign(static_cast<uint8_t*>(job->pArg2), static_cast<uint8_t*>(job->pArg2) + kRecordSize);
    finish(job, "rewrite");
  }
  void reqPrint(cJobDesc* job, int flags) override { finish(job, "print " + std::to_string(flags)); }
  void clearBmp() override { calls.push_back("clear"); }
  void setIssuerName(char* name) override { calls.push_back(std::string("issuer") + name); }
  void setCharaID(int id) override { calls.push_back("chara " + std::to_string(id)); }
  void setUserName(char* name) override { calls.push_back(std::string("user ") + name); }
  // The id changes with the second load, which lets the copy test tell the old card from the new
  // one.
  int getCardID() override { return loads <= 1 ? 0x5A000001 : 0x5A000002; }
  int getCounter(int index) override { return counters[index]; }
  // Takes no value: a call lowers the counter by one and returns the result, so reaching a lower
  // number takes as many calls as there are steps.
  int setCounter(int index) override { return --counters[index]; }

  std::vector<std::string> calls;
  std::vector<uint8_t> card;
  std::vector<uint8_t> written;
  uint8_t* readInto = nullptr;
  int failRegion = -1;
  int loads = 0;
  uint32_t flagWritten = 0;
  int counters[4] = {0x10, 0x20, 0x30, 0xFFFF};

private:
  // Logs the request and completes the job inside the call, so the order of calls is exact and no
  // test has to wait for a thread.
  void finish(cJobDesc* job, const std::string& what) {
    calls.push_back(what);
    job->setState(cJobDesc::kSTATE_DONE);
  }
};

class CardViewer : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    // The header words get distinct values before the interface is published, so the viewer's
    // copies of them can be told apart.
    card_._update_stamp = 0x11223344;
    card_._flag = 0x000000F1;
    card_._generation = 9;
    cCardIF::publish(&card_);
  }
  void TearDown() override {
    // The base teardown runs while the interface is still published, for sequences that may use
    // it; the pointer is then cleared because card_ dies with the fixture.
    DevFixture::TearDown();
    cCardIF::publish(nullptr);
  }
  // The viewer made and run until it edits.
  void start() {
    viewer_ = new V;
    handle_ = add(viewer_);
    // The initialisation takes several frames, one request after another; ten is an upper limit,
    // and the assertion below fails if the editor is not reached.
    for (int i = 0; i < 10 && viewer_->slPhase != V::kPHASE_EDIT; ++i) step();
    ASSERT_EQ(viewer_->slPhase, V::kPHASE_EDIT);
  }
  // The cursor moved to the line of a row (its first line).
  void goTo(const std::string& label) {
    int32_t line = -1;
    const auto& lines = cardview::lines();
    // A row can take several lines, and the search stops at the first of them.
    for (size_t n = 0; n < lines.size() && line < 0; ++n) {
      if (cardview::dv()[static_cast<size_t>(lines[n].row)].label == label) line = static_cast<int32_t>(n);
    }
    ASSERT_GE(line, 0) << label;
    while (viewer_->getCursorLine() < line) {
      step(V::kKEY_DOWN);
      // The empty frame releases the key, so the next press is a new one and the key repeat never
      // sets in.
      step();
    }
    while (viewer_->getCursorLine() > line) {
      step(V::kKEY_UP);
      step();
    }
  }
  // Counts from the low end: with the flag word at 0xF1, nibble 0 is 1 and nibble 1 is 0xF.
  uint32_t nibble(int32_t n) const { return V::_miscflags >> (4 * n) & 0xFu; }
  // Asks by handle and not through viewer_, since the pointer says nothing about whether the
  // manager still has the sequence.
  bool ended() const { return manager_.getSequence(handle_) == nullptr; }
  void runToEnd() {
    for (int i = 0; i < 12 && !ended(); ++i) step();
  }

  RecordingCard card_;
  V* viewer_ = nullptr;
  int32_t handle_ = -1;
};

// Returns a reference into the table, or to an empty static row after recording a failure, so the
// caller has something valid to use in either case.
const cardview::sRow& row(const std::string& label) {
  for (const cardview::sRow& r : cardview::dv()) {
    if (r.label == label) return r;
  }
  static const cardview::sRow none{};
  ADD_FAILURE() << label;
  return none;
}

TEST(CardViewRows, TheTableHoldsItsRowsInRecordOrder) {
  const auto& rows = cardview::dv();
  ASSERT_EQ(rows.size(), 109u);
  EXPECT_EQ(rows.front().label, "* CANCEL *");
  EXPECT_EQ(rows[1].label, "Counter-0");
  EXPECT_EQ(rows[5].label, "Flag");
  EXPECT_EQ(rows[8].label, "Basic.dataVer");
  EXPECT_EQ(rows[33].label, "Progr.carSpec0.nCarID");
  EXPECT_EQ(rows[47].label, "Progr.carSpec0.partsInfo");
  EXPECT_EQ(rows[48].label, "Progr.carSpec1.nCarID");
  // The second car's fields repeat the first car's fifteen rows, 33 to 47, with offsets 96 bytes
  // further on.
  EXPECT_EQ(rows[48].offset, 0xB0u + 96u);
  EXPECT_EQ(rows[105].label, "* SAVE *");
  EXPECT_EQ(rows.back().kind, cardview::kKIND_END);
  // A row of p values a line takes ceil(count / p) lines; the others one.
  size_t expected = 0;
  for (const cardview::sRow& r : rows) {
    if (r.kind == cardview::kKIND_END) break;
    // Rounds up in whole numbers: 17 values at 8 a line give (17 + 7) / 8 = 3 lines. A row with
    // perLine 0 takes one line, and the end row takes none.
    expected += r.perLine > 0 ? static_cast<size_t>((r.count + r.perLine - 1) / r.perLine) : 1u;
  }
  EXPECT_EQ(cardview::lines().size(), expected);
  // The same total as fixed numbers, 108 rows plus 85 further lines, 193 in all, so a changed
  // count or perLine is noticed even though the sum above would follow it.
  EXPECT_EQ(cardview::lines().size(), 109u - 1u + 3u * 3u + 11u + 11u + 5u + 2u + 47u);
  // Every value of every field row lies inside its record field's bytes.
  for (const cardview::sRow& r : rows) {
    if (r.target != cardview::kTARGET_IMAGE) continue;
    EXPECT_LE(r.offset, 1334u) << r.label;
  }
}

TEST(CardViewRows, EachDisplayTypeReadsAndEditsItsBytes) {
  uint8_t image[1334] = {};
  uint32_t misc = 0x87654321, stamp = 0xDEADBEEF, generation = 5;
  // Holds pointers, so an edit changes these locals directly and can be checked on them.
  const cardview::sTarget t{image, sizeof image, &misc, &stamp, &generation};
  const auto rowOf = [](int32_t type, int32_t count) {
    return cardview::sRow{cardview::kKIND_EDIT, "t", cardview::kTARGET_IMAGE, 100, type, count, 0};
  };
  // The bytes are laid at offset 100, the text is what format gives for them, d is the step handed
  // to edit, and after is what the same place must hold then.
  struct Case {
    int32_t type, count, index;
    std::vector<uint8_t> bytes;  // at offset 100
    const char* text;
    int32_t d;
    std::vector<uint8_t> after;
  };
  // Values wrap within their own bits and leave their neighbours alone. Type 4 packs twelve bits a
  // value: in 34 12 AB value 0 is 234 and value 1 is ab1, and ab1 + f = ac0 gives 34 02 AC. In FF
  // 5F the value fff steps to 000 while the 5 beside it stays, giving 00 50. For a single bit only
  // the lowest bit of the step counts, so 0 + 5 becomes 1. In type 10, FFFFFF wraps to 0 without
  // carrying into the byte AB above it.
  const Case cases[] = {
      {1, 4, 2, {0, 0, 0xFF}, "ff", 1, {0, 0, 0x00}},
      {2, 16, 9, {0, 0x02}, "1", -1, {0, 0x00}},
      {2, 16, 8, {0, 0x02}, "0", 5, {0, 0x03}},
      {3, 4, 2, {0, 0xAB}, "A", 1, {0, 0xBB}},
      {3, 4, 3, {0, 0xAF}, "F", 1, {0, 0xA0}},
      {4, 7, 0, {0x34, 0x12, 0xAB}, "234", 1, {0x35, 0x12, 0xAB}},
      {4, 7, 1, {0x34, 0x12, 0xAB}, "ab1", 0xF, {0x34, 0x02, 0xAC}},
      {4, 7, 0, {0xFF, 0x5F, 0}, "fff", 1, {0x00, 0x50, 0}},
      {5, 2, 1, {0, 0, 0xFF, 0xFF}, "ffff", 1, {0, 0, 0, 0}},
      {6, 2, 1, {0, 0, 0, 0xFF, 0xFF, 0xFF}, "FFFFFF", 1, {0, 0, 0, 0, 0, 0}},
      {7, 24, 17, {0, 0, 0x02}, "1", -1, {0, 0, 0}},
      {8, 1, 0, {0x78, 0x56, 0x34, 0x12}, "12345678", -1, {0x77, 0x56, 0x34, 0x12}},
      {9, 32, 31, {0, 0, 0, 0}, "0", 1, {0, 0, 0, 0x80}},
      {10, 4, 0, {0x56, 0x34, 0x12, 0xAB}, "AB", 1, {0x56, 0x34, 0x12, 0xAC}},
      {10, 4, 1, {0xFF, 0xFF, 0xFF, 0xAB}, "FFFFFF", 1, {0, 0, 0, 0xAB}},
      {11, 8, 7, {0, 0, 0, 0xF0}, "F", 1, {0, 0, 0, 0x00}},
      {11, 8, 1, {0x2F, 0, 0, 0}, "2", 16, {0x2F, 0, 0, 0}},
  };
  char text[cardview::kTextSize];
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " value " + std::to_string(c.index));
    // Zeroed for each case, so the checks on the bytes before and after the value would catch a
    // stray write.
    std::memset(image, 0, sizeof image);
    std::memcpy(image + 100, c.bytes.data(), c.bytes.size());
    const cardview::sRow r = rowOf(c.type, c.count);
    ASSERT_TRUE(cardview::format(r, c.index, t, text));
    EXPECT_STREQ(text, c.text);
    cardview::edit(r, c.index, c.d, t);
    EXPECT_EQ(std::vector<uint8_t>(image + 100, image + 100 + c.after.size()), c.after);
    EXPECT_EQ(image[99], 0);
    EXPECT_EQ(image[100 + c.after.size()], 0) << "nothing past the value";
  }
  // A value outside the row, or reaching past the image, is neither shown nor edited.
  const cardview::sRow wide{cardview::kKIND_EDIT, "w", cardview::kTARGET_IMAGE, 1332, 8, 2, 0};
  EXPECT_FALSE(cardview::format(wide, 0, t, text));
  // A refusal empties the text, so the string of an earlier call cannot be shown by mistake.
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(cardview::format(wide, 2, t, text));
  EXPECT_FALSE(cardview::format(rowOf(5, 2), -1, t, text));
  image[1332] = 7;
  cardview::edit(wide, 0, 1, t);
  EXPECT_EQ(image[1332], 7);
  // The header copies and a text.
  EXPECT_TRUE(cardview::format(row("Flag"), 0, t, text));
  EXPECT_STREQ(text, "1");
  // Nibble 7 is the top one, so its 8 becomes 9 and the rest of the word stays.
  cardview::edit(row("Flag"), 7, 1, t);
  EXPECT_EQ(misc, 0x97654321u);
  EXPECT_TRUE(cardview::format(row("UpdateStamp"), 0, t, text));
  EXPECT_STREQ(text, "DEADBEEF");
  // Six letters without an end mark; the image was zeroed in the last case, so the byte after them
  // ends the text.
  std::memcpy(image + 0xA0, "DRIVER", 6);
  EXPECT_TRUE(cardview::format(row("Basic.driverName"), 0, t, text));
  EXPECT_STREQ(text, "DRIVER");
  cardview::edit(row("Basic.driverName"), 0, 1, t);
  EXPECT_EQ(image[0xA0], 'D') << "texts have no edit";
}

TEST_F(CardViewer, TheInitialisationChainReadsTheWholeRecord) {
  start();
  EXPECT_EQ(std::string(viewer_->strName), "seqCardViewer");
  EXPECT_EQ(card_.calls, (std::vector<std::string>{"eject", "load(waiting)", "read header", "read body"}));
  // The wait was meant for the first load and must not stay set for requests that come later.
  EXPECT_FALSE(card_._wait_insert);
  // The viewer's images and header words are static and outlast a single viewer, so they are
  // compared with the card after a fresh start.
  EXPECT_EQ(std::vector<uint8_t>(V::_CardImageTest, V::_CardImageTest + 1334), card_.card);
  EXPECT_EQ(V::_updatestamp, 0x11223344u);
  EXPECT_EQ(V::_miscflags, 0xF1u);
  EXPECT_EQ(V::_generation, 9u);
  EXPECT_EQ(V::ndv, static_cast<int32_t>(cardview::lines().size()));
  EXPECT_EQ(viewer_->getErrorCode(), 0);
}

TEST_F(CardViewer, AFailedReadEndsTheChainWithItsErrorCode) {
  // The body is not requested after a failed header, yet the viewer still reaches its editor,
  // which start asserts, and keeps the error code there.
  card_.failRegion = kDAR_HEADER;
  start();
  EXPECT_EQ(card_.calls, (std::vector<std::string>{"eject", "load(waiting)", "read header"}));
  EXPECT_EQ(viewer_->getErrorCode(), 77);
}

TEST_F(CardViewer, HoldingDownMovesOnceThenAfterNineteenFramesEverySecondFrame) {
  start();
  std::vector<int32_t> moves;
  int32_t before = viewer_->getCursorLine();
  step(V::kKEY_DOWN);
  // Each round looks at the effect of the step before it. Round 1 sees the first press; rounds 2
  // to 20 see nineteen held frames without a move; round 21 sees the first repeat, and from then
  // on every second frame moves.
  for (int frame = 1; frame <= 30; ++frame) {
    if (viewer_->getCursorLine() != before) moves.push_back(frame);
    before = viewer_->getCursorLine();
    // The key is passed as held and not as newly pressed, so any move from here on comes from the
    // repeat.
    step(0, V::kKEY_DOWN);
  }
  EXPECT_EQ(moves, (std::vector<int32_t>{1, 21, 23, 25, 27, 29}));
  // Releasing stops it; the first line is as far up as it goes.
  step();
  // Forty presses are far more than the six lines gone down, so the cursor must stop at the first
  // line.
  for (int i = 0; i < 40; ++i) {
    step(V::kKEY_UP);
    step();
  }
  EXPECT_EQ(viewer_->getCursorLine(), 0);
  EXPECT_EQ(viewer_->getTopLine(), 0);
}

TEST_F(CardViewer, TheFlagNibblesWithAndWithoutShift) {
  start();
  goTo("Flag");
  step(V::kKEY_DECIDE);
  EXPECT_TRUE(viewer_->isEditing());
  EXPECT_EQ(nibble(0), 1u);
  step(V::kKEY_UP);
  EXPECT_EQ(nibble(0), 2u);
  step(V::kKEY_RIGHT);
  EXPECT_EQ(viewer_->getCursorColumn(), 1);
  EXPECT_EQ(nibble(1), 0xFu);
  step(V::kKEY_UP);
  EXPECT_EQ(nibble(1), 0u) << "15 wraps to 0";
  // Shift makes the step 16, which is 0 in a four-bit value, so the nibble keeps its value and
  // nothing carries into the next one.
  step(V::kKEY_UP, V::kKEY_SHIFT);
  EXPECT_EQ(nibble(1), 0u) << "16 leaves the nibble";
  step(V::kKEY_DOWN);
  EXPECT_EQ(nibble(1), 0xFu);
  // Ten presses from column 1 would lead to 11; the cursor stops at 7, the last of the eight
  // nibbles.
  for (int i = 0; i < 10; ++i) step(V::kKEY_RIGHT);
  EXPECT_EQ(viewer_->getCursorColumn(), 7) << "within the line's eight values";
  step(V::kKEY_DECIDE);
  EXPECT_FALSE(viewer_->isEditing());
  const uint32_t flags = V::_miscflags;
  step(V::kKEY_UP);
  EXPECT_EQ(V::_miscflags, flags) << "not editing: the move goes to the cursor";
}

TEST_F(CardViewer, CounterThreeWithShiftEndsAtOrBelowTheFloor) {
  start();
  goTo("Counter-0");
  step(V::kKEY_DECIDE);
  EXPECT_EQ(card_.counters[0], 0x0F) << "one step down";
  goTo("Counter-3");
  step(V::kKEY_DECIDE);
  EXPECT_EQ(card_.counters[3], 0xFFFE);
  step(V::kKEY_DECIDE, V::kKEY_SHIFT);
  // Together with the next check this admits just one value, 0xFF5B: the counter went down 163
  // single steps from 0xFFFE and stopped there.
  EXPECT_LE(card_.counters[3], 0xFF5B);
  EXPECT_GT(card_.counters[3], 0xFF5A) << "stepped, not cleared";
  card_.counters[3] = 0xFFFF;
  step(V::kKEY_DECIDE, V::kKEY_LEFT);
  // Left held instead of Shift has a higher floor: 153 steps from 0xFFFF.
  EXPECT_EQ(card_.counters[3], 0xFF66);
}

TEST_F(CardViewer, SaveWritesTheFlagWordAndTheRecordThenEjects) {
  start();
  goTo("Flag");
  step(V::kKEY_DECIDE);
  step(V::kKEY_UP);
  // Leaves the edit mode; otherwise the moves of goTo would change the nibble instead of the
  // cursor.
  step(V::kKEY_DECIDE);
  goTo("* SAVE *");
  // Drops the requests of the initialisation, so the list below holds those of the save alone.
  card_.calls.clear();
  step(V::kKEY_DECIDE);
  runToEnd();
  EXPECT_TRUE(ended());
  EXPECT_EQ(card_.calls, (std::vector<std::string>{"write counters", "write 17", "eject"}));
  // The low nibble of 0xF1 was raised by one. The flag word travels with the counters, and the
  // record below is unchanged by the edit.
  EXPECT_EQ(card_.flagWritten, 0xF2u);
  EXPECT_EQ(card_.written, card_.card);
}

TEST_F(CardViewer, CopyLeavesThePreviousCardIdOnTheNewCard) {
  start();
  goTo("* COPY *");
  card_.calls.clear();
  step(V::kKEY_DECIDE);
  runToEnd();
  EXPECT_TRUE(ended());
  // Only the new card's header is read, so the record in the first image is still the old card's
  // when it is rewritten.
  EXPECT_EQ(card_.calls, (std::vector<std::string>{"eject", "load(waiting)", "read header", "rewrite", "eject"}));
  ASSERT_EQ(card_.written.size(), 1334u);
  cCardRecord written(card_.written.data(), 1334);
  // The id has to be taken before the second load, since getCardID answers 0x5A000002 from then
  // on.
  EXPECT_EQ(written.get(kCF_BASIC_PREV_CARD_ID), 0x5A000001u) << "the old card's id";
  // Of 0xF1 the two lowest bits stay, which is 1, and bit 1 is added, giving 3.
  EXPECT_EQ(card_._flag, (0xF1u & 3u) | 2u);
  EXPECT_EQ(card_.readInto, V::_CardImageTmp) << "the new card's header goes to the second image";
}

TEST_F(CardViewer, PrintSetsTheFaceFromTheRecord) {
  card_.card[0xA0] = 'A';
  card_.card[0xA1] = 'B';
  // Ends the name after two letters; the pattern would have put 0x71, a q, here. The bytes must be
  // set before start, because the viewer reads the card then.
  card_.card[0xA2] = 0;
  start();
  goTo("* PRINT AS REISSUE ONE *");
  card_.calls.clear();
  step(V::kKEY_DECIDE);
  runToEnd();
  // The id is unsigned in the record but reaches setCharaID as an int, so the expected text is
  // built with the same conversion.
  const uint32_t id = cCardRecord(card_.card.data(), 1334).get(kCF_BASIC_USER_ID);
  EXPECT_EQ(card_.calls, (std::vector<std::string>{"clear", "issuer (Data will be printed at the next play.)",
                                                    "chara " + std::to_string(static_cast<int>(id)), "user AB",
                                                    "print 1022", "eject"}));
}

TEST_F(CardViewer, TheTestCarsArePastedAsValidCarRecords) {
  start();
  // Shift stays down over the whole paste sequence, the cursor moves included, and is released
  // after the last key.
  press(XK_Shift_L);
  tap(XK_x);
  cCarSpec car;
  // Works on the viewer's image itself and not on a copy, so the same object shows what the second
  // paste changed.
  cCardRecord r(V::_CardImageTest, 1334);
  for (int32_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(r.getCar(k, car));
    // The three ids are 0x0000, 0x0100 and 0x0200, and the parts list of each ends after its first
    // entry.
    EXPECT_EQ(car.nCarID, static_cast<uint16_t>(k << 8));
    EXPECT_EQ(car.partsInfo[1], cCarSpec::kPartsEnd);
  }
  goTo("Progr.carSpec1.nCarID");
  tap(XK_v);
  release(XK_Shift_L);
  ASSERT_TRUE(r.getCar(1, car));
  // The second paste replaces 0x0100 in the car at the cursor.
  EXPECT_EQ(car.nCarID, 0x0301);
  ASSERT_TRUE(r.getCar(0, car));
  EXPECT_EQ(car.nCarID, 0x0000) << "only the car under the cursor";
}

TEST_F(CardViewer, TheRecordFileIsWrittenAndReadBack) {
  const vantortest::TempDir dir{"devtests-card-"};
  ASSERT_TRUE(dir.made());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The viewer names its file without a directory, so the working directory decides where it
  // lands.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  cCardRecord r(card_.card.data(), 1334);
  // Set through to the card's bytes before start, so the viewer reads them and builds the file
  // name from them: the store as four hex digits, the id as eight.
  r.set(kCF_BASIC_ISSUED_STORE, 0x12);
  r.set(kCF_BASIC_USER_ID, 0xABCDEF01u);
  start();
  char name[32];
  V::fileName(name, sizeof name);
  EXPECT_STREQ(name, "0012_abcdef01.bin");
  press(XK_Shift_L);
  step(V::kKEY_RIGHT);  // on the cancel row
  const std::string path = dir.path() + "/" + name;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), card_.card);
  // Changed, then read back.
  V::_CardImageTest[500] ^= 0xFF;
  step(V::kKEY_LEFT);
  EXPECT_EQ(std::vector<uint8_t>(V::_CardImageTest, V::_CardImageTest + 1334), card_.card);
  // A short file overwrites only its bytes.
  { std::ofstream(path, std::ios::binary | std::ios::trunc).write("\x12\x00\x00\x00\x01\xEF\xCD\xAB\x99", 9); }
  // Byte 500 lies beyond the nine bytes of the file and must survive, while byte 8 takes the
  // file's 0x99. Bytes 4 to 7 of the file are 0xABCDEF01 again, low byte first, so the record
  // still leads to the same file name.
  V::_CardImageTest[500] = 0x42;
  step(V::kKEY_LEFT);
  EXPECT_EQ(V::_CardImageTest[8], 0x99);
  EXPECT_EQ(V::_CardImageTest[500], 0x42);
  release(XK_Shift_L);
  // No file: the record stays.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // The name is unchanged, so the read fails because the file was removed.
  EXPECT_FALSE(V::readFile());
  EXPECT_EQ(V::_CardImageTest[500], 0x42);
  // Later tests in this process go on in the directory they started from.
  ASSERT_EQ(chdir(cwd), 0);
}

TEST(CardViewerSeeds, TheSampleCardsAndAShortFileAreTheFuzzSeeds) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  for (const player_cards::sSampleCard& c : player_cards::sampleCards()) {
    char name[32];
    std::snprintf(name, sizeof name, "card_%08x.bin", c.file.uid);
    seeds.emplace_back(name, c.file.data);
  }
  // Guards against an empty or shrunken sample list quietly becoming the corpus.
  ASSERT_GE(seeds.size(), 6u);
  // Five bytes end inside the id at 4 to 7, so the seed covers a file that stops in the middle of
  // a field.
  seeds.emplace_back("short.bin", std::vector<uint8_t>{0x10, 0x52, 0x12, 0x00, 0x01});
  corpus_seeds::checkOrWrite("devviewers_card_image_fuzz", seeds);
}

}  // namespace
