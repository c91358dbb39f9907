// The outline-font text object's layout: a marked-up string into glyph and sprite commands
// grouped by draw key, their quads (with shadows and clipping) written into the manager's
// vertex area one draw item per key, and the per-character path.
#include <cstring>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_string_parser.h"
#include "text/CodeUtils.h"

namespace {

// The texture rectangle of a quad wholly outside the clip rectangle.
_sSerial::_sVector4d zero_uv = _sSerial::_sVector4d::zero;

// Highest code that vertical text centres in its cell; registerDrawCommandList uses the glyph's
// own offsets for higher codes and for all horizontal text.
constexpr unsigned short kNarrowLast = 0x02FF;

struct Corner {
  float x, y;
};

// Applies the whole transform to one corner, so callers must pass local coordinates. A position
// that already holds the translation, as clipQuad is given, would be moved twice here.
void putVertex(_sSerial::_sVertexPCT* v, const _sSerial::_sMatrix34& m, float x, float y, float z,
               _sSerial::_sColor8 colour, float u, float t) {
  const _sSerial::_sVector3d p = m.transformPoint(_sSerial::_sVector3d{x, y, z});
  v->position = {p.x, p.y, p.z};
  v->color = colour.ulColor;  // a vertex colour is a colour word itself
  v->uv0 = {u, t};
}

// Six vertices in the order top-right, top-left, bottom-left, bottom-right, top-right,
// bottom-left; local corners around the quad's centre, cut by the command's cuts.
void writeQuad(const _sFiTFont::PutCmd* cmd, _sSerial::_sVertexPCT* out, float cx, float cy, float z,
               const _sSerial::_sMatrix34& m, const _sSerial::_sVector4d* uv, float left, float right, float top,
               float bottom) {
  // The rectangle is stored as origin (x, y) and size (z, w), so the far edge is a sum: origin
  // 0.25 with size 0.5 ends at 0.75.
  const float u0 = uv->x, v0 = uv->y, u1 = uv->x + uv->z, v1 = uv->y + uv->w;
  const Corner tl{cx + left, cy + top}, tr{cx + right, cy + top}, bl{cx + left, cy + bottom},
      br{cx + right, cy + bottom};
  // The colour order is top-left, top-right, bottom-left, bottom-right. Vertices 4 and 5 repeat 0
  // and 2 exactly, so the two triangles meet along the diagonal. A cut moves a corner but leaves
  // it its full colour, so a gradient is squeezed into the visible part.
  putVertex(out + 0, m, tr.x, tr.y, z, cmd->uColor[1], u1, v0);
  putVertex(out + 1, m, tl.x, tl.y, z, cmd->uColor[0], u0, v0);
  putVertex(out + 2, m, bl.x, bl.y, z, cmd->uColor[2], u0, v1);
  putVertex(out + 3, m, br.x, br.y, z, cmd->uColor[3], u1, v1);
  putVertex(out + 4, m, tr.x, tr.y, z, cmd->uColor[1], u1, v0);
  putVertex(out + 5, m, bl.x, bl.y, z, cmd->uColor[2], u0, v1);
}

void makeGlyphVertices2D(_sFiTFont::PutCmd* cmd, _sSerial::_sVertexPCT* out, float x, float y, float z,
                         const _sSerial::_sMatrix34& m, const _sSerial::_sVector4d* uv) {
  // Cuts pull the edges towards the centre. With x 0, width 20 and a left cut of 5 the centre is
  // 10 and the left offset 5 - 10 = -5, which puts the left edge at 5.
  const float hw = cmd->fWidth * 0.5f, hh = cmd->fHeight * 0.5f;
  writeQuad(cmd, out, x + hw, y + hh, z, m, uv, cmd->fCutLeft - hw, hw - cmd->fCutRight, cmd->fCutTop - hh,
            hh - cmd->fCutBottom);
}

// Layout y runs downwards; the camera's space has y up.
void makeGlyphVertices3D(_sFiTFont::PutCmd* cmd, _sSerial::_sVertexPCT* out, float x, float y, float z,
                         const _sSerial::_sMatrix34& m, _sSerial::_sVector4d* uv) {
  // Both the position and the cuts change sign in y. With y 0, height 20 and a top cut of 4 the
  // centre is -10 and the top offset 10 - 4 = 6, so the top edge lies at -4 and the bottom edge at
  // -20.
  const float hw = cmd->fWidth * 0.5f, hh = cmd->fHeight * 0.5f;
  writeQuad(cmd, out, x + hw, -y - hh, z, m, uv, cmd->fCutLeft - hw, hw - cmd->fCutRight, hh - cmd->fCutTop,
            cmd->fCutBottom - hh);
}

// Clips the quad at (x, y) in layout space (translation added) against the rectangle: cuts
// recorded in cmd and taken off uv; false when the quad lies wholly outside.
bool clipQuad(_sFiTFont::PutCmd* cmd, float x, float y, const _sSerial::_sRect& r, _sSerial::_sVector4d* uv) {
  // Clipping works in whole units. The casts truncate towards zero, so 10.7 counts as 10, and the
  // far edges come from the truncated position plus the truncated size.
  const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
  const int32_t x1 = x0 + static_cast<int32_t>(cmd->fWidth), y1 = y0 + static_cast<int32_t>(cmd->fHeight);
  // The comparisons are strict, so a quad that only touches the rectangle's edge is kept. On false
  // neither the cuts nor the texture rectangle have been changed; callers put zero_uv in its
  // place.
  if (x0 > r.right || r.left > x1 || y0 > r.bottom || r.top > y1) return false;
  float us, vs;
  if (cmd->pGlyph != nullptr) {
    us = cmd->pGlyph->fTexel / cmd->fScaleX;
    vs = cmd->pGlyph->fTexel / cmd->fScaleY;
  } else {
    const _sSerial::_sTexture* t = cmd->pSprite != nullptr ? cmd->pSprite->pTexture : nullptr;
    const float tw = t != nullptr && t->width != 0 ? static_cast<float>(t->width) : 1.0f;
    const float th = t != nullptr && t->height != 0 ? static_cast<float>(t->height) : 1.0f;
    // Texture distance for one layout unit. A sprite on a texture 64 wide drawn at scale 2 gives
    // 1/128, so cutting 8 layout units removes 1/16 of the texture, which is 4 texels.
    us = (1.0f / tw) / cmd->fScaleX;
    vs = (1.0f / th) / cmd->fScaleY;
  }
  // How far the quad sticks out on each side; zero or less means no cut. With x0 10 and r.left 15
  // the left cut is 5, and the texture origin moves on by 5 steps while the width shrinks by the
  // same amount.
  const int32_t cl = r.left - x0, ct = r.top - y0, cr = x1 - r.right, cb = y1 - r.bottom;
  if (cl > 0) {
    cmd->fCutLeft = static_cast<float>(cl);
    uv->x += static_cast<float>(cl) * us;
    uv->z -= static_cast<float>(cl) * us;
  }
  if (ct > 0) {
    cmd->fCutTop = static_cast<float>(ct);
    uv->y += static_cast<float>(ct) * vs;
    uv->w -= static_cast<float>(ct) * vs;
  }
  // A right or bottom cut only shortens the texture rectangle; its origin stays, because the near
  // edge has not moved.
  if (cr > 0) {
    cmd->fCutRight = static_cast<float>(cr);
    uv->z -= static_cast<float>(cr) * us;
  }
  if (cb > 0) {
    cmd->fCutBottom = static_cast<float>(cb);
    uv->w -= static_cast<float>(cb) * vs;
  }
  return true;
}

}  // namespace

