// VLONG: the operations as tables of cases, random products, divisions and 512-bit
// exponentiations against OpenSSL's BIGNUM, the refusals at the capacity and for the divisors
// that have no answer, the pauses of the exponentiation, the debug prints behind the switch and
// the rand() fillers.
#include "game/network/VLONG.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/network/NetworkClock.h"
#include "game/network/NetworkDebug.h"

namespace {

// EXPECT_TRUE does not stop the test, so a refused text is reported with its characters and
// whatever v then holds is still returned.
VLONG hex(const char* text) {
  VLONG v;
  EXPECT_TRUE(v.setFromCharHEX(text)) << text;
  return v;
}

// The buffer is sized by kStrHEXSize, so values up to the full capacity can be turned into text.
// The expected strings are lower case and carry no leading zeros.
std::string hexOf(const VLONG& v) {
  std::vector<char> text(VLONG::kStrHEXSize);
  EXPECT_TRUE(v.setStrHEX(text.data(), text.size()));
  return text.data();
}

std::string decOf(const VLONG& v) {
  std::vector<char> text(VLONG::kStrDECSize);
  EXPECT_TRUE(v.setStrDEC(text.data(), text.size()));
  return text.data();
}

// The value with every one of the 6432 bits set.
VLONG allOnes() { return hex(std::string(VLONG::kLimbs * 8, 'f').c_str()); }

// Text forms ---------------------------------------------------------------------------------

TEST(VLONGText, DecimalTexts) {
  const struct {
    // A character that is no digit still takes up a decimal place: "12a4" is read as 1, 2, 0, 4,
    // which is 1204 or 0x4b4.
    const char* text;
    const char* hex;
    const char* decimal;  // setStrDEC of the value
  } cases[] = {
      {"", "0", "0"},
      {"0", "0", "0"},
      {"0000", "0", "0"},
      {"7", "7", "7"},
      {"12a4", "4b4", "1204"},  // a character that is no digit counts as 0
      {"x9", "9", "9"},
      {"4294967295", "ffffffff", "4294967295"},
      {"4294967296", "100000000", "4294967296"},
      {"18446744073709551616", "10000000000000000", "18446744073709551616"},
      {"340282366920938463463374607431768211455", "ffffffffffffffffffffffffffffffff",
       "340282366920938463463374607431768211455"},
  };
  for (const auto& c : cases) {
    VLONG v;
    EXPECT_TRUE(v.setFromCharDEC(c.text)) << c.text;
    EXPECT_EQ(hexOf(v), c.hex) << c.text;
    EXPECT_EQ(decOf(v), c.decimal) << c.text;
  }
  // v holds a nonzero value first, so the check shows that a null text is accepted and clears it
  // to zero.
  VLONG v = hex("1234");
  EXPECT_TRUE(v.setFromCharDEC(nullptr));
  EXPECT_EQ(hexOf(v), "0");
}

TEST(VLONGText, HexadecimalTexts) {
  const struct {
    const char* text;
    const char* hex;
    // Length in 32-bit limbs. Zero still has length 1, leading zeros in the text add nothing, and
    // the 16 digits of 123456789abcdef0 fill two limbs.
    int32_t length;
  } cases[] = {
      {"", "0", 1},
      {"0", "0", 1},
      {"DeadBEEF", "deadbeef", 1},
      {"0x1F", "1f", 1},  // "x" counts as 0
      {"10g", "100", 1},
      {"0000000000000000000000000000001", "1", 1},
      {"123456789abcdef0", "123456789abcdef0", 2},
      {"1000000000000000000000000", "1000000000000000000000000", 4},
  };
  for (const auto& c : cases) {
    const VLONG v = hex(c.text);
    EXPECT_EQ(hexOf(v), c.hex) << c.text;
    EXPECT_EQ(v.getLength(), c.length) << c.text;
  }
}

TEST(VLONGText, TextBuffersTooSmallAreRefused) {
  const VLONG v = hex("abcdef");
  // Six digits need seven chars with the terminator. When the size is too small the call returns
  // false and leaves an empty string, not a cut number.
  char small[6];
  EXPECT_FALSE(v.setStrHEX(small, sizeof small));
  EXPECT_STREQ(small, "");
  char exact[7];
  EXPECT_TRUE(v.setStrHEX(exact, sizeof exact));
  EXPECT_STREQ(exact, "abcdef");
  char decimal[8];  // 11259375 has 8 digits
  EXPECT_FALSE(v.setStrDEC(decimal, sizeof decimal));
  char decimal9[9];
  EXPECT_TRUE(v.setStrDEC(decimal9, sizeof decimal9));
  EXPECT_STREQ(decimal9, "11259375");
}

TEST(VLONGText, TheLargestValueFitsTheTextBuffersAndEqualsOpenSSL) {
  const VLONG v = allOnes();
  EXPECT_EQ(v.getLength(), VLONG::kLimbs);
  EXPECT_EQ(hexOf(v), std::string(VLONG::kLimbs * 8, 'f'));
  // Setting bit kBits gives 2^6432, and subtracting 1 leaves the 6432 bits below it set, which is
  // the same value as v.
  BIGNUM* bn = BN_new();
  BN_set_bit(bn, VLONG::kBits);
  BN_sub_word(bn, 1);
  char* theirs = BN_bn2dec(bn);
  const std::string ours = decOf(v);
  // The longest decimal text plus its terminator fills kStrDECSize exactly, so a larger kBits must
  // come with a larger kStrDECSize.
  EXPECT_EQ(ours.size() + 1, VLONG::kStrDECSize);
  EXPECT_EQ(ours, theirs);
  // BN_bn2dec allocates the string inside OpenSSL, so it has to go back through OPENSSL_free and
  // not free or delete.
  OPENSSL_free(theirs);
  BN_free(bn);

  VLONG back;
  EXPECT_TRUE(back.setFromCharDEC(ours.c_str()));
  EXPECT_EQ(VLONG::Cmp(back, v), 0);
}

// Byte forms ---------------------------------------------------------------------------------

TEST(VLONGBytes, ByteForms) {
  const VLONG v = hex("0102");
  // The 0xEE filler makes written bytes visible. The lowest byte comes first, and the places above
  // the value are written as zeros up to n.
  uint8_t four[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  v.setIntoByteDataN(four, 4);
  EXPECT_EQ(std::vector<uint8_t>(four, four + 4), (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00}));

  uint8_t one[2] = {0xEE, 0xEE};
  v.setIntoByteDataN(one, 1);  // exactly n bytes, cut
  EXPECT_EQ(one[0], 0x02);
  EXPECT_EQ(one[1], 0xEE);

  std::vector<uint8_t> buffer(VLONG::kBytes, 0xEE);
  // This form writes just the significant bytes and returns their count. 0x0102 takes two, so
  // buffer[2] keeps its filler; zero gives 0, and 2^32 needs 5.
  EXPECT_EQ(v.setIntoByteData(buffer.data()), 2);
  EXPECT_EQ(buffer[0], 0x02);
  EXPECT_EQ(buffer[1], 0x01);
  EXPECT_EQ(buffer[2], 0xEE);
  EXPECT_EQ(VLONG().setIntoByteData(buffer.data()), 0);
  EXPECT_EQ(hex("100000000").setIntoByteData(buffer.data()), 5);

  const struct {
    std::vector<uint8_t> bytes;
    const char* hex;
    int32_t length;
  } cases[] = {
      {{}, "0", 1},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0", 1},
      {{0x02, 0x01}, "102", 1},
      {{0x02, 0x01, 0, 0, 0, 0, 0, 0, 0}, "102", 1},
      {{1, 2, 3, 4, 5}, "504030201", 2},
  };
  for (const auto& c : cases) {
    // w starts with three limbs set, so limbs left over from the old value would show up in the
    // text or the length. High zero bytes in the input must not lengthen the number.
    VLONG w = hex("ffffffffffffffffffffffff");
    EXPECT_TRUE(w.setFromByteData(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
    EXPECT_EQ(hexOf(w), c.hex);
    EXPECT_EQ(w.getLength(), c.length);
  }
}

// One limb is matched against one byte, so the value is used as an array of characters, not as a
// packed number. The result is 0 for equal and 1 for different, with no ordering.
TEST(VLONGBytes, CmpWithByteDataComparesLimbKWithByteK) {
  VLONG v;  // limbs 0x41, 0x42, 0x43
  ASSERT_TRUE(v.setFromCharHEX("000000430000004200000041"));
  const uint8_t same[] = {0x41, 0x42, 0x43};
  const uint8_t longer[] = {0x41, 0x42, 0x43, 0x00, 0x00};
  const uint8_t other[] = {0x41, 0x42, 0x44};
  const uint8_t tail[] = {0x41, 0x42, 0x43, 0x01};
  EXPECT_EQ(v.cmpWithByteData(same, 3), 0);
  // Just the first count entries are compared: with 2, the limb 0x43 is not looked at and the
  // result is still 0.
  EXPECT_EQ(v.cmpWithByteData(same, 2), 0);
  // Bytes beyond the value's length are compared with zero, so trailing zeros match here and the
  // 0x01 at the end of tail does not.
  EXPECT_EQ(v.cmpWithByteData(longer, 5), 0);
  EXPECT_EQ(v.cmpWithByteData(other, 3), 1);
  EXPECT_EQ(v.cmpWithByteData(tail, 4), 1);
  // Past the 201 limbs the value has only zeros to offer.
  std::vector<uint8_t> wide(300, 0);
  wide[0] = 0x41;
  wide[1] = 0x42;
  wide[2] = 0x43;
  EXPECT_EQ(v.cmpWithByteData(wide.data(), 300), 0);
  // Index 250 lies above the last limb, 200, so the byte has to be compared with an implied zero
  // instead of a limb.
  wide[250] = 1;
  EXPECT_EQ(v.cmpWithByteData(wide.data(), 300), 1);
}

// Arithmetic ---------------------------------------------------------------------------------

TEST(VLONGArithmetic, Cmp) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"0", "0", 0},
      {"1", "0", 1},
      {"0", "1", -1},
      {"100000000", "ffffffff", 1},
      {"ffffffff", "100000000", -1},
      {"123456789abcdef", "123456789abcdef", 0},
      {"123456789abcdef", "123456789abcdf0", -1},
      {"223456789abcdef", "123456789abcdef", 1},
  };
  // The results are compared with exactly -1, 0 and 1, so an implementation returning other
  // positive or negative numbers would fail.
  for (const auto& c : cases) EXPECT_EQ(VLONG::Cmp(hex(c.a), hex(c.b)), c.result) << c.a << " " << c.b;
}

