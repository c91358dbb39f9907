// Resource packs: every refusal of the check with its exact lines, packs that pass (no
// entries, an entry without data, a relocated pack with any version), stream lengths of the
// three header forms, and the readers' answers out of range.
#include <gtest/gtest.h>

#include <cstring>

#include "kit2d/tests/KitPackSupport.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_resource.h"

namespace {

using kitpack_test::Bytes;
using kitpack_test::chunk;
using kitpack_test::printed;
using kitpack_test::size;

// A stream of `length` bytes in the "KORX" form (body = length - 16).
Bytes korx(uint32_t length) {
  // The body word at 8 leaves out the 16 header bytes, so korx(64) stores 48. A length under 16
  // would wrap the subtraction.
  Bytes b(length, 0xAB);
  std::memcpy(b.data(), "KORX", 4);
  QetStoreU32(b.data() + 8, length - 16);
  return b;
}

// The same in the byte-swapped form.
Bytes xrok(uint32_t length) {
  Bytes b(length, 0xCD);
  std::memcpy(b.data(), "XROK", 4);
  // The body length is stored high byte first: xrok(48) has a body of 32, written 00 00 00 20. The
  // same four bytes read low byte first would give 0x20000000.
  const uint32_t body = length - 16;
  b[8] = static_cast<uint8_t>(body >> 24);
  b[9] = static_cast<uint8_t>(body >> 16);
  b[10] = static_cast<uint8_t>(body >> 8);
  b[11] = static_cast<uint8_t>(body);
  return b;
}

// Another form: the length is the word at 4.
Bytes plain(uint32_t length) {
  // The fill matters here: first bytes of 0xEF match neither tag, so the reader falls through to
  // the form without one. The word at 4 counts the whole stream, header included.
  Bytes b(length, 0xEF);
  QetStoreU32(b.data() + 4, length);
  return b;
}

Bytes packOf(std::vector<velkwriter::VlrsEntry> entries) { return kitpack_test::pack(entries); }

constexpr const char* kWrong = "[Velk][Err]VLRS is wrong.\n";
constexpr const char* kNoPof0 = "[Velk][Err]Not found POF0.\n";

// Each case damages a fresh copy of one good pack in one place. The edits use the flags at 12, the
// version at 16, the entry count at 20, the POF0 offset at 24, and from 28 on entries of 8 bytes
// that begin with their stream's offset.
TEST(VlrsPack, RefusalsPrintTheirLines) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string lines;
  };
  // Two stream forms are needed, because one edit below raises the length word at 8 of the first
  // entry and another the length word at 4 of the second.
  const Bytes good = packOf({{korx(64), 7}, {plain(40), 8}});
  // Read from the good pack and captured by value, so the edits find the POF0 block without using
  // an offset they may have changed.
  const uint32_t pof0 = QetLoadU32(good.data() + 24);
  // The counts and versions are chosen at the limits. 0x20000000 entries of 8 bytes come to 0 in
  // 32-bit arithmetic, and (size - 28) / 8 + 1 is the smallest count whose table leaves the pack.
  // Version 2004083099 prints as date 20040830 and revision 99; version 5 has date 0, padded to
  // eight places, and revision 5.
  const std::vector<Case> cases = {
      {"a wrong tag", [](Bytes& b) { b[0] = 'X'; }, kWrong},
      {"a header cut short", [](Bytes& b) { b.resize(20); }, kWrong},
      {"an entry table past the end", [](Bytes& b) { QetStoreU32(b.data() + 20, 0x20000000); }, kWrong},
      {"an entry table one entry too long",
       [](Bytes& b) { QetStoreU32(b.data() + 20, static_cast<uint32_t>((b.size() - 28) / 8 + 1)); }, kWrong},
      {"an entry past the end", [](Bytes& b) { QetStoreU32(b.data() + 28, static_cast<uint32_t>(b.size())); }, kWrong},
      {"an entry whose header runs past the end",
       [](Bytes& b) { QetStoreU32(b.data() + 28, static_cast<uint32_t>(b.size() - 6)); }, kWrong},
      {"a stream longer than the pack",
       [](Bytes& b) {
         // The body alone becomes as long as the pack, so the stream runs past the end wherever it
         // starts.
         const uint32_t at = QetLoadU32(b.data() + 28);
         QetStoreU32(b.data() + at + 8, static_cast<uint32_t>(b.size()));
       },
       kWrong},
      {"a stream length that wraps",
       [](Bytes& b) {
         // This is the second entry, at 28 + 8. Its start plus 0xFFFFFFFF wraps in 32 bits to
         // start - 1, which would look like an end inside the pack.
         const uint32_t at = QetLoadU32(b.data() + 36);
         QetStoreU32(b.data() + at + 4, 0xFFFFFFFFu);
       },
       kWrong},
      {"a wrong version", [](Bytes& b) { QetStoreU32(b.data() + 16, 2004083099); },
       "[Velk][Err]VLRS(Velostra Resource Data) Version is incorrect.\n"
       "[Velk][Err] -> Morvine : Ver20040831 R2.\n"
       "[Velk][Err] -> VLRS    : Ver20040830 R99.\n"},
      {"a short version", [](Bytes& b) { QetStoreU32(b.data() + 16, 5); },
       "[Velk][Err]VLRS(Velostra Resource Data) Version is incorrect.\n"
       "[Velk][Err] -> Morvine : Ver20040831 R2.\n"
       "[Velk][Err] -> VLRS    : Ver       0 R5.\n"},
      {"no POF0 tag", [pof0](Bytes& b) { b[pof0] = 'Q'; }, kNoPof0},
      {"a POF0 offset past the end", [](Bytes& b) { QetStoreU32(b.data() + 24, static_cast<uint32_t>(b.size())); },
       kNoPof0},
      {"a POF0 table past the end",
       [pof0](Bytes& b) { QetStoreU32(b.data() + pof0 + 8, static_cast<uint32_t>(b.size())); }, kNoPof0},
      {"a relocation past the end",
       [pof0](Bytes& b) {
         // The table's single entry grows to name a word beyond the image.
         const uint32_t table = pof0 + QetLoadU32(b.data() + pof0 + 8);
         // The length 8 covers this word and the four entry bytes, and the resize below ends the
         // pack right there. The table itself therefore fits, and only the place it names is out
         // of range.
         QetStoreU32(b.data() + table, 8);
         b[table + 4] = 0xC0 | 0x3F;
         b[table + 5] = 0xFF;
         b[table + 6] = 0xFF;
         b[table + 7] = 0xFF;
         b.resize(table + 8);
       },
       kNoPof0},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.edit(b);
    // Taken after the edit, so the comparison shows only what the call itself wrote. A relocation
    // begun before the refusal would show up here.
    const Bytes before = b;
    _velxHeader h;
    const std::string out = printed([&] { h = VelkSolveChunkVLRS(chunk(b), size(b)); });
    EXPECT_FALSE(h) << c.what;
    EXPECT_EQ(out, c.lines) << c.what;
    EXPECT_EQ(b, before) << c.what << ": a refused pack is left as it was";
  }
  // A null chunk has its own message, even with a length that is not zero.
  _velxHeader none;
  EXPECT_EQ(printed([&] { none = VelkSolveChunkVLRS(nullptr, 100); }), "[Velk][Err]VLRS chunk is NULL.\n");
  EXPECT_FALSE(none);
}

