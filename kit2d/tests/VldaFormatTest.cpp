// Trunk data (VLDA): the header's checks with their exact lines, the relocated flag and its
// short cut, the record graph's refusals, the getters, and every record field read at its
// offset from a writer image.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kit2d/tests/VldaSupport.h"

using namespace vlda_test;

namespace {

// Offsets of the records of the sample image, found through a solved copy.
struct Places {
  // Byte offsets from the start of the image. Trunk 1 is absent because it has no record; the
  // leaves belong to branch 0, the lists to leaf 0 and the modules to list 0.
  uint32_t trunk0, trunk2, branch0, branch1, chain0, leaf0, leaf1, ref0, list0, list1, mom0, mom1, block1;
};

// Solves a copy, because solving writes the flags word. Offsets are relative to the image, so they
// hold for the untouched original and for any other image the sample writer makes.
Places placesOf(const Bytes& image) {
  Bytes copy = image;
  // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  const Solved s = solve(copy);
  EXPECT_TRUE(s.header) << s.out;
  const _velqTrunkControl t0 = VelkGetTrunkData(&s.header, 0);
  const _velqBranchControl b0 = t0.branch(0);
  const _velqLeafControl l0 = b0.leafControl(0);
  return Places{t0.offset(),
                VelkGetTrunkData(&s.header, 2).offset(),
                b0.offset(),
                t0.branch(1).offset(),
                b0.chain(0).offset(),
                l0.offset(),
                b0.leafControl(1).offset(),
                l0.resource(0).offset(),
                l0.momList(0).offset(),
                l0.momList(1).offset(),
                l0.momList(0).mom(0).offset(),
                l0.momList(0).mom(1).offset(),
                l0.momList(0).mom(1).param(kSampleBlockBytes[2]).offset()};
}

// Takes the image by value, so the caller's bytes stay as edited. Gives back the printed text for
// comparison, after checking that no header came out and that not even the flags word was changed.
std::string refusal(Bytes bytes) {
  const Bytes before = bytes;
  const Solved s = solve(bytes);
  EXPECT_FALSE(s.header);
  EXPECT_EQ(bytes, before) << "a refused image is left as it was";
  return s.out;
}

}  // namespace

TEST(VldaFormatSolve, SolvesAWriterImageOnceAndSetsTheFlag) {
  Bytes bytes = sampleWriter().write().bytes;
  const Bytes before = bytes;
  const Solved s = solve(bytes);
  ASSERT_TRUE(s.header);
  EXPECT_EQ(s.out, "");
  // The header is a view onto the caller's bytes and not a copy, so the buffer has to live, and
  // stay in place, as long as any view from it is used.
  EXPECT_EQ(s.header.bytes(), bytes.data());
  EXPECT_EQ(s.header.size(), bytes.size());
  // The low 16 bits of the flags word become 0x100, and no other byte changes.
  EXPECT_EQ(bytes[12], 0x00);
  EXPECT_EQ(bytes[13], 0x01);
  Bytes expected = before;
  expected[12] = 0x00;
  expected[13] = 0x01;
  EXPECT_EQ(bytes, expected);
  // The upper half of the flags word stays.
  Bytes marked = before;
  // Byte 14 lies in the upper half and must survive; the 0x33 in byte 12 lies in the lower half
  // and must be replaced, not merged with 0x100.
  marked[14] = 0x5A;
  marked[12] = 0x33;
  ASSERT_TRUE(solve(marked).header);
  EXPECT_EQ(word(marked, 12), 0x005A0100u);
  // Solving again walks again, prints nothing and changes nothing.
  const Solved again = solve(bytes);
  ASSERT_TRUE(again.header);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(bytes, expected);
}

