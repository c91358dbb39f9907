// The goal record's one writer and one reader, and the mean of two records.
#include "game/battle/GoalRecord.h"

#include <cstring>

#include "game/app/seam/MatchInterface.h"
#include "game/util/LittleEndian.h"

namespace battle {

// Builds, checks and averages the fixed-size record that two cabinets exchange. encode enciphers
// in place what write laid out, and read reverses this; since read compares the tag and size
// before deciphering, the cipher must leave those first four bytes plain.
void sGoalRecord::write(uint8_t* out) const {
  std::memset(out, 0, kSize);
  le::put16(out, kTag);
  le::put16(out + 2, kSize);
  le::put32(out + 16, static_cast<uint32_t>(aslTotal[0]));
  le::put32(out + 20, static_cast<uint32_t>(aslTotal[1]));
  le::putFloat(out + 24, fRaceValue);
}

void sGoalRecord::encode(uint8_t* out, iMatchInterface* cipher) const {
  write(out);
  if (cipher != nullptr) cipher->encodePacket(out);
}

bool sGoalRecord::read(const uint8_t* datagram, size_t size, iMatchInterface* cipher) {
  if (datagram == nullptr || size != static_cast<size_t>(kSize)) return false;
  if (le::get16(datagram) != kTag || le::get16(datagram + 2) != kSize) return false;
  uint8_t plain[kSize];
  // Deciphering works in place, so it gets a copy and the caller's datagram stays as received.
  std::memcpy(plain, datagram, kSize);
  if (cipher != nullptr) cipher->decodePacket(plain, kSize);
  aslTotal[0] = static_cast<int32_t>(le::get32(plain + 16));
  aslTotal[1] = static_cast<int32_t>(le::get32(plain + 20));
  fRaceValue = le::getFloat(plain + 24);
  return true;
}

sGoalRecord sGoalRecord::mean(const sGoalRecord& own, const sGoalRecord& peer) {
  sGoalRecord m;
  for (int i = 0; i < 2; ++i) {
    // Adding unsigned avoids signed overflow, and the shift rounds down: 60001 and 60002 give
    // 120003 >> 1 = 60001, whichever cabinet computes it.
    const uint32_t sum = static_cast<uint32_t>(own.aslTotal[i]) + static_cast<uint32_t>(peer.aslTotal[i]);
    m.aslTotal[i] = static_cast<int32_t>(sum >> 1);
  }
  m.fRaceValue = (own.fRaceValue + peer.fRaceValue) * 0.5f;
  return m;
}

}  // namespace battle
