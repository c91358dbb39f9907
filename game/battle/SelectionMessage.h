// The selection message both cabinets of a battle exchange during the condition select: what
// the chooser has under its cursor (the course code), how far the selection has come, the
// sender's boost wish and its song key. 33 bytes, little-endian, one UDP datagram on the
// battle's peer link:
//
//   0 u16 tag 0x4353     2 u16 length 33     4 u32 clock stamp (the UDP client writes it)
//   8 8 bytes of the match interface (encodePacket)     16 i32 sender's game time (ms)
//   20 u32 course code   24 u8 state   25 u8 boost (1 on)   26 u8 song key (low byte)
//   27 6 zero bytes
//
// This unit is the one writer and the one reader of that layout. The reader checks tag and
// length before anything else, then lets the match interface decipher a copy, then takes the
// fields one by one; it ignores the stamp, the game time and the match interface's words.
#pragma once

#include <cstddef>
#include <cstdint>

class iMatchInterface;

namespace battle {

struct sSelectionMessage {
  static constexpr uint16_t kTag = 0x4353;
  static constexpr int32_t kSize = 33;

  int32_t slGameTime = 0;
  uint32_t ulCourseCode = 0xFFFF00FFu;
  uint8_t ucState = 0;
  bool bBoost = true;
  int8_t scBGMIndex = -1;  // read back signed, so "no song" (-1) stays -1

  // The 33 bytes as built: zeroed, then the fields; the stamp and the interface's words zero.
  void write(uint8_t* out) const;
  // Built, then passed through the interface's encodePacket (null: left plain).
  void encode(uint8_t* out, iMatchInterface* cipher) const;
  // From a received datagram of size bytes: false (nothing changed) when it is shorter than
  // the message, longer than it, or its tag or length word is not the message's. The cipher
  // (null: plain) deciphers a copy; the datagram itself is not changed.
  bool read(const uint8_t* datagram, size_t size, iMatchInterface* cipher);
};

}  // namespace battle
