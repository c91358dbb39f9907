// AES rounds and key schedules. The tables (four 256-word tables and the substitution box for
// each direction, and the round constants) are computed at compile time from the field
// arithmetic of GF(2^8) with the polynomial x^8 + x^4 + x^3 + x + 1, so the one definition of
// the cipher's boxes is the arithmetic below.
#include "game/network/AES.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "game/network/NetworkDebug.h"

namespace {

using Box = std::array<uint8_t, 256>;
using Table = std::array<uint32_t, 256>;

constexpr uint8_t xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

constexpr uint8_t gmul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b != 0) {
    if (b & 1) r ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint8_t rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

// The substitution box: the multiplicative inverse (0 for 0), then the affine map.
constexpr Box makeSbox() {
  // Powers of the generator 3 give the inverses: 3^i * 3^(255-i) = 1.
  Box exp{};
  Box log{};
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    exp[i] = x;
    log[x] = static_cast<uint8_t>(i);
    x = gmul(x, 3);
  }
  Box s{};
  for (int v = 0; v < 256; ++v) {
    const uint8_t inv = v == 0 ? 0 : exp[(255 - log[v]) % 255];
    s[v] = static_cast<uint8_t>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^ rotl8(inv, 4) ^ 0x63);
  }
  return s;
}

constexpr Box makeInverse(const Box& s) {
  Box si{};
  for (int v = 0; v < 256; ++v) si[s[v]] = static_cast<uint8_t>(v);
  return si;
}

constexpr uint32_t word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (static_cast<uint32_t>(b0) << 24) | (static_cast<uint32_t>(b1) << 16) | (static_cast<uint32_t>(b2) << 8) | b3;
}

constexpr uint32_t rotr(uint32_t w, int n) { return (w >> n) | (w << (32 - n)); }

// Substitution and MixColumns of one byte in one column: {02, 01, 01, 03} * S[x], rotated
// for the other three tables.
constexpr Table makeTe(const Box& s, int rotation) {
  Table t{};
  for (int v = 0; v < 256; ++v) {
    const uint8_t b = s[v];
    const uint32_t w = word(gmul(b, 2), b, b, gmul(b, 3));
    t[v] = rotation == 0 ? w : rotr(w, 8 * rotation);
  }
  return t;
}

// Inverse substitution and InvMixColumns: {0e, 09, 0d, 0b} * Si[x].
constexpr Table makeTd(const Box& si, int rotation) {
  Table t{};
  for (int v = 0; v < 256; ++v) {
    const uint8_t b = si[v];
    const uint32_t w = word(gmul(b, 0x0E), gmul(b, 0x09), gmul(b, 0x0D), gmul(b, 0x0B));
    t[v] = rotation == 0 ? w : rotr(w, 8 * rotation);
  }
  return t;
}

constexpr Box kSbox = makeSbox();
constexpr Box kSboxInv = makeInverse(kSbox);
constexpr Table kTe0 = makeTe(kSbox, 0);
constexpr Table kTe1 = makeTe(kSbox, 1);
constexpr Table kTe2 = makeTe(kSbox, 2);
constexpr Table kTe3 = makeTe(kSbox, 3);
constexpr Table kTd0 = makeTd(kSboxInv, 0);
constexpr Table kTd1 = makeTd(kSboxInv, 1);
constexpr Table kTd2 = makeTd(kSboxInv, 2);
constexpr Table kTd3 = makeTd(kSboxInv, 3);

static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED && kSbox[0xFF] == 0x16, "substitution box");
static_assert(kTe0[0] == 0xC66363A5u && kTd0[0] == 0x51F4A750u, "round tables");

// The round constants, x^(i-1) in the high byte.
constexpr uint32_t kRcon[10] = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000,
                                0x20000000, 0x40000000, 0x80000000, 0x1B000000, 0x36000000};

inline uint32_t load32(const uint8_t* p) { return word(p[0], p[1], p[2], p[3]); }

