// The vertex element formats: the family against the composition rule and the size list, the
// description words, the member layout, and every format's stored form in both byte orders.
#include "engine/scene/zirn_vertex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/tests/ValueStreamSupport.h"

using namespace _sSerial;
using value_stream::Bytes;
using value_stream::Order;

namespace {

// The formats by size, written out independently of the table.
const std::map<uint32_t, std::set<std::string>> kBySize = {
    {8, {"S4x1"}},
    {12, {"P"}},
    {16, {"PW2", "PC", "P_n", "S4x2"}},
    {20, {"PW4", "PT", "PCW2", "Pn", "P_nW2", "P_nC"}},
    {24, {"PTW2", "PCW4", "PCT", "PN", "PnW2", "PnC", "P_nW4", "P_nT", "P_nCW2", "S4x3"}},
    {28, {"PTW4", "PT2", "PCTW2", "PNW2", "PNC", "PnW4", "PnT", "PnCW2", "P_nTW2", "P_nCW4", "P_nCT", "P_bT"}},
    {32, {"PT2W2", "PCTW4", "PCT2", "PNW4", "PNT", "PNCW2", "PnTW2", "PnCW4", "PnCT", "P_nTW4", "P_nT2", "P_nCTW2",
          "P_bTW2", "P_bCT", "S4x4"}},
    {36, {"PT2W4", "PCT2W2", "PNTW2", "PNCW4", "PNCT", "PnTW4", "PnT2", "PnCTW2", "P_nT2W2", "P_nCTW4", "P_nCT2",
          "PbT", "P_bTW4", "P_bT2", "P_bCTW2"}},
    {40, {"PCT2W4", "PNTW4", "PNT2", "PNCTW2", "PnT2W2", "PnCTW4", "PnCT2", "P_nT2W4", "P_nCT2W2", "PbTW2", "PbCT",
          "P_bT2W2", "P_bCTW4", "P_bCT2"}},
    {44, {"PNT2W2", "PNCTW4", "PNCT2", "PnT2W4", "PnCT2W2", "P_nCT2W4", "PbTW4", "PbT2", "PbCTW2", "P_bT2W4",
          "P_bCT2W2"}},
    {48, {"PNT2W4", "PNCT2W2", "PnCT2W4", "PBT", "PbT2W2", "PbCTW4", "PbCT2", "P_bCT2W4"}},
    {52, {"PNCT2W4", "PBTW2", "PBCT", "PbT2W4", "PbCT2W2"}},
    {56, {"PBTW4", "PBT2", "PBCTW2", "PbCT2W4"}},
    {60, {"PBT2W2", "PBCTW4", "PBCT2"}},
    {64, {"PBT2W4", "PBCT2W2"}},
    {68, {"PBCT2W4"}},
};

// Every code that the composition rule allows.
std::set<std::string> codesByRule() {
  std::set<std::string> codes;
  const char* colours[] = {"", "C"};
  const char* blends[] = {"", "W2", "W4"};
  for (const char* normal : {"", "N", "n", "_n"}) {
    for (const char* colour : colours) {
      for (const char* texture : {"", "T", "T2"}) {
        for (const char* blend : blends) codes.insert(std::string("P") + normal + colour + texture + blend);
      }
    }
  }
  for (const char* normal : {"B", "b", "_b"}) {
    for (const char* colour : colours) {
      for (const char* texture : {"T", "T2"}) {
        for (const char* blend : blends) codes.insert(std::string("P") + normal + colour + texture + blend);
      }
    }
  }
  for (const char* groups : {"S4x1", "S4x2", "S4x3", "S4x4"}) codes.insert(groups);
  return codes;
}

// Writes a patterned element in both orders and reads it back.
template <class V>
void checkElement() {
  SCOPED_TRACE(V::kName);
  const V element = value_stream::patterned<V>(3);
  for (const Order order : {Order::kLittle, Order::kBig}) {
    SCOPED_TRACE(value_stream::orderName(order));
    const Bytes bytes = value_stream::write(order, element);
    ASSERT_EQ(bytes.size(), V::kSize);
    // Every member is stored whole in memory order: on this little-endian host the
    // little-endian form is the record's bytes.
    if (order == Order::kLittle) {
      EXPECT_EQ(bytes, value_stream::memoryBytes(element));
    }
    value_stream::Reader reader(order, bytes);
    V back;
    std::memset(&back, 0, sizeof(back));
    reader.op() >> back;
    EXPECT_EQ(reader.op().getError(), 0);
    EXPECT_EQ(reader.consumed(), V::kSize);
    EXPECT_EQ(std::memcmp(&back, &element, sizeof(V)), 0);

    // One byte short: reported, and the reader stays inside its input.
    value_stream::Reader shortReader(order, Bytes(bytes.begin(), bytes.end() - 1));
    shortReader.op() >> back;
    EXPECT_NE(shortReader.op().getError(), 0);
    EXPECT_EQ(shortReader.consumed(), V::kSize - 1);

    // Lent to the operator in memory, the record is taken whole and its numbers turned
    // from the stored order: the same element, and the stream behind is not touched.
    value_stream::Reader lentReader(order, Bytes{});
    lentReader.op().lendInput(bytes.data(), V::kSize);
    std::memset(&back, 0, sizeof(back));
    lentReader.op() >> back;
    EXPECT_EQ(lentReader.op().getError(), 0);
    EXPECT_EQ(lentReader.op().returnInput(), V::kSize);
    EXPECT_EQ(std::memcmp(&back, &element, sizeof(V)), 0);
    // A loan one byte short is read member by member and runs short at its end.
    lentReader.op().lendInput(bytes.data(), V::kSize - 1);
    lentReader.op() >> back;
    EXPECT_NE(lentReader.op().getError(), 0);
    EXPECT_EQ(lentReader.op().returnInput(), V::kSize - 1);
    EXPECT_EQ(lentReader.consumed(), 0u);
  }
}

}  // namespace

