// VLONG arithmetic, text and byte forms, and the rand() fillers.
#include "game/network/VLONG.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/network/NetworkClock.h"
#include "game/network/NetworkDebug.h"

namespace {

int32_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int32_t highestBit(uint32_t word) { return 31 - __builtin_clz(word); }

}  // namespace

VLONG::VLONG() : nLength(1), nFlag(0) { std::memset(nData, 0, sizeof nData); }

void VLONG::setZero() {
  std::memset(nData, 0, sizeof(uint32_t) * static_cast<size_t>(nLength));
  nLength = 1;
  nFlag = 0;
}

bool VLONG::refuse(uint32_t extraFlags) {
  setZero();
  nFlag = kFlagRefused | extraFlags;
  return false;
}

void VLONG::normalise() {
  while (nLength > 1 && nData[nLength - 1] == 0) --nLength;
}

// Text and bytes -----------------------------------------------------------------------------

bool VLONG::mulSmallAdd(uint32_t factor, uint32_t digit) {
  uint64_t carry = digit;
  for (int32_t i = 0; i < nLength; ++i) {
    const uint64_t cur = static_cast<uint64_t>(nData[i]) * factor + carry;
    nData[i] = static_cast<uint32_t>(cur);
    carry = cur >> 32;
  }
  if (carry == 0) return true;
  if (nLength == kLimbs) return false;
  nData[nLength++] = static_cast<uint32_t>(carry);
  return true;
}

uint32_t VLONG::divSmall(uint32_t divisor) {
  uint64_t rest = 0;
  for (int32_t i = nLength - 1; i >= 0; --i) {
    const uint64_t cur = (rest << 32) | nData[i];
    nData[i] = static_cast<uint32_t>(cur / divisor);
    rest = cur % divisor;
  }
  normalise();
  return static_cast<uint32_t>(rest);
}

bool VLONG::setFromCharDEC(const char* text) {
  setZero();
  if (text == nullptr) return true;
  for (const char* p = text; *p != '\0'; ++p) {
    const uint32_t digit = (*p >= '0' && *p <= '9') ? static_cast<uint32_t>(*p - '0') : 0;
    if (!mulSmallAdd(10, digit)) return refuse();
  }
  return true;
}

bool VLONG::setFromCharHEX(const char* text) {
  setZero();
  if (text == nullptr) return true;
  // Leading characters worth 0 add nothing; what follows must fit in the limbs.
  while (*text != '\0' && hexDigit(*text) == 0) ++text;
  const size_t digits = std::strlen(text);
  if (digits > static_cast<size_t>(kLimbs) * 8) return refuse();
  // The last character is the least significant digit.
  for (size_t k = 0; k < digits; ++k) {
    const uint32_t digit = static_cast<uint32_t>(hexDigit(text[digits - 1 - k]));
    nData[k / 8] |= digit << (4 * (k % 8));
  }
  nLength = digits == 0 ? 1 : static_cast<int32_t>((digits + 7) / 8);
  normalise();
  return true;
}

bool VLONG::setFromByteData(const uint8_t* bytes, int32_t n) {
  setZero();
  if (bytes == nullptr || n <= 0) return true;
  int32_t significant = n;
  while (significant > 0 && bytes[significant - 1] == 0) --significant;
  if (significant > kBytes) return refuse();
  for (int32_t k = 0; k < significant; ++k) nData[k / 4] |= static_cast<uint32_t>(bytes[k]) << (8 * (k % 4));
  nLength = significant == 0 ? 1 : (significant + 3) / 4;
  return true;
}

void VLONG::setIntoByteDataN(uint8_t* buffer, int32_t n) const {
  if (buffer == nullptr) return;
  for (int32_t k = 0; k < n; ++k) {
    buffer[k] = k < kBytes ? static_cast<uint8_t>(nData[k / 4] >> (8 * (k % 4))) : 0;
  }
}

int32_t VLONG::setIntoByteData(uint8_t* buffer) const {
  const int32_t count = (getLeftFlag() + 8) / 8;
  setIntoByteDataN(buffer, count);
  return count;
}

bool VLONG::setStrDEC(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return false;
  char digits[kStrDECSize];
  size_t n = 0;
  VLONG rest = *this;
  do {
    digits[n++] = static_cast<char>('0' + rest.divSmall(10));
  } while (!rest.isZero());
  if (n + 1 > size) {
    buffer[0] = '\0';
    return false;
  }
  for (size_t k = 0; k < n; ++k) buffer[k] = digits[n - 1 - k];
  buffer[n] = '\0';
  return true;
}

