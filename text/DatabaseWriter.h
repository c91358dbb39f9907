// dastel::DatabaseWriter: puts a bitmap font database together from glyph images and writes
// it in either form. Glyph images are packed onto pages of one size (shelves of glyphs in
// order of decreasing height), each image with glyph_margin empty texels around it, so that a
// texture rectangle one texel larger than the box on every side never reaches another glyph.
// The pages go into the database as its glyph page image, in the installed page form
// (text/GlyphPageImage.h).
//
// The object framework must be running (kormelin::System) for build and the writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dastel {

class Database;

class DatabaseWriter {
public:
  static constexpr uint16_t kDefaultPageSide = 512;
  static constexpr uint16_t kDefaultMargin = 1;

  explicit DatabaseWriter(uint16_t pageWidth = kDefaultPageSide, uint16_t pageHeight = kDefaultPageSide,
                          uint16_t margin = kDefaultMargin);

  void setMetrics(uint16_t maxAscent, uint16_t maxGlyphHeight);
  // The name the page image carries where its form keeps one (the engine's pages are a scene
  // database, which its users tell apart by name); null or "" for none.
  void setPageName(const char* name) { _pageName = name != nullptr ? name : ""; }
  const std::string& getPageName() const { return _pageName; }

  // A glyph: its advances, the offset of its image from the pen (originX right of it, originY
  // above the baseline) and its image of width by height coverage bytes, rows from the top,
  // pitch bytes apart. A glyph without ink passes width or height 0 (and no pixels). False for
  // a code given before, or an image that does not fit a page with its margin.
  bool addGlyph(uint16_t code, uint16_t cellIncX, uint16_t cellIncY, int16_t originX, int16_t originY, uint32_t width,
                uint32_t height, const uint8_t* pixels, uint32_t pitch);
  // A kerning pair in pixels; the database gets its kerning flag when it has pairs. False for
  // a pair given before.
  bool addKerning(uint16_t first, uint16_t second, int16_t amount);

  int32_t getGlyphCount() const { return static_cast<int32_t>(_glyphs.size()); }

  // Packs the pages and builds the database: a new root with one reference for the caller
  // (release it with Database::destroy), or null when the framework is down, there are more
  // glyphs than a database holds or memory is short.
  Database* build() const;

  // Builds the database and writes it to path, plain or compressed as the extension ("dfo" or
  // "dfz") says.
  bool write(const char* path) const;
  // Builds the database and puts its file image of either form into out.
  bool writeToMemory(bool compressed, std::vector<uint8_t>* out) const;

  // Writes any font database (writeToMemory: into out).
  static bool writeDatabase(Database* database, const char* path);
  static bool writeDatabaseToMemory(Database* database, bool compressed, std::vector<uint8_t>* out);

private:
  struct GlyphEntry {
    uint16_t code;
    uint16_t cellIncX, cellIncY;
    int16_t originX, originY;
    uint32_t width, height;
    std::vector<uint8_t> pixels;  // width * height
  };
  struct Kerning {
    uint32_t key;
    int16_t amount;
  };

  uint16_t _pageWidth, _pageHeight, _margin;
  uint16_t _maxAscent = 0, _maxGlyphHeight = 0;
  std::vector<GlyphEntry> _glyphs;
  std::vector<bool> _codes;  // codes given so far
  std::vector<Kerning> _kerning;
  std::string _pageName;
};

}  // namespace dastel
