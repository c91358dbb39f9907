// The sticker fonts: the faces, the placement of every glyph in its cell, and the files.
#include "tools/mkfit/StickerFonts.h"

#include "tools/mkfit/GlyphDesigns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace mkfit {

namespace {

// Latin side bearings, each side, before the face's horizontal scale.
constexpr double kSideBearing = 5;
// The full-width grid (0..100 both ways) in the em: 84 wide from x = 8, 76 high from y = -6,
// which keeps the pen inside the band the sticker renderer copies (0.8 em up, 0.4 down).
constexpr Placement kFullCell = {0.84, 0.76, 8, -6};
// The same grid squeezed into a half-width cell.
constexpr Placement kHalfCell = {0.42, 0.76, 4, -6};
// Small kana: the grid drawn at 72 %, low and towards the left, inside the grid.
constexpr Placement kSmallKana = {0.72, 0.72, 12, 0};

// FiT1K: 800 units per em (a full-width advance of the widest face stays below the format's
// 1024); FiT: 250, so that every coordinate is one byte.
constexpr int kFiT1KUnits = 800;
// Rounded x and y + descent must stay within 0 to 255, or encodeFiT refuses the glyph. The advance
// is held to 255 as well, so a full-width advance of 100 design units at width scale 1.0 gives 250
// and just fits.
constexpr int kFiTUnits = 250;

// The position in this table is the index that stickerFace and stickerFontSpec take, so reordering
// rows changes which font an index names.
const Face kFaces[kStickerFontCount] = {
    {"sticker_light.fit", "Vantor Sticker Light", false, {Pen::kRound, 5.5, 5.5, 1.0}},
    {"sticker_display1.fit", "Vantor Sticker Display 1", true, {Pen::kNib, 15, 6, 1.12}},
    {"sticker_display2.fit", "Vantor Sticker Display 2", true, {Pen::kRound, 15, 15, 1.1}},
    {"sticker_display3.fit", "Vantor Sticker Display 3", true, {Pen::kSquare, 13, 13, 0.82}},
    {"sticker_square.fit", "Vantor Sticker Square", true, {Pen::kSquare, 10, 10, 1.0}},
    {"sticker_round.fit", "Vantor Sticker Round", true, {Pen::kRound, 10, 10, 1.0}},
};

Placement compose(const Placement& inner, const Placement& outer) {
  return {inner.sx * outer.sx, inner.sy * outer.sy, inner.dx * outer.sx + outer.dx, inner.dy * outer.sy + outer.dy};
}

// Every design parsed once.
struct Catalogue {
  // The Design pointers refer into the vectors that latinDesigns and fullWidthDesigns return by
  // reference, so those vectors must outlive the catalogue and not change.
  std::map<uint16_t, std::pair<const Design*, Drawing>> latin, full;
  std::map<uint16_t, Derivation> derived;
  Drawing voiced, semiVoiced;
  std::string error;
};

// Built on the first call and constant afterwards, so plan can hand out pointers to its drawings.
// A failed parse does not stop the build; the first message stays in error, and glyphOutline and
// stickerFontSpec refuse to work while it is set.
const Catalogue& catalogue() {
  static const std::unique_ptr<Catalogue> cat = [] {
    auto c = std::make_unique<Catalogue>();
    auto parse = [&](const char* text, uint16_t code, Drawing* d) {
      std::string why;
      if (!parseDrawing(text, d, &why) && c->error.empty()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", code);
        c->error = std::string("the design of ") + buf + ": " + why;
      }
    };
    for (const Design& d : latinDesigns()) parse(d.strokes, d.code, &(c->latin[d.code] = {&d, {}}).second);
    for (const Design& d : fullWidthDesigns()) parse(d.strokes, d.code, &(c->full[d.code] = {&d, {}}).second);
    for (const Derivation& d : derivations()) c->derived[d.code] = d;
    parse(kVoicedMark, 0x309B, &c->voiced);
    parse(kSemiVoicedMark, 0x309C, &c->semiVoiced);
    return c;
  }();
  return *cat;
}

// The two placements stay apart so that a half-width derivation can swap the cell without losing a
// change made inside the grid.
struct Part {
  const Drawing* drawing;
  Placement inner;  // within the design's grid
  Placement outer;  // the grid into the em
};
struct Plan {
  std::vector<Part> parts;
  double advance = 0;  // before the face's horizontal scale, without the pen
  bool latin = false;  // the pen's extent is added to the advance
};

// Looks a code up among the Latin designs, then the full-width ones, then the derivations, which
// recurse into their base. The depth limit ends a cycle of derivations: a chain may have four
// links above its design, and a fifth fails.
bool plan(uint16_t code, Plan* out, int depth = 0) {
  const Catalogue& c = catalogue();
  if (depth > 4) return false;
  if (auto it = c.latin.find(code); it != c.latin.end()) {
    const double w = it->second.first->width;
    out->parts = {{&it->second.second, {}, {1, 1, kSideBearing, 0}}};
    out->advance = w + 2 * kSideBearing;
    out->latin = true;
    return true;
  }
  if (auto it = c.full.find(code); it != c.full.end()) {
    out->parts = {{&it->second.second, {}, kFullCell}};
    out->advance = 100;
    return true;
  }
  auto it = c.derived.find(code);
  if (it == c.derived.end()) return false;
  const Derivation& d = it->second;
  // Handled before the recursion because this kind needs a Latin base, which the check below
  // rejects for every other kind.
  if (d.kind == Derivation::kFullWidth) {
    auto base = c.latin.find(d.base);
    if (base == c.latin.end()) return false;
    // Centres the skeleton on x = 50: a design 40 wide is shifted by 30 and covers 30 to 70. latin
    // stays false, so the pen adds nothing to the advance of 100.
    out->parts = {{&base->second.second, {}, {1, 1, 50 - base->second.first->width / 2, 0}}};
    out->advance = 100;
    return true;
  }
  Plan base;
  if (!plan(d.base, &base, depth + 1) || base.latin) return false;
  *out = base;
  switch (d.kind) {
    case Derivation::kVoiced:
      // The mark is a part of its own, so a later small or half-width derivation of this glyph
      // transforms it along with the base.
      out->parts.push_back({&c.voiced, {}, kFullCell});
      break;
    case Derivation::kSemiVoiced:
      out->parts.push_back({&c.semiVoiced, {}, kFullCell});
      break;
    case Derivation::kSmall:
      for (Part& p : out->parts) p.inner = compose(p.inner, kSmallKana);
      break;
    case Derivation::kHalfWidth:
      // Replaces the cell instead of composing with it. The grid then spans x = 4 to 46 of the
      // 50-unit advance.
      for (Part& p : out->parts) p.outer = kHalfCell;
      out->advance = 50;
      break;
    case Derivation::kFullWidth:
      break;
  }
  return true;
}

}  // namespace