TEST(VldaFormatSolve, RefusesHeadersWithTheirExactLines) {
  const Bytes good = sampleWriter().write().bytes;
  // The header word at 24 holds the offset of the POF0 block; the edits below use it to reach that
  // block's fields.
  const uint32_t pof0 = word(good, 24);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string lines;
  };
  // Each row breaks one thing in an otherwise good image. The version is a decimal number, date
  // times 100 plus revision: 2004083115 prints as Ver20040831 R15, and 0 prints its date padded to
  // eight characters. The match is exact, so one revision below 2004083102 is refused like any
  // other.
  const Case cases[] = {
      {"wrong tag", [](Bytes& b) { b[3] = 'B'; }, "[Velk][Err]VLDA is wrong.\n"},
      {"shorter than a tag", [](Bytes& b) { b.resize(3); }, "[Velk][Err]VLDA is wrong.\n"},
      {"shorter than the header", [](Bytes& b) { b.resize(31); }, "[Velk][Err]VLDA header lies outside the data.\n"},
      {"endian XX", [](Bytes& b) { b[29] = 'X', b[30] = 'X'; },
       "[Velk][Err]VLDA(Velostra Native Data) Unknown Endian.\n"},
      {"data type d", [](Bytes& b) { b[28] = 'd'; },
       "[Velk][Err]VLDA(Velostra Native Data) Data Type is incorrect (must be 32-bit data).\n"},
      {"version one below", [](Bytes& b) { setWord(b, 16, 2004083101); },
       "[Velk][Err]VLDA(Velostra Native Data) Version is incorrect.\n"
       "[Velk][Err] -> Morvine : Ver20040831 R2.\n"
       "[Velk][Err] -> VLDA    : Ver20040831 R1.\n"},
      {"revision 15", [](Bytes& b) { setWord(b, 16, 2004083115); },
       "[Velk][Err]VLDA(Velostra Native Data) Version is incorrect.\n"
       "[Velk][Err] -> Morvine : Ver20040831 R2.\n"
       "[Velk][Err] -> VLDA    : Ver20040831 R15.\n"},
      {"version 0", [](Bytes& b) { setWord(b, 16, 0); },
       "[Velk][Err]VLDA(Velostra Native Data) Version is incorrect.\n"
       "[Velk][Err] -> Morvine : Ver20040831 R2.\n"
       "[Velk][Err] -> VLDA    : Ver       0 R0.\n"},
      {"POF0 tag missing", [pof0](Bytes& b) { b[pof0 + 3] = '1'; }, "[Velk][Err]Not found POF0.\n"},
      {"POF0 block past the end", [](Bytes& b) { setWord(b, 24, static_cast<uint32_t>(b.size()) - 8); },
       "[Velk][Err]Not found POF0.\n"},
      {"POF0 table past the end", [pof0](Bytes& b) { setWord(b, pof0 + 8, 0x10000); },
       "[Velk][Err]VLDA POF0 table is broken.\n"},
      {"POF0 entry past the image",
       [pof0](Bytes& b) {
         // The table (right after the block) becomes one four-byte entry far past the end.
         setWord(b, pof0 + 12, 8);
         b[pof0 + 16] = 0xC0, b[pof0 + 17] = 0x3F, b[pof0 + 18] = 0xFF, b[pof0 + 19] = 0xFF;
       },
       "[Velk][Err]VLDA POF0 table is broken.\n"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row, so that edits do not add up.
    Bytes bytes = good;
    c.edit(bytes);
    EXPECT_EQ(refusal(bytes), c.lines) << c.what;
  }
  // An image without bytes gets a line of its own, unlike the three-byte image above, which is
  // reported as a wrong tag.
  Bytes none;
  EXPECT_EQ(solve(none).out, "[Velk][Err]VLDA chunk is NULL.\n");
  EXPECT_FALSE(solve(none).header);
}

// With a source (the caller's "what for: which file"), a refusal is one ERROR line on the
// standard error stream naming it, the kit's words inside it, and nothing on the standard output.
TEST(VldaFormatSolve, ARefusalWithASourceIsOneErrorLineNamingIt) {
  const Bytes good = sampleWriter().write().bytes;
  const Places p = placesOf(good);
  // The text is put into the message unchanged, directly after "ERROR: ".
  constexpr const char* kSource = "2D screen menu: ./data/menu.velq";
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string words;
  };
  // A header line, a refusal of three lines and one from the record graph. The three lines are
  // joined by single blanks, and the line break after the last is dropped, so the whole stays one
  // line.
  const Case cases[] = {
      {"wrong tag", [](Bytes& b) { b[3] = 'B'; }, "[Velk][Err]VLDA is wrong."},
      {"version one below", [](Bytes& b) { setWord(b, 16, 2004083101); },
       "[Velk][Err]VLDA(Velostra Native Data) Version is incorrect. [Velk][Err] -> Morvine : Ver20040831 R2. "
       "[Velk][Err] -> VLDA    : Ver20040831 R1."},
      {"a chain target beyond the branches", [p](Bytes& b) { setWord(b, p.chain0 + 8, 2); },
       "[Velk][Err]VLDA chain target 2 names no branch."},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.edit(bytes);
    // Both streams are captured around the call alone and fetched before the expectations, so that
    // a failure message is not swallowed by the capture.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                             sampleBlocks(), kSource);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(h) << c.what;
    EXPECT_EQ(out, "") << c.what;
    EXPECT_EQ(err, std::string("ERROR: ") + kSource + " cannot be used: " + c.words + "\n") << c.what;
  }
}

TEST(VldaFormatSolve, PassesOtherDataTypesAndBigEndianTagsAndReadsThemNatively) {
  // The tag is checked but does not change how words are read: branch id 7 comes out the same
  // under "BE" as under "LE", with no byte swapped.
  for (const char* tag : {"BE", "LE"}) {
    Bytes bytes = sampleWriter().write().bytes;
    bytes[29] = static_cast<uint8_t>(tag[0]);
    bytes[30] = static_cast<uint8_t>(tag[1]);
    const Solved s = solve(bytes);
    ASSERT_TRUE(s.header) << tag;
    EXPECT_EQ(VelkGetTrunkData(&s.header, 0).branch(0).branchId(), 7) << tag;
  }
  // Any data type other than '2' and 'd' skips the endian check.
  Bytes other = sampleWriter().write().bytes;
  // '3' is neither of the two types the checks look at, so the XX tag, refused with type '2'
  // above, passes here.
  other[28] = '3';
  other[29] = 'X';
  other[30] = 'X';
  EXPECT_TRUE(solve(other).header);
}

