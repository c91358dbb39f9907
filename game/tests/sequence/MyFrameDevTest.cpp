// The developer's card-frame test: its picks from the calendars (no file, nothing qualifying,
// the fallback year, the play count choosing the first kind and the order, the 15th moving to
// the next month's file), the random avatar's draws, and the test driven frame by frame on the
// 2D layer: back from the first item lands on the keep item, a decision ends the test.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <set>

#include "engine/math/zirn_random_core.h"
#include "engine/system/Interface.h"
#include "files/FileManager.h"
#include "game/devtests/DevToolTable.h"
#include "game/devviewers/MyFrameTestController.h"
#include "game/devviewers/SeqMyFrameTest.h"
#include "game/sequence/aftergame/FrameCalendar.h"
#include "game/sequence/aftergame/SeqMyFrame.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/WallClock.h"
#include "game/util/ui/UITextBox.h"
#include "game/playerdata/Avatar.h"
#include "tools/mkavatar/AvatarWriter.h"
#include "platform/tests/TempDir.h"

namespace entry_test {
namespace {

// Checks the card-frame test on three levels: its static pick and draw functions, the sequence run
// frame by frame, and its developer panel. Calendar files are written into a temporary directory
// and read back through the picks, with the date coming from a replaceable clock. Random results
// are compared with a std::mt19937 given the same seed, so the number and order of draws matter as
// much as the ranges. The play count, data directory, clock source and panel selections are
// static, which is why the fixtures and several tests put them back afterwards.
const std::string O = "\x81\x9B";
const std::string X = "\x81\x7E";

// A line of the id, four kind fields and twelve month fields ('o' marked).
std::string line(const std::string& id, const std::string& kinds, const std::string& months) {
  std::string out = id;
  // Any letter other than 'o' gives the second mark. For example, line("7", "oxxx",
  // "xoxxxxxxxxxx") is frame 7, offered for kind 0 in February only.
  for (char k : kinds) out += "," + (k == 'o' ? O : X);
  for (char m : months) out += "," + (m == 'o' ? O : X);
  return out;
}

// One frame per kind, every month: kind k offers frame 10 + k (+ base).
std::string kindFile(int base) {
  std::string text;
  const char* kinds[4] = {"oxxx", "xoxx", "xxox", "xxxo"};
  // The four ids do not overlap, so a picked id tells both its kind and its file: base 0 gives 10
  // to 13, base 20 gives 30 to 33.
  for (int k = 0; k < 4; ++k) text += line(std::to_string(base + 10 + k), kinds[k], "oooooooooooo") + "\n";
  return text;
}

class MyFrameDevFiles : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/MYFRAME");
    // The static holds a bare pointer into this fixture's string, so TearDown has to clear it
    // before the fixture is destroyed.
    seqMyFrameTest::_pDataDir = dataDir_.c_str();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Together with the UTC zone set above, this fixes the local date, so a second count written
    // in a test means the same day and month on any machine.
    cWallClock::setSource(clock);
  }
  void TearDown() override {
    cWallClock::setSource(nullptr);
    ::unsetenv("TZ");
    ::tzset();
    seqMyFrameTest::_pDataDir = nullptr;
    seqMyFrameTest::_uPlayCount = 0;
  }
  void write(int year, const std::string& text) {
    std::ofstream(framecalendar::fileName(year, dataDir_.c_str()), std::ios::binary) << text;
  }
  // Static because the clock source is a plain function without a fixture to read from. The value
  // is not reset between tests, so a test that depends on the date sets it itself.
  static inline uint32_t clock_ = 0;
  static uint32_t clock() { return clock_; }
  // Must stay declared before dataDir_, which is initialised from its path.
  const vantortest::TempDir dir_{"myframe-dev-"};
  const std::string dataDir_ = dir_.path();
};