enum class Op { kAdd, kSub, kProduct, kDivide };

// Operands and results are hexadecimal texts. The remainder stays null for the other operations,
// and only the division branch reads it.
struct ArithmeticCase {
  Op op;
  const char* a;
  const char* b;
  const char* result;
  const char* remainder;  // division only
};

TEST(VLONGArithmetic, SumsProductsAndDivisions) {
  const ArithmeticCase cases[] = {
      {Op::kAdd, "0", "0", "0", nullptr},
      {Op::kAdd, "ffffffff", "1", "100000000", nullptr},
      {Op::kAdd, "1", "ffffffffffffffff", "10000000000000000", nullptr},
      {Op::kAdd, "123", "ffff00000000", "ffff00000123", nullptr},
      {Op::kSub, "100000000", "1", "ffffffff", nullptr},
      {Op::kSub, "5", "5", "0", nullptr},
      {Op::kSub, "10000000000000000", "ffffffffffffffff", "1", nullptr},
      {Op::kSub, "ffff00000123", "123", "ffff00000000", nullptr},
      {Op::kProduct, "0", "123456789", "0", nullptr},
      {Op::kProduct, "1", "123456789", "123456789", nullptr},
      {Op::kProduct, "ffffffff", "ffffffff", "fffffffe00000001", nullptr},
      {Op::kProduct, "ffffffffffffffff", "ffffffffffffffff", "fffffffffffffffe0000000000000001", nullptr},
      {Op::kProduct, "100000000", "100000000", "10000000000000000", nullptr},
      {Op::kDivide, "5", "7", "0", "5"},
      {Op::kDivide, "7", "7", "1", "0"},
      {Op::kDivide, "0", "7", "0", "0"},
      {Op::kDivide, "3e8", "3", "14d", "1"},  // 1000 = 3 * 333 + 1
      {Op::kDivide, "100000000", "10", "10000000", "0"},
      {Op::kDivide, "fffffffe00000001", "ffffffff", "ffffffff", "0"},
      {Op::kDivide, "fffffffe00000005", "ffffffff", "ffffffff", "4"},
      {Op::kDivide, "10000000000000000", "1", "10000000000000000", "0"},
      {Op::kDivide, "ffffffffffffffffffffffff", "100000000", "ffffffffffffffff", "ffffffff"},
  };
  for (const ArithmeticCase& c : cases) {
    VLONG a = hex(c.a);
    const VLONG b = hex(c.b);
    VLONG result;
    // A leftover value in the remainder proves that the division overwrites it, also when the true
    // remainder is 0.
    VLONG remainder = hex("999");
    // Addition and subtraction change their first operand in place, so a is copied to result;
    // product and division write into the object they are called on. After the switch, one check
    // serves all four.
    switch (c.op) {
      case Op::kAdd:
        EXPECT_TRUE(VLONG::setAbsAdd(a, b));
        result = a;
        break;
      case Op::kSub:
        EXPECT_TRUE(VLONG::setAbsSub(a, b));
        result = a;
        break;
      case Op::kProduct:
        EXPECT_TRUE(result.getProduct(a, b));
        break;
      case Op::kDivide:
        EXPECT_TRUE(result.getDivide(a, b, remainder));
        EXPECT_EQ(hexOf(remainder), c.remainder) << c.a << " / " << c.b;
        break;
    }
    EXPECT_EQ(hexOf(result), c.result) << static_cast<int>(c.op) << ": " << c.a << ", " << c.b;
    // Only the refused bit is tested, because a valid result may carry other flags, as 0xffffffff
    // + 1 does with the carry flag.
    EXPECT_EQ(result.getFlag() & VLONG::kFlagRefused, 0u);
  }
}

