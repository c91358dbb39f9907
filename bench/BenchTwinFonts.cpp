// The twin fonts of the glyph benchmark.
#include "bench/BenchTwinFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "text/tests/TrueTypeBuilder.h"
#include "tools/mkfit/FitWriter.h"

namespace {

using fitwriter::F1kProgram;

constexpr int kUnitsPerEm = 1000;
// Stored points lie on multiples of 6. The on-curve point TrueType implies between two
// off-curve points (their midpoint) then lies on a multiple of 3, and so does the difference
// between a curve's control point and either end, which makes the raised cubic's control
// points P0 + 2(P1 - P0) / 3 and P2 + 2(P1 - P2) / 3 whole. One grid for both kinds of point
// keeps coordinates that were equal in the source equal, so level tangents stay level.
constexpr int kGrid = 6;
// What a FiT1K number holds.
constexpr int kNumberMin = -1024;
constexpr int kNumberMax = 1023;
// A stem lies between two opposite edges this far apart, in font units.
constexpr int kStemMin = 10;
constexpr int kStemMax = 250;
constexpr int kStemsPerDimension = 24;
constexpr int kStemTableSize = 15;
constexpr int kExplicitWidth = 15;

struct Pt {
  int x, y;
  bool on;
};
using Contour = std::vector<Pt>;

struct Stem {
  int edge, width;
};

struct SourceGlyph {
  uint16_t code = 0;
  int advance = 0;
  std::vector<Contour> stored;  // the points as TrueType stores them
  std::vector<Contour> full;    // every on-curve point written out, each starting on one
  std::vector<Stem> stems[2];   // [0] horizontal stems (y edges), [1] vertical (x edges)
};

bool samePlace(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }

int onGrid(FT_Pos v, int sourceUnitsPerEm) {
  const double units = static_cast<double>(v) * kUnitsPerEm / sourceUnitsPerEm;
  return static_cast<int>(std::lround(units / kGrid)) * kGrid;
}

// The contour with the midpoints between consecutive off-curve points written out as the
// on-curve points they imply, rotated to begin on an on-curve point.
Contour explicitPoints(const Contour& stored) {
  Contour e;
  for (size_t i = 0; i < stored.size(); ++i) {
    const Pt& p = stored[i];
    const Pt& q = stored[(i + 1) % stored.size()];
    e.push_back(p);
    if (!p.on && !q.on) e.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2, true});
  }
  std::rotate(e.begin(), std::find_if(e.begin(), e.end(), [](const Pt& p) { return p.on; }), e.end());
  return e;
}

