// The font database: reading it in either form, checking it, and the code-to-glyph lookup.
#include "text/Database.h"

#include "kormelin/ObjectSystem.h"
#include "kormelin/Serializer.h"
#include "platform/Platform.h"
#include "text/GlyphPageImage.h"

// Turns a deserialised object tree into a usable font. Both loaders pass their root object to
// adopt, which casts it and runs prepare, and a root that fails either step is unlinked and comes
// back as null. prepare checks the pages, kerning and glyphs before it builds the array that
// getGlyphByUNICODE indexes by code. Glyph queries find nothing until prepare has succeeded, while
// getKerningAmount searches the kerning arrays directly.
KORMELIN_DEFINE_CLASS(dastel, Database, dastel::Libdastel)

namespace dastel {

namespace {

// The upper corner is exclusive, so x2 may equal the width. The chained comparisons also bound x1
// and y1.
bool boxInPage(const Glyph& g, uint32_t width, uint32_t height) {
  return g.box_x1 <= g.box_x2 && g.box_x2 <= width && g.box_y1 <= g.box_y2 && g.box_y2 <= height;
}

}  // namespace

Database* Database::adopt(kormelin::Object* root) {
  if (root == nullptr) return nullptr;
  Database* db = dynamicCast(root);
  if (db == nullptr || !db->prepare()) {
    if (db != nullptr) db->releaseLookup();
    root->unlink();
    return nullptr;
  }
  return db;
}

Database* Database::createFromFile(const char* path) {
  if (path == nullptr || kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  kormelin::Serializer serializer;
  return adopt(serializer.deserialize(path, nullptr));
}

Database* Database::createFromMemory(const void* image, unsigned long size) {
  // The deserialiser takes a 32-bit size, so a larger one is refused rather than truncated by the
  // cast below.
  if (image == nullptr || size > UINT32_MAX || kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  // The framework's read chain tells the image's form by its header and expands it.
  kormelin::Serializer serializer;
  return adopt(serializer.deserializeFromMemory(static_cast<const unsigned char*>(image),
                                                static_cast<unsigned int>(size),
                                                kormelin::Serializer::kBUFFER_TYPE_IMAGE));
}

void Database::destroy() {
  releaseLookup();
  unlink();
}

// Covers a database whose last reference goes without destroy(). After destroy() the pointer is
// already null, so nothing is freed twice.
void Database::preDestroy() {
  releaseLookup();
  kormelin::Object::preDestroy();
}

void Database::releaseLookup() {
  zuvo::Platform::raw_free(_pLookup);
  _pLookup = nullptr;
  _codeMin = 0;
  _codeMax = 0;
}

bool Database::prepare() {
  // Dropping the old lookup first lets prepare run again after a change, and leaves none behind
  // when a check fails.
  releaseLookup();
  if (id != kExpectedId) return false;

  // The glyph pages: as many as page_count says, each of the stated size.
  if (page_count > 0) {
    if (texture.getSize() < 1 || texture[0] == nullptr) return false;
    const FilePrimitive& file = texture[0]->file;
    uint32_t count = 0, width = 0, height = 0;
    if (!GlyphPageImage::getFormat().measure(file.data, file.size, &count, &width, &height)) return false;
    // Glyph pages and boxes are checked against these fields below, so the fields must agree with
    // the real image.
    if (count != page_count || width != page_width || height != page_height) return false;
  }

  // Kerning: one amount per pair, pairs strictly ascending for the binary search.
  const int32_t pairs = kerning_pair.getSize();
  if (kerning_amount.getSize() != pairs) return false;
  for (int32_t i = 1; i < pairs; ++i) {
    if (kerning_pair[i] <= kerning_pair[i - 1]) return false;
  }

  // Glyphs: present, on an existing page and inside it, codes distinct.
  const int32_t n = glyph.getSize();
  if (n > kMaxGlyphs) return false;
  if (n == 0) return true;
  unsigned short lo = 0xFFFF, hi = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Glyph* g = glyph[i];
    if (g == nullptr) return false;
    if (g->hasImage() && (g->page >= page_count || !boxInPage(*g, page_width, page_height))) return false;
    if (g->code < lo) lo = g->code;
    if (g->code > hi) hi = g->code;
  }
  // Needs 32 bits: codes 0 and 0xFFFF together span 65536 slots. Codes 0x20 to 0x7E take 95.
  const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
  auto* lookup = static_cast<uint16_t*>(zuvo::Platform::raw_malloc(span * sizeof(uint16_t)));
  if (lookup == nullptr) return false;
  for (uint32_t k = 0; k < span; ++k) lookup[k] = 0xFFFF;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t& slot = lookup[glyph[i]->code - lo];
    // A slot already filled means two glyphs share a code.
    if (slot != 0xFFFF) {
      zuvo::Platform::raw_free(lookup);
      return false;
    }
    slot = static_cast<uint16_t>(i);
  }
  _pLookup = lookup;
  _codeMin = lo;
  _codeMax = hi;
  return true;
}

Glyph* Database::getGlyphByUNICODE(unsigned short code) const {
  // With codes 0x41 to 0x5A, code 0x43 reads slot 2.
  if (_pLookup == nullptr || code < _codeMin || code > _codeMax) return nullptr;
  const uint16_t index = _pLookup[code - _codeMin];
  return index == 0xFFFF ? nullptr : glyph[index];
}

int Database::getKerningAmount(unsigned short first, unsigned short second) const {
  if ((flags & kFlagKerning) == 0) return 0;
  // Same packing as the stored pairs: 0x41 then 0x56 gives 0x00410056.
  const uint32_t key = static_cast<uint32_t>(first) << 16 | second;
  int32_t lo = 0;
  int32_t hi = kerning_pair.getSize();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const uint32_t k = kerning_pair[mid];
    if (k == key) return kerning_amount[mid];
    if (k < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return 0;
}

}  // namespace dastel
