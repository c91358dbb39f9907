// Stored forms of the value types through both binary operators, and their named constants.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/math/zirn_math.h"
#include "engine/tests/ValueStreamSupport.h"

using namespace _sSerial;
using value_stream::Bytes;
using value_stream::Order;

namespace {

// Every order-dependent check below loops over this pair, so both operators meet the same
// expectations.
constexpr Order kOrders[] = {Order::kLittle, Order::kBig};

// Writes a patterned T in both orders and checks its size, its round trip to the bit, that
// the big-endian form is the little-endian one with each component of width bytes reversed,
// and (where the stored order is the memory order) that the little-endian form is T's bytes.
template <class T>
void checkStoredForm(const char* name, size_t size, size_t width, bool memoryOrder = true) {
  SCOPED_TRACE(name);
  // Byte i is 1 + 7i modulo 256. Within 64 bytes, the largest type here, no byte repeats and none
  // is zero, so a swapped, dropped or doubled component shows up. The first zero would come at i =
  // 73, so a larger type needs another pattern.
  const T value = value_stream::patterned<T>();
  const Bytes le = value_stream::write(Order::kLittle, value);
  const Bytes be = value_stream::write(Order::kBig, value);
  // These two must be ASSERTs: the loop below indexes both vectors up to size and would run past a
  // shorter one. A failure leaves only this helper, and the caller goes on to the next type.
  ASSERT_EQ(le.size(), size);
  ASSERT_EQ(be.size(), size);
  // size must be a multiple of width. With width 4, be[4] is compared with le[7] and be[5] with
  // le[6]; with width 1 the two forms must be identical.
  for (size_t i = 0; i < size; i += width) {
    for (size_t j = 0; j < width; ++j) EXPECT_EQ(be[i + j], le[i + width - 1 - j]) << "byte " << i + j;
  }
  if (memoryOrder) {
    // Comparing whole vectors also ties size to sizeof(T). It holds on a little-endian host, where
    // memory order and the little-endian form agree.
    EXPECT_EQ(le, value_stream::memoryBytes(value));
  }

  for (const Order order : kOrders) {
    SCOPED_TRACE(value_stream::orderName(order));
    value_stream::Reader reader(order, order == Order::kBig ? be : le);
    T back;
    // 0xEE does not occur in the first 64 bytes of the pattern, so a byte that the reader leaves
    // unwritten cannot match value by chance.
    std::memset(&back, 0xEE, sizeof(back));
    reader.op() >> back;
    EXPECT_EQ(reader.op().getError(), 0);
    EXPECT_EQ(reader.consumed(), size);
    // Comparing bytes rather than floats keeps the check exact to the bit, so 0 and -0 would
    // differ. It covers all of sizeof(T), so a padding byte would fail here too.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof(T)), 0);
  }
}

// A stream that ends inside the value: the reader reports a short read and does not run off
// the end of its input.
template <class T>
void checkTruncated(const char* name) {
  SCOPED_TRACE(name);
  const Bytes full = value_stream::write(Order::kLittle, value_stream::patterned<T>());
  // Nothing, half, and all but one byte. For the 12 bytes of _sVector3d that is 0, 6 and 11, so
  // the cut falls before the first float, inside the second and inside the last. The form must not
  // be empty, or size() - 1 would wrap around.
  for (const size_t keep : {size_t{0}, full.size() / 2, full.size() - 1}) {
    for (const Order order : kOrders) {
      // The little-endian bytes serve both orders, since only the length matters here and the
      // decoded value is never looked at.
      value_stream::Reader reader(order, Bytes(full.begin(), full.begin() + static_cast<long>(keep)));
      T back;
      reader.op() >> back;
      EXPECT_NE(reader.op().getError(), 0) << keep << " bytes";
      // The position must reach the very end of the input, even in the middle of a component: with
      // 6 bytes kept it is 6, not the 4 of the last whole float.
      EXPECT_EQ(reader.consumed(), keep);
    }
  }
}

// Builds the expected bytes without the operators under test. Shifting the bit pattern gives low
// byte first whatever the host's order: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
Bytes floatsLE(std::initializer_list<float> values) {
  Bytes out;
  for (const float f : values) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  }
  return out;
}

}  // namespace

