// cFontContainer: font loading, the per-line render buffers, one glyph through the scaler and
// its decoration, the line composition, and the swept-bitmap device.
#include "game/playerdata/FontContainer.h"

#include "fontscaler/PI.h"
#include "fontscaler/fF1cChar.h"
#include "fontscaler/fFcChar.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/ffFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/ffScaler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/RegularFile.h"

namespace {

constexpr uint32_t kPointSize = 28;
constexpr uint32_t kPointsInitial = 256;
constexpr uint32_t kPointsStep = 16;
constexpr uint32_t kEdgesInitial = 4096;
constexpr uint32_t kEdgesStep = 4096;
// Greyscale with drop-out mode 2 (the converter takes the mode only for monochrome).
constexpr uint32_t kDrawFlags = 10;
// A font file larger than this is no sticker font.
constexpr long kImageLimit = 64L << 20;

// Spreads coverage 1 to 255 over levels 2 to 31, with 0 kept for blank: 1 gives 2, 18 gives 4, 255
// gives 2 + 508 / 17 = 31. Level 1 is never produced, so bordering and shadowing can use it for
// their own marks.
constexpr uint8_t makeLevel(int c) { return c == 0 ? 0 : static_cast<uint8_t>(2 + (2 * (c - 1)) / 17); }

// One buffer shared by all containers: the pointer GetFontName returns shows the new name after
// the next call on any of them, so a caller that needs to keep the name must copy it.
char g_fontName[256];

// The cast holds as long as map stays the first member of sSweptPixState, because the rasterizer
// is handed &device.map and passes that pointer back.
sSweptPixState* state(SweptPixelMap* map) { return reinterpret_cast<sSweptPixState*>(map); }

// The position may lie outside the buffer at any time; this bounds test is what turns such writes
// into no-ops for both pixel functions.
void store(sSweptPixState* s, uint8_t v) {
  if (s->index >= 0 && s->index < s->size) s->buffer[s->index] = v;
}

// Throws 2 when the font cannot be allocated or constructed and 3 when it does not parse. The
// block is freed separately from destroy, which runs only once construct has succeeded. The
// accessor is left to the caller.
template <class F>
tagCfFont* makeFont(tagCfAccessor* ac, int32_t (*construct)(F*, tagCfAccessor*), int32_t (*parse)(F*, tagCfAccessor*)) {
  auto* font = static_cast<F*>(PIAlloc(sizeof(F)));
  if (font == nullptr) throw 2;
  if (construct(font, ac) != 0) {
    PIFree(font);
    throw 2;
  }
  if (parse(font, ac) != 0) {
    font->funcs->destroy(font);
    PIFree(font);
    throw 3;
  }
  return font;
}

}  // namespace

// Indexed by a raw coverage byte from the cell, for example 128 gives 2 + 254 / 17 = 16. Every
// non-zero byte stays non-zero, so faint ink is not lost.
const uint8_t cFontContainer::grayTable[256] = {
#define L4(c) makeLevel(c), makeLevel(c + 1), makeLevel(c + 2), makeLevel(c + 3)
#define L16(c) L4(c), L4(c + 4), L4(c + 8), L4(c + 12)
    L16(0),   L16(16),  L16(32),  L16(48),  L16(64),  L16(80),  L16(96),  L16(112),
    L16(128), L16(144), L16(160), L16(176), L16(192), L16(208), L16(224), L16(240),
#undef L16
#undef L4
};

// Swept-bitmap device ------------------------------------------------------------------------

const SweptPixelMapFuncs sgSweptBitmap = {fSweptPix_dt,          fSweptPixPointPixel, fSweptPixSkipPixels,
                                          fSweptPixSetGrayScale, fSweptPixOnPixel,    fSweptPixIsOn};

void fSweptPix_ct(sSweptPixState* s, uint8_t* buffer, int32_t pitch, int32_t size, int16_t originX, int16_t originY,
                  bool invert) {
  s->map.funcs = &sgSweptBitmap;
  s->buffer = buffer;
  s->pitch = pitch;
  s->size = size;
  s->originX = originX;
  s->originY = originY;
  s->index = 0;
  s->invert = invert;
}

