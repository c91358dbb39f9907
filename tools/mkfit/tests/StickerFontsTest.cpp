// The sticker fonts' writer: drawings and their parse errors, what each pen covers (strokes,
// ends, joins, rings, fills, dots), the program encoders checked by rasterising their glyphs
// through the text library's rasteriser, the writer's refusals, and the six fonts: their
// character set, the faces' weights, widths and corners, and the files.
#include "tools/mkfit/FitWriter.h"
#include "tools/mkfit/GlyphDesigns.h"
#include "tools/mkfit/StickerFonts.h"
#include "tools/mkfit/StrokeFont.h"

#include "text/CodeUtils.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using mkfit::Contour;
using mkfit::Pen;
using mkfit::Point;
using mkfit::Style;

// The winding number of the contours around p (curves flattened finely).
int winding(const std::vector<Contour>& contours, Point p) {
  int w = 0;
  for (const Contour& c : contours) {
    std::vector<Point> pts = {c.start};
    Point cur = c.start;
    for (const mkfit::Segment& s : c.segments) {
      if (s.curve) {
        for (int k = 1; k <= 32; ++k) {
          const double u = k / 32.0, v = 1 - u;
          pts.push_back({cur.x * v * v * v + 3 * s.c1.x * v * v * u + 3 * s.c2.x * v * u * u + s.to.x * u * u * u,
                         cur.y * v * v * v + 3 * s.c1.y * v * v * u + 3 * s.c2.y * v * u * u + s.to.y * u * u * u});
        }
      } else {
        pts.push_back(s.to);
      }
      cur = s.to;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i], b = pts[(i + 1) % pts.size()];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y) {
        if (b.y > p.y && side > 0) ++w;
      } else if (b.y <= p.y && side < 0) {
        --w;
      }
    }
  }
  return w;
}

std::vector<Contour> sweep(const char* drawing, const Style& style) {
  mkfit::Drawing d;
  std::string error;
  EXPECT_TRUE(mkfit::parseDrawing(drawing, &d, &error)) << drawing << ": " << error;
  return mkfit::strokeDrawing(d, {}, style);
}

