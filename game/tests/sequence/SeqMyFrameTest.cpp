// The card frame choice: the frame calendar reader on good and broken files, the draw among the
// candidates, the offer month of the cabinet's local date and its file year, the fallbacks when
// files are missing, the same order for the same card and stamps, and the step driven frame by
// frame on the 2D layer: no input takes the first candidate, the keep item marks the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "files/FileManager.h"
#include "game/playerdata/Player.h"
#include "game/sequence/aftergame/FrameCalendar.h"
#include "game/sequence/aftergame/SeqMyFrame.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/WallClock.h"
#include "platform/tests/TempDir.h"
#include "tools/mkavatar/AvatarWriter.h"

namespace entry_test {
namespace {

// Tests the frame choice from the calendar text up to the running step. The first tests feed text
// or numbers straight to the calendar functions; a small fixture then writes calendar files into a
// temporary directory to check which year's file is read. The step's own fixture adds a fixed
// clock, a fixed time zone and three generated calendars, so the offer month is known before a
// sequence starts. The directory pointer, clock source and time zone outlive a test object and are
// therefore cleared in TearDown.
const std::string O = "\x81\x9B";
// line() writes this mark for each character other than 'o'; a field counts as set only if it
// equals O exactly.
const std::string X = "\x81\x7E";

// A line of the id, four kind fields and twelve month fields.
std::string line(const std::string& id, const std::string& kinds, const std::string& months) {
  std::string out = id;
  for (char k : kinds) out += "," + (k == 'o' ? O : X);
  for (char m : months) out += "," + (m == 'o' ? O : X);
  return out;
}

TEST(FrameCalendar, LinesAreReadFieldByFieldWhateverTheyHold) {
  const std::string text =
      "// comment " + O + "\n" +                                          //
      line("5", "oxxx", "oxxxxxxxxxxx") + "\r\n" +                       // kind 0, January
      line("0x10", "oxxx", "oxxxxxxxxxxx") + ",extra,fields\n" +         // hex id, extra fields
      line("300", "oxxx", "oxxxxxxxxxxx") + "\n" +                       // cut to 8 bits: 44
      "7," + O + "\n" +                                                  // fields missing
      "8," + O + "x," + O + O + "," + O + "," + O + "," + O + "\n" +     // marks not exact
      line("99999999999999999999999999999999999999999999999999999999999999999999", "oxxx", "oxxxxxxxxxxx") +
      "\n" + "\n\n" + line("9", "xxxo", "xxxxxxxxxxxo");                   // no newline at the end
  const auto ids = framecalendar::candidates(text.data(), text.size(), 1, 0);
  // 300 keeps its low 8 bits, 300 - 256 = 44, and the overlong number ends as 255. The lines with
  // missing or inexact marks give no id, but they must not stop the reader before the lines after
  // them.
  EXPECT_EQ(ids, (std::vector<uint8_t>{5, 0x10, 44, 255}));
  EXPECT_EQ(framecalendar::candidates(text.data(), text.size(), 12, 3), (std::vector<uint8_t>{9}));
  EXPECT_TRUE(framecalendar::candidates(text.data(), text.size(), 2, 0).empty());
  // Months run from 1 to 12 and kinds from 0 to 3; these pairs lie just outside each end and must
  // give an empty list, not a read of some other field.
  for (const auto& [month, kind] : std::vector<std::pair<int, int>>{{0, 0}, {13, 0}, {1, -1}, {1, 4}}) {
    EXPECT_TRUE(framecalendar::candidates(text.data(), text.size(), month, kind).empty()) << month << "/" << kind;
  }
  // A file cut anywhere never reads past its end.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    // The part is copied into a buffer of its own size, so that reading past the cut leaves the
    // allocation, where a memory checker can notice it; the returned ids are not compared.
    const std::vector<char> part(text.begin(), text.begin() + static_cast<long>(cut));
    framecalendar::candidates(part.data(), part.size(), 1, 0);
  }
  EXPECT_TRUE(framecalendar::candidates(nullptr, 10, 1, 0).empty());
}

TEST(FrameCalendar, TheDrawCountsOnlyNonZeroIdsAndAPlaceBeyondThemGivesZero) {
  struct Case {
    std::vector<uint8_t> ids;
    uint32_t random;
    uint8_t id;
  };
  // Zeros stay in the list but are skipped when places are counted, and the place is not wrapped
  // round the shorter count: for {0, 5, 6} place 2 gives 0, where 2 % 2 would have given 5.
  const Case cases[] = {
      {{}, 5, 0},
      {{4, 5, 6}, 0x10001, 5},    // low 16 bits 1
      {{4, 5, 6}, 0xFFFF0002, 6},  // high bits ignored
      {{0, 5, 6}, 0, 5},          // place 0 of the non-zero ids
      {{0, 5, 6}, 2, 0},          // place 2 lies beyond the two non-zero ids
      {{0, 0}, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(framecalendar::pick(c.ids, c.random), c.id) << c.random;
}

TEST(FrameCalendar, OfferMonthAndFileYear) {
  struct Case {
    int year, month, day;
    int offerYear, offerMonth;
  };
  // From the 15th on, the next month is offered: 15 December 2010 becomes January 2011, so the
  // year moves too, while the 14th still belongs to December.
  const Case cases[] = {{2010, 12, 15, 2011, 1}, {2010, 12, 14, 2010, 12}, {2010, 3, 1, 2010, 3}, {2009, 6, 20, 2009, 7}};
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    int32_t y = 0, m = 0;
    seqMyFrame::offerMonth(t, y, m);
    EXPECT_EQ(y, c.offerYear) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(m, c.offerMonth);
  }
  EXPECT_EQ(framecalendar::fileYear(2011), 2011);
  EXPECT_EQ(framecalendar::fileYear(2010), 2010);
  EXPECT_EQ(framecalendar::fileYear(2009), 2009);
  // The cycle starts again after 2011: 2012 reads the 2009 file and 2013 the 2010 one.
  EXPECT_EQ(framecalendar::fileYear(2012), 2009);
  EXPECT_EQ(framecalendar::fileYear(2013), 2010);
}

TEST(FrameCalendar, TheDataTreesCalendarsOfferEveryKindButInTheirEmptyMonth) {
  for (int year = 2009; year <= 2011; ++year) {
    const std::string text = mkavatar::makeFrameCalendar(year);
    for (int month = 1; month <= 12; ++month) {
      for (int kind = 0; kind < 4; ++kind) {
        const auto ids = framecalendar::candidates(text.data(), text.size(), month, kind);
        // Compared both ways: the empty month must have no candidates, and each of the other
        // eleven must have at least one for each kind.
        EXPECT_EQ(ids.empty(), month == mkavatar::emptyCalendarMonth(year)) << year << "/" << month << "/" << kind;
        for (uint8_t id : ids) EXPECT_TRUE(id >= 1 && id <= 3) << "a frame of the frame file";
      }
    }
  }
}

class FrameFiles : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/MYFRAME");
    // The pointer refers to dataDir_'s buffer, so it must be cleared before the fixture and its
    // string are destroyed.
    seqMyFrame::_pDataDir = dataDir_.c_str();
  }
  void TearDown() override { seqMyFrame::_pDataDir = nullptr; }
  void write(int year, const std::string& text) {
    std::ofstream(framecalendar::fileName(year, dataDir_.c_str()), std::ios::binary) << text;
  }
  // Declared before dataDir_, because members are initialised in this order and the path is taken
  // from the directory.
  const vantortest::TempDir dir_{"myframe-"};
  const std::string dataDir_ = dir_.path();
};

