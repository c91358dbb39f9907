// mkfontdb's argument parsing, character selection and glyph rasterisation.
#include "tools/mkfontdb/FontDatabaseMaker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "text/CodeUtils.h"
#include "text/DatabaseWriter.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

namespace mkfontdb {

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;

// The largest size a rasteriser takes: an em of 1024 pixels.
constexpr uint32_t kMaxPoints = 768;
constexpr uint32_t kMinPageSide = 16;
constexpr uint32_t kMaxPageSide = 16384;
constexpr uint32_t kMaxMargin = 16;
constexpr int32_t kMaxBold = 64;

bool parseNumber(const std::string& text, int base, long long lo, long long hi, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, base);
  if (errno != 0 || end == nullptr || *end != 0 || v < lo || v > hi) return false;
  *value = v;
  return true;
}

bool parseRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>* ranges) {
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = text.find(',', at);
    const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const size_t dash = item.find('-');
    long long first = 0, last = 0;
    if (!parseNumber(item.substr(0, dash), 16, 1, 0xFFFF, &first)) return false;
    last = first;
    if (dash != std::string::npos && !parseNumber(item.substr(dash + 1), 16, 1, 0xFFFF, &last)) return false;
    if (last < first) return false;
    ranges->push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(last)});
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return true;
}

std::string extensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool hasDatabaseExtension(const std::string& path) {
  const std::string ext = extensionOf(path);
  return ext == "dfo" || ext == "dfz";
}

// A C identifier: what --cxx defines must compile.
bool isIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 200) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Every character of code page 932: the one-byte codes and each lead byte with each trail,
// except the user-defined area (the Private Use Area), for which no font has glyphs.
void addShiftJis(std::vector<uint16_t>* codes) {
  auto add = [&](unsigned sjis) {
    const unsigned short u = dastel::CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(sjis));
    if (u != 0 && (u < 0xE000 || u > 0xF8FF)) codes->push_back(u);
  };
  for (unsigned b = 0x20; b < 0x7F; ++b) add(b);
  for (unsigned b = 0xA1; b <= 0xDF; ++b) add(b);
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) add(lead << 8 | trail);
    }
  }
}

// The rasteriser of one font, set up for the options.
struct Source {
  Font font;
  Rasterizer rasterizer;
};

bool openSource(const std::string& path, const Options& o, Source* s) {
  if (!s->font.loadFromFile(path.c_str(), false)) return false;
  // Two: the greyscale converter with the stronger stem-hint parameters; one: hints only,
  // the monochrome converter.
  const uint32_t flags = o.mono ? Rasterizer::kFlagHints : Rasterizer::kFlagHints | Rasterizer::kFlagStrong;
  // TrueType outlines run the other way round: a negative weight widens them.
  const int32_t weight = s->font.getFontType() == Font::kTypeTrueType ? -o.bold : o.bold;
  return s->rasterizer.setup(&s->font, o.width, o.height, flags, weight);
}

uint16_t clampU16(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }
int16_t clampS16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -0x8000, 0x7FFF)); }

}  // namespace

std::string usage() {
  return "usage: mkfontdb [--size N] [--height N] [--chars LIST] [--sjis] [--fallback FONT] [--mono]\n"
         "                [--page WxH] [--margin N] [--bold N] [--name NAME]\n"
         "                [--quiet] [--cxx SYMBOL] FONT OUTPUT.dfo|OUTPUT.dfz|OUTPUT.cpp\n";
}

