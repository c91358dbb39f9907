// The bitmap-font text object's drawing: glyph quads, the string layouts with the underline
// markup, and the underline bars.
#include <cstring>

#include "engine/font/zirn_font.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_glyph.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

// Fills one 24-byte vertex: position at byte 0, colour at 12, texture coordinates at 16. Copying
// with memcpy means p needs no float alignment.
void putVertex(uint8_t* p, float x, float y, float z, uint32_t colour, float u, float v) {
  const float position[3] = {x, y, z};
  std::memcpy(p, position, 12);
  std::memcpy(p + 12, &colour, 4);  // the colour word as it is
  const float uv[2] = {u, v};
  std::memcpy(p + 16, uv, 8);
}

void putBarVertex(uint8_t* p, float x, float y, float z, uint32_t colour) {
  const float position[3] = {x, y, z};
  std::memcpy(p, position, 12);
  std::memcpy(p + 12, &colour, 4);
}

constexpr unsigned short kEscape = '$';

}  // namespace

// The glyph must already have passed lookUp and have a texture, because the slot's font and
// g.pGlyph are read without a check. out must hold six vertices, 144 bytes.
void _sFont::buildQuad(const _sFontGlyph& g, float px, float py, float pz, bool twoD, uint8_t* out) const {
  const dastel::Database* db = font()->pDatabase;
  const float a = static_cast<float>(db->max_ascent), m = static_cast<float>(db->glyph_margin);
  const float ox = static_cast<float>(g.pGlyph->origin_x), oy = static_cast<float>(g.pGlyph->origin_y);
  const float down = twoD ? 1.0f : -1.0f;  // y of the next row on the screen
  float x0, x1, y0, y1;
  // Texture coordinates of the corners top left, top right, bottom left, bottom right.
  float tu[4], tv[4];
  if (!bVertical) {
    const float w = static_cast<float>(g.usWidth) * fScaleX, h = static_cast<float>(g.usHeight) * fScaleY;
    x0 = px + fScaleX * (ox - m);
    x1 = x0 + w;
    // With max_ascent 20, margin 1, origin_y 5, scale 1 and the pen at y 100, the top edge is 100
    // + (20 - 6) = 114 in 2D and 86 in 3D. The sign in down is the only difference between the two
    // spaces.
    y0 = py + down * fScaleY * (a - (m + oy));
    y1 = y0 + down * h;
    const float u[4] = {g.fU, g.fU + g.fUWidth, g.fU, g.fU + g.fUWidth};
    const float v[4] = {g.fV, g.fV, g.fV + g.fVHeight, g.fV + g.fVHeight};
    std::memcpy(tu, u, sizeof tu);
    std::memcpy(tv, v, sizeof tv);
  } else {
    // The image turned a quarter turn clockwise.
    const float w = static_cast<float>(g.usHeight) * fScaleX, h = static_cast<float>(g.usWidth) * fScaleY;
    // Here the pen marks the right side and the image's rows run leftwards: with the numbers 20, 1
    // and 5 and px 100, the right edge is 100 - (20 - 6) = 86, and x0 lies one scaled image height
    // to its left.
    x1 = px - fScaleX * (a - (oy + m));
    x0 = x1 - w;
    y0 = py + down * fScaleY * (ox - m);
    y1 = y0 + down * h;
    // Turned clockwise, the top left corner shows the image's bottom left and the top right corner
    // shows its top left, so u varies down the quad and v across it.
    const float u[4] = {g.fU, g.fU, g.fU + g.fUWidth, g.fU + g.fUWidth};
    const float v[4] = {g.fV + g.fVHeight, g.fV, g.fV + g.fVHeight, g.fV};
    std::memcpy(tu, u, sizeof tu);
    std::memcpy(tv, v, sizeof tv);
  }
  // Positions, texture coordinates and uCornerColor share one corner order, so a single index from
  // kOrder picks all three.
  const float cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
  // Two triangles: top right, top left, bottom left; bottom right, top right, bottom left.
  static constexpr int kOrder[6] = {1, 0, 2, 3, 1, 2};
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    putVertex(out + i * _sFontManager::kVertexBytes, cx[c], cy[c], pz, uCornerColor[c], tu[c], tv[c]);
  }
}

