#include "tools/mkscenedb/PlateDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "text/CodeUtils.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

namespace {

constexpr uint32_t kInk = 0xFF000000u;
constexpr uint32_t kPaper = 0xFFFFFFFFu;
// Reference em of the measuring pass, in pixels; the rasteriser takes points (96 / 72 pixels).
constexpr int32_t kMeasureEm = 96;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

Sheet blank(uint32_t width, uint32_t height) {
  Sheet s;
  s.width = width;
  s.height = height;
  s.texels.assign(static_cast<size_t>(width) * height, kPaper);
  return s;
}

void fill(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h) {
  for (int64_t j = y; j < y + h; ++j) {
    for (int64_t i = x; i < x + w; ++i) {
      if (i >= 0 && j >= 0 && i < s.width && j < s.height) s.texels[static_cast<size_t>(j) * s.width + i] = kInk;
    }
  }
}

void frame(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h, int64_t t) {
  fill(s, x, y, w, t);
  fill(s, x, y + h - t, w, t);
  fill(s, x, y, t, h);
  fill(s, x + w - t, y, t, h);
}

Bytes ddsOf(uint32_t width, uint32_t height, uint32_t colour) {
  return ddswriter::bgra8File(ddswriter::bgra8(width, height, 1), [colour](uint32_t, uint32_t, uint32_t, uint32_t) { return colour; });
}

// Each vertex of the quad model's one geometry.
template <class F>
void eachQuadVertex(_sSerial::_sSceneDatabase* db, F f) {
  _sSerial::_sGeometry* geometry = db->getGeometry(0);
  auto* v = static_cast<_sSerial::_sVertexPT*>(geometry->vertexArray->getBuffer());
  for (uint32_t i = 0; i < geometry->vertexNumber; ++i) f(v[i]);
}

// The quad model with its one texture renamed, resized and on an image of its own name.
_sSerial::_sSceneDatabase* quadModel(const char* name, const char* textureName, const char* imageName, uint32_t width,
                                     uint32_t height) {
  _sSerial::_sSceneDatabase* db = makeQuad(false);
  // Texture row 0 (the top of what the program draws into the plate and the sticker) is v 0:
  // the quad's top edge takes v 0 and its bottom edge v 1, so that its text stands upright.
  // The plain quad runs v up its height and showed the plate's rows upside down.
  eachQuadVertex(db, [](_sSerial::_sVertexPT& v) { v.uv0.y = 0.5f - v.position.y; });
  db->setName(name);
  db->setFullName(name);
  _sSerial::_sTexture* texture = db->getTexture(0);
  texture->setName(textureName);
  texture->width = static_cast<unsigned short>(width);
  texture->height = static_cast<unsigned short>(height);
  _sSerial::_sTextureImage* image = db->getTextureImage(0);
  image->setName(imageName);
  image->setFileName(imageName);
  Bytes dds = ddsOf(width, height, kPaper);
  image->readFileFromMemory(dds.data(), dds.size());
  db->getState(0)->setName(name);
  return db;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

struct GlyphPen::Impl {
  dastel::fit::Font font;
  bool open = false;
};

GlyphPen::GlyphPen(const std::string& fontPath) : impl(new Impl) {
  impl->open = !fontPath.empty() && impl->font.loadFromFile(fontPath.c_str(), false);
}

GlyphPen::~GlyphPen() { delete impl; }

bool GlyphPen::isOpen() const { return impl->open; }

namespace {

// One glyph as rasterised: its coverage rows and its box relative to the pen on the baseline.
struct Glyph {
  int32_t left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;  // width x height, rows from the top
};

// The text's glyphs at an em of emW x emH pixels, or false when the font lacks one.
bool rasterise(dastel::fit::Font& font, const std::u16string& text, int32_t emW, int32_t emH, std::vector<Glyph>* out) {
  using dastel::fit::Rasterizer;
  auto points = [](int32_t pixels) {
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(std::lround(pixels / kPixelsPerPoint)), 1, 760));
  };
  Rasterizer r;
  const int32_t weight = 0;
  if (!r.setup(&font, points(emW), points(emH), Rasterizer::kFlagHints | Rasterizer::kFlagStrong, weight)) return false;
  out->clear();
  for (const char16_t c : text) {
    const unsigned short index = font.getGlyphIndexByUNICODE(static_cast<unsigned short>(c));
    if (index == 0xFFFF || !r.rasterizeByGlyphIndex(index, false, Rasterizer::kItalicNone)) return false;
    Glyph g;
    g.advance = r.getAdvance();
    g.width = r.getBlackBoxWidth();
    g.height = r.getBlackBoxHeight();
    g.left = r.getBlackBoxOffsetX();
    g.top = r.getBlackBoxOffsetY();
    for (int32_t row = 0; row < g.height; ++row) {
      const uint8_t* from = r.getImageRow(r.getBlackBoxTop() + row) + r.getBlackBoxLeft();
      g.coverage.insert(g.coverage.end(), from, from + g.width);
    }
    out->push_back(std::move(g));
  }
  return true;
}

// The box all glyphs cover when set one after the other from pen 0: left, top, right, bottom.
void inkBox(const std::vector<Glyph>& glyphs, int64_t box[4]) {
  box[0] = box[1] = INT64_MAX;
  box[2] = box[3] = INT64_MIN;
  int64_t pen = 0;
  for (const Glyph& g : glyphs) {
    if (g.width > 0 && g.height > 0) {
      box[0] = std::min<int64_t>(box[0], pen + g.left);
      box[1] = std::min<int64_t>(box[1], g.top);
      box[2] = std::max<int64_t>(box[2], pen + g.left + g.width);
      box[3] = std::max<int64_t>(box[3], g.top + g.height);
    }
    pen += g.advance;
  }
}

}  // namespace

