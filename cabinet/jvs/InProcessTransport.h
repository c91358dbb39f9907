// arcade::jvs::InProcessTransport: the JVS bus of this machine. A chain of simulated nodes
// (the first one nearest the master) hears the master's bytes as a node's receiver would:
// they go through a frame decoder, and each node answers the frames meant for it. The
// answers queue up for the master's receive, in the order the nodes sent them.
//
// Tests can tamper with each answer before the master sees it (a bad checksum, a wrong length,
// a lost reply) and inject bytes of their own.
#pragma once

#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsTransport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace arcade::jvs {

class SimulatedNode;

class InProcessTransport : public Transport {
public:
  // Called with each encoded answer of a node; it may change, shorten or empty the bytes.
  using ReplyFilter = std::function<void(std::vector<uint8_t>& bytes)>;

  // Adds a node at the far end of the chain. The transport does not own it.
  void attach(SimulatedNode* node);
  void detachAll();
  size_t nodeCount() const { return _nodes.size(); }
  SimulatedNode* node(size_t index) const { return index < _nodes.size() ? _nodes[index] : nullptr; }

  void setReplyFilter(ReplyFilter filter) { _filter = std::move(filter); }
  // Bytes that reach the master as if a node had sent them.
  void injectInput(const uint8_t* bytes, size_t count);

  bool send(const uint8_t* bytes, size_t count) override;
  size_t receive(uint8_t* buffer, size_t capacity, int32_t timeoutMs) override;
  Sense sense() const override;
  // Counts the coin on the first attached node with that address.
  bool dropCoin(uint8_t address, int slot) override;

  // What the nodes' receiver dropped of the master's bytes.
  const DecodeCounters& requestCounters() const { return _decoder.counters(); }
  uint32_t framesFromMaster() const { return _framesFromMaster; }

private:
  void route(const Frame& frame);

  std::vector<SimulatedNode*> _nodes;
  FrameDecoder _decoder;
  std::vector<uint8_t> _queue;
  size_t _readPos = 0;
  ReplyFilter _filter;
  uint32_t _framesFromMaster = 0;
};

}  // namespace arcade::jvs
