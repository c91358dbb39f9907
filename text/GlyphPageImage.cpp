// The glyph page image's writer and reader.
#include "text/GlyphPageImage.h"

#include <atomic>
#include <cstring>

namespace dastel {

namespace {

// Packs 8-bit coverage pages into one block of bytes, reads them back, and holds the pointer to
// the form in use. All reading goes through walk, which checks the image from its magic to its
// last byte; inspect, measure and page differ in what they ask it to note. encodeNamed and measure
// also make up the built-in Format, which getFormat returns until setFormat installs another.
// Pages handed out point into the image, so the image must outlive them.
constexpr uint8_t kMagic[4] = {'D', 'G', 'P', '1'};
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kPageHeaderSize = 8;

uint32_t le32(const uint8_t* p) {
  // Each byte is widened before its shift: a plain uint8_t promotes to int, where a byte of 0x80
  // or more shifted by 24 would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void putLe32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool sideOk(uint32_t side) { return side > 0 && side <= GlyphPageImage::kMaxPageSide; }

// Only the address is kept, so an installed Format must stay alive as long as it can be used.
std::atomic<const GlyphPageImage::Format*> g_format{&GlyphPageImage::kBuiltIn};

// Walks every page, noting page index on the way (when there is one) and whether all pages
// have the size of the first (when asked); false when the image is damaged.
bool walk(const void* image, uint32_t size, uint32_t index, uint32_t* count, GlyphPageImage::Page* out,
          bool* uniform = nullptr, GlyphPageImage::Page* first = nullptr) {
  const auto* p = static_cast<const uint8_t*>(image);
  if (p == nullptr || size < kHeaderSize || std::memcmp(p, kMagic, 4) != 0) return false;
  const uint32_t n = le32(p + 4);
  uint64_t at = kHeaderSize;
  for (uint32_t i = 0; i < n; ++i) {
    // at never passes size, so this unsigned subtraction cannot wrap. Comparing with what is left,
    // before at moves on, keeps it so.
    if (size - at < kPageHeaderSize) return false;
    const uint32_t w = le32(p + at);
    const uint32_t h = le32(p + at + 4);
    if (!sideOk(w) || !sideOk(h)) return false;
    const uint64_t bytes = static_cast<uint64_t>(w) * h;
    at += kPageHeaderSize;
    if (size - at < bytes) return false;
    if (i == index && out != nullptr) {
      out->width = w;
      out->height = h;
      out->pixels = p + at;
    }
    // Page 0 is noted before the comparison below, so it matches itself and later pages are held
    // against it.
    if (first != nullptr && i == 0) *first = {w, h, p + at};
    if (uniform != nullptr && first != nullptr && (w != first->width || h != first->height)) *uniform = false;
    at += bytes;
  }
  // The pages must end exactly at size: one page of 2 by 3 takes 8 + 8 + 6 = 22 bytes, and an
  // image of 23 is refused.
  if (at != size) return false;
  *count = n;
  return true;
}

}  // namespace

const GlyphPageImage::Format GlyphPageImage::kBuiltIn = {&GlyphPageImage::encodeNamed, &GlyphPageImage::measure};

void GlyphPageImage::setFormat(const Format* format) { g_format.store(format != nullptr ? format : &kBuiltIn); }

const GlyphPageImage::Format& GlyphPageImage::getFormat() { return *g_format.load(); }

bool GlyphPageImage::encode(const Page* pages, uint32_t count, std::vector<uint8_t>* out) {
  uint64_t total = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (pages[i].pixels == nullptr || !sideOk(pages[i].width) || !sideOk(pages[i].height)) return false;
    total += kPageHeaderSize + static_cast<uint64_t>(pages[i].width) * pages[i].height;
  }
  // The sum is 64-bit because it can pass the 32-bit sizes that readers take: sixteen pages of
  // 16384 by 16384 already hold 2^32 bytes. All refusals come before out is cleared.
  if (total > UINT32_MAX) return false;
  out->clear();
  out->reserve(static_cast<size_t>(total));
  out->insert(out->end(), kMagic, kMagic + 4);
  putLe32(out, count);
  for (uint32_t i = 0; i < count; ++i) {
    putLe32(out, pages[i].width);
    putLe32(out, pages[i].height);
    out->insert(out->end(), pages[i].pixels, pages[i].pixels + static_cast<size_t>(pages[i].width) * pages[i].height);
  }
  return true;
}

bool GlyphPageImage::encodeNamed(const Page* pages, uint32_t count, const char* name, std::vector<uint8_t>* out) {
  (void)name;
  return encode(pages, count, out);
}

bool GlyphPageImage::inspect(const void* image, uint32_t size, uint32_t* count) {
  uint32_t n = 0;
  if (!walk(image, size, UINT32_MAX, &n, nullptr)) return false;
  *count = n;
  return true;
}

bool GlyphPageImage::measure(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height) {
  uint32_t n = 0;
  bool uniform = true;
  Page first;
  // Without pages, first keeps its zeros and uniform stays true, which gives the size 0 by 0.
  if (!walk(image, size, UINT32_MAX, &n, nullptr, &uniform, &first) || !uniform) return false;
  *count = n;
  *width = first.width;
  *height = first.height;
  return true;
}

bool GlyphPageImage::page(const void* image, uint32_t size, uint32_t index, Page* out) {
  uint32_t n = 0;
  Page found;
  // walk also succeeds when the image is sound but ends before index; found then has no pixels.
  if (!walk(image, size, index, &n, &found) || index >= n) return false;
  *out = found;
  return true;
}

}  // namespace dastel
