// _sFont: the engine's bitmap-font text object. A pen position, four corner colours, a scale,
// a writing direction and a font slot of a bitmap-font manager (_sFontManager). It measures
// characters and strings and turns each glyph into a textured quad of six vertices in the
// manager's vertex buffer and one draw item of the slot; the manager makes the primitives once
// a frame. The manager's matrix mode chooses the coordinates: any value but 0 is 2D screen
// space (y down), 0 is 3D (y up). Byte strings are read in the process-wide encoding
// _idEncoding; 2D strings carry the underline markup "$_" ("$$" is a "$").
//
// Every write goes through the manager's bounded positions: a glyph whose quad or queue entry
// does not fit is skipped, and nothing is ever written past a buffer.
//
// Units: zirn_font.cpp (measures, queue conversions, put forms), zirn_font_draw.cpp (quads,
// string layouts, underline bars).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/font/zirn_font_def.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_vector3d.h"

class _sFontGlyph;

class _sFont {
public:
  // One recorded underline (seven words: six numbers and the scene manager).
  struct Underline {
    float fX = 0.0f;
    float fY = 0.0f;
    float fZ = 0.0f;
    float fLength = 0.0f;
    float fThickness = 0.0f;
    uint32_t uColor = 0;
    _sSceneManager* pSceneManager = nullptr;  // the draw item's when recorded; not read here
  };

  // The encoding of every byte string of the bitmap-font text (_sFontDef::EncodingID).
  static int32_t _idEncoding;

  _sFont();
  virtual ~_sFont();

  _sFontManager* pManager = nullptr;
  uint32_t ulSlot = 0;
  bool bShadow = false;
  bool bVertical = false;
  _sSerial::_sVector3d position = {0.0f, 0.0f, 0.0f};
  uint32_t uCornerColor[4];  // colour words 0xAARRGGBB: top left, top right, bottom left, bottom right
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;
  _sFontManager::DrawItem drawItem;
  std::vector<Underline> underlines;
  float fUnderlineThickness = 2.0f;
  uint32_t uUnderlineColor = 0xFFFFFFFFu;

  // ---- Measures (nothing queued; code 0 or a character not in the font gives 0) ----
  float getMaxAscender() const;
  float getMaxHeight() const;
  float getKerningAmount(unsigned short first, unsigned short second) const;
  float getNextCharOffset(unsigned short code) const;
  float getCharWidth(unsigned short code) const;
  float getCharHeight(unsigned short code) const;
  // The quad relative to the pen: its size, and its top-left corner (top-right in vertical
  // writing), y by the manager's matrix mode. Unchanged outputs for code 0 or a missing glyph.
  void getCharLocateInfo(unsigned short code, _sSerial::_sVector2d& offset, _sSerial::_sVector2d& size) const;
  float getStringWidth(const unsigned short* text) const;
  float getStringWidth(const char* text) const;

  // ---- The manager's character queue ----
  // Convert text into destination, which must be the queue's write pointer, bounded by the
  // room left; the units written plus the terminator are counted. They return that count, or
  // the converter's result when it is 0 or negative (a text cut at the room, or none): nothing
  // is counted then.
  int setStringBySJIS(unsigned short* destination, const char* text);
  int setStringByEUC(unsigned short* destination, const char* text);
  int setStringByUTF8(unsigned short* destination, const char* text);
  // Copies the text (cut to the room left) to the write pointer and returns the copy; an empty
  // text copies nothing and returns the write pointer; null when the queue is full.
  unsigned short* setStringByUNICODE(const unsigned short* text);

  // ---- Drawing; none moves the stored pen ----
  float put(unsigned short code);
  float put(float x, float y, unsigned short code);
  float put(const unsigned short* text);
  float put(float x, float y, const unsigned short* text);
  float put(const char* text);
  float put(float x, float y, const char* text);
  float putFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  float putFormat(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  float registerCharacter(unsigned short code);
  float registerCharacter3D(unsigned short code);
  float registerString(const unsigned short* text);
  float registerString3D(const unsigned short* text);
  virtual void registerUnderlineVertices2D();
  virtual void registerUnderlineVertices3D();

protected:
  // The font of the slot, or null.
  _sFontDatabase* font() const;
  bool is2D() const { return pManager != nullptr && pManager->ulMatrixMode != 0; }
  // Looks the code up in the slot's font; false for code 0 or a character it lacks.
  bool lookUp(unsigned short code, _sFontGlyph* glyph) const;
  float advanceOf(const _sFontGlyph& glyph) const;
  // The six vertices of a glyph with an image at pen (px, py, pz), as the writing direction
  // and the coordinates (2D or 3D) lay them out.
  void buildQuad(const _sFontGlyph& glyph, float px, float py, float pz, bool twoD, uint8_t* out) const;
  // Takes room for the quad (and its shadow, moved by (2, shadowY) and shadowZ), copies them
  // in and registers their draw items on the page; false (nothing registered) without room.
  bool registerQuad(const uint8_t* quad, uint32_t page, float shadowY, float shadowZ);
  // The byte text converted into the queue by _idEncoding: the start of the stored copy, or
  // null when nothing was stored.
  unsigned short* storeBytes(const char* text);
  float layOut(const unsigned short* text);
  float glyphAt(unsigned short code, float px, float py, float pz, bool twoD);
  void underlineBars(bool twoD);
};
