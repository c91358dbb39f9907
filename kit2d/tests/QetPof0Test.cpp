// POF0 relocation tables: the packed entries the writer emits, the words the walk names (seen
// through its byte-swapping form, which turns exactly the listed words round), and the tables
// and positions it refuses without changing a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "kit2d/math/qet_chunk_adr.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The table that QetChunkAddress packs for fields at these offsets of an image of `size`
// bytes, each field holding a non-zero word.
Bytes packed(const std::vector<uint32_t>& offsets, uint32_t size) {
  Bytes image(size, 0);
  for (uint32_t at : offsets) QetStoreU32(image.data() + at, at + 1);
  QetChunkAddress address(QetChunkOf(image.data()));
  for (uint32_t at : offsets) EXPECT_EQ(address.AttachOffsetAddressEx(at), 1) << at;
  Bytes table(static_cast<size_t>(address.GetSize()), 0xEE);
  EXPECT_EQ(address.Out(reinterpret_cast<uint32_t*>(table.data())), 1);
  return table;
}

// An image of `size` bytes whose every word holds its own offset, with the table appended.
struct Image {
  Bytes bytes;
  uint32_t tableAt;
  QetChunk* base() { return QetChunkOf(bytes.data()); }
  QetChunk* table() { return QetChunkOf(bytes.data() + tableAt); }
  uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
};

Image imageWith(const Bytes& table, uint32_t size) {
  Image image;
  image.bytes.resize(size);
  for (uint32_t at = 0; at + 4 <= size; at += 4) QetStoreU32(image.bytes.data() + at, 0x01020304u + at);
  image.tableAt = size;
  image.bytes.insert(image.bytes.end(), table.begin(), table.end());
  return image;
}

// The offsets of the words that the swapping walk turned round (every other byte must be
// as it was).
std::vector<uint32_t> swappedWords(const Bytes& before, const Bytes& after) {
  std::vector<uint32_t> words;
  for (uint32_t at = 0; at + 4 <= before.size(); at += 4) {
    const bool same = std::equal(before.begin() + at, before.begin() + at + 4, after.begin() + at);
    if (same) continue;
    const bool turned = before[at] == after[at + 3] && before[at + 1] == after[at + 2] &&
                        before[at + 2] == after[at + 1] && before[at + 3] == after[at];
    EXPECT_TRUE(turned) << "word " << at << " changed otherwise";
    words.push_back(at);
  }
  return words;
}

// The words the walk names in an image, through the swapping walk on a copy; the walk's result
// in *result.
std::vector<uint32_t> listed(Image image, int* result) {
  const Bytes before = image.bytes;
  *result = QetPOF0_ManualInitialize(image.base(), image.table(), 1, image.size());
  return swappedWords(before, image.bytes);
}

}  // namespace

TEST(QetPof0Table, PacksTheWorkedExample) {
  // Fields at 8, 12 and 1040: distances 2, 1 and 257 words, the last too far for one byte.
  const Bytes table = packed({8, 12, 1040}, 1044);
  EXPECT_EQ(table, (Bytes{0x08, 0x00, 0x00, 0x00, 0x42, 0x41, 0x81, 0x01}));

  // The walk names exactly those words, whose offsets it leaves as they are: each resolves
  // to the image's base plus the offset stored.
  Bytes image(1044, 0);
  QetStoreU32(image.data() + 8, 0x20);
  QetStoreU32(image.data() + 12, 0x40);
  QetStoreU32(image.data() + 1040, 0x80);
  image.insert(image.end(), table.begin(), table.end());
  const Bytes before = image;
  ASSERT_EQ(QetPOF0_ManualInitialize(QetChunkOf(image.data()), QetChunkOf(image.data() + 1044), 0, 1052), 1);
  EXPECT_EQ(image, before);
  const uint8_t* base = image.data();
  EXPECT_EQ(base + QetLoadU32(base + 8), base + 0x20);
  EXPECT_EQ(base + QetLoadU32(base + 12), base + 0x40);
  EXPECT_EQ(base + QetLoadU32(base + 1040), base + 0x80);
  EXPECT_EQ(QetPOF0_ManualClrAdrInfo(QetChunkOf(image.data()), QetChunkOf(image.data() + 1044), 0, 1052), 1);
  EXPECT_EQ(image, before);
  int result = 0;
  EXPECT_EQ(listed(imageWith(table, 1044), &result), (std::vector<uint32_t>{8, 12, 1040}));
  EXPECT_EQ(result, 1);
}