bool GlyphPen::draw(Sheet& sheet, int64_t x, int64_t y, int64_t w, int64_t h, const std::u16string& text, bool stretch,
                    const std::u16string& sizeBy) const {
  if (!impl->open || text.empty() || w <= 2 || h <= 2) return false;
  // Measure at the reference em, then scale the em so that the ink fills the box less a margin.
  std::vector<Glyph> glyphs;
  if (!rasterise(impl->font, text, kMeasureEm, kMeasureEm, &glyphs)) return false;
  if (!sizeBy.empty() && !rasterise(impl->font, sizeBy, kMeasureEm, kMeasureEm, &glyphs)) return false;
  int64_t box[4];
  inkBox(glyphs, box);
  if (box[2] <= box[0] || box[3] <= box[1]) return true;  // only spaces: nothing to draw
  const double targetW = 0.86 * static_cast<double>(w), targetH = 0.82 * static_cast<double>(h);
  double sx = targetW / static_cast<double>(box[2] - box[0]);
  double sy = targetH / static_cast<double>(box[3] - box[1]);
  if (!stretch) {
    // As tall as the box lets, squeezed to at most half the width where the text is long.
    sy = std::min(sy, 2.0 * sx);
    sx = std::min(sx, sy);
  }
  const auto emW = static_cast<int32_t>(std::max(1.0, kMeasureEm * sx));
  const auto emH = static_cast<int32_t>(std::max(1.0, kMeasureEm * sy));
  if (!rasterise(impl->font, text, emW, emH, &glyphs)) return false;
  inkBox(glyphs, box);
  if (box[2] <= box[0] || box[3] <= box[1]) return true;
  // Centre the ink in the box; coverage darkens the paper, clipped to the box and the sheet.
  const int64_t originX = x + (w - (box[2] - box[0])) / 2 - box[0];
  const int64_t originY = y + (h - (box[3] - box[1])) / 2 - box[1];
  int64_t pen = 0;
  for (const Glyph& g : glyphs) {
    for (int32_t row = 0; row < g.height; ++row) {
      for (int32_t col = 0; col < g.width; ++col) {
        const int64_t tx = originX + pen + g.left + col, ty = originY + g.top + row;
        if (tx < x || ty < y || tx >= x + w || ty >= y + h) continue;
        if (tx < 0 || ty < 0 || tx >= sheet.width || ty >= sheet.height) continue;
        const uint32_t ink = g.coverage[static_cast<size_t>(row) * g.width + col];
        uint32_t& texel = sheet.texels[static_cast<size_t>(ty) * sheet.width + tx];
        const uint32_t level = std::min<uint32_t>(texel & 0xFFu, 255u - ink);
        texel = 0xFF000000u | level << 16 | level << 8 | level;
      }
    }
    pen += g.advance;
  }
  return true;
}

std::u16string ucs2OfShiftJis(const std::string& sjis) {
  std::u16string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    unsigned short code = b;
    if (lead) {
      if (i + 1 >= sjis.size()) {
        out.push_back(u'\uFFFD');
        break;
      }
      code = static_cast<unsigned short>(b << 8 | static_cast<uint8_t>(sjis[++i]));
    }
    const unsigned short u = dastel::CodeUtils::convertCharSJIStoUCS2(code);
    out.push_back(u != 0 ? static_cast<char16_t>(u) : u'\uFFFD');
  }
  return out;
}

std::string defaultPlateFont() {
  for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                           "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}) {
    struct stat st {};
    if (::stat(path, &st) == 0) return path;
  }
  return std::string();
}

Sheet numericSheet(const GlyphPen& pen) {
  Sheet s = blank(512, 256);
  bool ok = true;
  for (int n = 0; n < 10; ++n) {
    const std::u16string digit(1, static_cast<char16_t>(u'0' + n));
    ok = ok && pen.draw(s, (n % 5) * 40, (n / 5) * 72, 38, 70, digit, true, u"8");  // large digits
    ok = ok && pen.draw(s, n * 24, 144, 22, 38, digit, true, u"8");                  // three-digit class
    ok = ok && pen.draw(s, n * 30, 192, 30, 38, digit, true, u"8");                  // two-digit class
  }
  // The hyphen at the digits' scale, in the middle of its cell.
  ok = ok && pen.draw(s, 200, 0, 21, 70, u"-", true, u"8");
  return ok ? s : Sheet{};
}

