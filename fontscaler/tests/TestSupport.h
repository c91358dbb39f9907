// Shared helpers of the scaler's tests: a memory table that fails on demand, an opened font
// over an image in memory, a pixel sink that records every write, and the polygons and cell
// array of the scan-converter tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"

namespace fonttest {

// While alive, routes PIAlloc and PIRealloc through a rule that may refuse a request.
class FailingMemory {
public:
  // fail(size, nth) answers whether the nth request (from 0) of that size is refused.
  explicit FailingMemory(std::function<bool(uint32_t size, int nth)> fail);
  ~FailingMemory();
  FailingMemory(const FailingMemory&) = delete;
  FailingMemory& operator=(const FailingMemory&) = delete;
  int requests() const { return requests_; }

private:
  static void* alloc(uint32_t size);
  static void release(void* block);
  static void* realloc(uint32_t size, void* block);
  std::function<bool(uint32_t, int)> fail_;
  const tagSfPIMemory* previous_;
  int requests_ = 0;
  static FailingMemory* current_;
};

// A FiT or FiT1K font parsed from an image in memory.
class OpenFont {
public:
  explicit OpenFont(std::vector<uint8_t> image);
  ~OpenFont();
  OpenFont(const OpenFont&) = delete;
  OpenFont& operator=(const OpenFont&) = delete;

  int32_t constructResult() const { return ct_; }
  int32_t parseResult() const { return parse_; }
  bool ok() const { return ct_ == 0 && parse_ == 0; }
  tagCfFont* font() { return font_; }
  bool isFiT1K() const { return fit1k_; }
  std::vector<uint8_t>& image() { return image_; }

private:
  std::vector<uint8_t> image_;
  tagCfMemoryAccessor ac_{};
  tagCfFont* font_ = nullptr;
  bool fit1k_ = true;
  int32_t ct_ = -1;
  int32_t parse_ = -1;
};

// An outline on its own dynamic point array.
struct Outline {
  Outline() { fgOut_ct(&out, 1000, nullptr); }
  ~Outline() { fgOut_dt(&out); }
  Outline(const Outline&) = delete;
  Outline& operator=(const Outline&) = delete;
  // Contour c as its points.
  std::vector<fGlPt> contour(uint32_t c);
  // Appends a closed polygon of 26.6 points: a move to the first, lines to the others and
  // back to the first.
  void polygon(const std::vector<std::pair<int32_t, int32_t>>& pts);
  tagCgOutline out{};
};

// The fixture of the FiT and FiT1K font tests: the font parsed from an image, with a stem hint
// record and an outline that look-ups by code fill.
class FontTest : public ::testing::Test {
protected:
  explicit FontTest(std::vector<uint8_t> image) : font_(std::move(image)) {}
  void SetUp() override;
  void TearDown() override;
  tagCfFont* f() { return font_.font(); }
  // Clears outline and hint record, then draws a code's glyph through the font's table.
  int32_t byCode(uint16_t code, int32_t id = 2);

  OpenFont font_;
  Outline out_;
  tagCgStemHint hint_{};
  tagSfOutGlDatGlyphInfo info_{};
};

// Records the sink calls: the final value of every pixel and the number of writes.
struct RecordingSink : SweptPixelMap {
  RecordingSink();
  std::map<std::pair<int, int>, int> pixels;  // (x, y) -> level (grey) or 4095 (on)
  int writes = 0;
  int x = 0, y = 0;
  bool allowDropOut = true;
  int refusedDropOuts = 0;
  int level(int px, int py) const {
    const auto it = pixels.find({px, py});
    return it == pixels.end() ? 0 : it->second;
  }
  // The pixels as rows of characters, top row first: '#' full, '.' empty, '+' partial.
  std::string picture(int x0, int y0, int x1, int y1) const;
};

// A closed polygon of 26.6 points (Outline::polygon draws it), and two shapes of them.
using Poly = std::vector<std::pair<int32_t, int32_t>>;
Poly rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
Poly reversed(Poly p);

// A test that draws through fgRasterizerDraw: the array of 8-byte cells the scan converters
// sort into, as large as any glyph of the tests needs and growing past that.
class CellsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(f_dy_ar_ct(&cells_, 8, 4096, 4096, 1), 0); }
  void TearDown() override {
    if (cells_.funcs != nullptr) cells_.funcs->dt(&cells_);
  }
  f_dy_ar cells_{};
};

fGlPt point(uint32_t type, int32_t x, int32_t y, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0);

}  // namespace fonttest