TEST(VldaFormatSolve, AFlaggedImageSkipsTheHeaderChecksButNotTheWalk) {
  Bytes bytes = sampleWriter().write().bytes;
  // Byte 13 is the upper byte of the flags word's low half; 1 there marks the image as already
  // solved.
  bytes[13] = 0x01;
  // From here on four header checks are broken at once: endian tag, data type, version and POF0
  // tag. In an image without the flag each of them would be a reason to refuse.
  bytes[29] = 'X';
  bytes[28] = 'd';
  setWord(bytes, 16, 1);
  bytes[word(bytes, 24)] = 'Q';  // no POF0 either
  const Solved s = solve(bytes);
  EXPECT_TRUE(s.header);
  EXPECT_EQ(s.out, "");
  // Its record graph is still checked.
  const Places p = placesOf(sampleWriter().write().bytes);
  // Offset 8 of a chain record is its target. Trunk 0 has two branches, 0 and 1, so 2 is the first
  // target that names none.
  setWord(bytes, p.chain0 + 8, 2);
  EXPECT_EQ(refusal(bytes), "[Velk][Err]VLDA chain target 2 names no branch.\n");
}

TEST(VldaFormatGraph, RefusesTablesRecordsAndIndicesOutsideTheGraph) {
  const Bytes good = sampleWriter().write().bytes;
  const Places p = placesOf(good);
  // Offsets just short of this leave a record its first bytes but not all of them: a check of the
  // start alone would let them through.
  const uint32_t size = static_cast<uint32_t>(good.size());
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string line;
  };
  // Tables hold four-byte offsets, so entry 1 is at table + 4. Two kinds of row guard against
  // 32-bit wrapping: a record at 0xFFFFFFFC would end near 0, and a chain table of 0x40000000
  // entries of four bytes comes to exactly 2^32, which is 0 in 32 bits. Range checks have to be
  // written so that neither sum nor product can wrap.
  const Case cases[] = {
      {"trunk table past the end", [](Bytes& b) { setWord(b, 20, 0x10000000); },
       "[Velk][Err]VLDA trunk table lies outside the data.\n"},
      {"trunk block past the end", [size](Bytes& b) { setWord(b, 32, size - 8); },
       "[Velk][Err]VLDA trunk block lies outside the data.\n"},
      {"trunk block off a word boundary", [](Bytes& b) { setWord(b, 32, word(b, 32) + 2); },
       "[Velk][Err]VLDA trunk block is not on a 4-byte boundary.\n"},
      {"trunk record past the end", [size](Bytes& b) { setWord(b, word(b, 32) + 8, size); },
       "[Velk][Err]VLDA trunk record lies outside the data.\n"},
      {"trunk record offset wrapping", [](Bytes& b) { setWord(b, word(b, 32) + 8, 0xFFFFFFFC); },
       "[Velk][Err]VLDA trunk record lies outside the data.\n"},
      {"notice table past the end", [p](Bytes& b) { setWord(b, p.trunk0 + 28, 0x01000000); },
       "[Velk][Err]VLDA notice table lies outside the data.\n"},
      {"notice past the end", [p, size](Bytes& b) { setWord(b, word(b, p.trunk0 + 32), size - 4); },
       "[Velk][Err]VLDA notice lies outside the data.\n"},
      {"branch table missing", [p](Bytes& b) { setWord(b, p.trunk0 + 40, 0); },
       "[Velk][Err]VLDA branch table is missing.\n"},
      {"branch entry 0", [p](Bytes& b) { setWord(b, word(b, p.trunk0 + 40) + 4, 0); },
       "[Velk][Err]VLDA branch is missing.\n"},
      {"chain target equal to branchNum", [p](Bytes& b) { setWord(b, p.chain0 + 8, 2); },
       "[Velk][Err]VLDA chain target 2 names no branch.\n"},
      {"chain table past the end", [p](Bytes& b) { setWord(b, p.branch0 + 48, 0x40000000); },
       "[Velk][Err]VLDA chain table lies outside the data.\n"},
      {"coordinate branch of a following branch", [p](Bytes& b) { setWord(b, p.branch1 + 28, 2); },
       "[Velk][Err]VLDA coordinate branch 2 names no branch.\n"},
      {"attach index of an attached leaf", [p](Bytes& b) { setWord(b, p.leaf1 + 104, 2); },
       "[Velk][Err]VLDA attach index 2 names no leaf control.\n"},
      {"leaf control past the end", [p, size](Bytes& b) { setWord(b, word(b, p.branch0 + 68), size - 100); },
       "[Velk][Err]VLDA leaf control lies outside the data.\n"},
      {"resource list past the end", [p](Bytes& b) { setWord(b, p.leaf0 + 156, 0x3FFFFFFF); },
       "[Velk][Err]VLDA resource list lies outside the data.\n"},
      {"resource reference past the end", [p, size](Bytes& b) { setWord(b, word(b, p.leaf0 + 136), size); },
       "[Velk][Err]VLDA resource reference lies outside the data.\n"},
      {"momentum-list table off a word boundary", [p](Bytes& b) { setWord(b, p.leaf0 + 184, word(b, p.leaf0 + 184) + 1); },
       "[Velk][Err]VLDA momentum-list table is not on a 4-byte boundary.\n"},
      {"module table past the end", [p](Bytes& b) { setWord(b, p.list0 + 20, 0x20000000); },
       "[Velk][Err]VLDA module table lies outside the data.\n"},
      {"module record past the end", [p, size](Bytes& b) { setWord(b, word(b, p.list0 + 24), size - 20); },
       "[Velk][Err]VLDA module record lies outside the data.\n"},
      {"parameter block cut by the end of the data", [p, size](Bytes& b) { setWord(b, p.mom0 + 24, size - 12); },
       "[Velk][Err]VLDA parameter block lies outside the data.\n"},
      {"parameter block off a word boundary", [p](Bytes& b) { setWord(b, p.mom0 + 24, word(b, p.mom0 + 24) + 2); },
       "[Velk][Err]VLDA parameter block is not on a 4-byte boundary.\n"},
  };
  for (const Case& c : cases) {
    // Always starts from the good image, so each expected line comes from a single edit.
    Bytes bytes = good;
    c.edit(bytes);
    EXPECT_EQ(refusal(bytes), c.line) << c.what;
  }
  // Indices that nothing uses are not checked: a coordinate branch of a branch that follows
  // nothing, an attach index of a leaf that attaches nothing.
  Bytes unused = good;
  // The same field was refused in branch 1, which follows another branch. Branch 0 follows none,
  // so 99 is never used as an index and must not cost the image.
  setWord(unused, p.branch0 + 28, 99);
  setWord(unused, p.leaf0 + 104, 99);
  EXPECT_TRUE(solve(unused).header);
}

