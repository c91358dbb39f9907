// The TrueType image builder of the tests.
#include "text/tests/TrueTypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace ttftest {

namespace {

// Appends big-endian values to b, which callers also read and extend directly. Every wider write
// ends in u8, which keeps only the low byte, so a value too large for its field is cut without
// notice: u16(0x12345) stores 23 45.
class Writer {
public:
  void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void s16(int v) { u16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v);
  }
  void pad4() {
    while (b.size() % 4 != 0) u8(0);
  }
  std::vector<uint8_t> b;
};

// Writes the header, contour ends, flags, x deltas and y deltas in that order. Flags and deltas
// are collected in separate buffers first, because each flag decides how many bytes its deltas
// take, while the file wants all flags ahead of all coordinates.
std::vector<uint8_t> simpleGlyph(const Glyph& g) {
  Writer w;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool first = true;
  for (const auto& c : g.contours) {
    for (const Point& p : c) {
      // The first point seeds the box. Starting from zero would pull the origin into it: a square
      // from x = 100 to 500 would get xMin 0, and buildFont would then record a wrong left side
      // bearing.
      if (first) {
        xMin = xMax = p.x;
        yMin = yMax = p.y;
        first = false;
      }
      xMin = std::min(xMin, p.x);
      xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y);
      yMax = std::max(yMax, p.y);
    }
  }
  w.s16(static_cast<int>(g.contours.size()));
  w.s16(xMin);
  w.s16(yMin);
  w.s16(xMax);
  w.s16(yMax);
  // End indices are inclusive and run on over all contours, hence the start at -1: two contours of
  // four points give 3 and 7.
  int end = -1;
  for (const auto& c : g.contours) {
    end += static_cast<int>(c.size());
    w.u16(static_cast<uint32_t>(end));
  }
  w.u16(0);  // no instructions
  // Flags: short coordinates where they fit, long ones otherwise; no repeats, so that the
  // coordinate arrays follow the points one to one.
  std::vector<Point> pts;
  for (const auto& c : g.contours) pts.insert(pts.end(), c.begin(), c.end());
  int px = 0, py = 0;
  std::vector<uint8_t> flags;
  Writer xs, ys;
  for (const Point& p : pts) {
    uint8_t f = p.on ? 1 : 0;
    const int dx = p.x - px;
    const int dy = p.y - py;
    // Bit 0x10 has two meanings. Without the short bit 0x02 it says that x is unchanged and no
    // byte follows; with it, that the one-byte delta is positive. A step of 50 sets 0x12 and
    // stores 50, -50 sets 0x02 and stores 50, and 400 sets neither and stores two signed bytes.
    // Bits 0x20 and 0x04 do the same for y.
    if (dx == 0) {
      f |= 0x10;
    } else if (std::abs(dx) < 256) {
      f |= 0x02 | (dx > 0 ? 0x10 : 0);
      xs.u8(static_cast<uint32_t>(std::abs(dx)));
    } else {
      xs.s16(dx);
    }
    if (dy == 0) {
      f |= 0x20;
    } else if (std::abs(dy) < 256) {
      f |= 0x04 | (dy > 0 ? 0x20 : 0);
      ys.u8(static_cast<uint32_t>(std::abs(dy)));
    } else {
      ys.s16(dy);
    }
    flags.push_back(f);
    // The previous point is carried across contour ends too, so the first point of a later contour
    // is relative to the last point of the one before.
    px = p.x;
    py = p.y;
  }
  for (uint8_t f : flags) w.u8(f);
  w.b.insert(w.b.end(), xs.b.begin(), xs.b.end());
  w.b.insert(w.b.end(), ys.b.begin(), ys.b.end());
  return w.b;
}

// A contour count of -1 marks the glyph as composite. The box stays zero, so buildFont derives a
// left side bearing of 0 for it.
std::vector<uint8_t> compositeGlyph(const Glyph& g) {
  Writer w;
  w.s16(-1);
  w.s16(0);
  w.s16(0);
  w.s16(0);
  w.s16(0);
  for (size_t i = 0; i < g.components.size(); ++i) {
    const Component& c = g.components[i];
    uint16_t flags = 0x0001;  // word arguments
    // This bit makes the two arguments offsets; without it the reader takes them as parent and
    // component point numbers.
    if (!c.matchPoints) flags |= 0x0002;
    if (c.scale != 1.0) flags |= 0x0008;
    if (c.useMyMetrics) flags |= 0x0200;
    // Set on all but the last component; a reader stops at the first record without it.
    if (i + 1 < g.components.size()) flags |= 0x0020;
    w.u16(flags);
    w.u16(c.glyph);
    w.s16(c.dx);
    w.s16(c.dy);
    // Signed fixed point with 14 fraction bits: 0.5 becomes 8192. The field holds -2 up to just
    // below 2. It may be written only when the scale bit 0x0008 is set, or the next record would
    // be misread.
    if (c.scale != 1.0) w.s16(static_cast<int>(std::lround(c.scale * 16384)));
  }
  return w.b;
}

