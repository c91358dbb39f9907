// dastel::Database: a bitmap font database, the root object of a ".dfo" file (binary object
// stream) or a ".dfz" file (the same under LZW). It holds the font's metrics, one
// dastel::Glyph per character, the glyph pages as an embedded image (the first
// dastel::TextureResource, text/GlyphPageImage.h) and kerning pairs.
//
// The schema (library "dastel", version 1), fields in stream order:
//   id            u32, required   kExpectedId; a root of this class with another id is no font
//   flags         u32             kFlagKerning: getKerningAmount answers from the pairs
//   max_ascent    u16             baseline distance from the top of a line, pixels
//   max_glyph_h   u16             line height (ascent plus descent), pixels
//   glyph_margin  u16             empty texels kept around every glyph image on its page
//   page_count    u16             pages of the glyph page image
//   page_width    u16             size of every page, texels
//   page_height   u16
//   glyph         Glyph[]         one per code, in any order, codes distinct
//   texture       TextureResource[]  [0] holds the glyph page image when page_count > 0
//   kerning_pair  u32[]           (first code << 16) | second code, strictly ascending
//   kerning_amount s16[]          pixels, one per pair
//
// Loading checks all of it: the root's class and id, glyphs present with distinct codes, a
// page number below page_count (or Glyph::kNoPage) and a box inside the page for every
// glyph, a page image of page_count pages of the stated size (in the installed page form,
// text/GlyphPageImage.h), and kerning arrays of one length in ascending order. Anything else
// gives null.
#pragma once

#include <cstdint>

#include "kormelin/Reflection.h"
#include "text/Glyph.h"
#include "text/Libdastel.h"
#include "text/TextureResource.h"

namespace dastel {

class Database : public kormelin::Object {
  KORMELIN_CLASS(Database, kormelin::Object)

public:
  static constexpr kormelin::u32 kExpectedId = 0x544E4644;  // "DFNT" read as a little-endian word
  static constexpr kormelin::u32 kFlagKerning = 4;
  // One glyph index per code in the lookup; the last value marks a hole.
  static constexpr int32_t kMaxGlyphs = 0xFFFF;

  kormelin::u32 id = kExpectedId;
  kormelin::u32 flags = 0;
  kormelin::u16 max_ascent = 0;
  kormelin::u16 max_glyph_h = 0;
  kormelin::u16 glyph_margin = 0;
  kormelin::u16 page_count = 0;
  kormelin::u16 page_width = 0;
  kormelin::u16 page_height = 0;
  kormelin::ObjectVector<Glyph, true> glyph;
  kormelin::ObjectVector<TextureResource, true> texture;
  kormelin::Vector<kormelin::u32> kerning_pair;
  kormelin::Vector<kormelin::s16> kerning_amount;

  KORMELIN_FIELDS((VALUE, id, "u32", 1, kExpectedId), (VALUE, flags, "u32", 0), (VALUE, max_ascent, "u16", 0),
                  (VALUE, max_glyph_h, "u16", 0), (VALUE, glyph_margin, "u16", 0), (VALUE, page_count, "u16", 0),
                  (VALUE, page_width, "u16", 0), (VALUE, page_height, "u16", 0), (REF_ARRAY, glyph, 0),
                  (REF_ARRAY, texture, 0), (ARRAY, kerning_pair, "u32", 0), (ARRAY, kerning_amount, "s16", 0))

public:
  // Reads a font database file, plain or compressed as its extension ("dfo", "dfz") says,
  // checks it and builds the code-to-glyph lookup. Null when the file cannot be read or is no
  // sound font database. The caller owns the result and releases it with destroy().
  static Database* createFromFile(const char* path);
  // The same from a memory image in any stored form, told by its header (plain, or under
  // LZW as a ".dfz" file holds it, or LZSS); the image may go once the call returns.
  static Database* createFromMemory(const void* image, unsigned long size);
  // Releases the lookup and the caller's reference to the database.
  void destroy();

  // The glyph of a UCS-2 code; null when the code lies outside the database's range or on a
  // hole in it.
  Glyph* getGlyphByUNICODE(unsigned short code) const;
  // The kerning between two codes in pixels when the database has kerning, else 0.
  int getKerningAmount(unsigned short first, unsigned short second) const;

  int32_t getGlyphCount() const { return glyph.getSize(); }
  // The lowest and highest code of the lookup (both 0 for a database without glyphs).
  unsigned short getCodeMin() const { return _codeMin; }
  unsigned short getCodeMax() const { return _codeMax; }

  // Checks the database and builds the lookup (createFromFile and createFromMemory do so);
  // false for a database that breaks the schema's rules.
  bool prepare();

  void preDestroy() override;

private:
  static Database* adopt(kormelin::Object* root);
  void releaseLookup();

  uint16_t* _pLookup = nullptr;  // glyph index per code from _codeMin, 0xFFFF for none
  unsigned short _codeMin = 0;
  unsigned short _codeMax = 0;
};

}  // namespace dastel