TEST_F(MyFrameDevFiles, NoFileGivesMinusOneNothingQualifyingZeroAndTheFallbackYearStandsIn) {
  // The arguments are year, month and kind. -1 means that no calendar could be read, while 0 means
  // that one was read but no row qualified.
  EXPECT_EQ(seqMyFrameTest::getNewMyFrameID(2011, 1, 0), -1);
  // A circle followed by a space is not the circle.
  write(2009, line("7", "oxxx", "xoxxxxxxxxxx") + "\n" + "8," + O + ",x,x,x," + O + " ,x,x,x,x,x,x,x,x,x,x,x\n");
  EXPECT_EQ(seqMyFrameTest::getNewMyFrameID(2011, 1, 0), 0) << "January: only the circle and a space";
  EXPECT_EQ(seqMyFrameTest::getNewMyFrameID(2011, 2, 0), 7) << "the 2009 file stands in";
  // Once a file for the asked year exists it wins over the 2009 one: the same January query that
  // gave 0 now gives 9.
  write(2011, line("9", "oxxx", "oxxxxxxxxxxx") + "\n");
  EXPECT_EQ(seqMyFrameTest::getNewMyFrameID(2011, 1, 0), 9);
}

TEST_F(MyFrameDevFiles, ThePlayCountChoosesTheFirstKindAndTheOrder) {
  EXPECT_EQ(seqMyFrameTest::firstOfferKind(2), 1);
  EXPECT_EQ(seqMyFrameTest::firstOfferKind(3), 0);
  clock_ = 1275350400;  // 1 June 2010, 00:00 UTC: June from the 2010 file
  write(2010, kindFile(0));
  struct Case {
    uint32_t count;
    uint8_t first;  // the first kind's frame
  };
  // The three picks are the first kind, then kind 2, then kind 3. Count 2 starts with kind 1 and
  // so offers 11, 12, 13; count 3 starts with kind 0 and offers 10, 12, 13.
  for (const Case c : {Case{2, 11}, Case{3, 10}, Case{4, 11}, Case{7, 10}}) {
    seqMyFrameTest::_uPlayCount = c.count;
    seqMyFrameTest t;
    // This call also fills aucOffer, so it has to come before the slots are read below.
    EXPECT_EQ(t.getNewMyFrameID(), 13) << "the last pick is of kind 3";
    // The order is the first draw of the generator seeded with the play count.
    std::mt19937 mt(c.count);
    // One of six orders of the three slots. order[i] is the slot that receives pick i, so the
    // checks look offers up through it and not by position.
    const int32_t* order = seqMyFrame::kOrders[(mt() & 0xFFFF) % 6];
    EXPECT_EQ(t.aucOffer[order[0]], c.first) << c.count;
    EXPECT_EQ(t.aucOffer[order[1]], 12) << c.count;
    EXPECT_EQ(t.aucOffer[order[2]], 13) << c.count;
  }
}

TEST_F(MyFrameDevFiles, The15thOfDecember2010PicksFromThe2011FilesJanuary) {
  write(2010, kindFile(0));
  write(2011, kindFile(20));
  struct Case {
    uint32_t seconds;
    uint8_t last;
  };
  // 14 December 2010 still offers December of 2010; the 15th January of 2011.
  for (const Case c : {Case{1292284800, 13}, Case{1292371200, 33}}) {
    clock_ = c.seconds;
    seqMyFrameTest t;
    // The last pick is of kind 3, so it is base + 13: 13 from the 2010 file and 33 from the 2011
    // file, whose base is 20.
    EXPECT_EQ(t.getNewMyFrameID(), c.last) << c.seconds;
  }
  // No file at all: every offer is the 8-bit 255.
  std::filesystem::remove_all(dir_.path() + "/MYFRAME");
  seqMyFrameTest t;
  // The return value keeps the plain -1; only the stored offers are narrowed to eight bits.
  EXPECT_EQ(t.getNewMyFrameID(), -1);
  // A set of the three slots equals {255} only if all of them hold 255.
  EXPECT_EQ(std::set<uint8_t>(t.aucOffer, t.aucOffer + 3), std::set<uint8_t>{255});
}

