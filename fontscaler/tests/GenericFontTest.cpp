// The generic font, glyph-data and encoding-run records that the readers build on.
#include <gtest/gtest.h>

#include <cstring>

#include "fontscaler/ffEncodingRun.h"
#include "fontscaler/ffFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

// One run entry as a plain value: further counts the codes after the first, so {10, 100, 3} maps
// codes 10 to 13 to glyphs 100 to 103.
struct Entry {
  uint16_t code, glyph, further;
};

// Copies the entries out, so a snapshot does not depend on the array's block once later adds
// change it.
std::vector<Entry> entries(const tagCfEncodingRun& run) {
  std::vector<Entry> v;
  const auto* e = static_cast<const tagSfEncodingEntry*>(run.entries.data);
  for (uint32_t i = 0; i < run.entries.count; ++i) v.push_back({e[i].firstCode, e[i].firstGlyph, e[i].further});
  return v;
}

// Comparing vectors of Entry finds this by argument-dependent lookup, so it has to stay in Entry's
// namespace.
bool operator==(const Entry& a, const Entry& b) { return a.code == b.code && a.glyph == b.glyph && a.further == b.further; }

class EncodingRunTest : public ::testing::Test {
protected:
  // A failed assertion here skips the test body, but TearDown still runs on run_.
  void SetUp() override { ASSERT_EQ(ffEncRun_ct(&run_), 0); }
  void TearDown() override { ffEncRun_dt(&run_); }
  tagCfEncodingRun run_{};
};

TEST_F(EncodingRunTest, ConsecutiveCodesJoinAndGapsClose) {
  EXPECT_TRUE(ffEncRunIsEmpty(&run_));
  ffEncRunAdd(&run_, 10, 100);
  ffEncRunAdd(&run_, 11, 101);        // continues the entry
  ffEncRunAdd(&run_, 13, 103);        // a gap: its own entry
  ffEncRunAdd(&run_, 5, 7);           // before everything
  ffEncRunAdd(&run_, 10, 55);         // already covered: ignored
  // Codes 10 and 11 share one entry with further 1. Code 12 is still missing, so 13 stands alone,
  // and the second mapping of 10 to glyph 55 changed nothing: the first one wins.
  EXPECT_EQ(entries(run_), (std::vector<Entry>{{5, 7, 0}, {10, 100, 1}, {13, 103, 0}}));
  // Code 12 with glyph 102 extends {10, 100, 1} upwards and then meets {13, 103, 0}, so three
  // entries become two.
  ffEncRunAdd(&run_, 12, 102);  // closes the gap
  EXPECT_EQ(entries(run_), (std::vector<Entry>{{5, 7, 0}, {10, 100, 3}}));
  ffEncRunAdd(&run_, 4, 6);  // continues the first entry from below
  EXPECT_EQ(entries(run_), (std::vector<Entry>{{4, 6, 1}, {10, 100, 3}}));
  // The entry from 10 would need glyph 100 + 4 = 104 here; glyph 999 breaks the sequence, so a
  // third entry starts.
  ffEncRunAdd(&run_, 14, 999);  // next code, but not the next glyph
  EXPECT_EQ(run_.entries.count, 3u);
  EXPECT_EQ(ffEncRunGetGlyphIndex(&run_, 12), 102);
  EXPECT_EQ(ffEncRunGetGlyphIndex(&run_, 14), 999);
  // 0xFFFF is the answer for a code that no entry covers, also when the code asked for is 0xFFFF
  // itself.
  EXPECT_EQ(ffEncRunGetGlyphIndex(&run_, 9), 0xFFFF);
  EXPECT_EQ(ffEncRunGetGlyphIndex(&run_, 0xFFFF), 0xFFFF);
}

TEST_F(EncodingRunTest, GrowthFailureIsReturned) {
  // Refuses every request while it is in scope; the run was constructed before it, in SetUp.
  fonttest::FailingMemory fail([](uint32_t, int) { return true; });
  EXPECT_EQ(ffEncRunAdd(&run_, 1, 1), -108);
  EXPECT_TRUE(ffEncRunIsEmpty(&run_));
}