TEST(QetPof0Table, SizesEachEntryByItsDistance) {
  struct Case {
    uint32_t bytesAfter;  // from the field at 4
    Bytes entry;
  };
  const Case cases[] = {
      {4, {0x41}},
      {252, {0x40 | 63}},
      {256, {0x80, 0x40}},
      {65532, {0xBF, 0xFF}},
      {65536, {0xC0, 0x00, 0x40, 0x00}},
      {1u << 20, {0xC0, 0x04, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    const Bytes table = packed({4, 4 + c.bytesAfter}, 8 + c.bytesAfter);
    Bytes entries = {0x41};  // the field at 4: one word from the start
    entries.insert(entries.end(), c.entry.begin(), c.entry.end());
    const uint32_t length = static_cast<uint32_t>((4 + entries.size() + 3) & ~size_t{3});
    ASSERT_EQ(table.size(), length) << c.bytesAfter;
    EXPECT_EQ(QetLoadU32(table.data()), length);
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), table.begin() + 4)) << c.bytesAfter;
    EXPECT_TRUE(std::all_of(table.begin() + 4 + static_cast<long>(entries.size()), table.end(),
                            [](uint8_t b) { return b == 0; }));
    int result = 0;
    EXPECT_EQ(listed(imageWith(table, 8 + c.bytesAfter), &result), (std::vector<uint32_t>{4, 4 + c.bytesAfter}));
    EXPECT_EQ(result, 1);
  }
  // A distance of 0 first: the chunk's first word.
  int result = 0;
  EXPECT_EQ(listed(imageWith({0x08, 0, 0, 0, 0x40, 0, 0, 0}, 16), &result), (std::vector<uint32_t>{0}));
}

TEST(QetPof0Writer, SortsFieldsAttachedInAnyOrder) {
  Bytes image(64, 0);
  for (uint32_t at : {8u, 16u, 40u}) QetStoreU32(image.data() + at, 0x30);
  QetChunkAddress address(QetChunkOf(image.data()));
  for (uint32_t at : {40u, 8u, 16u}) EXPECT_EQ(address.AttachOffsetAddressEx(at), 1);
  ASSERT_EQ(address.GetSize(), 8);
  Bytes table(8, 0xEE);
  ASSERT_EQ(address.Out(reinterpret_cast<uint32_t*>(table.data())), 1);
  EXPECT_EQ(table, (Bytes{0x08, 0, 0, 0, 0x42, 0x42, 0x46, 0x00}));
  int distances[3] = {};
  int i = 0;
  for (const QetChunkAddress::Node* n = address._pHead; n != nullptr; n = n->next) distances[i++] = n->distance;
  EXPECT_EQ(distances[0], 2);
  EXPECT_EQ(distances[1], 2);
  EXPECT_EQ(distances[2], 6);
  EXPECT_EQ(address._uLength, 8u);

  // A pseudo-random set, attached shuffled, comes back as the walk's words.
  std::set<uint32_t> fields;
  uint32_t x = 12345;
  Bytes big(300000, 0);
  while (fields.size() < 300) {
    x = x * 1103515245u + 12345u;
    fields.insert((x >> 8) % (static_cast<uint32_t>(big.size()) / 4) * 4);
  }
  std::vector<uint32_t> order(fields.begin(), fields.end());
  std::reverse(order.begin(), order.end());
  std::swap(order[10], order[200]);
  const Bytes t = packed(order, static_cast<uint32_t>(big.size()));
  int result = 0;
  EXPECT_EQ(listed(imageWith(t, static_cast<uint32_t>(big.size())), &result),
            std::vector<uint32_t>(fields.begin(), fields.end()));
  EXPECT_EQ(result, 1);
}