TEST(VertexFormatTest, TheFamilyFollowsTheCompositionRuleAndTheSizeList) {
  std::map<std::string, uint32_t> expectedSize;
  for (const auto& [size, codes] : kBySize) {
    for (const std::string& code : codes) expectedSize[code] = size;
  }
  ASSERT_EQ(expectedSize.size(), 112u);

  const _sVertexFormatInfo* table = getVertexFormatTable();
  std::set<std::string> seen;
  for (int i = 0; i < kVERTEX_FORMAT_COUNT; ++i) {
    SCOPED_TRACE(table[i].code);
    EXPECT_TRUE(seen.insert(table[i].code).second) << "listed twice";
    ASSERT_EQ(expectedSize.count(table[i].code), 1u);
    EXPECT_EQ(table[i].size, expectedSize[table[i].code]);
    EXPECT_EQ(findVertexFormat(table[i].code), &table[i]);
  }
  EXPECT_EQ(seen, codesByRule());
  EXPECT_EQ(findVertexFormat("PB"), nullptr);
  EXPECT_EQ(findVertexFormat(nullptr), nullptr);

  // The record types themselves have exactly those sizes.
#define CHECK_SIZE_(code, ...) EXPECT_EQ(sizeof(_sVertex##code), expectedSize[#code]) << #code;
  ZIRN_VERTEX_FORMATS(CHECK_SIZE_)
#undef CHECK_SIZE_
}