class GenericFontTest : public ::testing::Test {
protected:
  void SetUp() override {
    ffMemAc_ct(&ac_, bytes_, sizeof bytes_);
    ASSERT_EQ(ffFont_ct(&font_, &ac_), 0);
  }
  void TearDown() override { font_.funcs->destroy(&font_); }
  uint8_t bytes_[64] = {};
  tagCfMemoryAccessor ac_{};
  tagCfFont font_{};
};

TEST_F(GenericFontTest, ConstructionAndNames) {
  EXPECT_EQ(font_.encodingId, -1);
  EXPECT_EQ(font_.nameCodePage, 0);
  EXPECT_NE(font_.ac, &ac_);  // its own duplicate
  EXPECT_EQ(ffFontSetFontName(&font_, "Face"), 0);
  char name[64];
  font_.funcs->getFontName(&font_, name);
  EXPECT_STREQ(name, "Face");
  const std::string tooLong(64, 'x');
  EXPECT_EQ(ffFontSetFontName(&font_, tooLong.c_str()), -1);
  EXPECT_STREQ(font_.name, "Face");
  // The two lengths bracket the limit: 1023 characters and the terminator fill 1024 bytes, and one
  // more character is refused.
  EXPECT_EQ(ffFontSetNotice(&font_, std::string(1023, 'n').c_str()), 0);
  EXPECT_EQ(ffFontSetNotice(&font_, std::string(1024, 'n').c_str()), -1);
  EXPECT_EQ(ffFontStartRecord(&font_), 0);
  EXPECT_EQ(ffFontGetEncodingRun(&font_, 4), nullptr);
}

TEST_F(GenericFontTest, EndRecordCompletesTheOtherCodePageRun) {
  EXPECT_EQ(ffFontEndRecord(&font_), 0);  // both empty: nothing happens
  EXPECT_TRUE(ffEncRunIsEmpty(&font_.runs[2]));
  // Only encoding 1 is recorded; ending the record derives run 2 from it. 'B' keeps its code
  // there, 0x3000 becomes 0x8140 with the same glyph 9, and 0x4E00 is left out without making the
  // call fail.
  font_.funcs->recordEncoding(&font_, 1, 'A', 3);
  font_.funcs->recordEncoding(&font_, 1, 'B', 4);
  font_.funcs->recordEncoding(&font_, 1, 0x3000, 9);
  font_.funcs->recordEncoding(&font_, 1, 0x4E00, 10);  // no Shift-JIS code in the internal tables
  EXPECT_EQ(ffFontEndRecord(&font_), 0);
  EXPECT_EQ(font_.funcs->getGlyphIndex(&font_, 'B', 2), 4);
  EXPECT_EQ(font_.funcs->getGlyphIndex(&font_, 0x8140, 2), 9);
  EXPECT_TRUE(font_.funcs->hasEncoding(&font_, 2));
  tagCfCodes codes{};
  font_.funcs->getCodes(&font_, 9, 1, &codes);
  ASSERT_EQ(codes.count, 1);
  EXPECT_EQ(codes.codes[0], 0x3000);
  EXPECT_EQ(font_.funcs->get2(&font_, 1, 'A', nullptr, nullptr), -1);  // no glyph store
}