// Converts into a local buffer of kStringUnits units and lays that out, so a single call handles
// no more text than the buffer holds.
int32_t _sFiTFont::putByString(const char* text, int32_t maxChars, bool* done) {
  unsigned short units[kStringUnits];
  convertString(text, units, kStringUnits);
  return putByWideString(units, maxChars, done);
}

// Works in two passes. The loop turns parser output into commands in pPutCmd, filed by draw key,
// and moves the pen; registerDrawCommandList then writes the quads key by key. Counting first lets
// the second pass know how much vertex space a key needs before it writes anything.
int32_t _sFiTFont::putByWideString(const unsigned short* text, int32_t maxChars, bool* done) {
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  const _sFiTFontStringParser::ParseObj r = [&] {
    _sFiTFontStringParser::ParseObj o;
    // The parser keeps this pointer and the variant table's rather than copies, so both must
    // outlive the loop. The colours are copied into the parser.
    o.pText = text;
    o.slLength = dastel::CodeUtils::wstrlen(text);
    o.ulSlot = usSlot;
    o.ulStyle = ulStyle;
    o.ulWidth = ulWidth;
    o.ulHeight = ulHeight;
    o.slOffsetX = slOffsetX;
    o.slOffsetY = slOffsetY;
    o.pColor = uColor;
    o.slBold = slBold;
    o.ulOutline = ulOutlineWidth;
    o.outlineColor = uOutlineColor;
    o.slSpacing = slSpacing;
    o.pVariant = pVariantTable;
    o.ulVariantCount = ulVariantCount;
    o.ulEncoding = static_cast<uint32_t>(_nEncodingID);
    o.ulEscape = _escapeCh;
    return o;
  }();
  _sFiTFontStringParser parser(&r);
  // Working copy for colour markup: a change affects the glyphs and sprites after it in this
  // string, while the object's own uColor stays as set.
  _sSerial::_sColor8 colours[4] = {uColor[0], uColor[1], uColor[2], uColor[3]};
  putCmdMap.clear();
  drawCountMap.clear();
  uint32_t n = 0;
  int32_t characters = 0;
  float pen = bVertical ? fPosY : fPosX;
  float line = bVertical ? fPosX : fPosY;  // the line's y, or the column's x
  bool ended = false;

  // Files a finished command. The key and style must be set before the call, since both are read
  // here. Only this step advances n, so a pool entry that was not filed is used again.
  auto count = [&](PutCmd* cmd) {
    auto it = drawCountMap.find(cmd->key);
    const uint32_t shadow = (cmd->ulStyle & kSTYLE_SHADOW) != 0 ? 1 : 0;
    if (it == drawCountMap.end()) {
      drawCountMap.emplace(cmd->key, DrawCount{1, shadow});
    } else {
      it->second.ulCount += 1;
      it->second.ulShadowCount += shadow;
    }
    putCmdMap.emplace(cmd->key, cmd);  // after the commands already there with that key
    ++n;
  };
  // Fills in what glyphs and sprites have in common; key, size and texture rectangle are left to
  // the caller. The cuts must be zeroed because pool entries are reused between calls and clipQuad
  // writes only the cuts it needs.
  auto place = [&](PutCmd* cmd, const _sFiTFontStringParser::CmdInfo& c) {
    cmd->usSortGroup = drawItem.usSortGroup;
    cmd->ulStyle = c.ulStyle;
    cmd->fX = static_cast<float>(c.slOffsetX) + (bVertical ? line : pen);
    cmd->fY = static_cast<float>(c.slOffsetY) + (bVertical ? pen : line);
    cmd->fCutLeft = cmd->fCutRight = cmd->fCutTop = cmd->fCutBottom = 0;
    for (int i = 0; i < 4; ++i) cmd->uColor[i] = colours[i];
  };

  _sFiTFontStringParser::CmdInfo c;
  for (;;) {
    // The parser is asked before the limit is tested, so a text of exactly maxChars characters
    // still reports that it ended. A negative maxChars means no limit.
    if (!parser.getNext(c)) {
      ended = true;
      break;
    }
    if (maxChars >= 0 && characters >= maxChars) break;
    switch (c.ulKind) {
      case _sFiTFontStringParser::kKIND_GAIJI:
        c.usCode = m != nullptr ? m->getGaijiByName(c.name) : 0;
        [[fallthrough]];
      case _sFiTFontStringParser::kKIND_CHARACTER: {
        // A slot the markup names that is not set up is skipped before any manager call.
        _sFiTFontCache* cache = cacheOf(c.usSlot);
        _sFiTFontCache::GlyphItem* g =
            cache != nullptr ? cache->getGlyph(c.usCode, c.ulWidth, c.ulHeight, c.ulStyle & kSTYLE_MASK, c.slBold,
                                               c.ulOutline, c.outlineColor, true)
                             : nullptr;
        // Counted before the null test, so a character without a glyph uses up part of maxChars
        // but does not move the pen. A glyph without an image, such as a blank, needs no command
        // and only advances.
        ++characters;
        if (g == nullptr) break;
        if (g->slImageWidth != 0) {
          // A full pool ends the layout but not the call: what has been placed so far is still
          // drawn, and done reports false.
          if (n >= kCommandPool) goto out_of_commands;
          PutCmd* cmd = &pPutCmd[n];
          // The shadow bit is the command's: the shared glyph record's style stays as cached.
          cmd->key = static_cast<uint64_t>(c.usSlot) | (static_cast<uint64_t>(g->usTextureIndex) << 16);
          cmd->pGlyph = g;
          cmd->pSprite = nullptr;
          place(cmd, c);
          cmd->fWidth = static_cast<float>(g->slImageWidth) + 2.0f;
          cmd->fHeight = static_cast<float>(g->slImageHeight) + 2.0f;
          cmd->uv = g->uv;
          cmd->fScaleX = cmd->fScaleY = 1.0f;
          count(cmd);
        }
        pen += static_cast<float>(c.slSpacing + (bVertical ? g->slFixedAdvance : g->slAdvance));
        break;
      }
      case _sFiTFontStringParser::kKIND_COLOR:
        for (int i = 0; i < 4; ++i) colours[i] = c.pColor[i];
        break;
      case _sFiTFontStringParser::kKIND_NEWLINE:
        // Vertical columns run from right to left, so a new line lowers x and returns the pen to
        // the starting y.
        if (bVertical) {
          line -= static_cast<float>(slLinePitch);
          pen = fPosY;
        } else {
          line += static_cast<float>(slLinePitch);
          pen = fPosX;
        }
        break;
      case _sFiTFontStringParser::kKIND_SPRITE: {
        _sFiTFontManager::EmbeddedSprite* s = m != nullptr ? m->getEmbeddedSprite(c.name) : nullptr;
        // Sprite quads go into the vertex area of the text's current slot, so that slot has to be
        // set up even though no glyph is taken from it.
        if (s == nullptr || !m->isSlotSetup(c.usSlot)) break;
        if (n >= kCommandPool) goto out_of_commands;
        s->usSlot = c.usSlot;
        PutCmd* cmd = &pPutCmd[n];
        // Keyed by texture, so different sprites on the same texture fall into one draw item.
        cmd->key = kSPRITE_KEY | static_cast<uint64_t>(reinterpret_cast<uintptr_t>(s->pTexture));
        cmd->pGlyph = nullptr;
        cmd->pSprite = s;
        place(cmd, c);
        cmd->fWidth = static_cast<float>(s->usWidth) * c.fScaleX;
        cmd->fHeight = static_cast<float>(s->usHeight) * c.fScaleY;
        cmd->uv = s->uv;
        cmd->fScaleX = c.fScaleX;
        cmd->fScaleY = c.fScaleY;
        count(cmd);
        ++characters;
        // The pen moves by the scaled size: a sprite 32 wide at scale 1.5 with spacing 2 advances
        // 50 in horizontal text.
        pen += static_cast<float>(c.slSpacing) + (bVertical ? cmd->fHeight : cmd->fWidth);
        break;
      }
      default:
        break;
    }
  }
out_of_commands:
  if (done != nullptr) *done = ended;
  if (m != nullptr && m->isTransformMatrixMode()) {
    registerDrawCommandList3D();
  } else {
    registerDrawCommandList2D();
  }
  // The pen position at the end of the last line, truncated to a whole number: y in vertical text,
  // otherwise x. It includes the starting position, so it is not the text's width.
  return static_cast<int32_t>(pen);
}

