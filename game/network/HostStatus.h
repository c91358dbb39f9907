// sHostStatus: the 1024-byte in-store status datagram the store monitors exchange, with its one
// reader and one writer (little-endian, field by field; the address at offset 36 in host
// order). The reader takes a whole record; a shorter datagram is laid over the previous one
// by the monitor that receives it (cStoreMonitor::takeDatagram), and one that does not reach
// past the flags word (kMinSize) is no record.
#pragma once

#include <cstddef>
#include <cstdint>

struct sHostStatus {
  static constexpr uint32_t kSize = 1024;
  static constexpr uint32_t kPayloadOffset = 48;
  static constexpr uint32_t kPayloadSize = kSize - kPayloadOffset;  // 976
  static constexpr uint32_t kSerialSize = 16;
  // The least a datagram must carry: the header through the flags word, by which (with the
  // message type) every record is judged, so that those are always the sender's own.
  static constexpr uint32_t kMinSize = 36;

  enum TYPE : uint32_t {
    kTYPE_KEEPALIVE = 2,
    kTYPE_QUERY = 3,
    kTYPE_PAIRING_REQUEST = 4,
    kTYPE_PAIRING_ACCEPTED = 5,
    kTYPE_PAIRING_CONFIRMED = 6,
    kTYPE_SEAT_CONFLICT = 7,
    kTYPE_STORE_MATCH_MODE = 9,
    kTYPE_LIVECAST_REQUEST = 12,
    kTYPE_LIVECAST_CTRL = 13,
    kTYPE_BOX_SEARCH = 14,
    kTYPE_BOX_ANSWER = 15,
    kTYPE_ALIVE = 16,
  };
  static constexpr uint32_t kFLAG_SERVER_BOX = 1u;
  static constexpr uint32_t kFLAG_STARTED = 2u;
  static constexpr uint32_t kSEAT_CONFLICT_PARAM = 6001;

  char acMark[2] = {0, 0};
  char cKind = 0;
  char cVersion = 0;
  uint32_t ulType = 0;
  uint32_t ulModeWord = 0;
  int32_t slTime = 0;
  char szSerial[kSerialSize] = {};
  uint32_t ulFlags = 0;
  uint32_t ulAddress = 0;  // host order
  uint16_t usPlaceId = 0;
  uint8_t ucSeat = 0;
  char cGroup = 0;
  uint32_t ulParam = 0;
  uint8_t aucPayload[kPayloadSize] = {};

  // The cleared record of the server-box mode: "QV", 'E', 'R', mode word -1, address -1, place
  // id 0xFFFF, group 'X', the rest 0. A reset keeps that but sets the address to 0.
  void clear();
  void reset();
  void write(uint8_t out[kSize]) const;
  bool read(const uint8_t* bytes, size_t size);
};
