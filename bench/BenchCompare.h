// What the benchmarks comparing our code with its peer share: the fastest of alternating rounds
// of the two (the machine is shared), printed with their ratio, and a fixed sequence of random
// packet sort keys.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"

// ours and peer return nanoseconds for one measurement; their fastest of 5 alternating rounds
// go to the counters "<oursName>" and "<peerName>" in microseconds (divided by perRound
// repetitions) and "ratio".
template <class Ours, class Peer>
void benchCompare(benchmark::State& state, const char* oursName, Ours ours, const char* peerName, Peer peer,
                  int perRound = 1) {
  int64_t a = INT64_MAX;
  int64_t b = INT64_MAX;
  for (int round = 0; round < 5; ++round) {
    a = std::min<int64_t>(a, ours());
    b = std::min<int64_t>(b, peer());
  }
  state.counters[oursName] = static_cast<double>(a) / perRound / 1000.0;
  state.counters[peerName] = static_cast<double>(b) / perRound / 1000.0;
  state.counters["ratio"] = static_cast<double>(a) / static_cast<double>(b);
}

// n packets with xorshift keys from a fixed seed.
inline std::vector<scenePacket> benchRandomPackets(int n) {
  std::vector<scenePacket> store(static_cast<size_t>(n));
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (scenePacket& p : store) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    p.ullKey = x;
  }
  return store;
}
