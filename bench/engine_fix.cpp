// The debug-text overlay against its peer in one run: 200 queued lines of 40 characters in the
// built-in ASCII font, drawn by _sFix::execute (direct-render state, per character the glyph
// look-up and its quad, one draw per run of one page) and glFinish, against a raw loop that
// draws the same quads, made beforehand, with the same default program and page texture in
// the same batches. Needs DISPLAY (./bench.sh starts a private Xvfb). The counter ratio is
// overlay over raw.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchShaderTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_fix_draw.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WinProc.h"
#include "kormelin/System.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

constexpr int kLines = 200;
constexpr int kChars = 40;
constexpr size_t kBatchVertices = 2048 * 6;

// Line i: 40 printable characters, at cell column 0 or 40 of one of 30 rows.
std::string lineText(int i) {
  std::string s;
  for (int k = 0; k < kChars; ++k) s += static_cast<char>(0x21 + (i * 7 + k) % 94);
  return s;
}

void BM_OverlayAgainstRawQuads(benchmark::State& state) {
  if (!benchGraphicsUp(state, "overlay bench", true)) return;
  if (!_sFix::initialize(false, nullptr)) {
    state.SkipWithError("the built-in font did not load");
    return;
  }
  _sFix::setPosition(0, 0);
  _sFix::setScale(1);
  for (int i = 0; i < kLines; ++i) _sFix::putPlain((i % 2) * kChars, (i / 2) % 30, _sFix::kFIX_COLOR_WHITE, lineText(i).c_str());

  // The peer's quads: the same glyphs at the same places, made once.
  _sFontDatabase font;
  if (!font.createFromMemory(g_dfoFontAscii, g_dfoFontAsciiSize, 0)) {
    state.SkipWithError("the built-in font did not load for the peer");
    return;
  }
  const dastel::Database* db = font.pDatabase;
  std::vector<_sPolyVertexPCT> quads;
  const _sSerial::_sTexture* page = nullptr;
  _sFontGlyph g;
  g.pFontDatabase = &font;
  for (int i = 0; i < kLines; ++i) {
    float x = static_cast<float>((i % 2) * kChars * 8);
    const float y = static_cast<float>((i / 2) % 30 * 16);
    for (const char c : lineText(i)) {
      if (!g.setCharByUNICODE(static_cast<unsigned short>(c))) continue;
      page = g.pTexture;
      const float x0 = x + static_cast<float>(g.pGlyph->origin_x - db->glyph_margin);
      const float y0 = y + static_cast<float>(db->max_ascent - g.pGlyph->origin_y - db->glyph_margin);
      const float x1 = x0 + g.usWidth;
      const float y1 = y0 + g.usHeight;
      const float u1 = g.fU + g.fUWidth;
      const float v1 = g.fV + g.fVHeight;
      quads.insert(quads.end(), {{x0, y0, 0, 0xFFFFFFFFu, g.fU, g.fV},
                                 {x0, y1, 0, 0xFFFFFFFFu, g.fU, v1},
                                 {x1, y0, 0, 0xFFFFFFFFu, u1, g.fV},
                                 {x1, y0, 0, 0xFFFFFFFFu, u1, g.fV},
                                 {x0, y1, 0, 0xFFFFFFFFu, g.fU, v1},
                                 {x1, y1, 0, 0xFFFFFFFFu, u1, v1}});
      x += static_cast<float>(g.pGlyph->cell_inc_x);
    }
  }

  auto ours = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    _sFix::execute();
    glFinish();
    return sFramePacer::monotonicNow() - start;
  };
  auto raw = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    _sScene::initializeDirectRender();
    _sRender::setEnableAlphaBlend(true);
    for (size_t at = 0; at < quads.size(); at += kBatchVertices) {
      const size_t n = std::min(kBatchVertices, quads.size() - at);
      _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_TRIANGLES, static_cast<uint32_t>(n), quads.data() + at, page);
    }
    _sScene::terminateDirectRender();
    glFinish();
    return sFramePacer::monotonicNow() - start;
  };

  for (auto _ : state) {
    // Alternating rounds, the fastest of each: the machine is shared.
    int64_t e = INT64_MAX;
    int64_t d = INT64_MAX;
    for (int round = 0; round < 5; ++round) {
      e = std::min(e, ours());
      d = std::min(d, raw());
    }
    state.counters["overlay_us"] = static_cast<double>(e) / 1000.0;
    state.counters["raw_us"] = static_cast<double>(d) / 1000.0;
    state.counters["ratio"] = static_cast<double>(e) / static_cast<double>(d);
    state.counters["quads"] = static_cast<double>(quads.size() / 6);
  }
  font.destroy();
  _sFix::terminate();
  benchGraphicsDown(true);
}
BENCHMARK(BM_OverlayAgainstRawQuads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
