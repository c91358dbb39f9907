// Fuzzes the JVS frame decoder with any bytes: every frame it hands out must encode back to a
// frame that decodes to itself, and its payload is read as the answer to the requests the
// master sends (identification and the per-frame cycle), which must never read out of bounds.
// The same frame is also a request to a simulated node, whose answer must be one good frame to
// the master.
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsReply.h"
#include "cabinet/jvs/JvsRequest.h"
#include "cabinet/jvs/SimulatedNode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace arcade::jvs;

namespace {

void checkRoundTrip(const Frame& frame) {
  uint8_t wire[kMaxEncodedFrame];
  const size_t n = encodeFrame(frame.address, frame.payload, frame.size, wire, sizeof wire);
  if (n == 0) std::abort();
  FrameDecoder again;
  int frames = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!again.push(wire[i])) continue;
    ++frames;
    const Frame& back = again.frame();
    if (back.address != frame.address || back.size != frame.size) std::abort();
    if (std::memcmp(back.payload, frame.payload, frame.size) != 0) std::abort();
  }
  if (frames != 1 || again.counters().dropped() != 0) std::abort();
}

void checkNodeAnswer(SimulatedNode& node, const Frame& request) {
  uint8_t wire[kMaxEncodedFrame];
  size_t n = 0;
  if (!node.handle(request, true, wire, sizeof wire, &n)) {
    if (n != 0) std::abort();
    return;
  }
  FrameDecoder d;
  int frames = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!d.push(wire[i])) continue;
    ++frames;
    if (d.frame().address != kMasterAddress || d.frame().size == 0) std::abort();
  }
  if (frames != 1 || d.counters().dropped() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Request ident;
  static Request cycle;
  static const bool ready = [] {
    ident.ident();
    ident.commandRevision();
    ident.jvsRevision();
    ident.commVersion();
    ident.featureCheck();
    cycle.coinDecrease(0, 1);
    cycle.switchInput(2, 4);
    cycle.coinInput(4);
    cycle.analogInput(8);
    const uint8_t lamps[3] = {0, 0, 0};
    cycle.generalOutput(lamps, 3);
    return true;
  }();
  (void)ready;

  // A node with address 1, as the requests of the corpus are addressed.
  SimulatedNode node;
  {
    Frame address;
    address.address = kBroadcastAddress;
    address.size = 2;
    address.payload[0] = kCMD_SET_ADDRESS;
    address.payload[1] = 1;
    uint8_t wire[kMaxEncodedFrame];
    size_t n = 0;
    if (!node.handle(address, true, wire, sizeof wire, &n)) std::abort();
  }

  FrameDecoder decoder;
  for (size_t i = 0; i < size; ++i) {
    if (!decoder.push(data[i])) continue;
    const Frame frame = decoder.frame();
    checkRoundTrip(frame);
    checkNodeAnswer(node, frame);
    Reply reply;
    reply.read(frame.payload, frame.size, ident.expected(), ident.expectedCount());
    if (reply.hasIdent && std::strlen(reply.ident) > kMaxIdentLength) std::abort();
    reply.read(frame.payload, frame.size, cycle.expected(), cycle.expectedCount());
  }
  decoder.finish();
  const DecodeCounters& c = decoder.counters();
  if (c.frames + c.dropped() + c.noise > size) std::abort();
  return 0;
}
