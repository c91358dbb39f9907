// The selection message's one writer and one reader.
#include "game/battle/SelectionMessage.h"

#include <cstring>

#include "game/app/seam/MatchInterface.h"
#include "game/util/LittleEndian.h"

namespace battle {

// Turns a selection into its datagram and back. encode() lets write() lay out the plain bytes and
// then has the cipher work on them in place, while read() refuses a wrong size, tag or length
// before it touches a field.
void sSelectionMessage::write(uint8_t* out) const {
  std::memset(out, 0, kSize);
  le::put16(out, kTag);
  le::put16(out + 2, kSize);
  le::put32(out + 16, static_cast<uint32_t>(slGameTime));
  le::put32(out + 20, ulCourseCode);
  out[24] = ucState;
  out[25] = bBoost ? 1 : 0;
  out[26] = static_cast<uint8_t>(scBGMIndex);
}

void sSelectionMessage::encode(uint8_t* out, iMatchInterface* cipher) const {
  write(out);
  if (cipher != nullptr) cipher->encodePacket(out);
}

bool sSelectionMessage::read(const uint8_t* datagram, size_t size, iMatchInterface* cipher) {
  if (datagram == nullptr || size != static_cast<size_t>(kSize)) return false;
  // Compared before deciphering, so both words have to arrive in plain form.
  if (le::get16(datagram) != kTag || le::get16(datagram + 2) != kSize) return false;
  uint8_t plain[kSize];
  std::memcpy(plain, datagram, kSize);
  if (cipher != nullptr) cipher->decodePacket(plain, kSize);
  slGameTime = static_cast<int32_t>(le::get32(plain + 16));
  ulCourseCode = le::get32(plain + 20);
  ucState = plain[24];
  // Just the value 1 means on; any other byte reads as off.
  bBoost = plain[25] == 1;
  scBGMIndex = static_cast<int8_t>(plain[26]);
  return true;
}

}  // namespace battle