TEST_F(FrameFiles, AMissingYearFallsBackTo2009AndNoFileGives255) {
  EXPECT_EQ(seqMyFrame::getNewMyFrameID(2011, 1, 0), framecalendar::kNoFrame);
  write(2009, line("7", "oxxx", "oxxxxxxxxxxx") + "\n");
  EXPECT_EQ(seqMyFrame::getNewMyFrameID(2011, 1, 0), 7) << "the 2009 file stands in";
  // 0 and kNoFrame differ: 0 means a file was read but offered nothing, kNoFrame that no file was
  // found.
  EXPECT_EQ(seqMyFrame::getNewMyFrameID(2011, 2, 0), 0) << "no line for the month";
  write(2011, line("9", "oxxx", "oxxxxxxxxxxx") + "\n");
  EXPECT_EQ(seqMyFrame::getNewMyFrameID(2011, 1, 0), 9);
}

class MyFrameStep : public EntryFixture {
protected:
  static inline uint32_t clock_ = 0;
  static uint32_t clock() { return clock_; }
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(dir_.path() + "/MYFRAME");
    seqMyFrame::_pDataDir = dataDir_.c_str();
    for (int year = 2009; year <= 2011; ++year) {
      std::ofstream(framecalendar::fileName(year, dataDir_.c_str()), std::ios::binary) << mkavatar::makeFrameCalendar(year);
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // With the zone set to UTC this is the first second of the 15th, the earliest moment that
    // offers January from the 2011 calendar.
    clock_ = 1292371200;  // 15 December 2010, 00:00 UTC
    cWallClock::setSource(clock);
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
  }
  void TearDown() override {
    seqs_.reset();
    cWallClock::setSource(nullptr);
    ::unsetenv("TZ");
    ::tzset();
    seqMyFrame::_pDataDir = nullptr;
    EntryFixture::TearDown();
  }
  seqMyFrame* begin() {
    seq_ = new seqMyFrame();
    slot_ = seqs_->regist(seq_, -1, true);
    return seq_;
  }
  seqMyFrame* seq() const { return dynamic_cast<seqMyFrame*>(seqs_->getSequence(slot_)); }
  void frame(uint32_t pressed = 0) {
    gorlan::FileManager::_pInstance->execute();
    step(pressed);
  }
  int32_t runUntilPhase(int32_t phase, int limit = 2000) {
    int32_t ms = 0;
    for (int i = 0; i < limit; ++i) {
      if (seq() == nullptr) return -1;
      if (seq()->slPhase == phase) return ms;
      frame();
      ms += kFrameMs;
    }
    return -1;
  }
  bool runUntilEnd(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (seq() != seq_) return true;
      frame();
    }
    return false;
  }
  cPlayerData& player() { return session_->pPlayer->playerData; }

  const vantortest::TempDir dir_{"myframe-step-"};
  const std::string dataDir_ = dir_.path();
  seqMyFrame* seq_ = nullptr;
  int32_t slot_ = -1;
};