inline void store32(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w >> 24);
  p[1] = static_cast<uint8_t>(w >> 16);
  p[2] = static_cast<uint8_t>(w >> 8);
  p[3] = static_cast<uint8_t>(w);
}

inline uint32_t subWord(uint32_t w) { return word(kSbox[w >> 24], kSbox[(w >> 16) & 0xFF], kSbox[(w >> 8) & 0xFF], kSbox[w & 0xFF]); }

inline uint8_t b0(uint32_t w) { return static_cast<uint8_t>(w >> 24); }
inline uint8_t b1(uint32_t w) { return static_cast<uint8_t>(w >> 16); }
inline uint8_t b2(uint32_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint8_t b3(uint32_t w) { return static_cast<uint8_t>(w); }

}  // namespace

AES::AES() : AES(128) {}

AES::AES(int32_t bits) : nKeyBits(bits <= 128 ? 128 : bits <= 192 ? 192 : 256), bReady(false) {
  nRounds = nKeyBits / 32 + 6;
  std::memset(nKey, 0, sizeof nKey);
  std::memset(nEncKey, 0, sizeof nEncKey);
  std::memset(nDecKey, 0, sizeof nDecKey);
}

void AES::ReadCipherKey(const uint8_t* key) {
  if (key == nullptr) return;
  std::memcpy(nKey, key, static_cast<size_t>(nKeyBits / 8));
}

void AES::KeySetup() {
  const int32_t nk = nKeyBits / 32;
  const int32_t words = 4 * (nRounds + 1);
  for (int32_t i = 0; i < nk; ++i) nEncKey[i] = load32(nKey + 4 * i);
  for (int32_t i = nk; i < words; ++i) {
    uint32_t temp = nEncKey[i - 1];
    if (i % nk == 0) {
      temp = subWord((temp << 8) | (temp >> 24)) ^ kRcon[i / nk - 1];
    } else if (nk > 6 && i % nk == 4) {
      temp = subWord(temp);
    }
    nEncKey[i] = nEncKey[i - nk] ^ temp;
  }
  // The equivalent inverse cipher: the round keys in reverse order, InvMixColumns applied to
  // all but the first and last. Td0[S[x]] is InvMixColumns of x in one column.
  for (int32_t r = 0; r <= nRounds; ++r) {
    for (int32_t c = 0; c < 4; ++c) {
      const uint32_t w = nEncKey[4 * (nRounds - r) + c];
      if (r == 0 || r == nRounds) {
        nDecKey[4 * r + c] = w;
      } else {
        nDecKey[4 * r + c] = kTd0[kSbox[b0(w)]] ^ kTd1[kSbox[b1(w)]] ^ kTd2[kSbox[b2(w)]] ^ kTd3[kSbox[b3(w)]];
      }
    }
  }
  bReady = true;
}