std::string readGlyph(FT_Face face, char ch, SourceGlyph* g) {
  const std::string which = std::string("'") + ch + "'";
  if (FT_Load_Char(face, static_cast<uint8_t>(ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return which + " has no outline";
  }
  const int upem = face->units_per_EM;
  const FT_Outline& o = face->glyph->outline;
  g->code = static_cast<uint8_t>(ch);
  g->advance =
      static_cast<int>(std::lround(static_cast<double>(face->glyph->metrics.horiAdvance) * kUnitsPerEm / upem));
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    Contour k;
    for (int i = first; i <= o.contours[c]; ++i) {
      const int tag = FT_CURVE_TAG(o.tags[i]);
      if (tag == FT_CURVE_TAG_CUBIC) return which + " has cubic points";
      const Pt p{onGrid(o.points[i].x, upem), onGrid(o.points[i].y, upem), tag == FT_CURVE_TAG_ON};
      // An on-curve point landing on the on-curve point before it adds nothing.
      if (p.on && !k.empty() && k.back().on && samePlace(k.back(), p)) continue;
      k.push_back(p);
    }
    first = o.contours[c] + 1;
    while (k.size() > 1 && k.back().on && k.front().on && samePlace(k.back(), k.front())) k.pop_back();
    if (k.size() < 3) continue;
    g->full.push_back(explicitPoints(k));
    g->stored.push_back(std::move(k));
  }
  return {};
}

// Twice the signed area of the glyph's polygon of points: positive when its outer contours
// run counter-clockwise.
int64_t orientation(const SourceGlyph& g) {
  int64_t area = 0;
  for (const Contour& e : g.full) {
    for (size_t i = 0; i < e.size(); ++i) {
      const Pt& p = e[i];
      const Pt& q = e[(i + 1) % e.size()];
      area += static_cast<int64_t>(p.x) * q.y - static_cast<int64_t>(q.x) * p.y;
    }
  }
  return area;
}

// An edge: a run of consecutive points at one position across the dimension (x for a
// vertical edge), straight lines and the flat parts of curves at their extrema alike.
struct Edge {
  int pos, lo, hi;
  int dir;  // the direction of travel along the edge, +1 or -1
};

void edgesOf(const Contour& e, bool vertical, std::vector<Edge>* out) {
  auto across = [&](size_t i) { return vertical ? e[i % e.size()].x : e[i % e.size()].y; };
  auto along = [&](size_t i) { return vertical ? e[i % e.size()].y : e[i % e.size()].x; };
  const size_t n = e.size();
  size_t start = 0;
  while (start < n && across(start) == across(start + n - 1)) ++start;
  if (start == n) return;  // the whole contour on one line
  for (size_t i = start; i < start + n;) {
    size_t j = i + 1;
    while (j < start + n && across(j) == across(i)) ++j;
    if (j - i >= 2) {
      Edge edge{across(i), along(i), along(i), 0};
      for (size_t k = i; k < j; ++k) {
        edge.lo = std::min(edge.lo, along(k));
        edge.hi = std::max(edge.hi, along(k));
      }
      const int travel = along(j - 1) - along(i);
      edge.dir = travel > 0 ? 1 : -1;
      if (travel != 0) out->push_back(edge);
    }
    i = j;
  }
}

// The stems of one dimension: pairs of opposite edges with ink between them, narrowest first,
// none overlapping another.
std::vector<Stem> stemsOf(const SourceGlyph& g, bool vertical) {
  std::vector<Edge> edges;
  for (const Contour& e : g.full) edgesOf(e, vertical, &edges);
  // With clockwise outer contours (TrueType's) ink lies right of the direction of travel: a
  // vertical stem's left edge rises, a horizontal stem's lower edge runs left.
  const int clockwise = orientation(g) < 0 ? 1 : -1;
  const int lowDir = vertical ? clockwise : -clockwise;
  struct Candidate {
    int lo, hi, overlap;
  };
  std::vector<Candidate> candidates;
  for (const Edge& a : edges) {
    if (a.dir != lowDir) continue;
    for (const Edge& b : edges) {
      if (b.dir != -lowDir || b.pos - a.pos < kStemMin || b.pos - a.pos > kStemMax) continue;
      const int overlap = std::min(a.hi, b.hi) - std::max(a.lo, b.lo);
      if (overlap > 0) candidates.push_back({a.pos, b.pos, overlap});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.hi - a.lo != b.hi - b.lo) return a.hi - a.lo < b.hi - b.lo;
    if (a.overlap != b.overlap) return a.overlap > b.overlap;
    return a.lo < b.lo;
  });
  std::vector<Stem> stems;
  for (const Candidate& c : candidates) {
    if (static_cast<int>(stems.size()) == kStemsPerDimension) break;
    const bool clear = std::all_of(stems.begin(), stems.end(),
                                   [&](const Stem& s) { return c.lo > s.edge + s.width || c.hi < s.edge; });
    if (clear) stems.push_back({c.lo, c.hi - c.lo});
  }
  std::sort(stems.begin(), stems.end(), [](const Stem& a, const Stem& b) { return a.edge < b.edge; });
  return stems;
}

// The widest-spread widths (the table), and each dimension's most common one (its standard).
struct StemWidths {
  int32_t table[kStemTableSize] = {};
  int tableSize = 0;
  int standard[2] = {0, 0};
};

