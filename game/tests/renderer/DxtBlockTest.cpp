// The DXT5 block compressor: the bounding-box cases bit for bit, a block of its own palette
// decoded by an independent decoder (libsquish) back to its pixels with the rows reversed,
// reading blocks at the image's edges, and the error over a seeded image beside libsquish's
// range fit.
#include <gtest/gtest.h>

#include <squish.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "game/renderer/DXTBlock.h"

namespace {

using Pixels = uint8_t[16][4];

void fill(Pixels& p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  for (auto& px : p) {
    px[0] = r;
    px[1] = g;
    px[2] = b;
    px[3] = a;
  }
}

// The three blocks below are worked out by hand from the bounding-box rule; the comments give
// the steps.
void oneColour(Pixels& p) { fill(p, 100, 150, 200, 255); }

void transparentButPixel0(Pixels& p) {
  fill(p, 0, 0, 0, 0);
  for (int i = 1; i < 16; ++i) {
    p[i][0] = static_cast<uint8_t>(i * 16);
    p[i][1] = 255;
  }
  p[0][0] = 40;
  p[0][1] = 80;
  p[0][2] = 120;
  p[0][3] = 200;
}

void alphaRamp(Pixels& p) {
  fill(p, 10, 10, 10, 0);
  for (int i = 0; i < 16; ++i) p[i][3] = static_cast<uint8_t>(17 * i);
}

TEST(DxtBlockTest, BoundingBoxCases) {
  struct Case {
    const char* name;
    void (*make)(Pixels&);
    uint32_t boundMin, boundMax;  // after the inset, red lowest, alpha highest
    uint8_t expected[16];
  };
  const Case cases[] = {
      // (100, 150, 200) in RGB565 is 01100 100101 11001 (64B9): equal endpoints, every index 0.
      {"one opaque colour",
       oneColour,
       0xFFC89664u,
       0xFFC89664u,
       {255, 255, 0, 0, 0, 0, 0, 0, 0xB9, 0x64, 0xB9, 0x64, 0, 0, 0, 0}},
      // Only pixel 0 is opaque, so both colour ends are (40, 80, 120): 2A8F, all indices 0.
      // Alpha 0 to 200: inset 12, ends 188 and 12; pixel 0 (200) takes index 0, the others (0)
      // index 1 (12 away), and pixel 0 lands on output pixel 12 (its row reversed to row 3).
      {"pixels 1 to 15 transparent",
       transparentButPixel0,
       0x0C785028u,
       0xBC785028u,
       {188, 12, 0x49, 0x92, 0x24, 0x49, 0x82, 0x24, 0x8F, 0x2A, 0x8F, 0x2A, 0, 0, 0, 0}},
      // Alpha 0, 17, ... 255: inset 15, ends 240 and 15, palette 240 15 207 175 143 111 79 47.
      // Input rows take 1 1 7 7 / 6 6 5 5 / 4 4 3 3 / 2 2 0 0; output rows run the other way.
      // Grey (10, 10, 10) is 0841.
      {"alpha in equal steps",
       alphaRamp,
       0x0F0A0A0Au,
       0xF00A0A0Au,
       {240, 15, 0x12, 0x40, 0x6E, 0x76, 0x9B, 0xFC, 0x41, 0x08, 0x41, 0x08, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Pixels p;
    c.make(p);
    cDXTBlock block;
    block.setPixels(p);
    uint32_t mn = 0, mx = 0;
    block.getBoundColor(&mn, &mx);
    EXPECT_EQ(mn, c.boundMin) << c.name;
    EXPECT_EQ(mx, c.boundMax) << c.name;
    const uint8_t* out = block.compress();
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(c.expected, c.expected + 16)) << c.name;
  }
}

TEST(DxtBlockTest, IndexTiesAndPaletteOrder) {
  // Strict comparisons: a pixel halfway between p0 and p2 keeps p0, and the alpha palette is
  // searched from index 0 on.
  Pixels p;
  fill(p, 0, 0, 0, 255);
  p[0][0] = 255;
  cDXTBlock block;
  block.setPixels(p);
  // Palette red 255, 0, 170, 85: 212 is 43 from 255 and 42 from 170: p2.
  p[1][0] = 212;
  // 213 is 42 from 255 and 43 from 170: p0.
  p[2][0] = 213;
  block.setPixels(p);
  const uint32_t indices = block.getColorIndices(255, 0);
  EXPECT_EQ(indices & 3, 0u);
  EXPECT_EQ((indices >> 2) & 3, 2u);
  EXPECT_EQ((indices >> 4) & 3, 0u);
  EXPECT_EQ((indices >> 6) & 3, 1u) << "black is p1";
  uint8_t alpha[6];
  block.getAlphaIndices(255, 255, alpha);
  for (uint8_t b : alpha) EXPECT_EQ(b, 0) << "equal palette entries: index 0 wins";
}

TEST(DxtBlockTest, APaletteBlockDecodesToItsRowsReversed) {
  // Endpoints that RGB565 holds exactly and a range under 16 (so no inset): rows of maximum,
  // minimum, and the two thirds.
  const uint8_t mx[3] = {8, 12, 16};
  const uint8_t mn[3] = {0, 0, 8};
  Pixels p;
  for (int c = 0; c < 4; ++c) {
    for (int ch = 0; ch < 3; ++ch) {
      p[0 + c][ch] = mx[ch];
      p[4 + c][ch] = mn[ch];
      p[8 + c][ch] = static_cast<uint8_t>((2 * mx[ch] + mn[ch]) / 3);
      p[12 + c][ch] = static_cast<uint8_t>((mx[ch] + 2 * mn[ch]) / 3);
    }
    for (int r = 0; r < 4; ++r) p[4 * r + c][3] = 255;
  }
  cDXTBlock block;
  block.setPixels(p);
  uint8_t decoded[16][4];
  squish::Decompress(&decoded[0][0], block.compress(), squish::kDxt5);
  for (int i = 0; i < 16; ++i) {
    const int r = i / 4, c = i % 4;
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(decoded[i][ch], p[4 * (3 - r) + c][ch]) << i << " " << ch;
  }
}

TEST(DxtBlockTest, StreamReadsOnlyInsideTheImage) {
  // A 6 x 5 image, bottom row first, each pixel its own index.
  const uint32_t w = 6, h = 5;
  std::vector<uint32_t> image(w * h);
  for (uint32_t i = 0; i < image.size(); ++i) image[i] = 0xFF000000u | i;
  cDXTBlock block;
  block.stream(image.data(), 0, 0, w, h);
  // Block row k is memory row h - 0 - 4 + k.
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(block.getPixels()[k * 4 + c][0], (1 + k) * w + c);
  // At the right and bottom edges the pixels outside stay as they were.
  Pixels marker;
  fill(marker, 7, 7, 7, 7);
  block.setPixels(marker);
  block.stream(image.data(), 4, 4, w, h);
  EXPECT_EQ(block.getPixels()[0][0], 7) << "memory row -3 is outside";
  EXPECT_EQ(block.getPixels()[12][0], 0 * w + 4) << "memory row 0, column 4";
  EXPECT_EQ(block.getPixels()[13][0], 0 * w + 5);
  EXPECT_EQ(block.getPixels()[14][0], 7) << "column 6 is outside";
  // Far outside: nothing read.
  block.setPixels(marker);
  block.stream(image.data(), 0xFFFFFFFEu, 0xFFFFFFF0u, w, h);
  for (const auto& px : block.getPixels()) EXPECT_EQ(px[0], 7);
  block.stream(nullptr, 0, 0, w, h);
}

// Root mean square error over RGBA of the decoded picture against the source, both top row
// first.
double rmse(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(DxtBlockTest, ErrorWithinTwiceTheRangeFit) {
  // A seeded picture of smooth gradients with noise and alpha ramps, 64 x 64.
  const int w = 64, h = 64;
  std::mt19937 random(1234);
  std::vector<uint8_t> top(static_cast<size_t>(w) * h * 4);  // top row first, for squish
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &top[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<uint8_t>((x * 4 + random() % 24) & 0xFF);
      px[1] = static_cast<uint8_t>((y * 4 + random() % 24) & 0xFF);
      px[2] = static_cast<uint8_t>(((x + y) * 2 + random() % 24) & 0xFF);
      px[3] = static_cast<uint8_t>(255 - ((x * 3 + random() % 16) & 0xFF));
    }
  }
  // Our image in GL order (bottom row first) as words red lowest.
  std::vector<uint32_t> gl(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&gl[static_cast<size_t>(h - 1 - y) * w], &top[static_cast<size_t>(y) * w * 4], w * 4);
  std::vector<uint8_t> ours(static_cast<size_t>(w) * h);
  cDXTBlock block;
  for (int by = 0; by < h / 4; ++by) {
    for (int bx = 0; bx < w / 4; ++bx) {
      block.stream(gl.data(), 4 * bx, 4 * by, w, h);
      std::memcpy(&ours[(static_cast<size_t>(by) * (w / 4) + bx) * 16], block.compress(), 16);
    }
  }
  std::vector<uint8_t> theirs(static_cast<size_t>(squish::GetStorageRequirements(w, h, squish::kDxt5)));
  squish::CompressImage(top.data(), w, h, theirs.data(), squish::kDxt5 | squish::kColourRangeFit);
  ASSERT_EQ(theirs.size(), ours.size());
  std::vector<uint8_t> decodedOurs(top.size()), decodedTheirs(top.size());
  squish::DecompressImage(decodedOurs.data(), w, h, ours.data(), squish::kDxt5);
  squish::DecompressImage(decodedTheirs.data(), w, h, theirs.data(), squish::kDxt5);
  const double e = rmse(decodedOurs, top);
  const double ref = rmse(decodedTheirs, top);
  EXPECT_GT(e, 0.0);
  EXPECT_LE(e, 2.0 * ref) << "ours " << e << ", range fit " << ref;
}

}  // namespace