// With a source (the caller's "what for: which file"), a refusal is one ERROR line on the
// standard error stream naming it, and nothing on the standard output; the data instance
// passes its caller's source on.
TEST(VlrsPack, ARefusalWithASourceIsOneErrorLineNamingIt) {
  constexpr const char* kSource = "2D screen menu: ./data/VELOSTRA.xaf:VELOSTRA/JP/menu.velx";
  const Bytes good = packOf({{korx(64), 7}});
  // Here the words of a refusal are joined by single spaces, where the form without a source
  // prints them as separate lines.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string words;
  };
  const Case cases[] = {
      {"a wrong tag", [](Bytes& b) { b[0] = 'X'; }, "[Velk][Err]VLRS is wrong."},
      {"a wrong version", [](Bytes& b) { QetStoreU32(b.data() + 16, 2004083099); },
       "[Velk][Err]VLRS(Velostra Resource Data) Version is incorrect. [Velk][Err] -> Morvine : Ver20040831 R2. "
       "[Velk][Err] -> VLRS    : Ver20040830 R99."},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.edit(b);
    // Standard error is captured on its own, while printed takes the standard output, so one call
    // can be checked on both.
    testing::internal::CaptureStderr();
    _velxHeader h;
    const std::string out = printed([&] { h = VelkSolveChunkVLRS(chunk(b), size(b), kSource); });
    EXPECT_FALSE(h) << c.what;
    EXPECT_EQ(out, "") << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("ERROR: ") + kSource + " cannot be used: " + c.words + "\n")
        << c.what;
  }
  Bytes wrong = good;
  wrong[0] = 'X';
  constexpr const char* kTrunks = "2D screen menu: ./data/VELOSTRA.xaf:VELOSTRA/JP/menu.velq";
  testing::internal::CaptureStderr();
  // The null trunk data is reported under the trunk source. The instance still exists afterwards
  // and can be given resources.
  VelkDataInst inst(nullptr, 0, false, kTrunks);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("ERROR: ") + kTrunks + " cannot be used: [Velk][Err]VLDA chunk is NULL.\n");
  testing::internal::CaptureStderr();
  // The resource has a source of its own. The message must name that one and not the trunk source
  // handed to the constructor.
  inst.AttachResource(chunk(wrong), size(wrong), 0, kSource);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("ERROR: ") + kSource + " cannot be used: [Velk][Err]VLRS is wrong.\n");
}

