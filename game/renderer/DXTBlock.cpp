// The DXT5 block compressor: bounding box, endpoints, the two index sets and the row order.
//
// A whole texture goes through here block by block, so the sixteen pixels are worked on
// together: each channel sits in two registers of eight 16-bit lanes (the compiler's vector
// extension, which it maps onto the machine's vector unit or, lacking one, onto plain code),
// and every step is a handful of lane-wise operations without branches. The rules themselves
// (which pixels widen which ranges, the integer palettes, the strict comparisons that settle
// ties) are exactly those stated in DXTBlock.h; only the order of the work differs.
#include "game/renderer/DXTBlock.h"

#include <bit>
#include <cstring>

namespace {

// Eight 16-bit lanes and four 32-bit lanes: one 128-bit register each.
typedef int16_t Lanes __attribute__((vector_size(16)));
typedef uint32_t Words __attribute__((vector_size(16)));

inline uint32_t channel(uint32_t word, int c) { return (word >> (8 * c)) & 0xFFu; }

inline Lanes vmin(Lanes a, Lanes b) { return a < b ? a : b; }
inline Lanes vmax(Lanes a, Lanes b) { return a > b ? a : b; }
inline Lanes vabsdiff(Lanes a, Lanes b) { return vmax(a - b, b - a); }
inline Lanes splat(int v) { return Lanes{} + static_cast<int16_t>(v); }

// The block's four channels, one 16-bit lane per pixel, in two registers of eight pixels.
// Register h holds pixels 8h + (0, 4, 1, 5, 2, 6, 3, 7): its four 32-bit words are pixel k
// of the block's row 2h in the low half and pixel k of row 2h + 1 in the high half, which is
// what merging two loaded words gives without any shuffle. Every step but the packing of
// the indices works lane by lane, so the order of the pixels does not matter to it.
struct Planes {
  Lanes c[4][2];
};

Planes planesOf(const uint8_t (&px)[16][4]) {
  // Lane k of w[r] is the pixel at row r, column k, as a word with red in its lowest byte (on
  // a little-endian machine the compiler loads the bytes as they lie).
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    words[i] = static_cast<uint32_t>(px[i][0]) | static_cast<uint32_t>(px[i][1]) << 8 |
               static_cast<uint32_t>(px[i][2]) << 16 | static_cast<uint32_t>(px[i][3]) << 24;
  }
  Words w[4];
  std::memcpy(w, words, sizeof w);
  Planes p;
  for (int c = 0; c < 4; ++c) {
    for (int h = 0; h < 2; ++h) {
      const Words low = (w[2 * h] >> (8 * c)) & 0xFFu;
      const Words high = (w[2 * h + 1] >> (8 * c)) & 0xFFu;
      // Lane 2k of a register is the low half of its word k.
      const Words merged = std::endian::native == std::endian::little ? (low | high << 16) : (high | low << 16);
      std::memcpy(&p.c[c][h], &merged, sizeof merged);
    }
  }
  return p;
}

// The four 32-bit words of a register of 16-bit indices: word k holds row 2h's pixel k in its
// low half and row 2h + 1's in its high half, whatever the machine's byte order.
void wordsOf(Lanes indices, uint32_t (&out)[4]) {
  for (int k = 0; k < 4; ++k) {
    out[k] = static_cast<uint32_t>(static_cast<uint16_t>(indices[2 * k])) |
             static_cast<uint32_t>(static_cast<uint16_t>(indices[2 * k + 1])) << 16;
  }
}

// Register h's indices of `bits` bits each, row 2h in the low half of the result (pixel k at
// bits k x bits) and row 2h + 1 likewise from bit 16.
uint32_t rowsOf(Lanes indices, int bits) {
  uint32_t w[4];
  wordsOf(indices, w);
  return w[0] | w[1] << bits | w[2] << (2 * bits) | w[3] << (3 * bits);
}

int16_t lowest(Lanes v) {
  v = vmin(v, __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3));
  v = vmin(v, __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5));
  v = vmin(v, __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6));
  return v[0];
}

int16_t highest(Lanes v) {
  v = vmax(v, __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3));
  v = vmax(v, __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5));
  v = vmax(v, __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6));
  return v[0];
}

