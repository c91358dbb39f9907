// The debug-text overlay's drawer: its font (the file's or the built-in ASCII font, scene
// database 511) and the frame's drawing of the queued lines over the whole window.
#include "engine/font/zirn_fix_draw.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

_sFontDatabase* g_pFont = nullptr;  // the overlay's font pair, owned
// The quads of one run of one page, drawn in calls of at most kQuadsPerCall.
constexpr uint32_t kQuadsPerCall = 2048;
std::vector<_sPolyVertexPCT> g_vertices;

void releaseFont() {
  if (g_pFont != nullptr) {
    g_pFont->destroy();
    delete g_pFont;
    g_pFont = nullptr;
  }
  std::vector<_sPolyVertexPCT>().swap(g_vertices);
}

void flush(const _sSerial::_sTexture* texture) {
  if (g_vertices.empty()) return;
  _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_TRIANGLES, static_cast<uint32_t>(g_vertices.size()),
                          g_vertices.data(), texture);
  g_vertices.clear();
}

}  // namespace

std::string zirn::fixdraw::fontPath(const char* dir) {
  const char* root = std::getenv("ZUVO_DIR");
  std::string path = root != nullptr ? root : ".";
  path += '/';
  path += dir != nullptr ? dir : kDefaultDir;
  path += kFontFileName;
  return path;
}

bool _sFix::initialize(bool useFile, const char* dir) {
  // The loader refuses an occupied slot: the earlier font and its database 511 go first.
  releaseFont();
  // The glyph pages become GL textures: without the graphics there is nothing to draw with.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
    std::fprintf(stderr, "the overlay needs the graphics started: the overlay is off\n");
    setEnable(false);
    return false;
  }
  setEnable(true);
  g_pFont = new _sFontDatabase;
  bool loaded = false;
  if (useFile) {
    const std::string path = zirn::fixdraw::fontPath(dir);
    loaded = g_pFont->createFromFile(path.c_str(), zirn::fixdraw::kSceneDatabaseID);
    if (!loaded) std::fprintf(stderr, "the overlay font %s cannot be read: the built-in ASCII font is used\n", path.c_str());
  }
  if (!loaded) {
    loaded = g_pFont->createFromMemory(g_dfoFontAscii, g_dfoFontAsciiSize, zirn::fixdraw::kSceneDatabaseID);
  }
  if (!loaded) {
    std::fprintf(stderr, "the overlay's built-in font cannot be loaded: the overlay is off\n");
    releaseFont();
    setEnable(false);
    return false;
  }
  g_vertices.reserve(kQuadsPerCall * 6);
  return true;
}

void _sFix::terminateDraw() { releaseFont(); }

void _sFix::execute() {
  if (!isEnabled() || g_pFont == nullptr || getLineCount() == 0) return;
  const dastel::Database* db = g_pFont->pDatabase;
  const int32_t scale = getScale();
  const float s = static_cast<float>(scale);
  const float margin = static_cast<float>(db->glyph_margin);
  const float ascent = static_cast<float>(db->max_ascent);
  const float cell = static_cast<float>(kCellWidth * scale);
  int32_t baseX = 0;
  int32_t baseY = 0;
  getPosition(&baseX, &baseY);

  // The last manager may have drawn into an off-screen target with its own viewport and 2D
  // scaling: the overlay draws into the window, with the window's own 2D matrix (the one
  // without a current manager).
  _sSceneManager* const last = _sScene::pCurrentSceneManager;
  _sScene::pCurrentSceneManager = nullptr;
  _sRender::setRenderTarget(nullptr, true, true);
  _sRender::setViewport(&_sScene::_resetViewport);
  _sScene::initializeDirectRender();
  _sRender::setEnableScissorTest(false);
  _sRender::setEnableAlphaBlend(true);

  _sFontGlyph glyph;
  glyph.pFontDatabase = g_pFont;
  const _sSerial::_sTexture* page = nullptr;
  for (int32_t n = 0; n < getLineCount(); ++n) {
    const Line& line = *getLine(n);
    const unsigned short* text = getLineText(line);
    float x = 0.0f;
    float y = 0.0f;
    if (line.position == kFIX_POSITION_CELL) {
      x = static_cast<float>(baseX + line.x * kCellWidth * scale);
      y = static_cast<float>(baseY + line.y * kCellHeight * scale);
    } else {
      x = static_cast<float>(line.x);
      y = static_cast<float>(line.y);
    }
    const uint32_t argb = getColor(line.color);
    for (uint32_t i = 0; i < line.length; ++i) {
      // A code the font lacks draws nothing and takes one cell.
      if (text[i] == 0 || !glyph.setCharByUNICODE(text[i])) {
        x += cell;
        continue;
      }
      if (glyph.pTexture != nullptr) {
        if (glyph.pTexture != page || g_vertices.size() + 6 > kQuadsPerCall * 6) {
          flush(page);
          page = glyph.pTexture;
        }
        const float x0 = x + (static_cast<float>(glyph.pGlyph->origin_x) - margin) * s;
        const float y0 = y + (ascent - static_cast<float>(glyph.pGlyph->origin_y) - margin) * s;
        const float x1 = x0 + static_cast<float>(glyph.usWidth) * s;
        const float y1 = y0 + static_cast<float>(glyph.usHeight) * s;
        const float u0 = glyph.fU;
        const float v0 = glyph.fV;
        const float u1 = glyph.fU + glyph.fUWidth;
        const float v1 = glyph.fV + glyph.fVHeight;
        const _sPolyVertexPCT tl{x0, y0, 0.0f, argb, u0, v0};
        const _sPolyVertexPCT bl{x0, y1, 0.0f, argb, u0, v1};
        const _sPolyVertexPCT tr{x1, y0, 0.0f, argb, u1, v0};
        const _sPolyVertexPCT br{x1, y1, 0.0f, argb, u1, v1};
        g_vertices.insert(g_vertices.end(), {tl, bl, tr, tr, bl, br});
      }
      x += static_cast<float>(glyph.pGlyph->cell_inc_x) * s;
    }
  }
  flush(page);

  _sScene::pCurrentSceneManager = last;
  _sScene::terminateDirectRender();
}