TEST(VldaFormatGraph, ATableOverTheFlagsWordIsCheckedAsItWillBeRead) {
  const Bytes good = sampleWriter().write().bytes;
  const Places p = placesOf(good);
  // List 0's module table moves onto the header's flags word, which names a sound record
  // before solving; solved, the word is 0x100, and the record there names a block far past the
  // end: the image is refused, and left as it was.
  Bytes bytes = good;
  // One module in the table, whose only entry is then the word at offset 12, the flags word
  // itself.
  setWord(bytes, p.list0 + 20, 1);
  setWord(bytes, p.list0 + 24, 12);
  // Before solving, the entry leads to module record 0, which is sound; a walk that read the word
  // as it stands now would accept the image.
  setWord(bytes, 12, p.mom0);
  // Builds a module record at 0x100: module id 1 at offset 4 and its parameter block's offset at
  // 24, here 0x00100000, one mebibyte into a much smaller image.
  setWord(bytes, 0x100 + 4, 1);
  setWord(bytes, 0x100 + 24, 0x00100000);
  // The refusal comes after the walk has to see 0x100 in the flags word, so the helper's
  // comparison also shows that the earlier value, the offset of module 0, is back in place.
  EXPECT_EQ(refusal(bytes), "[Velk][Err]VLDA parameter block lies outside the data.\n");
  // With a sound record at 0x100 the list reads it there.
  setWord(bytes, 0x100 + 24, 0);
  // Offset 0 stands for no parameter block, which is allowed, so the record at 0x100 is now sound.
  const Solved s = solve(bytes);
  ASSERT_TRUE(s.header) << s.out;
  EXPECT_EQ(VelkGetTrunkData(&s.header, 0).branch(0).leafControl(0).momList(0).mom(0).offset(), 0x100u);
}

TEST(VldaFormatGraph, SharedRecordsAreWalkedOnceAndCheckedInEveryTable) {
  const Bytes good = sampleWriter().write().bytes;
  const Places p = placesOf(good);
  // Trunk 2's branch table becomes trunk 0's two-branch table: its branch 0 chains to branch 1,
  // which trunk 2 (one branch) does not have.
  Bytes shared = good;
  // Offset 40 of a trunk record is its branch table and offset 36 its branch count. Only the table
  // is replaced, so trunk 2 still claims one branch.
  setWord(shared, p.trunk2 + 40, word(shared, p.trunk0 + 40));
  // Target 1 is in range for trunk 0 and out of range for trunk 2. A record already walked through
  // one table therefore still needs its indices checked against the count of the next.
  EXPECT_EQ(refusal(shared), "[Velk][Err]VLDA chain target 1 names no branch.\n");
  // With two branches in trunk 2 as well it is sound, and both trunks read the same records.
  setWord(shared, p.trunk2 + 36, 2);
  const Solved s = solve(shared);
  ASSERT_TRUE(s.header) << s.out;
  EXPECT_TRUE(VelkGetTrunkData(&s.header, 2).branch(1) == VelkGetTrunkData(&s.header, 0).branch(1));
  // Both leaf controls of branch 0 point at one momentum-list table.
  Bytes lists = good;
  // Count at 180 and table at 184: leaf 1 had no lists, so both have to be set for it to share
  // leaf 0's two.
  setWord(lists, p.leaf1 + 180, 2);
  setWord(lists, p.leaf1 + 184, word(lists, p.leaf0 + 184));
  const Solved t = solve(lists);
  ASSERT_TRUE(t.header) << t.out;
  const _velqBranchControl b0 = VelkGetTrunkData(&t.header, 0).branch(0);
  EXPECT_TRUE(b0.leafControl(1).momList(1) == b0.leafControl(0).momList(1));
}

