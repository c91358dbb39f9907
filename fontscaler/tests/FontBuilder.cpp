// The sample fonts of the tests.
#include "fontscaler/tests/FontBuilder.h"

namespace fonttest {

// Describes two small fonts with the same five codes, one in each format, for buildFont to turn
// into images. Each function assembles its glyph programs first and then lists them by ascending
// code, which fixes the glyph indices the tests expect. The FiT1K programs move in relative steps,
// while the FiT programs give absolute points with the descent added to y, so a program cannot be
// carried from one to the other. The tests spell out coordinates, widths and indices from here, so
// a change to a value or to the order must be made there too.
FontSpec sampleFiT1K(uint32_t codeSet) {
  FontSpec spec;
  spec.fit1k = true;
  spec.codeSet = codeSet;
  spec.stemClasses = {{40, 50}, {60, 70}, {80, 90}};
  // 'A': a 500-unit square from (100, 100), counter-clockwise; the closing line comes from
  // the end command.
  const auto square = F1kProgram(0, 700).move(100, 100).line(500, 0).line(0, 500).line(-500, 0).end().bytes();
  // 'B': a disc of four cubic quarters around (400, 400), radius 300.
  const auto disc = F1kProgram(1, 800)
                        .move(700, 400)
                        .curve(0, 166, -134, 134, -166, 0)
                        .curveHV(-166, -134, -134, -166)
                        .curveVH(-166, 134, -134, 166)
                        .curve(166, 0, 134, 134, 0, 166)
                        .end()
                        .bytes();
  // 'D': an outer square 0..600 counter-clockwise with a hole 200..400 clockwise.
  const auto hole = F1kProgram(0, 650)
                        .move(0, 0)
                        .line(600, 0)
                        .line(0, 600)
                        .line(-600, 0)
                        .move(200, -400)
                        .line(0, 200)
                        .line(200, 0)
                        .line(0, -200)
                        .end()
                        .bytes();
  // 'H': two vertical stems (100..180 and 420..500, the second from the width table) and a
  // crossbar stem 300..360; the mask switches the bar on for the second contour.
  const auto stems = F1kProgram(2, 600)
                         .hstems({{300, 15, 60}})
                         .vstems({{100, 15, 80}, {420, 7, 0}})
                         .mask({1, 2})
                         .move(100, 0)
                         .line(80, 0)
                         .line(0, 700)
                         .line(-80, 0)
                         .mask({0, 1, 2})
                         .move(320, -700)
                         .line(80, 0)
                         .line(0, 700)
                         .line(-80, 0)
                         .end()
                         .bytes();
  // The last entry has no program of its own: its 0 is the index of 'A', whose program it shares,
  // so 'A' must stay first.
  spec.glyphs = {
      {0x41, square},
      {0x42, disc},
      {0x44, hole},
      {0x48, stems},
      {0x8140, {}, 0},
  };
  return spec;
}

// A codeSet of 0 yields a font that answers to encoding identifier 2, and 1 yields one that
// answers to 1.
FontSpec sampleFiT(uint32_t codeSet) {
  FontSpec spec;
  spec.fit1k = false;
  spec.codeSet = codeSet;
  spec.unitsPerEm = 256;
  spec.ascender = 220;  // descent D = 36: stored y values are y + 36
  spec.stemClasses = {{4, 5}, {6, 7}, {8, 9}, {10, 11}};
  // Must stay equal to unitsPerEm - ascender. With an ascender of 210 and d left at 36, the reader
  // would take off 46 and the glyphs would come out 10 units too low.
  const int d = 36;
  const auto square = FitProgram(200).moveTo(20, 20 + d).lineTo(120, 20 + d).lineTo(120, 120 + d).lineTo(20, 120 + d).end().bytes();
  // A disc of four cubics around (100, 100), radius 60 (controls at 33 units).
  const auto disc = FitProgram(210)
                        .moveTo(160, 100 + d)
                        .command(11)
                        .values({160, 133 + d, 133, 160 + d, 100, 160 + d})
                        .command(11)
                        .values({67, 160 + d, 40, 133 + d, 40, 100 + d})
                        .command(11)
                        .values({40, 67 + d, 67, 40 + d, 100, 40 + d})
                        .command(11)
                        .values({133, 40 + d, 160, 67 + d, 160, 100 + d})
                        .end()
                        .bytes();
  // The outer square runs counter-clockwise and the inner one starts upwards, so clockwise; their
  // windings cancel to 0 inside the hole.
  const auto hole = FitProgram(190)
                        .moveTo(0, 0 + d)
                        .lineTo(150, 0 + d)
                        .lineTo(150, 150 + d)
                        .lineTo(0, 150 + d)
                        .moveTo(50, 50 + d)
                        .lineTo(50, 100 + d)
                        .lineTo(100, 100 + d)
                        .lineTo(100, 50 + d)
                        .end()
                        .bytes();
  // A horizontal stem's edge is a y value and takes d; vertical edges are x values and do not.
  // Width index 15 means the width follows literally, while 3 picks table entry 3, which must be
  // 40 to match the contour from 110 to 150. Mask numbers count the horizontal stem first, so 0 is
  // the crossbar.
  const auto stems = FitProgram(180)
                         .hstems({{70 + d, 15, 20}})
                         .vstems({{20, 15, 25}, {110, 3, 0}})
                         .mask({1, 2})
                         .moveTo(20, 0 + d)
                         .lineTo(45, 0 + d)
                         .lineTo(45, 180 + d)
                         .lineTo(20, 180 + d)
                         .mask({0, 1, 2})
                         .moveTo(110, 0 + d)
                         .lineTo(150, 0 + d)
                         .lineTo(150, 180 + d)
                         .lineTo(110, 180 + d)
                         .end()
                         .bytes();
  // The third field is the index of a glyph whose program is shared, or -1 for none, and the
  // fourth is the stem class. Between them the entries use all four classes.
  spec.glyphs = {
      {0x41, square, -1, 1},
      {0x42, disc, -1, 2},
      {0x44, hole, -1, 0},
      {0x48, stems, -1, 3},
      {0x8140, {}, 0, 1},
  };
  return spec;
}

}  // namespace fonttest