// Room for shadow and glyph is requested in one call, so either both are stored or neither is. On
// refusal drawItem is left unchanged.
bool _sFont::registerQuad(const uint8_t* quad, uint32_t page, float shadowY, float shadowZ) {
  if (pManager == nullptr) return false;
  const uint32_t quads = bShadow ? 2 : 1;
  uint8_t* room = pManager->getVerticesPtr(ulSlot, quads);
  if (room == nullptr) return false;
  // Only the quad count, page and vertex pointer are set per glyph; the scene manager, sort group
  // and blend mode stay as the user of the object left them.
  drawItem.ulQuadNumber = 1;
  drawItem.ulPage = page;
  if (bShadow) {
    // The shadow first: the glyph moved by (2, shadowY, shadowZ), black with each corner's alpha.
    std::memcpy(room, quad, _sFontManager::kQuadBytes);
    // The shadow is edited in place inside the vertex buffer, which leaves quad intact for the
    // second copy below.
    for (int i = 0; i < 6; ++i) {
      uint8_t* v = room + i * _sFontManager::kVertexBytes;
      float p[3];
      uint32_t colour;
      std::memcpy(p, v, 12);
      std::memcpy(&colour, v + 12, 4);
      p[0] += 2.0f;
      p[1] += shadowY;
      p[2] += shadowZ;
      // Keeps the alpha byte alone: 0x80FF8040 becomes 0x80000000.
      colour &= 0xFF000000u;
      std::memcpy(v, p, 12);
      std::memcpy(v + 12, &colour, 4);
    }
    drawItem.pVertices = room;
    // The slot stores a copy of the item, so drawItem can be pointed at the glyph's own quad right
    // afterwards.
    pManager->registerVertices(drawItem, ulSlot);
    room += _sFontManager::kQuadBytes;
  }
  std::memcpy(room, quad, _sFontManager::kQuadBytes);
  drawItem.pVertices = room;
  pManager->registerVertices(drawItem, ulSlot);
  return true;
}

// The result of registerQuad is ignored on purpose of layout: a glyph without an image, or one
// that finds no room, still returns its advance, so the text after it keeps its place. The
// shadow's y offset changes sign with the space, which puts it lower on the screen in both.
float _sFont::glyphAt(unsigned short code, float px, float py, float pz, bool twoD) {
  _sFontGlyph g;
  if (!lookUp(code, &g)) return 0.0f;
  if (g.pTexture != nullptr) {
    uint8_t quad[_sFontManager::kQuadBytes];
    buildQuad(g, px, py, pz, twoD, quad);
    registerQuad(quad, g.pGlyph->page, twoD ? 2.0f : -2.0f, twoD ? 0.01f : -0.01f);
  }
  return advanceOf(g);
}

float _sFont::registerCharacter(unsigned short code) { return glyphAt(code, position.x, position.y, position.z, true); }

float _sFont::registerCharacter3D(unsigned short code) {
  return glyphAt(code, position.x, position.y, position.z, false);
}

