/*
 * Formats printf-style text, converts it from Shift-JIS to 16-bit character codes, then either
 * measures it or appends it as textured quads to one vertex strip. initialize builds the parts in
 * steps and sets bReady last; drawing and measuring give up while it is false. addText collects
 * quads, counted by ulVertexCount, and flush draws them and sets the count back to 0. A change of
 * glyph page flushes from inside addText, so addText belongs in the draw callback as well. The
 * text buffers are shared by the whole object: each formatted text replaces the one before.
 */
#include "game/util/ui/UIFix.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/font/zirn_fix_draw.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderState.h"
#include "game/util/Strip.h"
#include "text/CodeUtils.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

// addText writes the strip's buffer as _sPolyVertexPCT, so this format and that struct have to
// change together.
constexpr uint32_t kStripFormat = 41;
constexpr unsigned short kQuestion = 63;

// A character's glyph, "?" in its place when the font lacks it; false when "?" is missing too.
bool resolve(_sFontGlyph& glyph, unsigned short code) {
  if (glyph.setCharByUNICODE(code) && glyph.pGlyph != nullptr) return true;
  return glyph.setCharByUNICODE(kQuestion) && glyph.pGlyph != nullptr;
}

// Left edge of the glyph's quad relative to the pen, unscaled: origin_x 2 with margin 1 gives 1.
float originX(const _sFontGlyph& g, float margin) { return static_cast<float>(g.pGlyph->origin_x) - margin; }
// Top edge relative to the pen. Screen y grows downward while origin_y counts upward, hence the
// sign: origin_y 10 with margin 1 gives -11.
float topOf(const _sFontGlyph& g, float margin) { return -static_cast<float>(g.pGlyph->origin_y) - margin; }

}  // namespace

cUIFix::~cUIFix() { destroy(); }

// Copes with a half-built object, because each part is tested or may be deleted as null.
// initialize depends on this, both to start afresh and to back out of a failed step. A second call
// finds nothing left to release.
void cUIFix::destroy() {
  // The strip goes first: its attribute points to the state and the texture released below.
  delete pStrip;
  pStrip = nullptr;
  ulVertexCount = 0;
  if (pState != nullptr) {
    cRenderer* renderer = cRenderer::getInstance();
    if (renderer != nullptr && renderer->getShaderPreset() != nullptr) {
      renderer->getShaderPreset()->destroyClonedState(pState);
    }
    pState = nullptr;
  }
  if (pTexture != nullptr) {
    // The image is scene database 511's: forgotten, never released here.
    pTexture->glTexture = 0;
    pTexture->setTextureImage(nullptr);
    // terminate has to come after the two lines above, while the object no longer refers to the
    // database's image.
    pTexture->terminate();
    pTexture->unlink();
    pTexture = nullptr;
  }
  delete[] pwText;
  pwText = nullptr;
  delete[] pszText;
  pszText = nullptr;
  ulMaxChars = 0;
  if (pFontDatabase != nullptr) {
    // The wrapper did not create its pair: the metrics database loaded here is released here,
    // the page database stays the overlay's.
    dastel::Database* loaded = pFontDatabase->pDatabase;
    pFontDatabase->destroy();
    // The pointer was read before the wrapper's destroy, so the metrics can still be reached here
    // whatever the wrapper did with its own fields.
    if (loaded != nullptr) loaded->destroy();
    delete pFontDatabase;
    pFontDatabase = nullptr;
  }
  bReady = false;
}