// 0xffffffff + 1 carries out of the lowest limb and sets the flag. Adding 1 to the resulting
// 0x100000000 carries nothing and must bring the flag back to 0, so flags describe the latest
// operation and do not pile up.
TEST(VLONGArithmetic, CarryIsFlagged) {
  VLONG a = hex("ffffffff");
  ASSERT_TRUE(VLONG::setAbsAdd(a, hex("1")));
  EXPECT_EQ(a.getFlag(), VLONG::kFlagCarry);
  ASSERT_TRUE(VLONG::setAbsAdd(a, hex("1")));
  EXPECT_EQ(a.getFlag(), 0u);
}

// Operands that are also the result.
TEST(VLONGArithmetic, OperandsMayBeTheResult) {
  // When source and target are one object, a limb overwritten too early would be read again as an
  // operand. The cases below guard that for each operation.
  VLONG a = hex("fedcba9876543210");
  ASSERT_TRUE(VLONG::setAbsAdd(a, a));
  EXPECT_EQ(hexOf(a), "1fdb97530eca86420");
  VLONG b = hex("ffffffff");
  ASSERT_TRUE(b.getProduct(b, b));
  EXPECT_EQ(hexOf(b), "fffffffe00000001");
  VLONG c = hex("3e8");
  VLONG d = hex("3");
  // Here the quotient replaces the dividend and the remainder replaces the divisor: 1000 / 3
  // leaves 333 (0x14d) in c and 1 in d.
  ASSERT_TRUE(c.getDivide(c, d, d));
  EXPECT_EQ(hexOf(c), "14d");
  EXPECT_EQ(hexOf(d), "1");
  VLONG e = hex("ff");
  ASSERT_TRUE(e.setLeftShift(e, 36));
  EXPECT_EQ(hexOf(e), "ff000000000");
  VLONG base = hex("4");
  // The base is needed after the result has its starting value, so writing that value into the
  // shared object first would destroy the base.
  ASSERT_TRUE(base.getExpMod(base, hex("d"), hex("1f1"), false));  // 4^13 mod 497
  EXPECT_EQ(decOf(base), "445");
}

