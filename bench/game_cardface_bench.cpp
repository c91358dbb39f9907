// The cost of a team sticker and of an avatar. The sticker: cUserTeamSticker::setup of a
// three-line description (layout 4, every decoration) with either the font builder's small
// FiT1K face in the six slots (argument 0) or the data tree's six sticker fonts (argument 1,
// tools/mkfit: stroke glyphs of many contours), its texture taken by a processor-side renderer
// stand-in; the peer is dastel::fit::Rasterizer loading the same fonts and rasterising the
// same glyphs at the same pixel sizes. The avatar: buildAvatar of seven items over frame 0
// from the data tree's files (tools/mkavatar), beside the 16.67 ms of one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fontscaler/tests/FontBuilder.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/StickerRender.h"
#include "game/playerdata/TeamSticker.h"
#include "game/tests/fakes/RendererFakes.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "tools/mkavatar/AvatarWriter.h"
#include "tools/mkfit/StickerFonts.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

const char* const kTexts[3] = {"ABHD", "HDABBA", "DAB"};

// Line k is drawn with font k (the description's style puts font index k on line k).
double peerLines(const std::string* fontPaths) {
  const auto start = Clock::now();
  for (int k = 0; k < 3; ++k) {
    dastel::fit::Font font;
    if (!font.loadFromFile(fontPaths[k].c_str(), false)) return 0;
    dastel::fit::Rasterizer r;
    // The sticker's layout 4 sizes (16, 29, 16 pixels per em) in points at 96 dots per inch.
    const uint32_t points = static_cast<uint32_t>(cStickerRender::fpointtbl[4 * 3 + k] * 72 / 96);
    r.setup(&font, points, points, dastel::fit::Rasterizer::kFlagHints | dastel::fit::Rasterizer::kFlagStrong, 0);
    for (const char* c = kTexts[k]; *c != '\0'; ++c)
      r.rasterizeByGlyphIndex(font.getGlyphIndexByUNICODE(static_cast<unsigned short>(*c)), false,
                              dastel::fit::Rasterizer::kItalicNone);
    benchmark::DoNotOptimize(r.getBitmap());
  }
  return msSince(start);
}

void BM_TeamStickerSetup(benchmark::State& state) {
  vantortest::TempDir dir("vantor-bench-sticker-");
  std::string paths[mkfit::kStickerFontCount];
  for (int i = 0; i < mkfit::kStickerFontCount; ++i)
    paths[i] = dir.file(std::string("FONT/FiT_FONT/") + mkfit::stickerFace(i).file);
  std::string error;
  if (state.range(0) == 0) {
    const std::vector<uint8_t> font = fonttest::buildFont(fonttest::sampleFiT1K(1));
    std::filesystem::create_directories(dir.file("FONT/FiT_FONT"));
    for (const std::string& p : paths) {
      if (!writeFile(p, font)) {
        state.SkipWithError("cannot write the fonts");
        return;
      }
    }
  } else if (!mkfit::writeStickerFonts(dir.path(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  kormelin::System::initializeSystem(0, nullptr);
  {
    renderer_fake::TextureRenderer renderer;
    cUserTeamSticker::setFontFolder(dir.file("FONT/FiT_FONT/").c_str());
    cUserTeamStickerData d;
    d.layout = 4;
    d.bgType = 4;
    d.bgColor[0] = 0xFF0000;
    d.bgColor[1] = 0x00FF00;
    d.bgColor[2] = 0x0000FF;
    for (int k = 0; k < 3; ++k) {
      d.line[k].style = static_cast<uint32_t>(k | (k << 3));
      d.line[k].fgColor = 0xFFFFFF;
      std::strcpy(d.line[k].text, kTexts[k]);
    }
    cUserTeamSticker sticker;
    double ours = 0, peer = 0;
    int64_t runs = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      sticker.setup(&d);
      ours += msSince(start);
      sticker.destroy();
      peer += peerLines(paths);
      ++runs;
    }
    const double n = static_cast<double>(runs);
    state.counters["ours_ms"] = ours / n;
    state.counters["peer_ms"] = peer / n;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    cUserTeamSticker::setFontFolder(nullptr);
  }
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_TeamStickerSetup)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_BuildAvatar(benchmark::State& state) {
  vantortest::TempDir dir("vantor-bench-avatar-");
  std::string error;
  if (!mkavatar::writeTree(dir.path(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setAvatarDataRoot((dir.path() + "/").c_str());
  const int32_t ids[7] = {3, 70, 130, 190, 250, 300, 350};
  double ours = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::unique_ptr<uint32_t[]> picture(buildAvatar(0, ids, nullptr, 0));
    ours += msSince(start);
    benchmark::DoNotOptimize(picture.get());
    ++runs;
  }
  const double perBuild = ours / static_cast<double>(runs);
  state.counters["ours_ms"] = perBuild;
  state.counters["frame_ms"] = 1000.0 / 60.0;
  state.counters["ratio"] = perBuild / (1000.0 / 60.0);
  setAvatarDataRoot(nullptr);
}
BENCHMARK(BM_BuildAvatar)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
