// The in-store status datagram's reader and writer.
#include "game/network/HostStatus.h"
#include "game/util/LittleEndian.h"

#include <cstring>

namespace {

using le::put16;
using le::put32;
using le::get16;
using le::get32;


}  // namespace

// Default values first, then the marks and the all-ones fields over them; in the other order the
// assignment would wipe them out.
void sHostStatus::clear() {
  *this = sHostStatus();
  acMark[0] = 'Q';
  acMark[1] = 'V';
  cKind = 'E';
  cVersion = 'R';
  ulModeWord = 0xFFFFFFFFu;
  ulAddress = 0xFFFFFFFFu;
  usPlaceId = 0xFFFF;
  cGroup = 'X';
}

// Differs from clear only in the address, 0 instead of all ones.
void sHostStatus::reset() {
  clear();
  ulAddress = 0;
}

void sHostStatus::write(uint8_t out[kSize]) const {
  // Bytes that no field below covers go out as 0 rather than as leftovers of the caller's buffer.
  std::memset(out, 0, kSize);
  out[0] = static_cast<uint8_t>(acMark[0]);
  out[1] = static_cast<uint8_t>(acMark[1]);
  out[2] = static_cast<uint8_t>(cKind);
  out[3] = static_cast<uint8_t>(cVersion);
  put32(out + 4, ulType);
  put32(out + 8, ulModeWord);
  put32(out + 12, static_cast<uint32_t>(slTime));
  std::memcpy(out + 16, szSerial, kSerialSize);
  // The last byte before the flags at 32, zeroed so that the serial text ends there whatever
  // szSerial held.
  out[31] = 0;
  put32(out + 32, ulFlags);
  put32(out + 36, ulAddress);
  put16(out + 40, usPlaceId);
  out[42] = ucSeat;
  out[43] = static_cast<uint8_t>(cGroup);
  put32(out + 44, ulParam);
  std::memcpy(out + kPayloadOffset, aucPayload, kPayloadSize);
}

bool sHostStatus::read(const uint8_t* bytes, size_t size) {
  // Checked before any field is touched, so a refused datagram leaves the record as it was; bytes
  // beyond kSize are ignored.
  if (bytes == nullptr || size < kSize) return false;
  acMark[0] = static_cast<char>(bytes[0]);
  acMark[1] = static_cast<char>(bytes[1]);
  cKind = static_cast<char>(bytes[2]);
  cVersion = static_cast<char>(bytes[3]);
  ulType = get32(bytes + 4);
  ulModeWord = get32(bytes + 8);
  // Undoes the cast in write: a time of -1 travels as 0xFFFFFFFF and comes back as -1.
  slTime = static_cast<int32_t>(get32(bytes + 12));
  std::memcpy(szSerial, bytes + 16, kSerialSize);
  // The sender's bytes may lack a terminator, so one is forced.
  szSerial[kSerialSize - 1] = '\0';
  ulFlags = get32(bytes + 32);
  ulAddress = get32(bytes + 36);
  usPlaceId = get16(bytes + 40);
  ucSeat = bytes[42];
  cGroup = static_cast<char>(bytes[43]);
  ulParam = get32(bytes + 44);
  std::memcpy(aucPayload, bytes + kPayloadOffset, kPayloadSize);
  return true;
}
