// arcade::jvs::Transport: the wire between the JVS master and its nodes. The manager only
// sends and receives bytes through it, so the in-process stand-in of this machine and a real
// RS-485 adapter on a serial port are interchangeable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

class Transport {
public:
  enum Sense : uint8_t {
    kSENSE_UNKNOWN = 0,    // the adapter has no sense line: assign until nobody answers
    kSENSE_UNADDRESSED,    // a node on the chain still waits for its address
    kSENSE_ALL_ADDRESSED,  // every node on the chain has one
  };

  virtual ~Transport() = default;

  // Puts the bytes on the bus; false when they could not all be sent.
  virtual bool send(const uint8_t* bytes, size_t count) = 0;
  // Copies up to capacity bytes that arrive within timeoutMs (0: only what is there) into
  // buffer and returns how many; 0 when nothing came.
  virtual size_t receive(uint8_t* buffer, size_t capacity, int32_t timeoutMs) = 0;
  // Throws away what has arrived and was not read; the bytes thrown away.
  virtual size_t discardInput() {
    uint8_t scratch[64];
    size_t total = 0;
    for (size_t n; (n = receive(scratch, sizeof scratch, 0)) > 0;) total += n;
    return total;
  }
  virtual Sense sense() const { return kSENSE_UNKNOWN; }
  // A coin put in by hand at the node with that bus address, on a bus whose nodes are
  // simulated (the development machine's coin key); false on a real bus, where coins only
  // come from the nodes' own mechanisms, or when no node has the address.
  virtual bool dropCoin(uint8_t /*address*/, int /*slot*/) { return false; }
};

}  // namespace arcade::jvs