TEST(VldaFormatGetters, AnswerNothingOutOfRangeOrForNoImage) {
  Bytes bytes = sampleWriter().write().bytes;
  const Solved s = solve(bytes);
  ASSERT_TRUE(s.header);
  EXPECT_EQ(VelkGetTrunkNum(&s.header), 3u);
  EXPECT_EQ(VelkGetTrunkParam(&s.header, 0), 0xA0u);
  // Trunk 1 has no record, yet its parameter is there: parameters are kept apart from the trunk
  // blocks.
  EXPECT_EQ(VelkGetTrunkParam(&s.header, 1), 0xA1u);
  EXPECT_EQ(VelkGetTrunkParam(&s.header, 2), 0xA2u);
  // Out of range answers 0, which a caller cannot tell from a stored 0; compare with the trunk
  // count first where that matters.
  EXPECT_EQ(VelkGetTrunkParam(&s.header, 3), 0u);
  EXPECT_TRUE(VelkGetTrunkData(&s.header, 0));
  // A null block: no trunk record although 1 < trunkNum, whatever the header's word 8 (where
  // a block at offset 0 would keep its record's offset) holds.
  EXPECT_FALSE(VelkGetTrunkData(&s.header, 1));
  // Word 8 is where a block's record offset would be if the block began at offset 0. Filling it
  // with a good offset shows that the null block is recognised as such and not followed.
  setWord(bytes, 8, VelkGetTrunkData(&s.header, 0).offset());
  EXPECT_FALSE(VelkGetTrunkData(&s.header, 1));
  setWord(bytes, 8, 0);
  EXPECT_TRUE(VelkGetTrunkData(&s.header, 2));
  EXPECT_FALSE(VelkGetTrunkData(&s.header, 3));
  EXPECT_FALSE(VelkGetTrunkData(&s.header, 0xFFFFFFFF));
  // A header without an image and a null pointer to a header are both accepted and answer nothing.
  const _velqHeader none;
  EXPECT_EQ(VelkGetTrunkNum(&none), 0u);
  EXPECT_EQ(VelkGetTrunkNum(nullptr), 0u);
  EXPECT_EQ(VelkGetTrunkParam(nullptr, 0), 0u);
  EXPECT_FALSE(VelkGetTrunkData(nullptr, 0));
  // The tag is read at each call.
  bytes[0] = 'X';
  EXPECT_EQ(VelkGetTrunkNum(&s.header), 0u);
  EXPECT_FALSE(VelkGetTrunkData(&s.header, 0));
  // Without the tag back in place, every getter below would answer nothing.
  bytes[0] = 'V';

  // Navigation past a count or through a null field gives null views.
  const _velqTrunkControl t = VelkGetTrunkData(&s.header, 0);
  // One past the end in each case: trunk 0 has two branches and two notices, and branch 0 has one
  // chain and two leaf controls. Leaf control 1 has neither resources nor momentum lists, so even
  // index 0 is null there.
  EXPECT_FALSE(t.branch(2));
  EXPECT_FALSE(t.notice(2));
  EXPECT_FALSE(t.branch(0).chain(1));
  const _velqLeafControl l = t.branch(0).leafControl(1);
  EXPECT_FALSE(l.resource(0));
  EXPECT_FALSE(l.momList(0));
  EXPECT_FALSE(t.branch(0).leafControl(2));
  EXPECT_FALSE(_velqMom().param());
  EXPECT_FALSE(t.branch(0).leafControl(0).momList(1).mom(0).param(16));  // no block, whatever its size
  // A reference in the image's last word has no default pattern to read.
  Bytes last = sampleWriter().write().bytes;
  const uint32_t size = static_cast<uint32_t>(last.size());
  // Offset 136 of a leaf control holds its resource table; the first entry is moved to the last
  // word. The offset comes from the other image, which has the same layout.
  const uint32_t refs = word(last, t.branch(0).leafControl(0).offset() + 136);
  setWord(last, refs, size - 4);
  // Solving accepts a reference of which only the first word, the index, is inside the image; the
  // getter for the second word has to do its own check.
  const Solved e = solve(last);
  ASSERT_TRUE(e.header) << e.out;
  const _velqResourceRef end = VelkGetTrunkData(&e.header, 0).branch(0).leafControl(0).resource(0);
  ASSERT_TRUE(end);
  EXPECT_EQ(end.offset(), size - 4);
  // The pattern would be at size - 4 + 4, the first byte after the image, so -1 is answered
  // without reading.
  EXPECT_EQ(end.defaultPattern(), -1);
  EXPECT_EQ(_velqBranchControl().offset(), 0u);
  EXPECT_EQ(_velqBranchControl().bytes(), nullptr);

  EXPECT_EQ(VelkVersionCheckVLDA(QetChunkOf(bytes.data()), static_cast<uint32_t>(bytes.size())), 1);
  // The version word covers bytes 16 to 19, so 20 bytes are the least that can be checked; 19
  // answer 0.
  EXPECT_EQ(VelkVersionCheckVLDA(QetChunkOf(bytes.data()), 19), 0);
  EXPECT_EQ(VelkVersionCheckVLDA(nullptr, 100), 0);
  // One revision above the accepted one fails too: the match is exact, not a minimum.
  setWord(bytes, 16, 2004083103);
  EXPECT_EQ(VelkVersionCheckVLDA(QetChunkOf(bytes.data()), static_cast<uint32_t>(bytes.size())), 0);
}

