// _sFontTextBox::putText of a 512-character Japanese text with colour, underline and line
// markup, broken into rows under the line-breaking rules in a 320-unit box, beside _sFont::put
// of the same 512 characters as one UCS-2 string, both queued on the same manager and font.
// No GL: the font's pages are read from its image without being set up, so their textures
// carry their sizes. The run reports both times per call in milliseconds and their ratio (box
// over plain put); the box is meant to stay under 0.25 ms a frame and within 3 times the put.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/font/zirn_font_textbox.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "text/Database.h"
#include "text/DatabaseWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Hiragana, katakana and the punctuation that the rules look at; 16-pixel cells.
std::vector<uint16_t> codes() {
  std::vector<uint16_t> out;
  for (uint16_t c = 0x3041; c <= 0x3093; ++c) out.push_back(c);
  for (uint16_t c = 0x30A1; c <= 0x30F3; ++c) out.push_back(c);
  for (uint16_t c : {0x3001, 0x3002, 0x300C, 0x300D, 0x30FC}) out.push_back(c);
  return out;
}

struct Fixture {
  Fixture() {
    kormelin::System::initializeSystem(0, nullptr);
    dastel::DatabaseWriter w(512, 512, 1);
    w.setMetrics(14, 16);
    const std::vector<uint8_t> ink(12 * 14, 200);
    for (uint16_t c : codes()) w.addGlyph(c, 16, 16, 2, 13, 12, 14, ink.data(), 12);
    std::vector<uint8_t> image;
    w.writeToMemory(false, &image);
    font.pDatabase = dastel::Database::createFromMemory(image.data(), image.size());
    const dastel::FilePrimitive& pages = font.pDatabase->texture[0]->file;
    kormelin::Serializer reader;
    font.pSceneDatabase = _sSerial::_sSceneDatabase::dynamicCast(
        reader.deserializeFromMemory(pages.bytes(), pages.size, kormelin::Serializer::kBUFFER_TYPE_AUTO));
    manager.initialize(1, 2048);
    manager.setDatabase(0, &font, nullptr);

    // 512 characters: sentences of kana ending in a full stop, a bracketed word, colour and
    // underline changes; the same characters without markup for the plain put.
    const std::vector<uint16_t> kana = codes();
    std::u16string marked;
    uint32_t n = 0, k = 0;
    while (n < 512) {
      const uint32_t word = n % 40;
      if (word == 10) marked += u"$c3";
      if (word == 20) marked += u"$_";
      if (word == 30) marked += u"$_$c0";
      char16_t c = static_cast<char16_t>(kana[k++ % 100]);
      if (n % 17 == 16) c = u'。';
      if (n % 29 == 5) c = u'「';
      if (n % 29 == 9) c = u'」';
      marked += c;
      plain.push_back(c);
      ++n;
      if (n % 128 == 0) marked += u"$n";
    }
    plain.push_back(0);
    // As UTF-8 for putText.
    for (char16_t c : marked) {
      if (c < 0x80) {
        text.push_back(static_cast<char>(c));
      } else {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
  }
  ~Fixture() {
    manager.terminate();
    if (font.pSceneDatabase != nullptr) font.pSceneDatabase->unlink();
    if (font.pDatabase != nullptr) font.pDatabase->destroy();
    kormelin::System::terminateSystem();
  }
  void newFrame() {
    manager.pSlot[0].drawItems.clear();
    manager.pVerticesWrite = manager.pVertices;
    manager.pCharacterWrite = manager.pCharacterQueue;
    manager.ulCharacterNumber = 0;
    manager.underlineItems.clear();
    manager.ulUnderlineNumber = 0;
    manager.pUnderlineVerticesWrite = manager.pUnderlineVertices;
  }

  _sFontDatabase font;
  _sFontManager manager;
  std::string text;
  std::vector<unsigned short> plain;
};

void BM_TextBoxVersusPlainPut(benchmark::State& state) {
  Fixture f;
  _sFont::_idEncoding = 0;
  _sFontTextBox box;
  box.pManager = &f.manager;
  box.fBoxWidth = 320;
  box.fBoxHeight = 1000;
  _sFont put;
  put.pManager = &f.manager;
  Clock::duration boxTime{}, putTime{};
  size_t boxGlyphs = 0, putGlyphs = 0;
  for (auto _ : state) {
    f.newFrame();
    const auto t0 = Clock::now();
    box.putText(f.text.c_str());
    const auto t1 = Clock::now();
    boxGlyphs = f.manager.pSlot[0].drawItems.size();
    f.newFrame();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(put.put(0.0f, 0.0f, f.plain.data()));
    const auto t3 = Clock::now();
    putGlyphs = f.manager.pSlot[0].drawItems.size();
    boxTime += t1 - t0;
    putTime += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double boxMs = std::chrono::duration<double, std::milli>(boxTime).count() / n;
  const double putMs = std::chrono::duration<double, std::milli>(putTime).count() / n;
  state.counters["textbox_ms"] = boxMs;
  state.counters["put_ms"] = putMs;
  state.counters["ratio"] = boxMs / putMs;
  state.counters["textbox_glyphs"] = static_cast<double>(boxGlyphs);
  state.counters["put_glyphs"] = static_cast<double>(putGlyphs);
}
BENCHMARK(BM_TextBoxVersusPlainPut)->Unit(benchmark::kMicrosecond);

}  // namespace