// A failure up to step 3 returns with nothing held; from step 4 on the members own what was built,
// and a failure goes through destroy. Either way bReady stays false.
void cUIFix::initialize(unsigned long maxChars, const char* dir) {
  // 1.
  destroy();
  // 2.
  _sSerial::_sSceneDatabase* pages = _sSerial::_sSceneDatabase::get(kSceneDatabaseID);
  if (pages == nullptr) return;
  const char* pageName = pages->getName() != nullptr ? pages->getName() : "";
  bKanji = std::string(pageName) != zirn::fixdraw::kAsciiName;
  // 3.
  dastel::Database* metrics = nullptr;
  if (bKanji) {
    const std::string path = std::string(dir != nullptr ? dir : szDefaultDir) + szFixNameKANJI;
    metrics = dastel::Database::createFromFile(path.c_str());
  }
  // Serves two cases: the overlay shows the ASCII font, or the kanji file could not be loaded.
  if (metrics == nullptr) metrics = dastel::Database::createFromMemory(g_dfoFontAscii, g_dfoFontAsciiSize);
  if (metrics == nullptr || maxChars == 0) {
    // No member owns the metrics yet, so destroy would not find them.
    if (metrics != nullptr) metrics->destroy();
    return;
  }
  // 4.
  pFontDatabase = new _sFontDatabase;
  pFontDatabase->bCreated = false;
  pFontDatabase->pDatabase = metrics;
  pFontDatabase->pSceneDatabase = pages;
  // 5.
  ulMaxChars = static_cast<uint32_t>(maxChars);
  pwText = new unsigned short[ulMaxChars]();
  // A Shift-JIS character takes up to two bytes, so the byte buffer has twice the entries of the
  // character buffer.
  pszText = new char[2 * static_cast<size_t>(ulMaxChars)]();
  // 6.
  pTexture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  if (pTexture == nullptr || pages->getTextureImageNumber() <= 0) {
    destroy();
    return;
  }
  pTexture->setTextureImage(pages->getTextureImage(0));
  pTexture->initialize();
  pTexture->minFilter = 1;
  pTexture->magFilter = 1;
  pTexture->mipFilter = 3;
  pTexture->parameterChanged = true;
  // 7. Without a driver that knows the text programs the clone has no state of its own to
  // switch the depth test off in: the printer stays not ready.
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr || renderer->getShaderPreset() == nullptr) {
    destroy();
    return;
  }
  pState = renderer->getShaderPreset()->createClonedState(kShaderPreset);
  cShaderState* shaderState = pState != nullptr ? cShaderState::getShaderState(pState) : nullptr;
  if (shaderState == nullptr) {
    destroy();
    return;
  }
  // Set on the clone, so that the preset's other users keep their depth test.
  shaderState->setEnableDepthTest(false);
  // 8.
  pStrip = new cStrip;
  // The same size as room in addText, and the two must stay equal. The first character takes 11
  // vertices and each later one 12: with ulMaxChars 64 the strip holds 766, 63 characters use 755,
  // and a 64th would need 767.
  if (!pStrip->intialize(kStripFormat, pTexture, 12 * static_cast<unsigned long>(ulMaxChars) - 2)) {
    destroy();
    return;
  }
  _sAttribute* attribute = pStrip->getAttribute();
  attribute->ulMatrixMode = 1;
  attribute->pState = pState;
  attribute->bEnableAlphaBlend = true;
  attribute->bEnablePunchThrough = true;
  attribute->ulThresholdNumber = 0;
  // Set last: methods that have tested bReady use the strip, texture, fonts and buffers without
  // null tests.
  bReady = true;
}

// Callers test bReady first, which guarantees the buffers and a ulMaxChars above 0, so room - 1
// cannot wrap.
uint32_t cUIFix::format(const char* fmt, va_list args) {
  const size_t room = 2 * static_cast<size_t>(ulMaxChars);
  const int written = std::vsnprintf(pszText, room, fmt, args);
  if (written < 0) return 0;
  // vsnprintf returns the length the full text would have had, which may exceed what was stored.
  const size_t length = std::min(static_cast<size_t>(written), room - 1);
  // The limit counts bytes, not characters, and a text that is too long is refused whole rather
  // than cut. With ulMaxChars 64, 62 bytes pass and 63 do not; a two-byte character counts twice.
  if (length + 1 >= ulMaxChars) return 0;
  const int n = dastel::CodeUtils::convertStrSJIStoUCS2(pwText, pszText, static_cast<int>(ulMaxChars));
  return n > 0 ? static_cast<uint32_t>(n) : 0;
}

