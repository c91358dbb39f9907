// MD5 message digest (RFC 1321) in its classic three-call form: MD5Init, then MD5Update over
// the message in any number of pieces, then MD5Final for the 16-byte digest. The one core of
// the game: the access codes use it, and the network's md5 class is a face of it.
#pragma once

#include <cstddef>
#include <cstdint>

struct MD5_CTX {
  uint32_t state[4];   // A, B, C, D
  uint32_t count[2];   // message length in bits, low word first
  uint8_t buffer[64];  // the block being filled
};

// The final block's filler: 0x80, then 63 zeros.
extern const uint8_t uMd5PADDING[64];

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const uint8_t* input, size_t length);
void MD5Final(uint8_t digest[16], MD5_CTX* context);
// One 64-byte block into the state.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
// The digest of one buffer in one call.
void MD5Digest(const void* input, size_t length, uint8_t digest[16]);