TEST(StrokeDrawing, ParsesStrokesRunsAndMarks) {
  const struct {
    const char* text;
    size_t strokes;
    size_t runs;  // of the first stroke
    bool closed, ring, fill, dot;
  } cases[] = {
      {"", 0, 0, false, false, false, false},
      {"0,0 10,0", 1, 1, false, false, false, false},
      {"0,0 10,0 10,10", 1, 2, false, false, false, false},          // a corner: two runs
      {"0,0 ~10,5 20,0 | 5,5", 2, 1, false, false, false, false},    // a spline is one run
      {"(0,0,10,10,0,360)", 1, 1, true, true, false, false},         // a full arc is a ring
      {"(0,0,10,10,0,-90) | 3,3", 2, 1, false, false, false, false},  // a clockwise quarter
      {"0,0 10,0 (10,5,5,5,-90,90)", 1, 1, false, false, false, false},  // tangent: smooth
      {"0,0 10,0 10,10 0,10 z", 1, 4, true, false, false, false},
      {"0,0 10,0 5,8 f", 1, 3, true, false, true, false},
      {"7,7", 1, 0, false, false, false, true},
      {"(10,10,10,10,0,360) f", 1, 1, true, true, true, false},
      {"0,0 ~5,5", 1, 1, false, false, false, false},  // ending on a smooth point ends there
  };
  for (const auto& c : cases) {
    mkfit::Drawing d;
    std::string error;
    ASSERT_TRUE(mkfit::parseDrawing(c.text, &d, &error)) << c.text << ": " << error;
    ASSERT_EQ(d.strokes.size(), c.strokes) << c.text;
    if (c.strokes == 0) continue;
    const auto& s = d.strokes[0];
    EXPECT_EQ(s.runs.size(), c.runs) << c.text;
    EXPECT_EQ(s.closed, c.closed) << c.text;
    EXPECT_EQ(s.ring, c.ring) << c.text;
    EXPECT_EQ(s.fill, c.fill) << c.text;
    EXPECT_EQ(s.dot, c.dot) << c.text;
  }
  // A smooth run passes its points; the quarter arc ends where it should.
  mkfit::Drawing d;
  std::string error;
  ASSERT_TRUE(mkfit::parseDrawing("0,0 ~10,5 20,0", &d, &error));
  bool through = false;
  for (const Point& p : d.strokes[0].runs[0].points) through |= std::abs(p.x - 10) < 1e-9 && std::abs(p.y - 5) < 1e-9;
  EXPECT_TRUE(through);
  ASSERT_TRUE(mkfit::parseDrawing("(0,0,10,20,0,-90)", &d, &error));
  EXPECT_NEAR(d.strokes[0].runs[0].points.back().x, 0, 1e-9);
  EXPECT_NEAR(d.strokes[0].runs[0].points.back().y, -20, 1e-9);

  for (const char* bad : {"0,0 10", "0,0 x,1", "0,0 10,0,3", "(0,0,1,1,0)", "(0,0,1,1,0,0)", "(0,0,1,1,0,400)",
                          "0,0 10,0 |", "0,0 | | 1,1", "0,0 10,0 f 3,3", "0,0 10,0 z 1,1", "5,5 z", "0,0 0,0",
                          "(0,0,1,1,0,90", "0,0 10,0 ~"}) {
    mkfit::Drawing out;
    std::string why;
    EXPECT_FALSE(mkfit::parseDrawing(bad, &out, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(StrokeDrawing, EachPenCoversItsShape) {
  const Style round{Pen::kRound, 10, 10, 1};
  const Style square{Pen::kSquare, 10, 10, 1};
  const Style nib{Pen::kNib, 20, 6, 1};
  const struct {
    const char* drawing;
    const Style* style;
    Point p;
    bool inside;
  } cases[] = {
      // A straight stroke and its ends.
      {"0,0 100,0", &round, {50, 4.5}, true},
      {"0,0 100,0", &round, {50, 5.5}, false},
      {"0,0 100,0", &round, {104, 0}, true},
      {"0,0 100,0", &round, {104, 4}, false},  // a round end leaves the corner
      {"0,0 100,0", &square, {104, 4}, true},  // a square end fills it
      {"0,0 100,0", &square, {105.5, 0}, false},
      {"0,0 100,0", &square, {-4, -4}, true},
      // The broad nib: wide uprights, thin horizontals.
      {"0,0 0,100", &nib, {9, 50}, true},
      {"0,0 0,100", &nib, {11, 50}, false},
      {"0,0 100,0", &nib, {50, 2.5}, true},
      {"0,0 100,0", &nib, {50, 3.5}, false},
      // Joins: a mitred corner and a round one.
      {"0,0 50,0 50,50", &square, {54, -4}, true},
      {"0,0 50,0 50,50", &round, {54, -4}, false},
      {"0,0 50,0 50,50", &round, {53, -3}, true},
      // A sharp turn is bevelled, not mitred far out.
      {"0,0 50,0 10,20", &square, {56, -3}, false},
      {"0,0 50,0 10,20", &square, {50.5, -1}, true},
      // Rings either way round keep their hole.
      {"(0,0,30,30,0,360)", &round, {30, 0}, true},
      {"(0,0,30,30,0,360)", &round, {0, -34}, true},
      {"(0,0,30,30,0,360)", &round, {0, 0}, false},
      {"(0,0,30,30,0,360)", &round, {0, 36}, false},
      {"(0,0,30,30,360,0)", &square, {0, 0}, false},
      {"(0,0,30,30,360,0)", &square, {-30, 0}, true},
      {"(0,0,30,30,0,360)", &nib, {0, 0}, false},
      {"(0,0,30,30,0,360)", &nib, {39, 0}, true},
      // Closed shapes: hollow, or filled.
      {"0,0 40,0 40,40 0,40 z", &square, {20, 20}, false},
      {"0,0 40,0 40,40 0,40 z", &square, {-4, -4}, true},  // the closing corner is mitred too
      {"0,0 40,0 40,40 0,40 f", &square, {20, 20}, true},
      {"(10,10,10,10,0,360) f", &round, {10, 10}, true},
      // Dots.
      {"5,5", &round, {5, 10.9}, true},
      {"5,5", &round, {5, 11.5}, false},
      {"5,5", &square, {10.4, 10.4}, true},
      // A curve tighter than the pen: no hole on its inner side.
      {"0,0 ~5,6 10,0", &round, {5, 1}, true},
      {"0,0 ~5,6 10,0", &round, {5, 10}, true},
      {"0,0 ~5,6 10,0", &round, {5, 11.5}, false},
  };
  for (const auto& c : cases) {
    const std::vector<Contour> contours = sweep(c.drawing, *c.style);
    EXPECT_EQ(winding(contours, c.p) != 0, c.inside)
        << c.drawing << " pen " << static_cast<int>(c.style->pen) << " at " << c.p.x << "," << c.p.y;
  }
}

// Every design of every face: the skeleton is inked, and nothing winds the wrong way (which the
// emboldening would thin instead of widen).
TEST(StrokeDrawing, EveryDesignInksItsSkeletonAndWindsOneWay) {
  std::vector<const mkfit::Design*> designs;
  for (const auto& d : mkfit::latinDesigns()) designs.push_back(&d);
  for (const auto& d : mkfit::fullWidthDesigns()) designs.push_back(&d);
  for (int face = 0; face < mkfit::kStickerFontCount; ++face) {
    const Style& style = mkfit::stickerFace(face).style;
    for (const mkfit::Design* design : designs) {
      mkfit::Drawing d;
      std::string error;
      ASSERT_TRUE(mkfit::parseDrawing(design->strokes, &d, &error)) << std::hex << design->code << ": " << error;
      const std::vector<Contour> contours = mkfit::strokeDrawing(d, {}, style);
      if (d.strokes.empty()) continue;
      ASSERT_FALSE(contours.empty()) << std::hex << design->code;
      // The face's horizontal scale moves the skeleton, not the pen.
      const double ws = style.widthScale;
      for (const auto& s : d.strokes) {
        if (s.dot) {
          ASSERT_GT(winding(contours, {s.at.x * ws, s.at.y}), 0) << std::hex << design->code;
          continue;
        }
        // Midway between the skeleton's points (a corner itself lies on the inner side's edge).
        for (const auto& r : s.runs)
          for (size_t i = 0; i + 1 < r.points.size(); i += 2) {
            const Point m = {(r.points[i].x + r.points[i + 1].x) / 2 * ws, (r.points[i].y + r.points[i + 1].y) / 2};
            ASSERT_GT(winding(contours, m), 0) << std::hex << design->code << " face " << face << " at " << m.x << "," << m.y;
          }
      }
      for (double y = -30; y <= 110; y += 5)
        for (double x = -20; x <= 110; x += 5)
          ASSERT_GE(winding(contours, {x + 0.37, y + 0.21}), 0) << std::hex << design->code << " face " << face;
    }
  }
}

// A font of one glyph drawn from contours, rasterised upright without hints by the text library.
class Rendered {
public:
  Rendered(const std::vector<Contour>& contours, bool fit1k, int emPixels, double advance = 60) {
    const int units = fit1k ? 800 : 250;
    const double scale = units / 100.0;
    std::vector<uint8_t> program;
    const int width = static_cast<int>(std::lround(advance * scale));
    ok_ = fit1k ? mkfit::encodeFiT1K(contours, scale, width, &program)
                : mkfit::encodeFiT(contours, scale, width, units / 5, &program);
    if (!ok_) return;
    fitwriter::FontSpec spec;
    spec.fit1k = fit1k;
    spec.codeSet = 1;
    spec.unitsPerEm = static_cast<uint16_t>(units);
    spec.ascender = static_cast<int16_t>(units * 4 / 5);
    spec.glyphs = {{0x41, program, -1, 0}};
    image_ = fitwriter::buildFont(spec);
    ok_ = font_.loadFromMemory(image_.data(), image_.size(), false) &&
          raster_.setup(&font_, static_cast<uint32_t>(emPixels * 72 / 96), 0, dastel::fit::Rasterizer::kFlagStrong, 0) &&
          raster_.getEmWidth() == emPixels &&
          raster_.rasterizeByGlyphIndex(font_.getGlyphIndexByUNICODE(0x41), false, dastel::fit::Rasterizer::kItalicNone);
  }
  bool ok() const { return ok_; }
  const dastel::fit::Rasterizer& raster() const { return raster_; }
  // The design point at the centre of an image pixel (the em is 100 design units).
  Point at(int x, int y) const {
    const double em = raster_.getEmWidth();
    const double baseline = 2 * em - raster_.getEmHeight() / 2;
    return {(x + 0.5 - raster_.getOriginX()) * 100 / em, (baseline - (y + 0.5)) * 100 / em};
  }
  uint8_t pixel(int x, int y) const { return raster_.getImageRow(y)[x]; }

private:
  bool ok_ = false;
  std::vector<uint8_t> image_;
  dastel::fit::Font font_;
  dastel::fit::Rasterizer raster_;
};

// The rasteriser reads the programs as drawn: pixels it fills lie inside the outline, pixels it
// leaves empty outside (a pixel's edge may cross the outline: those are not counted).
TEST(StrokePrograms, RasterisedGlyphsMatchTheirOutlines) {
  const struct {
    const char* drawing;
    int face;
  } cases[] = {
      {"0,0 28,68 56,0 | 12,22 44,22", 0},  {"0,0 28,68 56,0 | 12,22 44,22", 3},
      {"(29,34,29,34,0,360)", 1},           {"(29,34,29,34,0,360)", 5},
      {"10,76 ~40,60 ~60,10 20,2 | 48,48", 2}, {"10,60 10,2 60,2 60,60 f", 4},
  };
  for (const auto& c : cases) {
    // Moved right of the origin: FiT coordinates are not negative.
    mkfit::Drawing d;
    std::string error;
    ASSERT_TRUE(mkfit::parseDrawing(c.drawing, &d, &error)) << error;
    const std::vector<Contour> contours = mkfit::strokeDrawing(d, {1, 1, 10, 0}, mkfit::stickerFace(c.face).style);
    const Rendered r(contours, mkfit::stickerFace(c.face).fit1k, 64);
    ASSERT_TRUE(r.ok()) << c.drawing;
    int full = 0, wrong = 0;
    for (int y = 0; y < r.raster().getBitmapHeight(); ++y)
      for (int x = 0; x < r.raster().getBitmapWidth(); ++x) {
        const uint8_t v = r.pixel(x, y);
        const bool inside = winding(contours, r.at(x, y)) != 0;
        if (v == 255) ++full;
        if ((v == 255 && !inside) || (v == 0 && inside)) ++wrong;
      }
    EXPECT_GT(full, 100) << c.drawing;
    EXPECT_EQ(wrong, 0) << c.drawing << " face " << c.face;
  }
}

TEST(StrokePrograms, LongLinesAndTheFormatsLimits) {
  // A square of 1600 units a side: each side goes in two steps of the FiT1K numbers, and the
  // em of 20 pixels is filled to its bitmap's edge.
  const std::vector<Contour> square = {mkfit::Contour{{-50, -50}, {{false, {}, {}, {150, -50}}, {false, {}, {}, {150, 150}}, {false, {}, {}, {-50, 150}}}}};
  const Rendered r(square, true, 20, 100);
  ASSERT_TRUE(r.ok());
  for (int y = 1; y < 39; ++y)
    for (int x = 1; x < 39; ++x) ASSERT_EQ(r.pixel(x, y), 255) << x << "," << y;

  std::vector<uint8_t> program;
  EXPECT_FALSE(mkfit::encodeFiT1K(square, 8, 1024, &program));  // the advance field's limit
  EXPECT_TRUE(mkfit::encodeFiT1K(square, 8, 1023, &program));
  // FiT: one byte a coordinate, y stored plus the descent.
  const auto box = [](double x0, double y0, double x1, double y1) {
    return std::vector<Contour>{{{x0, y0}, {{false, {}, {}, {x1, y0}}, {false, {}, {}, {x1, y1}}, {false, {}, {}, {x0, y1}}}}};
  };
  EXPECT_TRUE(mkfit::encodeFiT(box(0, -20, 102, 82), 2.5, 255, 50, &program));
  EXPECT_FALSE(mkfit::encodeFiT(box(0, 0, 103, 10), 2.5, 200, 50, &program));   // x 257.5
  EXPECT_FALSE(mkfit::encodeFiT(box(-1, 0, 10, 10), 2.5, 200, 50, &program));   // x -2.5
  EXPECT_FALSE(mkfit::encodeFiT(box(0, -21, 10, 10), 2.5, 200, 50, &program));  // y -52.5 + 50
  EXPECT_FALSE(mkfit::encodeFiT(box(0, 0, 10, 10), 2.5, 256, 50, &program));    // the advance byte
  // At most 72 contours: the scaler keeps no more.
  std::vector<Contour> many;
  for (int i = 0; i < 73; ++i) {
    const std::vector<Contour> one = box(i, 0, i + 0.5, 10);
    many.push_back(one[0]);
  }
  EXPECT_FALSE(mkfit::encodeFiT1K(many, 8, 100, &program));
  many.pop_back();
  EXPECT_TRUE(mkfit::encodeFiT1K(many, 8, 100, &program));
  // Contours that round to nothing are left out: only the width and the end remain.
  ASSERT_TRUE(mkfit::encodeFiT1K(box(0, 0, 0.01, 0.01), 8, 100, &program));
  EXPECT_EQ(program.size(), 3u);
}

TEST(FitWriterImage, RefusesWhatItCannotStore) {
  fitwriter::FontSpec spec;
  spec.codeSet = 1;
  const std::vector<uint8_t> program = fitwriter::F1kProgram(0, 500).move(10, 10).line(100, 0).line(0, 100).end().bytes();
  spec.glyphs = {{0x41, program, -1, 0}, {0x42, program, -1, 0}};
  EXPECT_FALSE(fitwriter::buildFont(spec).empty());
  spec.glyphs.push_back({0x41, program, -1, 0});
  EXPECT_TRUE(fitwriter::buildFont(spec).empty());  // two glyphs of one code
  // A program lying past the 20 bits a code-list word holds.
  spec.glyphs = {{0x41, std::vector<uint8_t>(0x100000, 0x22), -1, 0}, {0x42, program, -1, 0}};
  EXPECT_TRUE(fitwriter::buildFont(spec).empty());
  spec.glyphs = {{0x41, std::vector<uint8_t>(0xF0000, 0x22), -1, 0}, {0x42, program, -1, 0}};
  EXPECT_FALSE(fitwriter::buildFont(spec).empty());
  // Sharing: a glyph alone in its group may use another's program; in a group with others
  // the reader would cut a neighbour's program at the shared one.
  spec.glyphs = {{0x41, program, -1, 0}, {0x42, program, -1, 0}, {0x141, {}, 0, 0}};
  EXPECT_FALSE(fitwriter::buildFont(spec).empty());
  spec.glyphs = {{0x41, program, -1, 0}, {0x42, program, -1, 0}, {0x43, {}, 0, 0}};
  EXPECT_TRUE(fitwriter::buildFont(spec).empty());
  spec.glyphs = {{0x41, program, -1, 0}, {0x42, {}, 0, 0}, {0x43, program, -1, 0}};
  EXPECT_TRUE(fitwriter::buildFont(spec).empty());
}

// The six fonts, parsed once.
class StickerFonts : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < mkfit::kStickerFontCount; ++i) {
      fitwriter::FontSpec spec;
      std::string error;
      ASSERT_TRUE(mkfit::stickerFontSpec(i, &spec, &error)) << error;
      images_[i] = fitwriter::buildFont(spec);
      ASSERT_FALSE(images_[i].empty()) << i;
      ASSERT_TRUE(fonts_[i].loadFromMemory(images_[i].data(), images_[i].size(), false)) << i;
    }
  }
  // The glyph of code rasterised at an em of 100 pixels, or null.
  static std::unique_ptr<dastel::fit::Rasterizer> render(int face, uint16_t code) {
    auto r = std::make_unique<dastel::fit::Rasterizer>();
    if (!r->setup(&fonts_[face], 75, 0, dastel::fit::Rasterizer::kFlagStrong, 0)) return nullptr;
    const unsigned short index = fonts_[face].getGlyphIndexByUNICODE(code);
    if (index == 0xFFFF || !r->rasterizeByGlyphIndex(index, false, dastel::fit::Rasterizer::kItalicNone)) return nullptr;
    return r;
  }
  // The longest run of half-inked pixels along image row y, or down column x.
  static int rowRun(const dastel::fit::Rasterizer& r, int y) {
    int best = 0, run = 0;
    for (int x = 0; x < r.getBitmapWidth(); ++x) best = std::max(best, run = r.getImageRow(y)[x] >= 128 ? run + 1 : 0);
    return best;
  }
  static int columnRun(const dastel::fit::Rasterizer& r, int x) {
    int best = 0, run = 0;
    for (int y = 0; y < r.getBitmapHeight(); ++y) best = std::max(best, run = r.getImageRow(y)[x] >= 128 ? run + 1 : 0);
    return best;
  }
  static std::vector<uint8_t> images_[mkfit::kStickerFontCount];
  static dastel::fit::Font fonts_[mkfit::kStickerFontCount];
};

std::vector<uint8_t> StickerFonts::images_[mkfit::kStickerFontCount];
dastel::fit::Font StickerFonts::fonts_[mkfit::kStickerFontCount];

// What a team name can hold: printable ASCII, and every character of the name entry's three
// letter pages (hiragana, katakana, letters and signs) as the sticker renderer converts them
// from Shift-JIS.
TEST_F(StickerFonts, HoldTheCharactersOfATeamName) {
  const char* pages[] = {
      "あかさたなはまやらわぁゃいきしちにひみゆりをぃゅうくすつぬふむよるんぅょえけせてねへめ゛れっぇ＿おこそとのほも゜ろーぉ",
      "アカサタナハマヤラワァャイキシチニヒミユリヲィュウクスツヌフムヨルンゥョエケセテネヘメ゛レッェ＿オコソトノホモ゜ローォ",
      "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ１２３４５６７８９０！？（）＜＞；：／＼＾〜＋−＊＝・×○＠＿｜",
      // The voiced and semi-voiced kana the entry makes, and ヴ.
      "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ",
      // Half-width katakana and the kanji of the sample stickers.
      "ｱｲｳｴｵｶﾞﾊﾟｯｰ｡｢｣天下一",
  };
  std::vector<uint16_t> wanted;
  for (int c = 0x20; c < 0x7F; ++c) wanted.push_back(static_cast<uint16_t>(c));
  for (const char* page : pages) {
    unsigned short units[256] = {};
    const int bytes = dastel::CodeUtils::decodeStrUTF8toUCS2(units, page, static_cast<int>(std::strlen(page)), sizeof units);
    char sjis[512] = {};
    ASSERT_GT(dastel::CodeUtils::convertStrUCS2toSJIS(sjis, units, sizeof sjis), 0);
    // Half-width katakana take one byte, the others two; a 0 byte would end the text early.
    size_t expected = 0;
    for (int i = 0; i < bytes / 2; ++i) expected += units[i] >= 0xFF61 && units[i] <= 0xFF9F ? 1 : 2;
    ASSERT_EQ(std::strlen(sjis), expected) << "a character without a Shift-JIS code in " << page;
    unsigned short back[256] = {};
    const int n = dastel::CodeUtils::convertStrSJIStoUCS2(back, sjis, 256);
    wanted.insert(wanted.end(), back, back + n);
  }
  for (int face = 0; face < mkfit::kStickerFontCount; ++face)
    for (uint16_t code : wanted)
      EXPECT_NE(fonts_[face].getGlyphIndexByUNICODE(code), 0xFFFF) << "face " << face << " U+" << std::hex << code;
  // Every font holds the same codes, each with ink where it draws anything.
  const std::vector<uint16_t> codes = mkfit::stickerCodes();
  EXPECT_GT(codes.size(), 450u);
  for (int face = 0; face < mkfit::kStickerFontCount; ++face) {
    for (uint16_t code : codes) {
      ASSERT_NE(fonts_[face].getGlyphIndexByUNICODE(code), 0xFFFF) << face << " " << std::hex << code;
      if (code == 0x20 || code == 0x3000) continue;
      const auto r = render(face, code);
      ASSERT_NE(r, nullptr) << face << " " << std::hex << code;
      EXPECT_GT(r->getBlackBoxWidth() * r->getBlackBoxHeight(), 0) << face << " " << std::hex << code;
    }
  }
}

// The faces differ as their pens do: stroke weight, the nib's thin horizontals, the width of
// the face, and square or round corners.
TEST_F(StickerFonts, FacesDifferInWeightWidthAndCorners) {
  const struct {
    int face;
    double upright, horizontal;  // 'l' stem and '-' bar, in pixels of a 100-pixel em
    int fullAdvance;              // 'あ'
    bool squareCorner;            // the outer corner of 'L' is filled
  } cases[] = {
      {0, 5.5, 5.5, 100, false}, {1, 15, 6, 112, true},  {2, 15, 15, 110, false},
      {3, 13, 13, 82, true},     {4, 10, 10, 100, true}, {5, 10, 10, 100, false},
  };
  for (const auto& c : cases) {
    const auto l = render(c.face, 'l');
    ASSERT_NE(l, nullptr);
    const int mid = l->getBlackBoxTop() + l->getBlackBoxHeight() / 2;
    EXPECT_NEAR(rowRun(*l, mid), c.upright, 1.5) << c.face;
    const auto bar = render(c.face, '-');
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(columnRun(*bar, bar->getBlackBoxLeft() + bar->getBlackBoxWidth() / 2), c.horizontal, 1.5) << c.face;
    const auto a = render(c.face, 0x3042);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->getAdvance(), c.fullAdvance, 1) << c.face;
    // Just inside the outer corner of 'L', where its skeleton turns at (0, 0): inside the
    // outline of a square pen or a nib, outside the round pen's quarter circle.
    const mkfit::Face& face = mkfit::stickerFace(c.face);
    std::vector<Contour> contours;
    double advance = 0;
    ASSERT_TRUE(mkfit::glyphOutline(face, 'L', &contours, &advance));
    const double hx = face.style.weight / 2, hy = (face.style.pen == Pen::kNib ? face.style.nibHeight : face.style.weight) / 2;
    const double cornerX = 5 * face.style.widthScale + hx;  // the side bearing, then the pen
    EXPECT_EQ(winding(contours, {cornerX - 0.85 * hx, -0.85 * hy}) != 0, c.squareCorner) << c.face;
    EXPECT_NE(winding(contours, {cornerX - 0.5 * hx, -0.5 * hy}), 0) << c.face;
  }
}

