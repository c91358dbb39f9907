// What the network test pages read from the network, judged field by field within what
// arrived: the in-store status replies of the server box and the paired cabinet, and the ICMP
// datagrams of the ping to the paired cabinet.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tclnet {

// A status reply: at least bytes 0 to 43, bit 0 of byte 32 set, the 32-bit type at 4 equal
// to 16. The board id is the text at 16, cut at offset 31 (so at most 15 characters and its
// terminator), the seat number and letter the bytes 42 and 43.
struct StatusReply {
  char boardId[17];
  uint8_t seat;
  char letter;
};
constexpr size_t kStatusReplyMinSize = 44;
constexpr uint32_t kStatusReplyType = 16;
bool readStatusReply(const uint8_t* data, size_t size, StatusReply* out);

// The kind of a received raw ICMP datagram (an IPv4 header in front): 1 an echo reply from
// partner, 0 an echo request seen again, a reply from another address, or a datagram too short
// for its header and type, 2 any other ICMP type. from and partner in network byte order.
int readPingDatagram(const uint8_t* data, size_t size, uint32_t from, uint32_t partner);

}  // namespace tclnet