// An index out of range gives the nearest face, whereas stickerFontSpec reports an error for it.
const Face& stickerFace(int index) { return kFaces[std::clamp(index, 0, kStickerFontCount - 1)]; }

// The set drops a code listed in more than one catalogue; buildFont refuses a font with two glyphs
// of one code.
std::vector<uint16_t> stickerCodes() {
  const Catalogue& c = catalogue();
  std::set<uint16_t> codes;
  for (const auto& e : c.latin) codes.insert(e.first);
  for (const auto& e : c.full) codes.insert(e.first);
  for (const auto& e : c.derived) codes.insert(e.first);
  return {codes.begin(), codes.end()};
}

// On failure neither output is touched. With a weight of 15 and a width scale of 1.12, a Latin
// skeleton 40 wide advances (40 + 10) * 1.12 + 15 = 71.
bool glyphOutline(const Face& face, uint16_t code, std::vector<Contour>* contours, double* advance) {
  Plan p;
  if (!catalogue().error.empty() || !plan(code, &p)) return false;
  const Style& style = face.style;
  contours->clear();
  for (const Part& part : p.parts) {
    // strokeDrawing multiplies dx by the width scale, so the half pen width added for Latin is
    // divided by it first: 7.5 / 1.12 comes out as 7.5 again.
    Placement place = compose(part.inner, part.outer);
    // The Latin side bearing is kept clear of the pen.
    if (p.latin) place.dx += style.weight / 2 / style.widthScale;
    // The placement moves the skeleton before the pen sweeps it, so small and half-width glyphs
    // keep the full stroke weight.
    const std::vector<Contour> c = strokeDrawing(*part.drawing, place, style);
    contours->insert(contours->end(), c.begin(), c.end());
  }
  *advance = p.advance * style.widthScale + (p.latin ? style.weight : 0);
  return true;
}

