// Shared helpers of the scaler's tests: a memory table that fails on demand, an opened font
// over an image in memory, and a pixel sink that records every write.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/ffMemAccessor.h"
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

fGlPt point(uint32_t type, int32_t x, int32_t y, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0);

}  // namespace fonttest