TEST(GlyphDataTest, RecordedGlyphsLoadThroughTheAccessor) {
  uint8_t bytes[40];
  // Each byte holds its own offset, so the first byte loaded tells where the glyph was read from.
  for (int i = 0; i < 40; ++i) bytes[i] = static_cast<uint8_t>(i);
  tagCfMemoryAccessor ac{};
  ffMemAc_ct(&ac, bytes, sizeof bytes);
  tagCfOutlineGlyphData gd{};
  ASSERT_EQ(ffOutGlDat_ct(&gd, &ac), 0);
  EXPECT_EQ(gd.unitsPerEm, 1000);
  EXPECT_EQ(gd.funcs->startRecord(&gd, &ac), 0);
  EXPECT_STREQ(gd.sourceName, "");
  EXPECT_EQ(gd.funcs->record(&gd, 3, 10, 5), 0);
  EXPECT_EQ(gd.funcs->record(&gd, 300, 20, 8), 0);
  // A glyph number above 16 bits is refused and leaves no trace: largest stays max(5, 8) = 8 and
  // the count stays 2.
  EXPECT_EQ(gd.funcs->record(&gd, 70000, 0, 1), -1);
  EXPECT_EQ(gd.largest, 8);
  EXPECT_EQ(gd.glyphCount, 2);
  EXPECT_EQ(gd.funcs->endRecord(&gd), 0);
  uint8_t buf[8] = {};
  EXPECT_EQ(gd.funcs->load(&gd, 300, buf), 8);
  EXPECT_EQ(buf[0], 20);
  EXPECT_EQ(gd.funcs->load(&gd, 4, buf), 0);  // never recorded
  // Recording does not check the range against the source: 36 + 8 = 44 lies past its 40 bytes, and
  // only the load reports it.
  gd.funcs->record(&gd, 5, 36, 8);           // runs past the source
  EXPECT_EQ(gd.funcs->load(&gd, 5, buf), -39);
  // The generic outline operations: no translation of their own.
  fonttest::Outline o;
  tagSfOutGlDatGlyphInfo info{};
  EXPECT_EQ(gd.outFuncs->get(&gd, 3, &info, &o.out), -1);
  EXPECT_EQ(gd.outFuncs->newHint(&gd), nullptr);
  EXPECT_EQ(gd.outFuncs->hintDescriptor(&gd), 0u);
  gd.funcs->destroy(&gd);
  EXPECT_EQ(gd.buffer, nullptr);
  EXPECT_EQ(gd.ac, nullptr);
}

// The construction and parse protocol every reader runs around its own format, over a store
// whose construction and parse step can be told to fail after they have taken memory.
int gDestroyed = 0;
// The probes are plain functions in a table and cannot reach the fixture, so they count in
// globals, which SetUp resets for each test.
int gRecordsEnded = 0;
int32_t gProbeCtResult = 0;

void probeDestroy(tagCfGlyphData* gd) {
  gDestroyed += 1;
  ffGlDat_dt(gd);
}

int32_t probeEndRecord(tagCfGlyphData* gd) {
  gRecordsEnded += 1;
  return ffOutGlDatEndRecord(gd);
}

// Filled by position: destroy, start, record, end, load. Only destroy and end are counted; the
// others are the generic operations.
const tagCfGlyphDataFuncs sProbeGlyphData = {probeDestroy, ffGlDatStartRecord, ffGlDatRecord, probeEndRecord,
                                             ffGlDatLoad};

// Takes a page of the page table before answering, as a store's own arrays would.
int32_t probeCt(tagCfOutlineGlyphData* gd, tagCfAccessor* ac) {
  // The constructor installs its own table, so the probe's table must be set after it.
  ffOutGlDat_ct(gd, ac);
  gd->funcs = &sProbeGlyphData;
  // A length of 0 keeps largest at 0, which the cases of a store without glyph bytes rely on.
  if (ffGlDatRecord(gd, 0, 0, 0) != 0) return -108;
  return gProbeCtResult;
}

struct StepPlan {
  int32_t largest;
  int32_t result;
};

int32_t probeStep(tagCfFont* font, tagCfAccessor* ac, const void* context) {
  const auto* plan = static_cast<const StepPlan*>(context);
  // The parse opens the accessor around the step; the tests check that the count is back at 0
  // afterwards, whether the step succeeds or fails.
  EXPECT_EQ(ac->openCount, 1);
  EXPECT_EQ(font->glyphs->funcs->record(font->glyphs, 300, 0, plan->largest), 0);
  return plan->result;
}

// There is no TearDown: a test destroys each font it constructs successfully, while a failed
// construction has already cleaned up after itself.
class ReaderProtocolTest : public ::testing::Test {
protected:
  void SetUp() override {
    gDestroyed = 0;
    gRecordsEnded = 0;
    gProbeCtResult = 0;
    ffMemAc_ct(&ac_, bytes_, sizeof bytes_);
  }
  int32_t construct(tagCfFont* font) {
    // The size and probeCt belong together: probeCt constructs a whole tagCfOutlineGlyphData in
    // the store of this size.
    return ffFontConstructWithStore(font, &sfGenericFont, &ac_, sizeof(tagCfOutlineGlyphData), probeCt);
  }
  uint8_t bytes_[16] = {};
  tagCfMemoryAccessor ac_{};
  tagCfFont font_{};
};

