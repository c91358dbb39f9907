// md5: the MD5 message digest (RFC 1321) in that document's reference structure, used for the
// race-photo upload's digest and the configuration download's checks, with the digest's text
// form and comparison.
#pragma once

#include "game/util/MD5.h"

#include <cstdint>

class md5 {
public:
  static constexpr int kDigestSize = 16;
  static constexpr int kTextSize = 32;  // hexadecimal digits of a digest

  void init(MD5_CTX* context) const;
  // Hashes length more bytes.
  void update(MD5_CTX* context, const uint8_t* input, uint32_t length) const;
  // Pads, writes the 16-byte digest and clears the context.
  void final(uint8_t digest[16], MD5_CTX* context) const;
  // One 64-byte block into the state.
  void transform(uint32_t state[4], const uint8_t block[64]) const;
  // Words to bytes and back, least significant byte first; length in bytes (a multiple of 4).
  void encode(uint8_t* output, const uint32_t* input, uint32_t length) const;
  void decode(uint32_t* output, const uint8_t* input, uint32_t length) const;

  // The digest of length bytes of data (nothing hashed for a negative length).
  void generate(const uint8_t* data, int32_t length, uint8_t* digest) const;
  // True when the two 16-byte digests are equal.
  bool compare(const uint8_t* a, const uint8_t* b) const;
  // Exactly 32 hexadecimal characters of either case to 16 bytes, the first of each pair the
  // high nibble; a character that is no hexadecimal digit counts as 0. The caller checks that
  // the text holds 32 characters.
  void txt2binMD5(const uint8_t* text, uint8_t* digest) const;
  // The digest as 32 lower-case hexadecimal digits on standard output, without a newline.
  void print(const uint8_t* digest) const;
};