void _sFiTFont::registerDrawCommandList2D() { registerDrawCommandList(false); }

void _sFiTFont::registerDrawCommandList3D() { registerDrawCommandList(true); }

// Turns the commands of each key into one stretch of vertices and one or two draw items. A text
// whose glyphs lie on two cache pages therefore gives two keys, each checked for space and queued
// on its own.
void _sFiTFont::registerDrawCommandList(bool threeD) {
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  if (m == nullptr) return;
  // The clip test takes in only the translation of the transform; rotation and scale are applied
  // later, in putVertex.
  const float tx = mtxTransform.m[0][3], ty = mtxTransform.m[1][3];
  for (const auto& [key, counts] : drawCountMap) {
    auto range = putCmdMap.equal_range(key);
    if (range.first == range.second) continue;
    const PutCmd* first = range.first->second;
    _sFiTFontManager::DrawItem item;
    uint16_t slot;
    if (first->pSprite != nullptr) {
      item.pTexture = first->pSprite->pTexture;
      slot = first->pSprite->usSlot;
      item.ulPage = 0;
    } else {
      item.pTexture = nullptr;
      // Undoes the packing done in putByWideString: slot 2 on page 3 was stored as 0x30002.
      slot = static_cast<uint16_t>(key & 0xFFFF);
      item.ulPage = static_cast<uint32_t>((key >> 16) & 0xFFFF);
    }
    item.pSceneManager = drawItem.pSceneManager != nullptr ? drawItem.pSceneManager : m->getDefaultSceneManager();
    item.usSortGroup = first->usSortGroup;
    // A key whose quads no longer fit the slot's vertex area this frame is dropped whole.
    if (static_cast<uint64_t>(counts.ulCount) + counts.ulShadowCount > m->getFreeGlyphs(slot)) continue;
    // Requested once for body and shadow quads together. Nothing is queued until both are written,
    // so base stays the start of the stretch for the whole key.
    _sSerial::_sVertexPCT* base = m->getVertices(slot, item);
    if (base == nullptr) continue;
    uint32_t glyphs = 0, shadows = 0;
    for (auto it = range.first; it != range.second; ++it) {
      PutCmd* cmd = it->second;
      int32_t bx = 0, by = 0;
      float x = cmd->fX, y = cmd->fY;
      if (cmd->pGlyph != nullptr) {
        const _sFiTFontCache::GlyphItem* g = cmd->pGlyph;
        if (bVertical && g->usCode <= kNarrowLast) {
          // Narrow characters are centred in the cell: a cell 24 wide with an image 10 wide gives
          // (24 - 10) >> 1 = 7.
          bx = (g->slCellWidth - g->slImageWidth) >> 1;
          by = (g->slCellHeight - g->slImageHeight) >> 1;
        } else {
          bx = g->slOffsetX;
          by = g->slOffsetY;
        }
        // The quad is 2 larger than the image in each direction and starts 2 before the bearing
        // position: pen 10, bearing 3 and image width 20 give a quad from 11 to 33.
        x = cmd->fX + static_cast<float>(bx) - 2.0f;
        y = cmd->fY + static_cast<float>(by) - 2.0f;
      }
      // Taken before clipQuad can write cuts into the command. The shadow lies elsewhere and is
      // clipped by itself, so it must start without the body's cuts.
      const PutCmd unclipped = *cmd;
      _sSerial::_sVector4d uv = cmd->uv;
      // A quad wholly outside is still written, with zero_uv, so that the number of vertices
      // matches the count queued for the key.
      if (bClip && !clipQuad(cmd, x + tx, y + ty, clipRect, &uv)) uv = zero_uv;
      _sSerial::_sVertexPCT* out = base + static_cast<size_t>(glyphs) * 6;
      if (threeD) {
        makeGlyphVertices3D(cmd, out, x, y, fPosZ, mtxTransform, &uv);
      } else {
        makeGlyphVertices2D(cmd, out, x, y, fPosZ, mtxTransform, &uv);
      }
      ++glyphs;
      if ((cmd->ulStyle & kSTYLE_SHADOW) == 0) continue;
      PutCmd shadow = unclipped;
      const float sx = x + fShadowOffsetX, sy = y + fShadowOffsetY;
      for (int i = 0; i < 4; ++i) {
        // The shadow fades with the text: its alpha is the product of both alphas over 255, so 128
        // and 128 give 64. Red, green and blue come from the shadow colour alone.
        const uint32_t alpha = static_cast<uint32_t>(unclipped.uColor[i].getAlpha()) * uShadowColor[i].getAlpha() / 255;
        shadow.uColor[i].ulColor = (uShadowColor[i].ulColor & 0x00FFFFFFu) | (alpha << 24);
      }
      _sSerial::_sVector4d suv = shadow.uv;
      if (bClip && !clipQuad(&shadow, sx + tx, sy + ty, clipRect, &suv)) suv = zero_uv;
      // Shadow quads follow all body quads of the key. With 3 glyphs and 2 shadows the glyphs take
      // vertices 0 to 17 and the shadows 18 to 29.
      _sSerial::_sVertexPCT* sout = base + static_cast<size_t>(counts.ulCount + shadows) * 6;
      if (threeD) {
        makeGlyphVertices3D(&shadow, sout, sx, sy, fPosZ - 1.0f, mtxTransform, &suv);
      } else {
        makeGlyphVertices2D(&shadow, sout, sx, sy, fPosZ + 0.01f, mtxTransform, &suv);
      }
      ++shadows;
    }
    if (counts.ulCount + counts.ulShadowCount == 0) continue;
    // The shadow item is queued before the body item although its vertices lie behind the body's.
    // The two counts together equal the space checked above.
    if (counts.ulShadowCount != 0) {
      item.ulCount = counts.ulShadowCount;
      item.pVertices = base + static_cast<size_t>(counts.ulCount) * 6;
      m->addToDraw(slot, item);
    }
    item.ulCount = counts.ulCount;
    item.pVertices = base;
    m->addToDraw(slot, item);
  }
}

