// Fuzz target of the network test pages' and the card pages' readers of outside bytes. The
// first byte picks the reader, the rest is its input: 0 an in-store status record of any length
// into the reply filter, 1 a raw ICMP datagram into the ping's reader (the sender and the
// partner taken from the next eight bytes), 2 a card image into the card test's classification
// and the restoration's name, card id and generation.
#include "game/testmode/TclCardImage.h"
#include "game/testmode/TclNetworkReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 3;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  if (kind == 0) {
    tclnet::StatusReply reply{};
    if (tclnet::readStatusReply(body, n, &reply) && (n < tclnet::kStatusReplyMinSize || std::strlen(reply.boardId) > 15)) {
      std::abort();
    }
  } else if (kind == 1) {
    uint32_t from = 0, partner = 0;
    if (n >= 8) {
      std::memcpy(&from, body, 4);
      std::memcpy(&partner, body + 4, 4);
    }
    const size_t skip = n >= 8 ? 8 : n;
    const int r = tclnet::readPingDatagram(body + skip, n - skip, from, partner);
    if (r < 0 || r > 2 || (r == 1 && from != partner)) std::abort();
  } else {
    const char* verdict = tclcard::classify(n > 0 ? body[0] : 0, n > 1 ? body[1] : 0, body, n, "ERROR");
    if (verdict == nullptr) std::abort();
    char name[tclcard::kNameLength + 1];
    std::memset(name, 'x', sizeof name);
    tclcard::restoredName(body, n, name);
    if (std::strlen(name) > tclcard::kNameLength) std::abort();
    volatile uint32_t id = tclcard::cardId(body, n) ^ tclcard::version(body, n);
    (void)id;
  }
  return 0;
}