TEST_F(ReaderProtocolTest, FailedConstructionDestroysTheStoreAndTheFont) {
  gProbeCtResult = -39;
  EXPECT_EQ(construct(&font_), -39);
  EXPECT_EQ(gDestroyed, 1);      // its page goes with it (the leak checker sees the rest)
  EXPECT_EQ(font_.ac, nullptr);  // the font destroyed itself
  EXPECT_EQ(font_.glyphs, nullptr);

  // Memory that runs out at each request in turn: the font's accessor, the store, its page.
  int refused = 0;
  // Refusing request 0, 1 or 2 fails the construction. From 3 on the refused request never comes
  // and construction succeeds, so another allocation in that path changes the expected count of 3.
  for (int failAt = 0; failAt < 8; ++failAt) {
    gProbeCtResult = 0;
    tagCfFont font{};
    int32_t r = 0;
    {
      // The scope ends the refusals before the checks and the destruction below run.
      fonttest::FailingMemory fail([&](uint32_t, int nth) { return nth == failAt; });
      r = construct(&font);
    }
    if (r == 0) {
      EXPECT_NE(font.glyphs, nullptr) << failAt;
      font.funcs->destroy(&font);
      continue;
    }
    refused += 1;
    EXPECT_EQ(r, -108) << failAt;
    EXPECT_EQ(font.ac, nullptr) << failAt;
    EXPECT_EQ(font.glyphs, nullptr) << failAt;
  }
  EXPECT_EQ(refused, 3);
}

TEST_F(ReaderProtocolTest, FailedStepEndsTheRecordsAndDetachesTheStore) {
  ASSERT_EQ(construct(&font_), 0);
  // The step records 8 glyph bytes and then fails, so the store is already partly filled when it
  // has to be dropped.
  const StepPlan plan{8, -39};
  EXPECT_EQ(ffFontParseWithStore(&font_, &ac_, probeStep, &plan, true), -39);
  EXPECT_EQ(gRecordsEnded, 1);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(font_.glyphs, nullptr);
  EXPECT_EQ(ac_.openCount, 0);
  // The step must not run here, since it would go through the null glyphs pointer.
  EXPECT_EQ(ffFontParseWithStore(&font_, &ac_, probeStep, &plan, true), -1);  // no store left
  // Unlike a failed construction, a failed parse leaves the font itself alive, and the caller
  // destroys it.
  font_.funcs->destroy(&font_);
}

TEST_F(ReaderProtocolTest, SuccessEndsTheStoreRecordWhenItHasGlyphBytesOrIsAskedTo) {
  struct Case {
    int32_t largest;
    bool bufferEmptyStore;
    int recordsEnded;
  };
  // Only a largest of 0 together with false skips the end of the record; either glyph bytes or the
  // flag is enough to cause it.
  for (const Case c : {Case{8, false, 1}, Case{8, true, 1}, Case{0, false, 0}, Case{0, true, 1}}) {
    gRecordsEnded = 0;
    tagCfFont font{};
    ASSERT_EQ(construct(&font), 0);
    const StepPlan plan{c.largest, 0};
    EXPECT_EQ(ffFontParseWithStore(&font, &ac_, probeStep, &plan, c.bufferEmptyStore), 0);
    ASSERT_NE(font.glyphs, nullptr);
    EXPECT_EQ(gRecordsEnded, c.recordsEnded) << c.largest << " " << c.bufferEmptyStore;
    // Ending the record is what gives the store its load buffer, so the buffer exists exactly in
    // the cases that ended it.
    EXPECT_EQ(font.glyphs->buffer != nullptr, c.recordsEnded == 1);
    EXPECT_EQ(ac_.openCount, 0);
    font.funcs->destroy(&font);
    EXPECT_EQ(font.glyphs, nullptr);
  }
}

}  // namespace
