// The glyph rasteriser: set-up arithmetic, the scaler records of one size, and one glyph from
// outline to bitmap.
#include "text/fit/Rasterizer.h"

#include <bit>
#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/fgSweptBitmap.h"
#include "fontscaler/ffFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffHint.h"
#include "fontscaler/ffScaler.h"
#include "fontscaler/ffStemHint.h"
#include "text/fit/Font.h"

namespace dastel::fit {

namespace {

// Stem-hint scaler parameters (edge snap, width snap, minimum width, in 1/64 pixel).
constexpr int32_t kStrongParams[3] = {64, 32, 16};
constexpr int32_t kDefaultParams[3] = {16, 16, 0};
// Scan converter flags: greyscale, or monochrome with drop-out mode 1.
constexpr uint32_t kDrawGrey = 9;
constexpr uint32_t kDrawMono = 1;

constexpr uint32_t kCellsInitial = 1024;
constexpr uint32_t kCellsStep = 1024;

// Points at 96 dots per inch, rounded half up.
int64_t pointsToPixels(uint32_t points) { return (static_cast<int64_t>(points) * 96 + 36) / 72; }

// a * b / c rounded half away from zero; c > 0.
int32_t scaleRounded(int64_t a, int64_t b, int64_t c) {
  const int64_t p = a * b;
  return static_cast<int32_t>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// The bitmap is searched for ink eight bytes at a time: on a little-endian machine the first
// byte in memory is a word's lowest, so a word's trailing zero bits count the zero bytes before
// its first non-zero one and its leading zero bits those after its last.
constexpr bool kWordScan = std::endian::native == std::endian::little;

uint64_t wordAt(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The index of the first non-zero byte of p[0, n), n when there is none. Long runs of zeros
// are passed over 32 bytes at a time.
int32_t firstInk(const uint8_t* p, int32_t n) {
  int32_t i = 0;
  if constexpr (kWordScan) {
    for (; i + 32 <= n; i += 32) {
      if ((wordAt(p + i) | wordAt(p + i + 8) | wordAt(p + i + 16) | wordAt(p + i + 24)) != 0) break;
    }
    for (; i + 8 <= n; i += 8) {
      const uint64_t w = wordAt(p + i);
      if (w != 0) return i + std::countr_zero(w) / 8;
    }
  }
  for (; i < n; ++i) {
    if (p[i] != 0) return i;
  }
  return n;
}

// The index of the last non-zero byte of p[0, n), -1 when there is none.
int32_t lastInk(const uint8_t* p, int32_t n) {
  int32_t i = n;
  if constexpr (kWordScan) {
    for (; i >= 32; i -= 32) {
      if ((wordAt(p + i - 32) | wordAt(p + i - 24) | wordAt(p + i - 16) | wordAt(p + i - 8)) != 0) break;
    }
    for (; i >= 8; i -= 8) {
      const uint64_t w = wordAt(p + i - 8);
      if (w != 0) return i - 1 - std::countl_zero(w) / 8;
    }
  }
  while (--i >= 0) {
    if (p[i] != 0) return i;
  }
  return -1;
}

}  // namespace

Rasterizer::Rasterizer() = default;

Rasterizer::~Rasterizer() { release(); }

void Rasterizer::release() {
  if (_pScaler != nullptr) {
    _pScaler->funcs->destroy(_pScaler);
    PIFree(_pScaler);
    _pScaler = nullptr;
  }
  if (_pHint != nullptr) {
    _pHint->funcs->destroy(_pHint);
    PIFree(_pHint);
    _pHint = nullptr;
  }
  if (_pOutline != nullptr) {
    fgOut_dt(_pOutline);
    PIFree(_pOutline);
    _pOutline = nullptr;
  }
  if (_cellsMade) {
    _cells.funcs->dt(&_cells);
    _cellsMade = false;
  }
  PIFree(_pBitmap);
  _pBitmap = nullptr;
  _inkRows = 0;
  _pFont = nullptr;
  _flags = 0;
  _emWidth = _emHeight = _ascent = 0;
  _unitsPerEm = 0;
  _bitmapWidth = _bitmapHeight = 0;
  clearResults();
}

void Rasterizer::clearResults() {
  _boxLeft = _boxTop = _boxWidth = _boxHeight = 0;
  _offsetX = _offsetY = 0;
  _advance = 0;
}

bool Rasterizer::setup(Font* font, uint32_t width, uint32_t height, uint32_t flags, int32_t boldWeight) {
  release();
  if (font == nullptr || !font->isLoaded() || width == 0) return false;
  if (height == 0) height = width;
  const int64_t emWidth = pointsToPixels(width);
  const int64_t emHeight = pointsToPixels(height);
  if (emWidth > kMaxEmPixels || emHeight > kMaxEmPixels) return false;
  const int upem = font->getUnitsPerEm();
  tagCfFont* record = font->getScalerFont();
  if (upem <= 0 || record == nullptr || record->glyphs == nullptr) return false;
  tagCfOutlineGlyphData* gd = record->glyphs;

  _pScaler = gd->outFuncs->newScaler(gd);
  _pOutline = gd->outFuncs->newOutline(gd, nullptr);
  _pHint = gd->outFuncs->newHint(gd);  // none for fonts without stem hints
  _cellsMade = f_dy_ar_ct(&_cells, 8, kCellsInitial, kCellsStep, 0) == kFsOk;
  const int32_t* params = (flags & kFlagStrong) ? kStrongParams : kDefaultParams;
  bool ok = _pScaler != nullptr && _pOutline != nullptr && _cellsMade;
  ok = ok && _pScaler->funcs->initialize(_pScaler) == kFsOk;
  ok = ok && _pScaler->funcs->setup(_pScaler, params[0], params[1], params[2]) == kFsOk;
  ok = ok && _pScaler->funcs->setPixelSize(_pScaler, static_cast<int32_t>(emWidth), static_cast<int32_t>(emHeight)) ==
                 kFsOk;
  if (ok) {
    _bitmapWidth = static_cast<int32_t>(2 * emWidth);
    _bitmapHeight = static_cast<int32_t>(2 * emHeight);
    _pBitmap = static_cast<uint8_t*>(PIAllocClear(static_cast<uint32_t>(_bitmapWidth * _bitmapHeight)));
    ok = _pBitmap != nullptr;
  }
  if (!ok) {
    release();
    return false;
  }
  _pFont = font;
  _flags = flags;
  _emWidth = static_cast<int32_t>(emWidth);
  _emHeight = static_cast<int32_t>(emHeight);
  _unitsPerEm = upem;
  _ascent = scaleRounded(emHeight, font->getAscender(), upem);
  slBoldWeight = boldWeight;
  return true;
}

const uint8_t* Rasterizer::getImageRow(int32_t r) const {
  if (_pBitmap == nullptr || r < 0 || r >= _bitmapHeight) return nullptr;
  const int32_t m = (_flags & kFlagBottomUp) ? _bitmapHeight - 1 - r : r;
  return _pBitmap + static_cast<int64_t>(m) * _bitmapWidth;
}

void Rasterizer::clearInk() {
  for (int32_t s = _inkFirstRow; s < _inkFirstRow + _inkRows; ++s) {
    PIBlockSet(_pBitmap + static_cast<int64_t>(s) * _bitmapWidth + _inkLeft, 0, static_cast<uint32_t>(_inkWidth));
  }
  _inkRows = 0;
}

bool Rasterizer::rasterizeByGlyphIndex(unsigned short glyphIndex, bool bold, int italic) {
  clearResults();
  if (_pFont == nullptr) return false;
  clearInk();
  fgOutClear(_pOutline);
  if (_pHint != nullptr) _pHint->funcs->clear(_pHint);
  tagSfOutGlDatGlyphInfo info{};
  if (_pHint != nullptr && _pHint->descriptor == kStemHintDescriptor) info.hint = static_cast<tagCgStemHint*>(_pHint);

  tagCfFont* record = _pFont->getScalerFont();
  if (record == nullptr || record->funcs->get(record, glyphIndex, &info, _pOutline) != kFsOk) {
    fgOutClear(_pOutline);
    return false;
  }
  const tagCfHint* hint = (_flags & kFlagHints) ? _pHint : nullptr;
  if (_pScaler->funcs->fit(_pScaler, _pOutline, hint) != kFsOk) {
    fgOutClear(_pOutline);
    return false;
  }

  fgiBlue slant;
  // A negative kind is upright; kinds past 2 slant as the scaler's shear takes them (15 degrees).
  const bool slanted = italic >= kItalic10;
  if (slanted) fgiBlue_ct(&slant, italic);
  fgBBlue widen;
  if (bold) {
    fgBBlue_ct(&widen, 0);
    widen.amount = slBoldWeight * 64;
  }
  fgSweptBitmap sink;
  fgSweptBitmap_ct(&sink, _pBitmap, _bitmapWidth, _bitmapHeight, _bitmapWidth, getOriginX(), _emHeight / 2,
                   (_flags & kFlagBottomUp) != 0, (_flags & kFlagGrey16) ? 15 : 255);
  const uint32_t drawFlags = (_flags & kFlagStrong) ? kDrawGrey : kDrawMono;
  const int32_t err = fgRasterizerDraw(_pOutline, &_cells, &sink, drawFlags, slanted ? &slant : nullptr,
                                       bold ? &widen : nullptr);
  const int32_t advance = _pOutline->advance;
  fgOutClear(_pOutline);
  if (err != kFsOk) {
    // Where a failed draw may have written is not known: all of the bitmap is cleared.
    PIBlockSet(_pBitmap, 0, static_cast<uint32_t>(_bitmapWidth * _bitmapHeight));
    return false;
  }
  // The outline's advance stays in 26.6 font units when it is fitted.
  _advance = scaleRounded(advance, _emWidth, static_cast<int64_t>(_unitsPerEm) * 64);
  measure();
  return true;
}

// The bitmap was all 0 before the draw. Its rows lie one after the other, so the first and
// last non-zero bytes of the whole bitmap lie in the first and last rows with ink; the columns
// with ink are those of the OR of the rows from the first to the last, taken eight bytes at a
// time without a branch.
void Rasterizer::measure() {
  const int32_t w = _bitmapWidth;
  const int32_t size = _bitmapWidth * _bitmapHeight;
  const int32_t firstByte = firstInk(_pBitmap, size);
  if (firstByte == size) return;  // nothing visible: the results stay 0
  const int32_t lastByte = lastInk(_pBitmap, size);
  const int32_t first = firstByte / w;
  const int32_t last = lastByte / w;
  uint8_t columns[2 * kMaxEmPixels];
  std::memcpy(columns, _pBitmap + static_cast<int64_t>(first) * w, static_cast<size_t>(w));
  for (int32_t s = first + 1; s <= last; ++s) {
    const uint8_t* p = _pBitmap + static_cast<int64_t>(s) * w;
    int32_t i = 0;
    for (; i + 8 <= w; i += 8) {
      const uint64_t v = wordAt(columns + i) | wordAt(p + i);
      std::memcpy(columns + i, &v, sizeof v);
    }
    for (; i < w; ++i) columns[i] |= p[i];
  }
  const int32_t left = firstInk(columns, w);
  const int32_t right = lastInk(columns, w);
  _inkFirstRow = first;
  _inkRows = last - first + 1;
  _inkLeft = left;
  _inkWidth = right - left + 1;

  _boxLeft = left;
  _boxTop = (_flags & kFlagBottomUp) ? _bitmapHeight - 1 - last : first;
  _boxWidth = right - left + 1;
  _boxHeight = last - first + 1;
  _offsetX = left - getOriginX();
  _offsetY = _boxTop - getOriginY();
}

}  // namespace dastel::fit
