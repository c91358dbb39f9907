// RSA512: one RSA key set with a 512-bit modulus, and the one operation the certification
// needs: output = input ^ exponent mod modulus over 64-byte (or 16-byte) blocks, least
// significant byte first.
#pragma once

#include <cstdint>

#include "game/network/VLONG.h"

class RSA512 {
public:
  static constexpr int32_t kBlockSize = 64;
  static constexpr int32_t kAES128Size = 16;

  RSA512();

  // The modulus and the private exponent from decimal texts. The texts are remembered (they
  // point into the key table, which outlives this). False (value 0) when the number does not
  // fit a VLONG.
  bool setPub_Key(const char* decimal);
  bool setLoc_Key(const char* decimal);
  // The input from 64 or 16 bytes, least significant first.
  void setIn_Data(const uint8_t* data);
  void setIn_Data_AES128(const uint8_t* data);
  // output = input ^ exponent mod modulus. False (output 0) while the modulus is 0 or 1.
  bool exec();
  // The output's low 64 or 16 bytes, least significant first, 0 above the number.
  void putOut_Data(uint8_t* buffer) const;
  void putOut_Data_AES128(uint8_t* buffer) const;
  // Remembers a 64-byte block; cmpIn_Data compares one with it byte by byte, as memcmp.
  void storeIn_Data(const uint8_t* block);
  int cmpIn_Data(const uint8_t* block) const;

  // The 1 ms pause every 16 exponent bits, on by default; benchmarks turn it off to measure
  // the arithmetic alone.
  void setPause(bool pause) { bPause = pause; }
  bool getPause() const { return bPause; }

  const char* getPub_KeyText() const { return pPub_Key; }
  const char* getLoc_KeyText() const { return pLoc_Key; }

private:
  const char* pPub_Key;
  const char* pLoc_Key;
  VLONG vModulus;
  VLONG vExponent;
  VLONG vIn;
  VLONG vOut;
  uint8_t nLastBlock[kBlockSize];
  bool bPause;
};
