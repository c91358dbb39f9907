// Writes the fuzz target's seed corpus: the test fonts and a few variants. Disabled in normal
// runs; regenerate with
//   fontscaler_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzCorpus*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fontscaler/tests/FontBuilder.h"

namespace {

// Opening with "wb" empties an existing file, so a second run replaces the corpus. A failed open
// ends only this call: ASSERT_NE returns from write, and the test goes on to the next font.
void write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(FONTSCALER_CORPUS_DIR) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A font of many small glyphs over several groups, programs of every command kind.
fonttest::FontSpec manyGlyphs(bool fit1k) {
  fonttest::FontSpec spec = fit1k ? fonttest::sampleFiT1K() : fonttest::sampleFiT();
  spec.glyphs.clear();
  for (int i = 0; i < 120; ++i) {
    // The low byte 0x20 + i runs from 0x20 to 0x97 and differs for each i, so no code repeats,
    // while i % 3 spreads the glyphs over high bytes 0 to 2. For example, i = 4 gives 0x0124.
    const uint16_t code = static_cast<uint16_t>((i % 3) << 8 | (0x20 + i));
    if (fit1k) {
      fonttest::F1kProgram p(i % 4, 300 + i);
      // The index i % 15 stays within table entries 0 to 14. Index 15 means that the third number
      // is the width itself, here 20.
      if (i % 2 == 0) p.hstems({{i, 15, 20}}).vstems({{10, i % 15, 0}}).mask({i % 2});
      p.move(10 + i, 5).line(100, 0).curve(10, 20, 30, 40, -50, 60).curveVH(5, 6, 7, 8).curveHV(9, 10, 11, 12);
      if (i % 5 == 0) p.move(300, 0).line(0, 200).line(-100, 0);
      spec.glyphs.push_back({code, p.end().bytes()});
    } else {
      fonttest::FitProgram p(i);
      if (i % 2 == 0) p.hstems({{40, 15, 20}}).vstems({{i, i % 15, 0}}).mask({i % 2});
      p.moveTo(i, 40).lineTo(200, 40).command(11).values({1, 2, 3, 4, 5, 6}).packed(12 + i % 3, 50, 60, {1, 2, 3, 4});
      p.command(9).values({10, 20, 30, 40}).command(10).values({50, 60, 70, 80});
      spec.glyphs.push_back({code, p.end().bytes(), -1, i % 16});
    }
  }
  return spec;
}

TEST(CorpusWriter, DISABLED_WriteFuzzCorpus) {
  write("fit1k_sjis.fnt", fonttest::buildFont(fonttest::sampleFiT1K(0)));
  write("fit1k_unicode.fnt", fonttest::buildFont(fonttest::sampleFiT1K(1)));
  write("fit_sjis.fnt", fonttest::buildFont(fonttest::sampleFiT(0)));
  write("fit_unicode.fnt", fonttest::buildFont(fonttest::sampleFiT(1)));
  write("fit1k_many.fnt", fonttest::buildFont(manyGlyphs(true)));
  write("fit_many.fnt", fonttest::buildFont(manyGlyphs(false)));
  std::vector<uint8_t> cut = fonttest::buildFont(fonttest::sampleFiT1K());
  // Losing the last 7 bytes makes a seed whose data stops before the layout the builder wrote,
  // which starts the fuzzer near the short-read paths.
  cut.resize(cut.size() - 7);
  write("fit1k_truncated.fnt", cut);
}

}  // namespace