// The transform mode is read on each call, so switching it affects only characters put afterwards.
int32_t _sFiTFont::putByUCS2(unsigned short code, GlyphInfo* info) {
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  return m != nullptr && m->isTransformMatrixMode() ? registerCharacter3D(code, info) : registerCharacter2D(code, info);
}

int32_t _sFiTFont::putBySJIS(unsigned short sjis, GlyphInfo* info) {
  return putByUCS2(dastel::CodeUtils::convertCharSJIStoUCS2(sjis), info);
}

int32_t _sFiTFont::registerCharacter2D(unsigned short code, GlyphInfo* info) { return registerCharacter(code, info, false); }

int32_t _sFiTFont::registerCharacter3D(unsigned short code, GlyphInfo* info) { return registerCharacter(code, info, true); }

// Draws one character at the object's position and returns its advance without slSpacing; the
// position itself is not moved, so stepping on is up to the caller. Returns 0 when the slot has no
// cache or the glyph cannot be had.
int32_t _sFiTFont::registerCharacter(unsigned short code, GlyphInfo* info, bool threeD) {
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  _sFiTFontCache* cache = cacheOf(usSlot);
  if (cache == nullptr) return 0;
  _sFiTFontCache::GlyphItem* g =
      cache->getGlyph(code, ulWidth, ulHeight, ulStyle & kSTYLE_MASK, slBold, ulOutlineWidth, uOutlineColor, true);
  if (g == nullptr) return 0;
  const int32_t advance = bVertical ? g->slFixedAdvance : g->slAdvance;
  // A glyph without an image returns early: it still has an advance, but queues nothing and leaves
  // info untouched.
  if (g->slImageWidth == 0) return advance;
  int32_t bx, by;
  bearingOf(g, code, g->slImageWidth, g->slImageHeight, &bx, &by);
  const float x = static_cast<float>(slOffsetX) + fPosX, y = static_cast<float>(slOffsetY) + fPosY;
  PutCmd cmd;
  cmd.pGlyph = g;
  cmd.ulStyle = ulStyle;
  cmd.fWidth = static_cast<float>(g->slImageWidth) + 2.0f;
  cmd.fHeight = static_cast<float>(g->slImageHeight) + 2.0f;
  for (int i = 0; i < 4; ++i) cmd.uColor[i] = uColor[i];
  cmd.uv = g->uv;
  const float qx = x + static_cast<float>(bx) - 2.0f, qy = y + static_cast<float>(by) - 2.0f;
  const float tx = mtxTransform.m[0][3], ty = mtxTransform.m[1][3];
  const PutCmd unclipped = cmd;
  _sSerial::_sVector4d uv = cmd.uv;
  if (bClip && !clipQuad(&cmd, qx + tx, qy + ty, clipRect, &uv)) uv = zero_uv;
  // drawItem is a member, so the scene manager filled in here stays for later calls.
  drawItem.ulCount = 1;
  drawItem.ulPage = g->usTextureIndex;
  if (drawItem.pSceneManager == nullptr) drawItem.pSceneManager = m->getDefaultSceneManager();
  const bool shadowed = (ulStyle & kSTYLE_SHADOW) != 0;
  // Body and shadow are drawn together or not at all. When space is short the character is
  // skipped, but the advance is still returned and info still filled.
  if (m->getFreeGlyphs(usSlot) >= (shadowed ? 2u : 1u)) {
    auto write = [&](PutCmd* c, _sSerial::_sVertexPCT* out, float px, float py, float z, _sSerial::_sVector4d* r) {
      if (threeD) {
        makeGlyphVertices3D(c, out, px, py, z, mtxTransform, r);
      } else {
        makeGlyphVertices2D(c, out, px, py, z, mtxTransform, r);
      }
    };
    if (!shadowed) {
      drawItem.pVertices = m->getVertices(usSlot, drawItem);
      m->addToDraw(usSlot, drawItem);
      write(&cmd, drawItem.pVertices, qx, qy, fPosZ, &uv);
    } else {
      // The shadow takes its area first and is queued first; the body's area is requested only
      // after that, so the two do not share vertices.
      _sSerial::_sVertexPCT* sv = m->getVertices(usSlot, drawItem);
      drawItem.pVertices = sv;
      m->addToDraw(usSlot, drawItem);
      drawItem.pVertices = m->getVertices(usSlot, drawItem);
      m->addToDraw(usSlot, drawItem);
      write(&cmd, drawItem.pVertices, qx, qy, fPosZ, &uv);
      PutCmd shadow = unclipped;
      for (int i = 0; i < 4; ++i) {
        const uint32_t alpha = static_cast<uint32_t>(uColor[i].getAlpha()) * uShadowColor[i].getAlpha() / 255;
        shadow.uColor[i].ulColor = (uShadowColor[i].ulColor & 0x00FFFFFFu) | (alpha << 24);
      }
      const float sx = qx + fShadowOffsetX, sy = qy + fShadowOffsetY;
      _sSerial::_sVector4d suv = shadow.uv;
      if (bClip && !clipQuad(&shadow, sx + tx, sy + ty, clipRect, &suv)) suv = zero_uv;
      write(&shadow, sv, sx, sy, threeD ? fPosZ - 1.0f : fPosZ + 0.01f, &suv);
    }
  }
  if (info != nullptr) {
    info->usCode = g->usCode;
    info->ulStyle = g->ulStyle;
    info->ulWidth = g->ulWidth;
    info->ulHeight = g->ulHeight;
    info->slBitmapWidth = g->slImageWidth;
    info->slBitmapHeight = g->slImageHeight;
    info->slBearingX = g->slOffsetX;
    info->slBearingY = g->slOffsetY;
    info->slAscent = g->slAscent;
    info->slAdvance = advance;
  }
  return advance;
}