TEST(VldaFormatRecords, ReadEveryFieldAtItsOffset) {
  Bytes bytes = sampleWriter().write().bytes;
  // Distinct values in every word of every record, written after the layout is known.
  const Places p = placesOf(bytes);
  // Solved once, before the values go in. The views read the image at each call, so words written
  // later through setWord are seen without solving again.
  const Solved s = solve(bytes);
  ASSERT_TRUE(s.header);
  const _velqTrunkControl t = VelkGetTrunkData(&s.header, 0);
  const _velqBranchControl b = t.branch(0);
  const _velqLeafControl l = b.leafControl(0);
  const _velqMomList ml = l.momList(1);
  const _velqMom m = l.momList(0).mom(1);
  EXPECT_EQ(t.offset(), p.trunk0);
  // One getter to check: the start of its record, the field's byte offset in that record, and a
  // call that returns the field as a 32-bit word.
  struct Field {
    const char* name;
    uint32_t record;
    uint32_t at;
    std::function<uint32_t()> read;
  };
  // Floats are compared by their bits, so any pattern can be used as a test value, whether or not
  // it is a sensible number.
  auto bits = [](float f) { return floatWord(f); };
  // Module-list fields are read from list 1 and module fields from module 1, at an index other
  // than 0. Words without a row, such as offset 24 of a leaf control, are not covered here.
  const Field fields[] = {
      {"trunkFlags", p.trunk0, 4, [&] { return t.trunkFlags(); }},
      {"trunk sphereRadius", p.trunk0, 12, [&] { return bits(t.sphereRadius()); }},
      {"trunk farDistance", p.trunk0, 16, [&] { return bits(t.farDistance()); }},
      {"trunk startDelay", p.trunk0, 20, [&] { return bits(t.startDelay()); }},
      {"trunk endTime", p.trunk0, 24, [&] { return bits(t.endTime()); }},
      {"noticeNum", p.trunk0, 28, [&] { return t.noticeNum(); }},
      {"branchNum", p.trunk0, 36, [&] { return t.branchNum(); }},
      {"branchFlags", p.branch0, 0, [&] { return b.branchFlags(); }},
      {"branchId", p.branch0, 4, [&] { return static_cast<uint32_t>(b.branchId()); }},
      {"branch sphereRadius", p.branch0, 8, [&] { return bits(b.sphereRadius()); }},
      {"branch farDistance", p.branch0, 12, [&] { return bits(b.farDistance()); }},
      {"branch startDelay", p.branch0, 16, [&] { return bits(b.startDelay()); }},
      {"branch endTime", p.branch0, 20, [&] { return bits(b.endTime()); }},
      {"coordMode", p.branch0, 24, [&] { return b.coordMode(); }},
      {"coordBranch", p.branch0, 28, [&] { return b.coordBranch(); }},
      {"coordNode", p.branch0, 32, [&] { return static_cast<uint32_t>(b.coordNode()); }},
      {"coordKeepRotation", p.branch0, 36, [&] { return b.coordKeepRotation(); }},
      {"branch noticeA", p.branch0, 40, [&] { return static_cast<uint32_t>(b.noticeA()); }},
      {"branch noticeB", p.branch0, 44, [&] { return static_cast<uint32_t>(b.noticeB()); }},
      {"chainNum", p.branch0, 48, [&] { return b.chainNum(); }},
      {"sortGroup", p.branch0, 56, [&] { return static_cast<uint32_t>(b.sortGroup()); }},
      {"repeatNum", p.branch0, 60, [&] { return static_cast<uint32_t>(b.repeatNum()); }},
      {"leafControlNum", p.branch0, 64, [&] { return b.leafControlNum(); }},
      {"chainFlags", p.chain0, 0, [&] { return b.chain(0).chainFlags(); }},
      {"chainKeepRotation", p.chain0, 4, [&] { return b.chain(0).chainKeepRotation(); }},
      {"chainTarget", p.chain0, 8, [&] { return b.chain(0).chainTarget(); }},
      {"leafFlags", p.leaf0, 0, [&] { return l.leafFlags(); }},
      {"leafControlId", p.leaf0, 4, [&] { return static_cast<uint32_t>(l.leafControlId()); }},
      {"inheritRotation", p.leaf0, 8, [&] { return l.inheritRotation(); }},
      {"lifeMin", p.leaf0, 12, [&] { return bits(l.lifeMin()); }},
      {"lifeMax", p.leaf0, 16, [&] { return bits(l.lifeMax()); }},
      {"leaf startTime", p.leaf0, 20, [&] { return bits(l.startTime()); }},
      {"interval", p.leaf0, 28, [&] { return bits(l.interval()); }},
      {"emitTime", p.leaf0, 32, [&] { return bits(l.emitTime()); }},
      {"chance", p.leaf0, 36, [&] { return bits(l.chance()); }},
      {"makeMin", p.leaf0, 40, [&] { return bits(l.makeMin()); }},
      {"makeMax", p.leaf0, 44, [&] { return bits(l.makeMax()); }},
      {"nearDistance", p.leaf0, 48, [&] { return bits(l.nearDistance()); }},
      {"leaf farDistance", p.leaf0, 52, [&] { return bits(l.farDistance()); }},
      {"farChance", p.leaf0, 56, [&] { return bits(l.farChance()); }},
      {"farMakeMin", p.leaf0, 60, [&] { return bits(l.farMakeMin()); }},
      {"farMakeMax", p.leaf0, 64, [&] { return bits(l.farMakeMax()); }},
      {"leaf noticeA", p.leaf0, 68, [&] { return static_cast<uint32_t>(l.noticeA()); }},
      {"leaf noticeB", p.leaf0, 72, [&] { return static_cast<uint32_t>(l.noticeB()); }},
      {"leaf sphereRadius", p.leaf0, 76, [&] { return bits(l.sphereRadius()); }},
      {"clipNear", p.leaf0, 80, [&] { return bits(l.clipNear()); }},
      {"clipFar", p.leaf0, 84, [&] { return bits(l.clipFar()); }},
      {"blendMode", p.leaf0, 88, [&] { return l.blendMode(); }},
      {"childCoordMode", p.leaf0, 92, [&] { return l.childCoordMode(); }},
      {"childKeepRotation", p.leaf0, 96, [&] { return l.childKeepRotation(); }},
      {"childNode", p.leaf0, 100, [&] { return static_cast<uint32_t>(l.childNode()); }},
      {"attachIndex", p.leaf0, 104, [&] { return l.attachIndex(); }},
      {"drawKind", p.leaf0, 108, [&] { return l.drawKind(); }},
      {"quadLeft", p.leaf0, 112, [&] { return bits(l.quadLeft()); }},
      {"quadBottom", p.leaf0, 116, [&] { return bits(l.quadBottom()); }},
      {"quadRight", p.leaf0, 120, [&] { return bits(l.quadRight()); }},
      {"quadTop", p.leaf0, 124, [&] { return bits(l.quadTop()); }},
      {"resourceType", p.leaf0, 128, [&] { return l.resourceType(); }},
      {"resourceNum", p.leaf0, 132, [&] { return l.resourceNum(); }},
      {"motionNum", p.leaf0, 140, [&] { return l.motionNum(); }},
      {"morphMotionNum", p.leaf0, 148, [&] { return l.morphMotionNum(); }},
      {"textureNum", p.leaf0, 156, [&] { return l.textureNum(); }},
      {"attributeFlags", p.leaf0, 164, [&] { return l.attributeFlags(); }},
      {"momListNum", p.leaf0, 180, [&] { return l.momListNum(); }},
      {"momListId", p.list1, 4, [&] { return static_cast<uint32_t>(ml.momListId()); }},
      {"matrixMode", p.list1, 8, [&] { return ml.matrixMode(); }},
      {"keepRotation", p.list1, 12, [&] { return ml.keepRotation(); }},
      {"nodeIndex", p.list1, 16, [&] { return static_cast<uint32_t>(ml.nodeIndex()); }},
      {"momNum", p.list1, 20, [&] { return ml.momNum(); }},
      {"momFlags", p.mom1, 0, [&] { return m.momFlags(); }},
      {"momId", p.mom1, 4, [&] { return m.momId(); }},
      {"controlId", p.mom1, 8, [&] { return static_cast<uint32_t>(m.controlId()); }},
      {"mom startTime", p.mom1, 12, [&] { return bits(m.startTime()); }},
      {"mom endTime", p.mom1, 16, [&] { return bits(m.endTime()); }},
      {"paramNum", p.mom1, 20, [&] { return m.paramNum(); }},
      {"ppNotice", p.trunk0, 32, [&] { return t.ppNotice(); }},
      {"ppBranch", p.trunk0, 40, [&] { return t.ppBranch(); }},
      {"ppChain", p.branch0, 52, [&] { return b.ppChain(); }},
      {"ppLeafControl", p.branch0, 68, [&] { return b.ppLeafControl(); }},
      {"ppResource", p.leaf0, 136, [&] { return l.ppResource(); }},
      {"ppMotion", p.leaf0, 144, [&] { return l.ppMotion(); }},
      {"ppMorphMotion", p.leaf0, 152, [&] { return l.ppMorphMotion(); }},
      {"ppTexture", p.leaf0, 160, [&] { return l.ppTexture(); }},
      {"ppMomList", p.leaf0, 184, [&] { return l.ppMomList(); }},
      {"ppMom", p.list1, 24, [&] { return ml.ppMom(); }},
      {"pParam", p.mom1, 24, [&] { return m.pParam(); }},
      {"resource index", p.ref0, 0, [&] { return static_cast<uint32_t>(l.resource(0).index()); }},
      {"resource default pattern", p.ref0, 4, [&] { return static_cast<uint32_t>(l.resource(0).defaultPattern()); }},
  };
  // Each word gets a value of its own; count and index fields keep theirs, so that navigation
  // still finds the records.
  const std::string keep = "noticeNum branchNum chainNum leafControlNum resourceNum motionNum morphMotionNum "
                           "textureNum momListNum momNum chainTarget coordBranch attachIndex paramNum leafFlags "
                           "ppNotice ppBranch ppChain ppLeafControl ppResource ppMotion ppMorphMotion ppTexture "
                           "ppMomList ppMom pParam";
  // Each step adds 0x010203, so the three lower bytes all move: the first value is 0x11010203, the
  // next 0x11020406. A getter with a wrong offset or byte order meets a different number.
  uint32_t value = 0x11000000;
  for (const Field& f : fields) {
    // The search is for a substring, so a field whose name is part of a listed one also keeps its
    // value; a new row needs a name that is distinct in this sense. Kept fields are still
    // compared, against the writer's own value.
    if (keep.find(f.name) == std::string::npos) setWord(bytes, f.record + f.at, value += 0x010203);
    EXPECT_EQ(f.read(), word(bytes, f.record + f.at)) << f.name;
  }
  // The one write: the leaf-control flags.
  l.setLeafFlags(0x12);
  EXPECT_EQ(word(bytes, p.leaf0), 0x12u);
  EXPECT_EQ(b.leafControl(0).leafFlags(), 0x12u);
}