TEST(MyFrameDevAvatar, SevenItemsDrawnInTheirOrderWithinTheirRanges) {
  for (uint32_t seed : {1u, 77u, 4242u, 99999u}) {
    _sRandom::initRandMT(seed);
    int32_t items[seqMyFrameTest::kAvatarItems] = {};
    seqMyFrameTest::randomAvatar(items);
    // The same draws on the standard Mersenne twister: one per item, one more after items 1, 4
    // and 5 deciding whether they stay.
    std::mt19937 mt(seed);
    // Only the low 16 bits of a draw are used, before the modulo. A full 32-bit value would give
    // other items from the same seed.
    const auto x = [&mt] { return static_cast<int32_t>(mt() & 0xFFFF); };
    int32_t want[7];
    want[0] = x() % 20 + 1;
    want[1] = x() % 121 + 22;
    // The deciding roll runs from 1 to 99, and 4 or less removes the item: x() = 3 gives 4 and
    // clears it, x() = 4 gives 5 and keeps it. The roll is drawn in either case, so an avatar
    // always takes ten draws and the later items do not shift.
    if (x() % 99 + 1 <= 4) want[1] = 0;
    want[2] = x() % 38 + 144;
    want[3] = x() % 33 + 183;
    want[4] = x() % 39 + 217;
    if (x() % 99 + 1 <= 79) want[4] = 0;
    want[5] = x() % 13 + 257;
    if (x() % 99 + 1 <= 69) want[5] = 0;
    want[6] = x() % 117 + 271;
    EXPECT_EQ(std::vector<int32_t>(items, items + 7), std::vector<int32_t>(want, want + 7)) << seed;
  }
}

class MyFrameDevStep : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure is checked
    // here before modules_ is used.
    if (HasFatalFailure()) return;
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
  }
  void TearDown() override {
    // The sequence manager was built on the base fixture's modules_, so it goes before the base is
    // torn down.
    seqs_.reset();
    seqMyFrameTest::_uPlayCount = 0;
    EntryFixture::TearDown();
  }
  seqMyFrameTest* begin() {
    seq_ = new seqMyFrameTest();
    slot_ = seqs_->regist(seq_, -1, true);
    return seq_;
  }
  // Null when the slot holds no sequence or one of another type; the run helpers below rely on
  // this.
  seqMyFrameTest* seq() const { return dynamic_cast<seqMyFrameTest*>(seqs_->getSequence(slot_)); }
  void frame(uint32_t pressed = 0) {
    // File requests are advanced before the step, so that loading can progress while the sequence
    // waits for it.
    gorlan::FileManager::_pInstance->execute();
    step(pressed);
  }
  bool runUntilPhase(int32_t phase, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (seq() == nullptr) return false;
      // The phase is tested before a frame is run, so the sequence is left on the first frame
      // boundary where the phase is seen.
      if (seq()->slPhase == phase) return true;
      frame();
    }
    return false;
  }
  bool runUntilEnd(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      // Compares addresses only and never follows seq_, which may already have been deleted when
      // the test has ended.
      if (seq() != seq_) return true;
      frame();
    }
    return false;
  }
  seqMyFrameTest* seq_ = nullptr;
  int32_t slot_ = -1;
};

TEST_F(MyFrameDevStep, BackFromTheFirstItemLandsOnKeepAndTheDecisionEndsTheTest) {
  begin();
  ASSERT_TRUE(runUntilPhase(seqMyFrameTest::kPHASE_SELECT));
  // Three offered frames and the keep item, which is last at index 3.
  ASSERT_EQ(seq()->pSelector->getSize(), 4);
  EXPECT_EQ(seq()->pSelector->putList(0, 0, "", true), 4) << "the list printer only counts";
  EXPECT_EQ(seq()->pSelector->getCursor(), 0);
  frame(seqMyFrameTest::kBTN_BACK);
  EXPECT_EQ(seq()->pSelector->getCursor(), 3);
  EXPECT_STREQ(seq()->pSelector->getCurrentData()->pszName, seqMyFrameTest::kKeepText);
  frame(seqMyFrameTest::kBTN_FORWARD);
  EXPECT_EQ(seq()->pSelector->getCursor(), 0);
  frame(seqMyFrameTest::kBTN_BACK);
  // START is pressed on the keep item; the extra frame without buttons lets the phase change take
  // effect before it is checked.
  frame(cUi::kBTN_START);
  frame();
  EXPECT_EQ(seq()->slPhase, seqMyFrameTest::kPHASE_DECIDE);
  EXPECT_EQ(seq()->ucChosenFrame, 0) << "the keep item's frame id";
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
  // Back, forward and back again make three moves; the START press adds none.
  EXPECT_EQ(sound_.count("cursol_move"), 3);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(seqMyFrameTest::_uPlayCount, 1u) << "the ended test counted its play";
}

