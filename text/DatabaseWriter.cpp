// The font database writer: packing, building the object tree and serialising it.
#include "text/DatabaseWriter.h"

#include <algorithm>
#include <cstring>

#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/StreamChain.h"
#include "text/Database.h"
#include "text/GlyphPageImage.h"

namespace dastel {

namespace {

// Collects glyph images and kerning pairs, then packs and serialises them as a font database.
// addGlyph and addKerning copy and vet their input, so build can rely on distinct codes, distinct
// pairs and images that fit a page. build is const and makes a new object tree on each call, which
// write and writeToMemory serialise and then destroy. The static writers take a finished database
// and leave its ownership with the caller.
template <class T>
T* make() {
  return static_cast<T*>(T::getClassObject()->_create());
}

// The name a database written to memory gets, and whose extension picks the form.
constexpr const char* kPlainName = "font.dfo";
constexpr const char* kCompressedName = "font.dfz";

}  // namespace

// One flag for each possible 16-bit code, so addGlyph can index _codes without a range check.
DatabaseWriter::DatabaseWriter(uint16_t pageWidth, uint16_t pageHeight, uint16_t margin)
    : _pageWidth(pageWidth), _pageHeight(pageHeight), _margin(margin), _codes(65536, false) {}

void DatabaseWriter::setMetrics(uint16_t maxAscent, uint16_t maxGlyphHeight) {
  _maxAscent = maxAscent;
  _maxGlyphHeight = maxGlyphHeight;
}

bool DatabaseWriter::addGlyph(uint16_t code, uint16_t cellIncX, uint16_t cellIncY, int16_t originX, int16_t originY,
                              uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch) {
  if (_codes[code]) return false;
  const bool ink = width > 0 && height > 0;
  if (ink) {
    if (pixels == nullptr || pitch < width) return false;
    // The sum is taken in 64 bits because a width near the 32-bit limit would wrap and pass. With
    // a 512 texel page and margin 1, the widest image is 510.
    if (static_cast<uint64_t>(width) + 2 * _margin > _pageWidth) return false;
    if (static_cast<uint64_t>(height) + 2 * _margin > _pageHeight) return false;
  }
  // If either side is 0 both are stored as 0, so build can tell a glyph without ink by its width
  // alone.
  GlyphEntry e{code, cellIncX, cellIncY, originX, originY, ink ? width : 0, ink ? height : 0, {}};
  if (ink) {
    e.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t r = 0; r < height; ++r) {
      // Rows are stored without the caller's pitch, so the caller's pixels are not needed after
      // the call.
      std::memcpy(e.pixels.data() + static_cast<size_t>(r) * width, pixels + static_cast<size_t>(r) * pitch, width);
    }
  }
  // The code is marked only once the glyph has passed the checks, so a refused glyph can be given
  // again with the same code.
  _codes[code] = true;
  _glyphs.push_back(std::move(e));
  return true;
}

bool DatabaseWriter::addKerning(uint16_t first, uint16_t second, int16_t amount) {
  const uint32_t key = static_cast<uint32_t>(first) << 16 | second;
  for (const Kerning& k : _kerning) {
    if (k.key == key) return false;
  }
  _kerning.push_back({key, amount});
  return true;
}

