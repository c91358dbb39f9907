// The RSA key set and its exponentiation.
#include "game/network/RSA512.h"

#include <cstring>

RSA512::RSA512() : pPub_Key(nullptr), pLoc_Key(nullptr), bPause(true) { std::memset(nLastBlock, 0, sizeof nLastBlock); }

bool RSA512::setPub_Key(const char* decimal) {
  pPub_Key = decimal;
  return vModulus.setFromCharDEC(decimal);
}

bool RSA512::setLoc_Key(const char* decimal) {
  pLoc_Key = decimal;
  return vExponent.setFromCharDEC(decimal);
}

void RSA512::setIn_Data(const uint8_t* data) { vIn.setFromByteData(data, kBlockSize); }

void RSA512::setIn_Data_AES128(const uint8_t* data) { vIn.setFromByteData(data, kAES128Size); }

bool RSA512::exec() { return vOut.getExpMod(vIn, vExponent, vModulus, bPause); }

void RSA512::putOut_Data(uint8_t* buffer) const { vOut.setIntoByteDataN(buffer, kBlockSize); }

void RSA512::putOut_Data_AES128(uint8_t* buffer) const { vOut.setIntoByteDataN(buffer, kAES128Size); }

void RSA512::storeIn_Data(const uint8_t* block) {
  if (block == nullptr) return;
  std::memcpy(nLastBlock, block, sizeof nLastBlock);
}

int RSA512::cmpIn_Data(const uint8_t* block) const {
  if (block == nullptr) return 1;
  return std::memcmp(nLastBlock, block, sizeof nLastBlock);
}