TEST(QetPof0Writer, ListsOnlyFieldsThatHoldAnOffsetAndEachOnce) {
  Bytes image(64, 0);
  QetStoreU32(image.data() + 12, 0x30);
  QetChunkAddress address(QetChunkOf(image.data()));
  EXPECT_EQ(address._uId, QetBase::kIdBase);
  // An empty list: no table to write, length 4.
  Bytes none(8, 0xEE);
  EXPECT_EQ(address.Out(reinterpret_cast<uint32_t*>(none.data())), 0);
  EXPECT_EQ(none, Bytes(8, 0xEE));
  EXPECT_EQ(address.GetSize(), 4);
  // A null pointer field: 1, nothing listed.
  EXPECT_EQ(address.AttachOffsetAddressEx(20), 1);
  EXPECT_EQ(address._pHead, nullptr);
  // A field holding 0x30 is listed and keeps 0x30.
  EXPECT_EQ(address.AttachOffsetAddressEx(12), 1);
  EXPECT_EQ(QetLoadU32(image.data() + 12), 0x30u);
  EXPECT_EQ(address._isAttachedOffsetAddress(reinterpret_cast<uint32_t*>(image.data() + 12)), 1);
  EXPECT_EQ(address.AttachOffsetAddressEx(12), 0);
  EXPECT_EQ(address.AttachOffsetAddress(reinterpret_cast<uint32_t*>(image.data() + 12)), 0);
  EXPECT_EQ(address.AttachOffsetAddress(nullptr), 1);
  // Listed out of order, then the same field again: found by the search, refused.
  QetStoreU32(image.data() + 4, 0x30);
  EXPECT_EQ(address.AttachOffsetAddressEx(4), 1);
  EXPECT_EQ(address.AttachOffsetAddressEx(12), 0);
  EXPECT_EQ(address.AttachOffsetAddressEx(4), 0);
  EXPECT_EQ(address.GetSize(), 8);

  QetChunkAddress disabled(nullptr);
  EXPECT_EQ(disabled._bEnabled, 0u);
  EXPECT_EQ(disabled.AttachOffsetAddress(reinterpret_cast<uint32_t*>(image.data())), 0);
  EXPECT_EQ(disabled.AttachOffsetAddressEx(12), 0);
  EXPECT_EQ(disabled.GetSize(), 0);
  EXPECT_EQ(disabled.Out(reinterpret_cast<uint32_t*>(none.data())), 0);
}

TEST(QetPof0Walk, EndsAtAZeroOrInvalidFirstByteAndOnEmptyTables) {
  struct Case {
    const char* what;
    Bytes table;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {"length 4", {0x04, 0, 0, 0}, {}},
      {"first entry byte 0", {0x08, 0, 0, 0, 0x00, 0x41, 0x41, 0x41}, {}},
      {"0x3F ends the list", {0x08, 0, 0, 0, 0x41, 0x3F, 0x41, 0x41}, {4}},
      {"0x01 ends the list", {0x08, 0, 0, 0, 0x01, 0x41, 0x41, 0x41}, {}},
      {"zero padding after the entries", {0x08, 0, 0, 0, 0x41, 0x41, 0, 0}, {4, 8}},
      {"entries to the last byte", {0x08, 0, 0, 0, 0x41, 0x41, 0x41, 0x41}, {4, 8, 12, 16}},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(listed(imageWith(c.table, 64), &result), c.words) << c.what;
    EXPECT_EQ(result, 1) << c.what;
  }
}