// The inset bounding box as words, red lowest. Pixel 0 always counts; a pixel whose alpha is
// 0 widens only the alpha range, since its colour is never seen: standing in pixel 0's colour
// for it leaves the colour ranges as they are.
void boundColor(const Planes& p, uint32_t* minimum, uint32_t* maximum) {
  uint32_t mn = 0, mx = 0;
  for (int c = 0; c < 4; ++c) {
    Lanes v0 = p.c[c][0], v1 = p.c[c][1];
    if (c < 3) {
      const Lanes first = splat(p.c[c][0][0]);  // lane 0 of register 0 is pixel 0
      v0 = p.c[3][0] != 0 ? v0 : first;
      v1 = p.c[3][1] != 0 ? v1 : first;
    }
    const int lo = lowest(vmin(v0, v1));
    const int hi = highest(vmax(v0, v1));
    // hi >= lo, so neither end moves past the other or out of 0 to 255.
    const int inset = (hi - lo) >> 4;
    mn |= static_cast<uint32_t>(lo + inset) << (8 * c);
    mx |= static_cast<uint32_t>(hi - inset) << (8 * c);
  }
  *minimum = mn;
  *maximum = mx;
}

// The 2-bit colour index of every pixel against the palette of the 8-bit endpoints.
void colorIndices(const Planes& p, uint32_t maximum, uint32_t minimum, Lanes (&out)[2]) {
  Lanes palette[4][3];
  for (int c = 0; c < 3; ++c) {
    const int a = static_cast<int>(channel(maximum, c)), b = static_cast<int>(channel(minimum, c));
    palette[0][c] = splat(a);
    palette[1][c] = splat(b);
    palette[2][c] = splat((2 * a + b) / 3);
    palette[3][c] = splat((a + 2 * b) / 3);
  }
  for (int h = 0; h < 2; ++h) {
    Lanes d[4];
    for (int e = 0; e < 4; ++e) {
      d[e] =
          vabsdiff(p.c[0][h], palette[e][0]) + vabsdiff(p.c[1][h], palette[e][1]) + vabsdiff(p.c[2][h], palette[e][2]);
    }
    const Lanes high = ((d[2] < d[1]) & (d[2] < d[0])) | ((d[3] < d[0]) & (d[3] < d[1]));
    const Lanes low = (d[3] < d[0]) & (d[3] < d[2]);
    out[h] = (high & 2) | (low & 1);
  }
}

// The 3-bit alpha index of every pixel: the nearest of the eight palette entries, the lowest
// index among equally near ones (an entry is taken only when strictly nearer).
void alphaIndices(const Planes& p, uint8_t alphaMaximum, uint8_t alphaMinimum, Lanes (&out)[2]) {
  const int a0 = alphaMaximum, a1 = alphaMinimum;
  const Lanes palette[8] = {splat(a0),
                            splat(a1),
                            splat((6 * a0 + a1) / 7),
                            splat((5 * a0 + 2 * a1) / 7),
                            splat((4 * a0 + 3 * a1) / 7),
                            splat((3 * a0 + 4 * a1) / 7),
                            splat((2 * a0 + 5 * a1) / 7),
                            splat((a0 + 6 * a1) / 7)};
  for (int h = 0; h < 2; ++h) {
    const Lanes a = p.c[3][h];
    Lanes best = splat(0);
    Lanes bestDiff = vabsdiff(a, palette[0]);
    for (int e = 1; e < 8; ++e) {
      const Lanes d = vabsdiff(a, palette[e]);
      best = d < bestDiff ? splat(e) : best;
      bestDiff = vmin(d, bestDiff);
    }
    out[h] = best;
  }
}

}  // namespace

