// kormelin::calc_crc: CRC-32, most significant bit first.
//
// The portable path is table-driven with sixteen tables, so that one step takes sixteen
// bytes: table k holds the CRC of a byte followed by k zero bytes, and the contributions of
// the sixteen bytes of a step combine by exclusive or. Table 0 is the standard 256-entry
// table of the polynomial.
//
// Where the processor multiplies without carries (x86 PCLMULQDQ), long buffers are folded
// 64 bytes at a time instead: a 128-bit block B followed by D more bits contributes
// B * x^D mod P, and with B = H * x^64 + L that is H * (x^(D+64) mod P) + L * (x^D mod P),
// two 64 x 32-bit products. What is left after folding, one 128-bit block, goes through the
// table path like ordinary bytes.
#include "kormelin/Crc.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KORMELIN_CRC_FOLDING 1
#endif

namespace kormelin {

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;
constexpr unsigned kSlices = 16;

using Tables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr Tables makeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) != 0 ? (c << 1) ^ kPolynomial : c << 1;
    t[0][i] = c;
  }
  for (unsigned k = 1; k < kSlices; ++k) {
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t previous = t[k - 1][i];
      t[k][i] = (previous << 8) ^ t[0][previous >> 24];
    }
  }
  return t;
}

constexpr Tables kTables = makeTables();

// Four bytes taken most significant first, whatever the machine's order.
inline uint32_t loadBig(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}

uint32_t updateTables(uint32_t crc, const unsigned char* data, unsigned size) {
  while (size >= kSlices) {
    // The state joins the first four bytes; the other twelve bring only their own terms.
    const uint32_t a = crc ^ loadBig(data);
    const uint32_t b = loadBig(data + 4);
    const uint32_t c = loadBig(data + 8);
    const uint32_t d = loadBig(data + 12);
    crc = kTables[15][a >> 24] ^ kTables[14][(a >> 16) & 0xFF] ^ kTables[13][(a >> 8) & 0xFF] ^ kTables[12][a & 0xFF] ^
          kTables[11][b >> 24] ^ kTables[10][(b >> 16) & 0xFF] ^ kTables[9][(b >> 8) & 0xFF] ^ kTables[8][b & 0xFF] ^
          kTables[7][c >> 24] ^ kTables[6][(c >> 16) & 0xFF] ^ kTables[5][(c >> 8) & 0xFF] ^ kTables[4][c & 0xFF] ^
          kTables[3][d >> 24] ^ kTables[2][(d >> 16) & 0xFF] ^ kTables[1][(d >> 8) & 0xFF] ^ kTables[0][d & 0xFF];
    data += kSlices;
    size -= kSlices;
  }
  while (size-- != 0) crc = (crc << 8) ^ kTables[0][(crc >> 24) ^ *data++];
  return crc;
}

#ifdef KORMELIN_CRC_FOLDING

// x^n mod P, a polynomial of degree below 32.
constexpr uint64_t powerModP(unsigned n) {
  uint64_t r = 1;
  for (unsigned i = 0; i < n; ++i) {
    r <<= 1;
    if ((r & 0x100000000ull) != 0) r ^= 0x100000000ull | kPolynomial;
  }
  return r;
}

// Folding four blocks over the next 512 bits, and one block over the next 128.
constexpr uint64_t k576 = powerModP(576);
constexpr uint64_t k512 = powerModP(512);
constexpr uint64_t k192 = powerModP(192);
constexpr uint64_t k128 = powerModP(128);

constexpr unsigned kFoldMinimum = 128;

__attribute__((target("pclmul,ssse3"))) inline __m128i loadBlock(const unsigned char* p, __m128i reverse) {
  // The block's first byte becomes the most significant: bit i holds the coefficient of x^i.
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

__attribute__((target("pclmul,ssse3"))) inline __m128i fold(__m128i block, __m128i constants) {
  // constants: low half x^(D+64) mod P for the high half of the block, high half x^D mod P.
  const __m128i high = _mm_clmulepi64_si128(block, constants, 0x01);
  const __m128i low = _mm_clmulepi64_si128(block, constants, 0x10);
  return _mm_xor_si128(high, low);
}

__attribute__((target("pclmul,ssse3"))) uint32_t updateFolding(uint32_t crc, const unsigned char* data, unsigned size) {
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i by512 = _mm_set_epi64x(static_cast<long long>(k512), static_cast<long long>(k576));
  const __m128i by128 = _mm_set_epi64x(static_cast<long long>(k128), static_cast<long long>(k192));

  __m128i x0 = loadBlock(data, reverse);
  __m128i x1 = loadBlock(data + 16, reverse);
  __m128i x2 = loadBlock(data + 32, reverse);
  __m128i x3 = loadBlock(data + 48, reverse);
  // The state stands for the first 32 bits of the message.
  x0 = _mm_xor_si128(x0, _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
  data += 64;
  size -= 64;
  while (size >= 64) {
    x0 = _mm_xor_si128(fold(x0, by512), loadBlock(data, reverse));
    x1 = _mm_xor_si128(fold(x1, by512), loadBlock(data + 16, reverse));
    x2 = _mm_xor_si128(fold(x2, by512), loadBlock(data + 32, reverse));
    x3 = _mm_xor_si128(fold(x3, by512), loadBlock(data + 48, reverse));
    data += 64;
    size -= 64;
  }
  x1 = _mm_xor_si128(x1, fold(x0, by128));
  x2 = _mm_xor_si128(x2, fold(x1, by128));
  x3 = _mm_xor_si128(x3, fold(x2, by128));
  while (size >= 16) {
    x3 = _mm_xor_si128(fold(x3, by128), loadBlock(data, reverse));
    data += 16;
    size -= 16;
  }
  // The last block is bytes like any others, taken with a zero state.
  unsigned char last[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), _mm_shuffle_epi8(x3, reverse));
  return updateTables(updateTables(0, last, 16), data, size);
}

bool canFold() {
  static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return supported;
}

#endif

}  // namespace

uint32_t update_crc(uint32_t state, const unsigned char* data, unsigned size) {
  if (data == nullptr) return state;
#ifdef KORMELIN_CRC_FOLDING
  if (size >= kFoldMinimum && canFold()) return updateFolding(state, data, size);
#endif
  return updateTables(state, data, size);
}

uint32_t calc_crc(const unsigned char* data, unsigned size) {
  return update_crc(kCrcInitial, data, size) ^ kCrcInitial;
}

}  // namespace kormelin
