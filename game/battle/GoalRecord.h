// The goal record both cabinets of a battle exchange when the race ends: each cabinet's view of
// both cars' total times and of the race value, so that both can store the mean. 32 bytes,
// little-endian, one UDP datagram on the battle's peer link:
//
//   0 u16 tag 0x474C     2 u16 size 32     4 12 header bytes (the UDP client's stamp at 4, the
//   match interface's words at 8; zero as built)     16 i32 car-0 total (ms, 0 unfinished)
//   20 i32 car-1 total   24 f32 race value in car 0's sense   28 4 zero bytes
//
// This unit is the one writer and the one reader of that layout, and holds the arithmetic of
// the mean both cabinets store.
#pragma once

#include <cstddef>
#include <cstdint>

class iMatchInterface;

namespace battle {

struct sGoalRecord {
  static constexpr uint16_t kTag = 0x474C;
  static constexpr int32_t kSize = 32;

  int32_t aslTotal[2] = {0, 0};
  float fRaceValue = 0.0f;

  void write(uint8_t* out) const;
  void encode(uint8_t* out, iMatchInterface* cipher) const;
  // As sSelectionMessage::read: exact size, tag and size word first, a deciphered copy, then
  // the fields; false leaves the record unchanged.
  bool read(const uint8_t* datagram, size_t size, iMatchInterface* cipher);

  // The mean of the own and the peer's view: each total the unsigned 32-bit sum halved, the
  // race value the halved float sum.
  static sGoalRecord mean(const sGoalRecord& own, const sGoalRecord& peer);
};

}  // namespace battle
