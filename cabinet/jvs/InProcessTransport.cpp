// The in-process JVS bus with its simulated nodes.
#include "cabinet/jvs/InProcessTransport.h"

#include "cabinet/jvs/SimulatedNode.h"

#include <algorithm>
#include <cstring>

namespace arcade::jvs {

void InProcessTransport::attach(SimulatedNode* node) {
  if (node != nullptr) _nodes.push_back(node);
}

void InProcessTransport::detachAll() { _nodes.clear(); }

void InProcessTransport::injectInput(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr) return;
  _queue.insert(_queue.end(), bytes, bytes + count);
}

bool InProcessTransport::send(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr && count > 0) return false;
  for (size_t i = 0; i < count; ++i) {
    if (_decoder.push(bytes[i])) route(_decoder.frame());
  }
  return true;
}

void InProcessTransport::route(const Frame& frame) {
  ++_framesFromMaster;
  // The frame is copied: a node's answer must not be read from the decoder's buffer.
  const Frame request = frame;
  for (size_t i = 0; i < _nodes.size(); ++i) {
    bool downstreamAddressed = true;
    for (size_t j = i + 1; j < _nodes.size(); ++j) {
      if (_nodes[j]->address() == 0) downstreamAddressed = false;
    }
    uint8_t out[kMaxEncodedFrame];
    size_t size = 0;
    if (!_nodes[i]->handle(request, downstreamAddressed, out, sizeof out, &size)) continue;
    std::vector<uint8_t> reply(out, out + size);
    if (_filter) _filter(reply);
    _queue.insert(_queue.end(), reply.begin(), reply.end());
  }
}

bool InProcessTransport::dropCoin(uint8_t address, int slot) {
  // Address 0 is a node that has none yet: nobody on the bus could read its coins.
  if (address == 0) return false;
  for (SimulatedNode* node : _nodes) {
    if (node->address() == address) return node->insertCoin(slot);
  }
  return false;
}

size_t InProcessTransport::receive(uint8_t* buffer, size_t capacity, int32_t /*timeoutMs*/) {
  // The nodes answer within send, so waiting would not bring anything more.
  if (buffer == nullptr || capacity == 0) return 0;
  const size_t n = std::min(capacity, _queue.size() - _readPos);
  if (n > 0) std::memcpy(buffer, _queue.data() + _readPos, n);
  _readPos += n;
  if (_readPos == _queue.size()) {
    _queue.clear();
    _readPos = 0;
  }
  return n;
}

Transport::Sense InProcessTransport::sense() const {
  for (const SimulatedNode* node : _nodes) {
    if (node->address() == 0) return kSENSE_UNADDRESSED;
  }
  return kSENSE_ALL_ADDRESSED;
}

}  // namespace arcade::jvs