TEST(VldaFormatRecords, ParameterBlocksReadOnlyInsideThemselvesAndTheImage) {
  Bytes bytes = sampleWriter().write().bytes;
  const Solved s = solve(bytes);
  ASSERT_TRUE(s.header);
  const _velqMomList list = VelkGetTrunkData(&s.header, 0).branch(0).leafControl(0).momList(0);
  // The record does not store its block's length in bytes; the caller passes it, here 16 for the
  // first module and 12 for the second.
  const _velqMomParam first = list.mom(0).param(kSampleBlockBytes[1]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.size(), 16u);
  // The block holds the words 100 to 103 at offsets 0, 4, 8 and 12.
  EXPECT_EQ(first.word(0), 100u);
  EXPECT_EQ(first.word(12), 103u);
  EXPECT_EQ(first.word(16), 0u);  // past the block
  // 0xFFFFFFFE + 4 wraps to 2 in 32 bits and would pass a simple end check; it has to read as 0
  // like any other offset outside.
  EXPECT_EQ(first.word(0xFFFFFFFE), 0u);
  EXPECT_EQ(first.wordS32(4), 101);
  // The second module's block names a block of three words at its word 1.
  const _velqMomParam second = list.mom(1).param(kSampleBlockBytes[2]);
  ASSERT_EQ(second.size(), 12u);
  // The word at 4 is itself an offset from the start of the image; block() follows it and gives a
  // view of the stated 12 bytes.
  const _velqMomParam inner = second.block(4, 12);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner.word(0), 7u);
  EXPECT_EQ(inner.wordF32(4), 2.5f);
  EXPECT_EQ(inner.word(8), 9u);
  EXPECT_NE(second.resolve(4, 12), nullptr);
  // A length equal to the whole image can only fit at offset 0, and the inner block starts later,
  // so both calls must refuse instead of reading past the end.
  EXPECT_EQ(second.resolve(4, s.header.size()), nullptr);  // more than the image holds
  EXPECT_FALSE(second.block(4, s.header.size()));
  // Offset 12 is the first outside this 12-byte block. The word there belongs to something else in
  // the image and must not be followed as an offset.
  EXPECT_FALSE(second.block(12, 4));  // past the block
  EXPECT_FALSE(first.block(16, 4));
  // Offset 0 means no block, even though the image does have bytes there.
  EXPECT_EQ(s.header.resolve(0, 4), nullptr);
  // The last four bytes end exactly at the end of the image and are allowed; starting one byte
  // later, as below, would need a byte that is not there.
  EXPECT_EQ(s.header.resolve(s.header.size() - 4, 4), s.header.bytes() + s.header.size() - 4);
  EXPECT_EQ(s.header.resolve(s.header.size() - 3, 4), nullptr);
}