StemWidths stemWidthsOf(const std::vector<SourceGlyph>& glyphs) {
  std::map<int, int> all, byDim[2];
  for (const SourceGlyph& g : glyphs) {
    for (int d = 0; d < 2; ++d) {
      for (const Stem& s : g.stems[d]) {
        ++all[s.width];
        ++byDim[d][s.width];
      }
    }
  }
  auto byCount = [](const std::map<int, int>& counts) {
    std::vector<std::pair<int, int>> v(counts.begin(), counts.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return v;
  };
  StemWidths w;
  const auto common = byCount(all);
  for (const auto& [width, count] : common) {
    if (w.tableSize == kStemTableSize) break;
    w.table[w.tableSize++] = width;
  }
  for (int d = 0; d < 2; ++d) {
    const auto v = byCount(byDim[d]);
    if (!v.empty()) w.standard[d] = v.front().first;
  }
  return w;
}

// The FiT1K program of a glyph: its stems, then each contour as a move to its first point
// and lines and raised cubics; the closing line of a contour is left to the close.
class ProgramWriter {
public:
  ProgramWriter(const SourceGlyph& g, const StemWidths& widths) : p_(0, g.advance) {
    fits_ = g.advance >= kNumberMin && g.advance <= kNumberMax;
    for (int d = 0; d < 2; ++d) {
      if (g.stems[d].empty()) continue;
      std::vector<F1kProgram::Stem> stems;
      for (const Stem& s : g.stems[d]) {
        const int32_t* found = std::find(widths.table, widths.table + widths.tableSize, s.width);
        const int selector =
            found != widths.table + widths.tableSize ? static_cast<int>(found - widths.table) : kExplicitWidth;
        stems.push_back({number(s.edge), selector, number(s.width)});
      }
      if (d == 0) {
        p_.hstems(stems);
      } else {
        p_.vstems(stems);
      }
    }
    for (const Contour& e : g.full) contour(e);
    p_.end();
  }
  bool fits() const { return fits_; }
  std::vector<uint8_t> bytes() const { return p_.bytes(); }

private:
  int number(int v) {
    if (v < kNumberMin || v > kNumberMax) fits_ = false;
    return v;
  }

  void contour(const Contour& e) {
    const size_t n = e.size();
    p_.move(number(e[0].x - x_), number(e[0].y - y_));
    x_ = e[0].x;
    y_ = e[0].y;
    for (size_t j = 1; j <= n;) {
      const Pt& p = e[j % n];
      if (p.on) {
        // The close draws the last line; the pen stays where the last drawn piece ended, and
        // the next contour's move counts from there.
        if (j < n) {
          p_.line(number(p.x - x_), number(p.y - y_));
          x_ = p.x;
          y_ = p.y;
        }
        j += 1;
        continue;
      }
      const Pt& to = e[(j + 1) % n];
      // The quadratic (x_, y_), p, to as the cubic of the same curve.
      const int c1x = x_ + 2 * (p.x - x_) / 3, c1y = y_ + 2 * (p.y - y_) / 3;
      const int c2x = to.x + 2 * (p.x - to.x) / 3, c2y = to.y + 2 * (p.y - to.y) / 3;
      const int d1x = number(c1x - x_), d1y = number(c1y - y_);
      const int d2x = number(c2x - c1x), d2y = number(c2y - c1y);
      const int d3x = number(to.x - c2x), d3y = number(to.y - c2y);
      if (d1x == 0 && d3y == 0) {
        p_.curveVH(d1y, d2x, d2y, d3x);
      } else if (d1y == 0 && d3x == 0) {
        p_.curveHV(d1x, d2x, d2y, d3y);
      } else {
        p_.curve(d1x, d1y, d2x, d2y, d3x, d3y);
      }
      x_ = to.x;
      y_ = to.y;
      j += 2;
    }
  }

  F1kProgram p_;
  int x_ = 0, y_ = 0;
  bool fits_ = true;
};

}  // namespace

std::string benchBuildTwinFonts(const char* path, const char* chars, BenchTwinFonts* out) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return "FreeType could not start";
  if (FT_New_Face(library, path, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return std::string(path) + " could not be opened";
  }
  std::string error;
  std::vector<SourceGlyph> glyphs;
  for (const char* c = chars; *c != 0 && error.empty(); ++c) {
    SourceGlyph g;
    error = readGlyph(face, *c, &g);
    glyphs.push_back(std::move(g));
  }
  const int upem = face->units_per_EM;
  const auto ascender = static_cast<int16_t>(std::lround(static_cast<double>(face->ascender) * kUnitsPerEm / upem));
  const auto descender = static_cast<int16_t>(std::lround(static_cast<double>(face->descender) * kUnitsPerEm / upem));
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!error.empty()) return error;

  for (SourceGlyph& g : glyphs) {
    g.stems[0] = stemsOf(g, false);
    g.stems[1] = stemsOf(g, true);
  }
  const StemWidths widths = stemWidthsOf(glyphs);

  fitwriter::FontSpec fit;
  fit.codeSet = 1;
  fit.name = "Twin Sans";
  fit.notice = "DejaVu Sans outlines on a 1000-unit grid";
  fit.unitsPerEm = kUnitsPerEm;
  fit.ascender = ascender;
  std::copy(widths.table, widths.table + kStemTableSize, fit.stemWidths);
  fit.stemClasses = {{widths.standard[0], widths.standard[1]}};
  ttftest::FontSpec tt;
  tt.unitsPerEm = kUnitsPerEm;
  tt.ascender = ascender;
  tt.descender = descender;
  tt.name = "Twin Sans";
  tt.glyphs.push_back({});  // the missing glyph
  out->hstems = out->vstems = 0;
  for (const SourceGlyph& g : glyphs) {
    const ProgramWriter program(g, widths);
    if (!program.fits()) return std::string("'") + static_cast<char>(g.code) + "' needs a number past FiT1K's";
    fit.glyphs.push_back({g.code, program.bytes()});
    out->hstems += static_cast<int>(g.stems[0].size());
    out->vstems += static_cast<int>(g.stems[1].size());

    ttftest::Glyph t;
    for (const Contour& k : g.stored) {
      std::vector<ttftest::Point> points;
      for (const Pt& p : k) points.push_back({p.x, p.y, p.on});
      t.contours.push_back(std::move(points));
    }
    t.advance = static_cast<uint16_t>(g.advance);
    tt.cmap[g.code] = static_cast<uint16_t>(tt.glyphs.size());
    tt.glyphs.push_back(std::move(t));
  }
  out->fit1k = fitwriter::buildFont(fit);
  out->trueType = ttftest::buildFont(tt);
  if (out->fit1k.empty()) return "the FiT writer refused the font";
  if (out->trueType.empty()) return "the TrueType builder refused the font";
  return {};
}
