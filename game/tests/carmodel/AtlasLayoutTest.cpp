// The texture combiner's atlas layout without GL: placing priorities from texture names,
// storing scales, piece sizes (a piece without UVs is never placed), the sort, and the two
// placement passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/carmodel/AtlasLayout.h"
#include "game/tests/carmodel/AtlasPieces.h"

namespace {

using atlaslayout::sPiece;

// Makes a piece that is ready for placing. It sets sized because an unsized piece is never placed,
// and source serves as a tag to recognise the piece after sorting. Position and placed flag keep
// the defaults of sPiece.
sPiece piece(int32_t width, int32_t height, int32_t priority, bool base = true, bool specular = false, size_t source = 0) {
  sPiece p;
  p.width = width;
  p.height = height;
  p.sized = true;
  p.priority = priority;
  p.hasBase = base;
  p.hasSpecular = specular;
  p.source = source;
  return p;
}

TEST(TextureCombinerLayout, PrioritiesFromTextureNames) {
  // The markers count with their underscores: "_net_" gives 3, but "net_" without the leading one
  // gives the ordinary 1. "_tireside" needs none after it and wins when both occur. A null name is
  // treated like an empty one.
  const struct {
    const char* name;
    int32_t priority;
  } cases[] = {{"car_tireside_k", 0}, {"car_net_k", 3}, {"a_tireside_net_", 0}, {"car_body", 1},
               {"net_", 1},           {"_tireside", 0}, {"", 1},                {nullptr, 1}};
  for (const auto& c : cases) EXPECT_EQ(atlaslayout::getPuttingPriority(c.name), c.priority) << (c.name ? c.name : "null");
}

TEST(TextureCombinerLayout, StoringScales) {
  struct Case {
    const char* what;
    bool specular;
    int32_t sw, sh;
    bool base;
    const char* name;
    int32_t bw, bh;
    double du, dv;
    float scale;
  };
  // The limits apply to the used part of the texture, its size times the UV extent. Specular may
  // reach 128 inclusive: 256 * 0.5 = 128 keeps full scale, 256 * 0.51 = 130.56 is halved. A decal
  // must stay below 256: 253.44 passes, 256 does not. "tail" wins over "decal" but gives way to a
  // specular texture, while "_net_" gives 0.25 even with one, unless a side is just 16.
  const Case cases[] = {
      {"small specular", true, 256, 256, true, "body", 256, 256, 0.5, 0.5, 1.0f},
      {"specular past 128", true, 256, 256, true, "body", 256, 256, 0.51, 0.5, 0.5f},
      {"specular only", true, 64, 64, false, nullptr, 0, 0, 1.0, 1.0, 1.0f},
      {"plain base", false, 0, 0, true, "body", 64, 64, 0.5, 0.5, 0.5f},
      {"small decal", false, 0, 0, true, "x_decal", 256, 256, 0.99, 0.99, 1.0f},
      {"decal of 256", false, 0, 0, true, "x_decal", 256, 256, 1.0, 0.5, 0.5f},
      {"tail lamp", false, 0, 0, true, "tail_lamp", 512, 512, 1.0, 1.0, 0.75f},
      {"tail over decal", false, 0, 0, true, "decal_tail", 16, 16, 0.5, 0.5, 0.75f},
      {"tail with specular", true, 512, 512, true, "tail", 512, 512, 1.0, 1.0, 0.5f},
      {"net", false, 0, 0, true, "a_net_b", 32, 32, 1.0, 1.0, 0.25f},
      {"net with specular", true, 32, 32, true, "a_net_b", 32, 32, 1.0, 1.0, 0.25f},
      {"net 16 wide", false, 0, 0, true, "a_net_b", 16, 32, 1.0, 1.0, 0.5f},
      {"net 16 high", false, 0, 0, true, "a_net_b", 32, 16, 1.0, 1.0, 0.5f},
  };
  for (const Case& c : cases) {
    // Exact comparison is fine for floats here, since 1, 0.75, 0.5 and 0.25 have exact binary
    // values.
    EXPECT_EQ(atlaslayout::getStoringScale(c.specular, c.sw, c.sh, c.base, c.name, c.bw, c.bh, c.du, c.dv), c.scale) << c.what;
  }
}

TEST(TextureCombinerLayout, PieceSizes) {
  struct Case {
    const char* what;
    // These have to be double: a float cannot hold 2147483643 and would round it up to 2147483648,
    // which moves the boundary rows to the wrong side.
    double du, dv;
    int32_t tw, th;
    double scale;
    int32_t margin;
    bool parting;
    bool sized;
    int32_t width, height;
  };
  // A NaN compares false with every limit, so a test for "too large" alone would let it through to
  // an integer conversion that C++ leaves undefined.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A side is extent * texture size * scale, cut to an integer, plus the margin on both sides: 0.5
  // * 64 + 2 * 2 = 36. Parting halves the height without its margin: 0.5 * 102 = 51 becomes 25,
  // plus 4 is 29. The last two rows sit on either side of the 32-bit limit, 2147483643 + 4 being
  // the largest value that fits.
  const Case cases[] = {
      {"half at full scale", 0.5, 0.25, 64, 128, 1.0, 2, false, true, 36, 36},
      {"truncated", 0.3, 0.7, 10, 10, 0.5, 0, false, true, 1, 3},
      {"parting height", 0.5, 0.5, 64, 102, 1.0, 2, true, true, 36, 29},
      // The empty box of a piece without UVs: 199980 wide, far past 32 bits once scaled.
      {"no UVs", 199980.0, 199980.0, 65535, 65535, 1.0, 2, false, false, 0, 0},
      {"no UVs, parting", 199980.0, 0.0, 65535, 64, 1.0, 2, true, false, 0, 0},
      {"not a number", nan, 0.5, 64, 64, 1.0, 2, false, false, 0, 0},
      {"just inside", 2147483643.0, 0.0, 1, 1, 1.0, 2, false, true, 2147483647, 4},
      {"margin past 32 bits", 2147483644.0, 0.0, 1, 1, 1.0, 2, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No valid size is negative, so a -1 that survives proves that a refused piece leaves the
    // outputs alone.
    int32_t w = -1, h = -1;
    EXPECT_EQ(atlaslayout::getPieceSize(c.du, c.dv, c.tw, c.th, c.scale, c.margin, c.parting, w, h), c.sized);
    if (c.sized) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    } else {
      EXPECT_EQ(w, -1);  // untouched
    }
  }
}

TEST(TextureCombinerLayout, SortByPriorityThenLargerFirst) {
  std::vector<sPiece> pieces = {piece(10, 10, 1, true, false, 0), piece(20, 20, 1, true, false, 1), piece(5, 5, 0, true, false, 2),
                                piece(30, 30, 3, true, false, 3), piece(10, 10, 1, true, false, 4), piece(1, 1, 2, false, true, 5)};
  atlaslayout::sortPieces(pieces);
  std::vector<size_t> order;
  for (const sPiece& p : pieces) order.push_back(p.source);
  // Priority rises first: source 5 with area 1 comes before source 3 with area 900. Within
  // priority 1 the 20 by 20 piece leads, and sources 0 and 4 tie at 100, so an unstable sort could
  // swap them.
  EXPECT_EQ(order, (std::vector<size_t>{2, 1, 0, 4, 5, 3}));  // equal areas keep their order
}

TEST(TextureCombinerLayout, Placement) {
  struct Placed {
    bool placed;
    int32_t x, y;
  };
  struct Case {
    const char* what;
    std::vector<sPiece> pieces;  // already sorted
    // Indexed like the pieces, not in the order of placing. Pieces with a base go first and
    // specular-only ones in a second pass, so an earlier entry can end up beside a later one.
    std::vector<Placed> result;
  };
  // A piece has to end before the last column and row: x + width < 100 and y + height < 50. That
  // is why 99 wide fits only at x 0, and why a 40 by 40 piece finds no room beside or below one of
  // 90 by 40.
  const int32_t W = 100, H = 50;
  const Case cases[] = {
      {"as wide as the atlas", {piece(W, 10, 1)}, {{false, 0, 0}}},
      {"one narrower", {piece(W - 1, 10, 1)}, {{true, 0, 0}}},
      {"one narrower below an earlier piece", {piece(10, 10, 1), piece(W - 1, 10, 1)}, {{true, 0, 0}, {true, 0, 10}}},
      {"as high as the atlas", {piece(10, H, 1)}, {{false, 0, 0}}},
      {"one lower", {piece(10, H - 1, 1)}, {{true, 0, 0}}},
      {"areas 400 then 100", {piece(20, 20, 1), piece(10, 10, 1)}, {{true, 0, 0}, {true, 20, 0}}},
      // The right edge jump: past the first overlapping piece, then the next.
      {"jumps along a row", {piece(30, 10, 1), piece(30, 20, 1), piece(30, 5, 1)}, {{true, 0, 0}, {true, 30, 0}, {true, 60, 0}}},
      {"no room left", {piece(90, 40, 1), piece(40, 40, 1)}, {{true, 0, 0}, {false, 0, 0}}},
      // Specular-only pieces share the specular atlas only: base-only pieces do not block them.
      {"specular-only over a base-only piece", {piece(20, 20, 1), piece(20, 20, 2, false, true)}, {{true, 0, 0}, {true, 0, 0}}},
      {"specular-only beside a piece with both",
       {piece(20, 20, 1, true, true), piece(20, 20, 2, false, true)},
       {{true, 0, 0}, {true, 20, 0}}},
      // The base pass ignores specular-only pieces whatever an earlier layout left.
      // A net placed later in the base pass still holds its place in the specular atlas.
      {"specular-only beside a later net with specular",
       {piece(20, 20, 2, false, true), piece(20, 20, 3, true, true)},
       {{true, 20, 0}, {true, 0, 0}}},
      {"stale flags", {piece(20, 20, 2, false, true), piece(20, 20, 3)}, {{true, 0, 0}, {true, 0, 0}}},
      {"unsized", {[] {
                     // At 5 by 5 the piece would fit easily, so only this flag can keep it out.
                     sPiece p = piece(5, 5, 1);
                     p.sized = false;
                     return p;
                   }()},
       {{false, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Placing writes into the pieces, so it works on a copy of the constant case.
    std::vector<sPiece> pieces = c.pieces;
    // The layout has to clear these itself. If it did not, the rows that expect false would fail,
    // and pieces not yet handled would block others from their default positions.
    for (sPiece& p : pieces) p.placed = true;  // left over from an earlier layout
    atlaslayout::placePieces(pieces, W, H);
    ASSERT_EQ(pieces.size(), c.result.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pieces[i].placed, c.result[i].placed);
      // The zeros given for unplaced pieces are only filler. Their position has no meaning and is
      // not compared.
      if (!c.result[i].placed) continue;
      EXPECT_EQ(pieces[i].x, c.result[i].x);
      EXPECT_EQ(pieces[i].y, c.result[i].y);
    }
  }
}

TEST(TextureCombinerLayout, OverlapIsStrict) {
  // Piece 0 is base only and covers 0 to 10 on both axes. Piece 1 has both textures and is moved
  // to start at x 50. No layout runs in this test, so the placed flags are set by hand.
  std::vector<sPiece> pieces = {piece(10, 10, 1, true, false), piece(10, 10, 1, true, true)};
  pieces[0].placed = true;
  pieces[1].placed = true;
  pieces[1].x = 50;
  const struct {
    int32_t x, y, w, h;
    bool specular;
    // Touching edges do not count: x 10 misses piece 0 and 45 + 5 = 50 misses piece 1, while 46
    // hits it. The 50 wide strip from x 5 crosses both pieces. The base query returns the first in
    // order, the specular query skips the base-only piece and finds piece 1.
    int hit;  // -1 none
  } cases[] = {{10, 0, 5, 5, false, -1}, {9, 9, 5, 5, false, 0}, {0, 10, 5, 5, false, -1}, {5, 5, 50, 1, false, 0},
               {5, 5, 50, 1, true, 1},   {45, 0, 5, 5, false, -1}, {46, 0, 5, 5, false, 1}};
  for (const auto& c : cases) {
    // The result points into the vector, so its distance from the start is the index of the piece.
    const sPiece* hit = atlaslayout::getOverlapped(pieces, c.x, c.y, c.w, c.h, 0, pieces.size(), c.specular);
    EXPECT_EQ(hit == nullptr ? -1 : static_cast<int>(hit - pieces.data()), c.hit) << c.x << "," << c.y;
  }
  // The range is half-open and clipped to the pieces.
  EXPECT_EQ(atlaslayout::getOverlapped(pieces, 0, 0, 5, 5, 1, 99, false), nullptr);
  // Piece 0 lies under this rectangle, so only the empty range explains the null.
  EXPECT_EQ(atlaslayout::getOverlapped(pieces, 0, 0, 5, 5, 0, 0, false), nullptr);
}

}  // namespace

namespace {

TEST(TextureCombinerLayout, RaceSetUpLayoutIsPinned) {
  std::vector<sPiece> pieces = atlas_test::raceSetPieces();
  // Placing takes the pieces in the order it finds them, so both the count and the hash below
  // depend on this sort.
  atlaslayout::sortPieces(pieces);
  atlaslayout::placePieces(pieces, 960, 728);
  int placed = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const sPiece& a = pieces[i];
    if (!a.placed) continue;
    ++placed;
    // One free column right of every piece and one row below it.
    EXPECT_LT(a.x + a.width, 960) << i;
    EXPECT_LT(a.y + a.height, 728) << i;
    // Going only up to i compares each pair once.
    for (size_t j = 0; j < i; ++j) {
      const sPiece& b = pieces[j];
      if (!b.placed) continue;
      // Base pieces share the base atlas, pieces with a specular texture the specular one.
      const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      // A base-only and a specular-only piece may cover the same area, because they are drawn into
      // different atlases.
      const bool shared = (a.hasBase && b.hasBase) || (a.hasSpecular && b.hasSpecular);
      EXPECT_FALSE(overlap && shared) << i << " over " << j;
    }
  }
  // The checks above skip unplaced pieces and would pass for an empty layout, so the count is what
  // notices pieces being dropped.
  EXPECT_EQ(placed, 95);  // some of the set do not fit
  // Catches a layout that breaks no rule but differs from the pinned one. The message switches
  // back to decimal because std::hex stays in force on the stream.
  EXPECT_EQ(atlas_test::layoutHash(pieces), 0x0f7079ef36061192ull) << std::hex << atlas_test::layoutHash(pieces) << " placed " << std::dec << placed;
}

}  // namespace
