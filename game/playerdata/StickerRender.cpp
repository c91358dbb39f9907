// The sticker's background patterns, its text lines and their colour ramps.
#include "game/playerdata/StickerRender.h"

#include "game/playerdata/FontContainer.h"
#include "game/playerdata/TeamSticker.h"
#include "text/CodeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// Draws a team sticker as an image of 8-bit colour indices plus a table of the colours they stand
// for. render first calls setBG, which fills the image with a pattern and starts the table, then
// draws up to three text lines over it. Each drawn line appends its own ramp to the table, and
// _lutCount marks where the next one begins. Background, pixels and ramp must follow in that
// order, because the pixel indices are computed from the current _lutCount.
const int cStickerRender::ylayouttbl[18] = {24, 0, 0, 24, 0, 0, 8, 54, 0, 8, 54, 0, 5, 31, 72, 5, 31, 72};
// Like its two neighbours, this table is indexed by layout * 3 + line: six layouts of three lines
// each.
const int cStickerRender::fpointtbl[18] = {16, 0, 0, 47, 0, 0, 29, 29, 0, 29, 29, 0, 16, 29, 16, 16, 29, 16};
const int cStickerRender::fgaptbl[18] = {2, 0, 0, 3, 0, 0, 2, 2, 0, 2, 2, 0, 2, 2, 2, 2, 2, 2};

cStickerRender::cStickerRender()
    : _image(new uint8_t[kWidth * kHeight]()), _lut(new uint32_t[256]()), _fonts{} {}

cStickerRender::~cStickerRender() {
  delete[] _image;
  delete[] _lut;
}

void cStickerRender::getStickerSize(int& w, int& h) {
  w = kWidth;
  h = kHeight;
}

void cStickerRender::setFontFile(int slot, const char* path) {
  if (slot < 0 || slot >= kFontSlots) return;
  std::memset(_fonts[slot], 0, kPathSize);
  // The slot was zeroed first and the last byte is never written, so the path is always
  // terminated. A null path leaves the slot empty, and render skips lines that use it.
  if (path != nullptr) std::strncpy(_fonts[slot], path, kPathSize - 1);
}

cStickerRender::Color cStickerRender::getColor(unsigned long rgb) {
  return {static_cast<int32_t>((rgb >> 16) & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
          static_cast<int32_t>(rgb & 0xFF)};
}

// Red lands in the top byte and the lowest byte stays 0: 0x112233 becomes 0x11223300.
uint32_t cStickerRender::Color2Lut(const Color& c) {
  return (static_cast<uint32_t>(c.red) & 0xFF) << 24 | (static_cast<uint32_t>(c.green) & 0xFF) << 16 |
         (static_cast<uint32_t>(c.blue) & 0xFF) << 8;
}

// Integer blend that returns a at t = 0 and b at t = n. From 0 to 255, step 12 of 23 gives 133.
int cStickerRender::lerp(int a, int b, int t, int n) { return n == 0 ? a : (b * t + (n - t) * a) / n; }

// Restarts the colour table, so it has to run before any text line. An unknown type leaves the
// whole image at index 0.
void cStickerRender::setBG(int type, unsigned long c0, unsigned long c1, unsigned long c2) {
  _lut[0] = 0;
  _lutCount = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int index = 0;
      switch (type) {
        case 1:
          index = 1;
          break;
        case 2:
        case 3:
          // Spreads the rows over the 48 ramp entries: row 0 gets index 1 and row 95 gets 48.
          index = (y * 47) / 95 + 1;
          break;
        case 4: {
          // Diamond rings around the point (128, 48). The centre gets index 1; at pixel (0, 0) d
          // is 1.375, which gives 43 and so index 44.
          const float d = std::fabs(static_cast<float>(x - 128)) / 128.0f + std::fabs(static_cast<float>(y - 48)) / 128.0f;
          const int i = std::clamp(static_cast<int>(d * 47.0f / 1.5f), 0, 47);
          index = i + 1;
          break;
        }
        case 5: {
          const float u = static_cast<float>(x - 128) / 128.0f;
          const float v = static_cast<float>(y - 48) / 48.0f;
          const int t = std::min(static_cast<int>(std::fabs(v - u) / 2.0f * 23.0f), 23);
          // Diagonal blend: index 25 lies on the line u = v, lower indices on one side and higher
          // on the other, within 2 to 48.
          index = u < v ? 25 - t : 25 + t;
          break;
        }
        default:
          index = 0;
          break;
      }
      _image[y * kWidth + x] = static_cast<uint8_t>(index);
    }
  }
  auto ramp = [&](unsigned long from, unsigned long to, int t, int n) {
    const Color a = getColor(from), b = getColor(to);
    return Color2Lut({lerp(a.red, b.red, t, n), lerp(a.green, b.green, t, n), lerp(a.blue, b.blue, t, n)});
  };
  if (type == 1) {
    _lut[1] = Color2Lut(getColor(c0));
    _lutCount = 2;
  } else if (type == 2) {
    for (int k = 0; k < 48; ++k) _lut[k + 1] = ramp(c0, c1, k, 47);
    _lutCount = 49;
  } else if (type >= 3 && type <= 5) {
    // Two ramps of 24 entries meet in the middle, so entries 24 and 25 both hold c1.
    for (int k = 0; k < 24; ++k) _lut[k + 1] = ramp(c0, c1, k, 23);
    for (int k = 24; k < 48; ++k) _lut[k + 1] = ramp(c1, c2, k - 24, 23);
    _lutCount = 49;
  }
}