TEST(VlrsPack, AcceptedPacksAndTheirEntries) {
  // One entry for each stream form and one without data. The id -3 shows that ids keep their sign.
  Bytes b = packOf({{korx(64), 7}, {xrok(48), -3}, {plain(40), 8}, {{}, 9, true}});
  _velxHeader h;
  EXPECT_EQ(printed([&] { h = VelkSolveChunkVLRS(chunk(b), size(b)); }), "");
  ASSERT_TRUE(h);
  // A successful solve sets bit 0x100 in the pack itself; a later solve of the same bytes goes by
  // this bit.
  EXPECT_EQ(QetLoadU32(b.data() + 12) & 0x100, 0x100u);
  ASSERT_EQ(VelkGetResourceNum(&h), 4u);
  const int32_t ids[] = {7, -3, 8, 9};
  const uint32_t lengths[] = {64, 48, 40, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(VelkGetVirtualResourceId(&h, i), ids[i]) << i;
    EXPECT_EQ(VelkGetResourceDataSize(&h, i), lengths[i]) << i;
    QetChunk* data = VelkGetResourceData(&h, i);
    if (i == 3) {
      EXPECT_EQ(data, nullptr);
    } else {
      ASSERT_NE(data, nullptr);
      // The entry word is read after the solve and is still an offset from the start of the pack.
      // The returned pointer leads into the caller's buffer, so that buffer has to outlive the
      // header.
      EXPECT_EQ(QetChunkBytes(data), b.data() + QetLoadU32(b.data() + 28 + 8 * i)) << i;
    }
  }
  // Out of range, also for an entry number of all bits set.
  EXPECT_EQ(VelkGetVirtualResourceId(&h, 4), 0);
  // Both numbers would become 0 if 1 were added in their own width, so a bounds test written as
  // index + 1 would let them through.
  EXPECT_EQ(VelkGetResourceData(&h, static_cast<unsigned long>(-1)), nullptr);
  EXPECT_EQ(VelkGetVirtualResourceId(&h, 0xFFFFFFFFul), 0);
  EXPECT_EQ(VelkGetResourceNum(nullptr), 0u);
  const _velxHeader empty;
  EXPECT_EQ(VelkGetResourceNum(&empty), 0u);
  EXPECT_EQ(VelkGetResourceData(&empty, 0), nullptr);

  // No entries at all.
  Bytes none = packOf({});
  // An accepted pack without entries gives a true header with a count of 0, unlike a refused one,
  // whose header is false.
  const _velxHeader n0 = VelkSolveChunkVLRS(chunk(none), size(none));
  ASSERT_TRUE(n0);
  EXPECT_EQ(VelkGetResourceNum(&n0), 0u);
  EXPECT_EQ(VelkGetResourceData(&n0, 0), nullptr);
}

