// The event graph panel over outside bytes: header, then the template (see
// game_event_graph.cmake). No read past the template, no write past the picture buffer, no
// position that is not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/app/EventDistGraph.h"
#include "game/app/EventInfo.h"
#include "game/race_screens/VostEventResult_Graph.h"

namespace {

using fuzzcheck::check;

constexpr size_t kHeaderBytes = 2 + 2 + 5 * 4 + 2 + 1 + 1 + 8;
constexpr uint32_t kMaxSide = 1100;

uint32_t u16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
int32_t s32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  const uint32_t width = u16(data) % kMaxSide;
  const uint32_t height = u16(data + 2) % 200;
  int32_t v[5];
  for (int i = 0; i < 5; ++i) v[i] = s32(data + 4 + 4 * i);
  cEventInfo info;
  info.usFlags = static_cast<uint16_t>(u16(data + 24));
  const auto type = static_cast<cVostEventResult_Type::Type>(data[26] % 4);
  const int32_t mode = static_cast<int32_t>(data[27] % 4) - 1;
  cEventDistGraph graph;
  graph.setPacked(data + 28);
  graph.calcGraph();

  cVostEventResult_Graph panel;
  panel.show(type);
  panel.slMode = mode;
  panel.setBorder(v[0], v[1], v[2], v[3], v[4]);
  panel.setGraphType(false, &info, graph.isAllZero());
  for (float p : {panel.fRankInPos, panel.fPrizePos, panel.fOwnPos}) check(!std::isnan(p) && p >= 0.0f && p <= 1.0f);
  check(panel.slKind >= 0 && panel.slKind <= 12);

  // The template: its own heap copy of exactly its length, so that a read past it is seen.
  const size_t tmplBytes = size - kHeaderBytes;
  std::vector<uint8_t> tmpl(data + kHeaderBytes, data + size);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  const bool filled =
      vostFillGraphBars(tmpl.empty() ? nullptr : tmpl.data(), tmplBytes, pixels.empty() ? nullptr : pixels.data(),
                        pixels.size(), width, height, graph.data);
  check(!filled || tmplBytes >= pixels.size());
  return 0;
}