// Lays the text out from the stored position using a local pen. "a$_bc$_d" draws abcd with one bar
// under b and c. The cell increments are summed unscaled and multiplied by the step once at the
// end.
float _sFont::registerString(const unsigned short* text) {
  if (text == nullptr) return 0.0f;
  const float step = bVertical ? fScaleY : fScaleX;
  const float ascender = getMaxAscender();
  float pen = position.x;
  float sum = 0.0f;
  bool on = false;
  Underline open;
  for (const unsigned short* p = text; *p != 0; ++p) {
    unsigned short c = *p;
    // A "$" that ends the text is no markup and is drawn as a character. Reading p[1] stays within
    // the text because *p is not the terminator.
    if (c == kEscape && p[1] != 0) {
      if (p[1] == '_') {
        // The first "$_" only notes where the bar starts; its length grows with each following
        // advance, and the next "$_" stores it with the colour then set.
        if (!on) {
          open = Underline();
          open.fX = pen;
          open.fY = position.y + ascender + 4.0f;
          open.fZ = position.z + 0.01f;
          open.fThickness = fUnderlineThickness;
        } else {
          open.uColor = uUnderlineColor;
          open.pSceneManager = drawItem.pSceneManager;
          underlines.push_back(open);
        }
        on = !on;
        ++p;
        continue;
      }
      // The increment drops the first "$" and the loop steps past the second, so "$$_" draws "$"
      // and then a plain "_". A "$" before any other character is drawn as it is.
      if (p[1] == kEscape) c = *++p;
    }
    _sFontGlyph g;
    // A character the font lacks moves neither the pen nor the open bar.
    if (!lookUp(c, &g)) continue;
    const float advance = fScaleX * static_cast<float>(g.pGlyph->cell_inc_x);
    glyphAt(c, pen, position.y, position.z, true);
    if (on) open.fLength += advance;
    pen += advance;
    sum += static_cast<float>(g.pGlyph->cell_inc_x);
  }
  // An underline still open at the end of the text is closed there.
  if (on) {
    open.uColor = uUnderlineColor;
    open.pSceneManager = drawItem.pSceneManager;
    underlines.push_back(open);
  }
  registerUnderlineVertices2D();
  return step * sum;
}

// Unlike the 2D layout, this reads no markup: "$" and "_" are looked up like other characters, and
// no underline is recorded.
float _sFont::registerString3D(const unsigned short* text) {
  if (text == nullptr) return 0.0f;
  const float step = bVertical ? fScaleY : fScaleX;
  float pen = position.x;
  float sum = 0.0f;
  for (const unsigned short* p = text; *p != 0; ++p) {
    _sFontGlyph g;
    if (!lookUp(*p, &g)) continue;
    glyphAt(*p, pen, position.y, position.z, false);
    pen += fScaleX * static_cast<float>(g.pGlyph->cell_inc_x);
    sum += static_cast<float>(g.pGlyph->cell_inc_x);
  }
  return step * sum;
}

// Turns the recorded underlines into bars of six vertices. In 2D a bar without length, as "$_$_"
// records, is skipped before it takes room.
void _sFont::underlineBars(bool twoD) {
  for (const Underline& u : underlines) {
    if (twoD && u.fLength == 0.0f) continue;
    uint8_t* room = pManager != nullptr ? pManager->getUnderlineVerticesPtr() : nullptr;
    // No room: the bars left are dropped, not kept for a later frame at a stale place.
    if (room == nullptr) break;
    const float x0 = u.fX, x1 = u.fX + u.fLength, y0 = u.fY;
    const float y1 = twoD ? u.fY + u.fThickness : u.fY - u.fThickness;
    // Same corner order as the glyph quads: top right, top left, bottom left, then bottom right,
    // top right, bottom left.
    const float xs[6] = {x1, x0, x0, x1, x1, x0}, ys[6] = {y0, y0, y1, y1, y0, y1};
    for (int i = 0; i < 6; ++i) {
      putBarVertex(room + i * _sFontManager::kUnderlineVertexBytes, xs[i], ys[i], u.fZ, u.uColor);
    }
    _sFontManager::UnderlineItem item;
    item.pSceneManager = drawItem.pSceneManager;
    item.pVertices = room;
    item.ulSortGroup = drawItem.ulSortGroup;
    pManager->registerUnderline(item);
  }
  // Emptied even after an early break, so the next string starts with no old bars.
  underlines.clear();
}

void _sFont::registerUnderlineVertices2D() { underlineBars(true); }

void _sFont::registerUnderlineVertices3D() { underlineBars(false); }