void fSweptPixPointPixel(SweptPixelMap* map, int16_t x, int16_t y) {
  sSweptPixState* s = state(map);
  const auto px = static_cast<int16_t>(x + s->originX);
  const auto py = static_cast<int16_t>(y + s->originY);
  // A row or column outside the cell leaves the position outside the buffer: nothing is
  // stored until the next point.
  if (px < 0 || px >= s->pitch) {
    // Far enough below zero that skipping up to size pixels still leaves the index negative. The
    // column needs its own test because a px beyond the pitch would land in a neighbouring row. A
    // bad row shows in the index itself: with pitch 48 and 48 rows, py -1 gives at most -1 and py
    // 48 at least 2304.
    s->index = -1 - s->size;
    return;
  }
  s->index = px + py * s->pitch;
}

// Storing a pixel does not advance the index, so a run moves along its row through this call. No
// range test is made here; store does it.
void fSweptPixSkipPixels(SweptPixelMap* map, int32_t n) { state(map)->index += n; }

void fSweptPixSetGrayScale(SweptPixelMap* map, int32_t g) {
  sSweptPixState* s = state(map);
  // Maps 0..4095 to 0..255, rounded to nearest: 4095 gives 255, 9 gives 1, while 8 gives 0 and so
  // counts as blank in the decoration that follows.
  const auto v = static_cast<uint8_t>((g * 255 + 2047) / 4095);
  store(s, s->invert ? static_cast<uint8_t>(255 - v) : v);
}

void fSweptPixOnPixel(SweptPixelMap* map) {
  sSweptPixState* s = state(map);
  store(s, s->invert ? 0 : 255);
}

bool fSweptPixIsOn(SweptPixelMap*) { return true; }
void fSweptPix_dt(SweptPixelMap*) {}

// Set-up -------------------------------------------------------------------------------------

cFontContainer::cFontContainer() = default;

// The render side goes first: releaseRender closes the accessor through _pFont->ac, and close()
// clears _pFont.
cFontContainer::~cFontContainer() {
  closeRender();
  close();
}