Sheet homeCitySheet(const GlyphPen& pen, const PlateTexts& texts) {
  Sheet s = blank(864, 512);
  bool ok = texts.kanaCells.size() == 73 && texts.areaNames.size() == 107;
  for (size_t n = 0; ok && n < texts.kanaCells.size(); ++n) {
    const std::u16string kana = ucs2OfShiftJis(texts.kanaCells[n]);
    if (kana == u"\u3000") continue;  // the blank full-width spaces
    ok = pen.draw(s, static_cast<int64_t>(n / 16) * 32, static_cast<int64_t>(n % 16) * 32, 32, 32, kana, false);
  }
  for (size_t n = 0; ok && n < texts.areaNames.size(); ++n) {
    ok = pen.draw(s, 192 + static_cast<int64_t>(n / 16) * 96, static_cast<int64_t>(n % 16) * 32, 96, 32,
                  ucs2OfShiftJis(texts.areaNames[n]), false);
  }
  return ok ? s : Sheet{};
}

Sheet stickerSheet(const GlyphPen& pen) {
  Sheet s = blank(256, 256);
  bool ok = true;
  for (int n = 0; n < 16 && ok; ++n) {
    const int64_t x = (n % 4) * 64, y = (n / 4) * 64;
    frame(s, x + 2, y + 2, 60, 60, 3);
    const std::string number = std::to_string(n + 1);
    ok = pen.draw(s, x + 8, y + 10, 48, 44, std::u16string(number.begin(), number.end()), false);
  }
  return ok ? s : Sheet{};
}

std::vector<uint8_t> tgaFile(const Sheet& sheet) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(sheet.width);
  out[13] = static_cast<uint8_t>(sheet.width >> 8);
  out[14] = static_cast<uint8_t>(sheet.height);
  out[15] = static_cast<uint8_t>(sheet.height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, bottom row first
  out.reserve(out.size() + sheet.texels.size() * 4);
  for (uint32_t row = sheet.height; row-- > 0;) {
    for (uint32_t x = 0; x < sheet.width; ++x) {
      const uint32_t t = sheet.texels[static_cast<size_t>(row) * sheet.width + x];
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(t >> (8 * k)));  // B, G, R, A
    }
  }
  return out;
}

_sSerial::_sSceneDatabase* makePlateModel() {
  _sSerial::_sSceneDatabase* db = quadModel("LicensePlate", "Tx_plate_dummy", "Tx_plate_dummy.dds", 256, 128);
  // The plate hangs on the car's tail, read from behind: the quad is turned half about the
  // vertical, so that its face (and the texture's left edge, at the viewer's left) looks back
  // along -z. The unturned quad faced forward into the body and read mirrored from behind.
  // (The turn keeps the texture's top at the quad's top.)
  eachQuadVertex(db, [](_sSerial::_sVertexPT& v) {
    v.position.x = -v.position.x;
    v.position.z = -v.position.z;
  });
  return db;
}

_sSerial::_sSceneDatabase* makeStickerModel() { return quadModel("MOT", "Tx_mot", "mot_all_k", 64, 64); }

bool writePlateFiles(const std::string& carDirectory, const PlateTexts& texts, const std::string& fontPath) {
  const GlyphPen pen(fontPath);
  if (!pen.isOpen()) {
    std::fprintf(stderr, "mkscenedb: cannot read the plate font \"%s\"\n", fontPath.c_str());
    return false;
  }
  const Sheet numeric = numericSheet(pen), homeCity = homeCitySheet(pen, texts), stickers = stickerSheet(pen);
  if (numeric.width == 0 || homeCity.width == 0 || stickers.width == 0) {
    std::fprintf(stderr, "mkscenedb: the plate font \"%s\" lacks a character of the plates\n", fontPath.c_str());
    return false;
  }
  const std::string plate = carDirectory + "/NUMBER_PLATE";
  const std::string mot = carDirectory + "/MOT";
  for (const std::string& dir : {carDirectory, plate, mot}) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0755) != 0) return false;
  }
  bool ok = writeDatabase(makePlateModel(), plate + "/LicensePlate.zfo");
  ok = writeBytes(plate + "/lp_numeric_k.tga", tgaFile(numeric)) && ok;
  ok = writeBytes(plate + "/lp_homecity_k.tga", tgaFile(homeCity)) && ok;
  ok = writeDatabase(makeStickerModel(), mot + "/MOT.zfo") && ok;
  ok = writeBytes(mot + "/mot_all_k.tga", tgaFile(stickers)) && ok;
  return ok;
}

}  // namespace mkscenedb