bool stickerFontSpec(int index, fitwriter::FontSpec* spec, std::string* error) {
  if (index < 0 || index >= kStickerFontCount) {
    *error = "no sticker font " + std::to_string(index);
    return false;
  }
  if (!catalogue().error.empty()) {
    *error = catalogue().error;
    return false;
  }
  const Face& face = kFaces[index];
  const int units = face.fit1k ? kFiT1KUnits : kFiTUnits;
  const double scale = units / 100.0;
  fitwriter::FontSpec s;
  s.fit1k = face.fit1k;
  s.codeSet = 1;
  s.name = face.name;
  s.notice = "Stroke glyphs drawn for the Vantor team stickers";
  s.headerWord = 0;
  s.unitsPerEm = static_cast<uint16_t>(units);
  // 800 units give an ascender of 640 and a descent of 160; 250 give 200 and 50. Only encodeFiT
  // takes the descent, which it adds to each y.
  s.ascender = static_cast<int16_t>(units * 4 / 5);
  const int descent = units - s.ascender;
  // All 15 entries get the pen's weight, for the light face 5.5 * 2.5 = 13.75, rounded to 14. The
  // encoders emit no stem groups, so these programs do not refer to the table.
  for (int32_t& w : s.stemWidths) w = static_cast<int32_t>(std::lround(face.style.weight * scale));
  for (uint16_t code : stickerCodes()) {
    std::vector<Contour> contours;
    double advance = 0;
    std::vector<uint8_t> program;
    if (!glyphOutline(face, code, &contours, &advance)) {
      *error = "no plan for a glyph";
      return false;
    }
    const int width = static_cast<int>(std::lround(advance * scale));
    const bool ok = face.fit1k ? encodeFiT1K(contours, scale, width, &program)
                               : encodeFiT(contours, scale, width, descent, &program);
    if (!ok) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "U+%04X does not fit %s", code, face.file);
      *error = buf;
      return false;
    }
    s.glyphs.push_back({code, program, -1, 0});
  }
  *spec = s;
  // spec is assigned only once every glyph is encoded, so a failure leaves the caller's copy as it
  // was.
  return true;
}

// Fonts are written in index order and the first failure stops the run, leaving the fonts already
// renamed in place.
bool writeStickerFonts(const std::string& dataDir, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(dataDir) / "FONT" / "FiT_FONT";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  for (int i = 0; i < kStickerFontCount; ++i) {
    fitwriter::FontSpec spec;
    if (!stickerFontSpec(i, &spec, error)) return false;
    const std::vector<uint8_t> image = fitwriter::buildFont(spec);
    if (image.empty()) {
      *error = std::string(kFaces[i].file) + " cannot be stored";
      return false;
    }
    const fs::path out = dir / kFaces[i].file;
    // The temporary file sits in the target directory, so the rename stays within one file system.
    const fs::path temp = dir / ("." + std::string(kFaces[i].file) + ".tmp");
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
      *error = "cannot write " + temp.string();
      return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, since buffered data may fail only when flushed here.
    if (std::fclose(f) != 0 || !written) {
      fs::remove(temp, ec);
      *error = "cannot write " + temp.string();
      return false;
    }
    fs::rename(temp, out, ec);
    if (ec) {
      *error = "cannot name " + out.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace mkfit