// Any earlier font is dropped first, so a failed open leaves the container empty rather than with
// the old font. Besides returning false, it lets the codes thrown by openMemory through.
bool cFontContainer::open(const char* path) {
  close();
  if (path == nullptr) return false;
  uint64_t size = 0;
  FILE* f = zuvo::openRegularFile(path, "font", kImageLimit, &size, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return false;
  if (size == 0) {
    std::fclose(f);
    return false;
  }
  // Held by a vector, so that a code raised by openMemory does not lose it.
  std::vector<uint8_t> image;
  try {
    image.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return false;
  }
  const bool read = std::fread(image.data(), 1, image.size(), f) == image.size();
  std::fclose(f);
  if (!read) return false;
  return openMemory(image.data(), static_cast<uint32_t>(image.size()));
}

// Works on its own copy, since the accessor is built over _image; the caller may release data on
// return. Bad input, an unknown signature or a failed allocation here returns false with nothing
// held. Later failures throw 2 or 3 and leave the parts made so far in the members, for close() or
// the destructor to release.
bool cFontContainer::openMemory(const void* data, uint32_t size) {
  close();
  if (data == nullptr || size < 4) return false;
  _image = static_cast<uint8_t*>(PIAlloc(size));
  if (_image == nullptr) return false;
  std::memcpy(_image, data, size);
  _imageSize = size;
  if (std::memcmp(_image, "FWJ1", 4) == 0) {
    _kind = kFONT_FIT1K;
  } else if (std::memcmp(_image, "FWJM", 4) == 0) {
    _kind = kFONT_FIT;
  } else {
    close();
    return false;
  }
  _pAccessor = static_cast<tagCfAccessor*>(PIAlloc(sizeof(tagCfMemoryAccessor)));
  if (_pAccessor == nullptr) {
    close();
    return false;
  }
  ffMemAc_ct(_pAccessor, _image, static_cast<int32_t>(size));
  if (_kind == kFONT_FIT1K)
    _pFont = makeFont<tagCfFiT1KFont>(_pAccessor, fFiT1KFont_ct, fFiT1KFontParse);
  else
    _pFont = makeFont<tagCfFiTFont>(_pAccessor, fFiTFont_ct, fFiTFontParse);
  tagCfOutlineGlyphData* gd = _pFont->glyphs;
  // A font without units per em cannot be scaled: refused like one that does not parse.
  if (gd == nullptr || gd->unitsPerEm <= 0) throw 3;
  _pScaler = gd->outFuncs->newScaler(gd);
  if (_pScaler == nullptr) throw 3;
  if (_pScaler->funcs->initialize(_pScaler) != 0 || _pScaler->funcs->setup(_pScaler, 64, 32, 16) != 0) throw 3;
  return true;
}

// Tears down in reverse order of making: the scaler came from the font's glyph data, the font
// reads through the accessor, and the accessor lies over _image. It also frees the line returned
// by renderOneLineUTF16. Pointers are cleared, so a second call is harmless.
void cFontContainer::close() {
  PIFree(_line);
  _line = nullptr;
  if (_pScaler != nullptr) {
    _pScaler->funcs->destroy(_pScaler);
    PIFree(_pScaler);
    _pScaler = nullptr;
  }
  if (_pFont != nullptr) {
    _pFont->funcs->destroy(_pFont);
    PIFree(_pFont);
    _pFont = nullptr;
  }
  if (_pAccessor != nullptr) {
    _pAccessor->funcs->destroy(_pAccessor);
    PIFree(_pAccessor);
    _pAccessor = nullptr;
  }
  PIFree(_image);
  _image = nullptr;
  _imageSize = 0;
}

// Takes effect at the next openRender, which derives the pixel sizes and buffers from it; the same
// goes for the decoration margin. Italic, bold, mode, gap and width are read afresh for each
// glyph.
void cFontContainer::setPointSize(long size) { _pointX = _pointY = size; }
void cFontContainer::setFontAttributes(bool italic, bool bold) {
  _italic = italic ? 1 : 0;
  _bold = bold ? 1 : 0;
}
void cFontContainer::setDecorationMode(int mode) { _decoration = mode; }
void cFontContainer::setShadowingGap(int gap) { _shadowGap = gap; }
void cFontContainer::setBorderingWidth(int width) { _borderWidth = width; }
void cFontContainer::setDecorationBufferMargin(int margin) { _margin = margin; }

// Metrics ------------------------------------------------------------------------------------

int cFontContainer::GetDefaultEncoding() const { return _pFont != nullptr ? _pFont->encodingId : -1; }
int cFontContainer::GetUnitsPerEM() const {
  return _pFont != nullptr && _pFont->glyphs != nullptr ? _pFont->glyphs->unitsPerEm : 0;
}
int cFontContainer::GetAscender() const {
  if (_pFont == nullptr || _pFont->glyphs == nullptr) return 0;
  // The cast must match the type openMemory built for _kind, as the two glyph types are read
  // through different structures.
  if (_kind == kFONT_FIT1K) return static_cast<const tagCfF1cChar*>(_pFont->glyphs)->ascender;
  return static_cast<const tagCfFcChar*>(_pFont->glyphs)->ascender;
}
int cFontContainer::GetScaledAscender() const {
  const int upem = GetUnitsPerEM();
  // Font units to pixels, rounded down for positive values: 32 pixels, ascender 1720 and 2048
  // units per em give 55040 / 2048 = 26. It uses _ppemY, so it is meaningful only after openRender
  // has set that.
  return upem > 0 ? _ppemY * GetAscender() / upem : 0;
}
void cFontContainer::GetPPEMs(int& x, int& y) const {
  x = _ppemX;
  y = _ppemY;
}
const char* cFontContainer::GetFontName() const {
  g_fontName[0] = '\0';
  if (_pFont != nullptr) {
    char name[kFontNameSize + 1] = {};
    _pFont->funcs->getFontName(_pFont, name);
    std::snprintf(g_fontName, sizeof g_fontName, "%s", name);
  }
  return g_fontName;
}

// Render buffers -----------------------------------------------------------------------------

int cFontContainer::openRender() {
  closeRender();
  // The sizes a cell and the 16-bit device positions can take.
  _ppemX = static_cast<int16_t>(std::clamp<long>(_pointX, 1, 1024));
  _ppemY = static_cast<int16_t>(std::clamp<long>(_pointY, 1, 1024));
  _sizeX2 = static_cast<int16_t>(_ppemX - 2);
  _sizeY2 = static_cast<int16_t>(_ppemY - 2);
  if (_pScaler != nullptr) _pScaler->funcs->setPixelSize(_pScaler, _ppemX, _ppemY);
  _cellWidth = 2 * _ppemX;
  _cellHeight = 2 * _ppemY;
  // The cell is twice the size each way, leaving room around the glyph. At 24 pixels with a scaled
  // ascender of 20 it is 48 by 48, with the origin at column 12, row 48 - 12 - 20 = 16. Rows count
  // upwards from the baseline, so the glyph lies upside down until the line is composed.
  _originX = static_cast<int16_t>(_ppemX / 2);
  _originY = static_cast<int16_t>(2 * _ppemY - _ppemY / 2 - GetScaledAscender());
  _cell = static_cast<uint8_t*>(PIAllocClear(static_cast<uint32_t>(_cellWidth * _cellHeight)));
  if (_cell == nullptr) throw 1;
  const int margin = std::clamp(_margin, 0, 1024);
  _workWidth = _cellWidth + margin;
  _workHeight = _cellHeight + margin;
  _work = static_cast<uint8_t*>(PIAllocClear(static_cast<uint32_t>(_workWidth * _workHeight)));
  if (_work == nullptr) throw 2;
  if (f_dy_ar_ct(&_points, kPointSize, kPointsInitial, kPointsStep, 0) != 0) throw 3;
  _pointsMade = true;
  if (fgOut_ct(&_outline, GetUnitsPerEM(), &_points) != 0) throw 4;
  _outlineMade = true;
  if (ffSH_ct(&_stemHint) != 0) throw 5;
  _stemHintMade = true;
  if (f_dy_ar_ct(&_edges, 8, kEdgesInitial, kEdgesStep, 0) != 0) throw 6;
  _edgesMade = true;
  if (_pFont == nullptr || _pFont->ac == nullptr || ffAcOpen(_pFont->ac, 0) != 0) throw 7;
  _accessorOpen = true;
  return 1;
}

// The outline was built on _points, so it goes before them. Flags and pointers are reset, which
// lets openRender call this first, whatever state an earlier opening left.
void cFontContainer::releaseRender() {
  if (_accessorOpen && _pFont != nullptr && _pFont->ac != nullptr) ffAcClose(_pFont->ac);
  _accessorOpen = false;
  if (_edgesMade) _edges.funcs->dt(&_edges);
  _edgesMade = false;
  if (_stemHintMade) ffSH_dt(&_stemHint);
  _stemHintMade = false;
  if (_outlineMade) fgOut_dt(&_outline);
  _outlineMade = false;
  if (_pointsMade) _points.funcs->dt(&_points);
  _pointsMade = false;
  PIFree(_cell);
  _cell = nullptr;
  PIFree(_work);
  _work = nullptr;
}

void cFontContainer::closeRender() { releaseRender(); }

// One glyph ----------------------------------------------------------------------------------

int cFontContainer::renderOneUTF16(unsigned short ch) {
  if (_cell == nullptr || _pFont == nullptr || _pScaler == nullptr) return -1;
  std::memset(_cell, 0, static_cast<size_t>(_cellWidth) * _cellHeight);
  fgOutClear(&_outline);
  ffSHClear(&_stemHint);
  tagSfOutGlDatGlyphInfo info{};
  info.hint = &_stemHint;
  // A code the font's encoding does not list has no glyph (the glyph store would give its
  // first glyph for it).
  if (_pFont->funcs->getGlyphIndex(_pFont, ch, _pFont->encodingId) == 0xFFFF ||
      _pFont->funcs->get2(_pFont, _pFont->encodingId, ch, &info, &_outline) != 0) {
    fgOutClear(&_outline);
    return -1;
  }
  if (_pScaler->funcs->fit(_pScaler, &_outline, &_stemHint) != 0) {
    fgOutClear(&_outline);
    return -1;
  }
  _edges.count = 0;
  fgiBlue slant;
  if (_italic != 0) fgiBlue_ct(&slant, 2);
  fgBBlue widen;
  if (_bold != 0) fgBBlue_ct(&widen, _ppemY);
  sSweptPixState device;
  fSweptPix_ct(&device, _cell, _cellWidth, _cellWidth * _cellHeight, _originX, _originY, false);
  // Read before fgOutClear empties the outline.
  const int32_t advance = _outline.advance;
  const int32_t err = fgRasterizerDraw(&_outline, &_edges, &device.map, kDrawFlags, _italic != 0 ? &slant : nullptr,
                                       _bold != 0 ? &widen : nullptr);
  fgOutClear(&_outline);
  // A half-drawn glyph is wiped, but its advance is still returned, so the line keeps its spacing.
  if (err != 0) std::memset(_cell, 0, static_cast<size_t>(_cellWidth) * _cellHeight);
  // All three branches turn raw coverage into levels 0 to 31. Without outline or shadow, the glyph
  // still gets a one-pixel rim of level 1.
  if (_decoration == kDECO_OUTLINE)
    bordering(_borderWidth, false);
  else if (_decoration == kDECO_SHADOW)
    shadowing(_shadowGap);
  else
    bordering(1, true);
  // The low six bits are dropped, then font units become pixels: 32000 gives 500, and 500 * 24 /
  // 1000 = 12.
  return (advance >> 6) * _ppemX / GetUnitsPerEM();
}

namespace {

// dst[i] |= src[i] for n bytes, eight at a time.
void orBytes(uint8_t* dst, const uint8_t* src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a, b;
    // Copied through memcpy because the work position depends on row and offset and need not be
    // aligned for a 64-bit access.
    std::memcpy(&a, dst + i, 8);
    std::memcpy(&b, src + i, 8);
    a |= b;
    std::memcpy(dst + i, &a, 8);
  }
  for (; i < n; ++i) dst[i] |= src[i];
}

}  // namespace