void cUIFix::addText(const _sSerial::_sVector2d& pen, const _sSerial::_sVector2d& scale,
                     const _sSerial::_sColor8& colour, const _sSerial::_sColor8& shadow, const char* fmt, ...) {
  if (!bReady) return;
  va_list args;
  va_start(args, fmt);
  const uint32_t n = format(fmt, args);
  va_end(args);
  if (n == 0) return;
  auto* v = static_cast<_sPolyVertexPCT*>(pStrip->getVertexArray()->getBuffer());
  const uint32_t room = 12 * ulMaxChars - 2;
  const float margin = static_cast<float>(pFontDatabase->pDatabase->glyph_margin);
  _sFontGlyph glyph;
  glyph.pFontDatabase = pFontDatabase;
  _sAttribute* attribute = pStrip->getAttribute();
  float x = pen.x;
  for (uint32_t i = 0; i < n; ++i) {
    // With neither the character nor "?" in the font, the character is skipped and the pen stays
    // put.
    if (!resolve(glyph, pwText[i])) continue;
    // A glyph without ink (a blank) has no page: it only advances the pen.
    if (glyph.pTexture == nullptr) {
      x += static_cast<float>(glyph.pGlyph->cell_inc_x) * scale.x;
      continue;
    }
    // Each glyph is drawn from its own glyph page: what was collected on another page is drawn
    // first. The first page is drawn through the printer's own texture object.
    _sSerial::_sTexture* page =
        glyph.pTexture->getTextureImage() == pTexture->getTextureImage() ? pTexture : glyph.pTexture;
    if (page != attribute->pTexture) {
      // Flush before the attribute changes, or the collected quads would be drawn with the new
      // page. It also empties the strip, so the vertex count below must be read after it.
      flush();
      attribute->pTexture = page;
    }
    const uint32_t adds = ulVertexCount == 0 ? 11 : 12;
    // A full strip ends the text here: the remaining characters are dropped, not carried into a
    // second draw.
    if (ulVertexCount + adds > room) break;
    const float w = static_cast<float>(glyph.usWidth) * scale.x;
    const float h = static_cast<float>(glyph.usHeight) * scale.y;
    const float u0 = glyph.fU;
    const float v0 = glyph.fV;
    const float u1 = glyph.fU + glyph.fUWidth;
    const float v1 = glyph.fV + glyph.fVHeight;
    const float sx = x + originX(glyph, margin) * scale.x;
    const float sy = pen.y + topOf(glyph, margin) * scale.y;
    // Corners in strip order: top left, bottom left, top right, bottom right.
    const auto quad = [&](float x0, float y0, const _sSerial::_sColor8& c, _sPolyVertexPCT out[4]) {
      out[0] = {x0, y0, 1.0f, c.ulColor, u0, v0};
      out[1] = {x0, y0 + h, 1.0f, c.ulColor, u0, v1};
      out[2] = {x0 + w, y0, 1.0f, c.ulColor, u1, v0};
      out[3] = {x0 + w, y0 + h, 1.0f, c.ulColor, u1, v1};
    };
    _sPolyVertexPCT s[4];
    _sPolyVertexPCT t[4];
    // The shadow goes into the strip before the text, so the text is drawn over it.
    quad(sx, sy, shadow, s);
    quad(sx - 2.0f * scale.x, sy - 2.0f * scale.y, colour, t);
    uint32_t k = ulVertexCount;
    if (k != 0) {
      // Repeating the last vertex, and the first one of the next quad, makes triangles without
      // area that join separate quads in one strip. The doubled corners also keep the order of the
      // corners: quads start at index 1, 7, 13, 19, always odd, so their triangles all wind the
      // same way.
      v[k] = v[k - 1];
      ++k;
    }
    v[k++] = s[0];
    for (const _sPolyVertexPCT& e : s) v[k++] = e;
    v[k++] = s[3];
    v[k++] = t[0];
    for (const _sPolyVertexPCT& e : t) v[k++] = e;
    ulVertexCount = k;
    x += static_cast<float>(glyph.pGlyph->cell_inc_x) * scale.x;
  }
}

void cUIFix::flush() {
  if (!bReady || ulVertexCount == 0) return;
  pStrip->flush(ulVertexCount);
  // Set right before the draw so that text neither tests against nor changes depth in a way that
  // hides later text. The settings are not put back here.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_LESSEQUAL, false);
  _sRender::setEnableWriteDepth(false);
  pStrip->drawOnCallback();
  // The strip can be filled again from the start; the next character then needs no joining vertex.
  ulVertexCount = 0;
}

