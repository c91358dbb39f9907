// The network's face of the game's one MD5 (game/util/MD5): the digest's text form, comparison
// and printing.
#include "game/network/MD5.h"

#include <cstdio>
#include <cstring>

namespace {

int hexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

void md5::init(MD5_CTX* context) const { MD5Init(context); }

void md5::update(MD5_CTX* context, const uint8_t* input, uint32_t length) const {
  MD5Update(context, input, length);
}

void md5::final(uint8_t digest[16], MD5_CTX* context) const { MD5Final(digest, context); }

void md5::transform(uint32_t state[4], const uint8_t block[64]) const { MD5Transform(state, block); }

void md5::encode(uint8_t* output, const uint32_t* input, uint32_t length) const {
  // Shifting fixes the byte order whatever the host's: 0x01020304 becomes 04 03 02 01. The loop
  // writes whole words, so a length of 5 would write 8 bytes.
  for (uint32_t i = 0, j = 0; j < length; ++i, j += 4) {
    output[j] = static_cast<uint8_t>(input[i]);
    output[j + 1] = static_cast<uint8_t>(input[i] >> 8);
    output[j + 2] = static_cast<uint8_t>(input[i] >> 16);
    output[j + 3] = static_cast<uint8_t>(input[i] >> 24);
  }
}

void md5::decode(uint32_t* output, const uint8_t* input, uint32_t length) const {
  for (uint32_t i = 0, j = 0; j < length; ++i, j += 4) {
    // Each byte is widened to unsigned before its shift; a byte of 0x80 or more shifted by 24 as a
    // signed int would not fit.
    output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
  }
}

void md5::generate(const uint8_t* data, int32_t length, uint8_t* digest) const {
  MD5_CTX context;
  init(&context);
  // With a length of 0 or less, data is not read and the digest is that of the empty message.
  if (length > 0) update(&context, data, static_cast<uint32_t>(length));
  final(digest, &context);
}

bool md5::compare(const uint8_t* a, const uint8_t* b) const { return std::memcmp(a, b, kDigestSize) == 0; }

void md5::txt2binMD5(const uint8_t* text, uint8_t* digest) const {
  for (int i = 0; i < kDigestSize; ++i) {
    // The characters 'a' and '7' give 10 << 4 | 7, which is 0xA7.
    digest[i] = static_cast<uint8_t>((hexValue(text[2 * i]) << 4) | hexValue(text[2 * i + 1]));
  }
}

void md5::print(const uint8_t* digest) const {
  // The width of two keeps leading zeros: 0x0A prints as "0a".
  for (int i = 0; i < kDigestSize; ++i) std::printf("%02x", digest[i]);
}