// Copies text pixels into the image, clipped to its edges. size and src are changed in place for
// the caller too, and a negative bitsRows means no limit on the rows.
void cStickerRender::bitblt(Point& dst, Point& src, Point& size, int pitch, unsigned char* bits, int bitsRows) {
  if (bits == nullptr) return;
  // Turns the top offset into extra rows: the copy starts at buffer row 0 and covers top plus
  // height rows.
  size.y += src.y;
  src.y = 0;
  if (bitsRows >= 0) size.y = std::min(size.y, bitsRows);
  // A text line may bring no more than a pitch of columns.
  const int columns = std::min(size.x, pitch - src.x);
  for (int i = 0; i < size.y; ++i) {
    const int y = dst.y + i;
    if (y < 0 || y >= kHeight) continue;
    for (int j = 0; j < columns; ++j) {
      const int x = dst.x + j;
      if (x < 0 || x >= kWidth || src.x + j < 0) continue;
      const uint8_t v = bits[pitch * i + src.x + j];
      // A value of 0 is transparent. With _lutCount at 49, value 1 becomes index 49 and 31 becomes
      // 79, the range that render fills with the line's ramp afterwards.
      if (v != 0) _image[y * kWidth + x] = static_cast<uint8_t>(std::min(v + _lutCount - 1, 255));
    }
  }
}

void cStickerRender::render(sStickerConfig& cfg) {
  setBG(cfg.bgType, cfg.bgColor[0], cfg.bgColor[1], cfg.bgColor[2]);
  // The clamp keeps layout * 3 + k at 17 or below, inside the 18-entry tables.
  const int layout = std::clamp(cfg.layout, 0, 5);
  for (int k = 0; k < 3; ++k) {
    const sStickerConfig::Line& line = cfg.line[k];
    if (line.enabled == 0 || line.font < 0 || line.font >= kFontSlots || _fonts[line.font][0] == '\0') continue;
    // Raised failures skip the line; its container goes with it.
    try {
      std::unique_ptr<cFontContainer> font(new cFontContainer);
      if (!font->open(_fonts[line.font])) continue;
      font->setPointSize(fpointtbl[layout * 3 + k]);
      font->setFontAttributes(line.italic != 0, line.bold != 0);
      font->setDecorationMode(line.decoration);
      font->setDecorationBufferMargin(16);
      font->setShadowingGap(fgaptbl[layout * 3 + k]);
      font->setBorderingWidth(1);
      unsigned short text[64];
      char bytes[65];
      std::memcpy(bytes, line.text, 64);
      // Terminates the copy even when the text uses all 64 bytes.
      bytes[64] = '\0';
      dastel::CodeUtils::convertStrSJIStoUCS2(text, bytes, 64);
      font->openRender();
      int pitch = 0, top = 0, width = 0, height = 0;
      unsigned char* bits = font->renderOneLineUTF16(pitch, top, width, height, text);
      // Negative alignment starts at column 3, zero centres, and positive ends at column 252: a
      // width of 100 then starts at 152.
      int x = line.align < 0 ? 3 : line.align == 0 ? (kWidth - width) / 2 : 252 - width;
      int y = ylayouttbl[layout * 3 + k] - (line.decoration != 0 ? 2 : 0);
      Point dst = {x, y}, src = {0, top}, size = {width, height};
      bitblt(dst, src, size, pitch, bits, font->getLineRows());
      font->closeRender();
      // The line's ramp: its background colour, then 30 steps to its foreground colour.
      if (_lutCount + 31 <= 256) {
        const Color fg = getColor(line.fgColor), bg = getColor(line.bgColor);
        _lut[_lutCount] = Color2Lut(bg);
        for (int j = 1; j <= 30; ++j) {
          // Step j weighs the foreground by j and the background by 31 - j: from 0 to 255, step 15
          // gives 123 and step 30 gives 246.
          _lut[_lutCount + j] = Color2Lut({(fg.red * j + bg.red * (31 - j)) / 31, (fg.green * j + bg.green * (31 - j)) / 31,
                                           (fg.blue * j + bg.blue * (31 - j)) / 31});
        }
        _lutCount += 31;
      }
    } catch (int) {
      continue;
    }
  }
}