TEST(VLONGArithmetic, Shifts) {
  const struct {
    const char* a;
    int32_t bits;
    const char* result;
  } cases[] = {
      {"0", 100, "0"},
      {"1", 0, "1"},
      {"1", 1, "2"},
      {"ff", 4, "ff0"},
      {"80000000", 1, "100000000"},
      {"1", 32, "100000000"},
      {"123456789", 40, "1234567890000000000"},
      {"ffffffffffffffff", 33, "1fffffffffffffffe00000000"},
  };
  // The counts cover shifts inside a limb, by a whole limb, and by both: 40 is one limb plus 8
  // bits, which adds ten hexadecimal zeros to 123456789.
  for (const auto& c : cases) {
    VLONG v;
    EXPECT_TRUE(v.setLeftShift(hex(c.a), c.bits)) << c.a << " << " << c.bits;
    EXPECT_EQ(hexOf(v), c.result) << c.a << " << " << c.bits;
  }
  // Shifting a longer value into a shorter result clears the old limbs.
  VLONG v = hex("ffffffffffffffffffffffffffff");
  ASSERT_TRUE(v.setLeftShift(hex("3"), 4));
  EXPECT_EQ(hexOf(v), "30");
  EXPECT_EQ(v.getLength(), 1);

  VLONG w = hex("abc");
  ASSERT_TRUE(w.shiftLeft4());
  EXPECT_EQ(hexOf(w), "abc0");
  ASSERT_TRUE(w.shiftLeft8());
  EXPECT_EQ(hexOf(w), "abc000");
  VLONG top = hex("fffffff");
  ASSERT_TRUE(top.shiftLeft4());  // the number grows by a limb when needed
  ASSERT_TRUE(top.shiftLeft8());
  EXPECT_EQ(hexOf(top), "fffffff000");
  EXPECT_EQ(top.getLength(), 2);
}

// getLeftFlag gives the index of the highest set bit, counted from 0, and -1 for zero. 0x100000000
// therefore gives 32, the first bit of the second limb.
TEST(VLONGArithmetic, GetLeftFlag) {
  const struct {
    const char* a;
    int32_t bit;
  } cases[] = {{"0", -1}, {"1", 0}, {"2", 1}, {"80000000", 31}, {"100000000", 32}, {"ffffffffffffffff", 63}};
  for (const auto& c : cases) EXPECT_EQ(hex(c.a).getLeftFlag(), c.bit) << c.a;
  EXPECT_EQ(allOnes().getLeftFlag(), VLONG::kBits - 1);
}

