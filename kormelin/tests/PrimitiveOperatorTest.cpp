// Tests of the binary primitive operators: the exact bytes of every value kind in both byte
// orders, reading them back, raw blocks and raw strings, and damaged input (negative and
// oversized lengths, streams that end inside a value).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kormelin/EnumTag.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/String.h"
#include "kormelin/tests/OperatorSupport.h"

using kormelin::EnumTag;
using kormelin::MemoryStream;
using kormelin::PrimitiveOperator;
using kormelin::PrimitiveOperatorBE;
using kormelin::PrimitiveOperatorBinary;
using kormelin::PrimitiveOperatorLE;
using kormelin::String;
using Bytes = std::vector<unsigned char>;
using kormelin_test::output;
using kormelin_test::Reader;

namespace {

// The closing entry is marked by its null name. Its value 0 also belongs to red, so the value
// alone could not tell the end of the table from a real entry.
const EnumTag kColours[] = {{0, "red"}, {1, "green"}, {7, "blue"}, {0, nullptr}};

// ---------------------------------------------------------------------------------------------
// Encodings

struct EncodingCase {
  const char* name;
  // Takes the common binary base, so that one lambda can write the same value through the
  // little-endian and the big-endian operator.
  std::function<void(PrimitiveOperatorBinary&)> write;
  // Expected output of the little-endian operator, length field included; be holds the same for
  // the other order.
  Bytes le;
  Bytes be;
};

// Worked example: 258 is 0x0102, so the little-endian bytes are 02 01 00 00 and the big-endian
// ones 00 00 01 02. Only numbers and length fields change with the order; the characters of a text
// and the contents of a raw block stay as they are.
TEST(PrimitiveOperatorEncoding, ExactBytesInBothOrders) {
  const String abc("abc");
  const String empty;
  // Length fields of texts count the terminator: "abc" gives 4. An empty String is a bare count of
  // 0 with no terminator behind it, while an empty raw string gives length 1 and a zero byte,
  // which keeps it distinct from a null one, written as length 0. Raw strings have a one-byte or
  // two-byte length depending on the flag; raw blocks have a four-byte size.
  const EncodingCase cases[] = {
      {"int 258", [](auto& op) { op << 258; }, {0x02, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x01, 0x02}},
      {"int -1", [](auto& op) { op << -1; }, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"unsigned 0x89ABCDEF", [](auto& op) { op << 0x89ABCDEFu; }, {0xEF, 0xCD, 0xAB, 0x89},
       {0x89, 0xAB, 0xCD, 0xEF}},
      {"long 258 (32 bits)", [](auto& op) { op << 258L; }, {0x02, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x01, 0x02}},
      {"unsigned long 0xFFFFFFFF (32 bits)", [](auto& op) { op << 0xFFFFFFFFul; }, {0xFF, 0xFF, 0xFF, 0xFF},
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"short -2", [](auto& op) { op << static_cast<short>(-2); }, {0xFE, 0xFF}, {0xFF, 0xFE}},
      {"unsigned short 0x1234", [](auto& op) { op << static_cast<unsigned short>(0x1234); },
       {0x34, 0x12}, {0x12, 0x34}},
      {"signed char -3", [](auto& op) { op << static_cast<signed char>(-3); }, {0xFD}, {0xFD}},
      {"unsigned char 0x80", [](auto& op) { op << static_cast<unsigned char>(0x80); }, {0x80}, {0x80}},
      {"float 1.0", [](auto& op) { op << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}, {0x3F, 0x80, 0x00, 0x00}},
      {"float -2.5", [](auto& op) { op << -2.5f; }, {0x00, 0x00, 0x20, 0xC0}, {0xC0, 0x20, 0x00, 0x00}},
      {"bool true", [](auto& op) { op << true; }, {0xFF}, {0xFF}},
      {"bool false", [](auto& op) { op << false; }, {0x00}, {0x00}},
      {"enum 7", [](auto& op) { op.writeEnum(kColours, 7); }, {0x07, 0, 0, 0}, {0, 0, 0, 0x07}},
      {"String abc", [&](auto& op) { op << abc; }, {0x04, 0x00, 'a', 'b', 'c', 0x00},
       {0x00, 0x04, 'a', 'b', 'c', 0x00}},
      {"String empty", [&](auto& op) { op << empty; }, {0x00, 0x00}, {0x00, 0x00}},
      {"raw string null short", [](auto& op) { op.writeRawString(nullptr, true); }, {0x00}, {0x00}},
      {"raw string ab long", [](auto& op) { op.writeRawString("ab", false); }, {0x03, 0x00, 'a', 'b', 0},
       {0x00, 0x03, 'a', 'b', 0}},
      {"raw string empty short", [](auto& op) { op.writeRawString("", true); }, {0x01, 0x00}, {0x01, 0x00}},
      {"raw data 0", [](auto& op) { op.writeRawData("x", 0); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"raw data 3", [](auto& op) { op.writeRawData("\x01\x02\x03", 3); }, {3, 0, 0, 0, 1, 2, 3},
       {0, 0, 0, 3, 1, 2, 3}},
  };
  for (const EncodingCase& c : cases) {
    // Fresh operators for each case, because output() returns everything written since
    // construction and an error from one case must not show up in the next.
    PrimitiveOperatorLE le;
    PrimitiveOperatorBE be;
    c.write(le);
    c.write(be);
    EXPECT_EQ(output(le), c.le) << c.name;
    EXPECT_EQ(output(be), c.be) << c.name;
    EXPECT_EQ(le.getError(), 0) << c.name;
    EXPECT_EQ(be.getError(), 0) << c.name;
  }
}

// The int starts at offset 1, directly behind the single byte, so alignment padding would show up
// as additional bytes. 1 + 4 + 2 bytes make the 7 expected, and the constants are chosen so that
// their little-endian bytes simply count upwards.
TEST(PrimitiveOperatorEncoding, ValuesFollowEachOtherUnpaddedAndChain) {
  PrimitiveOperatorLE op;
  op << static_cast<unsigned char>(1) << 0x05040302 << static_cast<short>(0x0706);
  EXPECT_EQ(output(op), (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

// The 65th byte is the first that does not fit into 64, so the reserve has to be 128 afterwards
// while the size counts just the bytes written.
TEST(PrimitiveOperatorEncoding, OutputGrowsFromSixtyFourByDoubling) {
  PrimitiveOperatorLE op;
  for (int i = 0; i < 65; ++i) op << static_cast<unsigned char>(i);
  EXPECT_EQ(op.getOutputSize(), 65u);
  EXPECT_EQ(op._output._reserve, 128u);
}

// Having no stream is a valid state: writing goes to the operator's own output, and reads without
// a stream are covered by NoStreamReadsZeros.
TEST(PrimitiveOperatorEncoding, NewOperatorIsEmpty) {
  PrimitiveOperatorBE op;
  EXPECT_EQ(op._error, 0);
  EXPECT_EQ(op._pStream, nullptr);
  EXPECT_EQ(op._pDatabase, nullptr);
  EXPECT_EQ(op.getOutputSize(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Reading back

template <class T>
void expectRoundTrip(bool big, const T& value) {
  PrimitiveOperatorLE le;
  PrimitiveOperatorBE be;
  // The cast gives both arms of the conditional the same base type. Writing and reading then go
  // through PrimitiveOperator, as code that does not know the byte order would do it.
  PrimitiveOperator& w = big ? static_cast<PrimitiveOperator&>(be) : le;
  w << value;
  Reader r(big, output(w));
  // Starts from the default value. For false, 0 and the empty String that already equals the
  // expected result, so the check that the stream is used up is what proves the bytes were
  // consumed.
  T back{};
  *r.op >> back;
  EXPECT_EQ(back, value) << (big ? "BE" : "LE");
  EXPECT_EQ(r.op->getError(), 0);
  EXPECT_TRUE(r.stream.isTerminated()) << "exactly the written bytes were read";
}

// The values favour set top bits and bytes that differ from each other, so that a swapped byte or
// a wrong sign extension changes the result.
TEST(PrimitiveOperatorReading, EveryKindReadsBackInItsOrder) {
  for (bool big : {false, true}) {
    expectRoundTrip(big, 258);
    expectRoundTrip(big, -123456789);
    expectRoundTrip(big, 0xFEDCBA98u);
    // A long takes 32 bits in the stream whatever its size in memory. Where long has 64 bits,
    // reading must extend the sign to get -5 back, while the unsigned long below must be filled
    // with zeros.
    expectRoundTrip(big, -5L);
    expectRoundTrip(big, 0xFEDCBA98ul);
    expectRoundTrip(big, static_cast<short>(-2));
    expectRoundTrip(big, static_cast<unsigned short>(0xBEEF));
    expectRoundTrip(big, static_cast<signed char>(-128));
    expectRoundTrip(big, static_cast<unsigned char>(255));
    expectRoundTrip(big, 3.25f);
    expectRoundTrip(big, -0.0f);
    expectRoundTrip(big, true);
    expectRoundTrip(big, false);
    expectRoundTrip(big, String("hello, world"));
    expectRoundTrip(big, String());
  }
}

// Read in little-endian order the same four bytes would give 0x0102, that is 258.
TEST(PrimitiveOperatorReading, TheOrderMatters) {
  Reader r(true, {0x02, 0x01, 0x00, 0x00});
  int v = 0;
  *r.op >> v;
  EXPECT_EQ(v, 0x02010000);
}

// Writers emit 0xFF for true, but readers must accept any non-zero byte.
TEST(PrimitiveOperatorReading, AnyNonZeroByteIsTrue) {
  const std::pair<unsigned char, bool> cases[] = {{0x00, false}, {0x01, true}, {0x7F, true}, {0xFF, true}};
  for (const auto& [byte, expected] : cases) {
    Reader r(false, {byte});
    // Preset to the opposite of the expected value, so a read that leaves the variable untouched
    // fails.
    bool v = !expected;
    *r.op >> v;
    EXPECT_EQ(v, expected) << int(byte);
  }
}

TEST(PrimitiveOperatorReading, EnumReadsAsInt) {
  Reader r(false, {0x07, 0, 0, 0});
  int v = 0;
  // The value comes from the four bytes alone; the lookups below translate between it and the
  // names. A value the table lacks, such as 3, gives a null entry.
  r.op->readEnum(kColours, v);
  EXPECT_EQ(v, 7);
  EXPECT_STREQ(EnumTag::find(kColours, v)->name, "blue");
  EXPECT_EQ(EnumTag::findByName(kColours, "green")->value, 1);
  EXPECT_EQ(EnumTag::find(kColours, 3), nullptr);
}

// The size counts the terminator, so "hello" needs 6 bytes, and the storage is rounded up to 8.
TEST(PrimitiveOperatorReading, StringStorageGrowsByDoubling) {
  Reader r(false, {0x06, 0x00, 'h', 'e', 'l', 'l', 'o', 0});
  String s;
  *r.op >> s;
  EXPECT_STREQ(s.getText(), "hello");
  EXPECT_EQ(s.getSize(), 6u);
  EXPECT_EQ(s._reserve, 8u);
}

TEST(PrimitiveOperatorReading, RawDataBlocks) {
  for (bool big : {false, true}) {
    PrimitiveOperatorLE le;
    PrimitiveOperatorBE be;
    PrimitiveOperatorBinary& w = big ? static_cast<PrimitiveOperatorBinary&>(be) : le;
    // 70000 bytes are more than a 16-bit length could express, so this also shows that the size
    // field of a raw block really uses its 32 bits.
    Bytes payload(70000);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i * 13);
    w.writeRawData(payload.data(), static_cast<unsigned>(payload.size()));
    // An empty block follows the large one. It consists of its size field only and must read back
    // as null with size 0 and no error, unlike the null returned for a bad size.
    w.writeRawData(nullptr, 0);
    Reader r(big, output(w));
    unsigned size = 1;
    void* block = r.op->readRawData(size);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(size, payload.size());
    EXPECT_EQ(std::memcmp(block, payload.data(), size), 0);
    // readRawData() allocates the block and leaves it to the caller, who has to release it with
    // raw_free.
    zuvo::Platform::raw_free(block);
    size = 1;
    EXPECT_EQ(r.op->readRawData(size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(r.op->getError(), 0);
  }
}

// The returned length includes the terminator: "name" gives 5, and the 18 characters of the long
// text give 19. The flag selects the width of the length field and must be the same for writing
// and reading, or everything after it is read from the wrong place.
TEST(PrimitiveOperatorReading, RawStringsAnswerTheirLength) {
  PrimitiveOperatorBE w;
  w.writeRawString("name", true);
  w.writeRawString(nullptr, true);
  w.writeRawString("a longer meta text", false);
  Reader r(true, output(w));
  String s;
  EXPECT_EQ(r.op->readRawString(s, true), 5);
  EXPECT_STREQ(s.getText(), "name");
  // A null text reads back as an empty String and must replace the "name" left there by the
  // previous read.
  EXPECT_EQ(r.op->readRawString(s, true), 0);
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(r.op->readRawString(s, false), 19);
  EXPECT_STREQ(s.getText(), "a longer meta text");
  EXPECT_EQ(r.op->getError(), 0);
}

// ---------------------------------------------------------------------------------------------
// Writers at the limits of their length fields

TEST(PrimitiveOperatorLimits, LongestStringsFitTheirFields) {
  // The length fields are signed and count the terminator. One byte reaches 127, which leaves 126
  // characters; two bytes reach 32767, which leaves 32766.
  const std::string text126(126, 'x');
  const std::string text32766(32766, 'y');
  PrimitiveOperatorLE w;
  w.writeRawString(text126.c_str(), true);
  w.writeRawString(text32766.c_str(), false);
  w << String(text32766.c_str());
  EXPECT_EQ(w.getError(), 0);
  Reader r(false, output(w));
  String s;
  EXPECT_EQ(r.op->readRawString(s, true), 127);
  EXPECT_EQ(std::string(s.getText()), text126);
  EXPECT_EQ(r.op->readRawString(s, false), 32767);
  EXPECT_EQ(std::string(s.getText()), text32766);
  *r.op >> s;
  EXPECT_EQ(std::string(s.getText()), text32766);
  EXPECT_TRUE(r.stream.isTerminated());
}

TEST(PrimitiveOperatorLimits, TooLongTextsAreCutAndFlagged) {
  const std::string text200(200, 'a');
  const std::string text40000(40000, 'b');
  PrimitiveOperatorLE w;
  w.writeRawString(text200.c_str(), true);
  // Checked before the longer texts are written, so the flag can only come from the one-byte
  // field: 200 characters plus terminator exceed 127.
  EXPECT_EQ(w.getError(), PrimitiveOperator::kERROR_TOO_LONG);
  w.writeRawString(text40000.c_str(), false);
  w << String(text40000.c_str());
  // The stream stays readable: each text is cut to its field's limit and terminated.
  Reader r(false, output(w));
  String s;
  EXPECT_EQ(r.op->readRawString(s, true), 127);
  EXPECT_EQ(std::string(s.getText()), std::string(126, 'a'));
  EXPECT_EQ(r.op->readRawString(s, false), 32767);
  EXPECT_EQ(s.getLength(), 32766u);
  *r.op >> s;
  EXPECT_EQ(s.getLength(), 32766u);
  // The cut is reported to the writer only. To the reader the shortened texts are well-formed, so
  // it has no error to raise.
  EXPECT_EQ(r.op->getError(), 0);
  EXPECT_TRUE(r.stream.isTerminated());
}

// ---------------------------------------------------------------------------------------------
// Damaged input

TEST(PrimitiveOperatorInvalidInput, NegativeLengthsGiveEmptyResults) {
  {
    Reader r(false, {0xFF, 0xFF, 'a', 'b'});  // String count -1
    // Filled beforehand, because a bad count must clear the old text rather than leave it in
    // place.
    String s("keep?");
    *r.op >> s;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_BAD_LENGTH);
  }
  {
    Reader r(false, {0x80});  // short raw string length -128
    String s;
    // The length is returned as it was read, negative, although the String is emptied. Callers can
    // therefore not take the result for a usable size without checking it.
    EXPECT_EQ(r.op->readRawString(s, true), -128);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_BAD_LENGTH);
  }
  {
    Reader r(true, {0xFF, 0xFF, 0xFF, 0xF0, 1, 2});  // raw data size -16
    // Starts non-zero to show that a refused block also resets the size.
    unsigned size = 5;
    EXPECT_EQ(r.op->readRawData(size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_BAD_LENGTH);
  }
}

TEST(PrimitiveOperatorInvalidInput, LengthsPastTheEndOfTheStream) {
  {
    // A String count of 32767 with three bytes behind it.
    Reader r(false, {0xFF, 0x7F, 'a', 'b', 'c'});
    String s;
    *r.op >> s;
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_SHORT_READ);
    // The String keeps the size the count claimed, although only three bytes arrived. The text
    // still ends after "abc" and the last byte is zero, so the text stays usable as a C string.
    EXPECT_EQ(s.getSize(), 32767u);
    EXPECT_EQ(s._pData[s.getSize() - 1], 0) << "the String must stay terminated";
    EXPECT_STREQ(s.getText(), "abc");
  }
  {
    // A raw block that claims 2 GiB: no block of that size may be asked for.
    Reader r(false, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    unsigned size = 9;
    // The size is compared with what the stream still holds before memory is requested: 0x7FFFFFFF
    // is claimed and 3 bytes are left. A String can afford to go on in this case, as its count
    // ends at 32767.
    EXPECT_EQ(r.op->readRawData(size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_SHORT_READ);
  }
}

// The count of 3 includes the place of the terminator, so the third byte is overwritten with zero
// and the z is lost. This does not count as an error.
TEST(PrimitiveOperatorInvalidInput, StringWithoutTerminatorIsTerminated) {
  Reader r(false, {0x03, 0x00, 'x', 'y', 'z'});
  String s;
  *r.op >> s;
  EXPECT_EQ(r.op->getError(), 0);
  EXPECT_EQ(s.getSize(), 3u);
  EXPECT_STREQ(s.getText(), "xy");
}

TEST(PrimitiveOperatorInvalidInput, ValuesCutShortReadAsZeroAndFlag) {
  Reader r(false, {0x01, 0x02});
  int v = -1;
  *r.op >> v;
  // The two bytes present land in the low half and the missing ones count as zero: 01 02 becomes
  // 0x00000201.
  EXPECT_EQ(v, 0x0201);
  EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_SHORT_READ);
  float f = 1.0f;
  *r.op >> f;
  EXPECT_EQ(f, 0.0f);
}

TEST(PrimitiveOperatorInvalidInput, NoStreamReadsZeros) {
  PrimitiveOperatorLE op;
  unsigned v = 77;
  // Without a stream a read behaves like one at the end of the data: the 77 is replaced by zero
  // and the short read is flagged.
  op >> v;
  EXPECT_EQ(v, 0u);
  String s;
  op >> s;
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(op.getError(), PrimitiveOperator::kERROR_SHORT_READ);
}

// ---------------------------------------------------------------------------------------------
// Lent input

TEST(PrimitiveOperatorLentInput, ReadsComeFromTheLentBytesAndStopAtTheirEnd) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "BE" : "LE");
    // The stream holds other bytes: while input is lent nothing may come from there.
    Reader r(big, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    EXPECT_EQ(r.op->isBigEndian(), big);
    // Seven bytes: four for the int, two for the short and one left over for the takeInput()
    // calls.
    const Bytes lent = big ? Bytes{0x00, 0x00, 0x01, 0x02, 0xBE, 0xEF, 0x7F} : Bytes{0x02, 0x01, 0x00, 0x00, 0xEF, 0xBE, 0x7F};
    r.op->lendInput(lent.data(), static_cast<uint32_t>(lent.size()));
    int v = 0;
    unsigned short u = 0;
    *r.op >> v >> u;
    EXPECT_EQ(v, 0x0102);
    EXPECT_EQ(u, 0xBEEF);
    EXPECT_EQ(r.op->getError(), 0);
    // One byte left: a whole record of two is not there, and taking it takes nothing.
    EXPECT_EQ(r.op->takeInput(2), nullptr);
    const unsigned char* last = r.op->takeInput(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, 0x7F);
    // Taking nothing returns the current position, here one past the last byte. The address lies
    // in the caller's own array, so the loan is not copied and the array must outlive it.
    EXPECT_EQ(r.op->takeInput(0), lent.data() + lent.size());
    // Past the end of the loan: a short read of zeros, not the stream's bytes.
    int past = -1;
    *r.op >> past;
    EXPECT_EQ(past, 0);
    EXPECT_EQ(r.op->getError(), PrimitiveOperator::kERROR_SHORT_READ);
    // Returns how many lent bytes were consumed, 4 + 2 + 1. Neither the refused take of two nor
    // the read past the end adds to it.
    EXPECT_EQ(r.op->returnInput(), 7u);
    // With no loan active even a take of zero bytes gives null, whereas during a loan it gives a
    // position.
    EXPECT_EQ(r.op->takeInput(0), nullptr);
    EXPECT_EQ(r.stream.getReadPosition(), 0u);
    // Returned: the stream again.
    unsigned char b = 0;
    *r.op >> b;
    EXPECT_EQ(b, 0xEE);
    EXPECT_EQ(r.stream.getReadPosition(), 1u);
  }
}

TEST(PrimitiveOperatorLentInput, StringsAndBlocksReadFromTheLoanToo) {
  PrimitiveOperatorLE w;
  w << String("abc");
  w.writeRawData("xyz", 3);
  const Bytes bytes = output(w);
  // The stream is empty, so whatever is read below can only come from the loan.
  Reader r(false, {});
  r.op->lendInput(bytes.data(), static_cast<uint32_t>(bytes.size()));
  String s;
  *r.op >> s;
  EXPECT_STREQ(s.getText(), "abc");
  unsigned size = 0;
  void* block = r.op->readRawData(size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::memcmp(block, "xyz", 3), 0);
  zuvo::Platform::raw_free(block);
  EXPECT_EQ(r.op->getError(), 0);
  // The String takes 2 + 4 bytes and the block 4 + 3, so all 13 are used up.
  EXPECT_EQ(r.op->returnInput(), bytes.size());
  // Nothing lent: no record to take, and a null loan lends nothing.
  EXPECT_EQ(r.op->takeInput(1), nullptr);
  // The size of 8 must not count when the pointer is null, or the next take would hand out an
  // address near zero.
  r.op->lendInput(nullptr, 8);
  EXPECT_EQ(r.op->takeInput(1), nullptr);
  EXPECT_EQ(r.op->returnInput(), 0u);
}

}  // namespace
