// The sizing and placement of the texture combiner's atlas pieces, over plain numbers: the
// scale a piece is stored at, its size with margins, the placing priority of its texture
// names, the sort and the two placement passes (base pieces, then specular-only pieces that
// share the specular atlas only). Nothing here touches GL, so tests and benchmarks pin the
// positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace atlaslayout {

// One piece: the rectangle in texels (margins included, y from the atlas's top row).
struct sPiece {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool sized = false;  // false: the size could not be computed (no UVs, too large)
  bool placed = false;
  int32_t priority = 0;  // 0 tyre sides, 1 ordinary, 2 specular-only, 3 nets
  bool hasBase = false;
  bool hasSpecular = false;
  size_t source = 0;  // the caller's index of the piece
};

// 0 for a name holding "_tireside", else 3 for "_net_", else 1 (a null name: 1).
int32_t getPuttingPriority(const char* name);

// The scale of a piece whose used UV box is du x dv: with a specular texture (sizes given)
// 1.0 when both truncated texel extents are at most 128, else 0.5; without one 0.5, 1.0 for a
// "decal" base under 256 texels each way, 0.75 for a "tail" base; finally 0.25 for a "_net_"
// base larger than 16 x 16.
float getStoringScale(bool hasSpecular, int32_t specularWidth, int32_t specularHeight, bool hasBase, const char* baseName,
                      int32_t baseWidth, int32_t baseHeight, double du, double dv);

// trunc(du x width x scale) + 2 margin by trunc(dv x height x scale) + 2 margin, or for a
// "_parting_" texture height / 4 + 2 margin. Computed in double: false when a size is not a
// number or leaves 32 bits (a piece without UVs keeps its empty box and is never placed).
bool getPieceSize(double du, double dv, int32_t textureWidth, int32_t textureHeight, double scale, int32_t margin,
                  bool parting, int32_t& width, int32_t& height);

// Priority ascending, then area descending; the order among equals is kept.
void sortPieces(std::vector<sPiece>& pieces);

// The two passes over the sorted pieces into a width x height atlas: the pieces with a base
// texture against the earlier placed ones, then the specular-only pieces against every placed
// piece with a specular texture.
void placePieces(std::vector<sPiece>& pieces, int32_t atlasWidth, int32_t atlasHeight);

// The first piece of [first, last) that is placed (with a specular texture when asked) and
// overlaps the rectangle; null when none.
const sPiece* getOverlapped(const std::vector<sPiece>& pieces, int32_t x, int32_t y, int32_t width, int32_t height,
                            size_t first, size_t last, bool specularNeeded);

}  // namespace atlaslayout