bool parseArguments(const std::vector<std::string>& args, Options* o, std::string* error) {
  std::vector<std::string> files;
  std::vector<std::string> given;  // every argument but the output, for --cxx's header
  bool charsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    given.push_back(a);
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      given.push_back(*v);
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--sjis") {
      o->sjis = true;
    } else if (a == "--mono") {
      o->mono = true;
    } else if (a == "--quiet") {
      o->quiet = true;
    } else if (a == "--cxx") {
      if (!value(&v) || !isIdentifier(v)) {
        *error = "--cxx needs a C++ identifier";
        return false;
      }
      o->cxxSymbol = v;
    } else if (a == "--name") {
      if (!value(&v) || v.empty() || v.size() > 255) {
        *error = "--name needs a name of 1 to 255 characters";
        return false;
      }
      o->name = v;
    } else if (a == "--size" || a == "--height") {
      if (!value(&v) || !parseNumber(v, 10, 1, kMaxPoints, &n)) {
        *error = a + " needs a size of 1 to 768 points";
        return false;
      }
      (a == "--size" ? o->width : o->height) = static_cast<uint32_t>(n);
    } else if (a == "--chars") {
      if (!value(&v) || !parseRanges(v, &o->ranges)) {
        *error = "--chars needs hexadecimal codes and ranges such as 20-7E,3000";
        return false;
      }
      charsGiven = true;
    } else if (a == "--fallback") {
      if (!value(&o->fallback) || o->fallback.empty()) {
        *error = "--fallback needs a font file";
        return false;
      }
    } else if (a == "--page") {
      long long w = 0, h = 0;
      const size_t x = value(&v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !parseNumber(v.substr(0, x), 10, kMinPageSide, kMaxPageSide, &w) ||
          !parseNumber(v.substr(x + 1), 10, kMinPageSide, kMaxPageSide, &h)) {
        *error = "--page needs WIDTHxHEIGHT of 16 to 16384 texels";
        return false;
      }
      o->pageWidth = static_cast<uint16_t>(w);
      o->pageHeight = static_cast<uint16_t>(h);
    } else if (a == "--margin") {
      if (!value(&v) || !parseNumber(v, 10, 0, kMaxMargin, &n)) {
        *error = "--margin needs 0 to 16 texels";
        return false;
      }
      o->margin = static_cast<uint16_t>(n);
    } else if (a == "--bold") {
      if (!value(&v) || !parseNumber(v, 10, -kMaxBold, kMaxBold, &n)) {
        *error = "--bold needs -64 to 64 pixels";
        return false;
      }
      o->bold = static_cast<int32_t>(n);
    } else if (a.size() > 1 && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) {
    *error = "a font and an output file are needed";
    return false;
  }
  o->font = files[0];
  o->output = files[1];
  if (!o->cxxSymbol.empty()) {
    if (extensionOf(o->output) != "cpp") {
      *error = "with --cxx the output must end in .cpp";
      return false;
    }
  } else if (!hasDatabaseExtension(o->output)) {
    *error = "the output must end in .dfo or .dfz";
    return false;
  }
  // The output is the last plain argument: what remains is the command that made it.
  for (auto it = given.rbegin(); it != given.rend(); ++it) {
    if (*it == o->output) {
      given.erase(std::next(it).base());
      break;
    }
  }
  o->command.clear();
  for (const std::string& g : given) o->command += (o->command.empty() ? "" : " ") + g;
  if (!charsGiven && !o->sjis) o->ranges.push_back({0x20, 0x7E});
  return true;
}

std::vector<uint16_t> selectCodes(const Options& o) {
  std::vector<uint16_t> codes;
  for (const auto& [first, last] : o.ranges) {
    for (uint32_t c = first; c <= last; ++c) codes.push_back(static_cast<uint16_t>(c));
  }
  if (o.sjis) addShiftJis(&codes);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  codes.erase(std::remove(codes.begin(), codes.end(), 0), codes.end());
  return codes;
}