bool VLONG::setStrHEX(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return false;
  static const char kDigits[] = "0123456789abcdef";
  const int32_t top = getLeftFlag();
  const size_t n = top < 0 ? 1 : static_cast<size_t>(top / 4 + 1);
  if (n + 1 > size) {
    buffer[0] = '\0';
    return false;
  }
  for (size_t k = 0; k < n; ++k) {
    const size_t digit = n - 1 - k;  // of the number, 0 least significant
    buffer[k] = kDigits[(nData[digit / 8] >> (4 * (digit % 8))) & 0xF];
  }
  buffer[n] = '\0';
  return true;
}

// Comparison, sums and shifts ----------------------------------------------------------------

int VLONG::Cmp(const VLONG& a, const VLONG& b) {
  if (a.nLength != b.nLength) return a.nLength > b.nLength ? 1 : -1;
  for (int32_t i = a.nLength - 1; i >= 0; --i) {
    if (a.nData[i] != b.nData[i]) return a.nData[i] > b.nData[i] ? 1 : -1;
  }
  return 0;
}

bool VLONG::setAbsAdd(VLONG& a, const VLONG& b) {
  const int32_t n = a.nLength > b.nLength ? a.nLength : b.nLength;
  uint64_t carry = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint64_t cur = static_cast<uint64_t>(a.nData[i]) + b.nData[i] + carry;
    a.nData[i] = static_cast<uint32_t>(cur);
    carry = cur >> 32;
  }
  a.nLength = n;
  a.nFlag = 0;
  if (carry != 0) {
    if (n == kLimbs) return a.refuse(kFlagCarry);
    a.nData[a.nLength++] = 1;
    a.nFlag = kFlagCarry;
  }
  return true;
}

void VLONG::subtractInPlace(const VLONG& b) {
  uint32_t borrow = 0;
  int32_t i = 0;
  for (; i < b.nLength; ++i) {
    const uint64_t cur = static_cast<uint64_t>(nData[i]) - b.nData[i] - borrow;
    nData[i] = static_cast<uint32_t>(cur);
    borrow = static_cast<uint32_t>(cur >> 63);
  }
  for (; borrow != 0 && i < nLength; ++i) {
    borrow = nData[i] == 0 ? 1 : 0;
    --nData[i];
  }
  normalise();
}

bool VLONG::setAbsSub(VLONG& a, const VLONG& b) {
  if (Cmp(a, b) < 0) return a.refuse(kFlagBorrow);
  a.subtractInPlace(b);
  a.nFlag = 0;
  return true;
}

bool VLONG::setLeftShift(const VLONG& a, int32_t bits) {
  if (bits < 0) return refuse();
  const int32_t top = a.getLeftFlag();
  if (top < 0) {
    setZero();
    return true;
  }
  if (bits >= kBits || top + bits >= kBits) return refuse();
  const int32_t length = (top + bits) / 32 + 1;
  const int32_t limbShift = bits / 32;
  const int32_t bitShift = bits % 32;
  const int32_t sourceLength = a.nLength;
  const int32_t oldLength = nLength;
  // From the top down, so that a may be this: limb i reads limbs i - limbShift and the one
  // below, which are not yet written.
  for (int32_t i = length - 1; i >= 0; --i) {
    const int32_t s = i - limbShift;
    uint32_t v = 0;
    if (s >= 0 && s < sourceLength) v = a.nData[s] << bitShift;
    if (bitShift != 0 && s - 1 >= 0 && s - 1 < sourceLength) v |= a.nData[s - 1] >> (32 - bitShift);
    nData[i] = v;
  }
  for (int32_t i = length; i < oldLength; ++i) nData[i] = 0;
  nLength = length;
  nFlag = 0;
  return true;
}

bool VLONG::shiftLeft4() { return setLeftShift(*this, 4); }

bool VLONG::shiftLeft8() { return setLeftShift(*this, 8); }

void VLONG::shiftRight1() {
  for (int32_t i = 0; i < nLength - 1; ++i) nData[i] = (nData[i] >> 1) | (nData[i + 1] << 31);
  nData[nLength - 1] >>= 1;
  normalise();
}

int32_t VLONG::getLeftFlag() const {
  if (isZero()) return -1;
  return (nLength - 1) * 32 + highestBit(nData[nLength - 1]);
}

int VLONG::cmpWithByteData(const uint8_t* bytes, int32_t n) const {
  for (int32_t k = 0; k < n; ++k) {
    if (getLimb(k) != bytes[k]) return 1;
  }
  return 0;
}

// Product, division, exponentiation ----------------------------------------------------------