// With w = 2, ink at (10, 20) marks work columns 10, 12, 14 in rows 20, 22, 24, except the centre.
// Reading back at (x + w, y + w) undoes the shift, so cell columns 8, 10, 12 in rows 18, 20, 22
// receive them. A margin of at least w lets every cell pixel find its place in the work buffer.
void cFontContainer::bordering(int w, bool keep) {
  if (_cell == nullptr || _work == nullptr) return;
  // Plain locals: byte stores could otherwise alias the members, which would be reloaded at
  // every pixel and keep the loops from running a row at a time.
  uint8_t* __restrict cellBuf = _cell;
  uint8_t* __restrict workBuf = _work;
  const int cw = _cellWidth, ch = _cellHeight, ww = _workWidth, wh = _workHeight;
  std::memset(workBuf, 0, static_cast<size_t>(ww) * wh);
  // Each inked pixel marks its eight neighbours, w apart, in the work buffer shifted by w; marks
  // outside the work buffer are dropped. A row's ink is found once, as 0/1 bytes, and ORed into
  // the work rows eight bytes at a time, with the ranges cut once per offset.
  static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  // Depends on the 1024 limit in openRender; raising that limit means enlarging this array too.
  uint8_t ink[2 * 1024];  // a cell is at most twice the largest size wide
  for (int y = 0; y < ch; ++y) {
    const uint8_t* cell = cellBuf + y * cw;
    bool any = false;
    for (int x = 0; x < cw; ++x) {
      ink[x] = static_cast<uint8_t>(cell[x] != 0);
      any |= cell[x] != 0;
    }
    if (!any) continue;
    for (const auto& o : kOffsets) {
      const int oy = w * (o[0] + 1), ox = w * (o[1] + 1);
      if (y + oy < 0 || y + oy >= wh) continue;
      // Without the cut at ww - ox, marks would run on into the next work row: cell and work both
      // 48 wide with ox 2 stop at x1 = 46.
      const int x0 = std::max(0, -ox), x1 = std::min(cw, ww - ox);
      if (x1 > x0) orBytes(workBuf + (y + oy) * ww + x0 + ox, ink + x0, x1 - x0);
    }
  }
  // Ink takes its grey; blank pixels take the mark at their place in the work buffer.
  const int bx1 = std::clamp(ww - w, 0, cw);
  const int bx0 = std::clamp(-w, 0, bx1);
  for (int y = 0; y < ch; ++y) {
    uint8_t* cell = cellBuf + y * cw;
    const int wy = y + w;
    const bool rowIn = wy >= 0 && wy < wh;
    const uint8_t* work = rowIn ? workBuf + wy * ww : nullptr;
    for (int x = 0; x < cw; ++x) {
      const uint8_t p = cell[x];
      cell[x] = p != 0 ? grayTable[p] : rowIn && x >= bx0 && x < bx1 ? work[x + w] : 0;
    }
  }
  if (keep) return;
  // Outline alone: the marks become full level and the glyph's own ink is removed. This works
  // because converted ink is at least 2, so a 1 can only be a mark.
  for (int i = 0; i < cw * ch; ++i) cellBuf[i] = cellBuf[i] == 1 ? 31 : 0;
}

