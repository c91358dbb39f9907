// cStickerRender: one team sticker into an 8-bit indexed image of 256 x 96 pixels with its own
// colour table: a background pattern in one, two or three colours and up to three lines of
// outline-font text (cFontContainer), each with its own colour ramp. Index 0 is transparent.
#pragma once

#include <cstdint>

struct sStickerConfig;

class cStickerRender {
public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 96;
  static constexpr int kFontSlots = 10;
  static constexpr int kPathSize = 4096;
  static const int ylayouttbl[18];
  static const int fpointtbl[18];
  static const int fgaptbl[18];

  struct Point {
    int32_t x;
    int32_t y;
  };
  struct Color {
    int32_t red;
    int32_t green;
    int32_t blue;
  };

  cStickerRender();
  ~cStickerRender();
  cStickerRender(const cStickerRender&) = delete;
  cStickerRender& operator=(const cStickerRender&) = delete;

  static void getStickerSize(int& w, int& h);
  void setFontFile(int slot, const char* path);
  static Color getColor(unsigned long rgb);
  static uint32_t Color2Lut(const Color& c);
  static int lerp(int a, int b, int t, int n);
  void setBG(int type, unsigned long c0, unsigned long c1, unsigned long c2);
  // Copies a text bitmap into the image; bitsRows (when not negative) bounds the rows of bits
  // that may be read.
  void bitblt(Point& dst, Point& src, Point& size, int pitch, unsigned char* bits, int bitsRows = -1);
  void render(sStickerConfig& cfg);

  const uint8_t* getImage() const { return _image; }
  uint8_t pixel(int x, int y) const { return _image[y * kWidth + x]; }
  const uint32_t* getColorTable() const { return _lut; }
  int getColorCount() const { return _lutCount; }
  const char* getFontFile(int slot) const { return slot >= 0 && slot < kFontSlots ? _fonts[slot] : nullptr; }

private:
  uint8_t* _image;
  uint32_t* _lut;
  int _lutCount = 0;
  char _fonts[kFontSlots][kPathSize];
};
