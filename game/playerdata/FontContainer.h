// cFontContainer: one line of UCS-2 text into an 8-bit bitmap of ink levels 0..31 with one of
// three decorations (a one-pixel border, a hollow outline or a drop shadow), through the
// outline font scaler on a FiT or FiT1K font file loaded whole into memory. The sticker
// renderer opens one per text line.
//
// Failures inside open and openRender are raised as integer codes (open: 2 the font object, 3
// the parse or the scaler; openRender: 1 to 7, the buffer or record that could not be made),
// the one place of the game that throws: the sticker renderer catches them per line. What was
// made stays owned by the container and goes with closeRender, close or the destructor.
//
// The swept-bitmap device below is the rasteriser's output for this renderer: it writes 8-bit
// coverage into the glyph cell, rows from the bottom up, and never outside the cell.
#pragma once

#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/ffStemHint.h"

#include <cstdint>

struct tagCfAccessor;
struct tagCfFont;
struct tagCfScaler;

// The swept-bitmap device: its callback table and its state.
struct sSweptPixState {
  SweptPixelMap map;
  uint8_t* buffer;
  int32_t pitch;
  int32_t size;  // bytes of the buffer
  int16_t originX;
  int16_t originY;
  int32_t index;
  bool invert;
};

extern const SweptPixelMapFuncs sgSweptBitmap;

void fSweptPix_ct(sSweptPixState* state, uint8_t* buffer, int32_t pitch, int32_t size, int16_t originX,
                  int16_t originY, bool invert);
void fSweptPixPointPixel(SweptPixelMap* state, int16_t x, int16_t y);
void fSweptPixSkipPixels(SweptPixelMap* state, int32_t n);
void fSweptPixSetGrayScale(SweptPixelMap* state, int32_t g);
void fSweptPixOnPixel(SweptPixelMap* state);
bool fSweptPixIsOn(SweptPixelMap* state);
void fSweptPix_dt(SweptPixelMap* state);

class cFontContainer {
public:
  enum { kFONT_FIT = 0, kFONT_FIT1K = 1 };
  enum { kDECO_BORDER = 0, kDECO_OUTLINE = 1, kDECO_SHADOW = 2 };
  static constexpr int kLinePitch = 512;
  // Ink level of a coverage value: 0 for none, else 2 + 2 (c - 1) / 17 (1 marks decoration).
  static const uint8_t grayTable[256];

  cFontContainer();
  ~cFontContainer();
  cFontContainer(const cFontContainer&) = delete;
  cFontContainer& operator=(const cFontContainer&) = delete;

  bool open(const char* path);
  // The same over a file image the container copies (tests, fuzzing).
  bool openMemory(const void* image, uint32_t size);
  void close();
  void setPointSize(long size);
  void setFontAttributes(bool italic, bool bold);
  void setDecorationMode(int mode);
  void setShadowingGap(int gap);
  void setBorderingWidth(int width);
  void setDecorationBufferMargin(int margin);

  int openRender();
  // The glyph into the cell buffer; its advance in pixels, or -1 without a glyph.
  int renderOneUTF16(unsigned short ch);
  // The whole line into the line buffer (pitch 512, 2 (ppem y + 1) rows), which it returns.
  unsigned char* renderOneLineUTF16(int& pitch, int& top, int& width, int& height, unsigned short* text);
  void closeRender();

  int GetDefaultEncoding() const;
  int GetUnitsPerEM() const;
  int GetAscender() const;
  int GetScaledAscender() const;
  void GetPPEMs(int& x, int& y) const;
  const char* GetFontName() const;
  unsigned char* getCellBuffer() { return _cell; }
  int getCellWidth() const { return _cellWidth; }
  int getCellHeight() const { return _cellHeight; }
  // Rows of the line buffer.
  int getLineRows() const { return _lineRows; }

  // The decorations on the cell (public for the tests).
  void bordering(int width, bool keep);
  void shadowing(int gap);

private:
  void releaseRender();

  int _kind = kFONT_FIT;
  tagCfAccessor* _pAccessor = nullptr;
  tagCfFont* _pFont = nullptr;
  tagCfScaler* _pScaler = nullptr;
  int16_t _ppemX = 0, _ppemY = 0;
  int16_t _sizeX2 = 0, _sizeY2 = 0;  // each pixel size minus 2
  uint8_t* _cell = nullptr;
  uint8_t* _work = nullptr;
  uint8_t* _line = nullptr;
  f_dy_ar _points{};
  bool _pointsMade = false;
  tagCgOutline _outline{};
  bool _outlineMade = false;
  tagCgStemHint _stemHint{};
  bool _stemHintMade = false;
  f_dy_ar _edges{};
  bool _edgesMade = false;
  bool _accessorOpen = false;
  uint8_t* _image = nullptr;
  uint32_t _imageSize = 0;
  long _pointX = 0, _pointY = 0;
  uint8_t _italic = 0, _bold = 0;
  int32_t _decoration = kDECO_BORDER;
  int _shadowGap = 2;
  int _borderWidth = 1;
  int _margin = 10;
  int _cellWidth = 0, _cellHeight = 0;
  int _workWidth = 0, _workHeight = 0;
  int _lineRows = 0;
  int16_t _originX = 0, _originY = 0;
};