// Ink at cell (10, 20) with g = 2 marks work (12, 20), which cell pixel (12, 18) picks up. As the
// cell is upside down, the shadow falls to the right and below in the finished line. Marking must
// finish before the second pass, which writes marks into the cell that would otherwise count as
// ink.
void cFontContainer::shadowing(int g) {
  if (_cell == nullptr || _work == nullptr) return;
  std::memset(_work, 0, static_cast<size_t>(_workWidth) * _workHeight);
  for (int y = 0; y < _cellHeight; ++y) {
    for (int x = 0; x < _cellWidth; ++x) {
      if (_cell[y * _cellWidth + x] == 0) continue;
      const int wx = x + g;
      if (wx < 0 || wx >= _workWidth) continue;
      _work[y * _workWidth + wx] = 1;
    }
  }
  for (int y = 0; y < _cellHeight; ++y) {
    for (int x = 0; x < _cellWidth; ++x) {
      uint8_t& p = _cell[y * _cellWidth + x];
      if (p != 0) {
        p = grayTable[p];
        continue;
      }
      const int wy = y + g;
      p = wy >= 0 && wy < _workHeight && x < _workWidth ? _work[wy * _workWidth + x] : 0;
    }
  }
}

// One line -----------------------------------------------------------------------------------

unsigned char* cFontContainer::renderOneLineUTF16(int& pitch, int& top, int& width, int& height, unsigned short* text) {
  const int X = _ppemX, B = _ppemY + 1;
  PIFree(_line);
  _lineRows = 2 * B;
  _line = static_cast<uint8_t*>(PIAllocClear(static_cast<uint32_t>(kLinePitch * _lineRows)));
  pitch = kLinePitch;
  top = -1;
  width = height = 0;
  if (_line == nullptr) return nullptr;
  const int base = 2 * B - B / 2 - GetScaledAscender();
  const int R = 2 * B - B / 2;
  int pen = 0;
  for (const unsigned short* c = text; c != nullptr && *c != 0 && pen < kLinePitch; ++c) {
    const int advance = renderOneUTF16(*c);
    if (_cell != nullptr) {
      // Takes back _originX, so the glyph's origin column falls on the pen; for the first glyph,
      // the cell columns left of it are dropped.
      const int left = pen - X / 2;
      // Cell rows 0 .. R - 1 upside down into line rows R .. 1, within both buffers.
      for (int r = 0; r < R && r < _cellHeight; ++r) {
        // At 24 pixels B is 25 and R is 38, so baseline row 16 lands in line row 22 and ascender
        // row 36 in line row 2.
        const int lineRow = R - r;
        if (lineRow < 0 || lineRow >= _lineRows) continue;
        for (int x = 0; x < _cellWidth; ++x) {
          const int lx = left + x;
          if (lx < 0 || lx >= kLinePitch) continue;
          const uint8_t v = _cell[r * _cellWidth + x];
          // Cells are wider than the usual advance and overlap, so blanks are skipped to keep the
          // previous glyph; where both have ink, the later one wins.
          if (v != 0) _line[lineRow * kLinePitch + lx] = v;
        }
      }
    }
    top = B / 2;
    pen += advance;
  }
  width = pen;
  // Extra room for the slant and the decoration: with base 18 and pen 100, italic adds 4, then 2
  // is added, giving 106, or 108 with a decoration set.
  if (_italic != 0) width += static_cast<int>(base * 0.268f);
  width += 2;
  if (_decoration != 0) width += 2;
  height = base;
  return _line;
}
