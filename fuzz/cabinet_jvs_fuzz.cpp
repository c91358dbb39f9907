// Fuzzes the JVS frame decoder with any bytes: every frame it hands out must encode back to a
// frame that decodes to itself, and its payload is read as the answer to the requests the
// master sends (identification and the per-frame cycle), which must never read out of bounds.
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsReply.h"
#include "cabinet/jvs/JvsRequest.h"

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

  FrameDecoder decoder;
  for (size_t i = 0; i < size; ++i) {
    if (!decoder.push(data[i])) continue;
    const Frame frame = decoder.frame();
    checkRoundTrip(frame);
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