// Walks the text as addText does, but in unscaled units and without touching the strip. The three
// results are written when the first character resolves, so they mean something only if true is
// returned.
bool cUIFix::measure(const char* fmt, va_list args, float& left, float& top, float& right) {
  if (!bReady) return false;
  const uint32_t n = format(fmt, args);
  if (n == 0) return false;
  const float margin = static_cast<float>(pFontDatabase->pDatabase->glyph_margin);
  _sFontGlyph glyph;
  glyph.pFontDatabase = pFontDatabase;
  bool any = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (!resolve(glyph, pwText[i])) continue;
    const float t = topOf(glyph, margin);
    // Up is negative, so the smallest value is the highest top.
    top = any ? std::min(top, t) : t;
    const float adv = static_cast<float>(glyph.pGlyph->cell_inc_x);
    if (!any) {
      // One character: its advance and its left bearing once more.
      left = originX(glyph, margin);
      right = n == 1 ? left + adv + left : left + adv;
    } else if (i + 1 < n) {
      right += adv;
    } else {
      // The last character counts with its image width instead of its advance. Two characters, the
      // first with left 1 and advance 8, the last with left 1 and width 6: right is 1 + 8, then 9
      // + 1 + 6 = 16, and getSize gives a width of 15.
      right += originX(glyph, margin) + static_cast<float>(glyph.usWidth);
    }
    any = true;
  }
  return any;
}

// With nothing to measure, size is zero but ascent is left as the caller had it.
void cUIFix::getSize(_sSerial::_sVector2d& size, float& ascent, const _sSerial::_sVector2d& scale, const char* fmt,
                     ...) {
  size = {0.0f, 0.0f};
  float left = 0.0f, top = 0.0f, right = 0.0f;
  va_list args;
  va_start(args, fmt);
  const bool any = measure(fmt, args, left, top, right);
  va_end(args);
  if (!any) return;
  // The height runs from the pen line up to the highest top; parts below the line are not counted.
  // A top of -11 at scale 2 gives 22.
  size = {(right - left) * scale.x, -top * scale.y};
  ascent = static_cast<float>(pFontDatabase->pDatabase->max_ascent) * scale.y;
}

// Gives the distance from the pen to the text's left and top edges, zero when nothing could be
// measured. The vertical part is negative for text that rises above the pen.
void cUIFix::getOffset(_sSerial::_sVector2d& offset, const _sSerial::_sVector2d& scale, const char* fmt, ...) {
  offset = {0.0f, 0.0f};
  float left = 0.0f, top = 0.0f, right = 0.0f;
  va_list args;
  va_start(args, fmt);
  const bool any = measure(fmt, args, left, top, right);
  va_end(args);
  if (any) offset = {left * scale.x, top * scale.y};
}

// The advance of the first character alone, however long the formatted text is; callers add up
// widths one character at a time.
float cUIFix::getWidth(float scaleX, const char* fmt, ...) {
  if (!bReady) return 0.0f;
  va_list args;
  va_start(args, fmt);
  const uint32_t n = format(fmt, args);
  va_end(args);
  if (n == 0) return 0.0f;
  _sFontGlyph glyph;
  glyph.pFontDatabase = pFontDatabase;
  if (!resolve(glyph, pwText[0])) return 0.0f;
  return static_cast<float>(glyph.pGlyph->cell_inc_x) * scaleX;
}

// Needs no initialized printer. The meaning of length depends on the type: UTF-8 and EUC use it as
// the byte count of text, while the Shift-JIS case does not pass it on, so that text has to carry
// its own end.
unsigned long cUIFix::encodeToUNICODE(_sFix::FIX_ENCODING_TYPE type, const char* text, unsigned long length,
                                      unsigned short* out, unsigned long outCount) {
  switch (type) {
    case _sFix::kFIX_ENCODING_UTF8:
      // The last argument is the size of out in bytes, two for each of the outCount entries.
      return static_cast<unsigned long>(dastel::CodeUtils::decodeStrUTF8toUCS2(
          out, text, static_cast<int>(length), static_cast<unsigned int>(2 * outCount)));
    case _sFix::kFIX_ENCODING_SJIS:
      return static_cast<unsigned long>(
          dastel::CodeUtils::convertStrSJIStoUCS2(out, text, static_cast<int>(outCount)));
    case _sFix::kFIX_ENCODING_EUC: {
      // The conversion goes through a local buffer of 256 bytes: longer input is refused.
      if (length > 255) return 0;
      char sjis[256];
      // The copy adds the terminator that c_str needs, as text may run on past length.
      const std::string euc(text, length);
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis, euc.c_str(), static_cast<int>(sizeof sjis));
      return static_cast<unsigned long>(
          dastel::CodeUtils::convertStrSJIStoUCS2(out, sjis, static_cast<int>(outCount)));
    }
    default:
      return length;
  }
}