TEST(VertexFormatTest, DescriptionWords) {
  EXPECT_EQ(_sVertexPNCT::kDescription, 0x2Bu);
  EXPECT_EQ(_sVertexPbCT2W4::kDescription, 0x7E69u);
  EXPECT_EQ(_sVertexPCT::kDescription, 0x29u);
  EXPECT_EQ(_sVertexP::kDescription, 0x1u);
  EXPECT_EQ(_sVertexPBCT2W4::kDescription, 0x1E6Fu);
  EXPECT_EQ(findVertexFormatByDescription(0x3)->code, std::string("PN"));
  EXPECT_EQ(findVertexFormatByDescription(0xB)->code, std::string("PNC"));
  // A tangent needs a texture group, and no format carries the third or fourth pair.
  EXPECT_EQ(findVertexFormatByDescription(0x7), nullptr);
  EXPECT_EQ(findVertexFormatByDescription(0xF), nullptr);
  EXPECT_EQ(findVertexFormatByDescription(0xA1), nullptr);

  int undescribed = 0;
  std::set<uint32_t> words;
  const _sVertexFormatInfo* table = getVertexFormatTable();
  for (int i = 0; i < kVERTEX_FORMAT_COUNT; ++i) {
    const std::string code = table[i].code;
    const bool packed = code.find('_') != std::string::npos || code.rfind("S4x", 0) == 0;
    EXPECT_EQ(table[i].hasDescription, !packed) << code;
    if (!table[i].hasDescription) {
      ++undescribed;
      continue;
    }
    EXPECT_TRUE(words.insert(table[i].description).second) << code;
    EXPECT_EQ(findVertexFormatByDescription(table[i].description), &table[i]);
  }
  EXPECT_EQ(undescribed, 34);
}

TEST(VertexFormatTest, MembersLieInTheOrderOfTheCode) {
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, position), 0u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, normal), 12u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, tangent), 20u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, color), 28u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, uv0), 32u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, uv1), 40u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, blend0), 48u);
  EXPECT_EQ(offsetof(_sVertexPbCT2W4, blend1), 52u);
  EXPECT_EQ(sizeof(_sVertexPbCT2W4), 56u);

  EXPECT_EQ(offsetof(_sVertexPBCT2W4, tangent), 24u);
  EXPECT_EQ(offsetof(_sVertexPBCT2W4, color), 40u);
  EXPECT_EQ(offsetof(_sVertexP_nT2W4, uv0), 16u);
  EXPECT_EQ(offsetof(_sVertexS4x4, group3), 24u);
  EXPECT_EQ(offsetof(_sVertexS4x1, group0), 0u);
}

TEST(VertexStreamTest, EveryFormatRoundTripsInBothOrders) {
#define CHECK_ELEMENT_(code, ...) checkElement<_sVertex##code>();
  ZIRN_VERTEX_FORMATS(CHECK_ELEMENT_)
#undef CHECK_ELEMENT_
}

TEST(VertexStreamTest, ShortNormalKeepsItsFourthValue) {
  const _sVertexPn v{{1, 2, 3}, {10, 20, 30, 40}};
  const Bytes be = value_stream::write(Order::kBig, v);
  ASSERT_EQ(be.size(), 20u);
  EXPECT_EQ(Bytes(be.begin(), be.begin() + 4), (Bytes{0x3F, 0x80, 0, 0}));  // 1.0f
  EXPECT_EQ(Bytes(be.begin() + 12, be.end()), (Bytes{0, 10, 0, 20, 0, 30, 0, 40}));
  value_stream::Reader reader(Order::kBig, be);
  _sVertexPn back{};
  reader.op() >> back;
  EXPECT_EQ(back.normal.w, 40);
}

TEST(VertexStreamTest, ColourWordsGoAsWholeWords) {
  // Unlike a _sColor8, the colour word follows the stream's byte order.
  const _sVertexPC v{{0, 0, 0}, 0x11223344u};
  const Bytes le = value_stream::write(Order::kLittle, v);
  const Bytes be = value_stream::write(Order::kBig, v);
  EXPECT_EQ(Bytes(le.begin() + 12, le.end()), (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(Bytes(be.begin() + 12, be.end()), (Bytes{0x11, 0x22, 0x33, 0x44}));

  const _sVertexPBCT2W4 big{{1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, 0xAABBCCDDu, {11, 12}, {13, 14}, 0x01020304u, 0x05060708u};
  const Bytes bytes = value_stream::write(Order::kBig, big);
  ASSERT_EQ(bytes.size(), 68u);
  EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.begin() + 44), (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
  EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}
