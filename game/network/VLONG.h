// VLONG: an unsigned big integer of fixed capacity with the arithmetic the RSA step of the
// game-server certification needs (products, division, modular exponentiation) and its text
// and byte forms.
//
// 201 limbs of 32 bits, least significant first, and a count of limbs in use (at least 1; the
// value 0 is one limb holding 0). Limbs above the count are always 0. The capacity (6432 bits)
// holds the product of two 512-bit numbers with room to spare. No operation writes past it: one
// whose result would not fit refuses, leaves its result 0, sets kFlagRefused in the result's
// flag word and returns false. Division by 0 and a modulus of 0 or 1 are refused the same way.
//
// The flag word records what the last operation on a value did (carry, borrow, refusal); the
// arithmetic never reads it.
#pragma once

#include <cstddef>
#include <cstdint>

class VLONG {
public:
  static constexpr int32_t kLimbs = 201;
  static constexpr int32_t kBits = kLimbs * 32;
  static constexpr int32_t kBytes = kLimbs * 4;
  // Text buffers that hold every value with its terminator: 1937 decimal digits, 1608
  // hexadecimal digits.
  static constexpr size_t kStrDECSize = 1938;
  static constexpr size_t kStrHEXSize = 1609;

  enum : uint32_t {
    kFlagCarry = 1u << 0,     // an addition grew the number by a limb
    kFlagBorrow = 1u << 1,    // a subtraction was asked for a smaller minus a larger value
    kFlagRefused = 1u << 31,  // the operation was refused; the value is 0
  };

  VLONG();  // 0

  void setZero();
  // Decimal digits; a character that is not a digit counts as the digit 0 ("12a4" is 1204). A
  // null text is 0. False (value 0) when the number does not fit.
  bool setFromCharDEC(const char* text);
  // Hexadecimal digits of either case; other characters count as 0. False (value 0) when the
  // number does not fit.
  bool setFromCharHEX(const char* text);
  // n bytes, least significant first. False (value 0) when the number does not fit.
  bool setFromByteData(const uint8_t* bytes, int32_t n);
  // Exactly n bytes, least significant first, 0 above the number.
  void setIntoByteDataN(uint8_t* buffer, int32_t n) const;
  // The significant bytes, least significant first (none for 0); returns their count. The
  // buffer holds kBytes bytes.
  int32_t setIntoByteData(uint8_t* buffer) const;
  // Decimal text, by repeated division by 10. False (and an empty text when size allows) when
  // the text and its terminator do not fit in size bytes.
  bool setStrDEC(char* buffer, size_t size = kStrDECSize) const;
  // Lower-case hexadecimal text without leading zeros ("0" for 0). False as setStrDEC.
  bool setStrHEX(char* buffer, size_t size = kStrHEXSize) const;

  // -1, 0 or 1 as a is smaller than, equal to or larger than b.
  static int Cmp(const VLONG& a, const VLONG& b);
  // a = a + b. False (a = 0) on overflow.
  static bool setAbsAdd(VLONG& a, const VLONG& b);
  // a = a - b, for a not smaller than b. A smaller a is refused (a = 0, kFlagBorrow too): an
  // unsigned number has no negative value to give.
  static bool setAbsSub(VLONG& a, const VLONG& b);
  // this = a * b, schoolbook multiplication of the 32-bit limbs. False (0) when the product
  // does not fit.
  bool getProduct(const VLONG& a, const VLONG& b);
  // this = a / b and remainder = a mod b by binary shift-and-subtract long division; when a is
  // smaller than b, quotient 0 and remainder a. Division by 0 is refused (both 0). this and
  // remainder are different objects; either may be a or b.
  bool getDivide(const VLONG& a, const VLONG& b, VLONG& remainder);
  // this = base ^ exponent mod modulus, right to left over the exponent's bits, with a 1 ms
  // pause after every 16 bits while pause is true. A modulus of 0 or 1 is refused.
  bool getExpMod(const VLONG& base, const VLONG& exponent, const VLONG& modulus, bool pause = true);
  // this = a << bits (a may be this). A negative count or a result past the capacity is
  // refused.
  bool setLeftShift(const VLONG& a, int32_t bits);
  bool shiftLeft4();
  bool shiftLeft8();
  // Index of the highest set bit; -1 for 0.
  int32_t getLeftFlag() const;
  // 0 when limb k equals byte k for every k below n, else 1 (limbs past the capacity are 0).
  int cmpWithByteData(const uint8_t* bytes, int32_t n) const;

  // Debug output on standard output: decimal, hexadecimal, and the limbs in use (least
  // significant first, 8 digits each). A VLONG may hold a private exponent, so these print
  // only while network::isKeyPrintAllowed().
  void printDEC() const;
  void printHEX() const;
  void printHEX_DATA() const;

  int32_t getLength() const { return nLength; }
  uint32_t getFlag() const { return nFlag; }
  uint32_t getLimb(int32_t k) const { return k >= 0 && k < kLimbs ? nData[k] : 0; }

private:
  // Value 0 with kFlagRefused (and any extra flags); returns false for the caller to return.
  bool refuse(uint32_t extraFlags = 0);
  // Drops leading zero limbs down to one.
  void normalise();
  bool isZero() const { return nLength == 1 && nData[0] == 0; }
  // this = this >> 1.
  void shiftRight1();
  // this = this - b, for this not smaller than b.
  void subtractInPlace(const VLONG& b);
  // this = this * 10 + digit, false on overflow (value then unchanged and incomplete).
  bool mulSmallAdd(uint32_t factor, uint32_t digit);
  // Divides by a small divisor in place; returns the remainder.
  uint32_t divSmall(uint32_t divisor);

  uint32_t nData[kLimbs];
  int32_t nLength;
  uint32_t nFlag;
};

// n bytes from rand(), raw.
void setRandomBIN(uint8_t* buffer, int32_t n);
// n lower-case hexadecimal digits from rand() and a terminator (n + 1 bytes); n of 0 or less
// writes "0".
void setRandomHEX(char* buffer, int32_t n);