TEST(VlrsPack, ARelocatedPackIsNotCheckedOrRelocatedAgain) {
  Bytes b = packOf({{korx(64), 1}});
  ASSERT_TRUE(VelkSolveChunkVLRS(chunk(b), size(b)));
  // Neither the version nor the POF0 block is looked at again.
  QetStoreU32(b.data() + 16, 1);
  // Breaking the tag after the first solve would bring the POF0 refusal if the block were read a
  // second time.
  b[QetLoadU32(b.data() + 24)] = 'Q';
  _velxHeader again;
  EXPECT_EQ(printed([&] { again = VelkSolveChunkVLRS(chunk(b), size(b)); }), "");
  ASSERT_TRUE(again);
  EXPECT_EQ(VelkGetResourceDataSize(&again, 0), 64u);
  // A pack stored with the flag set is taken with a wrong version too, but its entries are
  // still checked against its length.
  Bytes flagged = packOf({{korx(64), 1}});
  QetStoreU32(flagged.data() + 12, 0x100);
  QetStoreU32(flagged.data() + 16, 77);
  EXPECT_TRUE(VelkSolveChunkVLRS(chunk(flagged), size(flagged)));
  // The stream now starts four bytes before the end, too few for even the 8 bytes that hold a
  // length word.
  QetStoreU32(flagged.data() + 28, size(flagged) - 4);
  EXPECT_EQ(printed([&] { EXPECT_FALSE(VelkSolveChunkVLRS(chunk(flagged), size(flagged))); }), kWrong);
}

TEST(VlrsPack, StreamLengthsOfTheThreeForms) {
  struct Case {
    const char* what;
    Bytes stream;
    // The bytes the caller can offer, which may be more or fewer than the stream needs.
    uint32_t available;
    // 0 stands for a stream that does not fit or whose length word cannot be read.
    uint32_t length;
  };
  Bytes longKorx = korx(64);
  // For the tagged forms the result is the body plus 16: xrok(48) gives 32 + 16 = 48. The KORX
  // length word takes bytes 8 to 11, so 11 available bytes are one too few to read it.
  const Case cases[] = {
      {"KORX", korx(64), 64, 64},
      {"KORX with room after it", korx(64), 200, 64},
      {"KORX one byte short", korx(64), 63, 0},
      {"XROK", xrok(48), 48, 48},
      {"XROK read as little-endian would be too long", xrok(48), 1000, 48},
      {"a length word at 4", plain(40), 40, 40},
      {"a length word of 0", plain(8), 8, 8},
      {"fewer than 8 bytes", plain(8), 7, 0},
      {"KORX without its length word", korx(64), 11, 0},
  };
  for (const Case& c : cases) {
    Bytes s = c.stream;
    // The buffer grows to the offered length but never shrinks, so the function may read as far as
    // it is told to without leaving the vector.
    s.resize(std::max<size_t>(s.size(), c.available), 0);
    EXPECT_EQ(VelkGetStreamLength(s.data(), c.available), c.length) << c.what;
  }
  // A stored length of 0 gives the same answer as a failure, so callers cannot tell the two apart.
  Bytes zero = plain(8);
  QetStoreU32(zero.data() + 4, 0);
  EXPECT_EQ(VelkGetStreamLength(zero.data(), 8), 0u) << "a stream of no bytes";
  EXPECT_EQ(VelkGetStreamLength(nullptr, 100), 0u);
}

TEST(VlrsPack, VersionCheck) {
  Bytes b = packOf({});
  EXPECT_TRUE(VelkVersionCheckVLRS(chunk(b), size(b)));
  // The version word ends at byte 20, so 19 bytes cut it short.
  EXPECT_FALSE(VelkVersionCheckVLRS(chunk(b), 19));
  EXPECT_FALSE(VelkVersionCheckVLRS(nullptr, 100));
  // Revision 1 of the right date is refused: the version has to match exactly.
  QetStoreU32(b.data() + 16, 2004083101);
  EXPECT_FALSE(VelkVersionCheckVLRS(chunk(b), size(b)));
  // The right version is put back first, so that the changed tag alone causes the refusal.
  QetStoreU32(b.data() + 16, 2004083102);
  b[3] = 'Z';
  EXPECT_FALSE(VelkVersionCheckVLRS(chunk(b), size(b)));
}

}  // namespace