// Writes one encoding record whose subtable starts at byte 12, right behind it. Any cmapFormat
// other than 12 produces format 4.
std::vector<uint8_t> cmapTable(const FontSpec& spec) {
  Writer w;
  w.u16(0);
  w.u16(1);
  w.u16(3);
  w.u16(spec.cmapFormat == 12 ? 10 : 1);
  w.u32(12);
  // Runs of consecutive codes to consecutive glyphs.
  struct Run {
    uint32_t first, last;
    uint32_t glyph;
  };
  std::vector<Run> runs;
  for (const auto& [code, glyph] : spec.cmap) {
    // A run grows only while code and glyph both advance by one. 'A' to 'D' on glyphs 1 to 4 make
    // one run, but a code that follows directly and maps elsewhere starts a new one. The map
    // iterates in ascending code order, which gives the sorted segments both formats need.
    if (!runs.empty() && runs.back().last + 1 == code && runs.back().glyph + (code - runs.back().first) == glyph) {
      runs.back().last = code;
    } else {
      runs.push_back({code, code, glyph});
    }
  }
  if (spec.cmapFormat == 12) {
    w.u16(12);
    w.u16(0);
    w.u32(static_cast<uint32_t>(16 + 12 * runs.size()));
    w.u32(0);
    w.u32(static_cast<uint32_t>(runs.size()));
    for (const Run& r : runs) {
      w.u32(r.first);
      w.u32(r.last);
      w.u32(r.glyph);
    }
    return w.b;
  }
  // Format 4 must end with a segment for 0xFFFF. It is added after the format 12 branch has
  // returned, so that format never contains it.
  runs.push_back({0xFFFF, 0xFFFF, 0});  // the closing segment
  const auto seg = static_cast<uint32_t>(runs.size());
  w.u16(4);
  // 14 bytes of header, 2 of padding between the end and start codes, and four 16-bit arrays: four
  // segments take 48 bytes.
  w.u16(16 + 8 * seg);
  w.u16(0);
  w.u16(2 * seg);
  w.u16(0);
  w.u16(0);
  w.u16(0);
  for (const Run& r : runs) w.u16(r.last);
  w.u16(0);
  for (const Run& r : runs) w.u16(r.first);
  // The delta is added to the code modulo 65536. For 'A' (65) on glyph 1 it is -64, stored as
  // 0xFFC0. The closing segment uses 1, so that 0xFFFF wraps to glyph 0.
  for (const Run& r : runs) w.u16(r.first == 0xFFFF ? 1 : static_cast<uint16_t>(r.glyph - r.first));
  // A zero range offset tells the reader to use the delta alone, so no glyph array follows.
  for (size_t i = 0; i < runs.size(); ++i) w.u16(0);
  return w.b;
}

// Holds a single record, with the string starting at byte 18 behind it. Each byte of the name is
// widened to one 16-bit unit, which is why the length is twice the size; a multi-byte character
// would become several units.
std::vector<uint8_t> nameTable(const FontSpec& spec) {
  Writer w;
  w.u16(0);
  w.u16(1);
  w.u16(6 + 12);
  w.u16(3);
  w.u16(1);
  w.u16(0x409);
  w.u16(4);
  w.u16(static_cast<uint32_t>(2 * spec.name.size()));
  w.u16(0);
  for (char c : spec.name) w.u16(static_cast<uint8_t>(c));
  return w.b;
}

}  // namespace

// Overwrites in place without a bounds check: offset + 1 must lie inside the image.
void putBE16(std::vector<uint8_t>& image, size_t offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value >> 8);
  image[offset + 1] = static_cast<uint8_t>(value);
}

void putBE32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
  putBE16(image, offset, static_cast<uint16_t>(value >> 16));
  putBE16(image, offset + 2, static_cast<uint16_t>(value));
}

uint16_t getBE16(const std::vector<uint8_t>& image, size_t offset) {
  return static_cast<uint16_t>(image[offset] << 8 | image[offset + 1]);
}

uint32_t getBE32(const std::vector<uint8_t>& image, size_t offset) {
  return static_cast<uint32_t>(getBE16(image, offset)) << 16 | getBE16(image, offset + 2);
}