bool VLONG::getProduct(const VLONG& a, const VLONG& b) {
  uint32_t product[2 * kLimbs];
  const int32_t na = a.nLength;
  const int32_t nb = b.nLength;
  std::memset(product, 0, sizeof(uint32_t) * static_cast<size_t>(na + nb));
  for (int32_t i = 0; i < na; ++i) {
    const uint64_t ai = a.nData[i];
    uint64_t carry = 0;
    for (int32_t j = 0; j < nb; ++j) {
      const uint64_t cur = ai * b.nData[j] + product[i + j] + carry;
      product[i + j] = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
    product[i + nb] = static_cast<uint32_t>(carry);
  }
  int32_t length = na + nb;
  while (length > 1 && product[length - 1] == 0) --length;
  if (length > kLimbs) return refuse();
  const int32_t oldLength = nLength;
  std::memcpy(nData, product, sizeof(uint32_t) * static_cast<size_t>(length));
  for (int32_t i = length; i < oldLength; ++i) nData[i] = 0;
  nLength = length;
  nFlag = 0;
  return true;
}

bool VLONG::getDivide(const VLONG& a, const VLONG& b, VLONG& remainder) {
  if (b.isZero()) {
    remainder.refuse();
    return refuse();
  }
  if (Cmp(a, b) < 0) {
    remainder = a;
    remainder.nFlag = 0;
    setZero();
    return true;
  }
  // The divisor aligned under the dividend's highest set bit, then moved down one bit per
  // step; each step that it fits subtracts it and sets that quotient bit.
  const int32_t shift = a.getLeftFlag() - b.getLeftFlag();
  VLONG rest = a;
  VLONG divisor;
  divisor.setLeftShift(b, shift);  // fits: it is no larger than a
  VLONG quotient;
  quotient.nLength = shift / 32 + 1;
  for (int32_t i = shift; i >= 0; --i) {
    if (Cmp(rest, divisor) >= 0) {
      rest.subtractInPlace(divisor);
      quotient.nData[i / 32] |= 1u << (i % 32);
    }
    if (i > 0) divisor.shiftRight1();
  }
  quotient.normalise();
  rest.nFlag = 0;
  *this = quotient;
  remainder = rest;
  return true;
}

bool VLONG::getExpMod(const VLONG& base, const VLONG& exponent, const VLONG& modulus, bool pause) {
  if (modulus.nLength == 1 && modulus.nData[0] <= 1) return refuse();
  VLONG result;
  result.nData[0] = 1;
  VLONG running;
  VLONG product;
  VLONG quotient;
  quotient.getDivide(base, modulus, running);
  // Only the exponent's own bits: the loop ends at its highest set bit.
  const int32_t top = exponent.getLeftFlag();
  for (int32_t i = 0; i <= top; ++i) {
    if ((exponent.nData[i / 32] >> (i % 32)) & 1u) {
      if (!product.getProduct(result, running)) return refuse();
      quotient.getDivide(product, modulus, result);
    }
    if (!product.getProduct(running, running)) return refuse();
    quotient.getDivide(product, modulus, running);
    // The exponentiation runs on a job worker: a pause now and then leaves the processor to
    // the other threads.
    if (pause && i > 0 && i % 16 == 0) network::networkSleep(1);
  }
  *this = result;
  nFlag = 0;
  return true;
}

// Debug output -------------------------------------------------------------------------------

void VLONG::printDEC() const {
  if (!network::isKeyPrintAllowed()) return;
  char text[kStrDECSize];
  setStrDEC(text, sizeof text);
  std::printf("%s\n", text);
}

void VLONG::printHEX() const {
  if (!network::isKeyPrintAllowed()) return;
  char text[kStrHEXSize];
  setStrHEX(text, sizeof text);
  std::printf("%s\n", text);
}

void VLONG::printHEX_DATA() const {
  if (!network::isKeyPrintAllowed()) return;
  std::printf("[%d]", static_cast<int>(nLength));
  for (int32_t i = 0; i < nLength; ++i) std::printf(" %08x", static_cast<unsigned>(nData[i]));
  std::printf("\n");
}

// rand() fillers -----------------------------------------------------------------------------

void setRandomBIN(uint8_t* buffer, int32_t n) {
  if (buffer == nullptr) return;
  for (int32_t k = 0; k < n; ++k) buffer[k] = static_cast<uint8_t>(std::rand());
}

void setRandomHEX(char* buffer, int32_t n) {
  if (buffer == nullptr) return;
  if (n <= 0) {
    buffer[0] = '0';
    buffer[1] = '\0';
    return;
  }
  static const char kDigits[] = "0123456789abcdef";
  for (int32_t k = 0; k < n; ++k) buffer[k] = kDigits[std::rand() & 0xF];
  buffer[n] = '\0';
}