void AES::Encrypt(const uint8_t* in, uint8_t* out) const {
  if (!bReady) return;
  const uint32_t* rk = nEncKey;
  uint32_t s0 = load32(in) ^ rk[0];
  uint32_t s1 = load32(in + 4) ^ rk[1];
  uint32_t s2 = load32(in + 8) ^ rk[2];
  uint32_t s3 = load32(in + 12) ^ rk[3];
  for (int32_t r = 1; r < nRounds; ++r) {
    rk += 4;
    const uint32_t t0 = kTe0[b0(s0)] ^ kTe1[b1(s1)] ^ kTe2[b2(s2)] ^ kTe3[b3(s3)] ^ rk[0];
    const uint32_t t1 = kTe0[b0(s1)] ^ kTe1[b1(s2)] ^ kTe2[b2(s3)] ^ kTe3[b3(s0)] ^ rk[1];
    const uint32_t t2 = kTe0[b0(s2)] ^ kTe1[b1(s3)] ^ kTe2[b2(s0)] ^ kTe3[b3(s1)] ^ rk[2];
    const uint32_t t3 = kTe0[b0(s3)] ^ kTe1[b1(s0)] ^ kTe2[b2(s1)] ^ kTe3[b3(s2)] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  store32(out, word(kSbox[b0(s0)], kSbox[b1(s1)], kSbox[b2(s2)], kSbox[b3(s3)]) ^ rk[0]);
  store32(out + 4, word(kSbox[b0(s1)], kSbox[b1(s2)], kSbox[b2(s3)], kSbox[b3(s0)]) ^ rk[1]);
  store32(out + 8, word(kSbox[b0(s2)], kSbox[b1(s3)], kSbox[b2(s0)], kSbox[b3(s1)]) ^ rk[2]);
  store32(out + 12, word(kSbox[b0(s3)], kSbox[b1(s0)], kSbox[b2(s1)], kSbox[b3(s2)]) ^ rk[3]);
}

void AES::Decrypt(const uint8_t* in, uint8_t* out) const {
  if (!bReady) return;
  const uint32_t* rk = nDecKey;
  uint32_t s0 = load32(in) ^ rk[0];
  uint32_t s1 = load32(in + 4) ^ rk[1];
  uint32_t s2 = load32(in + 8) ^ rk[2];
  uint32_t s3 = load32(in + 12) ^ rk[3];
  for (int32_t r = 1; r < nRounds; ++r) {
    rk += 4;
    const uint32_t t0 = kTd0[b0(s0)] ^ kTd1[b1(s3)] ^ kTd2[b2(s2)] ^ kTd3[b3(s1)] ^ rk[0];
    const uint32_t t1 = kTd0[b0(s1)] ^ kTd1[b1(s0)] ^ kTd2[b2(s3)] ^ kTd3[b3(s2)] ^ rk[1];
    const uint32_t t2 = kTd0[b0(s2)] ^ kTd1[b1(s1)] ^ kTd2[b2(s0)] ^ kTd3[b3(s3)] ^ rk[2];
    const uint32_t t3 = kTd0[b0(s3)] ^ kTd1[b1(s2)] ^ kTd2[b2(s1)] ^ kTd3[b3(s0)] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  store32(out, word(kSboxInv[b0(s0)], kSboxInv[b1(s3)], kSboxInv[b2(s2)], kSboxInv[b3(s1)]) ^ rk[0]);
  store32(out + 4, word(kSboxInv[b0(s1)], kSboxInv[b1(s0)], kSboxInv[b2(s3)], kSboxInv[b3(s2)]) ^ rk[1]);
  store32(out + 8, word(kSboxInv[b0(s2)], kSboxInv[b1(s1)], kSboxInv[b2(s0)], kSboxInv[b3(s3)]) ^ rk[2]);
  store32(out + 12, word(kSboxInv[b0(s3)], kSboxInv[b1(s2)], kSboxInv[b2(s1)], kSboxInv[b3(s0)]) ^ rk[3]);
}

int32_t AES::EncryptN(const uint8_t* in, uint8_t* out, int32_t length) const {
  // A length whose rounded-up size has no int32_t to be returned in is refused whole.
  if (length <= 0 || length > kMaxEncryptLength) return 0;
  const int32_t whole = length / 16;
  for (int32_t k = 0; k < whole; ++k) Encrypt(in + 16 * k, out + 16 * k);
  const int32_t tail = length % 16;
  if (tail == 0) return length;
  // The last partial block from a zeroed copy: the input ends at length.
  uint8_t block[16] = {};
  std::memcpy(block, in + 16 * whole, static_cast<size_t>(tail));
  Encrypt(block, out + 16 * whole);
  return 16 * (whole + 1);
}

int32_t AES::DecryptN(const uint8_t* in, uint8_t* out, int32_t length) const {
  if (length <= 0) return 0;
  const int32_t whole = length / 16;
  for (int32_t k = 0; k < whole; ++k) Decrypt(in + 16 * k, out + 16 * k);
  return 16 * whole;
}

void AES::printKEY() const {
  if (!network::isKeyPrintAllowed()) return;
  for (int32_t k = 0; k < 16; ++k) std::printf("%02x", nKey[k]);
  std::printf("\n");
}