// The developer menu's row "My Frame Test" (mode 24) and the developer entry reach the test.
TEST(MyFrameDevTool, ModeTwentyFourAndItsNameMakeTheTest) {
  const sDevTool* byMode = devtool::byMode(24);
  ASSERT_NE(byMode, nullptr);
  EXPECT_STREQ(byMode->szName, "seqMyFrameTest");
  EXPECT_EQ(devtool::byName("seqMyFrameTest"), byMode);
  // The creator returns a bare pointer that the caller owns.
  std::unique_ptr<cSequence> made(byMode->pfnCreate());
  EXPECT_NE(dynamic_cast<seqMyFrameTest*>(made.get()), nullptr);
  // The object is destroyed before the play count is cleared, so nothing it does to the count on
  // its way out reaches a later test.
  made.reset();
  seqMyFrameTest::_uPlayCount = 0;
}

}  // namespace
}  // namespace entry_test

namespace entry_test {
namespace {

TEST(MyFrameDevPanel, KindStepsAndTheStripAroundTheHoveredCell) {
  using C = cMyFrameTestController;
  struct Step {
    int32_t from;
    bool up;
    int32_t to;
  };
  // The kinds lie in a row, BODY0, NONE, BODY1. Up moves towards BODY1, down towards BODY0, and
  // both ends hold instead of wrapping.
  const Step steps[] = {
      {C::kKIND_NONE, true, C::kKIND_BODY1},  {C::kKIND_BODY1, true, C::kKIND_BODY1},
      {C::kKIND_BODY1, false, C::kKIND_NONE}, {C::kKIND_NONE, false, C::kKIND_BODY0},
      {C::kKIND_BODY0, false, C::kKIND_BODY0}, {C::kKIND_BODY0, true, C::kKIND_NONE},
  };
  for (const Step& s : steps) EXPECT_EQ(C::stepKind(s.from, s.up), s.to) << s.from << (s.up ? " up" : " down");
  struct Strip {
    int32_t n, count;
    std::vector<int32_t> cells;
  };
  // The hovered cell n sits in the middle and the strip wraps at both ends: with n = 0 of 10, the
  // first cell is 0 - 2, which becomes 8. With a single design all five cells show it.
  const Strip strips[] = {{0, 10, {8, 9, 0, 1, 2}}, {9, 10, {7, 8, 9, 0, 1}}, {4, 10, {2, 3, 4, 5, 6}}, {0, 1, {0, 0, 0, 0, 0}}};
  for (const Strip& s : strips) {
    std::vector<int32_t> got;
    for (int32_t k = 0; k < C::kStrip; ++k) got.push_back(C::stripCell(s.n, k, s.count));
    EXPECT_EQ(got, s.cells) << s.n << " of " << s.count;
  }
}

TEST(MyFrameDevPanel, BodyTypeZeroItemsDrawnInTheirOrder) {
  for (const bool rolls : {false, true}) {
    _sRandom::initRandMT(31337);
    int32_t items[7] = {};
    cMyFrameTestController::drawBody0(items, rolls);
    std::mt19937 mt(31337);
    const auto x = [&mt] { return static_cast<int32_t>(mt() & 0xFFFF); };
    int32_t want[7];
    want[0] = x() % 23 + 1;
    want[1] = x() % 116 + 25;
    // With rolls off the && skips x() altogether, so seven numbers are drawn instead of ten and
    // the later items come from different draws.
    if (rolls && x() % 99 + 1 <= 4) want[1] = 0;
    want[2] = x() % 37 + 142;
    want[3] = x() % 45 + 180;
    want[4] = x() % 38 + 226;
    if (rolls && x() % 99 + 1 <= 79) want[4] = 0;
    want[5] = x() % 13 + 265;
    if (rolls && x() % 99 + 1 <= 69) want[5] = 0;
    want[6] = x() % 111 + 279;
    EXPECT_EQ(std::vector<int32_t>(items, items + 7), std::vector<int32_t>(want, want + 7)) << rolls;
  }
}

// A frame file of four designs (ids 4 to 7, each with a back picture) of the panel's own.
class MyFrameDevPanelOnData : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    std::vector<mkavatar::Frame> frames;
    for (int32_t id = 4; id <= 7; ++id) {
      mkavatar::Frame f;
      f.id = id;
      // The id is in the low byte of the fill, so each design's picture differs from the others.
      f.back.assign(65536, 0x10203000u + static_cast<uint32_t>(id));
      frames.push_back(f);
    }
    std::filesystem::create_directories(dir_.path() + "/MYFRAME");
    const std::vector<uint8_t> bytes = mkavatar::encodeFrameFile(frames);
    std::ofstream(dir_.path() + "/MYFRAME/myfout.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    setAvatarDataRoot(root_.c_str());
  }
  void TearDown() override {
    setAvatarDataRoot(nullptr);
    // These selections are static and would otherwise preselect items in the next test's panel.
    for (int32_t& s : cMyFrameTestController::gSelectMyFrame) s = 0;
    EntryFixture::TearDown();
  }
  const vantortest::TempDir dir_{"myframe-panel-"};
  const std::string root_ = dir_.path() + "/";
};

TEST_F(MyFrameDevPanelOnData, TheSizeStartsAt256TheGridFillsFromTheLastAndSelectionsAreKept) {
  auto panel = std::make_unique<cMyFrameTestController>();
  ASSERT_EQ(panel->slDesigns, 4) << "every design of the frame file";
  EXPECT_EQ(panel->aslFrameId[0], 4);
  EXPECT_EQ(panel->aslFrameId[3], 7);
  EXPECT_EQ(panel->getMyFrameSize(), 256);
  EXPECT_EQ(panel->slPending, panel->slDesigns);
  // Each update fills one cell, counting down: the first of four fills cell 3 and leaves 3
  // pending, the fourth fills cell 0 and leaves none.
  for (int32_t filled = 1; filled <= panel->slDesigns; ++filled) {
    panel->update();
    EXPECT_EQ(panel->slPending, panel->slDesigns - filled);
    EXPECT_NE(panel->apGridTexture[panel->slDesigns - filled], nullptr) << "cell " << panel->slDesigns - filled;
    if (filled < panel->slDesigns) {
      EXPECT_EQ(panel->apGridTexture[0], nullptr) << "cell 0 comes last";
    }
  }
  EXPECT_NE(panel->pPreviewTexture, nullptr) << "the first update shows the preview";
  // The keep-avatar flag keeps the avatar while the design changes.
  if (panel->pDesigns->getItemNumber() > 1) {
    panel->bKeepAvatar = true;
    // A copy, because the update below could change the array in place.
    const std::vector<int32_t> before(panel->aslBody0, panel->aslBody0 + 7);
    panel->pDesigns->setSelectedItemByIndex(1);
    panel->update();
    EXPECT_EQ(std::vector<int32_t>(panel->aslBody0, panel->aslBody0 + 7), before);
  }
  // The lists' selections outlive the panel.
  const uint32_t last = panel->apList[2]->getItemNumber() - 1;
  panel->apList[2]->setSelectedItemByIndex(last);
  const int32_t frame = panel->getMyFrameNo(2);
  // The selection has to be in the static by the time this returns: the assignment below
  // constructs the new panel before it deletes the old one.
  panel->destroy();
  EXPECT_EQ(cMyFrameTestController::gSelectMyFrame[2], static_cast<int32_t>(last));
  panel = std::make_unique<cMyFrameTestController>();
  EXPECT_EQ(panel->getMyFrameNo(2), frame);
  EXPECT_EQ(panel->getMyFrameNo(7), 0) << "no such list";
  panel->destroy();
}

// The panel comes with the test only while the developer key (F1) is held.
TEST_F(MyFrameDevPanelOnData, TheDeveloperKeyHeldAtConstructionBringsThePanel) {
  {
    seqMyFrameTest plain;
    EXPECT_EQ(plain.pController, nullptr);
  }
  _sInterface::onKeyPress((XK_F1 & 0xff) + 8, XK_F1);
  // The key event shows in getStatus only after execute has run, so it must come before the test
  // object is constructed.
  _sInterface::execute();
  ASSERT_NE(_sInterface::getStatus(0) & seqMyFrameTest::kDEVELOPER_KEY, 0u);
  {
    seqMyFrameTest held;
    ASSERT_NE(held.pController, nullptr);
    EXPECT_EQ(held.pController->slDesigns, 4);
  }
  // The key state is shared by the whole process, so the release, with the same key code, and
  // another execute keep later tests from getting a panel.
  _sInterface::onKeyRelease((XK_F1 & 0xff) + 8, XK_F1);
  _sInterface::execute();
  seqMyFrameTest::_uPlayCount = 0;
}

}  // namespace
}  // namespace entry_test