void cDXTBlock::stream(const uint32_t* pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (pixels == nullptr) return;
  // Image memory row height - y - 4 + k, in 64 bits so that no corner wraps.
  const int64_t firstRow = static_cast<int64_t>(height) - static_cast<int64_t>(y) - 4;
  const bool inside = firstRow >= 0 && static_cast<uint64_t>(x) + 4 <= width;
  for (uint32_t k = 0; k < 4; ++k) {
    const int64_t row = firstRow + static_cast<int64_t>(k);
    if (!inside && (row < 0 || row >= static_cast<int64_t>(height))) continue;
    const uint32_t* from = pixels + static_cast<uint64_t>(row) * width;
    if (inside && std::endian::native == std::endian::little) {
      // A word's bytes in memory are then red, green, blue, alpha: four pixels at once.
      std::memcpy(input[k * 4], from + x, 16);
      continue;
    }
    for (uint32_t c = 0; c < 4; ++c) {
      const uint64_t column = static_cast<uint64_t>(x) + c;
      if (column >= width) continue;
      const uint32_t word = from[column];
      uint8_t* out = input[k * 4 + c];
      out[0] = static_cast<uint8_t>(word);
      out[1] = static_cast<uint8_t>(word >> 8);
      out[2] = static_cast<uint8_t>(word >> 16);
      out[3] = static_cast<uint8_t>(word >> 24);
    }
  }
}

void cDXTBlock::setPixels(const uint8_t (&pixels)[16][4]) { std::memcpy(input, pixels, sizeof input); }

uint16_t cDXTBlock::toRGB565(uint32_t colour) {
  return static_cast<uint16_t>(((channel(colour, 0) & 0xF8u) << 8) | ((channel(colour, 1) & 0xFCu) << 3) |
                               (channel(colour, 2) >> 3));
}

void cDXTBlock::getBoundColor(uint32_t* minimum, uint32_t* maximum) const {
  uint32_t mn = 0, mx = 0;
  boundColor(planesOf(input), &mn, &mx);
  if (minimum != nullptr) *minimum = mn;
  if (maximum != nullptr) *maximum = mx;
}

uint32_t cDXTBlock::getColorIndices(uint32_t maximum, uint32_t minimum) const {
  Lanes indices[2];
  colorIndices(planesOf(input), maximum, minimum, indices);
  // Input order: rows 0 to 3 at bytes 0 to 3.
  const uint32_t rows01 = rowsOf(indices[0], 2), rows23 = rowsOf(indices[1], 2);
  return (rows01 & 0xFFu) | (rows01 >> 16 & 0xFFu) << 8 | (rows23 & 0xFFu) << 16 | (rows23 >> 16 & 0xFFu) << 24;
}

void cDXTBlock::getAlphaIndices(uint8_t alphaMaximum, uint8_t alphaMinimum, uint8_t (&out)[6]) const {
  Lanes indices[2];
  alphaIndices(planesOf(input), alphaMaximum, alphaMinimum, indices);
  // Input order: rows 0 to 3 at 12-bit steps.
  const uint64_t rows01 = rowsOf(indices[0], 3), rows23 = rowsOf(indices[1], 3);
  const uint64_t bits =
      (rows01 & 0xFFFu) | (rows01 >> 16 & 0xFFFu) << 12 | (rows23 & 0xFFFu) << 24 | (rows23 >> 16 & 0xFFFu) << 36;
  for (int b = 0; b < 6; ++b) out[b] = static_cast<uint8_t>(bits >> (8 * b));
}

const uint8_t* cDXTBlock::compress() {
  const Planes p = planesOf(input);
  uint32_t mn = 0, mx = 0;
  boundColor(p, &mn, &mx);
  const uint16_t colour0 = toRGB565(mx);
  const uint16_t colour1 = toRGB565(mn);
  const uint8_t alpha0 = static_cast<uint8_t>(channel(mx, 3));
  const uint8_t alpha1 = static_cast<uint8_t>(channel(mn, 3));
  Lanes alpha[2], colour[2];
  alphaIndices(p, alpha0, alpha1, alpha);
  colorIndices(p, mx, mn, colour);

  // Output row r is input row 3 - r: the input's rows run bottom first.
  const uint64_t alpha01 = rowsOf(alpha[0], 3), alpha23 = rowsOf(alpha[1], 3);
  const uint64_t alphaOut =
      (alpha23 >> 16 & 0xFFFu) | (alpha23 & 0xFFFu) << 12 | (alpha01 >> 16 & 0xFFFu) << 24 | (alpha01 & 0xFFFu) << 36;
  const uint32_t colour01 = rowsOf(colour[0], 2), colour23 = rowsOf(colour[1], 2);
  const uint32_t colourOut =
      (colour23 >> 16 & 0xFFu) | (colour23 & 0xFFu) << 8 | (colour01 >> 16 & 0xFFu) << 16 | (colour01 & 0xFFu) << 24;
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