// Works in three stages: place the images on pages in memory, create the root and its glyphs, then
// encode the pages and add the kerning. It does not call prepare, so the result has no code lookup
// until the caller does.
Database* DatabaseWriter::build() const {
  if (kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  if (_glyphs.size() > static_cast<size_t>(Database::kMaxGlyphs)) return nullptr;

  // Shelf packing, tallest glyphs first; each image sits margin texels inside its cell.
  struct Place {
    uint16_t page = Glyph::kNoPage;
    uint32_t x = 0, y = 0;
  };
  std::vector<size_t> order(_glyphs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices leaves _glyphs in the order given, which is also the order of the database's
  // glyph array. The stable sort keeps glyphs of equal height in that order, so the same input
  // packs the same way.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _glyphs[a].height > _glyphs[b].height; });
  std::vector<Place> places(_glyphs.size());
  std::vector<std::vector<uint8_t>> pages;
  const uint32_t pageSize = static_cast<uint32_t>(_pageWidth) * _pageHeight;
  uint32_t x = 0, y = 0, shelf = 0;  // cursor and height of the current shelf
  for (size_t i : order) {
    const GlyphEntry& g = _glyphs[i];
    // The place keeps kNoPage, so the glyph gets no box later.
    if (g.width == 0) continue;
    const uint32_t cw = g.width + 2u * _margin;
    const uint32_t ch = g.height + 2u * _margin;
    // The row is full, so a new shelf starts below it. With a 512 page, margin 1 and images 20 by
    // 30, cells are 22 by 32: 23 cells reach x = 506, and the 24th would end at 528, so it goes to
    // x = 0, y = 32.
    if (pages.empty() || x + cw > _pageWidth) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    // Tested after the shelf step, since that may have moved y past the last row with room. A
    // fresh page always has room, because addGlyph refused larger cells.
    if (pages.empty() || y + ch > _pageHeight) {
      // Page numbers must stay below kNoPage, which marks a glyph without an image.
      if (pages.size() >= Glyph::kNoPage) return nullptr;
      pages.emplace_back(pageSize, 0);
      x = y = shelf = 0;
    }
    const auto page = static_cast<uint16_t>(pages.size() - 1);
    // The first 20 by 30 image with margin 1 lands at (1, 1), and its box ends at (21, 31).
    places[i] = {page, x + _margin, y + _margin};
    std::vector<uint8_t>& p = pages.back();
    for (uint32_t r = 0; r < g.height; ++r) {
      std::memcpy(p.data() + static_cast<size_t>(places[i].y + r) * _pageWidth + places[i].x,
                  g.pixels.data() + static_cast<size_t>(r) * g.width, g.width);
    }
    x += cw;
    shelf = std::max(shelf, ch);
  }

  Database* db = make<Database>();
  if (db == nullptr) return nullptr;
  db->flags = _kerning.empty() ? 0 : Database::kFlagKerning;
  db->max_ascent = _maxAscent;
  db->max_glyph_h = _maxGlyphHeight;
  db->glyph_margin = _margin;
  db->page_count = static_cast<uint16_t>(pages.size());
  db->page_width = _pageWidth;
  db->page_height = _pageHeight;

  bool ok = true;
  db->glyph.setArraySize(static_cast<int32_t>(_glyphs.size()));
  // A size other than the one asked for means the array could not grow. From here on failures only
  // clear ok, so that the single exit at the end releases the whole tree.
  ok = db->glyph.getSize() == static_cast<int32_t>(_glyphs.size());
  for (size_t i = 0; ok && i < _glyphs.size(); ++i) {
    const GlyphEntry& e = _glyphs[i];
    Glyph* g = make<Glyph>();
    if (g == nullptr) {
      ok = false;
      break;
    }
    g->code = e.code;
    g->cell_inc_x = e.cellIncX;
    g->cell_inc_y = e.cellIncY;
    g->origin_x = e.originX;
    g->origin_y = e.originY;
    g->page = places[i].page;
    if (g->hasImage()) {
      g->box_x1 = static_cast<uint16_t>(places[i].x);
      g->box_y1 = static_cast<uint16_t>(places[i].y);
      g->box_x2 = static_cast<uint16_t>(places[i].x + e.width);
      g->box_y2 = static_cast<uint16_t>(places[i].y + e.height);
    }
    db->glyph.set(static_cast<int32_t>(i), g);
    g->unlink();  // the array holds it now
  }

  if (ok && !pages.empty()) {
    std::vector<GlyphPageImage::Page> views(pages.size());
    // The views only point into pages, which must stay unchanged until encode returns.
    for (size_t i = 0; i < pages.size(); ++i) views[i] = {_pageWidth, _pageHeight, pages[i].data()};
    std::vector<uint8_t> image;
    TextureResource* t = make<TextureResource>();
    ok = t != nullptr && GlyphPageImage::getFormat().encode(views.data(), static_cast<uint32_t>(views.size()),
                                                                   _pageName.empty() ? nullptr : _pageName.c_str(), &image) &&
         t->file.assign(image.data(), static_cast<uint32_t>(image.size()));
    db->texture.setArraySize(1);
    if (ok) db->texture.set(0, t);
    // Drops the reference from make on success and failure alike. After success the texture array
    // keeps the resource.
    if (t != nullptr) t->unlink();
  }

  std::vector<Kerning> kerning = _kerning;
  // The database needs its pairs strictly ascending for the binary search. Sorting a copy is
  // enough, as addKerning has already refused duplicates.
  std::sort(kerning.begin(), kerning.end(), [](const Kerning& a, const Kerning& b) { return a.key < b.key; });
  db->kerning_pair.setArraySize(static_cast<int32_t>(kerning.size()));
  db->kerning_amount.setArraySize(static_cast<int32_t>(kerning.size()));
  ok = ok && db->kerning_pair.getSize() == static_cast<int32_t>(kerning.size()) &&
       db->kerning_amount.getSize() == static_cast<int32_t>(kerning.size());
  for (size_t i = 0; ok && i < kerning.size(); ++i) {
    db->kerning_pair[static_cast<int32_t>(i)] = kerning[i].key;
    db->kerning_amount[static_cast<int32_t>(i)] = kerning[i].amount;
  }
  if (!ok) {
    db->destroy();
    return nullptr;
  }
  return db;
}

bool DatabaseWriter::write(const char* path) const {
  Database* db = build();
  if (db == nullptr) return false;
  const bool ok = writeDatabase(db, path);
  db->destroy();
  return ok;
}

bool DatabaseWriter::writeToMemory(bool compressed, std::vector<uint8_t>* out) const {
  Database* db = build();
  if (db == nullptr) return false;
  const bool ok = writeDatabaseToMemory(db, compressed, out);
  db->destroy();
  return ok;
}

bool DatabaseWriter::writeDatabase(Database* database, const char* path) {
  if (database == nullptr || path == nullptr) return false;
  kormelin::Serializer serializer;
  return serializer.serialize(database, path, nullptr, nullptr);
}

bool DatabaseWriter::writeDatabaseToMemory(Database* database, bool compressed, std::vector<uint8_t>* out) {
  if (database == nullptr || out == nullptr) return false;
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  // The inner block ends the serializer's life before the sink is read.
  bool ok;
  {
    kormelin::Serializer serializer;
    if (!compressed) {
      ok = serializer.serialize(database, kPlainName, nullptr, &sink);
    } else {
      // The compressor writes its header when made and ends the compressed data when it goes.
      kormelin::StreamAdapter* adapter =
          kormelin::StreamChain::createCompressor(kormelin::StreamHeader::kFORM_LZW, &sink, false, true);
      ok = serializer.serialize(database, kCompressedName, nullptr, adapter);
      delete adapter;
    }
  }
  if (!ok) return false;
  // The bytes are copied because the sink is local. On failure out keeps its earlier contents.
  out->assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  return true;
}

}  // namespace dastel