Result makeGlyphs(const Options& o, dastel::DatabaseWriter* writer) {
  Result result;
  Source main, fallback;
  if (!openSource(o.font, o, &main)) {
    result.status = 2;
    result.message = "cannot read the font " + o.font;
    return result;
  }
  const bool haveFallback = !o.fallback.empty();
  if (haveFallback && !openSource(o.fallback, o, &fallback)) {
    result.status = 2;
    result.message = "cannot read the font " + o.fallback;
    return result;
  }
  const Rasterizer& m = main.rasterizer;
  const int32_t upem = main.font.getUnitsPerEm();
  const int64_t span = static_cast<int64_t>(main.font.getAscender()) - main.font.getDescender();
  const auto lineHeight = static_cast<int32_t>((m.getEmHeight() * span + upem / 2) / upem);
  writer->setMetrics(clampU16(m.getAscent()), clampU16(lineHeight));

  for (const uint16_t code : selectCodes(o)) {
    Source* s = &main;
    unsigned short index = main.font.getGlyphIndexByUNICODE(code);
    if (index == 0xFFFF && haveFallback) {
      s = &fallback;
      index = fallback.font.getGlyphIndexByUNICODE(code);
    }
    Rasterizer& r = s->rasterizer;
    if (index == 0xFFFF || !r.rasterizeByGlyphIndex(index, o.bold != 0, Rasterizer::kItalicNone)) {
      result.missing.push_back(code);
      continue;
    }
    const int32_t w = r.getBlackBoxWidth();
    const int32_t h = r.getBlackBoxHeight();
    const uint8_t* pixels = w > 0 ? r.getImageRow(r.getBlackBoxTop()) + r.getBlackBoxLeft() : nullptr;
    // The rasteriser stores rows top-down (no flag 4): image rows are a pitch apart.
    const int32_t originY = r.getAscent() - r.getBlackBoxOffsetY();
    if (!writer->addGlyph(code, clampU16(r.getAdvance()), clampU16(m.getEmHeight()), clampS16(r.getBlackBoxOffsetX()),
                          clampS16(w > 0 ? originY : 0), static_cast<uint32_t>(w), static_cast<uint32_t>(h), pixels,
                          static_cast<uint32_t>(r.getPitch()))) {
      result.status = 3;
      result.message = "a glyph does not fit a page";
      return result;
    }
    ++result.glyphs;
  }
  return result;
}

Result run(const Options& o) {
  dastel::DatabaseWriter writer(o.pageWidth, o.pageHeight, o.margin);
  Result result = makeGlyphs(o, &writer);
  if (result.status != 0) return result;
  writer.setPageName(o.name.c_str());
  if (o.cxxSymbol.empty()) {
    if (!writer.write(o.output.c_str())) {
      result.status = 3;
      result.message = "cannot write " + o.output;
    }
    return result;
  }
  std::vector<uint8_t> bytes;
  bool written = writer.writeToMemory(true, &bytes);
  if (written) {
    std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
    out << cxxSource(o.cxxSymbol, o.command, bytes);
    written = static_cast<bool>(out.flush());
  }
  if (!written) {
    result.status = 3;
    result.message = "cannot write " + o.output;
  }
  return result;
}

std::string cxxSource(const std::string& symbol, const std::string& command, const std::vector<uint8_t>& bytes) {
  const std::string count = std::to_string(bytes.size());
  std::string s;
  s += "// A bitmap font database in its compressed form, written by mkfontdb; do not edit, make it again:\n";
  s += "//   mkfontdb " + command + " OUTPUT.cpp\n";
  s += "#include <cstdint>\n\n";
  s += "extern const unsigned char " + symbol + "[" + count + "];\n";
  s += "extern const uint32_t " + symbol + "Size;\n\n";
  s += "const unsigned char " + symbol + "[" + count + "] = {\n";
  char item[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(item, sizeof item, "0x%02x,", bytes[i]);
    s += (i % 16 == 0 ? "    " : " ") + std::string(item);
    if (i % 16 == 15 || i + 1 == bytes.size()) s += "\n";
  }
  s += "};\n";
  s += "const uint32_t " + symbol + "Size = " + count + ";\n";
  return s;
}

}  // namespace mkfontdb
