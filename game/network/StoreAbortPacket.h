// The in-store battle's abort packet: a cabinet whose race ends early (its partner's car went
// silent) tells its partner, whose race then ends too instead of waiting out its own silence.
// 16 bytes, little-endian, one UDP datagram on the pair link:
//
//   0 u16 tag 0x4B4C   2 u16 size 16   4 u32 the UDP client's stamp   8 u32 the sender's side
//   (0 or 1)   12 u8 the receiver's side (255: the sender had no opponent)   13 3 zero bytes
//
// The sides at 8 and 12 are what the store match interface's encodePacket stamps into every
// pair-link datagram. This unit is the one writer and the one reader of that layout.
#pragma once

#include <cstddef>
#include <cstdint>

class iMatchInterface;

struct sStoreAbortPacket {
  static constexpr uint16_t kTag = 0x4B4C;
  static constexpr int32_t kSize = 16;
  static constexpr uint8_t kNoReceiver = 255;

  int32_t slSenderSide = 0;
  uint8_t ucReceiverSide = kNoReceiver;

  // The packet as sent: tag and size, then the sides through the interface's encodePacket (the
  // fields above without one).
  void encode(uint8_t* out, iMatchInterface* stamp) const;
  // Exact size, tag and size word, a sender side of 0 or 1 and a receiver side of 0, 1 or 255;
  // false (the fields unchanged) for anything else.
  bool read(const uint8_t* datagram, size_t size);
  // The packet of this cabinet's partner: sent by the other side, to this one (or to no side).
  bool isFromPartnerOf(int32_t ownSide) const;
};
