// cFitPrint: one string drawn with an outline-font text object on the 2D scene manager. It
// owns the text object and a copy of the string, keeps the text attributes, an alignment code,
// a position, a scale and two transforms, and recomputes the text object's attributes, the
// alignment offset and the final transform in calc() only after the owner raised the matching
// flag. The ending and staff-roll screens embed it.
//
// Alignment code: column by code / 3 (0 left, 1 centre, 2 right: x offset 0, -W / 2, -W), row
// by code mod 3 (y offset 0, H / 2, H), W and H the measured size; codes above 8 give none.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"

class _sFiTFont;

class cFitPrint {
public:
  cFitPrint();
  ~cFitPrint();
  cFitPrint(const cFitPrint&) = delete;
  cFitPrint& operator=(const cFitPrint&) = delete;

  // Copies the text; the buffer is made anew, exactly large enough, when it cannot hold it.
  void setText(const char* text);
  void setAttribute();
  // Caches and measures length bytes of text (Shift-JIS) and writes the alignment offset.
  void setTextParam(const char* text, int32_t length, _sSerial::_sVector3d* out);
  void calc();
  int32_t draw();
  int32_t draw(float x, float y);
  int32_t draw(float x, float y, const char* text);
  int32_t draw(const char* text) { return draw(0.0f, 0.0f, text); }

  // The alignment offset of a measured size.
  static _sSerial::_sVector3d alignOffset(uint32_t align, int32_t width, int32_t height);

  _sFiTFont* pFiTFont = nullptr;
  bool bAttributeChanged = false;
  bool bTextChanged = true;
  bool bMatrixChanged = true;
  char* strText = nullptr;
  int32_t slTextSize = -1;
  uint32_t ulAlign = 0;
  _sSerial::_sVector3d vecAlignOffset = {0, 0, 0};
  uint16_t usSlot = 0;
  uint32_t ulStyle = 1;
  int32_t slWidth = 10;
  int32_t slHeight = 10;
  uint32_t ulBold = 2;
  uint32_t ulOutline = 2;
  _sSerial::_sColor8 outlineColor = {0xFF000000u};
  // Kept for the owner; the print's operations do not read them.
  uint32_t ulUserWord[3] = {2, 2, 0};
  _sSerial::_sColor8 userColor[2] = {{0xFFFFFFFFu}, {0xFF000000u}};
  uint32_t ulUserValue = 128;
  float fPosX = 0;
  float fPosY = 0;
  float fScaleX = 1;
  float fScaleY = 1;
  _sSerial::_sMatrix34 mtxWorld;
  _sSerial::_sMatrix34 mtxLocal;
  _sSerial::_sMatrix34 mtxResult;

  // Texts measured so far (setTextParam calls).
  uint32_t getMeasureCount() const { return ulMeasureCount; }

private:
  uint32_t ulMeasureCount = 0;
};
