// A race set-up's worth of atlas pieces for the layout tests and benchmark: 120 pieces of mixed
// sizes and kinds from a fixed seed (tyre sides, ordinary pieces, specular-only pieces, nets),
// and a hash of a layout's positions.
#pragma once

#include <cstdint>
#include <vector>

#include "game/carmodel/AtlasLayout.h"

namespace atlas_test {

inline std::vector<atlaslayout::sPiece> raceSetPieces(int count = 120) {
  std::vector<atlaslayout::sPiece> pieces;
  uint32_t x = 12345;
  auto next = [&x](uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % range;
  };
  for (int i = 0; i < count; ++i) {
    atlaslayout::sPiece p;
    p.source = static_cast<size_t>(i);
    p.sized = true;
    p.width = static_cast<int32_t>(8 + next(193));
    p.height = static_cast<int32_t>(8 + next(153));
    const uint32_t kind = next(10);
    p.priority = kind == 0 ? 0 : kind == 1 ? 2 : kind == 2 ? 3 : 1;
    p.hasBase = p.priority != 2;
    p.hasSpecular = p.priority == 2 || next(10) < 4;
    pieces.push_back(p);
  }
  return pieces;
}

// FNV-1a over each piece's source index, placed flag and position, in layout order.
inline uint64_t layoutHash(const std::vector<atlaslayout::sPiece>& pieces) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    for (int b = 0; b < 4; ++b) {
      h ^= (v >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (const atlaslayout::sPiece& p : pieces) {
    mix(static_cast<uint32_t>(p.source));
    mix(p.placed ? 1u : 0u);
    mix(static_cast<uint32_t>(p.placed ? p.x : 0));
    mix(static_cast<uint32_t>(p.placed ? p.y : 0));
  }
  return h;
}

}  // namespace atlas_test