// The numbers are the stored size and the component width in bytes. They are written out rather
// than taken from sizeof, so a change to a type's layout fails here.
TEST(ValueStreamTest, EveryValueTypeRoundTripsInBothOrders) {
  checkStoredForm<_sVector2d>("_sVector2d", 8, 4);
  checkStoredForm<_sVector3d>("_sVector3d", 12, 4);
  checkStoredForm<_sVector4d>("_sVector4d", 16, 4);
  checkStoredForm<_sVectorStruct2d>("_sVectorStruct2d", 8, 4);
  checkStoredForm<_sVectorStruct3d>("_sVectorStruct3d", 12, 4);
  checkStoredForm<_sVectorStruct4d>("_sVectorStruct4d", 16, 4);
  checkStoredForm<_sShortVectorStruct2d>("_sShortVectorStruct2d", 4, 2);
  // 8 bytes, not 6: this three-vector carries a fourth short, which is stored as well.
  checkStoredForm<_sShortVectorStruct3d>("_sShortVectorStruct3d", 8, 2);
  checkStoredForm<_sShortVectorStruct4d>("_sShortVectorStruct4d", 8, 2);
  checkStoredForm<_sQuaternion>("_sQuaternion", 16, 4);
  // Four single-byte channels, so byte order has no effect. The memory comparison is off because
  // the stored order, red first, differs from the order in memory, blue first.
  checkStoredForm<_sColor8>("_sColor8", 4, 1, false);
  checkStoredForm<_sMatrix34>("_sMatrix34", 48, 4);
  checkStoredForm<_sMatrixStruct34>("_sMatrixStruct34", 48, 4);
  checkStoredForm<_sMatrix44>("_sMatrix44", 64, 4);
  checkStoredForm<_sRect>("_sRect", 16, 4);
}

TEST(ValueStreamTest, ReadersReportStreamsThatEndInsideAValue) {
  checkTruncated<_sVector2d>("_sVector2d");
  checkTruncated<_sVector3d>("_sVector3d");
  checkTruncated<_sVector4d>("_sVector4d");
  checkTruncated<_sVectorStruct2d>("_sVectorStruct2d");
  checkTruncated<_sVectorStruct3d>("_sVectorStruct3d");
  checkTruncated<_sVectorStruct4d>("_sVectorStruct4d");
  checkTruncated<_sShortVectorStruct2d>("_sShortVectorStruct2d");
  checkTruncated<_sShortVectorStruct3d>("_sShortVectorStruct3d");
  checkTruncated<_sShortVectorStruct4d>("_sShortVectorStruct4d");
  checkTruncated<_sQuaternion>("_sQuaternion");
  checkTruncated<_sColor8>("_sColor8");
  checkTruncated<_sMatrix34>("_sMatrix34");
  checkTruncated<_sMatrixStruct34>("_sMatrixStruct34");
  checkTruncated<_sMatrix44>("_sMatrix44");
  checkTruncated<_sRect>("_sRect");
}

TEST(ValueStreamTest, ColourIsStoredRedGreenBlueAlphaInEitherOrder) {
  // Four different channel bytes, so any two that trade places are noticed.
  const _sColor8 colour{0x80402010u};
  EXPECT_EQ(colour.getAlpha(), 0x80);
  EXPECT_EQ(colour.getRed(), 0x40);
  // In memory the word is blue, green, red, alpha.
  EXPECT_EQ(value_stream::memoryBytes(colour), (Bytes{0x10, 0x20, 0x40, 0x80}));
  for (const Order order : kOrders) {
    SCOPED_TRACE(value_stream::orderName(order));
    // One expected sequence for both orders, as the channels go out as single bytes and not as a
    // 32-bit word. The parentheses around Bytes{...} keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(value_stream::write(order, colour), (Bytes{0x40, 0x20, 0x10, 0x80}));
    value_stream::Reader reader(order, Bytes{0x40, 0x20, 0x10, 0x80});
    _sColor8 back{0};
    reader.op() >> back;
    EXPECT_EQ(back, colour);
  }
}