TEST(QetPof0Walk, RefusesTablesAndPositionsOutsideTheImageChangingNothing) {
  struct Case {
    const char* what;
    Bytes table;
    uint32_t imageSize;  // bytes before the table
  };
  const Case cases[] = {
      // (The table is part of the image: 64 bytes and the table's.)
      {"a word past the image", {0x0C, 0, 0, 0, 0x41, 0xC0, 0x00, 0x01, 0x00, 0, 0, 0}, 64},
      {"a word across the image's end", {0x08, 0, 0, 0, 0x41, 0x80, 0x10, 0}, 62},
      {"length shorter than its word", {0x03, 0, 0, 0}, 64},
      {"length past the image", {0x10, 0, 0, 0, 0x41, 0, 0, 0}, 64},
      {"a two-byte entry cut by the length", {0x05, 0, 0, 0, 0x80, 0x01, 0, 0}, 64},
      {"a four-byte entry cut by the length", {0x07, 0, 0, 0, 0xC0, 0x00, 0x01, 0}, 64},
      {"a word of the table itself", {0x0C, 0, 0, 0, 0x41, 0xC0, 0x00, 0x00, 0x0F, 0, 0, 0}, 64},
      {"a word across the table's start", {0x08, 0, 0, 0, 0x4F, 0x7F, 0, 0}, 62},
  };
  for (const Case& c : cases) {
    Image image = imageWith(c.table, c.imageSize);
    const Bytes before = image.bytes;
    EXPECT_EQ(QetPOF0_ManualInitialize(image.base(), image.table(), 1, image.size()), 0) << c.what;
    EXPECT_EQ(image.bytes, before) << c.what << ": the word listed first must not be turned";
    EXPECT_EQ(QetPOF0_ManualClrAdrInfo(image.base(), image.table(), 1, image.size()), 0) << c.what;
  }
  // A table that starts past the image, or before it, or without room for its length word.
  Image image = imageWith({0x04, 0, 0, 0}, 64);
  EXPECT_EQ(QetPOF0_ManualInitialize(image.base(), image.table(), 0, 64), 0);
  EXPECT_EQ(QetPOF0_ManualInitialize(image.base(), image.table(), 0, 66), 0);
  EXPECT_EQ(QetPOF0_ManualInitialize(image.table(), image.base(), 0, image.size()), 0);
  EXPECT_EQ(QetPOF0_ManualInitialize(image.base(), image.table(), 0, image.size()), 1);
  EXPECT_EQ(QetPOF0_ManualInitialize(nullptr, image.table(), 0, image.size()), 0);
  EXPECT_EQ(QetPOF0_ManualInitialize(image.base(), nullptr, 0, image.size()), 0);
  EXPECT_EQ(QetPOF0_ManualClrAdrInfo(nullptr, nullptr, 0, 0), 0);
}

TEST(QetPof0Walk, TheReverseWalkNeverWrites) {
  Image image = imageWith(packed({0, 8, 60}, 64), 64);
  const Bytes before = image.bytes;
  EXPECT_EQ(QetPOF0_ManualClrAdrInfo(image.base(), image.table(), 1, image.size()), 1);
  EXPECT_EQ(image.bytes, before);
}

TEST(QetPof0Find, FindsTheBlockThroughHeaderWord24) {
  Bytes chunk(64, 0);
  QetStoreU32(chunk.data() + 24, 40);
  QetStoreU32(chunk.data() + 40, kQetPOF0Tag);
  QetStoreU32(chunk.data() + 48, 12);
  QetChunk* table = nullptr;
  ASSERT_TRUE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 64, &table));
  EXPECT_EQ(QetChunkBytes(table), chunk.data() + 52);
  // The table's place past the image: found, without a table.
  QetStoreU32(chunk.data() + 48, 100);
  EXPECT_TRUE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 64, &table));
  EXPECT_EQ(table, nullptr);
  // No tag, a block outside, a chunk too short for word 24.
  EXPECT_FALSE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 51, &table));
  QetStoreU32(chunk.data() + 40, 0x30464F51);
  EXPECT_FALSE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 64, &table));
  QetStoreU32(chunk.data() + 24, 0xFFFFFFF0u);
  EXPECT_FALSE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 64, &table));
  EXPECT_FALSE(QetChunkFindPOF0(QetChunkOf(chunk.data()), 27, &table));
  EXPECT_FALSE(QetChunkFindPOF0(nullptr, 64, &table));
}
