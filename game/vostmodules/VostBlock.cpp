// Writes into parameter blocks.
#include "game/vostmodules/VostBlock.h"

#include <cstring>

#include "kit2d/math/qet_chunk_adr.h"

// Stores words and floats, the latter as their bits; the bounds test subtracts instead of adding,
// so an offset near 2^32 cannot wrap past it.
bool cVostBlock::setU32(uint32_t at, uint32_t value) const {
  const uint32_t n = _block.size();
  if (!_block || at > n || n - at < 4) return false;
  QetStoreU32(_block.bytes() + at, value);
  return true;
}

bool cVostBlock::setF32(uint32_t at, float value) const {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return setU32(at, bits);
}
