/*
 * Works out how big each texture piece is stored and where it goes in an atlas, using only numbers
 * and names. A scale from getStoringScale fits the scale input of getPieceSize, and
 * getPuttingPriority gives the first sort key of sortPieces. placePieces takes the vector in its
 * current order, so sorting has to come first for priorities and areas to count. The passes share
 * state through each piece's placed flag and position, which getOverlapped reads back.
 */
#include "game/carmodel/AtlasLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace atlaslayout {

namespace {

bool holds(const char* name, const char* part) { return name != nullptr && std::strstr(name, part) != nullptr; }

// Truncates before the range test, so 2147483647.5 still passes as 2147483647. The test precedes
// the cast because converting an out-of-range double is undefined behaviour. On false, out is left
// untouched.
bool toInt32(double value, int32_t& out) {
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  if (t < static_cast<double>(std::numeric_limits<int32_t>::min()) || t > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return false;
  }
  out = static_cast<int32_t>(t);
  return true;
}

// One pass: pieces for which `take` holds are scanned row by row into the first free place,
// tested against the earlier placed pieces (with a specular texture when asked).
template <class Take>
void placePass(std::vector<sPiece>& pieces, int32_t atlasWidth, int32_t atlasHeight, Take take, bool specularNeeded) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    sPiece& piece = pieces[i];
    // The first pass clears every piece at its turn: nothing of an earlier layout occupies.
    if (!specularNeeded) piece.placed = false;
    if (!take(piece)) continue;
    piece.placed = false;
    if (!piece.sized || piece.width < 0 || piece.height < 0) continue;
    // The limit is strict: a piece as wide or as high as the atlas stays unplaced. The loops below
    // match it, so a piece 100 wide in a 256 atlas starts at x 155 at most.
    if (piece.width >= atlasWidth || piece.height >= atlasHeight) continue;
    for (int32_t y = 0; y < atlasHeight - piece.height && !piece.placed; ++y) {
      int32_t x = 0;
      // A blocked position jumps to the right edge of the blocking piece: one at x 0 with width 64
      // moves the scan from 0 straight to 64.
      while (x < atlasWidth - piece.width) {
        // The specular pass tests every placed piece with a specular texture, also those after
        // it in the order (nets placed in the base pass): they share the specular atlas.
        const sPiece* other =
            getOverlapped(pieces, x, y, piece.width, piece.height, 0, specularNeeded ? pieces.size() : i, specularNeeded);
        if (other == nullptr) {
          piece.x = x;
          piece.y = y;
          piece.placed = true;
          break;
        }
        // A piece of no width would never move the scan on.
        x = std::max(x + 1, other->x + other->width);
      }
    }
  }
}

}  // namespace

int32_t getPuttingPriority(const char* name) {
  if (holds(name, "_tireside")) return 0;
  if (holds(name, "_net_")) return 3;
  return 1;
}

float getStoringScale(bool hasSpecular, int32_t specularWidth, int32_t specularHeight, bool hasBase, const char* baseName,
                      int32_t baseWidth, int32_t baseHeight, double du, double dv) {
  float scale = 0.5f;
  if (hasSpecular) {
    // Truncation lets an extent of 128.9 count as 128 and stay small; the decal limit below
    // compares untruncated values.
    const bool small = std::trunc(specularWidth * du) <= 128.0 && std::trunc(specularHeight * dv) <= 128.0;
    scale = small ? 1.0f : 0.5f;
  } else if (hasBase) {
    if (holds(baseName, "decal") && baseWidth * du < 256.0 && baseHeight * dv < 256.0) scale = 1.0f;
    if (holds(baseName, "tail")) scale = 0.75f;
  }
  // Later tests override earlier ones: a name with both "decal" and "tail" ends at 0.75, and a
  // large enough net ends at 0.25 even with a specular texture.
  if (hasBase && baseWidth > 16 && baseHeight > 16 && holds(baseName, "_net_")) scale = 0.25f;
  return scale;
}

bool getPieceSize(double du, double dv, int32_t textureWidth, int32_t textureHeight, double scale, int32_t margin,
                  bool parting, int32_t& width, int32_t& height) {
  int32_t w = 0;
  int32_t h = 0;
  if (!toInt32(du * textureWidth * scale, w)) return false;
  // A parting piece ignores dv and scale for its height: a texture 256 high gives 64 before
  // margins.
  if (parting) {
    h = textureHeight / 4;
  } else if (!toInt32(dv * textureHeight * scale, h)) {
    return false;
  }
  // Summed in 64 bits so that the margins cannot overflow before the range tests. The outputs are
  // written only once both sizes fit.
  const int64_t wide = static_cast<int64_t>(w) + 2 * static_cast<int64_t>(margin);
  const int64_t high = static_cast<int64_t>(h) + 2 * static_cast<int64_t>(margin);
  if (wide > std::numeric_limits<int32_t>::max() || high > std::numeric_limits<int32_t>::max()) return false;
  if (wide < std::numeric_limits<int32_t>::min() || high < std::numeric_limits<int32_t>::min()) return false;
  width = static_cast<int32_t>(wide);
  height = static_cast<int32_t>(high);
  return true;
}

void sortPieces(std::vector<sPiece>& pieces) {
  std::stable_sort(pieces.begin(), pieces.end(), [](const sPiece& a, const sPiece& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    // The area is multiplied in 64 bits, since two large 32-bit sides would overflow.
    return static_cast<int64_t>(a.width) * a.height > static_cast<int64_t>(b.width) * b.height;
  });
}

void placePieces(std::vector<sPiece>& pieces, int32_t atlasWidth, int32_t atlasHeight) {
  // This pass has to run first, as it also resets the placed flag of the pieces left to the second
  // one.
  placePass(pieces, atlasWidth, atlasHeight, [](const sPiece& p) { return p.hasBase; }, false);
  placePass(pieces, atlasWidth, atlasHeight, [](const sPiece& p) { return !p.hasBase; }, true);
}

const sPiece* getOverlapped(const std::vector<sPiece>& pieces, int32_t x, int32_t y, int32_t width, int32_t height,
                            size_t first, size_t last, bool specularNeeded) {
  last = std::min(last, pieces.size());
  for (size_t i = first; i < last; ++i) {
    const sPiece& p = pieces[i];
    if (!p.placed || (specularNeeded && !p.hasSpecular)) continue;
    // Edges are half-open: a piece covering x 0 to 64 does not overlap one starting at x 64.
    const bool across = static_cast<int64_t>(x) < static_cast<int64_t>(p.x) + p.width &&
                        static_cast<int64_t>(p.x) < static_cast<int64_t>(x) + width;
    const bool down = static_cast<int64_t>(y) < static_cast<int64_t>(p.y) + p.height &&
                      static_cast<int64_t>(p.y) < static_cast<int64_t>(y) + height;
    if (across && down) return &p;
  }
  return nullptr;
}

}  // namespace atlaslayout
