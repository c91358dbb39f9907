// The network test pages' readers of replies.
#include "game/testmode/TclNetworkReplies.h"

#include <cstring>

namespace tclnet {

// Judges replies from the network by the bytes that arrived. Both readers test the pointer and the
// size before they read a byte, and neither keeps any state between calls.
bool readStatusReply(const uint8_t* data, size_t size, StatusReply* out) {
  if (data == nullptr || size < kStatusReplyMinSize) return false;
  const uint32_t type = static_cast<uint32_t>(data[4]) | (static_cast<uint32_t>(data[5]) << 8) |
                        (static_cast<uint32_t>(data[6]) << 16) | (static_cast<uint32_t>(data[7]) << 24);
  if ((data[32] & 1u) == 0 || type != kStatusReplyType) return false;
  if (out != nullptr) {
    // All 17 bytes are cleared and at most 15 written, so the text ends in a zero even when no
    // zero arrives.
    std::memset(out->boardId, 0, sizeof out->boardId);
    // Offsets 16 to 31, the last one always read as the end of the text.
    for (size_t i = 0; i < 15 && data[16 + i] != 0; ++i) out->boardId[i] = static_cast<char>(data[16 + i]);
    out->seat = data[42];
    out->letter = static_cast<char>(data[43]);
  }
  return true;
}

int readPingDatagram(const uint8_t* data, size_t size, uint32_t from, uint32_t partner) {
  if (data == nullptr || size == 0) return 0;
  // The low four bits count 32-bit words: 0x45 gives a 20-byte header, and the type byte behind it
  // then needs at least 21 bytes.
  const size_t header = 4u * (data[0] & 0x0Fu);
  if (header < 20 || header + 1 > size) return 0;
  const uint8_t type = data[header];
  if (type == 0) return from == partner ? 1 : 0;
  if (type == 8) return 0;
  return 2;
}

}  // namespace tclnet
