// AES: the block cipher of FIPS-197 with 128, 192 and 256-bit keys, in the table-driven form,
// used in ECB mode by the game-server and match connections (every use has a 128-bit key).
#pragma once

#include <cstdint>

class AES {
public:
  // A 128-bit key; or a bit count rounded up to 128, 192 or 256 (above 256 is 256). The key
  // and both schedules start zeroed and the context is not ready.
  AES();
  explicit AES(int32_t bits);

  // Copies key-length/8 bytes into the key; the schedules follow at the next KeySetup.
  void ReadCipherKey(const uint8_t* key);
  // Expands the encryption schedule, derives the decryption schedule, makes the context ready.
  void KeySetup();
  // One 16-byte block; in and out may be the same. Nothing happens while the context is not
  // ready.
  void Encrypt(const uint8_t* in, uint8_t* out) const;
  void Decrypt(const uint8_t* in, uint8_t* out) const;
  // The longest input EncryptN takes: its length rounded up to 16 still fits an int32_t.
  static constexpr int32_t kMaxEncryptLength = 0x7FFFFFF0;

  // Encrypts ceil(length/16) blocks and returns that length rounded up to 16 (0, with nothing
  // read or written, for a length of 0 or less or above kMaxEncryptLength). A last partial
  // block is encrypted from a copy padded with zeros, so no byte past in[length - 1] is read
  // and the pad is 0. out holds the rounded length; it may be in.
  int32_t EncryptN(const uint8_t* in, uint8_t* out, int32_t length) const;
  // Decrypts floor(length/16) blocks and returns length rounded down to 16.
  int32_t DecryptN(const uint8_t* in, uint8_t* out, int32_t length) const;

  // The first 16 key bytes in hexadecimal on standard output, for debugging; a session key is
  // a secret, so only while network::isKeyPrintAllowed().
  void printKEY() const;

  int32_t getKeyBits() const { return nKeyBits; }
  int32_t getRounds() const { return nRounds; }
  bool isReady() const { return bReady; }

private:
  uint8_t nKey[32];
  int32_t nKeyBits;
  int32_t nRounds;
  uint32_t nEncKey[60];
  uint32_t nDecKey[60];
  bool bReady;
};