TEST(VLONGArithmetic, ExponentZeroAndOne) {
  const VLONG modulus = hex("fffffffb");  // a prime
  const struct {
    // Exponents are hexadecimal too, so "20" means 32. As 2^32 = 5 modulo 0xfffffffb,
    // 0x123456789abc reduces to 0x56789abc + 5 * 0x1234 = 0x5678f5c0.
    const char* base;
    const char* exponent;
    const char* result;
  } cases[] = {
      {"0", "0", "1"},
      {"123456789abc", "0", "1"},
      {"123456789abc", "1", "5678f5c0"},  // the base reduced modulo the modulus
      {"5", "1", "5"},
      {"fffffffb", "1", "0"},
      {"2", "20", "5"},  // 2^32 = 5 mod 2^32 - 5
      {"3", "fffffffa", "1"},  // Fermat
  };
  for (const auto& c : cases) {
    VLONG r;
    EXPECT_TRUE(r.getExpMod(hex(c.base), hex(c.exponent), modulus, false)) << c.base << " ^ " << c.exponent;
    EXPECT_EQ(hexOf(r), c.result) << c.base << " ^ " << c.exponent;
  }
}

// Against OpenSSL --------------------------------------------------------------------------

class VLONGOracle : public ::testing::Test {
protected:
  void SetUp() override { context = BN_CTX_new(); }
  void TearDown() override { BN_CTX_free(context); }