TEST(ValueStreamTest, ExactBytesOfTheTellingCases) {
  // The fourth component of a short three-vector travels with the others.
  const _sShortVectorStruct3d shortNormal{1, 2, 3, 4};
  EXPECT_EQ(value_stream::write(Order::kLittle, shortNormal), (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_EQ(value_stream::write(Order::kBig, shortNormal), (Bytes{0, 1, 0, 2, 0, 3, 0, 4}));
  value_stream::Reader reader(Order::kBig, Bytes{0, 1, 0, 2, 0, 3, 0, 4});
  // Starts with w at 0, so the 4 checked below can only have come from the stream.
  _sShortVectorStruct3d back{};
  reader.op() >> back;
  EXPECT_EQ(back.w, 4);

  // The quaternion's 1 is its fourth (w) value.
  EXPECT_EQ(value_stream::write(Order::kLittle, _sQuaternion::unit), floatsLE({0, 0, 0, 1}));
  const Bytes be = value_stream::write(Order::kBig, _sQuaternion::unit);
  // The last four bytes are the fourth float: 1.0f, high byte first.
  EXPECT_EQ(Bytes(be.end() - 4, be.end()), (Bytes{0x3F, 0x80, 0, 0}));

  // A vector and its plain-struct twin are the same bytes.
  for (const Order order : kOrders) {
    EXPECT_EQ(value_stream::write(order, _sVector3d{1.5f, -2, 1e9f}),
              value_stream::write(order, _sVectorStruct3d{1.5f, -2, 1e9f}));
  }

  // Matrices go row by row; the implied row of the 3 x 4 form is not stored.
  _sMatrix34 placement = _sMatrix34::unit;
  // The first index is the row, so m[r][c] is stored as float number 4r + c: this 7 is float 3 and
  // the -1 below is float 11, the last of the twelve.
  placement.m[0][3] = 7;
  placement.m[2][3] = -1;
  EXPECT_EQ(value_stream::write(Order::kLittle, placement), floatsLE({1, 0, 0, 7, 0, 1, 0, 0, 0, 0, 1, -1}));
}

TEST(ValueConstantsTest, NamedConstants) {
  // Both sides are kept as raw bytes, so one table holds types of different sizes, and a constant
  // holding -0 where 0 is wanted would fail.
  struct Case {
    const char* name;
    Bytes got;
    Bytes want;
  };
  auto v = [](const auto& value) { return value_stream::memoryBytes(value); };
  // The zero matrices are compared with plain zero bytes, 3 x 4 x 4 = 48 and 4 x 4 x 4 = 64.
  // Bytes(48, 0) needs its round brackets: with braces it would be a vector of the two values 48
  // and 0.
  const Case cases[] = {
      {"2d zero", v(_sVector2d::zero), v(_sVector2d{0, 0})},
      {"2d one", v(_sVector2d::one), v(_sVector2d{1, 1})},
      {"2d half", v(_sVector2d::half), v(_sVector2d{0.5f, 0.5f})},
      {"2d unitPX", v(_sVector2d::unitPX), v(_sVector2d{1, 0})},
      {"2d unitNX", v(_sVector2d::unitNX), v(_sVector2d{-1, 0})},
      {"2d unitPY", v(_sVector2d::unitPY), v(_sVector2d{0, 1})},
      {"2d unitNY", v(_sVector2d::unitNY), v(_sVector2d{0, -1})},
      {"3d zero", v(_sVector3d::zero), v(_sVector3d{0, 0, 0})},
      {"3d one", v(_sVector3d::one), v(_sVector3d{1, 1, 1})},
      {"3d half", v(_sVector3d::half), v(_sVector3d{0.5f, 0.5f, 0.5f})},
      {"3d unitPX", v(_sVector3d::unitPX), v(_sVector3d{1, 0, 0})},
      {"3d unitNX", v(_sVector3d::unitNX), v(_sVector3d{-1, 0, 0})},
      {"3d unitPY", v(_sVector3d::unitPY), v(_sVector3d{0, 1, 0})},
      {"3d unitNY", v(_sVector3d::unitNY), v(_sVector3d{0, -1, 0})},
      {"3d unitPZ", v(_sVector3d::unitPZ), v(_sVector3d{0, 0, 1})},
      {"3d unitNZ", v(_sVector3d::unitNZ), v(_sVector3d{0, 0, -1})},
      {"4d zero", v(_sVector4d::zero), v(_sVector4d{0, 0, 0, 0})},
      {"4d one", v(_sVector4d::one), v(_sVector4d{1, 1, 1, 1})},
      {"4d half", v(_sVector4d::half), v(_sVector4d{0.5f, 0.5f, 0.5f, 0.5f})},
      {"4d unitPX", v(_sVector4d::unitPX), v(_sVector4d{1, 0, 0, 0})},
      {"4d unitNX", v(_sVector4d::unitNX), v(_sVector4d{-1, 0, 0, 0})},
      {"4d unitPY", v(_sVector4d::unitPY), v(_sVector4d{0, 1, 0, 0})},
      {"4d unitNY", v(_sVector4d::unitNY), v(_sVector4d{0, -1, 0, 0})},
      {"4d unitPZ", v(_sVector4d::unitPZ), v(_sVector4d{0, 0, 1, 0})},
      {"4d unitNZ", v(_sVector4d::unitNZ), v(_sVector4d{0, 0, -1, 0})},
      {"4d unitPW", v(_sVector4d::unitPW), v(_sVector4d{0, 0, 0, 1})},
      {"4d unitNW", v(_sVector4d::unitNW), v(_sVector4d{0, 0, 0, -1})},
      {"quaternion unit", v(_sQuaternion::unit), v(_sQuaternion{0, 0, 0, 1})},
      {"34 unit", v(_sMatrix34::unit), v(_sMatrix34{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}})},
      {"34 zero", v(_sMatrix34::zero), Bytes(48, 0)},
      {"44 unit", v(_sMatrix44::unit), v(_sMatrix44{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}})},
      {"44 zero", v(_sMatrix44::zero), Bytes(64, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  // 2 to the power -23 is the gap between 1.0f and the next float. The hexadecimal literal is
  // exact, so plain equality is right here.
  EXPECT_EQ(_sQuaternion::fEpsilon, 0x1p-23f);
  EXPECT_EQ(_sMath::EPSILON, 0x1p-23f);
  EXPECT_EQ(_sMath::PI, 3.1415927f);

  struct Colour {
    const char* name;
    _sColor8 got;
    uint32_t want;
  };
  // The words read alpha, red, green, blue from the top byte down: yellow, 0xFFFFFF00, is full
  // alpha, red and green without blue. Some names share a word: one and white, skyblue and cyan,
  // purple and magenta. Black differs from zero only in its alpha, and half has its alpha halved
  // too.
  const Colour colours[] = {
      {"zero", _sColor8::zero, 0x00000000u},      {"one", _sColor8::one, 0xFFFFFFFFu},
      {"white", _sColor8::white, 0xFFFFFFFFu},    {"half", _sColor8::half, 0x80808080u},
      {"black", _sColor8::black, 0xFF000000u},    {"red", _sColor8::red, 0xFFFF0000u},
      {"green", _sColor8::green, 0xFF00FF00u},    {"blue", _sColor8::blue, 0xFF0000FFu},
      {"yellow", _sColor8::yellow, 0xFFFFFF00u},  {"skyblue", _sColor8::skyblue, 0xFF00FFFFu},
      {"cyan", _sColor8::cyan, 0xFF00FFFFu},      {"purple", _sColor8::purple, 0xFFFF00FFu},
      {"magenta", _sColor8::magenta, 0xFFFF00FFu},
  };
  for (const Colour& c : colours) EXPECT_EQ(c.got.ulColor, c.want) << c.name;
  // The top byte 0x80 must come back as 128, not as the -128 of a signed byte.
  EXPECT_EQ(_sColor8::half.getAlpha(), 128);
}
