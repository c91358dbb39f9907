// Shared helpers of the scaler's tests.
#include "fontscaler/tests/TestSupport.h"

#include <cstring>

#include "fontscaler/ZuvoMem.h"

namespace fonttest {

// The callbacks of the memory table have no context argument, so they find their object here. One
// instance at a time: the destructor sets null, not the pointer of an earlier one.
FailingMemory* FailingMemory::current_ = nullptr;

// The table is static because its address is handed out, and current_ is set before the table goes
// in because alloc and realloc dereference it.
FailingMemory::FailingMemory(std::function<bool(uint32_t, int)> fail) : fail_(std::move(fail)) {
  static const tagSfPIMemory table = {alloc, release, realloc};
  current_ = this;
  previous_ = PISetMemory(&table);
}

FailingMemory::~FailingMemory() {
  PISetMemory(previous_);
  current_ = nullptr;
}

void* FailingMemory::alloc(uint32_t size) {
  // Refused requests count too, and alloc and realloc share the numbering: an alloc, a realloc and
  // an alloc are requests 0, 1 and 2.
  if (current_->fail_(size, current_->requests_++)) return nullptr;
  return ZuvoMemAlloc(size);
}

void FailingMemory::release(void* block) { ZuvoMemFree(block); }

void* FailingMemory::realloc(uint32_t size, void* block) {
  // A refusal returns before the block is touched, so the caller still owns the old block.
  if (current_->fail_(size, current_->requests_++)) return nullptr;
  return ZuvoMemRealloc(size, block);
}

OpenFont::OpenFont(std::vector<uint8_t> image) : image_(std::move(image)) {
  // Uses image_, since the parameter is empty after the move.
  ffMemAc_ct(&ac_, image_.data(), static_cast<int32_t>(image_.size()));
  // Only an image starting with these four bytes opens as FiT. Anything else, including one
  // shorter than four bytes, goes to the FiT1K reader.
  fit1k_ = !(image_.size() >= 4 && std::memcmp(image_.data(), "FWJM", 4) == 0);
  if (fit1k_) {
    auto* f = static_cast<tagCfFiT1KFont*>(PIAlloc(sizeof(tagCfFiT1KFont)));
    font_ = f;
    if (f == nullptr) {
      ct_ = -108;
      return;
    }
    ct_ = fFiT1KFont_ct(f, &ac_);
    // Parsing needs a constructed font. When it is skipped parse_ stays -1, so ok() is false.
    if (ct_ == 0) parse_ = fFiT1KFontParse(f, &ac_);
  } else {
    auto* f = static_cast<tagCfFiTFont*>(PIAlloc(sizeof(tagCfFiTFont)));
    font_ = f;
    if (f == nullptr) {
      ct_ = -108;
      return;
    }
    ct_ = fFiTFont_ct(f, &ac_);
    if (ct_ == 0) parse_ = fFiTFontParse(f, &ac_);
  }
}

OpenFont::~OpenFont() {
  // A failed construction has destroyed the font already.
  if (ct_ == 0) font_->funcs->destroy(font_);
  PIFree(font_);
}

void FontTest::SetUp() {
  ASSERT_TRUE(font_.ok()) << font_.constructResult() << " " << font_.parseResult();
  ASSERT_EQ(ffSH_ct(&hint_), 0);
  info_.hint = &hint_;
}

// GoogleTest runs this even after a failed assertion in SetUp. hint_ starts zeroed, so a null
// funcs marks a record that was never constructed.
void FontTest::TearDown() {
  // A font that failed to parse stops SetUp before the hint record is made.
  if (hint_.funcs != nullptr) hint_.funcs->destroy(&hint_);
}

// Clearing the hint record keeps its stemClass, so a value from an earlier look-up can still be
// there.
int32_t FontTest::byCode(uint16_t code, int32_t id) {
  fgOutClear(&out_.out);
  hint_.funcs->clear(&hint_);
  return f()->funcs->get2(f(), id, code, &info_, &out_.out);
}

std::vector<fGlPt> Outline::contour(uint32_t c) {
  std::vector<fGlPt> pts;
  const uint32_t n = fgOutSize(&out, c);
  const fGlPt* p = fgOutGetArray(&out, c);
  for (uint32_t i = 0; i < n; ++i) pts.push_back(p[i]);
  return pts;
}

void Outline::polygon(const std::vector<std::pair<int32_t, int32_t>>& pts) {
  const int32_t c = fgOutAddContour(&out);
  // Runs one step past the end, and the remainder wraps to the first point: four corners give a
  // move and four lines. pts must not be empty, or the remainder would divide by zero.
  for (size_t i = 0; i <= pts.size(); ++i) {
    const auto& p = pts[i % pts.size()];
    const fGlPt pt = point(i == 0 ? kGlPtMove : kGlPtLine, p.first, p.second);
    fgOutInsertPoint(&out, static_cast<uint32_t>(c), UINT32_MAX, &pt, nullptr);
  }
}

namespace {

RecordingSink* rec(SweptPixelMap* m) { return static_cast<RecordingSink*>(m); }
void destroy(SweptPixelMap*) {}
void pointPixel(SweptPixelMap* m, int16_t x, int16_t y) {
  rec(m)->x = x;
  rec(m)->y = y;
}
void skipPixels(SweptPixelMap* m, int32_t n) { rec(m)->x += n; }
// The map keeps the last value while writes counts each call, so more writes than pixels means
// that a pixel was written twice. The position does not advance; skipPixels does that.
void setGray(SweptPixelMap* m, int32_t level) {
  rec(m)->pixels[{rec(m)->x, rec(m)->y}] = level;
  rec(m)->writes += 1;
}
void onPixel(SweptPixelMap* m) {
  rec(m)->pixels[{rec(m)->x, rec(m)->y}] = 4095;
  rec(m)->writes += 1;
}
// Answers from allowDropOut, not from the recorded pixels, and counts the queries it answers with
// false.
bool isOn(SweptPixelMap* m) {
  if (!rec(m)->allowDropOut) rec(m)->refusedDropOuts += 1;
  return rec(m)->allowDropOut;
}
const SweptPixelMapFuncs kRecording = {destroy, pointPixel, skipPixels, setGray, onPixel, isOn};

}  // namespace

RecordingSink::RecordingSink() { funcs = &kRecording; }

// Both corners are included, and y falls from y1 because it points up. picture(0, 0, 2, 1) gives
// two lines of three characters. A pixel written with level 0 looks like one never written.
std::string RecordingSink::picture(int x0, int y0, int x1, int y1) const {
  std::string s;
  for (int py = y1; py >= y0; --py) {
    for (int px = x0; px <= x1; ++px) {
      const int v = level(px, py);
      s += v == 0 ? '.' : (v >= 4095 ? '#' : '+');
    }
    s += '\n';
  }
  return s;
}

Poly rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Turns the winding round. The start changes too: a reversed rect(0, 0, 64, 64) begins at (0, 64).
Poly reversed(Poly p) { return Poly(p.rbegin(), p.rend()); }

// The end point comes before the control points. Those not given are zero by default, so no field
// is left unset.
fGlPt point(uint32_t type, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  fGlPt p;
  p.type = type;
  p.x = x;
  p.y = y;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  return p;
}

}  // namespace fonttest
