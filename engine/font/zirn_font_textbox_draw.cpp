// The text box's drawing: character quads placed through the box transform, colour and
// underline markers, rows and columns.
#include <cstring>

#include "engine/font/zirn_font_glyph.h"
#include "engine/font/zirn_font_textbox.h"
#include "engine/font/zirn_font_textbox_local.h"
#include "text/Glyph.h"

// Turns the rows and columns found by the layout into character quads and underline records. The
// horizontal path calls start once, drawRow for each row and then close; the vertical one uses
// start and drawColumn without close. Both draw functions set box.position before each character,
// because characterQuad reads the pen from there, and advance their pen by the width it returns.
// State carries an open underline from row to row.
float _sFontTextBox::characterQuad(unsigned short c, bool twoD) {
  _sFontGlyph g;
  if (!lookUp(c, &g)) return 0.0f;
  // A glyph without a texture queues no quad but still moves the pen; a failed lookup moves it by
  // 0.
  if (g.pTexture == nullptr) return static_cast<float>(g.pGlyph->cell_inc_x) * fScaleX;
  uint8_t quad[_sFontManager::kQuadBytes];
  buildQuad(g, 0.0f, 0.0f, position.z, twoD, quad);
  // About the box centre: moved to the pen relative to the centre, transformed, moved back.
  const float hw = fBoxWidth / 2.0f, hh = fBoxHeight / 2.0f;
  // The y terms change sign in 3D, where y grows upwards. With an identity mtxBox the half sizes
  // cancel: width 200, pen 30 and fBoxX 10 give tx -70 and ox 110, so x moves by 40.
  const float tx = position.x - hw, ty = twoD ? position.y - hh : position.y + hh;
  const float ox = hw + fBoxX, oy = twoD ? hh + fBoxY : -hh + fBoxY;
  for (int i = 0; i < 6; ++i) {
    uint8_t* v = quad + i * _sFontManager::kVertexBytes;
    _sSerial::_sVector3d p;
    // The position is the first 12 bytes of a vertex; memcpy is used because the byte buffer may
    // not be aligned for floats.
    std::memcpy(&p, v, 12);
    p.x += tx;
    p.y += ty;
    p = mtxBox.transformPoint(p);
    p.x += ox;
    p.y += oy;
    std::memcpy(v, &p, 12);
  }
  registerQuad(quad, g.pGlyph->page, twoD ? 2.0f : -2.0f, twoD ? 0.01f : -1.0f);
  return advanceOf(g);
}

float _sFontTextBox::registerCharacter(unsigned short c) { return characterQuad(c, true); }

float _sFontTextBox::registerCharacter3D(unsigned short c) { return characterQuad(c, false); }

namespace textbox_local {

namespace {

_sFont::Underline startUnderline(const _sFontTextBox& box, const State& s, float penX, float y) {
  _sFont::Underline u;
  u.fX = penX + box.fBoxX;
  u.fY = s.twoD ? y + box.fBoxY + s.ascent + 4.0f : y + box.fBoxY - s.ascent - 4.0f;
  u.fZ = box.fBoxZ + 0.01f;
  u.fLength = 0.0f;
  u.fThickness = box.fUnderlineThickness;
  u.uColor = s.colour;
  u.pSceneManager = s.sceneManager;
  return u;
}

// Queues the character and draws it at the pen; its advance. A character the queue refuses is
// not drawn, but takes its place.
float drawCharacter(_sFontTextBox& box, const State& s, unsigned short c) {
  if (box.pManager == nullptr || !box.pManager->putCharacter(c)) return box.getNextCharOffset(c);
  return s.twoD ? box.registerCharacter(c) : box.registerCharacter3D(c);
}

}  // namespace

State start(_sFontTextBox& box) {
  State s;
  s.twoD = box.pManager != nullptr && box.pManager->ulMatrixMode != 0;
  s.ascent = box.getMaxAscender();
  s.colour = box.uUnderlineColor;
  s.sceneManager = box.drawItem.pSceneManager;
  return s;
}

void close(_sFontTextBox& box, State& s) {
  // An underline still open must join the list before the bars are built below, or it would not be
  // drawn.
  if (s.underlineOn) box.underlines.push_back(s.open);
  s.underlineOn = false;
  if (s.twoD) {
    box.registerUnderlineVertices2D();
  } else {
    box.registerUnderlineVertices3D();
  }
}

void drawRow(_sFontTextBox& box, State& s, const unsigned short* start, const unsigned short* end, float x, float y,
             bool lastOfLine) {
  float penX = x;
  unsigned short previous = 0;
  if (s.underlineOn) {
    // The underline goes on from the previous row: one record per row.
    box.underlines.push_back(s.open);
    // Overwrites s.open, so the push above must come first or the length gathered so far is lost.
    s.open = startUnderline(box, s, penX, y);
  }
  const float spacing = box.fSpacingX * box.fScaleX;
  for (const unsigned short* p = start; p < end; ++p) {
    const unsigned short u = *p;
    if (u == _sFontTextBox::kCOLOR_MARKER) {
      // The mask keeps the index inside the 16 palette entries (0x13 gives 3); a marker that ends
      // the row selects entry 0.
      const unsigned short index = p + 1 < end ? static_cast<unsigned short>(p[1] & 15) : 0;
      for (int k = 0; k < 4; ++k) box.uCornerColor[k] = box.ulColorPalette[index][k];
      ++p;
      continue;
    }
    if (u == _sFontTextBox::kUNDERLINE_MARKER) {
      if (!s.underlineOn) {
        s.open = startUnderline(box, s, penX, y);
      } else {
        box.underlines.push_back(s.open);
      }
      s.underlineOn = !s.underlineOn;
      continue;
    }
    // Markers leave previous alone, so a pair of characters split by a colour change is still
    // kerned.
    const float k = box.getKerningAmount(previous, u);
    box.position = {penX, y, box.fBoxZ};
    const float a = drawCharacter(box, s, u);
    const float step = a + k + spacing;
    penX += step;
    if (s.underlineOn) s.open.fLength += step;
    previous = u;
  }
  if (lastOfLine && s.underlineOn) {
    box.underlines.push_back(s.open);
    s.open = startUnderline(box, s, penX, y);
  }
}

void drawColumn(_sFontTextBox& box, State& s, const unsigned short* start, const unsigned short* end, float length,
                float x) {
  // A negative slAlign counts as 0; its remainder could be negative and would fall into the last
  // case below.
  const int inColumn = box.slAlign >= 0 ? box.slAlign % 3 : 0;
  // With a box height of 200 and a length of 140 the offset is 0, 30 or 60.
  const float offset = inColumn == 0 ? 0.0f : inColumn == 1 ? (box.fBoxHeight - length) / 2.0f : box.fBoxHeight - length;
  const float down = s.twoD ? 1.0f : -1.0f;
  float penY = down * offset;
  const float spacing = box.fSpacingY * box.fScaleY;
  for (const unsigned short* p = start; p < end; ++p) {
    const unsigned short u = *p;
    if (u == _sFontTextBox::kCOLOR_MARKER) {
      const unsigned short index = p + 1 < end ? static_cast<unsigned short>(p[1] & 15) : 0;
      for (int k = 0; k < 4; ++k) box.uCornerColor[k] = box.ulColorPalette[index][k];
      ++p;
      continue;
    }
    box.position = {x, penY, box.fBoxZ};
    const float a = drawCharacter(box, s, u);
    // No kerning is added, just as columnsPass measures length without it.
    penY += down * (a + spacing);
  }
}

}  // namespace textbox_local