  // Returns a value whose highest set bit is exactly bits - 1; bits must be at least 1, since
  // back() needs a byte. For 33 bits there are 5 bytes and topBit is 0: the mask keeps one bit of
  // the last byte and the OR sets it.
  VLONG randomValue(int32_t bits) {
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const int32_t topBit = (bits - 1) % 8;
    bytes.back() &= static_cast<uint8_t>((2u << topBit) - 1);
    bytes.back() |= static_cast<uint8_t>(1u << topBit);
    VLONG v;
    EXPECT_TRUE(v.setFromByteData(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(v.getLeftFlag(), bits - 1);
    return v;
  }

  // Hands over the full width with the lowest byte first. The caller owns the returned BIGNUM and
  // frees it with BN_free.
  static BIGNUM* toBN(const VLONG& v) {
    std::vector<uint8_t> bytes(VLONG::kBytes);
    v.setIntoByteDataN(bytes.data(), VLONG::kBytes);
    return BN_lebin2bn(bytes.data(), VLONG::kBytes, nullptr);
  }

  // The BIGNUM is padded to the full width and read back as a VLONG; one too large for that width
  // counts as unequal. Comparing the lengths as well catches a result of the right value that
  // still counts high zero limbs.
  static bool equal(const VLONG& v, const BIGNUM* bn) {
    std::vector<uint8_t> bytes(VLONG::kBytes);
    if (BN_bn2lebinpad(bn, bytes.data(), VLONG::kBytes) < 0) return false;
    VLONG w;
    w.setFromByteData(bytes.data(), VLONG::kBytes);
    return VLONG::Cmp(v, w) == 0 && v.getLength() == w.getLength();
  }

  BN_CTX* context = nullptr;
  // The fixed seed makes failures repeatable. googletest builds a new fixture for each test, so
  // each one starts the sequence afresh and does not depend on the order of the tests.
  std::mt19937 random{2112};
};

TEST_F(VLONGOracle, RandomProductsAndDivisionsEqualBIGNUM) {
  // The sizes sit on and around limb borders such as 31, 32, 33 and 511, 512, 513. Crossing the
  // list with itself also gives dividends far shorter than the divisor, and the 1-bit value is
  // always 1. The largest product, 4000 bits, stays within the capacity.
  const int32_t sizes[] = {1, 31, 32, 33, 64, 100, 256, 511, 512, 513, 1024, 2000};
  for (const int32_t aBits : sizes) {
    for (const int32_t bBits : sizes) {
      const VLONG a = randomValue(aBits);
      const VLONG b = randomValue(bBits);
      BIGNUM* A = toBN(a);
      BIGNUM* B = toBN(b);
      BIGNUM* P = BN_new();
      BIGNUM* Q = BN_new();
      BIGNUM* R = BN_new();
      ASSERT_TRUE(BN_mul(P, A, B, context));
      ASSERT_TRUE(BN_div(Q, R, A, B, context));

      VLONG product;
      ASSERT_TRUE(product.getProduct(a, b));
      EXPECT_TRUE(equal(product, P)) << aBits << " x " << bBits;
      VLONG quotient;
      VLONG remainder;
      ASSERT_TRUE(quotient.getDivide(a, b, remainder));
      EXPECT_TRUE(equal(quotient, Q)) << aBits << " / " << bBits;
      EXPECT_TRUE(equal(remainder, R)) << aBits << " % " << bBits;

      // Adding b and taking it away again must restore a. This checks the sum without OpenSSL,
      // including sums that grow by a limb.
      VLONG sum = a;
      ASSERT_TRUE(VLONG::setAbsAdd(sum, b));
      VLONG back = sum;
      ASSERT_TRUE(VLONG::setAbsSub(back, b));
      EXPECT_EQ(VLONG::Cmp(back, a), 0);
      for (BIGNUM* n : {A, B, P, Q, R}) BN_free(n);
    }
  }
}

TEST_F(VLONGOracle, Random512BitExponentiationsEqualBN_mod_exp) {
  for (int trial = 0; trial < 12; ++trial) {
    const VLONG modulus = randomValue(512);
    // Trials 0 to 9 use full 512-bit exponents; the last two use 27 and 28 bits, where the loop
    // over the exponent ends early.
    const VLONG exponent = randomValue(trial < 10 ? 512 : 17 + trial);
    // A base above the modulus too: the first step reduces it.
    const VLONG base = randomValue(trial % 3 == 0 ? 600 : 511);
    BIGNUM* M = toBN(modulus);
    BIGNUM* E = toBN(exponent);
    BIGNUM* B = toBN(base);
    BIGNUM* R = BN_new();
    ASSERT_TRUE(BN_mod_exp(R, B, E, M, context));
    VLONG result;
    ASSERT_TRUE(result.getExpMod(base, exponent, modulus, false));
    EXPECT_TRUE(equal(result, R)) << "trial " << trial;
    for (BIGNUM* n : {M, E, B, R}) BN_free(n);
  }
}

// Refusals -----------------------------------------------------------------------------------

bool isRefusedZero(const VLONG& v) {
  // The state a refused operation must leave: zero in one limb with the refused flag set, so no
  // half-written number remains. The flag is what tells it from a valid zero.
  return v.getLength() == 1 && v.getLimb(0) == 0 && (v.getFlag() & VLONG::kFlagRefused) != 0;
}

TEST(VLONGRefusals, CapacityIsNeverPassed) {
  // Addition: the full value plus 1.
  VLONG full = allOnes();
  EXPECT_FALSE(VLONG::setAbsAdd(full, hex("1")));
  EXPECT_TRUE(isRefusedZero(full));
  // One bit below the capacity doubles into the last bit.
  VLONG half;
  // 2^6430 plus itself is 2^6431, which uses the highest bit, kBits - 1, without passing the
  // capacity.
  ASSERT_TRUE(half.setLeftShift(hex("1"), VLONG::kBits - 2));
  VLONG doubled = half;
  EXPECT_TRUE(VLONG::setAbsAdd(doubled, half));
  EXPECT_EQ(doubled.getLeftFlag(), VLONG::kBits - 1);

  // Products: 101 limbs by 101 limbs needs more than 201 limbs; 100 by 101 fits.
  VLONG big101;
  // Shifting by 100 limbs puts ffffffff into limb 100, so the value is 101 limbs long, although
  // the limbs below are zero.
  ASSERT_TRUE(big101.setLeftShift(hex("ffffffff"), 100 * 32));
  VLONG big100;
  ASSERT_TRUE(big100.setLeftShift(hex("ffffffff"), 99 * 32));
  VLONG product = hex("77");
  EXPECT_FALSE(product.getProduct(big101, big101));
  EXPECT_TRUE(isRefusedZero(product));
  EXPECT_TRUE(product.getProduct(big100, big101));
  // The factors' top limbs, 99 and 100, multiply to fffffffe00000001, which lands in limbs 199 and
  // 200. The product is exactly 201 limbs long.
  EXPECT_EQ(product.getLength(), VLONG::kLimbs);
  // The top limb's carry is what overflows: 2^6400 * 2^32 needs limb 201.
  VLONG high;
  ASSERT_TRUE(high.setLeftShift(hex("1"), 200 * 32));
  EXPECT_FALSE(product.getProduct(high, hex("100000000")));
  EXPECT_TRUE(isRefusedZero(product));
  // The same high limb times ffffffff stays within limb 200 and is accepted. The object was
  // refused just before and can be used again.
  EXPECT_TRUE(product.getProduct(high, hex("ffffffff")));

  // Shifts.
  VLONG shifted = hex("55");
  EXPECT_FALSE(shifted.setLeftShift(hex("1"), VLONG::kBits));
  EXPECT_TRUE(isRefusedZero(shifted));
  EXPECT_TRUE(shifted.setLeftShift(hex("1"), VLONG::kBits - 1));
  // The lower bit of 3 would land on the last bit and the upper one on bit 6432, so the shift is
  // refused instead of dropping a bit.
  EXPECT_FALSE(shifted.setLeftShift(hex("3"), VLONG::kBits - 1));
  EXPECT_FALSE(shifted.setLeftShift(hex("1"), -1));
  // This is the largest int32_t, so rounding the count up to whole limbs with a plain addition
  // would overflow before the capacity is checked.
  EXPECT_FALSE(shifted.setLeftShift(hex("1"), 0x7fffffff));
  VLONG top = allOnes();
  EXPECT_FALSE(top.shiftLeft4());
  EXPECT_TRUE(isRefusedZero(top));
  VLONG top8 = allOnes();
  EXPECT_FALSE(top8.shiftLeft8());
  EXPECT_TRUE(isRefusedZero(top8));

  // Texts and bytes.
  VLONG text;
  // 2^6432 has 1937 decimal digits, so 1938 nines cannot fit and 1936 nines always do.
  EXPECT_FALSE(text.setFromCharDEC(std::string(1938, '9').c_str()));
  EXPECT_TRUE(isRefusedZero(text));
  EXPECT_TRUE(text.setFromCharDEC(std::string(1936, '9').c_str()));
  // A 1 followed by 1608 hexadecimal zeros is 2^6432, the first value past the capacity. The
  // longer text with three leading zeros is accepted, so it is the value that counts and not the
  // number of characters.
  EXPECT_FALSE(text.setFromCharHEX(("1" + std::string(VLONG::kLimbs * 8, '0')).c_str()));
  EXPECT_TRUE(isRefusedZero(text));
  EXPECT_TRUE(text.setFromCharHEX(("000" + std::string(VLONG::kLimbs * 8, 'f')).c_str()));
  std::vector<uint8_t> bytes(VLONG::kBytes + 1, 0xff);
  EXPECT_FALSE(text.setFromByteData(bytes.data(), static_cast<int32_t>(bytes.size())));
  EXPECT_TRUE(isRefusedZero(text));
  bytes.back() = 0;  // high zero bytes add nothing
  EXPECT_TRUE(text.setFromByteData(bytes.data(), static_cast<int32_t>(bytes.size())));
  EXPECT_EQ(text.getLength(), VLONG::kLimbs);
}

TEST(VLONGRefusals, DivisorsAndModuliWithoutAnAnswer) {
  // Both outputs start nonzero, so the checks show that a division by zero clears the remainder as
  // well as the quotient.
  VLONG quotient = hex("12");
  VLONG remainder = hex("34");
  EXPECT_FALSE(quotient.getDivide(hex("1234"), VLONG(), remainder));
  EXPECT_TRUE(isRefusedZero(quotient));
  EXPECT_TRUE(isRefusedZero(remainder));

  // A modulus of 1 is refused like 0, although every number leaves remainder 0 there. The smallest
  // modulus accepted is 2, where 5^3 = 125 gives 1.
  for (const char* modulus : {"0", "1"}) {
    VLONG r = hex("99");
    EXPECT_FALSE(r.getExpMod(hex("5"), hex("3"), hex(modulus), false)) << modulus;
    EXPECT_TRUE(isRefusedZero(r)) << modulus;
  }
  VLONG r;
  EXPECT_TRUE(r.getExpMod(hex("5"), hex("3"), hex("2"), false));
  EXPECT_EQ(hexOf(r), "1");

  // A modulus so long that its squares do not fit: refused, not written past the limbs.
  VLONG wide;
  ASSERT_TRUE(wide.setLeftShift(hex("1"), 120 * 32));
  // The base is the modulus minus 1, so reducing it first does not shorten it. It has 120 limbs,
  // and its square needs 240 where 201 are available.
  VLONG base = wide;
  ASSERT_TRUE(VLONG::setAbsSub(base, hex("1")));
  VLONG w = hex("5");
  EXPECT_FALSE(w.getExpMod(base, hex("3"), wide, false));
  EXPECT_TRUE(isRefusedZero(w));
}

TEST(VLONGRefusals, SubtractingALargerValue) {
  VLONG a = hex("5");
  EXPECT_FALSE(VLONG::setAbsSub(a, hex("6")));
  EXPECT_TRUE(isRefusedZero(a));
  // The borrow flag stays set beside the refused flag, so a caller can tell that the subtrahend
  // was the larger value.
  EXPECT_NE(a.getFlag() & VLONG::kFlagBorrow, 0u);
}

// Pauses -------------------------------------------------------------------------------------

class VLONGPauses : public ::testing::Test {
protected:
  // Stands in for the real sleep, so the test takes no waiting time. It is passed as a plain
  // function pointer and has no object, which is why the counters are static.
  static void recordSleep(uint32_t milliseconds) {
    ++calls;
    total += milliseconds;
  }
  void SetUp() override {
    calls = 0;
    total = 0;
    // The replaced function is kept and put back in TearDown; otherwise later tests in the same
    // process would go on counting instead of sleeping.
    previous = network::setSleepFunction(&recordSleep);
  }
  void TearDown() override { network::setSleepFunction(previous); }

  static int calls;
  static uint32_t total;
  network::SleepFunction previous = nullptr;
};
int VLONGPauses::calls = 0;
uint32_t VLONGPauses::total = 0;

// One pause after each bit i that is a positive multiple of 16, up to the exponent's highest
// bit and no further.
TEST_F(VLONGPauses, OneMillisecondEverySixteenExponentBits) {
  const VLONG modulus = hex("fffffffb");
  const struct {
    // The exponent is the single bit 1 << topBit, and -1 leaves it zero. The expected pauses are
    // topBit / 16 rounded down: 15 gives 0, 40 gives 2 and 2000 gives 125.
    int32_t topBit;
    int pauses;
  } cases[] = {{-1, 0}, {0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {40, 2}, {511, 31}, {2000, 125}};
  for (const auto& c : cases) {
    VLONG exponent;
    if (c.topBit >= 0) {
      ASSERT_TRUE(exponent.setLeftShift(hex("1"), c.topBit));
    }
    calls = 0;
    total = 0;
    VLONG r;
    // The last argument is left out here because pausing is the default. Passing false, as below,
    // must give no pause at all.
    ASSERT_TRUE(r.getExpMod(hex("3"), exponent, modulus));
    EXPECT_EQ(calls, c.pauses) << c.topBit;
    // The total equals the number of calls, which fits pauses of one millisecond each.
    EXPECT_EQ(total, static_cast<uint32_t>(c.pauses)) << c.topBit;
    calls = 0;
    ASSERT_TRUE(r.getExpMod(hex("3"), exponent, modulus, false));
    EXPECT_EQ(calls, 0) << c.topBit;
  }
}

// Debug output -------------------------------------------------------------------------------

class VLONGPrints : public ::testing::Test {
protected:
  // The switch is global, so it is turned off after the test even if an assertion has failed, and
  // later tests print no values.
  void TearDown() override { network::setKeyPrintAllowed(false); }
};

TEST_F(VLONGPrints, PrintOnlyWhenTheDebugSwitchAllows) {
  const VLONG v = hex("1000000ab");
  network::setKeyPrintAllowed(false);
  ::testing::internal::CaptureStdout();
  v.printDEC();
  v.printHEX();
  v.printHEX_DATA();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  network::setKeyPrintAllowed(true);
  ::testing::internal::CaptureStdout();
  v.printDEC();
  v.printHEX();
  v.printHEX_DATA();
  // 0x1000000ab is 4294967296 + 171. The third line shows the limb count in brackets and then the
  // limbs from the lowest up, each padded to eight digits.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "4294967467\n1000000ab\n[2] 000000ab 00000001\n");
}

// rand() fillers -----------------------------------------------------------------------------

TEST(VLONGRandom, FillersWriteExactlyTheirLengthFromRand) {
  std::vector<uint8_t> bytes(40, 0xEE);
  // Seeding rand() the same way before both calls must give the same bytes, which shows that the
  // filler draws on nothing else. The bytes from 32 on keep 0xEE and reveal a write past the
  // length.
  std::srand(77);
  setRandomBIN(bytes.data(), 32);
  for (size_t k = 32; k < bytes.size(); ++k) EXPECT_EQ(bytes[k], 0xEE);
  std::vector<uint8_t> again(40, 0xEE);
  std::srand(77);
  setRandomBIN(again.data(), 32);
  EXPECT_EQ(bytes, again);
  // Guards against a filler that repeats one byte: such output would pass the comparison of the
  // two runs.
  int distinct = 0;
  for (size_t k = 1; k < 32; ++k) distinct += bytes[k] != bytes[0];
  EXPECT_GT(distinct, 0);

  char text[40];
  std::memset(text, 'Z', sizeof text);
  std::srand(78);
  setRandomHEX(text, 30);
  EXPECT_EQ(std::strlen(text), 30u);
  for (int k = 0; k < 30; ++k) EXPECT_NE(std::strchr("0123456789abcdef", text[k]), nullptr) << text;
  // The 30 digits are followed by the terminator at index 30, so the buffer needs length + 1 chars
  // and index 31 must stay untouched.
  EXPECT_EQ(text[31], 'Z');
  char again2[40];
  std::srand(78);
  setRandomHEX(again2, 30);
  EXPECT_STREQ(text, again2);

  // Length 0 gives the text "0" and not an empty string, so two chars are written and the buffer
  // must hold them even then.
  char zero[4] = {'Z', 'Z', 'Z', 'Z'};
  setRandomHEX(zero, 0);
  EXPECT_STREQ(zero, "0");
  EXPECT_EQ(zero[2], 'Z');
}

}  // namespace