TEST_F(MyFrameStep, The15thOfDecemberOffersJanuaryFromThe2011FileInTheSameOrderForTheSameCard) {
  player().cardID = 4321;
  player().eventRecord.usStampWord = 0x8003;  // three stamps; bit 15 is not part of the count
  seqMyFrame a;
  a.getNewMyFrameID();
  seqMyFrame b;
  b.getNewMyFrameID();
  EXPECT_EQ(std::vector<uint8_t>(a.aucCandidate, a.aucCandidate + 3), std::vector<uint8_t>(b.aucCandidate, b.aucCandidate + 3));
  // The draws by hand on the standard Mersenne twister: the seed, the order, then one draw per
  // position from January of 2011.
  std::mt19937 mt(4321u * 4096u + 3u);
  // The first draw picks one of six orders. The seed is the card id times 4096 plus the stamp
  // count, 4321 * 4096 + 3 = 17698819, so the same card and count repeat the same draws.
  const int32_t* order = seqMyFrame::kOrders[(mt() & 0xFFFF) % 6];
  const std::string text = mkavatar::makeFrameCalendar(2011);
  uint8_t want[3];
  const int kinds[3] = {0, 2, 3};  // an odd count: kind 0 first
  for (int p = 0; p < 3; ++p) {
    // The kinds are drawn in fixed order and only their places change: draw p lands at order[p].
    // Each draw takes one more number from the generator, so an extra or missing call would shift
    // those after it.
    want[order[p]] = framecalendar::pick(framecalendar::candidates(text.data(), text.size(), 1, kinds[p]),
                                         static_cast<uint32_t>(mt()));
  }
  EXPECT_EQ(std::vector<uint8_t>(a.aucCandidate, a.aucCandidate + 3), std::vector<uint8_t>(want, want + 3));
  // Another stamp count may give another order, the same count never.
  player().eventRecord.usStampWord = 4;
  seqMyFrame c;
  c.getNewMyFrameID();
  for (uint8_t id : c.aucCandidate) EXPECT_TRUE(id >= 1 && id <= 3);
}

TEST_F(MyFrameStep, NoInputTakesTheFirstCandidateAfterOneAndAHalfPlusSixteenSeconds) {
  player().avatar.frameId = 2;
  begin();
  // Timing starts at the wait phase, so the 17500 ms are its 1500 ms and the choice's 16000 ms;
  // frames spent before it do not count.
  ASSERT_GE(runUntilPhase(seqMyFrame::kPHASE_WAIT), 0);
  const int32_t ms = runUntilPhase(seqMyFrame::kPHASE_CONFIRM);
  EXPECT_GE(ms, 17500);
  EXPECT_LE(ms, 17500 + 3 * kFrameMs);
  const uint8_t first = seq()->aucCandidate[0];
  EXPECT_EQ(seq()->ucChosenFrame, first);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(player().avatar.frameId, first);
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
}

TEST_F(MyFrameStep, TheKeepItemLeavesTheFrameAndMarksItForANetworkMember) {
  struct Case {
    bool member;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    player().avatar.frameId = 2;
    // Cleared in each round, or the member's mark would still be there for the non-member check.
    std::memset(player().avatar.frameCollection, 0, sizeof player().avatar.frameCollection);
    player().drvFlags = c.member ? seqMyFrame::kPLAYER_NET_MEMBER : 0u;
    begin();
    ASSERT_GE(runUntilPhase(seqMyFrame::kPHASE_CHOICE), 0);
    frame(seqMyFrame::kBTN_LEFT);  // from the first candidate back to the keep item
    EXPECT_EQ(seq()->pSelector->getCursor(), 3);
    frame(cUi::kBTN_START);
    frame();
    EXPECT_EQ(seq()->slPhase, seqMyFrame::kPHASE_CONFIRM);
    ASSERT_TRUE(runUntilEnd());
    EXPECT_EQ(player().avatar.frameId, 2);
    // Frame 2 is bit 2 of byte 0, so 1 << 2 = 0x04; without membership the map stays empty.
    EXPECT_EQ(player().avatar.frameCollection[0], c.member ? 0x04 : 0x00) << c.member;
  }
}

TEST(FrameCollection, BitIdMod8OfByteIdOver8AndNeverId0) {
  uint8_t map[32] = {};
  seqMyFrame::markCollected(map, 0);
  EXPECT_EQ(map[0], 0);
  seqMyFrame::markCollected(map, 9);
  seqMyFrame::markCollected(map, 255);
  // Id 9 is byte 1, bit 1 (0x02), and 255 is byte 31, bit 7 (0x80), the last bit of the 32 bytes,
  // so each id of 8 bits fits the map.
  EXPECT_EQ(map[1], 0x02);
  EXPECT_EQ(map[31], 0x80);
}

}  // namespace
}  // namespace entry_test
