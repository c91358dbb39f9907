// Writes the seed corpora of the font fuzz targets (fuzz/text_fonts.cmake): small font
// databases of both forms (and one under LZSS, which memory images may also be stored in) and
// small outline fonts of the three formats. Disabled in normal
// runs; regenerate with
//   text_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteFontFuzzCorpus*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fontscaler/tests/FontBuilder.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/StreamChain.h"
#include "kormelin/System.h"
#include "text/DatabaseWriter.h"
#include "text/tests/TrueTypeBuilder.h"

namespace {

// The target directory must already exist, since opening for writing creates the file but no
// folders; a file of the same name is replaced. A failed ASSERT leaves only this helper, so the
// test goes on to its next seed.
void write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(TEXT_FONTS_CORPUS_DIR) + "/" + target + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// count glyphs of varied sizes on every other code from first, with a kerning pair between
// neighbours.
dastel::DatabaseWriter glyphs(uint16_t first, int count, uint16_t page, bool kerning) {
  dastel::DatabaseWriter w(page, page);
  w.setMetrics(10, 14);
  for (int i = 0; i < count; ++i) {
    // Every fifth glyph from the first has no image, the others are squares of 2 to 8 pixels a
    // side: a count of 6 gives sides 0, 3, 4, 5, 6, 0.
    const uint32_t side = static_cast<uint32_t>(i % 5 == 0 ? 0 : 2 + i % 7);
    // The cast wraps the value at 256 (i = 7 gives 281, stored as 25), but 40 * i + 1 is odd, so
    // no pixel of an image is ever 0.
    std::vector<uint8_t> pixels(side * side, static_cast<uint8_t>(40 * i + 1));
    // EXPECT, because gtest's ASSERT macros return without a value and this function returns the
    // writer.
    EXPECT_TRUE(w.addGlyph(static_cast<uint16_t>(first + 2 * i), static_cast<uint16_t>(side + 1), 14, 0,
                           static_cast<int16_t>(side), side, side, pixels.data(), side));
    // Both codes of the pair are in the writer by now: with first 'A', i = 1 pairs 'A' with 'C'.
    if (kerning && i > 0) w.addKerning(static_cast<uint16_t>(first + 2 * i - 2), static_cast<uint16_t>(first + 2 * i), -1);
  }
  return w;
}

TEST(FontCorpusWriter, DISABLED_WriteFontFuzzCorpus) {
  kormelin::System::initializeSystem(0, nullptr);
  for (const bool compressed : {false, true}) {
    const std::string ext = compressed ? ".dfz" : ".dfo";
    std::vector<uint8_t> image;
    ASSERT_TRUE(glyphs('A', 6, 32, true).writeToMemory(compressed, &image));
    write("text_fonts_database", "small_kerning" + ext, image);
    ASSERT_TRUE(glyphs(0x3000, 40, 24, false).writeToMemory(compressed, &image));
    write("text_fonts_database", "two_pages" + ext, image);
    // A writer with no glyphs and no metrics set.
    ASSERT_TRUE(dastel::DatabaseWriter().writeToMemory(compressed, &image));
    write("text_fonts_database", "empty" + ext, image);
  }
  std::vector<uint8_t> plain;
  ASSERT_TRUE(glyphs('A', 6, 32, true).writeToMemory(false, &plain));
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::StreamAdapter* lzss =
      kormelin::StreamChain::createCompressor(kormelin::StreamHeader::kFORM_LZSS, &sink, false, true);
  lzss->write(plain.data(), static_cast<unsigned>(plain.size()));
  // The adapter goes before the sink is read, so that anything it still writes on deletion is in
  // the copy.
  delete lzss;
  write("text_fonts_database", "small_kerning.lzss",
        std::vector<uint8_t>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize()));
  kormelin::System::terminateSystem();

  ttftest::FontSpec spec = ttftest::sampleFont();
  write("text_fonts_outline", "truetype_format4.ttf", ttftest::buildFont(spec));
  // The same spec is changed from here on, so the format 4 font has to be built first.
  spec.cmapFormat = 12;
  spec.longLoca = true;
  ttftest::Glyph matched;
  matched.components = {{2, 0, 0}, {1, 2, 0, true}};
  ttftest::Glyph metrics;
  metrics.components = {{3, 10, 20, false, 1.0, true}};
  // The order fixes the glyph indices: the sample's glyphs are 0 to 5, so matched becomes 6 and
  // metrics 7.
  spec.glyphs.insert(spec.glyphs.end(), {matched, metrics});
  // Makes the composite matched reachable through a character code.
  spec.cmap[0x3042] = 6;
  write("text_fonts_outline", "truetype_format12.ttf", ttftest::buildFont(spec));
  write("text_fonts_outline", "fit1k_sjis.fnt", fonttest::buildFont(fonttest::sampleFiT1K(0)));
  write("text_fonts_outline", "fit_unicode.fnt", fonttest::buildFont(fonttest::sampleFiT(1)));
}

}  // namespace