// Glyph data comes first, because loca and hmtx are both derived from its offsets. The finished
// tables are then laid out behind the directory, and layout, when given, receives their positions.
std::vector<uint8_t> buildFont(const FontSpec& spec, Layout* layout) {
  const auto numGlyphs = static_cast<uint16_t>(spec.glyphs.size());
  const uint16_t metrics = spec.numberOfHMetrics != 0 ? spec.numberOfHMetrics : numGlyphs;

  Writer glyf, loca, hmtx;
  std::vector<uint32_t> offsets;
  for (const Glyph& g : spec.glyphs) {
    offsets.push_back(static_cast<uint32_t>(glyf.b.size()));
    // Raw bytes win over components, and components over contours. A glyph with none of them takes
    // no bytes at all.
    std::vector<uint8_t> bytes = !g.raw.empty()          ? g.raw
                                 : !g.components.empty() ? compositeGlyph(g)
                                 : g.contours.empty()    ? std::vector<uint8_t>{}
                                                         : simpleGlyph(g);
    glyf.b.insert(glyf.b.end(), bytes.begin(), bytes.end());
    // Short offsets count words: keep every glyph at an even offset.
    while (glyf.b.size() % 2 != 0) glyf.u8(0);
  }
  // The extra end offset lets a glyph's length be read as the difference of two neighbours; equal
  // neighbours mean an empty glyph.
  offsets.push_back(static_cast<uint32_t>(glyf.b.size()));
  for (uint32_t o : offsets) {
    if (spec.longLoca) {
      loca.u32(o);
    } else {
      loca.u16(o / 2);
    }
  }
  // The left side bearing is the glyph's xMin (the header's first coordinate), as fonts
  // whose x = 0 is the pen have it.
  for (uint16_t i = 0; i < numGlyphs; ++i) {
    const uint32_t at = offsets[i];
    const int lsb = offsets[i + 1] > at ? static_cast<int16_t>(glyf.b[at + 2] << 8 | glyf.b[at + 3]) : 0;
    // Only the first metrics glyphs store an advance; the rest store just a bearing and share the
    // last advance. With 2 of 6 the table is 2 * 4 + 4 * 2 = 16 bytes.
    if (i < metrics) hmtx.u16(spec.glyphs[i].advance);
    hmtx.s16(lsb);
  }

  Writer head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);
  head.u32(0x5F0F3CF5);
  head.u16(0);
  head.u16(spec.unitsPerEm);
  for (int i = 0; i < 16; ++i) head.u8(0);  // created, modified
  head.s16(0);
  head.s16(spec.descender);
  head.s16(spec.unitsPerEm);
  head.s16(spec.ascender);
  head.u16(0);
  head.u16(8);
  head.s16(2);
  // Has to agree with the entry width used for loca above.
  head.s16(spec.longLoca ? 1 : 0);
  head.s16(0);

  Writer hhea;
  hhea.u32(0x00010000);
  hhea.s16(spec.ascender);
  hhea.s16(spec.descender);
  hhea.s16(0);
  hhea.u16(spec.unitsPerEm);
  for (int i = 0; i < 11; ++i) hhea.s16(0);  // through metricDataFormat
  hhea.u16(metrics);

  Writer maxp;
  maxp.u32(0x00005000);
  maxp.u16(numGlyphs);

  // Kept in tag order, as the directory requires.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tables = {
      {"cmap", cmapTable(spec)}, {"glyf", glyf.b}, {"head", head.b}, {"hhea", hhea.b},
      {"hmtx", hmtx.b},          {"loca", loca.b}, {"maxp", maxp.b}, {"name", nameTable(spec)},
  };
  Writer out;
  out.u32(0x00010000);
  out.u16(static_cast<uint32_t>(tables.size()));
  out.u16(0);
  out.u16(0);
  out.u16(0);
  uint32_t at = 12 + 16 * static_cast<uint32_t>(tables.size());
  Layout local;
  for (const auto& [tag, bytes] : tables) {
    // Taken before the tag is written, so record points at the tag itself; the table's offset
    // field is at record + 8 and its length at record + 12.
    local.tables[tag] = {static_cast<uint32_t>(out.b.size()), at, static_cast<uint32_t>(bytes.size())};
    for (char c : tag) out.u8(static_cast<uint8_t>(c));
    out.u32(0);
    out.u32(at);
    out.u32(static_cast<uint32_t>(bytes.size()));
    // Must round exactly as pad4 does below, or later offsets would miss their tables. The length
    // in the record stays unpadded: 18 bytes are recorded as 18 but occupy 20.
    at += (static_cast<uint32_t>(bytes.size()) + 3) & ~3u;
  }
  for (const auto& [tag, bytes] : tables) {
    out.b.insert(out.b.end(), bytes.begin(), bytes.end());
    out.pad4();
  }
  local.glyphOffsets = offsets;
  if (layout != nullptr) *layout = local;
  return out.b;
}

FontSpec sampleFont() {
  FontSpec spec;
  Glyph missing;
  missing.contours = {{{50, 0}, {50, 700}, {450, 700}, {450, 0}}};
  Glyph square;
  square.contours = {{{100, 0}, {100, 600}, {500, 600}, {500, 0}}};
  square.advance = 600;
  Glyph hole;
  // The inner contour runs the opposite way round from the outer one, so the hole stays empty
  // under a nonzero winding fill as well.
  hole.contours = {{{100, 0}, {100, 700}, {700, 700}, {700, 0}}, {{200, 100}, {600, 100}, {600, 600}, {200, 600}}};
  hole.advance = 800;
  Glyph circle;
  circle.contours = {{{300, 0, false}, {0, 300, false}, {300, 600, false}, {600, 300, false}}};
  circle.advance = 650;
  Glyph composite;
  composite.components = {{1, 600, 0}, {2, 0, 0, false, 0.5}};
  composite.advance = 1200;
  Glyph space;
  space.advance = 250;
  spec.glyphs = {missing, square, hole, circle, composite, space};
  // 0x6F22 gives glyph 2 a second code, in a run far from the letters.
  spec.cmap = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {' ', 5}, {0x6F22, 2}};
  return spec;
}

}  // namespace ttftest
