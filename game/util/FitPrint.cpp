// The outline-text printer: attributes, text, alignment and the transform kept up to date.
#include "game/util/FitPrint.h"

#include <cstring>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/scene/zirn_scene_manager.h"

namespace {

_sSerial::_sMatrix34 translation(float x, float y, float z) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

}  // namespace

cFitPrint::cFitPrint() {
  mtxWorld = _sSerial::_sMatrix34::unit;
  mtxLocal = _sSerial::_sMatrix34::unit;
  mtxResult = _sSerial::_sMatrix34::unit;
  pFiTFont = new _sFiTFont(0);
  // Writes into the font object, so it has to follow its creation.
  setAttribute();
  pFiTFont->usSlot = usSlot;
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  pFiTFont->drawItem.pSceneManager = _sSceneManager::get(3);
}

cFitPrint::~cFitPrint() {
  delete[] strText;
  delete pFiTFont;
}

void cFitPrint::setText(const char* text) {
  if (text == nullptr) text = "";
  const size_t n = std::strlen(text);
  // slTextSize is the buffer's capacity with the terminator, not the text's length; a shorter text
  // reuses the buffer.
  if (strText == nullptr || slTextSize < 0 || static_cast<size_t>(slTextSize) < n + 1) {
    delete[] strText;
    strText = new char[n + 1];
    slTextSize = static_cast<int32_t>(n + 1);
  }
  std::memcpy(strText, text, n + 1);
  // Measuring is put off until calc(), so several changes in a frame cost one measurement.
  bTextChanged = true;
}

void cFitPrint::setAttribute() {
  pFiTFont->setAttribute(ulStyle, static_cast<uint32_t>(slWidth), static_cast<uint32_t>(slHeight), 0, 0,
                         static_cast<int32_t>(ulBold), ulOutline, outlineColor);
}

// align / 3 picks the horizontal shift (none, half, full width to the left) and align % 3 the
// vertical one. For align 5 with a 100 by 20 text that is 1 and 2, giving (-50, 20). Values above
// 8 would index past the tables and give no shift.
_sSerial::_sVector3d cFitPrint::alignOffset(uint32_t align, int32_t width, int32_t height) {
  if (align > 8) return {0, 0, 0};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float xs[3] = {0.0f, -w / 2, -w};
  const float ys[3] = {0.0f, h / 2, h};
  return {xs[align / 3], ys[align % 3], 0.0f};
}

void cFitPrint::setTextParam(const char* text, int32_t length, _sSerial::_sVector3d* out) {
  ++ulMeasureCount;
  // The encoding is shared by all fonts, so it is set again before each measurement in case other
  // code changed it.
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  pFiTFont->cacheByString(text, length > 0 ? static_cast<uint32_t>(length) : 0);
  int32_t w = 0, h = 0, top = 0, left = 0;
  pFiTFont->getBoundingInfoByString(text, w, h, top, left);
  if (out != nullptr) *out = alignOffset(ulAlign, w, h);
}

void cFitPrint::calc() {
  if (bAttributeChanged) {
    setAttribute();
    bAttributeChanged = false;
  }
  if (bTextChanged) {
    setTextParam(strText, slTextSize, &vecAlignOffset);
    bTextChanged = false;
    // The alignment offset is part of the matrix, so new text forces a rebuild even if nothing
    // moved.
    bMatrixChanged = true;
  }
  if (bMatrixChanged) {
    _sSerial::_sMatrix34 scale = _sSerial::_sMatrix34::unit;
    scale.m[0][0] = fScaleX;
    scale.m[1][1] = fScaleY;
    scale.m[2][2] = 0.0f;  // flattens z
    // The rightmost factor acts first: local transform, alignment, scale, position, world. The
    // alignment is therefore scaled with the text: an offset of -50 at fScaleX 2 moves it by -100.
    mtxResult = mtxWorld * translation(fPosX, fPosY, 0) * scale *
                translation(vecAlignOffset.x, vecAlignOffset.y, vecAlignOffset.z) * mtxLocal;
    pFiTFont->mtxTransform = mtxResult;
    bMatrixChanged = false;
  }
}

int32_t cFitPrint::draw() { return pFiTFont->putByString(strText, -1, nullptr); }

int32_t cFitPrint::draw(float x, float y) {
  // Works on a copy, so the shifts of repeated calls do not add up in mtxResult.
  _sSerial::_sMatrix34 m = mtxResult;
  const _sSerial::_sVector3d d = mtxResult.transformVector(_sSerial::_sVector3d{x, y, 0});
  m.m[0][3] += d.x;
  m.m[1][3] += d.y;
  m.m[2][3] += d.z;
  pFiTFont->mtxTransform = m;
  return draw();
}

// Draws a passing text without touching strText. The transform is built from the position and
// alignment alone, so the world, local and scale settings do not apply, and the text is measured
// again on each call.
int32_t cFitPrint::draw(float x, float y, const char* text) {
  _sSerial::_sVector3d offset = {0, 0, 0};
  setTextParam(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0, &offset);
  pFiTFont->mtxTransform = translation(x + offset.x, y + offset.y, offset.z);
  return pFiTFont->putByString(text, -1, nullptr);
}
