// The DXT5 block compressor: bounding box, endpoints, the two index sets and the row order.
#include "game/renderer/DXTBlock.h"

#include <cstring>

namespace {

inline uint32_t channel(uint32_t word, int c) { return (word >> (8 * c)) & 0xFFu; }

inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

void cDXTBlock::stream(const uint32_t* pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (pixels == nullptr) return;
  for (uint32_t k = 0; k < 4; ++k) {
    // Image memory row height - y - 4 + k, in 64 bits so that no corner wraps.
    const int64_t row = static_cast<int64_t>(height) - static_cast<int64_t>(y) - 4 + static_cast<int64_t>(k);
    if (row < 0 || row >= static_cast<int64_t>(height)) continue;
    for (uint32_t c = 0; c < 4; ++c) {
      const uint64_t column = static_cast<uint64_t>(x) + c;
      if (column >= width) continue;
      const uint32_t p = pixels[static_cast<uint64_t>(row) * width + column];
      uint8_t* out = input[k * 4 + c];
      out[0] = static_cast<uint8_t>(p);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p >> 16);
      out[3] = static_cast<uint8_t>(p >> 24);
    }
  }
}

void cDXTBlock::setPixels(const uint8_t (&pixels)[16][4]) { std::memcpy(input, pixels, sizeof input); }

uint16_t cDXTBlock::toRGB565(uint32_t colour) {
  return static_cast<uint16_t>(((channel(colour, 0) & 0xF8u) << 8) | ((channel(colour, 1) & 0xFCu) << 3) |
                               (channel(colour, 2) >> 3));
}

void cDXTBlock::getBoundColor(uint32_t* minimum, uint32_t* maximum) const {
  uint32_t lo[4], hi[4];
  for (int c = 0; c < 4; ++c) lo[c] = hi[c] = input[0][c];
  for (int i = 1; i < 16; ++i) {
    // A transparent pixel's colour is never seen, so it does not widen the colour range.
    const int from = input[i][3] != 0 ? 0 : 3;
    for (int c = from; c < 4; ++c) {
      if (input[i][c] < lo[c]) lo[c] = input[i][c];
      if (input[i][c] > hi[c]) hi[c] = input[i][c];
    }
  }
  uint32_t mn = 0, mx = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t inset = (hi[c] - lo[c]) >> 4;
    const uint32_t l = lo[c] + inset > 255 ? 255 : lo[c] + inset;
    const uint32_t h = hi[c] >= inset ? hi[c] - inset : 0;
    mn |= l << (8 * c);
    mx |= h << (8 * c);
  }
  if (minimum != nullptr) *minimum = mn;
  if (maximum != nullptr) *maximum = mx;
}

uint32_t cDXTBlock::getColorIndices(uint32_t maximum, uint32_t minimum) const {
  uint32_t palette[4][3];
  for (int c = 0; c < 3; ++c) {
    const uint32_t a = channel(maximum, c), b = channel(minimum, c);
    palette[0][c] = a;
    palette[1][c] = b;
    palette[2][c] = (2 * a + b) / 3;
    palette[3][c] = (a + 2 * b) / 3;
  }
  uint32_t result = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t d[4];
    for (int e = 0; e < 4; ++e) {
      d[e] = absDiff(input[i][0], palette[e][0]) + absDiff(input[i][1], palette[e][1]) +
             absDiff(input[i][2], palette[e][2]);
    }
    const uint32_t high = ((d[2] < d[1] && d[2] < d[0]) || (d[3] < d[0] && d[3] < d[1])) ? 1u : 0u;
    const uint32_t low = (d[3] < d[0] && d[3] < d[2]) ? 1u : 0u;
    result |= ((high << 1) | low) << (2 * i);
  }
  return result;
}

void cDXTBlock::getAlphaIndices(uint8_t alphaMaximum, uint8_t alphaMinimum, uint8_t (&out)[6]) const {
  const uint32_t a0 = alphaMaximum, a1 = alphaMinimum;
  const uint32_t palette[8] = {a0,
                               a1,
                               (6 * a0 + a1) / 7,
                               (5 * a0 + 2 * a1) / 7,
                               (4 * a0 + 3 * a1) / 7,
                               (3 * a0 + 4 * a1) / 7,
                               (2 * a0 + 5 * a1) / 7,
                               (a0 + 6 * a1) / 7};
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t best = 0;
    uint32_t bestDiff = absDiff(input[i][3], palette[0]);
    for (uint32_t e = 1; e < 8; ++e) {
      const uint32_t d = absDiff(input[i][3], palette[e]);
      if (d < bestDiff) {
        bestDiff = d;
        best = e;
      }
    }
    bits |= static_cast<uint64_t>(best) << (3 * i);
  }
  for (int b = 0; b < 6; ++b) out[b] = static_cast<uint8_t>(bits >> (8 * b));
}

const uint8_t* cDXTBlock::compress() {
  uint32_t mn = 0, mx = 0;
  getBoundColor(&mn, &mx);
  const uint16_t colour0 = toRGB565(mx);
  const uint16_t colour1 = toRGB565(mn);
  const uint8_t alpha0 = static_cast<uint8_t>(channel(mx, 3));
  const uint8_t alpha1 = static_cast<uint8_t>(channel(mn, 3));
  uint8_t alphaBits[6];
  getAlphaIndices(alpha0, alpha1, alphaBits);
  const uint32_t colourBits = getColorIndices(mx, mn);

  // Output pixel (r, c) is input pixel (3 - r, c): swap the rows of both index fields.
  uint64_t alphaIn = 0;
  for (int b = 0; b < 6; ++b) alphaIn |= static_cast<uint64_t>(alphaBits[b]) << (8 * b);
  uint64_t alphaOut = 0;
  uint32_t colourOut = 0;
  for (int r = 0; r < 4; ++r) {
    const int from = 3 - r;
    alphaOut |= ((alphaIn >> (12 * from)) & 0xFFFu) << (12 * r);
    colourOut |= ((colourBits >> (8 * from)) & 0xFFu) << (8 * r);
  }
  output[0] = alpha0;
  output[1] = alpha1;
  for (int b = 0; b < 6; ++b) output[2 + b] = static_cast<uint8_t>(alphaOut >> (8 * b));
  output[8] = static_cast<uint8_t>(colour0);
  output[9] = static_cast<uint8_t>(colour0 >> 8);
  output[10] = static_cast<uint8_t>(colour1);
  output[11] = static_cast<uint8_t>(colour1 >> 8);
  for (int b = 0; b < 4; ++b) output[12 + b] = static_cast<uint8_t>(colourOut >> (8 * b));
  return output;
}