TEST_F(StickerFonts, HeadersAndFiles) {
  const char* tags[] = {"FWJM", "FWJ1", "FWJ1", "FWJ1", "FWJ1", "FWJ1"};
  for (int i = 0; i < mkfit::kStickerFontCount; ++i) {
    EXPECT_EQ(std::memcmp(images_[i].data(), tags[i], 4), 0) << i;
    EXPECT_EQ(fonts_[i].getFontType(), i == 0 ? dastel::fit::Font::kTypeFiT : dastel::fit::Font::kTypeFiT1K);
    EXPECT_EQ(fonts_[i].getAscender() * 5, fonts_[i].getUnitsPerEm() * 4) << i;
  }
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("mkfit_" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(mkfit::writeStickerFonts(dir.string(), &error)) << error;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "FONT" / "FiT_FONT")) {
    ++files;
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file stayed";
  }
  EXPECT_EQ(files, mkfit::kStickerFontCount);
  for (int i = 0; i < mkfit::kStickerFontCount; ++i) {
    std::ifstream in(dir / "FONT" / "FiT_FONT" / mkfit::stickerFace(i).file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, images_[i]) << i;
  }
  std::filesystem::remove_all(dir);
  // A folder that cannot be made.
  EXPECT_FALSE(mkfit::writeStickerFonts("/proc/no-such-folder", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
